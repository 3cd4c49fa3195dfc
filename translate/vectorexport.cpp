/*
 * Runs the export of a page through a vector translator module, from loading the module to closing
 * the translated file. RunVectorExport fills a parameter record from the page, lets the module
 * name its block consumer, and draws the background and then the page through a render context
 * whose device turns the drawing into records. The walk goes layer by layer and symbol by symbol,
 * bracketing layers and pictures with begin and end calls. Device pointer, progress counts and
 * callbacks sit in one shared state, which is reset before and after a run, so two exports cannot
 * overlap.
 */
#include "translate/vectorexport.h"

#include <cmath>
#include <cstring>
#include <string>

#include "document/drawing.h"
#include "document/inheritedstate.h"
#include "document/metafilesymbol.h"
#include "document/symbol.h"
#include "foundation/byteorder.h"
#include "foundation/format.h"
#include "foundation/sharedobject.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "translate/translationlog.h"
#include "translate/translatorlibrary.h"
#include "translate/translatormodules.h"

namespace translate {

using document::CLayer;
using document::CPage;
using document::CSymbol;
using document::SharedList;

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

// A setup length in the record's units: truncated, then to 16 bits.
uint16_t RecordLength(int32_t length) {
  // Goes through int32_t first, so a length beyond 16 bits keeps its low 16 bits; nothing is
  // clamped.
  return uint16_t(int32_t(double(length) * kDrawingToRecordUnits));
}

// An extent in the record's units, rounded as the export rounds them.
double RecordExtent(int32_t value) {
  // 480 record units to 25400 drawing units, the scale RunVectorExport gives the context.
  // Truncation after the addition works toward zero, so the sign matters: 100 becomes 1.89 + 0.5 =
  // 2.39 and gives 2, while -100 becomes -1.89 + 0.5 = -1.39 and gives -1.
  return std::trunc(double(value) * (480.0 / 25400.0) + 0.4999999999999999);
}

uint32_t ColorRefOf(const graphics::ColorSpec* color) {
  // The mask drops the top byte of the COLORREF and leaves three colour bytes; a missing colour
  // counts as white.
  return color ? uint32_t(graphics::ColorToCOLORREF(*color)) & 0x00FFFFFF : kWhite;
}

// The page's background colour: its fill's colour, a hatch's background, a gradient's start.
uint32_t PageBackground(const CPage& page) {
  const graphics::CInteriorFill* fill = page.GetAttr3();
  if (!fill) return kWhite;
  // A fill of another kind has no single colour to report and falls back to white, as does a page
  // without a fill.
  switch (fill->Kind()) {
    case graphics::FILLKIND_SOLID:
    case graphics::FILLKIND_GRADIENT:
      return ColorRefOf(fill->GetForeColor());
    case graphics::FILLKIND_PATTERN:
      return ColorRefOf(fill->GetBackColor());
    default:
      return kWhite;
  }
}

template <class F>
void ForEachSymbol(const SharedList<CSymbol>& list, F&& f) {
  // The position advances after f returns, so f must not take the current symbol out of the list.
  // Children of a symbol are not visited; a caller that wants them has to descend itself.
  for (auto pos = list.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos))
    if (const CSymbol* s = SharedList<CSymbol>::GetAt(pos)) f(*s);
}

template <class F>
void ForEachPageSymbol(const CPage& page, F&& f) {
  // Hidden layers are included: visibility is not checked here, so extents and gradients take in
  // symbols the page does not show.
  for (const auto& layer : page.Layers())
    if (layer) ForEachSymbol(layer->Symbols(), f);
}

