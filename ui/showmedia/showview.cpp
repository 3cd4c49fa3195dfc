// The show window: slide table, navigation, the order of work for each slide, input, the cue,
// prebuilding, and the run loop of RunShow.
#include "ui/showmedia/showview.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "chrome/displaycolors.h"
#include "chrome/panelbutton.h"
#include "platform/classlib/winapp.h"
#include "showmedia/proppak.h"
#include "showmedia/showcontainer.h"
#include "showmedia/showoledoc.h"
#include "showmedia/showprefsdialog.h"
#include "showmedia/slidepictures.h"
#include "ui/showmedia/controlpanel.h"
#include "ui/showmedia/showviewstate.h"
#include "win/gdi.h"
#include "win/mmsystem.h"
#include "win/user.h"

namespace showmedia {

namespace {

// The casts spell out the narrowing that braces would refuse. Coordinates must fit in 16 bits,
// from -32768 to 32767; this holds for the point and size helpers below too.
inline RECT MakeRect(int left, int top, int right, int bottom) {
  return RECT{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
}
inline POINT MakePoint(int x, int y) {
  return POINT{int16_t(x), int16_t(y)};
}
inline SIZE MakeSize(int cx, int cy) {
  return SIZE{int16_t(cx), int16_t(cy)};
}

// Set by the constructor and cleared by the destructor, but only while it still names that same
// view. It owns nothing.
CShowView* g_showView = nullptr;

constexpr const char* kShowWindowClass = "VelaroShowWindow";

// Messages and their locations.
enum : uint16_t {
  MSG_OUT_OF_MEMORY = 5507,
  MSG_CREATE_WINDOW = 5509,
  MSG_REGISTER = 5510,
  MSG_CREATE_SLIDE = 5530,
  MSG_CUE_ICON = 5531,
  MSG_SLIDE_DATA = 5532,
};

// Polls in a row that may find the clock standing still before the transitions are
// finished at once (a pending message that nobody removes keeps a virtual clock still).
constexpr int kStillPolls = 100000;

bool IsDimRecord(const CObject* object) {
  return object && object->GetRuntimeClass() == RUNTIME_CLASS(CDimTextRec);
}

// This goes by kind, so a dimmed picture passes as well. Callers that want the normal pictures
// test IsDimRecord in addition.
CSlideRec* AsSlideRecord(CObject* object) {
  return object && object->IsKindOf(RUNTIME_CLASS(CSlideRec)) ? static_cast<CSlideRec*>(object)
                                                              : nullptr;
}

CSlideRec* FirstSlideRecord(const CScriptRecList* list) {
  if (!list) return nullptr;
  for (const auto& item : list->Items())
    if (CSlideRec* rec = AsSlideRecord(item.get()); rec && !IsDimRecord(rec)) return rec;
  return nullptr;
}

// The transition package that follows the item at position i, null when none does.
const CTransitionProps* TransitionAfter(const CScriptRecList& list, size_t i) {
  // The search does not stop at the next picture: in a list of picture, picture, transition, both
  // pictures get that one transition.
  const auto& items = list.Items();
  for (size_t k = i + 1; k < items.size(); ++k)
    if (items[k] && items[k]->IsKindOf(RUNTIME_CLASS(CTransitionProps)))
      return static_cast<const CTransitionProps*>(items[k].get());
  return nullptr;
}

// The dimmed picture that follows a record, null when none does.
CSlideRec* DimmedAfter(const CScriptRecList& list, size_t i) {
  // Only the item directly behind the record counts, so the dimmed picture of a later record is
  // not taken for this one's.
  const auto& items = list.Items();
  if (i + 1 < items.size() && IsDimRecord(items[i + 1].get()))
    return static_cast<CSlideRec*>(items[i + 1].get());
  return nullptr;
}

RECT RecordRect(const CSlideRec& rec, POINT origin) {
  // Right and bottom lie just outside the picture: x 10, origin 20 and width 100 give left 30 and
  // right 130.
  return MakeRect(rec.x + origin.x, rec.y + origin.y, rec.x + origin.x + rec.width,
                  rec.y + origin.y + rec.height);
}

void BlackOut(HDC dc, int left, int top, int right, int bottom) {
  // Empty or reversed strips are skipped, so BlackOutAround can pass its four strips without
  // testing them.
  if (right > left && bottom > top) PatBlt(dc, left, top, right - left, bottom - top, BLACKNESS);
}

// Everything of the outer rectangle that the inner one does not cover turns black.
void BlackOutAround(HDC dc, const RECT& outer, const RECT& inner) {
  RECT in;
  if (!IntersectRect(&in, &outer, &inner)) {
    BlackOut(dc, outer.left, outer.top, outer.right, outer.bottom);
    return;
  }
  // The top and bottom strips take the full width, the side strips only the height between them,
  // so no pixel is painted twice. For 640 by 480 around 100,50 to 540,430 these are rows 0 to 50
  // and 430 to 480, then columns 0 to 100 and 540 to 640 in between.
  BlackOut(dc, outer.left, outer.top, outer.right, in.top);
  BlackOut(dc, outer.left, in.bottom, outer.right, outer.bottom);
  BlackOut(dc, outer.left, in.top, in.left, in.bottom);
  BlackOut(dc, in.right, in.top, outer.right, in.bottom);
}

bool IsNavigationKey(WPARAM key) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

CShowView::CShowView(SlideLoader loader, bool reportMissingFiles)
    : m_loader(std::move(loader)),
      m_reportMissing(reportMissingFiles),
      m_impl(std::make_unique<Impl>()) {
  g_showView = this;
  RegisterShowOleDocument("Velaro", "");
}

CShowView::~CShowView() {
  // From here on late media notices are ignored. The order below matters: transitions end before
  // the pictures they draw from are freed, and the sound channels drop their device pointers
  // before the devices go.
  m_closing = true;
  if (m_hWnd) KillTimer(m_hWnd, kSlideTimerId);
  m_slideTimerRunning = false;
  CloseControlPanel(*this);
  EndTransitions(m_impl->transitions, false);
  m_impl->hotspots.clear();
  StopSlideMedia();
  m_impl->background = SoundChannel{};
  m_impl->foreground = SoundChannel{};
  m_impl->midi.reset();
  m_impl->cdAudio.reset();
  m_impl->wave.reset();
  if (m_impl->composed) DeleteObject(m_impl->composed);
  m_prefs.reset();
  m_loaded.reset();
  m_slides.clear();
  m_cache.reset();
  m_cacheIndex = -1;
  RevokeShowOleDocument();
  if (m_impl->cursorKnown) SetCursor(m_impl->cursorBefore);
  if (m_impl->cueIcon) DestroyIcon(m_impl->cueIcon);
  if (g_showView == this) g_showView = nullptr;
}

CShowView* CShowView::Current() {
  return g_showView;
}

void CShowView::AddSlideEntry(std::unique_ptr<CSlideInfo> entry) {
  m_slides.push_back(std::move(entry));
}

CSlideInfo* CShowView::SlideEntry(int16_t index) const {
  if (index < 0 || index >= SlideCount()) return nullptr;
  return m_slides[size_t(index)].get();
}

// slideNumber holds the index of the slide that begins the page. Slide 5 with number 3 gives 3, so
// slides 3 to 5 make up its picture. A number that turns negative as int16_t gives 0, and one
// beyond the slide gives the slide itself.
int16_t CShowView::BuildGroupStart(int16_t index) const {
  CSlideInfo* entry = SlideEntry(index);
  if (!entry) return 0;
  int16_t start = int16_t(entry->slideNumber);
  return start < 0 ? 0 : std::min(start, index);
}

bool CShowView::StartsPage(int16_t index) const {
  CSlideInfo* entry = SlideEntry(index);
  return entry && entry->slideNumber == uint16_t(index);
}

// Navigation.

bool CShowView::SetCurrentSlide(int16_t index) {
  int16_t count = SlideCount();
  if (count <= 0) return false;
  // An index out of range lands on the nearest end. The result is true only when the slide really
  // changes, and callers show nothing otherwise; so NextSlide on the last slide of a show that
  // does not repeat has no effect.
  index = std::clamp<int16_t>(index, 0, int16_t(count - 1));
  if (index == m_current) return false;
  // A foreground sound prepared for a later slide would hide those of the slides now returned to.
  if (index < m_current) ClearForegroundLookAhead();
  m_previous = m_current;
  m_current = index;
  return true;
}

bool CShowView::NavigationBlocked() const {
  return m_paused || BackgroundFadingToStop();
}

void CShowView::StopSlideTimer() {
  if (m_hWnd) KillTimer(m_hWnd, kSlideTimerId);
  m_slideTimerRunning = false;
}

void CShowView::NextSlide() {
  if (NavigationBlocked()) return;
  StopSlideTimer();
  int16_t next = int16_t(m_current + 1);
  // After the last slide comes the first when the show runs continuously, otherwise the same one
  // again, which SetCurrentSlide refuses.
  if (next >= SlideCount()) next = m_prefs && m_prefs->runContinuously ? 0 : m_current;
  if (SetCurrentSlide(next)) {
    ShowCurrentSlide(SHOW_NORMAL, true, true);
    SelectPanelSlide(*this, m_current);
  }
}

void CShowView::PreviousSlide() {
  if (NavigationBlocked()) return;
  StopSlideTimer();
  int16_t previous = int16_t(m_current - 1);
  if (previous < 0)
    previous = m_prefs && m_prefs->runContinuously ? int16_t(SlideCount() - 1) : int16_t(0);
  if (SetCurrentSlide(previous)) {
    // A jump may land in the middle of a page that builds up. DisplaySlide then composes the
    // earlier steps, which a forward step would already have on the screen.
    ShowCurrentSlide(SHOW_JUMP, true, false);
    SelectPanelSlide(*this, m_current);
  }
}

void CShowView::FirstSlide() {
  if (NavigationBlocked()) return;
  StopSlideTimer();
  if (SetCurrentSlide(0)) {
    // Slide 0 has nothing before it to compose, so the normal mode with its transitions will do.
    ShowCurrentSlide(SHOW_NORMAL, true, false);
    SelectPanelSlide(*this, m_current);
  }
}

void CShowView::LastSlide() {
  if (NavigationBlocked()) return;
  StopSlideTimer();
  if (SetCurrentSlide(int16_t(SlideCount() - 1))) {
    ShowCurrentSlide(SHOW_JUMP, true, false);
    SelectPanelSlide(*this, m_current);
  }
}

void CShowView::GoToSlide(int16_t index) {
  if (NavigationBlocked()) return;
  StopSlideTimer();
  if (SetCurrentSlide(index)) {
    ShowCurrentSlide(SHOW_JUMP, true, false);
    SelectPanelSlide(*this, m_current);
  }
}

// The cursor.

void CShowView::SetShowCursor(HCURSOR cursor) {
  // Skips setting the same cursor again. cursorKnown also records that the show has changed the
  // cursor at all, and thus whether the earlier one must be put back at the end.
  if (m_impl->cursorKnown && m_impl->cursorSet == cursor) return;
  m_impl->cursorKnown = true;
  m_impl->cursorSet = cursor;
  SetCursor(cursor);
}

void CShowView::ApplyShowCursor() {
  SetShowCursor(m_prefs && m_prefs->showPointer ? m_impl->pointerCursor : HCURSOR(0));
}

void CShowView::SetPointerCursor(HCURSOR cursor) {
  if (m_impl->pointerCursor && m_impl->pointerCursor != cursor) {
    // The handle is about to be destroyed. Forgetting it makes the next SetShowCursor really set a
    // cursor, even if the new handle has the same value.
    if (m_impl->cursorSet == m_impl->pointerCursor) m_impl->cursorKnown = false;
    DestroyCursor(m_impl->pointerCursor);
  }
  m_impl->pointerCursor = cursor;
}

void CShowView::ReloadPointerCursor() {
  if (m_prefs && m_prefs->showPointer) {
    SetPointerCursor(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_prefs->pointerId)));
    SetShowCursor(m_impl->pointerCursor);
  } else {
    SetPointerCursor(0);
    SetShowCursor(0);
  }
}

// The cue.

bool CShowView::CueAllowed() const {
  // With a single slide, or on the last one of a show that does not repeat, nothing follows, so
  // neither the icon nor the beep may announce it.
  if (SlideCount() <= 1) return false;
  if (m_current >= SlideCount() - 1 && !(m_prefs && m_prefs->runContinuously)) return false;
  return true;
}

bool CShowView::NextSlideReady() const {
  if (m_cacheIndex < 0 || !m_cache) return false;
  int16_t next = int16_t(m_current + 1);
  // Wrapping to 0 needs no look at the preferences, because PrebuildNextSlide builds slide 0 after
  // the last one only when the show runs continuously.
  if (next >= SlideCount()) next = 0;
  return m_cacheIndex == next;
}

void CShowView::DrawCue() {
  if (!m_impl->clientDC) return;
  if (!CueAllowed()) {
    EraseCue();
    return;
  }
  if (m_impl->cueIcon)
    DrawIcon(m_impl->clientDC, m_client.right - GetSystemMetrics(SM_CXICON),
             m_client.bottom - GetSystemMetrics(SM_CYICON), m_impl->cueIcon);
}

void CShowView::EraseCue() {
  if (!m_impl->clientDC || !m_impl->cueDC) return;
  // Puts back the corner of the slide that was kept in cueDC when the slide was prepared. The
  // screen itself could not supply it, as the icon may already cover it.
  BitBlt(m_impl->clientDC, m_cueRect.left, m_cueRect.top, kCueWidth, kCueHeight, m_impl->cueDC, 0,
         0, SRCCOPY);
}

void CShowView::UpdateCue() {
  if (!m_prefs || !m_prefs->visibleCue) return;
  if (NextSlideReady())
    DrawCue();
  else
    EraseCue();
}

// Loading.

std::unique_ptr<CScriptRecList> CShowView::LoadSlideObjects(int16_t index) {
  if (m_cache && m_cacheIndex == index) {
    // A slide built ahead is handed over and the cache left empty. One built for another slide is
    // dropped below, since it no longer fits where the show stands.
    m_cacheIndex = -1;
    return std::move(m_cache);
  }
  m_cache.reset();
  m_cacheIndex = -1;
  if (!m_loader || index < 0 || index >= SlideCount()) return nullptr;
  return m_loader(index);
}

void CShowView::PrebuildNextSlide() {
  if (m_cache) {
    // Tells the run loop to stop asking. DisplaySlide clears the flag whenever it loads a slide.
    m_prebuildFinished = true;
    return;
  }
  int16_t next = int16_t(m_current + 1);
  if (next >= SlideCount()) {
    if (!(m_prefs && m_prefs->runContinuously) || SlideCount() <= 1) {
      m_prebuildFinished = true;
      return;
    }
    next = 0;
  }
  std::unique_ptr<CScriptRecList> list = m_loader ? m_loader(next) : nullptr;
  if (!list) {
    // A slide that cannot be built ahead is not reported here. It is loaded again when the show
    // reaches it, and DisplaySlide reports the failure then.
    m_prebuildFinished = true;
    return;
  }
  m_cache = std::move(list);
  m_cacheIndex = next;
  if (m_prefs && m_prefs->visibleCue) DrawCue();
  if (m_prefs && m_prefs->audibleCue && CueAllowed()) MessageBeep(UINT(-1));
  MSG m;
  // Left-button presses, releases and double clicks made while the slide was being built are
  // thrown away, so that they do not navigate afterwards.
  while (PeekMessage(&m, 0, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_REMOVE)) {
  }
}

// Showing a slide.

void CShowView::ShowCurrentSlide(int16_t mode, bool load, bool dim, const RECT* rect) {
  if (!m_hWnd || !m_impl->clientDC) return;
  m_impl->ignoreRelease = false;
  const bool repaint = mode == SHOW_REPAINT;
  if (!repaint) {
    StopSlideMedia();
    ApplyShowCursor();
    // This has to come before DisplaySlide, which replaces m_loaded: the dimmed pictures belong to
    // the slide being left. Each is drawn over its text in a transition set of its own that is
    // finished at once.
    if (dim && m_prefs && m_prefs->dimBodyText && mode != SHOW_COMPOSE && m_loaded) {
      for (const auto& item : m_loaded->Items()) {
        if (!IsDimRecord(item.get())) continue;
        auto* rec = static_cast<CSlideRec*>(item.get());
        if (!rec->bitmap) continue;
        TransitionSet dimming;
        RECT r = RecordRect(*rec, m_origin);
        if (AllocTransitions(dimming, 1) &&
            AddTransition(dimming, m_impl->clientDC, kDefaultEffectWord, rec->bitmap,
                          MakePoint(r.left, r.top), MakeSize(rec->width, rec->height),
                          MakePoint(0, 0), MakeSize(rec->width, rec->height)))
          EndTransitions(dimming, true);
        EndTransitions(dimming, false);
      }
    }
  }
  if (!DisplaySlide(mode, load, rect) || !m_loaded) return;
  bool foregroundBefore = false;
  if (!repaint && !(m_prefs && m_prefs->runSilent) && m_prefs && m_prefs->mediaAvailable) {
    // The background sound comes first; both calls may wait until their sound plays. The flag
    // remembers whether the slide's foreground sound has already started, so that it is not
    // started a second time below.
    UpdateBackgroundSound();
    foregroundBefore = StartForegroundSound(true);
  }
  if (!repaint) {
    // Seconds become milliseconds, so 5 gives 5000. Negative times start no timer: -1 waits for
    // the user and -2 for the end of the media. The timer runs from before the transitions, so
    // they count towards the slide's time.
    if (m_slideTime >= 0 && !(m_prefs && m_prefs->runManual)) {
      SetTimer(m_hWnd, kSlideTimerId, UINT(m_slideTime) * 1000u, nullptr);
      m_slideTimerRunning = true;
    }
    StartSlideVideos();
    StartSlideAnimations();
  }
  // Transitions under a full-screen video would not be seen, so they are finished at once.
  if (VideoTookScreen())
    EndTransitions(m_impl->transitions, true);
  else
    RunTransitions();
  if (!foregroundBefore && !repaint && !(m_prefs && m_prefs->runSilent) && m_prefs &&
      m_prefs->mediaAvailable)
    StartForegroundSound(false);
  if (!repaint) StartPendingMedia();
  // The transitions read from this picture, so it can go only now that they are over.
  if (m_impl->composed) {
    DeleteObject(m_impl->composed);
    m_impl->composed = 0;
  }
  if (NextSlideReady()) {
    if (m_prefs && m_prefs->visibleCue) DrawCue();
    if (m_prefs && m_prefs->audibleCue && !repaint && CueAllowed()) MessageBeep(UINT(-1));
  } else if (m_prefs && m_prefs->visibleCue) {
    EraseCue();
  }
}

bool CShowView::EndsTransitions(const MSG& m) const {
  if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN) return true;
  if (m.message != WM_KEYUP) return false;
  // Escape is ignored only when a show run through a hyperlink has it disabled, the same condition
  // under which OnKey ignores it.
  if (m.wParam == VK_ESCAPE) return !(m_prefs && m_prefs->runViaHyperlink && m_prefs->disableEsc);
  return IsNavigationKey(m.wParam);
}

