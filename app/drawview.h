// The drawing view: the drawing area of a document window. It binds one page of a drawing,
// keeps the view transform between world units (25400 to the inch) and the window's pixels
// with its sixteen-step history, owns the window's current tool, and paints: a WM_PAINT
// either starts a background task that draws the page while the user keeps working, or
// draws at once. A draw in progress stops at its next poll as soon as the view is
// invalidated again, and the whole view is then invalidated for a complete redraw.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/displaymenu.h"
#include "dialogs/qmwnd.h"
#include "document/selection.h"
#include "foundation/sharedobject.h"
#include "framework/tool.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "graphics/windowcontext.h"
#include "printing/backgroundtask.h"

namespace graphics {
class CRenderContext;
}

namespace app {

class CWindowDocument;

// The display flags of a view.
enum : uint16_t {
  VIEWFLAG_AUTOSCROLL = 0x0001,
  VIEWFLAG_GRID = 0x0002,
  VIEWFLAG_MARGINS = 0x0004,
  VIEWFLAG_RULER_POSITION = 0x0008,
  VIEWFLAG_TILES = 0x0010,
  VIEWFLAG_REDRAW_ALL = 0x0020,
  VIEWFLAG_ABORT = 0x0040,
  VIEWFLAG_PAGE = 0x0080,
  VIEWFLAG_HIGHLIGHT_OTHER = 0x0100,
  VIEWFLAGS_INITIAL = 0x01FE,
};

// The kinds of a view transform (the history entries' kinds).
enum : int16_t {
  VIEWKIND_FULL_PAGE = 0,
  VIEWKIND_ACTUAL_SIZE = 1,
  VIEWKIND_FITTED = 4,
  VIEWKIND_PAGE_STORED = 5,
};

// The draw flags of the Wireframe display quality.
inline constexpr uint32_t kWireframeDrawFlags = 0x3FFF;
// The stack of a paint task.
inline constexpr uint32_t kPaintTaskStack = 9216;
inline constexpr int kViewHistorySize = 16;

// One nested level of a view: its state word and three values, the symbols it keeps and the
// symbol lists it keeps by key, with the lowest and highest key in use.
struct ViewLevelEntry {
  int16_t state = 1;
  int16_t values[3] = {0, 0, 0};
  document::SymbolList symbols;
  std::map<uint16_t, std::unique_ptr<document::SymbolList>> lists;
  uint16_t lowestKey = 0;
  uint16_t highestKey = 0;
};
// Back to its empty state: state 1, the values 0, every list of the keys in use released and
// freed, its own symbols released.
void ReleaseLevelEntry(ViewLevelEntry& entry);

// The stack of a view's nested levels over its base level, which the view holds itself.
struct ViewLevelStack {
  // The index of the top entry, -1 while the stack is empty.
  int16_t top = -1;
  std::vector<std::unique_ptr<ViewLevelEntry>> entries;
  ViewLevelEntry base;
};

// The frame that draws nothing: left greater than right.
inline constexpr geometry::BoundsL kEmptyFocusFrame = {0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF,
                                                       -0x7FFFFFFF};
// The style bit of a view's frame flags.
inline constexpr uint16_t FRAMEFLAG_FIRST_STYLE = 0x0100;

class CDrawView : public dialogs::CQmWnd, public framework::CToolView, public CDisplayedView {
 public:
  CDrawView(framework::CToolBase* defaultTool = nullptr, framework::CToolBase* tool2 = nullptr,
            framework::CToolBase* tool3 = nullptr);
  ~CDrawView() override;

  // The companions the document window's template made: the rulers, the scroll bars and
  // the ruler-origin button (0 for those a view in a dialog has none of).
  void SetCompanions(HWND horizontalRuler, HWND verticalRuler, HWND horizontalScroll,
                     HWND verticalScroll, HWND originButton);
  HWND HorizontalScrollBar() const { return m_hScroll; }
  HWND OriginButton() const { return m_originButton; }
  HWND VerticalScrollBar() const { return m_vScroll; }

  CWindowDocument* Document() const { return m_document; }
  void SetDocument(CWindowDocument* document) { m_document = document; }

  // While the view draws its picture (feedback waits for the end of the paint).
  bool Painting() const { return m_feedbackEnabled == 0; }
  // The context that holds the view transform, through which every coordinate is converted,
  // and the context of the XOR feedback.
  graphics::CWindowContext& DisplayContext() { return m_display; }
  graphics::CWindowContext& FeedbackContext() { return m_feedback; }
  const graphics::CWindowContext& DisplayContext() const { return m_display; }

