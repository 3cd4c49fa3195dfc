// The main window's event maps: what each id reaches through the frame's map,
// the shared maps it nests and their publication.
#include "app/commandmaps.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/commandobjects.h"

namespace app {
namespace {

using framework::CEventTarget;
using framework::LookupEventMap;

// One test object bound to every target of the maps, and one per tool
// command, unbound again at the end.
class CommandMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCommandMaps();
    for (size_t i = 0; i < size_t(SharedMap::kCount); ++i) CommandMapRegistrar{SharedMap(i)};
    BuildFrameEventMap();
    for (size_t i = 0; i < size_t(SharedMap::kCount); ++i) FillCommandMap(SharedMap(i));
    for (uint16_t t = 1; t < uint16_t(CommandTarget::kCount); ++t) {
      if (CommandTarget(t) == CommandTarget::kToolCommand) continue;
      m_objects.push_back(std::make_unique<CEventTarget>());
      BindCommandTarget(CommandTarget(t), m_objects.back().get());
    }
    for (size_t i = 0; i < ToolCommandCount(); ++i) {
      m_objects.push_back(std::make_unique<CEventTarget>());
      BindToolCommand(ToolCommandId(i), m_objects.back().get());
    }
  }
  void TearDown() override { ResetCommandMaps(); }

  std::vector<std::unique_ptr<CEventTarget>> m_objects;
};

struct Case {
  uint16_t id;
  int16_t exactOnly;
  CommandTarget target;  // kNone: no target
};

CEventTarget* Expected(const Case& c) {
  return c.target == CommandTarget::kNone ? nullptr : BoundCommandTarget(c.target);
}

TEST_F(CommandMapTest, TheFramesMapReachesEachKindOfTarget) {
  const Case cases[] = {
      {254, 0, CommandTarget::kEditRibbon},
      {4097, 0, CommandTarget::kViewMenuButton},  // Zoom Out, a view button
      {4196, 0, CommandTarget::kViewMenuButton},  // the View tool
      {4609, 0, CommandTarget::kZoomCommand},     // group 18 of the application's map
      {4360, 0, CommandTarget::kDisplayMenu},
      {4360, 1, CommandTarget::kNone},       // the group ends an exact search
      {287, 0, CommandTarget::kOleCommand},  // past the empty spare map
      {2304, 0, CommandTarget::kOleCommand},
      {2559, 0, CommandTarget::kOleCommand},
      {2563, 0, CommandTarget::kRecentFileList},
      {512, 0, CommandTarget::kCurrentToolForwarder},  // Undo: claimed by no entry
      {512, 1, CommandTarget::kNone},
      {1023, 0, CommandTarget::kCurrentToolForwarder},
      {19, 1, CommandTarget::kPane19},
      {20, 0, CommandTarget::kPane20},
      {22, 0, CommandTarget::kFileFlyout},
      {29, 1, CommandTarget::kGradientFlyout},
      {318, 0, CommandTarget::kPreferencesDialog},
      {353, 1, CommandTarget::kPreferencesDialog},
      {9729, 0, CommandTarget::kLineFillList},
      {9985, 0, CommandTarget::kInteriorFillList},
      {8980, 0, CommandTarget::kLineEndsList},
      {9236, 0, CommandTarget::kLineStyleList},
      {9492, 0, CommandTarget::kLineWeightList},
      {355, 0, CommandTarget::kAlignDialog},
      {3080, 0, CommandTarget::kLineLengthPanel},
      {4865, 0, CommandTarget::kLineLengthPanelCommand},
      {2049, 0, CommandTarget::kHelpCommand},
      {2818, 0, CommandTarget::kTextAttributeGroupCommand},
      {8706, 0, CommandTarget::kTextAttributeGroupCommand},
      {3330, 0, CommandTarget::kTextAttributeGroupCommand},  // a font recall entry
      {308, 1, CommandTarget::kPasteInsideCommand},
      {330, 0, CommandTarget::kEditTextDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " exactOnly " << c.exactOnly);
    EXPECT_EQ(LookupEventMap(c.id, FrameEventMap(), c.exactOnly), Expected(c));
  }
}

TEST_F(CommandMapTest, ToolButtonsReachTheirOwnToolCommands) {
  EXPECT_EQ(ToolCommandCount(), 43u);
  for (size_t i = 0; i < ToolCommandCount(); ++i) {
    uint16_t id = ToolCommandId(i);
    SCOPED_TRACE(id);
    ASSERT_NE(BoundToolCommand(id), nullptr);
    EXPECT_EQ(LookupEventMap(id, FrameEventMap(), 1), BoundToolCommand(id));
  }
  // "3-Point Circle" and "3-Point Arc" are two commands.
  EXPECT_NE(LookupEventMap(1301, FrameEventMap(), 0), LookupEventMap(1300, FrameEventMap(), 0));
  framework::CToolBase circle;
  CToolCommand circleCommand(&circle);
  BindToolCommand(1301, &circleCommand);
  EXPECT_EQ(LookupEventMap(1301, FrameEventMap(), 0), &circleCommand);
  EXPECT_EQ(LookupEventMap(5123, ArrangeCommandMap(), 0), BoundToolCommand(5123));
}

