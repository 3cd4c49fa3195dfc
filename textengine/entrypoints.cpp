/*
 * Gives the layout's callers their way into the engine. Many calls just check a frame and pass on
 * to the module that does the work; the longer ones carry text and regions across. Text travels as
 * a ContentDescription, filled through a DescriptionBuilder and read back by CDescriptionReader,
 * while outlines become band regions in the frame's own coordinates. Region changes run under a
 * selection guard, because the selection has to be hidden and rebuilt around them. Engine
 * operations answer 0 or a negative code, but the region calls and MoveFrameToLayout answer 1 for
 * success and 0 for failure.
 */
#include "textengine/entrypoints.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/alloc.h"
#include "textengine/bandregion.h"
#include "textengine/caretmove.h"
#include "textengine/changelist.h"
#include "textengine/curveexpand.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/frameops.h"
#include "textengine/framestream.h"
#include "textengine/glyphrun.h"
#include "textengine/layoutobject.h"
#include "textengine/nodestream.h"
#include "textengine/outlineregion.h"
#include "textengine/paralist.h"
#include "textengine/regionchain.h"
#include "textengine/selection.h"
#include "textengine/styledstring.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace textengine {

namespace {

using RegionPtr = std::unique_ptr<BandRegion, BandRegionDeleter>;

// Saves the layout's selection for the length of a region operation.
class CSelectionGuard {
 public:
  // The selection is held as external positions and not as pointers into the text, and the
  // destructor rebuilds it on every way out, early returns included. A null layout makes both ends
  // do nothing.
  CSelectionGuard(CTextLayout* layout, TextFrame* frame) : m_layout(layout) {
    SaveTextSelection(layout, frame, m_saved);
  }
  ~CSelectionGuard() { RestoreTextSelection(m_layout, m_saved); }
  CSelectionGuard(const CSelectionGuard&) = delete;
  CSelectionGuard& operator=(const CSelectionGuard&) = delete;

