// The text symbol (type 2): a shared text block drawn and measured through the text engine.
// The text block is the text subsystem's: the document model sees it through the interface
// below, which the text engine's block implements. A symbol without a block measures empty
// and draws nothing.
#pragma once

#include <cstdint>
#include <string>

#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "foundation/sharedobject.h"
#include "foundation/units.h"

namespace document {

class CShape;

// The text data object of a text symbol in the drawing stream.
enum : uint32_t {
  TOKEN_TEXT_DATA = 0xC0000080,
  TOKEN_TEXT_DATA_END = 0xC0000081,
};

class CTextBlock : public foundation::CSharedObject {
 public:
  // Draws the text through the context with the walk flags; 0 stops the walk.
  virtual int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const = 0;
  // The text's bounds under the context's transform, in world units.
  virtual void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                          uint32_t flags) const = 0;
  // Whether the text has a layout (frames of its own), whether it is flowed into a shape, and
  // whether it is set along the shape's path (which flowed covers too).
  virtual bool HasLayout() const = 0;
  virtual bool IsFlowed() const = 0;
  virtual bool IsPathText() const { return false; }
  // Whether the lines have a width to be justified to: text flowed in a shape, or frame text
  // of a set width. Text along a path, and frame text that grows as wide as its lines, never
  // are.
  virtual bool HasBoundedWidth() const { return IsFlowed() && !IsPathText(); }
  // The shape the text flows in (null for frame text).
  virtual const CShape* FlowShape() const { return nullptr; }
  // The placeholder of text with a layout: the layout's own frame.
  virtual int16_t DrawLayoutFrame(graphics::CRenderContext& ctx) const = 0;
  // A copy of the text for another symbol (a block belongs to one symbol); null when memory
  // runs out. By default the clone, for blocks whose Clone copies.
  [[nodiscard]] virtual CTextBlock* CopyBlock() const { return static_cast<CTextBlock*>(Clone()); }

  // Text continued in other text symbols: the cell that joins the block to the chain (null
  // for a block on its own), the symbol the text continues into (null for none), and whether
  // the layout still waits to be composed. The defaults are those of a block on its own.
  virtual const void* Link() const { return nullptr; }
  virtual const CSymbol* Target() const { return nullptr; }
  virtual bool IsLayoutPending() const { return false; }
  // How the text is placed along a path: a placement byte, three values and a group of four
  // whose first two are -1 and 0x7FFF while unset.
  struct PathPlacement {
    uint8_t placement = 0;
    int16_t value1 = 0;
    int16_t value2 = 0;
    int16_t value3 = 0;
    int16_t group[4] = {-1, 0x7FFF, 0, 0};
  };
  virtual PathPlacement GetPathPlacement() const { return PathPlacement{}; }
  // The body of the block's text data object in the drawing stream, between its reference
  // value and its end token; 0 for a block that cannot be written.
  virtual int16_t WriteData(stream::CDrawingStream&) const { return 0; }

  // The text's attributes as its symbol's element interface shows them: the line fill, the
  // interior fill, the line style and the font (a linked text's are its chain's). Each setter
  // keeps a copy of the object (none for null). A block of its own holds none.
  virtual const graphics::CLineFill* TextLineFill() const { return nullptr; }
  virtual const graphics::CInteriorFill* TextInteriorFill() const { return nullptr; }
  virtual const graphics::CLineStyle* TextLineStyle() const { return nullptr; }
  virtual const graphics::FontRecord* TextFont() const { return nullptr; }
  virtual void SetTextLineFill(const graphics::CLineFill*) {}
  virtual void SetTextInteriorFill(const graphics::CInteriorFill*) {}
  virtual void SetTextLineStyle(const graphics::CLineStyle*) {}
  virtual void SetTextFont(const graphics::FontRecord*) {}

  // The symbol that shows the block: a back pointer, not a reference.
  const CSymbol* Owner() const { return m_owner; }
  void SetOwner(const CSymbol* owner) const { m_owner = owner; }

 protected:
  CTextBlock() = default;
  // A copy belongs to no symbol until one takes it.
  CTextBlock(const CTextBlock& other) : CSharedObject(other) {}

