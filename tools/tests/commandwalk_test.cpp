// Every command of the running program's menus, sent to a drawing with nothing selected and
// with a rectangle selected: each answers whether it is enabled, none brings the program
// down, a dialog it opens is cancelled, and a change it makes to the drawing is taken back
// by Undo. Commands that end the program or its drawing, or hold the screen until a key, are
// left out by id, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/tests/modalsteps.h"
#include "document/rectshape.h"
#include "graphics/stockattributes.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using geometry::BoundsL;

// The commands the walk does not send.
const std::map<uint16_t, const char*>& LeftOut() {
  static const std::map<uint16_t, const char*> ids = {
      {317, "Exit ends the program"},
      {278, "Close ends the drawing the walk works on"},
      {285, "Close All ends the drawing the walk works on"},
      {286, "Revert To Saved needs a saved drawing and ends the untitled one"},
      {4614, "Full Screen holds the screen until a key or a click"},
      {SC_CLOSE, "the system menu's Close of a maximized drawing window ends the drawing"},
  };
  return ids;
}

void CollectMenuIds(HMENU menu, std::vector<uint16_t>& ids) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectMenuIds(sub, ids);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (id != 0 && id != 0xFFFF) ids.push_back(uint16_t(id));
  }
}

class CommandWalk : public testing::RunningProgram {
 protected:
  static app::CDrawView* View() { return app::GetActiveDrawView(); }
  // The symbols of the view's layer with their bounds: what a command changes and Undo
  // restores.
  static std::vector<BoundsL> Drawing(app::CDrawView* view) {
    std::vector<BoundsL> out;
    if (!view || !view->CurrentLayer()) return out;
    document::SymbolList& list = view->CurrentLayer()->Symbols();
    for (document::SymbolNode* n = list.GetHeadPosition(); n; n = n->next)
      out.push_back(n->data->GetBounds());
    return out;
  }
  void AddSelectedRectangle() {
    auto* symbol =
        new document::CGroupSymbol(new document::CRectShape({4000, 4000, 9000, 7000}, 0));
    foundation::SharedRef<document::CSymbol> hold(symbol);
    symbol->SetAttr3(graphics::StockSolidFill(), 0);
    document::SymbolList& list = View()->CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    View()->selection.Clear();
    View()->selection.SelectNode(0, list, node);
    View()->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
  }
  // A new drawing alone, with its own undo history.
  void FreshDrawing() {
    for (app::CMDIChildFrame* w : app::DocumentWindowList()) {
      if (w->Document()) w->Document()->SetModified(0);
      w->Close(0);
    }
    Settle();
    Command(277);
  }
};

// With the select tool and with a drawing tool current, with nothing and with a rectangle
// selected: one case each.
struct WalkCase {
  uint16_t tool;
  bool selected;
  // A walk that reaches nothing proves nothing: at least this many commands answer enabled,
  // and this many change the drawing and are undone.
  size_t leastRun;
  size_t leastUndone;
};

class CommandWalkCase : public CommandWalk, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(CommandWalkCase, EveryMenuCommandAnswersRunsAndIsUndone) {
  const WalkCase& c = GetParam();
  std::vector<uint16_t> ids;
  CollectMenuIds(GetMenu(frame), ids);
  ASSERT_GT(ids.size(), 100u);
  std::vector<std::string> faults;
  size_t ran = 0, undone = 0;
  for (const uint16_t id : ids) {
    if (LeftOut().count(id)) continue;
    FreshDrawing();
    app::CDrawView* view = View();
    ASSERT_NE(view, nullptr) << id;
    if (c.selected) AddSelectedRectangle();
    Command(c.tool);
    const std::string what = std::to_string(id) + " (tool " + std::to_string(c.tool) +
                             (c.selected ? ", selected" : "") + ")";
    const std::vector<BoundsL> before = Drawing(view);
    app::CMainFrame* main = app::GetMainFrame();
    const int16_t enabled = main->DispatchControlEvent(id, framework::EVT_QUERY, frame);
    if (!enabled) continue;
    ++ran;
    {
      app::test::CModalSteps steps(frame);
      // Each dialog the command opens is cancelled once it stands.
      steps.Run(id, {[](HWND) {}, [](HWND) {}, [](HWND) {}});
      Settle();
    }
    // The drawing's window, active again when the command opened another.
    const auto& open = app::DocumentWindowList();
    const auto it = std::find_if(open.begin(), open.end(),
                                 [&](app::CMDIChildFrame* w) { return &w->View() == view; });
    if (it == open.end()) {
      faults.push_back(what + ": the drawing went");
      continue;
    }
    if (Drawing(view) == before) continue;
    SendMessage(GetParent((*it)->m_hWnd), WM_MDIACTIVATE, WPARAM((*it)->m_hWnd), 0);
    Settle();
    if (!main->DispatchControlEvent(app::EDIT_UNDO, framework::EVT_QUERY, frame)) {
      faults.push_back(what + ": changed the drawing without an undo step");
      continue;
    }
    Command(app::EDIT_UNDO);
    if (Drawing(view) != before)
      faults.push_back(what + ": Undo did not restore the drawing");
    else
      ++undone;
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
  std::printf("walk: %zu of %zu commands ran, %zu were undone\n", ran, ids.size(), undone);
  EXPECT_GE(ran, c.leastRun);
  // Cut, Delete and Duplicate at least, of the selected rectangle.
  EXPECT_GE(undone, c.leastUndone) << "of " << ran << " commands run";
}

INSTANTIATE_TEST_SUITE_P(ToolsAndSelections, CommandWalkCase,
                         ::testing::Values(WalkCase{316, false, 60, 0}, WalkCase{316, true, 80, 3},
                                           WalkCase{1291, false, 80, 0},
                                           WalkCase{1291, true, 100, 3}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                           return std::string(info.param.tool == 316 ? "Select" : "Rectangle") +
                                  (info.param.selected ? "Selected" : "Nothing");
                         });

}  // namespace
}  // namespace tools
