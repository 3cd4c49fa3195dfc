/*
 * Runs the modeless Layers and Pages dialogs, the question asked when the current layer is hidden,
 * and the ribbon bars that show the same lists. A choice arrives in an OnEvent method, goes
 * through helpers that change the document and write the undo record, and usually ends in
 * RefreshPageLayerControls, which refills the lists. The dialogs live in run state, so
 * ConstructPageLayerDialogs must run before a command can find them. Layer rows equal layer
 * indices, while page lists put the master page, -1, in row 0. Symbols waiting to change layer are
 * held by the Layers dialog until MovePendingSymbols or a discard empties the list.
 */
#include "app/pagelayerdialogs.h"

#include <algorithm>
#include <memory>
#include <new>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/globalobjects.h"
#include "app/pagenavigation.h"
#include "app/runstate.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/floatingwindow.h"
#include "dialogs/windowbinding.h"
#include "document/propertylist.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "framework/eventtarget.h"
#include "graphics/interiorfill.h"
#include "showmedia/showupkeep.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

constexpr uint16_t kHelpButton = 8;
// The notifications of the lists (list box and drop-down list alike).
constexpr uint16_t kSelectionChanged = 1;
constexpr uint16_t kDoubleClicked = 2;

// The colours the colour button steps through, with their names.
struct NamedColor {
  const char* name;
  uint8_t r, g, b;
};
// The order matters: the Layers dialog's constructor takes its first colour from entry 0, and the
// colour button steps through the rest by index, wrapping at the end.
constexpr NamedColor kLayerColors[] = {
    {"Red", 255, 0, 0},       {"Green", 0, 160, 0},  {"Blue", 0, 0, 255},
    {"Magenta", 255, 0, 255}, {"Cyan", 0, 160, 160}, {"Black", 0, 0, 0},
};

// What this file keeps for the run, in the program's state.
struct PageLayerDialogsKept : framework::CStatePart {
  // These two pointers are null before ConstructPageLayerDialogs and again from
  // DestroyPageLayerDialogs on, so code that may run outside that span tests them first. They
  // point into the objects held below and own nothing.
  CLayersDialog* layers = nullptr;
  CPagesDialog* pages = nullptr;
  CGlobal<CLayersDialog> layersObject;
  CGlobal<CPagesDialog> pagesObject;
  CGlobal<CAppPageLayerHost> host;
};

PageLayerDialogsKept& Kept() {
  return RunState<PageLayerDialogsKept>(RunPart::kPageLayerDialogs);
}

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would turn negative. It also
// lets loops with an int16_t counter end, since the counter reaches 32767 and stops before it
// could overflow.
int16_t Count16(uint32_t count) {
  return int16_t(std::min<uint32_t>(count, 0x7FFF));
}

// Null when no drawing view is active, even if the document side still has an active page, so
// callers use it as the test for whether layer work is possible at all.
document::CPage* ActivePage() {
  return GetActiveDrawView() ? document::GetActivePage() : nullptr;
}

// Gives 0 both for a page without a valid current layer and for no page at all, so a result of 0
// does not prove that a layer exists; check ActivePage as well.
int16_t CurrentLayer() {
  const document::CPage* page = ActivePage();
  return page ? std::max<int16_t>(page->CurrentLayer(), 0) : 0;
}

// The value -9999 from CurrentPageIndex is turned into 0, as is a missing window. The master
// page's -1 passes through unchanged, so callers must expect a negative result.
int16_t CurrentPage() {
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (!window) return 0;
  const int16_t index = CurrentPageIndex(*window);
  return index == -9999 ? 0 : index;
}

// The indices highlighted in a multiple-selection list box; empty when none is, or the list
// box refuses.
std::vector<int16_t> HighlightedIndices(HWND list) {
  // LB_GETSELCOUNT answers LB_ERR (-1) for a single-selection list box, which the test below
  // treats like an empty selection.
  const LRESULT count = list ? SendMessage(list, LB_GETSELCOUNT, 0, 0) : 0;
  if (count <= 0 || count > 0x7FFF) return {};
  std::vector<int16_t> items(static_cast<size_t>(count));
  const LRESULT got = SendMessage(list, LB_GETSELITEMS, WPARAM(count), LPARAM(items.data()));
  if (got <= 0) return {};
  // The list box reports how many indices it really copied; cutting the vector to that number
  // keeps unfilled zeros from passing as a highlighted layer 0.
  items.resize(size_t(std::min<LRESULT>(got, count)));
  return items;
}

