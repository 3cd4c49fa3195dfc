/*
 * Gathers input codes for an edited text, hands them to the text engine in batches, then repaints
 * and reports the state at the caret. QueueTextInput opens a batch, maps the window and starts the
 * timer; ApplyTextInput sends the entries and closes the batch. They share batchActive and count,
 * which must both be set before a batch can go out. TypeText and ApplyTypingStyle work through the
 * same queue, while KernAtCaret goes straight to the engine. The range functions treat a non-null
 * rangeFrame as the mark that the two encoded positions hold a selection.
 */
#include "text/typingqueue.h"

#include <algorithm>
#include <map>

#include "document/symbol.h"
#include "foundation/upcalls.h"
#include "graphics/rendercontext.h"
#include "text/editattributes.h"
#include "text/editrepaint.h"
#include "text/editselection.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathcaret.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textdraw.h"
#include "text/texteditor.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/layoutobject.h"
#include "textengine/paragraph.h"
#include "textengine/selection.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"
#include "textengine/textstyle.h"
#include "win/kernel.h"

namespace text {

using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::FrameChange;
using textengine::TextInputEntry;

namespace {

// The map is built on the first call, so it exists whichever function asks first. It holds plain
// pointers and owns no editor: an entry must be gone before its editor is.
std::map<HWND, CTextEditor*>& WindowEditors() {
  static std::map<HWND, CTextEditor*> editors;
  return editors;
}

bool IsFrameBlock(const CTextBlock& block) {
  return IsFrameText(&block.Record()) && !IsPathText(&block.Record());
}

// Path text and records marked plain keep their frame as it is, and an editor without a block or a
// layout is passed over.
void GrowIfFrameText(CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  if (block && editor.Layout() && !block->Record().plain && IsFrameBlock(*block))
    GrowFrameToFitText(editor.Layout(), block->Record());
}

// Ordering of external positions by paragraph number, then code index.
bool Before(const textengine::ExternalPosition& a, const textengine::ExternalPosition& b) {
  // Paragraph 2, index 90 comes before paragraph 3, index 0; the index counts only within one
  // paragraph.
  return a.paragraphNumber != b.paragraphNumber ? a.paragraphNumber < b.paragraphNumber
                                                : a.index < b.index;
}

// The two positions become the saved range and the layout's selection.
void SelectSavedRange(const textengine::ExternalPosition& start,
                      const textengine::ExternalPosition& end, CTextLayout& layout,
                      TextInputQueue& queue) {
  // The encoded bytes go into the queue before the engine is asked, so they change even when no
  // selection comes of them.
  textengine::EncodeExternalPosition(start, queue.rangeStart);
  textengine::EncodeExternalPosition(end, queue.rangeEnd);
  textengine::TextSelection* selection = nullptr;
  // If the engine refuses or gives no selection, the layout keeps the one it had.
  if (textengine::SetSelectionFromPositions(layout.Context(), queue.rangeStart, queue.rangeEnd,
                                            &selection) == textengine::ENGINE_OK &&
      selection)
    layout.m_selection = selection;
}

}  // namespace

void InitTextInputQueue(TextInputQueue& queue) {
  for (TextInputEntry& entry : queue.entries) {
    entry.inputCode = 0;
    entry.undoCode = 0;
    entry.value = 0;
    entry.style = nullptr;
    entry.skip = 0;
    entry.caretBefore = 0;
  }
  queue.extensionPoint = geometry::PointL{0, 0};
  queue.count = 0;
  queue.typingStyle = nullptr;
  queue.pendingStyle = nullptr;
  queue.mouseTracking = 0;
  queue.batchActive = 0;
  // The position bytes need no clearing: a null rangeFrame already says that they hold nothing.
  queue.rangeFrame = nullptr;
}

CTextEditor* EditorOfWindow(HWND window) {
  // A lookup with find leaves the map alone, where operator[] would add a null entry for each
  // unknown window.
  const auto it = WindowEditors().find(window);
  return it == WindowEditors().end() ? nullptr : it->second;
}

// A window leads to one editor; mapping it again replaces the editor it led to before.
void MapWindowToEditor(HWND window, CTextEditor* editor) {
  WindowEditors()[window] = editor;
}

void UnmapWindow(HWND window) {
  WindowEditors().erase(window);
}

int16_t CheckTextTimerOfWindow(HWND window, UINT timerId) {
  // The queue is applied first, and a window without an editor still loses its timer. A Windows
  // timer repeats until it is killed, so the stop is needed; the next batch sets the timer and the
  // map entry again.
  if (CTextEditor* editor = EditorOfWindow(window)) ApplyTextInput(*editor);
  KillTimer(window, timerId);
  UnmapWindow(window);
  return 1;
}

void AddTypingTimerCall(foundation::Upcalls& calls) {
  calls.checkTextTimer = [](HWND window, UINT id) { (void)CheckTextTimerOfWindow(window, id); };
}

// For a range this is the run at its start, not at its end. The index is held between 0 and
// codeCount: with 10 codes an index of 14 becomes 10. A negative codeCount counts as 0, since
// clamp needs its lower bound not to exceed its upper one.
CTextRun* RunAtCaret(const CTextEditor& editor) {
  const CTextLayout* layout = editor.Layout();
  const textengine::TextSelection* selection = layout ? layout->m_selection : nullptr;
  if (!selection || !selection->start.content) return nullptr;
  const textengine::ContentNode* content = selection->start.content;
  // The run in effect at a position is the run of the code before it.
  const int32_t index = std::clamp(selection->start.index, 0, std::max(content->codeCount, 0));
  return textengine::GetCodeRunStyle(content->runs, index);
}

// The first entry of a batch does the setup: it takes the pending style, maps the window and
// starts the timer. Later entries are just added. A return of 1 means the code was accepted; its
// batch may already have been applied by then.
int16_t QueueTextInput(uint16_t code, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  if (!layout || !layout->m_selection || !queue) return 0;
  // A full queue is applied before another entry goes in (the entry limit applies it at 49,
  // so this only guards the array).
  if (queue->count >= kQueueLimit) ApplyTextInput(editor);
  TextInputEntry& entry = queue->entries[queue->count];
  // Slots are used again from batch to batch, so the style, value and other fields of the earlier
  // use are wiped.
  entry = TextInputEntry{};
  entry.inputCode = code;
  if (!queue->batchActive) {
    entry.style = queue->pendingStyle;
    // The pending style is handed over once; the following entries of the batch carry a null
    // style.
    queue->pendingStyle = nullptr;
    queue->batchActive = 1;
    MapWindowToEditor(editor.Window(), &editor);
    // Counted before the timer is tried: if SetTimer fails, ApplyTextInput runs at once and needs
    // batchActive and a count of 1 to send this entry.
    ++queue->count;
    if (SetTimer(editor.Window(), TIMER_TYPING, kTypingPeriod, layout->m_typingTimer) == 0)
      ApplyTextInput(editor);
  } else {
    ++queue->count;
    // The 49th entry sits at index 48 and brings the count to 49, which sends the batch without
    // waiting for the timer.
    if (queue->count >= kQueueLimit) ApplyTextInput(editor);
  }
  // If one of the branches above has just applied the batch, batchActive is 0 and this call sends
  // nothing more.
  if (code == INPUT_PARAGRAPH_BREAK) ApplyTextInput(editor);
  return 1;
}

namespace {

// Path text is drawn again whole when the selection lies beyond its last placed character in
// left-aligned text, or when its characters covered nothing before the edit: the text record
// counts the repaint and the block is drawn under its owner's transform.
bool RedrawWholePathText(CTextEditor& editor, bool invalidFrame) {
  // The block is used without a test: ApplyTextInput calls this for path text only, which implies
  // a block. A result of true tells it that the drawing is done and the changed frames need no
  // repaint of their own; false leaves the repaint to it.
  CTextLayout* layout = editor.Layout();
  CTextBlock* block = editor.Block();
  TextRecord& r = block->Record();
  const textengine::TextSelection* s = layout->m_selection;
  const int32_t placed = int32_t(r.pathPoints.size());
  const textengine::ParagraphRecord* paragraph = GetChainParagraph(*block);
  // Both ends must lie beyond the placed characters: with 10 of them, each end needs an index of
  // 11 or more. A missing selection or paragraph counts as not beyond.
  const bool beyond =
      s && paragraph && paragraph->alignment == textengine::ALIGN_LEFT &&
      PathCharIndexAt(*block, s->start.paragraphNumber, s->start.index) >= placed + 1 &&
      PathCharIndexAt(*block, s->end.paragraphNumber, s->end.index) >= placed + 1;
  graphics::CRenderContext* ctx = editor.RenderContext();
  if (!(beyond || invalidFrame) || !ctx) return false;
  ++r.repaintCount;
  const document::CSymbol* owner = block->Owner();
  // The transform is popped only if the push succeeded, which keeps the context's stack balanced
  // for a block without an owner too.
  const bool pushed = owner && ctx->PushTransformRecord(owner->GetTransform()) != 0;
  DrawTextBlockUnclipped(ctx, *block, 0, 1);
  if (pushed) ctx->PopTransform();
  return true;
}

}  // namespace

void ApplyTextInput(CTextEditor& editor) {
  editor.LendContext();
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  // Without an active batch nothing is sent, so other operations can call this first as a matter
  // of course to bring the text up to date.
  if (!layout || !queue || !queue->batchActive || !layout->m_selection || !layout->Context())
    return;
  // The highlight is hidden while the text still stands where it was drawn. It is not shown again
  // here; TypeText, for one, does that itself when asked to.
  textengine::HideTextSelection(layout);
  CTextBlock* block = editor.Block();
  // Path text whose characters cover nothing yet (an empty text) has no area to repaint.
  const bool path = block && IsPathText(&block->Record());
  bool invalidFrame = false;
  // Read before the entries go in, because the edit can change these bounds. Only an inverted box
  // counts as covering nothing; one whose right equals its left does not.
  if (path && block->Record().frameLink) {
    const geometry::BoundsL& b = block->Record().frameLink->textBounds;
    invalidFrame = b.right < b.left || b.bottom < b.top;
  }
  if (queue->count != 0) {
    int16_t result = textengine::ENGINE_OK;
    // Applies entries and repaints what they changed.
    auto apply = [&](uint16_t count, TextInputEntry* entries) {
      FrameChange* changes = nullptr;
      result = textengine::ApplyTextInputAt(layout->Context(), layout->m_selection, count, entries,
                                            &changes);
      // A refused batch or an empty change list leaves nothing to repaint. The result stays in the
      // outer variable, where the backspace loop looks at it.
      if (result != textengine::ENGINE_OK || !changes) return;
      if (path && RedrawWholePathText(editor, invalidFrame)) return;
      bool saved = false;
      // The selection is stored around the repaint and put back after it. SaveEditRange lowers
      // m_keepEditRange when it stores the range, so with backspaces applied one by one the later
      // ones skip this unless the flag is raised again.
      if (layout->m_keepEditRange == 1) {
        SaveEditRange(nullptr, 0, editor);
        saved = true;
      }
      // Path text is repainted in either case; other text is left alone here while a keyboard
      // extension is under way.
      if (path)
        RepaintChangedFrames(layout, editor.Window(), changes, block, 1);
      else if (!layout->m_keyboardExtend)
        RepaintChangedFrames(layout, editor.Window(), changes, block, 0);
      if (saved) RestoreEditRange(nullptr, 0, editor);
    };
    const uint16_t count = std::min(queue->count, kQueueLimit);
    // Only the first two entries are looked at, but then the whole batch goes one by one:
    // backspace, backspace, 'a' makes three engine calls, while backspace, 'a' makes one. The loop
    // stops at the first failure or when the selection is lost.
    if (count >= 2 && queue->entries[0].inputCode == INPUT_BACKSPACE &&
        queue->entries[1].inputCode == INPUT_BACKSPACE) {
      // Each backspace on its own, each change repainted.
      for (uint16_t i = 0; i < count && result == textengine::ENGINE_OK && layout->m_selection; ++i)
        apply(1, &queue->entries[i]);
    } else {
      apply(count, queue->entries);
    }
    ReportCaretAttributes(editor);
  }
  // The batch is closed even when the engine refused it: its entries are dropped, not tried again,
  // and the next code opens a new batch with its own timer.
  queue->batchActive = 0;
  queue->count = 0;
  // Comes last, so that the frame is measured against the text with the batch in it.
  GrowIfFrameText(editor);
}

void TypeText(std::string_view text, CTextEditor& editor, bool show) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  if (!layout || !layout->Context() || !queue) return;
  editor.LendContext();
  if (show) textengine::HideTextSelection(layout);
  // From here on the engine holds composition back, so a long string that fills several batches is
  // not composed after each of them. ComposePendingText at the end must run on every path after
  // this, including an empty string or a missing selection.
  textengine::DeferTextComposition(layout->Context());
  if (layout->m_selection && !text.empty()) {
    // Keystrokes still waiting belong in front of the string, so they go in first.
    ApplyTextInput(editor);
    // Read before anything is queued, because QueueTextInput takes pendingStyle away with the
    // first entry. The typing style wins when both are set.
    const CTextRun* style = queue->typingStyle ? queue->typingStyle : queue->pendingStyle;
    const bool doubleByte = style && style->m_font && style->m_font->charSet == 128;
    for (size_t i = 0; i < text.size();) {
      // The cast to uint8_t stops a byte such as 0x82 from being sign-extended to 0xFF82. In a
      // two-byte character the lead byte is the low half: lead 0x82 and trail 0xA0 give 0xA082.
      uint16_t character = uint8_t(text[i++]);
      // A lead byte without its trail byte stays one character.
      if (doubleByte && IsDBCSLeadByte(BYTE(character)) && i < text.size())
        character = uint16_t(character | uint16_t(uint8_t(text[i++])) << 8);
      const uint16_t code = textengine::MapTextCodeType(character);
      if (code == INPUT_PARAGRAPH_BREAK) {
        // A paragraph splits composed text only: what was typed before is composed first,
        // and composition waits again after the break.
        ApplyTextInput(editor);
        FrameChange* composed = nullptr;
        if (textengine::ComposePendingText(layout->Context(), &composed) == textengine::ENGINE_OK)
          RepaintChangedFrames(layout, editor.Window(), composed, editor.Block(), 0);
        // QueueTextInput applies a paragraph break at once, so the break is in the text before
        // composition is held back again.
        const int16_t queued = QueueTextInput(code, editor);
        textengine::DeferTextComposition(layout->Context());
        if (queued == 0) break;
        continue;
      }
      if (QueueTextInput(code, editor) == 0) break;
    }
    // The last entries go in now and do not wait for the timer, so the composition below takes
    // them in.
    ApplyTextInput(editor);
    GrowIfFrameText(editor);
  }
  FrameChange* changes = nullptr;
  if (textengine::ComposePendingText(layout->Context(), &changes) == textengine::ENGINE_OK)
    RepaintChangedFrames(layout, editor.Window(), changes, editor.Block(), 0);
  if (show) textengine::ShowTextSelection(layout);
}

