// The editor's slide show commands: the sorters of the document windows, the Page Manager
// ribbon's slide controls, the show run from the editor and Create Standalone.
#include "ui/showmedia/slideshowcommands.h"

#include <cstdio>
#include <map>

#include "app/commandmaps.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/mainframe.h"
#include "app/pagelayerdialogs.h"
#include "app/slidesorterribbon.h"
#include "app/upcalls.h"
#include "chrome/hintmanager.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/qmwnd.h"
#include "dialogs/valuepopup.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/units.h"
#include "framework/mainwindow.h"
#include "platform/classlib/winapp.h"
#include "showmedia/showprefsdialog.h"
#include "showmedia/transitionedit.h"
#include "ui/showmedia/diskettedialog.h"
#include "ui/showmedia/mediadialog.h"
#include "ui/showmedia/transitiondialog.h"

namespace showmedia {

namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

// Keyed by the sorter window's handle. The sorters sit behind unique_ptr, so a reference to one,
// such as the one refreshSorter captures, stays good while other entries come and go, and ends
// when its own entry is erased.
std::map<HWND, std::unique_ptr<SlideSorter>>& Sorters() {
  static std::map<HWND, std::unique_ptr<SlideSorter>> sorters;
  return sorters;
}

// Null until a CSorterRibbon is made and again once the current one is destroyed, so users test it
// first. With two ribbons the one constructed last wins, until InstallSlideShowCommands sets its
// own.
CSorterRibbon* g_ribbon = nullptr;
// Set while the ribbon's controls are being set to the marked slides' values, so that the
// notifications of that setting edit nothing.
bool g_showingValues = false;

constexpr UINT kSpinnerSetMin = WM_USER + 706;
constexpr UINT kSpinnerSetMax = WM_USER + 708;
constexpr UINT kSpinnerGetValue = WM_USER + 709;
constexpr UINT kSpinnerSetValue = WM_USER + 710;
// The direction popup's buttons. A button's id less 31 is the direction's number, so 32 to 51
// stand for directions 1 to 20.
constexpr uint16_t kFirstDirectionButton = 32;
constexpr uint16_t kLastDirectionButton = 51;

// Returns 0 both before the ribbon is made and after its window is gone. Callers take that as no
// controls to read or set.
HWND SorterRibbonWindow() {
  app::CSlideSorterRibbon* ribbon = app::GetSlideSorterRibbon();
  return ribbon && ribbon->m_hWnd && IsWindow(ribbon->m_hWnd) ? ribbon->m_hWnd : HWND(0);
}

HWND SorterRibbonControl(uint16_t id) {
  HWND ribbon = SorterRibbonWindow();
  return ribbon ? GetDlgItem(ribbon, id) : HWND(0);
}

class CSlideShowCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    if (id == kCopyToDisketteCommand) {
      // It carries a show already written: no drawing is needed.
      if (code == EVT_QUERY) return 1;
      if (code != EVT_EXECUTE) return 0;
      (void)CopyShowToDiskettes(framework::GetMainWindow());
      return 1;
    }
    if (id != kCreateStandaloneCommand) return 0;
    if (code == EVT_QUERY) return ActiveShowDocumentMade() ? 1 : 0;
    if (code != EVT_EXECUTE) return 0;
    // The build takes its form and preferences from the ribbon. The query looks at the drawing
    // alone, so both are tested here before use.
    CSorterRibbon* ribbon = GetSorterRibbon();
    if (!ribbon || !ActiveShowDocumentMade()) return 0;
    return BuildStandaloneShow(ribbon->longForm, ribbon->Prefs(), framework::GetMainWindow());
  }
  static bool ActiveShowDocumentMade() {
    const document::CViewRecord* view = document::GetActiveView();
    return view && view->position.drawing;
  }
};
CSlideShowCommand* g_command = nullptr;

// The show document of the active drawing, made when needed.
CShowDocument* ActiveShow() {
  // GetShowDocument makes a show where the drawing has none, so null here means there is no active
  // view or no drawing in it.
  document::CViewRecord* view = document::GetActiveView();
  if (!view || !view->position.drawing) return nullptr;
  return &GetShowDocument(*view->position.drawing);
}

