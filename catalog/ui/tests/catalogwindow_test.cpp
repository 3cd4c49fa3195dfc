// The catalog window in the running program: File > ClipArt over a small catalog on drive C:,
// its Subjects menu and the recent subjects in ONX.INI, the cells it shows, and an item put
// into the drawing by a double click, by the place-object tool and by a drag, with undo.
#include "catalog/ui/catalogwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalogdata.h"
#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "catalog/tests/catalogdrawings.h"
#include "catalog/ui/catalogmanager.h"
#include "dialoglib/pictlist.h"
#include "document/page.h"
#include "foundation/filelib.h"
#include "framework/tool.h"
#include "platform/testkit/testkit.h"
#include "tools/tests/runningprogram.h"

namespace catalog {
namespace {

// The static list outlives the single test, so SetUp empties it.
std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

// Runs each test in the started program with its own catalog manager. Message boxes and beeps of
// the catalog are replaced, so no box waits for a user and the tests can compare the texts.
class CatalogWindowProgram : public tools::testing::RunningProgram {
 protected:
  void SetUp() override {
    RunningProgram::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so the failure has to be
    // asked for here.
    if (HasFatalFailure()) return;
    Shown().clear();
    CatalogCalls calls;
    calls.messageBox = [](const char* text, const char*, uint16_t, HWND) -> int16_t {
      Shown().push_back(text);
      return IDCANCEL;
    };
    calls.beep = [] {};
    // The former calls are kept for TearDown, which puts them back only after the manager is
    // removed; a message during the removal still goes to the replacement.
    m_calls = SetCatalogCalls(calls);
    InstallCatalogManager();
    manager = GetCatalogManager();
    ASSERT_TRUE(foundation::MakeDirectory("C:\\ART"));
  }
  void TearDown() override {
    RemoveCatalogManager();
    SetCatalogCalls(m_calls);
    RunningProgram::TearDown();
  }
  // The tests pass a null value to start with the key unset.
  static void Sorlane(const char* key, const char* value) {
    foundation::WriteSettingsString(foundation::SharedSettings(), kManagerSection, key, value);
  }
  static std::string SorlaneValue(const char* key) {
    char buffer[256] = {};
    foundation::ReadSettingsString(foundation::SharedSettings(), kManagerSection, key, "<none>", buffer, sizeof buffer);
    return buffer;
  }
  // A catalog in C:\ART: one subject per entry, each with its files (path, type, symbols).
  struct File {
    std::string path;
    uint16_t type;
    std::vector<const char*> symbols;
  };
  // Builds the catalog through CatalogData before the window opens, then makes the first subject
  // the current one, so the list must hold at least one subject. The files themselves are not
  // created; a test that needs one on disk writes it first. A failed ASSERT leaves only this
  // helper, not the calling test.
  void MakeCatalog(const std::vector<std::pair<std::string, std::vector<File>>>& subjects) {
    Sorlane("Media", "C:\\ART");
    Sorlane("Current Subject", nullptr);
    CatalogData data;
    data.OpenCatalogFile(LOCATION_LOCAL, "C:\\ART\\VIVIZA.INI");
    for (const auto& [name, files] : subjects) {
      ASSERT_TRUE(data.AddSubject(name)) << name;
      for (const File& f : files) {
        // AddSubject has made the new subject the current view, so data.view.index is the subject
        // the files belong to.
        const int16_t file = data.AddFileToSubject(f.path, "", f.type, data.view.index, "", "");
        ASSERT_GE(file, 0) << f.path;
        for (const char* symbol : f.symbols) ASSERT_GE(data.AddSymbolToFile(symbol, data.view.index, file, "", ""), 0);
      }
      data.CloseCurrentSubject();
    }
    Sorlane("Current Subject", subjects.front().first.c_str());
  }
  // Asks the command handler directly, so a query can be checked without opening a menu.
  int16_t Clipart(uint16_t code) { return manager->CommandPart().HandleEvent(kClipArtCommand, code, nullptr, nullptr); }
  HWND Window() { return manager->window ? manager->window->GetSafeHwnd() : 0; }
  HWND Cells() { return GetDlgItem(Window(), CATWND_CELLS); }
  // The same command closes an open window, so this may be called only while the window is closed.
  void Open() {
    Command(kClipArtCommand);
    ASSERT_TRUE(Window());
    ASSERT_TRUE(IsWindowVisible(Window()));
  }
  void WindowCommand(uint16_t id) {
    SendMessage(Window(), WM_COMMAND, id, 0);
    Settle();
  }
  void Notify(uint16_t id, uint16_t code) {
    // Builds the message a control sends to its parent: the id in wParam, the control's window and
    // the notification code packed into lParam.
    SendMessage(Window(), WM_COMMAND, id, MAKELONG(GetDlgItem(Window(), id), code));
    Settle();
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (const auto& item : manager->window->Items()) out.push_back(ItemLabel(*item));
    return out;
  }
  std::vector<std::string> SubjectsMenuTexts() {
    // The subjects are the first submenu of the first menu. Only the eight ids from
    // CATCMD_RECENT_FIRST on are kept, each written as in "10000=Animals", so id and text are
    // checked together.
    HMENU subjects = GetSubMenu(GetSubMenu(GetMenu(Window()), 0), 0);
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(subjects); ++i) {
      const UINT id = GetMenuItemID(subjects, i);
      if (id < CATCMD_RECENT_FIRST || id >= CATCMD_RECENT_FIRST + 8) continue;
      char text[80] = {};
      GetMenuString(subjects, id, text, sizeof text, MF_BYCOMMAND);
      out.push_back(std::to_string(id) + "=" + text);
    }
    return out;
  }
  static size_t SymbolCount() {
    framework::CToolView* view = framework::GetActiveToolView();
    // Counts 0 when there is no active view or layer, so the before and after values can be taken
    // at any time.
    return view && view->CurrentLayer() ? view->CurrentLayer()->Symbols().GetCount() : 0;
  }
  static geometry::BoundsL LastSymbolBounds() {
    const auto& list = framework::GetActiveToolView()->CurrentLayer()->Symbols();
    // A newly placed symbol is expected at the tail of the layer's list; an empty list gives an
    // empty box.
    const auto* last = list.GetTailPosition();
    return last && last->data ? last->data->GetBounds() : geometry::BoundsL{0, 0, 0, 0};
  }
  // The index counts in the order of Labels(): with Moon and Sun shown, 1 is Sun. The notification
  // is sent by hand after the selection is set.
  void SelectCell(int index) {
    SendMessage(Cells(), quilmar::PLM_SETCURSEL, WPARAM(index), 0);
    Notify(CATWND_CELLS, 1);
  }