void CShowView::RunTransitions() {
  TransitionSet& set = m_impl->transitions;
  if (set.entries.empty()) return;
  m_impl->ranTransitions = true;
  // Without the timer the transitions would never advance, so the finished picture is shown
  // instead.
  if (!StartShowTimer(set)) {
    EndTransitions(set, true);
    return;
  }
  // The timer only counts down; every step is drawn here. Messages are looked at, never
  // taken: an empty look is where the timer's callbacks run.
  DWORD last = GetTickCount();
  int still = 0;
  while (!PollTransitions(set)) {
    MSG m;
    // The message stays in the queue and is handled later by the run loop: a key release that cuts
    // a transition short also does its usual work in OnKey.
    if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE) && EndsTransitions(m)) {
      EndTransitions(set, true);
      return;
    }
    DWORD now = GetTickCount();
    if (now != last) {
      last = now;
      still = 0;
    } else if (++still > kStillPolls) {
      EndTransitions(set, true);
      return;
    }
  }
}

bool CShowView::SlideFailed(uint16_t messageId, uint16_t location) {
  ShowShowError(messageId, location, kShowWindowModule, m_hWnd, nullptr);
  // The close is posted, not sent, so the callers can first return. The result is always false,
  // which lets DisplaySlide report and leave in one statement.
  PostMessage(m_hWnd, WM_CLOSE, 0, 0);
  return false;
}