TEST_F(CommandMapTest, TheMapsHoldTheirEntriesInOrder) {
  EXPECT_EQ(CommandMapSize(SharedMap::kApp), 58u);
  EXPECT_EQ(CommandMapSize(SharedMap::kArrange), 11u);
  EXPECT_EQ(CommandMapSize(SharedMap::kTool), 43u);
  EXPECT_EQ(CommandMapSize(SharedMap::kSpare), 0u);
  EXPECT_EQ(CommandMapSize(SharedMap::kDocument), 26u);
  EXPECT_EQ(FrameEventMapSize(), 24u);
  // The shared maps end without a default, so that the frame's search goes on.
  for (auto [map, size] : {std::pair{AppCommandMap(), 58}, std::pair{ArrangeCommandMap(), 11},
                           std::pair{ToolCommandMap(), 43}, std::pair{SpareCommandMap(), 0},
                           std::pair{DocumentCommandMap(), 26}}) {
    EXPECT_EQ(map[size].id, 0);
    EXPECT_EQ(map[size].target, nullptr);
  }
  EXPECT_EQ(AppCommandMap()[0].id, 285);
  EXPECT_EQ(AppCommandMap()[57].id, 330);
  EXPECT_EQ(DocumentCommandMap()[4].flags, framework::EVENTMAP_GROUP);
  EXPECT_EQ(DocumentCommandMap()[4].id, 9);
  EXPECT_EQ(FrameEventMap()[24].target, BoundCommandTarget(CommandTarget::kCurrentToolForwarder));
}

TEST_F(CommandMapTest, EveryIdFindsATargetAndAnExactSearchOnlyANamedOne) {
  // Ids come from any control and template: every 16-bit value is looked up
  // within the maps' ends, and the frame's default answers what no entry claims.
  CEventTarget* forwarder = BoundCommandTarget(CommandTarget::kCurrentToolForwarder);
  for (uint32_t id = 0; id <= 0xFFFF; ++id) {
    CEventTarget* any = LookupEventMap(uint16_t(id), FrameEventMap(), 0);
    CEventTarget* exact = LookupEventMap(uint16_t(id), FrameEventMap(), 1);
    ASSERT_NE(any, nullptr) << id;
    if (exact) {
      ASSERT_EQ(exact, any) << id;
    }
    ASSERT_NE(exact, forwarder) << id;
  }
}

TEST_F(CommandMapTest, AnUnboundObjectLeavesItsEntriesWithoutATarget) {
  BindCommandTarget(CommandTarget::kEditRibbon, nullptr);
  // The entry still claims its id: the search ends there, without the default.
  EXPECT_EQ(LookupEventMap(254, FrameEventMap(), 0), nullptr);
  // In a nested map an entry without a target lets the search go on to the default.
  BindToolCommand(1301, nullptr);
  EXPECT_EQ(LookupEventMap(1301, FrameEventMap(), 0),
            BoundCommandTarget(CommandTarget::kCurrentToolForwarder));
  EXPECT_EQ(LookupEventMap(1301, FrameEventMap(), 1), nullptr);
  BindCommandTarget(CommandTarget::kCurrentToolForwarder, nullptr);
  EXPECT_EQ(LookupEventMap(512, FrameEventMap(), 0), nullptr);
}

class CommandMapBuildTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetCommandMaps(); }
  void TearDown() override { ResetCommandMaps(); }
};

TEST_F(CommandMapBuildTest, TheFramesMapFindsWhatTheSharedMapsHoldAtLookupTime) {
  CEventTarget zoom, forwarder;
  for (size_t i = 0; i < size_t(SharedMap::kCount); ++i) CommandMapRegistrar{SharedMap(i)};
  // Built while the shared maps are empty: the zoom command is not found yet.
  BuildFrameEventMap();
  BindCommandTarget(CommandTarget::kCurrentToolForwarder, &forwarder);
  BindCommandTarget(CommandTarget::kZoomCommand, &zoom);
  FillCommandMap(SharedMap::kSpare);
  EXPECT_EQ(LookupEventMap(4609, FrameEventMap(), 0), &forwarder);
  // The map's own fill, after the frame's.
  FillCommandMap(SharedMap::kApp);
  EXPECT_EQ(LookupEventMap(4609, FrameEventMap(), 0), &zoom);
  BindCommandTarget(CommandTarget::kZoomCommand, nullptr);
  EXPECT_EQ(LookupEventMap(4609, FrameEventMap(), 0), &forwarder);
}

TEST_F(CommandMapBuildTest, AFrameMapBuiltBeforeThePublicationPassesTheSharedMaps) {
  CEventTarget forwarder, ole;
  BindCommandTarget(CommandTarget::kCurrentToolForwarder, &forwarder);
  BindCommandTarget(CommandTarget::kOleCommand, &ole);
  BuildFrameEventMap();
  FillCommandMap(SharedMap::kDocument);
  EXPECT_EQ(LookupEventMap(287, FrameEventMap(), 0), &forwarder);
  CommandMapRegistrar{SharedMap::kDocument};
  BuildFrameEventMap();
  EXPECT_EQ(LookupEventMap(287, FrameEventMap(), 0), &ole);
}

TEST_F(CommandMapBuildTest, OnlyTheFirstRegistrarPublishesAMap) {
  EXPECT_EQ(PublishedCommandMap(SharedMap::kTool), nullptr);
  CommandMapRegistrar{SharedMap::kTool};
  const framework::EventMapEntry* published = PublishedCommandMap(SharedMap::kTool);
  EXPECT_EQ(published, ToolCommandMap());
  EXPECT_EQ(CommandMapRegistrarCount(SharedMap::kTool), 1);
  CommandMapRegistrar{SharedMap::kTool};
  EXPECT_EQ(CommandMapRegistrarCount(SharedMap::kTool), 2);
  EXPECT_EQ(PublishedCommandMap(SharedMap::kTool), published);
  EXPECT_EQ(PublishedCommandMap(SharedMap::kCount), nullptr);
}

}  // namespace
}  // namespace app
