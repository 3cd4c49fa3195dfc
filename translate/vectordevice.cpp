/*
 * Turns the graphics engine's drawing calls into vector records that a VectorRecordWriter passes
 * to a consumer. SelectAttributes answers which fills and outlines the device takes on itself; the
 * drawing methods then send attributes first and geometry after them, as the attributes stay in
 * force for what follows. While m_frozen is set, WriteFill and WritePen do nothing, which lets
 * FillPath run the base class's drawing through this device under attributes it chose itself. The
 * optional parameter block stays locked from constructor to destructor and switches features on
 * through ParameterWord.
 */
#include "translate/vectordevice.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "geometry/fixedtrig.h"
#include "geometry/pathops.h"
#include "geometry/subdivide.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/stockattributes.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "imaging/packeddib.h"
#include "imaging/rasterrecord.h"

namespace translate {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;
using graphics::CInteriorFill;
using graphics::CLineFill;
using graphics::DrawState;

namespace {

bool IsNone(const CInteriorFill* fill) {
  return !fill || fill->Kind() == graphics::FILLKIND_NONE;
}
bool IsNone(const CLineFill* line) {
  return !line || line->Kind() == graphics::LINEFILL_NONE;
}

// Only the red, green and blue bytes are kept; the high byte of a COLORREF can carry a palette
// marker. No colour gives 0, which is black.
uint32_t ColorRefOf(const graphics::ColorSpec* color) {
  return color ? uint32_t(graphics::ColorToCOLORREF(*color)) & 0x00FFFFFF : 0;
}

// The colour a brush draws with first: a solid fill's colour, a hatch's line colour, a
// gradient's start; false for other fills.
bool MainColor(const CInteriorFill* fill, uint32_t& colorref) {
  // colorref is written only when the answer is true, so callers set it beforehand and test the
  // answer.
  if (!fill) return false;
  switch (fill->Kind()) {
    case graphics::FILLKIND_SOLID:
    case graphics::FILLKIND_PATTERN:
    case graphics::FILLKIND_GRADIENT:
      colorref = ColorRefOf(fill->GetForeColor());
      return true;
    default:
      return false;
  }
}

// A wide pen without a paint of its own counts as painted with the stock solid fill, so that
// SelectAttributes and WritePen judge it by the same kind and colour.
const CInteriorFill* PaintOf(const graphics::CWideLineFill& pen) {
  return pen.Paint() ? pen.Paint() : graphics::StockSolidFill();
}

// A negative size would turn into a large number in the unsigned result, so it becomes 0.
uint16_t RasterRowBytes(int32_t width, uint8_t bits) {
  const int32_t n = imaging::RasterBytesPerRowFor(width, bits);
  return uint16_t(n > 0 ? n : 0);
}

}  // namespace

// Reduces the 44 dash patterns to the styles a record can name: 5 gives a dotted pen, 15 dash-dot
// and 25 dash-dot-dot. An index outside 0 to 43 gives -1, on which WritePen sends no style and the
// last one stays in force.
int16_t VectorPenStyle(int32_t index) {
  if (index < 0 || index > 43) return -1;
  if (index == 0) return VPEN_SOLID;
  if (index == 1 || (index >= 7 && index <= 13)) return VPEN_DASH;
  if (index == 2 || index == 5) return VPEN_DOT;
  if (index == 3 || index == 6 || (index >= 14 && index <= 19)) return VPEN_DASH_DOT;
  return VPEN_DASH_DOT_DOT;  // 4 and 20 to 43
}

// The join is in bits 0 to 2 of the pen flags and the cap in bits 3 to 5. With flags 0x0A the join
// is 2 and the cap 1, and both functions answer 2.
int16_t VectorLineJoin(uint8_t flags) {
  const uint8_t join = flags & 0x07;
  return join == 1 || join == 2 ? 2 : 1;
}

// The record's cap numbers differ from the pen's: 1 becomes 2, 2 becomes 0, and the rest become 1.
// Flags 0x10 hold cap 2 and so give 0.
int16_t VectorLineCap(uint8_t flags) {
  const uint8_t cap = (flags >> 3) & 0x07;
  return cap == 1 ? 2 : cap == 2 ? 0 : 1;
}

CVectorExportDevice::CVectorExportDevice(const VectorExportSetup& setup) {
  m_parameterHandle = setup.parameters;
  // A block that is too short is refused whole, because ParameterWord and GradientIndexOf read at
  // fixed offsets without looking at the size again.
  if (m_parameterHandle && GlobalSize(m_parameterHandle) >= kExportParameterBytes)
    m_parameters = static_cast<const uint8_t*>(GlobalLock(m_parameterHandle));
  // The handle is dropped when the block was refused or could not be locked, so that the writer is
  // not given it and the destructor has nothing to unlock.
  if (!m_parameters) m_parameterHandle = 0;
  // The allocation can fail and leave no writer, which is why the methods that use it test for
  // null first.
  m_writer =
      foundation::TryNew<VectorRecordWriter>(setup.consumer, setup.argument, m_parameterHandle);
  m_simulateWinHatch = ReadTranslationSetting("SimulateWinHatch", 0);
  m_overrideTextBounds = ReadTranslationSetting("OverrideTextBounds", 0);
}

CVectorExportDevice::~CVectorExportDevice() {
  // The writer goes first: it was given the parameter handle, so the block stays locked until the
  // writer has finished and is destroyed.
  if (m_writer) m_writer->Finish();
  m_writer.reset();
  if (m_parameters) GlobalUnlock(m_parameterHandle);
}

// Without a block the words read as 0, so the features asked for this way are off.
uint16_t CVectorExportDevice::ParameterWord(uint32_t offset) const {
  return m_parameters ? foundation::Le16(m_parameters + offset) : 0;
}

// The answer counts from 1: a match in the third entry, i = 2, gives 3. No block, an impossible
// count or no match gives 1 as well, so 1 does not prove that the first entry matched.
int16_t CVectorExportDevice::GradientIndexOf(const graphics::CGradientFill& gradient) const {
  if (!m_parameters) return 1;
  const uint16_t count = ParameterWord(EPR_GRADIENT_COUNT);
  // A count larger than the table would send the loop past its end, so the table is then left
  // unread.
  if (count > kGradientTableEntries) return 1;
  const graphics::GradientSpec& spec = gradient.Spec();
  for (uint16_t i = 0; i < count; ++i) {
    // An entry holds the kind in byte 0, the centre in bytes 1 and 2 and the angle as a
    // little-endian word from byte 3; all four must agree.
    const uint8_t* e = m_parameters + EPR_GRADIENT_TABLE + i * kGradientEntryBytes;
    if (e[0] == uint8_t(spec.kind) && e[1] == spec.centreX && e[2] == spec.centreY &&
        foundation::Le16(e + 3) == spec.angle)
      return int16_t(i + 1);
  }
  return 1;
}

// Attributes.

void CVectorExportDevice::WriteFill(const CInteriorFill* fill) {
  VectorRecordWriter* w = Writer();
  // While frozen, the attributes already sent must stay in force, whatever state the nested
  // drawing calls bring along.
  if (!w || m_frozen) return;
  switch (fill ? fill->Kind() : uint16_t(graphics::FILLKIND_NONE)) {
    case graphics::FILLKIND_SOLID:
      w->SetFillColor(ColorRefOf(fill->GetForeColor()));
      w->SetFillStyle(VFILL_SOLID);
      break;
    case graphics::FILLKIND_PATTERN: {
      const auto& hatch = static_cast<const graphics::CPatternFill&>(*fill);
      w->SetFillColor(ColorRefOf(hatch.GetForeColor()));
      // With m_simulateWinHatch set only the colour goes out and the fill style stays as last
      // sent. SelectAttributes takes no pattern fill in that case.
      if (!m_simulateWinHatch) {
        w->SetFillStyle(VFILL_HATCHED);
        w->SetHatchStyle(int16_t(hatch.GetDeviceHatch()));
      }
      break;
    }
    case graphics::FILLKIND_GRADIENT: {
      const auto& gradient = static_cast<const graphics::CGradientFill&>(*fill);
      w->SetFillColor(ColorRefOf(gradient.GetForeColor()));
      // Without gradient support the shape is filled evenly with the gradient's start colour.
      // SelectAttributes relies on this when it takes gradients although EPR_GRADIENTS is 0.
      if (ParameterWord(EPR_GRADIENTS)) {
        w->SetFillColor2(ColorRefOf(gradient.GetBackColor()));
        w->SetFillStyle(VFILL_GRADIENT);
        w->SetGradientIndex(GradientIndexOf(gradient));
      } else {
        w->SetFillStyle(VFILL_SOLID);
      }
      break;
    }
    default:
      w->SetFillStyle(VFILL_NONE);
      break;
  }
  // Sent for every kind of fill, also for none, so that the mode of an earlier shape does not
  // carry over: rule 1 gives 1, anything else 0.
  w->SetFillMode(fill && fill->FillRule() == 1 ? 1 : 0);
}

void CVectorExportDevice::WritePen(const CLineFill* line, bool withColor,
                                   const geometry::AffineMatrix* penMatrix) {
  VectorRecordWriter* w = Writer();
  if (!w || m_frozen) return;
  const uint16_t kind = line ? line->Kind() : uint16_t(graphics::LINEFILL_NONE);
  if (kind == graphics::LINEFILL_SOLID) {
    const auto& pen = static_cast<const graphics::CSolidLineFill&>(*line);
    // A solid line has no width of its own here; the 0 also replaces the width a wide pen sent
    // before it.
    w->SetLineWidth(0.0);
    const int16_t style = VectorPenStyle(pen.DashStyle());
    if (style >= 0) w->SetPenStyle(style);
    if (withColor) w->SetLineColor(ColorRefOf(pen.GetForeColor()));
    return;
  }
  if (kind == graphics::LINEFILL_WIDE) {
    const auto& pen = static_cast<const graphics::CWideLineFill&>(*line);
    if (ParameterWord(EPR_WIDE_LINES)) {
      // A pen the device strokes itself comes in its own units with the matrix to the
      // device; the record holds the width in device units.
      double width = double(pen.widthX);
      // This is the length of the pen's horizontal width after the matrix, so a rotation alone
      // leaves it unchanged. Width 10 with m11 = 3 and m12 = 4 gives hypot(30, 40) = 50.
      if (penMatrix) width = std::hypot(width * penMatrix->m11, width * penMatrix->m12);
      w->SetLineWidth(width);
      w->ResetLineFlags();
      w->SetLineJoin(VectorLineJoin(pen.flags));
      w->SetLineCap(VectorLineCap(pen.flags));
      const int16_t style = VectorPenStyle(pen.dashStyle);
      if (style >= 0) w->SetPenStyle(style);
    } else {
      // Without wide line support the outline is switched off, but the colour below is still sent.
      w->SetPenStyle(VPEN_NONE);
    }
    uint32_t color = 0;
    const CInteriorFill* paint = PaintOf(pen);
    // The kind is tested although MainColor tests it too: MainColor also accepts a hatch, whose
    // line colour must not become the pen's colour here.
    if (withColor && paint &&
        (paint->Kind() == graphics::FILLKIND_SOLID ||
         paint->Kind() == graphics::FILLKIND_GRADIENT) &&
        MainColor(paint, color))
      w->SetLineColor(color);
    return;
  }
  w->SetPenStyle(VPEN_NONE);
}

void CVectorExportDevice::WriteAttributes(const CInteriorFill* fill, const CLineFill* line,
                                          const geometry::AffineMatrix* penMatrix) {
  WriteFill(fill);
  WritePen(line, true, penMatrix);
}

uint16_t CVectorExportDevice::SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                                               int16_t combined) {
  // The answer has to agree with WriteFill and WritePen: a kind taken here must be one they can
  // express in records.
  const bool gradientsWanted = ParameterWord(EPR_GRADIENTS) != 0;
  // A combined request is answered with 3 or 0, nothing between. It needs a solid fill and either
  // no outline or a solid line of the same colour: red on red gives 3, a blue line around red
  // gives 0.
  if (combined) {
    if (ParameterWord(EPR_FLAG01) || !fill || fill->Kind() != graphics::FILLKIND_SOLID) return 0;
    if (IsNone(line)) return 3;
    if (line->Kind() != graphics::LINEFILL_SOLID) return 0;
    const graphics::ColorSpec* a = line->GetForeColor();
    const graphics::ColorSpec* b = fill->GetForeColor();
    return a && b && graphics::EqualColorSpecs(*a, *b) ? 3 : 0;
  }
  uint16_t mask = 0;
  if (fill) {
    bool taken = false;
    switch (fill->Kind()) {
      case graphics::FILLKIND_SOLID:
      // No fill is taken too, since WriteFill can state it as VFILL_NONE.
      case graphics::FILLKIND_NONE:
        taken = true;
        break;
      case graphics::FILLKIND_PATTERN: {
        const auto& hatch = static_cast<const graphics::CPatternFill&>(*fill);
        // A hatch is taken only when it is opaque and its device number is 5 or less; the style is
        // sent as that number alone.
        taken = !m_simulateWinHatch && hatch.GetDeviceHatch() <= 5 &&
                (hatch.Flags() & graphics::PATTERNFLAG_OPAQUE);
        break;
      }
      case graphics::FILLKIND_GRADIENT:
        // Without EPR_GRADIENTS the gradient goes out as a solid colour, which needs nothing more;
        // real gradients also need the extended form.
        taken = !gradientsWanted || Extended();
        break;
      default:
        break;
    }
    if (taken) mask |= graphics::DEVICE_DRAWS_FILL;
  }
  if (line) {
    bool taken = false;
    switch (line->Kind()) {
      case graphics::LINEFILL_SOLID:
      case graphics::LINEFILL_NONE:
        taken = true;
        break;
      case graphics::LINEFILL_WIDE: {
        const auto& pen = static_cast<const graphics::CWideLineFill&>(*line);
        const CInteriorFill* paint = PaintOf(pen);
        const uint16_t paintKind = paint ? paint->Kind() : uint16_t(graphics::FILLKIND_NONE);
        // The record has a single line width and WritePen takes it from widthX, so a solid pen
        // must be equally wide both ways. A gradient paint is taken while gradients are off,
        // whatever the widths.
        taken = (paintKind == graphics::FILLKIND_SOLID && ParameterWord(EPR_WIDE_LINES) &&
                 pen.widthX == pen.widthY) ||
                (paintKind == graphics::FILLKIND_GRADIENT && !gradientsWanted);
        break;
      }
      default:
        break;
    }
    if (taken) mask |= graphics::DEVICE_DRAWS_LINE;
  }
  return mask;
}

