/*
 * Adds switches, a help button and a grey background to a dialog that a filter opens by itself.
 * Since the dialog is not created here, a CBT hook on the current task waits for the first dialog
 * to be activated and replaces its window procedure. The hook and the procedure receive no pointer
 * to their data, so they share one static state, which the guard object fills before hooking and
 * clears at its end. The old procedure is put back when the dialog is destroyed or when the guard
 * goes, whichever comes first.
 */
#include "translate/filtersetup.h"

#include <cstring>

#include "foundation/libbinding.h"

namespace translate {
namespace {

constexpr size_t kHelpDirectoryChars = 128;
constexpr COLORREF kLightGrey = 0x00C0C0C0;

// The state of the one set-up dialog watched at a time.
struct SetupHookState {
  HHOOK hook = 0;
  // Borrowed from the caller, whose switches must outlive the hook.
  FilterSetupSwitches* switches = nullptr;
  std::string helpFile;
  HWND dialog = 0;
  WNDPROC dialogProc = nullptr;
  // Stays true after the dialog is gone, so a later dialog under the same hook is not taken over.
  bool subclassed = false;
};

SetupHookState& State() {
  static SetupHookState s_state;
  return s_state;
}

bool HelpFileExists(const std::string& file) {
  if (file.empty()) return false;
  OFSTRUCT of{};
  // OF_EXIST opens the file and closes it again, so no handle is left to close.
  return OpenFile(file.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

// May run twice, from WM_DESTROY and from the guard: the first call sets dialog to 0, which makes
// the second do nothing.
void Restore(SetupHookState& s) {
  if (s.dialog && s.dialogProc && IsWindow(s.dialog))
    SetWindowPtr(s.dialog, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(s.dialogProc));
  s.dialog = 0;
}

LRESULT CALLBACK SetupDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SetupHookState& s = State();
  const WNDPROC own = s.dialogProc;
  if (hwnd != s.dialog || !own) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      // In the 16-bit layout of WM_COMMAND, wParam is the control's id and the high word of lParam
      // the notification. The message still goes on to the filter's own procedure afterwards.
      if (HIWORD(lParam) == BN_CLICKED && s.switches) {
        if (wParam == WPARAM(SETUPID_GRADIENTS) || wParam == WPARAM(SETUPID_TEXT_CONVERSION)) {
          int16_t& on = wParam == WPARAM(SETUPID_GRADIENTS) ? s.switches->gradients
                                                            : s.switches->textConversion;
          // The switch is the master and the box follows it: any value but 0 becomes 0, and 0
          // becomes 1, whatever the box shows.
          on = on ? 0 : 1;
          CheckDlgButton(hwnd, int(wParam), on);
        } else if (wParam == WPARAM(SETUPID_HELP) && !s.helpFile.empty()) {
          WinHelp(hwnd, s.helpFile.c_str(), HELP_CONTENTS, 0);
        }
      }
      break;
    case WM_CTLCOLOR: {
      const HDC dc = HDC(wParam);
      SetBkColor(dc, kLightGrey);
      HBRUSH brush = HBRUSH(GetStockObject(LTGRAY_BRUSH));
      UnrealizeObject(brush);
      SetBrushOrg(dc, 0, 0);
      return LRESULT(brush);
    }
    case WM_DESTROY: {
      if (!s.helpFile.empty()) WinHelp(hwnd, s.helpFile.c_str(), HELP_QUIT, 0);
      // The filter's procedure handles the message before the subclass is undone; messages after
      // this one go to it directly.
      const LRESULT r = CallWindowProc(own, hwnd, message, wParam, lParam);
      Restore(s);
      return r;
    }
    default:
      break;
  }
  return CallWindowProc(own, hwnd, message, wParam, lParam);
}

bool IsDialog(HWND hwnd) {
  char name[40] = "";
  GetClassName(hwnd, name, sizeof name);
  // "#32770" is the class name Windows gives its dialogs. Other windows activated first do not use
  // up the one subclassing.
  return std::strcmp(name, "#32770") == 0;
}

LRESULT CALLBACK SetupCbtHook(int code, WPARAM wParam, LPARAM lParam) {
  SetupHookState& s = State();
  const HWND hwnd = HWND(wParam);
  // Waits for activation rather than creation because the dialog's controls must exist for the
  // calls below.
  if (code == HCBT_ACTIVATE && !s.subclassed && IsDialog(hwnd)) {
    s.subclassed = true;
    s.dialog = hwnd;
    s.dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SetupDialogProc)));
    if (s.switches) {
      CheckDlgButton(hwnd, SETUPID_GRADIENTS, s.switches->gradients ? 1 : 0);
      CheckDlgButton(hwnd, SETUPID_TEXT_CONVERSION, s.switches->textConversion ? 1 : 0);
    }
    if (!HelpFileExists(s.helpFile)) {
      // The empty name also keeps the click and WM_DESTROY from calling WinHelp.
      s.helpFile.clear();
      if (HWND help = GetDlgItem(hwnd, SETUPID_HELP)) ShowWindow(help, SW_HIDE);
    }
  }
  return CallNextHookEx(s.hook, code, wParam, lParam);
}

}  // namespace

std::string FilterHelpFile(const char* extension) {
  const foundation::HelperDllSettings& settings = foundation::GetHelperDllSettings();
  // One character more than the limit fits beside the closing null: a setting of 129 or more
  // characters comes back as 129 and is refused, one of 128 passes.
  char dir[kHelpDirectoryChars + 2];
  const int n = GetPrivateProfileString(settings.section.c_str(), settings.helpKey.c_str(), "", dir,
                                        sizeof dir, settings.profileFile.c_str());
  if (n < 0 || size_t(n) > kHelpDirectoryChars) return std::string();  // never cut
  std::string path(dir, size_t(n));
  // A directory C:\HELP and the extension CGM give C:\HELP\ICGM.HLP; an empty directory gives
  // ICGM.HLP.
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += "I";
  path += extension ? extension : "";
  path += ".HLP";
  return path.size() < 260 ? path : std::string();
}

CFilterSetupHook::CFilterSetupHook(const char* extension, FilterSetupSwitches& switches) {
  SetupHookState& s = State();
  // A second guard leaves the first one's state alone, and with m_installed false its destructor
  // does nothing either.
  if (s.hook) return;
  s = SetupHookState{};
  // The state is filled before the hook is set, since the hook reads it.
  s.switches = &switches;
  s.helpFile = FilterHelpFile(extension);
  s.hook = SetWindowsHookEx(WH_CBT, &SetupCbtHook, 0, GetCurrentTask());
  m_installed = s.hook != 0;
  if (!m_installed) s = SetupHookState{};
}

CFilterSetupHook::~CFilterSetupHook() {
  if (!m_installed) return;
  SetupHookState& s = State();
  UnhookWindowsHookEx(s.hook);
  Restore(s);
  s = SetupHookState{};
}

int16_t RunFilterSetupDialog(uint16_t setup, HWND owner, const char* extension,
                             FilterSetupSwitches& switches, CGraphicsFilterBinding* binding) {
  // Must live through the call below. The switches change at each click, so they keep their new
  // values whatever result the dialog returns.
  CFilterSetupHook hook(extension, switches);
  return EditFilterSetup(setup, 0, 0, owner, binding);
}

}  // namespace translate
