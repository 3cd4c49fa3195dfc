// The CGM export device: the output device through which every graphics export filter
// receives a page, as one CGM picture written through the CGI library. The render context
// of the filter export draws the page's layers and symbols through it; the device sends the
// picture set-up, colours, pens, fills and shapes, text, fill bands and cell arrays as CGI
// calls in integer VDC (internal units times the export scale). What it cannot draw itself
// it declines, so that the context breaks it down into fill bands and plain primitives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/sharedobject.h"
#include "geometry/bandtable.h"
#include "graphics/colorrecord.h"
#include "graphics/gdidevice.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
#include "platform/outside/cgi.h"
#include "translate/cgm/filterexchange.h"
#include "translate/measuringdevice.h"

namespace translate {

class CCgiDevice;

// The ten switches of a filter; 1 allows.
enum : uint16_t {
  CGISW_CLIP_PATHS = 0,
  CGISW_GRADIENTS = 1,
  CGISW_HIDDEN_LAYERS = 2,
  CGISW_FILL_MODES = 3,
  CGISW_FIGURES = 4,
  CGISW_BITMAPS = 5,
  CGISW_HATCHES = 6,
  CGISW_ELLIPTIC_ARCS = 7,
  CGISW_SOLID_INTERIORS = 8,
  CGISW_ELLIPSES = 9,
  kCgiSwitches = 10,
};
struct CgiFilterSwitches {
  int16_t on[kCgiSwitches] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  bool operator[](uint16_t i) const { return i < kCgiSwitches && on[i] != 0; }
};

// The switches of a filter file name (compared in lower case); simulateDrwGradient and
// simulateWmfHatch are the two settings that clear a switch of drw and wmf.
CgiFilterSwitches CgiSwitchesForFilter(const char* fileName, int16_t simulateDrwGradient,
                                       int16_t simulateWmfHatch);
// 100 for the cgm, pct and wmf filters, else 1.
int16_t CgiMarginForFilter(const char* fileName);

// The name of a font as the CGM font list holds it: family prefix, face (at most 32
// characters), "]", weight word and " ITALIC".
std::string CgmFontName(int16_t family, int16_t weight, bool italic, const char* face);
// The CGM line type of an engine style index; 0 for none.
int16_t CgiLineTypeOfStyle(int32_t styleIndex);
// The CGI cap and join of a wide pen's join-and-cap byte.
int16_t CgiCapOfPen(uint8_t flags);
int16_t CgiJoinOfPen(uint8_t flags);
// The underline mode of a font's style bits: 6 underline and strike-out, 4 strike-out, 2
// underline, else 0.
int16_t CgiUnderlineMode(uint16_t style);
// The hatch index of a two-colour pattern's entries.
int32_t CgiHatchIndex(const graphics::HatchEntry* entries, uint16_t count);

// What one export sends and the caches that keep repeats from being sent.
struct CgiOutputState {
  int16_t handle = 0;
  int16_t groups = 0;
  int16_t clips = 0;
  int16_t margin = 1;
  int16_t capHeightAdjust = 92;
  int16_t lastEdgeType = 1;
  int16_t lastEdgeVisible = 1;
  int16_t lastTransparency = -1;
  double lastLineWidth = 0;
  graphics::RgbColor fillCache, lineCache, auxCache, textCache;
  std::string fontName;
  int32_t lastCharHeight = 0;
  int16_t lastTextAngle = 0;
  CgiFilterSwitches switches;
};

// The export's band table: every finished band is one closed polygon through the device.
class CCgiBandTable : public geometry::CBandTable {
 public:
  explicit CCgiBandTable(CCgiDevice& device) : m_device(device) {}
  int16_t EmitBand(const geometry::PointL* points, uint16_t count) override;

