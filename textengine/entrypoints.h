// What the text layer calls the engine through: the exchange form of styled text (the
// content description) with its builder and its reader, the frame checks, and the regions a
// frame's text flows into, built from a rectangle or an outline and combined with paths that
// cut into it or that text flows around.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "textengine/framerecords.h"
#include "textengine/textcode.h"

namespace graphics {
class CRenderContext;
}

namespace textengine {

class CStyledString;
class CTextLayout;
class CTextRun;
struct EngineContext;
struct BandRegion;
struct EngineNodeHeader;
struct FrameChange;
struct NodeStream;
struct PathPoint;
struct RunNaming;
struct TextSelection;

// Styled text as the engine exchanges it: characters (a NUL follows the last) and runs of
// (start, style) in ascending order; a built description ends its runs with an entry whose
// start is 0x7FFFFFFF.
struct ContentDescription {
  // Copied with the record; the engine does not read it.
  int16_t word = 0;
  int32_t characterCount = 0;
  char* characters = nullptr;
  int32_t runCount = 0;
  CodeRun* runs = nullptr;
};

inline constexpr int32_t kDescriptionCharacterStep = 200;
inline constexpr int32_t kDescriptionRunStep = 5;

// What the engine keeps while it writes text out; the buffers belong to it until
// FreeContentDescription.
struct DescriptionBuilder {
  ContentDescription description;
  ContentDescription* handedOut = nullptr;
  int32_t characterCapacity = 0;
  int32_t runCapacity = 0;
  CTextRun* lastStyle = nullptr;
};

// Empties the builder and gives it room for 200 characters and 5 runs; 0 or -3 (nothing
// held then). out receives the description being built.
[[nodiscard]] int16_t BeginContentDescription(DescriptionBuilder& builder,
                                              ContentDescription** out);
// One character in the style: a style other than the last run's starts a run. 0, -3 when a
// buffer cannot grow (the description stays as it was), -7 when the count would pass 32 bits.
[[nodiscard]] int16_t AppendToContentDescription(DescriptionBuilder& builder, char character,
                                                 CTextRun* style);
// The counts fixed and the description copied out (its buffers stay the builder's); 0.
int16_t EndContentDescription(DescriptionBuilder& builder, ContentDescription* out);
void FreeContentDescription(DescriptionBuilder& builder);

// Reads a description as the character stream paragraphs are built from. Descriptions from
// callers are taken as they come: runs out of order or past the text are passed over, and a
// description without runs reads in no style.
class CDescriptionReader : public CCharacterSource {
 public:
  CDescriptionReader() = default;
  explicit CDescriptionReader(const ContentDescription& description) { Init(description); }
  void Init(const ContentDescription& description);
  int16_t ReadCharacter(uint8_t& character, CTextRun*& style) override;

 private:
  const ContentDescription* m_description = nullptr;
  int32_t m_index = 0;
  int32_t m_run = 0;
  CTextRun* m_style = nullptr;
};
void InitTextReader(CDescriptionReader& reader, const ContentDescription& description);

// Writes characters into a description being built (the character sink a paragraph chain is
// described through).
class CDescriptionWriter : public CCharacterSink {
 public:
  explicit CDescriptionWriter(DescriptionBuilder& builder) : m_builder(builder) {}
  int16_t WriteCharacter(uint8_t character, CTextRun* style) override {
    return AppendToContentDescription(m_builder, char(character), style);
  }

