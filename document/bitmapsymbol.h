// The bitmap symbol (type 3): shared image data placed by a source and a destination
// rectangle with a raster operation, and an interior fill of its own. A bitmap is never
// rotated, skewed or mirrored: such transforms are refused or turned into a move and a
// rescale that keep the image upright.
#pragma once

#include <cstdint>
#include <memory>

#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "foundation/sharedobject.h"
#include "foundation/sharedslots.h"
#include "imaging/imagedata.h"

namespace document {

inline constexpr uint32_t kRopSourceCopy = 0x00CC0020;
// The type code of a bitmap symbol (its restriction bits).
inline constexpr uint32_t kBitmapTypeCode = 73500;

// The holders of bitmap symbols' image data slots, alive now and at most.
inline foundation::SlotHolderCount g_imageSlotHolders;

class CBitmapSymbol : public CSymbol {
 public:
  // Takes a reference on the image data (null allowed).
  explicit CBitmapSymbol(imaging::CImageData* image = nullptr,
                         const geometry::BoundsL& source = geometry::kEmptyBounds,
                         const geometry::BoundsL& destination = geometry::kEmptyBounds,
                         uint32_t rasterOp = kRopSourceCopy);
  // Shares the image data (a counted copy of the slot); clones the interior fill.
  CBitmapSymbol(const CBitmapSymbol& source);

  [[nodiscard]] CSymbol* Copy() const override;
  // The area the image covers; empty without image data.
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  uint32_t GetCapabilities() const override { return kBitmapTypeCode; }
  uint32_t ClassCode() const override { return CLASSCODE_BITMAP_SYMBOL; }
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  // A rotation, skew or mesh warp is ignored; a mirror moves and rescales the image into the
  // mirrored box without mirroring it.
  void SetTransform(const geometry::TransformRecord& record) override;
  // A negative factor mirrors: the image is moved and rescaled into the mirrored box instead.
  void Scale(geometry::PointD centre, double sx, double sy) override;

  const graphics::CInteriorFill* GetAttr3() const override { return m_interiorFill.get(); }
  // Holds a clone of the object (none for null), then takes bits 0x3030 of the flags' high word
  // into the override word.
  void SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) override;

  const imaging::CImageData* ImageData() const { return m_image.Get(); }
  // The holder's slot, for the steps that share, release or make the image private.
  foundation::SharedRef<imaging::CImageData>& ImageSlot() { return m_image; }
  void SetImageData(imaging::CImageData* image);
  const geometry::BoundsL& SourceRect() const { return m_source; }
  const geometry::BoundsL& DestinationRect() const { return m_destination; }
  void SetRects(const geometry::BoundsL& source, const geometry::BoundsL& destination);
  uint32_t RasterOp() const { return m_rasterOp; }

 private:
  // Moves and rescales the image into the box that the matrix maps its bounds to.
  void FitIntoMappedBox(const geometry::AffineMatrix& m);

  foundation::CountedSlot<imaging::CImageData, g_imageSlotHolders> m_image;
  geometry::BoundsL m_source;
  geometry::BoundsL m_destination;
  uint32_t m_rasterOp;
  std::unique_ptr<graphics::CInteriorFill> m_interiorFill;
};

// The image data of a bitmap symbol; null for any other symbol.
const imaging::CImageData* GetBitmapImage(const CSymbol* symbol);

// The slot emptied, then holding the data (its count rises); ReleaseImageDataRef empties it.
void NewImageDataRef(foundation::SharedRef<imaging::CImageData>& slot, imaging::CImageData* data);
void ReleaseImageDataRef(foundation::SharedRef<imaging::CImageData>& slot);
// Store the rectangle and mark the symbol modified.
void SetSymbolSourceRect(const geometry::BoundsL& rect, CBitmapSymbol& symbol);
void SetSymbolDestRect(const geometry::BoundsL& rect, CBitmapSymbol& symbol);

// The symbol's image made ready for a change: a raster record, or any image but a frame
// when toRaster is false, is made private to the symbol (copied when shared); any other
// image is converted into a new raster record that becomes the symbol's image data. Null for
// a null symbol, a symbol without image data or when memory runs out (nothing changed).
imaging::CImageData* PrepareBitmapImageForEdit(CBitmapSymbol* symbol, bool toRaster);

}  // namespace document
