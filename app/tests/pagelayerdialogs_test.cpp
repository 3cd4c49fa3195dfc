// The Layers and Pages dialogs and the page and layer bars in the started program: opened
// from the document window's buttons and the Page Manager ribbon, each change one undo step
// that the Edit menu's Undo takes back.
#include "app/pagelayerdialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/pagenavigation.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Runs an action on the active window once a modal loop has shown it (a timer of a window of
// its own looks for it).
class CWhenModalShows {
 public:
  explicit CWhenModalShows(std::function<void(HWND)> action) : m_action(std::move(action)) {
    // A function-local static is set up once in the process, so the class isn't registered again
    // by later objects.
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = &Proc;
      wc.lpszClassName = "PageLayerModalLook";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    m_window =
        CreateWindow("PageLayerModalLook", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // Proc reaches the object through this one slot, so only one such object may be alive at a
    // time.
    Current() = this;
    // With no timer procedure the ticks arrive as WM_TIMER messages at Proc. The modal loop hands
    // them out, and so the action runs while the click that opened the dialog has not yet
    // returned.
    SetTimer(m_window, 1, 10, nullptr);
  }
  // The slot is cleared first, so a tick handled after that finds no object and does nothing.
  ~CWhenModalShows() {
    Current() = nullptr;
    KillTimer(m_window, 1);
    DestroyWindow(m_window);
  }
  bool Done() const { return m_done; }

 private:
  static CWhenModalShows*& Current() {
    static CWhenModalShows* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message != WM_TIMER) return DefWindowProc(hwnd, message, wp, lp);
    CWhenModalShows* self = Current();
    if (!self || self->m_done) return 0;
    HWND shown = GetActiveWindow();
    // The question is known by its two controls, and the Layers dialog, which may be active
    // itself, is ruled out by its handle. That needs GetLayersDialog() to answer an object, so a
    // test opens the Layers dialog before it uses this class.
    if (shown && shown != GetLayersDialog()->m_hWnd && GetDlgItem(shown, HIDEDLG_ADD) &&
        GetDlgItem(shown, HIDEDLG_LIST) && IsWindowVisible(shown)) {
      // Set before the action runs: should the action let messages through, another tick must not
      // start it a second time.
      self->m_done = true;
      KillTimer(hwnd, 1);
      self->m_action(shown);
    } else if (++self->m_tries >= 300) {
      // Gives up after 300 ticks at 10 ms, three seconds at the earliest. Done() then stays false
      // and the test's check fails.
      KillTimer(hwnd, 1);
    }
    return 0;
  }

  std::function<void(HWND)> m_action;
  HWND m_window = 0;
  bool m_done = false;
  int m_tries = 0;
};

constexpr uint16_t kUndo = 512;
constexpr uint16_t kRedo = 513;