 private:
  CCgiDevice& m_device;
};

class CCgiDevice : public CMeasuringDevice {
 public:
  // The exchange block is locked while the device lives.
  explicit CCgiDevice(HGLOBAL exchangeBlock);
  // Closes the picture.
  ~CCgiDevice() override;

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
  int16_t DrawImage(const geometry::BoundsL&, const graphics::ImageRef&, geometry::PointL, DWORD,
                    const graphics::DrawState&) override {
    return 1;
  }
  int16_t StretchImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                       const geometry::BoundsL& sourceRect, DWORD rop,
                       const graphics::DrawState& state) override;

  // Fills the capability block and opens the picture; once, after the colour table and the
  // font list are in the exchange block.
  void Open();
  // Ends the picture and hands it to the filter; the destruction does it otherwise.
  void Close() {
    if (m_open) CloseCgiPicture();
  }
  // The result of the picture so far: the first CGI error code seen, 0 while none.
  int16_t Error() const { return m_error; }
  bool IsOpen() const { return m_open; }

  // The walk's hooks.
  void BeginLayer(uint16_t number, const std::string& name, bool visible);
  void EndLayer();
  void BeginGroup(const std::string& name);
  void EndGroup();
  void BeginSegment(const double rect[4]);
  void EndSegment();
  void SetObjectMode(int16_t mode) { m_caps.technology = mode; }

  const CgiFilterSwitches& Switches() const { return m_state.switches; }
  const CgiOutputState& State() const { return m_state; }
  const FilterExchangeBlock* Block() const { return m_block; }

  // Fill side.
  void SetCgiFill(const graphics::CInteriorFill* fill, const geometry::BoundsL& bounds);
  void SetCgiHatch(const graphics::CPatternFill& pattern);
  void SetCgiPatternFill(const graphics::CImageFill& fill);
  void SetCgiGradient(const graphics::CGradientFill& gradient, const geometry::BoundsL& bounds);
  // The table entry of the colour: an equal one; else a new one while the table has fewer
  // than 256; else the nearest (the least sum of the differences, the first of equals).
  CgiColor ColorIndex(const graphics::RgbColor& rgb);
  int16_t EmitBand(const geometry::PointL* points, uint16_t count);
  // Text side.
  void SetCgiFontClass(int16_t family, uint16_t style, int16_t weight, const char* face);
  void SetCgiTextGeometry(int32_t extraSpacing, int16_t escapement, const char* text,
                          geometry::PointL anchor, int32_t baseline, int32_t textHeight);

 private:
  friend class CCgiBandTable;
  void OpenCgiPicture();
  void CloseCgiPicture();
  int16_t CheckCgiError();
  void Escape(int16_t code, const std::vector<uint8_t>& data);
  void SendColor(uint16_t entry, const graphics::ColorSpec* color, graphics::RgbColor& cache);
  void SendEdgeAndLineColor(const graphics::ColorSpec* color);
  void SetInteriorStyle(int16_t style);
  void SetTransparency(int16_t on);
  void SetCgiPen(const graphics::CLineFill* line, const geometry::AffineMatrix* penMatrix);
  void SendLineType(int32_t styleIndex);
  void SetEdgeVisible(int16_t visible);
  void SendShapeAttributes(const graphics::DrawState& state, const geometry::BoundsL& bounds);
  void DrawCgiPathPiece(const geometry::PathPiece& piece, const graphics::DrawState& state);
  void WritePoints(std::vector<geometry::PointL>& points, bool closed);
  void ReduceCgiPoints(std::vector<geometry::PointL>& points) const;
  bool DrawsFill(const graphics::CInteriorFill* fill) const;
  bool DrawsLine(const graphics::CLineFill* line) const;
  void CopyFontToInner(const graphics::DrawState& state);

  CCgiBandTable m_bands;
  CgiOutputState m_state;
  HGLOBAL m_blockHandle = 0;
  FilterExchangeBlock* m_block = nullptr;
  int16_t m_simulateHatch = 0;
  bool m_busy = false;
  bool m_banding = false;
  int16_t m_reductionFactor = 3;
  int16_t m_reductionThreshold = 50;
  bool m_open = false;
  int16_t m_error = 0;
  // The colour table the library holds: red, green, blue per entry.
  std::vector<int32_t> m_table;
};

}  // namespace translate
