// Exporting a page through a graphics export filter as one CGM picture. Two passes go over
// the same symbols: a collecting pass through a render context on the collecting device
// gathers the colour table, the CGM font names and the extents that the CGI picture needs
// before it can be opened; the drawing pass then draws through the CGM export device. In
// between the exchange block takes the page values, the extents and the export scale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/page.h"
#include "foundation/sharedobject.h"
#include "graphics/colorrecord.h"
#include "graphics/gdidevice.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "platform/outside/cgi.h"
#include "translate/cgm/cgidevice.h"
#include "translate/cgm/filterexchange.h"
#include "translate/measuringdevice.h"

namespace translate {

// The device of the collecting pass: it draws nothing; it records the colours of the solid
// brushes and plain pens it is given (the context breaks everything else down into those)
// and the CGM font names of the text, and measures text through its own memory DC.
class CFilterExportDevice : public CMeasuringDevice {
 public:
  struct ColorEntry {
    uint32_t count = 0;
    graphics::RgbColor rgb;
  };
  static constexpr size_t kMaxFonts = 255;

  // With combined: 3 for a solid brush with no pen or a plain pen of its colour, else 0.
  // Otherwise solid and invisible brushes, plain and invisible pens.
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
  int16_t PushClip(graphics::PathCollection&, const graphics::DrawState&) override { return 1; }
  int16_t PopClip() override { return 1; }

  // A colour seen once more: its entry's count goes up, or a new entry of count 1.
  void AddColor(const graphics::ColorSpec& color);
  // A name not yet in the list is added, up to kMaxFonts names.
  void AddFontName(const std::string& name);
  void CollectColors(const graphics::DrawState& state);

  const std::vector<ColorEntry>& Colors() const { return m_colors; }
  const std::vector<std::string>& Fonts() const { return m_fonts; }

 private:
  std::vector<ColorEntry> m_colors;
  std::vector<std::string> m_fonts;
};

// Answers 0 to stop the export.
using FilterProgressProc = int16_t (*)(int32_t done, int32_t total);

// One filter export: what the filter translator gives and what the passes fill.
struct FilterExportJob {
  const document::CPage* page = nullptr;
  const document::CPage* background = nullptr;
  // The exchange block, movable, of sizeof(FilterExchangeBlock) at least.
  HGLOBAL block = 0;
  document::PageSetup setup;
  uint32_t done = 0;
  uint32_t total = 0;
  uint16_t layerOffset = 0;
  // Filled from the collecting device: red, green, blue per entry and the use counts.
  std::vector<int32_t> colorTable;
  std::vector<uint32_t> colorCounts;
  std::vector<std::string> fontNames;
  std::vector<const char*> fontList;
  geometry::BoundsL extents = geometry::kEmptyBounds;
  FilterProgressProc progress = nullptr;
  int16_t cancelled = 0;
  int16_t clipImageFill = 0;
  const CgiFilterSwitches* switches = nullptr;
  CgiProgressRecord progressRecord{};
};

// The contexts of the two passes: device type 4 on a CGM export device of the exchange
// block, device type 5 on a collecting device; GRADIENTSTEPS of [TRANSLATION] in ONX.INI
// (default 100, 0 gives 100) as the gradient band count of both. False (no device) when
// the device cannot be made.
bool InitForCgiExport(graphics::CRenderContext& ctx, HGLOBAL exchangeBlock);
bool InitForFilterExport(graphics::CRenderContext& ctx);
// The devices of the running export's contexts; null outside them.
CCgiDevice* CurrentCgiDevice();
CFilterExportDevice* CurrentCollectingDevice();

// The export scale: 25000 / M, M the largest of the extents' larger side, their largest
// coordinate and the page's larger side, at least 1.
double FilterExportScale(const geometry::BoundsL& extents, const document::PageSetup& setup);

// Exports the job's page (after its background page) through the filter named in the
// exchange block. 1 when the picture was written whole; 0 when the block is missing or
// short, the CGI library or one of its entries is missing, or the library reported an
// error (the caller then keeps no file).
int16_t RunCgmExport(FilterProgressProc progress, HWND statusWindow, int32_t value,
                     FilterExportJob& job);

}  // namespace translate
