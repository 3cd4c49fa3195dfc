/*
 * Connects a text layout with its engine context: it builds and tears the two down together,
 * passes editing calls on to the engine and draws the selection by inverting pixels. The engine
 * calls are mostly thin forwards that first refuse a negative size, a missing array or an unknown
 * frame and answer with an engine result code. Selection drawing runs from the show and hide calls
 * through InvertTextSelection to a highlight callback holding the render context. Showing and
 * hiding perform the same inversion, so the layout's shown mark must stay in step with the screen.
 * Carets and code spans are outlined separately, through the context's span highlighter.
 */
#include "textengine/layoutobject.h"

#include <algorithm>

#include "foundation/upcalls.h"
#include "graphics/rendercontext.h"
#include "textengine/changelist.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/fontcache.h"
#include "textengine/frameops.h"
#include "textengine/glyphrun.h"
#include "textengine/paralist.h"
#include "textengine/selection.h"
#include "textengine/textcode.h"
#include "textengine/textedit.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"
#include "win/gdi.h"

namespace textengine {

namespace {

// Set by the constructor and not lowered by the destructor, so it tells that a layout has been
// made, not that one is still alive.
int16_t g_layoutsExist = 0;

// Inverts one highlight rectangle, placed by the frame rectangle the text layer keeps at the
// owner reference.
void InvertHighlightRect(uintptr_t value, TextFrame*, uintptr_t ownerReference,
                         const EngineRect& rect, CTextLayout*) {
  // The value is the render context's address as InvertingHighlight packed it; a null one draws
  // nothing.
  auto* context = reinterpret_cast<graphics::CRenderContext*>(value);
  if (!context) return;
  const int32_t* frameRect = reinterpret_cast<const int32_t*>(ownerReference);
  // Sums are formed in 64 bits and clamped afterwards, so a far-off frame cannot overflow. With
  // the frame at (100, 50) and a rectangle at (10, 5) sized 30 by 12, the box runs from (110, 55)
  // to (140, 67). Without a frame rectangle the origin is (0, 0).
  const int64_t left = int64_t(frameRect ? frameRect[0] : 0) + rect.left;
  const int64_t top = int64_t(frameRect ? frameRect[1] : 0) + rect.top;
  const geometry::BoundsL box{ClampEngineInt(left), ClampEngineInt(top),
                              ClampEngineInt(left + rect.width), ClampEngineInt(top + rect.height)};
  // DSTINVERT flips the destination pixels, so the same box drawn a second time restores them.
  // Hiding a selection depends on this.
  context->PatBltRect(box, DSTINVERT);
}

}  // namespace

// The callback keeps the bare address and does not own the context, which must therefore outlive
// every use of the callback.
HighlightCallback InvertingHighlight(graphics::CRenderContext* context) {
  HighlightCallback callback;
  callback.fn = &InvertHighlightRect;
  callback.value = reinterpret_cast<uintptr_t>(context);
  return callback;
}

void CALLBACK CheckTextTimer(HWND window, UINT /*message*/, UINT id, DWORD /*time*/) {
  foundation::GetUpcalls().checkTextTimer(window, id);
}

int16_t TextLayoutsExist() {
  return g_layoutsExist;
}

CTextLayout::CTextLayout()
    : m_typingTimer(&CheckTextTimer), m_hyphenationSession(GetHyphenationSession()) {
  g_layoutsExist = 1;
}

// The delegated constructor has run before the owner is looked at, so a layout without an owner
// still has its timer and session but gets no engine context here.
CTextLayout::CTextLayout(document::CTextBlock* owner) : CTextLayout() {
  m_owner = owner;
  m_editedBlock = owner;
  if (!owner) return;
  m_context = std::make_unique<EngineContext>();
  // A part that could not be made leaves the context with composition switched off; it is
  // still torn down with the layout.
  InitEngineContext(m_context.get(), this);
}

// The mark goes up before the teardown, so it already stands while DestroyEngineContext works on
// the context. The memory is released only after that call returns.
CTextLayout::~CTextLayout() {
  m_destroyed = 1;
  if (m_context) {
    DestroyEngineContext(m_context.get());
    m_context.reset();
  }
}

// Path text counts as one line without looking at the frame, and so does a missing layout or
// frame. The measure scope has to live until the count is done.
int32_t GetTextLineCount(CTextLayout* layout, const TextFrame* frame, bool pathText) {
  if (!layout || !frame || pathText) return 1;
  CTextMeasureScope scope(layout);
  return int32_t(CountFrameLines(frame));
}

int16_t SetLayoutWord(int16_t value, CTextLayout* layout) {
  if (layout) layout->m_layoutWord = value;
  return value;
}

// A size of 0 passes; a negative one returns before out is touched.
int16_t CreateCheckedTextFrame(EngineContext* context, uintptr_t frameId, TextFrame** out,
                               int32_t width, int32_t height) {
  if (width < 0 || height < 0) return ENGINE_INVALID;
  return CreateTextFrame(context, frameId, out, width, height);
}

int16_t DeferTextComposition(EngineContext* context) {
  return DisableComposition(context);
}

int16_t ComposePendingText(EngineContext* context, FrameChange** out) {
  return EnableComposition(context, out);
}

int16_t ResizeCheckedTextFrame(EngineContext* context, TextFrame* frame, FrameChange** out,
                               int32_t width, int32_t height) {
  if (width < 0 || height < 0) return ENGINE_INVALID;
  return SetFrameSizeOp(context, frame, width, height, out);
}

// A null array is accepted when count is 0, since there is then nothing to read.
int16_t ApplyTextInputAt(EngineContext* context, TextSelection* selection, uint16_t count,
                         TextInputEntry* entries, FrameChange** out) {
  if (count && !entries) return ENGINE_MISSING;
  return ApplyTypedInput(context, selection, entries, count, out);
}

// The change list is emptied before composing and terminated after it even when composing fails,
// so out receives a finished list either way. A composing error takes precedence over one from the
// termination.
int16_t RecomposeFrame(EngineContext* context, TextFrame* frame, FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  frame->header.flags |= FRAMEFLAG_COMPOSE;
  const int16_t r = ComposeOrMarkDirty(context, frame);
  const int16_t terminated = TerminateChangeList(context);
  if (out) *out = context->changeList;
  return r != ENGINE_OK ? r : terminated;
}

// Runs RecomposeFrame with the composition switch at 1 whatever its setting was, then puts the old
// setting back, on failure too. The frame is checked here as well because its flags are written
// after the call, whatever the result.
int16_t RecomposeFrameNow(EngineContext* context, TextFrame* frame, FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  const int16_t saved = context->composition;
  context->composition = 1;
  const int16_t r = RecomposeFrame(context, frame, out);
  context->composition = saved;
  frame->header.flags &= uint16_t(~FRAMEFLAG_COMPOSE);
  return r;
}

int16_t SetFrameAutoHeight(EngineContext* context, TextFrame* frame, bool on, FrameChange** out) {
  return SetAutoHeight(context, frame, on, out);
}

int16_t SetFrameAutoWidth(EngineContext* context, TextFrame* frame, bool on, FrameChange** out) {
  return SetAutoWidth(context, frame, on, out);
}

int16_t DeleteSelectedText(EngineContext* context, TextSelection* selection, ContentNode** removed,
                           FrameChange** out) {
  return CutSelectedCodes(context, selection, removed, out);
}

int16_t LinkTextFrames(EngineContext* context, TextFrame* a, TextFrame* b, FrameChange** out) {
  return LinkFramesJoiningText(context, a, b, out);
}

int16_t ReplaceFrameContent(EngineContext* context, TextFrame* frame, ContentNode* paragraphs,
                            FrameChange** out) {
  return AppendContent(context, frame, paragraphs, out);
}

// An empty chain gives ENGINE_OK with a null out. When a copy fails, out holds the paragraphs
// copied so far: if the third of three fails, the caller gets two, not renumbered, along with
// ENGINE_NO_MEMORY, and has to deal with them.
int16_t CopyTextContent(EngineContext* context, const ContentNode* first, ContentNode** out) {
  if (out) *out = nullptr;
  if (!context || !out) return ENGINE_MISSING;
  ContentNode* head = nullptr;
  ContentNode* last = nullptr;
  for (const ContentNode* p = first; p; p = NextParagraph(p)) {
    ContentNode* copy = CreateParagraphCopy(context, p);
    if (!copy) {
      *out = head;
      return ENGINE_NO_MEMORY;
    }
    if (last)
      InsertNodesAfter(&last->header, &copy->header);
    else
      head = copy;
    last = copy;
  }
  if (head) RenumberParagraphs(head);
  *out = head;
  return ENGINE_OK;
}

// The flag is raised only on a real change, so setting the same value again leaves the frame
// unmarked. Nothing is composed or redrawn here.
int16_t SetFrameVerticalAlignment(EngineContext* context, TextFrame* frame, int32_t value) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (frame->verticalAlignment != value) {
    frame->verticalAlignment = value;
    frame->header.flags |= FRAMEFLAG_VALIGN_CHANGED;
  }
  return ENGINE_OK;
}

