// The text block: the text content of a text symbol, shared by reference between the symbols,
// undo records and clipboard copies that hold it. A block is in plain form (one string in one
// font at an anchor point, no engine data) or composed (its text in the layout engine behind
// the block's layout). Anything that needs the engine first turns a plain block into the
// composed form; the editor turns a simple composed text back into the plain form when it
// lets go of it.
//
// New characters reach the engine through the staging area: ClearTextBuffers, one or more
// InsertTextChars (each a run), then TerminateTextCodes hands them to the frame. The staging
// fields are 16-bit: an insertion that would need 32512 bytes or more, or a count that would
// not fit its field, is refused and leaves the area as it was.
//
// A block read from a drawing keeps the records as they were stored (CStoredTextBlock) until
// it is first laid out, and writes them back unchanged until then; laying it out makes the
// engine text from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/textsymbol.h"
#include "foundation/sharedobject.h"
#include "text/textrecord.h"
#include "textengine/textcode.h"

namespace stream {
class CDrawingStream;
}
namespace textengine {
class CTextLayout;
struct TextFrame;
}  // namespace textengine

namespace text {

class CStoredTextBlock;
struct TextChainCell;

// The most bytes the staging text holds.
inline constexpr uint32_t kStagingLimit = 0x8000;

// One entry of the staging run table: where the run's characters start, and the run (the
// engine's run array entry, which the table is handed to the engine as).
using StagedRun = textengine::CodeRun;

class CTextBlock : public document::CTextBlock {
 public:
  // An empty block in plain form (what a reader fills).
  CTextBlock();
  // A block from its parts, any of which may be null. A paragraph, a style or a flow shape
  // makes it composed, else it stays plain and has no layout. frameFlag receives 1 when the
  // frame of a composed text could not be made. noCompose leaves frame text uncomposed.
  CTextBlock(const char* text, const graphics::FontRecord* font,
             const graphics::CInteriorFill* attribute1, const graphics::CLineFill* attribute3,
             const graphics::CLineStyle* attribute4, const textengine::ParagraphRecord* paragraph,
             const textengine::TextStyleRecord* style, const document::CShape* flowShape,
             int16_t* frameFlag = nullptr, bool noCompose = false);
  // The same for a symbol that holds it (composed at once).
  CTextBlock(const document::CSymbol* owner, const char* text, const graphics::FontRecord* font,
             const graphics::CInteriorFill* attribute1, const graphics::CLineFill* attribute3,
             const graphics::CLineStyle* attribute4, const textengine::ParagraphRecord* paragraph,
             const textengine::TextStyleRecord* style, const document::CShape* flowShape,
             int16_t* frameFlag = nullptr);
  // A copy with an engine text of its own (copyRuns lists the source's runs in the copy),
  // belonging to the source's owner, or to the owner given.
  CTextBlock(const CTextBlock& source, int16_t copyRuns, int16_t options);
  CTextBlock(const CTextBlock& source, const document::CSymbol* owner, int16_t copyRuns,
             int16_t options);
  ~CTextBlock() override;
  CTextBlock& operator=(const CTextBlock&) = delete;

  // The block itself: making a reference private never copies a text (CopyTextBlock does).
  [[nodiscard]] CSharedObject* Clone() const override;
  // CopyTextBlock.
  [[nodiscard]] document::CTextBlock* CopyBlock() const override;

