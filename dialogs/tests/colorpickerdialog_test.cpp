// The Color Picker in its three modes: Cancel giving back the colour it opened with, the
// spinners driving the colour, manual black, colours and spot tints added once, the spot page
// without a spot library; the Palette Name dialog's names; the Gradient Edit dialog's origin,
// replacing and adding; and their looks.
#include "dialogs/colorpickerdialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "chrome/palettecontrol.h"
#include "chrome/palswatch.h"
#include "dialoglib/colorpicker.h"
#include "dialogs/gradientedit.h"
#include "dialogs/palettename.h"
#include "dialogs/tests/modalscript.h"
#include "foundation/upcalls.h"
#include "graphics/engine.h"

namespace dialogs {
namespace {

using graphics::ColorSpec;
using graphics::MakeRgbColor;

// Drives three modal dialogs, the colour picker, the palette name and the gradient editor, by
// scripts that run while the dialog is open. A script is stored in test::Script() just before the
// function that opens the dialog, because that function returns only after the dialog has closed.
// Results come back through the colour and name arguments, the current palette, a returned name or
// the gallery. The picker tests work on the program's shared palette set, which the fixture
// empties first and puts back later, and the engine must have a user while the dialogs run.
constexpr UINT kSpinGetValue = WM_USER + 709;
constexpr UINT kSpinSetValue = WM_USER + 710;
constexpr UINT kSliderSetPos = WM_USER + 658;

// Setting the value alone would leave the dialog unaware of it, so the notification is sent by
// hand, as if the user had changed the spinner.
void SetSpinner(HWND dialog, int id, int value) {
  SendDlgItemMessage(dialog, id, kSpinSetValue, WPARAM(value), 0);
  SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELONG(GetDlgItem(dialog, id), 0x300));
}
// The value is taken from the low 16 bits with its sign, so 0xFFFF reads as -1.
int Spinner(HWND dialog, int id) {
  return int(int16_t(SendDlgItemMessage(dialog, id, kSpinGetValue, 0, 0)));
}
// IsWindowVisible also needs the parents to be visible, so this is meaningful only while the
// dialog is on the screen.
bool Visible(HWND dialog, int id) {
  return IsWindowVisible(GetDlgItem(dialog, id)) != 0;
}

// The program's palettes replaced by one plain palette (and a master palette when asked)
// for each test, and put back after it.
class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterPaletteControls();
    graphics::AddEngineUser();
    // m_saved starts empty, so the swap both keeps the program's palettes and empties the shared
    // set. The palette appended next is therefore number 0, which Mine relies on.
    m_saved.Swap(imaging::GetGlobalPalette());
    ASSERT_TRUE(imaging::GetGlobalPalette().AppendPalette(imaging::NewNamedPalette("Mine")));
    // The spot palettes are built apart from the set, so they are refreshed whenever the set or
    // the spot library is changed here.
    imaging::RefreshSpotPalettes();
  }
  void TearDown() override {
    imaging::GetGlobalPalette().Swap(m_saved);
    // Drops a library that a test may have installed. It has to come before the refresh, which
    // would otherwise read the test's library again.
    graphics::SetSpotColorLibrary(nullptr);
    imaging::RefreshSpotPalettes();
    graphics::ReleaseEngineUser();
  }
  const imaging::PaletteRecord& Mine() { return *imaging::GetGlobalPalette().PaletteAt(0); }
  // The colour and name go in as the starting values and are changed on OK. The answer is true for
  // OK and false for Cancel.
  bool Edit(ColorSpec& color, std::string& name, std::function<void(HWND)> script) {
    test::Script() = std::move(script);
    return RunColorPickerDialog(m_owner.Window(), color, name);
  }
  // There is no result to return: added colours are looked for in the palette itself.
  void Add(const ColorSpec& start, std::function<void(HWND)> script) {
    test::Script() = std::move(script);
    RunAddColorDialog(m_owner.Window(), start);
  }

  test::ScriptOwner m_owner;
  imaging::CColorPalette m_saved;
};

