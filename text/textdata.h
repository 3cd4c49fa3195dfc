// The text of a text symbol in the drawing stream: the text data object (0xC0000080, its
// reference value, the body, 0xC0000081), in its plain form (records 128, 136, 137, 140 and
// the attribute list) or its composed form (the attribute list, the text frame record, the
// paragraph and character formats, the text layout group, the format entries of its runs,
// the linked-text frame and record 129, the text engine's image of the composed text).
//
// A text held by two symbols is written once; its second occurrence is the frame with a
// negative reference and no body. A chain of linked texts shares one chain cell: the first
// text of the chain written carries the cell's record 135 and the chain's image.
//
// CStoredTextBlock keeps a text as the stream holds it, record by record, so that a drawing
// read and saved again writes the text as it was read; the text block (text/textblock.h)
// that holds it takes its records when it is first laid out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/drawelement.h"
#include "document/textsymbol.h"
#include "foundation/sharedobject.h"
#include "text/textrecord.h"
#include "textengine/formatstream.h"
#include "textengine/paragraph.h"
#include "textengine/textnumbering.h"
#include "textengine/textstyle.h"

namespace stream {
class CDrawingStream;
}

namespace text {

enum : uint32_t {
  TOKEN_TEXT_DATA = document::TOKEN_TEXT_DATA,
  TOKEN_TEXT_DATA_END = document::TOKEN_TEXT_DATA_END,
  TOKEN_TEXT_CHAIN = 0xC0000082,
  TOKEN_TEXT_CHAIN_END = 0xC0000083,
  TOKEN_TEXT_RUN = 0x8000008A,
  TOKEN_TEXT_RUN_END = 0x8000008B,

  RECORD_PLAIN_TEXT = 128,
  RECORD_COMPOSED_TEXT = 129,
  RECORD_TEXT_CHAIN = 135,
  RECORD_TEXT_ANCHOR = 136,
  RECORD_TEXT_PLACEMENT = 137,
};

class CTextBlock;

// The cell that joins linked texts: the number of texts in the chain.
class CTextChainCell : public foundation::CSharedObject {
 public:
  CTextChainCell() = default;
  // A copy counts the same texts and lists no block.
  CTextChainCell(const CTextChainCell& other) : CSharedObject(other), value(other.value) {}
  CTextChainCell& operator=(const CTextChainCell&) = delete;
  [[nodiscard]] CSharedObject* Clone() const override;
  bool ListsReader(const CTextBlock* block) const;
  int32_t value = 0;
  // The text blocks that hold texts of this chain as read, in the order they were read; the
  // chain is made of them when the first of them is laid out. The list is no part of the
  // stored chain: each block takes itself off it when it lets go of the records.
  mutable std::vector<CTextBlock*> readBlocks;
};

// The format entry of one run of a composed text: the identity under which the image
// refers to it, its formats, the object it holds, its attributes (line fill, interior fill,
// line style, font) and its second interior fill.
struct TextRunEntry {
  TextRunEntry() = default;
  // A copy of every record; whole tells whether nothing was lost to memory.
  TextRunEntry(const TextRunEntry& other);
  TextRunEntry& operator=(const TextRunEntry&) = delete;
  bool whole = true;

  uint32_t identity = 0;
  textengine::ParagraphRecord paragraph;
  textengine::TextStyleRecord style;
  foundation::SharedRef<document::CSymbol> object;
  document::CAttributeSlots attributes;
  bool hasBackground = false;
  document::CAttributeSlots background;  // its interior fill alone
};

class CStoredTextBlock : public document::CTextBlock {
 public:
  CStoredTextBlock() = default;
  CStoredTextBlock(const CStoredTextBlock& other);
  [[nodiscard]] CSharedObject* Clone() const override;

  // Nothing is drawn or measured until the text engine lays the text out.
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                  uint32_t flags) const override;
  bool HasLayout() const override { return composed; }
  bool IsFlowed() const override { return composed && layout.flowShape; }
  bool IsPathText() const override;
  int16_t DrawLayoutFrame(graphics::CRenderContext& ctx) const override;
  const void* Link() const override { return chain.Get(); }
  int16_t WriteData(stream::CDrawingStream& stream) const override;

  // After the reference value: the body up to and including 0xC0000081.
  [[nodiscard]] int16_t ReadData(stream::CDrawingStream& stream);

  bool composed = false;
  // Both forms.
  document::CAttributeSlots attributes;
  bool hasBackground = false;
  document::CAttributeSlots background;
  // The plain form.
  std::string text;
  std::array<uint8_t, 8> anchor{};
  int16_t flowMode = 0;
  int16_t alignment = 0;
  int16_t kind = 0;
  // The composed form.
  textengine::TextFrameRecord frame;
  textengine::ParagraphRecord paragraph;
  textengine::TextStyleRecord style;
  textengine::TextLayoutRecord layout;
  std::vector<TextRunEntry> runs;
  foundation::SharedRef<CTextChainCell> chain;
  bool hasImage = false;
  std::vector<uint8_t> image;
};

// The text data object of a block (document/textsymbol.h).
using document::WriteTextData;
// After 0xC0000080: the block read (a text block that keeps the records read, a
// CStoredTextBlock, until it is laid out; a plain text takes its records at once), the one a
// back reference names, or null for a back reference to nothing.
[[nodiscard]] int16_t ReadTextData(stream::CDrawingStream& stream,
                                   foundation::SharedRef<document::CTextBlock>& out);

// The chain object of a linked text: 0xC0000082, the stream's number for the chain (negative
// for a chain written before), record 135 with the chain's block count when the number is
// new, 0xC0000083. 1 for a chain written here in full, -1 for a back reference, 0 when a
// write fails.
[[nodiscard]] int16_t WriteTextChainObject(stream::CDrawingStream& stream,
                                           const foundation::CSharedObject& chain, int32_t count);

// The fields of a text record block as the stream held them (the frame transform's doubles
// alone), for writing it again and for the text record that takes them.
TextRecordFields StoredRecordFields(const textengine::TextLayoutRecord& layout);

// The event of a run whose format entry is written (the engine's).
using textengine::kTextRunFormatEvent;

// The text engine's enumeration callback while a composed text is written: for event 5 the
// run's format entry (0x8000008A ... 0x8000008B); every other event writes nothing. Answers
// the run; a failed write stays in the stream's error.
const TextRunEntry* WriteTextRunRecord(int16_t event, const TextRunEntry* run,
                                       stream::CDrawingStream& stream);

}  // namespace text
