/*
 * Turns the text data objects of a drawing stream into records and writes those records back.
 * ReadTextData settles which block an object means: a negative number is looked up, otherwise a
 * new block is registered and CStoredTextBlock::ReadData fills its records token by token.
 * ReadData also sets the composed flag, by which WriteData later chooses the plain or the composed
 * layout. Runs and chains are nested groups with readers and writers of their own, and linked
 * texts share one chain cell through the stream's reference numbers. Throughout, a result of 0
 * means failure and stops the operation.
 */
#include "text/textdata.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/objectstream.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/bytestream.h"
#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "text/textblock.h"

namespace text {

using document::CAttributeSlots;
using foundation::ByteReader;
using foundation::ByteWriter;
using stream::CDrawingStream;
using stream::ReadFixedRecord;
using namespace textengine;

namespace {

// Body sizes of the fixed records. They must equal what the writers below emit: the placement is
// two 16-bit values (2 + 2), the kind one 16-bit value, the chain one 32-bit count, and the anchor
// the whole 8-byte array.
constexpr uint32_t kAnchorBytes = 8;
constexpr uint32_t kPlacementBytes = 4;
constexpr uint32_t kKindBytes = 2;
constexpr uint32_t kChainBytes = 4;
// The severity from which a stream error ends a write.
constexpr uint16_t kErrorSeverity = 2;

using stream::ReadGroup;

int16_t WriteSlots(CDrawingStream& stream, const CAttributeSlots& slots) {
  return stream::WriteAttributeRecords(stream, slots.LineFill(), slots.LineEnds(),
                                       slots.InteriorFill(), slots.LineStyle(), slots.Font());
}

// After 0x800000C0: the slots of the mask into the holder.
int16_t ReadSlots(CDrawingStream& stream, uint16_t mask, CAttributeSlots& slots) {
  // These own the records read until the function returns, so they are released here whether or
  // not the read succeeds.
  std::unique_ptr<graphics::CLineFill> lineFill;
  std::unique_ptr<graphics::CLineEnds> lineEnds;
  std::unique_ptr<graphics::CInteriorFill> interiorFill;
  std::unique_ptr<graphics::CLineStyle> lineStyle;
  std::unique_ptr<graphics::FontRecord> font;
  const int16_t read = stream::ReadTypedRecordList(
      stream, mask, {&lineFill, &lineEnds, &interiorFill, &lineStyle, &font});
  // All five slots are assigned whatever the read answered; one that the list did not fill gets
  // null, so nothing from earlier contents of the holder is merged in.
  slots.SetLineFill(lineFill.get());
  slots.SetLineEnds(lineEnds.get());
  slots.SetInteriorFill(interiorFill.get());
  slots.SetLineStyle(lineStyle.get());
  slots.SetFont(font.get());
  return read;
}

// A text's or run's attribute lists: the first holds its slots, a second its background.
int16_t ReadAttributeList(CDrawingStream& stream, int16_t& seen, CAttributeSlots& slots,
                          bool& hasBackground, CAttributeSlots& background, uint16_t mask) {
  // The counter belongs to the caller, must start at 0 for each text or run, and goes up with each
  // list. With seen = 0 the list fills the slots; with 1 it is read as the background, restricted
  // to an interior fill. Order alone tells the two apart.
  if (seen++ == 0) return ReadSlots(stream, mask, slots);
  hasBackground = true;
  return ReadSlots(stream, stream::ATTRSLOT_INTERIORFILL, background);
}

// Having no background counts as success: the || gives 1 without writing anything. The operator
// also reduces the writer's result to 0 or 1.
int16_t WriteBackground(CDrawingStream& stream, bool hasBackground,
                        const CAttributeSlots& background) {
  return !hasBackground ||
         stream::WriteAttributeRecords(stream, nullptr, nullptr, background.InteriorFill(), nullptr,
                                       nullptr);
}

// The reference value after a group's opening token, not consumed: a back reference's
// group is skipped whole, value included. 0 when fewer than 4 bytes are left.
int32_t PeekValue(CDrawingStream& stream) {
  // A stored 0 and a stream that is too short give the same answer, so callers test PeekBlock(4)
  // themselves where the difference matters.
  const uint8_t* p = stream.PeekBlock(4);
  if (!p) return 0;
  return int32_t(foundation::Le32(p));
}

// After 0x8000008A: the identity and the entry up to 0x8000008B.
int16_t ReadTextRun(CDrawingStream& stream, TextRunEntry& run) {
  if (!stream::ReadU32(stream, run.identity)) return 0;
  // Counts the lists of this run alone, so its first list is taken as its slots whatever the
  // enclosing text has already read.
  int16_t lists = 0;
  return ReadGroup(stream, TOKEN_TEXT_RUN_END, [&](uint32_t token) -> int16_t {
    switch (token) {
      case TOKEN_PARAGRAPH_FORMAT:
        return ReadParagraphFormat(stream, run.paragraph);
      case TOKEN_CHARACTER_FORMAT:
        return ReadCharacterFormat(stream, run.style);
      case stream::TOKEN_OBJECT:
        return document::ReadObject(stream, run.object);
      // Line ends are masked out because WriteTextRunRecord passes null for them: a run has four
      // slots, a text five.
      case stream::TOKEN_ATTRIBUTE_LIST:
        return ReadAttributeList(stream, lists, run.attributes, run.hasBackground, run.background,
                                 stream::ATTRSLOT_ALL & ~stream::ATTRSLOT_LINEENDS);
      default:
        return -1;
    }
  });
}

// After the chain's 0xC0000082: its reference value and record 135 up to 0xC0000083.
int16_t ReadTextChain(CDrawingStream& stream, foundation::SharedRef<CTextChainCell>& out) {
  // Peeked rather than read, so that for a back reference the value is still in place when the
  // group is skipped.
  const int32_t number = PeekValue(stream);
  if (!stream.PeekBlock(4)) return 0;
  if (number < 0) {
    // A chain read before; a number that names something else joins no chain.
    out.Set(dynamic_cast<CTextChainCell*>(stream.GetReference(number)));
    stream::SkipToEndToken(stream, TOKEN_TEXT_CHAIN);
    return 1;
  }
  // Consumes the number already peeked; the body starts behind it.
  uint32_t value;
  if (!stream::ReadU32(stream, value)) return 0;
  CTextChainCell* cell = foundation::TryNewShared<CTextChainCell>();
  if (!cell) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  // Holds the cell from here on, so that a failed read releases it on return.
  foundation::SharedRef<CTextChainCell> hold(cell);
  // Later texts of the chain find the cell under this number. A chain numbered 0 is read but gets
  // no entry, so no back reference can name it.
  if (number > 0) stream.StoreReference(number, cell);
  const int16_t read = ReadGroup(stream, TOKEN_TEXT_CHAIN_END, [&](uint32_t token) -> int16_t {
    if (token != RECORD_TEXT_CHAIN) return -1;
    return ReadFixedRecord(stream, kChainBytes,
                           [&](ByteReader& in) { cell->value = in.ReadI32(); });
  });
  // The caller's reference changes only after a complete group; a failed read leaves it as it was.
  if (read) out = std::move(hold);
  return read;
}

}  // namespace

foundation::CSharedObject* CTextChainCell::Clone() const {
  return foundation::TryNewShared<CTextChainCell>(*this);
}

// Compares addresses without touching the blocks, so any pointer may be asked about, null
// included.
bool CTextChainCell::ListsReader(const CTextBlock* block) const {
  return std::find(readBlocks.begin(), readBlocks.end(), block) != readBlocks.end();
}

namespace {

// Whether a copy of a paragraph kept its tab stops and its picture.
bool WholeParagraphCopy(const ParagraphRecord& copy, const ParagraphRecord& source) {
  // Compares the presence of the tab stops and the picture, not their contents: a pointer that is
  // null in the copy but set in the source shows that the copy lost it.
  return copy.tabCount == source.tabCount && bool(copy.tabs) == bool(source.tabs) &&
         bool(copy.attachedSymbol) == bool(source.attachedSymbol);
}

bool WholeStyleCopy(const TextStyleRecord& copy, const TextStyleRecord& source) {
  return bool(copy.dropCapFont) == bool(source.dropCapFont);
}

}  // namespace

TextRunEntry::TextRunEntry(const TextRunEntry& other)
    : identity(other.identity),
      object(other.object),
      attributes(other.attributes),
      hasBackground(other.hasBackground),
      background(other.background) {
  // The two copy functions take their arguments in opposite order: the paragraph's destination
  // comes first, the style's comes last.
  CopyParagraphRecord(paragraph, other.paragraph);
  CopyTextStyle(other.style, style);
  // The source's own flag takes part, so a copy made from an incomplete copy is marked incomplete
  // too.
  whole = other.whole && WholeParagraphCopy(paragraph, other.paragraph) &&
          WholeStyleCopy(style, other.style);
}

CStoredTextBlock::CStoredTextBlock(const CStoredTextBlock& other)
    : document::CTextBlock(other),
      composed(other.composed),
      attributes(other.attributes),
      hasBackground(other.hasBackground),
      background(other.background),
      text(other.text),
      anchor(other.anchor),
      flowMode(other.flowMode),
      alignment(other.alignment),
      kind(other.kind),
      frame(other.frame),
      layout(other.layout),
      chain(other.chain),
      hasImage(other.hasImage),
      image(other.image) {
  // A constructor cannot return a failure, so lost parts are left for Clone to detect by comparing
  // the copy with its source.
  CopyParagraphRecord(paragraph, other.paragraph);
  CopyTextStyle(other.style, style);
  (void)foundation::TryAllocate([&] {
    // Reserving first keeps the vector from growing inside the loop. TextRunEntry has a copy
    // constructor and no move constructor, so each growth would copy the finished entries again.
    // If the reservation fails, no run is copied: 5 runs against 0 makes Clone reject the result.
    runs.reserve(other.runs.size());
    for (const TextRunEntry& run : other.runs) runs.emplace_back(run);
  });
}

foundation::CSharedObject* CStoredTextBlock::Clone() const {
  std::unique_ptr<CStoredTextBlock> copy = foundation::TryNew<CStoredTextBlock>(*this);
  // A copy that lost part of the text would be saved in its place.
  if (!copy || !copy->layout.whole || copy->runs.size() != runs.size() ||
      !WholeParagraphCopy(copy->paragraph, paragraph) || !WholeStyleCopy(copy->style, style)) {
    return nullptr;
  }
  // An equal number of runs is not enough, as each entry may have lost a part of its own.
  for (const TextRunEntry& run : copy->runs) {
    if (!run.whole) return nullptr;
  }
  return copy.release();
}

int16_t CStoredTextBlock::Draw(graphics::CRenderContext&, uint32_t) const {
  return 1;
}

void CStoredTextBlock::CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                                  uint32_t) const {
  out = geometry::kEmptyBounds;
}

