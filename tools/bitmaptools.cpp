/*
 * Holds the crop and the trace tool for a single selected bitmap, the conversions between drawing
 * coordinates and image pixels they share, and their installation. The crop tool follows a drag
 * with a frame computed from the start frame and the drag state, and at the end turns it into a
 * pixel rectangle and places the bitmap on it as one undoable change. The trace tool holds a
 * reference to the bitmap, runs the tracing engine over all or part of it, and inserts the
 * resulting symbols as one undo group. Frames are drawn by toggling: the state they are computed
 * from must stay unchanged until they have been erased.
 */
#include "tools/bitmaptools.h"

#include <algorithm>
#include <memory>

#include "app/commandmaps.h"
#include "app/commandobjects.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/rightclick.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "document/bitmapsymbol.h"
#include "document/bitmaptoolstate.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/statecontext.h"
#include "foundation/upcalls.h"
#include "framework/tool.h"
#include "graphics/handlemarks.h"
#include "graphics/imageref.h"
#include "graphics/rendercontext.h"
#include "imaging/imagetrace.h"
#include "tools/creationtool.h"
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/runstate.h"

namespace tools {

using document::CBitmapSymbol;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// The first pen draws the frame of a crop being moved and of a trace area, the second a crop frame
// dragged by a handle.
constexpr int16_t kFramePen = 2;
constexpr int16_t kEdgePen = 3;
// The outline of the whole image: a line without a fill.
constexpr int16_t kImageFramePen = 6;

int32_t Clamp32(int64_t v) {
  return geometry::ClampToLong(v);
}

// a + b * c / d in 64 bits, truncating; a when d is 0.
int32_t MulDivAdd(int64_t a, int64_t b, int64_t c, int64_t d) {
  if (d == 0) return Clamp32(a);
  // Multiplied before divided, so small ratios are not lost: 0 + 5 * 3 / 2 gives 7, where 3 / 2
  // first would give 5. Division drops the fraction towards zero, for negative values too.
  return Clamp32(a + b * c / d);
}

// A rectangle dragged past its own opposite side comes out with left and right, or top and bottom,
// in order again.
BoundsL Normalised(const BoundsL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// The edges of a box handle's kind: bit 0 bottom, 1 top, 2 right, 3 left.
enum : uint16_t { EDGE_BOTTOM = 1, EDGE_TOP = 2, EDGE_RIGHT = 4, EDGE_LEFT = 8 };
uint16_t EdgesOf(uint16_t kind) {
  // The edges sit in the high byte of the kind: 0x0A00 gives 10, which is EDGE_TOP and EDGE_LEFT,
  // the top left corner.
  return uint16_t(kind >> 8);
}

// The bitmap of the view's selection, made private to the layer for a change, with its walk.
template <typename Change>
bool ChangeSelectedBitmap(document::CSelection& selection, Change change) {
  bool done = false;
  document::ForEachSelectedSymbol(
      [&](document::CSelection& s, const document::CSymbol* symbol) -> int16_t {
        // Once one bitmap has been changed the rest of the walk passes over the other symbols.
        if (done || !symbol || document::GetSymbolType(symbol) != document::SYMTYPE_BITMAP)
          return 1;
        // The change is made on the symbol that comes back from the replacement. A pointer from
        // SelectedBitmap taken earlier need not be that symbol, so callers copy the bounds and the
        // crop they need beforehand.
        auto* own = static_cast<CBitmapSymbol*>(document::ReplaceCurrentSymbol(s));
        if (!own) return 0;
        change(*own);
        done = true;
        return 1;
      },
      1, selection);
  return done;
}

// Places the bitmap's displayed rectangle onto the frame: scaled about its top left, then moved.
void PlaceOnFrame(CBitmapSymbol& bitmap, const BoundsL& from, const BoundsL& to) {
  const double oldW = double(from.right) - from.left, oldH = double(from.bottom) - from.top;
  const double newW = double(to.right) - to.left, newH = double(to.bottom) - to.top;
  // An old frame without width or height cannot be scaled, as the factor would divide by zero; it
  // is only moved.
  if (oldW > 0 && oldH > 0 && (oldW != newW || oldH != newH)) {
    bitmap.Scale({double(from.left), double(from.top)}, newW / oldW, newH / oldH);
  }
  // The bounds are read again after scaling, so the move also makes up for any rounding at the top
  // left. From {0, 0, 100, 100} to {10, 10, 60, 110} the factors are 0.5 and 1 and the move is 10,
  // 10.
  const BoundsL now = bitmap.GetBounds();
  const PointL move{Clamp32(int64_t(to.left) - now.left), Clamp32(int64_t(to.top) - now.top)};
  if (move.x != 0 || move.y != 0) bitmap.OffsetL(move);
}

int16_t ShowTraceMessage(uint16_t stringId, uint16_t help) {
  chrome::CHintManager* manager = chrome::GetHintManager();
  // With a hint manager the message goes through it, with the help id. Otherwise the text is
  // loaded from the message module and shown through the upcall table.
  if (manager) return chrome::MessageBoxById(stringId, help, MB_ICONEXCLAMATION, *manager);
  char text[256] = "";
  LoadString(foundation::GetMessageModule(), stringId, text, sizeof text);
  return foundation::GetUpcalls().messageBox(text, int16_t(help), MB_ICONEXCLAMATION, 0);
}

// The engine's outlines to the trace job: an outline in its region colour, and the colours of
// the inside that follow it on the symbol the outline made (its fill the inside's colour, its
// line the region's).
struct TraceRun {
  document::CTraceJob job;
  // Kept from the last outline, because the record of an inside that follows brings no region
  // colour the code uses.
  COLORREF lastRegion = 0;
  // Whether the last outline added a symbol; without one there is nothing for an inside colour to
  // go to.
  bool lastMade = false;
};

// The engine's callback, called with points for an outline and without them for the colour of an
// inside. user is the TraceRun handed to the engine.
int16_t DeliverTraced(void* user, const PointL* points, uint16_t count, COLORREF first,
                      COLORREF second) {
  auto* run = static_cast<TraceRun*>(user);
  if (!points || count == 0) {
    if (run->lastMade)
      (void)document::TraceContourCallback(second, run->lastRegion, 0, nullptr, run->job);
    // Cleared after use, so a second inside record in a row changes nothing.
    run->lastMade = false;
    return 1;
  }
  const uint32_t before = run->job.symbols.GetCount();
  run->lastRegion = first;
  const int16_t result = document::TraceContourCallback(second, first, count, points, run->job);
  // The job's symbol count tells whether the outline made a symbol, independently of the result
  // handed back to the engine.
  run->lastMade = run->job.symbols.GetCount() > before;
  return result;
}

struct BitmapTools {
  // The right button's menus of the two tools: the crop's and the trace's commands. First, so
  // that they outlive the tools whose going takes them out of the views.
  app::CRightClickTarget cropMenu{kCropMenuTemplate};
  app::CRightClickTarget traceMenu{kTraceMenuTemplate};
  CBitmapCropTool crop;
  CBitmapTraceTool trace;
  // The commands hold pointers to the tools and are declared after them, so they are destroyed
  // first.
  app::CToolCommand cropCommand{&crop};
  app::CToolCommand traceCommand{&trace};
};

// What this file keeps for the run, in the program's state.
struct BitmapToolsKept : framework::CStatePart {
  std::unique_ptr<BitmapTools> tools;
};

// The tools live in the run's state, so the pointer is null until InstallBitmapTools has filled it
// and again after RemoveBitmapTools.
BitmapToolsKept& Kept() {
  return RunState<BitmapToolsKept>(RunPart::kBitmapTools);
}

std::unique_ptr<BitmapTools>& Tools() {
  return Kept().tools;
}

}  // namespace

// --- Conversions ---------------------------------------------------------------------------

PointL ImageSizeOfBitmap(const CBitmapSymbol& bitmap) {
  const imaging::CImageData* data = bitmap.ImageData();
  // A bitmap without image data has size 0 by 0, which callers test or let pass as an empty image.
  if (!data) return {0, 0};
  return {graphics::GetImageRefWidth(data->Image()), graphics::GetImageRefHeight(data->Image())};
}

BoundsL CropRectOfBitmap(const CBitmapSymbol& bitmap) {
  const BoundsL& s = bitmap.SourceRect();
  // Both corners are pixels inside the crop. A source rectangle whose right or bottom does not lie
  // beyond its left or top counts as not set, and the whole image is used: 640 by 480 gives {0, 0,
  // 639, 479}.
  if (s.right > s.left && s.bottom > s.top) return s;
  const PointL size = ImageSizeOfBitmap(bitmap);
  return {0, 0, size.x - 1, size.y - 1};
}

BoundsL ImageFrameOfBitmap(const CBitmapSymbol& bitmap) {
  const BoundsL& b = bitmap.GetBounds();
  const BoundsL c = CropRectOfBitmap(bitmap);
  const PointL size = ImageSizeOfBitmap(bitmap);
  // The last pixel belongs to the crop, hence the + 1. Without image data the crop is {0, 0, -1,
  // -1}, both counts are 0, and MulDivAdd returns the displayed bounds unchanged.
  const int64_t cw = int64_t(c.right) - c.left + 1, ch = int64_t(c.bottom) - c.top + 1;
  BoundsL out;
  // The edge moves out by the pixels cropped off on that side, in the scale of the shown part.
  // With bounds from 100 to 199 and a crop from pixel 50 to 99, one pixel takes 2 units, so left
  // is 100 - 100 * 50 / 50 = 0.
  out.left = MulDivAdd(b.left, int64_t(b.left) - b.right - 1, c.left, cw);
  out.right = MulDivAdd(b.right, int64_t(size.x) - c.right, int64_t(b.right) - b.left + 1, cw);
  out.top = MulDivAdd(b.top, int64_t(b.top) - b.bottom - 1, c.top, ch);
  out.bottom = MulDivAdd(b.bottom, int64_t(size.y) - c.bottom, int64_t(b.bottom) - b.top + 1, ch);
  return out;
}

void ClampRectToRect(const BoundsL& outer, BoundsL& r) {
  // Each edge is limited on its own, so a rectangle entirely outside collapses onto the nearest
  // edge: 120 to 150 against 0 to 100 becomes 100 to 100. Callers have to expect an empty result.
  // The outer rectangle must be in order.
  auto limit = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; };
  r.left = limit(r.left, outer.left, outer.right);
  r.right = limit(r.right, outer.left, outer.right);
  r.top = limit(r.top, outer.top, outer.bottom);
  r.bottom = limit(r.bottom, outer.top, outer.bottom);
}