void CollectGradients(const CPage& page, document::GradientTable& table) {
  ForEachPageSymbol(page, [&](const CSymbol& s) {
    const uint16_t type = s.Type();
    if (type != document::SYMTYPE_GROUP && type != document::SYMTYPE_TEXT &&
        type != document::SYMTYPE_METAFILE)
      return;
    // A pen that paints itself with a gradient, and a gradient interior.
    const graphics::CLineFill* line = s.GetAttr1();
    if (line && line->Kind() == graphics::LINEFILL_WIDE) {
      // The downcast rests on the kind tested just before, as do those to the gradient class
      // below. A wide pen may have no paint, hence the null test.
      const graphics::CInteriorFill* paint =
          static_cast<const graphics::CWideLineFill&>(*line).Paint();
      if (paint && paint->Kind() == graphics::FILLKIND_GRADIENT)
        document::AddGradientKey(table, static_cast<const graphics::CGradientFill&>(*paint),
                                 kGradientTableEntries);
    }
    const graphics::CInteriorFill* fill = s.GetAttr3();
    if (fill && fill->Kind() == graphics::FILLKIND_GRADIENT)
      document::AddGradientKey(table, static_cast<const graphics::CGradientFill&>(*fill),
                               kGradientTableEntries);
  });
}

// A global block of the bytes, zero-padded to its size; 0 when it cannot be made.
HGLOBAL BlockOf(const std::string& text, uint32_t size) {
  // The caller owns the block and frees it. It is returned unlocked, so the receiver has to lock
  // it to read it.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* p = h ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr;
  if (!p) {
    if (h) GlobalFree(h);
    return 0;
  }
  // Zero filling terminates a shorter text. A text of the full size or longer is cut and leaves no
  // terminating zero, so readers must bound their read by the block size.
  std::memcpy(p, text.data(), text.size() < size ? text.size() : size);
  GlobalUnlock(h);
  return h;
}

std::string NameOf(const document::PropertyList& props) {
  std::string name;
  props.GetPropertyText(document::PROP_NAME, name);
  return name;
}

void ReportProgress(VectorExportState& state, uint32_t count) {
  // The count is added even without a progress function; total must be set before the first call
  // for the ratio to mean anything.
  state.done += count;
  if (state.progress) state.progress(int32_t(state.done), int32_t(state.total));
}

void DrawExportSymbol(graphics::CRenderContext& ctx, const CSymbol& symbol,
                      const document::InheritedState* outer);

// A picture's children one by one, with what the picture passes on to them.
void DrawPictureChildren(graphics::CRenderContext& ctx, const CSymbol& picture,
                         const document::InheritedState* outer) {
  document::InheritedState state;
  // The picture's own values are taken first and those of the enclosing picture are then captured
  // into the same state, so a child at any depth receives the combined result.
  document::InitInheritedState(picture, state);
  if (outer) document::CaptureInherited(*outer, state);
  const bool passOn = document::HasInherited(state);
  // The picture counts as one symbol here, because its children report themselves as
  // DrawExportSymbol draws them.
  ReportProgress(CurrentVectorExport(), 1);
  BeginExportGroup();
  const auto& children = static_cast<const document::CMetafileSymbol&>(picture).Children();
  {
    ForEachSymbol(children, [&](const CSymbol& child) {
      // A nested picture is not copied: it gets the state as its outer one and merges it at its
      // own level. With nothing to pass on, children are drawn as they stand.
      if (child.Type() == document::SYMTYPE_METAFILE || !passOn) {
        DrawExportSymbol(ctx, child, passOn ? &state : nullptr);
        return;
      }
      // A copy carries the picture's transform and attributes; the drawing keeps its own.
      foundation::SharedRef<CSymbol> copy(child.Copy());
      CSymbol* editable = copy.Mutable();
      if (!editable) return;
      document::ApplyInherited(*editable, state);
      DrawExportSymbol(ctx, *editable, nullptr);
    });
  }
  EndExportGroup();
}

// The outer state is used for pictures in extended format alone. Other symbols need none, since
// DrawPictureChildren has already applied it to the copy it passes.
void DrawExportSymbol(graphics::CRenderContext& ctx, const CSymbol& symbol,
                      const document::InheritedState* outer) {
  VectorExportState& export_ = CurrentVectorExport();
  const std::string name = NameOf(symbol.Props());
  if (!name.empty()) {
    // The name goes into the stream ahead of the symbol's own records. The block is freed right
    // after the call, so the device must be done with it by the time it returns.
    if (HGLOBAL block = BlockOf(name, kSymbolNameBytes)) {
      ExportSymbolName(block);
      GlobalFree(block);
    }
  }
  if (symbol.Type() == document::SYMTYPE_METAFILE) {
    if (export_.extended) {
      DrawPictureChildren(ctx, symbol, outer);
      return;
    }
    // Without the extended format the picture draws itself as a whole inside one group, and all
    // its symbols are reported in one step.
    BeginExportGroup();
    const uint32_t count = symbol.CountSymbols();
    (void)symbol.Enumerate(ctx, 0);
    ReportProgress(export_, count);
    EndExportGroup();
    return;
  }
  const uint32_t count = symbol.CountSymbols();
  (void)symbol.Enumerate(ctx, 0);
  ReportProgress(export_, count);
}

}  // namespace