void SetHint(const std::string& text) {
  if (chrome::CHintManager* hints = chrome::GetHintManager()) hints->SetHintLineText(text.c_str());
}

// Receives the messages of a document window's sorter and makes its SlideSorter at the first one
// that finds a drawing. Returning false leaves the message to the caller; otherwise the sorter's
// own HandleMessage decides.
bool SorterHook(app::CMDIChildFrame& frame, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT& result) {
  auto& sorters = Sorters();
  auto it = sorters.find(window);
  // Handled before the code that makes a sorter, so a window being destroyed does not get a new
  // one.
  if (message == WM_DESTROY) {
    if (it != sorters.end()) {
      // refreshSorter holds a reference to this sorter and has to go before the erase. Another
      // window on the same drawing sets it again at its next paint or click.
      if (CShowDocument* show = it->second->Show()) show->refreshSorter = nullptr;
      sorters.erase(it);
    }
    // The show goes with the drawing's last window.
    if (document::CDrawing* drawing = frame.View().position.drawing) {
      // A drawing open in two windows keeps its show when the first closes, because the other
      // frame is found here. When the second closes no other frame matches, and the show is
      // forgotten.
      bool shown = false;
      for (app::CMDIChildFrame* other : app::DocumentWindowList())
        if (other != &frame && other->View().position.drawing == drawing) shown = true;
      if (!shown) ForgetShowDocument(*drawing);
    }
    return false;
  }
  document::CDrawing* drawing = frame.View().position.drawing;
  if (!drawing) return false;
  if (it == sorters.end()) {
    auto sorter = std::make_unique<SlideSorter>(1);
    sorter->hint = &SetHint;
    // Looks up the ribbon and the active show at each call instead of capturing them, as either
    // may have changed or gone since the sorter was made.
    sorter->selectionChanged = [](const std::string& marked, int16_t) {
      if (CSorterRibbon* ribbon = GetSorterRibbon())
        if (CShowDocument* show = ActiveShow())
          MergeSelectedTransitions(marked, true, false, *show, *ribbon);
    };
    // Stored before its source is set, so a message reaching the window meanwhile finds this
    // sorter and does not make a second.
    it = sorters.emplace(window, std::move(sorter)).first;
    (void)it->second->SetSorterSource(&GetShowDocument(*drawing), window);
  }
  SlideSorter& sorter = *it->second;
  if (message == WM_PAINT || message == WM_LBUTTONDOWN) {
    // The show follows the drawing's pages however they changed.
    CShowDocument& show = GetShowDocument(*drawing);
    // Pages added or removed elsewhere show up as a differing count: 5 cells against 6 pages sets
    // the source again. A show made anew for the drawing is caught by the pointer.
    if (sorter.Show() != &show || sorter.Cells().CountCells() != show.slides.PageCount())
      (void)sorter.SetSorterSource(&show, window);
    // One callback per show: with several windows on a drawing, the one last painted or clicked
    // gets the refreshes. The captured reference is why WM_DESTROY clears it.
    show.refreshSorter = [&sorter](int16_t cell) { sorter.RefreshSorter(cell, true, 1); };
  }
  return sorter.HandleMessage(window, message, wParam, lParam, result);
}

HWND ActiveDocumentHwnd() {
  app::CMDIChildFrame* window = app::ActiveDocumentWindow();
  return window ? window->m_hWnd : 0;
}

// Covers the sorters of all document windows, not just the active one. The paint that follows
// passes through SorterHook, which also brings the cells in line with the pages.
void RedrawShow() {
  for (auto& [window, sorter] : Sorters())
    if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
}

