// The bitmap ribbon's own controls in the started program: what selecting bitmaps enables,
// the trace settings' menus, the transparency of a one-bit frame image as one undo step, the
// swatches' colours through the palette popup, and the ribbon's look.
#include "app/bitmapribbon.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "chrome/palettecontrol.h"
#include "dialogs/palettebar.h"
#include "document/bitmapcolors.h"
#include "document/bitmapsymbol.h"
#include "document/page.h"
#include "document/undohistory.h"
#include "graphics/imageref.h"
#include "imaging/colorpalette.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/imagedata.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using document::BitmapToolState;
using document::GetBitmapToolState;

// Drives the bitmap ribbon in the running program with window messages, then checks the shared
// bitmap tool state, the ribbon's controls and the undo history against each other. The fixture
// puts small one-bit or colour frames on the first layer, selects them and lets the program
// settle, so that state and ribbon have caught up before a check. Trace settings and the global
// palette outlive a single test, so teardown and the palette test put them back. Two tests also
// compare a screen area with a stored picture.
platform::RgbImage WindowArea(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return testkit::ScreenArea(r);
}

// Counts the state's notifications.
struct Counter : foundation::CStateListener {
  // The context is ignored: how often the state notifies is enough to tell a newly stored value
  // from a repeated one.
  void OnChange(foundation::CStateContext*) override { ++count; }
  int count = 0;
};

class BitmapRibbonTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    NewDrawingTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would go on with a frame that may not exist.
    if (HasFatalFailure()) return;
    HWND selector = GetDlgItem(GetDlgItem(frame, 19), RIBBON_BITMAP);
    // The ribbon's body is fetched only after this click has been handled, because the click is
    // what brings the bitmap ribbon up.
    testkit::ClickClient(selector, 10, 10);
    PumpThroughTheApplicationForTests();
    SettleForTests();
    ribbon = ProgramRibbon(RIBBON_BITMAP)->Body()->m_hWnd;
    ASSERT_TRUE(ribbon);
  }
  // The trace menu test counts changes from average quality and straight lines, so a value left
  // behind by another test would alter its count.
  void TearDown() override {
    (void)document::StoreTraceQuality(document::TRACEQUALITY_AVERAGE);
    (void)document::StoreTraceLineType(document::TRACELINES_LINES);
    NewDrawingTest::TearDown();
  }
  // The cast holds only because the body registered under RIBBON_BITMAP is a CBitmapRibbon.
  CBitmapRibbonControls& Controls() {
    return static_cast<CBitmapRibbon*>(ProgramRibbon(RIBBON_BITMAP)->Body())->Controls();
  }
  document::CBitmapSymbol* Add(imaging::CImageData* data) {
    // The source rectangle ends at column 7 and row 1, the last ones of an 8 by 2 frame. The
    // target of 8000 by 2000 gives 1000 units per pixel in both directions.
    auto* bitmap = new document::CBitmapSymbol(data, {0, 0, 7, 1}, {0, 0, 8000, 2000});
    // A null position appends to the list, so later bitmaps lie above earlier ones.
    EXPECT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, bitmap), nullptr);
    return bitmap;
  }
  void Select(std::initializer_list<document::CBitmapSymbol*> bitmaps) {
    // The first toggle replaces the old selection and the following ones add to it: {mono, other}
    // is toggled with 1, then 0. An empty list would leave the old selection as it was.
    int16_t exclusive = 1;
    for (document::CBitmapSymbol* b : bitmaps) {
      ToggleSymbolSelection(*view, exclusive, b, view->Page()->LayerAt(0));
      exclusive = 0;
    }
    view->selection.Commit();
    // The selection was changed directly on the view, so its listeners are told here; the tool
    // state and the ribbon are read only after that.
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
  }
  static imaging::CImageData* Frame(uint16_t type) {
    imaging::FrameImage frame;
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_TRUE(imaging::CreateFrameImage(type, 8, 2, 72, frame));
    return new imaging::CImageData(frame, true);
  }
  bool Enabled(uint16_t id) { return IsWindowEnabled(GetDlgItem(ribbon, id)) != 0; }
  void Menu(uint16_t item) {
    // A menu choice arrives as WM_COMMAND with the item's id and no control window, so the popup
    // need not be opened.
    SendMessage(ribbon, WM_COMMAND, item, 0);
    SettleForTests();
  }
  // The item must belong to this button's popup, since GetMenuState returns all bits set for an id
  // it does not find.
  bool Checked(uint16_t button, uint16_t item) {
    return (GetMenuState(Controls().PopupOf(button), item, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  bool SwatchShowsNone(uint16_t id) {
    const graphics::CAttribute* object = Controls().GetPreviewObject(id);
    // A missing preview object gives false, so it is not mistaken for a swatch that shows no fill.
    return object && object->Kind() == graphics::FILLKIND_NONE;
  }

  HWND ribbon = 0;
};

TEST_F(BitmapRibbonTest, TheSelectionEnablesTheInformationAndTheSwatches) {
  document::CBitmapSymbol* mono = Add(Frame(imaging::FRAMETYPE_MONO));
  document::CBitmapSymbol* other = Add(Frame(imaging::FRAMETYPE_MONO));
  document::CBitmapSymbol* colour = Add(Frame(imaging::FRAMETYPE_RGB));
  struct Case {
    const char* what;
    std::initializer_list<document::CBitmapSymbol*> selected;
    uint16_t flags;
  };
  // The one-bit bitmap has to stay last: the foreground colour and the reference picture after the
  // loop are read from the state this case leaves.
  const Case cases[] = {
      {"two bitmaps", {mono, other}, 0},
      {"one colour bitmap", {colour}, document::BITMAPSTATE_SINGLE},
      {"one one-bit bitmap", {mono}, document::BITMAPSTATE_SINGLE | document::BITMAPSTATE_ONE_BIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.selected);
    // Only the bits in the mask are compared; the others may take any value.
    EXPECT_EQ(GetBitmapToolState().flags & 0x0B, c.flags);
    const bool single = c.flags & document::BITMAPSTATE_SINGLE;
    const bool oneBit = c.flags & document::BITMAPSTATE_ONE_BIT;
    EXPECT_EQ(Enabled(CBitmapRibbon::kImageInfoButton), single);
    for (uint16_t id : {BMPRIBBON_FOREGROUND, BMPRIBBON_BACKGROUND, BMPRIBBON_TRANSPARENCY,
                        BMPRIBBON_FOREGROUND_LABEL})
      EXPECT_EQ(Enabled(id), oneBit) << id;
    // Without a single one-bit bitmap there is no foreground colour to show, so the swatch falls
    // back to no fill.
    EXPECT_EQ(SwatchShowsNone(BMPRIBBON_FOREGROUND), !oneBit);
    EXPECT_FALSE(Enabled(BMPRIBBON_SHOW));
  }
  // One-bit frames are black on white.
  const graphics::CAttribute* fore = Controls().GetPreviewObject(BMPRIBBON_FOREGROUND);
  ASSERT_NE(fore, nullptr);
  EXPECT_EQ(
      graphics::ColorToRGB(*static_cast<const graphics::CInteriorFill*>(fore)->GetForeColor()),
      (graphics::RgbColor{0, 0, 0}));
  // The comparison returns an empty text for a match; otherwise the text it returns appears in the
  // failure message.
  EXPECT_EQ(testkit::CompareWithReference(WindowArea(ribbon),
                                          INKSTRA_TEST_DATA + "/imaging/bitmapribbon.png"),
            "");
}

TEST_F(BitmapRibbonTest, TheTraceMenusStoreTheirValueOnceAndMarkIt) {
  // Expected count: Coarse makes 1, Coarse again stays at 1, Fine makes 2 and Curves makes 3.
  Counter counter;
  GetBitmapToolState().AddListener(&counter);
  Menu(BMPITEM_COARSE);
  EXPECT_EQ(GetBitmapToolState().traceQuality, document::TRACEQUALITY_COARSE);
  EXPECT_EQ(Controls().ShownQuality(), document::TRACEQUALITY_COARSE);
  // The button is asked for its own number as well, which shows that the control follows the
  // stored value: 0 after Coarse, 4 after Fine.
  EXPECT_EQ(SendDlgItemMessage(ribbon, BMPRIBBON_QUALITY, WM_USER + 724, 1, 0), 0);
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(Checked(BMPRIBBON_QUALITY, BMPITEM_COARSE));
  EXPECT_FALSE(Checked(BMPRIBBON_QUALITY, BMPITEM_AVERAGE));
  Menu(BMPITEM_COARSE);
  EXPECT_EQ(counter.count, 1);
  Menu(BMPITEM_FINE);
  EXPECT_EQ(SendDlgItemMessage(ribbon, BMPRIBBON_QUALITY, WM_USER + 724, 1, 0), 4);
  Menu(BMPITEM_CURVES);
  EXPECT_EQ(GetBitmapToolState().traceLineType, document::TRACELINES_CURVES);
  EXPECT_EQ(SendDlgItemMessage(ribbon, BMPRIBBON_LINES, WM_USER + 724, 1, 0), 2);
  EXPECT_EQ(counter.count, 3);
  // The counter lives on this function's stack, and TearDown changes the line type back after the
  // function has returned, so it must be off the listener list by then.
  GetBitmapToolState().RemoveListener(&counter);
  // The state set elsewhere shows on the ribbon without being stored again.
  (void)document::StoreTraceQuality(document::TRACEQUALITY_AVERAGE);
  EXPECT_EQ(Controls().ShownQuality(), document::TRACEQUALITY_AVERAGE);
}

TEST_F(BitmapRibbonTest, TransparentOnAOneBitFrameIsOneUndoStep) {
  document::CBitmapSymbol* mono = Add(Frame(imaging::FRAMETYPE_MONO));
  Select({mono});
  document::CUndoManager& history = *document::GetActiveHistory();
  const int16_t levels = history.UndoLevels();
  Menu(BMPITEM_TRANSPARENT);
  // The symbol is taken from the selection again instead of through mono, because the edit may
  // have put another object in its place.
  const auto* now =
      static_cast<const document::CBitmapSymbol*>(document::GetFirst(view->selection));
  ASSERT_NE(now, nullptr);
  // The colour change turns the frame image into a raster image, which is where the transparency
  // is then found.
  EXPECT_EQ(now->ImageData()->Image().kind, graphics::IMAGEKIND_RASTER);
  EXPECT_TRUE(imaging::IsImageTransparent(now->ImageData()));
  EXPECT_EQ(history.UndoLevels(), levels + 1);
  ASSERT_NE(history.Current(), nullptr);
  EXPECT_EQ(history.Current()->nameId, document::kBitmapColorUndoText);
  EXPECT_TRUE(GetBitmapToolState().flags & document::BITMAPSTATE_TRANSPARENT);
  EXPECT_TRUE(Controls().ShownTransparent());
  EXPECT_TRUE(Checked(BMPRIBBON_TRANSPARENCY, BMPITEM_TRANSPARENT));
  EXPECT_FALSE(Checked(BMPRIBBON_TRANSPARENCY, BMPITEM_OPAQUE));
  // A transparent bitmap has no background to colour, so that swatch is disabled and empty while
  // the foreground stays usable.
  EXPECT_FALSE(Enabled(BMPRIBBON_BACKGROUND));
  EXPECT_TRUE(SwatchShowsNone(BMPRIBBON_BACKGROUND));
  EXPECT_TRUE(Enabled(BMPRIBBON_FOREGROUND));
  // Transparent again changes nothing.
  Menu(BMPITEM_TRANSPARENT);
  EXPECT_EQ(history.UndoLevels(), levels + 1);
  // Opaque brings the background back.
  Menu(BMPITEM_OPAQUE);
  EXPECT_FALSE(GetBitmapToolState().flags & document::BITMAPSTATE_TRANSPARENT);
  EXPECT_TRUE(Enabled(BMPRIBBON_BACKGROUND));
}

TEST_F(BitmapRibbonTest, TheSwatchTakesAColourFromThePalettePopup) {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  // The copy is taken before the set is emptied and is assigned back as the last step of the test.
  imaging::CColorPalette saved(set);
  set.RemoveAllPalettes();
  // With just these two entries the popup's cells are known: 0 is black and 1 is red.
  auto palette = imaging::NewNamedPalette("Test");
  ASSERT_TRUE(palette->AppendEntry({graphics::MakeRgbColor(0, 0, 0), ""}));
  ASSERT_TRUE(palette->AppendEntry({graphics::MakeRgbColor(255, 0, 0), ""}));
  ASSERT_TRUE(set.AppendPalette(std::move(palette)));
  document::CBitmapSymbol* mono = Add(Frame(imaging::FRAMETYPE_MONO));
  Select({mono});
  document::CUndoManager& history = *document::GetActiveHistory();
  const int16_t levels = history.UndoLevels();
  // The steps are queued before the popup opens, because it is handled while the SendMessage that
  // opened it has not yet returned.
  test::CModalSteps steps(frame);
  auto choose = [](int16_t cell) {
    return [cell](HWND popup) {
      HWND colors = GetDlgItem(popup, dialogs::PALBAR_COLORS);
      // Two messages stand for a click: the cell is selected in the control, then the popup is
      // told of the release, with the control's window in the low word and the notification in the
      // high word.
      SendMessage(colors, chrome::PALM_SELECT, WPARAM(cell), 0);
      SendMessage(popup, WM_COMMAND, dialogs::PALBAR_COLORS,
                  MAKELONG(colors, chrome::PALN_RELEASED));
    };
  };
  // The foreground is black already: choosing black changes nothing.
  test::Steps().steps = {
      [](HWND popup) {
        // It opens on the swatch's colour.
        EXPECT_EQ(LOWORD(SendDlgItemMessage(popup, dialogs::PALBAR_COLORS, chrome::PALM_GETCURRENT,
                                            0, 0)),
                  0);
        EXPECT_EQ(testkit::CompareWithReference(WindowArea(popup),
                                                INKSTRA_TEST_DATA + "/imaging/palettepopup.png"),
                  "");
      },
      choose(0), choose(1)};
  SendMessage(ribbon, WM_COMMAND, BMPRIBBON_FOREGROUND, 0);
  SendMessage(ribbon, WM_COMMAND, BMPRIBBON_FOREGROUND, 0);
  SettleForTests();
  // The first two openings only look at the popup and choose black, so no undo level may have been
  // added yet.
  EXPECT_EQ(history.UndoLevels(), levels);
  SendMessage(ribbon, WM_COMMAND, BMPRIBBON_FOREGROUND, 0);
  SettleForTests();
  // An empty queue proves that the popup opened for every step; a step left over would mean that
  // its checks never ran.
  EXPECT_TRUE(test::Steps().steps.empty());
  EXPECT_EQ(history.UndoLevels(), levels + 1);
  const auto* now =
      static_cast<const document::CBitmapSymbol*>(document::GetFirst(view->selection));
  EXPECT_EQ(graphics::ColorToRGB(imaging::GetMonoImageForeground(now->ImageData())),
            (graphics::RgbColor{255, 0, 0}));
  EXPECT_EQ(graphics::ColorToRGB(GetBitmapToolState().foreground), (graphics::RgbColor{255, 0, 0}));
  (void)imaging::AssignColorPalette(saved, set);
}

}  // namespace
}  // namespace app
