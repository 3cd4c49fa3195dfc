/*
 * Turns the two ends of a blend into lists of clickable marks and keeps the start point picked on
 * each path. LoadBlendEnd breaks a symbol into edit entries, FillBlendEndMarks builds the marks
 * from those entries, and SelectBlendStartPoint writes a pick back as an entry's startIndex, which
 * BlendStartPoint reads. The tool joins these steps: GetCursor records the mark under the pointer,
 * and OnClick acts on that record. StartBlendPointTool needs both ends set through BlendDialogEnds
 * beforehand, and those ends must stay alive until StopBlendPointTool drops them.
 */
#include "tools/blendpoints.h"

#include <algorithm>

#include "app/editcommands.h"
#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/symbol.h"
#include "framework/statusline.h"
#include "tools/modetable.h"
#include "tools/runstate.h"
#include "tools/selectionhandles.h"

namespace tools {

namespace {

// The shown bit the tool keeps; the other shown bit says whether the marks are on the screen.
constexpr uint16_t kBlendMarksShown = graphics::MARKLIST_SHOWN & ~graphics::MARKLIST_DRAWN;

// The end's marks drawn into the view's context for the time of a change (while they show).
class CShownMarks {
 public:
  // Without a view, or with marks that are not visible, the context is null and SetKind changes
  // the kind without drawing.
  CShownMarks(framework::CToolView* view, graphics::CMarkList& marks)
      : m_marks(marks), m_ctx(view && marks.IsVisible() ? view->context : nullptr) {}
  // Erases the mark, gives it the kind and draws it again.
  void SetKind(uint16_t index, uint16_t kind) {
    if (m_marks.Kind(index) == kind) return;
    // This draw must come while the mark still has its old kind, because the same call serves to
    // erase it and to draw it anew.
    if (m_ctx) m_marks.DrawMark(*m_ctx, index);
    m_marks.SetKind(index, kind);
    if (m_ctx) m_marks.DrawMark(*m_ctx, index);
  }

