// The media of a running show: the three device channels, background and foreground sounds,
// the slide's videos and animations, volume, mute and pause, and the media's notices.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/format.h"
#include "foundation/units.h"
#include "platform/classlib/winapp.h"
#include "showmedia/showcontainer.h"
#include "ui/showmedia/controlpanel.h"
#include "ui/showmedia/showview.h"
#include "ui/showmedia/showviewstate.h"
#include "win/mmsystem.h"
#include "win/user.h"

namespace showmedia {

namespace {

enum : uint16_t { MSG_OPEN_FAILED = 5505, MSG_OUT_OF_MEMORY = 5507 };
constexpr uint16_t kMediaLocation = 3924;
constexpr DWORD kWaitMillis = 10000;
constexpr DWORD kAnimationStyle = 0x88000008;

// Only an item whose runtime class is exactly T matches. An object of a class derived from T is
// passed over, and a null list gives null. The result points into the list and lasts no longer
// than the list does.
template <typename T>
T* FirstOf(const CScriptRecList* list) {
  if (!list) return nullptr;
  for (const auto& item : list->Items())
    if (item && item->GetRuntimeClass() == T::StaticClass()) return static_cast<T*>(item.get());
  return nullptr;
}

RECT Offset(RECT r, POINT by) {
  OffsetRect(&r, by.x, by.y);
  return r;
}

}  // namespace

// A package of the same class with the same values.
std::unique_ptr<CMCIProps> CopyMediaPackage(const CMCIProps& source) {
  const CRuntimeClass* cls = source.GetRuntimeClass();
  // The package's own runtime class makes the copy, so a derived package keeps its kind. When the
  // class has no factory, or makes something that is not a CMCIProps, a plain CMCIProps takes its
  // place and only gets what CopyPackageValues can put there.
  std::unique_ptr<CObject> made(cls && cls->m_pfnCreateObject ? cls->m_pfnCreateObject() : nullptr);
  std::unique_ptr<CMCIProps> copy;
  if (made && made->IsKindOf(RUNTIME_CLASS(CMCIProps)))
    copy.reset(static_cast<CMCIProps*>(made.release()));
  else
    copy = std::make_unique<CMCIProps>();
  CopyPackageValues(source, *copy);
  return copy;
}

void ShowFileError(uint16_t messageId, const char* text) {
  std::string format = foundation::LoadProgramString(messageId, "");
  if (format.empty()) return;
  std::string shown = format;
  if (text) {
    // Room for the format and the text end to end plus the terminator. The size handed on is
    // capped at 0x7FFF because it travels as an int16_t; a larger one would turn negative.
    std::vector<char> buffer(format.size() + std::strlen(text) + 1);
    foundation::FormatText(buffer.data(), int16_t(std::min<size_t>(buffer.size(), 0x7FFF)),
                           format.c_str(), text);
    shown = buffer.data();
  }
  const std::string caption = foundation::LoadProgramString(STR_SHOW_CAPTION, "Velaro");
  MessageBox(0, shown.c_str(), caption.c_str(), MB_ICONEXCLAMATION);
}

// Volume.

int16_t CShowView::PackageVolume(const CMCIDevice* object) const {
  // The map is keyed by the device's address and filled when OpenShowMedia opens it. A device that
  // was not remembered there counts as 100, so only the master volume scales it.
  auto it = m_impl->packageVolumes.find(object);
  return it == m_impl->packageVolumes.end() ? int16_t(100) : it->second;
}

void CShowView::ApplyVolume(CMCIDevice& object) {
  if (!object.HasVolumeControl()) return;
  const int master = m_prefs ? std::clamp<int>(m_prefs->masterVolume, 0, 100) : 100;
  // A package volume of 80 under a master volume of 50 sets 80 * 50 / 100 = 40. The master is
  // clamped here because SetMasterVolume stores the number it is given unchecked; without
  // preferences it counts as 100.
  object.SetVolume(int16_t(PackageVolume(&object) * master / 100));
}

// Each device is scaled again from its remembered package volume, not from its current one, so
// repeated changes do not add up: 80 goes to 40 at a master of 50 and back to 80 at 100.
void CShowView::SetMasterVolume(int16_t volume) {
  if (m_prefs) m_prefs->masterVolume = volume;
  Impl& s = *m_impl;
  if (s.wave) ApplyVolume(*s.wave);
  if (s.midi) ApplyVolume(*s.midi);
  if (s.cdAudio) ApplyVolume(*s.cdAudio);
  for (auto& v : s.videos) ApplyVolume(*v.device);
  for (auto& a : s.animations) ApplyVolume(*a);
}

// Opening.

CMCIDevice* CShowView::OpenShowMedia(CMCIProps& package, bool report, const char* alias,
                                     std::unique_ptr<CMCIDevice>* owned) {
  // Wave, MIDI and CD sounds play on three devices that Impl keeps, and the result is only
  // borrowed. A video or an animation gets a new device that leaves through owned; a caller that
  // may open one must pass owned, or the device is destroyed on return and the pointer is left
  // hanging.
  Impl& s = *m_impl;
  const int16_t type = package.GetDeviceType();
  if (type != kMediaCDAudio) {
    std::string name = package.GetFileName();
    // The CD has no file, so only the other kinds are looked up. The report flag governs this
    // message alone; a device that fails to open further down is reported either way. The name is
    // then stored in the caller's own package.
    if (name.empty() || !LocateSupportFile(name)) {
      if (report) ShowFileError(STR_SHOW_NOT_FOUND, package.GetFileName().c_str());
      return nullptr;
    }
    package.SetFileName(name);
  }
  // The volume an object adopts at open stands in for a package that leaves it unchanged.
  auto remember = [&](CMCIDevice& object) {
    const int16_t own = package.GetVolume();
    // The entry must be in the map before ApplyVolume runs, because that reads it back through
    // PackageVolume. It also has to follow Open, since a negative package volume means taking the
    // one the device has by then.
    s.packageVolumes[&object] = own >= 0 ? own : object.GetVolume();
    ApplyVolume(object);
  };
  auto failed = [&]() {
    ShowShowError(MSG_OPEN_FAILED, kMediaLocation, kShowWindowModule, m_hWnd, nullptr);
    return nullptr;
  };
  // There is one device per kind of sound, made on first use and used again afterwards. Opening a
  // second wave file therefore closes the first, even when one is the background sound and the
  // other a foreground sound or a key effect.
  if (type == kMediaMidi || type == kMediaWave || type == kMediaCDAudio) {
    CMCIDevice* channel = nullptr;
    if (type == kMediaMidi) {
      if (!s.midi) s.midi = std::make_unique<CMidiDevice>();
      channel = s.midi.get();
    } else if (type == kMediaWave) {
      if (!s.wave) s.wave = std::make_unique<CWaveDevice>();
      channel = s.wave.get();
    } else {
      if (!s.cdAudio) s.cdAudio = std::make_unique<CCDAudioDevice>();
      channel = s.cdAudio.get();
    }
    channel->SetOwner(this);
    channel->SetErrorHandling(FALSE, nullptr, 0);
    if (type == kMediaCDAudio)
      channel->Stop();
    else
      channel->Close();
    ApplyMediaPackage(*channel, package);
    if (channel->Open(type == kMediaCDAudio ? nullptr : alias) != 0) return failed();
    channel->Cue();
    remember(*channel);
    return channel;
  }
  if (type == kMediaAnimation) {
    auto animation = std::make_unique<CShowAnimationDevice>();
    // The rectangle is kept in window coordinates, with the origin of the centred slides added.
    // StartPendingMedia uses its left and top to place the player's window.
    animation->m_itemRect = Offset(package.GetDisplayRectFields(), m_origin);
    ApplyMediaPackage(*animation, package);
    animation->SetOwner(this);
    animation->SetErrorHandling(FALSE, nullptr, 0);
    animation->SetWindowStyle(kAnimationStyle);
    if (animation->Open(alias) != 0) return failed();
    remember(*animation);
    // The plain pointer is taken before the move, which leaves the local owner empty. On a failed
    // open the return above destroys the new device instead.
    CMCIDevice* object = animation.get();
    if (owned) *owned = std::move(animation);
    return object;
  }
  if (type == kMediaAVI) {
    auto video = std::make_unique<CShowAVIDevice>();
    if (package.IsKindOf(RUNTIME_CLASS(CAVIProps))) {
      const auto& avi = static_cast<const CAVIProps&>(package);
      ApplyVideoPackage(*video, avi);
      // A video inside the slide gets its rectangle moved by the origin, with right and bottom one
      // pixel further out: a stored right of 199 with an origin of 20 becomes 220. A full-screen
      // video gets no rectangle.
      if (!avi.GetDisplaySubField(CAVIProps::kFullScreenSubField)) {
        RECT r = Offset(package.GetDisplayRectFields(), m_origin);
        r.right = int16_t(r.right + 1);
        r.bottom = int16_t(r.bottom + 1);
        video->SetDisplayRect(r);
      }
    } else {
      ApplyMediaPackage(*video, package);
    }
    video->SetOwner(this);
    video->SetErrorHandling(FALSE, nullptr, 0);
    video->SetParentWindow(m_hWnd);
    if (video->Open(alias) != 0) return failed();
    remember(*video);
    CMCIDevice* object = video.get();
    if (owned) *owned = std::move(video);
    return object;
  }
  return nullptr;
}

// Waiting for media: messages go on, but navigation waits (key releases other than Escape and
// button presses are dropped). Each empty look is an idle point, so the clock moves.
void CShowView::WaitWhile(const std::function<bool()>& busy) {
  // The wait ends after ten seconds even if the condition still holds. The unsigned subtraction
  // stays right when the tick count wraps round to 0. Handlers run during the wait, so the
  // condition has to read the state afresh on each look.
  const DWORD start = GetTickCount();
  while (busy() && GetTickCount() - start < kWaitMillis) {
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) continue;
    if (m.message == WM_QUIT) {
      // The quit message has been taken off the queue here, so it is posted again for the run
      // loop, which ends the show on it.
      PostQuitMessage(int(m.wParam));
      return;
    }
    if ((m.message == WM_KEYUP && m.wParam != VK_ESCAPE) || m.message == WM_LBUTTONDOWN ||
        m.message == WM_RBUTTONDOWN)
      continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
    // A dispatched message may have destroyed the window, and then there is nothing left to wait
    // for.
    if (!m_hWnd) return;
  }
}