// Gives each test the started program with one new drawing, and keeps borrowed pointers to its
// window and view. Tests act through Click, ClickItem and Command as a user would, then compare
// what the dialogs list (Items) with what the document holds (Page, Names, Steps).
class PageLayerDialogsTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    // A fatal failure in the base class leaves only that function, so it must be asked for here
    // before the frame is used.
    if (HasFatalFailure()) return;
    SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
    SettleForTests();
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    window = DocumentWindowList().front();
    view = &window->View();
  }
  void TearDown() override {
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }
  // A missing or disabled button fails the test here, where a click on it would just have no
  // effect. The assertions end this helper only; the test itself goes on.
  void Click(HWND button) {
    ASSERT_TRUE(IsWindow(button));
    ASSERT_TRUE(IsWindowEnabled(button));
    testkit::ClickClient(button, 5, 5);
    PumpThroughTheApplicationForTests();
  }
  // The handle is looked up at each call, because closing the dialog destroys its window while the
  // dialog object remains.
  HWND Layers(uint16_t id) const { return GetDlgItem(GetLayersDialog()->m_hWnd, id); }
  HWND Pages(uint16_t id) const { return GetDlgItem(GetPagesDialog()->m_hWnd, id); }
  // Clicks the list's item, as a user picks one item.
  void ClickItem(HWND list, int index) {
    // The rectangle is in the list's client coordinates, as ClickClient takes them. The point lies
    // just inside the item's top left corner.
    RECT item{};
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&item)), LB_ERR);
    testkit::ClickClient(list, item.left + 4, item.top + 2);
    PumpThroughTheApplicationForTests();
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, 0);
    SettleForTests();
  }
  // Goes through the view's position each time, so after an undo or a change of page it answers
  // the page shown then.
  document::CPage& Page() { return *view->position.page; }
  // A layer without a name of its own keeps the preset "-". With only the first of two layers
  // named, the result is "Ink;-;", while the dialog lists the second as "2 - Layer 2".
  std::string Names() {
    std::string out;
    for (uint32_t i = 0; i < Page().LayerCount(); ++i) {
      std::string name = "-";
      (void)document::GetElementName(*Page().LayerAt(i), name);
      out += name + ";";
    }
    return out;
  }
  std::vector<std::string> Items(HWND list) {
    std::vector<std::string> out;
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[128] = {};
      // LB_GETTEXT is given no buffer size, so an item's text must stay under 128 characters.
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      out.push_back(text);
    }
    return out;
  }
  // Tests take this before and after a change; one undo step makes the difference 1.
  uint32_t Steps() { return document::GetActiveHistory()->RecordCount(); }
  void Shot(HWND dialog, const std::string& reference) {
    RECT shown;
    GetWindowRect(dialog, &shown);
    // The comparison answers a text, empty when the picture matches its reference.
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(shown), reference), "");
  }

  CMDIChildFrame* window = nullptr;
  CDrawView* view = nullptr;
};

// The page has layers 0 to 2 and the list has rows 0 to 3, so row 3 lies past the last layer. The
// count returned is that of highlighted rows and can exceed the entries collected: rows 1 and 3
// give 2, but only layer 1 is in the map.
TEST(SelectedLayers, TheHighlightedRowsOfAMultipleListGiveTheirLayersAndNames) {
  document::CPage page;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(page.AppendLayer(std::make_unique<document::CLayer>()));
  const std::string named = "Ink";
  document::SetElementName(*page.LayerAt(2), &named);
  struct Case {
    uint32_t style;
    std::vector<int> highlighted;
    int16_t count;
  };
  const Case cases[] = {
      {LBS_MULTIPLESEL, {0, 2}, 2},
      {LBS_MULTIPLESEL, {}, 0},
      {LBS_MULTIPLESEL, {1, 3}, 2},  // row 3 has no layer: counted, not collected
      {0, {1}, 0},                   // a single-selection box tells nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND list = CreateWindow("listbox", "", WS_CHILD | c.style, 0, 0, 100, 100, GetDesktopWindow(),
                             0, 0, nullptr);
    ASSERT_TRUE(list);
    for (int i = 0; i < 4; ++i) SendMessage(list, LB_ADDSTRING, 0, LPARAM("row"));
    // The two messages take the row in different places. LB_SETSEL wants the on flag first and the
    // row second, LB_SETCURSEL the row first.
    for (int row : c.highlighted)
      SendMessage(list, c.style ? LB_SETSEL : LB_SETCURSEL, c.style ? 1 : WPARAM(row), LPARAM(row));
    std::map<int16_t, document::CLayer*> layers;
    std::map<int16_t, std::string> names;
    EXPECT_EQ(CollectSelectedLayers(list, &page, layers), c.count);
    EXPECT_EQ(CollectSelectedLayerNames(list, &page, names), c.count);
    for (int row : c.highlighted) {
      if (!c.style || row >= 3) {
        // Asked with count, because operator[] would add the very entry that must be missing.
        EXPECT_EQ(layers.count(int16_t(row)), 0u) << row;
        continue;
      }
      EXPECT_EQ(layers[int16_t(row)], page.LayerAt(uint32_t(row)));
      EXPECT_EQ(names[int16_t(row)], row == 2 ? named : "");
    }
    DestroyWindow(list);
  }
}

