// The focus frame of a drawing view.
#include <algorithm>
#include <cstdlib>

#include "app/drawview.h"
#include "app/runstate.h"
#include "document/symbol.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "win/gdi.h"

namespace app {

namespace {

// The frame's two styles: a solid line, and a dotted one for pictures.
struct FramePens {
  graphics::CSolidLineFill first{graphics::MakeRgbColor(0, 0, 0)};
  graphics::CSolidLineFill second{graphics::MakeRgbColor(0, 0, 0), 2};
  // With nothing painted inside, the rectangle touches just the outline and leaves the symbol
  // itself alone.
  graphics::CInvisibleFill inside;
};

// What this file keeps for the run, in the program's state.
struct FocusFrameKept : framework::CStatePart {
  FramePens pens;
};

FramePens& Pens() {
  return RunState<FocusFrameKept>(RunPart::kFocusFrame).pens;
}

bool SameBounds(const geometry::BoundsL& a, const geometry::BoundsL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

const document::CSymbol* CDrawView::FocusSymbol() const {
  return m_focusList.empty() ? nullptr : m_focusList.front().Get();
}

void CDrawView::SetFocusSymbol(const document::CSymbol* symbol) {
  if (!symbol) return;
  foundation::SharedRef<document::CSymbol> entry;
  entry.Share(symbol);
  // Added at the end, while the frame follows the front of the list. A symbol placed behind
  // another gets no frame, so call ClearFocusSymbol first to move the focus.
  m_focusList.push_back(std::move(entry));
  RefreshFocusFrame();
}

void CDrawView::ClearFocusSymbol() {
  m_focusList.clear();
  RefreshFocusFrame();
}

void CDrawView::RefreshFocusFrame() {
  // The empty frame stands when the frame is disabled or no symbol is held, and the drawing below
  // then just takes the old one away.
  geometry::BoundsL frame = kEmptyFocusFrame;
  uint16_t style = FRAMEFLAG_FIRST_STYLE;
  if (m_focusFrameEnabled && !m_focusList.empty()) {
    const document::CSymbol* symbol = m_focusList.front().Get();
    if (m_focusSymbolChanged && symbol) {
      // Measured anew: only the cached bounds go, which every holder may drop.
      const_cast<document::CSymbol*>(symbol)->DropCachedBounds();
      m_focusSymbolChanged = 0;
    }
    if (symbol) {
      frame = symbol->GetBounds();
      if (document::GetSymbolType(symbol) == document::SYMTYPE_METAFILE) style = 0;
    }
  }
  if (SameBounds(frame, m_focusFrame)) return;
  // A second drawing erases the first, so this must run while m_focusFrame and m_frameFlags still
  // describe the frame on screen.
  DrawFocusFrame();
  m_frameFlags = uint16_t((m_frameFlags & ~FRAMEFLAG_FIRST_STYLE) | style);
  m_focusFrame = frame;
  DrawFocusFrame();
}

void CDrawView::DrawFocusFrame() {
  const geometry::BoundsL& r = m_focusFrame;
  if (r.left > r.right || r.top > r.bottom || !m_hWnd) return;
  graphics::CRenderContext& ctx = m_feedback;
  // One pixel outside the symbol on every side.
  const geometry::BoundsL pixel = DeviceToWorld({0, 0, 1, 1});
  // Taken as a distance, in case an axis runs backwards, and never less than one unit. If a pixel
  // is 20 units, a symbol from 100 to 500 is framed from 80 to 520.
  const int64_t gx = std::max<int64_t>(1, std::llabs(int64_t{pixel.right} - pixel.left));
  const int64_t gy = std::max<int64_t>(1, std::llabs(int64_t{pixel.bottom} - pixel.top));
  const geometry::BoundsL grown = {
      geometry::ClampToLong(r.left - gx), geometry::ClampToLong(r.top - gy),
      geometry::ClampToLong(r.right + gx), geometry::ClampToLong(r.bottom + gy)};
  const int16_t mode = ctx.RasterOp();
  // R2_NOTXORPEN restores the pixels when the same figure is drawn twice. That needs an unchanged
  // view scale between the two calls, since the margin is worked out anew each time.
  ctx.SetRasterOp(R2_NOTXORPEN);
  graphics::CRenderContext::AttributeSaver saved(ctx);
  FramePens& pens = Pens();
  (void)ctx.SetLineFill((m_frameFlags & FRAMEFLAG_FIRST_STYLE) ? &pens.first : &pens.second, false);
  (void)ctx.SetInteriorFill(&pens.inside, false);
  ctx.DrawRectangle(grown);
  ctx.SetRasterOp(mode);
}

}  // namespace app
