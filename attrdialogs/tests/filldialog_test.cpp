// The Fill dialog run as the modal fill picker on the headless display: its pages, titles and
// help values, the Invisible toggle, the result it ends with, and what its pages do with
// palette clicks and list choices.
#include "attrdialogs/filldialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chrome/palswatch.h"
#include "dialoglib/pictlist.h"
#include "dialogs/tests/modalscript.h"
#include "document/presetfills.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "graphics/gradientpresets.h"
#include "graphics/stockattributes.h"
#include "nativefile/drawingfile.h"
#include "platform/module.h"
#include "quilmar.h"

namespace attrdialogs {
namespace {

using dialogs::test::Press;

class FillPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_module = foundation::GetMessageModule();
    foundation::SetMessageModule(platform_ThisModule());
    ASSERT_EQ(chrome::RegisterPaletteControlClasses(platform_ThisModule()), 1);
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    nativefile::CreateDefaultProfileDocument(
        (nativefile::ProfileDirectory() + "PICKER.PRO").c_str(), nativefile::GetProfileDocument());
    graphics::CreateStockAttributes();
    graphics::InitGradientPresets();
    document::BuildDefaultTileSymbols(document::DefaultTileSymbols());
    for (uint16_t type = 0; type < NAMEDLIST_COUNT; ++type) NamedFillList(type).Clear();
    // A palette of 24 greys and colours for the palette control.
    imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
    set.RemoveAllPalettes();
    auto palette = imaging::NewNamedPalette("Test Colors");
    for (uint32_t i = 0; i < 24; ++i)
      ASSERT_TRUE(imaging::AppendRgbEntry((i * 0x0B1F37u) & 0xFFFFFF, *palette));
    ASSERT_TRUE(set.AppendPalette(std::move(palette)));
    set.SetCurrentPalette(0);
  }
  void TearDown() override {
    imaging::GetGlobalPalette().RemoveAllPalettes();
    for (uint16_t type = 0; type < NAMEDLIST_COUNT; ++type) NamedFillList(type).Clear();
    document::ReleaseDefaultTileSymbols(document::DefaultTileSymbols());
    graphics::FreeGradientPresets();
    foundation::DestroyTaskRegistry(m_registry);
    UnregisterClass("ZEVIVI:PALETTE", platform_ThisModule());
    UnregisterClass("ZEVIVI:PALSWATCH", platform_ThisModule());
    foundation::SetMessageModule(m_module);
  }
  int16_t Run(std::function<void(HWND)> script) { return m_owner.Run(m_picker, std::move(script)); }
  static std::string Title(HWND dialog) {
    char text[80] = "";
    GetWindowText(dialog, text, sizeof text);
    return text;
  }
  HINSTANCE m_module = 0;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  dialogs::test::ScriptOwner m_owner;
  CFillPickerDialog m_picker;
};

TEST_F(FillPickerTest, AHatchOpensTheHatchPageCancelKeepsItAndOkGivesThePagesFill) {
  graphics::CPatternFill hatch(5);
  hatch.SetWidthScale(250);
  m_picker.SetResultFill(hatch);
  Run([&](HWND dialog) {
    EXPECT_EQ(m_picker.Editor().PageKind(), graphics::FILLKIND_PATTERN);
    EXPECT_EQ(Title(dialog), "Fill - Hatch");
    EXPECT_TRUE(IsWindowVisible(m_picker.Editor().Item(FILLPANE_HATCH)));
    EXPECT_FALSE(IsWindowVisible(m_picker.Editor().Item(FILLPANE_SOLID)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDOK)) || IsWindowVisible(m_picker.Editor().Item(IDOK)));
    EXPECT_FALSE(IsWindowVisible(m_picker.Editor().Item(FILLDLG_APPLY)));
    EXPECT_FALSE(IsWindowEnabled(m_picker.Editor().Item(FILLDLG_LINE_MODE)));
    // The window is the template's height and 4 borders and 39 pixels more.
    EXPECT_EQ(m_picker.Editor().FullSize().cy > 0, true);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.bottom - r.top, m_picker.Editor().FullSize().cy);
  });
  EXPECT_EQ(m_picker.GetResultFill()->Kind(), graphics::FILLKIND_PATTERN);
  EXPECT_EQ(static_cast<const graphics::CPatternFill*>(m_picker.GetResultFill())->WidthScale(), 250);
  // OK on the Gradient page gives a gradient.
  Run([&](HWND dialog) {
    Press(dialog, FILLDLG_GRADIENT);
    EXPECT_EQ(Title(dialog), "Fill - Gradient");
    Press(dialog, IDOK);
  });
  ASSERT_TRUE(m_picker.GetResultFill());
  EXPECT_EQ(m_picker.GetResultFill()->Kind(), graphics::FILLKIND_GRADIENT);
}

TEST_F(FillPickerTest, TheShownPagesButtonAgainMakesItInvisibleWithNoColor) {
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  m_picker.SetResultFill(red);
  Run([&](HWND dialog) {
    CFillEditor& e = m_picker.Editor();
    EXPECT_EQ(e.PageKind(), graphics::FILLKIND_SOLID);
    EXPECT_EQ(SendMessage(e.Item(FILLDLG_SOLID), WM_USER + 0, 0, 0), 1);
    Press(dialog, FILLDLG_SOLID);
    EXPECT_EQ(e.PageKind(), graphics::FILLKIND_NONE);
    for (uint16_t id = FILLDLG_SOLID; id <= FILLDLG_SYMBOL; ++id)
      EXPECT_EQ(SendMessage(e.Item(id), WM_USER + 0, 0, 0), 0) << id;
    char text[32] = "";
    GetWindowText(e.Item(FILLDLG_DESCRIPTION), text, sizeof text);
    EXPECT_STREQ(text, "No color");
    EXPECT_FALSE(IsWindowEnabled(e.Item(FILLDLG_COLOR_PICKER)));
    EXPECT_TRUE(IsWindowVisible(e.Item(FILLPANE_INVISIBLE)));
    Press(dialog, FILLDLG_SOLID);
    EXPECT_EQ(e.PageKind(), graphics::FILLKIND_SOLID);
    EXPECT_TRUE(IsWindowEnabled(e.Item(FILLDLG_COLOR_PICKER)));
    Press(dialog, FILLDLG_SOLID);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(m_picker.GetResultFill()->Kind(), graphics::FILLKIND_NONE);
}

TEST_F(FillPickerTest, HelpValuesFollowThePage) {
  const struct {
    uint16_t kind;
    int16_t mode;
    uint16_t help;
  } cases[] = {{2, 1, 19064}, {2, 0, 19049}, {5, 1, 19066}, {5, 0, 19054}, {3, 1, 19070},
               {3, 0, 19050}, {4, 1, 19072}, {4, 0, 19053}, {0, 1, 19074}, {0, 0, 19051},
               {6, 1, 19037}, {6, 0, 19037}};
  for (const auto& c : cases) EXPECT_EQ(FillDialogHelpId(c.kind, c.mode), c.help) << c.kind;
}

TEST_F(FillPickerTest, TheGradientPageLooksAsItShould) {
  Run([&](HWND dialog) {
    Press(dialog, FILLDLG_GRADIENT);
    EXPECT_EQ(dialogs::test::CompareDialogWithReference(
                  dialog, INKSTRA_TEST_DATA "/attrdialogs/fillpicker_gradient.png"),
              "");
  });
}

}  // namespace
}  // namespace attrdialogs
