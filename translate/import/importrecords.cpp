/*
 * Turns a block of counted binary records into document shapes and symbols. ReadImportRecords
 * walks the block, points state.reader at the record in hand and calls one of four handlers by its
 * class. Attribute records change state.attr, the element name or the pending transform, and later
 * primitive records draw with what they left there. Primitives build shapes in drawing units, and
 * AddImportedShape puts them into the innermost open group, or the collected list at the top
 * level, and styles them. Group records move groupStack, matrixStack and nesting together, so a
 * begin record needs its matching end.
 */
#include "translate/import/importrecords.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "geometry/bounds.h"
#include "graphics/attrmakers.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "imaging/patternfill.h"
#include "text/pathdraw.h"
#include "text/pathsettings.h"
#include "text/textblock.h"
#include "textengine/paragraph.h"
#include "translate/import/shapeservices.h"
#include "translate/moduleimport.h"
#include "translate/stream/recordwriter.h"
#include "translate/translatorlibrary.h"

namespace translate {

using document::CShape;
using document::CSymbol;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// The most points a path holds.
constexpr int32_t kMaxImportPoints = 8189;
// The most bytes a text taken from a handle keeps.
constexpr uint32_t kMaxHandleText = 0x8000;
// tan of a quarter of 8 degrees: arcs narrower than that become lines.
constexpr double kShortArcTangent = 0.034920769;
// The Japanese name of the Gothic face, in Shift-JIS.
const char kJapaneseFace[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// ReadImportRecords sets the reader for the time of one record, so the reading helpers may only
// run inside a handler.
VectorFieldReader& In(ImportState& state) {
  return *state.reader;
}

// NaN and infinities become 0 here, so the rounding and matrix work later starts from finite
// numbers. A read past the record's end is not reported by the result; callers ask Ok() after
// their last field.
double Real(ImportState& state) {
  const double v = In(state).ReadReal();
  return std::isfinite(v) ? v : 0.0;
}

int16_t Word(ImportState& state) {
  return In(state).ReadWord();
}

// Takes four bytes and drops the fourth. The first byte lands lowest: 10 20 30 xx (hex) gives
// 0x00302010. When the bytes are not there the colour is 0.
uint32_t Colour(ImportState& state) {
  VectorFieldReader& in = In(state);
  const uint8_t* c = in.ReadBytes(4);
  return c ? uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 : 0;
}

// A count byte and that many OEM characters into textBuffer (cut to its size), and the
// blank after an even count when there is one.
const char* ReadImportString(ImportState& state) {
  // The result points into state.textBuffer, so the next string read overwrites it; callers that
  // need the text longer copy it.
  VectorFieldReader& in = In(state);
  std::memset(state.textBuffer, 0, sizeof state.textBuffer);
  const uint8_t* countByte = in.ReadBytes(1);
  if (!countByte) return state.textBuffer;
  // A count larger than what is left is cut to the remaining bytes, so an overlong string does not
  // make the record fail.
  const uint32_t count = std::min<uint32_t>(*countByte, in.Remaining());
  const uint8_t* chars = in.ReadBytes(count);
  // Count byte, characters and blank together come to an even length: 4 characters take 1 + 4 + 1
  // = 6 bytes, 3 characters take 1 + 3 = 4 and need no blank.
  if (count % 2 == 0 && in.Remaining() > 0) in.Skip(1);
  if (!chars) return state.textBuffer;
  // Zero-filled and filled to at most one byte less than its size, so the copy into textBuffer is
  // terminated whatever the count was.
  char oem[kImportTextBytes] = {};
  std::memcpy(oem, chars, std::min<uint32_t>(count, kImportTextBytes - 1));
  // Japanese text keeps its double-byte characters as they are.
  if (state.japaneseText)
    std::memcpy(state.textBuffer, oem, sizeof oem);
  else
    OemToAnsiBuff(oem, state.textBuffer, UINT(std::min<uint32_t>(count, kImportTextBytes - 1)));
  state.textBuffer[kImportTextBytes - 1] = '\0';
  return state.textBuffer;
}

// The output is zeroed first and its last byte is left alone, so the name is terminated even when
// cut. A null text gives an empty name.
void CopyName(char* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  if (text) std::strncpy(out, text, size - 1);
}

// One word and seven reals, read in the order the record holds them; reordering these statements
// would assign the wrong fields. The angle takes the sign of the y axis, so that a flipped axis
// does not turn elements the wrong way.
ElementTransform ReadTransform(ImportState& state) {
  ElementTransform t;
  t.kind = Word(state);
  t.angle = Real(state) * state.ySign;
  t.value1 = Real(state);
  t.value2 = Real(state);
  t.originX = Real(state);
  t.originY = Real(state);
  t.scaleX = Real(state);
  t.scaleY = Real(state);
  return t;
}

// Pushes the top matrix composed with the transform, its angle taken as 0.
int16_t PushComposed(ImportState& state, const ElementTransform& t) {
  // ApplyElementTransform works on state.elementTransform, so the transform is lent to it and the
  // old value put back. The copy comes first because ReadPrimitiveRecord passes
  // state.elementTransform itself as t, and its angle must survive for RotateImportedSymbol, which
  // turns the finished symbol instead of the matrix.
  const ElementTransform saved = state.elementTransform;
  state.elementTransform = t;
  state.elementTransform.angle = 0;
  const int16_t r = ApplyElementTransform(state);
  state.elementTransform = saved;
  return r;
}

PointL DrawingPoint(GridPoint g) {
  return PointL{GridToDrawing(g.x), GridToDrawing(g.y)};
}

// The rectangle of the four reals as grid values: at the top level from the corners, in a
// group from the centre and the half sides.
struct GridRect {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
};
GridRect ImportRect(ImportState& state, double l, double t, double r, double b) {
  GridRect g;
  // In a group only the centre goes through the matrix and the half sides are scaled on their own.
  // With l = 10, r = 30 and a plain doubling, the centre 20 becomes 40 and the half side 10
  // becomes 20, so left is 20 and right is 60.
  if (state.nesting > 0) {
    const GridPoint c = ImportGridPoint(state, (l + r) / 2, (t + b) / 2);
    const int16_t hw = ScaleImportLengthX(state, std::fabs(r - l) / 2, true);
    const int16_t hh = ScaleImportLengthY(state, std::fabs(b - t) / 2, true);
    g = {ImportGridValue(double(c.x) - hw), ImportGridValue(double(c.y) - hh),
         ImportGridValue(double(c.x) + hw), ImportGridValue(double(c.y) + hh)};
  } else {
    ImportMatrix m;
    PeekImportMatrix(state, m);
    // Two x, y pairs in one array, transformed in place as two points.
    double p[4] = {l, t, r, b};
    MatrixTransformPoints(&m, p, 2);
    g = {ImportGridValue(RoundToLong(p[0])), ImportGridValue(RoundToLong(p[1])),
         ImportGridValue(RoundToLong(p[2])), ImportGridValue(RoundToLong(p[3]))};
  }
  // A mirroring matrix or corners given in reverse can leave the sides exchanged; from here on
  // left <= right and top <= bottom hold.
  if (g.left > g.right) std::swap(g.left, g.right);
  if (g.top > g.bottom) std::swap(g.top, g.bottom);
  return g;
}

BoundsL DrawingRect(const GridRect& g) {
  return BoundsL{GridToDrawing(g.left), GridToDrawing(g.top), GridToDrawing(g.right),
                 GridToDrawing(g.bottom)};
}

// Places a new shape (mode 1) and turns it by a pending transform.
void PlaceShape(ImportState& state, CShape* shape, int16_t mode = ADDMODE_SHAPE) {
  // A null shape means it could not be made, and is passed over. The turn happens only after a
  // successful placing, because RotateImportedSymbol works on state.currentSymbol, which
  // AddImportedShape sets; after a failed one that would still be the symbol before.
  if (!shape) return;
  if (AddImportedShape(state, shape, nullptr, mode)) RotateImportedSymbol(state);
}

void ImportLine(ImportState& state, GridPoint a, GridPoint b) {
  PlaceShape(state,
             foundation::TryNewShared<document::CLineShape>(DrawingPoint(a), DrawingPoint(b)));
}

// Reads a point of the record and takes it through the matrix.
GridPoint ReadGridPoint(ImportState& state) {
  // The reals go into locals first because C++ does not fix the order in which call arguments are
  // evaluated, and x must be read before y.
  const double x = Real(state), y = Real(state);
  return ImportGridPoint(state, x, y);
}

void ImportArc(ImportState& state, const GridRect& rect, GridPoint start, GridPoint end,
               int16_t closure, int16_t direction) {
  int16_t kind = closure == 0   ? document::ARC_OPEN
                 : closure == 2 ? document::ARC_PIE
                                : document::ARC_CHORD;
  ImportMatrix m;
  PeekImportMatrix(state, m);
  // The product of the two diagonal scales is negative when the matrix mirrors just one axis. With
  // orientation 1, direction 1 and no mirroring the arc is kept (false != false); the same arc
  // under one mirrored axis gives false != true and is reversed.
  const int16_t sign = m.m[0] * m.m[4] >= 0 ? 1 : -1;
  // Our own writer sends 1 for an arc that runs as the program's open arc does, -1 for the
  // reversed one; a mirroring group reverses it once more.
  const bool reversed = (direction == -1) != (sign != state.orientation);
  // An open arc has a kind of its own for the reversed run. Pies and chords have none here, so
  // their end points are exchanged, which sweeps the other part of the ellipse.
  if (reversed) {
    if (kind == document::ARC_OPEN)
      kind = document::ARC_OPEN_REVERSED;
    else
      std::swap(start, end);
  }
  PlaceShape(state,
             foundation::TryNewShared<document::CEllipseShape>(
                 DrawingRect(rect), DrawingPoint(start), DrawingPoint(end), kind),
             ADDMODE_SHAPE);
}

// The nodes of a translator point vector, as grid points; at most the path's limit.
struct NodeWalk {
  ImportState* state;
  // Chooses the node layout: two 4-byte floats at offsets 0 and 4 when set, two 8-byte doubles at
  // 0 and 8 when not.
  bool floats;
  std::vector<PointL> points;
};
// Callback for EnumVectorNodes, with the NodeWalk as its data. Once the limit is reached it
// answers 0 and adds nothing, even if it is called again.
int16_t TakeNode(const void* node, void* data) {
  auto* w = static_cast<NodeWalk*>(data);
  if (w->points.size() >= size_t(kMaxImportPoints)) return 0;
  const auto* p = static_cast<const uint8_t*>(node);
  double x, y;
  if (w->floats) {
    x = double(std::bit_cast<float>(foundation::Le32(p)));
    y = double(std::bit_cast<float>(foundation::Le32(p + 4)));
  } else {
    x = foundation::LeDouble(p);
    y = foundation::LeDouble(p + 8);
  }
  if (!std::isfinite(x)) x = 0;
  if (!std::isfinite(y)) y = 0;
  // The matrix applied is the one on top at this moment, so the vector must be walked while a
  // pending transform is still pushed.
  w->points.push_back(DrawingPoint(ImportGridPoint(*w->state, x, y)));
  return 1;
}

// A vector's nodes hold two reals of the import's size each.
std::vector<PointL> VectorPoints(ImportState& state, uint16_t vector) {
  NodeWalk walk{&state, state.attr.realSize == kRealSizeFloats, {}};
  const int16_t count = GetVectorNodeCount(vector);
  if (count <= 0) return walk.points;
  // The room is reserved ahead, so push_back in the callback need not grow the vector in the
  // middle of the enumeration. If the reserve fails the list stays empty and ImportPath makes
  // nothing.
  if (!foundation::TryReserve(walk.points, size_t(std::min<int32_t>(count, kMaxImportPoints))))
    return walk.points;
  EnumVectorNodes(vector, 0, &TakeNode, &walk);
  return walk.points;
}

// Maps a record's curve kind to the kind stored with path nodes. 9 is the value the plain point
// list of primitive code 9 passes in. The 0xFF for other kinds is a marker that callers must test
// for, not a node kind.
uint8_t NodeKindOfCurve(int16_t curveKind) {
  switch (curveKind) {
    case 9:
      return 0;
    case 1:
      return 3;
    case 2:
      return document::PATHKIND_BEZIER;
    case 3:
      return document::PATHKIND_SPLINE;
    default:
      return 0xFF;  // makes nothing
  }
}

void ImportPath(ImportState& state, const std::vector<PointL>& points, uint8_t nodeKind,
                bool closed) {
  if (points.empty()) return;
  auto* path = foundation::TryNewShared<document::CPathShape>(nodeKind, points.data(),
                                                              int32_t(points.size()), 0);
  if (!path) return;
  // The path is asked for its own count, since the closing below addresses nodes of the path and
  // not of the input list.
  const int32_t n = path->GetPointCount();
  if (n == 0) {
    // The path has no holder yet; a reference that goes out of scope at once lets it go.
    foundation::SharedRef<CShape> drop(path);
    return;
  }
  // A closed path is marked by bit 0x80 in the kind of its last node. The spline kinds are set
  // before that, as setting the last node's kind afterwards would wipe the bit out.
  if (closed) {
    if (nodeKind == document::PATHKIND_SPLINE) {
      path->SetNodeKind(0, document::PATHKIND_SPLINE);
      path->SetNodeKind(n - 1, document::PATHKIND_SPLINE);
    }
    path->SetNodeKind(n - 1, uint8_t(path->GetNodeKind(n - 1) | 0x80));
  }
  PlaceShape(state, path);
}

// The text of a record: line feeds taken out.
std::string WithoutLineFeeds(const char* text, size_t n) {
  // Stops at a zero byte or after n characters. Carriage returns stay, because ImportText takes
  // them as the sign of several lines: "one\r\ntwo" becomes "one\rtwo".
  std::string s;
  for (size_t i = 0; i < n && text[i]; ++i)
    if (text[i] != '\n') s += text[i];
  return s;
}

// Holds the values as the record gives them; the anchor has not been through the matrix and the
// angle is in degrees. The defaults stay in the style and alignment bytes when the record is too
// short.
struct TextHeader {
  double x = 0, y = 0;
  uint8_t style1 = 0, style2 = 0;
  uint8_t halign = 0, valign = 0;
  double angle = 0, height = 0, width = 0;
};
// Two reals, four bytes, two skipped bytes and three reals, in that order. The caller goes on to
// read the text from the same reader, so the header must use up exactly these fields.
TextHeader ReadTextHeader(ImportState& state) {
  TextHeader h;
  h.x = Real(state);
  h.y = Real(state);
  VectorFieldReader& in = In(state);
  const uint8_t* b = in.ReadBytes(4);
  if (b) {
    h.style1 = b[0];
    h.style2 = b[1];
    h.halign = b[2];
    h.valign = b[3];
  }
  in.Skip(2);
  h.angle = Real(state);
  h.height = Real(state);
  h.width = Real(state);
  return h;
}

// Translates the record's horizontal alignment into the code that both the single-line block and
// the paragraph record take: 1 gives 4, 2 and 5 give 0, and anything else, 0 included, gives 5.
int16_t TextAlignmentCode(uint8_t halign) {
  if (halign == 1) return 4;
  if (halign == 2 || halign == 5) return 0;
  return 5;
}

// A text symbol at the header's anchor; code 16 lays it along the path points.
void ImportText(ImportState& state, const TextHeader& h, const std::string& textIn, int16_t code,
                const std::vector<PointL>* pathPoints) {
  std::string text = WithoutLineFeeds(textIn.data(), textIn.size());
  ImportMatrix m;
  PeekImportMatrix(state, m);
  double anchor[2] = {h.x, h.y};
  MatrixTransformPoints(&m, anchor, 1);
  // The pending angle is added here because PushComposed leaves it out of the matrix, and because
  // the symbol goes to AddImportedShape directly and so is not turned by RotateImportedSymbol.
  // Using PlaceShape's way as well would turn the text twice.
  double angle = h.angle;
  if (state.transformPending) angle += state.elementTransform.angle;
  // At least 1, so that tiny text still gets a font with a height.
  const int16_t height = std::max<int16_t>(1, ScaleImportLength(state, h.height, false));
  const double a = angle * 3.14159265358979323846 / 180.0;
  double ax = anchor[0], ay = anchor[1];
  if (h.valign == 4 || h.valign == 5) {
    ax += std::sin(a) * height / 2;
    ay -= std::cos(a) * height / 2;
  } else if (h.valign == 6 || h.valign == 7) {
    ax -= std::sin(a) * height;
    ay -= std::cos(a) * height;
  }
  const int16_t alignment = TextAlignmentCode(h.halign);
  graphics::FontRecord font;
  const bool jis = state.japaneseText != 0;
  // The font takes its angle in tenths of a degree, so 12.5 degrees is passed as 125. The three
  // style flags come from the lowest bits of the two style bytes and the top bit of the first.
  NewFontRecord(PointL{0, GridToDrawing(height)}, 400, int16_t(RoundToLong(angle * 10)),
                h.style1 & 1, h.style2 & 1, (h.style1 >> 7) & 1,
                jis ? kJapaneseFace : state.faceName, jis ? 128 : 0, 0, font);
  std::unique_ptr<graphics::CSolidFill> paint =
      graphics::NewSolidFill(graphics::MakeRgbColorSpec(state.attr.lineColor));
  if (!paint) return;
  // Text on a path, text with a frame height and text with a carriage return need a paragraph
  // record; the rest becomes a plain block whose alignment is set on the block itself.
  const bool paragraph =
      code == 16 || state.attr.textFrameHeight != 0 || text.find('\r') != std::string::npos;
  text::CTextBlock* block = nullptr;
  if (!paragraph) {
    block = foundation::TryNewShared<text::CTextBlock>(text.c_str(), &font, paint.get(), nullptr,
                                                       nullptr, nullptr, nullptr, nullptr);
    if (block) text::SetTextJustification(*block, alignment);
  } else {
    auto record = foundation::TryNew<textengine::ParagraphRecord>();
    if (!record) return;
    record->alignment = alignment;
    foundation::SharedRef<CShape> frame;
    if (code != 16) {
      const int16_t spacing = ScaleImportLength(state, state.attr.LineSpacing(), false);
      // Leading is only the part of the line spacing that goes beyond the letter height: spacing
      // 24 with height 20 leaves the drawing length of 4, and spacing 18 would be negative and
      // gives 0.
      record->leading = std::max<int32_t>(0, GridToDrawing(spacing) - GridToDrawing(height));
      // Both sides must be positive for a frame shape. With a height alone the text is still set
      // as a paragraph, only without a frame.
      if (state.attr.textFrameWidth > 0 && state.attr.textFrameHeight > 0)
        frame.Set(foundation::TryNewShared<document::CRectShape>(
            BoundsL{0, 0, GridToDrawing(state.attr.textFrameWidth),
                    GridToDrawing(state.attr.textFrameHeight)}));
    }
    block = foundation::TryNewShared<text::CTextBlock>(text.c_str(), &font, paint.get(), nullptr,
                                                       nullptr, record.get(), nullptr, frame.Get());
  }
  if (!block) return;
  // Keeps the block alive through the steps below, and lets it go if the symbol cannot be made.
  foundation::SharedRef<document::CTextBlock> held(block);
  bool alongPath = false;
  if (pathPoints && pathPoints->size() >= 2) {
    // The text runs along an open Bezier path of the points, which are in drawing units
    // already: the text stays where the path is.
    foundation::SharedRef<CShape> path(foundation::TryNewShared<document::CPathShape>(
        document::PATHKIND_BEZIER, pathPoints->data(), int32_t(pathPoints->size()), 0));
    alongPath = path && text::LayTextAlongPath(*path.Get(), text::PATHSTART_FIRST, 0, 0, *block);
  }
  std::unique_ptr<document::CTextSymbol> symbol = foundation::TryNew<document::CTextSymbol>(block);
  if (!symbol) return;
  // Text that was laid on the path stays where the path put it. If there was no path, or the
  // laying failed, the text falls back to the anchor of the header.
  if (!alongPath)
    symbol->MoveToL(DrawingPoint(GridPoint{ImportGridValue(ax), ImportGridValue(ay)}));
  CSymbol* placed = symbol.release();
  // From here the symbol is shared rather than solely owned; this reference holds it during the
  // call and frees it if no group or list takes it.
  foundation::SharedRef<CSymbol> own(placed);
  AddImportedShape(state, nullptr, placed, ADDMODE_SYMBOL);
}

// The points of a global block of count pairs of doubles, truncated to 16 bits and taken
// to drawing units without the matrix; empty when the block is smaller than the count.
std::vector<PointL> HandlePoints(uint16_t handle, int32_t count) {
  std::vector<PointL> points;
  // The count comes from the record, so it is bounded and checked against the block before
  // anything is locked. A point takes 16 bytes, so 10 points need a block of 160; the bound on the
  // count also keeps the product well inside 32 bits.
  if (!handle || count <= 0 || count > kMaxImportPoints) return points;
  if (GlobalSize(handle) < uint32_t(count) * 16) return points;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(handle));
  if (!p) return points;
  // A failed reserve skips the loop but still reaches the unlock, and the result is an empty list.
  if (foundation::TryReserve(points, size_t(count)))
    for (int32_t i = 0; i < count; ++i)
      points.push_back(
          PointL{GridToDrawing(ImportGridValue(foundation::LeDouble(p + 16 * i))),
                 GridToDrawing(ImportGridValue(foundation::LeDouble(p + 16 * i + 8)))});
  GlobalUnlock(handle);
  return points;
}

std::string HandleText(uint16_t handle) {
  std::string s;
  if (!handle) return s;
  const uint32_t size = std::min<uint32_t>(GlobalSize(handle), kMaxHandleText);
  const auto* p = static_cast<const char*>(GlobalLock(handle));
  if (!p) return s;
  // The length is searched within the size of the block, so text without a closing zero ends at
  // the block's end, or at the limit if that comes first.
  s.assign(p, strnlen(p, size));
  GlobalUnlock(handle);
  return s;
}

// A name belongs to the one element after it. Handlers call this when an element is done, so that
// the next one does not inherit the name.
void ClearElementName(ImportState& state) {
  std::memset(state.elementName, 0, sizeof state.elementName);
}

// An include: read with the position of the outer block kept (the caller's reader is on
// this frame's stack) and the depth bounded.
void ImportInclude(ImportState& state) {
  // Copied out of textBuffer, which the records of the included file will write to.
  const std::string name = ReadImportString(state);
  std::string resolved;
  // A name that is refused just leaves the include out; the record still counts as read and the
  // import goes on.
  if (!ResolveIncludeName(state, name.c_str(), resolved)) return;
  VectorFieldReader* outer = state.reader;
  // While it is on this stack, the file is the base for names inside it and cannot be included
  // again from within. The entry must therefore be there before the include starts and gone after
  // it.
  if (!foundation::TryAllocate([&] { state.openFiles.push_back(resolved); })) return;
  IncludeImportFile(state.exchangeBlock, resolved.c_str());
  state.openFiles.pop_back();
  state.reader = outer;
}

}  // namespace

