// The library's start and end, its classes, class table, class indices and
// version exports, through QUILMAR.DLL as its callers load it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "dialoglib/tests/quilmar_fixture.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "quilmar.h"

namespace {

using quilmartest::QuilmarTest;

// Checks what QUILMAR.DLL sets up when it loads and what its exports answer. Tests on the
// QuilmarTest fixture work with a library already loaded, reached through m_library and the
// QM(...) entry points; the load test is a plain TEST, because it has to occupy a class name
// before the library starts. Registered classes are looked up with instance 0, so they are found
// as global classes and not as those of one program. The class table joins the parts: a class word
// gives a name, and that name must lead to a registered class.
TEST_F(QuilmarTest, RegistersItsClassesAsGlobalClasses) {
  struct Case {
    const char* name;
    UINT style;
  } cases[] = {
      {"QUILMAR:DIALOG", 0x4843},    {"QUILMAR:PANELDLG", 0x4043},   {"QUILMAR:PUSHBUTTON", 0x4088},
      {"QUILMAR:PATH", 0x408B},      {"QUILMAR:SLIDER", 0x408B},     {"QUILMAR:DIAL", 0x4083},
      {"QUILMAR:BIGRULERH", 0x408A}, {"QUILMAR:BIGRULERV", 0x4089},  {"QUILMAR:SPINNER", 0x4003},
      {"QUILMAR:CHECKBOX", 0x4080},  {"QUILMAR:PICTUREBTN", 0x4043}, {"QUILMAR:RULER", 0x4080},
  };
  // The assertion ends the test at the first missing class, since the fields compared after it
  // would come from an empty structure. The style is compared as a whole word, so one added or
  // dropped bit fails as well.
  for (const Case& c : cases) {
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(0, c.name, &wc)) << c.name;
    EXPECT_EQ(wc.style, c.style) << c.name;
    EXPECT_EQ(wc.hInstance, m_library) << c.name;
    EXPECT_EQ(wc.hCursor, LoadCursor(0, IDC_ARROW)) << c.name;
  }
  WNDCLASS dialog{};
  ASSERT_TRUE(GetClassInfo(0, "QUILMAR:DIALOG", &dialog));
  EXPECT_EQ(dialog.hbrBackground, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  EXPECT_TRUE(dialog.hIcon);
  EXPECT_EQ(dialog.hIcon, LoadIcon(m_library, MAKEINTRESOURCE(1)));
  WNDCLASS slider{};
  ASSERT_TRUE(GetClassInfo(0, "QUILMAR:SLIDER", &slider));
  // A class brush may be a system colour index plus one; the addition keeps colour index 0 apart
  // from a null brush.
  EXPECT_EQ(slider.hbrBackground, HBRUSH(COLOR_WINDOW + 1));
  EXPECT_EQ(slider.hIcon, 0);
  EXPECT_EQ(slider.cbClsExtra, int(sizeof(void*)));  // the class object
  // Windows of every class can be made; the controls not built yet behave
  // as plain windows.
  HWND w = CreateWindow("QUILMAR:DIALOG", "", WS_POPUP, 0, 0, 50, 50, 0, 0, m_library, nullptr);
  // The dialog window must exist first, as it is the parent of the child below, whose HMENU(1) is
  // its child id. Destroying the dialog destroys the child with it.
  ASSERT_TRUE(w);
  HWND c =
      CreateWindow("QUILMAR:TABLIST", "", WS_CHILD, 0, 0, 10, 10, w, HMENU(1), m_library, nullptr);
  EXPECT_TRUE(c);
  DestroyWindow(w);
}

// Loads the library by hand, without the fixture, in three rounds: once with a class name taken,
// once with it free, and once more after unloading. The class is registered with no instance,
// which is why it is unregistered with 0 later.
TEST(QuilmarLoad, FailsWhenAClassCannotBeRegisteredAndKeepsTheClassesBefore) {
  // A global class of that name already exists, so the seventh registration fails.
  WNDCLASS taken{};
  taken.style = CS_GLOBALCLASS;
  taken.lpfnWndProc = DefWindowProc;
  taken.lpszClassName = "QUILMAR:PATH";
  ASSERT_TRUE(RegisterClass(&taken));
  // LoadLibrary reports failure with a value below 32, so the later successful loads are checked
  // with 32 or more. The module handle must be gone as well, although the classes registered
  // before the collision remain.
  EXPECT_LT(LoadLibrary("QUILMAR.DLL"), 32);
  EXPECT_EQ(GetModuleHandle("QUILMAR"), 0);
  const char* before[] = {"QUILMAR:PANELDLG", "QUILMAR:DIALOG",   "QUILMAR:BKGROUND",
                          "QUILMAR:CHECKBOX", "QUILMAR:COMBOBOX", "QUILMAR:FRAME"};
  const char* after[] = {"QUILMAR:PICTUREBTN", "QUILMAR:TEXT", "QUILMAR:DIAL", "QUILMAR:BIGRULERV"};
  WNDCLASS wc{};
  for (const char* name : before) {
    EXPECT_TRUE(GetClassInfo(0, name, &wc)) << name;
    // The classes outlive the failed load, so the test removes them itself, with the instance that
    // the lookup returned. Left in place, they would be taken names for the next load.
    UnregisterClass(name, wc.hInstance);
  }
  // Registration stops at the first failure instead of skipping the taken name, so the classes
  // that follow QUILMAR:PATH must be absent.
  for (const char* name : after) EXPECT_FALSE(GetClassInfo(0, name, &wc)) << name;
  UnregisterClass("QUILMAR:PATH", 0);

  // With the name free again the library loads, and after its end it loads again.
  HINSTANCE h = LoadLibrary("QUILMAR.DLL");
  ASSERT_GE(h, 32);
  FreeLibrary(h);
  // A normal unload takes the classes away, unlike the failed load above; this is what lets the
  // second load register them again.
  EXPECT_FALSE(GetClassInfo(0, "QUILMAR:DIALOG", &wc));
  h = LoadLibrary("QUILMAR.DLL");
  ASSERT_GE(h, 32);
  EXPECT_TRUE(GetClassInfo(0, "QUILMAR:DIALOG", &wc));
  FreeLibrary(h);
}

// Built-in classes have negative words, and several words may share one name, as -9 and -10 both
// give scrollbar. Zero and words below -36 give null, and so does 14, a positive index that nobody
// has registered here.
TEST_F(QuilmarTest, ClassTableNamesTheBuiltInClassWords) {
  auto indexed = QM(QMINDEXEDCLASS);
  struct Case {
    int16_t word;
    const char* name;
  } cases[] = {
      {-1, "QUILMAR:DIALOG"},
      {-2, "QUILMAR:FRAME"},
      {-5, "edit"},
      {-6, "static"},
      {-9, "scrollbar"},
      {-10, "scrollbar"},
      {-11, "listbox"},
      {-12, "QUILMAR:COMBOBOX"},
      {-13, "QUILMAR:COMBOBOX"},
      {-14, "edit"},
      {-17, "static"},
      {-27, "QUILMAR:PANELDLG"},
      {-31, "QUILMAR:SUPERPUSHBTN"},
      {-36, "QUILMAR:BIGRULERV"},
      {0, nullptr},
      {-37, nullptr},
      {-100, nullptr},
      {14, nullptr},
  };
  for (const Case& c : cases) {
    LPCSTR got = indexed(m_library, c.word);
    if (!c.name)
      EXPECT_EQ(got, nullptr) << c.word;
    else
      EXPECT_STREQ(got, c.name) << c.word;
  }
  // Every built-in QUILMAR class word names a class the library registered.
  WNDCLASS wc{};
  // Goes through the whole range from -1 to -36, so a gap in the table fails too. Instance 0 is
  // enough, because built-in words do not depend on a module.
  for (int16_t w = -1; w >= -36; --w) {
    LPCSTR name = indexed(0, w);
    ASSERT_TRUE(name) << w;
    EXPECT_TRUE(GetClassInfo(0, name, &wc)) << name;
  }
}

// An index is found by the pair of module and number. The test registers 14 under two owners, then
// removes those of one and expects the other's to stay.
TEST_F(QuilmarTest, ClassIndicesBelongToTheirModule) {
  auto registerIndex = QM(QMREGISTERCLASSINDEX);
  auto indexed = QM(QMINDEXEDCLASS);
  auto remove = QM(QMREMOVECLASSINDICES);
  // The second owner is just a different handle value; no module is loaded for it, as the table
  // needs it to tell the entries apart.
  const HINSTANCE inst = platform_ThisModule(), other = HINSTANCE(inst + 2);
  EXPECT_EQ(registerIndex(inst, 14, "ZEVIVI:PALETTE", 1, nullptr), 1);
  EXPECT_STREQ(indexed(inst, 14), "ZEVIVI:PALETTE");
  // A pair registered already keeps what it had.
  EXPECT_EQ(registerIndex(inst, 14, "OTHER", 0, nullptr), 1);
  EXPECT_STREQ(indexed(inst, 14), "ZEVIVI:PALETTE");
  // Refused with 0 in turn: no owner, index zero, a negative index, which belongs to the built-in
  // words, and a null name.
  for (auto [owner, index, name] : {std::tuple<HINSTANCE, int16_t, LPCSTR>{0, 14, "A"},
                                    {inst, 0, "A"},
                                    {inst, -3, "A"},
                                    {inst, 15, nullptr}})
    EXPECT_EQ(registerIndex(owner, index, name, 1, nullptr), 0) << owner << " " << index;
  EXPECT_EQ(indexed(inst, 15), nullptr);
  EXPECT_EQ(indexed(inst, 16), nullptr);
  // The same index in another module is another class.
  EXPECT_EQ(registerIndex(other, 14, "B:CLASS", 3, nullptr), 1);
  EXPECT_STREQ(indexed(other, 14), "B:CLASS");
  EXPECT_STREQ(indexed(inst, 14), "ZEVIVI:PALETTE");
  // The name is a copy.
  char name[] = "COPIED";
  EXPECT_EQ(registerIndex(inst, 20, name, 1, nullptr), 1);
  name[0] = 'X';
  EXPECT_STREQ(indexed(inst, 20), "COPIED");
  // Out of memory: nothing registered.
  platform::FailNth(platform::FAULT_LOCAL_ALLOC, 1);
  EXPECT_EQ(registerIndex(inst, 21, "NOROOM", 1, nullptr), 0);
  // The fault is cleared before the lookup, so that the null below comes from the refused
  // registration and not from a second failure.
  platform::ClearFaults();
  EXPECT_EQ(indexed(inst, 21), nullptr);

  EXPECT_EQ(remove(inst), 0);
  EXPECT_EQ(indexed(inst, 14), nullptr);
  EXPECT_EQ(indexed(inst, 20), nullptr);
  EXPECT_STREQ(indexed(other, 14), "B:CLASS");
  // Removal frees the pair: the same index now takes a new name, where the second registration
  // above had left the old one in place.
  EXPECT_EQ(registerIndex(inst, 14, "AGAIN", 1, nullptr), 1);
  EXPECT_STREQ(indexed(inst, 14), "AGAIN");
}

TEST_F(QuilmarTest, VersionExports) {
  auto version = QM(GETVERSIONSTRING);
  auto check = QM(QMCHECKVERSION);
  char buffer[64];
  // Filling the buffer with x makes the string comparison depend on a terminator written by the
  // call.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(version(buffer, 64), 65536u);
  EXPECT_STREQ(buffer, "RIVOD Dec  2 1994");
  EXPECT_EQ(version(nullptr, 0), 65536u);
  std::memset(buffer, 'x', sizeof buffer);
  // With a size of 0 the number is still answered, but not one byte is written, not even a
  // terminator.
  EXPECT_EQ(version(buffer, 0), 65536u);
  EXPECT_EQ(buffer[0], 'x');
  // One entry point under two names and ordinals.
  EXPECT_EQ(GetProcAddress(m_library, MAKEINTRESOURCE(31)), FARPROC(version));
  EXPECT_EQ(GetProcAddress(m_library, "QMVERSIONSTR"), FARPROC(version));
  EXPECT_EQ(GetProcAddress(m_library, MAKEINTRESOURCE(1)), FARPROC(version));
  // Just the pair 1, 0 is accepted of those tried: a higher second number, a higher first number
  // and a lower first number are each refused.
  EXPECT_EQ(check(1, 0), 1);
  EXPECT_EQ(check(1, 1), 0);
  EXPECT_EQ(check(2, 0), 0);
  EXPECT_EQ(check(0, 0), 0);
}

TEST_F(QuilmarTest, ExportsAnswerByOrdinalAndName) {
  struct Case {
    int ordinal;
    const char* name;
  } cases[] = {
      {2, "QMCHECKVERSION"},
      {3, "ACCESSATTRIBUTESCHEME"},
      {4, "CHANGEATTRIBUTE"},
      {5, "DELETEATTRIBUTESCHEME"},
      {6, "REGISTERATTRIBUTESCHEME"},
      {7, "RELEASEATTRIBUTESCHEME"},
      {11, "QMINDEXEDCLASS"},
      {17, "QMREGISTERCLASSINDEX"},
      {18, "QMREMOVECLASSINDICES"},
      {29, "COMBOBOXWNDPROC"},
      {30, "WEP"},
      {34, "_WEP"},
      {43, "WNDCLASSPROC"},
      {47, "DIALOG_WND_PROC"},
      {51, "RULERWNDPROC"},
  };
  for (const Case& c : cases) {
    FARPROC byOrdinal = GetProcAddress(m_library, MAKEINTRESOURCE(c.ordinal));
    // Checked before the names, because two failed lookups would both be null and compare equal.
    ASSERT_TRUE(byOrdinal) << c.ordinal;
    EXPECT_EQ(GetProcAddress(m_library, c.name), byOrdinal) << c.name;
  }
  auto resetHandles = reinterpret_cast<int16_t (*)(int16_t)>(GetProcAddress(m_library, "_WEP"));
  EXPECT_EQ(resetHandles(0), 1);
  EXPECT_EQ(GetProcAddress(m_library, MAKEINTRESOURCE(40)), nullptr);
  // The dialog class is found through the class table's name.
  WNDCLASS wc{};
  // The lower-case name finds the class registered in capitals, so class lookup ignores case.
  EXPECT_TRUE(GetClassInfo(0, "quilmar:dialog", &wc));
  EXPECT_EQ(FARPROC(wc.lpfnWndProc), GetProcAddress(m_library, "DIALOG_WND_PROC"));
}

}  // namespace
