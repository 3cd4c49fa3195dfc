// The picture data of a plain Windows metafile picture, as an embedded-object symbol holds it:
// the METAFILEPICT mapping mode and extents, the metafile bits, the frame in the symbol's
// units and the play options. A device that plays metafiles plays it into the frame; on any
// other the metafile is converted into symbols (by the converter the drawing files register)
// and those are drawn into the frame.
#pragma once

#include <cstdint>

#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "foundation/taskregistry.h"
#include "geometry/bounds.h"
#include "win/metafile.h"
#include "win/windows.h"

namespace nativefile {
class CDrawingStream;
}

namespace document {

// The converter of metafiles into picture symbols: (metafile, x extent, y extent) -> a new
// picture whose content box is (0, 0, |x extent|, |y extent|), or null.
using MetafileToSymbols = CMetafileSymbol* (*)(HMETAFILE metafile, int16_t xExtent,
                                               int16_t yExtent);
inline constexpr uint32_t kMetafileConverterKey = foundation::MakeHandlerKey(5, 165);

enum : uint32_t {
  TOKEN_METAFILE_DATA = 0x800000A0,
  TOKEN_METAFILE_DATA_END = 0x800000A1,
  RECORD_METAFILE_PICT = 160,
  RECORD_METAFILE_BITS = 161,
  RECORD_METAFILE_FRAME = 163,
};

class CMetafileData : public COleItem {
 public:
  CMetafileData() = default;
  // Its own copy of the bits (none when memory runs out).
  CMetafileData(const CMetafileData& other);
  CMetafileData& operator=(const CMetafileData&) = delete;
  ~CMetafileData() override;

  [[nodiscard]] CSharedObject* Clone() const override;
  // Played where the device can, else converted; 1 unless drawing the converted symbols fails.
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                  uint32_t flags) const override;
  uint32_t GetCapabilities() const override { return 0; }
  uint32_t CountSymbols() const override { return 1; }

  // The frame mapped by the context's object transform.
  void GetFrameBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out) const;
  // The body after the item's key: the base data's length and bytes, then the records
  // between TOKEN_METAFILE_DATA and its end. 0 on the first failing read; bits that cannot
  // be allocated set the memory error.
  int16_t Read(nativefile::CDrawingStream& stream);

  // The metafile's content as symbols, in the units of the extents; null for a zero
  // extent, no metafile or no converter.
  [[nodiscard]] CMetafileSymbol* ConvertMetafileToSymbols() const;

  // Takes over the bits block (a metafile's bits, movable).
  void SetBits(HGLOBAL bits);
  HGLOBAL Bits() const { return m_bits; }
  // A metafile over a copy of the bits, which the caller deletes; 0 without bits.
  HMETAFILE MakeMetafile() const;

  int16_t mappingMode = MM_ANISOTROPIC;
  int16_t xExtent = 0;
  int16_t yExtent = 0;
  geometry::BoundsL frame = {0, 0, 0, 0};
  int16_t playOptions = 0;
  std::vector<uint8_t> baseData;  // the picture data base's bytes, kept as read

 private:
  HGLOBAL m_bits = 0;
};

}  // namespace document
