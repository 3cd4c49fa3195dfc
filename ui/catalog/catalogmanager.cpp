/*
 * Brings a picked catalog item into the active drawing. The manager holds one prepared symbol and
 * a token for it; BuildItemPropertyList writes the token into the item list,
 * NotifyCatalogSelection announces the list, and PlaceCatalogItem accepts it if the token still
 * matches. The symbol is then pasted at once or handed to one of two tools that wait for a click
 * or a dragged frame, while a mouse drag goes through DragTo and EndDrag. These paths end in
 * InsertPreparedAt or InsertPreparedIn, which place a copy. Tool frames and drag outlines are
 * erased by drawing them again, so each drawing needs its counterpart.
 */
#include "ui/catalog/catalogmanager.h"

#include <algorithm>
#include <cstdio>

#include "app/commandmaps.h"
#include "app/drawview.h"
#include "app/mainframe.h"
#include "catalog/catalogdata.h"
#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "catalog/upcalls.h"
#include "dialogs/catalogfiledialog.h"
#include "document/viewrecord.h"
#include "framework/mousetracker.h"
#include "ole/paste.h"
#include "showmedia/fieldlist.h"
#include "tools/creationtool.h"
#include "tools/frametool.h"
#include "tools/gridsnap.h"
#include "tools/modetable.h"
#include "ui/catalog/catalogwindow.h"

namespace catalog {

namespace {

// The object built last, not owned here; its own destructor clears the pointer.
CMMObjectBase* g_current = nullptr;
// Owned: made by InstallCatalogManager and deleted by RemoveCatalogManager.
CMediaCatalogManager* g_manager = nullptr;
// Fields 0 to 6 of the item list, as BuildItemPropertyList fills them.
constexpr int kItemFields = 7;
constexpr uint16_t kProductNameString = 120;

// Null when there is no active view or when it is not a drawing view, so callers must test the
// result.
app::CDrawView* ActiveDrawView() {
  return dynamic_cast<app::CDrawView*>(document::GetActiveView());
}

constexpr uint16_t kClipArtMode = 5675;

// The place-object tool ("ClipArt Mode"): the next click in a drawing puts the prepared symbol
// there, centred on the point; a frame dragged out gets the symbol sized into it, the frame
// cut where it passes the window's right and bottom edges. Then the view goes back to the
// tool it had and the catalog window shows again; Esc goes back without placing.
class CPlaceObjectTool : public tools::CFrameDragTool {
 public:
  explicit CPlaceObjectTool(CMediaCatalogManager& manager, uint8_t modeVariant = 1)
      : m_manager(manager), m_modeVariant(modeVariant) {}
  void Activate(HWND window) override {
    tools::ActivateInMode(this, window, kClipArtMode, m_modeVariant);
  }
  void OnClick() override {
    if (!View()) return;
    const geometry::PointL at = framework::Tracking().trackPoint.document;
    (void)m_manager.InsertPreparedAt(&at);
    // The tool ends after one click, even when the symbol could not be inserted.
    Finish();
  }
  void OnDrag(int16_t phase) override {
    const geometry::PointL at = framework::GetDragState().tracked;
    switch (phase) {
      case framework::DRAG_BEGIN:
        BeginFrame(at);
        framework::ResetGuideHit();
        ShowFrame();
        break;
      case framework::DRAG_MOVE:
        if (MoveFrameCorner(at)) ShowFrame();
        break;
      case framework::DRAG_END: {
        // An end without a running frame, as after Esc, places nothing and goes on to the base
        // class.
        if (!m_dragging) break;
        const geometry::BoundsL frame = CutAtClientEdge(EndFrame());
        // A frame without width or height cannot give a scale. A drag straight down from (100,100)
        // to (100,400) has equal left and right, so the symbol is centred at (100,100) in its own
        // size instead. A frame that the cut has turned inside out goes the same way.
        if (frame.right > frame.left && frame.bottom > frame.top) {
          (void)m_manager.InsertPreparedIn(frame);
        } else {
          const geometry::PointL corner{frame.left, frame.top};
          (void)m_manager.InsertPreparedAt(&corner);
        }
        Finish();
        // Finish has already switched the view to another tool, so the base class must not handle
        // this drag end too.
        return;
      }
      default:
        break;
    }
    tools::CTool::OnDrag(phase);
  }
  void OnSecondDrag(int16_t phase) override {
    if (phase != framework::DRAG_MOVE || !m_dragging) return;
    const geometry::PointL at = framework::GetDragState().tracked;
    // The distance is measured from the frame's moving corner, so that corner lands on the pointer
    // and the size stays: a corner at (500,400) and a pointer at (520,410) shift the frame by
    // (20,10). The 64-bit difference cannot overflow before it is clamped.
    const int64_t dx = int64_t(at.x) - m_frame.right, dy = int64_t(at.y) - m_frame.bottom;
    if (dx == 0 && dy == 0) return;
    // The first call erases the frame at its old place and the second draws it at the new one; the
    // shift must stay between them.
    DrawFrame();
    geometry::OffsetRectClamped({geometry::ClampToLong(dx), geometry::ClampToLong(dy)}, m_frame);
    DrawFrame();
    ShowFrame();
  }
  // The frame goes and the view goes back, nothing placed.
  void OnCancel() override {
    if (m_dragging) {
      // Drawing the frame once more takes it off the screen.
      DrawFrame();
      m_dragging = false;
    }
    Finish();
  }

