// The hint and help manager: what the control, toolbox button, menu command or
// tool state under the pointer does, shown in the hint line (a title and a
// body in two text controls, in a window of its own or a bar of the main
// window) and, with button hints on, in a floating tip beside the control
// after the pointer has rested on it. The texts are string resources of the
// hint library CARVETH, loaded from the program's directory on demand. The
// same object keeps the help files, contexts and messages that help shows
// (chrome/help.h).
//
// A hint text is a body alone, or a title and a body separated by '~' (a tip
// below the control), '^' (a tip to its right) or ';' (no tip).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/windows.h"

namespace chrome {

// The string ids the manager shows. The hint library holds the hints of twelve ranges of ids
// from its first id to its last; a hint whose id lies outside them is a string of the
// program's own, beside the template of the dialog that names it (the object dialogs' hints,
// 10200 to 10217, the Align Symbols dialog's, 32200 to 32235, and some of the clip-art
// dialogs', from 32640).
struct HintIdRange {
  uint16_t first, last;
};
inline constexpr HintIdRange kHintLibraryRanges[] = {
    {29952, 30079}, {30208, 30283}, {30464, 30581}, {30720, 30852}, {30890, 31165}, {31198, 31202},
    {31256, 31604}, {31638, 31908}, {31944, 31971}, {32007, 32180}, {32256, 32304}, {32512, 32638}};
// Whether the id is one of the hint library's.
constexpr bool IsHintLibraryId(uint16_t id) {
  for (const HintIdRange& r : kHintLibraryRanges)
    if (id >= r.first && id <= r.last) return true;
  return false;
}
// Those of the hint library:
inline constexpr uint16_t kAppHintId = 29952;
inline constexpr uint16_t kDefaultMenuHintId = 29953;  // "Choose a command from this menu."
inline constexpr uint16_t kDefaultTitleId = 32063;     // the library's "Inkstra"
// Of the program's string table: the accelerator suffix " (%[0]s%[1]s%[2]s%[3]s)" and its
// modifier names, the key names (string kKeyNameBlock x 256 + virtual key), the message
// shown when the hint library is missing, and the help messages.
inline constexpr uint16_t kAccelFormatId = 142;
inline constexpr uint16_t kAccelCtrlId = 143;
inline constexpr uint16_t kAccelAltId = 144;
inline constexpr uint16_t kAccelShiftId = 145;
inline constexpr uint16_t kKeyNameBlock = 18;
inline constexpr uint16_t kHintLibraryMissingId = 28768;
inline constexpr uint16_t kMainHelpMissingId = 28679;
inline constexpr uint16_t kTypefaceHelpMissingId = 28680;
inline constexpr uint16_t kMainHelpFileId = 25;  // "ik41.hlp"
inline constexpr uint16_t kTypefaceHelpFileId = 24;
// The help values and contexts.
inline constexpr uint16_t kAppHintHelp = 17002;
inline constexpr uint16_t kDefaultMenuHelp = 17001;
inline constexpr uint16_t kHelpOnHelpContext = 17004;
inline constexpr uint16_t kContentsContext = 17002;
inline constexpr uint16_t kSearchContext = 17005;
inline constexpr uint16_t kMainHelpMissingContext = 20004;
inline constexpr uint16_t kTypefaceHelpMissingContext = 20005;

inline constexpr const char* kHintLibraryName = "CARVETH.DLL";
inline constexpr const char* kFloatingHintClass = "WispHelp";
// The side panels of the main window, whose controls get their tips on their right.
inline constexpr int kSidePanelIds[3] = {19, 20, 21};
// The tip's delays: before a first tip, and the period just after one was shown.
inline constexpr UINT kFirstTipDelay = 1500;
inline constexpr UINT kNextTipPeriod = 1250;
// The profile entry of the hint settings: low byte the hint line mode, high byte 1 with
// button hints on.
inline constexpr uint16_t kHintSettingsSection = 104;
inline constexpr uint16_t kHintSettingsKey = 1027;
inline constexpr int16_t kDefaultHintSettings = 0x0102;

// The hint line's modes.
enum : uint8_t { HINTLINE_OFF = 0, HINTLINE_BAR = 1, HINTLINE_WINDOW = 2 };

// The floating tip's state bits.
enum : uint8_t {
  TIP_ENABLED = 0x01,
  TIP_JUST_SHOWN = 0x02,
  TIP_WAITING = 0x04,
  TIP_FOLLOWING = 0x08,
  TIP_TITLED = 0x10,
};

// What the hint under the pointer came from.
struct HintSource {
  HWND dialog = 0;
  HWND control = 0;  // 0 for menu items
  uint16_t itemId = 0;
  uint16_t hintId = 0;
  uint16_t helpValue = 0;
  uint16_t menuFlags = 0;
  uint16_t menuItem = 0;  // 1 when the source is a menu item
};

// The listener base of hint sources: told before and after the source changes.
class CHintSourceListener {
 public:
  virtual ~CHintSourceListener() = default;
  virtual void OnHintSourceChanged() {}
  virtual void OnHintSourceChanging() {}
};

// What InitHintManager is given: the help files and directory, the main window (the tip's
// owner, the window help is shown for), the module that registers the tip's class, and
// the help contexts and messages.
struct HintManagerSetup {
  std::string mainHelpFile;
  std::string typefaceHelpFile;
  std::string helpDirectory;
  HWND mainWindow = 0;
  HINSTANCE instance = 0;
  uint16_t helpOnHelpContext = kHelpOnHelpContext;
  uint16_t contentsContext = kContentsContext;
  uint16_t searchContext = kSearchContext;
  uint16_t mainHelpMissingId = kMainHelpMissingId;
  uint16_t mainHelpMissingContext = kMainHelpMissingContext;
  uint16_t typefaceHelpMissingId = kTypefaceHelpMissingId;
  uint16_t typefaceHelpMissingContext = kTypefaceHelpMissingContext;
  uint16_t libraryMissingId = kHintLibraryMissingId;
  uint16_t libraryMissingContext = 0;
};

class CHintManager : public CHintSourceListener {
 public:
  CHintManager() = default;
  ~CHintManager() override;
  CHintManager(const CHintManager&) = delete;
  CHintManager& operator=(const CHintManager&) = delete;