VectorExportState& CurrentVectorExport() {
  // One object for the whole program. Resetting assigns into it, so references taken earlier in a
  // run stay valid.
  static VectorExportState s_state;
  return s_state;
}

namespace {

graphics::COutputDevice* MakeVectorExportDevice(graphics::CRenderContext&, const void* setup) {
  if (!setup) return nullptr;
  return foundation::TryNewShared<CVectorExportDevice>(
      *static_cast<const VectorExportSetup*>(setup));
}

}  // namespace

void FillVectorExportCaps(CVectorExportDevice& device, const uint8_t* parameters) {
  graphics::DeviceCapsBlock& c = device.m_caps;
  // Cleared first, so that capabilities not set below read as zero. A null parameter record is
  // allowed and counts as neither extended nor with compounds.
  c = graphics::DeviceCapsBlock{};
  const bool extended = parameters && foundation::Le16(parameters + EPR_EXTENDED);
  const bool compounds = parameters && foundation::Le16(parameters + EPR_FLAG10);
  c.technology = extended ? 2 : 0;
  c.horzSize = c.vertSize = 1372;
  // 25920 dots at 480 per inch make 54 inches, or 1371.6 mm, which is the 1372 of the size fields;
  // change these values together.
  c.horzRes = c.vertRes = 25920;
  c.logPixelsX = c.logPixelsY = 480;
  c.bitsPixel = 8;
  c.planes = 1;
  c.numColors = 256;
  c.aspectX = c.aspectY = 100;
  c.flags[0] = 0xFF;
  // Never the clip capability: the context clips in software for this device.
  c.flags[1] = uint8_t(0x84 | (compounds ? 0x01 : 0x00));
  c.flags[2] = 0xAE;
}

bool InitForVectorExport(graphics::CRenderContext& ctx, KmxJobEntry jobEntry, uint16_t jobValue,
                         HGLOBAL parameters) {
  // The factory has to be registered before InitForDeviceType, which makes the device from it and
  // the setup passed along.
  graphics::SetDeviceFactory(graphics::DEVTYPE_VECTOR_EXPORT, &MakeVectorExportDevice);
  const int16_t steps = ReadTranslationSetting("GRADIENTSTEPS", 100);
  VectorExportSetup setup{jobEntry, jobValue, parameters};
  const bool made = ctx.InitForDeviceType(graphics::DEVTYPE_VECTOR_EXPORT, &setup);
  auto* device = made ? static_cast<CVectorExportDevice*>(ctx.Device()) : nullptr;
  // Stored even when null, so the forwarding functions below do nothing after a failed start and
  // do not reach an earlier device.
  CurrentVectorExport().device = device;
  if (!device) return false;
  // A block smaller than the full record is treated as absent, which keeps the reads at fixed
  // offsets inside it. The lock is this function's own, beside the one RunVectorExport holds, and
  // needs its own unlock.
  const uint8_t* p = parameters && GlobalSize(parameters) >= kExportParameterBytes
                         ? static_cast<const uint8_t*>(GlobalLock(parameters))
                         : nullptr;
  FillVectorExportCaps(*device, p);
  if (p) GlobalUnlock(parameters);
  // The setting is narrowed to eight bits before the zero test: 300 becomes 44, while 0 and 256
  // both become 0 and fall back to 100.
  const uint8_t bands = uint8_t(steps);
  ctx.SetGradientBandSize(bands ? bands : 100);
  return true;
}