 protected:
  // The position readout shows the frame.
  void ShowFrame() {
    // A copy is put in order for the readout, because m_frame has to keep its direction while the
    // drag goes on.
    geometry::BoundsL frame = m_frame;
    geometry::NormalizeRect(frame);
    framework::GetDragState().bounds = frame;
    tools::ShowTrackPosition(this);
  }
  // The frame no further right or down than the view's client area.
  geometry::BoundsL CutAtClientEdge(geometry::BoundsL frame) const {
    app::CDrawView* view = dynamic_cast<app::CDrawView*>(View());
    if (!view || !view->Window()) return frame;
    RECT client;
    GetClientRect(view->Window(), &client);
    // The right and bottom of a client rectangle lie one past the last pixel: a client area 640
    // wide ends at pixel 639, hence the -1. Left and top of the frame are not cut.
    geometry::BoundsL edge =
        view->DeviceToWorld({client.left, client.top, client.right - 1, client.bottom - 1});
    geometry::NormalizeRect(edge);
    frame.right = std::min(frame.right, edge.right);
    frame.bottom = std::min(frame.bottom, edge.bottom);
    return frame;
  }
  virtual void Finish() {
    // The manager owns the tool, so m_manager can still be used after the switch. The catalog
    // window, hidden by PlaceCatalogItem, comes back without activation and the drawing keeps the
    // focus.
    ReturnToPreviousTool();
    if (m_manager.window && m_manager.window->GetSafeHwnd())
      ShowWindow(m_manager.window->GetSafeHwnd(), SW_SHOWNOACTIVATE);
  }

  CMediaCatalogManager& m_manager;
  uint8_t m_modeVariant;
};

// The drop tool ("ClipArt Mode" too), for an item inserted from the keyboard: the symbol's
// frame, as big as the symbol, stands in the middle of the view with the pointer on its far
// corner and follows the pointer (the mouse captured for the view) until a click drops the
// symbol there at its own size. A drag from the press sizes a frame as the place-object tool
// does; the second button moves the frame; Esc takes it away and places nothing.
class CDropObjectTool : public CPlaceObjectTool {
 public:
  explicit CDropObjectTool(CMediaCatalogManager& manager) : CPlaceObjectTool(manager, 0) {}

