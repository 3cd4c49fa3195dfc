// Shared picture data: the item an embedded-object symbol holds, as the drawing file keeps
// it. Its data lies in a chunk of its own ("drbb"): the item's registry key (category 1, an
// item that reads itself, or 2, one its factory reads) and the data of that kind. The classes
// of items derive from CPictureData; an item whose key has no factory is kept by a
// placeholder: the chunk's bytes as they stand, or (for an item written as tokens) its tokens,
// both written back unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/olesymbol.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"

namespace stream {
class CDrawingStream;
}

namespace document {

class CValueList;

class CPictureData : public COleItem {
 public:
  explicit CPictureData(uint32_t key = 0) : m_key(key) {}
  CPictureData(const CPictureData& other) = default;

  [[nodiscard]] CSharedObject* Clone() const override;
  // A placeholder draws nothing and measures empty.
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                  uint32_t flags) const override;
  // The restriction bits of a picture the program keeps only as it was read.
  static constexpr uint32_t kPictureCapabilities = 73503;
  uint32_t GetCapabilities() const override { return kPictureCapabilities; }
  // A picture stands for no symbol beyond the one that shows it.
  uint32_t CountSymbols() const override { return 0; }

  // Whether the item keeps its data as tokens (the item record then carries bit 27).
  virtual bool KeepsTokens() const { return false; }
  // The item's data after its key, the stream in the item's chunk. The base keeps the
  // chunk's bytes as they stand (LoadRawChunk), so it reads nothing here.
  virtual int16_t Read(stream::CDrawingStream& stream);
  // The item into the current chunk: its key and its data. The base writes the chunk's bytes
  // as it loaded them, or its key alone.
  virtual int16_t Write(stream::CDrawingStream& stream) const;

  uint32_t Key() const { return m_key; }
  // Loads the bytes of the item's chunk straight from the file (past the block coding); a
  // size of 0 keeps none.
  [[nodiscard]] int16_t LoadRawChunk(stream::CDrawingStream& stream, uint32_t offset,
                                     uint32_t size);
  const std::vector<uint8_t>& RawChunk() const { return m_raw; }

 protected:
  uint32_t m_key;
  std::vector<uint8_t> m_raw;
};

// The placeholder of an item written as tokens whose key has no factory: its reference
// value, its group's tokens.
class CPictureTokens : public CPictureData {
 public:
  explicit CPictureTokens(uint32_t key);
  CPictureTokens(const CPictureTokens& other);
  ~CPictureTokens() override;

  [[nodiscard]] CSharedObject* Clone() const override;
  bool KeepsTokens() const override { return true; }
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

 private:
  foundation::SharedRef<CValueList> m_values;
};

// Makers of items by registry key. Category 1: a new item, which then reads itself;
// category 2: the item already read from the stream. Only keys registered here are taken
// from files (a file cannot name a handler of another kind).
using PictureItemFactory = std::unique_ptr<CPictureData> (*)(stream::CDrawingStream& stream,
                                                             uint32_t key);
inline constexpr uint16_t kItemReadsItselfCategory = 1;
inline constexpr uint16_t kItemReadByFactoryCategory = 2;
void RegisterPictureItemFactory(uint32_t key, PictureItemFactory factory);
PictureItemFactory FindPictureItemFactory(uint32_t key);

}  // namespace document