 private:
  CTextLayout* m_layout;
  SavedSelection m_saved;
};

// The frame's new region replaces what it had; the frame is to be composed into it.
void TakeRegionIntoFrame(TextFrame* frame, BandRegion* region) {
  // The old region has to go first, since the assignment below overwrites the only pointer used
  // here to reach it. From then on the frame owns the new region, which is why callers pass it
  // with release().
  ReleaseFrameRegion(frame);
  SetFrameMode(frame, FRAME_REGION);
  frame->region = region;
  frame->regionParameter = region ? int32_t(region->count) : 0;
  // This only marks the frame; no lines are made here.
  frame->header.flags |= FRAMEFLAG_COMPOSE;
}

void RepaintFrame(TextFrame* frame) {
  AddFrameUpdateArea(frame, EngineRect{0, 0, frame->width, frame->height});
}

// The size of a rectangle, 0 when it is empty or its sides leave the 32-bit range.
bool RectSize(const geometry::BoundsL& rect, int32_t* width, int32_t* height) {
  // The difference is taken in 64 bits: a left of -2000000000 and a right of 2000000000 give
  // 4000000000, which is refused instead of wrapping to a negative width. Inverted sides are
  // refused too, but a width or height of exactly 0 passes.
  const int64_t w = int64_t(rect.right) - rect.left;
  const int64_t h = int64_t(rect.bottom) - rect.top;
  if (w < 0 || h < 0 || !FitsEngineInt(w) || !FitsEngineInt(h)) return false;
  *width = int32_t(w);
  *height = int32_t(h);
  return true;
}

// The polygon of the points relative to the origin: first vertex kind 1, the others 3, ended
// by an end record. False when a vertex leaves the 32-bit range.
bool BuildPolygon(const geometry::PointL* points, uint16_t count, geometry::PointL origin,
                  std::vector<PathPoint>& out) {
  out.clear();
  out.reserve(size_t(count) + 1);
  for (uint16_t i = 0; i < count; ++i) {
    // With the origin at x 100, a point at x 150 becomes 50, so the region starts at the frame's
    // corner wherever the frame lies.
    const int64_t x = int64_t(points[i].x) - origin.x;
    const int64_t y = int64_t(points[i].y) - origin.y;
    if (!FitsEngineInt(x) || !FitsEngineInt(y)) return false;
    out.push_back(PathPoint{int32_t(x), int32_t(y), i == 0 ? POINT_FIGURE : POINT_CORNER});
  }
  // The outline scanner reads the end record's place as where the figure closes.
  const PathPoint first = out.empty() ? PathPoint{} : out.front();
  out.push_back(PathPoint{first.x, first.y, POINT_END});
  return true;
}

RegionPtr RegionFromPolygon(const geometry::PointL* points, uint16_t count,
                            geometry::PointL origin) {
  // Fewer than three points enclose no area.
  if (!points || count < 3) return nullptr;
  std::vector<PathPoint> polygon;
  if (!BuildPolygon(points, count, origin, polygon)) return nullptr;
  RegionPtr region(CreateBandRegion(kTextBandHeight));
  if (!region || BuildRegionFromPath(region.get(), polygon.data(), polygon.size()) != ENGINE_OK)
    return nullptr;
  return region;
}

enum class RegionOp { kIntersect, kSubtract, kUnite };

// Combines the frame's present shape with the outline and gives the frame the result. The path is
// moved by the corner of frameRect, so both operands are in frame coordinates. The frame keeps its
// old region until the combined one is complete; any failure before that answers 0.
int16_t CombineWithPath(CTextLayout* layout, TextFrame* frame, const geometry::PointL* points,
                        uint16_t count, const geometry::BoundsL& frameRect, RegionOp op) {
  int32_t width = 0;
  int32_t height = 0;
  if (!frame || !RectSize(frameRect, &width, &height)) return 0;
  CSelectionGuard guard(layout, frame);
  StoreFrameSize(frame, width, height);
  RegionPtr path = RegionFromPolygon(points, count, {frameRect.left, frameRect.top});
  // Both have to hold: the low three bits of the mode say that the frame flows into a region, and
  // there is a region to use.
  if (!path) return 0;
  // A frame without a region of its own flows into its rectangle.
  const bool owned = (frame->mode & 0x07) == FRAME_REGION && frame->region;
  RegionPtr current;
  if (!owned) {
    current.reset(CreateBandRegion(kTextBandHeight));
    if (!current || SetRectBandRegion(current.get(), EngineRect{0, 0, width, height}) != 0)
      return 0;
  }
  // base is only borrowed, from the frame or from current. The result needs a region of its own
  // because base is still being read while the result is written.
  const BandRegion* base = owned ? static_cast<const BandRegion*>(frame->region) : current.get();
  RegionPtr result(CreateBandRegion(base->bandHeight));
  if (!result) return 0;
  const int16_t r =
      op == RegionOp::kIntersect  ? IntersectBandRegions(base, path.get(), result.get())
      : op == RegionOp::kSubtract ? SubtractBandRegions(base, path.get(), result.get())
                                  : UnionBandRegions(base, path.get(), result.get());
  if (r != ENGINE_OK) return 0;
  // Releases the frame's old region, so base must not be used after this when owned is true.
  TakeRegionIntoFrame(frame, result.release());
  RepaintFrame(frame);
  return 1;
}

}  // namespace

// Returns 1 only when both ends were converted; with 0, saved.saved stays false and
// RestoreTextSelection falls back to its default positions.
int16_t SaveTextSelection(CTextLayout* layout, TextFrame* frame, SavedSelection& saved) {
  saved = SavedSelection{};
  if (!layout || !layout->m_selection) return 0;
  // Hidden before the steps that can fail; RestoreTextSelection shows the selection again whether
  // or not the positions were saved.
  HideTextSelection(layout);
  EngineContext* context = layout->Context();
  // This also refuses a frame that is not in the layout's context.
  if (GetFrameContent(context, frame, &saved.content) != ENGINE_OK) return 0;
  if (SelectionToExternal(context, *layout->m_selection, saved.start, saved.end) != ENGINE_OK)
    return 0;
  saved.saved = true;
  return 1;
}

void RestoreTextSelection(CTextLayout* layout, const SavedSelection& saved) {
  if (!layout || !layout->m_selection) return;
  TextSelection* rebuilt = nullptr;
  // Positions that can no longer be rebuilt, for example because saving them failed, are replaced
  // by the start and end positions set in the present record.
  if (saved.saved &&
      MakeSelectionFromExternal(layout->Context(), saved.start, saved.end, &rebuilt) == ENGINE_OK &&
      rebuilt) {
    layout->m_selection = rebuilt;
  } else {
    InitPosition(&layout->m_selection->start, POSITION_START, 1);
    InitPosition(&layout->m_selection->end, POSITION_END, 1);
  }
  ShowTextSelection(layout);
}