  CMediaCatalogManager* manager = nullptr;

 private:
  CatalogCalls m_calls;
};

TEST_F(CatalogWindowProgram, TheClipArtCommandOpensAndClosesTheWindow) {
  MakeCatalog({{"Shapes", {}}});
  EXPECT_EQ(Clipart(framework::EVT_QUERY), 1);
  EXPECT_EQ(Clipart(framework::EVT_QUERY_CHECKED), 0);
  Open();
  EXPECT_EQ(Clipart(framework::EVT_QUERY_CHECKED), 1);
  EXPECT_EQ(manager->state.controlMask, kClipArtControlMask);
  EXPECT_EQ(manager->state.mediaType, 1);
  EXPECT_EQ(manager->state.fileTypeFilter, 0);
  EXPECT_TRUE(manager->window->CatalogAvailable());
  // The second command closes the window, and the checked state goes back to 0.
  Command(kClipArtCommand);
  EXPECT_FALSE(Window());
  EXPECT_EQ(Clipart(framework::EVT_QUERY_CHECKED), 0);
  // Closing wrote the state; the next open reads it again.
  EXPECT_EQ(SorlaneValue("Current Catalog"), "Local");
  EXPECT_EQ(SorlaneValue("Current Subject"), "Shapes");
  Open();
  // Without a drawing window the command is grayed.
  for (app::CMDIChildFrame* w : app::DocumentWindowList()) {
    w->Document()->SetModified(0);
    w->Close(0);
  }
  Settle();
  EXPECT_EQ(Clipart(framework::EVT_QUERY), 0);
  // With the last drawing closed the catalog window is out of sight as well.
  EXPECT_FALSE(IsWindowVisible(Window()));
}

TEST_F(CatalogWindowProgram, RecentSubjectsFillTheMenuAndTheChosenOneComesFirst) {
  MakeCatalog({{"Cars", {}}, {"Animals", {}}, {"Birds", {}}});
  // Clears all eight entries, so the menu can only be filled from the catalog.
  for (int i = 1; i <= 8; ++i) Sorlane(("Current" + std::to_string(i)).c_str(), nullptr);
  Open();
  // The catalog was made in the order Cars, Animals, Birds; the menu is filled by name. Three
  // subjects give three entries, so Current4 stays unset.
  EXPECT_EQ(SubjectsMenuTexts(), (std::vector<std::string>{"10000=Animals", "10001=Birds", "10002=Cars"}));
  EXPECT_EQ(SorlaneValue("Current3"), "Cars");
  EXPECT_EQ(SorlaneValue("Current4"), "<none>");
  WindowCommand(10002);
  // The chosen subject changes places with the first one: Cars and Animals swap and Birds stays
  // second. Moving the others down would give Cars, Animals, Birds.
  EXPECT_EQ(SubjectsMenuTexts(), (std::vector<std::string>{"10000=Cars", "10001=Birds", "10002=Animals"}));
  EXPECT_EQ(SorlaneValue("Current1"), "Cars");
  EXPECT_EQ(SorlaneValue("Current3"), "Animals");
  char caption[80] = {};
  GetWindowText(Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Cars");
}

TEST_F(CatalogWindowProgram, OnlyPicturesOfTheChosenTypeAreShown) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun", "Moon", "Star"});
  // The number after each path is the file type, here 2 for the drawing, 12 for TIFF, 6 for WMF
  // and 13 for WAV. Only the drawing exists on disk; the labels come from the catalog.
  MakeCatalog({{"Mixed", {{"C:\\ART\\SKY.DRW", 2, {"Sun", "Moon", "Star"}},
                          {"C:\\ART\\ROCK.TIF", 12, {}},
                          {"C:\\ART\\PLAN.WMF", 6, {}},
                          {"C:\\ART\\BELL.WAV", 13, {}}}},
               {"Noises", {{"C:\\ART\\DING.WAV", 13, {}}, {"C:\\ART\\RUN.AVI", 16, {}}}}});
  Open();
  // The drawing's three named symbols stand for it; the sound is left out.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Moon", "PLAN.WMF", "ROCK.TIF", "Star", "Sun"}));
  // Three symbols and two picture files make five cells, as many as there are labels.
  EXPECT_EQ(SendMessage(Cells(), quilmar::PLM_GETCOUNT, 0, 0), 5);
  WindowCommand(CATCMD_FILE_TYPE_LAST);  // TIFF
  EXPECT_EQ(Labels(), (std::vector<std::string>{"ROCK.TIF"}));
  // The first entry of the file types takes the filter off again.
  WindowCommand(CATCMD_FILE_TYPE_FIRST);
  EXPECT_EQ(Labels().size(), 5u);
  WindowCommand(10001);  // Noises
  // This subject holds only a sound and a video, so no cell is left.
  EXPECT_TRUE(Labels().empty());
}

TEST_F(CatalogWindowProgram, ADoubleClickPastesTheItemWithUndo) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun", "Moon"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun", "Moon"}}}}});
  // With AutoPaste set the item goes straight into the drawing; the next test leaves it unset and
  // has to click.
  Sorlane("AutoPaste", "1");
  Open();
  ASSERT_EQ(Labels(), (std::vector<std::string>{"Moon", "Sun"}));
  const size_t before = SymbolCount();
  // Cell 1 is Sun, since the cells are sorted by name.
  SelectCell(1);
  Notify(CATWND_CELLS, 5);
  EXPECT_EQ(SymbolCount(), before + 1);
  EXPECT_EQ(manager->state.itemList,
            "1,CATALOG,C:\\ART\\SKY.DRW,SUN,PICTURE,DRW," + std::to_string(manager->PreparedToken()));
  // The symbol named Sun is the first rectangle of the drawing.
  const geometry::BoundsL b = LastSymbolBounds();
  EXPECT_EQ(b.right - b.left, 1000);
  // One undo must take back the whole paste.
  Command(512);  // Undo
  EXPECT_EQ(SymbolCount(), before);
}