// Pieces and points.

void CVectorExportDevice::WritePoints(const PointL* points, uint32_t count, int16_t closed,
                                      bool fromDrawPolyline) {
  VectorRecordWriter* w = Writer();
  if (!w || !points || count == 0) return;
  // Lists above kAlwaysReducedPoints are thinned out regardless of the writer's threshold; shorter
  // ones only when they exceed that threshold.
  const bool many = count > kAlwaysReducedPoints;
  int32_t tolerance = w->ReductionFactor();
  // This is a lower limit, so a larger factor of the writer stays. It holds only for lists from
  // DrawPolyline; a polyline piece of a path keeps the writer's own tolerance.
  if (many && fromDrawPolyline && tolerance < kLongListTolerance) tolerance = kLongListTolerance;
  if (!many && count <= uint32_t(w->ReductionThreshold())) {
    w->WritePolyline(points, count, closed);
    return;
  }
  // The caller's points stay as they are: a symbol may have handed over its own.
  std::vector<PointL> copy;
  // When there is no memory for the copy, the full list is written: more points than wanted, but
  // the shape is complete.
  if (!foundation::TryReserve(copy, count)) {
    w->WritePolyline(points, count, closed);
    return;
  }
  copy.assign(points, points + count);
  // The reduction works in place and answers how many points remain; only that many from the front
  // of the copy are valid afterwards.
  const uint16_t kept = geometry::SubdivideBezier(copy.data(), uint16_t(copy.size()), 0, tolerance);
  w->WritePolyline(copy.data(), kept, closed);
}