// Fills a list box or a drop-down list with the layers of the page.
void FillLayerList(HWND list, bool dropDown, const document::CPage* page) {
  // List boxes and combo boxes use different message numbers for the same action, so dropDown must
  // match the real kind of control. The reset comes before the page test so that the list ends up
  // empty when there is no page.
  SendMessage(list, dropDown ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  if (!page) return;
  for (int16_t i = 0; i < Count16(page->LayerCount()); ++i)
    SendMessage(list, dropDown ? CB_ADDSTRING : LB_ADDSTRING, 0,
                LPARAM(document::FormatLayerItem(*page, i).c_str()));
}

// The list is emptied first and stays empty without a drawing. Otherwise it holds one row more
// than there are pages.
void FillPageList(HWND list, bool dropDown) {
  SendMessage(list, dropDown ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  CDrawView* view = GetActiveDrawView();
  if (!view || !view->position.drawing) return;
  const document::CDrawing& drawing = *view->position.drawing;
  const document::CPageListPart* pages = document::FindPageList(drawing, document::PAGELIST_PAGES);
  const int16_t count = pages ? Count16(pages->PageCount()) : 0;
  // Starting at -1 puts the master page in row 0. With three pages the rows 0 to 3 stand for pages
  // -1, 0, 1 and 2, and every reader of these lists converts by that offset of one.
  for (int16_t i = -1; i < count; ++i)
    SendMessage(list, dropDown ? CB_ADDSTRING : LB_ADDSTRING, 0,
                LPARAM(document::FormatPageItem(drawing, i).c_str()));
}

// Reads at most 255 characters and cuts longer text. The buffer starts zeroed, so a missing
// control gives an empty string.
std::string ItemText(HWND dialog, uint16_t id) {
  char text[256] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

void Enable(HWND dialog, uint16_t id, bool on) {
  EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// The layer selection made by a list, recorded unless a move of symbols is pending (the
// move records it).
void ChooseLayer(int16_t index) {
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (!window || !ActivePage()) return;
  const int16_t old = CurrentLayer();
  // Read before SelectLayer, because MovePendingSymbols clears the pending list when it finishes.
  // Asked afterwards, a completed move would look like no move, and the selection would be
  // recorded a second time.
  const bool moving = Kept().layers && Kept().layers->HasPendingMove();
  (void)SelectLayer(*window, index, 0, 1);
  // Comparing with the layer that is current now, not with the requested index, keeps a refused or
  // unchanged selection out of the undo history.
  if (!moving && CurrentLayer() != old) (void)document::RecordLayerSelection(CurrentLayer(), old);
}

// Choosing the page already shown does nothing, and a page change is recorded only when GoToPage
// reports success.
void ChoosePage(int16_t index) {
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (!window) return;
  const int16_t old = CurrentPage();
  if (index == old) return;
  if (GoToPage(*window, index, 0)) (void)document::RecordPageSelection(index, old);
}

void AddLayerWithUndo() {
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (!window || !ActivePage()) return;
  // Taken before the new layer is appended and selected, since the undo record needs the layer
  // that was current until then.
  const int16_t previous = CurrentLayer();
  const int16_t added = document::AppendLayerToActivePage();
  if (added < 0) return;
  (void)SelectLayer(*window, added, 0, 0);
  (void)document::RecordNewLayer(previous, added);
  // Passing the new index highlights the added layer in the Layers dialog once its list is
  // refilled.
  RefreshPageLayerControls({added});
}

// Follows the same order as AddLayerWithUndo: remember the old page, add, go there, record,
// refresh. A negative index from AddPage means that nothing was added, so nothing is recorded.
void AddPageWithUndo() {
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (!window) return;
  const int16_t previous = CurrentPage();
  const int16_t added = document::AddPage();
  if (added < 0) return;
  (void)GoToPage(*window, added, 1);
  (void)document::RecordPageAdd(previous, added);
  RefreshPageLayerControls();
}

}  // namespace

// --- Layers dialog -----------------------------------------------------------------------

CLayersDialog::CLayersDialog() : dialogs::CQmModelessDialog(kLayersTemplate, &m_map[1]) {
  // The base class received the address of m_map[1] before these entries were filled in. Events of
  // the list match the entry at m_map[1]; the end entry at m_map[2] carries m_events as the target
  // for the rest.
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEntry(LAYERDLG_LIST, &m_list, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2])->target = &m_events;
  m_list.currentIndex = [] { return int32_t(CurrentLayer()); };
  // The callback captures this dialog, so the object must stay at its address for as long as the
  // list can call back.
  m_list.otherEvents = [this](uint16_t id, uint16_t code) { return OnEvent(id, code); };
  // Supplies the state behind an item's pictures each time it is asked for, looking the layer up
  // by index instead of keeping a pointer. An index that no longer names a layer gives false and
  // leaves the look untouched.
  m_list.look = [](int32_t index, dialogs::LayerItemLook& look) {
    const document::CPage* page = ActivePage();
    const document::CLayer* layer = page && index >= 0 && uint32_t(index) < page->LayerCount()
                                        ? page->LayerAt(uint32_t(index))
                                        : nullptr;
    if (!layer) return false;
    look.shown = layer->Props().IsShown();
    look.locked = layer->Props().IsLocked();
    // Only a stored value of -1 marks the layer as not printed; a layer without the property
    // counts as printed.
    int16_t print = 0;
    look.notPrinted =
        layer->Props().GetMappedPropertyValue(document::PROP_LAYER_SKIP, print) && print == -1;
    // The fill is asked for only when the layer has attribute overrides. Without them, or without
    // a foreground colour in the fill, hasColor is false and look.color is not set.
    const graphics::CInteriorFill* fill = layer->AttrOverrides() ? layer->GetAttr3() : nullptr;
    const graphics::ColorSpec* color = fill ? fill->GetForeColor() : nullptr;
    look.hasColor = color != nullptr;
    if (color) look.color = graphics::ColorToCOLORREF(*color);
    return true;
  };
  const NamedColor& c = kLayerColors[0];
  m_color = graphics::MakeRgbColor(c.r, c.g, c.b);
}

CLayersDialog::~CLayersDialog() {
  // The bitmap is loaded once and kept while the dialog is closed and reopened, so it is released
  // here and not in Close.
  if (m_list.pictures) DeleteObject(m_list.pictures);
  // A window destroyed with its owner never closed: the dialog stops listening here.
  document::ActiveViewContext().RemoveListener(this);
  m_pending.ReleaseListItems();
}

// Without an active drawing view every event is refused, so a query gives 0 as well. With one, a
// query gives 1 without reaching the base class.
int16_t CLayersDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  if (!GetActiveDrawView()) return 0;
  if (code == EVT_QUERY) return 1;
  return dialogs::CQmModelessDialog::HandleEvent(id, code, control, sender);
}

int16_t CLayersDialog::OnInitDialog(HWND focus) {
  // Close puts the saved help context back, so the two calls have to stay paired.
  m_savedHelp = chrome::SwapHelpContext(HELP_LAYERS_DIALOG);
  // OnInitDialog runs again each time the dialog is reopened; the test avoids loading a second
  // bitmap and losing the handle of the first.
  if (!m_list.pictures)
    m_list.pictures = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(kLayerFlagPictures));
  SetDlgItemText(m_hWnd, LAYERDLG_COLOR, kLayerColors[m_colorIndex].name);
  return StartListening(focus);
}

