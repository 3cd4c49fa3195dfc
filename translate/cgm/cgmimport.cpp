// The CGM import callback, its state and the element table.
#include "translate/cgm/cgmimport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "platform/outside/cgi.h"
#include "translate/cgm/cgibinding.h"
#include "translate/import/importrecords.h"

namespace translate {

namespace {

// The callback receives no context argument and finds its state here. There is one slot: creating
// a second context redirects the callback to it.
CgmImportContext* g_context = nullptr;

// 256 entries of three bytes, red, green and blue; every table index below is kept under 256 to
// match.
constexpr uint32_t kColourTableBytes = 768;
constexpr uint32_t kScratchBytes = 512;

int16_t BundleRule(int16_t index) {
  return index >= 1 && index <= 16 ? index : 1;
}

// The group's bundle index, and every non-zero marker of the group takes it.
void SetBundle(CgmImportState& s, int16_t& field, int16_t value, int16_t firstAspect,
               int16_t aspects) {
  field = BundleRule(value);
  // Zero marks an aspect that takes its own attribute instead of the bundle's. BundleRule never
  // yields 0, so a bundled aspect cannot lose its mark here.
  for (int16_t a = firstAspect; a < firstAspect + aspects; ++a)
    if (s.bundleMarkers[a]) s.bundleMarkers[a] = field;
}

// The cast to unsigned comes before the remainder, so negative values wrap into the table as well:
// -1 becomes 255, 256 becomes 0.
int16_t IndexRule(int16_t value) {
  return int16_t(uint16_t(value) % 256);
}

// Undoes the single lock of each block, then frees it. Handles are zeroed, so a second call, as
// when the destructor follows Finish, does nothing. The pointers into the blocks are cleared with
// them, because other functions test those for null.
void FreeBlocks(CgmImportState& s) {
  for (HGLOBAL& h : s.blocks) {
    if (!h) continue;
    GlobalUnlock(h);
    GlobalFree(h);
    h = 0;
  }
  s.reply = nullptr;
  s.declared = s.inUse = s.alternate = nullptr;
  s.replySize = s.replyPending = s.replyRead = s.replyWrite = 0;
}

std::string Text(const char* p) {
  return p ? std::string(p, strnlen(p, 260)) : std::string();
}

// All or nothing: a failed block releases the earlier ones, returns 300 and leaves the phase
// closed. A call in any other phase returns 0 and changes nothing.
int16_t Prepare(CgmPrepareRecord* r, CgmImportContext& c) {
  CgmImportState& s = *c.state;
  if (s.phase != CGMPHASE_CLOSED || !r) return 0;
  // The minimum of 16 leaves room for the 12-byte extent reply; the minimum of 1 avoids a
  // zero-sized moveable block, which could not be locked.
  const uint32_t sizes[6] = {std::max<uint32_t>(r->replyBytes, 16),
                             std::max<uint32_t>(r->secondBytes, 1),
                             kScratchBytes,
                             kColourTableBytes,
                             kColourTableBytes,
                             kColourTableBytes};
  void* locked[6] = {};
  for (int i = 0; i < 6; ++i) {
    s.blocks[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizes[i]);
    locked[i] = s.blocks[i] ? GlobalLock(s.blocks[i]) : nullptr;
    if (!locked[i]) {
      // Released here and its handle zeroed because it was never locked; FreeBlocks would
      // otherwise unlock it too.
      if (s.blocks[i]) GlobalFree(s.blocks[i]);
      s.blocks[i] = 0;
      FreeBlocks(s);
      return 300;
    }
  }
  s.reply = static_cast<uint8_t*>(locked[0]);
  // Reply offsets and counts are 16-bit, so at most 0xFFFF bytes of a larger block are used.
  s.replySize = uint16_t(std::min<uint32_t>(sizes[0], 0xFFFF));
  s.secondSize = uint16_t(sizes[1]);
  s.declared = static_cast<uint8_t*>(locked[3]);
  s.inUse = static_cast<uint8_t*>(locked[4]);
  s.alternate = static_cast<uint8_t*>(locked[5]);
  // A device's table starts black and white.
  s.declared[3] = s.declared[4] = s.declared[5] = 255;
  s.inUse[3] = s.inUse[4] = s.inUse[5] = 255;
  // Entries 0 and 1 now hold colours, and the nearest-colour search stops at this index until a
  // colour table raises it.
  s.highestValid = 1;
  // The sizes granted are written back into the filter's record, since they can differ from those
  // it asked for.
  r->replyBytes = s.replySize;
  r->secondBytes = s.secondSize;
  s.importName = Text(r->importName);
  for (int i = 0; i < 4; ++i) s.texts[i] = Text(r->texts[i]);
  s.value6 = r->value6;
  s.value46 = r->value46;
  s.phase = CGMPHASE_PREPARED;
  c.skipped = 0;
  return 0;
}

// Hands out the pending bytes in pieces: with 12 pending and a count of 8, the first call returns
// 8 and the second 4. Once the buffer is drained both offsets go back to the start, which makes
// the full size available again.
int16_t ReadReply(uint8_t* out, int32_t count, CgmImportState& s) {
  if (s.phase < 1 || !out || count <= 0 || !s.reply) return 0;
  const uint16_t n = uint16_t(std::min<int32_t>(count, s.replyPending));
  std::memcpy(out, s.reply + s.replyRead, n);
  s.replyPending = uint16_t(s.replyPending - n);
  s.replyRead = uint16_t(s.replyRead + n);
  if (s.replyPending == 0) s.replyRead = s.replyWrite = 0;
  return int16_t(n);
}

void Reply(CgmImportState& s, const uint8_t* bytes, uint16_t n) {
  if (!s.reply) return;
  const uint16_t room = uint16_t(s.replySize - s.replyWrite);
  // A reply that does not fit is cut to the room left, so the write offset never passes the
  // buffer's size.
  const uint16_t k = std::min(room, n);
  std::memcpy(s.reply + s.replyWrite, bytes, k);
  s.replyWrite = uint16_t(s.replyWrite + k);
  s.replyPending = uint16_t(s.replyPending + k);
}

// Pops the top entry and adds its picture (or its figure's compound) below.
void PopEntry(CgmImportContext& c) {
  if (c.stack.empty()) return;
  // The entry leaves the stack before its content is added, so the add functions find the
  // enclosing group on top, not the group being closed.
  CgmGroupEntry e = std::move(c.stack.back());
  c.stack.pop_back();
  if (e.picture) {
    AddCgmSymbol(const_cast<document::CSymbol*>(e.picture.Get()), c);
  } else if (e.compound) {
    auto* compound = static_cast<document::CCompoundShape*>(e.compound.Mutable());
    if (compound && e.region) FlushFigureRegion(*compound, *e.region, 1);
    // The group takes the element name that was current when it was opened; the name current now
    // is put back afterwards for the elements that follow.
    const std::string name = c.elementName;
    c.elementName = e.name;
    AddCgmShape(compound, true, c);
    c.elementName = name;
  }
}

// Groups still open are closed from the innermost outwards, so each lands in its parent before
// that parent is popped. The page stays in the context until TakeCgmImportPage fetches it.
int16_t Finish(CgmImportContext& c) {
  CgmImportState& s = *c.state;
  if (s.phase == CGMPHASE_CLOSED) return 0;
  while (!c.stack.empty()) PopEntry(c);
  FreeBlocks(s);
  s.phase = CGMPHASE_CLOSED;
  return 0;
}

// The page is made at the first picture body and kept, so the bodies of later pictures add to the
// same one.
void EnsurePage(CgmImportContext& c) {
  if (c.page) return;
  c.page = foundation::TryNew<document::CPage>();
  auto layer = foundation::TryNew<CSymbolCollector>();
  if (!c.page || !layer) {
    c.page.reset();
    return;
  }
  // Taken before the move, which empties the local pointer. The page owns the layer, so whenever
  // the page is dropped this pointer has to be cleared with it.
  c.layer = layer.get();
  if (!c.page->AppendLayer(std::move(layer))) {
    c.page.reset();
    c.layer = nullptr;
  }
}

// Mode 0 takes the factor as it is; modes 1 and 2 multiply it by 1000, so 0.002 gives 2. A factor
// out of range becomes 0.05, which gives 50. The range tests are written negated so that a NaN
// fails them too.
void SetScale(CgmImportState& s, int16_t mode, double factor) {
  double scale = 0;
  if (mode == 0) {
    scale = factor;
  } else if (mode == 1) {
    if (!(factor <= 100 && factor >= 0.00005)) factor = 0.05;
    scale = factor * 1000;
  } else if (mode == 2) {
    if (!(factor < 1)) factor = 0.05;
    scale = factor * 1000;
  } else {
    return;
  }
  // Catches what the range tests let through, such as an infinite factor in mode 0, before
  // anything is stored; the previous scale then stays in force.
  if (!std::isfinite(scale)) return;
  s.viewportMode = mode;
  s.metricScale = scale;
  // The signs follow the direction of the VDC extent at this moment. With the default extent 0, 0,
  // 32767, 32767 and a scale of 1, x gets 1 and y gets -1. A VDC extent element arriving later
  // does not recompute them.
  s.xScale = s.vdcExtent[2] < s.vdcExtent[0] ? -scale : scale;
  s.yScale = s.vdcExtent[1] < s.vdcExtent[3] ? -scale : scale;
}

void CloseFigureRegion(CgmGroupEntry& e) {
  if (!e.compound || !e.region || e.region->IsEmpty()) return;
  auto* compound = static_cast<document::CCompoundShape*>(e.compound.Mutable());
  if (compound) FlushFigureRegion(*compound, *e.region, 1);
}

void BeginSegment(const CgmData& d, CgmImportContext& c) {
  CgmImportState& s = *c.state;
  // What an enclosing figure has collected so far is flushed into its compound before the segment
  // covers it on the stack.
  if (!c.stack.empty()) CloseFigureRegion(c.stack.back());
  // Reads past the data give 0, so a short element leaves the remaining values at zero and needs
  // no length check.
  for (int i = 0; i < 5; ++i) s.segment[i] = d.I16(uint32_t(2 * i));
  CgmGroupEntry e;
  e.kind = 3;
  e.picture.Set(foundation::TryNewShared<document::CMetafileSymbol>());
  if (!e.picture) return;
  e.name = c.elementName;
  if (!foundation::TryAllocate([&] { c.stack.push_back(std::move(e)); })) return;
}

void EndSegment(CgmImportContext& c) {
  // Only a segment on top of the stack is closed; while a figure is open above it, this element
  // has no effect.
  if (c.stack.empty() || !c.stack.back().picture) return;
  std::memset(c.state->segment, 0, sizeof c.state->segment);
  PopEntry(c);
}

void BeginFigure(CgmImportContext& c) {
  CgmGroupEntry e;
  e.kind = 1;
  e.compound.Set(foundation::TryNewShared<document::CCompoundShape>(1));
  e.region = foundation::TryNew<SymbolList>();
  if (!e.compound || !e.region) return;
  e.name = c.elementName;
  if (!foundation::TryAllocate([&] { c.stack.push_back(std::move(e)); })) return;
  // Set only once the entry is on the stack. EndFigure tests the phase, so after a failed begin
  // outside any figure the matching end does nothing.
  c.state->phase = CGMPHASE_FIGURE;
}

void EndFigure(CgmImportContext& c) {
  if (c.state->phase != CGMPHASE_FIGURE) return;
  c.state->phase = CGMPHASE_BODY;
  if (c.stack.empty() || !c.stack.back().compound) return;
  PopEntry(c);
}

// Each name is a two-byte length followed by its characters, so a name of 5 bytes takes 7. Reading
// stops at 32 names, the size of the font array. Names before a malformed one are kept, and a list
// without any leaves the previous count.
void FontList(const CgmData& d, CgmImportContext& c) {
  CgmImportState& s = *c.state;
  uint32_t at = 0;
  int16_t n = 0;
  while (at < d.size && n < 32) {
    if (!d.Has(at, 2)) break;
    const uint16_t len = uint16_t(d.I16(at));
    if (!d.Has(at + 2, len)) {
      SkipCgmElement(CGMCODE_FONT_LIST, "a font name runs past the data", c);
      break;
    }
    s.fonts[size_t(n++)] =
        MapCgmFontName(std::string(reinterpret_cast<const char*>(d.bytes + at + 2), len));
    at += 2u + len;
  }
  if (n > 0) s.fontCount = n;
}

void ColourTable(const CgmData& d, CgmImportContext& c) {
  CgmImportState& s = *c.state;
  // This check also protects the subtraction of 2 below, which is unsigned and would wrap on
  // shorter data.
  if (!d.Has(0, 2)) return SkipCgmElement(1314, "no start index", c);
  const int32_t start = uint16_t(d.I16(0));
  // After an alternate table has been announced, the entries go to that table alone; the declared
  // table, the one in use and the highest valid index stay as they are.
  uint8_t* table = c.alternateAnnounced ? s.alternate : s.inUse;
  if (!table || start > 255) return;
  // Whole triples only; one or two bytes left over are ignored. With start index 250 and 32 bytes
  // of data, 10 entries are present but 6 fit, so entries 250 to 255 are written.
  const uint32_t present = (d.size - 2) / 3;
  const uint32_t wanted = uint32_t(s.maximumColourIndex) + 1;
  // Entries from the start index, as many as the data holds, the table's end at most.
  const uint32_t n = std::min({present, wanted, uint32_t(256 - start)});
  std::memcpy(table + 3 * start, d.bytes + 2, 3 * n);
  if (c.alternateAnnounced) {
    c.alternateLoaded = 1;
  } else {
    std::memcpy(s.declared + 3 * start, d.bytes + 2, 3 * n);
    if (n) s.highestValid = int16_t(std::max<int32_t>(s.highestValid, start + int32_t(n) - 1));
  }
}

void AspectFlags(const CgmData& d, CgmImportContext& c) {
  CgmImportState& s = *c.state;
  // The data is a run of aspect and flag pairs, two bytes each; an incomplete pair at the end is
  // ignored.
  for (uint32_t at = 0; d.Has(at, 4); at += 4) {
    const int16_t aspect = d.I16(at), flag = d.I16(at + 2);
    if (aspect < 0 || aspect >= CGMASPECT_COUNT) continue;
    // The groups are tested from the highest first aspect down, so the first match is the right
    // one: aspect 12 lies below 15 and not below 11, and so takes the fill bundle.
    int16_t bundle = s.lineBundle;
    if (aspect >= CGMASPECT_EDGE_FIRST)
      bundle = s.edgeBundle;
    else if (aspect >= CGMASPECT_FILL_FIRST)
      bundle = s.fillBundle;
    else if (aspect >= CGMASPECT_TEXT_FIRST)
      bundle = s.textBundle;
    else if (aspect >= CGMASPECT_MARKER_FIRST)
      bundle = s.markerBundle;
    // Flag 1 ties the aspect to its group's current bundle; any other flag makes it individual.
    s.bundleMarkers[aspect] = flag == 1 ? bundle : 0;
  }
}

bool NeedsBytes(const CgmData& d, uint32_t n, uint16_t code, CgmImportContext& c) {
  if (d.Has(0, n)) return true;
  SkipCgmElement(code, "its data is too short", c);
  return false;
}

void Attribute(uint16_t code, const CgmData& d, CgmImportContext& c) {
  CgmImportState& s = *c.state;
  // The smallest data length for each code, checked once so the cases can read without testing.
  // The colour table and the aspect flags have no minimum here because they check their own data;
  // codes not listed need one two-byte value.
  const uint32_t need = code == 1292 || code == 1293 || code == 1295 ? 8
                        : code == 1296                               ? 8
                        : code == 1298                               ? 20
                        : code == 1311                               ? 4
                        : code == 1313                               ? 8
                        : code == 1407                               ? 14
                        : code == 1314 || code == 1315               ? 0
                                                                     : 2;
  if (!NeedsBytes(d, need, code, c)) return;
  const int16_t v = d.I16(0);
  switch (code) {
    case 1281:
      SetBundle(s, s.lineBundle, v, CGMASPECT_LINE_FIRST, 3);
      break;
    case 1282:
      // Two policies run through these cases: types and indices out of range fall back to a
      // default, while sizes and modes out of range leave the previous value.
      s.lineType = v >= -3 && v <= 5 ? v : 1;
      break;
    case 1283:
      if (v >= 0) s.lineWidth = v;
      break;
    case 1284:
      s.lineColour = IndexRule(v);
      break;
    case 1285:
      SetBundle(s, s.markerBundle, v, CGMASPECT_MARKER_FIRST, 3);
      break;
    case 1286:
      s.markerType = v >= -21 && v <= 5 ? v : 3;
      break;
    case 1287:
      if (v >= 0) s.markerSize = v;
      break;
    case 1288:
      s.markerColour = IndexRule(v);
      break;
    case 1289:
      SetBundle(s, s.textBundle, v, CGMASPECT_TEXT_FIRST, 5);
      break;
    case 1290:
      // Font numbers count from 1 in the stream and from 0 in the font array, so 3 becomes 2; 0 or
      // 40 selects the first font.
      s.fontIndex = int16_t((v >= 1 && v <= 32 ? v : 1) - 1);
      break;
    case 1291:
      if (v >= 0 && v <= 2) s.textPrecision = v;
      break;
    case 1292: {
      const double e = d.Real(0);
      if (e > 0 && std::isfinite(e)) s.expansion = e;
      break;
    }
    case 1293: {
      const double e = d.Real(0);
      if (std::isfinite(e)) s.spacing = e;
      break;
    }
    case 1294:
      s.textColour = IndexRule(v);
      break;
    case 1295: {
      const double h = d.Real(0);
      // A negative height becomes 1.0 but 0 is stored as it is; a NaN or infinite value keeps the
      // old height.
      if (std::isfinite(h)) s.characterHeight = h < 0 ? 1.0 : h;
      break;
    }
    case 1296: {
      const int16_t ux = d.I16(0), uy = d.I16(2), bx = d.I16(4), by = d.I16(6);
      // A vector of zero length has no direction. All four components are refused together, so up
      // and base always come from the same element.
      if ((ux == 0 && uy == 0) || (bx == 0 && by == 0)) break;
      s.orientation[0] = ux;
      s.orientation[1] = uy;
      s.orientation[2] = bx;
      s.orientation[3] = by;
      break;
    }
    case 1297:
      if (v >= 0 && v <= 3) s.textPath = v;
      break;
    case 1298: {
      const int16_t vertical = d.I16(2);
      // The two enumerated words are checked first, then the whole 20-byte record is stored
      // unparsed.
      if (v >= 0 && v <= 4 && vertical >= 0 && vertical <= 6) std::memcpy(s.alignment, d.bytes, 20);
      break;
    }
    case 1301:
      SetBundle(s, s.fillBundle, v, CGMASPECT_FILL_FIRST, 4);
      break;
    case 1302:
      if (v >= 0 && v <= 6) s.interiorStyle = v;
      break;
    case 1303:
      s.fillColour = IndexRule(v);
      break;
    case 1304:
      // With the default bounds -33 to 6 a value of -5 is kept and 7 becomes 1. Zero lies within
      // those bounds but is no hatch, so it becomes 1 too; a pattern index of 0 is accepted.
      s.hatchIndex = v >= s.hatchBounds[0] && v <= s.hatchBounds[1] && v != 0 ? v : 1;
      break;
    case 1305:
      s.patternIndex = v >= s.patternBounds[0] && v <= s.patternBounds[1] ? v : 1;
      break;
    case 1306:
      SetBundle(s, s.edgeBundle, v, CGMASPECT_EDGE_FIRST, 3);
      break;
    case 1307:
      s.edgeType = v >= -3 && v <= 5 ? v : 1;
      break;
    case 1308:
      if (v >= 0) s.edgeWidth = v;
      break;
    case 1309:
      s.edgeColour = IndexRule(v);
      break;
    case 1310:
      s.edgeVisibility = v ? 1 : 0;
      break;
    case 1311:
      s.fillReference[0] = v;
      s.fillReference[1] = d.I16(2);
      break;
    case 1313:
      std::memcpy(s.patternSize, d.bytes, 8);
      break;
    case 1314:
      ColourTable(d, c);
      break;
    case 1315:
      AspectFlags(d, c);
      break;
    case 1407:
      std::memcpy(s.library5_127, d.bytes, 14);
      break;
    default:
      break;
  }
}

}  // namespace

// Zero also stands for data that is too short, so a caller that has to tell the two apart checks
// the length first.
double CgmData::Real(uint32_t at) const {
  if (!Has(at, 8)) return 0;
  return foundation::LeDouble(bytes + at);
}

int32_t CgmData::I32(uint32_t at) const {
  if (!Has(at, 4)) return 0;
  return int32_t(foundation::Le32(bytes + at));
}

CgmImportContext::CgmImportContext() = default;

// The blocks are plain handles that the state does not release by itself. The callback's pointer
// is cleared only if it still refers to this context, since a newer one may have taken its place.
CgmImportContext::~CgmImportContext() {
  if (state) FreeBlocks(*state);
  stack.clear();
  if (g_context == this) g_context = nullptr;
}

std::unique_ptr<CgmImportContext> CreateCgmImportContext() {
  auto c = foundation::TryNew<CgmImportContext>();
  if (!c) return nullptr;
  c->state = foundation::TryNew<CgmImportState>();
  if (!c->state) return nullptr;
  // Published only after the state exists, so a failed creation leaves the callback with the
  // context it had.
  g_context = c.get();
  return c;
}

std::unique_ptr<document::CPage> TakeCgmImportPage(CgmImportContext& context) {
  // The layer belongs to the page that is leaving, so the context must not keep pointing at it.
  context.layer = nullptr;
  return std::move(context.page);
}

void SkipCgmElement(uint16_t code, const char* why, CgmImportContext& context) {
  // Counted even when no log is set. The log splits the code into class and id: 1314 is shown as
  // 5/34.
  ++context.skipped;
  if (context.log)
    context.log("CGM element " + std::to_string(code >> 8) + "/" + std::to_string(code & 0xFF) +
                " skipped: " + why);
}

// Greys are matched only with greys and colours only with colours, so a grey never turns into a
// slightly closer tint. A spread of up to 4 between the components counts as grey: 100, 102, 104
// does, 100, 100, 105 does not.
int16_t NearestCgmColour(const CgmImportState& s, const CgmRgb& rgb) {
  if (!s.inUse) return 0;
  auto grey = [](const uint8_t* c) {
    const int lo = std::min({c[0], c[1], c[2]}), hi = std::max({c[0], c[1], c[2]});
    return hi - lo <= 4;
  };
  const bool wantGrey = grey(rgb.data());
  int16_t best = -1;
  int32_t bestDistance = 0;
  for (int16_t i = 0; i <= s.highestValid && i < 256; ++i) {
    const uint8_t* e = s.inUse + 3 * i;
    if (grey(e) != wantGrey) continue;
    int32_t d = 0;
    for (int k = 0; k < 3; ++k)
      d += (int32_t(e[k]) - rgb[size_t(k)]) * (int32_t(e[k]) - rgb[size_t(k)]);
    // The strict comparison keeps the lowest index among equally near entries. If no entry is of
    // the wanted kind, the result is index 0.
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best < 0 ? 0 : best;
}

int16_t ConvertCgmElement(uint8_t* element, uint32_t length, CgmImportContext& c) {
  if (!element || length < kCgmElementHeaderBytes || !c.state) return 0;
  CgmImportState& s = *c.state;
  const uint16_t code = foundation::Le16(element);
  uint32_t size = foundation::Le16(element + 2);
  // The length was checked against the header size above, so this unsigned subtraction cannot
  // wrap. An element that claims more than the record holds is skipped whole.
  if (size > length - kCgmElementHeaderBytes) {
    SkipCgmElement(code, "its length runs past the record", c);
    return 0;
  }
  const CgmData d{element + kCgmElementHeaderBytes, size};
  switch (code) {
    case CGMCODE_BEGIN_METAFILE:
      s.phase = CGMPHASE_METAFILE;
      break;
    case CGMCODE_END_METAFILE:
      // Back to the prepared phase rather than closed: the blocks stay allocated and another
      // metafile can follow.
      s.phase = CGMPHASE_PREPARED;
      break;
    case CGMCODE_BEGIN_PICTURE:
      s.phase = CGMPHASE_PICTURE;
      break;
    case CGMCODE_BEGIN_PICTURE_BODY:
      EnsurePage(c);
      s.phase = CGMPHASE_BODY;
      break;
    case CGMCODE_END_PICTURE:
      s.phase = CGMPHASE_PICTURE_ENDED;
      break;
    case CGMCODE_BEGIN_SEGMENT:
      BeginSegment(d, c);
      break;
    case CGMCODE_END_SEGMENT:
      EndSegment(c);
      break;
    case CGMCODE_COLOUR_INDEX_PRECISION:
      if (NeedsBytes(d, 2, code, c)) s.colourIndexPrecision = d.I16(0);
      break;
    case CGMCODE_MAXIMUM_COLOUR_INDEX:
      if (NeedsBytes(d, 2, code, c)) s.maximumColourIndex = std::clamp<int16_t>(d.I16(0), 0, 255);
      break;
    case CGMCODE_FONT_LIST:
      FontList(d, c);
      break;
    case CGMCODE_VDC_EXTENT:
      if (NeedsBytes(d, 8, code, c))
        for (int i = 0; i < 4; ++i) s.vdcExtent[i] = d.I16(uint32_t(2 * i));
      break;
    case CGMCODE_VIEWPORT_MODE:
      if (NeedsBytes(d, 10, code, c)) SetScale(s, d.I16(0), d.Real(2));
      break;
    case CGMCODE_VIEWPORT_MAPPING:
      if (NeedsBytes(d, 6, code, c)) {
        s.isotropy = d.I16(0);
        s.horizontalAlignment = d.I16(2);
        s.verticalAlignment = d.I16(4);
      }
      break;
    case CGMCODE_BACKGROUND_COLOUR:
      if (NeedsBytes(d, 3, code, c) && s.declared) {
        // The background becomes entry 0 of the declared table only; its index is then looked up
        // among the colours in use, which this element does not change.
        std::memcpy(s.declared, d.bytes, 3);
        if (s.highestValid >= 0)
          s.backgroundIndex = NearestCgmColour(s, {d.bytes[0], d.bytes[1], d.bytes[2]});
      }
      break;
    case CGMCODE_AUXILIARY_COLOUR:
      if (NeedsBytes(d, 2, code, c)) s.auxiliaryColour = IndexRule(d.I16(0));
      break;
    case CGMCODE_BEGIN_FIGURE:
      BeginFigure(c);
      break;
    case CGMCODE_END_FIGURE:
      EndFigure(c);
      break;
    case CGMCODE_NEW_REGION:
      if (!c.stack.empty()) CloseFigureRegion(c.stack.back());
      break;
    case CGMCODE_ESCAPE:
      if (!NeedsBytes(d, 2, code, c)) break;
      if (d.I16(0) == 0) {
        // The answer to escape 0 is written into the caller's own record, over the element code,
        // and the result 1 reports it.
        element[0] = 2;
        element[1] = 0;
        return 1;
      }
      ConvertCgmEscape(d, element, c);
      break;
    case CGMCODE_EXTENT_INQUIRY:
      Reply(s, s.extentReply, sizeof s.extentReply);
      break;
    case CGMCODE_PENDING_ITEMS: {
      // Low byte first, the byte order in which the element's own values are read.
      const uint8_t zero[2] = {uint8_t(s.pendingItems), uint8_t(s.pendingItems >> 8)};
      Reply(s, zero, 2);
      break;
    }
    default:
      if (code >= 1025 && code <= 1043)
        ConvertCgmPrimitive(code, d, c);
      else if (code >= 1281 && code <= 1407)
        Attribute(code, d, c);
      break;
  }
  return 0;
}

int16_t CgmImportCallback(int16_t operation, void* record, int32_t count) {
  CgmImportContext* c = g_context;
  if (!c || !c->state) return 0;
  CgmImportState& s = *c->state;
  switch (operation) {
    case CGMOP_PREPARE:
      return Prepare(static_cast<CgmPrepareRecord*>(record), *c);
    case CGMOP_READ_REPLY:
      return ReadReply(static_cast<uint8_t*>(record), count, s);
    case CGMOP_ELEMENT:
      if (s.phase < 1 || !record || count < int32_t(kCgmElementHeaderBytes)) return 0;
      // Replies belong to the element that caused them: whatever the filter has not read is
      // dropped when the next element arrives, so it has to read before sending more.
      s.replyPending = s.replyRead = s.replyWrite = 0;
      return ConvertCgmElement(static_cast<uint8_t*>(record), uint32_t(count), *c);
    case CGMOP_FINISH:
      return Finish(*c);
    case CGMOP_VERSION:
      if (record) {
        const int16_t version = CallCgi<CgiVersionProc>(CGI_VERSION);
        // Copied as bytes, so the filter's record needs no particular alignment, only room for two
        // bytes.
        std::memcpy(record, &version, 2);
      }
      return 4;
    default:
      return 0;
  }
}

}  // namespace translate