void CVectorExportDevice::WritePiece(const PathPiece& source) {
  VectorRecordWriter* w = Writer();
  if (!w) return;
  PathPiece piece;
  // A copy, because the spline case below converts the piece in place and the caller's piece must
  // not change.
  geometry::CopyPathPiece(source, piece);
  const BoundsL& r = piece.rect;
  RecordBody body;
  switch (piece.kind) {
    case geometry::PIECE_ARC: {
      // The order of the body is fixed: bounds, form, start and end point, direction. The pie flag
      // is tested before the closed flag, so a piece with both goes out as a pie.
      for (int32_t v : {r.left, r.top, r.right, r.bottom}) body.WriteDouble(v);
      body.WriteI16(piece.pie ? VARC_PIE : piece.closed ? VARC_CHORD : VARC_OPEN);
      for (int32_t v : {piece.start.x, piece.start.y, piece.end.x, piece.end.y})
        body.WriteDouble(v);
      body.WriteI16(piece.direction ? -1 : 1);
      w->WriteRecord(VREC_ARC, body);
      break;
    }
    case geometry::PIECE_BEZIER:
    case geometry::PIECE_CURVE_THROUGH: {
      const int16_t kind =
          piece.kind == geometry::PIECE_BEZIER ? VCURVE_BEZIER : VCURVE_CLOSED_SPLINE;
      // The option word depends on the curve: a Bezier sends its degree, a curve through points
      // its own option.
      const int16_t option = piece.kind == geometry::PIECE_BEZIER ? piece.degree : piece.option;
      w->WriteCurve(kind, option, piece.closed ? 1 : 0, piece.points.points, piece.points.count);
      break;
    }
    case geometry::PIECE_SPLINE: {
      // The conversion changes the piece, so degree and points are read only after it. If it
      // fails, the piece goes out as an open spline with its own option.
      const bool converted = geometry::PathPieceToBeziers(piece);
      const int16_t option = converted ? piece.degree : piece.option;
      w->WriteCurve(converted ? VCURVE_BEZIER : VCURVE_OPEN_SPLINE, option, piece.closed ? 1 : 0,
                    piece.points.points, piece.points.count);
      break;
    }
    case geometry::PIECE_ELLIPSE:
      for (int32_t v : {r.left, r.top, r.right, r.bottom}) body.WriteDouble(v);
      w->WriteRecord(VREC_ELLIPSE, body);
      break;
    case geometry::PIECE_POLYLINE:
      WritePoints(piece.points.points, piece.points.count, piece.closed ? 1 : 0, false);
      break;
    case geometry::PIECE_RECT:
      for (int32_t v : {r.left, r.top, r.right, r.bottom}) body.WriteDouble(v);
      w->WriteRecord(VREC_RECTANGLE, body);
      break;
    case geometry::PIECE_ROUNDRECT:
      for (int32_t v : {r.left, r.top, r.right, r.bottom}) body.WriteDouble(v);
      // The record takes radii and the function gives the whole corner size. Halving as a double
      // keeps the fraction: 25 gives 12.5.
      body.WriteDouble(double(geometry::RoundRectCornerSize(piece.radii.x)) * 0.5);
      body.WriteDouble(double(geometry::RoundRectCornerSize(piece.radii.y)) * 0.5);
      w->WriteRecord(VREC_ROUND_RECT, body);
      break;
    default:
      break;
  }
}