  // Makes this the program's manager, takes the setup, registers the tip's class, shows
  // the current hint when the hint line is on, and installs the tools' two callbacks (the
  // hint to show, the help context to make current).
  void InitHintManager(const HintManagerSetup& setup);
  // Tells help to close, frees the hint library, and stops being the program's manager.
  void Shutdown();

  // Connects the hint line's title and text controls (mode 1 or 2) or disconnects it
  // (mode 0); the mode word.
  int16_t AttachHintLine(HWND titleWindow, HWND textWindow, uint8_t mode);
  // 1 switches button hints on, 0 off, 3 only asks; 1 when they are on.
  int16_t EnableFloatingHints(int16_t request);
  // Shows a ready-made hint text without loading.
  void SetHintLineText(const char* text);
  // Makes a string id current; shown when it is new and the hint line is on.
  void SetHintId(uint16_t hintId);
  // The hint source: a menu item of a window, or a control of a dialog.
  void SetHintSourceMenuItem(HWND window, uint16_t itemId, uint16_t menuFlags);
  void SetHintSourceWindow(HWND dialog, HWND window);
  // Loads (with the flag) and splits the current hint and shows it.
  void UpdateHintDisplay(int16_t load);
  // The floating tip's state machine: request 0 hides, any other asks for a tip.
  void StepFloatingHintTimer(int16_t request, int16_t fromTimer);
  void ShowFloatingHint();
  void HideFloatingHint() { StepFloatingHintTimer(0, 0); }

  void OnHintSourceChanged() override;

  // The accelerator table the suffix is looked up in: the accelerator resource of the
  // main window, copied (none: no suffix). The suffix is added while enabled.
  void SetAcceleratorTable(HINSTANCE instance, LPCSTR name);
  void SetAcceleratorTable(std::vector<uint8_t> entries) { m_accelerators = std::move(entries); }
  void EnableAcceleratorText(bool on) { m_accelEnabled = on ? 1 : 0; }
  // The suffix of the current source's item id: " (Ctrl+Shift+N)", empty without one.
  [[nodiscard]] std::string AcceleratorText() const;

  // Where the hint library is looked for: the program's directory unless a test names
  // another.
  void SetHintLibraryDirectory(const std::string& directory) { m_libraryDirectory = directory; }
  [[nodiscard]] HINSTANCE HintLibrary() const { return m_library; }
  // The title of a hint: the text before its "~", "^" or ";"; empty when the hint has none or
  // is not there.
  [[nodiscard]] std::string HintTitle(uint16_t hintId) const;

