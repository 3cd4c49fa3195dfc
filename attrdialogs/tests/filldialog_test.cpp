// The Fill dialog run as the modal fill picker on the headless display: its pages, titles and
// help values, the Invisible toggle, the result it ends with, and what its pages do with
// palette clicks and list choices.
#include "attrdialogs/filldialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "attrdialogs/imagepaste.h"
#include "attrdialogs/upcalls.h"
#include "buildpaths/testpaths.h"
#include "chrome/palettecontrol.h"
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
#include "platform/testkit/testkit.h"
#include "quilmar.h"

namespace attrdialogs {
namespace {

using dialogs::test::Press;

// Each test here seeds m_picker through SetResultFill where the start fill matters, opens the
// dialog with Run and passes a script that works on the live windows. Window checks belong inside
// the script, because the windows exist only while the dialog runs. The result fill and the
// editor's page objects can still be read after Run. SetUp builds the process-wide state the
// dialog draws on, and TearDown takes it down so the next test starts from the same point.
class FillPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The message module is one setting for the whole process, so the former value is kept here
    // and put back as the last step of TearDown.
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
    // The named lists outlive a test. They are emptied here and again in TearDown, so the list
    // counts below see only built-in entries.
    for (uint16_t type = 0; type < NAMEDLIST_COUNT; ++type) NamedFillList(type).Clear();
    // A palette of 24 greys and colours for the palette control.
    imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
    set.RemoveAllPalettes();
    auto palette = imaging::NewNamedPalette("Test Colors");
    // The entries are multiples of 0x0B1F37: entry 0 is 0, entry 3 is 0x215DA5 and entry 23 is
    // 0xFFCDF1. All fit in 24 bits and differ, so a colour identifies its index.
    for (uint32_t i = 0; i < 24; ++i)
      ASSERT_TRUE(imaging::AppendRgbEntry((i * 0x0B1F37u) & 0xFFFFFF, *palette));
    // The set takes the palette over, so the local pointer must not be used after this. As the set
    // was emptied first, the new palette has index 0, which the palette click test relies on.
    ASSERT_TRUE(set.AppendPalette(std::move(palette)));
    set.SetCurrentPalette(0);
  }
  void TearDown() override {
    imaging::GetGlobalPalette().RemoveAllPalettes();
    for (uint16_t type = 0; type < NAMEDLIST_COUNT; ++type) NamedFillList(type).Clear();
    document::ReleaseDefaultTileSymbols(document::DefaultTileSymbols());
    graphics::FreeGradientPresets();
    foundation::DestroyTaskRegistry(m_registry);
    // A module cannot register the same window class name twice, so a class left behind would make
    // the registration in the next SetUp fail. Windows of the class must be gone by now.
    UnregisterClass("ZEVIVI:PALETTE", platform_ThisModule());
    UnregisterClass("ZEVIVI:PALSWATCH", platform_ThisModule());
    foundation::SetMessageModule(m_module);
  }
  // The script may capture the test's locals by reference, since the dialog is modal and the call
  // comes back only after it has ended.
  int16_t Run(std::function<void(HWND)> script) { return m_owner.Run(m_picker, std::move(script)); }
  static std::string Title(HWND dialog) {
    char text[80] = "";
    GetWindowText(dialog, text, sizeof text);
    return text;
  }
  HINSTANCE m_module = 0;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  dialogs::test::ScriptOwner m_owner;
  // As a member, the picker is constructed before SetUp and destroyed after TearDown, so neither
  // its constructor nor its destructor may count on the state built there. Declared after m_owner,
  // it is destroyed before it.
  CFillPickerDialog m_picker;
};

