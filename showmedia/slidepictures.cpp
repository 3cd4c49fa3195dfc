/*
 * Turns a script entry of a show into stored bitmaps with their place in the frame. For a slide's
 * first picture, RenderSlideStepImages makes an off-screen context through CreateSlideContext and
 * keeps it in the packaging state; later steps draw into that same context, so the first picture
 * has to be rendered before them. It measures the area a step's objects cover, has
 * CaptureSlideArea draw them and copy the area out, and appends the record, with a dimmed one
 * behind it when asked. A failure gives 0 or null, and a failed append also shows a message box.
 */
#include "showmedia/slidepictures.h"

#include <cmath>
#include <string>

#include "document/elementattributes.h"
#include "document/page.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "geometry/matrix.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"
#include "win/user.h"

namespace showmedia {

namespace {

constexpr uint8_t kBlack[3] = {0, 0, 0};
constexpr DWORD kSourceCopy = 0x00CC0020;

graphics::CSolidFill SolidOf(const uint8_t* rgb) {
  const uint8_t white[3] = {255, 255, 255};
  const uint8_t* c = rgb ? rgb : white;
  return graphics::CSolidFill(graphics::MakeRgbColor(c[0], c[1], c[2]),
                              graphics::FILLRULE_ALTERNATE);
}

// The interior fill a slide's background is painted with: its own, else its master's, else
// white; an invisible one counts as none.
const graphics::CInteriorFill* BackgroundFill(const Slide& slide) {
  auto usable = [](const Slide* s) -> const graphics::CInteriorFill* {
    if (!s || !s->element) return nullptr;
    const graphics::CInteriorFill* fill = s->element->GetAttr3();
    return fill && fill->Kind() != graphics::FILLKIND_NONE ? fill : nullptr;
  };
  if (const graphics::CInteriorFill* own = usable(&slide)) return own;
  if (const graphics::CInteriorFill* master = usable(slide.master)) return master;
  return graphics::StockWhiteFill();
}

void DrawObject(graphics::CRenderContext& context, const document::CSymbol* object) {
  if (object) (void)object->Enumerate(context, 0);
}

// A build entry: through its element when it has one, else object by object.
void DrawBuildEntry(graphics::CRenderContext& context, const Slide& slide, size_t index) {
  // An entry without a matching BuildDrawing gets an empty one and is drawn object by object. The
  // index into builds is not checked here: the loop in CaptureSlideArea keeps it below the list's
  // size.
  const Slide::BuildDrawing drawing =
      index < slide.buildDrawings.size() ? slide.buildDrawings[index] : Slide::BuildDrawing{};
  if (drawing.element && drawing.within) {
    const auto* within = dynamic_cast<const document::CAttrElement*>(drawing.within);
    if (within) {
      // The scope has to stay alive while the layer is enumerated, as it puts the page's
      // attributes in force for the objects that inherit them.
      document::CElementAttributeScope attributes(context, 0, within->AttributeWord(), *within);
      (void)drawing.element->Enumerate(context, attributes.ContentFlags());
      return;
    }
  }
  if (drawing.element) {
    (void)drawing.element->Enumerate(context, 0);
    return;
  }
  for (const document::CSymbol* object : slide.builds[index]) DrawObject(context, object);
}

void ShowSlideError(uint16_t code) {
  char text[256];
  const std::string message =
      foundation::LoadProgramString(STR_SLIDE_ERROR, "Unable to create slide");
  const uint16_t subCode = 4;
  // FormatText is given the address of each number, not its value. With the default text and code
  // 1052 the box reads "Unable to create slide (4:1052)".
  foundation::FormatText(text, int16_t(sizeof(text)), "%s (%u:%u)", message.c_str(), &subCode,
                         &code);
  const std::string title = foundation::LoadProgramString(STR_SHOW_TITLE, "Velaro");
  MessageBox(0, text, title.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The record is moved into the list, so a caller must have read or copied what it needs from it
// before the call.
bool Append(SlideRecordList& records, std::unique_ptr<CSlideRec>& record, uint16_t code) {
  if (foundation::TryAppend(records, std::move(record))) return true;
  ShowSlideError(code);
  return false;
}

}  // namespace

CSlideRec::~CSlideRec() {
  // Zero means that only the layout was computed, and there is nothing to delete.
  if (bitmap) DeleteObject(bitmap);
}

std::unique_ptr<graphics::COffscreenContext> CreateSlideContext(
    const graphics::CRenderContext& reference, int32_t frameWidth, int32_t frameHeight,
    int32_t slideWidth, int32_t slideHeight, const uint8_t* background) {
  // Sizes of zero or less are refused before they become divisors in the scale below.
  if (frameWidth <= 0 || frameHeight <= 0 || slideWidth <= 0 || slideHeight <= 0) return nullptr;
  auto context = foundation::TryNew<graphics::COffscreenContext>();
  if (!context || !context->InitOffscreen(reference, frameWidth, frameHeight)) return nullptr;
  // The frame in its background colour, in pixels while the matrices are still the identity.
  (void)context->SetLineFill(graphics::StockInvisibleLine(), true);
  const graphics::CSolidFill fill = SolidOf(background);
  (void)context->FillRectangle({0, 0, frameWidth, frameHeight}, &fill);
  (void)context->SetUnitsPerInch(25400, false);
  // The frame's pixels, taken back through the view-to-device matrix, give its size in view units;
  // the scale and the centring are worked out in those.
  geometry::BoundsL frame = {0, 0, frameWidth, frameHeight};
  geometry::TransformRectInverse(frame, context->Transform().ViewToDevice());
  const double w = double(frame.right) - frame.left;
  const double h = double(frame.bottom) - frame.top;
  const double sw = slideWidth;
  const double sh = slideHeight;
  double sx = 0, sy = 0, dx = 0, dy = 0;
  // Only the slide's orientation chooses: landscape spans the width, else the height.
  if (sh < sw) {
    // In a frame of 640 by 480 view units, a slide of 1000 by 500 gets sx 0.64; its height becomes
    // 320, sy is 0.64 again, and dy is (480 - 320) / 2 = 80.
    sx = w / sw;
    const double w2 = std::trunc(sh / sw * w);
    sy = w2 / sh;
    dy = double(int64_t(h - w2) / 2);
  } else {
    // A slide of 500 by 1000 in the same frame gets sy 0.48, a width of 240, sx 0.48 and dx (640 -
    // 240) / 2 = 200. A square slide comes here too.
    sy = h / sh;
    const double w2 = std::trunc(sw / sh * h);
    sx = w2 / sw;
    dx = double(int64_t(w - w2) / 2);
  }
  const geometry::AffineMatrix view = {sx, 0, 0, sy, dx, dy};
  context->SetWorldToView(view);
  return context;
}

HBITMAP CaptureSlideArea(graphics::CRenderContext& context, const Slide& slide, int16_t step,
                         int16_t count, const geometry::BoundsL& area, const uint8_t* background,
                         const std::vector<const document::CSymbol*>* stepList,
                         document::CMetafileSymbol* dimming) {
  // Only a call with a background colour clears the context. With null nothing is wiped, and the
  // step is laid over what earlier calls left there.
  if (background) {
    (void)context.SetLineFill(graphics::StockInvisibleLine(), true);
    const graphics::CSolidFill fill = SolidOf(background);
    (void)context.FillRectangle({0, 0, slide.width, slide.height}, &fill);
    // An inverted rectangle, such as the default 0, 0, -1, -1, stands for the whole slide.
    geometry::BoundsL rect = slide.background;
    if (rect.right < rect.left || rect.bottom < rect.top) rect = {0, 0, slide.width, slide.height};
    (void)context.SetLineFill(graphics::StockInvisibleLine(), true);
    (void)context.FillRectangle(rect, BackgroundFill(slide));
  }
  if (slide.master && slide.master->objectCount && slide.master->element)
    (void)slide.master->element->Enumerate(context, 0);
  if (slide.objectCount) {
    // A negative step draws the whole element at once. Otherwise a step list, when given, goes
    // before the build entries, and count is not used.
    if (step < 0) {
      if (slide.element) (void)slide.element->Enumerate(context, 0);
    } else if (stepList) {
      for (size_t i = 0; i < stepList->size(); ++i) {
        const document::CSymbol* object = (*stepList)[i];
        if (i == 0 && dimming && object &&
            document::GetSymbolType(object) == document::SYMTYPE_TEXT) {
          // The text is drawn through the dimming picture's attributes.
          document::SharedList<document::CSymbol>& children = dimming->EditChildren();
          // The text is only lent to the dimming symbol: it is put among its children, drawn and
          // taken out again, so that the next dimmed step does not draw it once more. This is done
          // for the first object of the list alone.
          auto node = children.InsertSharedInList(nullptr, object);
          if (node) {
            (void)dimming->Enumerate(context, 0);
            children.RemoveAt(node);
          }
          continue;
        }
        DrawObject(context, object);
      }
    } else {
      // The sum is taken in 32 bits, and the end of the list stops the loop when count reaches
      // past the last build entry.
      for (int32_t i = step; i < int32_t(step) + count && size_t(i) < slide.builds.size(); ++i)
        DrawBuildEntry(context, slide, size_t(i));
    }
  }
  geometry::PointL corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
  context.Transform().ObjectToDevicePoints(corners, 2);
  // The far corner of a later step counts as its last pixel, so one is added: from x 100 to 199
  // the copy is 100 wide. RenderSlideStepImages widens its record by the same rule; the two must
  // stay alike, or the recorded size no longer fits the bitmap.
  if (step > 0) {
    ++corners[1].x;
    ++corners[1].y;
  }
  const int32_t width = corners[1].x - corners[0].x;
  const int32_t height = corners[1].y - corners[0].y;
  graphics::COffscreenContext capture;
  if (!capture.InitOffscreen(context, width, height)) return 0;
  // With the identity matrix the target rectangle of the copy counts in pixels from the capture's
  // own corner.
  capture.SetViewToDevice(geometry::kIdentityMatrix);
  (void)capture.CopyFromContext({0, 0, width, height}, context, corners[0], kSourceCopy);
  // The bitmap is taken out before the context is destroyed; from here on it is the caller's to
  // delete.
  const HBITMAP bitmap = capture.ResizeOffscreen(false);
  capture.DestroyOffscreen();
  return bitmap;
}

int16_t RenderSlideStepImages(PackagingState& state, int16_t layoutOnly, int16_t step,
                              int16_t slideIndex, const graphics::CRenderContext& reference,
                              const ScriptEntry& entry, SlideRecordList& records) {
  auto record = foundation::TryNew<CSlideRec>();
  const Slide* slide = state.slides && slideIndex >= 0 && size_t(slideIndex) < state.slides->size()
                           ? &(*state.slides)[size_t(slideIndex)]
                           : nullptr;
  if (!record || !slide) return 0;
  geometry::BoundsL area = {0, 0, slide->width, slide->height};
  // Step -1, a whole page, and step 0, the first of a group, begin a new slide. The old context is
  // released before the new one is made, so the two are not held at once.
  if (step < 1) {
    record->wholeSlide = 1;
    state.slideContext.reset();
    state.slideContext = CreateSlideContext(reference, state.frameWidth, state.frameHeight,
                                            slide->width, slide->height, kBlack);
  }
  graphics::COffscreenContext* context = state.slideContext.get();
  // A later step also ends here when no first picture has left a context in the state.
  if (!context) return 0;
  const std::vector<const document::CSymbol*>* objects = nullptr;
  // A later step covers the union of its objects' bounds. The first object found replaces the
  // whole-slide area set above, which would otherwise swallow the union; a step without objects
  // keeps the whole slide.
  if (step >= 1) {
    if (entry.mode == 2) {
      objects = &entry.objects;
    } else if (size_t(step) < slide->builds.size()) {
      objects = &slide->builds[size_t(step)];
    }
    bool first = true;
    for (const document::CSymbol* object :
         objects ? *objects : std::vector<const document::CSymbol*>{}) {
      if (!object) continue;
      const geometry::BoundsL& bounds = object->GetBounds(0x30);
      if (first) {
        area = bounds;
        first = false;
      } else {
        geometry::UnionBounds(area, bounds, area);
      }
    }
  }
  // The area is cut at the slide's left and top and at the frame's far corner.
  geometry::PointL corner = {state.frameWidth, state.frameHeight};
  // Later steps stop one pixel short, at 639 and 479 in a frame of 640 by 480, because the pixel
  // added to their far corner below brings them to the frame's edge.
  if (step >= 1) corner = {state.frameWidth - 1, state.frameHeight - 1};
  context->Transform().DeviceToWorldPoints(&corner, 1);
  area.left = std::max(area.left, int32_t(0));
  area.top = std::max(area.top, int32_t(0));
  area.right = std::min(area.right, corner.x);
  area.bottom = std::min(area.bottom, corner.y);
  geometry::PointL device[2] = {{area.left, area.top}, {area.right, area.bottom}};
  context->Transform().ObjectToDevicePoints(device, 2);
  const std::vector<const document::CSymbol*>* stepList =
      entry.mode == 2 ? &entry.objects : nullptr;
  if (!layoutOnly) {
    record->bitmap = CaptureSlideArea(*context, *slide, step, 1, area, step < 1 ? kBlack : nullptr,
                                      stepList, nullptr);
    if (!record->bitmap) return 0;
  }
  if (step >= 1) {
    ++device[1].x;
    ++device[1].y;
  }
  record->x = int16_t(device[0].x);
  record->y = int16_t(device[0].y);
  record->width = int16_t(device[1].x - device[0].x);
  record->height = int16_t(device[1].y - device[0].y);
  // The first picture sets the base for the later ones: with y 80 in a frame of 480 it is 560, and
  // a step at y 100 with height 50 then gets 560 - 100 - 50 = 410.
  if (step < 1) {
    state.baseOffset = int16_t(record->y + state.frameHeight);
    record->verticalOffset = record->y;
  } else {
    record->verticalOffset = int16_t(state.baseOffset - record->y - record->height);
  }
  std::unique_ptr<CSlideRec> dimmed;
  if (entry.dimming && !entry.noDimming) {
    dimmed = foundation::TryNew<CDimTextRec>();
    if (!dimmed) return 0;
    dimmed->wholeSlide = record->wholeSlide;
    dimmed->x = record->x;
    dimmed->y = record->y;
    dimmed->width = record->width;
    dimmed->height = record->height;
    dimmed->verticalOffset = record->verticalOffset;
    if (!layoutOnly) {
      const graphics::CSolidFill grey(graphics::MakeRgbColor(192, 192, 192),
                                      graphics::FILLRULE_ALTERNATE);
      state.dimming.SetAttr3(&grey, uint32_t(0x3030) << 16);
      // Drawn over the same context, without a new background, and only after the plain bitmap has
      // been captured, so the plain picture is not affected.
      dimmed->bitmap =
          CaptureSlideArea(*context, *slide, step, 1, area, nullptr, stepList, &state.dimming);
      if (!dimmed->bitmap) return 0;
    }
  }
  // Set before the append, which moves the record away.
  record->hasDimmedPicture = dimmed ? 1 : 0;
  if (!Append(records, record, SLIDEERR_RECORD)) return 0;
  if (dimmed && !Append(records, dimmed, SLIDEERR_DIMMED)) return 0;
  return 1;
}

}  // namespace showmedia