TEST_F(CatalogWindowProgram, WithoutAutoPasteAClickPlacesTheItem) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  // No symbol is listed for the file, so the single cell stands for the drawing as a whole.
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {}}}}});
  Open();
  const size_t before = SymbolCount();
  SelectCell(0);
  Notify(CATWND_CELLS, 5);
  // Nothing is placed yet: the catalog window hides and the place tool becomes the selected one.
  // The click in the middle of the drawing then places the item, gives up the tool and brings the
  // window back.
  EXPECT_EQ(SymbolCount(), before);
  EXPECT_FALSE(IsWindowVisible(Window()));
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->SelectedTool(), manager->PlaceTool());
  RECT client;
  GetClientRect(view->Window(), &client);
  testkit::ClickClient(view->Window(), client.right / 2, client.bottom / 2);
  Settle();
  EXPECT_EQ(SymbolCount(), before + 1);
  EXPECT_NE(view->SelectedTool(), manager->PlaceTool());
  EXPECT_TRUE(IsWindowVisible(Window()));
  Command(512);
  EXPECT_EQ(SymbolCount(), before);
}

TEST_F(CatalogWindowProgram, ADragOutOfTheWindowDropsTheItemOnTheDrawing) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun"}}}}});
  Open();
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_TRUE(view);
  RECT cells, window, client;
  GetWindowRect(Cells(), &cells);
  GetWindowRect(Window(), &window);
  GetClientRect(view->Window(), &client);
  const size_t before = SymbolCount();
  const POINT target = testkit::ClientPoint(view->Window(), 40, client.bottom - 40);
  // The drop point must lie outside the catalog window, or the release would count as one inside
  // it and nothing would be placed.
  ASSERT_FALSE(target.x >= window.left && target.x < window.right && target.y >= window.top && target.y < window.bottom);
  // The press is 30 pixels into the cells, over the first one. No cell is selected beforehand, so
  // the drag has to pick the item itself.
  testkit::Drag(cells.left + 30, cells.top + 30, target.x, target.y, 6);
  Settle();
  EXPECT_EQ(SymbolCount(), before + 1);
  EXPECT_FALSE(manager->window->DragStarted());
  // Both the window and the manager keep a drag state, and both must be back at rest after the
  // drop.
  EXPECT_EQ(manager->dragging, 0);
  Command(512);
  EXPECT_EQ(SymbolCount(), before);
}