void MapToImageRect(const CBitmapSymbol& bitmap, PointL* points, int32_t count) {
  const BoundsL& b = bitmap.GetBounds();
  const BoundsL r = CropRectOfBitmap(bitmap);
  // The points are changed in place. The displayed edges map exactly onto the first and last pixel
  // of the crop: with bounds 0 to 1000 and crop 0 to 99, 500 becomes 500 * 99 / 1000 = 49. Points
  // outside the bounds map outside the crop and are not limited here. Bounds without width give
  // the crop's left.
  for (int32_t i = 0; i < count; ++i) {
    PointL& p = points[i];
    p.x = MulDivAdd(r.left, int64_t(p.x) - b.left, int64_t(r.right) - r.left,
                    int64_t(b.right) - b.left);
    p.y = MulDivAdd(r.top, int64_t(p.y) - b.top, int64_t(r.bottom) - r.top,
                    int64_t(b.bottom) - b.top);
  }
}

BoundsL FramePixels(const BoundsL& frame, const BoundsL& displayed, const BoundsL& crop,
                    PointL size) {
  const int64_t w = int64_t(displayed.right) - displayed.left + 1;
  const int64_t h = int64_t(displayed.bottom) - displayed.top + 1;
  const int64_t cw = int64_t(crop.right) - crop.left + 1, ch = int64_t(crop.bottom) - crop.top + 1;
  // Displayed 0 to 999 with crop 0 to 99 turns a frame from 250 to 749 into pixels 25 to 74. A
  // frame wider than what is displayed reaches pixels that were cropped off before: with crop 50
  // to 149 a left of -200 gives 50 - 20 = 30, so a crop can be opened again.
  BoundsL p{MulDivAdd(crop.left, cw, int64_t(frame.left) - displayed.left, w),
            MulDivAdd(crop.top, ch, int64_t(frame.top) - displayed.top, h),
            MulDivAdd(crop.left, cw, int64_t(frame.right) - displayed.left, w),
            MulDivAdd(crop.top, ch, int64_t(frame.bottom) - displayed.top, h)};
  // Never past the image, and never turned inside out.
  ClampRectToRect({0, 0, std::max(0, size.x - 1), std::max(0, size.y - 1)}, p);
  return Normalised(p);
}

int16_t TraceQuality() {
  // The value is given as stored; RunBitmapTrace limits it to 0 to 2 when it uses it.
  return document::GetBitmapToolState().traceQuality;
}

void SetTraceQuality(int16_t quality) {
  (void)document::StoreTraceQuality(quality);
}

const CBitmapSymbol* SelectedBitmap(document::CSelection* selection) {
  // Exactly one symbol must be selected and it must be a bitmap; otherwise the answer is null. The
  // pointer is borrowed from the selection.
  if (!selection || document::CountSelected(*selection) != 1) return nullptr;
  const document::CSymbol* only = document::GetFirst(*selection);
  if (!only || document::GetSymbolType(only) != document::SYMTYPE_BITMAP) return nullptr;
  return static_cast<const CBitmapSymbol*>(only);
}