  uint16_t DisplayFlags() const override { return m_displayFlags; }
  void SetDisplayFlags(uint16_t flags) override { m_displayFlags = flags; }
  // The tools see the display flags' Auto Scroll as the view's scroll while dragging, and
  // the client area in world units as what the view shows.
  uint16_t ViewFlags() const override {
    return uint16_t(CToolView::ViewFlags() | (m_displayFlags & VIEWFLAG_AUTOSCROLL));
  }
  geometry::BoundsL VisibleRect() const override { return ClientRectWorld(); }
  // What the Display menu and the view settings change: the draw flags of the display
  // quality, the gradient step of both contexts, the rulers and their position markers, the
  // guides, the document's undo levels, a complete redraw.
  uint32_t RenderMask() const override { return m_drawFlags; }
  void SetRenderMask(uint32_t mask) override { m_drawFlags = mask; }
  void SetGradientStep(uint8_t step) override;
  bool RulersShown() const override { return m_rulersShown; }
  void ShowRulers(bool show) override;
  void ShowRulerPositionMarker(bool show) override;
  void SetGuidesShown(bool show) override;
  bool GuidesShown() const { return m_guidesShown; }
  // The document's guides while they are shown.
  graphics::CMarkList* ShownGuides() override;
  graphics::CMarkList* SavedPointMarks() override;
  void SetUndoLevels(int16_t levels) override;
  void Redraw() override;
  const graphics::CMarkList* SelectionMarks() const override { return &m_selectionHandles; }
  void RedrawArea(const geometry::BoundsL& rect) override;
  uint16_t PendingSymbols() const { return m_pending; }
  void AddPendingSymbols(uint16_t count) { m_pending = uint16_t(m_pending + count); }
  uint32_t DrawFlags() const { return m_drawFlags; }
  void SetDrawFlags(uint32_t flags) { m_drawFlags = flags; }
  printing::BackgroundTaskHandle& PaintTask() { return m_paintTask; }
  const geometry::BoundsL& HighlightRect() const { return m_highlight; }
  void SetHighlightRect(const geometry::BoundsL& rect) { m_highlight = rect; }

  // The view transform (world to view units; the contexts' units per inch take view units
  // to pixels) and the full-page and actual-size transforms.
  const geometry::AffineMatrix& ViewMatrix() const;
  void ApplyViewMatrix(const geometry::AffineMatrix& m);
  int16_t FullPageFlag() const { return m_fullPage; }
  void SetFullPageFlag(int16_t on) { m_fullPage = on; }
  geometry::AffineMatrix& FullPageTransform() { return m_fullPageTransform; }
  geometry::AffineMatrix& ActualSizeTransform() { return m_actualSizeTransform; }

  // The view history: 16 entries, indices modulo 16; the current index is 15 while it is
  // empty, so that the first entry goes to 0.
  struct HistoryEntry {
    geometry::AffineMatrix transform = geometry::kIdentityMatrix;
    int16_t kind = 0;
  };
  int16_t HistoryCount() const { return m_historyCount; }
  int16_t HistoryStart() const { return m_historyStart; }
  int16_t HistoryCurrent() const { return m_historyCurrent; }
  HistoryEntry& HistoryAt(int index) { return m_history[index & (kViewHistorySize - 1)]; }
  void StepHistoryForward();
  void StepHistoryBack();

  // The scroll state: the margins (a scroll bar's width and height in world units), the
  // divisors (a position times its divisor is a world distance), the extent and the visible
  // rectangle.
  int32_t ScrollMarginX() const { return m_marginX; }
  int32_t ScrollMarginY() const { return m_marginY; }
  void SetScrollMargins(int32_t x, int32_t y) {
    m_marginX = x;
    m_marginY = y;
  }
  int32_t ScrollDivisor(bool vertical) const { return vertical ? m_vDivisor : m_hDivisor; }
  void SetScrollDivisor(bool vertical, int32_t d) { (vertical ? m_vDivisor : m_hDivisor) = d; }
  geometry::BoundsL& ScrollExtent() { return m_extent; }
  geometry::BoundsL& Visible() { return m_visible; }

  // The client rectangle in world units, and a device rectangle of the view in world units.
  geometry::BoundsL ClientRectWorld() const;
  geometry::BoundsL DeviceToWorld(const geometry::BoundsL& rect) const;
  geometry::BoundsL WorldToDevice(const geometry::BoundsL& rect) const;