int16_t CVectorExportDevice::FillPath(const geometry::Path& path, const DrawState& state) {
  VectorRecordWriter* w = Writer();
  if (!w) return 1;
  const uint16_t n = path.count();
  const bool compounds = ParameterWord(EPR_FLAG10) != 0;
  auto compound = [&](uint16_t id) {
    // The opening record carries a transform without turn or shift and the word 1; the closing one
    // has no body. An opening record must be followed by its closing one, so both are sent under
    // the same condition.
    if (id == VREC_COMPOUND_BEGIN) {
      RecordBody body;
      body.WriteElementTransform(0.0, 0.0, 0.0);
      body.WriteI16(1);
      w->WriteRecord(id, body);
    } else {
      w->WriteEmptyRecord(id, false);
    }
  };
  // A single piece needs no bracket. Several pieces are bracketed as one compound, so that they
  // are filled together and can leave holes.
  if (n <= 1 || compounds) {
    if (n > 1) compound(VREC_COMPOUND_BEGIN);
    WriteAttributes(state.fill, state.line, state.penMatrix);
    for (const auto& piece : path.pieces)
      if (piece) WritePiece(*piece);
    if (n > 1) compound(VREC_COMPOUND_END);
    return 1;
  }
  // Several pieces without compound paths: the interior as the engine cuts it up, in the
  // brush's colour without a pen, then the outlines alone.
  WriteAttributes(state.fill, state.line, state.penMatrix);
  w->SetPenStyle(VPEN_NONE);
  uint32_t color = 0;
  // The strips of the interior get the brush's colour as line colour too, so the pen colour of the
  // shape is not in force while they are written.
  if (MainColor(state.fill, color)) w->SetLineColor(color);
  // The base class draws the interior through this device again. Without the freeze, DrawPolyline
  // and FillRect would send the state's pen with the strips and undo the settings above.
  m_frozen = true;
  COutputDevice::FillPath(path, state);
  m_frozen = false;
  // Must come after the freeze is lifted, or it would send nothing and the outlines would be drawn
  // without their pen.
  WriteAttributes(state.fill, state.line, state.penMatrix);
  m_frozen = true;
  // The freeze holds back only WriteFill and WritePen; calls made directly on the writer, like
  // this one, still go out. Without it the outlines would be filled over the interior.
  w->SetFillStyle(VFILL_NONE);
  for (const auto& piece : path.pieces)
    if (piece) WritePiece(*piece);
  m_frozen = false;
  return 1;
}