bool CStoredTextBlock::IsPathText() const {
  // A plain text answers false before its layout, which the plain form does not use, is looked at.
  return composed && StoredRecordFields(layout).textForm == TEXTFORM_PATH;
}

int16_t CStoredTextBlock::DrawLayoutFrame(graphics::CRenderContext&) const {
  return 1;
}

int16_t CStoredTextBlock::WriteData(CDrawingStream& stream) const {
  if (!composed) {
    // The characters and a terminating 0.
    const std::string& chars = text;
    // The length written includes the terminator and must fit in 32 bits: 0xFFFFFFFE characters
    // give 0xFFFFFFFF, while one more would wrap to 0.
    if (chars.size() >= 0xFFFFFFFFu) return 0;
    ByteWriter placement, textKind;
    // Flow mode before alignment, the order in which ReadData takes them.
    placement.WriteI16(flowMode);
    placement.WriteI16(alignment);
    textKind.WriteI16(kind);
    return stream::WriteRecord(stream, RECORD_PLAIN_TEXT, chars.c_str(),
                               uint32_t(chars.size() + 1)) &&
           stream::WriteRecord(stream, RECORD_TEXT_ANCHOR, anchor.data(), kAnchorBytes) &&
           stream::WriteRecord(stream, RECORD_TEXT_PLACEMENT, placement) &&
           stream::WriteRecord(stream, RECORD_TEXT_KIND, textKind) &&
           WriteSlots(stream, attributes) && WriteBackground(stream, hasBackground, background);
  }
  // The attribute list has to precede the background, since the reader tells them apart by order.
  if (!WriteSlots(stream, attributes) || !WriteBackground(stream, hasBackground, background) ||
      !WriteTextFrameRecord(stream, frame) || !WriteParagraphFormat(stream, paragraph) ||
      !WriteCharacterFormat(stream, style) ||
      !WriteTextRecordFields(stream, StoredRecordFields(layout))) {
    return 0;
  }
  for (const TextRunEntry& run : runs) {
    // The call answers the run, not a status, so a failure shows only in the stream's severity.
    WriteTextRunRecord(kTextRunFormatEvent, &run, stream);
    if (stream.Severity() >= kErrorSeverity) return 0;
  }
  // Stays 1 for a text without a chain, so its image is written. For a linked text, 1 means the
  // chain was written here and -1 that it was written before; -1 passes the failure test, being
  // nonzero, but not the image's test for a positive value. Of three linked texts, the first gets
  // 1 and the others -1.
  int16_t chained = 1;
  if (chain && !(chained = WriteTextChainObject(stream, *chain, chain->value))) return 0;
  // A continuation of a chain written before carries no image: the chain's first text
  // holds it for every text of the chain.
  if (hasImage && chained > 0 &&
      !stream::WriteRecord(stream, RECORD_COMPOSED_TEXT, image.data(), uint32_t(image.size()))) {
    return 0;
  }
  return 1;
}

