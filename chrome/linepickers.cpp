/*
 * Fills three lists of recently used line settings, each entry holding its own ready-drawn
 * monochrome bitmap. An Add function looks for an equal entry, builds a new one if there is none,
 * and passes it with the matching Draw function to Append, which makes the bitmap, runs the
 * drawing on it and evicts an old entry when the list is full. The Draw functions set up a render
 * context over that memory DC, fix its units first, and only then ask for the item's middle line,
 * since the conversion to world units depends on them. Each list holds a single entry type, which
 * the unchecked downcasts rely on.
 */
#include "chrome/linepickers.h"

#include <cstring>
#include <string>

#include "chrome/lineweightunit.h"
#include "chrome/previewclip.h"
#include "foundation/alloc.h"
#include "foundation/unitformat.h"
#include "graphics/colorrecord.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "win/user.h"

namespace chrome {

using geometry::PointL;
using graphics::CRenderContext;

namespace {

constexpr int32_t kInternalUnitsPerInch = 25400;

// The two ends of the item's middle line, in world units of the context.
void MiddleLine(const CRenderContext& ctx, const PickerList& list, PointL (&points)[2]) {
  const PickerItemSize item = list.ItemSize();
  // Device pixels at first: an item 56 by 16 gives (0, 8) and (56, 8). The context's units and
  // view must be set before the conversion below.
  points[0] = {0, item.height / 2};
  points[1] = {item.width, item.height / 2};
  ctx.Transform().DeviceToWorldPoints(points, 2);
}

// No line ends at all: the kind without ends, or shapes whose two ends are both 0 and
// otherwise as a pair without ends is made.
bool HasNoEnds(const graphics::CLineEnds& ends) {
  if (ends.Kind() == graphics::LINEENDS_NONE) return true;
  const graphics::CShapeLineEnds none(0, 0);
  return none.Equals(ends);
}

}  // namespace

// A "W" 7 pixels wide and 16 high gives an item of 56 by 16. Without a screen DC, or when the
// measuring fails, the size stays 0 by 0.
PickerItemSize MeasurePickerItem() {
  PickerItemSize size{};
  HDC screen = GetDC(0);
  if (!screen) return size;
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  SIZE w{};
  if (GetTextExtentPoint(screen, "W", 1, &w)) {
    size.width = int16_t(8 * w.cx);
    size.height = int16_t(w.cy);
  }
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  return size;
}

CPickerEntry::~CPickerEntry() {
  SetBitmap(0);
}

// Takes ownership of the new handle and deletes the one held before. GDI does not delete a bitmap
// that is still selected into a DC, so it has to be deselected first.
void CPickerEntry::SetBitmap(HBITMAP bitmap) {
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = bitmap;
}

// The kind is tested before the cast because only shape ends carry a base size of their own; other
// kinds, and an entry without ends, get the default.
uint16_t LineEndsPreview::BaseWidth() const {
  if (lineEnds && lineEnds->Kind() == graphics::LINEENDS_SHAPE)
    return uint16_t(static_cast<const graphics::CShapeLineEnds&>(*lineEnds).baseSize);
  return uint16_t(graphics::kLineEndBaseSize);
}

PickerList::PickerList(uint16_t capacity, uint16_t evictIndex, PickerItemSize item)
    : m_capacity(capacity), m_evictIndex(evictIndex), m_item(item) {
  if (m_item.width == 0 && m_item.height == 0) m_item = MeasurePickerItem();
}

int16_t PickerList::Append(std::unique_ptr<CPickerEntry> entry,
                           void (*draw)(HDC, const CPickerEntry&, const PickerList&)) {
  if (!entry) return 0;
  HDC screen = GetDC(0);
  entry->SetBitmap(CreateBitmap(m_item.width, m_item.height, 1, 1, nullptr));
  // Without a memory DC the entry is listed with its bitmap undrawn.
  if (HDC memory = entry->Bitmap() ? CreateCompatibleDC(screen) : 0) {
    HGDIOBJ old = SelectObject(memory, entry->Bitmap());
    // A bitmap created without initial bits has undefined contents, so it is whitened before
    // anything is drawn.
    PatBlt(memory, 0, 0, m_item.width, m_item.height, WHITENESS);
    if (draw) draw(memory, *entry, *this);
    // Deselecting lets the bitmap be selected into another DC later, as GDI allows only one at a
    // time, and lets the entry delete it.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  if (screen) ReleaseDC(0, screen);
  // With capacity 9 and evict index 0, a tenth entry removes the first; with 7 and 1, an eighth
  // removes the second. The index test keeps the erase inside the list.
  if (m_entries.size() >= m_capacity && m_evictIndex < m_entries.size())
    m_entries.erase(m_entries.begin() + m_evictIndex);
  // Reserving first means push_back need not reallocate. On failure the new entry is destroyed
  // together with its bitmap.
  if (!foundation::TryReserve(m_entries, m_entries.size() + 1)) return 0;
  m_entries.push_back(std::move(entry));
  changed = 1;
  return 1;
}

PickerList& LineEndsPickerList() {
  static PickerList list(9, 0);
  return list;
}

PickerList& LineStylePickerList() {
  static PickerList list(7, 1);
  return list;
}

PickerList& PenPickerList() {
  static PickerList list(9, 0);
  return list;
}

void AddStylePreviewBitmap(const graphics::CLineEnds& lineEnds, PickerList& list) {
  if (HasNoEnds(lineEnds)) return;
  // A duplicate keeps its place: choosing it again does not make it newer, so it is still evicted
  // in order of first insertion.
  for (uint16_t i = 0; i < list.Count(); ++i) {
    const auto& e = static_cast<const LineEndsPreview&>(list.Entry(i));
    if (e.lineEnds && e.lineEnds->Equals(lineEnds)) return;
  }
  std::unique_ptr<LineEndsPreview> entry = foundation::TryNew<LineEndsPreview>();
  if (!entry) return;
  // The entry keeps its own copy, independent of the caller's object. Clone returns the base type,
  // hence the downcast when ownership moves into the entry.
  std::unique_ptr<graphics::CAttribute> copy = lineEnds.Clone();
  if (!copy) return;
  entry->lineEnds.reset(static_cast<graphics::CLineEnds*>(copy.release()));
  list.Append(std::move(entry), &DrawLineEndsPreview);
}

int16_t AddLineStylePreview(int16_t style, PickerList& list) {
  for (uint16_t i = 0; i < list.Count(); ++i)
    if (static_cast<const LineStylePreview&>(list.Entry(i)).style == style) return 1;
  std::unique_ptr<LineStylePreview> entry = foundation::TryNew<LineStylePreview>();
  if (!entry) return 0;
  entry->style = style;
  return list.Append(std::move(entry), &DrawLineStylePreview);
}

// All six values must match for a pen to count as listed; the same width at another angle makes a
// separate entry.
int16_t AddTextPreviewBitmap(int32_t width, int32_t height, int16_t angle, int16_t styleA,
                             int16_t styleB, int16_t scale, PickerList& list) {
  for (uint16_t i = 0; i < list.Count(); ++i) {
    const auto& e = static_cast<const PenPreview&>(list.Entry(i));
    if (e.width == width && e.height == height && e.angle == angle && e.styleA == styleA &&
        e.styleB == styleB && e.scale == scale)
      return 1;
  }
  std::unique_ptr<PenPreview> entry = foundation::TryNew<PenPreview>();
  if (!entry) return 0;
  entry->width = width;
  entry->height = height;
  entry->angle = angle;
  entry->styleA = styleA;
  entry->styleB = styleB;
  entry->scale = scale;
  return list.Append(std::move(entry), &DrawPenPreview);
}

void DrawLineEndsPreview(HDC dc, const CPickerEntry& base, const PickerList& list) {
  const auto& entry = static_cast<const LineEndsPreview&>(base);
  CRenderContext ctx;
  if (!ctx.InitFromDC(dc) || !entry.lineEnds) return;
  const uint16_t flags = ctx.GetFlags();
  ctx.SetFlags(uint16_t(flags | graphics::RCFLAG_LINE_ENDS));
  ctx.SetUnitsPerInch(kInternalUnitsPerInch, false);
  // Line ends at half their size.
  geometry::AffineMatrix view = geometry::kIdentityMatrix;
  geometry::ScaleMatrixAbout({0, 0}, 0.5, 0.5, view);
  // Set before MiddleLine, so the points are converted through the halved view: the line still
  // spans the item while the ends, and the inset by their base size, come out at half size.
  ctx.SetWorldToView(view);
  PointL points[2];
  MiddleLine(ctx, list, points);
  points[0].x += entry.BaseWidth();
  points[1].x -= entry.BaseWidth();
  ctx.SetLineFill(graphics::StockBlackLine(), false);
  ctx.SetLineEnds(entry.lineEnds.get(), true);
  ctx.DrawPolyline(points, 2, false);
  ctx.SetFlags(flags);
}

void DrawLineStylePreview(HDC dc, const CPickerEntry& base, const PickerList& list) {
  const auto& entry = static_cast<const LineStylePreview&>(base);
  CRenderContext ctx;
  if (!ctx.InitFromDC(dc)) return;
  ctx.SetUnitsPerInch(kInternalUnitsPerInch, false);
  PointL points[2];
  MiddleLine(ctx, list, points);
  // Half a line-weight unit is less than a pixel of the screen: the style's hairline.
  const graphics::CSolidLineFill line(graphics::MakeRgbColor(0, 0, 0), entry.style);
  ctx.SetLineFill(&line, true);
  ctx.DrawPolyline(points, 2, false);
}

void DrawPenPreview(HDC dc, const CPickerEntry& base, const PickerList& list) {
  const auto& entry = static_cast<const PenPreview&>(base);
  const PickerItemSize item = list.ItemSize();
  graphics::CWideLineFill pen;
  pen.widthX = entry.width;
  pen.widthY = entry.height;
  pen.nibAngle = entry.angle;
  // Masking keeps each field to its three bits: styleA 1 and styleB 2 give 1 | 16 = 17, before the
  // scale flag is added.
  pen.flags = uint8_t((entry.styleA & 7) | (entry.styleB & 7) << 3 |
                      (entry.scale ? graphics::WIDEFLAG_SCALE_WITH_OBJECT : 0));
  if (const graphics::CInteriorFill* black = graphics::StockSolidFill()) {
    // The pen takes ownership of its paint, so it gets a clone and the shared stock fill stays
    // untouched.
    std::unique_ptr<graphics::CAttribute> paint = black->Clone();
    pen.SetPaint(std::unique_ptr<graphics::CInteriorFill>(
        static_cast<graphics::CInteriorFill*>(paint.release())));
  }
  // The width as text on the left, the stroke in what is left of the item.
  std::string text;
  foundation::FormatMeasurement(text, entry.width, true, LineWeightUnit());
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SIZE extent{};
  // Measured while the label's font is still selected, because the extent decides where the
  // stroke's clip begins.
  GetTextExtentPoint(dc, text.c_str(), int(text.size()), &extent);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT box{0, 0, item.width, item.height};
  DrawText(dc, text.c_str(), int(text.size()), &box, DT_SINGLELINE | DT_VCENTER);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  CRenderContext ctx;
  if (!ctx.InitFromDC(dc)) return;
  // In a 56 by 16 item, a label 30 pixels wide gives a clip from (33, 1) to (56, 14), leaving 3
  // pixels after the text.
  const geometry::BoundsL clipRect{extent.cx + 3, 1, item.width, item.height - 2};
  // A text wider than the item leaves an empty clip: only the text shows.
  if (clipRect.right <= clipRect.left || clipRect.bottom <= clipRect.top) return;
  // Declared after ctx, so it is destroyed before the context it refers to, and it stays in scope
  // until the stroke is drawn.
  CPreviewClip clip(ctx, clipRect);
  ctx.SetUnitsPerInch(kInternalUnitsPerInch, false);
  PointL points[2];
  MiddleLine(ctx, list, points);
  // The line spans the whole item and the clip cuts off the part under the label. Pulling each end
  // in by half the pen width, 500 units for a width of 1000, leaves room for the caps.
  points[0].x += entry.width / 2;
  points[1].x -= entry.width / 2;
  ctx.SetLineFill(&pen, true);
  ctx.DrawPolyline(points, 2, false);
}

}  // namespace chrome