TEST_F(PageLayerDialogsTest, TheLayersDialogAddsRenamesMovesAndDeletesEachAsOneUndoStep) {
  ASSERT_EQ(Page().LayerCount(), 1u);
  Click(GetDlgItem(window->m_hWnd, DOCITEM_LAYERS));
  ASSERT_NE(GetLayersDialog(), nullptr);
  ASSERT_TRUE(IsWindow(GetLayersDialog()->m_hWnd));
  Shot(GetLayersDialog()->m_hWnd, INKSTRA_TEST_DATA + "/layers/layersdialog.png");
  // One layer: it cannot be deleted.
  EXPECT_FALSE(IsWindowEnabled(Layers(LAYERDLG_DELETE)));
  EXPECT_EQ(Items(Layers(LAYERDLG_LIST)), (std::vector<std::string>{"1 - Layer 1"}));

  // Add: a second layer, current; Undo takes it out, Redo puts it back.
  const uint32_t before = Steps();
  Click(Layers(LAYERDLG_ADD));
  EXPECT_EQ(Page().LayerCount(), 2u);
  EXPECT_EQ(Page().CurrentLayer(), 1);
  EXPECT_EQ(Steps(), before + 1);
  Command(kUndo);
  EXPECT_EQ(Page().LayerCount(), 1u);
  EXPECT_EQ(Page().CurrentLayer(), 0);
  Command(kRedo);
  EXPECT_EQ(Page().LayerCount(), 2u);
  EXPECT_EQ(Page().CurrentLayer(), 1);
  EXPECT_EQ(Items(Layers(LAYERDLG_LIST)), (std::vector<std::string>{"1 - Layer 1", "2 - Layer 2"}));

  // Rename the first layer.
  ClickItem(Layers(LAYERDLG_LIST), 0);
  // The text is put straight into the name field; the button clicked next applies it to the
  // highlighted layer.
  SetWindowText(Layers(LAYERDLG_NAME), "Ink");
  Click(Layers(LAYERDLG_SET_NAME));
  EXPECT_EQ(Names(), "Ink;-;");
  EXPECT_EQ(Items(Layers(LAYERDLG_LIST))[0], "1 - Ink");
  Command(kUndo);
  EXPECT_EQ(Names(), "-;-;");
  Command(kRedo);
  EXPECT_EQ(Names(), "Ink;-;");

  // Move it down: the current layer follows the other one to index 0.
  ClickItem(Layers(LAYERDLG_LIST), 0);
  // The highlighted layer is already the first, so it cannot move up.
  EXPECT_FALSE(IsWindowEnabled(Layers(LAYERDLG_UP)));
  Click(Layers(LAYERDLG_DOWN));
  EXPECT_EQ(Names(), "-;Ink;");
  EXPECT_EQ(Page().CurrentLayer(), 0);
  Command(kUndo);
  EXPECT_EQ(Names(), "Ink;-;");
  EXPECT_EQ(Page().CurrentLayer(), 1);

  // Delete the layer below the current one: the current layer stays, at index 0.
  document::CLayer* current = Page().LayerAt(1);
  // The layer pointer taken before is compared later, as the index alone would not do: the same
  // layer goes from index 1 to 0 when the one below it is deleted, and back to 1 on Undo.
  ClickItem(Layers(LAYERDLG_LIST), 0);
  Click(Layers(LAYERDLG_DELETE));
  EXPECT_EQ(Names(), "-;");
  EXPECT_EQ(view->position.layer, current);
  EXPECT_EQ(Page().CurrentLayer(), 0);
  Command(kUndo);
  EXPECT_EQ(Names(), "Ink;-;");
  EXPECT_EQ(Page().CurrentLayer(), 1);
  EXPECT_EQ(view->position.layer, current);

  Click(Layers(IDCANCEL));
  EXPECT_FALSE(IsWindow(GetLayersDialog()->m_hWnd));
}