// Every marked slide in one undo group; nothing recorded without a marked slide.
int16_t EditMarked(const std::function<void(CShowSlide&)>& edit) {
  // Returns 0 without an active show and 1 otherwise, even when no slide was marked. The undo
  // history may be absent; the edit then goes ahead without a group.
  CShowDocument* show = ActiveShow();
  if (!show) return 0;
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) (void)history->BeginUndoGroup();
  show->slides.ForEachMarked(
      [&](CShowSlide& slide, int16_t) {
        edit(slide);
        return int16_t(1);
      },
      0);
  if (history) (void)history->EndUndoGroup();
  RedrawShow();
  // After the edit the ribbon is set from the slides again, so it shows what they now hold and not
  // just what was picked in the control.
  if (g_ribbon)
    MergeSelectedTransitions(show->slides.MarkedString(0), true, false, *show, *g_ribbon);
  return 1;
}

}  // namespace

// --- The ribbon --------------------------------------------------------------------------------

void ShowRibbonTransition(const CTransitionProps& package) {
  HWND ribbon = SorterRibbonWindow();
  if (!ribbon) return;
  // Stays set until the last line of the method. A return added in between would leave it set, and
  // HandleRibbonEvent would go on refusing commands.
  g_showingValues = true;
  const int16_t effect = package.GetEffect();
  HWND effects = GetDlgItem(ribbon, SORTER_EFFECT);
  // Found by the item's data and not by its position, so the order of the list doesn't matter. A
  // mixed effect matches no item and leaves -1, which clears the selection.
  LRESULT chosen = -1;
  const LRESULT count = effects ? SendMessage(effects, CB_GETCOUNT, 0, 0) : 0;
  for (LRESULT i = 0; i < count; ++i)
    if (SendMessage(effects, CB_GETITEMDATA, WPARAM(i), 0) == effect) chosen = i;
  if (effects) SendMessage(effects, CB_SETCURSEL, WPARAM(chosen), 0);
  if (HWND speed = GetDlgItem(ribbon, SORTER_SPEED)) {
    const int16_t bits = int16_t(package.GetSpeedBits());
    // SpeedChoice counts from 1 and the list from 0, so choice 3 selects row 2. Mixed speeds
    // select nothing.
    SendMessage(speed, CB_SETCURSEL,
                bits == kMixedValue ? WPARAM(-1) : WPARAM(SpeedChoice(uint16_t(bits)) - 1), 0);
    EnableWindow(speed, effect != 8);
  }
  // The direction's name on the button; none for a mixed direction or an effect without one.
  if (HWND direction = GetDlgItem(ribbon, SORTER_DIRECTIONS)) {
    // The direction is in the upper byte: bits of 1024 give 4, and if ValidDirection keeps it, the
    // name is the string at STR_DIRECTION_FIRST + 3.
    const int16_t bits = int16_t(package.GetDirectionBits());
    const int16_t which = bits == kMixedValue || effect == kMixedValue
                              ? -1
                              : ValidDirection(effect, int16_t(bits / 256));
    const std::string name =
        which > 0 ? foundation::LoadProgramString(uint16_t(STR_DIRECTION_FIRST + which - 1), "")
                  : std::string();
    SetWindowText(direction, name.empty() ? "Direction..." : name.c_str());
    // The same test by which the SORTER_DIRECTIONS command refuses to open a popup.
    EnableWindow(direction, DirectionGroup(effect) >= 0);
  }
  // An advance of -1 means manual, and other values are seconds. Slides with differing advances
  // are shown as manual too, with the spinner disabled and its old number left in place.
  const int16_t advance = package.GetAdvance();
  const bool manual = advance == -1 || advance == kMixedAdvance || advance == kMixedValue;
  CheckDlgButton(ribbon, SORTER_MANUAL, manual ? 1 : 0);
  CheckDlgButton(ribbon, SORTER_TIMED, manual ? 0 : 1);
  if (HWND spinner = GetDlgItem(ribbon, SORTER_DURATION)) {
    if (!manual)
      SendMessage(spinner, kSpinnerSetValue, WPARAM(std::clamp<int16_t>(advance, 0, 900)), 0);
    EnableWindow(spinner, manual ? FALSE : TRUE);
  }
  g_showingValues = false;
}

