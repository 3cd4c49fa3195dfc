/*
 * Exports a page, and its background page if there is one, to a graphics filter through a CGI
 * library in two passes. The first draws into a device that only records colours, fonts and
 * extents, which then fill the exchange block; the second draws into the CGI device, with layers,
 * groups and segments around the symbols. The CGI context is made first, because the collecting
 * pass asks its device which gradients it takes whole. Both devices are reached through one static
 * record, so only one export can run at a time. Progress and cancelling travel in the job.
 */
#include "translate/stream/filterexport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "document/drawing.h"
#include "document/inheritedstate.h"
#include "document/metafilesymbol.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "foundation/upcalls.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/stockattributes.h"
#include "translate/cgm/cgibinding.h"
#include "translate/stream/recordwriter.h"
#include "translate/translationlog.h"

namespace translate {

using document::CLayer;
using document::CPage;
using document::CSymbol;
using document::SharedList;
using geometry::BoundsL;
using geometry::PointL;
using graphics::CInteriorFill;
using graphics::CLineFill;
using graphics::DrawState;

namespace {

// This is 480 / 25400: page units, 25400 to the inch, become 480 to the inch.
constexpr double kToFilterUnits = 0.01889763779527559;

// Borrowed pointers: each device belongs to its context and must not be used after that context
// ends.
struct FilterExportState {
  CCgiDevice* cgi = nullptr;
  CFilterExportDevice* collecting = nullptr;
};
FilterExportState& Current() {
  static FilterExportState s_state;
  return s_state;
}

// A wide pen without a paint of its own counts as solid in the stock fill.
const CInteriorFill* PaintOf(const graphics::CWideLineFill& pen) {
  return pen.Paint() ? pen.Paint() : graphics::StockSolidFill();
}

template <class F>
void ForEachSymbol(const SharedList<CSymbol>& list, F&& f) {
  for (auto pos = list.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos))
    if (const CSymbol* s = SharedList<CSymbol>::GetAt(pos)) f(*s);
}

std::string NameOf(const document::PropertyList& props) {
  std::string name;
  props.GetPropertyText(document::PROP_NAME, name);
  return name;
}

uint8_t GradientSteps() {
  // The setting is kept in 8 bits, and 0 becomes 100, so the context never gets a band size of 0.
  const uint8_t steps = uint8_t(ReadTranslationSetting("GRADIENTSTEPS", 100));
  return steps ? steps : 100;
}

graphics::COutputDevice* MakeCgiDevice(graphics::CRenderContext&, const void* setup) {
  if (!setup) return nullptr;
  // The setup is the address of the exchange block's handle, as InitForCgiExport passes it.
  return foundation::TryNewShared<CCgiDevice>(*static_cast<const HGLOBAL*>(setup));
}

graphics::COutputDevice* MakeCollectingDevice(graphics::CRenderContext&, const void*) {
  return foundation::TryNewShared<CFilterExportDevice>();
}

}  // namespace

// The collecting device.

uint16_t CFilterExportDevice::SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                                               int16_t combined) {
  // A missing fill or line gets a value that matches no kind tested below, so the device does not
  // claim it.
  const uint16_t fillKind = fill ? fill->Kind() : uint16_t(0xFFFF);
  const uint16_t lineKind = line ? line->Kind() : uint16_t(0xFFFF);
  // Fill and outline in one step is all or nothing: a solid red fill with a solid red line, or
  // with no line, gives 3; with a blue line it gives 0.
  if (combined) {
    if (fillKind != graphics::FILLKIND_SOLID) return 0;
    if (!line || lineKind == graphics::LINEFILL_NONE) return 3;
    if (lineKind != graphics::LINEFILL_SOLID) return 0;
    const graphics::ColorSpec* a = line->GetForeColor();
    const graphics::ColorSpec* b = fill->GetForeColor();
    return a && b && graphics::ColorToRGB(*a) == graphics::ColorToRGB(*b) ? 3 : 0;
  }
  // Asked separately, the device claims solid and empty paints only. Other paints are left to the
  // context, and the parts it breaks them into come back here with colours that can be recorded.
  uint16_t mask = 0;
  if (fillKind == graphics::FILLKIND_SOLID || fillKind == graphics::FILLKIND_NONE)
    mask |= graphics::DEVICE_DRAWS_FILL;
  if (lineKind == graphics::LINEFILL_SOLID || lineKind == graphics::LINEFILL_NONE)
    mask |= graphics::DEVICE_DRAWS_LINE;
  return mask;
}

