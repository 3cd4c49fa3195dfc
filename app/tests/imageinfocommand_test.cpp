// The Bitmap ribbon's Bitmap Information button in the started program: enabled only for one
// selected bitmap, it opens the Image Information dialog with the bitmap's facts, made for the
// run and gone after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "app/ribbons.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "attrdialogs/imageinfo.h"
#include "buildpaths/testpaths.h"
#include "document/bitmapsymbol.h"
#include "document/page.h"
#include "graphics/imageref.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Drives the button by mouse clicks in the started program, with a new drawing open, so the
// ribbon, the command and the dialog run together.
class ImageInfoCommandTest : public NewDrawingTest {
 protected:
  void Click(HWND button) {
    testkit::ClickClient(button, 10, 10);
    PumpThroughTheApplicationForTests();
  }
  // The selector is clicked first to bring up the Bitmap ribbon, because the button is looked up
  // in that ribbon's body.
  HWND Button() {
    HWND selector = GetDlgItem(GetDlgItem(frame, 19), RIBBON_BITMAP);
    Click(selector);
    SettleForTests();
    return GetDlgItem(ProgramRibbon(RIBBON_BITMAP)->Body()->m_hWnd,
                      CBitmapRibbon::kImageInfoButton);
  }
};

TEST_F(ImageInfoCommandTest, OneSelectedBitmapShowsItsFactsInTheDialog) {
  HWND button = Button();
  ASSERT_TRUE(button);
  EXPECT_FALSE(IsWindowEnabled(button));

  // An 8-bit DIB of 200 x 100 pixels, its left half shown on 2 x 2 inches.
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(200, 100, 8, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  // Both rectangles include their last unit: 0 to 99 is 100 source pixels, and 0 to 50799 is 50800
  // units, which is 2 inches at 25400 to the inch.
  auto* bitmap =
      new document::CBitmapSymbol(new imaging::CImageData(graphics::MakeImageRef(std::move(dib))),
                                  {0, 0, 99, 99}, {0, 0, 50799, 50799});
  document::CLayer& layer = *view->Page()->LayerAt(0);
  ASSERT_NE(layer.Symbols().InsertSharedInList(nullptr, bitmap), nullptr);
  ToggleSymbolSelection(*view, 1, bitmap, &layer);
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  SettleForTests();
  ASSERT_TRUE(IsWindowEnabled(button));

  test::CModalSteps steps(frame);
  std::string texts[6];
  // Starts as a text that cannot pass, so a dialog that never opens fails the comparison with the
  // empty string below.
  std::string picture = "not shown";
  // Set before the click, since the dialog is modal and Click returns only once it has closed; the
  // step therefore has to end the dialog itself.
  test::Steps().steps = {[&](HWND dialog) {
    char text[128] = "";
    for (int i = 0; i < 6; ++i) {
      GetDlgItemText(dialog, attrdialogs::IMAGEINFO_FORMAT + i, text, sizeof text);
      texts[i] = text;
    }
    RECT r;
    GetWindowRect(dialog, &r);
    picture = testkit::CompareWithReference(testkit::ScreenArea(r),
                                            INKSTRA_TEST_DATA + "/attrdialogs/imageinfo.png");
    // In the 16-bit form of WM_COMMAND the control's handle is the low word and the notification
    // code the high word.
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
  }};
  Click(button);
  EXPECT_TRUE(test::Steps().steps.empty());
  EXPECT_EQ(picture, "");
  EXPECT_EQ(texts[0], "256 Color");
  EXPECT_EQ(texts[1], "100 pixels (2.00 in)");
  EXPECT_EQ(texts[2], "100 pixels (2.00 in)");
  // The whole image at the scale of the shown part: 100 pixels on 2 inches are 50 to the inch, so
  // 200 pixels make 4.00 inches and 100 make 2.00.
  EXPECT_EQ(texts[3], "200 pixels (4.00 in)");
  EXPECT_EQ(texts[4], "100 pixels (2.00 in)");
  EXPECT_EQ(texts[5].back(), 'B');
  // The dialog lived only for the run.
  EXPECT_EQ(ProgramRibbon(RIBBON_BITMAP)->Body() != nullptr, true);
  EXPECT_EQ(static_cast<CBitmapRibbon*>(ProgramRibbon(RIBBON_BITMAP)->Body())
                ->ImageInfoCommand()
                .Dialog(),
            nullptr);
}

}  // namespace
}  // namespace app
