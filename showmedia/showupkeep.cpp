// Keeping a show in step with its drawing's pages: link targets, the slide list, the per-page
// entries and background-sound runs follow inserted, deleted and sorted pages.
#include "showmedia/showupkeep.h"

#include <algorithm>
#include <map>
#include <memory>

#include "document/mediaundo.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "showmedia/transitionedit.h"

namespace showmedia {

namespace {

// The shows are keyed by the drawing's address and each is owned here until ForgetShowDocument
// erases it. A show holds a reference to its drawing, so its entry has to go before the drawing
// does. The shows sit behind unique_ptr, so a CShowDocument reference stays good while other
// drawings are added.
std::map<const document::CDrawing*, std::unique_ptr<CShowDocument>>& Registry() {
  static std::map<const document::CDrawing*, std::unique_ptr<CShowDocument>> registry;
  return registry;
}

bool IsGoTo(const HyperlinkTableEntry& e) {
  return e.kind == CHyperlinkRec::kindGoTo;
}

void Refresh(CShowDocument& show, int16_t cell) {
  if (show.refreshSorter) show.refreshSorter(cell);
}

// Serves both directions of a recorded sort on the active show. It passes 0 for recordUndo, so
// replaying a sort adds no new record.
int16_t SortSlides(const document::SlideSortRange& range, int16_t undo) {
  CShowDocument* show = ActiveShowDocument();
  if (!show) return 0;
  const int16_t first = range.words[0], last = range.words[1], target = range.words[2];
  if (!undo) return MoveShowPages(first, last, target, 0, 0, *show);
  // Undo works out where the run landed. Pages 1..2 moved before 5 now stand at 3..4 (5 - 2 to 5 -
  // 1) and go back before 1. Pages 3..4 moved before 1 now stand at 1..2 and go back before 5,
  // which is last + 1.
  const int16_t count = int16_t(last - first + 1);
  if (target < first)
    return MoveShowPages(target, int16_t(target + count - 1), int16_t(last + 1), 0, 0, *show);
  return MoveShowPages(int16_t(target - count), int16_t(target - 1), first, 0, 0, *show);
}

}  // namespace

CShowDocument::CShowDocument(document::CDrawing& drawing) : m_drawing(drawing) {}

document::CPageListPart* CShowDocument::Pages() const {
  return document::FindPageList(m_drawing, document::PAGELIST_PAGES);
}

int16_t CShowDocument::Rebuild(int16_t wholePage) {
  document::CPageListPart* pages = Pages();
  // The per-page entries start over as blanks, one for each slide, so what they held is lost in a
  // rebuild.
  pageEntries.clear();
  if (!pages) {
    slides.slides.clear();
    return 0;
  }
  const int16_t ok = BuildShowSlides(slides, *pages, wholePage);
  pageEntries.resize(slides.slides.size());
  return ok;
}

// A new show is built with whole-page mode off. One that no longer matches its pages is rebuilt in
// the mode it already had, so fetching a show can replace its slides and entries.
CShowDocument& GetShowDocument(document::CDrawing& drawing) {
  auto& slot = Registry()[&drawing];
  if (!slot) {
    slot = std::make_unique<CShowDocument>(drawing);
    (void)slot->Rebuild();
  } else if (!slot->MatchesPages()) {
    (void)slot->Rebuild(slot->slides.wholePageMode);
  }
  return *slot;
}

CShowDocument* FindShowDocument(const document::CDrawing& drawing) {
  auto it = Registry().find(&drawing);
  return it == Registry().end() ? nullptr : it->second.get();
}

// Slides and pages are compared by page pointer, not by content. An insertion passes extraPage
// because the page is in the list before its slide exists. A deletion passes extraSlide because
// the slide is still there after the page has left.
bool CShowDocument::MatchesPages(int16_t extraSlide, int16_t extraPage) const {
  document::CPageListPart* pages = Pages();
  if (!pages) return slides.slides.empty();
  // With an empty list this subtraction wraps round, so the emptiness tests below have to return
  // before the loop uses the count.
  const size_t slideCount = slides.slides.size() - (extraSlide >= 0 ? 1 : 0);
  const size_t pageCount = pages->PageCount() - (extraPage >= 0 ? 1 : 0);
  if (pageCount != slideCount || (extraSlide >= 0 && slides.slides.empty()) ||
      (extraPage >= 0 && pages->PageCount() == 0))
    return false;
  for (size_t i = 0, s = 0, p = 0; i < slideCount; ++i, ++s, ++p) {
    if (int16_t(s) == extraSlide) ++s;
    if (int16_t(p) == extraPage) ++p;
    if (slides.slides[s]->page != pages->PageAt(uint32_t(p))) return false;
  }
  return true;
}

void ForgetShowDocument(const document::CDrawing& drawing) {
  Registry().erase(&drawing);
}

// The pointer is only compared, never followed, so a caller may ask about a show that has already
// been destroyed.
bool IsLiveShowDocument(const CShowDocument* show) {
  for (const auto& [drawing, kept] : Registry())
    if (kept.get() == show) return show != nullptr;
  return false;
}

CShowDocument* ActiveShowDocument() {
  const document::CViewRecord* view = document::GetActiveView();
  if (!view || !view->position.drawing) return nullptr;
  return FindShowDocument(*view->position.drawing);
}

// --- Link table ----------------------------------------------------------------------------

void FixLinksOnSlideInsert(int16_t index, std::vector<HyperlinkTableEntry>& table) {
  for (auto& e : table)
    if (IsGoTo(e) && e.number >= index) ++e.number;
}

// Links to the deleted slide are blanked, not erased, since entries are named by their place in
// the table. Deleting slide 2 clears links to 2 and turns links to 5 into 4.
void FixLinksOnSlideDelete(int16_t index, std::vector<HyperlinkTableEntry>& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    HyperlinkTableEntry& e = table[i];
    if (!IsGoTo(e)) continue;
    if (e.number == index) {
      ClearLinkEntry(int16_t(i + 1), table);
    } else if (e.number > index) {
      --e.number;
    }
  }
}