void CShowView::PlaceRecordOnPage(const RECT& r, bool secondBlackout) {
  HDC dc = m_impl->clientDC;
  if (m_origin.x != 0 || m_origin.y != 0) {
    // Before the first page the rectangle is empty, and BlackOutAround then blackens the whole
    // screen. Later it still names the previous page here and keeps the border around it black.
    RECT page = m_impl->pageRectSet ? m_impl->pageRect : MakeRect(0, 0, 0, 0);
    RECT screen = MakeRect(0, 0, m_client.right + 1, m_client.bottom + 1);
    BlackOutAround(dc, screen, page);
  }
  // Where the new page is smaller than the last one, the remains of the old one turn black. The
  // composed mode leaves this out, since its picture is black to begin with and covers the whole
  // window.
  if (secondBlackout && m_impl->pageRectSet && !EqualRect(&m_impl->pageRect, &r))
    BlackOutAround(dc, m_impl->pageRect, r);
  m_impl->pageRect = r;
  m_impl->pageRectSet = true;
}

void CShowView::SaveCueBackground(HBITMAP bitmap, const RECT& r) {
  RECT part;
  // Only the part of the record that lies under the cue is copied. Records come in drawing order,
  // so a later one overwrites what an earlier one left in the corner.
  if (!m_impl->cueDC || !bitmap || !IntersectRect(&part, &r, &m_cueRect)) return;
  HDC source = CreateCompatibleDC(m_impl->clientDC);
  if (!source) return;
  HGDIOBJ was = SelectObject(source, bitmap);
  BitBlt(m_impl->cueDC, part.left - m_cueRect.left, part.top - m_cueRect.top,
         part.right - part.left, part.bottom - part.top, source, part.left - r.left,
         part.top - r.top, SRCCOPY);
  SelectObject(source, was);
  DeleteDC(source);
}

