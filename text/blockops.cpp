/*
 * Saves, restores, copies and starts a block's composed text by driving the text engine through
 * selections. A save turns the live selection into two position records, copies the whole text and
 * then rebuilds the selection from records. A restore runs the other way: it empties the frame,
 * pastes the saved copy and resolves the records against the text just put back. The functions
 * share the layout's m_selection, which they point at a whole-text selection or a caret as the
 * next engine call needs. Edits hand back a list of changed frames, from which the repaint works.
 */
#include "text/blockops.h"

#include <cstring>

#include "document/symbol.h"
#include "graphics/rendercontext.h"
#include "text/editrepaint.h"
#include "text/framelink.h"
#include "text/textblock.h"
#include "text/textdraw.h"
#include "text/texteditor.h"
#include "text/textrecord.h"
#include "text/typingqueue.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/glyphrun.h"
#include "textengine/layoutobject.h"
#include "textengine/regionchain.h"
#include "textengine/selection.h"
#include "textengine/textedit.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace text {

using textengine::ContentNode;
using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::FrameChange;
using textengine::TextFrame;
using textengine::TextSelection;

namespace {

constexpr int16_t kOk = textengine::ENGINE_OK;

// Null when the record has no frame link or the block has no layout. Callers therefore run
// EnsureLayout first and test the result before handing it to the engine.
TextFrame* FrameOfBlock(CTextBlock& block) {
  const TextRecord& r = block.Record();
  return r.frameLink && block.Layout() ? LinkFrame(block.Layout(), *r.frameLink) : nullptr;
}

// The whole text of the frame selected; null when it has none.
TextSelection* SelectWholeText(CTextLayout* layout, TextFrame* frame) {
  TextSelection* selection = nullptr;
  if (textengine::QueryTextPosition(layout->Context(), frame, 0, 0, textengine::HIT_WHOLE_TEXT,
                                    &selection) != kOk)
    return nullptr;
  return selection;
}

// Path text that covered nothing is drawn again whole under its owner's transform; other text
// repaints the frames the change list names.
void RepaintAfterRestore(CTextEditor& editor, const FrameChange* changes) {
  CTextBlock* block = editor.Block();
  CTextLayout* layout = editor.Layout();
  const TextRecord& r = block->Record();
  const geometry::BoundsL* bounds = r.frameLink ? &r.frameLink->textBounds : nullptr;
  graphics::CRenderContext* ctx = editor.RenderContext();
  // Only inverted bounds count as having covered nothing: left 10 with right 9 is drawn whole
  // here, while left 10 with right 10 goes on to the change list.
  if (IsPathText(&r) && bounds && ctx &&
      (bounds->right < bounds->left || bounds->bottom < bounds->top)) {
    const document::CSymbol* owner = block->Owner();
    // A block without an owner is drawn with no transform pushed. The flag keeps push and pop
    // paired, so the context's transform stack is left as it was found.
    const bool pushed = owner && ctx->PushTransformRecord(owner->GetTransform()) != 0;
    DrawTextBlockUnclipped(ctx, *block, editor.m_updateRegion, 1);
    if (pushed) ctx->PopTransform();
    return;
  }
  RepaintChangedFrames(layout, editor.Window(), changes, block, 0);
}

}  // namespace

TextSnapshot::~TextSnapshot() {
  ReleaseTextSnapshot(*this);
}

void ReleaseTextSnapshot(TextSnapshot& snapshot) {
  // The copy belongs to no context's text: no selection points into it.
  if (snapshot.textCopy) textengine::FreeParagraphChain(nullptr, snapshot.textCopy);
  // Cleared so that a second release, from the destructor or from a new save into the same
  // snapshot, finds nothing to free.
  snapshot.textCopy = nullptr;
}

bool CopyTextSnapshot(const TextSnapshot& from, TextSnapshot& to) {
  // The two snapshots must be different objects, since this would otherwise free the very text
  // that is to be copied.
  ReleaseTextSnapshot(to);
  to.shown = from.shown;
  to.content = from.content;
  std::memcpy(to.first, from.first, sizeof to.first);
  std::memcpy(to.second, from.second, sizeof to.second);
  to.layout = from.layout;
  // A snapshot without text is still copied in full: its positions and flags have been taken over,
  // and the result is true.
  if (!from.textCopy) return true;
  ContentNode* copy = nullptr;
  const int16_t r = textengine::CopyTextContent(from.layout ? from.layout->Context() : nullptr,
                                                from.textCopy, &copy);
  if (r != kOk) {
    // A failed copy may still have handed back part of a chain, which is freed here. The target's
    // own pointer stays null from the release above.
    if (copy) textengine::FreeParagraphChain(nullptr, copy);
    return false;
  }
  to.textCopy = copy;
  return true;
}