namespace {

// The ribbon's lists filled and the marked slides' values shown each time it is made.
void SorterRibbonOpened(HWND ribbon) {
  // Filling the lists and setting the spinner's range can send notifications, which must not be
  // taken for the user's edits.
  g_showingValues = true;
  if (HWND effects = GetDlgItem(ribbon, SORTER_EFFECT)) {
    // Emptied first, so a control that is already filled does not get its entries twice.
    SendMessage(effects, CB_RESETCONTENT, 0, 0);
    for (int16_t e = 1; e <= kEffectCount; ++e) {
      const std::string name =
          foundation::LoadProgramString(uint16_t(STR_EFFECT_FIRST + e - 1), "");
      const LRESULT at = SendMessage(effects, CB_ADDSTRING, 0, LPARAM(name.c_str()));
      // The effect's number goes with the item, since the position CB_ADDSTRING returns depends on
      // whether the list sorts. Both reading and showing the effect rely on it.
      SendMessage(effects, CB_SETITEMDATA, WPARAM(at), LPARAM(e));
    }
  }
  if (HWND speed = GetDlgItem(ribbon, SORTER_SPEED)) {
    SendMessage(speed, CB_RESETCONTENT, 0, 0);
    // Speeds carry no item data: row 0 is choice 1 and row 4 is choice 5. The list must keep this
    // order, because the SORTER_SPEED command takes the row plus 1 as the choice.
    for (uint16_t i = 0; i < 5; ++i) {
      const std::string name = foundation::LoadProgramString(uint16_t(STR_SPEED_FIRST + i), "");
      SendMessage(speed, CB_ADDSTRING, 0, LPARAM(name.c_str()));
    }
  }
  if (HWND spinner = GetDlgItem(ribbon, SORTER_DURATION)) {
    SendMessage(spinner, kSpinnerSetMin, 0, 0);
    SendMessage(spinner, kSpinnerSetMax, 0, 900);
  }
  // Cleared before the values are shown, as ShowRibbonTransition sets and clears the flag itself.
  g_showingValues = false;
  CShowDocument* show = ActiveShow();
  if (g_ribbon && show) {
    MergeSelectedTransitions(show->slides.MarkedString(0), true, false, *show, *g_ribbon);
  } else if (g_ribbon) {
    ShowRibbonTransition(g_ribbon->Current());
  }
}

}  // namespace

CSorterRibbon::CSorterRibbon() {
  g_ribbon = this;
}

CSorterRibbon::~CSorterRibbon() {
  // A ribbon made later may have taken the place; it must not be dropped when an older one goes.
  if (g_ribbon == this) g_ribbon = nullptr;
}

CSorterRibbon* GetSorterRibbon() {
  return g_ribbon;
}

CVelaroPrefs& CSorterRibbon::Prefs() {
  // Made at the first request with the longForm of that moment. A later change of longForm does
  // not reach preferences already made, so set it before the first call.
  if (!m_prefs) m_prefs = std::make_unique<CVelaroPrefs>(1, true, longForm);
  return *m_prefs;
}

int16_t CSorterRibbon::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  // The ribbon sets its own controls from the marked slides' transitions (the duration only
  // while timed, the advance's buttons checked): asked after a command, it answers as they
  // stand.
  if (code == EVT_QUERY || code == framework::EVT_QUERY_CHECKED) {
    // A missing control counts as enabled but not as checked, so a command can still be given
    // while the ribbon's window doesn't exist.
    HWND control = SorterRibbonControl(id);
    if (code == EVT_QUERY) return !control || IsWindowEnabled(control) ? 1 : 0;
    return control && SendMessage(control, BM_GETCHECK, 0, 0) == 1 ? 1 : 0;
  }
  // The id goes in the upper 16 bits and the code in the lower, the form HandleRibbonEvent takes
  // apart again.
  return HandleRibbonEvent((uint32_t(id) << 16) | code, *this);
}

