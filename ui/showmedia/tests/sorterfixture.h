// The started program with a drawing of six pages named P1 to P6, shown in the slide sorter
// under the Page Manager ribbon: the sorter's window, its show and the sorter ribbon.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/pagelayerdialogs.h"
#include "app/programcalls.h"
#include "app/ribbons.h"
#include "app/slidesorterribbon.h"
#include "app/tests/programstart.h"
#include "document/pagelayers.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "platform/testkit/testkit.h"
#include "ui/showmedia/slideshowcommands.h"
#include "ui/showmedia/slidesorter.h"

namespace showmedia {

// Tests run with sorterWindow, sorter, show and ribbon set, because a failed ASSERT in SetUp keeps
// the test body from running. The fixture only borrows these pointers and deletes none of them.
class SlideSorterTest : public app::NewDrawingTest {
 protected:
  void SetUp() override {
    // The commands go in before the base fixture's SetUp, and TearDown removes them only after the
    // base's TearDown, so they outlast everything the base sets up.
    InstallSlideShowCommands();
    app::NewDrawingTest::SetUp();
    // A fatal failure in the base returns only from the base's SetUp. Without this test the lines
    // below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    // The slide show's calls, as the program's start installs them; the program object's end
    // puts the tables back.
    app::ProgramCalls calls = app::GetProgramCalls();
    // Starting from the calls in force keeps the entries that the slide show does not fill.
    AddSlideShowCalls(calls.app, calls.document);
    (void)app::SetProgramCalls(calls);
    // The new drawing already has one page, so five more make six.
    for (int i = 0; i < 5; ++i) ASSERT_GE(document::AddPage(), 1);
    // The names tell the pages apart after a sort.
    document::CPageListPart* pages = Pages();
    for (uint32_t i = 0; i < pages->PageCount(); ++i) {
      const std::string name = "P" + std::to_string(i + 1);
      ASSERT_TRUE(
          pages->PageAt(i)->Props().SetPropertyText(name.c_str(), document::kElementNameProperty));
    }
    // The sorter is reached by a click on the ribbon's own button, and the pump lets the messages
    // it causes run before the window is looked up.
    testkit::ClickClient(GetDlgItem(GetDlgItem(frame, 19), app::RIBBON_PAGE_MANAGER), 5, 5);
    app::PumpThroughTheApplicationForTests();
    app::CMDIChildFrame* window = app::DocumentWindowList().front();
    sorterWindow = window->Sorter().m_hWnd;
    ASSERT_TRUE(IsWindowVisible(sorterWindow));
    sorter = FindSlideSorter(sorterWindow);
    ASSERT_NE(sorter, nullptr);
    show = sorter->Show();
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(sorter->Cells().CountCells(), 6);
    ribbon = app::GetSlideSorterRibbon();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_TRUE(ribbon->IsShown());
  }
  void TearDown() override {
    app::NewDrawingTest::TearDown();
    RemoveSlideShowCommands();
  }
  document::CPageListPart* Pages() const {
    return document::FindPageList(*view->position.drawing, document::PAGELIST_PAGES);
  }
  // Gives the page order as digits: "123456" as set up, "234561" once P1 has moved to the end.
  // Each name must have at least one character, since substr(1) throws on an empty one.
  std::string Order() const {
    std::string order;
    for (uint32_t i = 0; i < Pages()->PageCount(); ++i) {
      std::string name;
      (void)Pages()->PageAt(i)->Props().GetPropertyText(document::kElementNameProperty, name);
      order += name.substr(1);
    }
    return order;
  }
  // The point lies 8 pixels inside the chosen edge at half height: a cell from x 100 to 200 gives
  // 108 or 192.
  POINT CellPoint(int16_t cell, bool left) const {
    RECT r;
    EXPECT_TRUE(sorter->CellRect(cell, r));
    return {int16_t(left ? r.left + 8 : r.right - 8), int16_t((r.top + r.bottom) / 2)};
  }
  void Mouse(UINT message, POINT p, WPARAM keys) {
    SendMessage(sorterWindow, message, keys, MAKELPARAM(p.x, p.y));
  }
  // MK_LBUTTON is set for the press and not for the release, as Windows reports the button's state
  // itself.
  void Click(int16_t cell, WPARAM keys = 0) {
    const POINT p = CellPoint(cell, true);
    Mouse(WM_LBUTTONDOWN, p, keys | MK_LBUTTON);
    Mouse(WM_LBUTTONUP, p, keys);
  }
  // Cells count from 0, so cells 1 to 3 are the pages P2 to P4, and the string holds one character
  // per slide.
  void SelectTwoToFour() {
    Click(1);
    Click(3, MK_SHIFT);
    ASSERT_EQ(show->slides.MarkedString(0), "011100");
  }
  // Sends the command as the button itself would, with its handle and BN_CLICKED in lParam, then
  // pumps so that posted work is done before the test looks at the result.
  void Press(uint16_t id) {
    SendMessage(ribbon->m_hWnd, WM_COMMAND, id,
                MAKELPARAM(GetDlgItem(ribbon->m_hWnd, id), BN_CLICKED));
    app::PumpThroughTheApplicationForTests();
  }
  document::CUndoManager* History() const { return document::GetActiveHistory(); }

  HWND sorterWindow = 0;
  SlideSorter* sorter = nullptr;
  CShowDocument* show = nullptr;
  app::CSlideSorterRibbon* ribbon = nullptr;
};

}  // namespace showmedia