TEST_F(PickerTest, EditingGivesTheColourOnOkAndTheOneItOpenedWithOnCancel) {
  ColorSpec color = MakeRgbColor(10, 20, 30);
  std::string name = "Sky";
  const bool cancelled = Edit(color, name, [](HWND dialog) {
    EXPECT_TRUE(Visible(dialog, IDOK));
    EXPECT_FALSE(Visible(dialog, PICKER_ADD));
    // The opening page follows the colour's model, here RGB.
    EXPECT_EQ(GetColorPickerDialog()->Page(), PICKER_PAGE_RGB);
    EXPECT_EQ(Spinner(dialog, PICKER_SPIN_R), 10);
    // The spinners of a model have consecutive ids, so adding 2 to the red one reaches blue, which
    // is 30.
    EXPECT_EQ(Spinner(dialog, PICKER_SPIN_R + 2), 30);
    SetSpinner(dialog, PICKER_SPIN_R, 200);
    // The swatch window's own text serves as the colour's name.
    SetWindowText(GetDlgItem(dialog, PICKER_SWATCH), "Sea");
    test::Press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(graphics::EqualColorSpecs(color, MakeRgbColor(10, 20, 30)));
  EXPECT_EQ(name, "Sky");

  // The same two changes as before, now with OK, show that it was Cancel that threw them away. Red
  // alone was changed, so 10, 20, 30 becomes 200, 20, 30.
  EXPECT_TRUE(Edit(color, name, [](HWND dialog) {
    SetSpinner(dialog, PICKER_SPIN_R, 200);
    SetWindowText(GetDlgItem(dialog, PICKER_SWATCH), "Sea");
    test::Press(dialog, IDOK);
  }));
  EXPECT_EQ(color.Model(), graphics::COLORMODEL_RGB);
  EXPECT_EQ(graphics::ColorToRGB(color), (graphics::RgbColor{200, 20, 30}));
  EXPECT_EQ(name, "Sea");
}

TEST_F(PickerTest, TheCmykPageFollowsTheBlackComponentAndTheColoursModel) {
  ColorSpec color = graphics::MakeCmykColor(10, 20, 30, 40);
  std::string name;
  EXPECT_TRUE(Edit(color, name, [](HWND dialog) {
    // The reference is to the dialog now running, so it must not be used outside the script.
    CColorPickerDialog& picker = *GetColorPickerDialog();
    EXPECT_EQ(picker.Page(), PICKER_PAGE_CMYK);
    EXPECT_TRUE(Visible(dialog, PICKER_AXES_CMYK));
    EXPECT_FALSE(Visible(dialog, PICKER_AXES_RGB));
    // Spinners of another page are disabled and not hidden, unlike the axes.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PICKER_SPIN_R)));
    HWND control = GetDlgItem(dialog, PICKER_CONTROL);
    // While black is not set by hand, the control works with three components, even for a colour
    // that came with a black of 40.
    EXPECT_EQ(SendMessage(control, quilmar::CPM_GETMODEL, 0, 0), quilmar::CPMODEL_CMY);
    test::Press(dialog, PICKER_PAGE_HLS);
    EXPECT_EQ(picker.Page(), PICKER_PAGE_HLS);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, PICKER_SPIN_H)));
    char title[64] = "";
    GetWindowText(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Color Picker - HLS");
    test::Press(dialog, PICKER_PAGE_CMYK);
    EXPECT_EQ(SendMessage(control, quilmar::CPM_GETMODEL, 0, 0), quilmar::CPMODEL_CMY);
    // With manual black the control changes to four components, and the black spinner, three ids
    // after cyan, can be set.
    SendMessage(dialog, WM_COMMAND, PICKOPT_BLACK_MANUAL, 0);
    EXPECT_EQ(SendMessage(control, quilmar::CPM_GETMODEL, 0, 0), quilmar::CPMODEL_CMYK);
    SetSpinner(dialog, PICKER_SPIN_C + 3, 55);
    test::Press(dialog, IDOK);
  }));
  EXPECT_EQ(color.Model(), graphics::COLORMODEL_CMYK);
  // Black sits in the top byte of the packed value, so shifting by 24 bits leaves 55.
  EXPECT_EQ(graphics::ColorToCMYK(color) >> 24, 55u);
}

TEST_F(PickerTest, AddingPutsEachNewColourIntoTheCurrentPaletteOnce) {
  Add(MakeRgbColor(1, 2, 3), [&](HWND dialog) {
    EXPECT_TRUE(Visible(dialog, PICKER_ADD));
    EXPECT_FALSE(Visible(dialog, IDOK));
    test::Press(dialog, PICKER_ADD);
    // The second press brings the same colour and must not add it again. Changing green to 99
    // below makes it a new colour, which is then added.
    test::Press(dialog, PICKER_ADD);
    EXPECT_EQ(Mine().Count(), 1);
    SetSpinner(dialog, PICKER_SPIN_R + 1, 99);
    test::Press(dialog, PICKER_ADD);
    test::Press(dialog, PICKER_CLOSE);
  });
  ASSERT_EQ(Mine().Count(), 2);
  EXPECT_EQ(graphics::ColorToRGB(Mine().Entry(0)->color), (graphics::RgbColor{1, 2, 3}));
  EXPECT_EQ(graphics::ColorToRGB(Mine().Entry(1)->color), (graphics::RgbColor{1, 99, 3}));
}

