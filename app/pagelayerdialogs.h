// The Layers dialog (template 111), the layer bar (112), the Pages dialog (113), the page bar
// (114) and the question asked when the current layer is hidden (182). The two dialogs are
// modeless and follow the active view; the bars sit in the Page Manager ribbon. The Layers
// and Pages buttons of a document window and of the bars open the dialogs. Every change goes
// through the page and layer operations of document/pagelayers.h with its undo record.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/ribbons.h"
#include "app/showprefscommand.h"
#include "app/slidesorterribbon.h"
#include "dialogs/controlmembers.h"
#include "dialogs/qmdialog.h"
#include "document/pagelayers.h"
#include "document/selection.h"
#include "framework/eventmap.h"
#include "graphics/colorrecord.h"

namespace app {

class CMDIChildFrame;

inline constexpr uint16_t kLayersTemplate = 111;
// The flag pictures of the Layers dialog's list (buildtools/art/layerflags.py).
inline constexpr uint16_t kLayerFlagPictures = 113;
inline constexpr uint16_t kLayerBarTemplate = 112;
inline constexpr uint16_t kPagesTemplate = 113;
inline constexpr uint16_t kPageBarTemplate = 114;
inline constexpr uint16_t kHideLayerTemplate = 182;
// The commands that open the dialogs (the buttons of the bars and of the document windows).
inline constexpr uint16_t kLayersCommand = 281;
inline constexpr uint16_t kPagesCommand = 284;
// The help contexts the dialogs make current while they are open.
enum : uint16_t {
  HELP_LAYERS_DIALOG = 17520,
  HELP_LAYER_BAR = 17521,
  HELP_PAGES_DIALOG = 17675,
  HELP_PAGE_BAR = 17676,
};

// The layers highlighted in a list box of the page's layers, under their list indices: their
// names (empty for a layer without one), or the layers themselves. The number highlighted; 0
// when nothing is, or the list box refuses to tell. Indices beyond the page's layers are left
// out of the map.
int16_t CollectSelectedLayerNames(HWND list, const document::CPage* page,
                                  std::map<int16_t, std::string>& out);
int16_t CollectSelectedLayers(HWND list, document::CPage* page,
                              std::map<int16_t, document::CLayer*>& out);

// The Layers dialog's controls.
enum : uint16_t {
  LAYERDLG_ADD = 10,
  LAYERDLG_COLOR = 11,
  LAYERDLG_MULTICOLOR = 12,
  LAYERDLG_CURRENT = 13,
  LAYERDLG_DELETE = 14,
  LAYERDLG_DOWN = 15,
  LAYERDLG_EDIT_ALL = 16,
  LAYERDLG_HIDE = 17,
  LAYERDLG_LIST = 18,
  LAYERDLG_LOCK = 19,
  LAYERDLG_SINGLE_COLOR = 20,
  LAYERDLG_MOVE_SYMBOLS = 21,
  LAYERDLG_NAME = 22,
  LAYERDLG_NO_PRINT = 23,
  LAYERDLG_SIZE = 24,
  LAYERDLG_PRINT = 25,
  LAYERDLG_SET_NAME = 26,
  LAYERDLG_UNLOCK = 27,
  LAYERDLG_UP = 28,
  LAYERDLG_SHOW = 29,
};
// The Pages dialog's controls.
enum : uint16_t {
  PAGEDLG_ADD = 10,
  PAGEDLG_DELETE = 11,
  PAGEDLG_LIST = 12,
  PAGEDLG_NAME = 13,
  PAGEDLG_SET_NAME = 15,
};
// The bars' controls and the hide question's.
enum : uint16_t {
  BAR_ADD = 10,
  LAYERBAR_LIST = 18,
  PAGEBAR_LIST = 12,
  HIDEDLG_LIST = 18,
  HIDEDLG_ADD = 10,
};
// The containers of the bars in the Page Manager ribbon.
enum : uint16_t { PAGEMGR_PAGE_BAR = 114, PAGEMGR_LAYER_BAR = 112 };

// The event target of a dialog: every event goes to one handler of its owner.
template <class Owner>
struct DialogEvents : framework::CEventTarget {
  explicit DialogEvents(Owner& o) : owner(o) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    return owner.OnEvent(id, code);
  }
  Owner& owner;
};

class CLayersDialog : public dialogs::CQmModelessDialog, public foundation::CStateListener {
 public:
  CLayersDialog();
  ~CLayersDialog() override;

  // EVT_QUERY 1 while a drawing is open; EVT_EXECUTE opens the dialog.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  // The active view changed: the controls refilled, a pending move discarded.
  void OnChange(foundation::CStateContext* context) override;
  int16_t OnEvent(uint16_t id, uint16_t code);

  // Fills both lists from the active page, highlights the layers (none: the current one),
  // and updates the size, the buttons and the name field.
  void UpdateLayerControls(const std::vector<int16_t>& highlight = {});
  // The highlighted items of the list, in order.
  std::vector<int16_t> Highlighted() const;
  bool IsOpen() const { return m_hWnd != 0; }

  // The pending move of symbols (Move Symbols): the selected symbols collected, moved into
  // the layer that becomes current next.
  bool HasPendingMove() const { return m_pending.GetCount() != 0; }
  document::SymbolList& PendingMove() { return m_pending; }
  void DiscardPendingMove();
  const graphics::ColorSpec& LayerColor() const { return m_color; }

 private:
  void UpdateButtons();
  void ApplyFlags(int16_t operation, int16_t value);
  void Rename();
  void StartMove();

