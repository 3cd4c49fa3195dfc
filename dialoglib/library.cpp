#include "dialoglib/library.h"

#include <vector>

#include "dialoglib/bigruler.h"
#include "dialoglib/classtable.h"
#include "dialoglib/colorpicker.h"
#include "dialoglib/colorswatch.h"
#include "dialoglib/controlclass.h"
#include "dialoglib/dial.h"
#include "dialoglib/dialogs.h"
#include "dialoglib/pictlist.h"
#include "dialoglib/schemes.h"
#include "dialoglib/slider.h"
#include "dialoglib/spinner.h"
#include "dialoglib/superpushbutton.h"
#include "dialoglib/tablist.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

HINSTANCE s_instance = 0;

enum Background : uint8_t { BACK_LTGRAY, BACK_WINDOW };

struct ClassRegistration {
  const char* name;
  WNDPROC proc;
  UINT style;
  int windowExtra;
  int classExtra;
  Background background;
  bool icon;  // the library's icon 1
};

// In the order they are registered. The dialog classes come first, then the
// classic controls, then the controls of the window-class framework, which
// all share one window procedure and keep their class object in the class's
// extra bytes.
const ClassRegistration kClasses[kRegisteredClassCount] = {
    {"QUILMAR:PANELDLG", DIALOG_WND_PROC, 0x4043, kDialogExtra, 0, BACK_LTGRAY, true},
    {"QUILMAR:DIALOG", DIALOG_WND_PROC, 0x4843, kDialogExtra, 0, BACK_LTGRAY, true},
    {"QUILMAR:BKGROUND", BACKGROUNDWNDPROC, 0x4083, kBackgroundExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:CHECKBOX", CHECKBOXWNDPROC, 0x4080, kCheckExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:COMBOBOX", COMBOBOXWNDPROC, 0x4080, kComboExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:FRAME", FRAMEWNDPROC, 0x4083, kFrameExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:PATH", PATHWNDPROC, 0x408B, kPathExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:PICTUREBTN", PICTUREBTNWNDPROC, 0x4043, kPictureButtonExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:PICTURE", PICTUREWNDPROC, 0x4083, kPictureExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:POPBTN", POPBTNWNDPROC, 0x4080, kPopExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:PUSHBUTTON", PUSHBUTTONWNDPROC, 0x4088, kPushButtonExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:RADIOBTN", RADIOBTNWNDPROC, 0x4080, kCheckExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:RULER", RULERWNDPROC, 0x4080, kRulerExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:STATUS", STATUSWNDPROC, 0x4083, kStatusExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:TEXT", TEXTWNDPROC, 0x4083, kTextExtra, 0, BACK_WINDOW, false},
    {"QUILMAR:DIAL", WNDCLASSPROC, 0x4083, kDialExtra, kFrameworkClassExtra, BACK_WINDOW, false},
    {"QUILMAR:SLIDER", WNDCLASSPROC, 0x408B, kSliderExtra, kFrameworkClassExtra, BACK_WINDOW,
     false},
    {"QUILMAR:SLIDER2D", WNDCLASSPROC, 0x408B, kSliderExtra, kFrameworkClassExtra, BACK_WINDOW,
     false},
    {"QUILMAR:SPINNER", WNDCLASSPROC, 0x4003, kSpinnerExtra, kFrameworkClassExtra, BACK_WINDOW,
     false},
    {"QUILMAR:SUPERPUSHBTN", WNDCLASSPROC, 0x4083, kSuperPushButtonExtra, kFrameworkClassExtra,
     BACK_WINDOW, false},
    {"QUILMAR:COLSWATCH", WNDCLASSPROC, 0x408B, kColorSwatchExtra, kFrameworkClassExtra,
     BACK_WINDOW, false},
    {"QUILMAR:TABLIST", WNDCLASSPROC, 0x4083, kTabListExtra, kFrameworkClassExtra, BACK_WINDOW,
     false},
    {"QUILMAR:COLORPICKER", WNDCLASSPROC, 0x4083, kColorPickerExtra, kFrameworkClassExtra,
     BACK_WINDOW, false},
    {"QUILMAR:PICTLIST", WNDCLASSPROC, 0x408B, kPictureListExtra, kFrameworkClassExtra, BACK_WINDOW,
     false},
    {"QUILMAR:BIGRULERH", WNDCLASSPROC, 0x408A, kBigRulerExtra, kFrameworkClassExtra, BACK_WINDOW,
     false},
    {"QUILMAR:BIGRULERV", WNDCLASSPROC, 0x4089, kBigRulerExtra, kFrameworkClassExtra, BACK_WINDOW,
     false},
};

// The framework classes that are built register from their class objects,
// which take everything the row says from their operations.
CWindowClass* ClassObject(const char* name) {
  CWindowClass* const objects[] = {
      &SpinnerClass(),     &SuperPushButtonClass(), &ColorSwatchClass(),
      &SliderClass(),      &Slider2DClass(),        &DialClass(),
      &BigRulerClass(),    &BigRulerVClass(),       &ColorPickerClass(),
      &PictureListClass(), &TabListClass()};
  for (CWindowClass* o : objects)
    if (lstrcmpi(o->GetClassName(), name) == 0) return o;
  return nullptr;
}

bool Register(const ClassRegistration& c, HINSTANCE instance) {
  if (CWindowClass* object = ClassObject(c.name)) return object->Register(instance) != 0;
  WNDCLASS wc{};
  wc.style = c.style;
  wc.lpfnWndProc = c.proc;
  wc.cbClsExtra = c.classExtra;
  wc.cbWndExtra = c.windowExtra;
  wc.hInstance = instance;
  wc.hIcon = c.icon ? LoadIcon(instance, MAKEINTRESOURCE(1)) : HICON(0);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground =
      c.background == BACK_LTGRAY ? HBRUSH(GetStockObject(LTGRAY_BRUSH)) : HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = c.name;
  return RegisterClass(&wc) != 0;
}

}  // namespace

HINSTANCE LibraryInstance() {
  return s_instance;
}

const char* RegisteredClassName(int index) {
  return index >= 0 && index < kRegisteredClassCount ? kClasses[index].name : nullptr;
}

int16_t InitControlLibrary(HINSTANCE instance) {
  s_instance = instance;
  static bool s_resetAdded = false;
  if (!s_resetAdded) {
    AddLibraryReset(&ResetDialogs);
    s_resetAdded = true;
  }
  InitBuiltinSchemes();
  CreateControlColorSchemes();
  for (const ClassRegistration& c : kClasses)
    if (!Register(c, instance)) return 0;
  return 1;
}

}  // namespace quilmar

using namespace quilmar;

WINAPI_BEGIN

DWORD GETVERSIONSTRING(LPSTR buffer, int16_t size) {
  if (buffer && size != 0) LoadString(s_instance, 1, buffer, size);
  return MAKELONG(QMVERSION_MINOR, QMVERSION_MAJOR);
}

int16_t QMCHECKVERSION(int16_t major, int16_t minor) {
  return major == QMVERSION_MAJOR && minor == QMVERSION_MINOR ? 1 : 0;
}

// The library's classes go with it: a class whose window procedure was in
// the unloaded image would be a trap for the next window of that name, and a
// later load registers them again.
int16_t WEP(int16_t exitCode) {
  ResetLibraryHandles(exitCode);
  for (const ClassRegistration& c : kClasses) UnregisterClass(c.name, s_instance);
  ClearClassIndices();
  ClearRegisteredSchemes();
  return 1;
}

WINAPI_END
