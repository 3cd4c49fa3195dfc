// The Text commands of the Change menu that act on whole text symbols of the selection: Join
// Text makes one text of several, Split Text one text of each line, Flow Text links the
// selected texts and new texts in the selected shapes into one chain, Repel Text lets the
// selected symbols push flowing text away, and Text To Path makes the text-to-path tool
// current. Each change is one undo step.
#pragma once

#include <cstdint>

#include "app/upcalls.h"
#include "document/selection.h"
#include "framework/eventtarget.h"
#include "framework/tool.h"

namespace document {
class CViewRecord;
}
namespace app {
class CDrawView;
}

namespace tools {

enum : uint16_t {
  CMD_JOIN_TEXT = 326,
  CMD_SPLIT_TEXT = 327,
  CMD_TEXT_TO_PATH = 363,
  CMD_FLOW_TEXT = 567,
  CMD_REPEL_TEXT = 568,
  // What the frame hears before the text-to-path tool becomes current.
  CMD_TEXT_PATH_RIBBON = 251,
};

// The undo texts.
enum : uint16_t {
  UNDO_SPLIT_TEXT = 24880,
  UNDO_JOIN_TEXT = 24882,
};

// Whether Join Text may run: every selected symbol a text, at least two of them, none linked
// into a chain, and no text being edited.
bool CanJoinTexts(document::CSelection& selection);
// The selected texts become one new text symbol, a copy of the first gathered (the walk's
// first) with the others' texts appended in order, which replaces them at the head of the
// view's layer and is selected; symbols that are not texts leave the selection. Text in a
// shape that its container cannot hold grows the container. 1 when at least two texts were
// joined, else 0 (nothing recorded).
int16_t JoinSelectedTexts(app::CDrawView& view);

// Whether Split Text may run: exactly one symbol selected, a text of more than one line, and
// no text being edited.
bool CanSplitText(document::CSelection& selection);
// Every selected text becomes one text symbol per line, placed where the line stood; the new
// symbols replace it and become the selection. 1 when a text was split.
int16_t SplitSelectedTexts(app::CDrawView& view);

// Repel Text: every selected symbol's repel property (118) turned over, as one step. Enabled
// when the selection summary finds all selected shapes repelling text or none; checked while
// all do.
enum : int16_t {
  REPEL_MIXED = 0,
  REPEL_ALL = 1,
  REPEL_NONE = 2,
};
int16_t SelectionRepelState(document::CSelection& selection);
int16_t RepelSelectedSymbols(document::CViewRecord& view);

// Whether Flow Text may run: the view shows a page and the selection summary finds the
// selection fit for flowing (texts flowing in shapes on one layer, and several of them or a
// closed shape selected last).
bool CanFlowText(document::CSelection& selection);
// Every selected shape receives a new empty text symbol at the head of the view's layer, and
// the selected texts and the new ones are linked into one chain (a second chain goes on whole,
// from its head). 1 when a chain was made (one undo step "&Undo Flow Text").
int16_t FlowTextIntoShapes(document::CViewRecord& view);

// The handler of Flow Text and Repel Text that the edit commands reach through the current
// tool.
int16_t HandleTextEditCommand(framework::CToolBase* tool, document::CViewRecord& view, uint16_t id,
                              uint16_t code);

// The global command objects of Join Text, Split Text and Text To Path.
class CJoinTextCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};
class CSplitTextCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};
// Enabled with one text laid along a path, or two symbols, selected while the text-to-path
// tool is available; executed, the frame hears 251 and the tool becomes the view's, with the
// selected path (or the text's own) to show. Checked while the tool is current.
class CTextToPathCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// Dimensioning Text (4865): every selected straight line gets its length label, before it in
// its layer and tied to it, as one step "&Undo Dimensioning Text"; a label it had before goes
// (so does a selected label); the line-length display is on from then on. 4864 turns the
// display off and takes the labels of the selection away, as one such step. 4865 is checked
// while the display is on, 4864 while it is off.
enum : uint16_t {
  CMD_HIDE_LINE_LENGTH = 4864,
  CMD_DIMENSIONING_TEXT = 4865,
};
int16_t LabelSelectedLines(document::CViewRecord& view);
// The selected labels and those of the selected lines taken away as one step; 1 when one went.
int16_t RemoveSelectedLabels(document::CViewRecord& view);
class CLineLengthCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// Binds the command objects and the edit commands' handler; and takes them away.
void InstallTextCommands();
void RemoveTextCommands();
// Flow Text and Repel Text of the Edit menu, which app asks through its calls up.
void AddTextCommandCalls(app::AppUpcalls& appCalls);

}  // namespace tools