void CFilterExportDevice::AddColor(const graphics::ColorSpec& color) {
  // Colours are compared as RGB, so two specifications that come to the same RGB share one entry
  // and raise its count.
  const graphics::RgbColor rgb = graphics::ColorToRGB(color);
  for (ColorEntry& e : m_colors) {
    if (e.rgb == rgb) {
      ++e.count;
      return;
    }
  }
  // Room is reserved first, so the push cannot fail; when memory runs out the colour is dropped
  // and the export goes on.
  if (!foundation::TryReserve(m_colors, m_colors.size() + 1)) return;
  m_colors.push_back(ColorEntry{1, rgb});
}

void CFilterExportDevice::AddFontName(const std::string& name) {
  if (std::find(m_fonts.begin(), m_fonts.end(), name) != m_fonts.end()) return;
  // Names keep the order of their first use; those beyond the limit are dropped.
  if (m_fonts.size() >= kMaxFonts) return;
  if (!foundation::TryReserve(m_fonts, m_fonts.size() + 1)) return;
  m_fonts.push_back(name);
}

void CFilterExportDevice::CollectColors(const DrawState& state) {
  if (state.fill && state.fill->Kind() == graphics::FILLKIND_SOLID && state.fill->GetForeColor())
    AddColor(*state.fill->GetForeColor());
  if (state.line && state.line->Kind() == graphics::LINEFILL_SOLID && state.line->GetForeColor())
    AddColor(*state.line->GetForeColor());
}

int16_t CFilterExportDevice::FillPath(const geometry::Path& path, const DrawState& state) {
  // Counts once for each piece, so a path of three pieces adds 3 to its colours. An empty path
  // adds nothing.
  for (const auto& piece : path.pieces)
    if (piece) CollectColors(state);
  return 1;
}

int16_t CFilterExportDevice::DrawPolyline(const PointL*, uint16_t count, int16_t,
                                          const DrawState& state) {
  if (count) CollectColors(state);
  return 1;
}

int16_t CFilterExportDevice::DrawPieces(graphics::PathCollection& pieces, const DrawState& state) {
  // The attributes count once for the whole collection and once more for each entry in it.
  CollectColors(state);
  for (const auto& group : pieces.groups)
    if (group)
      for (const auto& entry : group->entries)
        if (entry) CollectColors(state);
  return 1;
}

int16_t CFilterExportDevice::FillRect(const BoundsL&, const DrawState& state) {
  CollectColors(state);
  return 1;
}

int16_t CFilterExportDevice::TextOut(const char*, uint16_t, PointL, const int32_t*,
                                     const CInteriorFill*, const DrawState& state) {
  // Zeroed first, so the family and weight below have a value even if the query fills nothing in.
  TEXTMETRIC tm{};
  GetTextMetrics(tm, state);
  char face[33] = "";
  GetTextFace(face, 32, state);
  face[32] = '\0';
  const uint16_t style = state.font ? state.font->style : 0;
  // The font's own weight wins; 0 there means the weight the device measured.
  const int16_t weight = state.font && state.font->weight ? state.font->weight : tm.tmWeight;
  // The family passed on is the high four bits: 0x22 gives 2.
  AddFontName(CgmFontName(int16_t((tm.tmPitchAndFamily >> 4) & 0x0F), weight,
                          (style & graphics::FONTSTYLE_ITALIC) != 0, face));
  // The text's colour is its brush's.
  if (state.fill && state.fill->GetForeColor() &&
      (state.fill->Kind() == graphics::FILLKIND_SOLID ||
       state.fill->Kind() == graphics::FILLKIND_PATTERN ||
       state.fill->Kind() == graphics::FILLKIND_GRADIENT))
    AddColor(*state.fill->GetForeColor());
  return 1;
}

// Contexts.

bool InitForCgiExport(graphics::CRenderContext& ctx, HGLOBAL exchangeBlock) {
  // The factory must be set before the context is initialised, since that call makes the device
  // through it. The casts below rest on this factory having made the device.
  graphics::SetDeviceFactory(graphics::DEVTYPE_CGI, &MakeCgiDevice);
  const bool made = ctx.InitForDeviceType(graphics::DEVTYPE_CGI, &exchangeBlock);
  Current().cgi = made ? static_cast<CCgiDevice*>(ctx.Device()) : nullptr;
  if (!made) return false;
  ctx.SetGradientBandSize(GradientSteps());
  return true;
}