  // Back to the default tool (CToolView::SetTool changes tools); whether it changed.
  int16_t RestoreTool(int16_t remember);

  // The selection marks, suspended around a change: with only-nested, a selection whose
  // marks are not suspended stays as it is; resuming with force puts them back when the
  // count was 0.
  document::CSelection* SuspendMarks(document::CSelection* selection, int16_t onlyNested);
  void ResumeMarks(document::CSelection* selection, int16_t force);
  document::CSelection* SuspendSelectionMarks() override;
  void ResumeSelectionMarks(document::CSelection* handle) override;

  // The view's repaint of a changed page rectangle (the edits call it).
  void InvalidateChangedArea(const geometry::BoundsL& rect, int16_t count) override;
  void RestoreDefaultTool() override { RestoreTool(0); }
  // The history of the view's document (the active one while the view has none).
  document::CUndoManager* History() override;
  // Select All as the edit command does it, with the Shift state.
  void SelectAll(int16_t shift) override;
  // The click selection: the front-most symbol under the page point (extend: Ctrl held, the
  // others stay selected).
  void SelectAtPoint(geometry::PointL point, int16_t extend) override;
  // With the default tool usable: the double-click tool's answer (any, without one).
  int16_t DoubleClickCommandAgrees() const override;
  // A double click chooses through the double-click tool (the context tool group) when it
  // can choose; without one, a double click on a selected embedded or linked object runs its
  // first verb.
  void RunDoubleClickCommand() override;
  // The handles the last paint drew around the selection (empty when it drew none).
  const graphics::CMarkList& SelectionHandles() const { return m_selectionHandles; }
  // Set by the commands that moved or transformed the selected symbols.
  int16_t TransformChanged() const { return m_transformChanged; }
  void SetTransformChanged(int16_t changed) { m_transformChanged = changed; }

  // The draw of the view: the paint task's entry, or called at once.
  void DrawView();

  // The focus symbol, which a tool works on as a whole, and its frame: a thin XOR rectangle
  // one pixel outside the symbol's bounds, kept in step by RefreshFocusFrame (drawn again
  // only when it moved), in the first style, or the second for a picture (type 5). The
  // focus list's first symbol is the focus symbol.
  void SetFocusSymbol(const document::CSymbol* symbol);
  void ClearFocusSymbol();
  void RefreshFocusFrame() override;
  // The stored frame once in XOR (a second call removes it); nothing for an empty frame.
  void DrawFocusFrame();
  const document::CSymbol* FocusSymbol() const;
  const geometry::BoundsL& FocusFrame() const { return m_focusFrame; }
  int16_t FocusFrameEnabled() const { return m_focusFrameEnabled; }
  void SetFocusFrameEnabled(int16_t enabled) { m_focusFrameEnabled = enabled; }
  // The focus symbol changed: the next refresh measures it again.
  void MarkFocusSymbolChanged() { m_focusSymbolChanged = 1; }
  // Bit 8 of the flag word: the frame is drawn in the first style.
  uint16_t FrameFlags() const { return m_frameFlags; }

  // The nested levels; a level entered goes on top.
  ViewLevelStack& Levels() { return m_levels; }
  void PushLevel(std::unique_ptr<ViewLevelEntry> entry);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend int16_t ViewDrawPoll(graphics::CRenderContext* ctx);
  void DrawPageBackground(graphics::CRenderContext& ctx);
  void SyncTrackerMapping();
  void DrawOverlays(graphics::CRenderContext& ctx);
  void DrawSelectionHandles(graphics::CRenderContext& ctx);