  void Attach() override {
    // The base attaches first, since PrepareDrop needs View().
    CPlaceObjectTool::Attach();
    PrepareDrop();
  }
  void Release() override {
    // The frame is erased and the capture given up before the base releases the tool, because both
    // steps need the view.
    HideFollowFrame();
    m_following = false;
    m_secondDrag = false;
    ReleaseViewCapture();
    CPlaceObjectTool::Release();
  }
  void OnHover() override {
    if (!m_following || !View()) {
      CPlaceObjectTool::OnHover();
      return;
    }
    MoveFollowFrame(framework::GetDragState().tracked);
  }
  // The pointer stands on the frame's far corner, but InsertPreparedAt wants a centre, so the
  // middle of the frame is passed: {100,100,300,200} gives (200,150). Once the frame no longer
  // follows, a click works as in the place-object tool.
  void OnClick() override {
    if (!View()) return;
    if (!m_following) {
      CPlaceObjectTool::OnClick();
      return;
    }
    HideFollowFrame();
    m_following = false;
    geometry::BoundsL frame = m_frame;
    geometry::NormalizeRect(frame);
    const geometry::PointL centre{geometry::ClampToLong((int64_t(frame.left) + frame.right) / 2),
                                  geometry::ClampToLong((int64_t(frame.top) + frame.bottom) / 2)};
    (void)m_manager.InsertPreparedAt(&centre);
    Finish();
  }
  void OnDrag(int16_t phase) override {
    if (phase == framework::DRAG_BEGIN && m_following) {
      // The press begins a frame of its own: the one that followed the pointer goes.
      HideFollowFrame();
      m_following = false;
    }
    CPlaceObjectTool::OnDrag(phase);
  }
  void OnSecondDrag(int16_t phase) override {
    const geometry::PointL at = framework::GetDragState().tracked;
    switch (phase) {
      case framework::DRAG_BEGIN:
        // The move is measured from m_reference, not from the frame's corner as in the base class.
        // MoveFollowFrame uses the same point, so following goes on after the second button
        // without a jump.
        m_reference = at;
        m_secondDrag = true;
        break;
      case framework::DRAG_MOVE: {
        if (!m_secondDrag) break;
        const int64_t dx = int64_t(at.x) - m_reference.x, dy = int64_t(at.y) - m_reference.y;
        m_reference = at;
        if (dx == 0 && dy == 0) break;
        // Drawing is a toggle, so a frame that is not on the screen is moved without being drawn;
        // one call to DrawFrame would otherwise leave a stray outline.
        const bool shown = m_dragging || m_frameShown;
        if (shown) DrawFrame();
        geometry::OffsetRectClamped({geometry::ClampToLong(dx), geometry::ClampToLong(dy)},
                                    m_frame);
        if (shown) DrawFrame();
        ShowFrame();
        break;
      }
      case framework::DRAG_END:
        m_secondDrag = false;
        break;
      default:
        break;
    }
  }
  void OnCancel() override {
    // Leaves a dragged frame alone; the base class erases that one, so neither kind is toggled
    // twice.
    HideFollowFrame();
    m_following = false;
    ReleaseViewCapture();
    CPlaceObjectTool::OnCancel();
  }
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override {
    CPlaceObjectTool::PaintFeedback(view, ctx);
    // Painting has wiped out the following frame while m_frameShown still says it is there.
    // Drawing it again keeps the next erase from leaving an outline behind.
    if (ctx && view == View() && m_frameShown && !m_dragging) DrawFrame();
  }

 protected:
  // Reached from the base class's click, drag end and cancel as well, so the capture is given up
  // on each way out.
  void Finish() override {
    ReleaseViewCapture();
    CPlaceObjectTool::Finish();
  }

