// The Bitmap Crop and Bitmap Trace tools of the bitmap ribbon (buttons 5889 and 5890). Both
// work on the one selected bitmap symbol. The crop tool shows the frame of the whole uncropped
// image and the eight handles of the displayed part: dragging inside moves the crop window over
// the image, dragging a handle moves its edges, and the release crops the bitmap as one undo
// step; Reset Crop (3851) shows the whole image again. The trace tool frames an area of the
// bitmap by a drag and traces it into shape symbols, inserted as one undo step.
//
// The conversions between document units and pixels keep their products in 64 bits (a bitmap
// of a few inches already passes 32 bits) and truncate as the divisions always did; a zero
// divisor leaves the value as it was.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "document/tracecontour.h"
#include "foundation/statecontext.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "tools/tool.h"

namespace document {
class CBitmapSymbol;
class CSymbol;
}  // namespace document

namespace tools {

enum : uint16_t {
  CMD_BITMAP_CROP = 5889,
  CMD_BITMAP_TRACE = 5890,
  CMD_END_CROP = 3850,
  CMD_RESET_CROP = 3851,
  // While the trace tool is current: the traced bitmap taken out of the drawing and put back,
  // the end of tracing, a trace of the whole bitmap, and the Show Bitmap menu's two items.
  CMD_HIDE_TRACED_BITMAP = 3840,
  CMD_SHOW_TRACED_BITMAP = 3841,
  CMD_END_TRACING = 3852,
  CMD_TRACE_ALL = 3853,
  CMD_TRACE_MENU_HIDE = 17408,
  CMD_TRACE_MENU_SHOW = 17409,
};

// The tools' mouse menus: the crop's End Crop and Reset Crop, the trace's Trace All, Hide and
// Show Bitmap and End Tracing.
inline constexpr uint16_t kCropMenuTemplate = 204;
inline constexpr uint16_t kTraceMenuTemplate = 205;

// The trace display bits of the bitmap tools' state (its listeners hear every change): bit 2
// while the trace tool holds a bitmap it hides and shows (once a trace of it made symbols, or
// while it is out of the drawing), bit 4 while the bitmap is shown. The tool follows bit 4 as
// the bitmap ribbon's Show Bitmap menu sets it.
enum : uint16_t {
  TRACEDISPLAY_HIDDEN = 0x0004,
  TRACEDISPLAY_SHOWN = 0x0010,
};
foundation::CStateContext& TraceDisplayContext();
uint16_t TraceDisplayWord();
inline constexpr uint16_t kBitmapTraceMode = 5680;
inline constexpr uint16_t kBitmapCropMode = 5681;
inline constexpr uint16_t kTraceHint = 31903;
inline constexpr uint16_t kTraceMemoryMessage = 28764;
inline constexpr uint16_t kTraceSymbolsMessage = 28765;
inline constexpr uint16_t kTraceMemoryHelp = 20086;
inline constexpr uint16_t kTraceSymbolsHelp = 20087;

// The bitmap's crop rectangle in pixels, inclusive: its source rectangle, or the whole image
// (0, 0, W - 1, H - 1) when that covers nothing.
geometry::BoundsL CropRectOfBitmap(const document::CBitmapSymbol& bitmap);
// The image's width and height in pixels (0 without image data).
geometry::PointL ImageSizeOfBitmap(const document::CBitmapSymbol& bitmap);
// The rectangle, in document units, that the whole uncropped image covers: the displayed
// rectangle extended by the parts the crop cuts away, in the same scale.
geometry::BoundsL ImageFrameOfBitmap(const document::CBitmapSymbol& bitmap);
// Each edge of r limited to the outer rectangle.
void ClampRectToRect(const geometry::BoundsL& outer, geometry::BoundsL& r);
// Document points within the bitmap's bounds mapped into its pixels (its source rectangle),
// in place.
void MapToImageRect(const document::CBitmapSymbol& bitmap, geometry::PointL* points, int32_t count);
// The pixel rectangle of a frame (document units) over a bitmap W x H pixels wide whose crop
// rectangle is shown in the displayed rectangle; cut to the image.
geometry::BoundsL FramePixels(const geometry::BoundsL& frame, const geometry::BoundsL& displayed,
                              const geometry::BoundsL& crop, geometry::PointL imageSize);

// The trace settings of the bitmap ribbon: quality 0 fine, 1 average (the start), 2 coarse.
int16_t TraceQuality();
void SetTraceQuality(int16_t quality);

// The single selected symbol when it is a bitmap, else null.
const document::CBitmapSymbol* SelectedBitmap(document::CSelection* selection);

class CBitmapCropTool : public CTool {
 public:
  enum : int16_t { CROP_IDLE = 0, CROP_MOVE = 1, CROP_EDGES = 3 };

