// A drawing prepared as a show: its slide list, its per-page entries and the shared link table
// kept in step with the page list when pages are inserted, deleted or sorted, with the sort
// recorded for undo.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "document/drawing.h"
#include "document/upcalls.h"
#include "showmedia/proppak.h"
#include "showmedia/showslides.h"

namespace showmedia {

// One per page: two words, a long and a growable array.
struct ShowPageEntry {
  uint16_t words[2] = {0, 0};
  uint32_t value = 0;
  std::vector<uint32_t> values;
};

class CShowDocument {
 public:
  explicit CShowDocument(document::CDrawing& drawing);

  document::CDrawing& Drawing() const { return m_drawing; }
  // The drawing's pages; null when it has none.
  document::CPageListPart* Pages() const;
  // The slide list rebuilt from the pages (whole-page mode when asked); 0 on failure.
  int16_t Rebuild(int16_t wholePage = 0);
  // Whether the slide list still has one slide per page, in the page list's order (leaving
  // out the slide or the page at the index given).
  bool MatchesPages(int16_t extraSlide = -1, int16_t extraPage = -1) const;

  CShowSlideList slides;
  std::vector<ShowPageEntry> pageEntries;
  int16_t currentCell = -1;
  // The link table the slides' go-to links name (the program's unless a test gives one).
  std::vector<HyperlinkTableEntry>* links = &ShowLinkTable();
  // The sorter shows the cell (-1 none) again after a change.
  std::function<void(int16_t cell)> refreshSorter;

 private:
  document::CDrawing& m_drawing;
};

// The show document of the drawing, made on first use; and the one that goes.
CShowDocument& GetShowDocument(document::CDrawing& drawing);
CShowDocument* FindShowDocument(const document::CDrawing& drawing);
void ForgetShowDocument(const document::CDrawing& drawing);
// Whether the show document is one of the drawings' shows still kept.
bool IsLiveShowDocument(const CShowDocument* show);
// The show document of the active view's drawing; null without one.
CShowDocument* ActiveShowDocument();

void FixLinksOnSlideInsert(int16_t index, std::vector<HyperlinkTableEntry>& table);
void FixLinksOnSlideDelete(int16_t index, std::vector<HyperlinkTableEntry>& table);
void FixLinksOnSlideMove(int16_t from, int16_t to, std::vector<HyperlinkTableEntry>& table);
// Entry numbers count from 1; kind 13, target 0 and no text.
void ClearLinkEntry(int16_t entry, std::vector<HyperlinkTableEntry>& table);

// The element at a moved before position b.
template <class T>
bool MoveArrayEntry(int16_t a, int16_t b, std::vector<T>& array) {
  const int16_t n = int16_t(array.size());
  if (a < 0 || a >= n || b < 0 || b > n) return false;
  T moved = std::move(array[size_t(a)]);
  array.insert(array.begin() + b, std::move(moved));
  array.erase(array.begin() + (a >= b ? a + 1 : a));
  return true;
}

void InsertPageEntry(int16_t index, CShowDocument& show);
void OnShowPageInserted(int16_t index, CShowDocument& show);
// The links to a deleted slide go to no target; with the page that left, they are kept with
// it, and the page put back at the same place by an undo gives them their targets again.
void OnShowPageDeleted(CShowDocument& show, int16_t index, document::CPage* page = nullptr);
// Moves pages first..last before the target; records the sort (983) when asked, or clears
// the history. 0 for a refused move.
int16_t MoveShowPages(int16_t first, int16_t last, int16_t target, int16_t recordUndo,
                      int16_t resetUndo, CShowDocument& show);
// Whether the marked run may move before the target (and with perform, moves it).
int16_t CanMoveSelectionTo(int16_t target, bool perform, CShowDocument& show);

// The undo and redo of a recorded sort, served in the document's table of calls up that the
// program's start installs.
void AddShowUpkeepCalls(document::DocumentUpcalls& calls);

}  // namespace showmedia