 private:
  DescriptionBuilder& m_builder;
};
// The text of the frame's chain into the builder (begun by the caller): every paragraph's
// characters with their runs, each paragraph ended by an 18. -4 for an unknown frame, else 0
// or the builder's first failure.
[[nodiscard]] int16_t WriteChainText(EngineContext* context, DescriptionBuilder& builder,
                                     const TextFrame* frame);
int16_t ReadTextCharacter(CDescriptionReader& reader, uint8_t* character, CTextRun** style);
// The text and runs of the frame's whole chain as one styled string (each run naming its
// style's font): the paragraphs separated by one 18, the last without, every 16 left out;
// runs of one font meeting at a paragraph's end merge. The layout, when given, measures
// with ctx from then on. -4 for an unknown frame, -3 when memory runs out (the result is
// left as it was), else 0.
[[nodiscard]] int16_t GetChainStyledText(CStyledString& result, EngineContext* context,
                                         const TextFrame* frame, CTextLayout* layout,
                                         graphics::CRenderContext* ctx);

// The description's text becomes the text of the frame's chain: paragraphs are built from it
// (a character 18 ends each; the first run's style starts the first), the chain's old text
// and lines go, and the chain is composed (only marked while composition is off). -4 for an
// unknown frame, -3 when memory runs out (the old text then stays), or the paragraph
// builder's error. out: the change list, with every frame that lost lines or got new ones.
[[nodiscard]] int16_t SetFrameContent(EngineContext* context, TextFrame* frame,
                                      const ContentDescription& description, FrameChange** out);
// Moves the frame's text into a new frame of the target layout's context: the same size and
// the given id, a copy of the region when one is given, the text (when it holds any code)
// taken out of the source and set as the new frame's content. The source layout is left as it
// was (its owner gives it up). 1 when every step succeeded, else 0 (and no new frame).
int16_t MoveFrameToLayout(CTextLayout* source, const TextFrame* frame, CTextLayout* target,
                          const BandRegion* region, uintptr_t frameId, TextFrame** out);

// Forwarders to the frame operations (frameops.h). LinkFrameChains links b's chain behind a's
// and composes from a.
int16_t LinkFrameChains(EngineContext* context, TextFrame* a, TextFrame* b, FrameChange** out);
// A caret at the point (SelectInEmptyFrame); a frame without text first gets an empty
// paragraph in the style.
int16_t SelectInEmptyFrameAt(EngineContext* context, TextFrame* frame, CTextRun* style, int32_t x,
                             int32_t y, TextSelection** out);
int16_t DeleteFrameWithTextAt(EngineContext* context, TextFrame* frame, FrameChange** out);
int16_t GiveFrameRegion(EngineContext* context, TextFrame* frame, const BandRegion* region,
                        FrameChange** out);
// The text of the chain that shows the paragraph (through its first line, else the chain whose
// text holds it) is cleared; a paragraph list of no frame is freed (0, an empty change list).
int16_t ClearChainTextOfParagraph(EngineContext* context, ContentNode* paragraph,
                                  FrameChange** out);
// The text of the chain of a line's frame, or of a frame, rebuilt from the description and
// composed. -4 for a node without the engine tag or of another kind, -5 for a chain without
// text.
int16_t SetStyledTextOfNode(EngineContext* context, EngineNodeHeader* node,
                            const ContentDescription& description, FrameChange** out);

// -4 when the frame is not the context's (out untouched), else its first paragraph; 0.
int16_t GetFrameContent(const EngineContext* context, const TextFrame* frame, ContentNode** out);
int32_t GetRegionBandHeight(const BandRegion* region);

// The layout's selection kept across a change of its text: hidden and converted into two
// external position records (which hold no addresses), then rebuilt from them and shown
// again.
struct SavedSelection {
  bool saved = false;
  ContentNode* content = nullptr;
  uint8_t start[61] = {};
  uint8_t end[61] = {};
};
// Nothing without a selection; else it is hidden, and converted when the frame's content can
// be had. 1 when converted.
int16_t SaveTextSelection(CTextLayout* layout, TextFrame* frame, SavedSelection& saved);
// Nothing without a selection; a converted one is rebuilt into the layout's selection (which
// is cleared when that fails) and shown again.
void RestoreTextSelection(CTextLayout* layout, const SavedSelection& saved);

// Forwarders of the text layer.
int16_t MoveCaret(EngineContext* context, const TextSelection* selection, int16_t kind);
int16_t SetSelectionFromPositions(EngineContext* context, const uint8_t start[61],
                                  const uint8_t end[61], TextSelection** out);
int16_t SavePositionPair(EngineContext* context, const TextFrame* frame,
                         const TextSelection* selection, uint8_t start[61], uint8_t end[61]);

// A frame through a node stream whose channel takes the two user values (the drawing stream
// it stands on): the values are set, then the frame is read or written (framestream.h).
[[nodiscard]] int16_t ReadEngineFrame(EngineContext* context, NodeStream& stream, TextFrame** out,
                                      uintptr_t frameId, uintptr_t user1, uintptr_t user2,
                                      const RunNaming& naming);
int16_t WriteEngineFrame(EngineContext* context, NodeStream& stream, const TextFrame* frame,
                         uintptr_t user1, uintptr_t user2, const RunNaming& naming);

// Small mappings of style selection: script kinds 1 to 5 stay, others become 0; the frame
// rectangle's address inside the text layer's frame descriptor (the frame id plus 12). 0.
int16_t MapScriptKind(int16_t kind);
// The baseline shift of a script kind for a style (a run): its font's height divided by 12
// (kind 1), 18 (kind 2), -18 (kind 4) or -12 (kind 5); 0 for any other kind, or a style
// without a font.
int32_t ScriptBaselineShift(const CTextRun* style, int16_t kind);
// 1 when the style (a run) has an attached symbol, else 0.
int16_t StyleHasObject(const CTextRun* style);
int16_t OffsetFrameId(uintptr_t frameId, uintptr_t* out);
int16_t SetFrameDefaultValue(EngineContext* context, int32_t value);

// 1 for four points of a polyline, or five of a closed polygon, whose corners share x and y
// pairwise in either winding.
bool IsRectanglePolygon(const geometry::PointL* points, uint16_t count);
// The outline's bounds (empty for no points).
geometry::BoundsL PolygonBounds(const geometry::PointL* points, uint16_t count);

// Regions from geometry; each gives 1 on success and 0 on failure, with the layout's selection
// saved before and restored after. The frame keeps the
// rectangle given (the text layer's frame rectangle, in the text symbol's coordinates), takes
// its width and height, and flows its text into a region of band height 1053 relative to the
// rectangle's top-left corner. With repaint the frame's whole area joins its update area.
// A failure leaves the frame without region.
int16_t FlowTextIntoRectangle(CTextLayout* layout, TextFrame* frame, const geometry::BoundsL& rect,
                              geometry::BoundsL* frameRect, bool repaint);
// The outline as flattened points already in the text symbol's coordinates: an open outline or
// an axis-aligned rectangle flows into the rectangle of its bounds, any other into a region
// built from it.
int16_t FlowTextIntoShapeOutline(CTextLayout* layout, TextFrame* frame,
                                 const geometry::PointL* points, uint16_t count, bool closed,
                                 geometry::BoundsL* frameRect, bool repaint);
// The frame's region becomes its intersection with the path's region, or loses the path's
// region (text flows around it). The path is in the same coordinates as the frame rectangle.
int16_t IntersectTextRegionWithPath(CTextLayout* layout, TextFrame* frame,
                                    const geometry::PointL* points, uint16_t count,
                                    const geometry::BoundsL& frameRect);
int16_t SubtractPathFromTextRegion(CTextLayout* layout, TextFrame* frame,
                                   const geometry::PointL* points, uint16_t count,
                                   const geometry::BoundsL& frameRect);
// The path's region is added to the frame's (a flow shape of several outlines).
int16_t UniteTextRegionWithPath(CTextLayout* layout, TextFrame* frame,
                                const geometry::PointL* points, uint16_t count,
                                const geometry::BoundsL& frameRect);

}  // namespace textengine
