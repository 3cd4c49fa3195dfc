// The hints of the catalog window, its menu commands and its dialogs, as the hint line finds
// them (the help value and hint id of the control or command) in the hint library.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/modalsteps.h"
#include "chrome/hintmanager.h"
#include "dialogs/filedialogbase.h"
#include "foundation/upcalls.h"
#include "quilmar.h"
#include "ui/catalog/addfiledialog.h"
#include "ui/catalog/searchdialog.h"
#include "ui/catalog/subjectnamedialog.h"
#include "ui/catalog/tests/catalogprogram.h"

namespace catalog {
namespace {

// Opens the catalog window over a one-subject catalog, loads the hint library and compares the
// text behind each control or command id with a fixed sentence. HintOf asks a window for a packed
// value whose high word is a string id, then loads that string from the hint library or from the
// program's own strings. The tests for the dialogs queue a step before they send the command that
// opens the dialog, and the step reads the hints while the dialog is up. The library handle is
// shared by the fixture and must be loaded before any hint is read.
class CatalogHintsProgram : public uitest::CatalogDialogProgram {
 protected:
  void SetUp() override {
    CatalogDialogProgram::SetUp();
    if (HasFatalFailure()) return;
    // The changed error mode covers only the LoadLibrary call; the mode before it is put back at
    // once, whether or not the load worked.
    const UINT mode = SetErrorMode(0x8000);
    m_library = LoadLibrary("CARVETH.DLL");
    SetErrorMode(mode);
    // LoadLibrary gives a number below 32 when it fails, so a test against 0 would take an error
    // code for a handle.
    ASSERT_GE(m_library, 32);
    MakeCatalog({{"Sky", {}}});
    Open();
  }
  void TearDown() override {
    // gtest runs TearDown even after a fatal failure in SetUp, so the handle may still be 0 or an
    // error code here; neither may be freed.
    if (m_library >= 32) FreeLibrary(m_library);
    CatalogDialogProgram::TearDown();
  }
  // The hint text of a control or command of the window (0: the window itself).
  std::string HintOf(HWND window, uint16_t id) const {
    const DWORD found = QMGETHELPHINT(window, id);
    // Zero-filled, so an id without a hint (high word 0) gives an empty string and fails the
    // comparison with its sentence.
    char text[256] = {};
    // The hint library holds its own ranges; the other hints are the program's strings.
    const HINSTANCE from =
        chrome::IsHintLibraryId(HIWORD(found)) ? m_library : foundation::GetMessageModule();
    if (HIWORD(found)) LoadString(from, HIWORD(found), text, sizeof text);
    return text;
  }
  HINSTANCE m_library = 0;
};

TEST_F(CatalogHintsProgram, TheWindowAndItsMenuCommandsHaveTheirHints) {
  const struct {
    uint16_t id;
    const char* hint;
  } cases[] = {
      {0, "ClipArt Manager. Use the Control menu to change options."},
      {CATWND_CELLS,
       "Double click or drag buttons to insert ClipArt. Use the Control menu to change options."},
      {CATWND_LINES, "Double click to insert ClipArt. Use the Control menu to change options."},
      {CATCMD_RECENT_FIRST + 7, "Choose the subject that contains the item you want."},
      {CATCMD_SEARCH_RESULTS, "Select search results."},
      {CATCMD_MORE_SUBJECTS, "Select from list of all subjects."},
      {CATCMD_PREVIEW, "See the selected item."},
      {CATCMD_DESCRIPTION, "Edit a description of the selected item."},
      {CATCMD_SEARCH, "Perform the search."},
      {CATCMD_ADD_FILE, "Add a file to the catalog."},
      {CATCMD_REMOVE_FILE, "Remove the selected file from the catalog."},
      {CATCMD_ADD_SUBJECT, "Add a new subject to the catalog."},
      {CATCMD_REMOVE_SUBJECT, "Remove the current subject."},
      {CATCMD_RENAME_SUBJECT, "Rename the current subject."},
      {CATCMD_SWITCH_VIEW,
       "Switch between Button View and File View of the items in the subject file."},
      {CATCMD_THUMBNAILS, "Automatically create and display thumbnails."},
      {CATCMD_SMALL_CELLS, "Select button size."},
      {CATCMD_FILE_TYPE_LAST, "Choose the type of file to display."},
      {CATCMD_LOCATION_FIRST + 2, "Choose the source of the catalog."},
      {CATCMD_PREFERENCES, "Set ClipArt Manager preferences."},
      {CATCMD_CLOSE, "Close the dialog box."},
  };
  // The id is printed on a mismatch, since the table's rows share one expectation. The catalog
  // holds a single subject, so the row for CATCMD_RECENT_FIRST + 7 asks for the last recent slot
  // by its id alone.
  for (const auto& c : cases) EXPECT_EQ(HintOf(Window(), c.id), c.hint) << c.id;
}

TEST_F(CatalogHintsProgram, TheDialogsHaveTheirHints) {
  struct Case {
    uint16_t id;
    const char* hint;
  };
  std::vector<std::string> search, addFile;
  const Case searchCases[] = {
      {0, "ClipArt Manager - Search dialog box."},
      {SEARCHDLG_KEYWORD, "Enter the search keywords. Separate multiple keywords with commas."},
      {SEARCHDLG_COMPLETE, "Find only complete matches to keywords."},
      {SEARCHDLG_LOCATIONS, "Choose the catalog in which to perform the search."},
  };
  const Case addFileCases[] = {
      {0, "ClipArt Manager - Add to Catalog dialog box."},
      {dialogs::FILEDLG_FILES, "Choose the file(s) to add to the catalog."},
      {ADDFILE_LOCATIONS, "Catalog to which selected file(s) will be added."},
      {ADDFILE_QUICK_ADD,
       "Add items to selected catalog without keywords and extended descriptions."},
  };
  // The step must be in place before the command is sent, because the dialog is modal and the step
  // runs inside WindowCommand. The locals it captures by reference are therefore still alive.
  app::test::Steps().steps = {[&](HWND dialog) {
    for (const Case& c : searchCases) EXPECT_EQ(HintOf(dialog, c.id), c.hint) << c.id;
  }};
  WindowCommand(CATCMD_SEARCH);
  app::test::Steps().steps = {[&](HWND dialog) {
    for (const Case& c : addFileCases) EXPECT_EQ(HintOf(dialog, c.id), c.hint) << c.id;
  }};
  WindowCommand(CATCMD_ADD_FILE);
  // Enter Subject Name asks for the new subject's name only when adding one.
  std::string adding, renaming;
  // Static because showHelp below is a lambda without captures, which cannot reach a local of the
  // test.
  static uint32_t topic = 0;
  app::test::Steps().steps = {[&](HWND dialog) {
    adding = HintOf(dialog, 0);
    // Its Help button shows the topic of adding a subject.
    foundation::Upcalls calls = foundation::GetUpcalls();
    // Takes the place of the help call in a copy of the current calls: it notes the topic and
    // returns TRUE, so no help window opens.
    calls.showHelp = [](HWND, uint16_t command, uint32_t data) -> BOOL {
      if (command == HELP_CONTEXT) topic = data;
      return TRUE;
    };
    foundation::CScopedUpcalls scoped(calls);
    // The control's handle goes in the low word of lParam and the notification code in the high
    // word, as a real button click packs them.
    SendMessage(dialog, WM_COMMAND, kCatalogHelpButton,
                MAKELONG(GetDlgItem(dialog, kCatalogHelpButton), BN_CLICKED));
  }};
  WindowCommand(CATCMD_ADD_SUBJECT);
  EXPECT_EQ(topic, kAddSubjectHelp);
  app::test::Steps().steps = {[&](HWND dialog) { renaming = HintOf(dialog, 0); }};
  WindowCommand(CATCMD_RENAME_SUBJECT);
  // A step left over would mean that the rename dialog never came up, and renaming would be empty
  // for that reason.
  EXPECT_TRUE(app::test::Steps().steps.empty());
  EXPECT_EQ(adding, "Enter a name for the subject.");
  EXPECT_EQ(renaming, "Add Subject dialog box.");
}

}  // namespace
}  // namespace catalog
