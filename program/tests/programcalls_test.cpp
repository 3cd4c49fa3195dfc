// The program's start installs every table of calls up with the handlers of all its parts, and
// its end puts each table back as it found it.
#include "program/programcalls.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "app/programcalls.h"
#include "catalog/upcalls.h"
#include "platform/testkit/testkit.h"
#include "program/programparts.h"
#include "tools/upcalls.h"

namespace program {
namespace {

// One member of each table, served by a part of the program from app up to the parts above it.
struct Served {
  const void* members[12];
};

Served Now() {
  const app::ProgramCalls calls = app::GetProgramCalls();
  return {{reinterpret_cast<const void*>(calls.foundation.checkTextTimer),
           reinterpret_cast<const void*>(calls.document.sortSlides),
           reinterpret_cast<const void*>(calls.textEngine.walkWords),
           reinterpret_cast<const void*>(calls.printing.printStatusWindow),
           reinterpret_cast<const void*>(calls.translate.createStatusWindow),
           reinterpret_cast<const void*>(calls.ole.insertIntoEditedText),
           reinterpret_cast<const void*>(calls.framework.guidePress),
           reinterpret_cast<const void*>(calls.dialogs.dialogPlacement),
           reinterpret_cast<const void*>(calls.attrDialogs.applyToSelection),
           reinterpret_cast<const void*>(calls.app.sorterMessage),
           reinterpret_cast<const void*>(tools::GetToolUpcalls().showSpellingWord),
           reinterpret_cast<const void*>(catalog::GetCatalogUpcalls().messageBox)}};
}

TEST(ProgramCalls, TheStartInstallsATableOfEveryLayerAndTheEndPutsThemBack) {
  testkit::FreshHome();
  const Served before = Now();
  (void)app::StartProgram(ProgramParts(), app::ProgramScope::kObjects);
  const Served running = Now();
  for (size_t i = 0; i < std::size(before.members); ++i)
    EXPECT_NE(running.members[i], before.members[i]) << "table " << i << " not installed";
  app::EndProgram();
  const Served after = Now();
  for (size_t i = 0; i < std::size(before.members); ++i)
    EXPECT_EQ(after.members[i], before.members[i]) << "table " << i << " not put back";
}

// What a module installed is in force only while the program runs: the first exit at the end
// is the program's calls', so that no handler outlives the objects it reaches.
TEST(ProgramCalls, TheCallsAreTheLastPartBuiltAndTheFirstToGo) {
  uint16_t highest = 0;
  for (const app::ModuleInitialiser& part : ProgramParts())
    highest = std::max(highest, part.position);
  bool found = false;
  for (const app::ModuleInitialiser& part : ProgramParts())
    if (part.initialise == &StartProgramCalls) {
      found = true;
      EXPECT_EQ(part.position, highest);
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace program
