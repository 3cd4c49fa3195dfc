// The state of a running show that only the show window's own files see.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/classlib/wnd.h"
#include "showmedia/proppak.h"
#include "showmedia/showarchive.h"
#include "showmedia/showoleitem.h"
#include "showmedia/sounddevices.h"
#include "showmedia/transitionset.h"
#include "showmedia/videodevices.h"
#include "ui/showmedia/showview.h"
#include "win/windows.h"

namespace showmedia {

// A package of the same class with the same values.
std::unique_ptr<CMCIProps> CopyMediaPackage(const CMCIProps& source);

// A video of the slide, with the caption window a hyperlink gave it.
struct ShowVideo {
  std::unique_ptr<CShowAVIDevice> device;
  std::unique_ptr<CWnd> window;
};

// A sound that plays over slides: its package, the channel object it opened, the slides it
// spans (background: first, end exclusive), the next slide known to start one (-1 none), the
// phase it starts in (foreground: 0 before the transition, 1 after) and whether it plays.
struct SoundChannel {
  std::unique_ptr<CMCIProps> props;
  CMCIDevice* object = nullptr;
  int16_t first = -1;
  int16_t end = -1;
  int16_t next = -1;
  int16_t phase = 0;
  bool playing = false;
};

// A clickable area of a slide shown since the last page start: a copy of a hyperlink, or an
// embedded object with its place on the slide.
struct Hotspot {
  std::unique_ptr<CHyperlinkRec> link;
  std::unique_ptr<CShowOleItem> item;
  RECT rect{};
};

struct CShowView::Impl {
  TransitionSet transitions;
  HDC clientDC = 0;
  HPALETTE palette = 0;
  HPALETTE previousPalette = 0;
  HDC cueDC = 0;
  HBITMAP cueBitmap = 0;
  HGDIOBJ cueOld = 0;
  HBITMAP composed = 0;
  HICON cueIcon = 0;
  HICON windowIcon = 0;
  HCURSOR pointerCursor = 0;
  HCURSOR hotspotCursor = 0;
  HCURSOR cursorBefore = 0;
  HCURSOR cursorSet = 0;
  bool cursorKnown = false;
  HWND captureBefore = 0;
  POINT penPoint{0, 0};
  int penMoves = 0;
  bool ignoreRelease = false;
  bool ignoreLeftRelease = false;
  int idle = 0;
  RECT pageRect{0, 0, 0, 0};
  bool pageRectSet = false;
  bool ranTransitions = false;

  // Media: the three device channels, the slide's videos and animations, the two sound
  // channels, and whether media of the slide are opened but not yet started.
  std::unique_ptr<CMidiDevice> midi;
  std::unique_ptr<CCDAudioDevice> cdAudio;
  std::unique_ptr<CWaveDevice> wave;
  std::vector<ShowVideo> videos;
  std::vector<std::unique_ptr<CShowAnimationDevice>> animations;
  SoundChannel background;
  SoundChannel foreground;
  bool mediaStarting = false;
  bool videoTookScreen = false;
  // The volume each object's package gave it (or the one it had when the package left it).
  std::map<const CMCIDevice*, int16_t> packageVolumes;

  // Hotspots since the last page start, in slide order.
  std::vector<Hotspot> hotspots;
};

}  // namespace showmedia