void CLayersDialog::Close(int16_t result) {
  chrome::SetHelpContext(m_savedHelp);
  // A pending move must not outlive the dialog: HasPendingMove would stay true, and a later choice
  // in the ribbon's layer bar would still be treated as a move.
  DiscardPendingMove();
  StopListeningAndClose(result);
}

void CLayersDialog::OnChange(foundation::CStateContext* context) {
  // Runs before the window test, so a change drops the waiting symbols even when the dialog has no
  // window.
  DiscardPendingMove();
  if (!m_hWnd) return;
  ShowIfViewActiveWithLayers(context, m_hWnd);
  CDrawView* view = GetActiveDrawView();
  // Starts at 0 so that the box is cleared when there is no active drawing.
  int16_t editAll = 0;
  if (view && view->position.drawing)
    (void)view->position.drawing->Props().GetProperty(document::kEditAllLayersProperty, editAll);
  CheckDlgButton(m_hWnd, LAYERDLG_EDIT_ALL, editAll ? 1 : 0);
  UpdateLayerControls();
}

// Releases the list's items and clears the button together, so that the button never shows a move
// that is no longer waiting. It may be called without a window.
void CLayersDialog::DiscardPendingMove() {
  m_pending.ReleaseListItems();
  if (m_hWnd) CheckDlgButton(m_hWnd, LAYERDLG_MOVE_SYMBOLS, 0);
}

std::vector<int16_t> CLayersDialog::Highlighted() const {
  return m_hWnd ? HighlightedIndices(GetDlgItem(m_hWnd, LAYERDLG_LIST)) : std::vector<int16_t>{};
}

// Refilling the list wipes its highlighting, so a caller that wants to keep it must read
// Highlighted() first and pass the result in. An empty vector means that the current layer is
// highlighted.
void CLayersDialog::UpdateLayerControls(const std::vector<int16_t>& highlight) {
  if (!m_hWnd) return;
  const document::CPage* page = ActivePage();
  HWND list = GetDlgItem(m_hWnd, LAYERDLG_LIST);
  FillLayerList(list, false, page);
  // Each item knows its layer, which its pictures show.
  const LRESULT items = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < items; ++i) SendMessage(list, LB_SETITEMDATA, WPARAM(i), LPARAM(i));
  FillLayerList(GetDlgItem(m_hWnd, LAYERDLG_CURRENT), true, page);
  const int16_t current = CurrentLayer();
  const std::vector<int16_t> marked = highlight.empty() ? std::vector<int16_t>{current} : highlight;
  for (int16_t index : marked) SendMessage(list, LB_SETSEL, 1, LPARAM(index));
  // CB_SETCURSEL sends no selection-changed notification, so this does not come back through
  // OnEvent as a user's choice.
  SendDlgItemMessage(m_hWnd, LAYERDLG_CURRENT, CB_SETCURSEL, WPARAM(current), 0);
  const document::CLayer* layer = page ? page->LayerAt(uint32_t(current)) : nullptr;
  char size[16];
  // The number shown belongs to the current layer, not to the highlighted ones, and stops at
  // 32767.
  const int16_t symbols = layer ? Count16(layer->Symbols().GetCount()) : 0;
  foundation::FormatText(size, int16_t(sizeof size), "%i", &symbols);
  SetDlgItemText(m_hWnd, LAYERDLG_SIZE, size);
  UpdateButtons();
}

// Decides from the list's present highlighting, so it must run after the list is refilled and each
// time the highlighting changes.
void CLayersDialog::UpdateButtons() {
  if (!m_hWnd) return;
  const std::vector<int16_t> marked = Highlighted();
  const document::CPage* page = ActivePage();
  const int16_t count = page ? Count16(page->LayerCount()) : 0;
  const int16_t current = CurrentLayer();
  const bool currentMarked = std::find(marked.begin(), marked.end(), current) != marked.end();
  const bool one = marked.size() == 1;
  // The current layer can be neither deleted nor locked from here, and the last layer cannot be
  // deleted. With three layers and layer 1 current, highlighting layer 2 enables Delete, Lock and
  // Up, but not Down, because 2 < 2 fails.
  Enable(m_hWnd, LAYERDLG_DELETE, !marked.empty() && !currentMarked && count >= 2);
  Enable(m_hWnd, LAYERDLG_DOWN, one && marked[0] < count - 1);
  Enable(m_hWnd, LAYERDLG_UP, one && marked[0] > 0);
  Enable(m_hWnd, LAYERDLG_LOCK, !marked.empty() && !currentMarked);
  CDrawView* view = GetActiveDrawView();
  // Needs selected symbols and an ordinary page; the master page, -1, is ruled out.
  Enable(m_hWnd, LAYERDLG_MOVE_SYMBOLS, view && view->selection.count > 0 && CurrentPage() >= 0);
  // The name stays blank unless exactly one layer is highlighted, so that several layers never
  // appear to share the name of the first.
  std::string name;
  if (one && page && page->LayerAt(uint32_t(marked[0])))
    (void)document::GetElementName(*page->LayerAt(uint32_t(marked[0])), name);
  SetDlgItemText(m_hWnd, LAYERDLG_NAME, name.c_str());
}

// Applies one flag to all highlighted layers. The highlighting is read once at the start, serves
// both the change and the test for the current layer, and is put back when the list is refilled at
// the end.
void CLayersDialog::ApplyFlags(int16_t operation, int16_t value) {
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (!window || !ActivePage()) return;
  const std::vector<int16_t> marked = Highlighted();
  const int16_t current = CurrentLayer();
  (void)document::SetLayerFlags(marked, operation, value, m_color);
  if (operation == document::LAYERFLAG_HIDE && value &&
      std::find(marked.begin(), marked.end(), current) != marked.end()) {
    // Hiding the current layer asks for another one to be current.
    CHideLayerDialog question;
    (void)question.DoModal(kHideLayerTemplate, this, nullptr);
    // The outcome is judged by the current layer, not by the dialog's result. If layer 1 was
    // current and still is after the question, no replacement was chosen and layer 1 is shown
    // again; if layer 2 is current now, layer 1 stays hidden.
    if (CurrentLayer() == current) {
      (void)document::SetLayerFlags({current}, document::LAYERFLAG_HIDE, 0, m_color);
    }
  }
  (void)SelectLayer(*window, CurrentLayer(), 1, 0);
  UpdateLayerControls(marked);
  InvalidateView(window->View());
}