int16_t CVectorExportDevice::DrawPieces(graphics::PathCollection& pieces, const DrawState& state) {
  // Without compound paths the base class takes the collection apart.
  if (!ParameterWord(EPR_FLAG10)) return COutputDevice::DrawPieces(pieces, state);
  VectorRecordWriter* w = Writer();
  if (!w) return 1;
  const bool area = (pieces.flags & graphics::PATHCOLL_AREAS) != 0;
  // A fill counts only for a collection of areas, so without a line an open collection shows
  // nothing and is skipped.
  if (IsNone(state.line) && (IsNone(state.fill) || !area)) return 1;
  WriteAttributes(state.fill, state.line, state.penMatrix);
  // Only areas are bracketed; open lines have no common interior and go out as separate pieces.
  if (area) {
    RecordBody body;
    body.WriteElementTransform(0.0, 0.0, 0.0);
    body.WriteI16(1);
    w->WriteRecord(VREC_COMPOUND_BEGIN, body);
  }
  m_frozen = true;
  for (const auto& group : pieces.groups) {
    if (!group) continue;
    for (const auto& entry : group->entries) {
      if (!entry) continue;
      if (!entry->matrix) {
        WritePiece(entry->piece);
        continue;
      }
      // The matrix is applied to a copy, so the collection can be drawn again from its own
      // coordinates. A piece that cannot be transformed is left out and the others still go out.
      PathPiece moved;
      geometry::CopyPathPiece(entry->piece, moved);
      if (geometry::TransformPathPieceByMatrix(*entry->matrix, moved)) WritePiece(moved);
    }
  }
  m_frozen = false;
  if (area) w->WriteEmptyRecord(VREC_COMPOUND_END, false);
  return 1;
}

