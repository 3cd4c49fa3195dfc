/*
 * Fits a reduced outline to a private copy of the selected symbol and swaps its shape into the
 * document on OK. OnInitDialog takes the source and the working copy, the slider's end event runs
 * Refit, and OnDialogEnded does the swap. Until then the document's own symbol serves only as the
 * input of the fit.
 */
#include "app/reducepointsdialog.h"

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/reducepoints.h"
#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"

namespace app {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
constexpr uint16_t kSliderEndChange = 2;

// Null for an empty or a multiple selection, so callers get a symbol only when it is the single
// one selected.
const document::CSymbol* OnlySelected(document::CViewRecord& view) {
  return document::CountSelected(view.selection) == 1 ? document::GetFirst(view.selection)
                                                      : nullptr;
}

}  // namespace

bool CanReduceSelectedPoints() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return false;
  const document::CShape* shape = document::GetShapeOfShapeSymbol(OnlySelected(*view));
  return shape && (shape->ShapeType() == document::SHAPE_PATH ||
                   shape->ShapeType() == document::SHAPE_COMPOUND);
}

CReducePointsDialog::CReducePointsDialog()
    : CQmModalDialog(kReducePointsTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[1]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
  // Every other control's event reaches the dialog's dispatch through the default.
  m_map[3].target = &m_member;
}

CReducePointsDialog::~CReducePointsDialog() {
  DropCopies();
}

void CReducePointsDialog::DropCopies() {
  m_working = {};
  m_source = {};
}

int16_t CReducePointsDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  if (code == framework::EVT_QUERY) return CanReduceSelectedPoints() ? 1 : 0;
  if (code == framework::EVT_QUERY_CHECKED) return m_hWnd ? 1 : 0;
  // Only the opening is refused here: with the dialog already up, the command still goes on to the
  // base class.
  if (code == framework::EVT_EXECUTE && !m_hWnd && !CanReduceSelectedPoints()) return 0;
  return CQmModalDialog::HandleEvent(id, code, control, sender);
}

int32_t CReducePointsDialog::SliderPosition() const {
  // Without a window there is no slider to ask, so the starting value 50 stands in.
  if (!m_hWnd) return kReducePointsStart;
  return int32_t(
      SendDlgItemMessage(m_hWnd, dialogs::REDUCE_SLIDER, dialogs::kSliderGetValue, 0, 0));
}

// Each fit starts again from m_source, not from the last result, so moving the slider down and
// back up does not pile up losses.
void CReducePointsDialog::Refit(int32_t slider) {
  if (!m_source || !m_working) return;
  document::CSymbol* working = m_working.Mutable();
  if (!working) return;
  (void)dialogs::ReduceSymbolPoints(*m_source, *m_source, *working, slider);
  if (m_hWnd) dialogs::ShowPointCounts(m_hWnd, false, *m_source, *m_working);
}

int16_t CReducePointsDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  DropCopies();
  document::CViewRecord* view = document::GetActiveView();
  const document::CSymbol* symbol = view ? OnlySelected(*view) : nullptr;
  if (symbol) {
    // The source is the document's symbol itself, which lets OnDialogEnded compare pointers; the
    // working symbol is a copy, so Cancel has nothing to restore.
    m_source = foundation::SharedRef<document::CSymbol>(const_cast<document::CSymbol*>(symbol));
    m_working = foundation::SharedRef<document::CSymbol>(symbol->Copy());
  }
  // The first fit happens on opening, so OK without touching the slider puts in the shape fitted
  // for its initial position.
  Refit(SliderPosition());
  if (m_source && m_working) dialogs::ShowPointCounts(m_hWnd, true, *m_source, *m_working);
  return answer;
}

int16_t CReducePointsDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventTarget* target) {
  // The base class sees every event first; its answer is returned for whatever is not handled
  // below.
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (id == dialogs::REDUCE_SLIDER && code == kSliderEndChange) {
    Refit(SliderPosition());
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return answer;
  if (id == IDOK || id == IDCANCEL) {
    // OnDialogEnded applies the shape for result 1 only, so Cancel passes 0.
    EndDialog(id == IDOK ? 1 : 0);
    return 1;
  }
  return answer;
}

int16_t CReducePointsDialog::OnDialogEnded(int16_t result) {
  int16_t done = 0;
  document::CViewRecord* view = document::GetActiveView();
  const document::CShape* reduced = document::GetShapeOfShapeSymbol(m_working.Get());
  // The symbol taken on opening must still be the only one selected; otherwise nothing is changed
  // and the answer is 0.
  if (result == 1 && view && reduced && OnlySelected(*view) == m_source.Get()) {
    const foundation::SharedRef<document::CShape> shape(const_cast<document::CShape*>(reduced));
    document::CSelection& selection = view->selection;
    // The batch encloses the bracket and the selection notice: it ends only after the bracket's
    // scope has closed.
    const foundation::CStateContext::BatchToken token = foundation::EditStateContext().BeginBatch();
    {
      CTransformBracket bracket(*view, 0);
      selection.Commit();
      // Bounds from before the swap are kept because the new outline may be smaller. If x ran from
      // 0 to 100 and now runs from 10 to 80, the repaint must still cover 0 to 100.
      const geometry::BoundsL before = selection.selBounds;
      // The undo step records the symbol's state, so it has to come before the shape is replaced.
      RecordUndoBySymbolState(selection, document::UNDO_REDUCE_POINTS);
      document::EnumSelection(
          [&](document::CSelection& s, const document::CSymbol*) -> int16_t {
            // The shape goes into the symbol this call returns; on null the symbol is passed over
            // and done stays 0.
            document::CSymbol* own = document::ReplaceCurrentSymbol(s);
            if (!own) return 0;
            document::SetSymbolShape(own, const_cast<document::CShape*>(shape.Get()));
            own->MarkModified();
            s.changed = 0;
            done = 1;
            return 0;
          },
          selection);
      selection.Commit();
      geometry::BoundsL area = selection.TakeRepaintArea();
      geometry::UnionBounds(area, before, area);
      geometry::UnionBounds(area, selection.selBounds, area);
      if (!geometry::IsRectEmptyL(area)) view->InvalidateChangedArea(area, 0);
    }
    foundation::SelectionStateContext().NotifyChange(nullptr);
    foundation::EditStateContext().EndBatch(token, nullptr);
  }
  // Reached on Cancel and on a refused swap too, so no reference to the document's symbol outlives
  // the dialog's run.
  DropCopies();
  return done;
}

}  // namespace app