int16_t MoveCaret(EngineContext* context, const TextSelection* selection, int16_t kind) {
  return MoveCaretByKind(context, selection, kind);
}

int16_t SetSelectionFromPositions(EngineContext* context, const uint8_t start[61],
                                  const uint8_t end[61], TextSelection** out) {
  return MakeSelectionFromExternal(context, start, end, out);
}

int16_t SavePositionPair(EngineContext* context, const TextFrame* frame,
                         const TextSelection* selection, uint8_t start[61], uint8_t end[61]) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (!selection) return ENGINE_INVALID;
  return SelectionToExternal(context, *selection, start, end);
}

int16_t BeginContentDescription(DescriptionBuilder& builder, ContentDescription** out) {
  // The old fields are overwritten without being freed, so a builder that still holds text has to
  // go through FreeContentDescription first.
  builder = DescriptionBuilder{};
  char* characters = static_cast<char*>(AllocEngineBytes(kDescriptionCharacterStep + 1));
  CodeRun* runs = nullptr;
  int32_t runCapacity = 0;
  // The runs are tried only when the characters were made, so on failure the characters are the
  // one block there can be to free.
  if (!characters || GrowCountedArray(runs, runCapacity, kDescriptionRunStep + 1) != 0) {
    FreeEngineBlock(characters);
    if (out) *out = nullptr;
    return ENGINE_NO_MEMORY;
  }
  // The block is not cleared, so the closing 0 is written by hand; one byte more than
  // characterCapacity was allocated for it.
  characters[0] = 0;
  runs[0] = CodeRun{};
  builder.description.characters = characters;
  builder.description.runs = runs;
  builder.characterCapacity = kDescriptionCharacterStep;
  // One slot beyond the capacity always holds the end entry.
  builder.runCapacity = runCapacity - 1;
  // Both pointers lead into the builder itself, so the builder must stay where it is for as long
  // as they are used.
  builder.handedOut = &builder.description;
  if (out) *out = &builder.description;
  return ENGINE_OK;
}

// Adds one character and opens a run when the style changes. Both arrays are grown before anything
// is written, so running out of memory leaves the text and its runs as they were, still closed by
// their end entries.
int16_t AppendToContentDescription(DescriptionBuilder& builder, char character, CTextRun* style) {
  ContentDescription& d = builder.description;
  if (!d.characters || !d.runs) return ENGINE_MISSING;
  // Keeps the next growth step and the closing 0 within 32 bits.
  if (d.characterCount >= INT32_MAX - kDescriptionCharacterStep - 1) return ENGINE_INVALID;
  // Styles are compared by pointer. The first character opens a run even with a null style, which
  // would otherwise equal the initial lastStyle.
  const bool newRun = d.runCount == 0 || style != builder.lastStyle;
  if (newRun && d.runCount >= builder.runCapacity) {
    // GrowCountedArray counts real entries, so the slot of the end entry is added before the call
    // and taken off again after it.
    int32_t capacity = builder.runCapacity + 1;
    if (GrowCountedArray(d.runs, capacity, kDescriptionRunStep) != 0) return ENGINE_NO_MEMORY;
    builder.runCapacity = capacity - 1;
  }
  if (d.characterCount >= builder.characterCapacity) {
    void* block = d.characters;
    if (GrowEngineBuffer(&block, kDescriptionCharacterStep) != 0) return ENGINE_NO_MEMORY;
    d.characters = static_cast<char*>(block);
    builder.characterCapacity += kDescriptionCharacterStep;
  }
  if (newRun) {
    // The run starts at the character about to be stored. Two characters in style S and then one
    // in style T give the runs 0/S and 2/T, followed by an empty end entry.
    d.runs[d.runCount++] = CodeRun{d.characterCount, style};
    d.runs[d.runCount] = CodeRun{};
    builder.lastStyle = style;
  }
  d.characters[d.characterCount++] = character;
  d.characters[d.characterCount] = 0;
  return ENGINE_OK;
}

// The copy in out shares the builder's two blocks. They still belong to the builder, so the copy
// is good only until FreeContentDescription and must not be freed by itself.
int16_t EndContentDescription(DescriptionBuilder& builder, ContentDescription* out) {
  if (builder.description.runs) builder.description.runs[builder.description.runCount] = CodeRun{};
  if (out) *out = builder.description;
  return ENGINE_OK;
}