int16_t SaveTextSnapshot(TextSnapshot& snapshot, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextFrame* frame = editor.Frame();
  if (!layout || !layout->Context() || !frame) return 0;
  editor.LendContext();
  textengine::EngineContext* context = layout->Context();
  snapshot.layout = layout;
  // Holds the ends of a selection that existed on entry, so that it can be set again after the
  // whole text has been selected for copying.
  uint8_t before[2][61] = {};
  const bool had = layout->m_selection != nullptr;
  if (had) {
    if (textengine::SavePositionPair(context, frame, layout->m_selection, before[0], before[1]) !=
        kOk)
      return 0;
  } else {
    // The position records need a selection to describe. The caret takes the queue's typing style
    // when the editor has a queue, else none.
    TextSelection* caret = nullptr;
    TextInputQueue* queue = editor.Queue();
    if (textengine::SelectInEmptyFrameFor(context, frame, queue ? queue->typingStyle : nullptr,
                                          &caret) != kOk ||
        !caret)
      return 0;
    layout->m_selection = caret;
  }
  snapshot.shown = layout->m_selectionShown;
  ContentNode* content = nullptr;
  if (textengine::GetFrameContent(context, frame, &content) != kOk) return 0;
  snapshot.content = content;
  if (textengine::SavePositionPair(context, frame, layout->m_selection, snapshot.first,
                                   snapshot.second) != kOk)
    return 0;
  // The old copy goes only once the new positions are saved, so an earlier return leaves the
  // previous text copy in place.
  ReleaseTextSnapshot(snapshot);
  // A frame with no text to select leaves the copy null and the save goes on. RestoreTextSnapshot
  // returns 0 for such a snapshot.
  if (TextSelection* whole = SelectWholeText(layout, frame)) {
    ContentNode* copy = nullptr;
    if (textengine::CopySelection(context, whole, &copy) != kOk) return 0;
    snapshot.textCopy = copy;
  }
  if (had) {
    TextSelection* again = nullptr;
    if (textengine::SetSelectionFromPositions(context, before[0], before[1], &again) != kOk)
      return 0;
    layout->m_selection = again;
  } else {
    layout->m_selection = nullptr;
  }
  return 1;
}

int16_t RestoreTextSnapshot(const TextSnapshot& snapshot, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextFrame* frame = editor.Frame();
  if (!layout || !layout->Context()) return 0;
  editor.LendContext();
  // Pending input goes in before the deletion, so that it is removed with the old text and does
  // not land in the restored one. This happens even when the snapshot turns out to hold nothing to
  // restore.
  ApplyTextInput(editor);
  textengine::HideTextSelection(layout);
  if (!frame || !snapshot.textCopy || !snapshot.content) return 0;
  textengine::EngineContext* context = layout->Context();
  bool failed = false;
  if (TextSelection* whole = SelectWholeText(layout, frame)) {
    layout->m_selection = whole;
    ContentNode* removed = nullptr;
    FrameChange* changes = nullptr;
    if (textengine::DeleteSelectedText(context, whole, &removed, &changes) == kOk) {
      RepaintChangedFrames(layout, editor.Window(), changes, editor.Block(), 0);
    } else {
      failed = true;
    }
    // The removed nodes were the context's own text, so they are freed with it; detached copies
    // are freed with a null context. They are freed after a failed deletion too.
    if (removed) textengine::FreeParagraphChain(context, removed);
    // Once the text is gone, the paste needs a caret in the empty frame. After a failed deletion
    // the whole-text selection stays, and the paste is made at that instead.
    if (!failed) {
      TextSelection* caret = nullptr;
      TextInputQueue* queue = editor.Queue();
      if (textengine::SelectInEmptyFrameFor(context, frame, queue ? queue->typingStyle : nullptr,
                                            &caret) == kOk &&
          caret)
        layout->m_selection = caret;
    }
  }
  if (layout->m_selection) {
    // The copy stays the snapshot's: restoring again finds it whole.
    FrameChange* changes = nullptr;
    if (textengine::PasteAtSelection(context, layout->m_selection, snapshot.textCopy, &changes) ==
        kOk)
      RepaintAfterRestore(editor, changes);
  }
  TextSelection* selection = nullptr;
  // The records describe places in the saved text, so they can be resolved only after the paste.
  if (textengine::SetSelectionFromPositions(context, snapshot.first, snapshot.second, &selection) !=
          kOk ||
      !selection)
    return 0;
  layout->m_selection = selection;
  layout->m_selectionShown = 0;
  if (snapshot.shown) textengine::ShowTextSelection(layout);
  return 1;
}