  // The hint line and the tip as they are.
  [[nodiscard]] uint8_t HintLineMode() const { return m_hintLineMode; }
  [[nodiscard]] uint8_t TipState() const { return m_tipState; }
  [[nodiscard]] HWND TipWindow() const { return m_tipWindow; }
  [[nodiscard]] const HintSource& Source() const { return m_source; }
  [[nodiscard]] const std::string& RawText() const { return m_raw; }
  [[nodiscard]] const std::string& Title() const { return m_title; }
  [[nodiscard]] const std::string& Body() const { return m_body; }
  [[nodiscard]] uint16_t CurrentHintId() const { return m_currentHintId; }
  [[nodiscard]] bool PlacesTipRight() const { return m_right != 0; }
  [[nodiscard]] HWND MainWindow() const { return m_mainWindow; }

  // The help fields (chrome/help.h).
  [[nodiscard]] const HintManagerSetup& Setup() const { return m_setup; }
  [[nodiscard]] const std::string& MainHelpPath() const { return m_mainHelpPath; }
  [[nodiscard]] const std::string& TypefaceHelpPath() const { return m_typefaceHelpPath; }
  void SetHelpFileNames(const std::string& mainFile, const std::string& typefaceFile,
                        const std::string& directory);
  [[nodiscard]] uint16_t MenuContext() const { return m_menuContext; }
  [[nodiscard]] uint16_t CurrentTopic() const { return m_currentTopic; }
  void SetMenuContext(uint16_t context) { m_menuContext = context; }
  void SetCurrentTopic(uint16_t context) { m_currentTopic = context; }

  // The tip's timer procedure answers WM_TIMER of this id only.
  [[nodiscard]] UINT TimerId() const { return m_timerId; }

 private:
  bool LoadHintLibrary();
  void FreeHintLibrary();
  void KillTipTimer();
  void StartTipTimer(UINT delay);
  // A hint text (or the library's default title), from the library or, for an id outside
  // its ids, from the program's strings; empty when it is not there.
  [[nodiscard]] std::string LoadLibraryString(uint16_t id, int limit) const;

  HintSource m_source;
  HWND m_titleWindow = 0, m_textWindow = 0;
  HWND m_mainWindow = 0;
  HWND m_tipWindow = 0;
  int16_t m_accelEnabled = 1;
  std::vector<uint8_t> m_accelerators;
  HintManagerSetup m_setup;
  std::string m_raw, m_body, m_title;
  uint16_t m_currentHintId = 0;
  uint16_t m_menuContext = 0;
  uint16_t m_currentTopic = kContentsContext;
  uint8_t m_hintLineMode = HINTLINE_OFF;
  uint8_t m_tipState = 0;
  HINSTANCE m_library = 0;
  bool m_timerProc = false;
  int16_t m_right = 0;
  std::string m_mainHelpFile, m_typefaceHelpFile, m_mainHelpPath, m_typefaceHelpPath;
  UINT m_timerId = 0;
  std::string m_libraryDirectory;
  bool m_classRegistered = false;
};

// The program's manager, null before InitHintManager and after Shutdown.
CHintManager* GetHintManager();
// The same operations on the program's manager, for callers that hold no pointer;
// nothing without one.
void SetCurrentHintId(uint16_t hintId);
void ShowTextHint(const char* text);
void HideFloatingHint();

// The window procedure of the floating tip: paints its text on the pale yellow ground
// with a black frame and a grey shadow on the right and bottom.
LRESULT CALLBACK FloatingHintWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the tip's class for the module; 1 when it is registered afterwards.
BOOL RegisterFloatingHintClass(HINSTANCE instance);

// The first child of parent in Z order whose window rectangle holds the screen point
// and which does not answer WM_NCHITTEST with HTTRANSPARENT; 0 for none.
HWND FindChildAtPoint(HWND parent, POINT screenPoint);

// The message handlers that feed the hint source, for the program's windows to call
// before or after their default processing (as each says).
// WM_MENUSELECT of a window (a pane passes its parent dialog): before the default.
void HintOnMenuSelect(HWND window, WPARAM wParam, LPARAM lParam);
// WM_SETCURSOR of the main window and the document windows: before the default.
void HintOnSetCursor(HWND window, HWND under);
// WM_SETCURSOR of a dialog: true when it answered the message itself (then it answers 1
// and the default processing does not run).
bool HintOnDialogSetCursor(HWND dialog, WPARAM wParam, LPARAM lParam);
// WM_NCMOUSEMOVE of the main window.
void HintOnNcMouseMove();
// WM_ACTIVATEAPP of the main window, after the default: button hints follow the stored
// setting while the program is active and are off while it is not.
void HintOnActivateApp(BOOL active);

}  // namespace chrome