bool CShowView::PlayAndWait(CMCIDevice& object) {
  // Start gives 0 on success, but the device may take a while before it reports that it plays. If
  // it still does not when WaitWhile gives up, it is stopped and counts as not started.
  if (object.Start() != 0) return false;
  WaitWhile([&] { return !object.IsPlaying(); });
  if (!object.IsPlaying()) {
    object.Stop();
    return false;
  }
  return true;
}

// Sounds.

CScriptRecList* CShowView::SlideAtHand(int16_t index) const {
  // Only two slides are in memory: the one shown and the one built ahead. For any other index the
  // answer is null, and the lists stay owned by the view.
  if (index == m_current) return m_loaded.get();
  if (index == m_cacheIndex) return m_cache.get();
  return nullptr;
}

void CShowView::LookAhead(SoundChannel& channel, bool background, int16_t from) {
  // The search goes forward only while slides are in memory, usually the current one and the next,
  // and stops at the first that is not. It does not load slides itself.
  for (int16_t i = from; i >= 0 && i < SlideCount(); ++i) {
    CScriptRecList* list = SlideAtHand(i);
    if (!list) break;
    CMCIProps* found = background ? static_cast<CMCIProps*>(FirstOf<CBKSoundProps>(list))
                                  : static_cast<CMCIProps*>(FirstOf<CFGSoundProps>(list));
    if (!found) continue;
    // The channel needs its own copy, because the slide's list is freed when the show moves on
    // while the sound may still be playing or be opened again.
    channel.props = CopyMediaPackage(*found);
    channel.next = i;
    const int16_t setting = int16_t(std::atoi(channel.props->GetDisplayField().c_str()));
    if (background) {
      // The range ends at the first slide of the page that many pages on.
      const int pages = std::max<int>(1, setting);
      channel.first = i;
      // With pages starting at slides 3, 5 and 8, a sound found on slide 3 for 2 pages counts
      // slide 5 as the first and slide 8 as the second, so it ends before 8 and covers 3 to 7.
      // With too few pages left it lasts to the end of the show. An empty or zero setting counts
      // as one page.
      int16_t end = SlideCount();
      int seen = 0;
      for (int16_t k = int16_t(i + 1); k < SlideCount(); ++k)
        if (StartsPage(k) && ++seen == pages) {
          end = k;
          break;
        }
      channel.end = end;
    } else {
      // Phase 1 starts the sound after the transitions and phase 0 before them;
      // StartForegroundSound compares this with the moment it is called.
      channel.phase = setting == 1 ? 1 : 0;
    }
    // Opening ahead is silent about a missing file. The object then stays null, and the start on
    // the slide itself tries again and may report it.
    channel.object = OpenShowMedia(*channel.props, false, nullptr, nullptr);
    return;
  }
  channel.props.reset();
  channel.object = nullptr;
  channel.next = -1;
}