 private:
  graphics::CMarkList& m_marks;
  graphics::CRenderContext* m_ctx;
};

// A null shape adds nothing, so a compound member without a shape leaves no entry, and the numbers
// in the group headers count entries, not members.
void AddEntry(BlendEnd& end, const document::CShape* shape) {
  if (!shape) return;
  auto entry = std::make_unique<EditEntry>();
  InitEditEntry(end.record, const_cast<document::CShape*>(shape), *entry);
  InsertEditEntry(nullptr, std::move(entry), end.record.entries);
}

// The entry whose group header is the mark at the index, null for another mark.
EditEntry* EntryOfHeader(BlendEnd& end, uint16_t header) {
  if (end.marks.Kind(header) != graphics::kMarkGroupHeader) return nullptr;
  // The header's x is the entry's place in the list, as FillBlendEndMarks wrote it: x = 2 finds
  // the third entry. The entries must therefore keep their number and order between filling the
  // marks and picking one.
  const int32_t number = end.marks.Position(header).x;
  int32_t i = 0;
  for (const std::unique_ptr<EditEntry>& entry : end.record.entries)
    if (i++ == number) return entry.get();
  return nullptr;
}

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct BlendPointsKept : framework::CStatePart {
  BlendEnds blendDialogEnds;
};

BlendPointsKept& Kept() {
  return RunState<BlendPointsKept>(RunPart::kBlendPoints);
}

}  // namespace

BlendEnds& BlendDialogEnds() {
  return Kept().blendDialogEnds;
}

// The marks are left alone here; the next FillBlendEndMarks clears them.
void ResetBlendEnd(BlendEnd& end) {
  end.value = 0;
  end.symbol.Release();
  ResetShapeEditRecord(end.record);
}

// Compounds are opened one level deep: a member that is itself a compound becomes a single entry.
// The marks still describe the previous paths until FillBlendEndMarks runs.
int16_t LoadBlendEnd(int32_t value, document::CSymbol* symbol, BlendEnd& end) {
  end.flags = 0;
  end.value = value;
  end.symbol.Set(symbol);
  ResetShapeEditRecord(end.record);
  const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  if (const document::CCompoundShape* compound = shape ? shape->AsCompound() : nullptr) {
    const document::SymbolList& members = compound->Members();
    for (document::SymbolNode* n = members.GetHeadPosition(); n; n = document::SymbolList::Next(n))
      AddEntry(end, document::GetShapeOfShapeSymbol(n->data.Get()));
  } else {
    // A symbol without a shape also arrives here; AddEntry ignores the null and the result is 0.
    AddEntry(end, shape);
  }
  return end.record.entries.empty() ? 0 : 1;
}

int16_t FillBlendEndMarks(framework::CToolView* view, BlendEnd& end) {
  // Drawn marks go from the screen for the change and come back with it.
  graphics::CMarkListGuard lock(end.marks, view ? view->context : nullptr, 1);
  graphics::CMarkList& marks = end.marks;
  marks.SetListKind(0);
  marks.Clear();
  marks.SetFlags(marks.Flags() | graphics::MARKLIST_CHANGED | kBlendMarksShown);
  // Every entry becomes a path.
  for (const std::unique_ptr<EditEntry>& entry : end.record.entries) {
    if (document::AsPathShape(entry->shape.Get())) continue;
    document::CShape* path = entry->shape ? entry->shape->ToPath() : nullptr;
    // The list has already been cleared, so a failed conversion leaves the end without marks,
    // while entries converted before it stay paths.
    if (!path) return 0;
    entry->shape.Set(path);
  }
  int32_t number = 0;
  for (const std::unique_ptr<EditEntry>& entry : end.record.entries) {
    const auto* path = document::AsPathShape(entry->shape.Get());
    // The number rises for every entry, even one without points, which keeps it equal to the
    // entry's place in the list as EntryOfHeader expects.
    const geometry::PointL header = {number++, 0};
    if (!marks.InsertAfter(marks.Count(), graphics::kMarkGroupHeader, &header, 1)) return 0;
    const int32_t count = path->GetPointCount();
    if (count <= 0) continue;
    // With five stored points a closed path gets four marks, for points 0 to 3, while an open path
    // gets two, for points 0 and 4.
    const bool closed = document::IsShapeClosed(path);
    // A closed path's repeated closing point gets no mark; an open path offers its two ends.
    const int32_t n = closed ? std::max(count - 1, 1) : 2;
    // Taken before the insertion, the count is the index that the first new mark will have.
    const uint16_t first = marks.Count();
    if (!marks.InsertAfter(marks.Count(), BLENDMARK_CHOICE, nullptr, uint16_t(n))) return 0;
    for (int32_t i = 0; i < n; ++i) {
      // On an open path the second mark stands for the last point, so a startIndex of 1 there
      // means the far end, however many points lie between.
      const int32_t point = closed ? i : (i == 0 ? 0 : count - 1);
      marks.SetPosition(uint16_t(first + i), path->GetPoint(point));
      if (closed && path->GetNodeKind(point) >= 4)
        marks.SetKind(uint16_t(first + i), BLENDMARK_FIXED);
    }
    // The start index comes from the entry and may not suit these marks: on a closed path with
    // four marks, 4 is out of range and falls back to 0, as does an index on a fixed mark.
    if (entry->startIndex < 0 || entry->startIndex >= n ||
        marks.Kind(uint16_t(first + entry->startIndex)) == BLENDMARK_FIXED)
      entry->startIndex = 0;
    marks.SetKind(uint16_t(first + entry->startIndex), BLENDMARK_START);
  }
  return 1;
}

// The index counts all marks of the end, headers included. With headers at 0 and 5, index 7 walks
// back to 5, the first point mark is 6, and the entry's startIndex becomes 1.
int16_t SelectBlendStartPoint(framework::CToolView* view, int32_t index, BlendEnd& end) {
  graphics::CMarkList& marks = end.marks;
  if (index < 0 || index >= marks.Count() || marks.Kind(uint16_t(index)) != BLENDMARK_CHOICE)
    return 0;
  // The group of the index: from the header before it.
  int32_t header = index;
  while (header >= 0 && marks.Kind(uint16_t(header)) != graphics::kMarkGroupHeader) --header;
  if (header < 0) return 0;
  EditEntry* entry = EntryOfHeader(end, uint16_t(header));
  if (!entry) return 0;
  const int32_t first = header + 1;
  const int32_t old = first + entry->startIndex;
  if (old == index) return 0;
  CShownMarks shown(view, marks);
  // The old mark is turned back into a choice only if it really shows as the start, so a header or
  // fixed mark at that index keeps its kind.
  if (old < marks.Count() && marks.Kind(uint16_t(old)) == BLENDMARK_START)
    shown.SetKind(uint16_t(old), BLENDMARK_CHOICE);
  shown.SetKind(uint16_t(index), BLENDMARK_START);
  // Being relative to the path's first mark, the value does not depend on the paths before it, and
  // a later FillBlendEndMarks can mark the same start again.
  entry->startIndex = int16_t(index - first);
  return 1;
}

int32_t BlendStartPoint(const BlendEnd& end) {
  const auto& entries = end.record.entries;
  return entries.size() == 1 ? entries.front()->startIndex : 0;
}

// --- The tool ----------------------------------------------------------------------------

int16_t CBlendPointTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // The high byte of the id is its command group. The answer is 0 for every code, so neither
  // queries nor executions of that group reach the base class.
  if (id / 256 == app::EditCommandGroup) return 0;
  return CToolBase::HandleEvent(id, code, control, sender);
}

