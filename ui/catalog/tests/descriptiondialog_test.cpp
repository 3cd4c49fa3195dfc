// The ClipArt Description dialog: the keywords and description of the selected item changed
// with Update, and new files described one record after another in adding mode, where Cancel
// leaves no thumbnail of the file shown behind.
#include "ui/catalog/descriptiondialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/tests/modalsteps.h"
#include "buildpaths/testpaths.h"
#include "ui/catalog/tests/catalogprogram.h"

namespace catalog {
namespace {

// Tests drive the real dialog from inside its modal run: each queues a step in app::test::Steps(),
// then makes the blocking call, WindowCommand or DescribeFiles, during which the step gets the
// dialog's handle. The step reads and fills controls through Text, Type and Press and leaves what
// it saw in captured locals. Once the call has returned, the test compares those locals and looks
// at the result through EntryText, which reads the window's own catalog, or ThumbnailFiles, which
// counts files on disk. Catalog files and settings are therefore prepared before Open, and steps
// before the blocking call.
class DescriptionDialogProgram : public uitest::CatalogDialogProgram {
 protected:
  static std::string Text(HWND dialog, uint16_t id) {
    char text[300] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  static void Press(HWND dialog, uint16_t id) {
    // This is the 16-bit layout of WM_COMMAND: the id alone in wParam, the control's handle in the
    // low word of lParam and the notification in the high word. SendMessage returns after the
    // dialog has handled the click, so a step can look at the outcome on its next line.
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
  }
  // Text put in an edit as typing leaves it: changed and marked modified.
  static void Type(HWND dialog, uint16_t id, const char* text) {
    // The order matters: setting an edit's text clears its modify flag, so the flag has to be set
    // afterwards.
    SetDlgItemText(dialog, id, text);
    SendDlgItemMessage(dialog, id, EM_SETMODIFY, TRUE, 0);
  }
  // Reads keywords or a description from the subject the window holds in memory. A negative symbol
  // means the file's own text: (0, -1, true) gives the keywords of file 0, (0, 1, true) those of
  // its second symbol. A bad index gives a marker text instead of reading past the vector, so a
  // comparison fails with a readable message.
  std::string EntryText(int16_t file, int16_t symbol, bool keywords) {
    const CatalogSubject& s = manager->window->Catalog().view.subject;
    if (file < 0 || size_t(file) >= s.files.size()) return "<no file>";
    const CatalogFileEntry& f = s.files[size_t(file)];
    uint16_t id = keywords ? f.keywordsId : f.descriptionId;
    if (symbol >= 0) {
      if (size_t(symbol) >= f.symbols.size()) return "<no symbol>";
      id =
          keywords ? f.symbols[size_t(symbol)].keywordsId : f.symbols[size_t(symbol)].descriptionId;
    }
    // StringText can give null, which must not be turned into a std::string.
    const char* text = StringText(s.strings, id);
    return text ? text : "";
  }
  static size_t ThumbnailFiles() {
    const std::filesystem::path dir = testkit::HostPath("C:\\ART\\THUMBS");
    // The directory need not exist yet, and the iterator below would throw on a missing one.
    if (!std::filesystem::exists(dir)) return 0;
    size_t n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      n += e.is_regular_file() ? 1 : 0;
    return n;
  }
};

TEST_F(DescriptionDialogProgram, UpdateReplacesOnlyTheTextsThatWereChanged) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun"}}}}});
  {
    // The description goes in through a separate CatalogData, in a scope that ends before Open, so
    // the window finds it when it reads the subject.
    CatalogData data;
    data.OpenCatalogFile(LOCATION_LOCAL, "C:\\ART\\VIVIZA.INI");
    ASSERT_TRUE(data.SelectSubject(0));
    ASSERT_TRUE(SetEntryDescription(data.view.subject, "a yellow disc", {0, 0}));
    data.view.subject.modified = true;
    data.CloseCurrentSubject();
  }
  Open();
  SelectCell(0);
  std::string shownDescription;
  bool updateShown = false;
  app::test::Steps().steps = {[&](HWND dialog) {
    shownDescription = Text(dialog, DESCDLG_DESCRIPTION);
    // Update visible with Add hidden tells the editing mode from the adding mode.
    updateShown = IsWindowVisible(GetDlgItem(dialog, DESCDLG_UPDATE)) &&
                  !IsWindowVisible(GetDlgItem(dialog, DESCDLG_ADD));
    // Keywords alone are typed. The description edit keeps its modify flag clear, and its text
    // must come through Update unchanged.
    Type(dialog, DESCDLG_KEYWORDS, "hot, star");
    Press(dialog, DESCDLG_UPDATE);
  }};
  WindowCommand(CATCMD_DESCRIPTION);
  // An empty queue shows that the step was taken, so a dialog did open.
  EXPECT_TRUE(app::test::Steps().steps.empty());
  EXPECT_EQ(shownDescription, "a yellow disc");
  EXPECT_TRUE(updateShown);
  EXPECT_EQ(EntryText(0, 0, true), "hot, star");
  EXPECT_EQ(EntryText(0, 0, false), "a yellow disc");
  // Saved in the subject file: a fresh read has it.
  CatalogData data;
  data.OpenCatalogFile(LOCATION_LOCAL, "C:\\ART\\VIVIZA.INI");
  ASSERT_TRUE(data.SelectSubject(0));
  // EXPECT_STREQ accepts a null pointer and reports it as a mismatch, so text missing from the
  // file fails the test without a crash.
  EXPECT_STREQ(
      StringText(data.view.subject.strings, data.view.subject.files[0].symbols[0].keywordsId),
      "hot, star");
}

TEST_F(DescriptionDialogProgram, AddingADrawingAsksForTheFileAndEachNamedSymbol) {
  // The middle symbol has no name, so it gets no record: the dialog goes from the file to Sun and
  // then to Moon.
  fixtures::WriteNamedDrawing("C:\\ART\\A.DRW", {"Sun", "", "Moon"});
  MakeCatalog({{"New", {}}});
  Open();
  std::vector<std::string> presets;
  app::test::Steps().steps = {[&](HWND dialog) {
    // One step covers all three records, because the same dialog stays up between Adds. The preset
    // keywords are read before each press, since Add moves on to the next record.
    for (int i = 0; i < 3; ++i) {
      presets.push_back(Text(dialog, DESCDLG_KEYWORDS));
      // Round 2 is Moon's record, the last of the three.
      if (i == 2) Type(dialog, DESCDLG_DESCRIPTION, "the night one");
      Press(dialog, DESCDLG_ADD);
    }
  }};
  // The third Add ends the dialog with OK.
  EXPECT_EQ(manager->window->DescribeFiles({"C:\\ART\\A.DRW"}), IDOK);
  EXPECT_EQ(presets, (std::vector<std::string>{"A.DRW", "A.DRW, Sun", "A.DRW, Moon"}));
  ASSERT_EQ(manager->window->Catalog().view.subject.files.size(), 1u);
  EXPECT_EQ(EntryText(0, -1, true), "A.DRW");
  // Moon is the drawing's third symbol but has index 1 here, because the unnamed one was not
  // stored.
  EXPECT_EQ(EntryText(0, 1, true), "A.DRW, Moon");
  EXPECT_EQ(EntryText(0, 1, false), "the night one");
  // The window shows the new symbols.
  EXPECT_EQ(manager->window->Items().size(), 2u);
}

TEST_F(DescriptionDialogProgram, CancelWhileAddingLeavesNoThumbnailOfTheShownFile) {
  fixtures::WriteNamedDrawing("C:\\ART\\B.DRW", {""});
  MakeCatalog({{"New", {}}});
  Sorlane("Auto Thumbs", "1");
  Open();
  ASSERT_TRUE(manager->window->Thumbnails());
  size_t during = 0;
  app::test::Steps().steps = {[&](HWND dialog) {
    // Counted while the file is still on show. Without this 1, the 0 after Cancel would also hold
    // if no thumbnail had ever been made.
    during = ThumbnailFiles();
    Press(dialog, DESCDLG_CANCEL);
  }};
  EXPECT_EQ(manager->window->DescribeFiles({"C:\\ART\\B.DRW"}), IDCANCEL);
  EXPECT_EQ(during, 1u);
  EXPECT_EQ(ThumbnailFiles(), 0u);
  EXPECT_TRUE(manager->window->Catalog().view.subject.files.empty());
}

TEST_F(DescriptionDialogProgram, TheDialogShowsTheItemAndItsTexts) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun"}}}}});
  Sorlane("Auto Thumbs", "1");
  Open();
  SelectCell(0);
  std::string compared = "not shown";
  app::test::Steps().steps = {[&](HWND dialog) {
    Type(dialog, DESCDLG_KEYWORDS, "sun, day");
    // RDW_UPDATENOW paints the dialog and its children before the call returns, so the screen area
    // compared below already has the typed keywords.
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA + "/catalog/description.png");
  }};
  WindowCommand(CATCMD_DESCRIPTION);
  EXPECT_EQ(compared, "");
}

}  // namespace
}  // namespace catalog