namespace {

// The traced symbols go just in front of the front-most selected symbol (the traced bitmap
// while it is the selection), in its layer, and become the selection; with nothing selected
// they go on top of the current layer. Whether they all went in.
bool InsertNextToSelection(framework::CToolView& view, const document::SymbolList& traced) {
  const document::CSymbol* nextTo = nullptr;
  document::EnumSelection(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        // Stops at the first symbol the walk brings.
        nextTo = symbol;
        return 0;
      },
      view.selection);
  document::SymbolList* layer = nullptr;
  document::SymbolNode* position = nullptr;
  if (document::CPage* page = view.Page(); page && nextTo) {
    for (uint16_t i = 0; i < page->LayerCount() && !layer; ++i) {
      document::CLayer* candidate = page->LayerAt(i);
      document::SymbolNode* node = candidate ? candidate->Symbols().Find(nextTo) : nullptr;
      if (!node) continue;
      layer = &candidate->Symbols();
      // The position is the node after the selected symbol; null when that symbol is the last of
      // its layer, and the traced symbols then go at the end.
      position = document::SymbolList::Next(node);
    }
  }
  if (!layer && view.CurrentLayer()) layer = &view.CurrentLayer()->Symbols();
  if (!layer) return false;
  const bool ok = app::ForEachSelectedSymbolFrom(view, *layer, position, traced, 1) != 0;
  // The area to repaint is gathered from the traced symbols themselves, whether or not all of them
  // went in.
  geometry::BoundsL area = geometry::kEmptyBounds;
  for (document::SymbolNode* n = traced.GetHeadPosition(); n; n = document::SymbolList::Next(n))
    if (n->data) (void)geometry::UnionBounds(area, n->data->GetBounds(), area);
  view.InvalidateChangedArea(area, 0);
  return ok;
}

const CBitmapSymbol* ActiveSelectedBitmap() {
  framework::CToolView* view = framework::GetActiveToolView();
  return view ? SelectedBitmap(&view->selection) : nullptr;
}

}  // namespace

// --- Bitmap Crop ---------------------------------------------------------------------------

int16_t CBitmapCropTool::IsAvailable() const {
  return ActiveSelectedBitmap() ? 1 : 0;
}

