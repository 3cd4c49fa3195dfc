// The output device that writes PostScript instead of GDI calls. A render context drives it
// like any other device. On a PostScript printer it keeps an inner GDI device on the
// printer's DC, lets the driver open the job and its first page, tells the driver to ignore
// its own drawing and sends its text through the pass-through escape. On a file (Encapsulated
// PostScript) it declares a 2000-dots-per-inch raster printer, writes the file itself and
// may append a TIFF or metafile preview behind a DOS EPS binary header.
//
// Every byte goes through the writer of graphics/pswriter.h, which the engine's PostScript
// channel (graphics::CPostScriptDevice) holds, so that downloaded fonts and arcs share its
// buffer. The device writes a setting only when it differs from what the interpreter has,
// keeping a shadow of the interpreter's graphics state (PSGraphicsState) that follows every
// gsave and grestore it writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/pathpiece.h"
#include "graphics/colorrecord.h"
#include "graphics/fontlist.h"
#include "graphics/fontrecord.h"
#include "graphics/gdidevice.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
#include "graphics/postscriptdevice.h"
#include "graphics/pswriter.h"

namespace printing {

// A spot colour used in the document, listed in the trailer: its name and full-strength
// CMYK percentages.
struct PSCustomColor {
  char name[128] = {};
  uint8_t cyan = 0;
  uint8_t magenta = 0;
  uint8_t yellow = 0;
  uint8_t black = 0;
};

// The part of the interpreter's graphics state the device keeps a shadow of.
struct PSGraphicsStateRecord {
  int16_t join = 2;  // the device's code: 0 round, 1 bevel, 2 miter
  int16_t cap = 1;   // 0 round, 1 flat, 2 square
  int32_t lineWidth = 1;
  int16_t dash = 0;
  int16_t matrixSet = 0;
  geometry::AffineMatrix matrix = geometry::kIdentityMatrix;
  graphics::ColorSpec color{};
  graphics::FontRecord font{};
};

struct PSGraphicsState : PSGraphicsStateRecord {
  std::vector<PSGraphicsStateRecord> saved;
};

// The PostScript initial state (black, miter joins, butt caps, width 1, no dash, no
// matrix, no font); the saved copies are dropped. The matrix is kept.
void ResetPSGraphicsState(PSGraphicsState& state);
// After every "gs " and "gr " the device writes.
void PushPSGraphicsState(PSGraphicsState& state);
void PopPSGraphicsState(PSGraphicsState& state);
// Appends the colour unless its name is listed (case-sensitive); false when memory runs out.
bool AddPSCustomColor(std::vector<PSCustomColor>& list, const char* name, uint8_t cyan,
                      uint8_t magenta, uint8_t yellow, uint8_t black);

enum : uint8_t {
  PSPREVIEW_NONE = 0,
  PSPREVIEW_TIFF = 2,
  PSPREVIEW_METAFILE = 3,
};

// The procedure set's five segments, in order, and its resource name.
inline constexpr char kPSProcSetName[] = "KorvelDict 1 1";
extern const char* const kPSProcSet[5];
void EmitPSProcSet(graphics::PSWriter& writer);

class CPostScriptDevice : public graphics::COutputDevice {
 public:
  CPostScriptDevice();
  ~CPostScriptDevice() override;

  // Printer mode on the printer's DC (not owned); false when the inner device cannot be
  // bound.
  bool InitForPrinter(HDC dc);
  // File mode: the output path, an option byte (ignored), the preview kind and the
  // temporary preview file (deleted when the document ends), and the bounding box in units
  // of unitsPerInch.
  bool InitForFile(const char* fileName, uint8_t option, uint8_t previewKind,
                   const char* previewFileName, int32_t unitsPerInch,
                   const geometry::BoundsL& bounds);

