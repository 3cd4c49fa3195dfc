// Operations on the composed text of text blocks that text commands and undo use: a snapshot
// of an edit's text and selection and its restoration, the copy of one block's text into
// another, and starting an empty text with a first code.
//
// A snapshot owns the copy of the text it saved and frees it when it goes; a copy of a
// snapshot (CopyTextSnapshot) has a copy of its own, so that two undo records never share one.
#pragma once

#include <cstdint>

#include "textengine/textcode.h"

namespace textengine {
class CTextLayout;
}

namespace text {

class CTextBlock;
class CTextEditor;

struct TextSnapshot {
  TextSnapshot() = default;
  explicit TextSnapshot(textengine::CTextLayout* of) : layout(of) {}
  ~TextSnapshot();
  TextSnapshot(const TextSnapshot&) = delete;
  TextSnapshot& operator=(const TextSnapshot&) = delete;

  // Whether the selection was shown.
  int16_t shown = 0;
  // The frame's content when it was saved (compared, never read).
  const textengine::ContentNode* content = nullptr;
  // The selection's two ends as external position records.
  uint8_t first[61] = {};
  uint8_t second[61] = {};
  // The whole text, owned; null when none was saved.
  textengine::ContentNode* textCopy = nullptr;
  textengine::CTextLayout* layout = nullptr;
};

// A deep copy of the snapshot (its text copied again); false when memory runs out (to is then
// without a text copy).
bool CopyTextSnapshot(const TextSnapshot& from, TextSnapshot& to);
// Frees the snapshot's text copy.
void ReleaseTextSnapshot(TextSnapshot& snapshot);

// Saves the edited text and its selection (a caret at the text's start when there is none;
// the layout is then left without a selection). 1 on success.
int16_t SaveTextSnapshot(TextSnapshot& snapshot, CTextEditor& editor);
// The edited text becomes the snapshot's again, with its selection, shown only when it was
// shown when saved. 1 when the selection was set again; 0 when nothing was restored.
int16_t RestoreTextSnapshot(const TextSnapshot& snapshot, CTextEditor& editor);

// The target's text becomes a copy of the source's (a source without codes leaves the target
// as it is); the target takes the source's alignments. 1 when copied.
int16_t CopyBlockText(CTextBlock& source, CTextBlock& target);
// A block without a selection gets a caret in its empty frame (in a run of its record's
// attributes) and a first code: a space on a path, else a paragraph break. 1 on success.
int16_t StartEmptyText(CTextBlock& block);

}  // namespace text