int16_t CShowView::RecordTime(const CScriptRecList& list, const CSlideRec* first) const {
  // -1 stands for no automatic advance: in a manual show, for a picture without a transition
  // package, or when the record is not in the list.
  if (m_prefs && m_prefs->runManual) return -1;
  const auto& items = list.Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == first) {
      const CTransitionProps* props = TransitionAfter(list, i);
      return props ? props->GetAdvance() : int16_t(-1);
    }
  return -1;
}

bool CShowView::DisplaySlide(int16_t mode, bool load, const RECT* rect) {
  // Must precede the reset of m_loaded, because running transitions still refer to its bitmaps.
  EndTransitions(m_impl->transitions, false);
  if (load) {
    m_loaded.reset();
    m_loaded = LoadSlideObjects(m_current);
    m_prebuildFinished = false;
  }
  CSlideRec* first = FirstSlideRecord(m_loaded.get());
  if (!m_loaded || !first) return SlideFailed(MSG_SLIDE_DATA, 407);
  if (!first->bitmap) return SlideFailed(MSG_CREATE_SLIDE, 436);
  const bool pageStart = first->wholeSlide != 0;
  // A slide that begins a page needs no history and can run its transitions. A build step reached
  // by a jump is composed together with the steps before it.
  if (mode == SHOW_JUMP) mode = pageStart ? SHOW_NORMAL : SHOW_COMPOSE;
  // Hotspots gather over the steps of a page and are emptied when a new page begins. A repaint
  // leaves them alone, as it does not append any either.
  if ((mode == SHOW_NORMAL || mode == SHOW_COMPOSE) && pageStart) ClearHotspots();
  HDC dc = m_impl->clientDC;

  if (mode == SHOW_NORMAL) {
    const auto& items = m_loaded->Items();
    uint16_t count = 0;
    for (const auto& item : items)
      if (AsSlideRecord(item.get()) && !IsDimRecord(item.get())) ++count;
    if (!AllocTransitions(m_impl->transitions, count)) return SlideFailed(MSG_OUT_OF_MEMORY, 881);
    bool firstDone = false;
    for (size_t i = 0; i < items.size(); ++i) {
      CSlideRec* rec = AsSlideRecord(items[i].get());
      if (!rec || IsDimRecord(rec)) continue;
      const CTransitionProps* props = TransitionAfter(*m_loaded, i);
      int16_t time = props ? props->GetAdvance() : int16_t(-1);
      uint16_t effect = props ? uint16_t(props->GetEffect() & 0xFF) : uint16_t(EFFECT_REPLACE);
      // The parts share one word: effect in the low byte, direction in bits 8 to 12, speed in bits
      // 13 to 15. Effect 0x05, direction 0x0300 and speed 0x4000 make 0x4305. Masking keeps one
      // part from spilling into another.
      uint16_t direction = props ? uint16_t(props->GetDirectionBits() & 0x1F00) : uint16_t(0);
      uint16_t speed = props ? uint16_t(props->GetSpeedBits() & 0xE000) : uint16_t(0x4000);
      if (m_prefs) speed = AdjustTransitionSpeed(*m_prefs, speed);
      RECT r = RecordRect(*rec, m_origin);
      SaveCueBackground(rec->bitmap, r);
      // Only the first picture sets the slide's time and places the page. The ones after it are
      // steps on the same page.
      if (!firstDone) {
        firstDone = true;
        m_slideTime = m_prefs && m_prefs->runManual ? int16_t(-1) : time;
        if (rec->wholeSlide) PlaceRecordOnPage(r, true);
      }
      if (rec->bitmap)
        AddTransition(m_impl->transitions, dc, uint16_t(speed | direction | effect), rec->bitmap,
                      MakePoint(r.left, r.top), MakeSize(rec->width, rec->height), MakePoint(0, 0),
                      MakeSize(rec->width, rec->height));
    }
    AppendHotspots(*m_loaded);
    return true;
  }

  // Composed: the slide with its build history in one picture.
  const int width = m_client.right + 1, height = m_client.bottom + 1;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP composed = memory ? CreateCompatibleBitmap(dc, width + 1, height + 1) : HBITMAP(0);
  if (!memory || !composed) {
    if (memory) DeleteDC(memory);
    return SlideFailed(MSG_OUT_OF_MEMORY, memory ? 889 : 881);
  }
  if (m_impl->composed) DeleteObject(m_impl->composed);
  m_impl->composed = composed;
  HGDIOBJ was = SelectObject(memory, composed);
  PatBlt(memory, 0, 0, width + 1, height + 1, BLACKNESS);
  HDC source = CreateCompatibleDC(dc);
  bool ok = source != 0;
  // For slide 5 of a page that begins at 3, slides 3, 4 and 5 are drawn over each other in that
  // order. The earlier ones come straight from the loader, which leaves the slide built ahead in
  // the cache.
  for (int16_t s = BuildGroupStart(m_current); ok && s <= m_current; ++s) {
    std::unique_ptr<CScriptRecList> earlier;
    const CScriptRecList* list = m_loaded.get();
    if (s != m_current) {
      earlier = m_loader ? m_loader(s) : nullptr;
      list = earlier.get();
    }
    CSlideRec* head = FirstSlideRecord(list);
    if (!list || !head) {
      ok = false;
      SlideFailed(MSG_SLIDE_DATA, 729);
      break;
    }
    if (!head->bitmap) {
      ok = false;
      SlideFailed(MSG_CREATE_SLIDE, 759);
      break;
    }
    const auto& items = list->Items();
    for (size_t i = 0; i < items.size(); ++i) {
      CSlideRec* rec = AsSlideRecord(items[i].get());
      if (!rec || IsDimRecord(rec)) continue;
      // Text of earlier steps appears dimmed, as it would after stepping through them; the current
      // step keeps its normal picture.
      if (s != m_current && m_prefs && m_prefs->dimBodyText && rec->hasDimmedPicture)
        if (CSlideRec* dimmed = DimmedAfter(*list, i); dimmed && dimmed->bitmap) rec = dimmed;
      if (!rec->bitmap) continue;
      if (rec->wholeSlide && rec == head) PlaceRecordOnPage(RecordRect(*rec, m_origin), false);
      HGDIOBJ had = SelectObject(source, rec->bitmap);
      BitBlt(memory, rec->x + m_origin.x, rec->y + m_origin.y, rec->width, rec->height, source, 0,
             0, SRCCOPY);
      SelectObject(source, had);
    }
  }
  if (source) DeleteDC(source);
  // The finished picture, still selected in the memory context, supplies the background of the
  // cue.
  if (ok && m_impl->cueDC)
    BitBlt(m_impl->cueDC, 0, 0, kCueWidth, kCueHeight, memory, m_cueRect.left, m_cueRect.top,
           SRCCOPY);
  SelectObject(memory, was);
  DeleteDC(memory);
  // The contexts are already released at this point. The bitmap stays with m_impl and is deleted
  // by the next composition or the destructor.
  if (!ok) return false;
  // A repaint must not touch the time, or a slide waiting for its media or its timer would change
  // its way of advancing.
  if (mode == SHOW_COMPOSE) m_slideTime = RecordTime(*m_loaded, first);
  if (!AllocTransitions(m_impl->transitions, 1)) return SlideFailed(MSG_OUT_OF_MEMORY, 881);
  if (mode == SHOW_REPAINT && rect) {
    RECT r = *rect;
    // Source and target are the same rectangle, since the composed picture has the size of the
    // window. Only the part that needs painting is drawn.
    AddTransition(m_impl->transitions, dc, kDefaultEffectWord, composed, MakePoint(r.left, r.top),
                  MakeSize(r.right - r.left, r.bottom - r.top), MakePoint(r.left, r.top),
                  MakeSize(r.right - r.left, r.bottom - r.top));
  } else {
    AddTransition(m_impl->transitions, dc, kDefaultEffectWord, composed, MakePoint(0, 0),
                  MakeSize(width, height), MakePoint(0, 0), MakeSize(width, height));
  }
  if (mode != SHOW_REPAINT) AppendHotspots(*m_loaded);
  return true;
}

