/*
 * Paints owner-drawn items through a render context opened on the item's DC. The two attribute
 * displays share one static deadline: StartPreviewDeadline sets it and hooks PreviewDeadlinePoll
 * into the context, so a new start replaces the limit of the one before. Strokes are laid out in
 * device pixels and converted to world units just before drawing. The bitmap menu takes its item
 * size once, at construction, owns the bitmaps added to it, and finds the one to draw from the
 * item id.
 */
#include "chrome/attrdisplay.h"

#include <algorithm>
#include <string>

#include "chrome/lineweightunit.h"
#include "chrome/previewclip.h"
#include "foundation/unitformat.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "printing/backgroundtask.h"

namespace chrome {

using geometry::BoundsL;
using geometry::PointL;
using graphics::CRenderContext;

namespace {

constexpr int32_t kInternalUnitsPerInch = 25400;

// The tick count past which a display stops drawing.
uint32_t& PreviewDeadline() {
  static uint32_t deadline = 0;
  return deadline;
}

// A stroke between two device points, drawn in world units of the context.
void DrawDeviceStroke(CRenderContext& ctx, PointL a, PointL b) {
  // The conversion works in place, so the points go into a local array first.
  PointL points[2] = {a, b};
  ctx.Transform().DeviceToWorldPoints(points, 2);
  ctx.DrawPolyline(points, 2, false);
}

graphics::ColorSpec SystemColor(int index) {
  const COLORREF c = GetSysColor(index);
  return graphics::MakeRgbColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace

void StartPreviewDeadline(CRenderContext& ctx) {
  // A start at tick 10000 gives the deadline 11500. The unsigned sum can wrap as the tick count
  // itself does; the comparison is left to TickDeadlineNotPassed.
  PreviewDeadline() = GetTickCount() + kPreviewTimeLimit;
  ctx.SwapHookField(&PreviewDeadlinePoll);
}

int16_t PreviewDeadlinePoll(CRenderContext*) {
  return printing::TickDeadlineNotPassed(PreviewDeadline());
}

int16_t DrawAttributeSample(const DRAWITEMSTRUCT& item, const graphics::CAttribute* attribute) {
  if (!attribute || !IsWindowEnabled(item.hwndItem)) return 1;
  CRenderContext ctx;
  if (!ctx.InitFromDC(item.hDC)) return 1;
  ctx.SetUnitsPerInch(kInternalUnitsPerInch, false);
  ctx.SetGradientBandSize(1);
  StartPreviewDeadline(ctx);
  const RECT& r = item.rcItem;
  // A RECT leaves out its right and bottom edges, so an item from 0 to 100 becomes 0 to 99 here.
  const BoundsL rect{r.left, r.top, r.right - 1, r.bottom - 1};
  const graphics::CInvisibleLineFill noFrame;
  switch (attribute->Family()) {
    case graphics::AttrFamily::kInteriorFill:
      static_cast<const graphics::CInteriorFill*>(attribute)->DrawSample(ctx, rect, &noFrame);
      break;
    default: {
      // Lines, line ends and line styles show as a stroke across the middle, a black one for
      // the ends and the styles.
      ctx.SetLineFill(graphics::StockBlackLine(), false);
      ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
      const uint16_t flags = ctx.GetFlags();
      if (attribute->Family() == graphics::AttrFamily::kLineFill) {
        ctx.SetLineFill(static_cast<const graphics::CLineFill*>(attribute), true);
      } else if (attribute->Family() == graphics::AttrFamily::kLineEnds) {
        ctx.SetFlags(uint16_t(flags | graphics::RCFLAG_LINE_ENDS));
        ctx.SetLineEnds(static_cast<const graphics::CLineEnds*>(attribute), true);
      } else {
        // Whatever is neither a line fill nor line ends is cast to a line style, so a further
        // attribute family needs its own branch before it may be passed in.
        ctx.SetLineStyle(static_cast<const graphics::CLineStyle*>(attribute), true);
      }
      // An item 40 high with its top at 10 gives the middle 30 and an inset of 10 at both ends.
      // The inset comes from the height, so it stays the same however wide the item is.
      const int32_t my = r.top + (r.bottom - r.top) / 2;
      const int32_t inset = (r.bottom - r.top) / 4;
      DrawDeviceStroke(ctx, {r.left + inset, my}, {r.right - inset, my});
      ctx.SetFlags(flags);
      break;
    }
  }
  return 1;
}

int16_t DrawCurrentLineItem(const DRAWITEMSTRUCT& item, const graphics::CLineFill* line,
                            bool horizontal, bool showWidth) {
  if (!IsWindowEnabled(item.hwndItem)) return 1;
  const RECT& r = item.rcItem;
  const bool invisible = !line || line->Kind() == graphics::LINEFILL_NONE;
  const bool pen = line && line->Kind() == graphics::LINEFILL_WIDE;
  {
    // The block ends the clip and then the context before the width text is written to the same DC
    // with plain GDI calls.
    CRenderContext ctx;
    if (!ctx.InitFromDC(item.hDC)) return 1;
    CPreviewClip clip(ctx, {r.left, r.top, r.right, r.bottom});
    ctx.SetUnitsPerInch(kInternalUnitsPerInch, false);
    if (line) ctx.SetLineFill(line, true);
    const uint8_t bandSize = ctx.GradientBandSize();
    ctx.SetGradientBandSize(1);
    if (!invisible) {
      PointL a, b;
      if (horizontal) {
        // With a height of 40, q is 10: the stroke lies 10 below the top when the width is written
        // under it, otherwise 20 below.
        const int32_t q = (r.bottom - r.top) / 4;
        const int32_t y = r.top + (showWidth && pen ? q : 2 * q);
        a = {r.left + q, y};
        b = {r.right - q, y};
      } else {
        // Here the quarter comes from the width: an item 20 wide has its stroke at 10 from the
        // left, starting 5 below the top and ending 5 above the bottom.
        const int32_t q = (r.right - r.left) / 4;
        const int32_t cx = r.left + (r.right - r.left) / 2;
        a = {cx, r.top + q};
        b = {cx, r.bottom - q};
      }
      StartPreviewDeadline(ctx);
      DrawDeviceStroke(ctx, a, b);
    } else {
      const uint16_t flags = ctx.GetFlags();
      // The box and cross are given in device pixels, so no conversion is needed. This branch sets
      // no deadline.
      ctx.SetFlags(uint16_t(flags | graphics::RCFLAG_DEVICE_COORDS));
      ctx.SetInteriorFill(graphics::StockWhiteFill(), false);
      // The box is filled without an outline; the black line is set only afterwards, for the
      // diagonals.
      ctx.SetLineFill(graphics::StockInvisibleLine(), false);
      ctx.DrawRectangle({r.left, r.top, r.right - 1, r.bottom - 1});
      ctx.SetLineFill(graphics::StockBlackLine(), false);
      const PointL down[2] = {{r.left, r.top}, {r.right - 1, r.bottom - 1}};
      const PointL up[2] = {{r.left, r.bottom - 1}, {r.right - 1, r.top}};
      ctx.DrawPolyline(down, 2, false);
      ctx.DrawPolyline(up, 2, false);
      ctx.SetFlags(flags);
    }
    ctx.SetGradientBandSize(bandSize);
  }
  // pen is true only for a line that is not null and is of the wide kind, which is what makes the
  // cast below valid.
  if (showWidth && horizontal && pen) {
    std::string text;
    foundation::FormatMeasurement(text, static_cast<const graphics::CWideLineFill*>(line)->widthX,
                                  true, LineWeightUnit());
    // The DC is borrowed, so font, background mode and both colours are put back after the text.
    // The font is a stock object and is not deleted.
    HGDIOBJ oldFont = SelectObject(item.hDC, GetStockObject(ANSI_VAR_FONT));
    const int oldMode = SetBkMode(item.hDC, OPAQUE);
    const COLORREF oldBack = SetBkColor(item.hDC, 0x00C0C0C0);
    const COLORREF oldText = SetTextColor(item.hDC, RGB(0, 0, 0));
    RECT box = r;
    DrawText(item.hDC, text.c_str(), int(text.size()), &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER);
    SetTextColor(item.hDC, oldText);
    SetBkColor(item.hDC, oldBack);
    SetBkMode(item.hDC, oldMode);
    SelectObject(item.hDC, oldFont);
  }
  return 1;
}

CBitmapMenu::CBitmapMenu() {
  HDC screen = GetDC(0);
  // Without a screen DC the item size stays 0 by 0.
  if (!screen) return;
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  const int16_t checkHeight = int16_t(HIWORD(GetMenuCheckMarkDimensions()));
  // An average character width of 8, a text height of 16 and a check mark 13 high give items of 40
  // by 32.
  m_itemWidth = int16_t(5 * tm.tmAveCharWidth);
  m_itemHeight = int16_t(2 * std::max<int>(tm.tmHeight, checkHeight));
}

CBitmapMenu::~CBitmapMenu() {
  for (auto& group : m_groups)
    for (Entry& e : group)
      if (e.bitmap) DeleteObject(e.bitmap);
}

// Only a true result passes ownership to the menu, whose destructor then deletes the bitmap; after
// false it is still the caller's to delete.
bool CBitmapMenu::AddEntry(uint16_t group, uint32_t header, HBITMAP bitmap) {
  if (group >= 5) return false;
  try {
    m_groups[group].push_back({header, bitmap});
  } catch (...) {
    return false;
  }
  return true;
}

HBITMAP CBitmapMenu::EntryBitmap(UINT itemId) const {
  // Id 279 has the low byte 23: group 2, index 3, so entry 3 of m_groups[1]. Low bytes under 10
  // give group 0 and are turned away before the subtraction. Entries past the fifth of a group can
  // be added but no id reaches them.
  const UINT n = itemId % 256;
  const UINT group = n / 10, index = n % 10;
  if (group < 1 || group > 5 || index > 4) return 0;
  const std::vector<Entry>& entries = m_groups[group - 1];
  return index < entries.size() ? entries[index].bitmap : 0;
}

void CBitmapMenu::DrawBitmapMenuItem(const DRAWITEMSTRUCT& item) const {
  CRenderContext ctx;
  if (!ctx.InitFromDC(item.hDC)) return;
  const RECT& r = item.rcItem;
  BoundsL rect{r.left, r.top, r.right - 1, r.bottom - 1};
  const int32_t checkWidth = LOWORD(GetMenuCheckMarkDimensions());
  const HBITMAP bitmap = EntryBitmap(item.itemID);
  // A checked item that is not selected keeps what the menu drew for it.
  if (item.itemState == ODS_CHECKED) return;
  ctx.SetFlags(uint16_t(ctx.GetFlags() | graphics::RCFLAG_DEVICE_COORDS));
  const graphics::CSolidFill background(
      SystemColor(item.itemState == ODS_SELECTED ? COLOR_HIGHLIGHT : COLOR_MENU));
  ctx.SetInteriorFill(&background, true);
  // The fill covers the check mark's column too; only then does the left edge move past it for the
  // bitmap.
  ctx.PatBltRect(rect, PATCOPY);
  rect.left += checkWidth;
  // Centres a picture of m_itemHeight, not the bitmap's real height. With m_itemHeight 32 and an
  // item 38 high, the inclusive rectangle spans 37 and the bitmap starts 2 below the top.
  const int32_t y = rect.top + (rect.bottom - rect.top - m_itemHeight) / 2;
  // An item without an entry still gets its background.
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(item.hDC);
  if (!memory) return;
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(item.hDC, rect.left, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC, because GDI does not delete a bitmap that is still
  // selected and the menu's destructor has to.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void CBitmapMenu::MeasureItem(MEASUREITEMSTRUCT& item) const {
  item.itemWidth = UINT(m_itemWidth);
  // The 6 extra pixels are the space around the bitmap that DrawBitmapMenuItem splits above and
  // below it.
  item.itemHeight = UINT(m_itemHeight + 6);
}

}  // namespace chrome