void FreeContentDescription(DescriptionBuilder& builder) {
  FreeEngineBlock(builder.description.characters);
  FreeEngineBlock(builder.description.runs);
  // Clears the pointers, so that a second call finds null blocks and does nothing.
  builder = DescriptionBuilder{};
}

void CDescriptionReader::Init(const ContentDescription& description) {
  // Only the address is kept; the description has to outlive the reader and stay unchanged while
  // it is read.
  m_description = &description;
  m_index = 0;
  m_run = 0;
  m_style = nullptr;
  // A missing run array or a negative count is read as no runs, and the style is then null
  // throughout.
  const int32_t runs = description.runs ? std::max(description.runCount, 0) : 0;
  if (runs > 0) m_style = description.runs[0].style;
}

int16_t CDescriptionReader::ReadCharacter(uint8_t& character, CTextRun*& style) {
  const ContentDescription* d = m_description;
  const int32_t count = d && d->characters ? std::max(d->characterCount, 0) : 0;
  // At the end the character is 0 and the style stays that of the last run, so callers have to go
  // by the result: a 0 character inside the text comes with a result of 1.
  if (m_index >= count) {
    character = 0;
    style = m_style;
    return 0;
  }
  character = uint8_t(d->characters[m_index]);
  // Taken before the index moves on, since the loop below already selects the style of the
  // following character.
  style = m_style;
  ++m_index;
  // The reader moves to every run that starts at or before the next character.
  const int32_t runs = d->runs ? std::max(d->runCount, 0) : 0;
  // A loop, because several runs can start at the same place and the last of them counts. With
  // starts 0, 3 and 3, reading the third character moves straight from the first run to the third.
  while (m_run + 1 < runs && d->runs[m_run + 1].start <= m_index) {
    ++m_run;
    m_style = d->runs[m_run].style;
  }
  return 1;
}

void InitTextReader(CDescriptionReader& reader, const ContentDescription& description) {
  reader.Init(description);
}

int16_t ReadTextCharacter(CDescriptionReader& reader, uint8_t* character, CTextRun** style) {
  uint8_t c = 0;
  CTextRun* s = nullptr;
  const int16_t r = reader.ReadCharacter(c, s);
  if (character) *character = c;
  if (style) *style = s;
  return r;
}

int16_t WriteChainText(EngineContext* context, DescriptionBuilder& builder,
                       const TextFrame* frame) {
  // A frame from another context is refused before its content is read.
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  CDescriptionWriter writer(builder);
  return DescribeParagraphChain(context, writer, frame->content);
}

namespace {

// Characters with their styles into text and runs of the styles' fonts: a run starts where
// the font changes.
class CStyledTextSink : public CCharacterSink {
 public:
  int16_t WriteCharacter(uint8_t character, CTextRun* style) override {
    const graphics::FontRecord* font = style ? style->m_font.get() : nullptr;
    // Fonts are compared and not styles, so neighbouring styles with the same font share a run.
    // Empty text forces a run at 0, even for a null font.
    const bool newRun = m_text.empty() || font != m_font;
    const bool ok = foundation::TryAllocate([&] {
      // Pushed before the character is added, so the text's length is the index at which the run
      // starts.
      if (newRun) m_runs.push_back(StyledRun{int32_t(m_text.size()), font});
      m_text.push_back(char(character));
    });
    if (!ok) return ENGINE_NO_MEMORY;
    m_font = font;
    return ENGINE_OK;
  }
  // The characters so far as a styled string, the last dropped when dropLast; then empty.
  int16_t TakeInto(CStyledString& out, bool dropLast) {
    // The dropped character is the paragraph end of the chain's last paragraph, which separates
    // nothing.
    if (dropLast && !m_text.empty()) m_text.pop_back();
    if (InitStyledString(out, m_text.data(), int32_t(m_text.size()),
                         std::max<int32_t>(int32_t(m_runs.size()), kInlineRuns)) != 0)
      return ENGINE_NO_MEMORY;
    // Dropping the last character can leave a run that covers no text. With two letters and a
    // paragraph end in another font the runs start at 0 and 2; once the text is 2 long, the second
    // run goes. One run is kept even for empty text.
    while (!m_runs.empty() && m_runs.back().start >= int32_t(m_text.size()) && m_runs.size() > 1)
      m_runs.pop_back();
    if (!m_text.empty() && SetStyledRuns(out, m_runs.data(), int32_t(m_runs.size())) != 0)
      return ENGINE_NO_MEMORY;
    // Emptied so that the same sink can collect the next paragraph, whose run starts count from 0
    // again.
    m_text.clear();
    m_runs.clear();
    m_font = nullptr;
    return ENGINE_OK;
  }

