// The exports that recolour and place what a client found in a drawing: the current page's
// fill, a symbol's fill and line colour, and the symbol's matrix, move, turn, scaling and
// shear. Colours cross as COLORREF values, points and displacements in device units of the
// reference context (the mapping of the last DRAWPAGE). Every symbol comes through the
// handle table: a value not handed out for the drawing finds nothing and gives 0.
#include <memory>

#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "graphics/attrmakers.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "renderlib/handletable.h"
#include "renderlib/include/trellic.h"
#include "renderlib/pageaccess.h"
#include "renderlib/renderlibapp.h"

using document::CSymbol;
using renderlib::Handles;

namespace {

// The bits of a symbol's lock flags that refuse a new fill and a new line colour.
constexpr uint32_t kFillLock = 0x0400;
constexpr uint32_t kLineLock = 0x0100;

// The handle table hands out const symbols; the cast lets the setters below share this one lookup
// with the getters. The result is null for a handle that is not the drawing's, so every caller
// tests it before use.
CSymbol* SymbolOf(HDRAWING drawing, HSYMBOL symbol) {
  return const_cast<CSymbol*>(Handles().FindSymbol(drawing, symbol));
}

// Null both for an unknown drawing and for one where no current page is found; the page exports
// answer 0 to either.
document::CPage* CurrentPageOf(HDRAWING drawing) {
  const document::CDrawing* d = Handles().FindDrawing(drawing);
  return d ? renderlib::FindCurrentPage(*d) : nullptr;
}

// Fills set through these exports are always plain RGB with the alternate fill rule, whatever rule
// the fill they replace had.
graphics::CSolidFill SolidFillOf(COLORREF colour) {
  return graphics::CSolidFill(graphics::MakeRgbColorSpec(colour), graphics::FILLRULE_ALTERNATE);
}

// A missing colour reads as 0, which is also the COLORREF of black, so a client cannot tell the
// two apart.
COLORREF RefOf(const graphics::ColorSpec* colour) {
  return colour ? graphics::ColorToCOLORREF(*colour) : COLORREF(0);
}

bool Locked(const CSymbol& symbol, uint32_t bit) {
  return (symbol.GetCapabilities() & bit) != 0;
}

// A device point of the reference context in drawing units, and back.
bool DeviceToDrawing(const POINT& p, geometry::PointD& out) {
  // Without a reference context there is no mapping to undo: the call fails and leaves out
  // untouched.
  const graphics::CRenderContext* ctx = renderlib::ReferenceContext();
  if (!ctx) return false;
  // The conversion works in place on whole numbers, so the doubles handed out never carry a
  // fraction of a drawing unit.
  geometry::PointL point{p.x, p.y};
  ctx->Transform().DeviceToObjectPoints(&point, 1);
  out = {double(point.x), double(point.y)};
  return true;
}

}  // namespace

// Each out pointer may be null and is then skipped. When the page or its fill is missing, nothing
// is written.
BOOL GETPAGECOLOR(HDRAWING drawing, int16_t* type, COLORREF* colour1, COLORREF* colour2) {
  const document::CPage* page = CurrentPageOf(drawing);
  const graphics::CInteriorFill* fill = page ? renderlib::PageFill(*page) : nullptr;
  if (!fill) return 0;
  if (colour1) *colour1 = RefOf(fill->GetForeColor());
  if (colour2) *colour2 = RefOf(fill->GetBackColor());
  if (type) *type = int16_t(fill->Kind());
  return 1;
}

// The second colour is ignored: a gradient from red to blue gives the page a solid red fill.
BOOL SETPAGECOLOR(HDRAWING drawing, int16_t type, COLORREF colour1, COLORREF) {
  document::CPage* page = CurrentPageOf(drawing);
  if (!page) return 0;
  const graphics::CSolidFill solid = SolidFillOf(colour1);
  const graphics::CInvisibleFill none;
  const graphics::CInteriorFill* fill = nullptr;
  if (type == TRELLIC_FILL_SOLID || type == TRELLIC_FILL_GRADIENT) fill = &solid;
  if (type == TRELLIC_FILL_NONE) fill = &none;
  // Any other type is not refused: the page's fill goes.
  page->SetAttr3(fill, 0);
  // Whatever the type, the page also gets an invisible line, so a call that only changes the
  // colour still replaces the line the page had.
  const graphics::CInvisibleLineFill noLine;
  page->SetAttr1(&noLine, 0);
  return 1;
}