 private:
  void PrepareDrop() {
    m_following = false;
    m_frameShown = false;
    auto* view = dynamic_cast<app::CDrawView*>(View());
    const document::CSymbol* symbol = m_manager.PreparedSymbol();
    // Without a drawing view or a symbol m_following stays false, and the tool then behaves like
    // the place-object tool.
    if (!view || !symbol) return;
    const geometry::BoundsL& b = symbol->GetBounds();
    // Bounds turned inside out mean an empty symbol and count as size 0.
    const int64_t w = b.left <= b.right ? int64_t(b.right) - b.left : 0;
    const int64_t h = b.top <= b.bottom ? int64_t(b.bottom) - b.top : 0;
    geometry::BoundsL visible = view->ClientRectWorld();
    geometry::NormalizeRect(visible);
    const int64_t cx = (int64_t(visible.left) + visible.right) / 2;
    const int64_t cy = (int64_t(visible.top) + visible.bottom) / 2;
    // With a view from 0 to 1000 across and 0 to 800 down, a symbol of 200 by 100 starts at
    // (400,350). The start is snapped before the far corner is computed, so the frame keeps the
    // symbol's exact size.
    geometry::PointL start{geometry::ClampToLong(cx - w / 2), geometry::ClampToLong(cy - h / 2)};
    tools::SnapPointToGrid(start);
    m_frame = {start.x, start.y, geometry::ClampToLong(start.x + w),
               geometry::ClampToLong(start.y + h)};
    m_following = true;
    DrawFrame();
    m_frameShown = true;
    ShowFrame();
    // Stands if the view has no window; otherwise the pointer's real position replaces it below.
    m_reference = {m_frame.right, m_frame.bottom};
    if (HWND window = view->Window()) {
      const geometry::BoundsL device =
          view->WorldToDevice({m_frame.right, m_frame.bottom, m_frame.right, m_frame.bottom});
      // Keeps the corner within 16-bit device coordinates when the symbol reaches far outside the
      // view.
      const auto device16 = [](int32_t v) {
        return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
      };
      POINT corner{device16(device.left), device16(device.top)};
      // The pointer's own point there, so that the move its jump makes leaves the frame.
      const geometry::BoundsL back = view->DeviceToWorld({corner.x, corner.y, corner.x, corner.y});
      m_reference = {back.left, back.top};
      ClientToScreen(window, &corner);
      SetCursorPos(corner.x, corner.y);
      // With the capture the view keeps getting the mouse moves when the pointer leaves its client
      // area.
      CaptureForView();
    }
  }
  // The frame moves by the pointer's change, its start corner onto the grid.
  void MoveFollowFrame(const geometry::PointL& at) {
    const int64_t dx = int64_t(at.x) - m_reference.x, dy = int64_t(at.y) - m_reference.y;
    if (dx == 0 && dy == 0) return;
    m_reference = at;
    if (m_frameShown) DrawFrame();
    geometry::OffsetRectClamped({geometry::ClampToLong(dx), geometry::ClampToLong(dy)}, m_frame);
    geometry::PointL start{m_frame.left, m_frame.top};
    // Just the start corner is snapped and the whole frame moves by the correction, so its size
    // stays. If the grid puts (103,98) at (100,100), the frame shifts by (-3,2).
    tools::SnapPointToGrid(start);
    geometry::OffsetRectClamped({geometry::ClampToLong(int64_t(start.x) - m_frame.left),
                                 geometry::ClampToLong(int64_t(start.y) - m_frame.top)},
                                m_frame);
    DrawFrame();
    m_frameShown = true;
    ShowFrame();
  }
  void HideFollowFrame() {
    // A second call does nothing, as the flag is already down. During a drag the drawn frame
    // belongs to the drag and stays.
    if (m_frameShown && !m_dragging) DrawFrame();
    m_frameShown = false;
  }
  void CaptureForView() {
    if (View() && View()->Window()) SetCapture(View()->Window());
  }
  void ReleaseViewCapture() {
    // Releases the mouse if this view holds it; a capture taken by another window is left alone.
    if (View() && View()->Window() && GetCapture() == View()->Window()) ::ReleaseCapture();
  }