// Treats a move as an insertion at the target followed by a deletion at the source. Moving slide 1
// before 4 leaves it at 3: links to 1 become 3, links to 2 and 3 become 1 and 2, and links to 4 go
// to 5 and back to 4.
void FixLinksOnSlideMove(int16_t from, int16_t to, std::vector<HyperlinkTableEntry>& table) {
  std::vector<bool> moving(table.size(), false);
  for (size_t i = 0; i < table.size(); ++i)
    if (IsGoTo(table[i]) && table[i].number == from) {
      moving[i] = true;
      // Parked at -1, these entries are below any slide index, so the insertion doesn't shift them
      // and the deletion doesn't clear them.
      table[i].number = -1;
    }
  FixLinksOnSlideInsert(to, table);
  // An insertion at or before the source has pushed the source up by one.
  FixLinksOnSlideDelete(from >= to ? int16_t(from + 1) : from, table);
  for (size_t i = 0; i < table.size(); ++i)
    if (moving[i]) table[i].number = from < to ? int16_t(to - 1) : to;
}

void ClearLinkEntry(int16_t entry, std::vector<HyperlinkTableEntry>& table) {
  if (entry < 1 || size_t(entry) > table.size()) return;
  HyperlinkTableEntry& e = table[size_t(entry - 1)];
  e.kind = CHyperlinkRec::kindNone;
  e.number = 0;
  e.text.clear();
}

// --- Page edits ----------------------------------------------------------------------------

namespace {

// The entries that led to a deleted slide, as they were.
struct LinksToDeletedSlide : document::CPage::Keepsake {
  std::vector<std::pair<size_t, HyperlinkTableEntry>> entries;
};

// Has to run before FixLinksOnSlideDelete, which wipes the kind, number and text that are copied
// here. Each copy carries its table position, and whatever the page kept before is replaced.
void KeepLinksTo(int16_t index, const std::vector<HyperlinkTableEntry>& table,
                 document::CPage& page) {
  auto kept = std::make_unique<LinksToDeletedSlide>();
  for (size_t i = 0; i < table.size(); ++i)
    if (IsGoTo(table[i]) && table[i].number == index) kept->entries.emplace_back(i, table[i]);
  page.KeptWhileOut() = std::move(kept);
}

// Only entries still without a target take theirs back: one the user has since given
// another target keeps it.
void GiveLinksBack(int16_t index, std::vector<HyperlinkTableEntry>& table, document::CPage& page) {
  // Moving the keepsake out empties the page's slot, so the links are given back once at most. The
  // cast lets a keepsake of another type pass without effect.
  std::unique_ptr<document::CPage::Keepsake> held = std::move(page.KeptWhileOut());
  const auto* kept = dynamic_cast<const LinksToDeletedSlide*>(held.get());
  if (!kept) return;
  for (const auto& [i, entry] : kept->entries) {
    if (i >= table.size()) continue;
    HyperlinkTableEntry& now = table[i];
    if (now.kind != CHyperlinkRec::kindNone || now.number != 0 || !now.text.empty()) continue;
    now = entry;
    // The link goes to where the page stands now, whatever number was stored with it.
    now.number = index;
  }
}

}  // namespace

// An index equal to the size is allowed and appends.
void InsertPageEntry(int16_t index, CShowDocument& show) {
  if (index < 0 || size_t(index) > show.pageEntries.size()) return;
  show.pageEntries.insert(show.pageEntries.begin() + index, ShowPageEntry{});
}