TEST_F(CatalogWindowProgram, ADragReleasedInsideTheWindowPlacesNothing) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun"}}}}});
  Open();
  RECT cells;
  GetWindowRect(Cells(), &cells);
  const size_t before = SymbolCount();
  // The pointer moves 30 pixels across and 10 down, so the release is still over the cells.
  testkit::Drag(cells.left + 30, cells.top + 30, cells.left + 60, cells.top + 40);
  Settle();
  EXPECT_EQ(SymbolCount(), before);
  EXPECT_EQ(manager->dragging, 0);
}

TEST_F(CatalogWindowProgram, AMissingFileIsReportedAndNothingIsPlaced) {
  // CAT.WMF is entered in the catalog but never written to disk. Adding it and showing its cell
  // both work; the missing file is noticed only when the item is to be placed.
  MakeCatalog({{"Gone", {{"C:\\ART\\CAT.WMF", 6, {}}}}});
  Sorlane("AutoPaste", "1");
  Open();
  const size_t before = SymbolCount();
  SelectCell(0);
  Notify(CATWND_CELLS, 5);
  // The message names the file without its directory, and it is shown just once.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"The file CAT.WMF is unavailable."}));
  EXPECT_EQ(SymbolCount(), before);
}

TEST_F(CatalogWindowProgram, WithoutACatalogTheMenuIsGrayed) {
  Sorlane("Media", "C:\\NOWHERE");
  // The window opens even without a catalog, after a single message.
  Open();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"No media catalog exists at this location."}));
  EXPECT_FALSE(manager->window->CatalogAvailable());
  // The graying is done by this call, which is made directly because the test opens no menu.
  manager->window->UpdateCatalogMenu();
  HMENU menu = GetMenu(Window());
  for (UINT id : {CATCMD_SEARCH, CATCMD_PREVIEW, CATCMD_SWITCH_VIEW, CATCMD_THUMBNAILS, CATCMD_ADD_FILE})
    EXPECT_TRUE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id;
  // These two need no catalog and stay available, so the window can still be closed and its
  // preferences reached.
  for (UINT id : {CATCMD_PREFERENCES, CATCMD_CLOSE})
    EXPECT_FALSE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id;
}

TEST_F(CatalogWindowProgram, LargeAndSmallCellsLookRight) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun", "Moon"});
  // The set has two symbols of a drawing, a MIDI file and a long file name, so the pictures show
  // how different labels and cells are drawn.
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun", "Moon"}}, {"C:\\ART\\BELL.MID", 14, {}},
                        {"C:\\ART\\A_RATHER_LONG_NAME.WMF", 6, {}}}}});
  Sorlane("Auto Thumbs", "1");
  Open();
  // RDW_UPDATENOW paints the window and its children before the call returns, so the screen is
  // complete when it is compared.
  RedrawWindow(Window(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Settle();
  RECT r;
  // The rectangle is read once and used for both pictures, so the switch to small cells must leave
  // the window's place and size as they are.
  GetWindowRect(Window(), &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), INKSTRA_TEST_DATA "/catalog/windowlarge.png"), "");
  WindowCommand(CATCMD_SMALL_CELLS);
  // The choice of cell size is written when it is made, not only when the window closes.
  EXPECT_EQ(SorlaneValue("LargeCells"), "0");
  RedrawWindow(Window(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Settle();
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), INKSTRA_TEST_DATA "/catalog/windowsmall.png"), "");
}

}  // namespace
}  // namespace catalog