void CLayersDialog::Rename() {
  const std::vector<int16_t> marked = Highlighted();
  if (marked.empty() || !ActivePage()) return;
  // The name field is read before anything is refilled, since UpdateButtons overwrites it. The old
  // names are then collected for the undo record before RenameLayers replaces them; all
  // highlighted layers receive the same name.
  const std::string name = ItemText(m_hWnd, LAYERDLG_NAME);
  (void)document::RecordLayerName(document::CollectLayerNames(marked), name);
  (void)document::RenameLayers(marked, name);
  RefreshPageLayerControls(marked);
}

// Only collects the selected symbols from every layer they lie on; no symbol changes layer until
// MovePendingSymbols runs. An earlier collection is dropped first, so two presses do not add up.
void CLayersDialog::StartMove() {
  DiscardPendingMove();
  CDrawView* view = GetActiveDrawView();
  if (!view || view->selection.count <= 0) return;
  for (const auto& [layer, entry] : view->selection.layerMap) {
    if (!entry) continue;
    for (auto* node = entry->symbols.GetHeadPosition(); node;
         node = document::SymbolList::Next(node))
      (void)m_pending.InsertSharedInList(nullptr, document::SymbolList::GetAt(node));
  }
  // DiscardPendingMove cleared the button above, so it is set again only if something was
  // collected. With nothing selected it springs back.
  if (m_pending.GetCount()) CheckDlgButton(m_hWnd, LAYERDLG_MOVE_SYMBOLS, 1);
}

int16_t CLayersDialog::OnEvent(uint16_t id, uint16_t code) {
  if (code == EVT_QUERY) return 1;
  if (id == kHelpButton)
    return dialogs::GetHelpButtonCommand()->HandleEvent(id, code, nullptr, this);
  // Help and closing are handled before the test for a window and page, so both work when no
  // document is open.
  if (id == IDCANCEL && code == EVT_EXECUTE) {
    Close(IDCANCEL);
    return 1;
  }
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (!window || !ActivePage()) return 0;
  switch (id) {
    case LAYERDLG_LIST:
      if (code == kSelectionChanged) UpdateButtons();
      if (code == kDoubleClicked) {
        const std::vector<int16_t> marked = Highlighted();
        // With several layers highlighted, the first one returned by the list becomes current. The
        // refill that follows then reduces the highlighting to the current layer.
        if (!marked.empty()) ChooseLayer(marked[0]);
        UpdateLayerControls();
      }
      return 1;
    case LAYERDLG_CURRENT:
      if (code == kSelectionChanged) {
        const LRESULT chosen = SendDlgItemMessage(m_hWnd, LAYERDLG_CURRENT, CB_GETCURSEL, 0, 0);
        if (chosen >= 0) ChooseLayer(int16_t(chosen));
        // Refreshes even when the choice was not carried out, so that the drop-down list returns
        // to the layer that really is current.
        RefreshPageLayerControls();
      }
      return 1;
    default:
      break;
  }
  if (code != EVT_EXECUTE) return 0;
  switch (id) {
    case LAYERDLG_ADD:
      AddLayerWithUndo();
      return 1;
    case LAYERDLG_DELETE: {
      const std::vector<int16_t> marked = Highlighted();
      if (!marked.empty()) (void)document::DeleteLayerWithUndo(marked, CurrentLayer());
      return 1;
    }
    case LAYERDLG_UP:
    case LAYERDLG_DOWN: {
      const std::vector<int16_t> marked = Highlighted();
      // Checked again although the buttons are disabled for other counts. The second argument is 1
      // for Up and 0 for Down.
      if (marked.size() == 1)
        (void)document::MoveLayerWithUndo(marked[0], id == LAYERDLG_UP ? 1 : 0);
      return 1;
    }
    case LAYERDLG_HIDE:
      ApplyFlags(document::LAYERFLAG_HIDE, 1);
      return 1;
    case LAYERDLG_SHOW:
      ApplyFlags(document::LAYERFLAG_HIDE, 0);
      return 1;
    case LAYERDLG_LOCK:
      ApplyFlags(document::LAYERFLAG_LOCK, 1);
      return 1;
    case LAYERDLG_UNLOCK:
      ApplyFlags(document::LAYERFLAG_LOCK, 0);
      return 1;
    case LAYERDLG_SINGLE_COLOR:
      ApplyFlags(document::LAYERFLAG_COLOR, 1);
      return 1;
    case LAYERDLG_MULTICOLOR:
      ApplyFlags(document::LAYERFLAG_COLOR, 0);
      return 1;
    // LAYERFLAG_PRINT takes 1 for a layer that prints, the opposite sense to LAYERFLAG_HIDE, where
    // 1 takes the layer out of view.
    case LAYERDLG_NO_PRINT:
      ApplyFlags(document::LAYERFLAG_PRINT, 0);
      return 1;
    case LAYERDLG_PRINT:
      ApplyFlags(document::LAYERFLAG_PRINT, 1);
      return 1;
    // Windows sends IDOK when Enter is pressed in a dialog without another default button, so
    // Enter renames here and leaves the dialog open.
    case LAYERDLG_SET_NAME:
    case IDOK:
      Rename();
      return 1;
    case LAYERDLG_MOVE_SYMBOLS: {
      const bool pressed = IsDlgButtonChecked(m_hWnd, LAYERDLG_MOVE_SYMBOLS) != 0;
      if (pressed) {
        StartMove();
      } else {
        DiscardPendingMove();
      }
      return 1;
    }
    case LAYERDLG_EDIT_ALL: {
      document::CDrawing* drawing = window->View().position.drawing;
      const int16_t checked = IsDlgButtonChecked(m_hWnd, LAYERDLG_EDIT_ALL) ? 1 : 0;
      int16_t stored = 0;
      (void)drawing->Props().GetProperty(document::kEditAllLayersProperty, stored);
      // Both values are compared as yes or no, since the stored number need not be 1. A stored -1
      // and a checked box agree, so nothing is written and the layer is not selected again.
      if ((stored != 0) != (checked != 0)) {
        (void)drawing->Props().StorePropertyNumber(document::kEditAllLayersProperty, checked);
        (void)SelectLayer(*window, CurrentLayer(), 1, 0);
      }
      return 1;
    }
    case LAYERDLG_COLOR: {
      // Steps to the next colour and wraps: with six entries, index 5 gives (5 + 1) % 6 = 0.
      // Layers are not touched here; the new colour goes along with the next ApplyFlags call.
      m_colorIndex = int16_t((m_colorIndex + 1) % int16_t(std::size(kLayerColors)));
      const NamedColor& c = kLayerColors[m_colorIndex];
      m_color = graphics::MakeRgbColor(c.r, c.g, c.b);
      SetDlgItemText(m_hWnd, LAYERDLG_COLOR, c.name);
      return 1;
    }
    default:
      return 0;
  }
}