void CShowView::UpdateBackgroundSound() {
  Impl& s = *m_impl;
  SoundChannel& bk = s.background;
  const int16_t a = m_current;
  // The range is half open: at slide end the sound is already out. Going back before first ends it
  // as well. Dropping the object here frees the channel for the next search.
  if (bk.object && bk.props && (a < bk.first || a >= bk.end)) {
    bk.object->StopWithFade();
    bk.playing = false;
    bk.props.reset();
    bk.object = nullptr;
    bk.first = bk.end = -1;
  }
  // While a background sound plays, no other is looked for, so a package on a later slide within
  // its range does not interrupt it.
  if (bk.next < a && (!bk.object || !bk.playing)) LookAhead(bk, true, a);
  WaitWhile([&] { return bk.playing && bk.object && !bk.object->IsPlaying(); });
  if (a == bk.next && bk.props) {
    if (bk.object && bk.playing) return;
    if (!bk.object) bk.object = OpenShowMedia(*bk.props, m_reportMissing, nullptr, nullptr);
    bk.playing = bk.object && PlayAndWait(*bk.object);
    // No start is pending any more. As -1 is below every slide index, a later call may search
    // again once the sound has stopped.
    bk.next = -1;
  }
}

bool CShowView::StartForegroundSound(bool beforeTransition) {
  Impl& s = *m_impl;
  SoundChannel& fg = s.foreground;
  const int16_t a = m_current;
  const int16_t phase = beforeTransition ? 0 : 1;
  // ShowCurrentSlide calls this before the transitions and, if nothing started, again after them.
  // A sound of the other phase leaves next untouched, so the second call still finds it prepared.
  fg.playing = false;
  if (fg.object) fg.object->Stop();
  if (fg.next < a) LookAhead(fg, false, a);
  if (a != fg.next || !fg.props || fg.phase != phase) return fg.playing;
  if (!fg.object) fg.object = OpenShowMedia(*fg.props, m_reportMissing, nullptr, nullptr);
  if (fg.object) {
    // Before the transitions the call waits until the sound is really heard, so that picture and
    // sound begin together. Afterwards nothing depends on it and starting is enough.
    if (phase == 1)
      fg.playing = fg.object->Start() == 0;
    else
      fg.playing = PlayAndWait(*fg.object);
  }
  fg.next = -1;
  return fg.playing;
}

