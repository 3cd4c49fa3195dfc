/*
 * Runs the modal Preferences dialog, from the command that opens it to the writes that OK causes.
 * HandleEvent turns the command into a start page, OnInitDialog attaches the page objects to their
 * windows and fills them, and DispatchEvent then sorts control events by id range. Values come
 * from the active document or view where there is one, else from the profile, and a few from the
 * settings files. OK reads the controls back through WriteAllPages before EndPages detaches the
 * pages; Cancel goes straight to EndPages. The flag behind dialogs::PreferencesChanged() is shared
 * with the Profile page, which asks about saving when it is set.
 */
#include "app/preferencesdialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/displaymenu.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/profilepage.h"
#include "app/runstate.h"
#include "app/viewrulers.h"
#include "dialogs/commandpanel.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/dimensionpages.h"
#include "document/drawdocument.h"
#include "foundation/filelib.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "framework/rulergrid.h"
#include "nativefile/profiledocument.h"
#include "quilmar.h"
#include "win/shellapi.h"

namespace app {

namespace {

// The spin fields take these private messages: the Set ones carry the number in wParam, the Get
// ones return it. StoreRotationPageToProfile sends WM_USER + 709 as a bare number, so it has to
// change together with kSpinGetValue.
constexpr UINT kSpinGetMax = WM_USER + 707;
constexpr UINT kSpinSetMax = WM_USER + 708;
constexpr UINT kSpinGetValue = WM_USER + 709;
constexpr UINT kSpinSetValue = WM_USER + 710;
constexpr uint16_t kSection = nativefile::PROFILE_SECTION_PREFERENCES;
constexpr const char* kPreferences = "Preferences";
// The order is part of the profile's format: WriteGeneralPage stores the selected row number under
// PREFKEY_HANDLE_SIZE, so Small is 0, Medium 1 and Large 2.
constexpr const char* kHandleSizes[] = {"Small", "Medium", "Large"};

// What this file keeps for the run, in the program's state.
struct PreferencesDialogKept : framework::CStatePart {
  // Not an owner: the constructor of the dialog sets it and the destructor takes it back.
  CPreferencesDialog* dialog = nullptr;
};

PreferencesDialogKept& Kept() {
  return RunState<PreferencesDialogKept>(RunPart::kPreferencesDialog);
}

nativefile::CProfileDocument& Profile() {
  return nativefile::GetProfileDocument();
}

// The variable starts as the fallback and the call's result is ignored, so a missing entry yields
// the fallback as long as GetProfileEntryValue leaves the variable alone.
int16_t Key(uint16_t key, int16_t fallback) {
  int16_t value = fallback;
  nativefile::GetProfileEntryValue(kSection, key, &value, Profile());
  return value;
}

void WriteKey(uint16_t key, int16_t value) {
  nativefile::WriteSettingValue(kSection, key, value, Profile());
}

// Sets a new help context and hands back the one it replaced, which is how OnInitDialog gets the
// value EndPages restores. With no upcall installed nothing is set and the answer is 0.
int16_t ExchangeHelp(int16_t context) {
  const foundation::Upcalls& calls = foundation::GetUpcalls();
  return calls.exchangeHelpContext ? calls.exchangeHelpContext(context) : 0;
}

// Every unit a ruler may show: the built-in lengths, then the profile's and the drawing's
// custom units.
std::vector<foundation::UnitDef> RulerUnits() {
  // The order built here is the meaning of a row in the unit lists: InitRulersPage adds the names
  // in this order, and ChosenRulerUnit builds the units again and indexes them with the selected
  // row.
  std::vector<foundation::UnitDef> units;
  for (int16_t scope : {foundation::UNITSCOPE_LINEAR, foundation::UNITSCOPE_PROFILE,
                        foundation::UNITSCOPE_DRAWING}) {
    // There is no count to ask for; a scope ends at the first position that GetUnitByPosition
    // refuses.
    for (int16_t i = 0;; ++i) {
      foundation::UnitDef unit;
      if (!foundation::GetUnitByPosition(scope, i, unit)) break;
      units.push_back(unit);
    }
  }
  return units;
}

}  // namespace

// The commands do not run in page order (348 is page 2, 349 is page 5, 352 is page 1), so the page
// cannot be had by subtraction.
int16_t PreferencesPageOfCommand(uint16_t command) {
  switch (command) {
    case 348:
      return PREFPAGE_TOOLBOX;
    case 349:
      return PREFPAGE_RULERS;
    case 350:
      return PREFPAGE_ROTATION;
    case 351:
      return PREFPAGE_INPUT;
    case 352:
      return PREFPAGE_INI;
    case 353:
      return PREFPAGE_PROFILE;
    default:
      return PREFPAGE_GENERAL;
  }
}

// A length of 2540 gives 2540 / 50 = 50 snaps; 30 gives 0, raised to 1; 2000000 gives 40000, cut
// to 32767. Clamping before the cast keeps the number from wrapping in 16 bits.
int16_t SnapLimitForLength(int32_t length) {
  return int16_t(std::clamp<int32_t>(length / 50, 1, 32767));
}

// The scale says how many of the unit make one internal unit, so the length is its reciprocal: a
// scale of 0.0004 gives 2500.
int32_t UnitLengthInInternalUnits(const foundation::UnitDef& unit) {
  const double scale = foundation::GetUnitScale(unit);
  // Written as a negated comparison so that NaN is turned away as well as zero and negative
  // scales; the division below then has a usable divisor.
  if (!(scale > 0.0) || !std::isfinite(scale)) return 1;
  // The lower bound matters for units shorter than half an internal unit: a scale of 4 gives 0.25,
  // which rounds to 0 and becomes 1.
  return int32_t(std::clamp(std::lround(1.0 / scale), 1L, long(INT32_MAX)));
}

CPreferencesDialog* GetPreferencesDialog() {
  return Kept().dialog;
}

// The base class receives just an address here: m_map is constructed after the base, so its
// entries can be filled no earlier than in the body. The table passed on starts at entry 1, with
// the blank entry 0 in front of it.
CPreferencesDialog::CPreferencesDialog() : CQmModalDialog(kPreferencesTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(PREF_HELP, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEntry(PREF_PANE_BUTTON, &m_pane, 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
  // Every other control's event reaches the dialog's dispatch through the default.
  m_map[3].target = &m_member;
  Kept().dialog = this;
}

CPreferencesDialog::~CPreferencesDialog() {
  // The comparison keeps this destructor from clearing the pointer of another dialog that has
  // registered itself since.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

int16_t CPreferencesDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventRouter* sender) {
  // The page must be noted before the base call, because OnInitDialog reads m_openPage for the
  // first help topic and for ShowPage. Other event codes leave it as it was.
  if (code == framework::EVT_EXECUTE) m_openPage = PreferencesPageOfCommand(id);
  return CQmModalDialog::HandleEvent(id, code, control, sender);
}

// Returns null without a dialog window or for a page outside 0 to 6, and the fill and store
// methods test for that. Page 5, for example, is control 17 + 5 = 22.
HWND CPreferencesDialog::PageWindow(int16_t page) const {
  if (!m_hWnd || page < 0 || page >= kPreferencesPageCount) return 0;
  return GetDlgItem(m_hWnd, uint16_t(PREF_FIRST_PAGE + page));
}

void CPreferencesDialog::ShowPage(int16_t page) {
  if (page < 0 || page >= kPreferencesPageCount) return;
  // All the page windows are gone through, not just the one shown before, so the result does not
  // depend on which were visible.
  for (int16_t i = 0; i < kPreferencesPageCount; ++i)
    if (HWND window = PageWindow(i)) ShowWindow(window, i == page ? SW_SHOW : SW_HIDE);
  m_page = page;
  // Help, and F1, open the topic of the page shown.
  const uint16_t help = PreferencesPageHelp(page);
  if (m_hWnd) QMSETHELPHINT(m_hWnd, 0, help, 0);
  (void)ExchangeHelp(int16_t(help));
  if (HWND window = PageWindow(page)) {
    // Starts empty so that a page window without a text leaves the dialog's present caption in
    // place. Captions are cut at 63 characters.
    char caption[64] = "";
    GetWindowText(window, caption, sizeof caption);
    if (caption[0]) SetWindowText(m_hWnd, caption);
  }
}

int16_t CPreferencesDialog::OnInitDialog(HWND focus) {
  foundation::BeginWaitCursor();
  // This has to be the first exchange. ShowPage exchanges the context again and drops the result,
  // so m_savedHelp keeps the context from before the dialog.
  m_savedHelp = ExchangeHelp(int16_t(PreferencesPageHelp(m_openPage)));
  dialogs::PreferencesChanged() = 0;
  m_suppressChanged = 0;
  // The page objects need their windows before the fill calls below. The Profile page also gets
  // the dialog itself, through which it stores and reloads the other pages when the profile is
  // switched.
  m_settings.Attach(PageWindow(PREFPAGE_INI));
  m_toolbox.Attach(PageWindow(PREFPAGE_TOOLBOX));
  m_profile.Attach(PageWindow(PREFPAGE_PROFILE), this);
  InitGeneralPage();
  m_settings.InitPage();
  m_toolbox.RefreshToolboxPage();
  InitRotationPage();
  m_profile.InitProfilePage();
  InitRulersPage();
  InitInputPage();
  ShowPage(m_openPage);
  foundation::EndWaitCursor();
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  // Pages filled by the program are not the user's changes.
  dialogs::PreferencesChanged() = 0;
  return answer;
}

void CPreferencesDialog::InitGeneralPage() {
  HWND page = PageWindow(PREFPAGE_GENERAL);
  if (!page) return;
  document::CDrawDocument* doc = document::GetActiveDocument();
  // An open document's own limit wins over the profile's, as the document may have been given
  // another one. The clamp below keeps either within the field's 0 to 100.
  const int16_t undo = doc ? doc->Undo().MaxLevels()
                           : UndoLevelsFromProfile(Key(PREFKEY_UNDO_LIMIT, kDefaultUndoLimit));
  SendDlgItemMessage(page, PREFGEN_UNDO_LIMIT, kSpinSetValue,
                     WPARAM(std::clamp<int16_t>(undo, 0, 100)), 0);
  const CDrawView* view = GetActiveDrawView();
  // The same precedence as for the undo limit: the active view's flag if there is a view, else the
  // stored key, which counts as on when missing.
  const bool autoScroll =
      view ? (view->DisplayFlags() & VIEWFLAG_AUTOSCROLL) != 0 : Key(PREFKEY_AUTOSCROLL, 1) != 0;
  CheckDlgButton(page, PREFGEN_AUTOSCROLL, autoScroll ? 1 : 0);
  CheckDlgButton(page, PREFGEN_CONFIRM_DELETE, Key(PREFKEY_CONFIRM_DELETE, 1) != 0 ? 1 : 0);
  CheckDlgButton(page, PREFGEN_BACKUPS, Key(PREFKEY_BACKUPS, 1) != 0 ? 1 : 0);
  // This option lives in the product settings and not in the profile, so switching profiles does
  // not change it and it has its own changed flag, m_suppressChanged.
  CheckDlgButton(page, PREFGEN_SUPPRESS_NEW,
                 foundation::ReadSettingsInt(foundation::ProductSettings(), kPreferences,
                                             "SuppressNewOnStartup", 0) != 0);
  // ReloadProfilePages fills the page again, so the old rows must go first or the sizes would be
  // listed twice.
  SendDlgItemMessage(page, PREFGEN_HANDLE_SIZE, CB_RESETCONTENT, 0, 0);
  for (const char* size : kHandleSizes)
    SendDlgItemMessage(page, PREFGEN_HANDLE_SIZE, CB_ADDSTRING, 0, LPARAM(size));
  SendDlgItemMessage(page, PREFGEN_HANDLE_SIZE, CB_SETCURSEL,
                     WPARAM(HandleSizeFromProfile(Key(PREFKEY_HANDLE_SIZE, 1))), 0);
  // More than a display step: when the stored editor is not on offer, this call also rewrites its
  // key in the profile.
  FillImageEditorList(GetDlgItem(page, PREFGEN_BITMAP_EDITOR));
}

namespace {

// A value of the registration database under HKEY_CLASSES_ROOT; empty when there is none.
std::string ClassesValue(const std::string& key) {
  // Room for 80 characters and the ending zero. The last byte is set to zero again after the call,
  // so the text ends whatever the call wrote.
  char value[81] = {};
  LONG size = sizeof value;
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "";
  value[sizeof value - 1] = 0;
  return value;
}

// The item data is attached at the row CB_ADDSTRING reports, so it stays with its name wherever
// the list puts it. A negative answer means the row was not added, and nothing is attached.
void AddEditor(HWND combo, const std::string& name, int16_t data) {
  const LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
  if (at >= 0) SendMessage(combo, CB_SETITEMDATA, WPARAM(at), LPARAM(data));
}

}  // namespace

void FillImageEditorList(HWND combo) {
  if (!combo) return;
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  const std::string pixview = foundation::LoadProgramString(237, "Pixview.Image");
  // CurVer leads from the general class name to the current version's class, and the server path
  // and the description are then read under that second name. A class without a description is
  // listed by its class name.
  const std::string current = ClassesValue(pixview + "\\CurVer");
  if (!current.empty()) {
    const std::string server = ClassesValue(
        current + foundation::LoadProgramString(238, "\\protocol\\StdFileEditing\\server"));
    const std::string description = ClassesValue(current);
    if (!server.empty() && foundation::FileExists(server.c_str()) == 1)
      AddEditor(combo, description.empty() ? current : description, 4);
  }
  // The index does three jobs: it picks the program string (3840 + i), names the fallback text and
  // becomes the item data stored in the profile. Reordering would change what stored profiles
  // mean.
  static constexpr const char* kNames[] = {"Paintbrush", "Glintara", "Corvane", "Corvane 4.0"};
  for (int16_t i = 0; i < 4; ++i) {
    const std::string name = foundation::LoadProgramString(uint16_t(3840 + i), kNames[i]);
    // Paintbrush, index 0, skips the settings lookup and is offered without conditions, which
    // gives the fallback selection below a row to land on.
    if (i > 0) {
      char directory[81] = {};
      foundation::ReadSettingsString(foundation::SharedSettings(), "Ornivex", name.c_str(), "",
                                     directory, sizeof directory);
      if (!directory[0])
        foundation::ReadSettingsString(foundation::SystemSettings(), "Ornivex", name.c_str(), "",
                                       directory, sizeof directory);
      if (!directory[0]) continue;
    }
    AddEditor(combo, name, i);
  }
  // The match goes by item data and not by row, since editors left out shift the rows: with
  // Paintbrush and Corvane added alone and in that order, Corvane is row 1 but carries 2.
  const int16_t chosen = Key(PREFKEY_BITMAP_EDITOR, 1);
  const LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
  LRESULT zero = 0;
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT data = SendMessage(combo, CB_GETITEMDATA, WPARAM(i), 0);
    if (data == 0) zero = i;
    if (data == chosen) {
      SendMessage(combo, CB_SETCURSEL, WPARAM(i), 0);
      return;
    }
  }
  // Reached when no row carries the stored number. The key is corrected here, during the fill, and
  // does not wait for OK.
  WriteKey(PREFKEY_BITMAP_EDITOR, 0);
  SendMessage(combo, CB_SETCURSEL, WPARAM(zero), 0);
}

void CPreferencesDialog::WriteGeneralPage() {
  HWND page = PageWindow(PREFPAGE_GENERAL);
  if (!page) return;
  // CB_GETCURSEL answers a negative number when nothing is selected; that is stored as 0, the data
  // of Paintbrush.
  const LRESULT editor = SendDlgItemMessage(page, PREFGEN_BITMAP_EDITOR, CB_GETCURSEL, 0, 0);
  WriteKey(PREFKEY_BITMAP_EDITOR,
           editor < 0 ? 0
                      : int16_t(SendDlgItemMessage(page, PREFGEN_BITMAP_EDITOR, CB_GETITEMDATA,
                                                   WPARAM(editor), 0)));
  const bool autoScroll = IsDlgButtonChecked(page, PREFGEN_AUTOSCROLL) == BST_CHECKED;
  WriteKey(PREFKEY_AUTOSCROLL, autoScroll ? 1 : 0);
  // The profile key alone would not reach a view that is already open, so its flag is changed too.
  // The other display flags are carried over unchanged.
  if (CDrawView* view = GetActiveDrawView())
    view->SetDisplayFlags(uint16_t(autoScroll ? view->DisplayFlags() | VIEWFLAG_AUTOSCROLL
                                              : view->DisplayFlags() & ~VIEWFLAG_AUTOSCROLL));
  WriteKey(PREFKEY_CONFIRM_DELETE, IsDlgButtonChecked(page, PREFGEN_CONFIRM_DELETE) ? 1 : 0);
  WriteKey(PREFKEY_BACKUPS, IsDlgButtonChecked(page, PREFGEN_BACKUPS) ? 1 : 0);
  const LRESULT size = SendDlgItemMessage(page, PREFGEN_HANDLE_SIZE, CB_GETCURSEL, 0, 0);
  WriteKey(PREFKEY_HANDLE_SIZE, int16_t(std::max<LRESULT>(size, 0)));
  // The one clamped number goes both to the profile and to the open document, so the two agree
  // after OK.
  const int16_t undo = std::clamp<int16_t>(
      int16_t(SendDlgItemMessage(page, PREFGEN_UNDO_LIMIT, kSpinGetValue, 0, 0)), 0, 100);
  WriteKey(PREFKEY_UNDO_LIMIT, undo);
  if (document::CDrawDocument* doc = document::GetActiveDocument()) doc->Undo().SetUndoLevels(undo);
  StoreGeneralStartupSettings();
}

void CPreferencesDialog::StoreGeneralStartupSettings() {
  HWND page = PageWindow(PREFPAGE_GENERAL);
  // Without a click on the check box nothing is written, so a setting that was absent stays
  // absent. Clearing the flag afterwards keeps OK from writing again what AskSaveProfile has
  // already stored.
  if (!page || !m_suppressChanged) return;
  foundation::WriteSettingsInt(kPreferences, "SuppressNewOnStartup",
                               IsDlgButtonChecked(page, PREFGEN_SUPPRESS_NEW) ? 1 : 0, 1,
                               foundation::ProductSettings());
  m_suppressChanged = 0;
}

void CPreferencesDialog::InitRulersPage() {
  HWND page = PageWindow(PREFPAGE_RULERS);
  if (!page) return;
  const std::vector<foundation::UnitDef> units = RulerUnits();
  const framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  // Index 0 is horizontal and 1 vertical in these arrays, matching the paired control ids, so that
  // base id + axis finds the control.
  const foundation::UnitDef* current[2] = {&grid.horizontalUnit, &grid.verticalUnit};
  document::CDrawDocument* doc = document::GetActiveDocument();
  const document::CDrawing* drawing = doc ? doc->Drawing() : nullptr;
  const uint16_t snapKeys[2] = {PREFKEY_SNAPS_X, PREFKEY_SNAPS_Y};
  const uint16_t labelKeys[2] = {PREFKEY_LABELS_X, PREFKEY_LABELS_Y};
  // Whatever their names suggest, these two properties carry the number of the Labels fields here:
  // StoreRulersPage writes it to them and the loop below reads it back.
  const uint16_t labelProps[2] = {PROP_HRULER_ORIGIN, PROP_VRULER_ORIGIN};
  const int16_t subdivisions[2] = {grid.horizontalSubdivisions, grid.verticalSubdivisions};
  for (int axis = 0; axis < 2; ++axis) {
    HWND list = GetDlgItem(page, uint16_t(PREFRUL_UNIT + axis));
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    // Row 0 stands when the ruler's unit is no longer in the list. The search does not stop at a
    // match, so of two units with the same name the later one is selected.
    int16_t chosen = 0;
    for (size_t i = 0; i < units.size(); ++i) {
      SendMessage(list, CB_ADDSTRING, 0, LPARAM(units[i].name.c_str()));
      if (units[i].name == current[axis]->name) chosen = int16_t(i);
    }
    SendMessage(list, CB_SETCURSEL, WPARAM(chosen), 0);
    HWND precision = GetDlgItem(page, uint16_t(PREFRUL_PRECISION + axis));
    dialogs::FillPrecisionCombo(precision);
    SendMessage(precision, CB_SETCURSEL, WPARAM(std::min<uint8_t>(current[axis]->decimals, 4)), 0);
    HWND snaps = GetDlgItem(page, uint16_t(PREFRUL_SNAPS + axis));
    // The maximum goes in before the value, because the value is capped by asking the control for
    // that maximum. The test for an empty list protects the indexing by chosen.
    if (!units.empty())
      SendMessage(snaps, kSpinSetMax,
                  WPARAM(SnapLimitForLength(UnitLengthInInternalUnits(units[size_t(chosen)]))), 0);
    int16_t snapValue = Key(snapKeys[axis], subdivisions[axis]);
    // Zero or less is no usable count, so the unit's own subdivisions take its place.
    if (snapValue <= 0 && !units.empty())
      snapValue = foundation::GetUnitSubdivisions(units[size_t(chosen)]);
    SendMessage(
        snaps, kSpinSetValue,
        WPARAM(std::min<int16_t>(snapValue, int16_t(SendMessage(snaps, kSpinGetMax, 0, 0)))), 0);
    int16_t labels = Key(labelKeys[axis], 1);
    // The profile's number is read first and the drawing's property, if it has one, replaces it.
    if (drawing) drawing->Props().GetMappedPropertyValue(labelProps[axis], labels);
    SendDlgItemMessage(page, uint16_t(PREFRUL_LABELS + axis), kSpinSetValue,
                       WPARAM(std::clamp<int16_t>(labels, 1, 100)), 0);
  }
  // The keys are not consecutive, hence the table: i = 4 is control 52 and key 1041.
  // StoreRulersPage must pair them the same way.
  for (int i = 0; i < 8; ++i)
    CheckDlgButton(page, uint16_t(PREFRUL_FIRST_SNAP_POINT + i), Key(kSnapPointKeys[i], 0) != 0);
}

// On false, out is untouched: there is no page, no selection, or a row beyond the units.
bool CPreferencesDialog::ChosenRulerUnit(int axis, foundation::UnitDef& out) const {
  HWND page = PageWindow(PREFPAGE_RULERS);
  if (!page) return false;
  const LRESULT at = SendDlgItemMessage(page, uint16_t(PREFRUL_UNIT + axis), CB_GETCURSEL, 0, 0);
  const std::vector<foundation::UnitDef> units = RulerUnits();
  // The units are gathered anew on this call, so the row is checked against their present number
  // before it is used.
  if (at < 0 || size_t(at) >= units.size()) return false;
  out = units[size_t(at)];
  const LRESULT decimals =
      SendDlgItemMessage(page, uint16_t(PREFRUL_PRECISION + axis), CB_GETCURSEL, 0, 0);
  // The row number in the precision list is the number of decimals itself; without a selection the
  // unit keeps its own.
  if (decimals >= 0) out.decimals = uint8_t(decimals);
  return true;
}

void CPreferencesDialog::OnRulerUnitChanged(int axis) {
  HWND page = PageWindow(PREFPAGE_RULERS);
  foundation::UnitDef unit;
  if (!page || !ChosenRulerUnit(axis, unit)) return;
  const int16_t limit = SnapLimitForLength(UnitLengthInInternalUnits(unit));
  HWND snaps = GetDlgItem(page, uint16_t(PREFRUL_SNAPS + axis));
  // The maximum is lowered or raised before the new value is set. The former count is dropped for
  // the unit's subdivisions: a unit 300 internal units long allows 6 snaps, so 10 subdivisions
  // become 6.
  SendMessage(snaps, kSpinSetMax, WPARAM(limit), 0);
  SendMessage(snaps, kSpinSetValue, WPARAM(std::min(limit, foundation::GetUnitSubdivisions(unit))),
              0);
}

void CPreferencesDialog::StoreRulersPage() {
  HWND page = PageWindow(PREFPAGE_RULERS);
  if (!page) return;
  document::CDrawDocument* doc = document::GetActiveDocument();
  document::CDrawing* drawing = doc ? doc->Drawing() : nullptr;
  const uint16_t unitProps[2] = {PROP_HRULER_UNIT, PROP_VRULER_UNIT};
  const uint16_t snapKeys[2] = {PREFKEY_SNAPS_X, PREFKEY_SNAPS_Y};
  const uint16_t snapProps[2] = {202, 203};
  const uint16_t labelKeys[2] = {PREFKEY_LABELS_X, PREFKEY_LABELS_Y};
  const uint16_t labelProps[2] = {PROP_HRULER_ORIGIN, PROP_VRULER_ORIGIN};
  for (int axis = 0; axis < 2; ++axis) {
    foundation::UnitDef unit;
    // Without a chosen unit the stored unit text stays, while the snap and label numbers below are
    // still written.
    if (ChosenRulerUnit(axis, unit)) {
      std::string text;
      foundation::FormatUnitDefText(text, unit);
      foundation::SetProfileEntryText(foundation::kProfileMeasureUnitsEntry, uint16_t(1002 + axis),
                                      text.c_str(), Profile());
      if (drawing) (void)drawing->Props().SetPropertyText(text.c_str(), unitProps[axis]);
    }
    // Zero is allowed through on purpose of the fill: InitRulersPage reads a stored 0 as a request
    // for the unit's own subdivisions.
    const int16_t snaps = std::max<int16_t>(
        int16_t(SendDlgItemMessage(page, uint16_t(PREFRUL_SNAPS + axis), kSpinGetValue, 0, 0)), 0);
    const int16_t labels = std::clamp<int16_t>(
        int16_t(SendDlgItemMessage(page, uint16_t(PREFRUL_LABELS + axis), kSpinGetValue, 0, 0)), 1,
        100);
    WriteKey(snapKeys[axis], snaps);
    WriteKey(labelKeys[axis], labels);
    if (drawing) {
      drawing->Props().StorePropertyNumber(snapProps[axis], snaps);
      drawing->Props().StorePropertyNumber(labelProps[axis], labels);
    }
  }
  for (int i = 0; i < 8; ++i)
    WriteKey(kSnapPointKeys[i],
             IsDlgButtonChecked(page, uint16_t(PREFRUL_FIRST_SNAP_POINT + i)) ? 1 : 0);
  // This comes last because ApplyDocumentRulerSettings works from the profile that the lines above
  // have just written. The view is redrawn when it returns true.
  if (CMDIChildFrame* window = ActiveDocumentWindow())
    if (CWindowDocument* windowDoc = window->Document()) {
      if (ApplyDocumentRulerSettings(*windowDoc, Profile()))
        if (CDrawView* view = GetActiveDrawView()) InvalidateRect(view->m_hWnd, nullptr, TRUE);
    }
}

void CPreferencesDialog::InitInputPage() {
  HWND page = PageWindow(PREFPAGE_INPUT);
  if (!page) return;
  FillInputPreferences(page);
}

void CPreferencesDialog::StoreInputPage() {
  StoreInputPageToProfile(PageWindow(PREFPAGE_INPUT));
}

void CPreferencesDialog::InitRotationPage() {
  HWND page = PageWindow(PREFPAGE_ROTATION);
  if (!page) return;
  HWND units = GetDlgItem(page, PREFROT_UNITS);
  SendMessage(units, CB_RESETCONTENT, 0, 0);
  for (int16_t i = 0;; ++i) {
    foundation::UnitDef unit;
    if (!foundation::GetUnitByPosition(foundation::UNITSCOPE_ANGLE, i, unit)) break;
    SendMessage(units, CB_ADDSTRING, 0, LPARAM(unit.name.c_str()));
  }
  SendMessage(units, CB_SETCURSEL, 0, 0);
  // The increments are kept in tenths of a degree and shown in whole degrees.
  SendDlgItemMessage(page, PREFROT_F8_INCREMENT, kSpinSetValue,
                     WPARAM(RotationIncrementDegrees(Key(PREFKEY_F8_INCREMENT, 450))), 0);
  // With no stored key both fields start from 450 tenths: (450 + 5) / 10 = 45 degrees.
  SendDlgItemMessage(page, PREFROT_MANUAL_INCREMENT, kSpinSetValue,
                     WPARAM(RotationIncrementDegrees(Key(PREFKEY_MANUAL_INCREMENT, 450))), 0);
}

void CPreferencesDialog::StoreRotationPage() {
  StoreRotationPageToProfile(PageWindow(PREFPAGE_ROTATION));
}

// The .INI Settings and Profile pages are not refilled here; the Profile page is itself the
// caller, in the middle of OpenListedProfile.
void CPreferencesDialog::ReloadProfilePages() {
  InitGeneralPage();
  m_toolbox.RefreshToolboxPage();
  InitRotationPage();
  InitRulersPage();
  InitInputPage();
}

void CPreferencesDialog::WriteAllPages() {
  WriteGeneralPage();
  m_toolbox.SaveInUseList();
  StoreRulersPage();
  StoreInputPage();
  StoreRotationPage();
  m_profile.ApplyProfilePage(true);
  // The settings are applied after the pages have stored theirs, since the call is given the
  // profile they wrote to; earlier it would apply the old values.
  ApplyApplicationSettings(0, Profile());
  if (dialogs::CCommandPanel* panel = dialogs::GetCommandPanel()) panel->RestorePanelPanes();
  dialogs::PreferencesChanged() = 0;
}

// Runs for OK and Cancel alike. The page objects are members and outlive the windows, so they are
// detached here, and ClosePage has to run while the settings page is still attached.
void CPreferencesDialog::EndPages() {
  m_settings.ClosePage();
  m_settings.Attach(0);
  m_toolbox.Attach(0);
  m_profile.Attach(0, nullptr);
  ExchangeHelp(m_savedHelp);
}

int16_t CPreferencesDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  // The base and the event map go first, so the pane button's own handler has its turn before the
  // toolbox list is brought in line below.
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code == framework::EVT_EXECUTE && (id == IDOK || id == IDCANCEL)) {
    // The pages are read from their controls, so writing must come before EndPages detaches them
    // and Close ends the dialog.
    if (id == IDOK) WriteAllPages();
    EndPages();
    Close(id);
    return 1;
  }
  if (id == PREF_PANE_BUTTON) {
    // The In Use list follows the pane the button put on or took off the toolbox.
    if (code == framework::EVT_EXECUTE) {
      // The state is asked from the panel and not flipped: a position of 0 or more means the pane
      // is open, and no panel counts as closed.
      const dialogs::CCommandPanel* panel = dialogs::GetCommandPanel();
      m_toolbox.SyncToolboxEntry(kPreferencesPaneCommand,
                                 panel && panel->FindOpenPane(kPreferencesPaneCommand) >= 0);
    }
    return answer;
  }
  if (id >= PREF_FIRST_SELECTOR && id < PREF_FIRST_SELECTOR + kPreferencesPageCount) {
    if (code == framework::EVT_EXECUTE) ShowPage(int16_t(id - PREF_FIRST_SELECTOR));
    return answer;
  }
  if (id >= INIPAGE_FILE && id <= INIPAGE_DELETE_KEY) {
    m_settings.OnEvent(id, code);
    return answer;
  }
  // Leaving here means that the toolbox page's controls never get to the changed flag at the end
  // of this method.
  if (id >= 30 && id <= 37) {
    m_toolbox.OnEvent(id, code);
    return answer;
  }
  if ((id >= PROFPAGE_COPY && id <= PROFPAGE_SAVE_ON_EXIT)) {
    m_profile.ProfilePageEvent(id, code);
    return answer;
  }
  // Controls 40 and 41 are the two unit lists, so the difference is the axis, 0 or 1. There is no
  // return, as the change must also set the flag below.
  if ((id == PREFRUL_UNIT || id == PREFRUL_UNIT + 1) && code == CBN_SELCHANGE)
    OnRulerUnitChanged(id - PREFRUL_UNIT);
  // Control 27 also lies within 24 to 29 below, so one click sets both this flag and the general
  // one.
  if (id == PREFGEN_SUPPRESS_NEW && code == framework::EVT_EXECUTE) m_suppressChanged = 1;
  // A change on a page that keeps its settings in the profile is a change not saved yet.
  const bool pageControl = (id >= PREFGEN_AUTOSCROLL && id <= PREFGEN_HANDLE_SIZE) ||
                           id == PREFGEN_BITMAP_EDITOR || (id >= 40 && id <= 55) ||
                           (id >= 60 && id <= 62) || (id >= 70 && id <= 75);
  if (pageControl && (code == framework::EVT_EXECUTE || code == CBN_SELCHANGE ||
                      code == EN_CHANGE || code == 0x300 || code == 0x301))
    dialogs::PreferencesChanged() = 1;
  return answer;
}

}  // namespace app