int16_t CVectorExportDevice::DrawPolyline(const PointL* points, uint16_t count, int16_t fill,
                                          const DrawState& state) {
  if (!points || count == 0) return 1;
  // Without a line only a filled polygon is visible; an open one is skipped even if the state has
  // a fill.
  if (IsNone(state.line) && (IsNone(state.fill) || !fill)) return 1;
  WriteAttributes(state.fill, state.line, state.penMatrix);
  // The fill argument also decides whether the figure is closed, and the last argument allows the
  // coarser tolerance for very long lists.
  WritePoints(points, count, fill ? 1 : 0, true);
  return 1;
}

int16_t CVectorExportDevice::FillRect(const BoundsL& rect, const DrawState& state) {
  VectorRecordWriter* w = Writer();
  // A rectangle without a fill is not written, even when the state has a line.
  if (!w || IsNone(state.fill)) return 1;
  WriteFill(state.fill);
  // The line colour is held back, while width and style go out. Under FillPath's freeze neither
  // attribute call sends anything and just the rectangle is written.
  WritePen(state.line, false, state.penMatrix);
  RecordBody body;
  for (int32_t v : {rect.left, rect.top, rect.right, rect.bottom}) body.WriteDouble(v);
  w->WriteRecord(VREC_RECTANGLE, body);
  return 1;
}

// Text.