void CBitmapCropTool::Activate(HWND window) {
  ActivateInMode(this, window, kBitmapCropMode);
  // The ribbons' buttons follow: Reset Crop and End Crop answer while the tool is current.
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

void CBitmapCropTool::Release() {
  // A drag under way is dropped, which erases its frame and leaves the bitmap alone, before the
  // tool is released.
  if (m_dragging) ApplyCrop(false);
  ReleaseTool(this);
}

void CBitmapCropTool::Attach() {
  CTool::Attach();
  const CBitmapSymbol* bitmap = SelectedBitmap(Selection());
  // Without a suitable bitmap the tool is attached but shows no frame, and a press leaves it idle.
  if (!bitmap) return;
  m_imageFrame = ImageFrameOfBitmap(*bitmap);
  m_haveFrame = true;
  ToggleImageFrame();
}

void CBitmapCropTool::Detach() {
  // The frame is erased while the tool is still attached; the base class detaches last.
  if (m_frameShown) ToggleImageFrame();
  m_haveFrame = false;
  m_state = CROP_IDLE;
  m_dragging = false;
  CTool::Detach();
}

void CBitmapCropTool::UpdateEditState() {
  CTool::UpdateEditState();
}

void CBitmapCropTool::ToggleImageFrame() {
  framework::CToolView* view = View();
  // The flag flips only when something was drawn, so it stays a true record of the screen. Drawing
  // the same frame a second time takes it away.
  if (!view || !view->context || !m_haveFrame) return;
  DrawShapeFeedback(view, nullptr, &m_imageFrame, kImageFramePen);
  m_frameShown = !m_frameShown;
}

void CBitmapCropTool::RefreshCropFrame() {
  // The old frame has to go before m_imageFrame changes, or it could not be drawn the same way
  // again to erase it. Without a bitmap m_haveFrame is false and the last toggle does nothing.
  if (m_frameShown) ToggleImageFrame();
  const CBitmapSymbol* bitmap = SelectedBitmap(Selection());
  m_haveFrame = bitmap != nullptr;
  if (bitmap) m_imageFrame = ImageFrameOfBitmap(*bitmap);
  ToggleImageFrame();
}

// Computed afresh from the start frame and the drag state and changes neither, so the same values
// give the same frame for drawing, erasing and applying.
BoundsL CBitmapCropTool::DraggedFrame() const {
  const framework::DragState& drag = framework::GetDragState();
  const BoundsL limit = m_imageFrame;
  if (m_state == CROP_MOVE) {
    // The whole frame moves, but never past the image's edges.
    int64_t dx = int64_t(drag.current.x) - drag.origin.x;
    int64_t dy = int64_t(drag.current.y) - drag.origin.y;
    // The distance is limited, not the edges, so the frame keeps its size. With the image from 0
    // to 1000 and a start frame from 200 to 500, dx stays within -200 and 500.
    dx = std::clamp<int64_t>(dx, int64_t(limit.left) - m_startFrame.left,
                             std::max<int64_t>(0, int64_t(limit.right) - m_startFrame.right));
    dy = std::clamp<int64_t>(dy, int64_t(limit.top) - m_startFrame.top,
                             std::max<int64_t>(0, int64_t(limit.bottom) - m_startFrame.bottom));
    return {Clamp32(m_startFrame.left + dx), Clamp32(m_startFrame.top + dy),
            Clamp32(m_startFrame.right + dx), Clamp32(m_startFrame.bottom + dy)};
  }
  BoundsL r = m_startFrame;
  if (m_state == CROP_EDGES) {
    // A corner handle names two edges and a side handle one; the edges not named stay where the
    // start frame has them.
    const uint16_t edges = EdgesOf(m_handleKind);
    if (edges & EDGE_LEFT) r.left = drag.current.x;
    if (edges & EDGE_RIGHT) r.right = drag.current.x;
    if (edges & EDGE_TOP) r.top = drag.current.y;
    if (edges & EDGE_BOTTOM) r.bottom = drag.current.y;
    // An edge pulled across the opposite one is swapped with it before the limits of the image are
    // applied.
    r = Normalised(r);
    ClampRectToRect(limit, r);
  }
  return r;
}

void CBitmapCropTool::DrawDragFeedback() {
  // The same call draws and erases the frame. Callers must run it before they change the state,
  // the start frame or the drag point, and once more afterwards.
  if (m_state == CROP_IDLE) return;
  const BoundsL frame = DraggedFrame();
  DrawShapeFeedback(View(), nullptr, &frame, m_state == CROP_MOVE ? kFramePen : kEdgePen);
}

void CBitmapCropTool::OnDrag(int16_t phase) {
  framework::DragState& drag = framework::GetDragState();
  switch (phase) {
    case framework::DRAG_BEGIN: {
      framework::ResetGuideHit();
      const CBitmapSymbol* bitmap = SelectedBitmap(Selection());
      m_dragging = true;
      drag.raw = framework::Tracking().trackPoint.document;
      drag.current = drag.origin = drag.tracked;
      m_state = CROP_IDLE;
      // m_dragging is set already, but the idle state keeps the moves and the end of this drag
      // from doing anything to the drawing.
      if (!bitmap) break;
      if (!m_haveFrame) RefreshCropFrame();
      m_startFrame = bitmap->GetBounds();
      drag.bounds = m_startFrame;
      const BoundsL& f = m_startFrame;
      // A press inside the frame moves it. A handle found below takes precedence and turns the
      // drag into one of edges; a press that meets neither leaves the state idle.
      if (drag.origin.x >= f.left && drag.origin.x <= f.right && drag.origin.y >= f.top &&
          drag.origin.y <= f.bottom)
        m_state = CROP_MOVE;
      graphics::CMarkList handles;
      graphics::SetBoxHandles(f, handles);
      handles.SetFlags(uint16_t(handles.Flags() | graphics::MARKLIST_SHOWN));
      // The handles are hit where the pointer is, before any snapping moved the point, at
      // the size the view shows them.
      if (View() && View()->context) graphics::SetGlyphUnit(*View()->context);
      const PointL at = drag.raw;
      // The unsnapped point is tried first, then the snapped one, so a handle is also caught when
      // snapping brought the point onto it.
      int32_t hit = handles.HitTest(-1, {at.x, at.y, at.x, at.y}, -1);
      if (hit < 0)
        hit = handles.HitTest(-1, {drag.origin.x, drag.origin.y, drag.origin.x, drag.origin.y}, -1);
      if (hit >= 0) {
        m_state = CROP_EDGES;
        m_handleKind = handles.Kind(uint16_t(hit));
        // The drag continues from the handle's own position, so the edge does not jump by the
        // small distance at which the press missed it.
        drag.current = handles.Position(uint16_t(hit));
        // The origin becomes the handle half the list further on, wrapping round: with eight
        // handles, 1 gives 5 and 6 gives 2.
        drag.origin = handles.Position(uint16_t((hit + handles.Count() / 2) % handles.Count()));
      }
      DrawDragFeedback();
      ShowTrackPosition(this);
      break;
    }
    case framework::DRAG_MOVE:
      // An unchanged point is skipped, which saves erasing and drawing the same frame.
      if (m_state == CROP_IDLE ||
          (drag.tracked.x == drag.current.x && drag.tracked.y == drag.current.y))
        break;
      // Erased before drag.current changes, since DraggedFrame reads it.
      DrawDragFeedback();
      drag.raw = framework::Tracking().trackPoint.document;
      drag.current = drag.tracked;
      DrawDragFeedback();
      ShowTrackPosition(this);
      break;
    case framework::DRAG_END:
      ApplyCrop(true);
      break;
    default:
      break;
  }
  CTool::OnDrag(phase);
}

void CBitmapCropTool::OnSecondDrag(int16_t phase) {
  // Applies to a drag by a handle; moving the whole frame needs no second way to shift it.
  if (phase != framework::DRAG_MOVE || m_state == CROP_MOVE || m_state == CROP_IDLE) return;
  framework::DragState& drag = framework::GetDragState();
  const PointL now = framework::Tracking().trackPoint.document;
  // The step is counted from drag.raw, which OnDrag also keeps up to date, so each call adds just
  // the movement since the last one.
  const int64_t dx = int64_t(now.x) - drag.raw.x, dy = int64_t(now.y) - drag.raw.y;
  if (dx == 0 && dy == 0) return;
  DrawDragFeedback();
  drag.raw = now;
  // Start frame, origin and current point move by the same amount, so the frame being stretched
  // travels along in its present size until the image's edges limit it.
  m_startFrame = {Clamp32(m_startFrame.left + dx), Clamp32(m_startFrame.top + dy),
                  Clamp32(m_startFrame.right + dx), Clamp32(m_startFrame.bottom + dy)};
  drag.origin = {Clamp32(drag.origin.x + dx), Clamp32(drag.origin.y + dy)};
  drag.current = {Clamp32(drag.current.x + dx), Clamp32(drag.current.y + dy)};
  DrawDragFeedback();
  ShowTrackPosition(this);
}

void CBitmapCropTool::ApplyCrop(bool apply) {
  const int16_t state = m_state;
  // The state and the frame are taken before the reset below, and the feedback is erased while
  // m_state still describes what was drawn.
  const BoundsL frame = state == CROP_IDLE ? BoundsL{} : DraggedFrame();
  DrawDragFeedback();
  m_state = CROP_IDLE;
  m_dragging = false;
  ShowTrackPosition(this);
  framework::CToolView* view = View();
  const CBitmapSymbol* bitmap = SelectedBitmap(Selection());
  if (!apply || state == CROP_IDLE || !view || !bitmap) return;
  const BoundsL old = bitmap->GetBounds();
  // A frame that did not change leaves no undo step behind.
  if (frame.left == old.left && frame.top == old.top && frame.right == old.right &&
      frame.bottom == old.bottom)
    return;
  // An edge dragged onto the opposite one leaves no area, and the crop is dropped.
  if (frame.right <= frame.left || frame.bottom <= frame.top) return;
  // Worked out from the bitmap's old crop and bounds, so it must come before the change.
  const BoundsL pixels =
      FramePixels(frame, old, CropRectOfBitmap(*bitmap), ImageSizeOfBitmap(*bitmap));
  // Feedback and selection marks are taken away before the drawing changes and come back in
  // reverse order once the area has been invalidated. The undo step records the symbol's state, so
  // it must be taken before the change too.
  SuspendFeedback(0);
  document::CSelection* marks = view->SuspendSelectionMarks();
  app::RecordUndoBySymbolState(view->selection, document::UNDO_BITMAP_CROP);
  ChangeSelectedBitmap(view->selection, [&](CBitmapSymbol& own) {
    // The source becomes the new pixels while the destination is passed on as it was; PlaceOnFrame
    // then does the scaling and moving from the old bounds to the dragged frame.
    own.SetRects(pixels, own.DestinationRect());
    PlaceOnFrame(own, old, frame);
  });
  BoundsL area = old;
  geometry::UnionBounds(area, m_imageFrame, area);
  view->InvalidateChangedArea(area, 0);
  view->ResumeSelectionMarks(marks);
  ResumeFeedback(0);
  if (document::CUndoManager* history = document::GetActiveHistory()) history->UpdateUndoState();
  UpdateEditState();
  // The crop has been rounded to whole pixels, so the frame of the whole image is worked out again
  // from the result.
  RefreshCropFrame();
}

bool CBitmapCropTool::ResetCrop() {
  // Falls back to the active view, so the reset also works while the tool is attached to none.
  framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  const CBitmapSymbol* bitmap = view ? SelectedBitmap(&view->selection) : nullptr;
  if (!bitmap) return false;
  const PointL size = ImageSizeOfBitmap(*bitmap);
  if (size.x <= 0 || size.y <= 0) return false;
  const BoundsL old = bitmap->GetBounds();
  const BoundsL crop = CropRectOfBitmap(*bitmap);
  // The whole image in the scale the crop shows it in.
  const int64_t cw = int64_t(crop.right) - crop.left, ch = int64_t(crop.bottom) - crop.top;
  const int64_t bw = int64_t(old.right) - old.left, bh = int64_t(old.bottom) - old.top;
  BoundsL whole = old;
  // Each side moves out by its cropped pixels in the present scale. With bounds 0 to 990, crop 10
  // to 109 and an image 200 wide, a pixel takes 10 units: left becomes -100 and right 990 + 990 *
  // 90 / 99 = 1890. An image one pixel wide has cw 0 and keeps its edges.
  if (cw > 0) {
    whole.left = MulDivAdd(old.left, -bw, crop.left, cw);
    whole.right = MulDivAdd(old.right, bw, int64_t(size.x) - 1 - crop.right, cw);
  }
  if (ch > 0) {
    whole.top = MulDivAdd(old.top, -bh, crop.top, ch);
    whole.bottom = MulDivAdd(old.bottom, bh, int64_t(size.y) - 1 - crop.bottom, ch);
  }
  // The image frame belongs to the tool's own view; a reset in another view leaves it alone.
  const bool ownView = view == View();
  if (ownView && m_frameShown) ToggleImageFrame();
  document::CSelection* marks = view->SuspendSelectionMarks();
  app::RecordUndoBySymbolState(view->selection, document::UNDO_BITMAP_CROP);
  ChangeSelectedBitmap(view->selection, [&](CBitmapSymbol& own) {
    own.SetRects({0, 0, size.x - 1, size.y - 1}, own.DestinationRect());
    PlaceOnFrame(own, old, whole);
  });
  BoundsL area = old;
  // Both the old and the restored bounds are repainted.
  geometry::UnionBounds(area, whole, area);
  view->InvalidateChangedArea(area, 0);
  view->ResumeSelectionMarks(marks);
  if (document::CUndoManager* history = document::GetActiveHistory()) history->UpdateUndoState();
  if (ownView) RefreshCropFrame();
  return true;
}

void CBitmapCropTool::OnCancel() {
  // The first cancel ends a drag without applying it; with no drag under way the tool is left for
  // the view's default.
  if (m_dragging) {
    ApplyCrop(false);
    return;
  }
  if (framework::CToolView* view = View()) view->RestoreDefaultTool();
  if (Owner()) Owner()->OnToolActivated(nullptr);
}

void CBitmapCropTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  CTool::PaintFeedback(view, ctx);
  if (!ctx || view != View()) return;
  // The repaint took the frames away: what shows is drawn again.
  if (m_frameShown) {
    // The toggle must find the flag cleared so that it ends up set again. The drag's frame needs
    // no flag, as nothing is drawn while the state is idle.
    m_frameShown = false;
    ToggleImageFrame();
  }
  DrawDragFeedback();
}