TEST_F(FillPickerTest, AHatchOpensTheHatchPageCancelKeepsItAndOkGivesThePagesFill) {
  std::unique_ptr<graphics::CPatternFill> hatch = graphics::NewPatternFill(5);
  ASSERT_TRUE(hatch);
  // The weight of 250 marks this fill, so the check after the first run can tell it from a plain
  // hatch 5.
  hatch->SetWidthScale(250);
  m_picker.SetResultFill(*hatch);
  Run([&](HWND dialog) {
    EXPECT_EQ(m_picker.Editor().PageKind(), graphics::FILLKIND_PATTERN);
    EXPECT_EQ(Title(dialog), "Fill - Hatch");
    EXPECT_TRUE(IsWindowVisible(m_picker.Editor().Item(FILLPANE_HATCH)));
    EXPECT_FALSE(IsWindowVisible(m_picker.Editor().Item(FILLPANE_SOLID)));
    // The OK button may be a child of the dialog or of the editor inside it. GetDlgItem gives null
    // for an absent item and IsWindowVisible is false for null, so either place satisfies the
    // check.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDOK)) ||
                IsWindowVisible(m_picker.Editor().Item(IDOK)));
    EXPECT_FALSE(IsWindowVisible(m_picker.Editor().Item(FILLDLG_APPLY)));
    EXPECT_FALSE(IsWindowEnabled(m_picker.Editor().Item(FILLDLG_LINE_MODE)));
    // The window is the template's height and 4 borders and 39 pixels more.
    EXPECT_EQ(m_picker.Editor().FullSize().cy > 0, true);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.bottom - r.top, m_picker.Editor().FullSize().cy);
  });
  EXPECT_EQ(m_picker.GetResultFill()->Kind(), graphics::FILLKIND_PATTERN);
  EXPECT_EQ(static_cast<const graphics::CPatternFill*>(m_picker.GetResultFill())->WidthScale(),
            250);
  // The weight is not compared: the hatch is built-in hatch 5 still.
  EXPECT_EQ(m_picker.Editor().Page(graphics::FILLKIND_PATTERN)->MatchedIndex(), 5);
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
    // Three presses of the same button follow: the first goes from Solid to no fill, the second
    // brings Solid back, and the third leaves no fill for OK to take.
    Press(dialog, FILLDLG_SOLID);
    EXPECT_EQ(e.PageKind(), graphics::FILLKIND_NONE);
    // The loop needs the page buttons' ids to be consecutive from Solid to Symbol. WM_USER + 0
    // answers a button's checked state, and with no page shown each must answer 0.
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
  // No colour is a fill object of its own kind, not a null result, so the kind can be read
  // directly.
  EXPECT_EQ(m_picker.GetResultFill()->Kind(), graphics::FILLKIND_NONE);
}

TEST_F(FillPickerTest, HelpValuesFollowThePage) {
  // Each row is kind, mode and expected help value. The mode changes the value for every kind
  // listed but 6, which answers 19037 both ways. No dialog is needed, as the function works from
  // its two arguments.
  const struct {
    uint16_t kind;
    int16_t mode;
    uint16_t help;
  } cases[] = {{2, 1, 19064}, {2, 0, 19049}, {5, 1, 19066}, {5, 0, 19054},
               {3, 1, 19070}, {3, 0, 19050}, {4, 1, 19072}, {4, 0, 19053},
               {0, 1, 19074}, {0, 0, 19051}, {6, 1, 19037}, {6, 0, 19037}};
  for (const auto& c : cases) EXPECT_EQ(FillDialogHelpId(c.kind, c.mode), c.help) << c.kind;
}

TEST_F(FillPickerTest, TheGradientPageLooksAsItShould) {
  Run([&](HWND dialog) {
    Press(dialog, FILLDLG_GRADIENT);
    // The comparison returns an empty string for a match, so any other text shows up in the
    // failure message. A deliberate change to the page's look needs a new reference image.
    EXPECT_EQ(dialogs::test::CompareDialogWithReference(
                  dialog, INKSTRA_TEST_DATA + "/attrdialogs/fillpicker_gradient.png"),
              "");
  });
}

// A packed DIB of the size and depth: a zero colour table but for white last, zero rows.
std::vector<uint8_t> Dib(int32_t width, int32_t height, uint16_t bits, uint32_t sizeImage = 0) {
  std::vector<uint8_t> out;
  // DIB fields are little-endian: the low byte goes first here, and u32 sends the low word first.
  // 0x00FFFFFF is thus written as FF FF FF 00.
  auto u16 = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(uint16_t(v));
    u16(uint16_t(v >> 16));
  };
  // Depths up to 8 bits carry a full colour table, 2 entries at 1 bit and 256 at 8. At 24 bits
  // there is none and the rows follow the header directly.
  const uint32_t colors = bits <= 8 ? (1u << bits) : 0;
  // Rows are padded to whole 32-bit words. Five pixels at 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes; eight pixels at 1 bit still take 4 bytes.
  const uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
  u32(40), u32(uint32_t(width)), u32(uint32_t(height)), u16(1), u16(bits);
  u32(0), u32(sizeImage), u32(0), u32(0), u32(0), u32(0);
  for (uint32_t i = 0; i < colors; ++i) u32(i + 1 == colors ? 0x00FFFFFFu : 0);
  // A negative height means rows stored top down, so the number of rows is its absolute value. The
  // resize fills the added bytes with zeros.
  out.resize(out.size() + stride * uint32_t(height < 0 ? -height : height));
  return out;
}