// Types a space and then character 8, a backspace, so the text ends as it began while the new run
// is passed through the queue. Each key is applied at once, which keeps the two out of one batch.
int16_t ApplyTypingStyle(CTextRun* run, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  if (!layout || !queue || !IsCaretSelection(layout->m_selection)) return 0;
  const textengine::LayoutFeedbackFn feedback = layout->m_feedback;
  // With no callback ReportCaretAttributes returns at once, so the passing space is not reported.
  // The callback is put back below, and nothing in between returns early.
  layout->m_feedback = nullptr;
  editor.HandleKeyFlagsFirst(EDIT_CHAR, ' ', 0, 1, 0);
  ApplyTextInput(editor);
  queue->typingStyle = queue->pendingStyle = run;
  editor.HandleKeyFlagsFirst(EDIT_CHAR, 8, 0, 1, 0);
  ApplyTextInput(editor);
  // Set a second time because QueueTextInput clears pendingStyle when it hands it to the first
  // entry of a batch.
  queue->typingStyle = queue->pendingStyle = run;
  layout->m_feedback = feedback;
  return 1;
}

// Sends one entry directly, past the queue, and works at a caret only.
int16_t KernAtCaret(int32_t amount, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !layout->Context() || !IsCaretSelection(layout->m_selection)) return 0;
  editor.LendContext();
  const CTextRun* run = RunAtCaret(editor);
  const int32_t size = run && run->m_font ? run->m_font->height : 0;
  // A stored height of 0 is valid: such a run is not kerned.
  if (size == 0) return 0;
  textengine::HideTextSelection(layout);
  TextInputEntry entry;
  entry.inputCode = INPUT_KERN;
  // Turns an amount into thousandths of the run's height: 5 at a height of 200 gives 25. The
  // product is taken in 64 bits and the quotient clamped; a fraction is cut off, so 1 at a height
  // of 3000 gives 0.
  entry.value = geometry::ClampToLong(int64_t(amount) * 1000 / size);
  FrameChange* changes = nullptr;
  const int16_t result =
      textengine::ApplyTextInputAt(layout->Context(), layout->m_selection, 1, &entry, &changes);
  layout->m_kerningDone = 1;
  if (result == textengine::ENGINE_OK)
    RepaintChangedFrames(layout, editor.Window(), changes, editor.Block(), 1);
  textengine::ShowTextSelection(layout);
  return result == textengine::ENGINE_OK ? 1 : 0;
}