// --- Hide-current-layer question ---------------------------------------------------------

CHideLayerDialog::CHideLayerDialog()
    : dialogs::CQmModalDialog(kHideLayerTemplate, &m_map[1], 0x22, 0) {
  // No control has an entry of its own, so the map is only its end entry, with m_events as the
  // target.
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_events;
}

int16_t CHideLayerDialog::OnInitDialog(HWND focus) {
  HWND list = GetDlgItem(m_hWnd, HIDEDLG_LIST);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  m_choices.clear();
  if (const document::CPage* page = ActivePage()) {
    const int16_t current = CurrentLayer();
    for (int16_t i = 0; i < Count16(page->LayerCount()); ++i) {
      const document::CLayer* layer = page->LayerAt(uint32_t(i));
      if (i == current || !layer || !layer->Props().IsShown()) continue;
      // Rows and layer indices differ here because layers are skipped, so m_choices translates
      // between them. With layers 0 to 3, layer 1 current and layer 2 hidden, rows 0 and 1 stand
      // for layers 0 and 3. Both lists must grow together.
      m_choices.push_back(i);
      SendMessage(list, CB_ADDSTRING, 0, LPARAM(document::FormatLayerItem(*page, i).c_str()));
    }
  }
  // When no other layer is shown the list is empty and this call selects nothing; OK then closes
  // the question without a choice.
  SendMessage(list, CB_SETCURSEL, 0, 0);
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

int16_t CHideLayerDialog::OnEvent(uint16_t id, uint16_t code) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  switch (id) {
    case IDOK: {
      const LRESULT chosen = SendDlgItemMessage(m_hWnd, HIDEDLG_LIST, CB_GETCURSEL, 0, 0);
      // Reading the index through m_choices is required, as the row number is not a layer index.
      // ChooseLayer makes the choice current, which is what ApplyFlags looks for after the
      // question.
      if (chosen >= 0 && size_t(chosen) < m_choices.size()) ChooseLayer(m_choices[size_t(chosen)]);
      EndDialog(IDOK);
      return 1;
    }
    // The added layer is selected by AddLayerWithUndo, so it replaces the layer being hidden just
    // as a choice from the list would.
    case HIDEDLG_ADD:
      AddLayerWithUndo();
      EndDialog(IDOK);
      return 1;
    case kHelpButton:
      return dialogs::GetHelpButtonCommand()->HandleEvent(id, code, nullptr, this);
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

// --- Pages dialog ------------------------------------------------------------------------

CPagesDialog::CPagesDialog() : dialogs::CQmModelessDialog(kPagesTemplate, &m_map[1]) {
  // The map is wired as in the Layers dialog: an entry for the list, then an end entry that
  // carries m_events as target for the rest.
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEntry(PAGEDLG_LIST, &m_list, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2])->target = &m_events;
  m_list.currentIndex = [] { return int32_t(CurrentPage()); };
  m_list.otherEvents = [this](uint16_t id, uint16_t code) { return OnEvent(id, code); };
}

CPagesDialog::~CPagesDialog() {
  // Covers a dialog that is destroyed without Close having run, which would otherwise leave the
  // view context with a dead listener.
  document::ActiveViewContext().RemoveListener(this);
}

int16_t CPagesDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                  framework::CEventRouter* sender) {
  if (!GetActiveDrawView()) return 0;
  if (code == EVT_QUERY) return 1;
  return dialogs::CQmModelessDialog::HandleEvent(id, code, control, sender);
}

int16_t CPagesDialog::OnInitDialog(HWND focus) {
  m_savedHelp = chrome::SwapHelpContext(HELP_PAGES_DIALOG);
  return StartListening(focus);
}

void CPagesDialog::Close(int16_t result) {
  chrome::SetHelpContext(m_savedHelp);
  StopListeningAndClose(result);
}

void CPagesDialog::OnChange(foundation::CStateContext* context) {
  // Without a window this step is skipped, and UpdatePageControls returns at once by its own test.
  if (m_hWnd) ShowIfViewActiveWithLayers(context, m_hWnd);
  UpdatePageControls();
}

// Turns a row into a page: row 0 gives -1, the master page, and row 3 gives page 2. No
// highlighting gives -2, since -1 already has a meaning.
int16_t CPagesDialog::HighlightedPage() const {
  if (!m_hWnd) return -2;
  const LRESULT at = SendDlgItemMessage(m_hWnd, PAGEDLG_LIST, LB_GETCURSEL, 0, 0);
  return at < 0 ? int16_t(-2) : int16_t(at - 1);
}