  void SetOverprint(int16_t mode) override;
  uint16_t SelectAttributes(const graphics::CInteriorFill* fill, const graphics::CLineFill* line,
                            int16_t combined) override;
  int16_t FillPath(const geometry::Path& path, const graphics::DrawState& state) override;
  int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, int16_t fill,
                       const graphics::DrawState& state) override;
  int16_t DrawPieces(graphics::PathCollection& pieces, const graphics::DrawState& state) override;
  int16_t FillRect(const geometry::BoundsL& rect, const graphics::DrawState& state) override;
  int16_t TextOut(const char* text, uint16_t length, geometry::PointL origin,
                  const int32_t* advances, const graphics::CInteriorFill* background,
                  const graphics::DrawState& state) override;
  int16_t PushClip(graphics::PathCollection& clip, const graphics::DrawState& state) override;
  int16_t PopClip() override;
  int16_t PatBlt(const geometry::BoundsL& rect, DWORD rop,
                 const graphics::DrawState& state) override;
  // One device pixel in the colour (FillRectColor).
  void SetPixel(geometry::PointL point, const graphics::ColorSpec& color) override;
  // A run of a one-pixel line's pixels as one stroke.
  bool DrawsPixelRuns() const override { return true; }
  void DrawPixelRun(geometry::PointL from, geometry::PointL to,
                    const graphics::ColorSpec& color) override;
  int16_t DrawImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                    geometry::PointL sourcePoint, DWORD rop,
                    const graphics::DrawState& state) override;
  // The source rectangle scaled into the destination (DrawImageMasked).
  int16_t StretchImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                       const geometry::BoundsL& sourceRect, DWORD rop,
                       const graphics::DrawState& state) override;
  geometry::PointL GetTextExtent(const char* text, uint16_t length,
                                 const graphics::DrawState& state) override;
  int16_t GetTextFace(char* buffer, int16_t size, const graphics::DrawState& state) override;
  int16_t GetTextMetrics(TEXTMETRIC& metrics, const graphics::DrawState& state) override;
  int16_t EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data) override;
  int16_t StartDoc(const char* documentName) override;
  int16_t StartPage() override;
  int16_t EndPage() override;
  int16_t EndDoc() override;
  int16_t AbortDoc() override;

  graphics::PSWriter* Writer() const { return m_channel.Writer(); }
  graphics::CPostScriptDevice& Channel() { return m_channel; }
  graphics::CGdiDevice* InnerDevice() const { return m_inner.get(); }
  PSGraphicsState& State() { return m_state; }
  const std::vector<PSCustomColor>& CustomColors() const { return m_customColors; }
  std::vector<PSCustomColor>& CustomColors() { return m_customColors; }
  int16_t PageCount() const { return m_pageCount; }
  bool InDocument() const { return m_inDocument; }
  const geometry::BoundsL& BoundingBox() const { return m_box; }
  bool BinaryImages() const { return m_binaryImages != 0; }
  bool ColorImages() const { return m_colorImages != 0; }
  void SetImageModes(bool binary, bool color) {
    m_binaryImages = binary ? 1 : 0;
    m_colorImages = color ? 1 : 0;
  }
  // Whether the device clips to paths itself (not with [Onxgre] PSPathSimulation).
  bool ClipsToPaths() const;

  // Path pieces, strokes and fills (the attributes those of the draw state).
  // position: 0 a subpath of its own, 1 the first piece of a figure, 2 a following one.
  void EmitPathPiece(const geometry::PathPiece& piece, int16_t position);
  void PaintCurrentPath(bool fill, bool stroke, const graphics::DrawState& state);
  void StrokeWithSimpleLine(const graphics::CSolidLineFill& line, bool keep);
  void StrokeWithGeometricLine(const graphics::CWideLineFill& line,
                               const geometry::AffineMatrix* matrix, bool keep);
  void FillCurrentPath(const graphics::CInteriorFill& fill, int16_t fillRule, bool keep);
  void FillWithImagePattern(const graphics::CImageFill& fill, int16_t fillRule);
  // "gs " or "gr " with the shadow pushed or popped.
  void GSave();
  void GRestore();

 private:
  bool WantsStroke(const graphics::CLineFill* line) const;
  // Fills the font fields for the record unless they are for it already.
  void RealizeFont(const graphics::FontRecord* record);
  int32_t RunWidth(const char* text, uint16_t length) const;
  void SelectTextFont();
  void ReleaseInnerDevice();
  void SetFlagBytes(bool printer);
  void EmitRectangle(const geometry::BoundsL& rect, int32_t width, int32_t height);
  int16_t ImageShortcut(const geometry::BoundsL& dest, int32_t width, int32_t height, DWORD rop);
  int16_t EmitImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                    geometry::BoundsL source, bool sized);
  void EndFile(bool keep);
  // A printer job's output so far handed to the driver, its last line ended.
  void EndPrinterData(graphics::PSWriter& writer);
  // The fonts as not yet downloaded, their converted data freed, none selected.
  void ForgetDownloadedFonts();
  void DeletePreview();

  graphics::CPostScriptDevice m_channel;
  std::unique_ptr<graphics::CGdiDevice> m_inner;
  bool m_fileOutput = false;
  uint8_t m_previewKind = PSPREVIEW_NONE;
  std::string m_fileName;
  std::string m_previewFileName;
  HFILE m_file = HFILE_ERROR;
  int16_t m_pageCount = 0;
  geometry::BoundsL m_box{0, 0, 0, 0};
  int16_t m_binaryImages = 0;
  int16_t m_colorImages = 0;
  std::vector<PSCustomColor> m_customColors;
  PSGraphicsState m_state;
  int16_t m_overprint = 0;
  // The font the text fields are for: its metrics, x size and downloadable entry.
  graphics::FontRecord m_realized{};
  bool m_haveRealized = false;
  graphics::FontMetrics m_fontMetrics{};
  int32_t m_xSize = 0;
  graphics::PostScriptFontEntry* m_downloaded = nullptr;
  bool m_inDocument = false;
  // A printer job's page is open: the driver's, which EndPage ends.
  bool m_pageOpen = false;
};