void SaveEditRange(graphics::CRenderContext* context, int16_t flag, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  if (!layout || !queue || !layout->m_selection) return;
  layout->SetRenderContext(context ? context : editor.RenderContext());
  // The first save wins: until RestoreEditRange or SelectRangeByIndexes clears rangeFrame, further
  // calls change only the render context.
  if (queue->rangeFrame) return;
  // A highlight on the screen is inverted here unless the caller passes a nonzero flag, as
  // SelectRangeByIndexes does after hiding it.
  if (layout->m_selectionShown && flag == 0)
    textengine::InvertTextSelection(layout, layout->RenderContext(), layout->m_selection, 0);
  textengine::ContentNode* content = nullptr;
  textengine::TextFrame* frame = editor.Frame();
  // rangeFrame is set only after both positions have been stored, so a failure leaves it null and
  // no half-written range is taken for a saved one.
  if (textengine::GetFrameContent(layout->Context(), frame, &content) == textengine::ENGINE_OK &&
      content &&
      textengine::SavePositionPair(layout->Context(), frame, layout->m_selection, queue->rangeStart,
                                   queue->rangeEnd) == textengine::ENGINE_OK)
    queue->rangeFrame = content;
  layout->m_keepEditRange = 0;
}

// Selects the span that covers both the saved range and the present selection. Saved 1:5 to 1:9
// with a present 1:3 to 1:7 gives 1:3 to 1:9.
void RestoreEditRange(graphics::CRenderContext* context, int16_t /*flag*/, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  if (!layout || !queue || !queue->rangeFrame) return;
  layout->SetRenderContext(context ? context : editor.RenderContext());
  textengine::TextFrame* frame = editor.Frame();
  textengine::ContentNode* content = nullptr;
  textengine::GetFrameContent(layout->Context(), frame, &content);
  textengine::ExternalPosition start = textengine::DecodeExternalPosition(queue->rangeStart);
  textengine::ExternalPosition end = textengine::DecodeExternalPosition(queue->rangeEnd);
  uint8_t nowStart[61] = {};
  uint8_t nowEnd[61] = {};
  // If the present selection cannot be encoded, the saved range is used alone.
  if (content && layout->m_selection &&
      textengine::SavePositionPair(layout->Context(), frame, layout->m_selection, nowStart,
                                   nowEnd) == textengine::ENGINE_OK) {
    const textengine::ExternalPosition a = textengine::DecodeExternalPosition(nowStart);
    const textengine::ExternalPosition b = textengine::DecodeExternalPosition(nowEnd);
    if (Before(a, start)) start = a;
    if (Before(end, b)) end = b;
  }
  SelectSavedRange(start, end, *layout, *queue);
  // Cleared whether or not the selection succeeded, which frees the place for the next save.
  queue->rangeFrame = nullptr;
}

