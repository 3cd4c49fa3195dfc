// Packaging a show as a standalone program: every slide built into its record list and
// written after a copy of the player template, then the show header and the trailer; or, in
// the estimate mode, the sizes of all that added up without writing anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/rendercontext.h"
#include "showmedia/diskettes.h"
#include "showmedia/showarchive.h"
#include "showmedia/showprefs.h"
#include "showmedia/showupkeep.h"
#include "win/windows.h"

namespace showmedia {

enum : uint16_t {
  STR_SHOW_COMPILER = 5501,
  STR_SCREEN_640 = 943,
  STR_SCREEN_800 = 944,
  STR_SCREEN_1024 = 945,
  STR_SCREEN_OTHER = 947,
  STR_COLOURS_16 = 948,
  STR_COLOURS_256 = 949,
  STR_COLOURS_32K = 950,
  STR_COLOURS_ALL = 951,
  STR_MEGABYTES = 953,
  STR_CREATE_STANDALONE = 954,
  STR_ESTIMATE_TITLE = 955,
};

// The screen a show is built for.
struct ShowScreenFormat {
  uint16_t width = 640;
  uint16_t height = 480;
  int32_t colours = 256;
};

// The display a slide bitmap is estimated for.
struct DisplayDepth {
  int16_t bitsPixel = 8;
  int16_t planes = 1;
  bool palette = false;
  int16_t paletteSize = 0;
};
DisplayDepth ReadDisplayDepth(HDC dc);

// colours x 4 + rows of (width x bits + 31) / 32 x 4 bytes + 60.
uint32_t EstimateBitmapBytes(int32_t width, int32_t height, const DisplayDepth& display);
uint32_t EstimateRecordListSize(const DisplayDepth& display, const CObSequence& records);
uint32_t EstimateScriptInfoSize(const CScriptInfo& header);
// Megabytes with two decimals and "Mb".
std::string FormatEstimate(uint32_t bytes);
// "640 x 480" and the others; "%d x %d" for a size not offered.
std::string FormatScreenSize(uint16_t width, uint16_t height);
// "16", "256", "32K", "16.8M"; empty for another count.
std::string FormatColourCount(int32_t colours);

// The records of one show slide (its steps through the last of a build group): pictures,
// transition, sounds and hyperlinks. Null when nothing can be made.
std::unique_ptr<CScriptRecList> BuildSlideRecords(const CShowDocument& show,
                                                  const CShowSlide& slide,
                                                  const ShowScreenFormat& screen,
                                                  const graphics::CRenderContext& reference,
                                                  const std::vector<int16_t>* renumber);

// The property list of the drawing's multimedia table, which binds the show-level media; null
// when the drawing has none.
document::PropertyList* MultimediaTable(document::CDrawing& drawing);

struct StandaloneBuild {
  const char* path = nullptr;  // null: estimate only
  const CVelaroPrefs* prefs = nullptr;
  int16_t first = 0;  // slide range; last -1 all slides
  int16_t last = -1;
  int16_t media = 0;  // copy the media files
  ShowScreenFormat screen;
  uint32_t* estimate = nullptr;  // the estimate total
  // Between slides; 0 stops (as Cancel).
  int16_t (*progress)(int16_t percent, void* data) = nullptr;
  void* progressData = nullptr;
};
// 1 on success. A failed or cancelled build deletes the target.
int16_t WriteShowArchive(CShowDocument& show, const graphics::CRenderContext& reference,
                         const StandaloneBuild& build);
// The estimate of the whole show with the player template's size; 0 on failure.
// The progress callback, as the build's, is called between slides.
int16_t EstimateStandaloneSize(CShowDocument& show, const graphics::CRenderContext& reference,
                               const ShowScreenFormat& screen, uint32_t& total,
                               int16_t (*progress)(int16_t percent, void* data) = nullptr,
                               void* progressData = nullptr);

}  // namespace showmedia