TEST_F(PickerTest, ASpotColourAddedAtATintCarriesItOnce) {
  ASSERT_TRUE(imaging::SpotPaletteHasColors());
  const imaging::PaletteRecord* spots = imaging::GetSpotPalette(1);
  // Entry 2 is read next, so the palette needs more than two colours.
  ASSERT_TRUE(spots && spots->Count() > 2);
  const ColorSpec start = spots->Entry(2)->color;
  Add(start, [](HWND dialog) {
    EXPECT_TRUE(Visible(dialog, PICKER_PAGE_SPOT));
    EXPECT_EQ(GetColorPickerDialog()->Page(), PICKER_PAGE_SPOT);
    EXPECT_TRUE(Visible(dialog, PICKER_SPOT_COLORS));
    EXPECT_FALSE(Visible(dialog, PICKER_CONTROL));
    // Pending messages are handled first, so the controls have settled before they are worked
    // directly.
    testkit::PumpMessages();
    SendDlgItemMessage(dialog, PICKER_SPOT_COLORS, chrome::PALM_SETSTATE, 1, 2);
    // Moving the slider by message tells the dialog nothing, so the notification follows by hand.
    SendDlgItemMessage(dialog, PICKER_TINT, kSliderSetPos, 40, 0);
    SendMessage(dialog, WM_COMMAND, PICKER_TINT, MAKELONG(GetDlgItem(dialog, PICKER_TINT), 1));
    char text[16] = "";
    GetDlgItemText(dialog, PICKER_TINT_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "40%");
    test::Press(dialog, PICKER_ADD);
    test::Press(dialog, PICKER_ADD);
  });
  ASSERT_EQ(Mine().Count(), 1);
  EXPECT_EQ(Mine().Entry(0)->color.Model(), start.Model());
  // The tint is stored in the colour itself: the entry keeps the model and the library index it
  // started with and differs in its tint of 40. The second press added nothing.
  EXPECT_EQ(graphics::GetSpotValue(Mine().Entry(0)->color).tint, 40);
  EXPECT_EQ(graphics::GetSpotValue(Mine().Entry(0)->color).index,
            graphics::GetSpotValue(start).index);
}

TEST_F(PickerTest, WithoutSpotColoursASpotColourOpensOnTheCmykPage) {
  // The library is a local handed over by address, so the shared pointer must be taken back when
  // the test ends, which TearDown does.
  graphics::SpotColorLibrary none;
  graphics::SetSpotColorLibrary(&none);
  // The spot palettes still hold the colours of the library before until they are built again.
  imaging::RefreshSpotPalettes();
  ColorSpec color = graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 2, 100);
  std::string name;
  (void)Edit(color, name, [](HWND dialog) {
    EXPECT_FALSE(Visible(dialog, PICKER_PAGE_SPOT));
    // The colour is a spot colour, but its page is missing, so the picker falls back to CMYK.
    EXPECT_EQ(GetColorPickerDialog()->Page(), PICKER_PAGE_CMYK);
  });
}

TEST_F(PickerTest, TheMasterPaletteIsChangedOnlyThroughACopy) {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  ASSERT_TRUE(set.AppendPalette(imaging::NewNamedPalette(imaging::MasterPaletteName())));
  // The copy is refused (the question answered No): nothing is added anywhere.
  foundation::Upcalls calls;
  // The question about making a copy is answered No without showing a box.
  calls.messageBox = [](const char*, int16_t, uint16_t, HWND) -> int16_t { return IDNO; };
  foundation::CScopedUpcalls scoped(calls);
  Add(MakeRgbColor(5, 5, 5), [](HWND dialog) { test::Press(dialog, PICKER_ADD); });
  // Still two palettes means no copy was made. The two empty counts below show that the colour
  // went neither into the master palette nor into the plain one.
  EXPECT_EQ(set.PaletteCount(), 2);
  EXPECT_EQ(set.PaletteAt(1)->Count(), 0);
  EXPECT_EQ(Mine().Count(), 0);
}