void CShowView::ClearForegroundLookAhead() {
  // Needed when the show goes back: with next at 6 and a step back to slide 2, the test next < 2
  // would fail and the sound of slide 2 would not be searched for.
  m_impl->foreground.next = -1;
}

bool CShowView::BackgroundFadingToStop() const {
  const SoundChannel& bk = m_impl->background;
  return bk.object && bk.object->IsFadingOutToStop();
}

// Videos and animations.

void CShowView::StopSlideMedia() {
  Impl& s = *m_impl;
  // The volume entries go first, while the device addresses that serve as their keys are still at
  // hand. Clearing the two lists then destroys the devices.
  for (auto& v : s.videos) s.packageVolumes.erase(v.device.get());
  for (auto& a : s.animations) s.packageVolumes.erase(a.get());
  s.videos.clear();
  s.animations.clear();
  s.mediaStarting = false;
}

// The device that carries the background sound goes on playing, even when the foreground sound
// shares it, because the comparison is by device.
void CShowView::StopDeviceMedia() {
  Impl& s = *m_impl;
  for (CMCIDevice* channel :
       {static_cast<CMCIDevice*>(s.midi.get()), static_cast<CMCIDevice*>(s.cdAudio.get()),
        static_cast<CMCIDevice*>(s.wave.get())})
    if (channel && channel != s.background.object && channel->IsPlaying()) channel->Stop();
}