int16_t CBitmapCropTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // A query asks whether a command is available and must not carry it out, so the cases answer it
  // before they act.
  const bool query = code == framework::EVT_QUERY;
  if (!query && code != framework::EVT_EXECUTE)
    return CTool::HandleEvent(id, code, control, sender);
  if (!IsCurrent()) return CTool::HandleEvent(id, code, control, sender);
  switch (id) {
    case CMD_END_CROP:
      if (query) return 1;
      if (framework::CToolView* view = View()) view->RestoreDefaultTool();
      if (Owner()) Owner()->OnToolActivated(nullptr);
      return 1;
    case CMD_RESET_CROP:
      if (query) return 1;
      return ResetCrop() ? 1 : 0;
    // These are the ids RefusedWhileTracing lists for the trace tool. They get 0 for queries and
    // executions alike and do not reach ExecuteEditCommand; the two lists should change together.
    case 512:
    case 513:
    case 514:
    case 515:
    case 516:
    case 519:
    case 520:
    case 521:
    case 522:
    case 523:
    case 524:
    case 525:
    case 526:
    case 528:
    case 531:
    case 535:
    case 536:
      // Not while cropping.
      return 0;
    default:
      return app::ExecuteEditCommand(this, id, code);
  }
}

// --- Bitmap Trace --------------------------------------------------------------------------

namespace {

// Bits 2 and 4 of the bitmap tools' state, its listeners told once.
void SetTraceDisplayBits(bool hidden, bool shown) {
  document::BitmapToolState& state = document::GetBitmapToolState();
  const uint16_t bits = document::BITMAPSTATE_TRACE_HIDDEN | document::BITMAPSTATE_SHOWN;
  const uint16_t flags =
      uint16_t((state.flags & ~bits) | (hidden ? document::BITMAPSTATE_TRACE_HIDDEN : 0) |
               (shown ? document::BITMAPSTATE_SHOWN : 0));
  // Both bits change in one step and listeners hear of it only when something differs, so
  // publishing the same state twice causes no second notice.
  if (flags == state.flags) return;
  state.flags = flags;
  state.NotifyChange(nullptr);
}

// The edit commands that would disturb a trace: Undo, Redo, Cut, Copy, Delete, Group, Ungroup,
// Connect Closed, Disconnect, the four order commands, Select All, Hide, Reset Transform and
// Convert To Curves.
bool RefusedWhileTracing(uint16_t id) {
  return (id >= 512 && id <= 516) || (id >= 519 && id <= 526) || id == 528 || id == 531 ||
         id == 535 || id == 536;
}

}  // namespace

foundation::CStateContext& TraceDisplayContext() {
  return document::GetBitmapToolState();
}

uint16_t TraceDisplayWord() {
  // The state carries other flags as well; they are masked off here.
  return uint16_t(document::GetBitmapToolState().flags &
                  (TRACEDISPLAY_HIDDEN | TRACEDISPLAY_SHOWN));
}

CBitmapTraceTool::~CBitmapTraceTool() {
  // The state outlives the tool, so the listener has to be taken off before the tool goes.
  FollowShowSetting(false);
}

void CBitmapTraceTool::FollowShowSetting(bool follow) {
  // Keeps the tool registered at most once, however often this is called with the same value.
  if (follow == m_followingShow) return;
  m_followingShow = follow;
  if (follow)
    TraceDisplayContext().AddListener(this);
  else
    TraceDisplayContext().RemoveListener(this);
}

void CBitmapTraceTool::PublishDisplay() {
  // With the bitmap in the drawing the shown bit is set, and after a trace has inserted symbols
  // the hidden bit joins it. With the bitmap taken out, the hidden bit alone is set.
  SetTraceDisplayBits(m_bitmapOut || (m_flags & TRACEFLAG_INSERTED), !m_bitmapOut);
}