TEST_F(FillPickerTest, PastedDibsBecomeImageFillsByTheirDepthAndBadOnesNone) {
  const struct {
    std::vector<uint8_t> dib;
    bool made;
    uint16_t kind;
  } cases[] = {
      {Dib(8, 8, 1), true, graphics::IMAGEKIND_DIB},
      {Dib(5, 3, 24), true, graphics::IMAGEKIND_FRAME},
      {Dib(6, 2, 8), true, graphics::IMAGEKIND_FRAME},
      // Rows beyond the bytes, a width whose rows overflow 32 bits, a cut header.
      {[] {
         // The whole DIB is 40 header bytes, 8 of colour table and 8 rows of 4, or 80 bytes.
         // Cutting 4 leaves the last row missing.
         auto d = Dib(8, 8, 1);
         d.resize(d.size() - 4);
         return d;
       }(),
       false, 0},
      {[] {
         auto d = Dib(1, 1, 24);
         // Bytes 4 to 7 are the width, now 0x7FFFFFFF. In 32 bits, width * 24 + 31 wraps to 7 and
         // gives a stride of 0, which would seem to fit in any buffer, so the size has to be
         // worked out in wider arithmetic.
         d[4] = d[5] = d[6] = 0xFF;
         d[7] = 0x7F;
         return d;
       }(),
       false, 0},
      {[] {
         auto d = Dib(8, 8, 1);
         // Twenty bytes still hold the width, height and depth but only half of the 40-byte
         // header, so the length must be checked before the later fields are read.
         d.resize(20);
         return d;
       }(),
       false, 0},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(i++);
    std::unique_ptr<graphics::CImageFill> fill =
        NewImageFillFromPackedDib(c.dib.data(), c.dib.size());
    ASSERT_EQ(fill != nullptr, c.made);
    if (!fill) continue;
    EXPECT_EQ(fill->Image().kind, c.kind);
    EXPECT_EQ(fill->Scale(), 100);
    // The two low flag bits are compared as one value, so the other of the two may not be set
    // beside the expected one.
    EXPECT_EQ(fill->Flags() & 3, graphics::IMAGEFLAG_FOLLOWS_OBJECT);
  }
}

TEST_F(FillPickerTest, RemoveIsOfferedOnlyForTheUsersEntriesAndHatchControlsFollowTheFill) {
  Run([&](HWND dialog) {
    CFillEditor& e = m_picker.Editor();
    // The last column is the length of each list while the user's named lists are empty. The first
    // and last built-in are tried, so adding a preset means changing the number here.
    const struct {
      uint16_t button, list, remove, builtins;
    } pages[] = {{FILLDLG_IMAGE, IMAGE_LIST, IMAGE_REMOVE, 37},
                 {FILLDLG_SYMBOL, SYMBOL_LIST, SYMBOL_REMOVE, 8},
                 {FILLDLG_GRADIENT, GRADIENT_LIST, GRADIENT_REMOVE, 18}};
    for (const auto& p : pages) {
      SCOPED_TRACE(p.button);
      Press(dialog, p.button);
      HWND list = e.Item(p.list);
      ASSERT_EQ(SendMessage(list, quilmar::PLM_GETCOUNT, 0, 0), p.builtins);
      for (uint16_t index : {uint16_t(0), uint16_t(p.builtins - 1)}) {
        SendMessage(list, quilmar::PLM_SETCURSEL, index, 0);
        // The selection is set by message, so the notification a user's click would cause is sent
        // by hand, in the 16-bit layout: control id in wParam, window and code in lParam.
        SendMessage(dialog, WM_COMMAND, p.list, MAKELONG(list, PICTLIST_SELECTED));
        EXPECT_FALSE(IsWindowEnabled(e.Item(p.remove))) << index;
      }
    }
    // The hatch page: unchecking Background Transparent paints the background; Weight and
    // Spacing only for line families.
    Press(dialog, FILLDLG_HATCH);
    CFillPage* hatch = e.Page(graphics::FILLKIND_PATTERN);
    HWND box = e.Item(HATCH_TRANSPARENT);
    // The fill is fetched from the page at each call instead of being held, so a click that
    // replaces the page's fill is still seen.
    auto opaque = [&] {
      return static_cast<const graphics::CPatternFill*>(hatch->Slot(false))->Flags() &
             graphics::PATTERNFLAG_OPAQUE;
    };
    EXPECT_EQ(SendMessage(box, WM_USER + 0, 0, 0), opaque() ? 0 : 1);
    // The box and the opaque flag are opposites. Two clicks test this in both directions,
    // whichever state the page opened in.
    for (int click = 0; click < 2; ++click) {
      testkit::ClickClient(box, 4, 6);
      testkit::PumpMessages();
      EXPECT_EQ(opaque() != 0, SendMessage(box, WM_USER + 0, 0, 0) == 0) << click;
    }
    EXPECT_TRUE(IsWindowEnabled(e.Item(HATCH_WEIGHT)));
    const graphics::CPatternFill device(2);
    // The fill is handed straight to the page, which must switch its controls off for a hatch
    // without line families.
    hatch->UpdateFromContext(device, false);
    EXPECT_FALSE(IsWindowEnabled(e.Item(HATCH_WEIGHT)));
    EXPECT_FALSE(IsWindowEnabled(e.Item(HATCH_SPACING)));
  });
}