 private:
  std::string m_text;
  std::vector<StyledRun> m_runs;
  const graphics::FontRecord* m_font = nullptr;
};

}  // namespace

// Collects the chain paragraph by paragraph in a local string, takes the markers out and assigns
// the result last, so that a failure along the way leaves result as it was. Two paragraphs "ab"
// and "c" come out as "ab", an 18 and "c".
int16_t GetChainStyledText(CStyledString& result, EngineContext* context, const TextFrame* frame,
                           CTextLayout* layout, graphics::CRenderContext* ctx) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (layout) layout->SetRenderContext(ctx);
  CStyledString chain;
  CStyledTextSink sink;
  for (const ContentNode* p = frame->content; p; p = NextParagraph(p)) {
    // Each paragraph's codes end with an 18, which separates it from the next.
    if (const int16_t r = WriteCodesAsCharacters(context, p->codes, p->codeCount, p->runs, sink);
        r != ENGINE_OK)
      return r;
    CStyledString paragraph;
    if (sink.TakeInto(paragraph, NextParagraph(p) == nullptr) != ENGINE_OK ||
        AppendStyledString(chain, paragraph) != 0)
      return ENGINE_NO_MEMORY;
  }
  // Markers are no text.
  for (size_t at; (at = chain.View().find(char(CODE_MARKER))) != std::string_view::npos;) {
    // Each pass cuts out one code and joins what lies around it. In a string of 3 with the marker
    // at 1, the left part takes 1 code and the right part 3 - 1 - 1 = 1. The string gets shorter
    // every time, so the loop ends.
    const int32_t a = int32_t(at);
    CStyledString left, right, joined;
    if (StyledLeft(left, chain, a) != 0 || StyledRight(right, chain, chain.Length() - a - 1) != 0 ||
        ConcatStyledStrings(joined, left, right) != 0)
      return ENGINE_NO_MEMORY;
    chain = std::move(joined);
  }
  return AssignStyledString(result, chain) == 0 ? ENGINE_OK : ENGINE_NO_MEMORY;
}

// Replaces the text of the frame's whole chain. The new paragraphs are built completely before the
// old ones are touched, so a description that cannot be built leaves the frames, the old text and
// the change list's reset undone.
int16_t SetFrameContent(EngineContext* context, TextFrame* frame,
                        const ContentDescription& description, FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  CDescriptionReader reader(description);
  CTextRun* style =
      description.runs && description.runCount > 0 ? description.runs[0].style : nullptr;
  ContentNode* first = nullptr;
  const int16_t r = BuildParagraphChain(context, &first, style, reader);
  if (r != ENGINE_OK) {
    // The build can fail partway, so whatever it had already linked to first is freed.
    FreeParagraphChain(context, first);
    return r;
  }
  ResetChangeList(context);
  TextFrame* head = FirstFrameOfChain(frame);
  int16_t listed = ENGINE_OK;
  // Frames that showed the old text are reported even when the new one no longer reaches
  // them.
  for (TextFrame* f = head; f; f = NextFrameInChain(f)) {
    // Read before the lines are freed, since afterwards no frame would look as if it had shown
    // text.
    const bool hadLines = f->firstLine != nullptr;
    FreeFrameLines(f, true);
    f->header.flags |= FRAMEFLAG_COMPOSE;
    // The first failure is remembered and the loop goes on: every frame has to lose its lines
    // before the paragraphs behind them are released.
    if (hadLines && listed == ENGINE_OK) listed = AppendChangedFrame(context, f);
  }
  ReleaseChainContent(context, head);
  if (first) RenumberParagraphs(first);
  for (ContentNode* p = first; p; p = NextParagraph(p)) p->header.flags |= NODEFLAG_CHANGED;
  SetChainContent(head, first);
  const int16_t composed = ComposeOrMarkDirty(context, head);
  const int16_t terminated = TerminateChangeList(context);
  // The list belongs to the context and is reused by later operations. It is handed out even when
  // composing failed, but the early returns above leave out unset.
  if (out) *out = context->changeList;
  // A composing error is reported first, then one from listing the frames, then one from closing
  // the list.
  if (composed != ENGINE_OK) return composed;
  return listed != ENGINE_OK ? listed : terminated;
}