void CBitmapTraceTool::OnChange(foundation::CStateContext* context) {
  if (context != &TraceDisplayContext()) {
    CTool::OnChange(context);
    return;
  }
  // The Show Bitmap menu's choice reaches the bitmap the tool holds.
  if (m_showing || !m_traced) return;
  const bool shown = (TraceDisplayWord() & TRACEDISPLAY_SHOWN) != 0;
  if (shown == BitmapShown()) return;
  ShowTracedBitmap(shown ? 1 : 0);
}

int16_t CBitmapTraceTool::IsAvailable() const {
  return ActiveSelectedBitmap() ? 1 : 0;
}

void CBitmapTraceTool::Activate(HWND window) {
  ActivateInMode(this, window, kBitmapTraceMode);
}

void CBitmapTraceTool::Release() {
  // Drawn once more to erase it, while the view is still there.
  if (m_dragging) DrawFrame();
  m_dragging = false;
  ReleaseTool(this);
}

void CBitmapTraceTool::Attach() {
  CTool::Attach();
  // Starts with nothing pending and forgets that an earlier use inserted symbols.
  m_flags = TRACEFLAG_NONE_PENDING;
  m_traced.Release();
  // Tracing needs one selected bitmap; without it the view goes back to its default tool.
  const CBitmapSymbol* bitmap = SelectedBitmap(Selection());
  if (bitmap) {
    // The tool holds its own reference, so the bitmap survives being taken out of its layer.
    m_traced.Share(bitmap);
    m_flags = uint8_t(m_flags | TRACEFLAG_FOCUS);
    m_bitmapOut = false;
    // Published before the tool starts to listen, so it does not get its own notice.
    PublishDisplay();
    FollowShowSetting(true);
    return;
  }
  if (framework::CToolView* view = View()) view->RestoreDefaultTool();
  if (Owner()) Owner()->OnToolActivated(nullptr);
}

void CBitmapTraceTool::Detach() {
  // A bitmap taken out goes back where it stood: leaving the tool never loses it.
  if (m_bitmapOut) ShowTracedBitmap(1);
  m_bitmapOut = false;
  m_outLayer = nullptr;
  m_above.Release();
  // Listening ends before the display bits are set at the end, so that change does not come back
  // to this tool.
  FollowShowSetting(false);
  CTool::Detach();
  m_flags = uint8_t(m_flags & ~TRACEFLAG_FOCUS);
  // A pending trace is committed before the bitmap goes.
  if (!(m_flags & TRACEFLAG_NONE_PENDING) && HasInputFlag(framework::INPUT_ENABLED)) TraceStep(1);
  if ((m_flags & TRACEFLAG_INSERTED) && View()) {
    View()->InvalidateChangedArea(View()->selection.selBounds, 0);
  }
  // Released after the pending trace above, which works on this bitmap.
  m_traced.Release();
  // The bitmap is back in the drawing and no longer the tool's to hide.
  SetTraceDisplayBits(false, true);
}

void CBitmapTraceTool::TraceStep(int16_t commit) {
  // 0 marks a trace as pending, another value runs it. The two flags are opposites and change
  // together, so a commit with nothing pending does nothing.
  if (!commit) {
    m_flags = uint8_t((m_flags & ~TRACEFLAG_NONE_PENDING) | TRACEFLAG_PENDING);
    return;
  }
  if (m_flags & TRACEFLAG_NONE_PENDING) return;
  // The flags are put back before the run: this makes a second commit harmless, and RunBitmapTrace
  // reads them to decide where its symbols go.
  m_flags = uint8_t((m_flags | TRACEFLAG_NONE_PENDING) & ~TRACEFLAG_PENDING);
  if (const CBitmapSymbol* bitmap = m_traced.Get()) (void)RunBitmapTrace(*bitmap, nullptr);
}

void CBitmapTraceTool::DrawFrame() {
  DrawShapeFeedback(View(), nullptr, &m_frame, kFramePen);
}

void CBitmapTraceTool::OnDrag(int16_t phase) {
  // Mouse events that come in while the engine works are dropped.
  if (m_flags & TRACEFLAG_RUNNING) return;
  const PointL at = framework::GetDragState().tracked;
  const CBitmapSymbol* bitmap = m_traced.Get();
  switch (phase) {
    case framework::DRAG_BEGIN:
      m_anchor = at;
      // An empty frame is drawn at the press, so the first move has something to erase.
      m_frame = {at.x, at.y, at.x, at.y};
      DrawFrame();
      m_dragging = true;
      framework::ResetGuideHit();
      break;
    case framework::DRAG_MOVE: {
      if (!m_dragging) break;
      BoundsL next = Normalised({m_anchor.x, m_anchor.y, at.x, at.y});
      // The area cannot leave the bitmap. A drag wholly outside it collapses onto an edge and is
      // not traced at the end.
      if (bitmap) ClampRectToRect(bitmap->GetBounds(), next);
      if (next.left == m_frame.left && next.top == m_frame.top && next.right == m_frame.right &&
          next.bottom == m_frame.bottom)
        break;
      DrawFrame();
      m_frame = next;
      DrawFrame();
      break;
    }
    case framework::DRAG_END:
      if (!m_dragging) break;
      DrawFrame();
      m_dragging = false;
      if (bitmap && m_frame.right > m_frame.left && m_frame.bottom > m_frame.top) {
        // A second reference keeps the bitmap alive through the trace, whatever happens to
        // m_traced meanwhile.
        const foundation::SharedRef<CBitmapSymbol> hold(m_traced);
        (void)RunBitmapTrace(*hold.Get(), &m_frame);
      }
      break;
    default:
      break;
  }
  CTool::OnDrag(phase);
}