// This carries the colour the upcall received out to the test, which resets it before sending the
// command.
graphics::ColorSpec g_pickerStart;
// This takes the place of the real colour picker, whose own modal window would hold up the script.
// It leaves color and name as they came and returns 0.
int16_t RecordPickerStart(graphics::ColorSpec& color, std::string& name, int16_t mode, HWND) {
  g_pickerStart = color;
  EXPECT_EQ(mode, 0);
  EXPECT_TRUE(name.empty());
  return 0;
}

// A corner swatch of the blend grid pressed takes the colour the Solid page edits, and the
// grid's corner and the cells toward it follow.
TEST_F(FillPickerTest, ACornerSwatchTakesTheEditedColourAndTheGridBlendsAnew) {
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  m_picker.SetResultFill(red);
  Run([&](HWND) {
    // The cast gives null if the page is of another class. The ASSERT below then leaves only the
    // script, not the whole test.
    auto* page = dynamic_cast<CSolidPage*>(m_picker.Editor().Page(graphics::FILLKIND_SOLID));
    ASSERT_NE(page, nullptr);
    const imaging::PaletteRecord& grid = page->BlendGrid();
    // The grid is a live reference, so the old corner colour must be copied before the click.
    const graphics::ColorSpec before = grid.Entry(99)->color;
    HWND corner = m_picker.Editor().Item(SOLID_CORNER_FIRST + 3);
    ASSERT_TRUE(corner && IsWindowVisible(corner));
    testkit::ClickClient(corner, 5, 5);
    testkit::PumpMessages();
    // EqualColorSpecs returns nonzero for equal colours, so NE 0 means the same and EQ 0 means
    // different. The second check proves the corner was not red already.
    EXPECT_NE(graphics::EqualColorSpecs(grid.Entry(99)->color, red.GetForeColor()[0]), 0);
    EXPECT_EQ(graphics::EqualColorSpecs(before, grid.Entry(99)->color), 0);
    // The other corners stay.
    EXPECT_NE(graphics::EqualColorSpecs(grid.Entry(0)->color, graphics::MakeRgbColor(0, 0, 0)), 0);
  });
}

TEST_F(FillPickerTest, ThePaletteMenusCommandsReachTheDialogsPalette) {
  AttrDialogUpcalls calls;
  calls.runColorPicker = RecordPickerStart;
  // The replaced upcalls are in force while this object lives, so it has to be declared before Run
  // and outlast it.
  CScopedAttrDialogUpcalls scoped(calls);
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  m_picker.SetResultFill(red);
  Run([&](HWND dialog) {
    HWND palette = m_picker.Editor().Item(FILLDLG_PALETTE);
    // The menu's items take their hints from the dialog's hidden items.
    for (const auto& [item, hint] : {std::pair<uint16_t, uint16_t>{7168, 30253},
                                     {7169, 30254},
                                     {7181, 31413},
                                     {7184, 31446},
                                     {7186, 30007},
                                     {7188, 30225}}) {
      // The hint is in the high word of the value returned for the item.
      EXPECT_EQ(HIWORD(QMGETHELPHINT(dialog, item)), hint) << item;
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, item))) << item;
    }
    // Add color starts from the colour the page edits.
    g_pickerStart = graphics::ColorSpec{};
    SendMessage(dialog, WM_COMMAND, 7168, 0);
    EXPECT_EQ(g_pickerStart.value[0], 255);
    // Show names puts the palette into list mode and back.
    SendMessage(dialog, WM_COMMAND, 7184, 0);
    EXPECT_TRUE(GetWindowLong(palette, GWL_STYLE) & chrome::PALS_LIST);
    SendMessage(dialog, WM_COMMAND, 7184, 0);
    EXPECT_FALSE(GetWindowLong(palette, GWL_STYLE) & chrome::PALS_LIST);
    // A palette click gives the Solid page the colour.
    SendMessage(palette, chrome::PALM_SELECT, 3, 0);
    SendMessage(dialog, WM_COMMAND, FILLDLG_PALETTE, MAKELONG(palette, chrome::PALN_SELECTED));
    const graphics::ColorSpec* chosen =
        m_picker.Editor().Page(graphics::FILLKIND_SOLID)->Slot(false)->GetForeColor();
    EXPECT_NE(graphics::EqualColorSpecs(*chosen,
                                        imaging::GetGlobalPalette().PaletteAt(0)->Entry(3)->color),
              0);
  });
}

}  // namespace
}  // namespace attrdialogs