TEST_F(PickerTest, ThePickerLooksAsItShouldInEachMode) {
  ColorSpec color = MakeRgbColor(40, 120, 200);
  std::string name = "Steel";
  (void)Edit(color, name, [](HWND dialog) {
    EXPECT_EQ(test::CompareDialogWithReference(dialog,
                                               INKSTRA_TEST_DATA + "/dialogs/colorpicker_edit.png"),
              "");
  });
  Add(graphics::MakeHlsColor(200, 50, 60), [](HWND dialog) {
    EXPECT_EQ(test::CompareDialogWithReference(dialog,
                                               INKSTRA_TEST_DATA + "/dialogs/colorpicker_add.png"),
              "");
  });
  // This palette is not part of the shared set. The dialog must add to it and leave the current
  // palette alone.
  imaging::PaletteRecord target("Target");
  test::Script() = [](HWND dialog) {
    test::Press(dialog, PICKER_PAGE_SPOT);
    EXPECT_EQ(test::CompareDialogWithReference(dialog,
                                               INKSTRA_TEST_DATA + "/dialogs/colorpicker_spot.png"),
              "");
    // The spot page was opened for its picture, so the script goes back to RGB before it adds.
    test::Press(dialog, PICKER_PAGE_RGB);
    test::Press(dialog, PICKER_ADD);
  };
  int added = 0;
  // The callback runs when a colour has been added; one press gives one call and one entry.
  RunAddToPaletteDialog(m_owner.Window(), target, [&] { ++added; });
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(Mine().Count(), 0);
}

class PaletteNameTest : public ::testing::Test {
 protected:
  // An empty result means that no name was given, whether by Cancel or by an empty field.
  std::string Run(const std::string& start, std::function<void(HWND)> script) {
    test::Script() = std::move(script);
    return RunPaletteNameDialog(m_owner.Window(), start);
  }
  test::ScriptOwner m_owner;
};

// The notification after the text makes the dialog decide again whether OK is enabled.
void Type(HWND dialog, const std::string& text) {
  SetDlgItemText(dialog, PALNAME_EDIT, text.c_str());
  SendMessage(dialog, WM_COMMAND, PALNAME_EDIT,
              MAKELONG(GetDlgItem(dialog, PALNAME_EDIT), EN_CHANGE));
}

TEST_F(PaletteNameTest, OkGivesTheTypedTextAndOnlyAnEmptyEditGivesNoName) {
  EXPECT_EQ(Run("",
                [](HWND dialog) {
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
                  // Blanks count as a name and come back untrimmed; OK is disabled only when the
                  // field holds nothing.
                  Type(dialog, "   ");
                  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
                  test::Press(dialog, IDOK);
                }),
            "   ");
  EXPECT_EQ(Run("Old",
                [](HWND dialog) {
                  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
                  Type(dialog, "");
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
                  test::Press(dialog, IDOK);
                }),
            "");
  // Cancel gives an empty text, not the name the dialog started with.
  EXPECT_EQ(Run("Old", [](HWND dialog) { test::Press(dialog, IDCANCEL); }), "");
  // A name longer than the limit is cut to kPaletteNameLimit characters, even when it comes from
  // the caller and was not typed.
  const std::string longName(300, 'n');
  EXPECT_EQ(Run(longName, [](HWND dialog) { test::Press(dialog, IDOK); }).size(),
            size_t(kPaletteNameLimit));
  (void)Run("Greys", [](HWND dialog) {
    EXPECT_EQ(
        test::CompareDialogWithReference(dialog, INKSTRA_TEST_DATA + "/dialogs/palettename.png"),
        "");
  });
}

// A gallery of linear gradients differing by angle.
class Gallery : public CGradientGallery {
 public:
  explicit Gallery(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      graphics::GradientSpec spec;
      // Angles are kept in tenths of a degree, so entry 18 gets 180 and the dialog shows 18.
      // Different angles also keep the entries from being equal to one another.
      spec.angle = uint16_t(i * 10);
      spec.start = MakeRgbColor(255, 0, 0);
      spec.end = MakeRgbColor(0, 0, 255);
      m_fills.push_back(std::make_unique<graphics::CGradientFill>(spec));
    }
  }
  size_t Count() const override { return m_fills.size(); }
  // An index past the end gives null, so a caller may ask without checking the count.
  const graphics::CInteriorFill* Fill(size_t n) const override {
    return n < m_fills.size() ? m_fills[n].get() : nullptr;
  }
  // The index must lie within the gallery. The fill is copied, so the dialog's own object may go
  // away afterwards.
  bool Replace(size_t n, const graphics::CGradientFill& fill) override {
    m_fills[n] = std::make_unique<graphics::CGradientFill>(fill);
    return true;
  }
  bool Append(const graphics::CGradientFill& fill) override {
    m_fills.push_back(std::make_unique<graphics::CGradientFill>(fill));
    return true;
  }
  const graphics::GradientSpec& Spec(size_t n) const {
    // The cast holds because the constructor, Replace and Append put nothing but CGradientFill
    // objects into the vector.
    return static_cast<const graphics::CGradientFill*>(m_fills[n].get())->Spec();
  }

 private:
  std::vector<std::unique_ptr<graphics::CInteriorFill>> m_fills;
};