int16_t CVectorExportDevice::TextOut(const char* text, uint16_t length, PointL origin,
                                     const int32_t* advances, const CInteriorFill* background,
                                     const DrawState& state) {
  (void)advances;
  // The records go out in a fixed order: text colour, font, an optional background box, placement,
  // then the text itself. The advances are not used, so the spacing is left to the reader of the
  // records.
  VectorRecordWriter* w = Writer();
  if (!w || !text) return 1;
  TEXTMETRIC tm{};
  GetTextMetrics(tm, state);
  char face[33] = "";
  GetTextFace(face, 32, state);
  // The buffer is one byte longer than the size passed, so the name is terminated even if it fills
  // all 32 bytes.
  face[32] = '\0';
  const int16_t escapement = state.font ? state.font->angle : 0;

  uint8_t run[kTextRunBytes] = {};
  auto putReal = [&](uint32_t at, double v) { foundation::PutLeDouble(run + at, v); };
  putReal(TRB_X, double(origin.x));
  putReal(TRB_Y, double(origin.y));
  run[TRB_VALIGN] = 2;
  putReal(TRB_ANGLE, 0.0);
  // The cell height less the internal leading is the size of the letters themselves: 40 with a
  // leading of 8 gives 32.
  putReal(TRB_EM_HEIGHT, double(tm.tmHeight - tm.tmInternalLeading));
  // An estimate from the average character width, not a measured one: 12 characters of 7 units
  // give 84.
  putReal(TRB_WIDTH, double(tm.tmAveCharWidth) * double(length));

  uint32_t color = 0;
  // The text colour travels as the line colour, taken from the state's fill.
  if (MainColor(state.fill, color)) w->SetLineColor(color);

  uint16_t flags = VFONT_ALWAYS;
  // In a TEXTMETRIC this bit means the opposite of its name: it is set for variable pitch, so a
  // clear bit marks a fixed pitch font.
  if (!(tm.tmPitchAndFamily & TMPF_FIXED_PITCH)) flags |= VFONT_FIXED_PITCH;
  if (tm.tmItalic) flags |= VFONT_ITALIC;
  // The family is the upper four bits and goes back to the same place: 0x22 gives family 2 and
  // adds 0x20. Families above 5 are not defined and become 0, no particular family.
  const uint16_t family = (tm.tmPitchAndFamily >> 4) & 0x0F;
  flags |= uint16_t((family <= 5 ? family : 0) << 4);
  RecordBody font;
  font.WriteU16(flags);
  font.WriteCountedString(face, uint8_t(std::strlen(face)));
  w->WriteRecord(VREC_FONT, font);

  if (m_overrideTextBounds && Extended()) {
    const PointL extent = GetTextExtent(text, length, state);
    // The measured width and height take the first four bytes of the angle field, which held 0.0
    // until here. This branch also excludes the background box, so a background is not drawn with
    // it.
    foundation::PutLe16(run + TRB_ANGLE, uint16_t(extent.x));
    foundation::PutLe16(run + TRB_ANGLE + 2, uint16_t(extent.y));
  } else if (!IsNone(background)) {
    const PointL extent = GetTextExtent(text, length, state);
    const int32_t s = geometry::FixedSin(escapement), c = geometry::FixedCos(escapement);
    // The box is turned with the text, with 16384 standing for 1.0 in sine and cosine. At angle 0,
    // origin (100, 200) and extent 50 by 20 the corners are (100, 200), (100, 220), (150, 220) and
    // (150, 200). The 64-bit values keep the products from overflowing before the division.
    const int64_t w0 = extent.x, h0 = extent.y;
    const PointL p0 = origin;
    const PointL p1 = {int32_t(origin.x - h0 * s / 16384), int32_t(origin.y + h0 * c / 16384)};
    const PointL p2 = {int32_t(p1.x + w0 * c / 16384), int32_t(p1.y + w0 * s / 16384)};
    const PointL p3 = {int32_t(origin.x + w0 * c / 16384), int32_t(origin.y + w0 * s / 16384)};
    uint32_t back = 0;
    // A background without a main colour, such as a bitmap fill, falls back to its fore colour, or
    // to black when it has none.
    if (!MainColor(background, back)) back = ColorRefOf(background->GetForeColor());
    w->SetFillColor(back);
    w->SetLineColor(back);
    w->SetFillStyle(VFILL_SOLID);
    w->SetPenStyle(VPEN_NONE);
    const PointL box[4] = {p0, p1, p2, p3};
    w->WritePolyline(box, 4, 1);
    WriteAttributes(state.fill, state.line, state.penMatrix);
  }

  RecordBody placement;
  // The escapement is in tenths of a degree and the record's angle runs the other way: 900 gives
  // 270. Upright text would give 360, which the next line turns into 0.
  double angle = 360.0 - double(escapement) / 10.0;
  if (angle == 360.0) angle = 0.0;
  placement.WriteElementTransform(angle, double(origin.x), double(origin.y));
  w->WriteRecord(VREC_TEXT_PLACEMENT, placement);

  // The counted string holds its length in one byte, so of 300 characters the first 255 are
  // written.
  const uint8_t count = uint8_t(length > 255 ? 255 : length);
  RecordBody body;
  body.WriteBytes(run, kTextRunBytes);
  body.WriteCountedString(text, count);
  w->WriteRecord(VREC_TEXT, body.Bytes().data(), body.Size(), true, false);
  return 1;
}

// Images.

