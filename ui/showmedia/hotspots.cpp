// The hotspots of a running show: hyperlinks and embedded objects of the slides shown since
// the last page start, the cursor over them, and their actions.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "showmedia/showcontainer.h"
#include "showmedia/showoledoc.h"
#include "ui/showmedia/controlpanel.h"
#include "ui/showmedia/showview.h"
#include "ui/showmedia/showviewstate.h"
#include "win/kernel.h"
#include "win/user.h"

namespace showmedia {

namespace {

// The values link.kind takes in DoSlideAction. The hyperlink dialog offers the same numbers in its
// kLinkKinds, so a new action needs an entry in both places.
enum : int16_t {
  LINK_PAGE = 1,
  LINK_PROGRAM = 3,
  LINK_MEDIA = 4,
  LINK_FIRST = 5,
  LINK_LAST = 6,
  LINK_NEXT = 7,
  LINK_PREVIOUS = 8,
  LINK_BACK = 9,
  LINK_END = 11,
  LINK_PAUSE = 12,
  LINK_PROGRAM_AND_END = 14,
};
enum : uint16_t { MSG_OLE_LAUNCH = 5529, MSG_START_PROGRAM = 5541 };
constexpr uint16_t kOleModule = 9;

// Left and top edges count as inside, right and bottom do not, so two rectangles that share an
// edge never both claim a point.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A deep copy, media package included, so that a hotspot does not depend on the loaded slide's
// record that it was made from.
std::unique_ptr<CHyperlinkRec> CopyLink(const CHyperlinkRec& source) {
  auto copy = std::make_unique<CHyperlinkRec>();
  copy->rect = source.rect;
  copy->kind = source.kind;
  copy->number = source.number;
  copy->target = source.target;
  if (source.media) copy->media = CopyMediaPackage(*source.media);
  return copy;
}

// The file name without its directory: after the last backslash, else after the first colon.
std::string BareName(const std::string& path) {
  // "C:\shows\a.avi" and "C:a.avi" both give "a.avi"; a name with neither separator comes back
  // whole.
  size_t slash = path.rfind('\\');
  if (slash != std::string::npos) return path.substr(slash + 1);
  size_t colon = path.find(':');
  return colon == std::string::npos ? path : path.substr(colon + 1);
}

}  // namespace

bool CShowView::HasShowPalette() const {
  return m_impl->palette != 0;
}
HCURSOR CShowView::PointerCursor() const {
  return m_impl->pointerCursor;
}
HCURSOR CShowView::HotspotCursor() const {
  return m_impl->hotspotCursor;
}

size_t CShowView::HotspotCount() const {
  return m_impl->hotspots.size();
}

void CShowView::ClearHotspots() {
  m_impl->hotspots.clear();
}

// The list passed in is not read: the items come from m_loaded, so the slide has to be loaded
// before this call.
void CShowView::AppendHotspots(const CScriptRecList&) {
  BuildHotspotList();
}

// Adds to the hotspots already there and never empties the list. Calling it twice for one slide
// without ClearHotspots between would enter its spots twice.
void CShowView::BuildHotspotList() {
  if (!m_loaded) return;
  CShowClientDoc& document = ShowOleDocument();
  for (const auto& item : m_loaded->Items()) {
    if (!item) continue;
    // Both tests compare the exact runtime class, so an item of a derived class makes no hotspot.
    // Embedded objects count only while the OLE document is open.
    if (item->GetRuntimeClass() == RUNTIME_CLASS(CHyperlinkRec)) {
      Hotspot spot;
      spot.link = CopyLink(*static_cast<const CHyperlinkRec*>(item.get()));
      spot.rect = spot.link->rect;
      m_impl->hotspots.push_back(std::move(spot));
    } else if (item->GetRuntimeClass() == COleRec::StaticClass() && document.IsOpen()) {
      const auto* rec = static_cast<const COleRec*>(item.get());
      Hotspot spot;
      // The spot owns its clone of the object; a failed clone leaves the object without a hotspot.
      spot.item.reset(rec->Clone());
      if (!spot.item) continue;
      spot.rect = rec->showRect;
      m_impl->hotspots.push_back(std::move(spot));
    }
  }
}

// Looks for the first hotspot under the point, in the order they were added, so where two overlap
// the earlier one wins. With hitTestOnly it answers before any action runs. The result tells
// whether the point was taken: true even when the action itself fails, false for no hit or an
// unknown link kind.
bool CShowView::DoSlideAction(POINT point, bool hitTestOnly) {
  // Hotspot rectangles are relative to the show's origin, the point to the window. With an origin
  // of (20, 10), a click at (120, 60) is tested as (100, 50).
  POINT p{int16_t(point.x - m_origin.x), int16_t(point.y - m_origin.y)};
  Hotspot* hit = nullptr;
  for (Hotspot& spot : m_impl->hotspots) {
    // Embedded objects are passed over in a hit test, so HotspotAt reports hyperlinks only, while
    // a click still plays an object.
    if (hitTestOnly && !spot.link) continue;
    if (Inside(spot.rect, p)) {
      hit = &spot;
      break;
    }
  }
  if (!hit) return false;
  if (hitTestOnly) return true;
  if (hit->item) {
    RECT r = hit->rect;
    // The way back from slide to window coordinates, since Play gets the show window to draw in.
    OffsetRect(&r, m_origin.x, m_origin.y);
    // A COleException is dropped without a message; anything else thrown shows the launch error.
    // Neither leaves this method.
    try {
      hit->item->Play(r, m_hWnd);
    } catch (const COleException&) {
    } catch (...) {
      ShowShowError(MSG_OLE_LAUNCH, 563, kOleModule, m_hWnd, nullptr);
    }
    return true;
  }
  const CHyperlinkRec& link = *hit->link;
  switch (link.kind) {
    case LINK_PAGE: {
      // Page p is the slide reached after p page starts, counted from the second slide.
      int16_t target = 0;
      int seen = 0;
      // With page starts at slides 2 and 4, number 1 goes to slide 2 and number 2 to slide 4.
      // Number 0 never enters the loop and goes to slide 0; number 3 runs out of page starts and
      // goes to the last slide.
      for (int16_t i = 1; i < SlideCount() && seen < link.number; ++i)
        if (StartsPage(i)) {
          target = i;
          ++seen;
        }
      if (seen < link.number) target = int16_t(SlideCount() - 1);
      GoToSlide(target);
      return true;
    }
    case LINK_PROGRAM:
      RunProgramLink(link, false);
      return true;
    case LINK_PROGRAM_AND_END:
      RunProgramLink(link, true);
      return true;
    case LINK_MEDIA:
      PlayLinkMedia(link);
      return true;
    case LINK_FIRST:
      FirstSlide();
      return true;
    case LINK_LAST:
      LastSlide();
      return true;
    case LINK_NEXT:
      NextSlide();
      return true;
    case LINK_PREVIOUS:
      PreviousSlide();
      return true;
    case LINK_BACK:
      GoToSlide(m_previous);
      return true;
    case LINK_END:
      // Posted, not sent, so the window closes only after this call has returned and the hotspot
      // list is no longer in use.
      PostMessage(m_hWnd, WM_CLOSE, 0, 0);
      return true;
    case LINK_PAUSE:
      TogglePause();
      return true;
    default:
      return false;
  }
}

bool CShowView::HotspotAt(POINT point) const {
  // The cast is sound because a hit test returns before DoSlideAction reaches any action.
  return const_cast<CShowView*>(this)->DoSlideAction(point, true);
}

bool CShowView::HotspotActionAt(POINT point) {
  return DoSlideAction(point, false);
}

// A program link: never started without the user's yes to the exact command, and not at all
// when program links are turned off; a refusal counts as a failed start.
void CShowView::RunProgramLink(const CHyperlinkRec& link, bool endWhenStarted) {
  const auto& settings = foundation::SharedSettings();
  UINT result = 0;
  if (foundation::ReadSettingsInt(settings, kShowPrefsSection, kProgramLinksKey, 1) != 0) {
    std::string format = foundation::LoadProgramString(MSG_START_PROGRAM, "");
    // Room for the text, the command put into it and the closing null; the size passed on is
    // capped because it has to fit an int16_t.
    std::vector<char> question(format.size() + link.target.size() + 1);
    foundation::FormatText(question.data(), int16_t(std::min<size_t>(question.size(), 0x7FFF)),
                           format.c_str(), link.target.c_str());
    const std::string caption = foundation::LoadProgramString(STR_SHOW_CAPTION, "Velaro");
    if (!format.empty() &&
        MessageBox(m_hWnd, question.data(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES)
      result = WinExec(link.target.c_str(), SW_SHOW);
  }
  // WinExec answers with a value above 31 when the program started. The 0 set at the top stays
  // when links are turned off, the question has no text or the user declines, and those cases end
  // in the same error as a failed start.
  if (result > 31) {
    if (endWhenStarted) PostMessage(m_hWnd, WM_CLOSE, 0, 0);
    return;
  }
  if (m_reportMissing) ShowFileError(STR_SHOW_NOT_FOUND, link.target.c_str());
}

// Opens the link's media and starts it. Video and animation devices are moved into the show's
// lists, which keep them alive after this call; other media is just started.
void CShowView::PlayLinkMedia(const CHyperlinkRec& link) {
  if (!link.media) return;
  Impl& s = *m_impl;
  std::unique_ptr<CMCIDevice> owned;
  CMCIDevice* object = OpenShowMedia(*link.media, m_reportMissing, nullptr, &owned);
  if (!object) return;
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  // A rectangle of the size centred on the hyperlink and moved back inside the show window
  // (less its border) where it would reach past an edge.
  auto placeInside = [&](int w, int h) {
    const int cx = (link.rect.left + link.rect.right) / 2 + m_origin.x;
    const int cy = (link.rect.top + link.rect.bottom) / 2 + m_origin.y;
    int left = cx - w / 2, top = cy - h / 2;
    const int right = m_client.right + 1 - bx, bottom = m_client.bottom + 1 - by;
    // The right and bottom limits come first, the clamp to 0 last, so something larger than the
    // window keeps its top left corner in view. With a limit of 639, a width of 200 centred on 600
    // starts at 500, would end at 700 and is moved to 439.
    if (left + w > right) left = right - w;
    if (top + h > bottom) top = bottom - h;
    left = std::max(left, 0);
    top = std::max(top, 0);
    return RECT{int16_t(left), int16_t(top), int16_t(left + w), int16_t(top + h)};
  };
  if (owned && object->GetMediaType() == kMediaAVI) {
    // The media type was tested just above, which is what makes the cast valid; release hands the
    // device over to video.
    std::unique_ptr<CShowAVIDevice> video(static_cast<CShowAVIDevice*>(owned.release()));
    video->m_started = video->m_showPlaying = 1;
    // The whole caption window stays inside, not only the picture.
    RECT natural = video->GetDisplayRect();
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // A picture of 160 by 120 with borders of 1 and a caption of 20 asks for 162 by 142.
    RECT r = placeInside(natural.right - natural.left + 2 * bx,
                         natural.bottom - natural.top + caption + 2 * by);
    auto window = std::make_unique<CWnd>();
    if (!window->CreateEx(0, AfxRegisterWndClass(0), BareName(link.media->GetFileName()).c_str(),
                          WS_CHILD | WS_CAPTION, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          m_hWnd, 0))
      window.reset();
    // The play window is set before Start, and shown only after it, without being activated. If it
    // could not be made, the video starts without one.
    if (window) video->SetPlayWindow(window->m_hWnd, FALSE);
    video->Start();
    if (window) ShowWindow(window->m_hWnd, SW_SHOWNA);
    s.videos.push_back(ShowVideo{std::move(video), std::move(window)});
    return;
  }
  if (owned && object->GetMediaType() == kMediaAnimation) {
    std::unique_ptr<CShowAnimationDevice> animation(
        static_cast<CShowAnimationDevice*>(owned.release()));
    // The device is closed and opened again so that the new window style is in place when it
    // opens.
    animation->Close();
    animation->SetWindowStyle(0x00C00008);
    animation->Open(nullptr);
    animation->m_started = animation->m_showPlaying = 1;
    const RECT stored = animation->m_itemRect;
    RECT r = placeInside(stored.right - stored.left, stored.bottom - stored.top);
    // The player's window is found by its class and by the file name as its title, then only
    // moved: its size and place in the window order stay.
    if (HWND player = FindWindow("AAPMCIWnd", animation->GetFileName().c_str()))
      SetWindowPos(player, 0, r.left, r.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    animation->Start();
    // Gives the focus back to the show window, so that the keyboard goes on working the show.
    if (m_hWnd) SetFocus(m_hWnd);
    s.animations.push_back(std::move(animation));
    return;
  }
  object->Start();
}

}  // namespace showmedia