void CPagesDialog::UpdatePageControls(int16_t highlight) {
  if (!m_hWnd) return;
  HWND list = GetDlgItem(m_hWnd, PAGEDLG_LIST);
  FillPageList(list, false);
  // The value -2 stands for no wish and falls back to the current page; -1 is a real request for
  // the master page.
  const int16_t page = highlight == -2 ? CurrentPage() : highlight;
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  // Each item knows its page (the master page first, -1).
  for (LRESULT i = 0; i < count; ++i) SendMessage(list, LB_SETITEMDATA, WPARAM(i), LPARAM(i - 1));
  // Limits the row to the last one. With three pages there are four rows, so a highlight of 3 asks
  // for row 4 and gets row 3, page 2. An empty list gives -1, which clears the selection.
  SendMessage(list, LB_SETCURSEL, WPARAM(std::min<LRESULT>(page + 1, count - 1)), 0);
  UpdateButtons();
}

void CPagesDialog::UpdateButtons() {
  if (!m_hWnd) return;
  const int16_t marked = HighlightedPage();
  CDrawView* view = GetActiveDrawView();
  const document::CPageListPart* pages =
      view && view->position.drawing
          ? document::FindPageList(*view->position.drawing, document::PAGELIST_PAGES)
          : nullptr;
  const int16_t count = pages ? Count16(pages->PageCount()) : 0;
  // The master page can be neither deleted nor renamed here, hence the tests for marked >= 0.
  // Deleting also needs a page other than the current one and at least two ordinary pages.
  Enable(m_hWnd, PAGEDLG_DELETE, marked >= 0 && marked != CurrentPage() && count > 1);
  Enable(m_hWnd, PAGEDLG_NAME, marked >= 0);
  Enable(m_hWnd, PAGEDLG_SET_NAME, marked >= 0);
  std::string name;
  if (marked >= 0 && pages && pages->PageAt(uint32_t(marked)))
    (void)document::GetElementName(*pages->PageAt(uint32_t(marked)), name);
  SetDlgItemText(m_hWnd, PAGEDLG_NAME, name.c_str());
}

int16_t CPagesDialog::OnEvent(uint16_t id, uint16_t code) {
  if (code == EVT_QUERY) return 1;
  if (id == kHelpButton)
    return dialogs::GetHelpButtonCommand()->HandleEvent(id, code, nullptr, this);
  if (id == IDCANCEL && code == EVT_EXECUTE) {
    Close(IDCANCEL);
    return 1;
  }
  if (!ActiveDocumentWindow()) return 0;
  if (id == PAGEDLG_LIST) {
    if (code == kSelectionChanged) UpdateButtons();
    if (code == kDoubleClicked) {
      const int16_t marked = HighlightedPage();
      // The master page is accepted here, unlike for deleting and naming; only -2, no
      // highlighting, is turned away.
      if (marked >= -1) ChoosePage(marked);
      RefreshPageLayerControls();
    }
    return 1;
  }
  if (code != EVT_EXECUTE) return 0;
  switch (id) {
    case PAGEDLG_ADD:
      AddPageWithUndo();
      return 1;
    case PAGEDLG_DELETE: {
      const int16_t marked = HighlightedPage();
      const int16_t current = CurrentPage();
      if (marked >= 0 && marked != current && document::RecordPageDeletion(current, marked)) {
        RefreshPageLayerControls();
        UpdatePageControls(std::min<int16_t>(marked, int16_t(CurrentPage() + 0x7FFF)));
      }
      return 1;
    }
    case PAGEDLG_SET_NAME:
    case IDOK: {
      const int16_t marked = HighlightedPage();
      CDrawView* view = GetActiveDrawView();
      document::CPageListPart* pages =
          view && view->position.drawing
              ? document::FindPageList(*view->position.drawing, document::PAGELIST_PAGES)
              : nullptr;
      document::CPage* page = pages && marked >= 0 ? pages->PageAt(uint32_t(marked)) : nullptr;
      if (!page) return 1;
      const std::string name = ItemText(m_hWnd, PAGEDLG_NAME);
      (void)document::RecordPageName(marked, name);
      // The undo record is written first, while the page still bears its old name; it is given
      // only the index and the new name.
      document::SetElementName(*page, &name);
      RefreshPageLayerControls();
      // The refresh above puts the highlight back on the current page, so a second update returns
      // it to the page just renamed.
      UpdatePageControls(marked);
      return 1;
    }
    default:
      return 0;
  }
}

// --- Bars --------------------------------------------------------------------------------

CPageLayerBar::CPageLayerBar(uint16_t templateId, uint16_t containerId, bool layers)
    : dialogs::CQmDialog(templateId, &m_map[1], 0), m_containerId(containerId), m_layers(layers) {
  // One class serves both bars: m_layers decides in Refill and OnEvent which list is meant and
  // whether rows need the page offset.
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_events;
}

int16_t CPageLayerBar::Create(CWnd& ribbon) {
  // A bar that already has its window counts as created, so repeated calls are harmless.
  if (m_hWnd) return 1;
  return dialogs::QmCreateSubDialogForWnd(&ribbon, m_containerId, MAKEINTRESOURCE(m_templateId),
                                          nullptr, 0, this);
}

int16_t CPageLayerBar::OnInitDialog(HWND focus) {
  Refill();
  return dialogs::CQmDialog::OnInitDialog(focus);
}

