// The full-screen show window: one at a time, it shows the slides of a show in order, with
// their transitions, reacts to keys, clicks and the pen, builds the next slide ahead in idle
// time (and cues when it is ready), and hosts the F1 control panel. RunShow creates its
// window, runs a private message loop until the show ends and tears everything down.
//
// The slides come from a slide loader that the caller supplies (the editor renders them from
// the open drawing, the player reads them from its own executable); the slide table names them
// in play order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classlib/wnd.h"
#include "showmedia/showarchive.h"
#include "showmedia/showprefs.h"
#include "showmedia/transitionset.h"
#include "win/windows.h"

namespace showmedia {

// A new list of the slide's records (the show owns it), or null when the slide cannot be had.
using SlideLoader = std::function<std::unique_ptr<CScriptRecList>(int16_t index)>;

// How ShowCurrentSlide shows a slide: per record with its transitions; composed with the
// slide's build history in one plain copy; a jump (normal on a page start, else composed);
// a repaint of a rectangle.
enum ShowMode : int16_t { SHOW_NORMAL = 0, SHOW_COMPOSE = 1, SHOW_JUMP = 2, SHOW_REPAINT = 3 };

// Commands the show window takes as WM_COMMAND (the control panel sends them).
enum : uint16_t {
  SHOWCMD_CLOSE_PANEL = 1000,
  SHOWCMD_STOP_MIDI = 1001,
  SHOWCMD_APPLY_SILENT = 1002,
  SHOWCMD_PAUSE = 1003,
  SHOWCMD_REDISPLAY = 1004,
  SHOWCMD_END = 1006,
  SHOWCMD_VOLUME = 1008,
  SHOWCMD_STOP_TIMER = 1009,
};

// Selects and realises the show palette in the window's DC and repaints.
inline constexpr UINT WM_SHOWPALETTE = 0x464;

// Resources of the show.
enum : uint16_t {
  IDI_SHOW_WINDOW = 3000,
  IDI_SHOW_CUE = 3009,
  IDC_SHOW_HOTSPOT = 1508,
};

// Shows the message of the id with the text in its %s (without text as it stands) in a box
// titled "Velaro".
void ShowFileError(uint16_t messageId, const char* text);

// Hyperlinks that start programs ask first and can be turned off ([VelaroPreferences]
// ProgramLinks=0).
inline constexpr const char* kProgramLinksKey = "ProgramLinks";

// The module number of the show window's error codes.
inline constexpr uint16_t kShowWindowModule = 11;
// The slide timer (window timer id).
inline constexpr UINT kSlideTimerId = 1;
// The cue: the bottom-right pixels of the client area whose background is kept.
inline constexpr int kCueWidth = 12;
inline constexpr int kCueHeight = 11;
// Idle polls before the next slide is built.
inline constexpr int kPrebuildIdlePolls = 1001;

class CMCIDevice;
struct SoundChannel;
class CHyperlinkRec;

class CShowView : public CWnd {
 public:
  // The report flag makes missing media files and failed program starts reported.
  CShowView(SlideLoader loader, bool reportMissingFiles);
  ~CShowView() override;

  // The show window that lives, null when none.
  static CShowView* Current();

  // The slide table, in play order. An entry may be null (it loads nothing).
  void AddSlideEntry(std::unique_ptr<CSlideInfo> entry);
  int16_t SlideCount() const { return int16_t(m_slides.size()); }
  CSlideInfo* SlideEntry(int16_t index) const;
  // The index of the first entry of the slide's page (its slide number; -1 reads as 0).
  int16_t BuildGroupStart(int16_t index) const;
  // Whether the slide starts a page (its slide number is its own index).
  bool StartsPage(int16_t index) const;

  // Navigation; each does nothing while paused (SetCurrentSlide aside).
  // Clamped; false when the index stays the same.
  bool SetCurrentSlide(int16_t index);
  void NextSlide();
  void PreviousSlide();
  void FirstSlide();
  void LastSlide();
  void GoToSlide(int16_t index);
  // Shows the current slide (mode ShowMode); the rectangle is for SHOW_REPAINT.
  void ShowCurrentSlide(int16_t mode, bool load, bool dim, const RECT* rect = nullptr);
  void TogglePause();
  // Idle work: the next slide into the one-slide cache.
  void PrebuildNextSlide();

  int16_t CurrentSlide() const { return m_current; }
  int16_t PreviousShownSlide() const { return m_previous; }
  bool IsPaused() const { return m_paused; }
  bool IsClosing() const { return m_closing; }
  // The index the cache holds, -1 when it is empty.
  int16_t CachedSlide() const { return m_cacheIndex; }
  // Media: opens a package (the file found as support files are, its path written back) and
  // gives the object, null when nothing opened. Sounds use the show's three channels; a
  // video or an animation is a new object, handed over in owned.
  CMCIDevice* OpenShowMedia(CMCIProps& package, bool report, const char* alias,
                            std::unique_ptr<CMCIDevice>* owned);
  // Whether no medium keeps the show busy.
  bool MediaIdle() const;
  // Hotspots: appends the loaded slide's hyperlinks and embedded objects; performs the action
  // at a point of the window (hit test only: whether a hyperlink is there). True when a
  // hotspot took the point.
  void BuildHotspotList();
  bool DoSlideAction(POINT point, bool hitTestOnly);
  size_t HotspotCount() const;
  // Whether the show realised its colour-cube palette (a 256-colour display).
  bool HasShowPalette() const;
  // The cursors of the run: the pointer (cursor PointerId) and the hotspot hand (1508).
  HCURSOR PointerCursor() const;
  HCURSOR HotspotCursor() const;