int16_t HandleRibbonEvent(uint32_t event, CSorterRibbon& ribbon) {
  const uint16_t id = uint16_t(event >> 16);
  const uint16_t code = uint16_t(event & 0xFFFF);
  const HWND active = ActiveDocumentHwnd();
  // Without a document window just Enter and Escape (ids 1 and 2), the diskette copy and the
  // preferences go on. The show can still be null past this point, so the commands that use it
  // test it themselves.
  if (!active && id != 1 && id != 2 && id != SORTER_DISKETTES && id != SORTER_PREFERENCES) return 0;
  CShowDocument* show = active ? ActiveShow() : nullptr;
  // The ribbon's own setting of its controls edits nothing.
  if (g_showingValues) return 0;
  switch (id) {
    case IDOK:
    case IDCANCEL: {
      // Enter applies what a list shows as the focus leaves it; both give the view the focus.
      if (code != EVT_EXECUTE) return 0;
      // SetFocus makes the list lose the focus before it returns, and the list's notification
      // comes back into this function during the call. The flag is therefore set around it: with
      // Enter a CBN_SELENDCANCEL counts as a choice, with Escape it does not.
      ribbon.m_keyboardApply = id == IDOK;
      if (app::CDrawView* view = app::GetActiveDrawView())
        if (view->m_hWnd) SetFocus(view->m_hWnd);
      ribbon.m_keyboardApply = false;
      if (id == IDCANCEL) RedrawShow();
      return 1;
    }
    case SORTER_UNMARK_ALL:
    case SORTER_MARK_ALL:
      if (code != EVT_EXECUTE || !show) return 0;
      show->slides.MarkAll(id == SORTER_MARK_ALL ? 1 : 0);
      RedrawShow();
      MergeSelectedTransitions(show->slides.MarkedString(0), true, true, *show, ribbon);
      return 1;
    case SORTER_TRANSITIONS:
      if (code != EVT_EXECUTE || !show) return 0;
      // Made once and kept by the ribbon, so later openings use the same dialog object.
      if (!ribbon.m_dialog) ribbon.m_dialog = std::make_unique<CTransitionDialog>();
      return ribbon.m_dialog->Open(*show, ribbon);
    case SORTER_MEDIA:
      if (code != EVT_EXECUTE || !show) return 0;
      (void)EditSlideMedia(*show, framework::GetMainWindow());
      return 1;
    case SORTER_LINKS:
      if (code != EVT_EXECUTE || !show) return 0;
      (void)EditSymbolLinks(*show, framework::GetMainWindow());
      return 1;
    case SORTER_STANDALONE:
      if (code != EVT_EXECUTE || !show) return 0;
      return BuildStandaloneShow(ribbon.longForm, ribbon.Prefs(), framework::GetMainWindow());
    case SORTER_RUN: {
      if (code != EVT_EXECUTE || !show) return 0;
      // Commands can still arrive while the show runs. A second Run then brings the show's window
      // to the front instead of starting another show.
      if (ribbon.m_running) {
        if (CShowView* view = CShowView::Current())
          if (view->m_hWnd) BringWindowToTop(view->m_hWnd);
        return 1;
      }
      // With Shift the show starts at the first step of the sorter's current slide.
      int16_t start = 0;
      if (GetKeyState(VK_SHIFT) < 0) {
        app::CMDIChildFrame* window = app::ActiveDocumentWindow();
        const SlideSorter* sorter = window ? FindSlideSorter(window->Sorter().m_hWnd) : nullptr;
        const CShowSlide* current =
            sorter ? sorter->Cells().GetCellItem(sorter->CurrentCell()) : nullptr;
        // A slide not found in the list gives a negative index, which becomes a start at the first
        // step.
        if (current) start = std::max<int16_t>(show->slides.IndexOf(current), 0);
      }
      chrome::HideFloatingHint();
      // Set before the call, which returns after the show, so that a Run arriving in between takes
      // the branch above.
      ribbon.m_running = true;
      const int16_t ran = RunShowFromEditor(ribbon.Prefs(), start, &ribbon.m_running);
      ribbon.m_running = false;
      return ran;
    }
    case SORTER_EFFECT:
    case SORTER_SPEED: {
      if (!show || !(code == CBN_SELENDOK || (code == CBN_SELENDCANCEL && ribbon.m_keyboardApply)))
        return 0;
      HWND list = SorterRibbonControl(id);
      const LRESULT at = list ? SendMessage(list, CB_GETCURSEL, 0, 0) : -1;
      // No row is selected while the marked slides differ. Leaving the list like that must not
      // give them all one value.
      if (at < 0) return 0;
      if (id == SORTER_EFFECT) {
        const int16_t effect = int16_t(SendMessage(list, CB_GETITEMDATA, WPARAM(at), 0));
        return EditMarked([&](CShowSlide& s) {
          EditSlideTransition(*show, s, TransitionValue::kEffect, effect);
        });
      }
      const uint16_t bits = EffectSpeedBits(int16_t(at + 1), false);
      return EditMarked(
          [&](CShowSlide& s) { EditSlideTransition(*show, s, TransitionValue::kSpeed, bits); });
    }
    case SORTER_DIRECTIONS: {
      // Effects without directions (Cut Through Black, Replace, Waterfall, X-ray) have no popup.
      if (code != EVT_EXECUTE || !show) return 0;
      // The group comes from the effect the ribbon currently holds and picks the popup: group 2
      // opens template kDirectionPopupFirst + 2.
      const int16_t group = DirectionGroup(ribbon.m_current.GetEffect());
      if (group < 0) return 0;
      const uint16_t popupTemplate = uint16_t(kDirectionPopupFirst + group);
      HWND button = SorterRibbonControl(SORTER_DIRECTIONS);
      dialogs::CValuePopupDialog popup(popupTemplate, ribbon.m_current.GetDirectionBits());
      const int16_t chosen = popup.DoModal(
          popupTemplate, CWnd::FromHandle(button ? button : framework::GetMainWindow()), nullptr);
      // Escape, or the popup closed otherwise, chooses nothing.
      if (chosen < kFirstDirectionButton || chosen > kLastDirectionButton) return 1;
      // Button 32 gives 256 and button 51 gives 5120, which still fits the signed 16 bits in which
      // ShowRibbonTransition reads it back.
      const uint16_t bits = uint16_t((chosen - 31) * 256);
      return EditMarked(
          [&](CShowSlide& s) { EditSlideTransition(*show, s, TransitionValue::kDirection, bits); });
    }
    case SORTER_MANUAL:
    case SORTER_TIMED:
    case SORTER_DURATION: {
      // The spinner reports through EN_CHANGE and the two buttons through an execute, so each id
      // accepts its own code.
      if (!show || (id == SORTER_DURATION ? code != EN_CHANGE : code != EVT_EXECUTE)) return 0;
      HWND spinner = SorterRibbonControl(SORTER_DURATION);
      // Manual keeps -1; the other two commands store 0 to 900 seconds. The clamp works on the
      // full LRESULT before narrowing: 65541 becomes 900, where narrowing first would make it 5.
      int16_t seconds = -1;
      if (id != SORTER_MANUAL) {
        // The spinner's value after it took what was typed.
        seconds =
            spinner
                ? int16_t(std::clamp<LRESULT>(SendMessage(spinner, kSpinnerGetValue, 0, 0), 0, 900))
                : 0;
      }
      // Not done for the spinner's own change, which comes from a control already in use.
      if (spinner && id != SORTER_DURATION) EnableWindow(spinner, id == SORTER_TIMED);
      return EditMarked([&](CShowSlide& s) {
        EditSlideTransition(*show, s, TransitionValue::kAdvance, seconds);
      });
    }
    case SORTER_PRINT:
    case SORTER_PAGE_SETUP:
      // The Print Document and Page Setup dialogs of the drawing.
      if (code != EVT_EXECUTE || !show) return 0;
      if (HWND main = framework::GetMainWindow())
        SendMessage(main, WM_COMMAND, id == SORTER_PRINT ? 296 : 282, 0);
      return 1;
    case SORTER_DISKETTES:
      // Copies a show already written, so unlike its neighbours it needs no active show.
      if (code != EVT_EXECUTE) return 0;
      (void)CopyShowToDiskettes(framework::GetMainWindow());
      return 1;
    case SORTER_PREFERENCES:
      if (code != EVT_EXECUTE) return 0;
      (void)RunShowPrefsDialog(ribbon.Prefs(), true, true, GetActiveWindow(),
                               AfxGetInstanceHandle());
      return 1;
    default:
      return 0;
  }
}

