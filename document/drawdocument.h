// The document behind one drawing window: it owns the window's drawing and its undo history,
// whose modified flag is the document's, and the lists the view keeps for its on-screen marks.
// One document is active at a time, the one of the active document window; its history is the
// one every command and tool records into.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "document/drawing.h"
#include "document/repelrecord.h"
#include "document/undohistory.h"
#include "graphics/marklist.h"
#include "win/wintypes.h"

namespace document {

class CDrawDocument {
 public:
  // Records of the view's marks: each owns two lists the view fills.
  struct MarkRecord {
    std::vector<uint32_t> lists[2];
  };

  // Takes the drawing; without one a new empty drawing is made (property 2 set), and when
  // that cannot be allocated the document has none (Drawing() is null) and is unusable.
  explicit CDrawDocument(std::unique_ptr<CDrawing> drawing = nullptr);
  virtual ~CDrawDocument();
  CDrawDocument(const CDrawDocument&) = delete;
  CDrawDocument& operator=(const CDrawDocument&) = delete;

  // What the active-view state tells the document: a non-zero flag makes it the active
  // document and its history the active one, whose state is published at once. Zero changes
  // nothing: the document that stops being active keeps its state.
  virtual void OnActivate(int16_t flag);

  CDrawing* Drawing() const { return m_drawing.get(); }
  // Puts another drawing in place of the document's, which is deleted (a revert reads the
  // file again into a new drawing).
  void ReplaceDrawing(std::unique_ptr<CDrawing> drawing);
  CUndoManager& Undo() { return m_undo; }
  const CUndoManager& Undo() const { return m_undo; }
  int16_t Modified() const { return m_undo.Modified(); }
  void SetModified(int16_t modified) { m_undo.SetModified(modified); }

  // The view's marks of this document and its bookkeeping; the document only makes and frees
  // them.
  graphics::CMarkList& Marks(int i) { return m_marks[i & 1]; }
  // The two lists the views draw over the drawing: the snap points the user added, and the
  // guides.
  graphics::CMarkList& SnapPointMarks() { return m_marks[0]; }
  graphics::CMarkList& GuideMarks() { return m_marks[1]; }
  std::map<uint32_t, std::unique_ptr<MarkRecord>>& MarkRecords() { return m_markRecords; }

  // What saving and opening keep with the document while its file is open: the file held
  // open deny-write so that no other program writes it meanwhile (HFILE_ERROR for none),
  // whether the document may not be written back to its file, and the flag of the document
  // settings item of the item list that a save rebuilds.
  // The records of repelled text, by page; the document's views share them.
  RepelRecordMap& RepelRecords() { return m_repelRecords; }

  HFILE HeldFile() const { return m_heldFile; }
  void SetHeldFile(HFILE file) { m_heldFile = file; }
  int16_t MustSaveUnderNewName() const { return m_mustSaveAs; }
  void SetMustSaveUnderNewName(int16_t on) { m_mustSaveAs = on; }
  int16_t SettingsItemChanged() const { return m_settingsItemChanged; }
  void SetSettingsItemChanged(int16_t on) { m_settingsItemChanged = on; }
  // The dots per inch that bitmaps without a resolution of their own are sized by, and that
  // bitmap exports default to: the screen's until set.
  int16_t Resolution() const { return m_resolution; }
  void SetResolution(int16_t dpi) { m_resolution = dpi > 0 ? dpi : int16_t(96); }

 private:
  std::unique_ptr<CDrawing> m_drawing;
  std::vector<void*> m_viewLists[2];
  graphics::CMarkList m_marks[2];
  std::map<uint32_t, std::unique_ptr<MarkRecord>> m_markRecords;
  RepelRecordMap m_repelRecords;
  HFILE m_heldFile = HFILE_ERROR;
  int16_t m_mustSaveAs = 0;
  int16_t m_settingsItemChanged = 0;
  int16_t m_resolution = 96;
  CUndoManager m_undo;
};

// The new empty drawing of an untitled document: property 2 (shown) set, no parts, no file
// name. Null when memory runs out.
[[nodiscard]] std::unique_ptr<CDrawing> NewEmptyDrawing();
// Destroys a drawing with everything it holds (file name, parts, properties) and frees it.
void DeleteDrawing(std::unique_ptr<CDrawing>& drawing);

// The document of the active drawing window; null when none is active. A document that is
// destroyed while active leaves none active.
CDrawDocument* GetActiveDocument();

}  // namespace document
