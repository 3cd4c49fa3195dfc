// Slide pictures of a packaged show: every slide and every build step of a slide becomes a
// stored bitmap that the player shows without the drawing engine. The slide is held scaled
// into the player's frame in an off-screen context that lives in the packaging state from
// one script entry to the next, so that a slide's build steps are drawn over its picture
// and its earlier steps; each picture is the copy of the area that changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/metafilesymbol.h"
#include "document/symbol.h"
#include "geometry/bounds.h"
#include "graphics/offscreencontext.h"
#include "platform/classlib/object.h"
#include "win/wintypes.h"

namespace showmedia {

// The picture half of a show's slide record: its bitmap (0 when only the layout was
// computed; the record owns it), where it goes in the frame, its vertical offset, whether it
// is a slide's first picture and whether a dimmed picture follows it. In the show archive the
// record is the image as a packed DIB with its bits packed, then the seven words.
class CSlideRec : public CObject {
  DECLARE_SERIAL(CSlideRec)

 public:
  CSlideRec() = default;
  ~CSlideRec() override;
  CSlideRec(const CSlideRec&) = delete;
  CSlideRec& operator=(const CSlideRec&) = delete;
  void Serialize(CArchive& archive) override;

  HBITMAP bitmap = 0;
  // The image as a packed DIB: what a load read, or what a store writes in place of the
  // bitmap's capture when it is not empty.
  std::vector<uint8_t> image;
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
  int16_t verticalOffset = 0;
  int16_t wholeSlide = 0;
  int16_t hasDimmedPicture = 0;
};
// The same step with its text dimmed.
class CDimTextRec : public CSlideRec {
  DECLARE_SERIAL(CDimTextRec)
};

using SlideRecordList = std::vector<std::unique_ptr<CSlideRec>>;

// What a slide gives its pictures: its size in drawing units, its background rectangle
// (right below left or bottom below top: the whole slide), the element that draws it and
// holds its interior fill, its master, its build entries (each a list of objects drawn in
// order) and the count of its objects.
struct Slide {
  int32_t width = 0;
  int32_t height = 0;
  geometry::BoundsL background = {0, 0, -1, -1};
  const document::CDrawElement* element = nullptr;
  const Slide* master = nullptr;
  std::vector<std::vector<const document::CSymbol*>> builds;
  // How each build entry is drawn, where it is not drawn object by object: the page that
  // holds the entry's objects, or the layer that does within the attributes of its page, so
  // that the objects get the fills and lines they inherit as the editor draws them.
  struct BuildDrawing {
    const document::CDrawElement* element = nullptr;
    const document::CDrawElement* within = nullptr;
  };
  std::vector<BuildDrawing> buildDrawings;
  uint32_t objectCount = 0;
};

// A script entry of the show: its own objects (the step's objects in mode 2), and whether
// the step is also pictured with its text dimmed.
struct ScriptEntry {
  std::vector<const document::CSymbol*> objects;
  int16_t mode = 0;
  int16_t dimming = 0;
  int16_t noDimming = 0;
};

// The packaging loop's state: the base offset the first picture of a slide sets, the slide's
// context, the player's frame in pixels, the picture symbol through which dimmed text is
// drawn, and the show's slides.
struct PackagingState {
  int16_t baseOffset = 0;
  std::unique_ptr<graphics::COffscreenContext> slideContext;
  int16_t frameWidth = 640;
  int16_t frameHeight = 480;
  document::CMetafileSymbol dimming;
  const std::vector<Slide>* slides = nullptr;
};

// The error codes of a record that could not be appended.
enum : uint16_t { SLIDEERR_RECORD = 1052, SLIDEERR_DIMMED = 1043 };
enum : uint16_t { STR_SLIDE_ERROR = 5530, STR_SHOW_TITLE = 5500 };

// An off-screen context of the frame, filled with the background colour (red, green, blue;
// null white), whose view matrix holds the slide scaled to the frame: a landscape slide spans
// the frame's width, a portrait or square one its height, centred along the other axis. Null
// when its bitmap cannot be had or a size is not positive.
std::unique_ptr<graphics::COffscreenContext> CreateSlideContext(
    const graphics::CRenderContext& reference, int32_t frameWidth, int32_t frameHeight,
    int32_t slideWidth, int32_t slideHeight, const uint8_t* background);

// Draws the slide, or its step, into the context and gives a new bitmap of the area (drawing
// units) as it now shows; 0 on failure. Step -1 draws the whole slide; otherwise the step
// list's objects (a text among them through the dimming symbol when there is one) or count
// build entries from the step. With a background colour the slide's background is painted
// first. The caller owns the bitmap.
HBITMAP CaptureSlideArea(graphics::CRenderContext& context, const Slide& slide, int16_t step,
                         int16_t count, const geometry::BoundsL& area, const uint8_t* background,
                         const std::vector<const document::CSymbol*>* stepList,
                         document::CMetafileSymbol* dimming);

// One script entry's pictures: a CSlideRec, and a CDimTextRec after it when the entry asks
// for dimming, appended to the list. With layoutOnly no bitmaps are made. 1 on success.
int16_t RenderSlideStepImages(PackagingState& state, int16_t layoutOnly, int16_t step,
                              int16_t slideIndex, const graphics::CRenderContext& reference,
                              const ScriptEntry& entry, SlideRecordList& records);

}  // namespace showmedia