void CPageLayerBar::Refill() {
  if (!m_hWnd) return;
  if (m_layers) {
    HWND list = GetDlgItem(m_hWnd, LAYERBAR_LIST);
    FillLayerList(list, true, ActivePage());
    SendMessage(list, CB_SETCURSEL, WPARAM(CurrentLayer()), 0);
  } else {
    HWND list = GetDlgItem(m_hWnd, PAGEBAR_LIST);
    FillPageList(list, true);
    // The master page takes row 0, so page 2 is selected as row 3. OnEvent subtracts the one
    // again.
    SendMessage(list, CB_SETCURSEL, WPARAM(CurrentPage() + 1), 0);
  }
}

int16_t CPageLayerBar::OnEvent(uint16_t id, uint16_t code) {
  // Queries are answered before the window test and depend only on an active drawing view,
  // whichever control is asked about.
  if (code == EVT_QUERY) return GetActiveDrawView() ? 1 : 0;
  if (!ActiveDocumentWindow()) return 0;
  const uint16_t listId = m_layers ? LAYERBAR_LIST : PAGEBAR_LIST;
  if (id == listId) {
    if (code != kSelectionChanged) return 0;
    const LRESULT chosen = SendDlgItemMessage(m_hWnd, listId, CB_GETCURSEL, 0, 0);
    if (chosen < 0) return 1;
    if (m_layers) {
      ChooseLayer(int16_t(chosen));
    } else {
      ChoosePage(int16_t(chosen - 1));
    }
    // Runs whether or not the choice succeeded, so the bar returns to the real current item and
    // open dialogs follow along.
    RefreshPageLayerControls();
    return 1;
  }
  if (code != EVT_EXECUTE) return 0;
  switch (id) {
    case BAR_ADD:
      if (m_layers) {
        AddLayerWithUndo();
      } else {
        AddPageWithUndo();
      }
      return 1;
    case kLayersCommand:
    case kPagesCommand:
      return PageLayerDialogCommand(id, code);
    default:
      return 0;
  }
}

int16_t CPageNavigationButtons::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                            framework::CEventRouter*) {
  CMDIChildFrame* window = ActiveDocumentWindow();
  return window ? HandleNavigationCommand(*window, id, code) : 0;
}

CPageManagerRibbon::CPageManagerRibbon()
    : CRibbonBody(RIBBONTPL_PAGE_MANAGER, RIBBON_PAGE_MANAGER, 0) {
  AddMember(kShowPrefsButton, &m_showPrefs, false);
  // The four commands share one handler, which tells them apart by the id it passes to
  // HandleNavigationCommand.
  for (uint16_t id : {CMD_FIRST_PAGE, CMD_PREVIOUS_PAGE, CMD_NEXT_PAGE, CMD_LAST_PAGE})
    AddMember(id, &m_navigation, false);
}

int16_t CPageManagerRibbon::OnInitDialog(HWND focus) {
  const int16_t result = CRibbonBody::OnInitDialog(focus);
  (void)m_pageBar.Create(*this);
  (void)m_layerBar.Create(*this);
  dialogs::RelayoutWindow(m_hWnd);
  (void)m_sorterRibbon.OpenRibbon();
  return result;
}

void CPageManagerRibbon::LeaveRibbonArea() {
  // The sorter ribbon opened in OnInitDialog is closed before this ribbon leaves its area.
  m_sorterRibbon.CloseRibbon();
  CRibbonBody::LeaveRibbonArea();
}

// --- The host and the commands -----------------------------------------------------------

int16_t CAppPageLayerHost::GoToPage(int16_t index, int16_t force) {
  CMDIChildFrame* window = ActiveDocumentWindow();
  return window ? app::GoToPage(*window, index, force) : 0;
}

int16_t CAppPageLayerHost::SelectLayer(int16_t index, int16_t force) {
  CMDIChildFrame* window = ActiveDocumentWindow();
  return window ? app::SelectLayer(*window, index, force, 0) : 0;
}

int16_t CAppPageLayerHost::ActivePageIndex() {
  return CurrentPage();
}

void CAppPageLayerHost::RefreshPageLayerControls(const std::vector<int16_t>& highlight) {
  // The app:: prefix is essential: the plain name would find this method first and call itself
  // without end.
  app::RefreshPageLayerControls(highlight);
}

void CAppPageLayerHost::InvalidateActiveView() {
  if (CDrawView* view = GetActiveDrawView()) InvalidateView(*view);
}

void CAppPageLayerHost::PageAdded(int16_t index) {
  if (showmedia::CShowDocument* show = showmedia::ActiveShowDocument())
    showmedia::OnShowPageInserted(index, *show);
}

// The show is told first and receives a pointer to the page, so the page must still exist during
// this call. Then every view of the active document gets the chance to follow the removal.
void CAppPageLayerHost::PageRemoved(int16_t index, document::CPage& page) {
  if (showmedia::CShowDocument* show = showmedia::ActiveShowDocument())
    showmedia::OnShowPageDeleted(*show, index, &page);
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (!window || !window->Document()) return;
  ForEachView(
      *window->Document(),
      [](CMDIChildFrame& w, int16_t, intptr_t removed, intptr_t) {
        return FollowPageRemoval(w, int16_t(removed));
      },
      index, 0);
}

void RefreshPageLayerBars() {
  if (CPageManagerRibbon* ribbon = GetPageManagerRibbon()) {
    ribbon->PageBar().Refill();
    ribbon->LayerBar().Refill();
    ribbon->FollowPage();
  }
}

int16_t ShowIfViewActiveWithLayers(foundation::CStateContext* sender, HWND window) {
  // Only the active view context itself counts, compared by address; notices from other contexts
  // leave the window as it is.
  if (sender != &document::ActiveViewContext()) return 0;
  return dialogs::ShowIfViewActive(window, &RefreshPageLayerBars);
}

// The highlight holds layer indices, so the pages dialog is refreshed without it. Dialogs that are
// not constructed or not open are passed over, but the ribbon bars are refilled in any case.
void RefreshPageLayerControls(const std::vector<int16_t>& highlight) {
  if (Kept().layers && Kept().layers->IsOpen()) Kept().layers->UpdateLayerControls(highlight);
  if (Kept().pages && Kept().pages->IsOpen()) Kept().pages->UpdatePageControls();
  RefreshPageLayerBars();
}