void CShowView::StartSlideVideos() {
  Impl& s = *m_impl;
  m_impl->videoTookScreen = false;
  if (!m_loaded || !(m_prefs && m_prefs->mediaAvailable)) return;
  for (const auto& item : m_loaded->Items()) {
    if (!item || item->GetRuntimeClass() != RUNTIME_CLASS(CAVIProps)) continue;
    char alias[32];
    // The alias joins the slide index and the position in the list, so the second video of slide 4
    // is "4, 1".
    std::snprintf(alias, sizeof alias, "%d, %d", int(m_current), int(s.videos.size()));
    std::unique_ptr<CMCIDevice> owned;
    OpenShowMedia(*static_cast<CAVIProps*>(item.get()), m_reportMissing, alias, &owned);
    if (!owned) break;
    std::unique_ptr<CShowAVIDevice> video(static_cast<CShowAVIDevice*>(owned.release()));
    if (video->IsFullScreen()) {
      // A full-screen video stands alone: those opened before it are closed, while it survives in
      // the local pointer. StopSlideMedia clears mediaStarting, so the flag has to be set again
      // after it.
      StopSlideMedia();
      s.videos.insert(s.videos.begin(), ShowVideo{std::move(video), nullptr});
      s.mediaStarting = true;
      m_impl->videoTookScreen = true;
      return;
    }
    s.videos.push_back(ShowVideo{std::move(video), nullptr});
    s.mediaStarting = true;
  }
}

void CShowView::StartSlideAnimations() {
  Impl& s = *m_impl;
  if (!m_loaded || !(m_prefs && m_prefs->mediaAvailable) || m_impl->videoTookScreen) return;
  for (const auto& item : m_loaded->Items()) {
    if (!item || item->GetRuntimeClass() != RUNTIME_CLASS(CAnimationProps)) continue;
    char alias[32];
    std::snprintf(alias, sizeof alias, "%d, %d", int(m_current), int(s.animations.size()));
    std::unique_ptr<CMCIDevice> owned;
    OpenShowMedia(*static_cast<CAnimationProps*>(item.get()), m_reportMissing, alias, &owned);
    if (!owned) continue;
    s.animations.emplace_back(static_cast<CShowAnimationDevice*>(owned.release()));
    s.mediaStarting = true;
  }
}

bool CShowView::VideoTookScreen() const {
  return m_impl->videoTookScreen;
}