int16_t CVectorExportDevice::WriteImage(const BoundsL& dest, const graphics::ImageRef& image,
                                        const BoundsL* sourceRect, PointL sourcePoint) {
  VectorRecordWriter* w = Writer();
  if (!w || !Extended()) return 1;
  // The old raster kind is treated as the current one, so the test below needs only the current
  // number.
  const uint16_t kind = image.kind == graphics::IMAGEKIND_RASTER_OLD
                            ? uint16_t(graphics::IMAGEKIND_RASTER)
                            : image.kind;
  if (kind != graphics::IMAGEKIND_GDIBITMAP && kind != graphics::IMAGEKIND_DIB &&
      kind != graphics::IMAGEKIND_FRAME && kind != graphics::IMAGEKIND_RASTER)
    return 1;
  std::unique_ptr<imaging::DibImage> dib = imaging::ImageRefToDibImage(image);
  if (!dib) return 1;
  const int32_t width = graphics::GetImageRefWidth(image);
  const int32_t height = graphics::GetImageRefHeight(image);
  // From here on this function owns the pixel block and must free it on every way out.
  HGLOBAL pixels = imaging::PackBitmapAsDib(false, *dib);
  if (!pixels) return 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBitmapBlockBytes);
  auto* b = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (!b) {
    if (block) GlobalFree(block);
    GlobalFree(pixels);
    return 1;
  }
  // Without a rectangle the source runs from the given point to the last column and row, both
  // included: 640 by 480 from (0, 0) gives right 639 and bottom 479.
  const BoundsL source =
      sourceRect ? *sourceRect : BoundsL{sourcePoint.x, sourcePoint.y, width - 1, height - 1};
  // An image without a raster object is described as 24 bits in one plane.
  const uint8_t bits = image.image ? image.image->BitCount() : 24;
  const int16_t words[16] = {int16_t(source.left),
                             int16_t(source.top),
                             int16_t(pixels),
                             int16_t(source.left),
                             int16_t(source.top),
                             int16_t(source.right),
                             int16_t(source.bottom),
                             int16_t(dest.left),
                             int16_t(dest.top),
                             int16_t(dest.right),
                             int16_t(dest.bottom),
                             int16_t(bits),
                             int16_t(RasterRowBytes(width, bits ? bits : 24)),
                             int16_t(image.image ? image.image->Planes() : 1),
                             int16_t(height),
                             int16_t(width)};
  // The position in the list is the layout: word i lies at byte 2 * i, so the handle of the pixels
  // is at byte 4 and the width at byte 30. Inserting a word would shift the rest.
  for (int i = 0; i < 16; ++i) foundation::PutLe16(b + 2 * i, uint16_t(words[i]));
  // Unlocked before it is sent, as the record carries the handle and not this pointer.
  GlobalUnlock(block);
  RecordBody body;
  body.WriteU16(block);
  // Flushed with the record: the translator has read both blocks when it returns.
  w->WriteRecord(VREC_BITMAP, body, true);
  GlobalFree(block);
  GlobalFree(pixels);
  return 1;
}

int16_t CVectorExportDevice::DrawImage(const BoundsL& dest, const graphics::ImageRef& image,
                                       PointL sourcePoint, DWORD, const DrawState&) {
  return WriteImage(dest, image, nullptr, sourcePoint);
}

int16_t CVectorExportDevice::StretchImage(const BoundsL& dest, const graphics::ImageRef& image,
                                          const BoundsL& sourceRect, DWORD, const DrawState&) {
  // The engine's source rectangle ends before its right column and bottom row; the
  // record's includes them.
  const BoundsL inclusive = {sourceRect.left, sourceRect.top, sourceRect.right - 1,
                             sourceRect.bottom - 1};
  // The point is a placeholder: WriteImage looks at it only when no rectangle is given.
  return WriteImage(dest, image, &inclusive, PointL{0, 0});
}

// The walk's operations.

void CVectorExportDevice::BeginLayer(uint16_t layerInfo) {
  // The layer, group and name calls go straight to the writer and are dropped when there is none.
  // They are not held back by m_frozen and send no attributes.
  if (VectorRecordWriter* w = Writer()) w->BeginLayer(layerInfo);
}
void CVectorExportDevice::EndLayer() {
  if (VectorRecordWriter* w = Writer()) w->EndLayer();
}
void CVectorExportDevice::BeginGroup() {
  if (VectorRecordWriter* w = Writer()) w->BeginGroup();
}
void CVectorExportDevice::EndGroup() {
  if (VectorRecordWriter* w = Writer()) w->EndGroup();
}
void CVectorExportDevice::SymbolName(uint16_t nameBlock) {
  if (VectorRecordWriter* w = Writer()) w->SymbolName(nameBlock);
}

}  // namespace translate