TEST_F(PageLayerDialogsTest, HidingTheCurrentLayerAsksForAnotherOne) {
  Click(GetDlgItem(window->m_hWnd, DOCITEM_LAYERS));
  Click(Layers(LAYERDLG_ADD));
  ASSERT_EQ(Page().CurrentLayer(), 1);
  // Cancel: the layer stays current and shown.
  {
    // Must exist before the click on Hide, which returns only when the question has been closed,
    // and closing it is this action's work.
    CWhenModalShows look([this](HWND question) {
      Shot(question, INKSTRA_TEST_DATA + "/layers/hidelayer.png");
      // There are two layers and the one to be hidden is not offered, which leaves one.
      EXPECT_EQ(SendDlgItemMessage(question, HIDEDLG_LIST, CB_GETCOUNT, 0, 0), 1);
      testkit::ClickClient(GetDlgItem(question, IDCANCEL), 5, 5);
    });
    ClickItem(Layers(LAYERDLG_LIST), 1);
    Click(Layers(LAYERDLG_HIDE));
    EXPECT_TRUE(look.Done());
  }
  EXPECT_EQ(Page().CurrentLayer(), 1);
  EXPECT_TRUE(Page().LayerAt(1)->Props().IsShown());
  // OK: the layer chosen becomes current, the hidden one stays hidden.
  {
    CWhenModalShows look(
        [](HWND question) { testkit::ClickClient(GetDlgItem(question, IDOK), 5, 5); });
    // No row is clicked this time: the second layer is still highlighted from the cancelled try.
    Click(Layers(LAYERDLG_HIDE));
    EXPECT_TRUE(look.Done());
  }
  EXPECT_EQ(Page().CurrentLayer(), 0);
  EXPECT_FALSE(Page().LayerAt(1)->Props().IsShown());
  // Selecting it again shows it.
  ASSERT_EQ(SelectLayer(*window, 1, 0), 1);
  EXPECT_TRUE(Page().LayerAt(1)->Props().IsShown());
}

TEST_F(PageLayerDialogsTest, MoveSymbolsTakesTheSelectionIntoTheNextCurrentLayer) {
  auto* box = new document::CGroupSymbol(new document::CRectShape({0, 0, 1000, 1000}));
  ASSERT_NE(Page().LayerAt(0)->Symbols().InsertSharedInList(nullptr, box), nullptr);
  Command(528);  // Select All
  ASSERT_GT(view->selection.count, 0);
  Click(GetDlgItem(window->m_hWnd, DOCITEM_LAYERS));
  Click(Layers(LAYERDLG_ADD));
  ASSERT_EQ(Page().LayerCount(), 2u);
  Command(528);
  SendMessage(GetLayersDialog()->m_hWnd, WM_COMMAND, LAYERDLG_ADD, 0);
  SettleForTests();
  ASSERT_EQ(Page().LayerCount(), 3u);
  // Back to the first layer, then Move Symbols and the second layer made current.
  SendMessage(Layers(LAYERDLG_CURRENT), CB_SETCURSEL, 0, 0);
  SendMessage(GetLayersDialog()->m_hWnd, WM_COMMAND, LAYERDLG_CURRENT,
              MAKELPARAM(Layers(LAYERDLG_CURRENT), CBN_SELCHANGE));
  SettleForTests();
  ASSERT_EQ(Page().CurrentLayer(), 0);
  Command(528);
  // The click moves nothing yet. It leaves a move pending, which is carried out when another layer
  // is made current.
  Click(Layers(LAYERDLG_MOVE_SYMBOLS));
  ASSERT_TRUE(GetLayersDialog()->HasPendingMove());
  const uint32_t before = Steps();
  SendMessage(Layers(LAYERDLG_CURRENT), CB_SETCURSEL, 1, 0);
  SendMessage(GetLayersDialog()->m_hWnd, WM_COMMAND, LAYERDLG_CURRENT,
              MAKELPARAM(Layers(LAYERDLG_CURRENT), CBN_SELCHANGE));
  SettleForTests();
  EXPECT_EQ(Page().CurrentLayer(), 1);
  // The group has gone from the first layer to the second, and with that the pending move is used
  // up.
  EXPECT_EQ(Page().LayerAt(0)->Symbols().GetCount(), 0u);
  EXPECT_EQ(Page().LayerAt(1)->Symbols().GetCount(), 1u);
  EXPECT_FALSE(GetLayersDialog()->HasPendingMove());
  EXPECT_GT(Steps(), before);
  // One Undo takes back both the moved symbols and the change of current layer.
  Command(kUndo);
  EXPECT_EQ(Page().LayerAt(0)->Symbols().GetCount(), 1u);
  EXPECT_EQ(Page().LayerAt(1)->Symbols().GetCount(), 0u);
  EXPECT_EQ(Page().CurrentLayer(), 0);
}