// Pausing.

void CShowView::TogglePause() {
  m_paused = !m_paused;
  if (m_paused) {
    StopSlideTimer();
    PauseMedia(true);
  } else {
    // The time starts anew, not from where it stopped: a slide of 10 seconds paused after 7 stays
    // another 10. A negative time sets no timer.
    int16_t time = -1;
    if (m_loaded && !(m_prefs && m_prefs->runManual)) {
      const auto& items = m_loaded->Items();
      for (const auto& item : items)
        if (item && item->IsKindOf(RUNTIME_CLASS(CTransitionProps))) {
          time = static_cast<const CTransitionProps*>(item.get())->GetAdvance();
          break;
        }
    }
    if (time >= 0 && m_hWnd) {
      SetTimer(m_hWnd, kSlideTimerId, UINT(time) * 1000u, nullptr);
      m_slideTimerRunning = true;
    }
    PauseMedia(false);
  }
  UpdatePanelButtons(*this);
}

void CShowView::EndShow() {
  // With -2 still in place, a media notice on the way out could move the show to another slide.
  m_slideTime = -1;
  StopSlideTimer();
  CloseControlPanel(*this);
  if (m_impl->cueIcon) {
    DestroyIcon(m_impl->cueIcon);
    m_impl->cueIcon = 0;
  }
  PostQuitMessage(0);
}