  DialogEvents<CLayersDialog> m_events{*this};
  dialogs::CLayerListMember m_list;
  framework::EventMapEntry m_map[3];
  document::SymbolList m_pending;
  graphics::ColorSpec m_color;
  int16_t m_colorIndex = 0;
  uint16_t m_savedHelp = 0;
};

// The question when the current layer is hidden: a shown layer becomes current instead, or
// a new one; Cancel leaves the current layer (which the caller then shows again).
class CHideLayerDialog : public dialogs::CQmModalDialog {
 public:
  CHideLayerDialog();
  int16_t OnInitDialog(HWND focus) override;
  int16_t OnEvent(uint16_t id, uint16_t code);

 private:
  DialogEvents<CHideLayerDialog> m_events{*this};
  framework::EventMapEntry m_map[2];
  std::vector<int16_t> m_choices;
};

class CPagesDialog : public dialogs::CQmModelessDialog, public foundation::CStateListener {
 public:
  CPagesDialog();
  ~CPagesDialog() override;

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  void OnChange(foundation::CStateContext* context) override;
  int16_t OnEvent(uint16_t id, uint16_t code);

  // Fills the list (the master page first) and highlights the page (-2: the current one).
  void UpdatePageControls(int16_t highlight = -2);
  bool IsOpen() const { return m_hWnd != 0; }

 private:
  // The page index of the highlighted item (-1 the master page), -2 for none.
  int16_t HighlightedPage() const;
  void UpdateButtons();

  DialogEvents<CPagesDialog> m_events{*this};
  // The list shows the current page in red.
  dialogs::CPageListMember m_list;
  framework::EventMapEntry m_map[3];
  uint16_t m_savedHelp = 0;
};

// A bar of the Page Manager ribbon: its template made in a container of the ribbon's window.
class CPageLayerBar : public dialogs::CQmDialog {
 public:
  CPageLayerBar(uint16_t templateId, uint16_t containerId, bool layers);

  // Makes the bar in the ribbon's window; 1 when it exists.
  int16_t Create(CWnd& ribbon);
  int16_t OnInitDialog(HWND focus) override;
  int16_t OnEvent(uint16_t id, uint16_t code);
  // Fills the drop-down list and selects the current layer or page.
  void Refill();
  bool IsOpen() const { return m_hWnd != 0; }

 private:
  DialogEvents<CPageLayerBar> m_events{*this};
  framework::EventMapEntry m_map[2];
  uint16_t m_containerId;
  bool m_layers;
};

// First, Previous, Next and Last of the Page Manager ribbon: the page commands of the active
// document window, enabled while they go to another page.
class CPageNavigationButtons : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The Page Manager ribbon: its page navigation buttons, the page bar and the layer bar; while
// it shows the slide sorter, the slide sorter ribbon shows under it.
class CPageManagerRibbon : public CRibbonBody {
 public:
  CPageManagerRibbon();
  int16_t OnInitDialog(HWND focus) override;
  void LeaveRibbonArea() override;
  CSlideSorterRibbon& SorterRibbon() { return m_sorterRibbon; }
  CPageLayerBar& PageBar() { return m_pageBar; }
  CPageLayerBar& LayerBar() { return m_layerBar; }
  // The buttons follow the page the active view shows.
  void FollowPage() {
    if (IsShown()) OnRibbonChanged();
  }

 private:
  CPageNavigationButtons m_navigation;
  CPageLayerBar m_pageBar{kPageBarTemplate, PAGEMGR_PAGE_BAR, false};
  CPageLayerBar m_layerBar{kLayerBarTemplate, PAGEMGR_LAYER_BAR, true};
  CShowPrefsCommand m_showPrefs;
  CSlideSorterRibbon m_sorterRibbon{0};
};

// The host through which the page and layer operations reach the document windows.
class CAppPageLayerHost : public document::CPageLayerHost {
 public:
  int16_t GoToPage(int16_t index, int16_t force) override;
  int16_t SelectLayer(int16_t index, int16_t force) override;
  int16_t ActivePageIndex() override;
  void RefreshPageLayerControls(const std::vector<int16_t>& highlight) override;
  void InvalidateActiveView() override;
  // The other windows of the active drawing follow the removal (FollowPageRemoval).
  void PageRemoved(int16_t index, document::CPage& page) override;
  // The show of the drawing follows (its slides, links and sorter).
  void PageAdded(int16_t index) override;
};

// The program's objects, null while they are not built.
CLayersDialog* GetLayersDialog();
CPagesDialog* GetPagesDialog();
CPageManagerRibbon* GetPageManagerRibbon();
// Builds the dialogs, the Page Manager ribbon and the host (installed), and destroys them.
void ConstructPageLayerDialogs();
void DestroyPageLayerDialogs();

// The Layers and Pages buttons: their commands reach the dialogs. 0 for other ids.
int16_t PageLayerDialogCommand(uint16_t id, uint16_t code);
// The bars and the dialogs refilled from the active view.
void RefreshPageLayerControls(const std::vector<int16_t>& highlight = {});
// The Page Manager ribbon's page and layer bars refilled.
void RefreshPageLayerBars();
// The floating windows' rule on the active-view context (other senders change nothing): the
// window hidden without an active view, shown without activation with one, the page and layer
// bars refreshed before its visibility changes. 1 when it changed.
int16_t ShowIfViewActiveWithLayers(foundation::CStateContext* sender, HWND window);
// Moves the symbols of a pending Move Symbols into the layer of the window's page with
// undo, the layer selection recorded in the same step. 1 when a move was pending and made.
int16_t MovePendingSymbols(CMDIChildFrame& window, int16_t target, int16_t old);

}  // namespace app