BOOL GETSYMBOLFILLTYPE(HDRAWING drawing, HSYMBOL symbol, int16_t* type) {
  const CSymbol* s = SymbolOf(drawing, symbol);
  const graphics::CInteriorFill* fill = s ? s->GetAttr3() : nullptr;
  if (!fill || !type) return 0;
  *type = int16_t(fill->Kind());
  return 1;
}

// Succeeds only for a solid fill; a gradient gives 0 instead of passing its first colour off as
// the whole fill.
BOOL GETSOLIDSYMBOLFILL(HDRAWING drawing, HSYMBOL symbol, COLORREF* colour) {
  const CSymbol* s = SymbolOf(drawing, symbol);
  const graphics::CInteriorFill* fill = s ? s->GetAttr3() : nullptr;
  if (!fill || fill->Kind() != graphics::FILLKIND_SOLID || !colour) return 0;
  *colour = RefOf(fill->GetForeColor());
  return 1;
}

// An unknown symbol and a locked fill both give 0, and the symbol is then unchanged.
BOOL SETSOLIDSYMBOLFILL(HDRAWING drawing, HSYMBOL symbol, COLORREF colour) {
  CSymbol* s = SymbolOf(drawing, symbol);
  if (!s || Locked(*s, kFillLock)) return 0;
  const graphics::CSolidFill fill = SolidFillOf(colour);
  s->SetAttr3(&fill, 0);
  return 1;
}

BOOL GETGRADIENTSYMBOLFILL(HDRAWING drawing, HSYMBOL symbol, GradientFillSpec* spec) {
  const CSymbol* s = SymbolOf(drawing, symbol);
  // The cast answers two questions at once: it gives null for a symbol without a fill as well as
  // for a fill of another kind.
  const auto* fill = s ? dynamic_cast<const graphics::CGradientFill*>(s->GetAttr3()) : nullptr;
  if (!fill || !spec) return 0;
  // The words at offsets 8 and 12 are the caller's.
  spec->start = RefOf(fill->GetForeColor());
  spec->end = RefOf(fill->GetBackColor());
  spec->angle = int16_t(fill->Spec().angle);
  spec->position1 = fill->Spec().centreX;
  spec->position2 = fill->Spec().centreY;
  return 1;
}

// Only the start colour of the spec is read; its end colour, angle and positions have no effect.
BOOL SETGRADIENTSYMBOLFILL(HDRAWING drawing, HSYMBOL symbol, const GradientFillSpec* spec) {
  CSymbol* s = SymbolOf(drawing, symbol);
  if (!s || !spec || Locked(*s, kFillLock)) return 0;
  // A solid fill of the start colour stands for the gradient.
  const graphics::CSolidFill fill = SolidFillOf(spec->start);
  s->SetAttr3(&fill, 0);
  return 1;
}

BOOL SETINVISIBLESYMBOLFILL(HDRAWING drawing, HSYMBOL symbol) {
  CSymbol* s = SymbolOf(drawing, symbol);
  if (!s || Locked(*s, kFillLock)) return 0;
  const graphics::CInvisibleFill none;
  s->SetAttr3(&none, 0);
  return 1;
}

BOOL GETSYMBOLLINECOLOR(HDRAWING drawing, HSYMBOL symbol, COLORREF* colour) {
  const CSymbol* s = SymbolOf(drawing, symbol);
  const graphics::CLineFill* line = s ? s->GetAttr1() : nullptr;
  if (!line || !colour) return 0;
  *colour = RefOf(line->GetForeColor());
  return 1;
}

// Recolours a line that is already there: a symbol without one gives 0, where the fill setters
// need no earlier fill.
BOOL SETSYMBOLLINECOLOR(HDRAWING drawing, HSYMBOL symbol, COLORREF colour) {
  CSymbol* s = SymbolOf(drawing, symbol);
  const graphics::CLineFill* line = s ? s->GetAttr1() : nullptr;
  if (!line || Locked(*s, kLineLock)) return 0;
  // The symbol's own line is const here, so a copy is recoloured and set in its place. Starting
  // from a clone keeps the line's other properties, which a newly made line fill would lose.
  std::unique_ptr<graphics::CAttribute> copy = line->Clone();
  if (!copy) return 0;
  copy->SetForeColor(graphics::MakeRgbColorSpec(colour));
  s->SetAttr1(static_cast<const graphics::CLineFill*>(copy.get()), 0);
  return 1;
}