// This and the four functions that follow forward to the current device and do nothing when there
// is none. The argument is the handle of the global block, not a pointer into it.
void BeginExportLayer(uint16_t layerInfo) {
  if (CVectorExportDevice* d = CurrentVectorExport().device) d->BeginLayer(layerInfo);
}
void EndExportLayer() {
  if (CVectorExportDevice* d = CurrentVectorExport().device) d->EndLayer();
}
void BeginExportGroup() {
  if (CVectorExportDevice* d = CurrentVectorExport().device) d->BeginGroup();
}
void EndExportGroup() {
  if (CVectorExportDevice* d = CurrentVectorExport().device) d->EndGroup();
}
void ExportSymbolName(uint16_t nameBlock) {
  if (CVectorExportDevice* d = CurrentVectorExport().device) d->SymbolName(nameBlock);
}

void FillExportParameters(uint8_t* record, const CPage& page, const CPage* background,
                          uint8_t formatFlags) {
  if (!record) return;
  const document::PageSetup& setup = page.Setup();
  // Page size, then the left, right, top and bottom margins, written as six consecutive words.
  // Right and bottom are distances from the page edge: a width of 215900 with the printable area
  // ending at 209550 gives 6350.
  const int32_t values[6] = {setup.width,          setup.height,
                             setup.printable.left, setup.width - setup.printable.right,
                             setup.printable.top,  setup.height - setup.printable.bottom};
  for (int i = 0; i < 6; ++i)
    foundation::PutLe16(record + EPR_PAGE_WIDTH + 2 * i, RecordLength(values[i]));

  geometry::BoundsL extents = geometry::kEmptyBounds;
  auto take = [&](const CSymbol& s) {
    const geometry::BoundsL& b = s.GetBounds();
    // An inverted box means the symbol has no extent; merging it would stretch the union to
    // coordinates where nothing is drawn.
    if (b.left > b.right || b.top > b.bottom) return;
    extents.left = std::min(extents.left, b.left);
    extents.top = std::min(extents.top, b.top);
    extents.right = std::max(extents.right, b.right);
    extents.bottom = std::max(extents.bottom, b.bottom);
  };
  if (background) ForEachPageSymbol(*background, take);
  ForEachPageSymbol(page, take);
  // No symbol contributed, so the inverted start value is replaced by zeros before it can reach
  // the record.
  if (extents.left > extents.right) extents = geometry::BoundsL{0, 0, 0, 0};
  const int32_t edges[4] = {extents.left, extents.top, extents.right, extents.bottom};
  for (int i = 0; i < 4; ++i)
    foundation::PutLeDouble(record + EPR_EXTENTS + 8 * i, RecordExtent(edges[i]));

  const bool extended = formatFlags & TFRFLAG_EXTENDED;
  const uint32_t color = extended ? PageBackground(page) : kWhite;
  // Low byte first: a colour of 0x00336699 is stored as 99 66 33 00.
  record[EPR_BACKGROUND] = uint8_t(color);
  record[EPR_BACKGROUND + 1] = uint8_t(color >> 8);
  record[EPR_BACKGROUND + 2] = uint8_t(color >> 16);
  record[EPR_BACKGROUND + 3] = 0;
  if (extended) {
    document::GradientTable table;
    // The background's gradients are entered before the page's, in the order the two are drawn. In
    // the basic format count and table are not written, so the record must arrive zeroed, as
    // RunVectorExport allocates it.
    if (background) CollectGradients(*background, table);
    CollectGradients(page, table);
    foundation::PutLe16(record + EPR_GRADIENT_COUNT, table.count);
    for (uint16_t i = 0; i < table.count; ++i)
      std::memcpy(record + EPR_GRADIENT_TABLE + i * kGradientEntryBytes, table.entries[i],
                  kGradientEntryBytes);
  }
  // RunVectorExport and FillVectorExportCaps read this word back, so the record must be filled
  // before the device is set up.
  foundation::PutLe16(record + EPR_EXTENDED, extended ? 1 : 0);
  foundation::PutLe16(record + EPR_WIDE_LINES, formatFlags & TFRFLAG_WIDE_LINES ? 1 : 0);
  foundation::PutLe16(record + EPR_GRADIENTS, formatFlags & TFRFLAG_GRADIENTS ? 1 : 0);
  foundation::PutLe16(record + EPR_FLAG10, formatFlags & TFRFLAG_COMPOUNDS ? 1 : 0);
  foundation::PutLe16(record + EPR_FLAG01, formatFlags & TFRFLAG_FLAG01 ? 1 : 0);
}