  // The text drawn through the context (text/textdraw.h).
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  // The text's box: a plain text measured in its font and placed by its alignments, a
  // composed text by the lines of its frame.
  void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                  uint32_t flags) const override;
  bool HasLayout() const override;
  bool IsFlowed() const override;
  bool IsPathText() const override;
  bool HasBoundedWidth() const override;
  const document::CShape* FlowShape() const override { return m_record.flowShape.Get(); }
  int16_t DrawLayoutFrame(graphics::CRenderContext& ctx) const override;
  const void* Link() const override;
  // The plain form's records 128, 136, 137, 140 and the attribute lists; the composed form's
  // attribute lists, frame link, paragraph and character formats, text record block, runs and
  // the engine's image of the frame; records still kept as read, as they were. A linked text
  // is written in its chain form (the chain object; the first block of the chain written with
  // the runs and the image of every frame of the chain), in a 4.0 stream as blocks that stand
  // alone.
  int16_t WriteData(stream::CDrawingStream& stream) const override;
  // The attributes of the text (of its chain's head for a linked text): attribute references
  // 3, 1 and 4 and the font of the record. A text kept as read shows the records read; a
  // setter first makes its engine text.
  const graphics::CLineFill* TextLineFill() const override;
  const graphics::CInteriorFill* TextInteriorFill() const override;
  const graphics::CLineStyle* TextLineStyle() const override;
  const graphics::FontRecord* TextFont() const override;
  void SetTextLineFill(const graphics::CLineFill* object) override;
  void SetTextInteriorFill(const graphics::CInteriorFill* object) override;
  void SetTextLineStyle(const graphics::CLineStyle* object) override;
  void SetTextFont(const graphics::FontRecord* object) override;

  TextRecord& Record() { return m_record; }
  const TextRecord& Record() const { return m_record; }
  // Null while the text is plain. The blocks of a chain share their head's.
  textengine::CTextLayout* Layout() const { return m_layout.get(); }
  // Makes the block's layout when it has none (false when memory runs out).
  bool EnsureLayout();
  // Drops the layout (the text is plain again).
  void DropLayout();

  // The chain of linked text the block belongs to (null for none; text/textchain.h).
  TextChainCell* ChainCell() const { return m_chainCell; }
  void SetChainCell(TextChainCell* cell) { m_chainCell = cell; }
  // The layout as the blocks of a chain share it.
  const std::shared_ptr<textengine::CTextLayout>& SharedLayout() const { return m_layout; }
  void ShareLayout(const std::shared_ptr<textengine::CTextLayout>& layout) { m_layout = layout; }
  // A layout of the block's own with an empty frame of the block's frame size (flowing in its
  // shape again), for a block that left its chain; false when it cannot be made (the block
  // keeps the layout it had).
  bool TakeOwnLayout();

  // The records read from a stream, kept until the block is laid out (null after).
  const CStoredTextBlock* Stored() const { return m_stored.Get(); }
  // The block takes the records of a text read from a stream: a plain text at once, a
  // composed one when it is first laid out.
  void KeepStoredText(const CStoredTextBlock& stored);
  // Makes the engine text from the records kept: true when there were none or they were
  // taken; a text whose records cannot be taken becomes "???" at (0, 0) in plain form, and
  // stays so (later calls answer false at once, the records kept for saving). A
  // linked text read from a stream is made with every block of its chain read: they share
  // one layout, in which the image the first of them carries gives each its frame in the
  // order they were read.
  bool TakeStoredText();

  // The staging area.
  const char* StagingText() const { return m_stagingText; }
  uint16_t StagingLength() const { return m_stagingLength; }
  uint16_t StagingCapacity() const { return m_stagingCapacity; }
  uint16_t StagedRunCount() const { return m_runCount; }
  const StagedRun* StagedRuns() const { return m_runTable; }

 private:
  friend int16_t InsertTextChars(const char* text, const graphics::CInteriorFill* attribute,
                                 const graphics::CInteriorFill* background, CTextBlock& block,
                                 const graphics::FontRecord* font);
  friend int16_t TerminateTextCodes(CTextBlock& block);
  friend int16_t ClearTextBuffers(CTextBlock& block);
  void FreeStaging();
  // A chained block that goes leaves its chain first; the last but one dissolves it.
  void LeaveChain();
  // The composed form's own records: attribute lists, frame link, paragraph and character
  // formats and the text record block.
  int16_t WriteComposedRecords(stream::CDrawingStream& stream) const;
  // A linked text in its chain form (the frames of its chain in chain order).
  int16_t WriteChainedData(stream::CDrawingStream& stream,
                           const std::vector<textengine::TextFrame*>& frames) const;
  // TakeStoredText for the blocks of a chain as read.
  bool TakeStoredChain();
  // The mark of a text the engine cannot make, with the records kept as read.
  void ShowStoredMark(const foundation::SharedRef<CStoredTextBlock>& stored);
  // Takes the block off the list of its chain's blocks as read.
  void ForgetStoredChain();

