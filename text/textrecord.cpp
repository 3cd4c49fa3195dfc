/*
 * Builds, copies, frees and writes the record behind a text block. A plain record keeps just
 * characters, font and attributes; a composed one adds paragraph, style, runs and a frame link,
 * and most functions branch on that difference. Each initialiser frees the record, sets the
 * defaults, counts it and then fills it in, binding the layout once the run list exists. Runs are
 * shared between records, so a copy must take hold of the runs its paragraphs name. Writing goes
 * through TextRecordFields, where the values for the stream's version are settled before anything
 * is stored.
 */
#include "text/textrecord.h"

#include <algorithm>

#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/shapestream.h"
#include "foundation/alloc.h"
#include "foundation/bytestream.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/coderuns.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/framerecords.h"
#include "textengine/styledstring.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"

namespace text {

using geometry::PointL;
using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::ParagraphRecord;
using textengine::TextStyleRecord;

namespace {

// Records now counted and the highest number reached at once. CountRecord raises them,
// FreeTextRecord lowers the first; the peak never falls.
uint32_t g_records = 0;
uint32_t g_peak = 0;

// One inch: the first frame of a text without a font.
constexpr int32_t kDefaultFrameHeight = 25400;
constexpr int16_t kOffsetPositionMode = 3;
// Added to the offset of a text on side 0 in the encoded form, see EncodePathTextOffset.
constexpr int16_t kEncodedOffsetBase = 100;

// The flag makes counting happen once per record however often this is called; FreeTextRecord
// clears it, so a record that is initialised again is counted again.
void CountRecord(TextRecord& record) {
  if (record.counted) return;
  record.counted = true;
  ++g_records;
  g_peak = std::max(g_peak, g_records);
}

// The record gets a clone of its own, so the caller's attribute may go away afterwards. A null
// attribute stays null.
template <class T>
std::unique_ptr<T> CloneOrNull(const T* attribute) {
  return attribute ? graphics::CloneOf(*attribute) : nullptr;
}

std::unique_ptr<graphics::FontRecord> CopyFont(const graphics::FontRecord* font) {
  return font ? textengine::DuplicateFontRecord(*font) : nullptr;
}

// A null source gives a freshly initialised paragraph, not null: null comes back only when memory
// runs out.
std::unique_ptr<ParagraphRecord> CopyParagraph(const ParagraphRecord* source) {
  auto copy = foundation::TryNew<ParagraphRecord>();
  if (!copy) return nullptr;
  if (source)
    textengine::CopyParagraphRecord(*copy, *source);
  else
    textengine::InitParagraphRecord(*copy);
  return copy;
}

std::unique_ptr<TextStyleRecord> CopyStyle(const TextStyleRecord* source) {
  auto copy = foundation::TryNew<TextStyleRecord>();
  if (!copy) return nullptr;
  // With no source the result is this zeroed style, so a composed record has a style unless memory
  // ran out.
  textengine::ZeroTextStyle(*copy);
  if (source) textengine::CopyTextStyle(*source, *copy);
  return copy;
}

void ResetPathText(TextRecord& record) {
  record.pathText.reset();
  record.pathPoints.clear();
  record.pathAngles.clear();
  record.pathStart = PointL{kNoPathStart, kNoPathStart};
  record.pathPointCount = 0;
  record.unreadWords = {0, 0, 1};
}

// The record's own defaults, as a new record has them.
void SetRecordDefaults(TextRecord& record) {
  // Covers neither the characters, font, paragraph, style, frame link and flow shape nor the
  // attributes 1, 3 and 4: the initialisers clear those through FreeTextRecord before they call
  // this.
  record.runs.reset();
  ResetPathText(record);
  record.pathSide = 0;
  record.pathPositionMode = 0;
  record.encodedPathOffset = 0;
  record.pathOffset = 0;
  record.pathState = 4;
  record.pathStartIndex = 0;
  record.pathReversed = 0;
  record.anchor = PointL{0, 0};
  record.frameWidth = kUnboundedFrameWidth;
  record.justification = kDefaultJustification;
  record.alignment = kDefaultAlignment;
  record.hyphenation = 0;
  record.word12 = 0;
  record.kind = TEXTKIND_ORDINARY;
  record.attribute2.reset();
  geometry::CopyTransform(geometry::IdentityTransformRecord(), record.textTransform);
  geometry::CopyTransform(geometry::IdentityTransformRecord(), record.frameTransform);
}

// Call it after record.runs is allocated: the layout gets the bare address of the list and does
// not own it. Without a layout nothing is bound.
void BindLayout(CTextLayout* layout, CTextBlock* block, TextRecord& record) {
  if (!layout) return;
  layout->m_owner = block;
  layout->m_editedBlock = block;
  layout->m_runList = record.runs.get();
}

}  // namespace

// Freeing here also takes the record out of the count.
TextRecord::~TextRecord() {
  FreeTextRecord(*this);
}

uint32_t TextRecordCount() {
  return g_records;
}

uint32_t TextRecordPeak() {
  return g_peak;
}

TextRecord& InitTextRecord(CTextLayout* layout, CTextBlock* block, const char* text,
                           const graphics::FontRecord* font,
                           const graphics::CInteriorFill* attribute1,
                           const graphics::CLineFill* attribute3,
                           const graphics::CLineStyle* attribute4, const ParagraphRecord* paragraph,
                           const TextStyleRecord* style, const document::CShape* flowShape,
                           int16_t* outFlag, bool noCompose, TextRecord& record) {
  // The old contents go before any argument is read, so text, font, attributes and the rest must
  // not point into this same record.
  FreeTextRecord(record);
  record.text.clear();
  record.flowShape.Release();
  if (block) block->SetOwner(nullptr);
  SetRecordDefaults(record);
  CountRecord(record);
  if (text) record.text = text;
  record.font = CopyFont(font);
  record.attribute1 = CloneOrNull(attribute1);
  record.attribute3 = CloneOrNull(attribute3);
  record.attribute4 = CloneOrNull(attribute4);

  // Any one of paragraph, style or flow shape makes the text composed. Without them the record is
  // complete here, with font and attributes already copied, and has neither runs nor a frame link.
  if (!paragraph && !flowShape && !style) {
    record.plain = 1;
    return record;
  }
  textengine::CTextMeasureScope scope(layout);
  record.runs = foundation::TryNew<textengine::CTextRunList>();
  record.plain = 0;
  BindLayout(layout, block, record);
  record.paragraph = CopyParagraph(paragraph);
  record.style = CopyStyle(style);
  record.flowShape.Share(flowShape);

  geometry::Path outline;
  if (flowShape) {
    GetShapeOutline(*flowShape, outline);
  } else {
    // Without a flow shape the text starts in a rectangle of the default width, three font heights
    // tall: a height of 400 gives 1200. The product is taken in 64 bits and clamped, so a huge
    // height cannot overflow and a negative one gives 0.
    const int64_t height = font ? int64_t(font->height) * 3 : kDefaultFrameHeight;
    document::CRectShape frame(
        geometry::BoundsL{0, 0, record.frameWidth,
                          geometry::ClampToLong(std::max<int64_t>(height, 0))},
        0);
    GetShapeOutline(frame, outline);
  }
  // Needed even when the text is empty, since alignment and composing work through the link. If it
  // cannot be allocated the flag is set and the record is returned without one.
  record.frameLink = foundation::TryNew<TextFrameLink>();
  if (record.frameLink)
    InitTextFrameLinkFromPath(layout, outline, nullptr, outFlag, *record.frameLink);
  else if (outFlag)
    *outFlag = 1;

  // The characters go in through the block, so without a block they stay in record.text alone. The
  // order matters: old codes are cleared, the new ones inserted, then the codes are terminated.
  if (text && block) {
    ClearTextBuffers(*block);
    InsertTextChars(text, record.attribute1.get(), nullptr, *block);
    TerminateTextCodes(*block);
  }
  // A text in a flow shape is not composed here; NewTextSymbolFromContexts, for one, calls
  // RecomposeTextBlock later. The other texts are composed from the first point of the outline,
  // hence the checks that the outline has a piece and the piece a point.
  if (!flowShape && !noCompose && record.frameLink && outline.count() > 0 &&
      outline.piece(0)->points.count > 0) {
    ComposeTextInFrame(layout, outline.piece(0)->points[0], GetTextJustification(record),
                       GetFrameAlignment(*record.frameLink), 0, 0, record);
  }
  return record;
}

TextRecord& InitTextRecordCopy(CTextLayout* sourceLayout, CTextBlock* block,
                               const TextRecord& source, int16_t options, int16_t copyRuns,
                               int16_t* outFlag, TextRecord& record) {
  // The target is emptied first, so source must be another record.
  FreeTextRecord(record);
  record.flowShape.Release();
  if (block) block->SetOwner(nullptr);
  SetRecordDefaults(record);
  CountRecord(record);
  record.hyphenation = source.hyphenation;
  record.plain = source.plain;
  record.alignment = source.alignment;
  record.justification = source.justification;
  record.kind = source.kind;
  record.word12 = 0;
  record.attribute1 = CloneOrNull(source.attribute1.get());
  record.attribute2 = CloneOrNull(source.attribute2.get());
  record.attribute3 = CloneOrNull(source.attribute3.get());
  record.attribute4 = CloneOrNull(source.attribute4.get());
  record.font = CopyFont(source.font.get());
  // The copy starts off the path: the path's text object, points and angles are not taken from the
  // source. The offset and state follow below, the start point at the very end.
  ResetPathText(record);
  geometry::CopyTransform(source.textTransform, record.textTransform);
  record.text = source.text;
  record.frameWidth = source.frameWidth;
  record.anchor = source.anchor;
  geometry::CopyTransform(source.frameTransform, record.frameTransform);
  record.pathOffset = source.pathOffset;
  record.pathState = source.pathState;
  if (outFlag) *outFlag = 0;
  // A plain source has nothing more to copy. Below this line the record gets runs, paragraph,
  // style, flow shape and frame link.
  if (record.plain) return record;

  // Two layouts are in play: the copy is built in the block's own, while sourceLayout is the one
  // the source's frame link is read through. Without a block the copy has no layout to bind.
  CTextLayout* layout = block ? block->Layout() : nullptr;
  textengine::CTextMeasureScope scope(layout);
  if (!record.runs) record.runs = foundation::TryNew<textengine::CTextRunList>();
  BindLayout(layout, block, record);
  if (source.paragraph) record.paragraph = CopyParagraph(source.paragraph.get());
  if (source.style) record.style = CopyStyle(source.style.get());
  record.flowShape = source.flowShape;
  // The link gets a copy of its own, whereas the flow shape above is shared with the source. A
  // failed allocation is reported through the flag, and the rest of the copy still goes on.
  if (source.frameLink) {
    record.frameLink = foundation::TryNew<TextFrameLink>();
    if (record.frameLink)
      CopyTextFrameLink(layout, sourceLayout, *source.frameLink, options, copyRuns, outFlag,
                        *record.frameLink);
    else if (outFlag)
      *outFlag = 1;
  }
  if (copyRuns) ShareRunList(source, record);
  // The copied paragraphs name the source's runs: the copy holds every one of them, so that
  // its text outlives the source.
  if (block) AddRunsOfChain(record, *block);
  // The default alignment and 0 need no call; any other value is set again on the new frame link.
  const int16_t sourceAlignment = GetTextAlignment(source);
  if (sourceAlignment != kDefaultAlignment && sourceAlignment != 0)
    ApplyTextAlignment(layout, sourceAlignment, record);
  if (record.flowShape && record.frameLink) {
    const textengine::TextFrame* frame = LinkFrame(layout, *record.frameLink);
    // A copied shape text whose frame came without a region flows into its shape again.
    if (frame && (frame->mode & textengine::FRAME_KIND_BITS) == textengine::FRAME_FIXED)
      SetTextFlowShape(record, 0, record.flowShape.Get(), layout);
  }
  // Replaces the kNoPathStart that ResetPathText left. Plain copies returned earlier and keep that
  // mark.
  record.pathStart = source.pathStart;
  return record;
}

TextRecord& InitTextRecordCopyWithText(CTextLayout* layout, CTextBlock* block,
                                       const TextRecord& source, CTextLayout* sourceLayout,
                                       const TextCodeRange* range, int16_t copyRuns,
                                       int16_t* outFlag, bool select, TextRecord& record) {
  // A full copy is made first, and its text is then replaced by the range, so that all settings
  // outside the characters come from the source.
  InitTextRecordCopy(sourceLayout, block, source, 0, copyRuns, outFlag, record);
  // Without a range the full copy is the result. So it is for a plain source, whose range is
  // ignored, and for a copy that has no frame link to set text into.
  if (!range || record.plain || !record.frameLink) return record;
  // Failure still returns the record, holding what was copied so far; the flag is the only sign,
  // so a caller that passes none cannot tell.
  auto failed = [&]() -> TextRecord& {
    if (outFlag) *outFlag = 1;
    return record;
  };
  textengine::CStyledString whole;
  if (GetStyledText(sourceLayout, whole, source) < 0) return failed();
  // The range is cut to the text. In a text of 10 characters, start 4 with length 20 gives 4 to
  // 10, and start -3 with length 5 gives 0 to 5, as the length counts from the clamped start. A
  // negative length gives an empty piece. The sum is taken in 64 bits so that a very large length
  // cannot wrap.
  const int32_t start = std::clamp<int32_t>(range->start, 0, whole.Length());
  int32_t end = int32_t(std::clamp<int64_t>(int64_t(start) + range->length, start, whole.Length()));
  // Paragraph ends at the tail of the range are dropped: for "ab" followed by two CRs, end goes
  // from 4 to 2. Ends between characters stay, and a range of nothing but ends becomes empty.
  if (select) {
    while (end > start && (whole.Text()[end - 1] == char(textengine::CODE_PARAGRAPH_END) ||
                           whole.Text()[end - 1] == '\r'))
      --end;
  }
  textengine::CStyledString piece;
  if (textengine::StyledMid(piece, whole, start, end - start) != textengine::ENGINE_OK)
    return failed();
  textengine::CTextMeasureScope scope(layout);
  textengine::TextFrame* frame = LinkFrame(layout, *record.frameLink);
  if (!frame || !SetChainTextFromStyledString(layout, frame, piece, record)) return failed();
  // The replaced text has paragraphs of its own, so their runs must be added as well; those
  // gathered by the plain copy belong to the former text.
  if (block) AddRunsOfChain(record, *block);
  const int16_t sourceAlignment = GetTextAlignment(source);
  if (sourceAlignment != kDefaultAlignment && sourceAlignment != 0)
    ApplyTextAlignment(layout, sourceAlignment, record);
  // Only text in a plain frame is composed here, at the anchor copied from the source; text on a
  // path or in a flow shape is left uncomposed.
  if (IsFrameText(&record) && !record.pathText)
    ComposeTextInFrame(layout, record.anchor, GetTextJustification(record),
                       GetFrameAlignment(*record.frameLink), 0, 0, record);
  return record;
}

// Empties the record for reuse or destruction. Paragraph and frame link have contents that their
// own free functions release, so those run before the pointers are reset. Numbers such as the
// anchor or the alignment keep their values until SetRecordDefaults.
void FreeTextRecord(TextRecord& record) {
  record.flowShape.Release();
  record.runs.reset();
  record.pathPoints.clear();
  record.pathAngles.clear();
  record.attribute1.reset();
  record.attribute2.reset();
  record.attribute3.reset();
  record.attribute4.reset();
  record.font.reset();
  if (record.paragraph) textengine::FreeParagraphRecord(*record.paragraph);
  record.paragraph.reset();
  record.style.reset();
  if (record.frameLink) FreeTextFrameLink(*record.frameLink);
  record.frameLink.reset();
  record.pathText.reset();
  geometry::FreeTransformExtras(record.textTransform.warps);
  geometry::FreeTransformExtras(record.frameTransform.warps);
  // Only a counted record lowers the number, so freeing twice, as an initialiser and later the
  // destructor do, takes off one.
  if (record.counted && g_records > 0) --g_records;
  record.counted = false;
  record.text.clear();
}

// In composed text the paragraph holds the value in force, and the record's own field counts only
// for plain text or when there is no paragraph.
int16_t GetTextJustification(const TextRecord& record) {
  if (record.plain || !record.paragraph) return record.justification;
  return record.paragraph->alignment;
}

// As with justification, the record's field speaks for plain text alone: a composed text answers
// from its frame link, or with the default if it has none.
int16_t GetTextAlignment(const TextRecord& record) {
  if (record.plain) return record.alignment;
  return record.frameLink ? GetFrameAlignment(*record.frameLink) : kDefaultAlignment;
}

int16_t GetTextBlockAlignment(const CTextBlock& block) {
  return GetTextAlignment(block.Record());
}

// A null record counts as frame text, while IsPathText below says no to null. The test looks at
// the flow shape alone, so a path text can pass it too; ask IsPathText first where the two must be
// told apart.
bool IsFrameText(const TextRecord* record) {
  return !record || !record->flowShape;
}

bool IsPathText(const TextRecord* record) {
  return record && record->pathText;
}

// Packs side and offset into one number for the older format. With position mode 3 and an offset
// of 30, side 0 gives 130 and any other side gives -30; in every other mode the number is 0. Each
// output may be null.
void EncodePathTextOffset(int16_t* mode, int16_t* encoded, int16_t* reversed,
                          const TextRecord& record) {
  int16_t m = record.pathPositionMode;
  int16_t e = 0;
  if (m == kOffsetPositionMode) {
    e = record.pathSide == 0 ? int16_t(record.pathOffset + kEncodedOffsetBase)
                             : int16_t(-record.pathOffset);
  }
  if (mode) *mode = m;
  if (encoded) *encoded = e;
  // In path state 1 the direction goes out inverted: a stored 0 is written as 1, and any other
  // value as 0.
  if (reversed)
    *reversed = record.pathState == 1 ? int16_t(!record.pathReversed) : record.pathReversed;
}

// Gathers the values as the given version stores them. The flow shape and the text transform are
// borrowed pointers, so the fields must not outlive the record or be used after it is freed.
TextRecordFields TextRecordFieldsOf(const TextRecord& record, uint16_t version) {
  TextRecordFields f;
  f.hyphenation = record.hyphenation;
  f.pathSide = record.pathSide;
  f.encodedPathOffset = record.encodedPathOffset;
  f.pathReversed = record.pathReversed;
  // In the older format the side's place carries the position mode, and the side survives only
  // inside the encoded offset.
  if (version == stream::FORMAT_VERSION_40)
    EncodePathTextOffset(&f.pathSide, &f.encodedPathOffset, &f.pathReversed, record);
  f.pathStartOption = record.pathStartOption;
  f.justification = record.justification;
  f.alignment = record.alignment;
  // The path is tested first because IsFrameText is also true for a path text without a flow
  // shape.
  f.textForm = IsPathText(&record)    ? TEXTFORM_PATH
               : IsFrameText(&record) ? TEXTFORM_FRAME
                                      : TEXTFORM_SHAPE;
  f.anchor = record.anchor;
  f.pathStartIndex = record.pathStartIndex;
  f.pathStart = record.pathStart;
  f.kind = record.kind;
  f.frameMatrix = record.frameTransform.matrix;
  f.pathOffset = record.pathOffset;
  f.flowShape = record.flowShape.Get();
  f.textTransform = &record.textTransform;
  return f;
}

// The order and width of the writes are the file format, so a reader depends on both. The first
// failed write ends it with false, and what was already written stays in the stream.
bool WriteTextRecordFields(stream::CDrawingStream& stream, const TextRecordFields& f) {
  const bool older = stream.GetVersion() == stream::FORMAT_VERSION_40;
  foundation::ByteWriter settings;
  settings.WriteI16(f.hyphenation);
  settings.WriteI16(f.pathSide);
  settings.WriteI16(f.encodedPathOffset);
  settings.WriteI16(f.pathStartOption);
  settings.WriteI16(f.justification);
  settings.WriteI16(f.alignment);
  settings.WriteI16(f.textForm);
  settings.WriteI32(f.anchor.x);
  settings.WriteI32(f.anchor.y);
  foundation::ByteWriter start;
  start.WriteI32(f.pathStartIndex);
  start.WriteI16(f.pathReversed);
  foundation::ByteWriter point;
  point.WriteI32(f.pathStart.x);
  point.WriteI32(f.pathStart.y);
  foundation::ByteWriter kind;
  kind.WriteI16(f.kind);
  if (!stream::WriteToken(stream, TOKEN_TEXT_RECORD) ||
      !stream::WriteRecord(stream, RECORD_TEXT_SETTINGS, settings) ||
      !stream::WriteRecord(stream, RECORD_PATH_START, start) ||
      !stream::WriteRecord(stream, RECORD_PATH_START_POINT, point) ||
      !stream::WriteRecord(stream, RECORD_TEXT_KIND_VALUE, kind))
    return false;
  if (!older) {
    // The extras of the frame transform are never stored: an address names nothing in a
    // file, so the pointer and the count go out as 0.
    foundation::ByteWriter frame;
    const geometry::AffineMatrix& m = f.frameMatrix;
    for (double v : {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy}) frame.WriteDouble(v);
    frame.WriteU32(0);
    frame.WriteU16(0);
    foundation::ByteWriter offset;
    offset.WriteI16(f.pathOffset);
    if (!stream::WriteRecord(stream, RECORD_FRAME_TRANSFORM, frame) ||
        !stream::WriteRecord(stream, RECORD_PATH_OFFSET, offset))
      return false;
  }
  if (f.flowShape) {
    std::unique_ptr<document::CShape> outlineShape;
    const document::CShape* written = f.flowShape;
    // Only the first piece of the outline is kept. A path text keeps its shape as it is, in the
    // older format too.
    if (older && f.textForm != TEXTFORM_PATH) {
      // The older format knows the flow shape by its outline: a closed path of its points.
      geometry::Path outline;
      if (GetShapeOutline(*f.flowShape, outline) && outline.piece(0)) {
        const geometry::PointList& points = outline.piece(0)->points;
        outlineShape = foundation::TryNew<document::CPathShape>(int16_t(0), points.points,
                                                                int32_t(points.count), int16_t(1));
      }
      // Without an outline or the memory for the new shape the whole record fails, since the shape
      // cannot be left out here.
      if (!outlineShape) return false;
      written = outlineShape.get();
    }
    // The transform always follows the shape, the identity standing in when none is given.
    const geometry::TransformRecord& transform =
        f.textTransform ? *f.textTransform : geometry::IdentityTransformRecord();
    if (!document::WriteShape(stream, *written) ||
        !stream::WriteTypedValue(stream, stream::TVAL_TRANSFORM, transform))
      return false;
  }
  return stream::WriteToken(stream, TOKEN_TEXT_RECORD_END) != 0;
}

bool WriteTextRecord(stream::CDrawingStream& stream, const CTextBlock* /*block*/,
                     const TextRecord& record) {
  return WriteTextRecordFields(stream, TextRecordFieldsOf(record, stream.GetVersion()));
}

// The list is made on first use, so a record may have none until a run arrives. False means a null
// run, no memory or a refusal by the list.
bool AddRunToTextRecord(CTextRun* run, TextRecord& record) {
  if (!run) return false;
  if (!record.runs) record.runs = foundation::TryNew<textengine::CTextRunList>();
  return record.runs && record.runs->AddShared(run);
}

// Walks the paragraphs of the block's frame, not those of record, and adds each run they name to
// record. It does nothing when the block has no layout or no frame link, or when the content
// cannot be had.
void AddRunsOfChain(TextRecord& record, const CTextBlock& block) {
  CTextLayout* layout = block.Layout();
  if (!layout || !block.Record().frameLink) return;
  const textengine::TextFrame* frame = LinkFrame(layout, *block.Record().frameLink);
  textengine::ContentNode* content = nullptr;
  if (!frame ||
      textengine::GetFrameContent(layout->Context(), frame, &content) != textengine::ENGINE_OK)
    return;
  for (const textengine::ContentNode* p = content; p; p = textengine::NextParagraph(p)) {
    for (int32_t i = 0; p->runs && i < p->runCount; ++i)
      AddRunToTextRecord(p->runs[i].style, record);
  }
}

// The runs themselves are not duplicated: both records then hold the same run objects, and a
// change to one shows in both texts.
void ShareRunList(const TextRecord& source, TextRecord& record) {
  if (!source.runs) return;
  for (size_t i = 0; i < source.runs->Count(); ++i) AddRunToTextRecord(source.runs->At(i), record);
}

void AddRunsToBlock(CTextBlock& block, const TextRecord& record) {
  ShareRunList(record, block.Record());
}

bool TextRunsHaveShapes(const TextRecord& record) {
  for (size_t i = 0; record.runs && i < record.runs->Count(); ++i) {
    if (record.runs->At(i)->m_objectFlags & textengine::RUNOBJ_PLACED) return true;
  }
  return false;
}

// Width and height are each the largest found, possibly from different runs: shapes of 400 by 50
// and 100 by 300 give 400 by 300. Runs without a symbol are passed over, so this can be false
// where TextRunsHaveShapes is true.
bool MeasureRunShapes(PointL& size, const TextRecord& record) {
  size = PointL{0, 0};
  bool found = false;
  for (size_t i = 0; record.runs && i < record.runs->Count(); ++i) {
    const CTextRun* run = record.runs->At(i);
    if (!(run->m_objectFlags & textengine::RUNOBJ_PLACED) || !run->m_symbol) continue;
    const geometry::BoundsL& box = run->m_objectBounds;
    // The run's horizontal offset is not part of the width: a box from 0 to 500 with an offset of
    // 100 counts as 400. The 64-bit difference is clamped, and a negative one loses against the
    // starting 0.
    const int64_t width = int64_t(box.right) - run->m_objectOffsetX - box.left;
    const int64_t height = int64_t(box.bottom) - box.top;
    size.x = std::max(size.x, geometry::ClampToLong(width));
    size.y = std::max(size.y, geometry::ClampToLong(height));
    found = true;
  }
  return found;
}

// Hands the list over to the caller and leaves the record with none; the next AddRunToTextRecord
// starts a new one. A layout bound earlier still has the address of the old list.
std::unique_ptr<textengine::CTextRunList> ClearRunList(TextRecord& record) {
  return std::move(record.runs);
}

}  // namespace text