class GradientEditTest : public ::testing::Test {
 protected:
  void SetUp() override { graphics::AddEngineUser(); }
  void TearDown() override { graphics::ReleaseEngineUser(); }
  // The selected number counts from 1, so 19 opens entry 18. The answer is true when the gallery
  // was changed.
  bool Run(int32_t selected, std::function<void(HWND)> script) {
    test::Script() = std::move(script);
    return RunGradientEditDialog(m_owner.Window(), m_gallery, selected);
  }
  test::ScriptOwner m_owner;
  Gallery m_gallery{20};
};

TEST_F(GradientEditTest, BuiltInEntriesCannotBeReplacedAndLaterOnesCan) {
  // Numbers up to 18 are built-in entries, so this is the last one that cannot be replaced, and 19
  // below is the first that can.
  EXPECT_FALSE(Run(18, [](HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, GRADEDIT_REPLACE)));
    test::Press(dialog, GRADEDIT_REPLACE);
  }));
  EXPECT_TRUE(Run(19, [](HWND dialog) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, GRADEDIT_REPLACE)));
    EXPECT_EQ(Spinner(dialog, GRADEDIT_ANGLE), 18);
    test::Press(dialog, GRADEDIT_SQUARE);
    // The value is beyond the range and is held to 100 when stored, while the angle of 45 degrees
    // is stored as 450.
    SetSpinner(dialog, GRADEDIT_X, 150);
    SetSpinner(dialog, GRADEDIT_ANGLE, 45);
    test::Press(dialog, GRADEDIT_REPLACE);
  }));
  // Replacing changes the entry in place, so the count stays at 20.
  EXPECT_EQ(m_gallery.Count(), 20u);
  EXPECT_EQ(m_gallery.Spec(18).kind, 2);
  EXPECT_EQ(m_gallery.Spec(18).centreX, 100);
  EXPECT_EQ(m_gallery.Spec(18).angle, 450);
}

TEST_F(GradientEditTest, KindsEnableTheirFieldsAndAGradientIsAddedOnce) {
  EXPECT_TRUE(Run(3, [](HWND dialog) {
    // A linear gradient has an angle but no x origin, a radial one has an x origin but no angle,
    // and a square one has both. The dial goes with the angle field, and y stays enabled for the
    // three kinds.
    const struct {
      int radio;
      bool x, angle;
    } cases[] = {{GRADEDIT_LINEAR, false, true},
                 {GRADEDIT_RADIAL, true, false},
                 {GRADEDIT_SQUARE, true, true}};
    for (const auto& c : cases) {
      test::Press(dialog, c.radio);
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, GRADEDIT_X)) != 0, c.x) << c.radio;
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, GRADEDIT_ANGLE)) != 0, c.angle) << c.radio;
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, GRADEDIT_DIAL)) != 0, c.angle) << c.radio;
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, GRADEDIT_Y))) << c.radio;
    }
    // The square kind, pressed last in the loop, makes this gradient new, so the first OK adds it
    // and leaves the dialog open. The second finds it already there, so the count ends at 21 and
    // not 22.
    test::Press(dialog, IDOK);
    test::Press(dialog, IDOK);
    EXPECT_EQ(
        test::CompareDialogWithReference(dialog, INKSTRA_TEST_DATA + "/dialogs/gradientedit.png"),
        "");
  }));
  EXPECT_EQ(m_gallery.Count(), 21u);
  EXPECT_EQ(m_gallery.Spec(20).kind, 2);
  // The unchanged gradient equals its own entry: nothing is added.
  EXPECT_FALSE(Run(5, [](HWND dialog) { test::Press(dialog, IDOK); }));
  EXPECT_EQ(m_gallery.Count(), 21u);
}

}  // namespace
}  // namespace dialogs
