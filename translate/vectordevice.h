// The vector export device: the output device through which a page is exported with
// a vector translator module. The render context draws the page through it as on a
// screen; the device turns each primitive and attribute change into records of the
// translator record stream, which its writer hands in blocks to the module. It
// declines what the stream cannot carry (hatches the translator cannot take, gradients
// when not wanted, clips, raster operations), so that the context draws those with
// simpler primitives, and measures text through a GDI device on a memory DC.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/sharedobject.h"
#include "graphics/fontrecord.h"
#include "graphics/gdidevice.h"
#include "graphics/interiorfill.h"
#include "graphics/outputdevice.h"
#include "translate/measuringdevice.h"
#include "translate/stream/recordwriter.h"

namespace translate {

// What the device is made from: the module's block consumer, its argument word and the
// handle of the export's parameter record.
struct VectorExportSetup {
  KmxJobEntry consumer = nullptr;
  uint16_t argument = 0;
  HGLOBAL parameters = 0;
};

// The tolerance by which DrawPolyline reduces a list of more than 2048 points at least.
inline constexpr int16_t kLongListTolerance = 5;
inline constexpr uint32_t kAlwaysReducedPoints = 2048;

class CVectorExportDevice : public CMeasuringDevice {
 public:
  explicit CVectorExportDevice(const VectorExportSetup& setup);
  ~CVectorExportDevice() override;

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
  int16_t PushClip(graphics::PathCollection&, const graphics::DrawState&) override { return 0; }
  int16_t PopClip() override { return 0; }
  int16_t DrawImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                    geometry::PointL sourcePoint, DWORD rop,
                    const graphics::DrawState& state) override;
  int16_t StretchImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                       const geometry::BoundsL& sourceRect, DWORD rop,
                       const graphics::DrawState& state) override;

  // The walk's operations on the stream.
  void BeginLayer(uint16_t layerInfo);
  void EndLayer();
  void BeginGroup();
  void EndGroup();
  void SymbolName(uint16_t nameBlock);

  // The writer; null when its record block could not be made.
  VectorRecordWriter* Writer() const {
    return m_writer && m_writer->Ok() ? m_writer.get() : nullptr;
  }
  bool Extended() const { return m_writer && m_writer->Extended(); }
  int16_t SimulateWinHatch() const { return m_simulateWinHatch; }
  int16_t OverrideTextBounds() const { return m_overrideTextBounds; }

  // The attribute records of the brush and pen (nothing while frozen).
  void WriteAttributes(const graphics::CInteriorFill* fill, const graphics::CLineFill* line,
                       const geometry::AffineMatrix* penMatrix = nullptr);

 private:
  void WriteFill(const graphics::CInteriorFill* fill);
  void WritePen(const graphics::CLineFill* line, bool withColor,
                const geometry::AffineMatrix* penMatrix);
  // One piece (a private copy of it) as its record.
  void WritePiece(const geometry::PathPiece& piece);
  // A polyline or polygon, its points reduced when there are many.
  void WritePoints(const geometry::PointL* points, uint32_t count, int16_t closed,
                   bool fromDrawPolyline);
  int16_t WriteImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                     const geometry::BoundsL* sourceRect, geometry::PointL sourcePoint);
  uint16_t ParameterWord(uint32_t offset) const;
  int16_t GradientIndexOf(const graphics::CGradientFill& gradient) const;

  std::unique_ptr<VectorRecordWriter> m_writer;
  bool m_frozen = false;
  int16_t m_simulateWinHatch = 0;
  int16_t m_overrideTextBounds = 0;
  HGLOBAL m_parameterHandle = 0;
  const uint8_t* m_parameters = nullptr;
};

// The pen style record of an engine style index (0 to 43); -1 (no record) above.
int16_t VectorPenStyle(int32_t styleIndex);
// The join and cap values of a wide pen's join-and-cap byte.
int16_t VectorLineJoin(uint8_t flags);
int16_t VectorLineCap(uint8_t flags);

}  // namespace translate