CSymbolCollector::~CSymbolCollector() = default;

// Accepts only names relative to the including file: up to 127 characters, with no leading slash,
// no colon and no step up, and only while the include depth allows. A base of C:\art\main.x and
// the name sub\a.x give C:\art\sub\a.x. Use resolved only when the result is true, since it can be
// filled in before the last check refuses.
bool ResolveIncludeName(const ImportState& state, const char* name, std::string& resolved) {
  resolved.clear();
  if (!name || !*name) return false;
  if (state.openFiles.size() >= size_t(kMaxIncludeDepth)) return false;
  const std::string n = name;
  if (n.size() > 127 || n[0] == '\\' || n[0] == '/' || n.find(':') != std::string::npos)
    return false;
  // No part of the name may step up.
  size_t start = 0;
  // Goes through the parts between slashes and refuses only a part that is exactly "..": x\..\y is
  // refused, while a..b passes. After the last part start becomes n.size() + 1, which ends the
  // loop.
  while (start <= n.size()) {
    size_t end = n.find_first_of("\\/", start);
    if (end == std::string::npos) end = n.size();
    if (n.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  // The innermost open file is the base; the source file serves only when no include is open.
  const std::string& base = state.openFiles.empty() ? state.sourceFile : state.openFiles.back();
  const size_t slash = base.find_last_of("\\/:");
  resolved = (slash == std::string::npos ? std::string() : base.substr(0, slash + 1)) + n;
  auto same = [&](const std::string& f) {
    if (f.size() != resolved.size()) return false;
    // Letters are compared without case, as Windows file names are. The cast to uint8_t is needed
    // because std::tolower is undefined for negative values, which characters above 127 can have.
    for (size_t i = 0; i < f.size(); ++i)
      if (std::tolower(uint8_t(f[i])) != std::tolower(uint8_t(resolved[i]))) return false;
    return true;
  };
  // Refuses a file that is still being read, so that files including each other do not run in a
  // circle. A file already finished may be included again.
  if (same(state.sourceFile) || std::any_of(state.openFiles.begin(), state.openFiles.end(), same))
    return false;
  return true;
}

// Returns 1 when the counted records were accepted. At the first refused one it stops, returns 0
// and leaves "CLASS c CODE k" in textBuffer; a failed lock or copy returns 0 without that text.
// What earlier records placed is not taken back.
int16_t ReadImportRecords(uint16_t stateHandle, uint16_t block) {
  ImportState* state = LockImportState(stateHandle);
  if (!state) return 0;
  const DWORD size = block ? GlobalSize(block) : 0;
  const auto* locked = size ? static_cast<const uint8_t*>(GlobalLock(block)) : nullptr;
  if (!locked) {
    UnlockImportState(stateHandle);
    return 0;
  }
  // The block is copied, so that a handler may allocate and an include may re-enter.
  std::vector<uint8_t> bytes;
  const bool copied = foundation::TryAllocate([&] { bytes.assign(locked, locked + size); });
  GlobalUnlock(block);
  if (!copied) {
    UnlockImportState(stateHandle);
    return 0;
  }
  int16_t result = 1;
  uint32_t at = 2;
  // The block opens with a two-byte record count, and the records start right after it, at offset
  // 2.
  const uint16_t count = size >= 2 ? foundation::Le16(bytes.data()) : 0;
  if (size < 2) result = 0;
  auto refuse = [&](int cls, int code) {
    std::snprintf(state->textBuffer, sizeof state->textBuffer, "CLASS %i CODE %i", cls, code);
    result = 0;
  };
  if (!result) refuse(0, 0);
  for (uint16_t i = 0; result && i < count; ++i) {
    // The checks in this loop keep at <= size, so the unsigned subtraction cannot wrap. Each move
    // of at must come after such a check.
    if (size - at < 2) {
      refuse(0, 0);
      break;
    }
    const uint16_t header = foundation::Le16(bytes.data() + at);
    at += 2;
    // The top two bits are the class, the next six the code and the low byte the length. 0x4504 is
    // class 1, code 5, with 4 bytes of body: a fill colour.
    const int cls = header >> 14, code = (header >> 8) & 63;
    uint32_t length = header & 0xFF;
    // One value of the low byte marks the long form, in which the true length follows as a word
    // ahead of the body.
    if (length == kLongFormLength) {
      if (size - at < 2) {
        refuse(cls, code);
        break;
      }
      length = foundation::Le16(bytes.data() + at);
      at += 2;
    }
    if (size - at < length) {
      refuse(cls, code);
      break;
    }
    VectorRecord record;
    record.header = header;
    record.id = VectorRecordId(uint8_t(cls), uint8_t(code));
    record.offset = at;
    record.length = length;
    record.body = bytes.data() + at;
    // The real size is looked up anew for each record, because general record 2 may just have
    // changed it.
    VectorFieldReader reader(record, state->attr.realSize);
    VectorFieldReader* outer = state->reader;
    // This points at a local of the loop body, so the outer reader has to be put back before the
    // iteration ends, on failure too.
    state->reader = &reader;
    int16_t ok = 0;
    // The handler runs inside TryAllocate so that a failed allocation becomes a refused record and
    // the function still reaches its unlock.
    if (!foundation::TryAllocate([&] {
          switch (cls) {
            case 0:
              ok = ReadGeneralRecord(*state, int16_t(code));
              break;
            case 1:
              ok = ReadAttributeRecord(*state, int16_t(code));
              break;
            case 2:
              ok = ReadPrimitiveRecord(*state, int16_t(code));
              break;
            default:
              ok = ReadCommentRecord(*state, int16_t(code), length);
              break;
          }
        }))
      ok = 0;
    // A record shorter than the fields its handler reads is refused.
    if (!reader.Ok()) ok = 0;
    state->reader = outer;
    if (!ok) {
      refuse(cls, code);
      break;
    }
    // Moves on by the stated length and not by what the handler read, so extra bytes at the end of
    // a body and codes that no handler knows are passed over.
    at += length;
  }
  UnlockImportState(stateHandle);
  return result;
}

// Reads the class that sets up the import and opens and closes groups. A 0 stops the whole block;
// codes without a case are accepted and only clear the element name.
int16_t ReadGeneralRecord(ImportState& state, int16_t code) {
  int16_t result = 1;
  switch (code) {
    case 1:
      Word(state);
      Word(state);
      break;
    case 2: {
      const int16_t size = Word(state);
      state.attr.realSize = size;
      break;
    }
    case 3:
      // The fonts of the reference device, which the font records are matched against.
      if (state.fontCount == 0) EnumerateImportFonts(state);
      break;
    case 4:
      if (state.refDC) state.refDC = 0;
      break;
    case 5: {
      // The extended form carries only the handle of a layer block.
      Word(state);
      const int16_t second = In(state).Remaining() >= 2 ? Word(state) : 0;
      // The word -1 announces a string; it is read into textBuffer and not kept.
      if (second == -1) ReadImportString(state);
      // The stacks and the mapping are set up only until a first layer has ended; layers after
      // that go on with the mapping already made.
      if (state.layersEnded == 0) {
        state.groupStack.clear();
        state.matrixStack.clear();
        state.nesting = 0;
        // Double-byte text is on only when the setting reads as 0; the 1 passed along leaves it
        // off.
        state.japaneseText = ReadTranslationSetting("NOJIS", 1) == 0 ? 1 : 0;
        result = SetUpImportMapping(state);
      }
      break;
    }
    case 6:
      ++state.layersEnded;
      break;
    case 7:
    case 9:
    case 11: {
      // Codes 7 and 9 open a group that collects symbols. Code 11 opens a compound shape, closed
      // when its flag is 1. Nothing is built until the fields have proved complete.
      const ElementTransform t = ReadTransform(state);
      int16_t flag = 0;
      if (code == 11) flag = Word(state);
      if (!In(state).Ok()) return 0;
      GroupStackEntry entry;
      if (code == 11) {
        entry.kind = flag == 1 ? GROUPKIND_COMPOUND_CLOSED : GROUPKIND_COMPOUND;
        entry.compound.Set(foundation::TryNewShared<document::CCompoundShape>(flag == 1 ? 1 : 0));
        if (!entry.compound) return 0;
      } else {
        entry.kind = GROUPKIND_SYMBOLS;
        entry.container.Set(foundation::TryNewShared<document::CMetafileSymbol>());
        if (!entry.container) return 0;
      }
      // The name is kept in the entry now, since the end of this function clears
      // state.elementName.
      CopyName(entry.name, sizeof entry.name, state.elementName);
      entry.transform = t;
      if (!PushComposed(state, t)) return 0;
      // The matrix went on first, so it has to come off again if the entry cannot be pushed;
      // otherwise the stacks would be out of step. nesting rises only when both are in place.
      if (!PushGroupEntry(state, std::move(entry))) {
        PopImportMatrix(state);
        return 0;
      }
      ++state.nesting;
      break;
    }
    case 8:
    case 10:
    case 12:
      if (state.groupStack.empty() || state.matrixStack.empty()) return 0;
      // nesting falls before EndImportGroup, because AddImportedShape uses it to choose the holder
      // of the finished group. When the outermost group ends it is 0 and the group goes to the
      // collected list.
      --state.nesting;
      EndImportGroup(state);
      result = PopImportMatrix(state);
      break;
    case 13: {
      const ElementTransform t = ReadTransform(state);
      ReadImportString(state);
      if (!In(state).Ok()) return 0;
      GroupStackEntry entry;
      entry.saved = foundation::TryNew<ImportAttributes>(state.attr);
      if (!entry.saved) break;
      entry.kind = GROUPKIND_SYMBOLS;
      entry.container.Set(foundation::TryNewShared<document::CMetafileSymbol>());
      if (!entry.container) return 0;
      CopyName(entry.name, sizeof entry.name, state.elementName);
      entry.transform = t;
      entry.transform.angle = 0;
      // Two matrices are pushed for this kind of group and code 14 pops two. The failure paths
      // below take off just as many as were pushed by then.
      if (!PushComposed(state, t)) return 0;
      if (!PushComposed(state, t)) {
        PopImportMatrix(state);
        return 0;
      }
      if (!PushGroupEntry(state, std::move(entry))) {
        PopImportMatrix(state);
        PopImportMatrix(state);
        return 0;
      }
      const int16_t realSize = state.attr.realSize;
      // The nested picture starts from the default attributes. The real size is carried over
      // because it describes how the records are stored, and the next record is read with it.
      state.attr = state.defaults;
      state.attr.realSize = realSize;
      ++state.nesting;
      break;
    }
    case 14: {
      GroupStackEntry* top = PeekGroupEntry(state);
      // Only an entry opened by code 13 carries saved attributes, so this refuses the record when
      // a group of another kind is on top.
      if (!top || !top->saved || state.matrixStack.size() < 2) return 0;
      // Copied out first, since EndImportGroup pops the entry that owns the saved attributes.
      const ImportAttributes saved = *top->saved;
      --state.nesting;
      EndImportGroup(state);
      state.attr = saved;
      PopImportMatrix(state);
      result = PopImportMatrix(state);
      break;
    }
    default:
      break;
  }
  ClearElementName(state);
  return result;
}

// Sets values that stay in force until another record or the end of a nested picture changes them.
// It accepts every code, and short records are caught by the reader check in ReadImportRecords.
int16_t ReadAttributeRecord(ImportState& state, int16_t code) {
  ImportAttributes& a = state.attr;
  switch (code) {
    case 1:
      for (double& v : a.frame) v = Real(state);
      // The frame also resets the extents, so a record of code 4 has to come after this one to
      // take effect.
      std::copy(std::begin(a.frame), std::end(a.frame), std::begin(a.extents));
      break;
    case 2:
      a.keptWords[0] = Word(state);
      break;
    case 3:
      a.resolution = Real(state);
      break;
    case 4:
      for (double& v : a.extents) v = Real(state);
      break;
    case 5:
      a.fillColor = Colour(state);
      break;
    case 6:
      a.lineColor = Colour(state);
      break;
    case 7:
      a.fillColor2 = Colour(state);
      break;
    case 8:
      a.backgroundColor = Colour(state);
      break;
    case 9:
      a.keptWords[1] = Word(state);
      break;
    case 10:
      a.keptWords[2] = Word(state);
      break;
    case 11:
      a.lineStyle = Word(state);
      break;
    case 12:
      a.lineWidth = Real(state);
      a.keptReals[0] = Real(state);
      a.keptReals[1] = Real(state);
      // A line width sets both pen sides and clears the miter value; codes 44, 45 and 46 count
      // only when they follow it.
      a.penWidthX = a.penWidthY = a.lineWidth;
      a.miterValue = 0.0;
      break;
    case 13:
      a.lineCap = Word(state);
      break;
    case 14:
    case 15:
    case 16:
      // Codes 14 to 16 go to keptWords 3 to 5; code 15, for example, gives 3 + 15 - 14 = 4.
      a.keptWords[3 + code - 14] = Word(state);
      break;
    case 17:
      a.textTakesPaint = Word(state);
      break;
    case 18:
    case 19:
      a.keptReals[2 + code - 18] = Real(state);
      break;
    case 20:
      a.lineJoin = Word(state);
      break;
    case 21:
      a.keptWords[6] = Word(state);
      break;
    case 22:
      a.fillKind = Word(state);
      break;
    case 23:
      a.keptWords[7] = Word(state);
      break;
    case 24:
      a.patternIndex = Word(state);
      break;
    case 25:
      a.hatchStyle = Word(state);
      break;
    case 26: {
      const int16_t value = Word(state);
      CopyName(state.faceName, sizeof state.faceName, ReadImportString(state));
      uint8_t request[64] = {};
      PrepareFontRequest(value, request);
      int16_t index = -1;
      // The table must really hold fontCount entries before PickBestFont is given that count.
      if (state.fontCount > 0 &&
          state.fontTable.size() >= size_t(state.fontCount) * kImportFontEntryBytes)
        index = PickBestFont(request, state.fontTable.data(), state.fontCount, 1);
      if (index >= state.fontCount) index = -1;
      // Index 0 stands for no better match as well as for the first font; in both cases the face
      // name from the record stays. Any other index replaces it with the name in the table entry.
      a.fontIndex = index < 0 ? 0 : index;
      if (a.fontIndex != 0) {
        char face[32] = {};
        // 31 bytes into a zeroed buffer of 32, so the name is terminated even if the entry's is
        // not.
        std::memcpy(face, &state.fontTable[size_t(a.fontIndex) * kImportFontEntryBytes + 12], 31);
        CopyName(state.faceName, sizeof state.faceName, face);
      }
      break;
    }
    case 27:
      state.elementTransform = ReadTransform(state);
      // The transform waits for the next primitive, which uses it and clears the flag.
      state.transformPending = 1;
      break;
    case 28:
      a.widthMode = Word(state);
      break;
    case 30:
      a.gradientKind = Word(state);
      break;
    case 31:
      a.gradientAngle = Real(state);
      break;
    case 32:
      a.gradientValue1 = Real(state);
      a.gradientValue2 = Real(state);
      break;
    case 39:
      for (int16_t& w : a.paragraphWords) w = Word(state);
      break;
    case 43:
      CopyName(state.elementName, sizeof state.elementName, ReadImportString(state));
      break;
    case 44:
      a.penWidthX = Real(state);
      break;
    case 45:
      a.penWidthY = Real(state);
      break;
    case 46:
      a.miterValue = Real(state);
      break;
    case 47:
      a.textFrameWidth = Word(state);
      break;
    case 48:
      a.textFrameHeight = Word(state);
      break;
    default:
      break;
  }
  return 1;
}

// Draws one element, or reads an include. A pending transform lies on the matrix stack while the
// element is built. The result is 1 even when nothing was drawn, as with an unknown curve kind;
// only a short record is refused, by the caller.
int16_t ReadPrimitiveRecord(ImportState& state, int16_t code) {
  const bool pending = state.transformPending && code != 14;
  bool pushed = false;
  if (pending) pushed = PushComposed(state, state.elementTransform) != 0;
  // An include takes no transform itself, and the flag must be off before it starts, or the first
  // element of the included file would be transformed.
  if (code == 14) state.transformPending = 0;
  switch (code) {
    case 1: {
      const GridPoint a = ReadGridPoint(state);
      const GridPoint b = ReadGridPoint(state);
      // Checked after the last field and before anything is made, so a short record adds no shape.
      // The other cases keep to the same order.
      if (In(state).Ok()) ImportLine(state, a, b);
      break;
    }
    case 2:
      // The current point is kept in the record's own coordinates. Code 3 takes it through the
      // matrix only when it draws, so a matrix changed in between applies to both ends of the
      // line.
      state.attr.currentPoint[0] = Real(state);
      state.attr.currentPoint[1] = Real(state);
      break;
    case 3: {
      const double x = Real(state), y = Real(state);
      if (!In(state).Ok()) break;
      const GridPoint a =
          ImportGridPoint(state, state.attr.currentPoint[0], state.attr.currentPoint[1]);
      ImportLine(state, a, ImportGridPoint(state, x, y));
      state.attr.currentPoint[0] = x;
      state.attr.currentPoint[1] = y;
      break;
    }
    case 5: {
      const double cx = Real(state), cy = Real(state), r = Real(state);
      if (!In(state).Ok()) break;
      const GridRect g = ImportRect(state, cx - r, cy - r, cx + r, cy + r);
      PlaceShape(state, foundation::TryNewShared<document::CEllipseShape>(DrawingRect(g)));
      break;
    }
    case 6: {
      const double cx = Real(state), cy = Real(state), r = Real(state);
      const int16_t closure = Word(state);
      const double sx = Real(state), sy = Real(state), ex = Real(state), ey = Real(state);
      // A flipped y axis turns clockwise into anticlockwise, so the direction changes sign with
      // it.
      const int16_t direction = int16_t(Word(state) * state.ySign);
      if (!In(state).Ok()) break;
      const GridPoint start = ImportGridPoint(state, sx, sy);
      const GridPoint end = ImportGridPoint(state, ex, ey);
      // The angle between the two directions from the centre, through tan of its quarter.
      const double a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
      double between = std::fabs(a1 - a0);
      // atan2 jumps from 180 to -180 degrees, so the difference is folded back to at most half a
      // turn. Directions of 170 and 190 degrees come out as 170 and -170; the 340 between them
      // folds to 20, and tan 5 = 0.087 keeps the arc. For 4 degrees, tan 1 = 0.017 makes a line.
      if (between > 3.14159265358979323846) between = 2 * 3.14159265358979323846 - between;
      if (std::tan(between / 4) < kShortArcTangent) {
        ImportLine(state, start, end);
        break;
      }
      ImportArc(state, ImportRect(state, cx - r, cy - r, cx + r, cy + r), start, end, closure,
                direction);
      break;
    }
    case 7:
    case 10:
    case 11: {
      const double l = Real(state), t = Real(state), r = Real(state), b = Real(state);
      double radius = 0;
      if (code == 11) {
        radius = Real(state);
        // The second radius is read and dropped; the first alone sets the corners.
        Real(state);
      }
      if (!In(state).Ok()) break;
      const BoundsL rect = DrawingRect(ImportRect(state, l, t, r, b));
      if (code == 7)
        PlaceShape(state, foundation::TryNewShared<document::CEllipseShape>(rect));
      else
        PlaceShape(
            state,
            foundation::TryNewShared<document::CRectShape>(
                rect, code == 11 ? GridToDrawing(ScaleImportLength(state, radius, false)) : 0));
      break;
    }
    case 8: {
      const double l = Real(state), t = Real(state), r = Real(state), b = Real(state);
      const int16_t closure = Word(state);
      const GridPoint start = ReadGridPoint(state);
      const GridPoint end = ReadGridPoint(state);
      const int16_t direction = Word(state);
      if (!In(state).Ok()) break;
      // An arc kind above 3 is taken as an open arc.
      const int16_t kind = closure == 1 || closure == 3 ? 1 : closure == 2 ? 2 : 0;
      ImportArc(state, ImportRect(state, l, t, r, b), start, end, kind, direction);
      break;
    }
    case 9: {
      const uint16_t vector = uint16_t(Word(state));
      const int16_t closed = Word(state);
      if (!In(state).Ok()) break;
      ImportPath(state, VectorPoints(state, vector), NodeKindOfCurve(9), closed != 0);
      break;
    }
    case 19: {
      const int16_t kind = Word(state);
      Word(state);
      const int16_t closed = Word(state);
      const uint16_t vector = uint16_t(Word(state));
      if (!In(state).Ok()) break;
      const uint8_t nodeKind = NodeKindOfCurve(kind);
      if (kind == 0 || nodeKind == 0xFF) break;
      ImportPath(state, VectorPoints(state, vector), nodeKind, closed != 0);
      break;
    }
    case 18: {
      const int16_t kind = Word(state);
      const int16_t n = Word(state);
      const int16_t closed = Word(state);
      const int32_t wanted = kind == 1 ? 3 : 4;
      std::vector<PointL> points;
      ImportMatrix m;
      PeekImportMatrix(state, m);
      // n is the index of the last point, not the number of points: n = 3 offers four. Kind 1 uses
      // three points and the others four, so with n = 5 the last two are left unread, and with n =
      // 2 a kind 2 curve is short of a point and draws nothing.
      for (int32_t i = 0; i <= n && i < wanted && In(state).Ok(); ++i) {
        // The elements of a braced list are evaluated from left to right, so x is read before y
        // here.
        double p[2] = {Real(state), Real(state)};
        MatrixTransformPoints(&m, p, 1);
        points.push_back(DrawingPoint(
            GridPoint{ImportGridValue(RoundToLong(p[0])), ImportGridValue(RoundToLong(p[1]))}));
      }
      if (!In(state).Ok() || kind < 1 || kind > 3 || int32_t(points.size()) < wanted) break;
      const uint8_t nodeKind = kind == 1   ? 3
                               : kind == 2 ? document::PATHKIND_BEZIER
                                           : document::PATHKIND_SPLINE;
      ImportPath(state, points, nodeKind, kind == 1 && closed == 1);
      break;
    }
    case 14:
      ImportInclude(state);
      break;
    case 15:
    case 16:
    case 17: {
      const TextHeader h = ReadTextHeader(state);
      std::string text;
      std::vector<PointL> pathPoints;
      // Code 15 carries its text in the record, limited by the count byte. Code 16 adds a handle
      // and a count of path points ahead of the text. Code 17 names a global block, which allows
      // much longer text.
      if (code == 15) {
        text = ReadImportString(state);
      } else if (code == 16) {
        const uint16_t points = uint16_t(Word(state));
        const int16_t count = Word(state);
        text = ReadImportString(state);
        pathPoints = HandlePoints(points, count);
      } else {
        text = HandleText(uint16_t(Word(state)));
      }
      if (!In(state).Ok()) break;
      ImportText(state, h, text, code, code == 16 ? &pathPoints : nullptr);
      break;
    }
    default:
      break;
  }
  if (code != 14) {
    // Only a matrix that was really pushed is popped. The transform and the name end with this
    // element even if nothing was drawn; an include leaves both to the records it read.
    if (pushed) PopImportMatrix(state);
    state.transformPending = 0;
    ClearElementName(state);
  }
  return 1;
}

// Takes only codes 1 and 2 into account and accepts the rest unread. Under code 1, subtype 1 goes
// to textBuffer and subtype 2 becomes the creator name, both cut to fit and terminated.
int16_t ReadCommentRecord(ImportState& state, int16_t code, uint32_t length) {
  (void)length;
  VectorFieldReader& in = In(state);
  if (code != 1 && code != 2) return 1;
  const int16_t sub = Word(state);
  if (!in.Ok()) return 1;
  if (code == 1 && (sub == 1 || sub == 2)) {
    char* out = sub == 1 ? state.textBuffer : state.attr.creatorName;
    const size_t room = sub == 1 ? sizeof state.textBuffer : sizeof state.attr.creatorName;
    const uint32_t n = std::min<uint32_t>(in.Remaining(), uint32_t(room - 1));
    const uint8_t* bytes = in.ReadBytes(n);
    std::memset(out, 0, room);
    if (bytes) std::memcpy(out, bytes, n);
  } else if (code == 2 && sub == 1 && std::strcmp(state.attr.creatorName, "DRW") == 0) {
    in.Skip(std::min<uint32_t>(2, in.Remaining()));
  }
  return 1;
}

// Gives a shape or symbol to its holder and returns the symbol, or null when nothing took it. In
// the two shape modes the shape is wrapped in a new group symbol; in the others the symbol goes in
// as it is. The result is borrowed from its holder.
CSymbol* AddImportedShape(ImportState& state, CShape* shape, CSymbol* symbol, int16_t mode) {
  // Holds the shape for the whole call, so one that finds no holder is let go on the way out.
  foundation::SharedRef<CShape> heldShape(shape);
  foundation::SharedRef<CSymbol> placed;
  if (mode == ADDMODE_SHAPE || mode == ADDMODE_COMPOUND_END) {
    if (!shape) return nullptr;
    placed.Set(foundation::TryNewShared<document::CGroupSymbol>(shape));
  } else {
    placed.Set(symbol);
  }
  // The finished group leaves the stack before the holder is looked up; otherwise PeekGroupEntry
  // would return the group itself and it would be added to itself.
  if (mode == ADDMODE_COMPOUND_END || mode == ADDMODE_GROUP_END) PopGroupEntry(state);
  if (!placed) return nullptr;
  bool held = false;
  if (state.nesting > 0) {
    if (GroupStackEntry* e = PeekGroupEntry(state)) {
      if (e->container) {
        auto* picture = static_cast<document::CMetafileSymbol*>(e->container.Mutable());
        held = picture->AppendChild(placed.Get());
      } else if (e->compound) {
        auto* compound = static_cast<document::CCompoundShape*>(e->compound.Mutable());
        held = compound->AppendMember(placed.Get());
      }
    }
  } else {
    held = state.collected.InsertSharedInList(nullptr, placed.Get()) != nullptr;
  }
  if (!held) return nullptr;
  // The symbol is the import's own: its new holder shares it, nothing else does.
  CSymbol* s = const_cast<CSymbol*>(placed.Get());
  // RotateImportedSymbol turns this symbol, so it is set only once the placing has succeeded.
  state.currentSymbol = s;
  if (mode == ADDMODE_SHAPE || mode == ADDMODE_COMPOUND_END) state.currentShape = shape;
  ApplyImportAttributes(state, *s);
  return s;
}

void ApplyImportAttributes(const ImportState& state, CSymbol& symbol) {
  const uint16_t type = symbol.Type();
  // Type 5 symbols are left as they are, and type 2 takes line and fill only when textTakesPaint
  // is 1.
  if (type == 5) return;
  if (type == 2 && state.attr.textTakesPaint != 1) return;
  const ImportAttributes& a = state.attr;
  const bool current = a.widthMode == 1;
  const int32_t wx = GridToDrawing(ScaleImportLength(state, a.penWidthX, current));
  const int32_t wy = GridToDrawing(ScaleImportLength(state, a.penWidthY, current));
  const graphics::ColorSpec lineColor = graphics::MakeRgbColorSpec(a.lineColor);
  if (a.lineStyle == 10) {
    if (auto line = graphics::NewNoLine()) symbol.SetAttr1(line.get(), 0);
  } else {
    // Styles 2, 3 and 4 become dash 1, 2 and 3, and styles 5 to 9 share dash 4; style 6, say,
    // gives 4. The rest are solid, 0.
    const int16_t dash = a.lineStyle == 2                       ? 1
                         : a.lineStyle == 3                     ? 2
                         : a.lineStyle == 4                     ? 3
                         : a.lineStyle >= 5 && a.lineStyle <= 9 ? 4
                                                                : 0;
    // A width can be positive in the record and still scale to 0. Both cases get a line without a
    // pen size, so the outline does not vanish.
    if (a.penWidthX <= 0 || a.penWidthY <= 0 || wx <= 0 || wy <= 0) {
      if (auto line = graphics::NewSolidLineFill(lineColor, dash)) symbol.SetAttr1(line.get(), 0);
    } else if (auto pen = graphics::NewPen()) {
      const uint8_t cap = a.lineCap == 1 ? 0 : a.lineCap == 2 ? 1 : 2;
      const uint8_t join = a.lineJoin == 0 ? 1 : a.lineJoin == 1 ? 0 : 2;
      graphics::SetPenStyle(*pen, dash);
      graphics::SetPenJoin(*pen, join);
      graphics::SetPenCap(*pen, cap);
      graphics::SetPenSize(*pen, wx, wy);
      if (auto paint = graphics::NewSolidFill(lineColor)) graphics::SetPenPaint(*pen, *paint);
      symbol.SetAttr1(pen.get(), 0);
    }
  }
  const graphics::ColorSpec fill = graphics::MakeRgbColorSpec(a.fillColor);
  const graphics::ColorSpec fill2 = graphics::MakeRgbColorSpec(a.fillColor2);
  std::unique_ptr<graphics::CInteriorFill> interior;
  switch (a.fillKind) {
    case 1:
      interior = graphics::NewSolidFill(fill);
      break;
    case 2:
      // An index outside 0 to 31, or a pattern that cannot be made, falls back to a solid fill in
      // the first colour.
      if (a.patternIndex >= 0 && a.patternIndex < 32)
        if (auto image = imaging::NewPatternFillByIndex(a.patternIndex)) {
          image->SetForeColor(fill);
          image->SetBackColor(fill2);
          interior = std::move(image);
        }
      if (!interior) interior = graphics::NewSolidFill(fill);
      break;
    case 3: {
      // Hatch styles 0 to 4 pass through; anything else becomes 5.
      auto hatch = foundation::TryNew<graphics::CPatternFill>(
          uint16_t(a.hatchStyle >= 0 && a.hatchStyle <= 4 ? a.hatchStyle : 5));
      if (hatch) {
        graphics::SetPatternForeground(*hatch, fill);
        graphics::SetPatternBackground(*hatch, fill2);
        interior = std::move(hatch);
      }
      break;
    }
    case 5:
      if (auto gradient = graphics::NewGradientFill()) {
        // The record counts gradient kinds from 1 and the fill from 0, so 3 becomes 2; 0 and below
        // stay at 0.
        graphics::SetGradientType(*gradient, uint16_t(std::max<int16_t>(0, a.gradientKind - 1)));
        // Clamped before the cast to a byte, which would otherwise wrap: 130 gives 100 and -5
        // gives 0.
        graphics::SetGradientPercent1(
            *gradient, uint8_t(std::clamp<int32_t>(RoundToLong(a.gradientValue1), 0, 100)));
        graphics::SetGradientPercent2(
            *gradient, uint8_t(std::clamp<int32_t>(RoundToLong(a.gradientValue2), 0, 100)));
        graphics::SetGradientValue(*gradient, uint16_t(RoundToLong(a.gradientAngle * 10)));
        graphics::SetGradientStartColor(*gradient, fill);
        graphics::SetGradientEndColor(*gradient, fill2);
        interior = std::move(gradient);
      }
      break;
    default:
      interior = graphics::NewNoFill();
      break;
  }
  // A fill that could not be made leaves the symbol with the interior it had.
  if (interior) symbol.SetAttr3(interior.get(), 0);
}

// Turns the symbol placed last about the transform's origin, taken through the matrix now on top.
// It leaves the pending flag set; ReadPrimitiveRecord clears that.
void RotateImportedSymbol(ImportState& state) {
  if (!state.transformPending || !state.currentSymbol) return;
  const GridPoint g =
      ImportGridPoint(state, state.elementTransform.originX, state.elementTransform.originY);
  const PointL c = DrawingPoint(g);
  // Tenths of a degree within one full turn, which also fits 16 bits: 725 degrees is 7250, and the
  // remainder 50 is 5 degrees. The sign is kept.
  const int32_t tenths = RoundToLong(state.elementTransform.angle * 10) % 3600;
  if (tenths == 0) return;
  state.currentSymbol->Rotate(geometry::PointD{double(c.x), double(c.y)}, int16_t(tenths));
}

// Closes the innermost group and places it as one symbol in whatever encloses it. The caller must
// have lowered nesting already, and still has to pop the matrix.
void EndImportGroup(ImportState& state) {
  GroupStackEntry* e = PeekGroupEntry(state);
  if (!e) return;
  if (e->kind == GROUPKIND_SYMBOLS) {
    // A reference of its own is needed because AddImportedShape pops the entry; e must not be used
    // after that call.
    foundation::SharedRef<CSymbol> container = e->container;
    AddImportedShape(state, nullptr, const_cast<CSymbol*>(container.Get()), ADDMODE_GROUP_END);
  } else {
    foundation::SharedRef<CShape> compound = e->compound;
    AddImportedShape(state, const_cast<CShape*>(compound.Get()), nullptr, ADDMODE_COMPOUND_END);
  }
  RotateImportedSymbol(state);
}

}  // namespace translate