// Expects the page to be in the page list already and the slide list to be without it.
void OnShowPageInserted(int16_t index, CShowDocument& show) {
  document::CPageListPart* pages = show.Pages();
  if (!pages) return;
  if (!show.MatchesPages(-1, index)) {
    // The slides went out of step with the pages some other way: built again.
    (void)show.Rebuild(show.slides.wholePageMode);
    Refresh(show, index);
    return;
  }
  document::CPage* page = pages->PageAt(uint32_t(std::max<int16_t>(index, 0)));
  // The page's background sound is taken off before the slide is made, and attached again only
  // when the slide is in the list and the runs are in order.
  std::unique_ptr<CBKSoundProps> sound = page ? TakeBackgroundSound(*page, true) : nullptr;
  SetRunEnds(show.slides);
  if (InsertShowSlide(show.slides, *pages, index)) {
    if (show.links) {
      // Existing links are shifted first. Links given back earlier would already hold this index
      // and be pushed on to the next slide.
      FixLinksOnSlideInsert(index, *show.links);
      if (page) GiveLinksBack(index, *show.links, *page);
    }
    InsertPageEntry(index, show);
  }
  SetRunEnds(show.slides);
  NormaliseRuns(show.slides);
  if (sound) (void)AttachBackgroundSound(show.slides, index, *sound);
  Refresh(show, index);
}

// Called once the page has left the page list but while its slide remains. Without the page the
// links are still cleared, but nothing is kept to restore them.
void OnShowPageDeleted(CShowDocument& show, int16_t index, document::CPage* page) {
  if (!show.MatchesPages(index, -1)) {
    (void)show.Rebuild(show.slides.wholePageMode);
    Refresh(show, -1);
    return;
  }
  if (!RemoveShowSlide(show.slides, index)) return;
  if (show.links) {
    if (page) KeepLinksTo(index, *show.links, *page);
    FixLinksOnSlideDelete(index, *show.links);
  }
  if (index >= 0 && size_t(index) < show.pageEntries.size())
    show.pageEntries.erase(show.pageEntries.begin() + index);
  Refresh(show, -1);
}

int16_t MoveShowPages(int16_t first, int16_t last, int16_t target, int16_t recordUndo,
                      int16_t resetUndo, CShowDocument& show) {
  document::CPageListPart* pages = show.Pages();
  if (target < 0 || !pages || first < 0 || last < first) return 0;
  std::vector<std::unique_ptr<document::CPage>> list;
  const int16_t count = int16_t(std::min<size_t>(pages->PageCount(), 0x7FFF));
  // Every refusal comes before the page list is emptied, so a refused move changes nothing. The
  // target may equal the count, which means after the last page.
  if (last >= count || target > count || !show.MatchesPages()) return 0;
  // The page list is taken out, reordered and put back as one.
  for (int16_t i = 0; i < count; ++i) list.push_back(pages->RemovePage(0));
  SetRunEnds(show.slides);
  if (show.pageEntries.size() != size_t(count)) show.pageEntries.resize(size_t(count));
  // Moving forward, both indexes stay put: for 1..2 before 5, page 1 lands at 4, page 2 drops to
  // index 1 and then lands behind it. Moving back, both advance: for 3..4 before 1, page 3 goes to
  // 1 and page 4 to 2.
  int16_t source = first, to = target;
  for (int16_t i = first; i <= last; ++i) {
    (void)MoveArrayEntry(source, to, list);
    // Pages, links, slides and entries take the same pair of indexes in each pass, which is what
    // keeps them in step.
    if (show.links) FixLinksOnSlideMove(source, to, *show.links);
    (void)MoveArrayEntry(source, to, show.slides.slides);
    (void)MoveArrayEntry(source, to, show.pageEntries);
    if (target < first) {
      ++source;
      ++to;
    }
  }
  for (auto& page : list) (void)pages->AppendPage(std::move(page));
  // The current cell is found again from the focus flag, which travelled with its slide.
  show.currentCell = -1;
  for (int16_t i = 0; i < show.slides.PageCount(); ++i)
    if (show.slides.PageSlide(i)->focus) show.currentCell = i;
  NormaliseRuns(show.slides);
  // Clearing the history takes precedence over recording when both are asked for.
  if (resetUndo) {
    if (document::CUndoManager* history = document::GetActiveHistory()) {
      history->ResetUndoHistory(0);
      history->SetModified(1);
    }
  } else if (recordUndo) {
    document::SlideSortRange range;
    // The range is stored as it was before the move, and SortSlides derives the way back from it.
    range.words[0] = first;
    range.words[1] = last;
    range.words[2] = target;
    (void)document::RecordSlideSort(range);
  }
  Refresh(show, show.currentCell);
  return 1;
}

int16_t CanMoveSelectionTo(int16_t target, bool perform, CShowDocument& show) {
  CShowSlideList& list = show.slides;
  int16_t first, last;
  if (!list.GetMarkedRange(first, last, 0) || !list.AllMarkedBetween(0)) return 0;
  if (target < 0 || target > list.PageCount()) return 0;
  // These targets would leave the order as it is: with 2..3 marked, 2, 3 and 4 are refused.
  if (target >= first && target <= last + 1) return 0;
  if (!perform) return 1;
  // The first moved slide becomes the current one.
  for (auto& s : list.slides) s->focus = 0;
  // The focus is set before the move, because MoveShowPages reads it to find the current cell.
  list.PageSlide(first)->focus = 1;
  return MoveShowPages(first, last, target, 1, 0, show);
}

void AddShowUpkeepCalls(document::DocumentUpcalls& calls) {
  calls.sortSlides = &SortSlides;
  calls.putSlideTransition = &PutSlideTransition;
}

}  // namespace showmedia
