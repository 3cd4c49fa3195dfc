#include "document/symbollineends.h"

#include <algorithm>

#include "document/drawwalk.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "foundation/alloc.h"
#include "foundation/taskregistry.h"
#include "graphics/attrpaint.h"
#include "graphics/rendercontext.h"

namespace document {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointL;
using graphics::CRenderContext;
using graphics::LineEndRecord;

namespace {

// The seven words of an end record after its shape id.
bool SamePlacement(const LineEndRecord& a, const LineEndRecord& b) {
  return a.lengthScale == b.lengthScale && a.widthScale == b.widthScale && a.xOffset == b.xOffset &&
         a.yOffset == b.yOffset && a.rotation == b.rotation && a.flags == b.flags &&
         a.pad == b.pad && a.useLineFill == b.useLineFill;
}

bool SameEnd(const CSymbolLineEnds::End& a, const CSymbolLineEnds::End& b) {
  if (!SamePlacement(a.record, b.record)) return false;
  if (a.symbol && b.symbol) return SymbolsHaveSameMembers(*a.symbol, *b.symbol);
  return a.symbol.Get() == b.symbol.Get() && a.record.shape == b.record.shape;
}

bool CloneEndSymbol(CSymbolLineEnds::End& end) {
  if (!end.symbol) return true;
  auto* copy = static_cast<CSymbol*>(end.symbol->Clone());
  if (!copy) return false;
  end.symbol.Set(copy);
  return true;
}

}  // namespace

CSymbolLineEnds::CSymbolLineEnds(uint16_t startShape, uint16_t endShape) : CSymbolLineEnds() {
  SetStartStyle(startShape);
  SetEndStyle(endShape);
}

std::unique_ptr<graphics::CAttribute> CSymbolLineEnds::Clone() const {
  std::unique_ptr<CSymbolLineEnds> copy = foundation::TryNew<CSymbolLineEnds>(*this);
  if (!copy || !CloneEndSymbol(copy->m_start) || !CloneEndSymbol(copy->m_end)) return nullptr;
  return copy;
}

bool CSymbolLineEnds::Equals(const graphics::CAttribute& other) const {
  if (!CLineEnds::Equals(other)) return false;
  const auto& o = static_cast<const CSymbolLineEnds&>(other);
  return SameEnd(m_start, o.m_start) && SameEnd(m_end, o.m_end);
}

void CSymbolLineEnds::SetStartStyle(uint16_t shape) {
  m_start.symbol.Release();
  m_start.record.shape = shape;
}

void CSymbolLineEnds::SetEndStyle(uint16_t shape) {
  m_end.symbol.Release();
  m_end.record.shape = shape;
}

int16_t CSymbolLineEnds::DrawEnds(CRenderContext& ctx, const graphics::LineEndPlacement& placement,
                                  const graphics::CLineFill* line) const {
  CSymbolProgressOut progressOut;
  CRenderContext::AttributeSaver saver(ctx);
  // What the ends draw gets no ends of its own.
  ctx.SetLineEnds(nullptr, false);
  int16_t result = 1;
  if (placement.startAngle != graphics::kNoDirection) {
    result = DrawEnd(ctx, m_start, placement.start, placement.startAngle, false, line);
  }
  if (result && placement.endAngle != graphics::kNoDirection) {
    result = DrawEnd(ctx, m_end, placement.end, placement.endAngle, true, line);
  }
  return result;
}

int16_t CSymbolLineEnds::DrawEnd(CRenderContext& ctx, const End& end, PointL at, int16_t angle,
                                 bool isEnd, const graphics::CLineFill* line) const {
  if (!end.symbol) {
    if (end.record.shape == 0) return 1;
    return graphics::DrawLineEndShape(ctx, end.record, at, angle, isEnd, line, m_baseSize,
                                      m_sizeFactor);
  }
  AffineMatrix placed;
  if (!graphics::BuildLineEndMatrix(end.record, at, angle, isEnd,
                                    graphics::LineEndUnitFor(m_baseSize, m_sizeFactor, line),
                                    placed)) {
    return 1;
  }
  const BoundsL b = end.symbol->GetBounds();
  if (geometry::IsRectEmptyL(b)) return 1;
  // The symbol's box into the unit box: its right centre on the tip, its larger extent 200
  // units (an extent of 0 counts as 1).
  const double w = std::max(1.0, static_cast<double>(b.right) - b.left);
  const double h = std::max(1.0, static_cast<double>(b.bottom) - b.top);
  const double f = std::min(200 / w, 200 / h);
  const AffineMatrix fit = {
      f, 0, 0, f, -f * b.right, -f * ((static_cast<double>(b.top) + b.bottom) / 2)};

  // With the use-line-fill word the symbol is painted with the path's line fill and its
  // colour, locked against the symbol's own; else it draws with its own attributes.
  graphics::CLineEndPaint paint(end.record, line, false);
  // Declared after the paint, so that the context lets go of it before it is freed.
  CRenderContext::AttributeSaver saver(ctx);
  uint32_t flags = 0;
  if (end.record.useLineFill == 1 && line) {
    ctx.SetLineFill(paint.Line(), false);
    ctx.SetInteriorFill(paint.Fill(), false);
    flags = LOCK_LINEFILL | LOCK_INTERIORFILL;
  }
  graphics::CContextFlagsScope deviceCoordsOff(ctx, 0, graphics::RCFLAG_DEVICE_COORDS);
  int16_t result = 1;
  if (ctx.PushTransform(placed)) {
    if (ctx.PushTransform(fit)) {
      result = end.symbol->Enumerate(ctx, flags);
      ctx.PopTransform();
    }
    ctx.PopTransform();
  }
  return result;
}

}  // namespace document