bool InitForFilterExport(graphics::CRenderContext& ctx) {
  graphics::SetDeviceFactory(graphics::DEVTYPE_FILTER_EXPORT, &MakeCollectingDevice);
  const bool made = ctx.InitForDeviceType(graphics::DEVTYPE_FILTER_EXPORT, nullptr);
  Current().collecting = made ? static_cast<CFilterExportDevice*>(ctx.Device()) : nullptr;
  if (!made) return false;
  ctx.SetGradientBandSize(GradientSteps());
  return true;
}

CCgiDevice* CurrentCgiDevice() {
  // Null until InitForCgiExport succeeds, and again after RunCgmExport.
  return Current().cgi;
}

CFilterExportDevice* CurrentCollectingDevice() {
  // Null again once the collecting pass is over; its results are then in the job.
  return Current().collecting;
}

double FilterExportScale(const BoundsL& extents, const document::PageSetup& setup) {
  // Widened to 64 bits first, because the distance between two 32-bit coordinates may not fit in
  // 32.
  const int64_t w = int64_t(std::llabs(int64_t(extents.right) - extents.left));
  const int64_t h = int64_t(std::llabs(int64_t(extents.bottom) - extents.top));
  int64_t m = std::max(w, h);
  for (int64_t v : {int64_t(extents.left), int64_t(extents.top), int64_t(extents.right),
                    int64_t(extents.bottom)})
    m = std::max(m, int64_t(std::llabs(v)));
  m = std::max({m, int64_t(setup.width), int64_t(setup.height), int64_t(1)});
  // The largest side, coordinate or page size maps to 25000, so no scaled coordinate goes beyond
  // that: a largest value of 100000 gives a scale of 0.25. The 1 in the maximum keeps the divisor
  // above 0.
  return 25000.0 / double(m);
}

// The passes.