int16_t CopyBlockText(CTextBlock& source, CTextBlock& target) {
  if (!target.EnsureLayout() || !source.EnsureLayout()) return 0;
  CTextLayout* layout = target.Layout();
  CTextLayout* from = source.Layout();
  textengine::CTextMeasureScope scope(layout);
  TextFrame* frame = FrameOfBlock(target);
  TextFrame* sourceFrame = FrameOfBlock(source);
  if (!layout->Context() || !from->Context() || !frame || !sourceFrame) return 0;
  if (layout->m_selection) textengine::HideTextSelection(layout);
  FrameChange* changes = nullptr;
  textengine::RecomposeFrame(layout->Context(), frame, &changes);
  ContentNode* content = nullptr;
  int32_t codes = 0;
  // An empty source ends the copy here, before the target's text is touched.
  if (textengine::GetFrameContent(from->Context(), sourceFrame, &content) != kOk ||
      textengine::CountChainCodes(content, &codes) != kOk || codes == 0)
    return 0;
  ContentNode* copy = nullptr;
  if (textengine::CopyTextContent(from->Context(), content, &copy) != kOk) {
    if (copy) textengine::FreeParagraphChain(nullptr, copy);
    return 0;
  }
  // The copy takes the place of the target's whole text (or becomes the text of a frame
  // without any).
  layout->m_selection = nullptr;
  // Ownership differs between the branches. A paste leaves the copy with this function, which
  // frees it whether or not the paste worked; a replacement takes it over on success, so it is
  // freed only on failure.
  if (TextSelection* whole = SelectWholeText(layout, frame)) {
    const int16_t pasted = textengine::PasteAtSelection(layout->Context(), whole, copy, &changes);
    textengine::FreeParagraphChain(nullptr, copy);
    layout->m_selection = nullptr;
    if (pasted != kOk) return 0;
  } else if (textengine::ReplaceFrameContent(layout->Context(), frame, copy, &changes) != kOk) {
    textengine::FreeParagraphChain(nullptr, copy);
    return 0;
  }
  TextRecord& to = target.Record();
  const TextRecord& of = source.Record();
  // Set only once the text is in place, so a failed copy leaves the target's record with its old
  // format.
  to.justification = of.justification;
  to.alignment = of.alignment;
  to.hyphenation = of.hyphenation;
  RepaintChangedFrames(layout, layout->m_editWindow, changes, &target, 0);
  return 1;
}

int16_t StartEmptyText(CTextBlock& block) {
  if (!block.EnsureLayout()) return 0;
  CTextLayout* layout = block.Layout();
  TextFrame* frame = FrameOfBlock(block);
  if (!layout->Context() || !frame || layout->m_selection) return 0;
  textengine::CTextMeasureScope scope(layout);
  // The run carries the chain's attributes into the caret, and through it into the first code.
  // Without a run nothing is inserted.
  CTextRun* run = NewListedRun(ChainRunDescription(block), block);
  TextSelection* caret = nullptr;
  if (!run || textengine::SelectInEmptyFrameFor(layout->Context(), frame, run, &caret) != kOk ||
      !caret)
    return 0;
  layout->m_selection = caret;
  textengine::TextInputEntry entry;
  // Path text gets code 32, other text code 5, as the single entry that the call below applies.
  entry.inputCode = IsPathText(&block.Record()) ? uint16_t(' ') : uint16_t(5);
  FrameChange* changes = nullptr;
  if (textengine::ApplyTextInputAt(layout->Context(), caret, 1, &entry, &changes) != kOk) return 0;
  RepaintChangedFrames(layout, layout->m_editWindow, changes, &block, 0);
  return 1;
}

}  // namespace text
