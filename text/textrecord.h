// The text record: the part of a text block that the text layer and the layout engine share.
// It says whether the text is in plain form (one string in one font at an anchor point, no
// engine data) or composed (an engine frame reached through the frame link, with paragraph
// and style records and the runs the composed text uses), carries the text's attributes and
// placement, the settings of text set along a path, and the two alignments.
//
// In composed form the record's justification and vertical alignment only cache the live
// values, which are the paragraph's alignment and the engine frame's; composing the text in
// its frame refreshes them.
//
// The stored form of a composed record is the text record block (0x80000088 ... 0x80000089):
// records 134, 138, 141, 140, 139 and 142 in that order, then the flow shape and the text
// transform as typed value 219 when the text flows in a shape. Streams of version 0x100 hold
// neither record 139 nor record 142, and the path settings there are in the older encoding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/shape.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "text/pathtext.h"
#include "textengine/paragraph.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"
#include "textengine/textstyle.h"

namespace stream {
class CDrawingStream;
}
namespace textengine {
class CTextLayout;
struct TextFrame;
}  // namespace textengine

namespace text {

class CTextBlock;

// A frame width that stands for no bound: frame text then grows as wide as its lines.
inline constexpr int32_t kUnboundedFrameWidth = 2000000000;
// Both coordinates of a path start point that is not set.
inline constexpr int32_t kNoPathStart = 0x7FFFFFFF;

// The justification (horizontal alignment) values are the paragraph alignments of
// textengine/paragraph.h: 0 centred, 1 left, 2 right, 3 justified, 4 right, 5 left (the
// default), 6 force justified.
inline constexpr int16_t kDefaultJustification = textengine::ALIGN_LEFT;

// Vertical alignment: the frame is centred on the anchor, begins there (the default), or ends
// there; 4 and 5 both justify. Any other value is placed as the default.
enum : int16_t {
  VALIGN_MIDDLE = 1,
  VALIGN_TOP = 2,
  VALIGN_BOTTOM = 3,
  VALIGN_JUSTIFY = 4,
  VALIGN_JUSTIFY_FRAME = 5,
};
inline constexpr int16_t kDefaultAlignment = VALIGN_TOP;

// The text kind: an ordinary text, the label of a measurement, or path text whose start
// point must be computed again at its next layout.
enum : int16_t {
  TEXTKIND_ORDINARY = 0,
  TEXTKIND_LABEL = 1,
  TEXTKIND_PATH_RESTART = 5,
};

// How a composed text stands, as record 134 stores it.
enum : int16_t {
  TEXTFORM_FRAME = 1,
  TEXTFORM_SHAPE = 2,
  TEXTFORM_PATH = 3,
};

// The records of the text record block.
enum : uint32_t {
  TOKEN_TEXT_RECORD = 0x80000088,
  TOKEN_TEXT_RECORD_END = 0x80000089,
  RECORD_TEXT_SETTINGS = 134,
  RECORD_PATH_START = 138,
  RECORD_FRAME_TRANSFORM = 139,
  RECORD_TEXT_KIND_VALUE = 140,
  RECORD_PATH_START_POINT = 141,
  RECORD_PATH_OFFSET = 142,
};

// The frame of composed text as the text layer keeps it: the frame rectangle in the text
// symbol's coordinates and the frame's size. The engine frame carries the descriptor's address
// as its id and finds the rectangle kOwnerReferenceOffset bytes into it. The stored frame
// record holds the first 68 bytes field by field.
struct FrameDescriptor {
  int32_t word0 = 0;
  int32_t word1 = 0;
  // The 32-bit handle field of the stored record. A handle means nothing outside the session
  // that wrote it: the field is kept as read and written back, and never taken for a frame.
  uint32_t storedHandle = 0;
  geometry::BoundsL rect{0, 0, 0, 0};
  std::array<uint8_t, 16> block1{};
  std::array<uint8_t, 16> block2{};
  int32_t width = 0;
  int32_t height = 0;
  // The engine frame in the layout's context (not stored); null until one is made.
  textengine::TextFrame* frame = nullptr;
};
static_assert(offsetof(FrameDescriptor, rect) == textengine::kOwnerReferenceOffset,
              "the engine finds the frame rectangle at the owner reference");
inline constexpr uint32_t kStoredDescriptorBytes = 68;

// What a composed record reaches its engine frame through. The flow region the frame's text
// flows into is the engine frame's own (the region operations give it to the frame).
struct TextFrameLink {
  // 1 while the text's bounds are measured into textBounds.
  int16_t measuring = 0;
  int32_t word = 0;
  geometry::BoundsL textBounds{0, 0, 0, 0};
  std::unique_ptr<FrameDescriptor> descriptor;
};

struct TextRecord {
  TextRecord() = default;
  // Releases what the record still owns (FreeTextRecord).
  ~TextRecord();
  TextRecord(const TextRecord&) = delete;
  TextRecord& operator=(const TextRecord&) = delete;