void CShowView::RequestEnd() {
  m_slideTime = -1;
  StopSlideTimer();
  // The show ends later, through the posted command, so this can be called from inside a handler.
  // Until then the flag holds back the slide timer, media notices and building ahead.
  m_closing = true;
  if (m_hWnd) PostMessage(m_hWnd, WM_COMMAND, SHOWCMD_END, 0);
}

// Messages.

void CShowView::OnKey(WPARAM key) {
  // In a show run through a hyperlink the paging keys and the control panel are off; pausing,
  // hotspots and key effects still work.
  const bool navigate = !(m_prefs && m_prefs->runViaHyperlink);
  switch (key) {
    case VK_PAUSE:
      TogglePause();
      break;
    case VK_ESCAPE:
      // With the control panel open, the first Escape only closes it; ending the show takes
      // another one.
      if (m_panel) {
        CloseControlPanel(*this);
      } else if (!(m_prefs && m_prefs->runViaHyperlink && m_prefs->disableEsc)) {
        m_slideTime = -1;
        PostMessage(m_hWnd, WM_CLOSE, 0, 0);
      }
      break;
    case VK_PRIOR:
    case VK_UP:
      if (navigate) PreviousSlide();
      break;
    case VK_LEFT:
      if (navigate) {
        if (m_prefs && m_prefs->visibleCue) EraseCue();
        PreviousSlide();
      }
      break;
    case VK_NEXT:
    case VK_DOWN:
      if (navigate) NextSlide();
      break;
    case VK_RIGHT:
      if (navigate) {
        if (m_prefs && m_prefs->visibleCue) EraseCue();
        NextSlide();
      }
      break;
    case VK_HOME:
      if (navigate) FirstSlide();
      break;
    case VK_END:
      if (navigate) LastSlide();
      break;
    case VK_EXECUTE: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(m_hWnd, &p);
      HotspotActionAt(p);
      break;
    }
    case VK_DELETE:
      // Repainting shows the composed slide again, which removes the lines drawn with the pen.
      InvalidateRect(m_hWnd, nullptr, FALSE);
      break;
    case VK_F1:
      if (navigate) OpenControlPanel(*this);
      break;
    default:
      // F2 plays slot 0 and F12 slot 10. F1 is taken by the control panel.
      if (key >= VK_F2 && key <= VK_F12) PlayKeyEffect(int(key - VK_F2));
      break;
  }
}

void CShowView::OnLeftUp(WPARAM flags, POINT p) {
  // The order decides what a release means: the end of a double click is swallowed, Shift toggles
  // the pointer, and after five or more pen moves it ends a drawing. Only then is it a click,
  // first for a hotspot and otherwise for the previous slide.
  if (m_impl->ignoreLeftRelease) {
    m_impl->ignoreLeftRelease = false;
  } else if (flags & MK_SHIFT) {
    if (m_prefs) m_prefs->showPointer = !m_prefs->showPointer;
    ApplyShowCursor();
  } else if (m_impl->penMoves < 5) {
    // The click that brought the focus to the window should not navigate as well. ShowCurrentSlide
    // clears the flag too.
    if (m_impl->ignoreRelease) {
      m_impl->ignoreRelease = false;
    } else if (!HotspotActionAt(p) && !(m_prefs && m_prefs->runViaHyperlink)) {
      PreviousSlide();
    }
  }
  m_impl->penMoves = 0;
}

void CShowView::OnRightUp(WPARAM flags) {
  if (flags & MK_SHIFT) {
    if (m_prefs) m_prefs->showPointer = !m_prefs->showPointer;
    ApplyShowCursor();
  } else if (m_impl->ignoreRelease) {
    m_impl->ignoreRelease = false;
  } else if (!(m_prefs && m_prefs->runViaHyperlink)) {
    NextSlide();
  }
}

void CShowView::OnMouseMove(WPARAM flags, POINT p) {
  const bool inside = p.x >= m_client.left && p.x <= m_client.right && p.y >= m_client.top &&
                      p.y <= m_client.bottom;
  if (!inside || !(m_prefs && m_prefs->showPointer)) {
    SetShowCursor(0);
    return;
  }
  if (flags & MK_LBUTTON) {
    Impl& s = *m_impl;
    if (s.penMoves == 0) s.penPoint = p;
    if (s.penMoves < 5) {
      ++s.penMoves;
      // Up to four small moves still count as a click, which forgives a shaky hand. A move of more
      // than 4 pixels from the start, or the fifth move, turns it into drawing, and the line
      // begins at the first point.
      if (std::abs(p.x - s.penPoint.x) > 4 || std::abs(p.y - s.penPoint.y) > 4) s.penMoves = 5;
    }
    if (s.penMoves >= 5 && s.clientDC) {
      HPEN pen = CreatePen(PS_SOLID, 4 * GetSystemMetrics(SM_CXBORDER), RGB(0, 255, 0));
      HGDIOBJ was = SelectObject(s.clientDC, pen);
      MoveTo(s.clientDC, s.penPoint.x, s.penPoint.y);
      LineTo(s.clientDC, p.x, p.y);
      SelectObject(s.clientDC, was);
      DeleteObject(pen);
      s.penPoint = p;
    }
    return;
  }
  SetShowCursor(HotspotAt(p) && m_impl->hotspotCursor ? m_impl->hotspotCursor
                                                      : m_impl->pointerCursor);
}

