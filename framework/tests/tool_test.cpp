// The current tool and the active view as the frame sees them.
#include "framework/tool.h"

#include <gtest/gtest.h>

#include "document/viewrecord.h"

namespace framework {
namespace {

class CTestView : public document::CViewRecord, public CToolView {
 public:
  int16_t SetTool(CToolBase* tool, int16_t) override {
    SetCurrentTool(tool);
    return 1;
  }
};

class ToolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetCurrentTool(nullptr);
    document::SetActiveView(nullptr);
  }
};

TEST_F(ToolTest, OneToolIsCurrentAtATime) {
  CToolBase a, b;
  EXPECT_EQ(GetCurrentTool(), nullptr);
  EXPECT_EQ(IsCurrentTool(nullptr), 0);
  SetCurrentTool(&a);
  EXPECT_EQ(a.IsCurrent(), 1);
  EXPECT_EQ(b.IsCurrent(), 0);
  SetCurrentTool(&b);
  EXPECT_EQ(a.IsCurrent(), 0);
  EXPECT_EQ(IsCurrentTool(&b), 1);
  EXPECT_EQ(&b.EventPart(), static_cast<CEventTarget*>(&b));
}

TEST_F(ToolTest, AToolThatGoesWhileCurrentLeavesNoCurrentTool) {
  {
    CToolBase gone;
    SetCurrentTool(&gone);
  }
  EXPECT_EQ(GetCurrentTool(), nullptr);
}

TEST_F(ToolTest, AToolIsAvailableWhileAViewIsActive) {
  CToolBase tool;
  EXPECT_EQ(tool.IsAvailable(), 0);
  EXPECT_EQ(GetActiveToolView(), nullptr);
  CTestView view;
  document::SetActiveView(&view);
  EXPECT_EQ(tool.IsAvailable(), 1);
  EXPECT_EQ(GetActiveToolView(), static_cast<CToolView*>(&view));
  // A view that does not change tools is active, but gives no tool view.
  document::CViewRecord plain;
  document::SetActiveView(&plain);
  EXPECT_EQ(tool.IsAvailable(), 1);
  EXPECT_EQ(GetActiveToolView(), nullptr);
}

}  // namespace
}  // namespace framework