// Plays what StartSlideVideos and StartSlideAnimations have opened. m_started keeps a device from
// being started twice; m_showPlaying holds MediaIdle back until the notice of its end arrives.
void CShowView::StartPendingMedia() {
  Impl& s = *m_impl;
  const bool silent = m_prefs && m_prefs->runSilent;
  for (auto& v : s.videos) {
    if (v.device->m_started) continue;
    if (!v.device->IsFullScreen()) v.device->SetPlayWindow(m_hWnd, FALSE);
    if (silent) v.device->Mute(TRUE);
    v.device->Start();
    v.device->m_started = 1;
    v.device->m_showPlaying = 1;
  }
  for (auto& a : s.animations) {
    if (a->m_started) continue;
    // The player's window is found by its class and by the file name as its title. It is only
    // moved, not resized.
    if (HWND player = FindWindow("AAPMCIWnd", a->GetFileName().c_str()))
      SetWindowPos(player, 0, a->m_itemRect.left, a->m_itemRect.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    if (silent) a->Mute(TRUE);
    a->Start();
    if (m_hWnd) SetFocus(m_hWnd);
    a->m_started = 1;
    a->m_showPlaying = 1;
  }
  s.mediaStarting = false;
  // A slide time of -2 means that the slide lasts as long as its media. If nothing plays, no
  // notice would ever come, so the show moves on here. mediaStarting must be false by now, or
  // MediaIdle could not be true.
  if (m_slideTime == -2 && MediaIdle()) NextSlide();
}

bool CShowView::MediaIdle() const {
  const Impl& s = *m_impl;
  // Media that is opened but not yet started counts as busy. The background sound does not count,
  // since it runs over several pages and would hold up every slide on them.
  if (s.mediaStarting || s.foreground.playing) return false;
  for (const CMCIDevice* channel : {static_cast<const CMCIDevice*>(s.midi.get()),
                                    static_cast<const CMCIDevice*>(s.cdAudio.get()),
                                    static_cast<const CMCIDevice*>(s.wave.get())})
    if (channel && channel != s.background.object && const_cast<CMCIDevice*>(channel)->IsPlaying())
      return false;
  for (const auto& v : s.videos)
    if (v.device->m_showPlaying) return false;
  for (const auto& a : s.animations)
    if (a->m_showPlaying) return false;
  return true;
}

bool CShowView::MediaBusy() const {
  return !MediaIdle();
}

void CShowView::PauseMedia(bool pause) {
  Impl& s = *m_impl;
  std::vector<CMCIDevice*> all;
  for (CMCIDevice* channel :
       {static_cast<CMCIDevice*>(s.midi.get()), static_cast<CMCIDevice*>(s.cdAudio.get()),
        static_cast<CMCIDevice*>(s.wave.get())})
    if (channel) all.push_back(channel);
  for (auto& v : s.videos) all.push_back(v.device.get());
  for (auto& a : s.animations) all.push_back(a.get());
  for (CMCIDevice* object : all) {
    if (pause && object->IsPlaying()) object->Pause();
    if (!pause && object->IsPaused()) object->Resume();
  }
}

void CShowView::PlayKeyEffect(int index) {
  if (!m_keyEffects) return;
  CMCIProps* package = m_keyEffects->Slot(index);
  if (!package || package->GetDeviceType() == kMediaNone) return;
  std::unique_ptr<CMCIDevice> owned;
  CMCIDevice* object = OpenShowMedia(*package, m_reportMissing, nullptr, &owned);
  if (!object) return;
  object->Start();
  Impl& s = *m_impl;
  if (owned && owned->GetMediaType() == kMediaAVI) {
    s.videos.push_back(ShowVideo{
        std::unique_ptr<CShowAVIDevice>(static_cast<CShowAVIDevice*>(owned.release())), nullptr});
    // The device joins the slide's media and goes with it at the next slide. It is already
    // running, so it is marked as started to keep StartPendingMedia from starting it again.
    s.videos.back().device->m_started = s.videos.back().device->m_showPlaying = 1;
  } else if (owned && owned->GetMediaType() == kMediaAnimation) {
    s.animations.emplace_back(static_cast<CShowAnimationDevice*>(owned.release()));
    s.animations.back()->m_started = s.animations.back()->m_showPlaying = 1;
  }
}

void CShowView::StopMidiSequence() {
  if (m_impl->midi) m_impl->midi->Stop();
}

void CShowView::ApplyRunSilent() {
  Impl& s = *m_impl;
  // The sound devices are stopped in both directions, also when silence is switched off. Videos
  // and animations run on and are only muted or unmuted; those not yet started get their muting in
  // StartPendingMedia.
  if (s.cdAudio) s.cdAudio->Stop();
  if (s.midi) s.midi->Stop();
  if (s.wave) s.wave->Stop();
  const BOOL mute = m_prefs && m_prefs->runSilent;
  for (auto& v : s.videos)
    if (v.device->m_started) v.device->Mute(mute);
  for (auto& a : s.animations)
    if (a->m_started) a->Mute(mute);
}

// Notices.

void CShowView::ReopenChannel(SoundChannel& channel) {
  if (channel.props) channel.object = OpenShowMedia(*channel.props, false, nullptr, nullptr);
}

void CShowView::OnMciNotify(UINT flags, CMCIDevice* object) {
  if (m_closing || !object) return;
  Impl& s = *m_impl;
  SoundChannel& fg = s.foreground;
  SoundChannel& bk = s.background;
  const bool fromForeground = object == fg.object;
  const bool fromBackground = object == bk.object;
  if (fromForeground) fg.playing = false;
  if (fromBackground) bk.playing = false;
  bool advanced = false;
  auto video = std::find_if(s.videos.begin(), s.videos.end(),
                            [&](const ShowVideo& v) { return v.device.get() == object; });
  auto animation = std::find_if(s.animations.begin(), s.animations.end(),
                                [&](const auto& a) { return a.get() == object; });
  if (flags == MCI_NOTIFY_SUCCESSFUL || flags == MCI_NOTIFY_ABORTED) {
    if (video != s.videos.end()) {
      // Makes WindowProc select the show's palette again and repaint the window.
      PostMessage(m_hWnd, WM_SHOWPALETTE, 0, 0);
      video->device->m_showPlaying = 0;
      if (video->device->IsFullScreen()) {
        // NextSlide may destroy all videos through StopSlideMedia, so the iterator must not be
        // used after it. The advanced flag keeps the last line from skipping a second slide.
        NextSlide();
        advanced = true;
      } else if (flags == MCI_NOTIFY_SUCCESSFUL && video->window) {
        video->device->Close();
        video->window.reset();
      }
    } else if (animation != s.animations.end()) {
      (*animation)->m_showPlaying = 0;
      if (flags == MCI_NOTIFY_SUCCESSFUL && (*animation)->GetPlayWindow()) (*animation)->Close();
    } else if (flags == MCI_NOTIFY_SUCCESSFUL) {
      if (fromForeground) {
        // The channel is free now, so the sound of a following slide is opened early if that slide
        // is already in memory.
        LookAhead(fg, false, int16_t(m_current + 1));
      } else if (fromBackground && !object->IsPlaying()) {
        LookAhead(bk, true, int16_t(m_current + 1));
      } else {
        // Something else, such as a key effect, has used the device of this kind. A sound prepared
        // on it was displaced and is opened again.
        if (fg.props && fg.props->GetDeviceType() == object->GetMediaType()) ReopenChannel(fg);
        if (bk.props && bk.props->GetDeviceType() == object->GetMediaType()) ReopenChannel(bk);
      }
    }
  }
  if (!fromBackground && !advanced && m_slideTime == -2 && MediaIdle()) NextSlide();
}

}  // namespace showmedia