// With frame set, the trace is confined to that part of the bitmap; with at set, it starts from
// the region at that point; with neither, the whole image is traced. Both are given in drawing
// coordinates. The result is 0 on success and after a cancel.
int16_t CBitmapTraceTool::RunBitmapTrace(const CBitmapSymbol& bitmap, const BoundsL* frame,
                                         const PointL* at) {
  framework::CToolView* view = View();
  const imaging::CImageData* data = bitmap.ImageData();
  auto run = foundation::TryNew<TraceRun>();
  m_error = 0;
  // A missing view or missing image data is reported the same way as lack of memory.
  if (!run || !view || !data) m_error = document::TRACE_OUT_OF_MEMORY;
  if (!m_error) {
    run->job.view = view;
    run->job.bitmap = &bitmap;
    run->job.noise = std::clamp<int16_t>(TraceQuality(), 0, 2);
    framework::ToolState& state = framework::GetToolState();
    HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
    const uint16_t hint = state.currentHintId;
    // The wait cursor, the hint and the running flag are set together and all put back after the
    // engine returns.
    state.currentHintId = kTraceHint;
    if (state.showHint) state.showHint(kTraceHint);
    m_flags = uint8_t(m_flags | TRACEFLAG_RUNNING);
    // The job is current while the view's selection names it; a change of selection ends it.
    const void* owner = view->selection.owner;
    view->selection.owner = &run->job;
    BoundsL pixels;
    const BoundsL* area = nullptr;
    if (frame) {
      // The engine works in image pixels, so the corners are mapped and then put in order.
      PointL corners[2] = {{frame->left, frame->top}, {frame->right, frame->bottom}};
      MapToImageRect(bitmap, corners, 2);
      pixels = Normalised({corners[0].x, corners[0].y, corners[1].x, corners[1].y});
      area = &pixels;
    }
    int16_t traced = 0;
    if (at) {
      PointL pixel = *at;
      MapToImageRect(bitmap, &pixel, 1);
      traced = imaging::TraceImageRegionAt(&DeliverTraced, run.get(), pixel, RGB(255, 255, 255),
                                           RGB(255, 255, 255), area, data->Image());
    } else {
      traced = imaging::TraceImageRegions(&DeliverTraced, run.get(), RGB(255, 255, 255),
                                          RGB(255, 255, 255), area, data->Image());
    }
    // The earlier owner returns only if the job is still the one named; a selection that changed
    // during the trace keeps its new owner.
    if (view->selection.owner == &run->job) view->selection.owner = owner;
    m_flags = uint8_t(m_flags & ~TRACEFLAG_RUNNING);
    // A hint pressed by now goes before the one that showed when the trace began.
    state.currentHintId = state.pressedHintId ? state.pressedHintId : hint;
    if (state.showHint) state.showHint(state.currentHintId);
    SetCursor(before);
    m_error = run->job.status;
    // An engine that fails without a job status counts as out of memory, so the failure is not
    // taken for success.
    if (traced < 0 && m_error == 0) m_error = document::TRACE_OUT_OF_MEMORY;
  }
  // A trace that failed leaves the drawing as it was; one the user stopped keeps its symbols.
  const bool keep = m_error == 0 || m_error == document::TRACE_CANCELLED;
  // The symbols go in only if there are some and this tool is still the one attached to the view;
  // the trace may have ended with another tool in its place.
  if (keep && run && !run->job.symbols.IsEmpty() && view && view->CurrentLayer() &&
      view->AttachedTool() == this && document::GetActiveHistory()) {
    document::CUndoManager* history = document::GetActiveHistory();
    const int16_t suspended = 0;
    SuspendFeedback(suspended);
    document::CSelection* marks = view->SuspendSelectionMarks();
    // The group makes the insertion and the record that follows it a single undo step.
    history->BeginUndoGroup();
    // An ordinary trace goes next to the selection; a trace with the pending state still set is
    // pasted instead.
    const bool placed = (m_flags & TRACEFLAG_NONE_PENDING)
                            ? InsertNextToSelection(*view, run->job.symbols)
                            : app::PasteSymbols(*view, run->job.symbols) != 0;
    // The copy is recorded after the insertion, from the selection the new symbols have become,
    // and only if they went in.
    if (placed) app::RecordUndoBySymbolCopy(view->selection, document::UNDO_BITMAP_TRACE);
    history->EndUndoGroup();
    history->UpdateUndoState();
    // Set before publishing, since PublishDisplay derives the hidden bit from it.
    m_flags = uint8_t(m_flags | TRACEFLAG_INSERTED);
    // The traced bitmap may now be hidden to see what the trace made.
    PublishDisplay();
    view->ResumeSelectionMarks(marks);
    ResumeFeedback(suspended);
    foundation::SelectionStateContext().NotifyChange(nullptr);
  }
  // The job's list is emptied on success and failure alike, after its symbols have been inserted
  // or given up.
  if (run) run->job.symbols.ReleaseListItems();
  switch (m_error) {
    case 0:
      return 0;
    case document::TRACE_OUT_OF_MEMORY:
      return ShowTraceMessage(kTraceMemoryMessage, kTraceMemoryHelp);
    case document::TRACE_TOO_MANY_SYMBOLS:
      return ShowTraceMessage(kTraceSymbolsMessage, kTraceSymbolsHelp);
    default:
      // A cancelled trace gives 0, the same as success; other codes give their distance from
      // TRACE_CANCELLED.
      return int16_t(m_error - document::TRACE_CANCELLED);
  }
}

void CBitmapTraceTool::OnCancel() {
  if (m_dragging) {
    DrawFrame();
    m_dragging = false;
    return;
  }
  if (framework::CToolView* view = View()) view->RestoreDefaultTool();
  if (Owner()) Owner()->OnToolActivated(nullptr);
}

int16_t CBitmapTraceTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  const uint16_t group = id / 256;
  // The group is the id divided by 256, so 512 to 767 make up group 2. Ids of other groups, and
  // ids that come while the tool is not current, take the usual way.
  const bool ours = group == app::EditCommandGroup || group == 15 || group == 68;
  if (!ours || !View() || !IsCurrent() ||
      (code != framework::EVT_QUERY && code != framework::EVT_EXECUTE)) {
    if (group == app::EditCommandGroup) return app::ExecuteEditCommand(this, id, code);
    return CTool::HandleEvent(id, code, control, sender);
  }
  const bool query = code == framework::EVT_QUERY;
  const bool running = (m_flags & TRACEFLAG_RUNNING) != 0;
  // Refused for as long as the tool is current, not just while the engine runs.
  if (RefusedWhileTracing(id)) return 0;
  switch (id) {
    case CMD_HIDE_TRACED_BITMAP:
      // Hide is available while the bitmap is in the drawing and Show while it is out, so one of
      // the two is offered at a time, and neither during a trace.
      if (query) return !m_bitmapOut && !running ? 1 : 0;
      if (!running) ShowTracedBitmap(0);
      return 1;
    case CMD_SHOW_TRACED_BITMAP:
      if (query) return m_bitmapOut && !running ? 1 : 0;
      if (!running) ShowTracedBitmap(1);
      return 1;
    case CMD_END_TRACING:
      if (query) return 1;
      View()->RestoreDefaultTool();
      return 1;
    case CMD_TRACE_ALL:
      if (query) return running ? 0 : 1;
      if (!running && m_traced) {
        const foundation::SharedRef<CBitmapSymbol> hold(m_traced);
        (void)RunBitmapTrace(*hold.Get(), nullptr);
      }
      return 1;
    case CMD_TRACE_MENU_HIDE:
    case CMD_TRACE_MENU_SHOW:
      // Unlike the pair above, these are available in either state; asking for the state the
      // bitmap is already in changes nothing in the drawing.
      if (query) return running ? 0 : 1;
      if (!running) ShowTracedBitmap(id == CMD_TRACE_MENU_SHOW ? 1 : 0);
      return 1;
    default:
      if (group == app::EditCommandGroup) return app::ExecuteEditCommand(this, id, code);
      return CTool::HandleEvent(id, code, control, sender);
  }
}