int16_t LinkFrameChains(EngineContext* context, TextFrame* a, TextFrame* b, FrameChange** out) {
  return LinkFrames(context, a, b, true, out);
}

int16_t SelectInEmptyFrameAt(EngineContext* context, TextFrame* frame, CTextRun* style, int32_t x,
                             int32_t y, TextSelection** out) {
  return SelectInEmptyFrame(context, frame, style, out, x, y);
}

int16_t DeleteFrameWithTextAt(EngineContext* context, TextFrame* frame, FrameChange** out) {
  return DeleteFrameWithText(context, frame, out);
}

int16_t GiveFrameRegion(EngineContext* context, TextFrame* frame, const BandRegion* region,
                        FrameChange** out) {
  return SetFrameRegion(context, frame, region, out);
}

// Clears the text a paragraph belongs to. The frame is found through the paragraph's first line
// or, when it has no line yet, by searching the context for the chain that holds it.
int16_t ClearChainTextOfParagraph(EngineContext* context, ContentNode* paragraph,
                                  FrameChange** out) {
  if (!context || !paragraph) return ENGINE_MISSING;
  TextFrame* frame = paragraph->firstLine ? paragraph->firstLine->frame : nullptr;
  // A paragraph shown by another context's frame is that context's to free.
  if (frame && !FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (!frame) frame = FindChainOfContent(context, paragraph);
  // ClearFrameText takes over the freeing and the change list when a frame holds the text.
  if (frame) return ClearFrameText(context, frame, out);
  ResetChangeList(context);
  // No frame holds this text, so the chain is freed directly. It starts from the first paragraph,
  // because the one given may stand in the middle.
  const int16_t r =
      FreeParagraphChain(context, reinterpret_cast<ContentNode*>(GetFirstNode(&paragraph->header)));
  const int16_t terminated = TerminateChangeList(context);
  if (out) *out = context->changeList;
  return r != ENGINE_OK ? r : terminated;
}

int16_t SetStyledTextOfNode(EngineContext* context, EngineNodeHeader* node,
                            const ContentDescription& description, FrameChange** out) {
  // Only the tag is tested, before the kind is trusted to choose a cast.
  if (!IsEngineNode(node)) return ENGINE_BAD_HANDLE;
  TextFrame* frame = nullptr;
  // The casts rely on the header being at the start of each object. A line leads to its frame and
  // a frame stands for itself; a content node is refused.
  if (node->kind == NODE_LINE)
    frame = reinterpret_cast<TextLine*>(node)->frame;
  else if (node->kind == NODE_FRAME)
    frame = reinterpret_cast<TextFrame*>(node);
  else
    return ENGINE_BAD_HANDLE;
  CDescriptionReader reader(description);
  return SetStyledText(context, frame, reader, out);
}

// Makes a copy of the frame, with the text of its chain, in the target layout; nothing here
// removes the frame from the source. Whatever can fail without the target is done first, and a
// failure after the new frame exists takes it away again.
int16_t MoveFrameToLayout(CTextLayout* source, const TextFrame* frame, CTextLayout* target,
                          const BandRegion* region, uintptr_t frameId, TextFrame** out) {
  // Set first, so that every failing return leaves a null frame.
  if (out) *out = nullptr;
  EngineContext* from = source ? source->Context() : nullptr;
  EngineContext* to = target ? target->Context() : nullptr;
  if (!from || !to || !FindTextFrame(from, frame)) return 0;
  RegionPtr copy;
  if (region) {
    // The caller keeps its region; the new frame gets a copy that it can own.
    copy.reset(CreateBandRegion(region->bandHeight));
    if (!copy || CopyBandRegion(copy.get(), region) != ENGINE_OK) return 0;
  }
  int32_t codes = 0;
  // A chain without codes skips the description altogether, and the new frame is left without
  // content.
  CountChainCodes(frame->content, &codes);
  DescriptionBuilder builder;
  ContentDescription* text = nullptr;
  const bool hasText = codes > 0;
  if (hasText && (BeginContentDescription(builder, &text) != ENGINE_OK ||
                  WriteChainText(from, builder, frame) != ENGINE_OK)) {
    FreeContentDescription(builder);
    return 0;
  }
  // The description closes every paragraph with an 18; behind the last one the builder
  // would open an empty paragraph that the text did not have.
  if (hasText && text->characterCount > 0 &&
      text->characters[text->characterCount - 1] == CODE_PARAGRAPH_END) {
    // text points at the builder's own description, so the shorter count is what SetFrameContent
    // reads below. A run that now starts at or behind the end is turned into the end entry.
    text->characters[--text->characterCount] = 0;
    if (text->runCount > 1 && text->runs[text->runCount - 1].start >= text->characterCount)
      text->runs[--text->runCount] = CodeRun{};
  }
  TextFrame* moved = nullptr;
  int16_t ok = CreateCheckedTextFrame(to, frameId, &moved, frame->width, frame->height) == 0;
  // The region goes in before the text, because SetFrameContent may compose at once and needs the
  // shape by then.
  if (ok && copy) TakeRegionIntoFrame(moved, copy.release());
  if (ok && hasText) {
    FrameChange* changes = nullptr;
    ok = SetFrameContent(to, moved, *text, &changes) == ENGINE_OK;
  }
  // The new frame has its own paragraphs by now, so the description goes on success and failure
  // alike.
  FreeContentDescription(builder);
  if (!ok) {
    if (moved) {
      // The content is released while the frame still leads to it; then the frame itself is
      // discarded.
      ReleaseChainContent(to, moved);
      DiscardFrame(to, moved);
    }
    return 0;
  }
  if (out) *out = moved;
  return 1;
}

int16_t ReadEngineFrame(EngineContext* context, NodeStream& stream, TextFrame** out,
                        uintptr_t frameId, uintptr_t user1, uintptr_t user2,
                        const RunNaming& naming) {
  // Stored before the call, since the stream is what carries the two values into the reading.
  stream.user1 = user1;
  stream.user2 = user2;
  return ReadTextFrame(context, out, frameId, stream, naming);
}

int16_t WriteEngineFrame(EngineContext* context, NodeStream& stream, const TextFrame* frame,
                         uintptr_t user1, uintptr_t user2, const RunNaming& naming) {
  stream.user1 = user1;
  stream.user2 = user2;
  return WriteTextFrame(context, frame, stream, naming);
}

int16_t MapScriptKind(int16_t kind) {
  // Kind 3 is kept, although ScriptBaselineShift gives it no shift.
  return kind >= 1 && kind <= 5 ? kind : 0;
}

int32_t ScriptBaselineShift(const CTextRun* style, int16_t kind) {
  if (!style || !style->m_font) return 0;
  // A height of 36 gives 3, 2, -2 and -3 for kinds 1, 2, 4 and 5, and 0 for the others. The
  // division drops fractions towards 0, so a height of 10 gives no shift for any kind.
  const int32_t height = style->m_font->height;
  switch (kind) {
    case 1:
      return height / 12;
    case 2:
      return height / 18;
    case 4:
      return height / -18;
    case 5:
      return height / -12;
    default:
      return 0;
  }
}

int16_t StyleHasObject(const CTextRun* style) {
  return style && style->m_symbol.Get() ? 1 : 0;
}

int16_t OffsetFrameId(uintptr_t frameId, uintptr_t* out) {
  if (out) *out = frameId + 12;
  return ENGINE_OK;
}

int16_t SetFrameDefaultValue(EngineContext* context, int32_t value) {
  return SetFrameDefault(context, value);
}

int16_t GetFrameContent(const EngineContext* context, const TextFrame* frame, ContentNode** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (out) *out = frame->content;
  return ENGINE_OK;
}

int32_t GetRegionBandHeight(const BandRegion* region) {
  return region ? region->bandHeight : 0;
}

// Accepts four corners, or five when the last repeats the first. The sides have to be parallel to
// the axes, and the comparison is exact.
bool IsRectanglePolygon(const geometry::PointL* points, uint16_t count) {
  if (!points) return false;
  if (count == 5) {
    if (points[4].x != points[0].x || points[4].y != points[0].y) return false;
  } else if (count != 4) {
    return false;
  }
  const geometry::PointL* c = points;
  // The first side may run down or across, so both orders are tried. The points 0/0, 0/5, 8/5 and
  // 8/0 match this one; 0/0, 8/0, 8/5 and 0/5 match the other.
  const bool verticalFirst =
      c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y;
  const bool horizontalFirst =
      c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
  return verticalFirst || horizontalFirst;
}

geometry::BoundsL PolygonBounds(const geometry::PointL* points, uint16_t count) {
  // Also the answer for null points or a count of 0.
  geometry::BoundsL b = geometry::kEmptyBounds;
  for (uint16_t i = 0; points && i < count; ++i) {
    b.left = std::min(b.left, points[i].x);
    b.top = std::min(b.top, points[i].y);
    b.right = std::max(b.right, points[i].x);
    b.bottom = std::max(b.bottom, points[i].y);
  }
  return b;
}

// Sets the frame's size from the rectangle and gives it a rectangular region. The place of the
// rectangle goes back only through frameRect; the region itself starts at 0, 0. With repaint false
// the frame is still marked for composing, but no update area is added.
int16_t FlowTextIntoRectangle(CTextLayout* layout, TextFrame* frame, const geometry::BoundsL& rect,
                              geometry::BoundsL* frameRect, bool repaint) {
  if (!frame) return 0;
  int32_t width = 0;
  int32_t height = 0;
  if (!RectSize(rect, &width, &height)) return 0;
  // Placed after the checks, so a refused request does not hide and show the selection.
  CSelectionGuard guard(layout, frame);
  if (frameRect) *frameRect = rect;
  StoreFrameSize(frame, width, height);
  ReleaseFrameRegion(frame);
  RegionPtr region(CreateBandRegion(kTextBandHeight));
  if (!region || SetRectBandRegion(region.get(), EngineRect{0, 0, width, height}) != ENGINE_OK)
    return 0;
  TakeRegionIntoFrame(frame, region.release());
  if (repaint) RepaintFrame(frame);
  return 1;
}

int16_t FlowTextIntoShapeOutline(CTextLayout* layout, TextFrame* frame,
                                 const geometry::PointL* points, uint16_t count, bool closed,
                                 geometry::BoundsL* frameRect, bool repaint) {
  if (!frame || !points || count == 0) return 0;
  const geometry::BoundsL bounds = PolygonBounds(points, count);
  // An open outline encloses nothing, so its bounding box is used, and a rectangle is its own
  // bounding box. An open triangle therefore gives a rectangle, a closed one a region with slanted
  // sides.
  if (!closed || IsRectanglePolygon(points, count))
    return FlowTextIntoRectangle(layout, frame, bounds, frameRect, repaint);
  int32_t width = 0;
  int32_t height = 0;
  if (!RectSize(bounds, &width, &height)) return 0;
  CSelectionGuard guard(layout, frame);
  if (frameRect) *frameRect = bounds;
  StoreFrameSize(frame, width, height);
  ReleaseFrameRegion(frame);
  // The points are measured from the corner of their own bounds: with a left side of 100, a point
  // at x 130 lies at 30 in the region.
  RegionPtr region = RegionFromPolygon(points, count, {bounds.left, bounds.top});
  if (!region) return 0;
  TakeRegionIntoFrame(frame, region.release());
  if (repaint) RepaintFrame(frame);
  return 1;
}

int16_t IntersectTextRegionWithPath(CTextLayout* layout, TextFrame* frame,
                                    const geometry::PointL* points, uint16_t count,
                                    const geometry::BoundsL& frameRect) {
  return CombineWithPath(layout, frame, points, count, frameRect, RegionOp::kIntersect);
}

int16_t SubtractPathFromTextRegion(CTextLayout* layout, TextFrame* frame,
                                   const geometry::PointL* points, uint16_t count,
                                   const geometry::BoundsL& frameRect) {
  // The order matters here, unlike in the other two: the path is taken out of the frame's region.
  return CombineWithPath(layout, frame, points, count, frameRect, RegionOp::kSubtract);
}

int16_t UniteTextRegionWithPath(CTextLayout* layout, TextFrame* frame,
                                const geometry::PointL* points, uint16_t count,
                                const geometry::BoundsL& frameRect) {
  // The frame's size comes from frameRect alone; a path that reaches beyond it does not enlarge
  // the frame.
  return CombineWithPath(layout, frame, points, count, frameRect, RegionOp::kUnite);
}

}  // namespace textengine