uint16_t WalkPageForExport(graphics::CRenderContext& ctx, const CPage& page, uint16_t layerOffset) {
  VectorExportState& state = CurrentVectorExport();
  // One block serves all layers and is freed at the end, so the device must not keep its handle
  // beyond BeginLayer.
  HGLOBAL info = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kLayerInfoBytes);
  if (!info) return 0;
  state.progress = GetTranslatorProgressFunction();
  uint16_t exported = 0;
  bool stopped = false;
  for (uint32_t index = 0; index < page.LayerCount() && !stopped; ++index) {
    const CLayer* layer = page.LayerAt(index);
    if (!layer) continue;
    const std::string name = NameOf(layer->Props());
    const uint32_t symbols = document::SumChildSymbolCounts(layer->Symbols());
    const bool visible = layer->IsShown();
    // The basic format takes layers that are shown and have symbols; the extended one takes all. A
    // hidden layer with three symbols is thus skipped in the first, but in the second is written
    // and drawn, with a count of 3 and a visible word of 0.
    if (!((symbols > 0 && visible) || state.extended)) continue;
    if (auto* b = static_cast<uint8_t*>(GlobalLock(info))) {
      // Clears what the previous layer left, otherwise a shorter name would keep the tail of a
      // longer one.
      std::memset(b, 0, kLayerInfoBytes);
      // The number follows the layer's place on the page, skipped layers included: with an offset
      // of 1, layers 0 and 2 become 1 and 3 when layer 1 is left out.
      foundation::PutLe16(b + LIB_NUMBER, uint16_t(layerOffset + index));
      std::memcpy(b + LIB_NAME, name.data(),
                  name.size() < kLayerNameBytes ? name.size() : kLayerNameBytes);
      foundation::PutLe16(b + LIB_FLAG, layer->Props().FlagWord() & 1);
      foundation::PutLe16(b + LIB_VISIBLE, visible ? 1 : 0);
      foundation::PutLe32(b + LIB_SYMBOLS, symbols);
      GlobalUnlock(info);
    }
    BeginExportLayer(info);
    ForEachSymbol(layer->Symbols(), [&](const CSymbol& symbol) {
      // ForEachSymbol cannot be broken off, so the remaining symbols are passed over one by one.
      // The layer is still ended and counted before the outer loop stops.
      if (stopped) return;
      // The symbol asked about is drawn in any case; a 0 ends the walk after it.
      if (state.yield && !state.yield(0)) stopped = true;
      DrawExportSymbol(ctx, symbol, nullptr);
    });
    ++exported;
    EndExportLayer();
  }
  GlobalFree(info);
  return exported;
}