  TextRecord m_record;
  std::shared_ptr<textengine::CTextLayout> m_layout;
  TextChainCell* m_chainCell = nullptr;
  foundation::SharedRef<CStoredTextBlock> m_stored;
  // The records kept could not be made into engine text: the mark shows them, and every
  // draw or measure does not try (and compose) them again.
  bool m_storedMarked = false;
  char* m_stagingText = nullptr;
  uint16_t m_stagingCapacity = 0;
  uint16_t m_stagingLength = 0;
  uint16_t m_runCapacity = 0;
  uint16_t m_runCount = 0;
  StagedRun* m_runTable = nullptr;
};

// A new unshared copy; null when memory runs out.
CTextBlock* CopyTextBlock(const CTextBlock& source);

// Appends the characters to the staging text as one run in the attribute (the record's
// background when none is given) and the font (the record's when none is given): a CR, or an
// LF after an LF, becomes a paragraph end (18), every other character is mapped as typed
// input is. 0; -3 when the insertion is refused (the area as it was); nothing for plain text.
int16_t InsertTextChars(const char* text, const graphics::CInteriorFill* attribute,
                        const graphics::CInteriorFill* background, CTextBlock& block,
                        const graphics::FontRecord* font = nullptr);
// Hands the staged characters and runs to the engine as the text of the block's frame, and
// clears the staging area; a text that is only a paragraph end becomes a space. The engine's
// result.
int16_t TerminateTextCodes(CTextBlock& block);
// Forgets the staging area without freeing it (it was handed over); 1.
int16_t ClearTextBuffers(CTextBlock& block);
// The whole text becomes one run of the string; 1.
int16_t SetTextBlockString(const char* text, CTextBlock& block);

// Plain to composed: the string becomes the engine text of a new frame at the anchor, in a
// run of the block's font, paragraph, style and attributes, and is composed with the block's
// alignments. True when the block is composed.
bool BuildTextLayout(CTextBlock& block);
// Composed to plain: 1 when the block is plain afterwards or is no candidate (flowed, path
// text, chained, not exactly one run); 0, with nothing changed, for a text that the plain form
// cannot hold (more than one line, an inline object, an alignment other than the default, a
// tab, a paragraph or style other than the default).
int16_t CollapseToPlainText(CTextBlock& block);
// The plain string, after the layout was built.
const std::string* GetTextLayoutString(CTextBlock& block);
// Builds the layout when missing, then composes the text in its frame with the alignments.
int16_t LayoutTextBlock(int16_t justification, int16_t alignment, CTextBlock& block);
// Builds the layout when missing, then composes the frame's text again.
int16_t RecomposeTextBlock(CTextBlock& block);
// Composition switched off until ResumeBlockComposition; 1, or 0 without an engine context.
int16_t DeferBlockComposition(CTextBlock& block);
// Composition switched on, every frame marked meanwhile composed; 1 when that succeeded.
int16_t ResumeBlockComposition(CTextBlock& block);

// The vertical alignment and the justification of a block's text.
void SetTextAlignment(int16_t alignment, CTextBlock& block);
void SetTextJustification(CTextBlock& block, int16_t justification);

// Reference slots: a symbol's counted reference to its block.
void NewTextBlockRef(CTextBlock* block, foundation::SharedRef<document::CTextBlock>& slot);
void SetTextBlockRef(CTextBlock* block, foundation::SharedRef<document::CTextBlock>& slot);
// The block of the slot, which making the reference private leaves the same block.
CTextBlock* UnshareTextBlockRef(foundation::SharedRef<document::CTextBlock>& slot);
void ClearTextBlockRef(foundation::SharedRef<document::CTextBlock>& slot);
void ReleaseTextBlockRef(foundation::SharedRef<document::CTextBlock>& slot);

// Gives the symbol the block (null: nothing, 0) and makes the symbol its owner; 1.
int16_t AttachTextBlock(CTextBlock* block, document::CTextSymbol& symbol);

// The block of a text symbol when it is one of these blocks, else null.
const CTextBlock* AsTextBlock(const document::CTextBlock* block);

}  // namespace text