void SelectRangeByIndexes(int32_t startParagraph, int32_t startIndex, int32_t endParagraph,
                          int32_t endIndex, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  if (!layout || !queue || !layout->m_selection) return;
  // The present selection is saved as a pattern: its decoded positions supply the remaining
  // fields, and only paragraph and index are replaced below. A range that is already saved serves
  // as the pattern instead.
  if (!queue->rangeFrame) {
    textengine::HideTextSelection(layout);
    SaveEditRange(nullptr, 1, editor);
  }
  if (!queue->rangeFrame) return;
  textengine::ExternalPosition start = textengine::DecodeExternalPosition(queue->rangeStart);
  textengine::ExternalPosition end = textengine::DecodeExternalPosition(queue->rangeEnd);
  start.paragraphNumber = startParagraph;
  start.index = startIndex;
  end.paragraphNumber = endParagraph;
  end.index = endIndex;
  SelectSavedRange(start, end, *layout, *queue);
  textengine::ShowTextSelection(layout);
  queue->rangeFrame = nullptr;
}

namespace {

// The mixed fields of a range's runs added to the mask; 1 when no bit is set.
int16_t WithMixedFields(int16_t kind, uint16_t& mask, CTextEditor& editor) {
  // A caret spans no runs, so only the difference of the two records counts. For a range, a mask
  // of 4 and mixed fields of 1 make 5.
  if (!EditorHasCaretOnly(editor)) {
    uint16_t mixed = 0;
    MixedAttributeMask(editor, kind, mixed);
    mask = uint16_t(mask | mixed);
  }
  return mask ? 0 : 1;
}

}  // namespace

