// The order in which the global objects are built and destroyed, and the
// program's own objects once built.
#include "app/globalobjects.h"

#include <gtest/gtest.h>

#include <string>

#include "app/commandmaps.h"
#include "app/commandobjects.h"
#include "app/flyoutdialog.h"
#include "app/openfiledialog.h"
#include "dialogs/dialogcommands.h"
#include "graphics/engine.h"

namespace app {
namespace {

// Checks the lifetime of global objects: initialisers build them in table order, each registers an
// exit handler in a CExitTable, and RunInReverse takes them down from last to first. The early
// tests use small module tables of their own and read the order from one shared trace string,
// which they clear before use. The last two look at the program's real modules, and at its objects
// as the frame's event map finds them before and after destruction.
std::string& Trace() {
  static std::string trace;
  return trace;
}

// A global object that says when it is built and destroyed.
struct CNoisy {
  // Each event is added with a leading space, so building "1" appends " c1" and destroying it "
  // d1". Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  explicit CNoisy(const char* name) : m_name(name) { Trace() += std::string(" c") + m_name; }
  ~CNoisy() { Trace() += std::string(" d") + m_name; }
  const char* m_name;
};

CGlobal<CNoisy> g_one, g_two, g_three;

// Exit handlers take no argument, so each global needs a function of its own.
void ExitOne() {
  g_one.Destroy();
}
void ExitTwo() {
  g_two.Destroy();
}
void ExitThree() {
  g_three.Destroy();
}

// Each initialiser registers its handler right after building its object. Handlers are thus stored
// in the order of building, and running them backwards gives d3 d2 d1.
const ModuleInitialiser kTestModules[] = {
    {1, "one",
     [](CExitTable& exits) {
       g_one.Construct("1");
       exits.Register(&ExitOne);
     }},
    {2, "two",
     [](CExitTable& exits) {
       g_two.Construct("2");
       exits.Register(&ExitTwo);
     }},
    {3, "three",
     [](CExitTable& exits) {
       g_three.Construct("3");
       exits.Register(&ExitThree);
     }},
};

TEST(GlobalObjectsTest, ModulesAreBuiltInOrderAndDestroyedInReverse) {
  Trace().clear();
  CExitTable exits;
  RunModuleInitialisers(kTestModules, exits);
  EXPECT_EQ(exits.Count(), 3u);
  ASSERT_NE(g_two.Get(), nullptr);
  exits.RunInReverse();
  EXPECT_EQ(Trace(), " c1 c2 c3 d3 d2 d1");
  // Running the handlers also empties the table.
  EXPECT_EQ(exits.Count(), 0u);
  EXPECT_EQ(g_two.Get(), nullptr);
}

// Two modules that draw: each counts itself an engine user while its objects live.
const ModuleInitialiser kEngineModules[] = {
    {1, "view",
     [](CExitTable& exits) {
       graphics::AddEngineUser();
       // The state is noted before this module gives up its own use. The other way round, the last
       // handler to run would find the engine already stopped.
       exits.Register([] {
         Trace() += graphics::Engine().memoryDC ? " view ends: running" : " view ends: stopped";
         graphics::ReleaseEngineUser();
       });
     }},
    {2, "selection",
     [](CExitTable& exits) {
       graphics::AddEngineUser();
       exits.Register([] {
         Trace() += graphics::Engine().memoryDC ? " selection ends: running" : " stopped";
         graphics::ReleaseEngineUser();
       });
     }},
};

TEST(GlobalObjectsTest, TheEngineStartsWithTheFirstDrawingModuleAndStopsAfterTheLast) {
  // The user count is shared by the whole process. Had an earlier test left a user behind, the
  // engine would still run after both releases and the checks for a stop would fail.
  ASSERT_EQ(graphics::Engine().userCount, 0);
  Trace().clear();
  CExitTable exits;
  RunModuleInitialisers(std::span<const ModuleInitialiser>(kEngineModules), exits);
  EXPECT_EQ(graphics::Engine().userCount, 2);
  const HDC started = graphics::Engine().memoryDC;
  EXPECT_NE(started, HDC(0));
  exits.RunInReverse();
  // The engine ran until the second exit handler, the last to run, let it go.
  EXPECT_EQ(Trace(), " selection ends: running view ends: running");
  EXPECT_EQ(graphics::Engine().userCount, 0);
  EXPECT_EQ(graphics::Engine().memoryDC, HDC(0));
}

TEST(GlobalObjectsTest, AFullExitTableRefusesARegistration) {
  CExitTable exits;
  // Fills every slot, each registration answering 0. The one after that gets -1 and leaves the
  // count at kCapacity.
  for (size_t i = 0; i < CExitTable::kCapacity; ++i) ASSERT_EQ(exits.Register(&ExitOne), 0);
  EXPECT_EQ(exits.Register(&ExitTwo), -1);
  EXPECT_EQ(exits.Count(), CExitTable::kCapacity);
}

TEST(GlobalObjectsTest, AGlobalKeepsItsAddressAndIsBuiltAgainInPlace) {
  Trace().clear();
  CGlobal<CNoisy> global;
  EXPECT_EQ(global.Get(), nullptr);
  CNoisy* first = &global.Construct("a");
  // Building over a living object destroys it first, giving " ca da cb" in the trace, and the new
  // one takes the same storage, hence the equal addresses.
  CNoisy* second = &global.Construct("b");  // the first one goes before
  EXPECT_EQ(first, second);
  global.Destroy();
  // A second Destroy finds nothing to destroy, so the trace has a single " db".
  global.Destroy();
  EXPECT_EQ(Trace(), " ca da cb db");
}

TEST(GlobalObjectsTest, TheProgramsModulesStandInTheirOrder) {
  // Starting from 0 means the first position must be at least 1. The comparison is strict, so two
  // modules sharing a position fail too.
  uint16_t last = 0;
  for (const ModuleInitialiser& module : ProgramModules()) {
    SCOPED_TRACE(module.name);
    EXPECT_GT(module.position, last);
    last = module.position;
  }
}

TEST(GlobalObjectsTest, TheProgramsObjectsAnswerThroughTheFramesMap) {
  ConstructGlobalObjects();
  using framework::LookupEventMap;
  ASSERT_NE(GetCurrentToolForwarder(), nullptr);
  ASSERT_NE(dialogs::GetHelpButtonCommand(), nullptr);
  ASSERT_NE(dialogs::GetEndDialogCommand(), nullptr);
  ASSERT_NE(GetOpenFileDialog(), nullptr);
  EXPECT_EQ(LookupEventMap(276, FrameEventMap(), 1),
            static_cast<framework::CEventTarget*>(GetOpenFileDialog()));
  EXPECT_EQ(LookupEventMap(512, FrameEventMap(), 0),
            static_cast<framework::CEventTarget*>(GetCurrentToolForwarder()));
  // Every flyout in the table must be reachable in two ways, directly by its button id and through
  // the frame's map, and both must lead to the same object.
  for (const FlyoutSpec& flyout : kFlyouts) {
    SCOPED_TRACE(flyout.buttonId);
    CFlyoutDialog* dialog = GetFlyoutDialog(flyout.buttonId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTemplateId(), flyout.templateId);
    EXPECT_EQ(LookupEventMap(flyout.buttonId, FrameEventMap(), 1),
              static_cast<framework::CEventTarget*>(dialog));
  }
  // The shared maps were filled after the frame's map was built, and it finds
  // what they hold.
  framework::CEventTarget zoom;
  // The map now holds the address of a local object. DestroyGlobalObjects below has to drop that
  // binding before zoom goes out of scope, which the check on BoundCommandTarget confirms.
  BindCommandTarget(CommandTarget::kZoomCommand, &zoom);
  EXPECT_EQ(LookupEventMap(4609, FrameEventMap(), 0), &zoom);

  // After this the getters answer null and the frame's map can still be asked, but finds no target
  // for 512.
  DestroyGlobalObjects();
  EXPECT_EQ(GetCurrentToolForwarder(), nullptr);
  EXPECT_EQ(GetFlyoutDialog(22), nullptr);
  EXPECT_EQ(dialogs::GetHelpButtonCommand(), nullptr);
  EXPECT_EQ(dialogs::GetEndDialogCommand(), nullptr);
  EXPECT_EQ(LookupEventMap(512, FrameEventMap(), 0), nullptr);
  EXPECT_EQ(BoundCommandTarget(CommandTarget::kZoomCommand), nullptr);
  // And they can be built again.
  ConstructGlobalObjects();
  // Button 22 had no flyout dialog after the destruction above, so a target here comes from the
  // second build.
  EXPECT_NE(LookupEventMap(22, FrameEventMap(), 0), nullptr);
  DestroyGlobalObjects();
}

}  // namespace
}  // namespace app