  int16_t IsAvailable() const override;
  void Activate(HWND window) override;
  void Release() override;
  void Attach() override;
  void Detach() override;
  void UpdateEditState() override;
  void OnDrag(int16_t phase) override;
  void OnSecondDrag(int16_t phase) override;
  void OnCancel() override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // Ends the drag; with apply, crops the selected bitmap to the dragged frame (one undo step).
  void ApplyCrop(bool apply);
  // The whole image shown again (one undo step); false without one selected bitmap.
  bool ResetCrop();

  const geometry::BoundsL& ImageFrame() const { return m_imageFrame; }
  bool ImageFrameShown() const { return m_frameShown; }
  int16_t DragState() const { return m_state; }
  // The frame the drag shows now.
  geometry::BoundsL DraggedFrame() const;

 private:
  void DrawDragFeedback();
  void ToggleImageFrame();
  void RefreshCropFrame();

  geometry::BoundsL m_imageFrame{0, 0, 0, 0};
  bool m_frameShown = false;
  bool m_haveFrame = false;
  int16_t m_state = CROP_IDLE;
  bool m_dragging = false;
  uint16_t m_handleKind = 0;
  geometry::BoundsL m_startFrame{0, 0, 0, 0};
};

class CBitmapTraceTool : public CTool {
 public:
  ~CBitmapTraceTool() override;
  enum : uint8_t {
    TRACEFLAG_NONE_PENDING = 0x01,
    TRACEFLAG_FOCUS = 0x02,
    TRACEFLAG_PENDING = 0x04,
    TRACEFLAG_INSERTED = 0x08,
    TRACEFLAG_RUNNING = 0x10,
  };

  int16_t IsAvailable() const override;
  void Activate(HWND window) override;
  void Release() override;
  void Attach() override;
  void Detach() override;
  void OnDrag(int16_t phase) override;
  void OnCancel() override;
  void OnDoubleClick() override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  // The edit commands go to the view's edit command handling.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // One trace of the bitmap: the frame (document units) or, without one, the whole image. 0 on
  // success; the failures show their message and answer its box's answer.
  int16_t RunBitmapTrace(const document::CBitmapSymbol& bitmap, const geometry::BoundsL* frame,
                         const geometry::PointL* at = nullptr);
  // A click inside the bitmap traces the region under the point, with Shift held the whole
  // bitmap; a click outside does nothing.
  void OnClick() override;
  // Takes the bitmap out of the drawing (show 0), remembering what stood above it, or puts it
  // back there and selects it (show 1). Nothing while a trace runs.
  void ShowTracedBitmap(int16_t show);
  bool BitmapShown() const { return !m_bitmapOut; }
  // With 0 a trace of the whole bitmap is made pending; with 1 a pending one runs.
  void TraceStep(int16_t commit);

  uint8_t Flags() const { return m_flags; }
  int16_t ErrorCode() const { return m_error; }
  const document::CBitmapSymbol* TracedSymbol() const { return m_traced.Get(); }
  const geometry::BoundsL& Frame() const { return m_frame; }
  // The readout and attribute contexts as CTool hears them; the trace display bits move the
  // bitmap out or back as bit 4 asks.
  void OnChange(foundation::CStateContext* context) override;

 private:
  void DrawFrame();
  // The display bits from the tool's bitmap.
  void PublishDisplay();
  void FollowShowSetting(bool follow);

  uint8_t m_flags = TRACEFLAG_NONE_PENDING;
  int16_t m_error = 0;
  bool m_dragging = false;
  geometry::BoundsL m_frame{0, 0, 0, 0};
  geometry::PointL m_anchor{0, 0};
  foundation::SharedRef<document::CBitmapSymbol> m_traced;
  // While the bitmap is out: its layer and the symbol that stood above it (none: the top).
  bool m_bitmapOut = false;
  document::SymbolList* m_outLayer = nullptr;
  foundation::SharedRef<document::CSymbol> m_above;
  bool m_followingShow = false;
  bool m_showing = false;
};

// The program's two tools, bound to their buttons (and unbound, the tools destroyed).
void InstallBitmapTools();
void RemoveBitmapTools();
CBitmapCropTool* ProgramCropTool();
CBitmapTraceTool* ProgramTraceTool();

}  // namespace tools