void CShowView::OnSlideTimer() {
  StopSlideTimer();
  // Frees the slide's sounds, videos and animations before moving on; the background sound plays
  // on into the next slide.
  StopDeviceMedia();
  StopSlideMedia();
  if (!m_closing) NextSlide();
}

LRESULT CShowView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      m_impl->cueIcon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_SHOW_CUE));
      if (!m_impl->cueIcon) {
        ShowShowError(MSG_CUE_ICON, 1963, kShowWindowModule, 0, nullptr);
        // -1 makes the creation of the window fail, which RunShow reports.
        return -1;
      }
      return 0;
    case WM_SIZE: {
      int cx = LOWORD(lParam), cy = HIWORD(lParam);
      if (m_client.right <= 0 && m_client.bottom <= 0) {
        // The first size: the slides' extent, which the origin centres on the screen.
        m_slideExtent = SIZE{int16_t(std::max(cx - 2 * m_origin.x, 0)),
                             int16_t(std::max(cy - 2 * m_origin.y, 0))};
      } else if (cx != m_client.right + 1 || cy != m_client.bottom + 1) {
        // The window follows a resized screen: the slides stay centred on it, all shown again.
        m_origin = POINT{int16_t(std::max((cx - m_slideExtent.cx) / 2, 0)),
                         int16_t(std::max((cy - m_slideExtent.cy) / 2, 0))};
        InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      m_client = MakeRect(0, 0, cx - 1, cy - 1);
      // On a window of 640 by 480 this is 628,469 to 640,480, a corner 12 pixels wide and 11 high.
      m_cueRect = MakeRect(m_client.right - 11, m_client.bottom - 10, m_client.right + 1,
                           m_client.bottom + 1);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint only mark the area as painted; the drawing itself goes through
      // clientDC. The update rectangle must be saved first, as it tells the repaint which part to
      // draw.
      BeginPaint(m_hWnd, &ps);
      RECT update = ps.rcPaint;
      EndPaint(m_hWnd, &ps);
      if (m_firstPaint) {
        m_firstPaint = false;
        ShowCurrentSlide(SHOW_NORMAL, true, false);
      } else if (!m_closing && m_loaded) {
        ShowCurrentSlide(SHOW_REPAINT, false, false, &update);
      }
      return 0;
    }
    case WM_SETCURSOR:
      // Keeps Windows from setting the class cursor on each move, so the one from SetShowCursor
      // stays.
      return TRUE;
    case WM_SETFOCUS:
      m_impl->ignoreRelease = true;
      return 0;
    case WM_KEYUP:
      OnKey(wParam);
      return 0;
    case WM_SYSKEYUP:
      // Windows reports F10 as a system key, so without this case its key effect would not play.
      if (wParam == VK_F10) {
        OnKey(wParam);
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK:
      m_impl->ignoreLeftRelease = true;
      return 0;
    case WM_LBUTTONUP:
      // The casts keep the sign: with the mouse to the left of or above the window the coordinates
      // are negative.
      OnLeftUp(wParam, MakePoint(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))));
      return 0;
    case WM_RBUTTONUP:
      OnRightUp(wParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, MakePoint(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))));
      return 0;
    case WM_TIMER:
      if (wParam == kSlideTimerId) OnSlideTimer();
      return 0;
    case WM_CLOSE:
      EndShow();
      return 0;
    case MM_MCINOTIFY:
      OnMciNotify(UINT(wParam), reinterpret_cast<CMCIDevice*>(lParam));
      return 0;
    case WM_SHOWPALETTE:
      if (m_impl->palette && m_impl->clientDC) {
        SelectPalette(m_impl->clientDC, m_impl->palette, FALSE);
        RealizePalette(m_impl->clientDC);
        InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case SHOWCMD_CLOSE_PANEL:
          CloseControlPanel(*this);
          return 0;
        case SHOWCMD_STOP_MIDI:
          StopMidiSequence();
          return 0;
        case SHOWCMD_APPLY_SILENT:
          ApplyRunSilent();
          return 0;
        case SHOWCMD_PAUSE:
          TogglePause();
          return 0;
        case SHOWCMD_REDISPLAY:
          StopSlideTimer();
          // GoToSlide would do nothing here, since the index does not change; so the slide is
          // loaded and shown again directly.
          ShowCurrentSlide(SHOW_JUMP, true, false);
          return 0;
        case SHOWCMD_END:
          EndShow();
          return 0;
        case SHOWCMD_VOLUME:
          SetMasterVolume(int16_t(std::clamp<int>(LOWORD(lParam), 0, 100)));
          return 0;
        case SHOWCMD_STOP_TIMER:
          StopSlideTimer();
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The run.

int16_t RunShow(int16_t startSlide, const CVelaroPrefs& prefs, CEffectArray* keyEffects,
                const char* title, bool paletteDevice, const RECT* rect, CShowView& view) {
  CShowView::Impl& s = *view.m_impl;
  HINSTANCE instance = AfxGetInstanceHandle();
  s.windowIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_SHOW_WINDOW));
  view.m_current = 0;
  view.SetCurrentSlide(startSlide);
  // The start slide has no predecessor, so the 0 that SetCurrentSlide left behind is replaced.
  view.m_previous = view.m_current;
  // The show works on its own copy, because Shift and a click, or the volume command, change
  // values while it runs. The caller's preferences stay as they were.
  view.m_prefs = std::make_unique<CVelaroPrefs>();
  view.m_prefs->fullOptions = prefs.fullOptions;
  {
    // The twenty stored fields, one by one (the object itself is not copyable).
    CVelaroPrefs& p = *view.m_prefs;
    p.alwaysPrebuild = prefs.alwaysPrebuild;
    p.audibleCue = prefs.audibleCue;
    p.changeTransitions = prefs.changeTransitions;
    p.dimBodyText = prefs.dimBodyText;
    p.disableEsc = prefs.disableEsc;
    p.runAllAuto = prefs.runAllAuto;
    p.runAllAutoTime = prefs.runAllAutoTime;
    p.runAsSpecified = prefs.runAsSpecified;
    p.runContinuously = prefs.runContinuously;
    p.runFaster = prefs.runFaster;
    p.runManual = prefs.runManual;
    p.runSilent = prefs.runSilent;
    p.runViaHyperlink = prefs.runViaHyperlink;
    p.mediaAvailable = prefs.mediaAvailable;
    p.showPointer = prefs.showPointer;
    p.visibleCue = prefs.visibleCue;
    p.percentage = prefs.percentage;
    p.masterVolume = prefs.masterVolume;
    p.pointerId = prefs.pointerId;
  }
  view.m_keyEffects = keyEffects;
  s.cursorBefore = GetCursor();
  view.SetPointerCursor(LoadCursor(instance, MAKEINTRESOURCE(prefs.pointerId)));
  s.hotspotCursor = LoadCursor(instance, MAKEINTRESOURCE(IDC_SHOW_HOTSPOT));

  int16_t ran = 0;
  ShowClassRegistration classes;
  if (!classes.Register(instance)) {
    ShowShowError(MSG_REGISTER, 5388, kShowWindowModule, 0, nullptr);
  } else {
    WNDCLASS wc{};
    wc.style = CS_BYTEALIGNWINDOW | CS_CLASSDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance;
    wc.hIcon = s.windowIcon;
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kShowWindowClass;
    WNDCLASS had{};
    // The class is unregistered at the end only if it was registered here. One that already
    // existed is used and left in place.
    bool ownClass = !GetClassInfo(instance, kShowWindowClass, &had);
    if (ownClass) ownClass = RegisterClass(&wc) != 0;
    BOOL created;
    if (rect)
      created = view.CreateEx(0, kShowWindowClass, title ? title : "",
                              WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, rect->left,
                              rect->top, rect->right - rect->left, rect->bottom - rect->top, 0, 0);
    else
      created = view.CreateEx(0, kShowWindowClass, title ? title : "", WS_POPUP | WS_VISIBLE, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0);
    if (!created) {
      ShowShowError(MSG_CREATE_WINDOW, 5373, kShowWindowModule, 0, nullptr);
    } else {
      ran = 1;
      s.clientDC = GetDC(view.m_hWnd);
      SetShowArchiveDC(s.clientDC);
      if (paletteDevice) {
        s.palette = chrome::CreateColorCubePalette();
        if (s.palette) {
          s.previousPalette = SelectPalette(s.clientDC, s.palette, FALSE);
          RealizePalette(s.clientDC);
        }
      }
      s.cueDC = CreateCompatibleDC(s.clientDC);
      s.cueBitmap = CreateCompatibleBitmap(s.clientDC, kCueWidth, kCueHeight);
      if (s.cueDC && s.cueBitmap) {
        s.cueOld = SelectObject(s.cueDC, s.cueBitmap);
        PatBlt(s.cueDC, 0, 0, kCueWidth, kCueHeight, BLACKNESS);
      }
      view.ApplyShowCursor();
      s.captureBefore = GetCapture();
      SetCapture(view.m_hWnd);
      ReleaseCapture();
      MSG m;
      // Removes a waiting release of the left button, such as that of the click that started the
      // show; it would otherwise page back.
      PeekMessage(&m, 0, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE);
      // A show without slides closes through the normal path, so the cleaning up after the loop
      // still happens.
      if (view.SlideCount() == 0) PostMessage(view.m_hWnd, WM_CLOSE, 0, 0);

      // The loop: messages first; idle time builds the next slide once it has lasted.
      for (;;) {
        if (!view.m_hWnd) break;
        if (GetQueueStatus(QS_KEY | QS_MOUSE | QS_POSTMESSAGE | QS_TIMER | QS_PAINT) & 0xFFFF) {
          if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            s.idle = 0;
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
          }
        }
        // Building ahead could disturb playing media, so it waits until the media is idle unless
        // the preferences ask for it always. A closing show does not build any more.
        const bool idleWork = !view.m_closing && !view.m_prebuildFinished &&
                              (!view.MediaBusy() || (view.m_prefs && view.m_prefs->alwaysPrebuild));
        if (idleWork) {
          // Every message sets the count back to 0, so the next slide is built only after a
          // stretch of polls without input.
          if (s.idle < kPrebuildIdlePolls)
            ++s.idle;
          else
            view.PrebuildNextSlide();
          continue;
        }
        // Nothing to do until a message comes.
        if (!PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) WaitMessage();
      }

      EndTransitions(s.transitions, false);
      // SlideCount is 0 from here on, so nothing that still arrives can load a slide.
      view.m_slides.clear();
      if (s.captureBefore && IsWindow(s.captureBefore)) SetCapture(s.captureBefore);
      if (s.palette) {
        // The old palette goes back first, because a palette must not be deleted while a context
        // uses it. The same holds for the cue's bitmap below.
        SelectPalette(s.clientDC, s.previousPalette, FALSE);
        RealizePalette(s.clientDC);
        DeleteObject(s.palette);
        s.palette = 0;
      }
      if (s.cueDC) {
        if (s.cueOld) SelectObject(s.cueDC, s.cueOld);
        DeleteDC(s.cueDC);
        s.cueDC = 0;
      }
      if (s.cueBitmap) DeleteObject(s.cueBitmap);
      s.cueBitmap = 0;
      // The archive context must not outlast the window's context that is released next.
      if (GetShowArchiveDC() == s.clientDC) SetShowArchiveDC(0);
      if (view.m_hWnd) ReleaseDC(view.m_hWnd, s.clientDC);
      s.clientDC = 0;
      CloseControlPanel(view);
      // The window goes with the show, so that nothing of it stays over the caller's windows.
      if (view.m_hWnd) view.DestroyWindow();
    }
    if (ownClass) UnregisterClass(kShowWindowClass, instance);
  }
  classes.Unregister(instance);
  view.SetPointerCursor(0);
  if (s.hotspotCursor) DestroyCursor(s.hotspotCursor);
  s.hotspotCursor = 0;
  if (s.windowIcon) DestroyIcon(s.windowIcon);
  s.windowIcon = 0;
  if (s.cursorKnown) SetCursor(s.cursorBefore);
  // The earlier cursor is back, and with the flag cleared the destructor does not set it again.
  s.cursorKnown = false;
  return ran;
}

}  // namespace showmedia
