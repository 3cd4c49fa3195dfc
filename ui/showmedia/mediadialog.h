// The Slide Media dialog of the slide sorter: the sound a slide plays (a wave or MIDI file, or
// a track of the audio CD), the background sound that starts on it and plays over several
// pages, and its video or animation. It opens with what the first marked slide plays; OK gives
// every marked slide those settings, in one undo group.
#pragma once

#include <cstdint>

#include "showmedia/slidemedia.h"
#include "win/windows.h"

namespace showmedia {

inline constexpr uint16_t kSlideMediaTemplate = 246;
enum : uint16_t {
  MEDIA_SOUND_TYPE = 301,
  MEDIA_SOUND_FILE = 302,
  MEDIA_SOUND_TRACK = 303,
  MEDIA_SOUND_VOLUME = 304,
  MEDIA_SOUND_LOOP = 305,
  MEDIA_SOUND_AFTER = 307,
  MEDIA_BACK_TYPE = 321,
  MEDIA_BACK_FILE = 322,
  MEDIA_BACK_TRACK = 323,
  MEDIA_BACK_VOLUME = 324,
  MEDIA_BACK_LOOP = 325,
  MEDIA_BACK_PAGES = 326,
  MEDIA_VIDEO_TYPE = 341,
  MEDIA_VIDEO_FILE = 342,
  MEDIA_VIDEO_FULL = 343,
};
enum : uint16_t {
  STR_MEDIA_NONE = 986,  // "None", "Wave", "MIDI", "CD Audio", "Video", "Animation"
  STR_MEDIA_NO_TRACK = 992,
  STR_MEDIA_BAD_VOLUME = 993,
};

class CSlideMediaDialog {
 public:
  explicit CSlideMediaDialog(const SlideMediaSettings& settings) : m_settings(settings) {}
  // IDOK or IDCANCEL; -1 when the dialog cannot be made.
  int Run(HWND owner);
  const SlideMediaSettings& Settings() const { return m_settings; }

 private:
  static BOOL CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInit(HWND dialog);
  void EnableFields();
  // false (a message shown, the field focused) when a field does not hold a value it can.
  bool Take();

  SlideMediaSettings m_settings;
  HWND m_dialog = 0;
  bool m_ended = false;
};

inline constexpr uint16_t kHyperlinkTemplate = 248;
enum : uint16_t { LINK_SYMBOLS = 401, LINK_ACTION = 402, LINK_TARGET = 403 };
enum : uint16_t {
  STR_LINK_KIND_FIRST = 1100,  // + the kind: "None", "Go to Page", ...
  STR_LINK_BAD_PAGE = 1115,
  STR_LINK_NO_PROGRAM = 1116,
  STR_LINK_NO_MEDIA = 1117,
  STR_LINK_SYMBOL = 1118,
  STR_LINK_NO_SYMBOLS = 1119,
};

// The Hyperlinks dialog over the symbols of one page: a symbol chosen in the list shows its
// link; OK checks every link and keeps them.
class CHyperlinkDialog {
 public:
  struct Entry {
    LinkSymbol where;
    SymbolLink link;  // a go-to link's target counted from 0
    std::string label;
    bool changed = false;
  };
  CHyperlinkDialog(std::vector<Entry> entries, int16_t pageCount)
      : m_entries(std::move(entries)), m_pageCount(pageCount) {}
  int Run(HWND owner);
  const std::vector<Entry>& Entries() const { return m_entries; }

 private:
  static BOOL CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInit(HWND dialog);
  void ShowEntry(int index);
  void TakeEntry();
  // false (the entry chosen, a message shown) when a link cannot work.
  bool Check();

  std::vector<Entry> m_entries;
  int16_t m_pageCount;
  int m_current = -1;
  HWND m_dialog = 0;
  bool m_ended = false;
  bool m_showing = false;
};

// The Links... command: the dialog over the symbols of the first marked slide; 1 when links
// changed (one undo group).
int16_t EditSymbolLinks(CShowDocument& show, HWND owner);

// The Media... command: the dialog over the marked slides of the show; 1 when they changed.
int16_t EditSlideMedia(CShowDocument& show, HWND owner);

// The span of a track (1-based) of the audio CD in milliseconds; false when there is none.
bool CdTrackSpan(int16_t track, int32_t& start, int32_t& end);
// The track a span starts, 0 when none does.
int16_t CdTrackAt(int32_t start);

}  // namespace showmedia
