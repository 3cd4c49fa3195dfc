/*
 * Checks the table of functions through which this code reaches the application: its defaults, and
 * the replacement of single entries while a CScopedUpcalls object lives.
 */
#include "foundation/upcalls.h"

#include <gtest/gtest.h>

#include "foundation/units.h"

namespace foundation {
namespace {

TEST(Upcalls, DefaultsAnswerWithoutAnApplication) {
  const Upcalls& calls = GetUpcalls();
  // Yes would be 6.
  EXPECT_EQ(calls.messageBox("A message", 0, 52, 0), 0);  // never a Yes
  EXPECT_EQ(calls.activeDrawingUnits(), nullptr);
  EXPECT_EQ(calls.showHelp(0, 1, 17767), 0);
  calls.stepBusyCursor();
  const int16_t before = calls.exchangeHelpContext(17768);
  // Each exchange returns the context it replaces, so this call also restores the first one.
  EXPECT_EQ(calls.exchangeHelpContext(before), 17768);
}

// The table holds plain function pointers, so ActiveUnits() can only reach its state through a
// global.
CNamedUnitMap* g_activeUnits = nullptr;
CUnitCollection* ActiveUnits() {
  return g_activeUnits;
}
int16_t AlwaysYes(const char*, int16_t, uint16_t, HWND) {
  return 6;
}

TEST(Upcalls, InstalledCallsServeUntilTheEarlierTableComesBack) {
  CNamedUnitMap units;
  g_activeUnits = &units;
  {
    Upcalls calls{};
    calls.activeDrawingUnits = ActiveUnits;
    calls.messageBox = AlwaysYes;
    CScopedUpcalls scope(calls);
    EXPECT_EQ(&GetUnitsRecord(UNITSCOPE_DRAWING), &units);
    EXPECT_EQ(GetUpcalls().messageBox("Save?", 0, 52, 0), 6);
    EXPECT_EQ(GetUpcalls().showHelp(0, 1, 2), 0);  // a null member keeps its default

    // The function is asked again on each lookup, so the change takes effect at once.
    g_activeUnits = nullptr;  // no drawing window active: the registry's own units
    EXPECT_EQ(&GetUnitsRecord(UNITSCOPE_DRAWING), &GetUnitRegistry().drawingUnits);
    g_activeUnits = &units;
  }
  EXPECT_EQ(GetUpcalls().messageBox("Save?", 0, 52, 0), 0);
  EXPECT_EQ(&GetUnitsRecord(UNITSCOPE_DRAWING), &GetUnitRegistry().drawingUnits);
  g_activeUnits = nullptr;
}

}  // namespace
}  // namespace foundation
