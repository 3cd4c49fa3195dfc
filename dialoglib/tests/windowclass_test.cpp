// The one window procedure of the framework classes, the class objects it
// finds, and the common control messages of their control base.
#include <gtest/gtest.h>

#include <vector>

#include "dialoglib/controlclass.h"
#include "dialoglib/schemes.h"
#include "dialoglib/tests/framework_fixture.h"
#include "dialoglib/tests/quilmar_fixture.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"
#include "quilmar.h"

namespace {

using quilmartest::FrameworkTest;

constexpr UINT kAsk = WM_USER + 50;    // asks the window to ask another
constexpr UINT kTell = WM_USER + 51;   // the nested message
constexpr UINT kEaten = WM_USER + 52;  // handled by PreTranslate

// What a handler saw of the object's current message.
struct Seen {
  HWND window;
  UINT message;
  WPARAM wp;
};

class CProbeClass : public quilmar::CControlClass {
 public:
  const char* GetClassName() override { return "QuilmarTestProbe"; }
  LRESULT GetMinSize() override { return MAKELONG(7, 9); }

  BOOL PreTranslate(LRESULT* result) override {
    if (Message() != kEaten) return 0;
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
    return CControlClass::OnUserMessage();
  }

  LRESULT OnCreate(LPARAM create) override {
    ++creates;
    return CControlClass::OnCreate(create);
  }

  std::vector<Seen> seen;
  int creates = 0;
  int eatenByHandler = 0;
};

CProbeClass& Probe() {
  static CProbeClass c;
  return c;
}

TEST_F(FrameworkTest, TheFirstMessageTakesTheObjectIntoTheClassAndOutOfTheNameMap) {
  Register(Probe());
  Probe().creates = 0;  // the class object lives on from the tests before
  HWND parent = Parent();
  HWND a = Child("QuilmarTestProbe", parent, 0, 0, 20, 20, 1);
  ASSERT_TRUE(a);
  // WM_CREATE already reached the object, and it now lives in class long 0.
  EXPECT_EQ(Probe().creates, 1);
  EXPECT_EQ(GetClassPtr(a, 0), reinterpret_cast<LONG_PTR>(&Probe()));
  EXPECT_EQ(quilmar::ClassObjectOf(a), &Probe());

  // The name is gone from the map: a new class of the same name, whose class
  // long is empty, finds no object and is a plain window.
  DestroyWindow(a);
  UnregisterClass("QuilmarTestProbe", Self());
  WNDCLASS wc{};
  wc.lpfnWndProc = WNDCLASSPROC;
  wc.cbClsExtra = quilmar::kFrameworkClassExtra;
  wc.hInstance = Self();
  wc.lpszClassName = "QuilmarTestProbe";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND b = Child("QuilmarTestProbe", parent, 0, 0, 20, 20, 2);
  ASSERT_TRUE(b);
  EXPECT_EQ(Probe().creates, 1);
  EXPECT_EQ(quilmar::ClassObjectOf(b), nullptr);
  EXPECT_EQ(SendMessage(b, QCM_GETMINSIZE, 0, 0), 0);
  SetWindowText(b, "plain");
  char text[16] = {};
  GetWindowText(b, text, sizeof text);
  EXPECT_STREQ(text, "plain");
}

TEST_F(FrameworkTest, ANestedMessageToASecondWindowHasItsOwnFields) {
  Register(Probe());
  Probe().seen.clear();
  HWND parent = Parent();
  HWND a = Child("QuilmarTestProbe", parent, 0, 0, 20, 20, 1);
  HWND b = Child("QuilmarTestProbe", parent, 30, 0, 20, 20, 2);
  EXPECT_EQ(SendMessage(a, kAsk, 5, LPARAM(b)), 1);
  ASSERT_EQ(Probe().seen.size(), 3u);
  EXPECT_EQ(Probe().seen[0].window, a);
  EXPECT_EQ(Probe().seen[0].wp, 5);
  EXPECT_EQ(Probe().seen[1].window, b);
  EXPECT_EQ(Probe().seen[1].message, kTell);
  EXPECT_EQ(Probe().seen[1].wp, 77);
  // Back in the outer handler, its own message again.
  EXPECT_EQ(Probe().seen[2].window, a);
  EXPECT_EQ(Probe().seen[2].message, kAsk);
  EXPECT_EQ(Probe().seen[2].wp, 5);
}

TEST_F(FrameworkTest, PreTranslateStandsForTheHandler) {
  Register(Probe());
  HWND a = Child("QuilmarTestProbe", Parent(), 0, 0, 20, 20);
  Probe().eatenByHandler = 0;
  EXPECT_EQ(SendMessage(a, kEaten, 0, 0), 1234);
  EXPECT_EQ(Probe().eatenByHandler, 0);
}

TEST_F(FrameworkTest, CommonControlMessages) {
  Register(Probe());
  HWND a = Child("QuilmarTestProbe", Parent(), 0, 0, 20, 20, 1, 0x0012);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(a, QCM_GETMINSIZE, 0, 0), MAKELONG(7, 9));
  EXPECT_EQ(SendMessage(a, QCM_GETSCHEME, 0, 0), 0);
  EXPECT_EQ(SendMessage(a, QCM_SETSCHEME, 1, 0), 0);
  EXPECT_EQ(SendMessage(a, QCM_GETSCHEME, 0, 0), 1);
  EXPECT_EQ(SendMessage(a, QCM_GETCOLOR, 3, 0), 0);
  EXPECT_EQ(SendMessage(a, QCM_USER104, 0, 5), 0);
  EXPECT_EQ(SendMessage(a, QCM_USER105, 0, 0), 0);
  // Past the common messages: DefWindowProc.
  EXPECT_EQ(SendMessage(a, WM_USER + 109, 0, 0), 0);

