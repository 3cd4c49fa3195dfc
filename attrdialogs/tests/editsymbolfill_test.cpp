// The Edit Symbol Fill dialog run on the headless display: Replace on the built-in entries, the
// zoom text, the flip axes, the width's floor, Add of an equal fill, the enabling by the
// arrangement, and its look.
#include "attrdialogs/editsymbolfill.h"

#include <gtest/gtest.h>

#include <functional>

#include "attrdialogs/namedfills.h"
#include "buildpaths/testpaths.h"
#include "dialoglib/spinner.h"
#include "dialogs/tests/modalscript.h"
#include "document/presetfills.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "graphics/gradientpresets.h"
#include "nativefile/drawingfile.h"
#include "platform/module.h"
#include "printing/backgroundtask.h"

namespace attrdialogs {
namespace {

using dialogs::test::Press;

class EditSymbolFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_module = foundation::GetMessageModule();
    foundation::SetMessageModule(platform_ThisModule());
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    nativefile::CreateDefaultProfileDocument(
        (nativefile::ProfileDirectory() + "SYMFILL.PRO").c_str(), nativefile::GetProfileDocument());
    document::BuildDefaultTileSymbols(document::DefaultTileSymbols());
    ASSERT_TRUE(LoadNamedFillList(m_gallery));
  }
  void TearDown() override {
    m_gallery.Clear();
    document::ReleaseDefaultTileSymbols(document::DefaultTileSymbols());
    foundation::DestroyTaskRegistry(m_registry);
    foundation::SetMessageModule(m_module);
  }
  int16_t Run(uint16_t index, std::function<void(HWND)> script) {
    m_dialog.galleryIndex = index;
    return m_owner.Run(m_dialog, std::move(script));
  }
  static void Spin(HWND dialog, uint16_t id, int16_t value) {
    SendDlgItemMessage(dialog, id, quilmar::SPM_SETVALUE, WPARAM(value), 0);
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), 768));
  }
  // A click on a radio button or check box, as the user makes it.
  static void Click(HWND dialog, uint16_t id) {
    testkit::ClickClient(GetDlgItem(dialog, id), 4, 6);
    testkit::PumpMessages();
  }
  static std::string Text(HWND dialog, uint16_t id) {
    char text[32] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  static bool Checked(HWND dialog, uint16_t id) {
    return (SendDlgItemMessage(dialog, id, WM_USER + 0, 0, 0) & 0xFFFF) == 1;
  }
  HINSTANCE m_module = 0;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  CNamedFillList m_gallery{NAMEDLIST_SYMBOL_FILLS};
  dialogs::test::ScriptOwner m_owner;
  CEditSymbolFillDialog m_dialog{&m_gallery};
};

TEST_F(EditSymbolFillTest, BuiltInEntriesCannotBeReplacedAndAnEqualAddAddsNothing) {
  for (uint16_t index = 1; index <= 8; ++index) {
    Run(index, [&](HWND dialog) {
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, ESF_REPLACE))) << index;
      EXPECT_EQ(Text(dialog, ESF_ZOOM_TEXT), "1:1");
      if (index == 1) Press(dialog, ESF_ADD);
    });
  }
  // The first entry unchanged: it is in the gallery already.
  EXPECT_EQ(m_dialog.galleryChanged, 0);
  EXPECT_EQ(m_gallery.Count(), 8);
  // A changed copy is added, and the new entry can be replaced.
  Run(2, [&](HWND dialog) {
    Spin(dialog, ESF_STAGGER, 40);
    Press(dialog, ESF_ADD);
  });
  EXPECT_EQ(m_dialog.galleryChanged, 1);
  ASSERT_EQ(m_gallery.Count(), 9);
  Run(9, [&](HWND dialog) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, ESF_REPLACE)));
    Spin(dialog, ESF_STAGGER, 60);
    Press(dialog, ESF_REPLACE);
  });
  EXPECT_EQ(m_dialog.galleryChanged, 1);
  ASSERT_EQ(m_gallery.Count(), 9);
  const auto* replaced = static_cast<const document::CSymbolFill*>(m_gallery.Fill(8));
  EXPECT_EQ(replaced->tile.stagger, 60);
  // The profile holds the replaced fill as user entry 1.
  const document::CSymbol* stored =
      nativefile::GetProfileSample(101, 7, 1, nativefile::GetProfileDocument());
  ASSERT_TRUE(stored && stored->GetAttr3());
  EXPECT_EQ(static_cast<const document::CSymbolFill*>(stored->GetAttr3())->tile.stagger, 60);
}