// The four matrix factors cross unchanged; only the offset is mapped to device units, as a point,
// because it is a position.
BOOL GETTRANSFORM(HDRAWING drawing, HSYMBOL symbol, SymbolTransform* out) {
  const CSymbol* s = SymbolOf(drawing, symbol);
  const graphics::CRenderContext* ctx = renderlib::ReferenceContext();
  if (!s || !out || !ctx) return 0;
  const geometry::AffineMatrix& m = s->GetTransform().matrix;
  geometry::PointL origin{geometry::TruncToLong(m.dx), geometry::TruncToLong(m.dy)};
  ctx->Transform().ObjectToDevicePoints(&origin, 1);
  *out = SymbolTransform{m.m11, m.m12, m.m21, m.m22, double(origin.x), double(origin.y)};
  return 1;
}

// The inverse of GETTRANSFORM, but the offset passes through whole units both ways, so reading a
// transform and setting it again may shift the symbol slightly.
BOOL SETTRANSFORM(HDRAWING drawing, HSYMBOL symbol, const SymbolTransform* in) {
  CSymbol* s = SymbolOf(drawing, symbol);
  const graphics::CRenderContext* ctx = renderlib::ReferenceContext();
  if (!s || !in || !ctx) return 0;
  geometry::PointL origin{geometry::TruncToLong(in->dx), geometry::TruncToLong(in->dy)};
  ctx->Transform().DeviceToObjectPoints(&origin, 1);
  // The matrix is replaced; the symbol's mesh warps stay.
  geometry::TransformRecord record;
  // The copy must come before the new matrix is stored, or it would overwrite it with the old one.
  geometry::CopyTransform(s->GetTransform(), record);
  record.matrix = {in->m11, in->m12, in->m21, in->m22, double(origin.x), double(origin.y)};
  s->SetTransform(record);
  return 1;
}

BOOL MOVESYMBOL(HDRAWING drawing, HSYMBOL symbol, LPPOINT delta) {
  CSymbol* s = SymbolOf(drawing, symbol);
  const graphics::CRenderContext* ctx = renderlib::ReferenceContext();
  if (!s || !delta || !ctx) return 0;
  geometry::PointL vector{delta->x, delta->y};
  // A displacement is converted as a vector, which scales it without applying the origin. At 10
  // drawing units a pixel with the origin at pixel 100, a move of 5 pixels is 50 units; converted
  // as a point it would become (5 - 100) * 10 = -950.
  ctx->Transform().DeviceToObjectVectors(&vector, 1);
  s->OffsetL(vector);
  return 1;
}

BOOL ROTATESYMBOL(HDRAWING drawing, HSYMBOL symbol, int16_t angle, LPPOINT centre) {
  CSymbol* s = SymbolOf(drawing, symbol);
  geometry::PointD at{};
  // The order matters: the pointer is tested before it is dereferenced, and the point is converted
  // only once the symbol is known.
  if (!s || !centre || !DeviceToDrawing(*centre, at)) return 0;
  s->Rotate(at, angle);
  return 1;
}

// The origin is mapped to drawing units, while the factors are plain ratios and go on as given.
BOOL SCALESYMBOL(HDRAWING drawing, HSYMBOL symbol, LPPOINT origin, double sx, double sy) {
  CSymbol* s = SymbolOf(drawing, symbol);
  geometry::PointD at{};
  if (!s || !origin || !DeviceToDrawing(*origin, at)) return 0;
  s->Scale(at, sx, sy);
  return 1;
}

BOOL SHEARSYMBOL(HDRAWING drawing, HSYMBOL symbol, int16_t angle, LPPOINT origin, int16_t axis) {
  CSymbol* s = SymbolOf(drawing, symbol);
  geometry::PointD at{};
  if (!s || !origin || !DeviceToDrawing(*origin, at)) return 0;
  // The axis is reinterpreted as unsigned, so -1 from a client arrives as 65535.
  s->Shear(at, angle, uint16_t(axis));
  return 1;
}
