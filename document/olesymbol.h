// The embedded-object symbol (type 4): an OLE item with its presentation. The item is the
// OLE subsystem's: the document model sees it through the interface below. A symbol without
// an item measures empty and draws nothing.
#pragma once

#include <cstdint>

#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "foundation/sharedobject.h"

namespace document {

class COleItem : public foundation::CSharedObject {
 public:
  // Draws the item's presentation; 0 stops the walk.
  virtual int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const = 0;
  virtual void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                          uint32_t flags) const = 0;
  virtual uint32_t GetCapabilities() const = 0;
  // The symbols the item stands for beyond its own symbol.
  virtual uint32_t CountSymbols() const = 0;
  // Whether the item's presentation is a picture that converts to curves (a metafile).
  virtual bool ConvertsToCurves() const { return false; }
  // The presentation as a new picture symbol, transformed onto the item's frame (in the
  // units of the symbol that holds the item); null when it does not convert.
  [[nodiscard]] virtual CSymbol* ConvertToSymbols() const { return nullptr; }

 protected:
  COleItem() = default;
  COleItem(const COleItem& other) = default;
};

class COleSymbol : public CSymbol {
 public:
  // Takes a reference on the item (null allowed).
  explicit COleSymbol(COleItem* item = nullptr);
  // Shares the item.
  COleSymbol(const COleSymbol& source) = default;

  [[nodiscard]] CSymbol* Copy() const override;
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  // The item draws itself, or under WALK_OLE_OUTLINE the outline of the symbol's rectangle.
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  // The item's; 28 without an item.
  uint32_t GetCapabilities() const override;
  uint32_t CountSymbols() const override;
  uint32_t ClassCode() const override { return CLASSCODE_OLE_SYMBOL; }
  // The frame with the embedded item, whose data is a chunk of its own ("drbb") between
  // two chunks of the drawing body (the second "drad").
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  const COleItem* GetItem() const { return m_item.Get(); }
  // Gives the symbol another holder's item (or none) and marks it modified.
  void SetItem(const foundation::SharedRef<COleItem>& item);

 private:
  foundation::SharedRef<COleItem> m_item;
};

// The picture data (the item) of an embedded-object symbol; null for a symbol of any other
// type, and for one without an item.
const COleItem* GetPictureOfSymbol(const CSymbol* symbol);

}  // namespace document
