// The picture data of a plain Windows metafile picture, as an embedded-object symbol holds it:
// the METAFILEPICT mapping mode and extents, the metafile bits, the frame in the symbol's
// units and the play options. A device that plays metafiles plays it into the frame; on any
// other the metafile is converted into symbols (by the converter the drawing files register)
// and those are drawn into the frame. A picture read from a drawing is written back as the
// bytes it was read from, as long as it is not changed.
#pragma once

#include <cstdint>

#include "document/metafilesymbol.h"
#include "document/pictureitem.h"
#include "foundation/taskregistry.h"
#include "geometry/bounds.h"
#include "win/metafile.h"
#include "win/windows.h"

namespace stream {
class CDrawingStream;
}

namespace document {

// The converter of metafiles into picture symbols: (metafile, x extent, y extent, the
// metafile's own frame or null, whether the picture is only drawn) -> a new picture whose
// content box is (0, 0, |x extent|, |y extent|), or null. The frame is the window that the
// box shows of a metafile without window records of its own. A picture only drawn keeps
// its texts as the records place them, character by character.
using MetafileToSymbols = CMetafileSymbol* (*)(HMETAFILE metafile, int16_t xExtent, int16_t yExtent,
                                               const RECT* window, bool drawing);
inline constexpr uint32_t kMetafileConverterKey = foundation::MakeHandlerKey(5, 165);
// The item key of metafile pictures in drawings (kind 1, an item that reads itself).
inline constexpr uint32_t kMetafileItemKey =
    foundation::MakeHandlerKey(kItemReadsItselfCategory, 1);

enum : uint32_t {
  TOKEN_METAFILE_DATA = 0x800000A0,
  TOKEN_METAFILE_DATA_END = 0x800000A1,
  RECORD_METAFILE_PICT = 160,
  RECORD_METAFILE_BITS = 161,
  RECORD_METAFILE_FRAME = 163,
};

class CMetafileData : public CPictureData {
 public:
  CMetafileData() : CPictureData(kMetafileItemKey) {}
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
  uint32_t CountSymbols() const override { return 0; }
  bool ConvertsToCurves() const override { return m_bits != 0; }
  // The converted symbols, their content box put onto the frame.
  [[nodiscard]] CSymbol* ConvertToSymbols() const override;

  // The frame mapped by the context's object transform.
  void GetFrameBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out) const;
  // The body after the item's key: the base data's length and bytes, then the records
  // between TOKEN_METAFILE_DATA and its end. 0 on the first failing read; bits that cannot
  // be allocated set the memory error. The item's chunk is kept as it stands, for Write.
  int16_t Read(stream::CDrawingStream& stream) override;
  // The chunk as it was read while the picture is unchanged; else the key, the base data,
  // records 160 and 163 and, with bits, 161.
  int16_t Write(stream::CDrawingStream& stream) const override;

  // The metafile's content as symbols, in the units of the extents; null for a zero
  // extent, no metafile or no converter. With play options (the metafile's units per inch),
  // the frame in those units is the metafile's own, as where it is played.
  [[nodiscard]] CMetafileSymbol* ConvertMetafileToSymbols(bool drawing = false) const;

  // Takes over the bits block (a metafile's bits, movable); the picture is then changed.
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
  // The fields the stored chunk holds.
  struct Stored {
    int16_t mappingMode, xExtent, yExtent;
    geometry::BoundsL frame;
    std::vector<uint8_t> baseData;
    bool operator==(const Stored&) const = default;
  };
  Stored Fields() const { return {mappingMode, xExtent, yExtent, frame, baseData}; }
  int16_t ReadBody(stream::CDrawingStream& stream);

  HGLOBAL m_bits = 0;
  Stored m_stored{};
};

// The factory of metafile pictures read from drawings (registered under kMetafileItemKey).
std::unique_ptr<CPictureData> MakeMetafileData(stream::CDrawingStream& stream, uint32_t key);

}  // namespace document