// The colour made current ("g", "c", "k" or the spot colour's "x", listed for the trailer);
// nothing when it is the recorded one.
void SetPSColor(CPostScriptDevice& device, const graphics::ColorSpec& color);
// The matrix concatenated to the base matrix (null or the identity: none).
void SetPSMatrix(CPostScriptDevice& device, const geometry::AffineMatrix* matrix);

// The control points of the quadratic segment p0, p1, p2 as a cubic one (truncating
// thirds).
void SplineSegmentToBezier(geometry::PointL p0, geometry::PointL p1, geometry::PointL p2,
                           geometry::PointL& c1, geometry::PointL& c2);
// The dash lengths of a one-pixel line: lengths in 1/96 inch at dpi, times the inverse
// scale of a concatenated matrix (1 without).
uint16_t PSSimpleDash(const int32_t* lengths, uint16_t count, int32_t dpi, double inverseScale,
                      int32_t* out);
// The dash lengths of a wide line of the width and cap code (0 round, 1 flat, 2 square),
// alternately on and off from the first.
uint16_t PSGeometricDash(const int32_t* lengths, uint16_t count, int16_t cap, int32_t width,
                         int32_t* out);
// The 8 x 8 one-bit pattern and its two colours of an image fill's image (its top rows; a
// shorter image repeats its rows); false without pixels.
bool ImagePattern(const graphics::ImageRef& image, uint8_t pattern[8], graphics::ColorSpec& fore,
                  graphics::ColorSpec& back);

// The render contexts of PostScript printers draw through this device: installs its maker
// as the engine's factory of PostScript devices (InitForDevice asks it for PostScript
// drivers when the engine's PostScript adaptation is on).
void InstallPostScriptDevice();

}  // namespace printing