int16_t DiffRunAttribute(const graphics::FontRecord* a, const graphics::FontRecord* b,
                         uint16_t& mask, CTextEditor& editor) {
  // Cleared first, so that bits left over from the caller cannot count as differences.
  mask = 0;
  textengine::DiffFontRecords(mask, a, b);
  return WithMixedFields(0, mask, editor);
}

int16_t DiffRunAttribute(const textengine::ParagraphRecord* a, const textengine::ParagraphRecord* b,
                         uint16_t& mask, CTextEditor& editor) {
  mask = 0;
  textengine::DiffParagraphRecords(mask, a, b);
  return WithMixedFields(1, mask, editor);
}

void ReportCaretAttributes(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !layout->m_feedback) return;
  // The copy is used for all the reports below, even if a callback changes the layout's own
  // pointer.
  const textengine::LayoutFeedbackFn feedback = layout->m_feedback;
  if (CTextRun* run = RunAtCaret(editor)) {
    uint16_t fontMask = 0;
    uint16_t paragraphMask = 0;
    DiffRunAttribute(run->m_font.get(), editor.m_reportedFont.get(), fontMask, editor);
    DiffRunAttribute(run->m_paragraph.get(), editor.m_reportedParagraph.get(), paragraphMask,
                     editor);
    // Fonts and paragraphs are compared field by field, the style by its address. A range with
    // mixed fields keeps a mask bit set, so it is reported on every call.
    if (fontMask || paragraphMask || run->m_style.get() != editor.m_reportedStyle) {
      // The editor keeps copies, so a later change inside the run's own records still shows up as
      // a difference. They are stored before the callback runs; a call from inside it compares
      // against the new values.
      editor.m_reportedFont = run->m_font ? textengine::DuplicateFontRecord(*run->m_font) : nullptr;
      editor.m_reportedParagraph.reset();
      if (run->m_paragraph) {
        editor.m_reportedParagraph = std::make_unique<textengine::ParagraphRecord>();
        textengine::CopyParagraphRecord(*editor.m_reportedParagraph, *run->m_paragraph);
      }
      editor.m_reportedStyle = run->m_style.get();
      textengine::LayoutFeedback what;
      what.font = run->m_font.get();
      what.paragraph = run->m_paragraph.get();
      what.style = run->m_style.get();
      what.run = run;
      feedback(layout, textengine::FEEDBACK_CARET_ATTRIBUTES, what);
    }
  }
  // The caret outside the window's client area (in document units) asks the view to scroll.
  RECT client{};
  graphics::CRenderContext* context = editor.RenderContext();
  if (context && editor.Window() && IsWindow(editor.Window())) {
    GetClientRect(editor.Window(), &client);
    const geometry::BoundsL area = context->Transform().DeviceToWorldRect(
        geometry::BoundsL{client.left, client.top, client.right, client.bottom});
    geometry::BoundsL box;
    // When no caret box can be found, the last known one is tested. A caret that just touches an
    // edge of the area still counts as inside.
    if (CaretBoxOf(editor, box)) layout->m_caretBox = box;
    const geometry::BoundsL& caret = layout->m_caretBox;
    if (caret.left < area.left || caret.top < area.top || caret.right > area.right ||
        caret.bottom > area.bottom)
      feedback(layout, textengine::FEEDBACK_CARET_OUTSIDE, textengine::LayoutFeedback{});
  }
  // A chained text whose last frame overflows, with the caret in that frame.
  CTextBlock* block = editor.Block();
  if (block && block->ChainCell()) {
    // Only the last frame of the chain matters here, and the selection must start in that very
    // frame.
    CTextBlock* last = ChainLast(block->ChainCell());
    const textengine::TextSelection* selection = layout->m_selection;
    if (last && last->Record().frameLink && last->Record().frameLink->descriptor && selection &&
        selection->start.frame == last->Record().frameLink->descriptor->frame &&
        FrameTextOverflows(layout, *last->Record().frameLink))
      feedback(layout, textengine::FEEDBACK_OVERFLOW, textengine::LayoutFeedback{});
  }
}

}  // namespace text