  HFONT font = HFONT(GetStockObject(ANSI_VAR_FONT));
  SendMessage(a, WM_SETFONT, WPARAM(font), 0);
  EXPECT_EQ(SendMessage(a, WM_GETFONT, 0, 0), font);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(a, &update, FALSE));

  // The style word: the same low word without redraw repaints nothing, a
  // new one does, and the high word stays.
  SendMessage(a, QCM_SETSTYLE, 0x0012, 0);
  EXPECT_FALSE(GetUpdateRect(a, &update, FALSE));
  SendMessage(a, QCM_SETSTYLE, 0x0034, 0);
  EXPECT_TRUE(GetUpdateRect(a, &update, FALSE));
  EXPECT_EQ(DWORD(GetWindowLong(a, GWL_STYLE)), DWORD(WS_CHILD | WS_VISIBLE | 0x0034));
  testkit::PumpMessages();
  SendMessage(a, QCM_REFRESH, 0, 0);
  EXPECT_TRUE(GetUpdateRect(a, &update, FALSE));
}

TEST_F(FrameworkTest, SchemesFallBackToTheFixedOne) {
  quilmar::InitBuiltinSchemes();
  quilmar::CreateControlColorSchemes();
  const quilmar::ControlColorScheme* fixed = quilmar::LookupWithDefault(0);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(quilmar::LookupWithDefault(57), fixed);
  const quilmar::ControlColorScheme* system = quilmar::LookupWithDefault(1);
  ASSERT_NE(system, nullptr);
  EXPECT_NE(system, fixed);
  // Colour k of a control scheme is colour k + 1 of the attribute scheme.
  const AttributeScheme* a = ACCESSATTRIBUTESCHEME(1);
  ASSERT_NE(a, nullptr);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(system->color[k], a->color[k]) << k;
  EXPECT_EQ(system->font, HFONT(a->font));
  EXPECT_EQ(system->color[7], GetSysColor(COLOR_BTNSHADOW));
}

using quilmartest::QuilmarTest;

TEST_F(QuilmarTest, TheClassObjectsGiveTheWindowBytesOfTheLayouts) {
  struct Case {
    const char* name;
    int extra;
    UINT style;
  } cases[] = {{"QUILMAR:SPINNER", quilmar::kSpinnerExtra, 0x4003},
               {"QUILMAR:SUPERPUSHBTN", quilmar::kSuperPushButtonExtra, 0x4083},
               {"QUILMAR:COLSWATCH", quilmar::kColorSwatchExtra, 0x408B}};
  for (const Case& c : cases) {
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(0, c.name, &wc)) << c.name;
    EXPECT_EQ(wc.cbWndExtra, c.extra) << c.name;
    EXPECT_EQ(wc.cbClsExtra, quilmar::kFrameworkClassExtra) << c.name;
    EXPECT_EQ(wc.style, c.style) << c.name;
    EXPECT_EQ(reinterpret_cast<FARPROC>(wc.lpfnWndProc), Proc("WNDCLASSPROC")) << c.name;
    EXPECT_EQ(wc.hbrBackground, HBRUSH(COLOR_WINDOW + 1)) << c.name;
  }
}

TEST_F(QuilmarTest, AFrameworkClassWithoutAnObjectIsAPlainWindow) {
  // The dial is registered with the framework's procedure but has no class
  // object yet.
  HWND parent = CreateWindow("QUILMAR:DIALOG", "", WS_POPUP, 0, 0, 50, 50, 0, 0, m_library, 0);
  HWND dial =
      CreateWindow("QUILMAR:DIAL", "", WS_CHILD, 0, 0, 10, 10, parent, HMENU(1), m_library, 0);
  ASSERT_TRUE(dial);
  EXPECT_EQ(SendMessage(dial, QCM_GETMINSIZE, 0, 0), 0);
  EXPECT_EQ(SendMessage(dial, QCM_GETSCHEME, 0, 0), 0);
  DestroyWindow(parent);
}

}  // namespace
