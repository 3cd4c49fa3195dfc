/*
 * Carries a change of the current line, line ends or interior fill over to the selected symbols as
 * one undoable step. The changed context picks the step function, which is then run over the
 * selection between suspended marks and tool feedback. A counter kept in the run state switches
 * the whole path off while a holder object lives.
 */
#include "app/attributechange.h"

#include "app/editcommands.h"
#include "app/runstate.h"
#include "document/attributesteps.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "framework/tool.h"

namespace app {

namespace {

// What this file keeps for the run, in the program's state.
struct AttributeChangeKept : framework::CStatePart {
  // A count and not a flag, so that an inner holder going away does not end an outer one's
  // suspension.
  int suspended = 0;
};

AttributeChangeKept& Kept() {
  return RunState<AttributeChangeKept>(RunPart::kAttributeChange);
}

using Step = int16_t (*)(document::CSelection&, const document::CSymbol*, document::CViewRecord*);

// Contexts are told apart by address; null for another one makes the caller return 0.
Step StepOf(const foundation::CStateContext* changed) {
  if (changed == &foundation::CurrentLineContext()) return &document::ApplyLineFillStep;
  if (changed == &foundation::CurrentLineEndsHolder()) return &document::ApplyLineEndsStep;
  if (changed == &foundation::CurrentFillContext()) return &document::ApplyInteriorFillStep;
  return nullptr;
}

}  // namespace

bool AttributeApplicationSuspended() {
  return Kept().suspended > 0;
}

CSuspendAttributeApplication::CSuspendAttributeApplication() {
  ++Kept().suspended;
}

CSuspendAttributeApplication::~CSuspendAttributeApplication() {
  --Kept().suspended;
}

int16_t ApplyAttributeChangeToSelection(foundation::CStateContext* changed) {
  const Step step = StepOf(changed);
  if (AttributeApplicationSuspended() || !step) return 0;
  document::CViewRecord* view = document::GetActiveView();
  if (!view || document::CountSelected(view->selection) == 0) return 0;
  document::CSelection& selection = view->selection;
  document::CSelection* marks = view->SuspendSelectionMarks();
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool) tool->SuspendFeedback(0);
  // Recorded before the walk, while the symbols still have their old attributes for undo to bring
  // back.
  RecordUndoBySymbolState(selection, document::UNDO_STYLE_CHANGE);
  document::EnumSelection([&](document::CSelection& walk,
                              const document::CSymbol* symbol) { return step(walk, symbol, view); },
                          selection);
  selection.Commit();
  // Put back in reverse order: feedback first, then the marks.
  if (tool) tool->ResumeFeedback(0);
  view->ResumeSelectionMarks(marks);
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return 1;
}

}  // namespace app