namespace {

// Adds the colours a fill paint contributes; false for a paint the context breaks into parts,
// whose colours the drawing gives.
bool AddPaintColors(const CInteriorFill* fill, CFilterExportDevice& device, const CCgiDevice* cgi) {
  // No paint means no colours, and nothing is left for the drawing to supply.
  if (!fill) return true;
  switch (fill->Kind()) {
    case graphics::FILLKIND_SOLID:
      if (fill->GetForeColor()) device.AddColor(*fill->GetForeColor());
      return true;
    case graphics::FILLKIND_PATTERN:
      if (fill->GetForeColor()) device.AddColor(*fill->GetForeColor());
      if (fill->GetBackColor()) device.AddColor(*fill->GetBackColor());
      return true;
    case graphics::FILLKIND_GRADIENT: {
      // A gradient the CGM device takes whole needs its two colours; one the context cuts
      // into bands needs the bands' colours.
      const bool whole = cgi && (const_cast<CCgiDevice*>(cgi)->SelectAttributes(fill, nullptr, 0) &
                                 graphics::DEVICE_DRAWS_FILL);
      if (!whole) return false;
      if (fill->GetForeColor()) device.AddColor(*fill->GetForeColor());
      if (fill->GetBackColor()) device.AddColor(*fill->GetBackColor());
      return true;
    }
    case graphics::FILLKIND_SYMBOL:
      return false;
    default:
      return true;
  }
}

void AddBounds(BoundsL& extents, const BoundsL& b) {
  // Inverted bounds mean an empty symbol and would spoil the minimum and maximum. Extents that are
  // still inverted after the walk are set to zeros in FillExchangeBlock.
  if (b.left > b.right || b.top > b.bottom) return;
  extents.left = std::min(extents.left, b.left);
  extents.top = std::min(extents.top, b.top);
  extents.right = std::max(extents.right, b.right);
  extents.bottom = std::max(extents.bottom, b.bottom);
}

void CollectSymbols(graphics::CRenderContext& ctx, const SharedList<CSymbol>& list, int depth,
                    FilterExportJob& job, CFilterExportDevice& device, const CCgiDevice* cgi) {
  ForEachSymbol(list, [&](const CSymbol& s) {
    // Only top-level symbols widen the extents; a picture's own bounds stand for its children.
    if (depth == 0) AddBounds(job.extents, s.GetBounds());
    const uint16_t type = s.Type();
    if (type == document::SYMTYPE_METAFILE) {
      // A picture adds no paint of its own here and is not drawn as a whole; its children are
      // visited one by one.
      CollectSymbols(ctx, static_cast<const document::CMetafileSymbol&>(s).Children(), depth + 1,
                     job, device, cgi);
      return;
    }
    // A bitmap has already widened the extents but adds no colours or fonts.
    if (type == document::SYMTYPE_BITMAP) return;
    (void)AddPaintColors(s.GetAttr3(), device, cgi);
    // A colour added from a paint can be counted again when the symbol is drawn below, so the
    // counts show how much a colour is used and not how many symbols have it.
    if (const CLineFill* line = s.GetAttr1()) {
      if (line->Kind() == graphics::LINEFILL_WIDE)
        (void)AddPaintColors(PaintOf(static_cast<const graphics::CWideLineFill&>(*line)), device,
                             cgi);
      else if (line->Kind() == graphics::LINEFILL_SOLID && line->GetForeColor())
        device.AddColor(*line->GetForeColor());
    }
    // Drawn too, whatever its paints: what the device sees is what the CGM device will be
    // sent, the colours the context breaks paints into and the fonts of every shape that
    // draws text among them.
    (void)s.Enumerate(ctx, 0);
  });
}

void CollectingPass(FilterExportJob& job, const CCgiDevice* cgi) {
  graphics::CRenderContext ctx;
  // Without a collecting context the job keeps the tables it came with, and the export still goes
  // on.
  if (!InitForFilterExport(ctx)) return;
  ctx.SetUnitsPerInch(25400, false);
  CFilterExportDevice& device = *CurrentCollectingDevice();
  const CPage& page = *job.page;
  job.total = document::CountPageSymbols(page);
  // Hidden layers are taken too, so the extents and tables may cover more than WalkPage later
  // draws.
  for (const auto& layer : page.Layers())
    if (layer && !layer->Symbols().IsEmpty())
      CollectSymbols(ctx, layer->Symbols(), 0, job, device, cgi);
  if (job.background) {
    job.total += document::CountPageSymbols(*job.background);
    for (const auto& layer : job.background->Layers())
      if (layer && !layer->Symbols().IsEmpty())
        CollectSymbols(ctx, layer->Symbols(), 0, job, device, cgi);
  }
  job.colorTable.clear();
  job.colorCounts.clear();
  for (const CFilterExportDevice::ColorEntry& e : device.Colors()) {
    // Three bytes for each colour: colour i begins at byte 3 * i and its count is entry i of the
    // other list.
    job.colorTable.insert(job.colorTable.end(), {e.rgb.red, e.rgb.green, e.rgb.blue});
    job.colorCounts.push_back(e.count);
  }
  // Copied into the job because the device ends with this function's context.
  job.fontNames = device.Fonts();
  Current().collecting = nullptr;
}

void FillExchangeBlock(FilterExportJob& job, FilterExchangeBlock& b) {
  job.fontList.clear();
  // These pointers lead into the job's font names, which must not change while the block is in
  // use.
  for (const std::string& name : job.fontNames) job.fontList.push_back(name.c_str());
  b.fontCount = uint16_t(job.fontList.size());
  b.fonts = job.fontList.empty() ? nullptr : job.fontList.data();
  // The block's count has 16 bits, so 70000 colours would be given as 65535.
  b.colorCount = uint16_t(std::min<size_t>(job.colorTable.size() / 3, 0xFFFF));
  b.colors = job.colorTable.empty() ? nullptr : job.colorTable.data();
  BoundsL e = job.extents;
  if (e.left > e.right || e.top > e.bottom) e = BoundsL{0, 0, 0, 0};
  job.extents = e;
  b.extents[0] = e.left;
  b.extents[1] = e.top;
  b.extents[2] = e.right;
  b.extents[3] = e.bottom;
  b.scale = FilterExportScale(e, job.setup);
  const document::PageSetup& s = job.setup;
  // The printable area goes in as left, right, top, bottom, unlike the extents above, which go
  // left, top, right, bottom.
  const int32_t values[6] = {s.width,           s.height,        s.printable.left,
                             s.printable.right, s.printable.top, s.printable.bottom};
  // Fractions are cut, not rounded: 210000 units come to 3968.5 and are stored as 3968.
  for (int i = 0; i < 6; ++i) b.page[i] = int16_t(int32_t(double(values[i]) * kToFilterUnits));
}

void Progress(FilterExportJob& job, uint32_t count) {
  job.done += count;
  // A 0 from the callback sets the cancel mark. Nothing here clears it, and the loops below test
  // it before each symbol.
  if (job.progress && !job.progress(int32_t(job.done), int32_t(job.total))) job.cancelled = 1;
}

bool PaintsImage(const CSymbol& s) {
  const CInteriorFill* fill = s.GetAttr3();
  // The paint of a wide line counts only when the symbol has no fill at all.
  if (!fill) {
    const CLineFill* line = s.GetAttr1();
    if (line && line->Kind() == graphics::LINEFILL_WIDE)
      fill = static_cast<const graphics::CWideLineFill&>(*line).Paint();
  }
  return fill &&
         (fill->Kind() == graphics::FILLKIND_SYMBOL || fill->Kind() == graphics::FILLKIND_IMAGE);
}

// Declared ahead because pictures and symbols draw each other: a picture draws its children
// through this, and a child may be a picture.
void DrawFilterSymbol(graphics::CRenderContext& ctx, const CSymbol& symbol,
                      const document::InheritedState* outer, FilterExportJob& job);

void DrawPicture(graphics::CRenderContext& ctx, const CSymbol& picture,
                 const document::InheritedState* outer, FilterExportJob& job) {
  CCgiDevice* cgi = CurrentCgiDevice();
  document::InheritedState state;
  document::InitInheritedState(picture, state);
  if (outer) document::CaptureInherited(*outer, state);
  // Tells whether the picture, together with the pictures around it, has anything to hand down; if
  // not, the children are drawn as they are, without copying.
  const bool passOn = document::HasInherited(state);
  const std::string name = NameOf(picture.Props());
  // The group encloses the segment, so the two are closed in the opposite order below.
  if (!name.empty() && cgi) cgi->BeginGroup(name);
  const BoundsL& b = picture.GetBounds();
  const double rect[4] = {double(b.left), double(b.top), double(b.right), double(b.bottom)};
  if (cgi) cgi->BeginSegment(rect);
  // Counts the picture itself; the children report their own counts.
  Progress(job, 1);
  const auto& children = static_cast<const document::CMetafileSymbol&>(picture).Children();
  ForEachSymbol(children, [&](const CSymbol& child) {
    if (job.cancelled) return;
    // A nested picture receives the state and merges it with its own. Any other child needs it
    // applied, which is done on a copy so that the document's symbol stays unchanged.
    if (child.Type() == document::SYMTYPE_METAFILE || !passOn) {
      DrawFilterSymbol(ctx, child, passOn ? &state : nullptr, job);
      return;
    }
    foundation::SharedRef<CSymbol> copy(child.Copy());
    CSymbol* editable = copy.Mutable();
    if (!editable) return;
    document::ApplyInherited(*editable, state);
    DrawFilterSymbol(ctx, *editable, nullptr, job);
  });
  // Reached after a cancel too, so that each opened segment and group is closed.
  if (cgi) cgi->EndSegment();
  if (!name.empty() && cgi) cgi->EndGroup();
}

void DrawFilterSymbol(graphics::CRenderContext& ctx, const CSymbol& symbol,
                      const document::InheritedState* outer, FilterExportJob& job) {
  if (symbol.Type() == document::SYMTYPE_METAFILE) {
    DrawPicture(ctx, symbol, outer, job);
    return;
  }
  CCgiDevice* cgi = CurrentCgiDevice();
  const bool bitmaps = job.switches && (*job.switches)[CGISW_BITMAPS];
  const uint32_t count = symbol.CountSymbols();
  const bool bitmap = symbol.Type() == document::SYMTYPE_BITMAP;
  if (bitmap && !bitmaps) {
    // A bitmap that is left out still counts as done, so the progress moves on past it.
    Progress(job, count);
    return;
  }
  // A bitmap uses the object mode whenever bitmaps are switched on; a shape painted with a symbol
  // or image needs the job's clipImageFill as well.
  const bool objectMode = bitmaps && (bitmap || (job.clipImageFill && PaintsImage(symbol)));
  if (objectMode && cgi) cgi->SetObjectMode(2);
  const std::string name = NameOf(symbol.Props());
  if (!name.empty() && cgi) cgi->BeginGroup(name);
  (void)symbol.Enumerate(ctx, 0);
  if (!name.empty() && cgi) cgi->EndGroup();
  // Mode 0 is set again at once, so the symbols that follow are not drawn in the bitmap's mode.
  if (objectMode && cgi) cgi->SetObjectMode(0);
  Progress(job, count);
}

uint16_t WalkPage(graphics::CRenderContext& ctx, const CPage& page, uint16_t layerOffset,
                  FilterExportJob& job) {
  CCgiDevice* cgi = CurrentCgiDevice();
  const bool hidden = job.switches && (*job.switches)[CGISW_HIDDEN_LAYERS];
  uint16_t exported = 0;
  for (uint32_t index = 0; index < page.LayerCount() && !job.cancelled; ++index) {
    const CLayer* layer = page.LayerAt(index);
    // An empty layer opens nothing in the output, and neither does a hidden one while its switch
    // is off.
    if (!layer || document::SumChildSymbolCounts(layer->Symbols()) == 0) continue;
    const bool visible = layer->IsShown();
    if (!visible && !hidden) continue;
    if (cgi) cgi->BeginLayer(uint16_t(layerOffset + index), NameOf(layer->Props()), visible);
    ForEachSymbol(layer->Symbols(), [&](const CSymbol& symbol) {
      // After a cancel the rest of the list is passed over without drawing, and EndLayer still
      // runs.
      if (!job.cancelled) DrawFilterSymbol(ctx, symbol, nullptr, job);
    });
    ++exported;
    if (cgi) cgi->EndLayer();
  }
  return exported;
}

// Gives the progress record a function that can be called; the job's own callback is the one that
// reports the progress and cancels.
int16_t ZeroProgress(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
  return 0;
}

}  // namespace