TEST_F(PageLayerDialogsTest, ThePagesDialogAddsNamesAndDeletesPagesWithUndo) {
  Click(GetDlgItem(window->m_hWnd, DOCITEM_PAGES));
  ASSERT_NE(GetPagesDialog(), nullptr);
  ASSERT_TRUE(IsWindow(GetPagesDialog()->m_hWnd));
  Shot(GetPagesDialog()->m_hWnd, INKSTRA_TEST_DATA + "/layers/pagesdialog.png");
  // The master page holds row 0, so a page's row is its index plus one: "1 - Page 1" is row 1 and
  // page index 0. For the master page CurrentPageIndex answers -1.
  EXPECT_EQ(Items(Pages(PAGEDLG_LIST)), (std::vector<std::string>{"Master Page", "1 - Page 1"}));
  // The drawing's one page is also the current one, so it cannot be deleted.
  EXPECT_FALSE(IsWindowEnabled(Pages(PAGEDLG_DELETE)));

  Click(Pages(PAGEDLG_ADD));
  EXPECT_EQ(CurrentPageIndex(*window), 1);
  EXPECT_EQ(Items(Pages(PAGEDLG_LIST)).size(), 3u);
  Command(kUndo);
  EXPECT_EQ(CurrentPageIndex(*window), 0);
  EXPECT_EQ(Items(Pages(PAGEDLG_LIST)).size(), 2u);
  Command(kRedo);
  EXPECT_EQ(CurrentPageIndex(*window), 1);

  // Name the first page; the current page cannot be deleted, the first one can.
  ClickItem(Pages(PAGEDLG_LIST), 1);
  SetWindowText(Pages(PAGEDLG_NAME), "Cover");
  Click(Pages(PAGEDLG_SET_NAME));
  EXPECT_EQ(Items(Pages(PAGEDLG_LIST))[1], "1 - Cover");
  ClickItem(Pages(PAGEDLG_LIST), 2);
  EXPECT_FALSE(IsWindowEnabled(Pages(PAGEDLG_DELETE)));
  // Kept to show that deleting the page before it leaves the same page in view, though its index
  // falls from 1 to 0.
  document::CPage* shown = view->position.page;
  ClickItem(Pages(PAGEDLG_LIST), 1);
  Click(Pages(PAGEDLG_DELETE));
  // "Cover" is gone and the page left has moved up to number 1. An unnamed page is listed by its
  // place, so its text changes with it.
  EXPECT_EQ(Items(Pages(PAGEDLG_LIST)), (std::vector<std::string>{"Master Page", "1 - Page 1"}));
  EXPECT_EQ(view->position.page, shown);
  EXPECT_EQ(CurrentPageIndex(*window), 0);
  Command(kUndo);
  EXPECT_EQ(Items(Pages(PAGEDLG_LIST))[1], "1 - Cover");
  EXPECT_EQ(CurrentPageIndex(*window), 1);
  // The first Undo brought the deleted page back with its name; this one takes back the naming.
  Command(kUndo);
  EXPECT_EQ(Items(Pages(PAGEDLG_LIST))[1], "1 - Page 1");

  // A double click on the master page shows it.
  RECT item{};
  SendMessage(Pages(PAGEDLG_LIST), LB_GETITEMRECT, 0, LPARAM(&item));
  // DoubleClick is given no window, so the point in the list must first be turned into one it can
  // use alone.
  const POINT at = testkit::ClientPoint(Pages(PAGEDLG_LIST), item.left + 4, item.top + 2);
  testkit::DoubleClick(at.x, at.y);
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(CurrentPageIndex(*window), -1);
  // Showing another page is an undo step of its own, so this leads from the master page back to
  // page index 1.
  Command(kUndo);
  EXPECT_EQ(CurrentPageIndex(*window), 1);
}

