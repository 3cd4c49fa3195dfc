/*
 * Runs two modal dialogs, one for a slide's sounds and video and one for the hyperlinks of a
 * page's symbols, and applies their answers to the show as one undo group. EditSlideMedia and
 * EditSymbolLinks find the marked pages, fill a dialog object and call its Run. The static dialog
 * procedures reach that object through a global pointer that Run sets. Controls are read back into
 * the object and checked on OK, and the document is changed only after Run has returned IDOK.
 */
#include "ui/showmedia/mediadialog.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "document/pagelayers.h"
#include "document/undohistory.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "platform/classlib/winapp.h"
#include "showmedia/mcidevice.h"
#include "showmedia/showarchive.h"
#include "showmedia/sounddevices.h"
#include "win/user.h"

namespace showmedia {

namespace {

// The dialogs being run (dialogs of these kinds do not nest).
CSlideMediaDialog* g_running = nullptr;
CHyperlinkDialog* g_runningLinks = nullptr;

// The order is that of the LINK_ACTION combo box: a list position is turned into a kind through
// this array. The two differ, as kind 11 stands at position 9.
constexpr int16_t kLinkKinds[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14};

// Entry i of the types and entry i of the names describe the same combo line, so the two arrays
// must be changed together; the same holds for the video pair.
constexpr int16_t kSoundTypes[] = {kMediaNone, kMediaWave, kMediaMidi, kMediaCDAudio};
constexpr uint16_t kSoundNames[] = {0, 1, 2, 3};
constexpr int16_t kVideoTypes[] = {kMediaNone, kMediaAVI, kMediaAnimation};
constexpr uint16_t kVideoNames[] = {0, 4, 5};

// The control ids of one sound group, so that ShowSound, TakeSound and EnableFields serve both the
// slide's sound and the background sound.
struct SoundControls {
  uint16_t type, file, track, volume, loop;
};
constexpr SoundControls kSound = {MEDIA_SOUND_TYPE, MEDIA_SOUND_FILE, MEDIA_SOUND_TRACK,
                                  MEDIA_SOUND_VOLUME, MEDIA_SOUND_LOOP};
constexpr SoundControls kBackground = {MEDIA_BACK_TYPE, MEDIA_BACK_FILE, MEDIA_BACK_TRACK,
                                       MEDIA_BACK_VOLUME, MEDIA_BACK_LOOP};

// The combo positions have to stay those of the types array, since ChosenType maps them back. A
// chosen type that is not in the array selects the first line.
template <size_t N>
void FillTypes(HWND dialog, uint16_t id, const uint16_t (&names)[N], const int16_t (&types)[N],
               int16_t chosen) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  LRESULT at = 0;
  for (size_t i = 0; i < N; ++i) {
    const std::string name = foundation::LoadProgramString(uint16_t(STR_MEDIA_NONE + names[i]), "");
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
    if (types[i] == chosen) at = LRESULT(i);
  }
  SendMessage(combo, CB_SETCURSEL, WPARAM(at), 0);
}

template <size_t N>
int16_t ChosenType(HWND dialog, uint16_t id, const int16_t (&types)[N]) {
  // With nothing selected the answer is negative and the type is taken as kMediaNone.
  const LRESULT at = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
  return at >= 0 && size_t(at) < N ? types[at] : int16_t(kMediaNone);
}

// Takes at most 259 characters and strips spaces, not tabs, from both ends.
std::string Text(HWND dialog, uint16_t id) {
  char text[260] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  std::string s = text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// A whole number of the field within [low, high]; an empty field gives `empty`.
bool Number(HWND dialog, uint16_t id, int low, int high, int empty, int& value) {
  const std::string text = Text(dialog, id);
  if (text.empty()) {
    value = empty;
    return true;
  }
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // The number must use up the whole text, so "12a" is refused. One too large for a long comes
  // back as the largest long and fails the upper limit. A refusal leaves value untouched.
  if (!end || *end != 0 || n < low || n > high) return false;
  value = int(n);
  return true;
}

// The program's message box over the dialog, then the field to put right.
void Refuse(HWND dialog, uint16_t field, uint16_t message, int16_t number = 0) {
  (void)foundation::ShowFormattedMessage(message, MB_ICONEXCLAMATION | MB_OK, dialog, &number);
  SetFocus(GetDlgItem(dialog, field));
  // Selects the field's whole text, so that typing replaces the refused entry.
  SendDlgItemMessage(dialog, field, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// Over the middle of its owner (the screen without one).
void CentreOnOwner(HWND dialog) {
  RECT box, over;
  GetWindowRect(dialog, &box);
  HWND owner = GetParent(dialog);
  if (owner)
    GetWindowRect(owner, &over);
  else
    over =
        RECT{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  const int w = box.right - box.left, h = box.bottom - box.top;
  // An owner from 100 to 500 and a dialog 200 wide give (600 - 200) / 2 = 200. Negative positions
  // become 0, which keeps the title bar reachable when the dialog is larger than its owner.
  const int x = std::max(0, (over.left + over.right - w) / 2);
  const int y = std::max(0, (over.top + over.bottom - h) / 2);
  SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Writes one sound into its group of controls. TakeSound is the way back, so a blank field here
// must mean the same there: a negative volume is shown as blank and read again as -1.
void ShowSound(HWND dialog, const SoundControls& c, const SlideSound& sound) {
  FillTypes(dialog, c.type, kSoundNames, kSoundTypes, sound.type);
  SetDlgItemText(dialog, c.file, sound.type == kMediaCDAudio ? "" : sound.file.c_str());
  // A CD sound stores a position, not a track number, so the track is looked up on the disc. When
  // none starts there the field stays blank.
  const int16_t track = sound.type == kMediaCDAudio ? CdTrackAt(sound.start) : int16_t(0);
  SetDlgItemText(dialog, c.track, track > 0 ? std::to_string(track).c_str() : "");
  SetDlgItemText(
      dialog, c.volume,
      sound.type != kMediaNone && sound.volume >= 0 ? std::to_string(sound.volume).c_str() : "");
  CheckDlgButton(dialog, c.loop, sound.loop ? 1 : 0);
}

// The sound the controls give; false when a field is refused.
bool TakeSound(HWND dialog, const SoundControls& c, const SlideSound& was, SlideSound& sound) {
  // Starts from an empty sound, so fields that do not belong to the chosen type never carry over.
  // The setting member is left to Take, because it means something different for the two groups.
  sound = SlideSound{};
  sound.type = ChosenType(dialog, c.type, kSoundTypes);
  if (sound.type == kMediaNone) return true;
  int volume = -1;
  if (!Number(dialog, c.volume, 0, 100, -1, volume)) {
    Refuse(dialog, c.volume, STR_MEDIA_BAD_VOLUME);
    return false;
  }
  sound.volume = int16_t(volume);
  sound.loop = IsDlgButtonChecked(dialog, c.loop) != 0;
  if (sound.type == kMediaCDAudio) {
    int track = 0;
    // A blank field means track 1. Text that is no number from 1 to 99 is reported with 0 in the
    // message, a track the disc lacks with its own number.
    const bool number = Number(dialog, c.track, 1, 99, 1, track);
    if (!number || !CdTrackSpan(int16_t(track), sound.start, sound.end)) {
      Refuse(dialog, c.track, STR_MEDIA_NO_TRACK, int16_t(number ? track : 0));
      return false;
    }
    return true;
  }
  sound.file = Text(dialog, c.file);
  if (sound.file.empty()) {
    // A sound without its file plays nothing: it is taken as none.
    sound.type = kMediaNone;
    return true;
  }
  // The span the sound had stays when its file does.
  if (was.type == sound.type && was.file == sound.file) {
    sound.start = was.start;
    sound.end = was.end;
  }
  return true;
}

}  // namespace

// Reads the track's start and end from the CD. False, with start and end untouched, for a track
// below 1, a device that does not open or a track beyond the last.
bool CdTrackSpan(int16_t track, int32_t& start, int32_t& end) {
  if (track < 1) return false;
  CCDAudioDevice cd;
  cd.SetErrorHandling(FALSE, nullptr, 0);
  if (cd.Open() != 0) return false;
  const int16_t count = cd.GetTrackCount();
  const bool found = track <= count;
  if (found) {
    start = int32_t(cd.GetTrackStart(track));
    // A track ends where the next one starts. On a disc of 10 tracks, track 9 ends at the start of
    // track 10, and track 10 gets the end 0 because nothing follows it.
    end = track < count ? int32_t(cd.GetTrackStart(track + 1)) : 0;
  }
  cd.Close();
  return found;
}

// The reverse of CdTrackSpan, by comparing the start of each track on the disc now in the drive. 0
// means that the device did not open or no track starts exactly there.
int16_t CdTrackAt(int32_t start) {
  CCDAudioDevice cd;
  cd.SetErrorHandling(FALSE, nullptr, 0);
  if (cd.Open() != 0) return 0;
  int16_t track = 0;
  for (int16_t t = 1; t <= cd.GetTrackCount(); ++t)
    if (int32_t(cd.GetTrackStart(t)) == start) track = t;
  cd.Close();
  return track;
}

int CSlideMediaDialog::Run(HWND owner) {
  CSlideMediaDialog* outer = g_running;
  // Set before DialogBoxParam, because WM_INITDIALOG already arrives during that call and
  // DialogProc finds its object only here. The former pointer is put back afterwards.
  g_running = this;
  const int result = DialogBoxParam(AfxGetInstanceHandle(), MAKEINTRESOURCE(kSlideMediaTemplate),
                                    owner, &DialogProc, 0);
  g_running = outer;
  m_dialog = 0;
  return result;
}

BOOL CALLBACK CSlideMediaDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  CSlideMediaDialog* self = g_running;
  if (!self) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      self->OnInit(dialog);
      return TRUE;
    case WM_COMMAND: {
      const uint16_t id = uint16_t(wParam);
      // Once ended, the dialog's answer stays what it was.
      if (self->m_ended) return TRUE;
      if (id == IDOK || id == IDCANCEL) {
        // Take has already told the user what is wrong when it answers false; the dialog then
        // stays open. Cancel skips it, so m_settings keeps its old values.
        if (id == IDOK && !self->Take()) return TRUE;
        self->m_ended = true;
        EndDialog(dialog, id);
        return TRUE;
      }
      // Only a new type changes which fields apply. The notification code is in the high word of
      // lParam, as in 16-bit Windows messages.
      if ((id == MEDIA_SOUND_TYPE || id == MEDIA_BACK_TYPE || id == MEDIA_VIDEO_TYPE) &&
          HIWORD(lParam) == CBN_SELCHANGE)
        self->EnableFields();
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// m_dialog has to be set first, since EnableFields works through it, and EnableFields comes last
// because it reads the types from the filled combo boxes. Selecting a line by message sends no
// CBN_SELCHANGE that would do it.
void CSlideMediaDialog::OnInit(HWND dialog) {
  m_dialog = dialog;
  m_ended = false;
  CentreOnOwner(dialog);
  ShowSound(dialog, kSound, m_settings.sound);
  // The setting member holds a flag for the slide's sound, 1 when the box is checked, but a number
  // of pages, at least 1, for the background sound.
  CheckDlgButton(dialog, MEDIA_SOUND_AFTER, m_settings.sound.setting == 1 ? 1 : 0);
  ShowSound(dialog, kBackground, m_settings.background);
  const int16_t pages = m_settings.background.type != kMediaNone
                            ? std::max<int16_t>(1, m_settings.background.setting)
                            : int16_t(1);
  SetDlgItemText(dialog, MEDIA_BACK_PAGES, std::to_string(pages).c_str());
  FillTypes(dialog, MEDIA_VIDEO_TYPE, kVideoNames, kVideoTypes, m_settings.videoType);
  SetDlgItemText(dialog, MEDIA_VIDEO_FILE, m_settings.videoFile.c_str());
  CheckDlgButton(dialog, MEDIA_VIDEO_FULL, m_settings.fullScreen ? 1 : 0);
  EnableFields();
}

// Wave and MIDI need a file, a CD a track, and no sound needs neither. A disabled field keeps its
// text, which does no harm because TakeSound reads the file or the track by type.
void CSlideMediaDialog::EnableFields() {
  for (const SoundControls* c : {&kSound, &kBackground}) {
    const int16_t type = ChosenType(m_dialog, c->type, kSoundTypes);
    EnableWindow(GetDlgItem(m_dialog, c->file), type == kMediaWave || type == kMediaMidi);
    EnableWindow(GetDlgItem(m_dialog, c->track), type == kMediaCDAudio);
    EnableWindow(GetDlgItem(m_dialog, c->volume), type != kMediaNone);
    EnableWindow(GetDlgItem(m_dialog, c->loop), type != kMediaNone);
  }
  EnableWindow(GetDlgItem(m_dialog, MEDIA_SOUND_AFTER),
               ChosenType(m_dialog, MEDIA_SOUND_TYPE, kSoundTypes) != kMediaNone);
  EnableWindow(GetDlgItem(m_dialog, MEDIA_BACK_PAGES),
               ChosenType(m_dialog, MEDIA_BACK_TYPE, kSoundTypes) != kMediaNone);
  const int16_t video = ChosenType(m_dialog, MEDIA_VIDEO_TYPE, kVideoTypes);
  EnableWindow(GetDlgItem(m_dialog, MEDIA_VIDEO_FILE), video != kMediaNone);
  EnableWindow(GetDlgItem(m_dialog, MEDIA_VIDEO_FULL), video == kMediaAVI);
}

// Collects everything in a local copy and assigns it to m_settings only at the end, so a refused
// field leaves the earlier settings whole.
bool CSlideMediaDialog::Take() {
  SlideMediaSettings s;
  if (!TakeSound(m_dialog, kSound, m_settings.sound, s.sound)) return false;
  if (s.sound.type != kMediaNone)
    s.sound.setting = IsDlgButtonChecked(m_dialog, MEDIA_SOUND_AFTER) ? 1 : 0;
  if (!TakeSound(m_dialog, kBackground, m_settings.background, s.background)) return false;
  if (s.background.type != kMediaNone) {
    int pages = 1;
    // A blank field counts as 1 page; 0, 1000 or text is refused with a beep and the focus in the
    // field.
    if (!Number(m_dialog, MEDIA_BACK_PAGES, 1, 999, 1, pages)) {
      SetFocus(GetDlgItem(m_dialog, MEDIA_BACK_PAGES));
      MessageBeep(0);
      return false;
    }
    s.background.setting = int16_t(pages);
  }
  s.videoType = ChosenType(m_dialog, MEDIA_VIDEO_TYPE, kVideoTypes);
  s.videoFile = Text(m_dialog, MEDIA_VIDEO_FILE);
  // Type and file stand or fall together: a video without a file becomes none, and none drops its
  // file. Full screen is kept for AVI only.
  if (s.videoFile.empty()) s.videoType = kMediaNone;
  if (s.videoType == kMediaNone) s.videoFile.clear();
  s.fullScreen = s.videoType == kMediaAVI && IsDlgButtonChecked(m_dialog, MEDIA_VIDEO_FULL) != 0;
  m_settings = s;
  return true;
}

// Edits the media of all pages that have a marked step. The dialog opens with the settings of the
// first of them, and OK gives its answer to each one, replacing what the others had. Answers 0
// without marked pages or when the dialog does not end with OK.
int16_t EditSlideMedia(CShowDocument& show, HWND owner) {
  CShowSlideList& list = show.slides;
  std::vector<int16_t> pages;
  for (int16_t i = 0; i < list.PageCount(); ++i)
    if (CShowSlide* slide = list.PageSlide(i); slide && AnyStepMarked(*slide)) pages.push_back(i);
  if (pages.empty()) return 0;
  CSlideMediaDialog dialog(ReadSlideMedia(*list.PageSlide(pages.front())));
  if (dialog.Run(owner) != IDOK) return 0;
  document::CUndoManager* history = document::GetActiveHistory();
  // One group around the loop, so that the change to several pages is undone in one step.
  if (history) (void)history->BeginUndoGroup();
  for (int16_t page : pages) (void)ApplySlideMedia(show, page, dialog.Settings());
  if (history) (void)history->EndUndoGroup();
  if (show.refreshSorter) show.refreshSorter(-1);
  return 1;
}

// --- Hyperlinks ------------------------------------------------------------------------------

int CHyperlinkDialog::Run(HWND owner) {
  CHyperlinkDialog* outer = g_runningLinks;
  // The same hand-over as in CSlideMediaDialog::Run, with this dialog's own pointer.
  g_runningLinks = this;
  const int result = DialogBoxParam(AfxGetInstanceHandle(), MAKEINTRESOURCE(kHyperlinkTemplate),
                                    owner, &DialogProc, 0);
  g_runningLinks = outer;
  m_dialog = 0;
  return result;
}

BOOL CALLBACK CHyperlinkDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  CHyperlinkDialog* self = g_runningLinks;
  if (!self) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      self->OnInit(dialog);
      return TRUE;
    case WM_COMMAND: {
      const uint16_t id = uint16_t(wParam);
      if (self->m_ended) return TRUE;
      if (id == IDOK || id == IDCANCEL) {
        if (id == IDOK) {
          // The entry on show is stored only when another is selected, so OK has to take it here
          // first or Check would miss the last edit.
          self->TakeEntry();
          if (!self->Check()) return TRUE;
        }
        self->m_ended = true;
        EndDialog(dialog, id);
        return TRUE;
      }
      if (id == LINK_SYMBOLS && HIWORD(lParam) == LBN_SELCHANGE) {
        // The order matters: TakeEntry stores the fields under m_current, and ShowEntry then moves
        // m_current and overwrites the fields.
        self->TakeEntry();
        self->ShowEntry(int(SendDlgItemMessage(dialog, LINK_SYMBOLS, LB_GETCURSEL, 0, 0)));
      }
      if (id == LINK_ACTION && HIWORD(lParam) == CBN_SELCHANGE) {
        const int16_t kind = ChosenType(dialog, LINK_ACTION, kLinkKinds);
        // These four kinds, a page, a program, media and a program that ends the show, use a
        // target; for the others the field is disabled.
        EnableWindow(GetDlgItem(dialog, LINK_TARGET),
                     kind == 1 || kind == 3 || kind == 4 || kind == 14);
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

void CHyperlinkDialog::OnInit(HWND dialog) {
  m_dialog = dialog;
  m_ended = false;
  CentreOnOwner(dialog);
  HWND list = GetDlgItem(dialog, LINK_SYMBOLS);
  // Labels go in by the order of m_entries, because a list position is used directly as the
  // entry's index.
  for (const Entry& e : m_entries) SendMessage(list, LB_ADDSTRING, 0, LPARAM(e.label.c_str()));
  HWND combo = GetDlgItem(dialog, LINK_ACTION);
  for (int16_t kind : kLinkKinds) {
    const std::string name =
        foundation::LoadProgramString(uint16_t(STR_LINK_KIND_FIRST + kind), "");
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
  }
  SendMessage(list, LB_SETCURSEL, 0, 0);
  ShowEntry(0);
}

void CHyperlinkDialog::ShowEntry(int index) {
  // A list without a selection answers with a negative index; the entry on show then stays
  // current.
  if (index < 0 || size_t(index) >= m_entries.size()) return;
  m_current = index;
  const SymbolLink& link = m_entries[size_t(index)].link;
  int at = 0;
  for (size_t i = 0; i < std::size(kLinkKinds); ++i)
    if (kLinkKinds[i] == link.kind) at = int(i);
  SendDlgItemMessage(m_dialog, LINK_ACTION, CB_SETCURSEL, WPARAM(at), 0);
  // A page is shown counted from 1.
  std::string target = link.target;
  // A stored target of "4" is shown as "5", and TakeEntry turns it back into "4", so an entry
  // merely looked at does not count as changed.
  if (link.kind == CHyperlinkRec::kindGoTo) target = std::to_string(std::atoi(target.c_str()) + 1);
  m_showing = true;
  SetDlgItemText(m_dialog, LINK_TARGET, target.c_str());
  m_showing = false;
  EnableWindow(GetDlgItem(m_dialog, LINK_TARGET),
               link.kind == 1 || link.kind == 3 || link.kind == 4 || link.kind == 14);
}

// Moves the controls' content into the current entry without refusing anything, so the user can
// leave a faulty entry and return to it; the checks wait for OK.
void CHyperlinkDialog::TakeEntry() {
  if (m_current < 0 || size_t(m_current) >= m_entries.size()) return;
  Entry& e = m_entries[size_t(m_current)];
  SymbolLink link;
  link.kind = ChosenType(m_dialog, LINK_ACTION, kLinkKinds);
  if (link.kind == 1 || link.kind == 3 || link.kind == 4 || link.kind == 14)
    link.target = Text(m_dialog, LINK_TARGET);
  if (link.kind == CHyperlinkRec::kindGoTo) {
    // Kept as typed until it is checked; a number counted from 1 becomes one from 0.
    char* end = nullptr;
    // "5" is stored as "4" and "0" as "-1", which Check refuses as negative. "abc" is stored as
    // "xabc" and a blank as "x", and the leading letter makes sure that Check cannot read them as
    // a number.
    const long page = std::strtol(link.target.c_str(), &end, 10);
    if (!link.target.empty() && end && *end == 0)
      link.target = std::to_string(page - 1);
    else
      link.target = "x" + link.target;
  }
  // Only a real difference marks the entry. Check and EditSymbolLinks pass over unmarked ones, so
  // links the user did not touch are neither checked nor written.
  if (link.kind != e.link.kind || link.target != e.link.target) {
    e.link = link;
    e.changed = true;
  }
}

// Goes through the changed entries and stops at the first bad one, which it selects, shows and
// reports. True means that every changed entry passed.
bool CHyperlinkDialog::Check() {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    if (!e.changed) continue;
    uint16_t message = 0;
    int16_t number = 0;
    if (e.link.kind == CHyperlinkRec::kindGoTo) {
      const char* text = e.link.target.c_str();
      char* end = nullptr;
      const long page = std::strtol(text, &end, 10);
      // Pages are counted from 0 here, so with 8 pages "7" is the last valid one. The message
      // names the 8, the highest number the user can type.
      if (!*text || !end || *end || page < 0 || page >= m_pageCount) {
        message = STR_LINK_BAD_PAGE;
        number = m_pageCount;
      }
    } else if ((e.link.kind == 3 || e.link.kind == 14) && e.link.target.empty()) {
      message = STR_LINK_NO_PROGRAM;
    } else if (e.link.kind == CHyperlinkRec::kindMedia &&
               MediaTypeOfFile(e.link.target) == kMediaNone) {
      message = STR_LINK_NO_MEDIA;
    }
    if (!message) continue;
    SendDlgItemMessage(m_dialog, LINK_SYMBOLS, LB_SETCURSEL, WPARAM(i), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the fields have to be filled here. It also makes the
    // entry current, so that the next edit is stored under it.
    ShowEntry(int(i));
    Refuse(m_dialog, LINK_TARGET, message, number);
    return false;
  }
  return true;
}

// Edits the symbol links of the first page with a marked step; further marked pages are not
// touched. Answers 1 only when a link was really applied, and 0 also for a page without symbols,
// which gets a message.
int16_t EditSymbolLinks(CShowDocument& show, HWND owner) {
  CShowSlideList& list = show.slides;
  int16_t page = -1;
  for (int16_t i = 0; i < list.PageCount() && page < 0; ++i)
    if (CShowSlide* slide = list.PageSlide(i); slide && AnyStepMarked(*slide)) page = i;
  if (page < 0 || !list.PageSlide(page)->page) return 0;
  std::vector<CHyperlinkDialog::Entry> entries;
  int16_t n = 0;
  for (const LinkSymbol& s : PageLinkSymbols(*list.PageSlide(page)->page)) {
    CHyperlinkDialog::Entry e;
    // The symbol's layer and index are noted here and used again after the dialog, so the page's
    // symbols must keep their places until the links are applied.
    e.where = s;
    e.link = ReadSymbolLink(*s.symbol, *show.links);
    std::string name;
    (void)s.symbol->Props().GetPropertyText(document::kElementNameProperty, name);
    if (name.empty()) {
      name = foundation::LoadProgramString(STR_LINK_SYMBOL, "Symbol %s");
      const size_t at = name.find("%s");
      // The number counts all symbols of the page, named ones too: an unnamed symbol after one
      // named one gets the number 2.
      if (at != std::string::npos) name.replace(at, 2, std::to_string(n + 1));
    }
    e.label = name;
    entries.push_back(std::move(e));
    ++n;
  }
  if (entries.empty()) {
    (void)foundation::ShowFormattedMessage(STR_LINK_NO_SYMBOLS, MB_ICONINFORMATION | MB_OK, owner);
    return 0;
  }
  CHyperlinkDialog dialog(std::move(entries), list.PageCount());
  if (dialog.Run(owner) != IDOK) return 0;
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) (void)history->BeginUndoGroup();
  int16_t changed = 0;
  for (const CHyperlinkDialog::Entry& e : dialog.Entries()) {
    if (!e.changed) continue;
    // Adds up what ApplySymbolLink reports, so a change that it does not count leaves the result
    // at 0.
    changed = int16_t(changed + ApplySymbolLink(show, page, e.where.layer, e.where.index, e.link));
  }
  if (history) (void)history->EndUndoGroup();
  return changed ? 1 : 0;
}

}  // namespace showmedia