// --- Running the show ----------------------------------------------------------------------------

int16_t FillShowSlideTable(CShowView& view, CShowDocument& show, int16_t& start) {
  // Fills the view's table and returns the media value gathered on the way. One marked slide
  // counts as no choice and the whole show runs; with two or more just those run, and start, which
  // counted all slides, goes back to 0 in the caller too.
  CShowSlideList& list = show.slides;
  const bool markedOnly = list.CountMarked() >= 2;
  if (markedOnly) start = 0;
  CObArray entries;
  SlideListCursor cursor;
  for (int16_t i = 0; i < list.CountShowSlides(); ++i) {
    SlidePosition where;
    CShowSlide* slide = list.GetShowSlide(i, -1, &where);
    if (!slide || (markedOnly && !IsMarked(*slide))) continue;
    // The cursor carries the media found so far from one entry to the next, so it must outlive the
    // loop. The index passed is that of the full show, not of the shortened table.
    cursor.media = AddSlideListEntry(i, *slide, where.page, where.step, -1, entries, cursor, -1);
  }
  // The array keeps its own entries and the view takes ownership of what it is given, hence the
  // copies.
  for (const auto& item : entries.Items()) {
    auto* info = dynamic_cast<CSlideInfo*>(item.get());
    if (!info) continue;
    auto copy = std::make_unique<CSlideInfo>();
    copy->name = info->name;
    copy->slideNumber = info->slideNumber;
    copy->recordOffset = info->recordOffset;
    view.AddSlideEntry(std::move(copy));
  }
  return cursor.media;
}