TEST_F(PageLayerDialogsTest, ThePageManagerRibbonHoldsThePageAndLayerBars) {
  Click(GetDlgItem(GetDlgItem(frame, 19), 247));
  CPageManagerRibbon* ribbon = GetPageManagerRibbon();
  ASSERT_NE(ribbon, nullptr);
  ASSERT_TRUE(ribbon->PageBar().IsOpen());
  ASSERT_TRUE(ribbon->LayerBar().IsOpen());
  Shot(ribbon->m_hWnd, INKSTRA_TEST_DATA + "/layers/pagemanagerbars.png");
  HWND pageList = GetDlgItem(ribbon->PageBar().m_hWnd, PAGEBAR_LIST);
  HWND layerList = GetDlgItem(ribbon->LayerBar().m_hWnd, LAYERBAR_LIST);
  // The bar's list is ordered like the dialog's: the master page in row 0 and the first page,
  // which is current, in row 1.
  EXPECT_EQ(SendMessage(pageList, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(pageList, CB_GETCURSEL, 0, 0), 1);

  // Add Layer on the bar, then the first layer chosen in its list: two undo steps.
  Click(GetDlgItem(ribbon->LayerBar().m_hWnd, BAR_ADD));
  EXPECT_EQ(Page().LayerCount(), 2u);
  EXPECT_EQ(SendMessage(layerList, CB_GETCURSEL, 0, 0), 1);
  // As with the dialog's combo box, the choice is set by message and the notification sent after
  // it.
  SendMessage(layerList, CB_SETCURSEL, 0, 0);
  SendMessage(ribbon->LayerBar().m_hWnd, WM_COMMAND, LAYERBAR_LIST,
              MAKELPARAM(layerList, CBN_SELCHANGE));
  SettleForTests();
  EXPECT_EQ(Page().CurrentLayer(), 0);
  // Takes back only the choice of the first layer. The added layer stays and is current again.
  Command(kUndo);
  EXPECT_EQ(Page().CurrentLayer(), 1);

  // Add Page, then the master page chosen in the page list.
  Click(GetDlgItem(ribbon->PageBar().m_hWnd, BAR_ADD));
  EXPECT_EQ(CurrentPageIndex(*window), 1);
  SendMessage(pageList, CB_SETCURSEL, 0, 0);
  SendMessage(ribbon->PageBar().m_hWnd, WM_COMMAND, PAGEBAR_LIST,
              MAKELPARAM(pageList, CBN_SELCHANGE));
  SettleForTests();
  EXPECT_EQ(CurrentPageIndex(*window), -1);
  // The bars' dialog buttons open the dialogs.
  Click(GetDlgItem(ribbon->LayerBar().m_hWnd, kLayersCommand));
  EXPECT_TRUE(GetLayersDialog()->IsOpen());
  // The button's control id is the command number itself.
  Click(GetDlgItem(ribbon->PageBar().m_hWnd, kPagesCommand));
  EXPECT_TRUE(GetPagesDialog()->IsOpen());
}

TEST_F(PageLayerDialogsTest, TheDialogsHideWithoutADrawingAndComeBackWithoutTheFocus) {
  Command(kLayersCommand);
  Command(kPagesCommand);
  // The handles are kept so that the checks after the close concern these same windows: hidden,
  // but not destroyed.
  const HWND dialogs[] = {GetLayersDialog()->m_hWnd, GetPagesDialog()->m_hWnd};
  for (HWND dialog : dialogs) ASSERT_TRUE(IsWindowVisible(dialog));
  // Marked as unchanged, so the close has no unsaved work to ask about.
  window->Document()->SetModified(0);
  window->Close(0);
  SettleForTests();
  ASSERT_TRUE(DocumentWindowList().empty());
  for (HWND dialog : dialogs) {
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
  }
  // Still hidden while nothing is active.
  document::ActiveViewContext().NotifyChange(nullptr);
  for (HWND dialog : dialogs) EXPECT_FALSE(IsWindowVisible(dialog));
  Command(kNewCommandId);
  // From here `window` and `view` still point to the closed window and must not be used. The
  // checks that follow go through the dialogs alone.
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  for (HWND dialog : dialogs) {
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_NE(GetActiveWindow(), dialog);
  }
  // The Layers dialog shows the new drawing's layer.
  EXPECT_EQ(Items(Layers(LAYERDLG_LIST)).size(), 1u);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The Pages dialog's list shows the current page in red: white on red while it is the
// highlighted item, red on white when another item is; the master page keeps the standard
// colours.
// Each layer's item shows its flags after its name: shown or hidden, locked, left out of
// printing, and its own colour as a swatch at the right end.
TEST_F(PageLayerDialogsTest, TheLayersListShowsEachLayersFlagsAndColour) {
  // Four layers with the first one: index 0 stays plain, 1 is hidden, 2 locked, and 3 left out of
  // printing and given its own colour.
  for (int i = 0; i < 3; ++i) ASSERT_GE(document::AppendLayerToActivePage(), 0);
  // Keeps the layer hidden below from being the current one.
  Page().SetCurrentLayer(0);
  // Passed with each flag, yet the colour should show only where LAYERFLAG_COLOR is set. The
  // locked layer's swatch count of 0 checks that.
  const graphics::ColorSpec green = graphics::MakeRgbColor(0, 128, 0);
  ASSERT_EQ(document::SetLayerFlags({1}, document::LAYERFLAG_HIDE, 1, green), 1);
  ASSERT_EQ(document::SetLayerFlags({2}, document::LAYERFLAG_LOCK, 1, green), 1);
  ASSERT_EQ(document::SetLayerFlags({3}, document::LAYERFLAG_PRINT, 0, green), 1);
  ASSERT_EQ(document::SetLayerFlags({3}, document::LAYERFLAG_COLOR, 1, green), 1);
  Click(GetDlgItem(window->m_hWnd, DOCITEM_LAYERS));
  ASSERT_NE(GetLayersDialog(), nullptr);
  const HWND list = Layers(LAYERDLG_LIST);
  ASSERT_TRUE(list);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Items(list)[3], "4 - Layer 4");
  // Index -1 means all rows of a multiple-selection list. A highlighted row is painted in other
  // colours and would upset the counts.
  SendMessage(list, LB_SETSEL, 0, -1);
  SettleForTests();
  UpdateWindow(list);
  // The colours of the pictures in an item's right part (from 66 pixels before its end).
  struct Look {
    // Each field counts the pixels of one exact colour: dark blue for the eye, red for the strike,
    // dark red for the lock, grey for the printer, and the layers' green for the swatch.
    int eye = 0, strike = 0, lock = 0, printer = 0, swatch = 0;
  };
  const auto look = [&](int index) {
    RECT r;
    SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
    Look seen;
    HDC dc = GetDC(list);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.right - 66; x < r.right; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        // A comparison adds 1 or 0, so a field ends up as the number of pixels that match exactly;
        // a blended shade is not counted.
        seen.eye += c == RGB(0, 0, 128);
        seen.strike += c == RGB(255, 0, 0);
        seen.lock += c == RGB(128, 0, 0);
        seen.printer += c == RGB(128, 128, 128);
        seen.swatch += c == RGB(0, 128, 0);
      }
    ReleaseDC(list, dc);
    return seen;
  };
  const Look shown = look(0), hidden = look(1), locked = look(2), apart = look(3);
  EXPECT_GT(shown.eye, 0);
  EXPECT_EQ(shown.lock + shown.printer + shown.swatch, 0);
  // A hidden layer's item has no dark blue left and shows red in its place.
  EXPECT_EQ(hidden.eye, 0);
  EXPECT_GT(hidden.strike, 0);
  EXPECT_GT(locked.eye, 0);
  EXPECT_GT(locked.lock, 0);
  EXPECT_EQ(locked.printer + locked.swatch, 0);
  EXPECT_GT(apart.eye, 0);
  EXPECT_GT(apart.printer, 0);
  EXPECT_GT(apart.swatch, 0);
  EXPECT_EQ(apart.lock, 0);
  RECT shownList;
  GetWindowRect(list, &shownList);
  // The counts tell only which colours are there; the reference picture also fixes their places
  // and shapes.
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(shownList),
                                          INKSTRA_TEST_DATA + "/layers/layerflags.png"),
            "");
}