int16_t CStoredTextBlock::ReadData(CDrawingStream& stream) {
  int16_t lists = 0;
  // The form follows from the tokens met: the plain text record clears composed, the tokens of the
  // composed form set it, and the last one decides. Attribute lists leave it alone because both
  // forms have them.
  return ReadGroup(stream, TOKEN_TEXT_DATA_END, [&](uint32_t token) -> int16_t {
    switch (token) {
      case RECORD_PLAIN_TEXT: {
        uint32_t length;
        if (!stream::ReadU32(stream, length) || !stream::ReadTextString(stream, length, text)) {
          return 0;
        }
        // The characters end at the first 0: the record holds the terminator.
        text.resize(std::strlen(text.c_str()));
        composed = false;
        return 1;
      }
      case RECORD_TEXT_ANCHOR:
        return ReadFixedRecord(stream, kAnchorBytes, [&](ByteReader& in) {
          (void)in.ReadBytes(anchor.data(), kAnchorBytes);
        });
      case RECORD_TEXT_PLACEMENT:
        return ReadFixedRecord(stream, kPlacementBytes, [&](ByteReader& in) {
          flowMode = in.ReadI16();
          alignment = in.ReadI16();
        });
      case RECORD_TEXT_KIND:
        return ReadFixedRecord(stream, kKindBytes, [&](ByteReader& in) { kind = in.ReadI16(); });
      case stream::TOKEN_ATTRIBUTE_LIST:
        return ReadAttributeList(stream, lists, attributes, hasBackground, background,
                                 stream::ATTRSLOT_ALL);
      case TOKEN_TEXT_FRAME:
        composed = true;
        return ReadTextFrameRecord(stream, frame);
      case TOKEN_PARAGRAPH_FORMAT:
        composed = true;
        return ReadParagraphFormat(stream, paragraph);
      case TOKEN_CHARACTER_FORMAT:
        composed = true;
        return ReadCharacterFormat(stream, style);
      case TOKEN_TEXT_LAYOUT:
        composed = true;
        return ReadTextLayoutGroup(stream, layout);
      case TOKEN_TEXT_RUN: {
        composed = true;
        TextRunEntry run;
        // The run is appended after its group has been read to the end, so a broken one never
        // enters the list.
        if (!ReadTextRun(stream, run)) return 0;
        if (!foundation::TryAppend(runs, std::move(run))) {
          stream.SetError(stream::STREAMERR_MEMORY);
          return 0;
        }
        return 1;
      }
      case TOKEN_TEXT_CHAIN:
        composed = true;
        return ReadTextChain(stream, chain);
      case RECORD_COMPOSED_TEXT: {
        uint32_t length;
        if (!stream::ReadU32(stream, length) || !stream::ReadByteString(stream, length, image)) {
          return 0;
        }
        composed = true;
        // A flag of its own lets an image of length 0 be told from no image, so it is written
        // again.
        hasImage = true;
        return 1;
      }
      // Tells ReadGroup that the token is none of those handled here.
      default:
        return -1;
    }
  });
}

