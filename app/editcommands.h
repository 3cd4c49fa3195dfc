// The edit commands of ids 512 to 767 (group 2): Undo and Redo, Cut, Copy, Delete, Select
// All, the stacking steps, Group and Ungroup, Connect and Disconnect, Hide, Show All, Lock,
// Unlock All and the snap-point buttons. The frame's maps hand them to the current tool, whose
// event part answers with ExecuteEditCommand (tools of the editing modes) or PerformEditCommand
// (tools of the base alone); PerformEditCommand finds the command's entry in the edit commands'
// own map, each entry with its enable query and what it does. A query and an execution take
// the same enable query, so a disabled command answers 0 to both and changes nothing.
//
// Every executed edit runs inside one bracket: the view's selection marks suspended, the
// tool's feedback put away, one undo group of the active history (so that one command is one
// Undo) and, for the commands that change the drawing's structure, one change batch of the
// edit-state context, after which the history publishes its state and the Edit menu rewrites
// its Undo and Redo items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/statecontext.h"
#include "framework/eventtarget.h"
#include "framework/tool.h"
#include "ole/clipboard.h"
#include "ole/replace.h"

namespace document {
class CPage;
class CSelection;
class CSymbol;
class CViewRecord;
}  // namespace document

namespace app {

// The id group (id / 256) of the edit commands.
inline constexpr uint16_t EditCommandGroup = 2;

enum : uint16_t {
  EDIT_UNDO = 512,
  EDIT_REDO = 513,
  EDIT_CUT = 514,
  EDIT_COPY = 515,
  EDIT_DELETE = 516,
  EDIT_PASTE = 517,
  EDIT_NOTHING = 518,
  EDIT_GROUP = 519,
  EDIT_UNGROUP = 520,
  EDIT_CONNECT_CLOSED = 521,
  EDIT_DISCONNECT = 522,
  EDIT_STEP_UP = 523,
  EDIT_STEP_DOWN = 524,
  EDIT_MOVE_TO_TOP = 525,
  EDIT_MOVE_TO_BOTTOM = 526,
  EDIT_REVERSE = 527,
  EDIT_SELECT_ALL = 528,
  EDIT_ADD_SNAP_POINTS = 529,
  EDIT_REMOVE_SNAP_POINTS = 530,
  EDIT_HIDE = 531,
  EDIT_SHOW_ALL = 532,
  EDIT_LOCK = 533,
  EDIT_UNLOCK_ALL = 534,
  EDIT_FLOW_TEXT = 567,
  EDIT_REPEL_TEXT = 568,
  EDIT_PASTE_SPECIAL = 572,
  EDIT_CONNECT_OPEN = 573,
  EDIT_TOGGLE_SNAP_POINTS = 574,
};

// The selection facts that enable commands, program-wide.
enum : uint16_t {
  SELSTATE_HIDDEN = 0x0001,         // a hidden symbol exists on the selection's layers
  SELSTATE_LOCKED = 0x0002,         // a locked symbol exists on the selection's layers
  SELSTATE_UNTRANSFORMED = 0x0100,  // the selected symbol carries no transform
};
uint16_t& SelectionStateFlags();
// Sets or clears bits of SelectionStateFlags; the selection-state context hears of it when
// a bit changed.
void SetSelectionStateBits(uint16_t bits, bool on);
// 1 while a selected symbol is linked to exactly one other symbol (a member of a group being
// edited, a text attached to a line).
int16_t& GroupEditMode();
// GroupEditMode made again from the selection of the active view (0 without one), whenever
// the selection-state context changes: the program subscribes it at start-up.
foundation::CStateListener& GroupEditModeFollower();

// The question before Group breaks the flow of text between linked containers: template 51
// and its text, LINKDATA 52; the first button (IDYES) separates them.
inline constexpr uint16_t kSeparateTextTemplate = 51;
inline constexpr uint16_t kSeparateTextData = 52;
// The text of the question, from the program's resources.
std::string SeparateTextQuestion();

// The hidden and locked bits of SelectionStateFlags made again from the view's page (the
// selection-state context hears of each bit that changed).
void RefreshHiddenLockedFlags(document::CViewRecord& view);
// Everything that follows the view's selection made again: the hidden and locked bits,
// GroupEditMode and the current tool's selection state.
void RefreshSelectionState(document::CViewRecord& view);
// Whether Undo can run in the active view: the history has a step to take back, or the
// view's group level has none of its own left (Undo then leaves the level first).
bool CanUndoInActiveView();

// Flow Text and Repel Text are answered by AppUpcalls::textEditCommand, Paste Special by
// AppUpcalls::pasteSpecial. ChoosePasteFormat runs AppUpcalls::choosePasteFormat, the Paste
// Special dialog over a list of formats: the format chosen, 0 when the user cancelled, nothing
// was offered or no dialog is installed.
UINT ChoosePasteFormat(const std::vector<ole::PasteFormat>& formats);

// The two handlers. The tool's view and selection are the ones worked on. PerformEditCommand
// answers the ids of the edit commands' map only: 0 for any other, for a tool that is not the
// current one or is dragging, and without an active view.
int16_t PerformEditCommand(framework::CToolBase* tool, uint16_t id, uint16_t code);
int16_t ExecuteEditCommand(framework::CToolBase* tool, uint16_t id, uint16_t code);
// The ids the edit commands' map answers, in map order.
std::vector<uint16_t> EditCommandIds();

// The tool of a drawing window's view until a tool of the editing modes is chosen: it takes
// no input of its own and answers the edit commands.
framework::CToolBase* EditCommandTool();
// The tool a new drawing view starts with and goes back to: the one set (the program's select
// tool, once the tools are installed), else EditCommandTool. Null sets EditCommandTool again.
framework::CToolBase* DefaultViewTool();
void SetDefaultViewTool(framework::CToolBase* tool);
// What EditCommandTool's activation takes from the view: the hidden and locked bits and the
// group edit mode, for tools that answer the edit commands in its place.
void RefreshEditCommandState(document::CViewRecord& view);

// The undo recorders of the commands; each records nothing and marks the history modified
// while undo is off.
// Addition records: one list position per selected symbol, so that Undo takes the symbols
// out again.
void RecordUndoBySymbolCopy(document::CSelection& selection, uint16_t textId);
// State records: one record of each selected symbol as it stands.
void RecordUndoBySymbolState(document::CSelection& selection, uint16_t textId);
// Geometry records: the transform of each selected symbol (the whole state of a text).
void RecordUndoByGeometry(document::CSelection& selection, uint16_t textId);
// Removal records: one list position per selected symbol that puts it back at its index.
void RecordUndoByRemoval(document::CSelection& selection, uint16_t textId);

// The program's clipboard of symbols until the clipboard object of the embedding services
// takes over: Copy and Cut put the prepared symbols there.
document::SymbolList& EditClipboard();
// Cut's and Copy's copy step: refused (0) with nothing selected; a query answers 1; an
// execution puts the selected symbols, back to front, prepared for copying, on the
// clipboard and answers whether it took them.
int16_t CopySelectionForCut(uint16_t code, document::CSelection& selection, int16_t cutting);
// Every symbol of the list that is linked to others is replaced by its own copy, whose links
// are cut; in a copied picture every text member gets its own copy too. False when memory
// runs out.
bool PrepareSymbolsForCopy(document::SymbolList& list);

// The symbols of an imported page's layers, in order, go on top of the active view's current
// layer and become the selection, centred in the view unless [Import] CenterSymbols is 0, in
// one undo step (24844 "Undo Import"). A page of several layers keeps them unless [Import]
// CollapseLayers is set: into a page of one empty layer the first merges (that layer takes
// its name, its symbols go in selected), and every other one is added to the page as a layer
// of its own; also one step. 0 without an active view or layer, or when memory ran out.
int16_t InsertImportedSymbols(const document::CPage& page);

// The replace command object (3075, which the Replace dialog's Apply runs after it stored
// the options here): the selected symbols receive the clipboard's drawing symbols with the
// four options it keeps for the whole run. Enabled with a selection and drawing symbols on the
// clipboard; the view's tool goes back to its default first; one undo step "&Undo Replace".
class CReplaceCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  ole::ReplaceOptions& Options() { return m_options; }

 private:
  ole::ReplaceOptions m_options;
};
CReplaceCommand& ReplaceCommand();

}  // namespace app