TEST_F(PageLayerDialogsTest, ThePagesListShowsTheCurrentPageInRed) {
  Click(GetDlgItem(window->m_hWnd, DOCITEM_PAGES));
  ASSERT_NE(GetPagesDialog(), nullptr);
  const HWND list = Pages(PAGEDLG_LIST);
  ASSERT_TRUE(list);
  struct Look {
    int red = 0, white = 0, highlight = 0;
  };
  const auto look = [&](int index) {
    // The list is brought up to date inside the helper, since the highlight changes between looks
    // and old pixels would be counted otherwise.
    SettleForTests();
    UpdateWindow(list);
    RECT r;
    SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
    Look seen;
    HDC dc = GetDC(list);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        // Counted over the whole item, ground and letters alike, unlike the look at the layers'
        // flags.
        seen.red += c == RGB(255, 0, 0);
        seen.white += c == RGB(255, 255, 255);
        seen.highlight += c == GetSysColor(COLOR_HIGHLIGHT);
      }
    ReleaseDC(list, dc);
    return seen;
  };
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
  // The item data is the page index, with -1 for the master page, the same numbering as
  // CurrentPageIndex.
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), -1);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0);
  // The current page highlighted: a red ground with white letters.
  ASSERT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  Look current = look(1), master = look(0);
  // The ground covers more pixels than the letters, so the larger count tells which colour is the
  // ground. The same test turned round serves for red letters on white below.
  EXPECT_GT(current.red, current.white);
  EXPECT_GT(current.white, 0);
  EXPECT_EQ(master.red, 0);
  // The master page highlighted: it takes the highlight, the current page red letters on white.
  SendMessage(list, LB_SETCURSEL, 0, 0);
  // Moving the highlight by message sends no notification, so row 1 is still the page shown and
  // only its look changes.
  current = look(1);
  master = look(0);
  EXPECT_GT(current.white, current.red);
  EXPECT_GT(current.red, 0);
  EXPECT_GT(master.highlight, 0);
  // Highlighted or not, the master page's item has no red while another page is current.
  EXPECT_EQ(master.red, 0);
}

}  // namespace
}  // namespace app