int16_t WriteTextChainObject(CDrawingStream& stream, const foundation::CSharedObject& chain,
                             int32_t count) {
  // The number goes with the object's address, so every text of a chain must pass the same object.
  // A new object gets a positive number, one already written a negative one, and 0 is a failure.
  const int32_t number = stream.AddReference(&chain);
  if (!number || !stream::WriteToken(stream, TOKEN_TEXT_CHAIN) ||
      !stream::WriteU32(stream, uint32_t(number))) {
    return 0;
  }
  // The count is written just once per chain; a back reference consists of the opening token, the
  // number and the closing token.
  if (number > 0) {
    ByteWriter out;
    out.WriteI32(count);
    if (!stream::WriteRecord(stream, RECORD_TEXT_CHAIN, out)) return 0;
  }
  if (!stream::WriteToken(stream, TOKEN_TEXT_CHAIN_END)) return 0;
  return number < 0 ? -1 : 1;
}

TextRecordFields StoredRecordFields(const TextLayoutRecord& layout) {
  TextRecordFields f;
  f.hyphenation = layout.value1;
  f.pathSide = layout.value2[0];
  f.encodedPathOffset = layout.value3[0];
  f.pathStartOption = layout.values4to6[0];
  f.justification = layout.values4to6[1];
  f.alignment = layout.values4to6[2];
  f.textForm = layout.layoutValue;
  // Joins two 16-bit halves, low one first: 0x5678 and 0x1234 give 0x12345678. The casts to
  // uint16_t prevent sign extension: a low half of -1 with a high half of 0 gives 65535, where a
  // plain widening would fill the upper half with ones.
  const auto joined = [](int16_t low, int16_t high) {
    return int32_t(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
  };
  f.anchor = geometry::PointL{joined(layout.values8to11[0], layout.values8to11[1]),
                              joined(layout.values8to11[2], layout.values8to11[3])};
  f.pathStartIndex = layout.frameExtensionLong;
  f.pathReversed = layout.frameExtensionWord;
  f.pathStart = geometry::PointL{int32_t(foundation::Le32(layout.bytes8.data())),
                                 int32_t(foundation::Le32(layout.bytes8.data() + 4))};
  f.kind = layout.kind;
  // Without these bytes the matrix keeps the value it has in a new TextRecordFields.
  if (layout.present & TextLayoutRecord::HAS_BYTES54) {
    // The six doubles; the extras pointer and count behind them name nothing in this session.
    ByteReader in(layout.bytes54.data(), uint32_t(layout.bytes54.size()));
    geometry::AffineMatrix& m = f.frameMatrix;
    for (double* v : {&m.m11, &m.m12, &m.m21, &m.m22, &m.dx, &m.dy}) *v = in.ReadDouble();
  }
  f.pathOffset = layout.value3[1];
  // This pointer and the transform's point into the layout's data, so the result must not be used
  // after the layout is gone or changed.
  f.flowShape = layout.flowShape.Get();
  f.textTransform = &layout.transform;
  return f;
}

int16_t ReadTextData(CDrawingStream& stream, foundation::SharedRef<document::CTextBlock>& out) {
  // Emptied first, so that every failure below leaves the caller with null.
  out.Release();
  if (!stream.PeekBlock(4)) return 0;
  const int32_t number = PeekValue(stream);
  if (number < 0) {
    // A text still being read (one whose own content names it) would contain itself.
    out.Set(stream.GetFinishedReference<document::CTextBlock>(number));
    stream::SkipToEndToken(stream, TOKEN_TEXT_DATA);
    return 1;
  }
  // The block the symbols hold, and the records as the stream has them, which it keeps until
  // it is laid out.
  CTextBlock* block = foundation::TryNewShared<CTextBlock>();
  // Stays null when either allocation fails, so the single test below covers both. The holders are
  // set up before that test and release a block that was made alone.
  CStoredTextBlock* stored = block ? foundation::TryNewShared<CStoredTextBlock>() : nullptr;
  foundation::SharedRef<document::CTextBlock> hold(block);
  foundation::SharedRef<CStoredTextBlock> holdStored(stored);
  if (!stored) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  uint32_t value;
  if (!stream::ReadU32(stream, value)) return 0;
  if (!stream.EnterObject(number)) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  // Registered before the body is read, so a reference to this text from inside its own content
  // finds the number in use, and GetFinishedReference can tell that the text is unfinished.
  if (number > 0) stream.StoreReference(number, block);
  const int16_t read = stored->ReadData(stream);
  // Comes before the result is tested, so each successful EnterObject is matched on both paths.
  stream.LeaveObject();
  if (!read) {
    // The block is released when this function returns, so the stream must not keep its number.
    stream.DropReference(number, block);
    return 0;
  }
  // Handed over once the body is complete; the block never receives half-read records.
  block->KeepStoredText(*stored);
  out = std::move(hold);
  return 1;
}

const TextRunEntry* WriteTextRunRecord(int16_t event, const TextRunEntry* run,
                                       CDrawingStream& stream) {
  // Events other than the format event, and a null run, pass through with nothing written.
  if (event != kTextRunFormatEvent || !run) return run;
  const bool written =
      stream::WriteToken(stream, TOKEN_TEXT_RUN) && stream::WriteU32(stream, run->identity) &&
      WriteParagraphFormat(stream, run->paragraph) && WriteCharacterFormat(stream, run->style) &&
      (!run->object || run->object->Write(stream)) &&
      stream::WriteAttributeRecords(stream, run->attributes.LineFill(), nullptr,
                                    run->attributes.InteriorFill(), run->attributes.LineStyle(),
                                    run->attributes.Font()) &&
      WriteBackground(stream, run->hasBackground, run->background) &&
      stream::WriteToken(stream, TOKEN_TEXT_RUN_END);
  // The caller learns of a failure through the severity alone, so a failed write that left it
  // below the error level is raised to an error here. An error already set is kept.
  if (!written && stream.Severity() < kErrorSeverity) {
    stream.SetError(stream::STREAMERR_IO);
  }
  return run;
}

}  // namespace text