  int16_t plain = 1;
  // The record's own copies of the text's attributes: what the characters are painted with,
  // the box behind them, their outline and its style.
  std::unique_ptr<graphics::CInteriorFill> attribute1;
  std::unique_ptr<graphics::CInteriorFill> attribute2;
  std::unique_ptr<graphics::CLineFill> attribute3;
  std::unique_ptr<graphics::CLineStyle> attribute4;
  // Its size is the text's base size.
  std::unique_ptr<graphics::FontRecord> font;
  std::string text;
  // Composed form only.
  std::unique_ptr<textengine::ParagraphRecord> paragraph;
  std::unique_ptr<textengine::TextStyleRecord> style;
  std::unique_ptr<TextFrameLink> frameLink;
  int16_t hyphenation = 0;
  int16_t word12 = 0;
  int16_t kind = TEXTKIND_ORDINARY;
  // The runs the composed text uses, each listed once with one reference.
  std::unique_ptr<textengine::CTextRunList> runs;
  // Null for frame text, which stands in its own rectangle around the anchor.
  foundation::SharedRef<document::CShape> flowShape;
  geometry::TransformRecord textTransform;
  geometry::PointL anchor{0, 0};
  int32_t frameWidth = kUnboundedFrameWidth;
  int32_t field19 = 0;
  // Path text.
  std::unique_ptr<PathTextObject> pathText;
  // One placement per character of the last layout along the path.
  std::vector<geometry::AffineMatrix> pathPoints;
  geometry::PointL pathStart{kNoPathStart, kNoPathStart};
  std::vector<uint8_t> pathAngles;
  int16_t pathPointCount = 0;
  int16_t pathSide = 0;
  int16_t pathPositionMode = 0;
  int16_t encodedPathOffset = 0;
  int16_t pathOffset = 0;
  int16_t pathStartOption = 0;
  int16_t word26 = 0;
  int16_t justification = kDefaultJustification;
  int16_t alignment = kDefaultAlignment;
  std::array<int16_t, 3> unreadWords{0, 0, 1};
  int32_t pathStartIndex = 0;
  int16_t pathReversed = 0;
  // Stored in record 139.
  geometry::TransformRecord frameTransform;
  // 4 new; 1 or 2 once the side of the path was chosen; 3 while the offset is in the older
  // encoding.
  int16_t pathState = 4;
  // While the text is drawn as outlines: where its characters' outlines go, and the mode of
  // the outlines (not owned, never stored).
  geometry::Path* outlineCollector = nullptr;
  int16_t outlineMode = 0;
  // How many repaints of its changed frames the edits of the text made (cleared when its
  // editor goes); never stored.
  int32_t repaintCount = 0;
  // Whether the record is counted among the live ones (from its initialisation to its
  // release).
  bool counted = false;
};

// The live text records and the most there were at once.
uint32_t TextRecordCount();
uint32_t TextRecordPeak();

// Fills the record of a new block; any source may be null. A paragraph, a style or a flow
// shape makes the composed form: the record gets its own copies, a frame around the flow
// shape's outline (or a frame of the frame width, three font sizes high, without one), and
// the text as one run. Frame text is composed in its frame unless noCompose. outFlag is
// cleared when the frame is made.
TextRecord& InitTextRecord(
    textengine::CTextLayout* layout, CTextBlock* block, const char* text,
    const graphics::FontRecord* font, const graphics::CInteriorFill* attribute1,
    const graphics::CLineFill* attribute3, const graphics::CLineStyle* attribute4,
    const textengine::ParagraphRecord* paragraph, const textengine::TextStyleRecord* style,
    const document::CShape* flowShape, int16_t* outFlag, bool noCompose, TextRecord& record);
// Fills the record of a copied block from the source (composed through the source's layout):
// its own engine frame with a copy of the source frame's text, and with copyRuns the source's
// runs listed too. A source aligned to the middle or the bottom is aligned again, so that the
// copy is placed like the source.
TextRecord& InitTextRecordCopy(textengine::CTextLayout* layout, CTextBlock* block,
                               const TextRecord& source, int16_t options, int16_t copyRuns,
                               int16_t* outFlag, TextRecord& record);
// A range of the characters of a chain's styled text (paragraphs separated by one 18).
struct TextCodeRange {
  int32_t start = 0;
  int32_t length = 0;
};
// The copy of InitTextRecordCopy whose text is only the range of the source chain's text (each
// character with its run), brought into the source's text; without a range, the copy itself.
// With select a range that ends in paragraph ends leaves no empty paragraph behind. Frame text
// is composed in its frame at the record's anchor again. outFlag is set when the range could
// not be put into the frame (the copy then keeps the source's text).
TextRecord& InitTextRecordCopyWithText(textengine::CTextLayout* layout, CTextBlock* block,
                                       const TextRecord& source,
                                       textengine::CTextLayout* sourceLayout,
                                       const TextCodeRange* range, int16_t copyRuns,
                                       int16_t* outFlag, bool select, TextRecord& record);
// Releases everything the record owns; a listed run goes when this was its last reference.
void FreeTextRecord(TextRecord& record);

int16_t GetTextJustification(const TextRecord& record);
// The engine frame's alignment in composed form, read back as 1, 3, 4 or 5, else 2.
int16_t GetTextAlignment(const TextRecord& record);
int16_t GetTextBlockAlignment(const CTextBlock& block);
// True without a flow shape, and for no record.
bool IsFrameText(const TextRecord* record);
bool IsPathText(const TextRecord* record);

// The text record block of a composed record into the stream; false at the first write that
// fails.
[[nodiscard]] bool WriteTextRecord(stream::CDrawingStream& stream, const CTextBlock* block,
                                   const TextRecord& record);

// The fields of the text record block in the order the stream holds them, with the flow
// shape and the text transform that follow them.
struct TextRecordFields {
  int16_t hyphenation = 0;
  int16_t pathSide = 0;
  int16_t encodedPathOffset = 0;
  int16_t pathStartOption = 0;
  int16_t justification = kDefaultJustification;
  int16_t alignment = kDefaultAlignment;
  int16_t textForm = TEXTFORM_FRAME;
  geometry::PointL anchor{0, 0};
  int32_t pathStartIndex = 0;
  int16_t pathReversed = 0;
  geometry::PointL pathStart{kNoPathStart, kNoPathStart};
  int16_t kind = TEXTKIND_ORDINARY;
  geometry::AffineMatrix frameMatrix = geometry::kIdentityMatrix;
  int16_t pathOffset = 0;
  const document::CShape* flowShape = nullptr;
  const geometry::TransformRecord* textTransform = nullptr;
};
// The fields of a record, with the older encoding of the path settings for version 0x100.
TextRecordFields TextRecordFieldsOf(const TextRecord& record, uint16_t version);
// The block of the fields for the stream's version. The transform's extras are never stored:
// record 139 holds its six doubles with an empty extras pointer and count.
[[nodiscard]] bool WriteTextRecordFields(stream::CDrawingStream& stream,
                                         const TextRecordFields& fields);

// The path settings in the older encoding: a position mode of 3 folds the side into the
// offset (side 0 offset + 100, side 1 the negated offset); any other mode is kept with an
// encoded offset of 0. Path state 1 inverts the reversed flag.
void EncodePathTextOffset(int16_t* mode, int16_t* encoded, int16_t* reversed,
                          const TextRecord& record);

// The run list. A run is listed once, with one reference.
bool AddRunToTextRecord(textengine::CTextRun* run, TextRecord& record);
// Every run of the paragraphs of the block's frame chain.
void AddRunsOfChain(TextRecord& record, const CTextBlock& block);
// Every run of the source's list, listed in the record's with one more reference.
void ShareRunList(const TextRecord& source, TextRecord& record);
// The record's runs into the block's record.
void AddRunsToBlock(CTextBlock& block, const TextRecord& record);
// Whether a listed run holds a symbol placed against its line.
bool TextRunsHaveShapes(const TextRecord& record);
// The largest width and height of the shapes the listed runs hold; false without one.
bool MeasureRunShapes(geometry::PointL& size, const TextRecord& record);
// Forgets the run list, handing it to whoever takes it over.
std::unique_ptr<textengine::CTextRunList> ClearRunList(TextRecord& record);

}  // namespace text