  graphics::CWindowContext m_display;
  graphics::CWindowContext m_feedback;
  int16_t m_fullPage = 0;
  uint16_t m_displayFlags = VIEWFLAGS_INITIAL;
  uint16_t m_pending = 0;
  printing::BackgroundTaskHandle m_paintTask;
  geometry::AffineMatrix m_fullPageTransform = geometry::kIdentityMatrix;
  geometry::AffineMatrix m_actualSizeTransform = geometry::kIdentityMatrix;
  geometry::BoundsL m_highlight = geometry::kEmptyBounds;
  framework::CToolBase* m_tools[3] = {nullptr, nullptr, nullptr};
  CWindowDocument* m_document = nullptr;
  int16_t m_feedbackEnabled = 1;
  int16_t m_historyStart = 0;
  int16_t m_historyCurrent = kViewHistorySize - 1;
  int16_t m_historyCount = 0;
  HistoryEntry m_history[kViewHistorySize];
  uint32_t m_drawFlags = 0;
  int16_t m_transformChanged = 0;
  int32_t m_marginX = 0;
  int32_t m_marginY = 0;
  HWND m_hScroll = 0;
  HWND m_vScroll = 0;
  HWND m_originButton = 0;
  int32_t m_hDivisor = 1;
  int32_t m_vDivisor = 1;
  geometry::BoundsL m_extent = {0, 0, 0, 0};
  geometry::BoundsL m_visible = {0, 0, 0, 0};
  bool m_rulersShown = true;
  bool m_guidesShown = false;
  // The suspension count of the marks of each selection shown in the view.
  std::map<const document::CSelection*, int16_t> m_markSuspension;
  // The box handles last drawn around the selection.
  graphics::CMarkList m_selectionHandles;
  ViewLevelStack m_levels;
  std::vector<foundation::SharedRef<document::CSymbol>> m_focusList;
  int16_t m_focusFrameEnabled = 1;
  int16_t m_focusSymbolChanged = 0;
  geometry::BoundsL m_focusFrame = kEmptyFocusFrame;
  uint16_t m_frameFlags = 0;
};

// The top level left (nothing while the stack is empty), its entry released and freed; and
// every level left, the stack destroyed and the base level released (the view's end).
void PopLevel(CDrawView& view);
void PopAllLevels(CDrawView& view);

// The application's active view (a drawing view), null when none is.
CDrawView* GetActiveDrawView();
// Whether paints start a background task (1, the start) or draw at once (0).
int16_t BackgroundDrawing();
void SetBackgroundDrawing(int16_t on);
// The neutral tool: a tool that does nothing, for a view that no tool should act in.
framework::CToolBase* NeutralTool();
// The tool the views' double click chooses through (null: none), and its choice in a view.
void SetDoubleClickTool(framework::CToolBase* tool, void (*choose)(framework::CToolBase*, HWND));
framework::CToolBase* DoubleClickTool();

// Binds the view to a page of its drawing (null unbinds); the page.
document::CPage* SetViewDocument(CDrawView& view, document::CPage* page);
// Makes the view the active one, or lets it go.
void ActivateView(CDrawView& view, int16_t activate);

// The WM_PAINT of a view.
void PaintView(CDrawView& view);
// The poll between symbols of a view's draw: 0 stops the draw.
int16_t ViewDrawPoll(graphics::CRenderContext* ctx);

// Which part of a view's rulers a left press was on (the ruler press of app/upcalls.h): a
// ruler, or the box where they meet.
enum : int16_t { RULERPRESS_HORIZONTAL = 0, RULERPRESS_VERTICAL = 1, RULERPRESS_CORNER = 2 };

// Invalidation: the whole view for a complete redraw; a device rectangle (null: the whole
// view) with the number of symbols only appended to the current layer (0: a complete redraw).

void InvalidateView(CDrawView& view);
// Repaints the area in every view of the document that shows the page.
void InvalidatePageViews(const document::CPage* page, const geometry::BoundsL& area,
                         CWindowDocument& document);
void InvalidateViewArea(CDrawView& view, uint16_t count, const RECT* rect);

// The grid of the page (the rulers' steps) and the printer page tiles, drawn into a paint.
void DrawGrid(graphics::CRenderContext& ctx, CDrawView& view);
void DrawTileLines(graphics::CRenderContext& ctx, CDrawView& view);
// The highlight frame around the view's highlight rectangle, in XOR.
void DrawHoverFrame(graphics::CRenderContext& ctx, CDrawView& view);
// An overlay of the active view drawn inverted with the others on every paint (the Transform
// dialog's preview); null for none.
using ViewPreviewOverlay = void (*)(CDrawView& view, graphics::CRenderContext& ctx);
void SetViewPreviewOverlay(ViewPreviewOverlay overlay);

// The grid's spacing: each step (world units) multiplied by 10 while it is 6 pixels or less,
// the subdivisions halved while one is 4 pixels or less. False (no grid) for a step that
// rounds to 0 or a scale that is not positive.
struct GridSpacing {
  double step = 0;
  int32_t subdivisions = 1;
};
bool ComputeGridSpacing(double step, int32_t subdivisions, double pixelsPerUnit, GridSpacing& out);
// The positions of tile lines within [start, end]: every tile boundary i * tile + offset
// (i from 0) that lies inside. None for a tile size of 0 or less.
std::vector<int32_t> TileLinePositions(int32_t tile, int32_t offset, int32_t start, int32_t end);

}  // namespace app