void CBlendPointTool::Activate(HWND window) {
  framework::ActivateToolInView(this, window);
  graphics::CMarkList& handles = framework::GlobalMarkList();
  // This is the global list of handles, not the marks of the two ends, which GetCursor tests
  // itself. Release must set the bit again, or the handles would stay untestable for the next
  // tool.
  handles.SetFlags(handles.Flags() & ~graphics::MARKLIST_HIT_TESTING);
  framework::SetModeText(&framework::GetStatusLine(), kBlendModeText);
}

void CBlendPointTool::Release() {
  graphics::CMarkList& handles = framework::GlobalMarkList();
  handles.SetFlags(handles.Flags() | graphics::MARKLIST_HIT_TESTING);
  CToolBase::Release();
}

CBlendPointTool::~CBlendPointTool() {
  graphics::DestroyCursorHandle(m_cursors.onMark);
  graphics::DestroyCursorHandle(m_cursors.freePointer);
}

HCURSOR CBlendPointTool::GetCursor() {
  const HCURSOR cursor = CToolBase::GetCursor();
  // The order of the lists matters: result 0 is read below as the first end and 1 as the second.
  // An end that is not set passes a null list.
  graphics::CMarkList* lists[2] = {m_first ? &m_first->marks : nullptr,
                                   m_second ? &m_second->marks : nullptr};
  int list = -1;
  int32_t mark = -1;
  const HCURSOR shown =
      PointListToolCursor(cursor, framework::GetGuideHitState(), InputFlags(), lists, 2,
                          framework::GetDragState().tracked, m_cursors, &list, &mark);
  // While the dragging flag is set, the hit recorded before it is kept for OnClick, though the
  // cursor is still worked out afresh. Off all marks, the hit is a null end and -1.
  if (!HasInputFlag(framework::INPUT_DRAGGING)) {
    m_hitEnd = list == 0 ? m_first : list == 1 ? m_second : nullptr;
    m_hitMark = mark;
  }
  return shown;
}

void CBlendPointTool::OnClick() {
  if (m_hitMark != -1 && m_hitEnd) SelectBlendStartPoint(View(), m_hitMark, *m_hitEnd);
}

void CBlendPointTool::OnDrag(int16_t phase) {
  if (phase == 2) OnClick();
}

void CBlendPointTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  for (BlendEnd* end : {m_first, m_second})
    if (end) DrawHandleMarks(this, view, ctx, end->marks);
}

int16_t StartBlendPointTool(framework::CToolView* view, CBlendPointTool& tool) {
  const BlendEnds& ends = BlendDialogEnds();
  if (!view || !ends.first || !ends.second) return 0;
  // The ends are stored before SetTool, so cursor and paint calls made during the switch already
  // find them. The tool copies the pointers, so a later change in BlendDialogEnds does not reach
  // it until the next start.
  tool.m_first = ends.first;
  tool.m_second = ends.second;
  framework::ShareViewHolder(view->SelectedTool(), &tool);
  view->SetTool(&tool, 1);
  FillBlendEndMarks(view, *tool.m_first);
  FillBlendEndMarks(view, *tool.m_second);
  return 1;
}

void StopBlendPointTool(CBlendPointTool& tool) {
  for (BlendEnd* end : {tool.m_first, tool.m_second}) {
    if (!end) continue;
    graphics::CRenderContext* ctx = tool.View() ? tool.View()->context : nullptr;
    // The marks leave the screen before their shown bit is cleared. The entries are not touched,
    // so BlendStartPoint still gives the chosen start afterwards.
    if (ctx) graphics::SetMarksDrawn(*ctx, false, end->marks);
    end->marks.SetFlags(end->marks.Flags() & ~kBlendMarksShown);
  }
  // The ends are forgotten before the view changes its tool, so a paint or cursor call during that
  // change finds no marks to work on.
  tool.m_first = tool.m_second = nullptr;
  tool.m_hitEnd = nullptr;
  tool.m_hitMark = -1;
  if (tool.IsCurrent() && tool.View()) tool.View()->RestoreDefaultTool();
}

}  // namespace tools
