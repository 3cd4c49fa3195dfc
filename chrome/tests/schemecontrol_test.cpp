// The scheme level of the program's controls: their registration and class
// indices, the class object bound at the first message, nested messages, the
// common control messages and the window-keyed scheme record.
#include "chrome/schemecontrol.h"

#include <gtest/gtest.h>

#include <vector>

#include "chrome/tests/chrome_fixture.h"
#include "dialoglib/wndprocs.h"

namespace {

using chrometest::ControlTest;

constexpr UINT kAsk = WM_USER + 50;    // asks the window to send kTell to another
constexpr UINT kTell = WM_USER + 51;   // the nested message
constexpr UINT kEaten = WM_USER + 52;  // handled by PreTranslate

struct Seen {
  HWND window;
  UINT message;
  WPARAM wp;
};

// A control of the scheme level alone, which reports what its handlers see.
class CProbeClass : public chrome::CSchemeControlClass<quilmar::CControlClass> {
 public:
  const char* GetWndClassName() override { return "ChromeTestProbe"; }
  LRESULT GetPreferredSize() override { return MAKELONG(7, 9); }

  BOOL PreTranslate(LRESULT* result) override {
    if (Message() != kEaten) return CSchemeControlClass::PreTranslate(result);
    *result = 1234;
    return 1;
  }
  LRESULT OnUserMessage() override {
    if (Message() == kAsk) {
      seen.push_back({Window(), Message(), WParam()});
      SendMessage(HWND(LParam()), kTell, 77, 0);
      seen.push_back({Window(), Message(), WParam()});
      return 1;
    }
    if (Message() == kTell) {
      seen.push_back({Window(), Message(), WParam()});
      return 2;
    }
    if (Message() == kEaten) ++eatenByHandler;
    return CSchemeControlClass::OnUserMessage();
  }
  LRESULT OnPaletteIsChanging(WPARAM window, WORD, WORD) override {
    paletteChanges.push_back(HWND(window));
    return 5;
  }

  std::vector<Seen> seen;
  std::vector<HWND> paletteChanges;
  int eatenByHandler = 0;
};

CProbeClass& Probe() {
  static CProbeClass c;
  return c;
}

TEST_F(ControlTest, TheClassesRegisterWithTheirIndicesAndValues) {
  struct Case {
    const char* name;
    int16_t index;
    int extra;
  } cases[] = {
      // Font and scheme words, the grid's record, the palette's record and
      // its four colour longs.
      {"ZEVIVI:PALETTE", 14,
       quilmar::kControlLevel + 2 * quilmar::kPointerBytes + 4 * quilmar::kLongBytes},
      // Font and scheme words, the swatch's record.
      {"ZEVIVI:PALSWATCH", 15, quilmar::kControlLevel + quilmar::kPointerBytes},
  };
  for (const Case& c : cases) {
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(Self(), c.name, &wc)) << c.name;
    EXPECT_EQ(wc.style, 0x8B) << c.name;
    EXPECT_EQ(wc.cbWndExtra, c.extra) << c.name;
    EXPECT_EQ(wc.cbClsExtra, quilmar::kFrameworkClassExtra) << c.name;
    EXPECT_EQ(wc.lpfnWndProc, WNDCLASSPROC) << c.name;
    EXPECT_EQ(wc.hbrBackground, HBRUSH(COLOR_WINDOW + 1)) << c.name;
    EXPECT_EQ(wc.hCursor, LoadCursor(0, IDC_ARROW)) << c.name;
    const auto indexed_class =
        reinterpret_cast<decltype(&QMINDEXEDCLASS)>(QuilmarExport("QMINDEXEDCLASS"));
    ASSERT_NE(indexed_class, nullptr);
    const char* indexed = indexed_class(Self(), c.index);
    ASSERT_NE(indexed, nullptr) << c.name;
    EXPECT_STREQ(indexed, c.name);
  }
  // Registering again stops at the first step that fails: the classes exist.
  EXPECT_EQ(chrome::RegisterPaletteControlClasses(Self()), 0);
}

TEST_F(ControlTest, TheFirstMessageReachesTheObjectAndEmptiesTheNameMap) {
  HWND parent = Parent();
  HWND first = Child("ZEVIVI:PALETTE", parent, 0, 0, 0, 50, 50);
  ASSERT_TRUE(first);
  // WM_CREATE reached the object (it made the grid's record), which now
  // lives in class long 0.
  EXPECT_EQ(GetClassPtr(first, 0), reinterpret_cast<LONG_PTR>(&chrome::PaletteClass()));
  EXPECT_NE(GetWindowPtr(first, quilmar::kControlLevel), 0);

  // The map holds no entry for the class any more: a class of the same name
  // whose class long is empty finds no object and is a plain window.
  DestroyWindow(first);
  ASSERT_TRUE(UnregisterClass("ZEVIVI:PALETTE", Self()));
  WNDCLASS wc{};
  wc.lpfnWndProc = WNDCLASSPROC;
  wc.cbClsExtra = quilmar::kFrameworkClassExtra;
  wc.cbWndExtra = chrome::PaletteClass().GetWindowExtra();
  wc.hInstance = Self();
  wc.lpszClassName = "ZEVIVI:PALETTE";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND plain = Child("ZEVIVI:PALETTE", parent, 0, 0, 0, 50, 50);
  ASSERT_TRUE(plain);
  EXPECT_EQ(quilmar::ClassObjectOf(plain), nullptr);
  EXPECT_EQ(GetWindowPtr(plain, quilmar::kControlLevel), 0);
  EXPECT_EQ(SendMessage(plain, chrome::PALM_GETCOUNT, 0, 0), 0);
}

class ProbeTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(Probe().Register(Self()));
    Probe().seen.clear();
    Probe().paletteChanges.clear();
    Probe().eatenByHandler = 0;
    m_parent = Parent();
  }
  void TearDown() override {
    ControlTest::TearDown();
    UnregisterClass("ChromeTestProbe", Self());
  }
  HWND m_parent = 0;
};

TEST_F(ProbeTest, ANestedMessageLeavesTheOuterOneIntact) {
  HWND a = Child("ChromeTestProbe", m_parent, 0, 0, 0, 20, 20, 1);
  HWND b = Child("ChromeTestProbe", m_parent, 0, 30, 0, 20, 20, 2);
  EXPECT_EQ(SendMessage(a, kAsk, 5, LPARAM(b)), 1);
  ASSERT_EQ(Probe().seen.size(), 3u);
  EXPECT_EQ(Probe().seen[1].window, b);
  EXPECT_EQ(Probe().seen[1].message, kTell);
  EXPECT_EQ(Probe().seen[1].wp, 77);
  EXPECT_EQ(Probe().seen[2].window, a);
  EXPECT_EQ(Probe().seen[2].message, kAsk);
  EXPECT_EQ(Probe().seen[2].wp, 5);
  // A handling PreTranslate stands for the handler; the palette message
  // reaches its own handler through the scheme level.
  EXPECT_EQ(SendMessage(a, kEaten, 0, 0), 1234);
  EXPECT_EQ(Probe().eatenByHandler, 0);
  EXPECT_EQ(SendMessage(a, WM_PALETTEISCHANGING, WPARAM(b), 0), 5);
  ASSERT_EQ(Probe().paletteChanges.size(), 1u);
  EXPECT_EQ(Probe().paletteChanges[0], b);
}

TEST_F(ProbeTest, TheCommonControlMessages) {
  HWND a = Child("ChromeTestProbe", m_parent, 0x0012, 0, 0, 20, 20);
  HWND palette = Child("ZEVIVI:PALETTE", m_parent, 0, 40, 0, 40, 40, 2);
  HWND swatch = Child("ZEVIVI:PALSWATCH", m_parent, 0, 90, 0, 40, 40, 3);
  EXPECT_EQ(SendMessage(a, chrome::SCM_GETPREFERREDSIZE, 0, 0), MAKELONG(7, 9));
  EXPECT_EQ(SendMessage(palette, chrome::SCM_GETPREFERREDSIZE, 0, 0), 0);
  // Messages past the common ones, and below them, are DefWindowProc's.
  for (HWND h : {a, palette, swatch}) {
    EXPECT_EQ(SendMessage(h, WM_USER + 99, 1, 1), 0);
    EXPECT_EQ(SendMessage(h, WM_USER + 109, 1, 1), 0);
  }
  // A colour kind the control does not know.
  EXPECT_EQ(SendMessage(palette, chrome::SCM_GETCOLOR, 2, 0), chrome::kUnknownColorKind);
  EXPECT_EQ(SendMessage(swatch, chrome::SCM_GETCOLOR, 10, 0), chrome::kUnknownColorKind);

  // The scheme each window uses is on record from its creation to its end.
  int16_t scheme = -1;
  ASSERT_TRUE(chrome::RecordedWindowScheme(a, &scheme));
  EXPECT_EQ(scheme, 0);
  EXPECT_EQ(SendMessage(a, chrome::SCM_SETSCHEME, 1, 0), 0);
  EXPECT_EQ(SendMessage(a, chrome::SCM_GETSCHEME, 0, 0), 1);
  ASSERT_TRUE(chrome::RecordedWindowScheme(a, &scheme));
  EXPECT_EQ(scheme, 1);

  // The style word: the same low word without redraw repaints nothing, a
  // new one does, and the high word stays.
  testkit::PumpMessages();
  RECT update;
  SendMessage(a, chrome::SCM_SETSTYLE, 0x0012, 0);
  EXPECT_FALSE(GetUpdateRect(a, &update, FALSE));
  SendMessage(a, chrome::SCM_SETSTYLE, 0x0034, 0);
  EXPECT_TRUE(GetUpdateRect(a, &update, FALSE));
  EXPECT_EQ(DWORD(GetWindowLong(a, GWL_STYLE)), DWORD(WS_CHILD | WS_VISIBLE | 0x0034));

  DestroyWindow(a);
  EXPECT_FALSE(chrome::RecordedWindowScheme(a, &scheme));
}

}  // namespace
