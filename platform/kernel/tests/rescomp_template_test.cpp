// The resource compiler's QMTEMPLATE statement: the templates it refuses, each
// with the line at fault. (What it writes is checked field by field where the
// dialog library reads it.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/tests/rescomp_runner.h"

namespace {

using rescomptest::RunRescomp;
using rescomptest::RunResult;

// Puts the attributes and value forms through one template and checks that it is accepted and
// listed; the bytes written for the items are not looked at here.
TEST(RescompTemplate, CompilesEveryAttribute) {
  // The slider's words run over a line end inside the parentheses, and six words make the 12 bytes
  // a slider reads. pos=,2px leaves out the first value, id= takes an expression, and a control
  // with no attributes is valid. The STRINGTABLE after the last end line shows that the parser
  // goes back to ordinary statements.
  RunResult r = RunRescomp(
      "#define IDC_FIRST 500\n"
      "QMTEMPLATE \"NAMED\"\n"
      "  dialog class=DIALOG arrange=column flags=OWNWINDOW|KEEPSPACE help=1 hint=2 font=dialog\n"
      "    group class=FRAME arrange=row halign=center valign=bottom flags=SAMEWIDTH|SAMEHEIGHT\n"
      "      control class=SLIDER id=IDC_FIRST + 1 size=40du,-11metric pos=,2px gap=1,2du\n"
      "        data=inline:words(5, 0, 100, 1, 10,\n"
      "                          5)\n"
      "      control class=index:14 menu=id:7 margin=-1px,1metric style=WS_CHILD|WS_VISIBLE\n"
      "      control class=name:\"ZEVIVI:PALETTE\" menu=name:\"POP\" data=resource:256,3\n"
      "      control class=-13 text=\"a,b\" data=inline:hex(0300) font=inherit\n"
      "      control class=VSCROLLBAR halign=fillframe valign=fill\n"
      "      control\n"
      "    end\n"
      "  end\n"
      "STRINGTABLE { 1, \"after\" }\n");
  EXPECT_EQ(r.status, 0) << r.output;
  std::string unit = testkit::ReadHostFile(testkit::Home() + "/rescomp/test_resources.cpp");
  // Type 256 marks a template. A named one has number 0 and its name in the fourth field; a
  // numbered one has its number in the third.
  EXPECT_NE(unit.find("{256, nullptr, 0, \"NAMED\""), std::string::npos) << unit;
}

TEST(RescompTemplate, RefusesBadTemplatesNamingTheLine) {
  const std::string dialog = "QMTEMPLATE 1\n  dialog class=DIALOG\n";
  // Sizes are signed 16-bit values, so 40000px is refused though it is below 65536. Creation data
  // is measured against the control's layout: words(1, 2) is 4 bytes where a slider reads 12,
  // words(2, 4, 10, 32) is 8 where its picture kind needs 14, and words(480) is 2 where a ruler
  // reads 32. Data of sufficient length still has its values checked, as with the dial that runs
  // from 10 to 5.
  struct Case {
    std::string script;
    // Matched as a part of the output. A message without the test.rc prefix checks the wording but
    // not the line.
    std::string message;
  } cases[] = {
      {"QMTEMPLATE 1\n  control class=PUSHBUTTON\n  dialog\n  end\n",
       "test.rc:2: a control before the dialog item"},
      {"QMTEMPLATE 1\n  group\n  end\n  dialog\n  end\n",
       "test.rc:2: a group before the dialog item"},
      {dialog + "    dialog\n    end\n  end\n", "test.rc:3: a template holds one dialog item"},
      {dialog + "    control\n", "the template ends before its dialog item's end line"},
      {"QMTEMPLATE 1\n", "the template has no dialog item"},
      {"QMTEMPLATE 1\n  end\n", "test.rc:2: an end line with no dialog or group open"},
      {dialog + "  end\n  control\n", "test.rc:4: an item after the dialog's end line"},
      {dialog + "  end x\n", "test.rc:3: an end line holds nothing else"},
      {dialog + "    button\n  end\n", "test.rc:3: expected an item line"},
      {dialog + "    control colour=5\n  end\n", "test.rc:3: unknown attribute colour"},
      {dialog + "    control id=1 id=2\n  end\n", "test.rc:3: id= is given twice"},
      {dialog + "    control size=32\n  end\n", "size= values need a unit"},
      {dialog + "    control size=32pt\n  end\n", "unknown unit pt"},
      {dialog + "    control size=40000px\n  end\n", "does not fit 16 bits"},
      {dialog + "    control size=,\n  end\n", "size= lacks its second value"},
      {dialog + "    control size=1px,2px,3px\n  end\n", "unexpected ',' after size="},
      {dialog + "    control class=BUTTON\n  end\n", "unknown class BUTTON"},
      {dialog + "    control class=index:0\n  end\n", "a class index lies between 1 and 32767"},
      {dialog + "    control class=14\n  end\n", "write class=index:14"},
      {dialog + "    control class=-37\n  end\n", "class word -37 is not a class"},
      {dialog + "    control class=name:\"\"\n  end\n", "class=name: takes the class name"},
      {dialog + "    control arrange=row\n  end\n", "a control has no children to arrange"},
      {dialog + "    control halign=up\n  end\n", "halign= takes left|center|right"},
      {dialog + "    control flags=SHINY\n  end\n", "flags= takes CLASSNAME|MENU"},
      {dialog + "    control flags=MENU\n  end\n", "flags=MENU needs menu="},
      {dialog + "    control menu=5\n  end\n", "menu= takes id:N or name:"},
      {dialog + "    control data=inline:hex(123)\n  end\n", "hex digits come in pairs"},
      {dialog + "    control data=inline:words(70000)\n  end\n", "word 70000 does not fit"},
      {dialog + "    control data=inline:hex(00", "missing ')'"},
      {dialog + "    control data=blob:1\n  end\n", "data= takes inline:... or resource:"},
      {dialog + "    control text=\"a\\0b\"\n  end\n", "an item's text cannot hold a NUL"},
      {dialog + "    control id=70000\n  end\n", "item id 70000 is out of range"},
      {dialog + "    control style=WS_NOPE\n  end\n", "WS_NOPE is not defined"},
      // Creation data that does not fit what the control reads.
      {dialog + "\n    control class=SLIDER data=inline:words(1, 2)\n  end\n",
       "test.rc:4: creation data of QUILMAR:SLIDER (4 bytes): too short for the layout the "
       "control reads (12 bytes)"},
      {dialog + "    control class=SUPERPUSHBTN data=inline:words(2, 5, 10, 0, 0, 0, 0)\n  end\n",
       "picture kinds 5 and 6 hold a pointer"},
      {dialog + "    control class=SUPERPUSHBTN data=inline:words(2, 4, 10, 32)\n  end\n",
       "too short for the layout of its picture kind (14 bytes)"},
      {dialog + "    control class=DIAL data=inline:words(0, 10, 5, 1, 1)\n  end\n",
       "a dial's minimum must lie below its maximum"},
      {dialog + "    control class=TABLIST data=inline:words(0, 100, 1, 0, 5)\n  end\n",
       "a tab list's tick intervals must be at least 1"},
      {dialog + "    control class=RULER data=inline:words(480)\n  end\n", "(32 bytes)"},
  };
  for (const Case& c : cases) {
    RunResult r = RunRescomp(c.script);
    // Exactly 1, since a compiler that was killed by a signal or never started leaves -1 and must
    // not pass for a refusal.
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_NE(r.output.find(c.message), std::string::npos)
        << "script:\n"
        << c.script << "\nexpected: " << c.message << "\nprinted: " << r.output;
  }
}

// An item with a window but no WS_CHILD is no window of the dialog, and the
// library cannot make the dialog: the compiler warns, naming the template and
// the item, and still writes the template as written.
TEST(RescompTemplate, WarnsOfWindowedItemsWithoutWsChild) {
  const std::string head =
      "#define WS_CHILD 0x40000000\n"
      "#define WS_VISIBLE 0x10000000\n"
      "QMTEMPLATE 7\n"
      "  dialog class=DIALOG flags=OWNWINDOW style=0x90C80000 text=\"Find\"\n";
  // In the first case the radio button has WS_CHILD, so only the frame around it is reported. The
  // second checks how a warning names an item: a class name in quotes, an index by its number,
  // class -5 as edit, and the id where one is given. In the third, the plain group and the spacer
  // have no class and so no window.
  struct Case {
    const char* what;
    std::string items;
    std::vector<std::string> warnings;
  } cases[] = {
      {"a frame without WS_CHILD",
       "    group class=FRAME id=50 flags=OWNWINDOW text=\"Direction\" style=WS_VISIBLE\n"
       "      control class=RADIOBTN id=51 text=\"&Up\" style=WS_CHILD|WS_VISIBLE\n"
       "    end\n",
       {"test.rc:5: warning: template 7: the group FRAME (id 50) has a window but no WS_CHILD"}},
      {"controls of every form of class",
       "    control class=name:\"static\" id=60 text=\"Find what:\"\n"
       "    control class=index:14 style=WS_VISIBLE\n"
       "    control class=-5 id=61\n",
       {"test.rc:5: warning: template 7: the control \"static\" (id 60)",
        "test.rc:6: warning: template 7: the control of class index 14 has a window",
        "test.rc:7: warning: template 7: the control edit (id 61)"}},
      {"children, spacers and layout groups",
       "    group arrange=row\n"
       "      control size=4px,4px\n"
       "      control class=PUSHBUTTON id=1 text=\"Find Next\" style=WS_CHILD|WS_VISIBLE\n"
       "    end\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = RunRescomp(head + c.items + "  end\n");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const std::string& w : c.warnings)
      EXPECT_NE(r.output.find(w), std::string::npos)
          << "expected: " << w << "\nprinted: " << r.output;
    // Counting the warnings makes an unexpected one fail as well, which is the whole check for the
    // case that expects none.
    size_t count = 0;
    for (size_t at = r.output.find("warning:"); at != std::string::npos;
         at = r.output.find("warning:", at + 1))
      ++count;
    EXPECT_EQ(count, c.warnings.size()) << r.output;
    // RunRescomp deletes the old unit before it starts the compiler, so this text cannot be left
    // over from the case before.
    std::string unit = testkit::ReadHostFile(testkit::Home() + "/rescomp/test_resources.cpp");
    EXPECT_NE(unit.find("{256, nullptr, 7"), std::string::npos) << unit;
  }
}

}  // namespace