int16_t RunVectorExport(const CPage& page, const CPage* background, const uint8_t* formatRecord,
                        const char* fileName, TranslatorYieldProc yield, KmMessageProc message) {
  if (!formatRecord) return 0;
  // The module's path fills at most its field: a path without its terminator there is refused.
  const char* path = reinterpret_cast<const char*>(formatRecord + TFR_PATH);
  if (!std::memchr(path, 0, kFormatPathBytes)) return 0;
  const uint8_t flags = formatRecord[TFR_FLAGS];
  const int16_t format = int16_t(foundation::Le16(formatRecord + TFR_NUMBER));

  HGLOBAL exchange = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ExportExchangeBlock));
  HGLOBAL parameters = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kExportParameterBytes);
  auto* record = parameters ? static_cast<uint8_t*>(GlobalLock(parameters)) : nullptr;

  CTranslatorModuleBinding module;
  (void)foundation::RebindLibrary(path, &module);
  // Checked before the translation is opened and the shared state touched, so the two blocks are
  // all there is to release here.
  if (!module.IsLoaded()) {
    ReportModuleFailure(MSG_MODULE_MISSING, path, true);
    if (record) GlobalUnlock(parameters);
    if (parameters) GlobalFree(parameters);
    if (exchange) GlobalFree(exchange);
    return 0;
  }
  const uint16_t instance = module.m_module;

  VectorExportState& state = CurrentVectorExport();
  // Clears what an earlier run left; the extended mark and the totals are set after this.
  state = VectorExportState{};
  if (record) {
    FillExportParameters(record, page, background, flags);
    state.extended = foundation::Le16(record + EPR_EXTENDED) != 0;
  }
  const uint16_t translation = OpenTranslation(KMMODE_EXPORT, fileName);

  int16_t result = 0;
  uint16_t jobValue = 0;
  KmxJobEntry jobEntry = nullptr;
  if (auto* block = exchange ? static_cast<ExportExchangeBlock*>(GlobalLock(exchange)) : nullptr) {
    // The total must stand before the walk starts, since each progress report passes it along; a
    // background adds its own count below.
    state.total = document::CountPageSymbols(page);
    block->self = exchange;
    block->instance = instance;
    block->yield = yield;
    block->message = message;
    result = BeginModuleTranslation(exchange, &block->jobValue, &block->jobEntry, translation,
                                    format, instance, 0, 0, &module);
    if (!result) ReportModuleFailure(MSG_MODULE_REFUSED, path, false);
    jobValue = block->jobValue;
    jobEntry = block->jobEntry;
    state.yield = yield;
    {
      // The context has its own scope so that its destructor runs before FinishModuleTranslation;
      // the module must have the last block before it is told to finish.
      graphics::CRenderContext ctx;
      if (InitForVectorExport(ctx, jobEntry, jobValue, parameters)) {
        ctx.SetUnitsPerInch(25400, false);
        uint16_t offset = 0;
        // A background without symbols is left out even in the extended format, which would
        // otherwise write its empty layers. The number of layers it wrote becomes the offset:
        // after two, the page's first layer is number 2.
        if (background && document::CountPageSymbols(*background) > 0) {
          state.total += document::CountPageSymbols(*background);
          offset = WalkPageForExport(ctx, *background, 0);
        }
        WalkPageForExport(ctx, page, offset);
      }
      // Destroying the context ends the stream and hands over its last block.
    }
    // The state does not own the device, which belonged to the context just destroyed, so the
    // pointer must not outlive it.
    state.device = nullptr;
    FinishModuleTranslation(jobValue, format, &module);
    GlobalUnlock(exchange);
  }

  if (translation) {
    // The file is whole only when the module began it and the library closed it.
    const int16_t closed = CloseTranslation(translation);
    // Both steps must succeed: a refused module gives 0 although the close worked, and a failed
    // close gives 0 although the module had begun. Without an open translation the module's own
    // result stands.
    result = result && closed ? closed : 0;
    if (!closed) {
      char help[kHelpDirectoryBytes + 1] = "";
      const int16_t n = GetTranslatorHelpDirectory(help, int16_t(kHelpDirectoryBytes));
      // A length of zero or less, or one that fills the whole field, is not used as a directory;
      // the help file is then given by its bare name.
      std::string helpFile =
          n > 0 && size_t(n) < kHelpDirectoryBytes ? std::string(help, size_t(n)) : "";
      helpFile += kTranslatorHelpFile;
      char text[256] = "";
      LoadString(foundation::GetMessageModule(), kExportFailedText, text, sizeof text);
      ShowTranslatorErrorBox(0, text, kExportFailedHelp, kExportFailedStyle, helpFile.c_str());
    }
  }
  if (record) GlobalUnlock(parameters);
  if (parameters) GlobalFree(parameters);
  if (exchange) GlobalFree(exchange);
  // Unbound after the finish call and the release of the blocks handed to the module, since its
  // code has to stay loaded until then.
  foundation::FreeBoundLibrary(&module);
  // Drops the callbacks and counts, so nothing of this run is reachable through the shared state
  // afterwards.
  state = VectorExportState{};
  return result;
}

}  // namespace translate
