// The item loader of Windows metafiles (.WMF): a placeable metafile (a 22-byte header with the
// key 0x9AC6CDD7 and the picture's box before the metafile) or a plain one, which has no box.
// The loader holds the metafile and its box, and the picture symbol last made of them.
#pragma once

#include <cstdint>

#include "catalog/itemloader.h"
#include "ole/picturedata.h"

namespace catalog {

inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr uint32_t kPlaceableHeaderSize = 22;

class CMetafileLoader : public CItemLoader {
 public:
  // Reads the file; a file that cannot be read leaves no metafile.
  explicit CMetafileLoader(const char* path);
  ~CMetafileLoader() override;

  const document::CSymbol* MakeSymbol(const char* symbolName, int16_t itemIndex) override;
  int16_t Load() override { return m_source.metafile != 0; }
  int16_t DrawFitted(graphics::CRenderContext& ctx, const geometry::BoundsL& target) override;

  HMETAFILE Metafile() const { return m_source.metafile; }
  geometry::BoundsL Bounds() const {
    return {m_source.left, m_source.top, m_source.right, m_source.bottom};
  }
  const document::CSymbol* Symbol() const { return m_source.symbol.Get(); }

 private:
  friend void ReadPlaceableMetafile(const char* path, CMetafileLoader& loader);
  ole::PictureSource m_source;
};

// 1 when the file begins with a whole placeable header, else 0.
int16_t IsPlaceableMetafile(const char* path);
// The box of the header (each value sign-extended) and the metafile after it.
void ReadPlaceableMetafile(const char* path, CMetafileLoader& loader);

}  // namespace catalog