int16_t RunCgmExport(FilterProgressProc progress, HWND statusWindow, int32_t value,
                     FilterExportJob& job) {
  job.progress = progress;
  job.progressRecord = CgiProgressRecord{};
  job.progressRecord.statusWindow = statusWindow;
  job.progressRecord.progress = &ZeroProgress;
  job.progressRecord.value = value;
  // The size is tested because the block is written below as a whole FilterExchangeBlock.
  if (!job.page || !job.block || GlobalSize(job.block) < sizeof(FilterExchangeBlock)) return 0;
  auto* block = static_cast<FilterExchangeBlock*>(GlobalLock(job.block));
  if (!block) return 0;
  static const char* const kEmpty = "";
  // The two names are handed on as C strings through the paths, so an end is forced on them. The
  // paths point into the block itself and hold only while it stays locked.
  block->name2[kFilterNameBytes - 1] = block->name3[kFilterNameBytes - 1] = '\0';
  block->paths[0] = kEmpty;
  block->paths[1] = block->name2;
  block->paths[2] = block->name3;
  block->progress = &job.progressRecord;

  CCgiBinding& binding = GetCgiBinding();
  // Cleared first, so that the result below reflects only the entries missed in this run.
  binding.missingEntry = 0;
  int16_t result = 0;
  bool libraryMissing = false;
  if (!job.cancelled) {
    graphics::CRenderContext ctx;
    if (InitForCgiExport(ctx, job.block)) {
      CCgiDevice* cgi = CurrentCgiDevice();
      // The switches live in the device, so the job's pointer is reset to null before the context
      // goes.
      job.switches = &cgi->Switches();
      CollectingPass(job, cgi);
      // The block must be filled before Open: the device was given its handle and draws with these
      // fonts, colours and scale.
      FillExchangeBlock(job, *block);
      cgi->Open();
      libraryMissing = !binding.IsLoaded();
      ctx.SetUnitsPerInch(25400, false);
      // The background is drawn first, so that it lies under the page.
      if (job.background) job.layerOffset = WalkPage(ctx, *job.background, 0, job);
      if (!job.cancelled) WalkPage(ctx, *job.page, job.layerOffset, job);
      cgi->Close();
      // A cancel does not change this result; a caller learns of it from the job.
      result = cgi->Error() == 0 && !binding.missingEntry ? 1 : 0;
      job.switches = nullptr;
    }
    Current().cgi = nullptr;
  }
  GlobalUnlock(job.block);
  // Told only after the context is gone and the block is unlocked, so the message box holds up
  // neither. The log gets the text even when there is no message box to show it.
  if (libraryMissing) {
    const std::string text = std::string("The graphics filters need ") + kCgiLibraryFile +
                             ", which could not be loaded: nothing was exported.";
    AppendToLog(text);
    const foundation::Upcalls& calls = foundation::GetUpcalls();
    if (calls.messageBox) calls.messageBox(text.c_str(), 0, MB_ICONSTOP, 0);
  }
  return result;
}

}  // namespace translate
