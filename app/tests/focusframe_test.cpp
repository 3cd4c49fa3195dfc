// The focus frame of a drawing view in the running editor: drawn once around the focus
// symbol, not again while nothing changed, in the second style for a picture, and taken off
// the screen pixel for pixel when the focus is cleared.
#include <gtest/gtest.h>

#include <memory>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/drawingprogram.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/taskregistry.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

bool operator==(const platform::RgbImage& a, const platform::RgbImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

class FocusFrameTest : public DrawingProgramTest {
 protected:
  platform::RgbImage Screen() const {
    RECT r;
    GetClientRect(view->m_hWnd, &r);
    MapWindowPoints(view->m_hWnd, 0, reinterpret_cast<POINT*>(&r), 2);
    return testkit::ScreenArea(r);
  }
  // A symbol on the page, in the middle of the view, shown.
  const document::CSymbol* Add(document::CSymbol* symbol) {
    foundation::SharedRef<document::CSymbol> held(symbol);
    view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol);
    InvalidateView(*view);
    SettleForTests();
    return symbol;
  }
  geometry::BoundsL MiddleOfTheView() const {
    const geometry::BoundsL c = view->ClientRectWorld();
    const int32_t w = (c.right - c.left) / 4, h = (c.bottom - c.top) / 4;
    return {c.left + w, c.top + h, c.right - w, c.bottom - h};
  }
};

TEST_F(FocusFrameTest, TheFrameIsDrawnOnceAndClearingErasesIt) {
  const document::CSymbol* box = Add(foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CRectShape>(MiddleOfTheView(), 0)));
  const platform::RgbImage before = Screen();
  view->SetFocusSymbol(box);
  EXPECT_EQ(view->FocusSymbol(), box);
  EXPECT_EQ(view->FocusFrame(), box->GetBounds());
  EXPECT_TRUE(view->FrameFlags() & FRAMEFLAG_FIRST_STYLE);
  const platform::RgbImage framed = Screen();
  EXPECT_FALSE(framed == before);
  // Nothing changed: nothing is drawn.
  view->RefreshFocusFrame();
  view->MarkFocusSymbolChanged();
  view->RefreshFocusFrame();
  EXPECT_TRUE(Screen() == framed);
  view->ClearFocusSymbol();
  EXPECT_TRUE(Screen() == before);
  EXPECT_GT(view->FocusFrame().left, view->FocusFrame().right);
}

TEST_F(FocusFrameTest, APictureIsFramedInTheSecondStyleAndADisabledFrameIsEmpty) {
  document::SymbolList children;
  children.InsertSharedInList(
      nullptr, foundation::TryNewShared<document::CGroupSymbol>(
                   foundation::TryNewShared<document::CRectShape>(MiddleOfTheView(), 0)));
  const document::CSymbol* picture = Add(new document::CMetafileSymbol(children));
  const platform::RgbImage before = Screen();
  view->SetFocusSymbol(picture);
  EXPECT_FALSE(view->FrameFlags() & FRAMEFLAG_FIRST_STYLE);
  EXPECT_FALSE(Screen() == before);
  view->SetFocusFrameEnabled(0);
  view->RefreshFocusFrame();
  EXPECT_GT(view->FocusFrame().left, view->FocusFrame().right);
  EXPECT_TRUE(Screen() == before);
}

}  // namespace
}  // namespace app