  // Seconds to the automatic advance; -1 manual, -2 when the slide's media end.
  int16_t SlideTime() const { return m_slideTime; }
  bool SlideTimerRunning() const { return m_slideTimerRunning; }
  bool ReportMissingFiles() const { return m_reportMissing; }
  // The show's own copy of the preferences (null before RunShow).
  CVelaroPrefs* Prefs() const { return m_prefs.get(); }
  CEffectArray* KeyEffects() const { return m_keyEffects; }
  // Where the slide stands inside the window.
  POINT SlideOrigin() const { return m_origin; }
  void SetSlideOrigin(POINT origin) { m_origin = origin; }
  const RECT& ClientRect() const { return m_client; }
  const RECT& CueRect() const { return m_cueRect; }
  // The loaded slide's records (null when none).
  CScriptRecList* LoadedSlide() const { return m_loaded.get(); }
  // The control panel window, 0 when it is closed.
  HWND ControlPanel() const { return m_panel; }
  void SetControlPanel(HWND panel) { m_panel = panel; }
  // The panel's end button: no further advance, closing, and the end command posted.
  void RequestEnd();
  // The cue drawn when the next slide is ready and VisibleCue is set, else erased.
  void RefreshCue() { UpdateCue(); }
  // The next slide may be built again (the preferences changed).
  void AllowPrebuild() { m_prebuildFinished = false; }
  // The pointer cursor becomes the one of PointerId (or none) and is set.
  void ReloadPointerCursor();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend int16_t RunShow(int16_t startSlide, const CVelaroPrefs& prefs, CEffectArray* keyEffects,
                         const char* title, bool paletteDevice, const RECT* rect, CShowView& view);
  struct Impl;

  bool NavigationBlocked() const;
  void StopSlideTimer();
  void SetShowCursor(HCURSOR cursor);
  void ApplyShowCursor();
  void SetPointerCursor(HCURSOR cursor);
  bool CueAllowed() const;
  bool NextSlideReady() const;
  void DrawCue();
  void EraseCue();
  void UpdateCue();
  std::unique_ptr<CScriptRecList> LoadSlideObjects(int16_t index);
  bool DisplaySlide(int16_t mode, bool load, const RECT* rect);
  bool EndsTransitions(const MSG& message) const;
  void RunTransitions();
  bool SlideFailed(uint16_t messageId, uint16_t location);
  void PlaceRecordOnPage(const RECT& rect, bool secondBlackout);
  void SaveCueBackground(HBITMAP bitmap, const RECT& rect);
  int16_t RecordTime(const CScriptRecList& list, const CSlideRec* first) const;
  void EndShow();
  void OnKey(WPARAM key);
  void OnLeftUp(WPARAM flags, POINT point);
  void OnRightUp(WPARAM flags);
  void OnMouseMove(WPARAM flags, POINT point);
  void OnSlideTimer();

  // Media and hotspots of the slides.
  void ClearForegroundLookAhead();
  bool BackgroundFadingToStop() const;
  void StopSlideMedia();
  void StopDeviceMedia();
  void UpdateBackgroundSound();
  bool StartForegroundSound(bool beforeTransition);
  void StartSlideVideos();
  void StartSlideAnimations();
  void StartPendingMedia();
  bool VideoTookScreen() const;
  bool MediaBusy() const;
  void PauseMedia(bool pause);
  void PlayKeyEffect(int index);
  void StopMidiSequence();
  void ApplyRunSilent();
  void SetMasterVolume(int16_t volume);
  void ClearHotspots();
  void AppendHotspots(const CScriptRecList& list);
  bool HotspotAt(POINT point) const;
  bool HotspotActionAt(POINT point);
  void OnMciNotify(UINT flags, CMCIDevice* object);
  int16_t PackageVolume(const CMCIDevice* object) const;
  void ApplyVolume(CMCIDevice& object);
  bool PlayAndWait(CMCIDevice& object);
  void WaitWhile(const std::function<bool()>& busy);
  void LookAhead(SoundChannel& channel, bool background, int16_t from);
  void ReopenChannel(SoundChannel& channel);
  void PlayLinkMedia(const CHyperlinkRec& link);
  void RunProgramLink(const CHyperlinkRec& link, bool endWhenStarted);
  CScriptRecList* SlideAtHand(int16_t index) const;

  SlideLoader m_loader;
  bool m_reportMissing;
  std::vector<std::unique_ptr<CSlideInfo>> m_slides;
  int16_t m_current = 0;
  int16_t m_previous = 0;
  std::unique_ptr<CScriptRecList> m_loaded;
  std::unique_ptr<CScriptRecList> m_cache;
  int16_t m_cacheIndex = -1;
  int16_t m_slideTime = -1;
  bool m_slideTimerRunning = false;
  std::unique_ptr<CVelaroPrefs> m_prefs;
  CEffectArray* m_keyEffects = nullptr;
  POINT m_origin{0, 0};
  // The slides' size as the window first came (its size less the origin's margins).
  SIZE m_slideExtent{0, 0};
  RECT m_client{0, 0, 0, 0};
  RECT m_cueRect{0, 0, 0, 0};
  HWND m_panel = 0;
  bool m_firstPaint = true;
  bool m_closing = false;
  bool m_prebuildFinished = false;
  bool m_paused = false;
  std::unique_ptr<Impl> m_impl;
};

// Runs the show in the constructed view from the start slide (clamped) with a copy of the
// preferences and the key effects (F2..F12; may be null). A null rectangle is the whole
// screen under the title; with one the window has a caption. The palette flag selects the
// colour-cube palette (a 256-colour display). Nonzero when the show ran.
int16_t RunShow(int16_t startSlide, const CVelaroPrefs& prefs, CEffectArray* keyEffects,
                const char* title, bool paletteDevice, const RECT* rect, CShowView& view);

}  // namespace showmedia
