// The media a slide plays, as the sorter's Slide Media dialog edits them: the slide's own
// sound (wave, MIDI or a CD track), the background sound that starts on it and plays over
// several pages, and its video or animation. They are read from the slide's packages as one
// set of settings and written back to each chosen slide; every change is one undo step that
// puts the slide's media properties back as they were.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "showmedia/showslides.h"
#include "showmedia/showupkeep.h"

namespace showmedia {

// "&Undo Slide Media" and "&Redo Slide Media".
inline constexpr uint16_t UNDO_SLIDE_MEDIA = 977;

struct SlideSound {
  int16_t type = 0;  // kMediaNone, kMediaMidi, kMediaCDAudio or kMediaWave
  std::string file;  // none for a CD track
  int16_t volume = -1;
  bool loop = false;
  int32_t start = 0;  // milliseconds; a CD track's span on the disc
  int32_t end = 0;
  // The slide's sound: 1 starts it after the transition. A background sound: the pages it
  // plays over.
  int16_t setting = 0;
};

struct SlideMediaSettings {
  SlideSound sound;
  SlideSound background;
  int16_t videoType = 0;  // kMediaNone, kMediaAnimation or kMediaAVI
  std::string videoFile;
  bool fullScreen = false;
};

// What the page slide plays.
SlideMediaSettings ReadSlideMedia(const CShowSlide& slide);
// The settings onto the page slide at the index of the show's list, recorded as one undo step
// (in the active history, when there is one). 0 when the index names no page slide.
int16_t ApplySlideMedia(CShowDocument& show, int16_t page, const SlideMediaSettings& settings);

// "&Undo Hyperlink" and "&Redo Hyperlink".
inline constexpr uint16_t UNDO_SYMBOL_LINK = 979;

// The hyperlink of a symbol as the Hyperlinks dialog edits it: the action (a CHyperlinkRec
// kind, 0 for none) and its target: the page counted from 0 for a go-to link, the command line
// of a program, the media file played.
struct SymbolLink {
  int16_t kind = 0;
  std::string target;
};
// A symbol of a page's layers that can carry a link, and where it lies.
struct LinkSymbol {
  int16_t layer = 0;
  int16_t index = 0;
  const document::CSymbol* symbol = nullptr;
};
// Every symbol of every layer of the page, in order.
std::vector<LinkSymbol> PageLinkSymbols(const document::CPage& page);
SymbolLink ReadSymbolLink(const document::CSymbol& symbol,
                          std::span<const HyperlinkTableEntry> table);
// The symbol's own link (a media link plays the file by its extension's device), recorded as
// one undo step; the slide's hotspots are collected again. 0 when there is no such symbol.
int16_t ApplySymbolLink(CShowDocument& show, int16_t page, int16_t layer, int16_t index,
                        const SymbolLink& link);
// The media device that plays a file, by its extension (0 for none).
int16_t MediaTypeOfFile(const std::string& file);

// The page's video or animation (ids 700, 701 and 703 of the page's own list), or null.
std::unique_ptr<CMCIProps> PageVideoPackage(const document::CPage& page);

// The undo records of slide media travel as transition records (the same history entry, with
// a name of their own): their first word marks them.
bool IsSlideMediaRecord(const uint8_t* data, uint32_t size);
// Slide media and symbol link records alike.
int16_t PutSlideMedia(const uint8_t* data, uint32_t size);
std::vector<uint8_t> EncodeSlideMedia(const CShowDocument& show, int16_t page);

}  // namespace showmedia
