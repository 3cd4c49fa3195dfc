// The part of a drawing view that the document model's edits work with: where the view is
// (drawing, page, current layer), its selection, the render context it draws its marks in,
// and the view operations the edits and the undo history call. The application's view owns
// one (or derives from it) and overrides the operations that reach its window; the defaults
// keep what a test needs to see: the area asked to be repainted, the document-state word and
// the suspension level of the marks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/drawing.h"
#include "document/selection.h"
#include "foundation/statecontext.h"
#include "geometry/bounds.h"

namespace graphics {
class CMarkList;
class CRenderContext;
}  // namespace graphics

namespace document {

class CUndoManager;

class CViewRecord {
 public:
  CViewRecord() = default;
  virtual ~CViewRecord();
  CViewRecord(const CViewRecord&) = delete;
  CViewRecord& operator=(const CViewRecord&) = delete;

  DrawingPosition position;
  CSelection selection;
  // The context the view draws its marks in (XOR), null while it has none.
  graphics::CRenderContext* context = nullptr;

  // The view's page and current layer (made on first use); null without a drawing.
  CPage* Page() { return GetViewPage(position); }
  CLayer* CurrentLayer() { return GetViewLayer(position); }

  // Group-edit levels. `selection` is always the current level's: a new level keeps the
  // selection it replaces until it is left again, and starts with list as its only layer
  // (index 0) and nothing selected. NewViewSelection gives false when memory runs out.
  bool NewViewSelection(SymbolList& list);
  // Back to the selection the top level replaced (nothing at the page level).
  void PopViewSelection();
  // -1 at the page level, else the index of the top level.
  int16_t LevelIndex() const { return static_cast<int16_t>(static_cast<int>(m_outer.size()) - 1); }
  // The depth of open undo groups that the top level's entry left in the history: the
  // level's own edits lie deeper. 0 at the page level.
  void SetLevelUndoDepth(int16_t depth) {
    if (!m_outer.empty()) m_outer.back().undoDepth = depth;
  }
  int16_t LevelUndoDepth() const { return m_outer.empty() ? 0 : m_outer.back().undoDepth; }
  // The selection that level index replaced (the one holding the group the level edits);
  // null for an index that is not open.
  CSelection* ReplacedSelection(int16_t index) {
    return index >= 0 && size_t(index) < m_outer.size() ? m_outer[size_t(index)].replaced.get()
                                                        : nullptr;
  }

  // Repaints a page rectangle. The default gathers the rectangles.
  virtual void InvalidateChangedArea(const geometry::BoundsL& rect, int16_t flag);
  const geometry::BoundsL& InvalidatedArea() const { return m_invalidated; }
  void ClearInvalidatedArea() { m_invalidated = geometry::kEmptyBounds; }

  // One level of suspension of the selection marks (they are hidden at the first level); the
  // handle the undo records get as their selection context. Resuming the outermost level
  // shows them again.
  virtual CSelection* SuspendSelectionMarks();
  virtual void ResumeSelectionMarks(CSelection* handle);
  int16_t SuspendLevel() const { return m_suspended; }

  // The tool operations around undo and redo: back to the default tool, and the current
  // tool's editing state saved and handed back. Nothing by default.
  virtual void RestoreDefaultTool() {}
  virtual void SaveToolState() {}
  virtual void RestoreToolState() {}
  // The undo history of the view's document. The active one by default.
  virtual CUndoManager* History();
  // Marks the view's document state after an undo, redo or page and layer change.
  virtual void SetDocStateWord(int16_t value) { m_docState = value; }
  int16_t DocStateWord() const { return m_docState; }
  // The other views of the document redraw their marks. Nothing by default.
  virtual void RedrawMarksInOtherViews() {}
  // The snap points the view's document keeps and saves, which catch the pointer (null: a view
  // without a document, whose snap points are marks of its selection).
  virtual graphics::CMarkList* SavedPointMarks() { return nullptr; }

 private:
  geometry::BoundsL m_invalidated = geometry::kEmptyBounds;
  struct Level {
    std::unique_ptr<CSelection> replaced;
    int16_t undoDepth = 0;
  };
  // The selections the levels replaced, the page level's first.
  std::vector<Level> m_outer;
  int16_t m_suspended = 0;
  bool m_marksHidden = false;
  int16_t m_docState = 0;
};

// The active view: the one the application's commands work in; null when none is.
CViewRecord* GetActiveView();
void SetActiveView(CViewRecord* view);
// The context that dialogs following the active view listen to. Whoever makes
// another drawing window active announces it here; SetActiveView does not, so
// that an edit that lends the active view to a view of its own for a moment
// tells nobody.
foundation::CStateContext& ActiveViewContext();

// The page the active view shows (made on first use, as GetViewPage does); null when no view
// is active.
CPage* GetActivePage();
// The page list of the role (PAGELIST_PAGES, PAGELIST_MASTER) of the active view's drawing;
// null without an active view or drawing, or when the drawing has no such list.
CPageListPart* GetActivePageList(int16_t role);
// The index of the current layer of the active page; 0 when no view is active.
int16_t GetCurrentLayerIndex();

}  // namespace document