  // True while the symbol's frame follows the pointer, before a click or a drag begins.
  bool m_following = false;
  // True while the following frame is on the screen; it decides whether a DrawFrame call erases or
  // draws.
  bool m_frameShown = false;
  // Set between begin and end of a drag with the second button; moves without a begin are ignored.
  bool m_secondDrag = false;
  // The pointer position, in document units, from which the next move is measured.
  geometry::PointL m_reference{0, 0};
};

}  // namespace

// --- the base ------------------------------------------------------------------------------

CMMObjectBase::CMMObjectBase(void* owner) : ownerData(owner) {
  g_current = this;
}

CMMObjectBase::~CMMObjectBase() {
  // A newer object may have taken the place already; then it stays current.
  if (g_current == this) g_current = nullptr;
}

CMMObjectBase* CMMObjectBase::Current() {
  return g_current;
}

// --- the manager ---------------------------------------------------------------------------

CMediaCatalogManager::CMediaCatalogManager() : CMMObjectBase(nullptr) {
  // The member does not exist yet when the base is built, so the base starts with null and gets
  // the address here.
  ownerData = &m_paneButton;
  notifier.AddListener(&m_listener);
}

CMediaCatalogManager::~CMediaCatalogManager() {
  // The listener goes first, so no change notice reaches a manager that is being taken apart.
  notifier.RemoveListener(&m_listener);
  for (std::unique_ptr<framework::CToolBase>* tool : {&m_placeTool, &m_dropTool}) {
    if (!*tool) continue;
    if (framework::CToolView* view = (*tool)->View()) {
      // The view holds a plain pointer to the tool and must let go of it before the tool is
      // deleted below.
      if (view->SelectedTool() == tool->get()) view->RestoreDefaultTool();
    }
  }
  m_placeTool.reset();
  m_dropTool.reset();
  // The plain pointer is cleared before the window it points to is destroyed, so that code testing
  // it finds null.
  window = nullptr;
  m_window.reset();
  m_settings.reset();
}

void CMediaCatalogManager::GetClientName(std::string& name) {
  // Zeroed, so a string that cannot be loaded gives an empty name.
  char text[128] = {};
  LoadString(GetModuleHandle(nullptr), kProductNameString, text, sizeof text);
  name = text;
}

CatalogSettingsFile& CMediaCatalogManager::Settings() {
  // The settings file is opened at the first use and then stays open for the manager's life.
  if (!m_settings) {
    m_settings = std::make_unique<CatalogSettingsFile>();
    OpenManagerSettings(*m_settings);
  }
  return *m_settings;
}

int16_t CMediaCatalogManager::ToggleCatalogWindow(uint16_t, uint16_t code) {
  switch (code) {
    case framework::EVT_EXECUTE:
      if (m_window && m_window->GetSafeHwnd()) {
        // The window closes through its own WM_CLOSE handling; the object stays and is shown again
        // by OpenCatalogWindow.
        SendMessage(m_window->GetSafeHwnd(), WM_CLOSE, 0, 0);
        return 1;
      }
      return OpenCatalogWindow(kClipArtControlMask, MEDIA_PICTURE, 0);
    case framework::EVT_QUERY: {
      app::CMainFrame* frame = app::GetMainFrame();
      if (!frame || !frame->m_hWndMDIClient) return 0;
      const HWND active = HWND(SendMessage(frame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
      if (!active) return 0;
      const HWND pane = GetDlgItem(active, 5);
      // The answer is 1 when there is an active document window whose control 5 is missing or
      // hidden, and 0 when that control is visible.
      return pane && IsWindowVisible(pane) ? 0 : 1;
    }
    case framework::EVT_QUERY_CHECKED: {
      const HWND w = m_window ? m_window->GetSafeHwnd() : 0;
      return w && IsWindow(w) && IsWindowVisible(w) ? 1 : 0;
    }
    default:
      return 0;
  }
}

int16_t CMediaCatalogManager::OpenCatalogWindow(uint16_t controlMask, int16_t mediaType,
                                                int16_t fileType) {
  CatalogSettingsFile& settings = Settings();
  SetCatalogMessageCaption(nullptr);
  // The state is written on each opening, and before the window is built, because the constructor
  // receives it.
  state.location = ReadCurrentCatalog(settings);
  state.controlMask = controlMask;
  state.fileTypeFilter = fileType;
  state.mediaType = mediaType;
  state.reserved = 0;
  // The flag goes up before the constructor runs, while m_window is still empty, so a call
  // arriving during construction cannot build a second window. Such a call ends at the test for
  // m_window below.
  if (!m_window && !opened) {
    opened = 1;
    m_window = std::make_unique<CCatalogWindow>(*this, state, selection);
    window = m_window.get();
  }
  std::string currentPath;
  settings.ReadString(kManagerSection, kKeyCurrentPath, "", currentPath);
  dialogs::CatalogDirectoryText() = currentPath;
  autoPaste = settings.ReadInt(kManagerSection, kKeyAutoPaste, 0) ? 1 : 0;
  if (!m_window) return 0;
  return m_window->HandleEvent(kCatalogWindowTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
}

void CMediaCatalogManager::SetPreparedSymbol(foundation::SharedRef<document::CSymbol> symbol) {
  m_prepared = std::move(symbol);
  // The token runs from 1 to 0xFFFFFFF0 and then starts again at 1, since 0xFFFFFFF0 % 0xFFFFFFF0
  // + 1 is 1. It is never 0 after a symbol was set, because BuildItemPropertyList writes 0 as
  // "(null)". Each new symbol makes item lists with an older token worthless.
  if (m_prepared) m_token = m_token % 0xFFFFFFF0u + 1;
}

// Places a copy, so the prepared symbol can be used again. A null centre leaves the copy at its
// own coordinates.
bool CMediaCatalogManager::InsertPreparedAt(const geometry::PointL* centre) {
  if (!m_prepared || !document::GetActiveView()) return false;
  document::CSymbol* copy = m_prepared->Copy();
  if (!copy) return false;
  foundation::SharedRef<document::CSymbol> placed(copy);
  if (centre) {
    const geometry::BoundsL& b = copy->GetBounds();
    if (b.left <= b.right && b.top <= b.bottom) {
      // Bounds {0,0,200,100} have their middle at (100,50); for a centre of (500,500) the copy
      // moves by (400,450).
      const geometry::PointL middle{b.left + (b.right - b.left) / 2,
                                    b.top + (b.bottom - b.top) / 2};
      copy->OffsetL({centre->x - middle.x, centre->y - middle.y});
    }
  }
  return ole::InsertPastedSymbol(placed) != 0;
}

bool CMediaCatalogManager::InsertPreparedIn(const geometry::BoundsL& frame) {
  if (!m_prepared || !document::GetActiveView()) return false;
  document::CSymbol* copy = m_prepared->Copy();
  if (!copy) return false;
  foundation::SharedRef<document::CSymbol> placed(copy);
  // Taken by value, because the scale factors and the fixed point must come from the bounds before
  // Scale changes them.
  const geometry::BoundsL b = copy->GetBounds();
  if (b.left <= b.right && b.top <= b.bottom) {
    // Widths of 0 keep that axis as it is.
    const double w = double(b.right) - b.left, h = double(b.bottom) - b.top;
    // A symbol of 200 by 100 in a frame of 400 by 50 gets the factors 2 and 0.5; proportions are
    // not kept.
    const double sx = w > 0 ? (double(frame.right) - frame.left) / w : 1.0;
    const double sy = h > 0 ? (double(frame.bottom) - frame.top) / h : 1.0;
    copy->Scale({double(b.left), double(b.top)}, sx, sy);
    const geometry::BoundsL& scaled = copy->GetBounds();
    // The shift is taken from the bounds after scaling, so the copy's top left corner meets that
    // of the frame.
    copy->OffsetL({geometry::ClampToLong(int64_t(frame.left) - scaled.left),
                   geometry::ClampToLong(int64_t(frame.top) - scaled.top)});
  }
  return ole::InsertPastedSymbol(placed) != 0;
}

framework::CToolBase* CMediaCatalogManager::PlaceTool() {
  // Built at the first use and kept, as is the drop tool below; views hold plain pointers to them
  // until the destructor takes them back.
  if (!m_placeTool) m_placeTool = std::make_unique<CPlaceObjectTool>(*this);
  return m_placeTool.get();
}

framework::CToolBase* CMediaCatalogManager::DropTool() {
  if (!m_dropTool) m_dropTool = std::make_unique<CDropObjectTool>(*this);
  return m_dropTool.get();
}

void CMediaCatalogManager::PlaceCatalogItem() {
  // Hint 1 is set by NotifyCatalogSelection for the time of its notice; changes of another kind
  // place nothing.
  if (notifier.KindHint() != 1) return;
  const std::string& list = state.itemList;
  // Compared without regard to case, because the item list was turned into capitals as a whole.
  if (lstrcmpi(showmedia::GetListField(list, 4).c_str(), MediaTypeName(MEDIA_PICTURE).c_str()) != 0)
    return;
  // The token must name the symbol prepared last; anything else places nothing.
  char token[16] = {};
  std::snprintf(token, sizeof token, "%lu", static_cast<unsigned long>(PreparedToken()));
  if (!m_prepared || showmedia::GetListField(list, 6) != token) return;
  // During a drag EndDrag places the symbol; going on here would place it twice.
  if (dragging) return;
  if (autoPaste) {
    (void)InsertPreparedAt(nullptr);
    return;
  }
  if (m_window && m_window->GetSafeHwnd()) ShowWindow(m_window->GetSafeHwnd(), SW_HIDE);
  // Repaints at once what the hidden window covered, before a tool draws its frame there; a later
  // repaint would wipe part of that frame.
  if (app::CMainFrame* frame = app::GetMainFrame())
    RedrawWindow(frame->m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  framework::CToolBase* tool = m_dropPlacing ? DropTool() : PlaceTool();
  if (framework::CToolView* view = framework::GetActiveToolView()) view->SetTool(tool, 1);
}

// --- dragging ------------------------------------------------------------------------------

void CMediaCatalogManager::DrawFeedback() {
  if (!m_feedbackWindow) return;
  HDC dc = GetDC(m_feedbackWindow);
  const int mode = SetROP2(dc, R2_NOT);
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, m_feedbackRect.left, m_feedbackRect.top, m_feedbackRect.right,
            m_feedbackRect.bottom);
  SelectObject(dc, brush);
  SetROP2(dc, mode);
  ReleaseDC(m_feedbackWindow, dc);
}

void CMediaCatalogManager::DragTo(const POINT* point) {
  app::CDrawView* view = ActiveDrawView();
  if (!point || !view || !m_prepared || !view->Window()) return;
  // The old outline is erased while m_feedbackRect and m_feedbackWindow still describe it.
  if (m_feedbackShown) DrawFeedback();
  m_feedbackShown = false;
  POINT client = *point;
  ScreenToClient(view->Window(), &client);
  const geometry::BoundsL world = view->DeviceToWorld({client.x, client.y, client.x, client.y});
  m_feedbackCentre = {world.left, world.top};
  // The symbol's outline on the view, as big as it will be placed.
  const geometry::BoundsL& b = m_prepared->GetBounds();
  const geometry::PointL half{(b.right - b.left) / 2, (b.bottom - b.top) / 2};
  const geometry::BoundsL device = view->WorldToDevice(
      {world.left - half.x, world.top - half.y, world.left + half.x, world.top + half.y});
  // The device corners may come in either order, so they are sorted. The +1 is there because
  // Rectangle leaves out the right and bottom edge.
  m_feedbackRect.left = int16_t(std::min(device.left, device.right));
  m_feedbackRect.top = int16_t(std::min(device.top, device.bottom));
  m_feedbackRect.right = int16_t(std::max(device.left, device.right) + 1);
  m_feedbackRect.bottom = int16_t(std::max(device.top, device.bottom) + 1);
  m_feedbackWindow = view->Window();
  RECT inside;
  GetClientRect(m_feedbackWindow, &inside);
  // Outside the client area no outline is drawn, and m_feedbackShown stays false. EndDrag reads
  // that as nothing to drop.
  if (PtInRect(&inside, client)) {
    DrawFeedback();
    m_feedbackShown = true;
  }
  m_placing = 1;
}

void CMediaCatalogManager::EndDrag(int16_t flag) {
  // With the flag set just the placing is called off; a following call with 0 erases the outline
  // but drops nothing, unless DragTo has run in between.
  if (flag) {
    m_placing = 0;
    return;
  }
  if (m_feedbackShown) DrawFeedback();
  // Worked out before the flags are cleared. The outline is already erased, so the insert does not
  // paint over inverted pixels.
  const bool drop = m_feedbackShown && m_placing && m_prepared;
  m_feedbackShown = false;
  m_feedbackWindow = 0;
  m_placing = 0;
  if (drop) (void)InsertPreparedAt(&m_feedbackCentre);
}

// --- the item list -------------------------------------------------------------------------

void BuildItemPropertyList(CCatalogStateProps& state, const char* command, const std::string& path,
                           const std::string& symbolName, int16_t fileType, uint32_t token) {
  // An unknown type leaves the old item list as it was. Otherwise the fields are 0 the "1", 1 the
  // command, 2 the path, 3 the symbol name, 4 the media name, 5 the extension and 6 the token; one
  // that cannot be filled keeps the invalid mark it started with.
  if (fileType < 0 || fileType >= kFileTypeCount) return;
  std::string list = showmedia::MakeInvalidFieldList(kItemFields);
  list = showmedia::SetListField(list, "1", 0);
  if (command && *command) list = showmedia::SetListField(list, command, 1);
  // A comma inside a path would shift the fields: such a path is not handed over.
  const auto plain = [](const std::string& text) { return text.find(',') == std::string::npos; };
  if (plain(path)) list = showmedia::SetListField(list, path, 2);
  if (plain(symbolName)) list = showmedia::SetListField(list, symbolName, 3);
  const std::string media = MediaTypeName(MediaTypeOfFileType(fileType));
  if (!media.empty()) list = showmedia::SetListField(list, media, 4);
  const std::string extension = FileTypeExtension(fileType);
  if (!extension.empty()) list = showmedia::SetListField(list, extension, 5);
  char number[16] = "(null)";
  if (token) std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(token));
  list = showmedia::SetListField(list, number, 6);
  // Paths and names are capitalized too, so readers must compare without regard to case; the
  // digits of the token are unaffected.
  AnsiUpper(list.data());
  state.itemList = list;
}

void NotifyCatalogSelection(CMMObjectBase& manager) {
  // A hint that is already 1 means a notice is under way, so a nested call sends no second one.
  // The hint returns to 0 so that later changes are not taken for a selection.
  if (manager.notifier.KindHint() != 1) {
    manager.notifier.SetKindHint(1);
    manager.notifier.NotifyChange(nullptr);
  }
  manager.notifier.SetKindHint(0);
}

// --- the program's manager -----------------------------------------------------------------

CMediaCatalogManager* GetCatalogManager() {
  return g_manager;
}

namespace {

// The catalog's messages in the program's message box, under the catalog's caption.
int16_t ShowCatalogMessageBox(const char* text, const char* caption, uint16_t style, HWND owner) {
  return int16_t(MessageBox(owner, text, caption, style));
}

}  // namespace

void AddCatalogManagerCalls(CatalogUpcalls& calls) {
  calls.messageBox = &ShowCatalogMessageBox;
}

void InstallCatalogManager() {
  // A second call keeps the existing manager and binds the command target again.
  if (!g_manager) g_manager = new CMediaCatalogManager;
  app::BindCommandTarget(app::CommandTarget::kClipArtCatalog, &g_manager->CommandPart());
}

void RemoveCatalogManager() {
  // Unbound first, so that no command can reach the manager once it is deleted.
  app::BindCommandTarget(app::CommandTarget::kClipArtCatalog, nullptr);
  delete g_manager;
  g_manager = nullptr;
}

}  // namespace catalog
