// The owner-drawn previews of dialogs: the page of Page Setup with its margins and print
// tiles, the sample stroke of the Line dialog, the edited gradient of the Gradient editor and
// the tiled fill of Edit Symbol Fill. A dialog answers its preview control's WM_DRAWITEM (or
// EVT_DRAWITEM) by handing the DRAWITEMSTRUCT and the values it holds now to the painter; the
// painter builds a render context on the item's DC, draws with the engine that draws drawings
// and tears the context down again, so every repaint shows the dialog's current values and
// nothing is kept between calls. The symbol fill, which can take long, is drawn by a
// background task that the next repaint cancels.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "printing/backgroundtask.h"
#include "win/user.h"

namespace graphics {
struct ImageRef;
class CInteriorFill;
class CLineFill;
class CRenderContext;
}  // namespace graphics

namespace document {
class CSymbolFill;
}

namespace printing {
class CTargetPrinter;
}

namespace chrome {

// The control of Page Setup (template 136) that shows the page; the gradient editor's
// (template 131).
inline constexpr UINT kPageSetupPreviewId = 16;
inline constexpr UINT kGradientPreviewId = 104;
// The file dialogs' picture of the selected drawing.
inline constexpr UINT kFileThumbnailId = 30;

// What the Page Setup preview reads: the dialog's fields (internal units) and the target
// printer's page record.
struct PageSetupPreview {
  int32_t width = 0;
  int32_t height = 0;
  int32_t marginLeft = 0;
  int32_t marginRight = 0;
  int32_t marginBottom = 0;
  int32_t marginTop = 0;
  // "Page &Fill" checked, and the object its preview control shows (null: none).
  bool pageFillChecked = false;
  const graphics::CInteriorFill* pageFill = nullptr;
  // The target printer's paper size, printable size and printable offset (x the width, y
  // the height), and whether its driver offers ExtDeviceMode.
  geometry::PointL paperSize{0, 0};
  geometry::PointL printableSize{0, 0};
  geometry::PointL printableOffset{0, 0};
  bool extDeviceMode = false;
};

// The page record of the target printer into the preview's values.
void ReadTargetPrinterPage(printing::CTargetPrinter& target, PageSetupPreview& preview);

// Draws control 16: a light grey background, the page scaled to fit with its fill, the
// margin frame when the margins leave room, and the dotted lines where the printer's pages
// meet. False for any other control, which the dialog's default handling then takes.
bool DrawPageSetupPreview(const DRAWITEMSTRUCT& item, const PageSetupPreview& preview);

// The stroke kinds of the Line dialog.
enum : uint16_t {
  LINEPREVIEW_PLAIN = 2,
  LINEPREVIEW_PEN = 4,
  LINEPREVIEW_INVISIBLE = 5,
};

// What the Line dialog preview reads.
struct LineDialogPreview {
  uint16_t strokeKind = LINEPREVIEW_INVISIBLE;
  const graphics::CLineFill* plainStroke = nullptr;  // kind 2
  const graphics::CLineFill* penStroke = nullptr;    // kind 4
  int32_t penWidth = 0;                              // internal units
  int32_t penHeight = 0;
};

// A white item with the stroke across its middle; a pen whose smaller side is 4 device
// pixels or more gets its centre line in red over it.
void DrawLineDialogPreview(const DRAWITEMSTRUCT& item, const LineDialogPreview& preview);

// Draws control 104: the gradient over the whole item with bands 4 pixels wide, whatever
// the gradient's own band width. False for other controls.
bool DrawGradientPreview(const DRAWITEMSTRUCT& item, const graphics::CInteriorFill& gradient);

// One image into the rectangle with the raster operation: copied as it is when the
// rectangle has exactly its size, else the whole image stretched into it (an image frame's
// rectangle one pixel smaller on the right and bottom). Nothing without an image.
void DrawThumbnailFitted(graphics::CRenderContext& ctx, const RECT& rect, DWORD rop,
                         const graphics::ImageRef* image);

// Draws control 30 of the file dialogs. Without a thumbnail: a light grey box crossed by
// two black diagonals. With one: its first image (null when it has none: nothing) fitted
// into the item, with no background. False for other controls.
bool DrawFileThumbnailBox(const DRAWITEMSTRUCT& item, bool hasThumbnail,
                          const graphics::ImageRef* firstImage);

// The scale of a zoom step of Edit Symbol Fill: 1 / (1 - z) below 0, 1 at 0, z + 1 above.
double SymbolFillZoomScale(int16_t zoom);

// How long the symbol fill's preview may draw before it is left as far as it got (ms).
inline constexpr uint32_t kSymbolFillPreviewLimit = 3000;

// The record the symbol fill's preview task draws from; it owns its copy of the fill.
struct SymbolFillPreviewJob;

// The preview task of one Edit Symbol Fill dialog: at most one at a time. Destroying it
// cancels the task still queued or running.
class CSymbolFillPreview {
 public:
  CSymbolFillPreview() = default;
  ~CSymbolFillPreview();
  CSymbolFillPreview(const CSymbolFillPreview&) = delete;
  CSymbolFillPreview& operator=(const CSymbolFillPreview&) = delete;

  // The answer to the preview control's WM_DRAWITEM: cancels the preview still drawing and
  // starts a background task that draws a copy of the fill at the zoom step over the item.
  // When no task can be made the preview is drawn at once. The task's creation result.
  int16_t Start(const DRAWITEMSTRUCT& item, const document::CSymbolFill& fill, int16_t zoom);
  // Stops the preview still queued or running.
  void Cancel();
  bool Running() const { return m_task.task != nullptr; }

 private:
  friend void DrawSymbolFillPreviewTask(uintptr_t job);
  printing::BackgroundTaskHandle m_task;
  // The job handed to a task that has not taken it yet (a task cancelled before it ran is
  // freed without running, and leaves its job here).
  SymbolFillPreviewJob* m_pending = nullptr;
};

// The task's entry: polls first, then draws the job's fill on the control's DC, its drawing
// stopped when the task is cancelled; frees the job in every case.
void DrawSymbolFillPreviewTask(uintptr_t job);

// The progress callback of previews drawn by a background task: 0 past the preview's
// deadline, else the task's poll while a task runs, else 1 (go on).
int16_t PreviewTaskPoll(graphics::CRenderContext* ctx);

}  // namespace chrome