// Looks at the line's first code alone. The range checks come before the read: with 6 codes, a
// line from 5 to 6 is examined, while one starting at 6 answers 0.
int16_t IsBreakCodeLine(const TextLine* line) {
  if (!line || !line->content || !line->content->codes) return 0;
  if (line->end <= line->start || line->start < 0 || line->start >= line->content->codeCount)
    return 0;
  return CodeOf(line->content->codes[line->start]) == CODE_MARKER ? 1 : 0;
}

// On a bad handle out keeps its old value, so the result must be checked before out is read.
int16_t IsFrameAutoHeight(const EngineContext* context, const TextFrame* frame, int16_t* out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (out) *out = (frame->mode & FRAME_AUTO_HEIGHT) ? 1 : 0;
  return ENGINE_OK;
}

int16_t IsFrameAutoWidth(const EngineContext* context, const TextFrame* frame, int16_t* out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (out) *out = (frame->mode & FRAME_AUTO_WIDTH) ? 1 : 0;
  return ENGINE_OK;
}

}  // namespace textengine

namespace textengine {

// Line number and line-end mark count too: one code index seen from the end of a line and from the
// start of the next is not collapsed. A null selection answers 0.
int16_t IsSelectionCollapsed(const TextSelection* selection) {
  if (!selection) return 0;
  const TextPosition& a = selection->start;
  const TextPosition& b = selection->end;
  return a.frame == b.frame && a.content == b.content && a.index == b.index &&
                 a.lineNumber == b.lineNumber && a.atLineEnd == b.atLineEnd
             ? 1
             : 0;
}

// The tag is checked first, so a bad selection is reported even without a layout. A missing engine
// or render context is no error, there is just nothing to draw. A non-zero answer from the path
// selection hook means it has done the drawing, and the ordinary highlight must not invert again.
int16_t InvertTextSelection(CTextLayout* layout, graphics::CRenderContext* context,
                            const TextSelection* selection, int16_t /*mode*/) {
  if (!selection || selection->tag != kSelectionTag) return ENGINE_BAD_HANDLE;
  EngineContext* engine = layout ? layout->Context() : nullptr;
  if (!engine || !context) return ENGINE_OK;
  if (layout->m_pathSelection && layout->m_pathSelection(layout, context, selection))
    return ENGINE_OK;
  TextSelection shown;
  if (BuildSelectionRecord(*selection, &shown) == 0) return ENGINE_OK;
  const HighlightCallback callback = InvertingHighlight(context);
  // A selection whose positions are no longer the context's draws nothing; a caret shows as
  // its line of pixels.
  if (IsSelectionCollapsed(&shown) == 1) {
    (void)HighlightCaret(engine, shown, callback);
  } else {
    (void)HighlightSelection(engine, shown, callback);
  }
  return ENGINE_OK;
}

// The 1 for a null or extended selection means nothing was drawn; otherwise the result is that of
// InvertTextSelection.
int16_t InvertCaret(CTextLayout* layout, graphics::CRenderContext* context,
                    const TextSelection* selection, int16_t mode) {
  if (IsSelectionCollapsed(selection) != 1) return 1;
  return InvertTextSelection(layout, context, selection, mode);
}

// The shown mark blocks a second call, which would invert the pixels back and erase the highlight.
// It is set even when the drawing reports an error.
int16_t ShowTextSelection(CTextLayout* layout) {
  if (!layout || !layout->m_selection || layout->m_selectionShown) return 0;
  const int16_t r = InvertTextSelection(layout, layout->RenderContext(), layout->m_selection, 0);
  layout->m_selectionShown = 1;
  return r;
}

// Inverts what m_selection describes now, so hide before changing the selection; otherwise other
// pixels are flipped and the old highlight stays.
int16_t HideTextSelection(CTextLayout* layout) {
  if (!layout || !layout->m_selection || !layout->m_selectionShown) return 0;
  const int16_t r = InvertTextSelection(layout, layout->RenderContext(), layout->m_selection, 0);
  layout->m_selectionShown = 0;
  return r;
}

// With the frame at (100, 200), pen x 30, baseline 40, ascent 12, font height 16, advance 8 and no
// object offsets, the box runs from (130, 229) to (138, 244). The top lies one below baseline
// minus ascent.
void DrawCodeSpanMark(CTextLayout* layout, uint16_t /*code*/, int32_t advance, const CTextRun* run,
                      int32_t penX, int32_t baselineY, const int32_t* frameRect) {
  if (!layout) return;
  // A collapsed selection has no width, so the mark shrinks to the caret's stroke at the pen.
  if (IsSelectionCollapsed(layout->m_selection) == 1) advance = 0;
  const graphics::FontRecord* font = run ? run->m_font.get() : nullptr;
  graphics::FontMetrics metrics{};
  if (font) GetFontMetrics(&metrics, font, layout->RenderContext());
  const int64_t frameLeft = frameRect ? frameRect[0] : 0;
  const int64_t frameTop = frameRect ? frameRect[1] : 0;
  const int64_t left = frameLeft + penX + (run ? run->m_objectOffsetX : 0);
  const int64_t right = left + advance;
  const int64_t above =
      frameTop + baselineY + (run ? run->m_objectOffsetY : 0) - int64_t(metrics.ascent);
  const geometry::BoundsL box{ClampEngineInt(left), ClampEngineInt(above + 1),
                              ClampEngineInt(right),
                              ClampEngineInt(above + (font ? font->height : 0))};
  // The caret point is stored before the drawing checks, so it is kept current even while caret
  // drawing is off. The caret box changes only for a mark at most one unit wide.
  layout->m_caretPoint = geometry::PointL{box.left, box.top};
  const bool thin = right - left <= 1;
  if (thin) layout->m_caretBox = box;
  graphics::CRenderContext* context = layout->RenderContext();
  if (!layout->m_caretDrawing || !context) return;
  if (thin) {
    const geometry::PointL stroke[2] = {{box.left, box.top}, {box.right, box.bottom}};
    context->DrawPolyline(stroke, 2, false);
  } else {
    const geometry::PointL corners[4] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    context->DrawPolyline(corners, 4, true);
  }
}

// Any non-zero value installs the highlighter and 0 removes it.
int16_t SetContextDrawFlag(EngineContext* context, int16_t value) {
  if (!context) return ENGINE_INVALID;
  context->spanHighlighter = value ? &HighlightLineSpan : nullptr;
  return ENGINE_OK;
}

int16_t GetFrameLineList(EngineContext* context, const TextFrame* frame, LinePlacement** out,
                         int32_t* count, int16_t* continues) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  const uint32_t lines = CountFrameLines(frame);
  // The table needs one entry more than there are lines, and its size is passed in 16 bits: 65534
  // lines ask for 65535 entries, while 65535 lines would wrap to 0.
  if (lines >= 0xFFFF) return ENGINE_NO_MEMORY;
  uint16_t got = 0;
  LinePlacement* table = EnsureLinePlacementTable(context, uint16_t(lines + 1), &got);
  // The count obtained is checked as well as the pointer, because the loop and the closing entry
  // write lines + 1 records.
  if (!table || got < lines + 1) return ENGINE_NO_MEMORY;
  uint32_t i = 0;
  for (TextLine* line = frame->firstLine; line && i < lines; line = NextLine(line), ++i) {
    table[i] = LinePlacement{};
    table[i].line = line;
    table[i].x = line->x;
    table[i].y = line->y;
    table[i].width = line->width;
  }
  // An empty record closes the table, so it can be walked without the count; the count given out
  // leaves it out.
  table[lines] = LinePlacement{};
  if (out) *out = table;
  if (count) *count = int32_t(lines);
  if (continues) *continues = TextContinues(frame);
  return ENGINE_OK;
}

int16_t SelectAtPointFor(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                         const HighlightCallback& callback, TextSelection** out) {
  return SelectAtPoint(context, frame, x, y, callback, out);
}

int16_t ExtendSelectionFor(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                           const HighlightCallback& callback, TextSelection** out) {
  return ExtendSelectionToPoint(context, frame, x, y, callback, out);
}

int16_t QueryTextPosition(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                          uint8_t kind, TextSelection** out) {
  return QueryTextPositionByKind(context, frame, x, y, kind, out);
}

int16_t SelectInEmptyFrameFor(EngineContext* context, TextFrame* frame, CTextRun* style,
                              TextSelection** out) {
  return SelectInEmptyFrame(context, frame, style, out, 0, 0);
}

}  // namespace textengine