std::unique_ptr<CScriptRecList> LoadEditorSlide(CShowView& view, CShowDocument& show,
                                                const graphics::CRenderContext& context,
                                                int16_t index) {
  if (view.SlideCount() <= 0) return nullptr;
  // Out-of-range requests get the nearest slide: with 4 entries, -1 loads 0 and 9 loads 3. The
  // empty table is turned away above, since the clamp would have no valid range.
  index = std::clamp<int16_t>(index, 0, int16_t(view.SlideCount() - 1));
  CSlideInfo* entry = view.SlideEntry(index);
  if (!entry) return nullptr;
  // The entry's lower 16 bits hold the slide's index in the full show. With slides 2 and 7 marked,
  // table entry 1 leads to slide 7, so the table's index can't be used here.
  const CShowSlide* slide = show.slides.GetShowSlide(int16_t(entry->recordOffset & 0xFFFF));
  if (!slide) return nullptr;
  ShowScreenFormat screen;
  screen.width = uint16_t(GetSystemMetrics(SM_CXSCREEN));
  screen.height = uint16_t(GetSystemMetrics(SM_CYSCREEN));
  return BuildSlideRecords(show, *slide, screen, context, nullptr);
}

int16_t RunShowFromEditor(const CVelaroPrefs& prefs, int16_t start, bool*) {
  CShowDocument* show = ActiveShow();
  if (!show || show->slides.CountShowSlides() <= 0) return 0;
  HDC screen = GetDC(0);
  graphics::CRenderContext context;
  // InitFromDC is not tried without a screen DC, and the DC is released here if just the context
  // failed.
  if (!screen || !context.InitFromDC(screen)) {
    if (screen) ReleaseDC(0, screen);
    return 0;
  }
  // The view's constructor wants the loader before the view exists, so the loader goes through
  // this pointer and yields no slide until it is set. The context is declared earlier, so it
  // outlives the view that uses it.
  CShowView* viewPointer = nullptr;
  CShowView view(
      [&](int16_t index) {
        return viewPointer ? LoadEditorSlide(*viewPointer, *show, context, index) : nullptr;
      },
      false);
  viewPointer = &view;
  // The media setting is changed for this run alone; the caller's preferences keep theirs.
  CVelaroPrefs copy = prefs;
  CEffectArray effects(MultimediaTable(show->Drawing()));
  // Must come before RunShow, which needs the filled table and the start that may have been set
  // back to 0, and before the media test below.
  const int16_t media = FillShowSlideTable(view, *show, start);
  // Can switch media off but not on: with it available, a show without media on its slides or in
  // the effects' table runs with 0. A preference of 0 stays 0.
  if (prefs.mediaAvailable) copy.mediaAvailable = (media || effects.HasMedia()) ? 1 : 0;
  // At 8 bits per pixel the screen shows its colors through a palette.
  const bool palette = GetDeviceCaps(screen, BITSPIXEL) == 8;
  const int16_t ran = RunShow(start, copy, &effects, "Inkstra", palette, nullptr, view);
  ReleaseDC(0, screen);
  (void)ran;
  // Tells that the show was run, whatever RunShow returned; 0 is kept for no show, no slides or no
  // screen to draw on.
  return 1;
}