void CBitmapTraceTool::ShowTracedBitmap(int16_t show) {
  framework::CToolView* view = View();
  // The request cannot be met now. Publishing puts the display bits back to the bitmap's real
  // state, in case a menu has already changed them.
  if (!view || !m_traced || (m_flags & TRACEFLAG_RUNNING)) {
    PublishDisplay();
    return;
  }
  m_showing = true;
  if (show && m_bitmapOut) {
    document::CSelection* marks = view->SuspendSelectionMarks();
    SuspendFeedback(0);
    // The bitmap returns to the layer it came from, or to the current one if none was remembered.
    document::SymbolList* layer = m_outLayer;
    if (!layer && view->CurrentLayer()) layer = &view->CurrentLayer()->Symbols();
    if (layer) {
      // It goes in at the symbol that stood just above it. If that symbol was not there or has
      // left the layer, the position is null.
      document::SymbolNode* position = m_above ? layer->Find(m_above.Get()) : nullptr;
      // The record of where it belongs is cleared only when the insertion succeeds, so a failed
      // one can be tried again.
      if (app::InsertSymbolAtPosition(*view, *layer, position, m_traced.Get(), 1)) {
        m_bitmapOut = false;
        m_outLayer = nullptr;
        m_above.Release();
      }
    }
    view->selection.Commit();
    view->InvalidateChangedArea(m_traced->GetBounds(), 0);
    ResumeFeedback(0);
    view->ResumeSelectionMarks(marks);
    foundation::SelectionStateContext().NotifyChange(nullptr);
  } else if (!show && !m_bitmapOut) {
    document::CSelection* marks = view->SuspendSelectionMarks();
    SuspendFeedback(0);
    // The bitmap the tool traces, wherever it stands on the page: after a trace the traced
    // symbols are the selection, not the bitmap.
    document::CSelection& selection = view->selection;
    const document::CSymbol* first = m_traced.Get();
    document::SymbolList* layer = nullptr;
    if (document::CPage* page = view->Page()) {
      // All layers are searched until one contains the bitmap; if none does, nothing is removed
      // and the tool's state stays as it was.
      for (uint16_t i = 0; i < page->LayerCount() && !layer; ++i)
        if (page->LayerAt(i) && page->LayerAt(i)->Symbols().Find(first))
          layer = &page->LayerAt(i)->Symbols();
    }
    if (layer) {
      document::SymbolNode* node = layer->Find(first);
      document::SymbolNode* next = document::SymbolList::Next(node);
      m_above.Release();
      // The next symbol is held by reference and not by node, so it can be looked up again even if
      // the layer's list has changed by then.
      if (next) m_above.Share(next->data.Get());
      m_outLayer = layer;
      // Copied before the removal, for the repaint afterwards.
      const geometry::BoundsL area = first->GetBounds();
      // Deselected before it leaves the layer, so the selection does not name a symbol that is no
      // longer in the drawing. m_traced keeps the bitmap itself.
      selection.Deselect(*layer, first);
      selection.Commit();
      layer->RemoveAt(node);
      m_bitmapOut = true;
      view->InvalidateChangedArea(area, 0);
    }
    ResumeFeedback(0);
    view->ResumeSelectionMarks(marks);
    foundation::SelectionStateContext().NotifyChange(nullptr);
  }
  // Cleared before publishing; the notice that follows finds bits and bitmap in agreement.
  m_showing = false;
  PublishDisplay();
}

void CBitmapTraceTool::OnClick() {
  const CBitmapSymbol* bitmap = m_traced.Get();
  if (!bitmap || m_bitmapOut || (m_flags & TRACEFLAG_RUNNING)) return;
  const PointL at = framework::GetDragState().tracked;
  const BoundsL bounds = bitmap->GetBounds();
  // The edges count as inside. A click beside the bitmap does nothing.
  if (at.x < bounds.left || at.x > bounds.right || at.y < bounds.top || at.y > bounds.bottom)
    return;
  const foundation::SharedRef<CBitmapSymbol> hold(m_traced);
  // With Shift the whole image is traced, otherwise the region under the pointer.
  if (framework::Tracking().shiftDown)
    (void)RunBitmapTrace(*hold.Get(), nullptr);
  else
    (void)RunBitmapTrace(*hold.Get(), nullptr, &at);
}

void CBitmapTraceTool::OnDoubleClick() {
  if (framework::CToolView* view = View()) view->RestoreDefaultTool();
}

void CBitmapTraceTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  CTool::PaintFeedback(view, ctx);
  // m_dragging means the frame is on the screen, so it is drawn again here and the flag stays as
  // it is.
  if (ctx && view == View() && m_dragging) DrawFrame();
}

// --- The program's tools -------------------------------------------------------------------

void InstallBitmapTools() {
  std::unique_ptr<BitmapTools>& tools = Tools();
  // A second call keeps the installed tools, and with them the pointers already handed out.
  if (tools) return;
  tools = std::make_unique<BitmapTools>();
  // A menu target set by someone else is kept.
  if (!tools->crop.SecondaryTarget()) tools->crop.SetSecondaryTarget(&tools->cropMenu);
  if (!tools->trace.SecondaryTarget()) tools->trace.SetSecondaryTarget(&tools->traceMenu);
  // The command table gets plain pointers into the tools' structure, which is why
  // RemoveBitmapTools has to unbind them before it deletes anything.
  app::BindToolCommand(CMD_BITMAP_CROP, &tools->cropCommand);
  app::BindToolCommand(CMD_BITMAP_TRACE, &tools->traceCommand);
}

void RemoveBitmapTools() {
  std::unique_ptr<BitmapTools>& tools = Tools();
  if (!tools) return;
  // Unbound only if the binding is still this one; a command another part has bound since stays.
  if (app::BoundToolCommand(CMD_BITMAP_CROP) == &tools->cropCommand)
    app::BindToolCommand(CMD_BITMAP_CROP, nullptr);
  if (app::BoundToolCommand(CMD_BITMAP_TRACE) == &tools->traceCommand)
    app::BindToolCommand(CMD_BITMAP_TRACE, nullptr);
  for (framework::CToolBase* tool : {static_cast<framework::CToolBase*>(&tools->crop),
                                     static_cast<framework::CToolBase*>(&tools->trace)}) {
    // The current tool must not point at one that is about to be destroyed.
    if (framework::GetCurrentTool() == tool) framework::SetCurrentTool(nullptr);
  }
  tools.reset();
}

CBitmapCropTool* ProgramCropTool() {
  // Null before installation and after removal, so callers have to test it.
  return Tools() ? &Tools()->crop : nullptr;
}

CBitmapTraceTool* ProgramTraceTool() {
  return Tools() ? &Tools()->trace : nullptr;
}

}  // namespace tools