TEST_F(EditSymbolFillTest, ZoomFlipWidthAndCenterFollowTheirRules) {
  Run(3, [&](HWND dialog) {
    Press(dialog, ESF_ZOOM_IN);
    Press(dialog, ESF_ZOOM_IN);
    EXPECT_EQ(Text(dialog, ESF_ZOOM_TEXT), "3:1");
    for (int i = 0; i < 4; ++i) Press(dialog, ESF_ZOOM_OUT);
    EXPECT_EQ(Text(dialog, ESF_ZOOM_TEXT), "1:3");
    // Every Other with both axes clear checks both.
    if (Checked(dialog, ESF_ABOUT_X)) Click(dialog, ESF_ABOUT_X);
    if (Checked(dialog, ESF_ABOUT_Y)) Click(dialog, ESF_ABOUT_Y);
    EXPECT_EQ(m_dialog.EditedFill()->tile.flipAxes, 0);
    Click(dialog, ESF_FLIP_EVERY_OTHER);
    EXPECT_TRUE(Checked(dialog, ESF_ABOUT_X));
    EXPECT_TRUE(Checked(dialog, ESF_ABOUT_Y));
    EXPECT_EQ(m_dialog.EditedFill()->tile.flipMode, 2);
    EXPECT_EQ(m_dialog.EditedFill()->tile.flipAxes, 3);
    // Width 0 is stored and shown as 1.
    Spin(dialog, ESF_WIDTH, 0);
    EXPECT_EQ(m_dialog.EditedFill()->tile.scaleX, 1);
    EXPECT_EQ(SendDlgItemMessage(dialog, ESF_WIDTH, quilmar::SPM_GETVALUE, 0, 0), 1);
    // Center disables what tiling needs; Tile by Row brings it back with the stored values.
    Click(dialog, ESF_CENTER);
    for (uint16_t id :
         {uint16_t(ESF_FLIP_EVERY_OTHER), uint16_t(ESF_FLIP_ROWS), uint16_t(ESF_ROTATE_PATTERN),
          uint16_t(ESF_X_SPACING), uint16_t(ESF_Y_SPACING), uint16_t(ESF_STAGGER)})
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    EXPECT_TRUE(Checked(dialog, ESF_FLIP_ALL));
    EXPECT_EQ(m_dialog.EditedFill()->tile.flipMode, 2);
    Click(dialog, ESF_TILE_ROWS);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, ESF_STAGGER)));
    EXPECT_TRUE(Checked(dialog, ESF_FLIP_EVERY_OTHER));
  });
  EXPECT_EQ(m_dialog.galleryChanged, 0);
}

TEST_F(EditSymbolFillTest, WithoutAnEntryTheControlsChangeNothing) {
  Run(0, [&](HWND dialog) {
    EXPECT_EQ(m_dialog.EditedFill(), nullptr);
    Spin(dialog, ESF_WIDTH, 0);
    Press(dialog, ESF_ADD);
  });
  EXPECT_EQ(m_gallery.Count(), 8);
  EXPECT_EQ(m_dialog.galleryChanged, 0);
}

TEST_F(EditSymbolFillTest, TheDialogLooksAsItShould) {
  Run(4, [&](HWND dialog) {
    // The preview's task runs until it has drawn.
    testkit::PumpMessages();
    for (int i = 0; i < 200 && printing::QueuedBackgroundTaskCount(); ++i)
      printing::RunBackgroundTasks();
    EXPECT_EQ(dialogs::test::CompareDialogWithReference(
                  dialog, INKSTRA_TEST_DATA + "/attrdialogs/editsymbolfill.png"),
              "");
  });
}

}  // namespace
}  // namespace attrdialogs