 private:
  mutable const CSymbol* m_owner = nullptr;
};

class CTextSymbol : public CSymbol {
 public:
  // Takes a reference on the block (null allowed); the class code is the plain text
  // symbol's or its variant's.
  explicit CTextSymbol(CTextBlock* block = nullptr, uint32_t classCode = CLASSCODE_TEXT_SYMBOL);
  CTextSymbol(const CTextSymbol& source) = default;

  // The symbol itself while it has links or when it cannot be copied.
  [[nodiscard]] CSharedObject* Clone() const override;
  // A copy with its own copy of the block (a block belongs to one symbol); null when memory
  // runs out.
  [[nodiscard]] CSymbol* Copy() const override;
  // A copy that stands on its own in any symbol list. A text kept in a form of its own by
  // the symbol that holds it (a dimension's label) gives a plain text symbol, so that a
  // picture or an export made of its holder reads back.
  [[nodiscard]] virtual CSymbol* CopyAsPlainText() const { return Copy(); }
  // The form a dimension writes its text in, right after its text record: the symbol's own
  // Write, or the form of its own that a dimension's label keeps there.
  virtual int16_t WriteAsDimensionText(stream::CDrawingStream& stream) const {
    return Write(stream);
  }
  // A label of a measured length (a dimension's text): whether its text is due to show the
  // length given (it shows another, or none yet); the length put into its text; the unit,
  // prefix and suffix it shows lengths with. A plain text shows no length: it is never due,
  // and the setters change nothing.
  virtual bool LabelValueDue(int32_t /*length*/) const { return false; }
  virtual int16_t SetLabelValue(int32_t /*length*/) { return 0; }
  virtual void SetLabelFormat(const foundation::UnitDef& /*unit*/, const std::string& /*prefix*/,
                              const std::string& /*suffix*/) {}
  // The vertical alignment of a label's text about the point it stands on (1 middle, 2 top,
  // 3 bottom); nothing for a plain text.
  virtual void SetLabelAlignment(int16_t /*alignment*/) {}
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  // The text through the text engine, or under WALK_TEXT_PLACEHOLDER the outline of its
  // frame.
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  // 16 for text that flows in a shape (not along its path), else 0.
  uint32_t GetCapabilities() const override;
  // The element interface shows the text's attributes: slot 1 its line fill, 3 its interior
  // fill, 4 its line style, 5 its font. A setter changes the text, which stays the symbol's
  // (a block is never copied on write), and takes the override bits of its attribute from the
  // caller's flags (slot 1 0x0003, 3 0x0030, 4 0x0808, 5 0x4040); every setter but slot 3's
  // marks the symbol modified, also without a text.
  const graphics::CLineFill* GetAttr1() const override;
  const graphics::CInteriorFill* GetAttr3() const override;
  const graphics::CLineStyle* GetAttr4() const override;
  const graphics::FontRecord* GetAttr5() const override;
  void SetAttr1(const graphics::CLineFill* object, uint32_t flags) override;
  void SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) override;
  void SetAttr4(const graphics::CLineStyle* object, uint32_t flags) override;
  void SetAttr5(const graphics::FontRecord* object, uint32_t flags) override;
  uint32_t ClassCode() const override { return m_classCode; }
  // The whole object frame: the symbol body, then the text data object of its block. A
  // symbol held twice is written in full once. Every text symbol the editor makes is saved
  // so, whichever layer made it; reading makes the text layer's own class.
  int16_t Write(stream::CDrawingStream& stream) const override;

  const CTextBlock* Block() const { return m_block.Get(); }
  void SetBlock(CTextBlock* block);

 private:
  foundation::SharedRef<CTextBlock> m_block;
  uint32_t m_classCode;
};

// The text block of a text symbol; null for any other symbol.
const CTextBlock* GetSymbolTextBlock(const CSymbol* symbol);

// The text data object of a block: 0xC0000080, its reference value, the body when the
// reference is not a back reference (the block's WriteData), 0xC0000081. 0 when the block
// cannot write itself.
[[nodiscard]] int16_t WriteTextData(stream::CDrawingStream& stream, const CTextBlock& block);

}  // namespace document