// --- Install -----------------------------------------------------------------------------------

SlideSorter* FindSlideSorter(HWND sorterWindow) {
  auto it = Sorters().find(sorterWindow);
  return it == Sorters().end() ? nullptr : it->second.get();
}

namespace {

// The sorter's marks, one character per page; empty while the slides are not those of the
// pages.
std::string SorterSelection(app::CMDIChildFrame& frame, int16_t) {
  // Uses FindShowDocument, so merely asking for the marks does not make a show for a drawing that
  // has none.
  document::CDrawing* drawing = frame.View().position.drawing;
  CShowDocument* show = drawing ? FindShowDocument(*drawing) : nullptr;
  if (!show || !show->MatchesPages()) return {};
  return show->slides.MarkedString(0);
}

void SorterPageChanged(app::CMDIChildFrame& frame, int16_t page) {
  document::CDrawing* drawing = frame.View().position.drawing;
  CShowDocument* show = drawing ? FindShowDocument(*drawing) : nullptr;
  if (!show) return;
  // The slide is brought up to date before the sorter is refreshed, or the sorter would draw the
  // old state.
  RefreshShowSlide(show->slides, page, -1);
  if (show->refreshSorter) show->refreshSorter(-1);
}

int16_t SorterRibbonEvent(uint16_t id, uint16_t code, CWnd* control,
                          framework::CEventRouter* sender) {
  // With no ribbon the event counts as not handled.
  return g_ribbon ? g_ribbon->HandleEvent(id, code, control, sender) : 0;
}

}  // namespace

// Hands the window code its ways into this one: the sorter's messages, marks and page changes, and
// the ribbon's events and opening. The document's upkeep calls are added along with them.
void AddSlideShowCalls(app::AppUpcalls& calls, document::DocumentUpcalls& documentCalls) {
  calls.sorterMessage = &SorterHook;
  calls.sorterSelection = &SorterSelection;
  calls.sorterPageChanged = &SorterPageChanged;
  calls.sorterRibbonEvent = &SorterRibbonEvent;
  calls.sorterRibbonOpened = &SorterRibbonOpened;
  AddShowUpkeepCalls(documentCalls);
}

void InstallSlideShowCommands() {
  // Made at the first call and not deleted, so pointers to them stay good and a second install
  // binds the same objects.
  static CSorterRibbon* ribbon = new CSorterRibbon;
  static CSlideShowCommand* command = new CSlideShowCommand;
  g_ribbon = ribbon;
  g_command = command;
  app::BindCommandTarget(app::CommandTarget::kSlideShowCommand, command);
}

void RemoveSlideShowCommands() {
  // Unbinds the command and drops the sorters. The ribbon and the command object live on for a
  // later install.
  app::BindCommandTarget(app::CommandTarget::kSlideShowCommand, nullptr);
  Sorters().clear();
}

}  // namespace showmedia