// Gives 0 for other ids and while the dialogs do not exist. Otherwise the dialog's own HandleEvent
// decides, including its refusal when no drawing view is active.
int16_t PageLayerDialogCommand(uint16_t id, uint16_t code) {
  dialogs::CQmModelessDialog* dialog = nullptr;
  if (id == kLayersCommand) dialog = Kept().layers;
  if (id == kPagesCommand) dialog = Kept().pages;
  if (!dialog) return 0;
  return dialog->HandleEvent(id, code, nullptr, nullptr);
}

// Moves the waiting symbols into layer target as one undo step. It returns 0 and keeps the list
// when nothing is waiting, or when the target is missing or locked. The old index is only needed
// for the record of the layer selection.
int16_t MovePendingSymbols(CMDIChildFrame& window, int16_t target, int16_t old) {
  if (!Kept().layers || !Kept().layers->HasPendingMove()) return 0;
  CDrawView& view = window.View();
  document::CPage* page = view.position.page;
  document::CLayer* layer = page && target >= 0 ? page->LayerAt(uint32_t(target)) : nullptr;
  if (!layer || layer->Props().IsLocked()) return 0;
  document::CUndoManager* history = document::GetActiveHistory();
  // The group makes one undo take back all symbol moves and the layer change together. No return
  // lies between here and EndUndoGroup, and it should stay that way.
  if (history) (void)history->BeginUndoGroup();
  // The marks are suspended while the selection that they show is still intact; only then is it
  // cleared. The returned value has to go back to ResumeMarks.
  document::CSelection* marks = view.SuspendMarks(&view.selection, 1);
  view.selection.Clear();
  document::SymbolList& pending = Kept().layers->PendingMove();
  document::SymbolList& into = layer->Symbols();
  for (auto* node = pending.GetHeadPosition(); node; node = document::SymbolList::Next(node)) {
    const document::CSymbol* symbol = document::SymbolList::GetAt(node);
    // The waiting list does not say which layer a symbol came from, so the page's layers are
    // searched. The target is skipped, so a symbol already there keeps its place and gets no
    // record.
    for (uint32_t i = 0; i < page->LayerCount(); ++i) {
      document::CLayer* from = page->LayerAt(i);
      if (!from || from == layer) continue;
      document::SymbolList& list = from->Symbols();
      auto* at = list.Find(symbol);
      if (!at) continue;
      // Must be read before the symbol is removed, as undo needs its old position.
      const int32_t index = list.IndexOf(at);
      if (history)
        (void)history->AddRecord(
            document::CUndoListPos(0, &list, index, document::UNDO_SYMBOL_MOVE));
      (void)into.InsertSharedInList(nullptr, symbol);
      list.RemoveAt(at);
      // The second record names the symbol's new place after the insertion: a target that held 5
      // symbols now has 6, so the index is 5. The first argument is 0 for the list left and 1 for
      // the list joined.
      if (history)
        (void)history->AddRecord(document::CUndoListPos(1, &into, int32_t(into.GetCount()) - 1,
                                                        document::UNDO_SYMBOL_MOVE));
      // Leaves the search once the symbol has been moved; the node in at is gone from its list by
      // now.
      break;
    }
  }
  (void)document::RecordLayerSelection(target, old);
  view.ResumeMarks(marks, 1);
  if (history) (void)history->EndUndoGroup();
  // Only now may the waiting list be emptied, because the loop above walks it. This also clears
  // the dialog's move button.
  Kept().layers->DiscardPendingMove();
  InvalidateView(view);
  return 1;
}

int16_t CPageLayerButton::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (code != EVT_EXECUTE && code != EVT_QUERY) return 0;
  return PageLayerDialogCommand(id, code);
}

CLayersDialog* GetLayersDialog() {
  return Kept().layers;
}

CPagesDialog* GetPagesDialog() {
  return Kept().pages;
}

void ConstructPageLayerDialogs() {
  Kept().layers = &Kept().layersObject.Construct();
  Kept().pages = &Kept().pagesObject.Construct();
  // The host is announced last, when both dialogs that its refresh calls reach already exist.
  document::SetPageLayerHost(&Kept().host.Construct());
}

void DestroyPageLayerDialogs() {
  // The host is withdrawn before anything is destroyed, and the dialog pointers are cleared before
  // their objects go, so a refresh during the teardown finds null instead of a half-destroyed
  // dialog.
  document::SetPageLayerHost(nullptr);
  Kept().layers = nullptr;
  Kept().pages = nullptr;
  Kept().pagesObject.Destroy();
  Kept().layersObject.Destroy();
  Kept().host.Destroy();
}

// Adds to out without clearing it. The result counts the highlighted rows, not the names added:
// with three layers and rows 1 and 7 highlighted, out receives layer 1 and the result is 2.
int16_t CollectSelectedLayerNames(HWND list, const document::CPage* page,
                                  std::map<int16_t, std::string>& out) {
  const std::vector<int16_t> items = HighlightedIndices(list);
  for (int16_t index : items) {
    if (!page || index < 0 || uint32_t(index) >= page->LayerCount()) continue;
    std::string name;
    (void)document::GetElementName(*page->LayerAt(uint32_t(index)), name);
    out[index] = name;
  }
  return int16_t(items.size());
}

// Works like CollectSelectedLayerNames, but hands out pointers to the page's own layers, which are
// good only while the page keeps those layers.
int16_t CollectSelectedLayers(HWND list, document::CPage* page,
                              std::map<int16_t, document::CLayer*>& out) {
  const std::vector<int16_t> items = HighlightedIndices(list);
  for (int16_t index : items)
    if (page && index >= 0 && uint32_t(index) < page->LayerCount())
      out[index] = page->LayerAt(uint32_t(index));
  return int16_t(items.size());
}

}  // namespace app
