// The slide objects of a show: building them from the pages, build steps and their
// positions, background-sound runs, marks, labels and the slide list entries.
#include "showmedia/showslides.h"

#include <algorithm>

#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "document/pagelayers.h"
#include "foundation/alloc.h"
#include "foundation/listhelpers.h"
#include "foundation/units.h"
#include "showmedia/mcidevice.h"
#include "showmedia/slidemedia.h"

namespace showmedia {

namespace {

// Turns a drawing's pages into an owned list of slide objects and keeps that list consistent as
// pages come and go. BuildShowSlides makes the page slides, loads their packages from property
// lists and splits a page into layer steps where its build kind asks for it; the background-sound
// runs follow last, because they need the whole list. Queries flatten pages and steps into play
// order on each call, so an index holds only for the same expand value and skipFirst flag. Slides
// point at each other with raw pointers, which SetRunEnds must renew after a removal.
constexpr int kBackgroundLengthField = CMCIProps::kDisplay;

// Sizes above 32767 stay at 32767 instead of wrapping to a negative count.
int16_t Clamp16(size_t n) {
  return int16_t(std::min<size_t>(n, 0x7FFF));
}

// The page slides and steps in play order, with their positions.
struct Flat {
  // Owned by the list, so a Flat must not outlive a change to the slides.
  CShowSlide* slide;
  SlidePosition where;
};

// Two pages, the first with two steps, give {0,0}, {0,1}, {1,-1} when expanded and {0,-1}, {1,-1}
// when not. A negative expand takes the list's own flag. A page without steps is listed as itself
// in both modes.
std::vector<Flat> Flatten(const CShowSlideList& list, int16_t expand) {
  std::vector<Flat> out;
  const bool steps = (expand < 0 ? list.expandSteps : expand) != 0;
  for (size_t p = 0; p < list.slides.size(); ++p) {
    CShowSlide* page = list.slides[p].get();
    if (!page) continue;
    if (steps && !page->steps.empty()) {
      for (size_t s = 0; s < page->steps.size(); ++s)
        out.push_back({page->steps[s].get(), {int16_t(p), int16_t(s)}});
    } else {
      out.push_back({page, {int16_t(p), -1}});
    }
  }
  // Skipping drops each entry of the first listed page, its steps included, and the indexes then
  // count from the next page: in the example above {1,-1} becomes index 0.
  if (list.skipFirst && !out.empty()) {
    const int16_t firstPage = out.front().where.page;
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const Flat& f) { return f.where.page == firstPage; }),
              out.end());
  }
  return out;
}

// The run length a background package asks for, at least 1.
int16_t StoredRunLength(const CBKSoundProps& package) {
  // The run length sits in the package's display field. A negated length, as RemoveShowSlide
  // leaves on a removed page, reads as 1 here; AttachBackgroundSound reads the raw field to see
  // the sign.
  return int16_t(std::clamp<int32_t>(package.FieldValue(2, kBackgroundLengthField), 1, 0x7FFF));
}

// Stores the number unclamped, since RemoveShowSlide relies on negative lengths being kept.
void WriteRunLength(CBKSoundProps& package, int32_t length) {
  package.SetField(2, kBackgroundLengthField, length);
}

// Walks the symbols in list order and sorts them into linked symbols and unlinked embedded
// objects. The slide receives plain pointers to symbols the layer holds, so they must be collected
// again once the layer's symbols change.
void CollectFrom(CShowSlide& slide, const document::SharedList<document::CSymbol>& symbols,
                 const geometry::AffineMatrix& transform) {
  std::span<const HyperlinkTableEntry> table = ShowLinkTable();
  for (auto* n = symbols.GetHeadPosition(); n;
       n = document::SharedList<document::CSymbol>::Next(n)) {
    const document::CSymbol* symbol = n->data.Get();
    if (!symbol) continue;
    if (symbol->Type() == document::SYMTYPE_METAFILE) {
      // A metafile symbol stands for its children: they are searched recursively and the group's
      // own properties are not looked at.
      if (auto* group = dynamic_cast<const document::CMetafileSymbol*>(symbol))
        CollectFrom(slide, group->Children(), transform);
      continue;
    }
    CHyperlinkProps link;
    (void)link.LoadFromPropertyList(const_cast<document::PropertyList*>(&symbol->Props()));
    // An embedded object counts as playing on the slide only when it has no link; with one it goes
    // into the hyperlink lists instead.
    if (!link.HasLink(table)) {
      if (dynamic_cast<const document::COleSymbol*>(symbol)) slide.oleSymbols.push_back(symbol);
      continue;
    }
    // The two vectors run in parallel: entry i of the areas belongs to entry i of the symbols, so
    // both must grow together.
    slide.hyperlinkSymbols.push_back(symbol);
    slide.hyperlinkAreas.push_back(transform);
  }
}

// Null when the slide cannot be allocated. Making a slide can change the document, because a
// corrected build kind is written to the page's properties.
std::unique_ptr<CShowSlide> MakePageSlide(document::CPage* page, int16_t wholePage) {
  auto slide = foundation::TryNew<CShowSlide>();
  if (!slide) return nullptr;
  // Element, page and kind must be set before LoadSlidePackages, which reads all three to choose
  // its property lists.
  slide->element = page;
  slide->page = page;
  slide->kind = SLIDE_PAGE;
  LoadSlidePackages(*slide, wholePage);
  CollectHyperlinks(*slide, *page);
  // A page with several layers cannot stay at the whole-page kind; it becomes build by layer, but
  // gets no steps until its kind is BUILD_EXPANDED.
  if (page->LayerCount() > 1 && slide->build.GetBuildKind() == BUILD_WHOLE) {
    slide->build.SetBuildKind(BUILD_BY_LAYER);
    (void)slide->build.StoreToBoundList();
  }
  return slide;
}

// Every slide of the run gets its start; the run start its end.
void AssignRun(CShowSlideList& list, int16_t start) {
  // Pages without a background sound start no run and are passed over.
  CShowSlide* first = list.PageSlide(start);
  if (!first || !first->background) return;
  const int16_t length = RunLength(*first, list.PageCount(), start);
  for (int16_t i = start; i < start + length; ++i) {
    CShowSlide* s = list.PageSlide(i);
    // A page already claimed keeps its earlier start. As SetRunEnds goes through the pages in
    // ascending order, the earlier run wins an overlap, and NormaliseRuns recognises a sound
    // inside another run by this.
    if (!s->runStart) s->runStart = first;
  }
  first->runEnd = list.PageSlide(int16_t(start + length - 1));
}

}  // namespace

// One table for the whole program, created on first use. CollectFrom and AddSlideListEntry test
// links against it, so its entries belong in place before slides are built. Adding entries may
// move the storage, so don't keep a span over it across a change.
std::vector<HyperlinkTableEntry>& ShowLinkTable() {
  static std::vector<HyperlinkTableEntry> table;
  return table;
}

const CTransitionProps& CShowSlide::EffectiveTransition() const {
  return kind == SLIDE_INHERITING_STEP && parent ? parent->transition : transition;
}

const CFGSoundProps& CShowSlide::EffectiveForeground() const {
  return kind == SLIDE_INHERITING_STEP && parent ? parent->foreground : foreground;
}

// --- The list ------------------------------------------------------------------------------

CShowSlide* CShowSlideList::GetShowSlide(int16_t index, int16_t expand,
                                         SlidePosition* where) const {
  // The index counts play order, not pages; `where` gives the page and step behind it and is left
  // untouched when the index is out of range.
  const std::vector<Flat> flat = Flatten(*this, expand);
  if (index < 0 || size_t(index) >= flat.size()) return nullptr;
  if (where) *where = flat[size_t(index)].where;
  return flat[size_t(index)].slide;
}

int16_t CShowSlideList::CountShowSlides(int16_t expand) const {
  return Clamp16(Flatten(*this, expand).size());
}

CShowSlide* CShowSlideList::PageSlide(int16_t page) const {
  return page >= 0 && size_t(page) < slides.size() ? slides[size_t(page)].get() : nullptr;
}

int16_t CShowSlideList::IndexOfPageSlide(const CShowSlide* slide) const {
  for (size_t i = 0; i < slides.size(); ++i)
    if (slides[i].get() == slide) return int16_t(i);
  return -1;
}

// Looks for the slide itself first and falls back to a parent match only when that fails. With the
// pages of the example at Flatten expanded, the first page slide is found at 0 and the second at
// 2. A step is not found while steps are collapsed.
int16_t CShowSlideList::IndexOf(const CShowSlide* slide, int16_t expand) const {
  const std::vector<Flat> flat = Flatten(*this, expand);
  for (size_t i = 0; i < flat.size(); ++i)
    if (flat[i].slide == slide) return int16_t(i);
  // A page slide shown through its steps is found at its first step.
  for (size_t i = 0; i < flat.size(); ++i)
    if (flat[i].slide->parent == slide) return int16_t(i);
  return -1;
}

int16_t CShowSlideList::CountMarked(int16_t expand) const {
  int16_t n = 0;
  for (const Flat& f : Flatten(*this, expand))
    if (IsMarked(*f.slide)) ++n;
  return n;
}

// Slides between the two ends may be unmarked; AllMarkedBetween tells whether there are such gaps.
bool CShowSlideList::GetMarkedRange(int16_t& first, int16_t& last, int16_t expand) const {
  first = last = -1;
  const std::vector<Flat> flat = Flatten(*this, expand);
  for (size_t i = 0; i < flat.size(); ++i) {
    if (!IsMarked(*flat[i].slide)) continue;
    if (first < 0) first = int16_t(i);
    last = int16_t(i);
  }
  return first >= 0;
}

// No marks at all also answers true. Marks at 2, 3 and 5 answer false, because 4 lies in the
// range.
bool CShowSlideList::AllMarkedBetween(int16_t expand) const {
  int16_t first, last;
  if (!GetMarkedRange(first, last, expand)) return true;
  const std::vector<Flat> flat = Flatten(*this, expand);
  for (int16_t i = first; i <= last; ++i)
    if (!IsMarked(*flat[size_t(i)].slide)) return false;
  return true;
}

// With the focus at 5 and index 2, slides 2 to 5 are marked and the other listed ones unmarked. In
// expanded mode only the steps are listed, so the mark of their page slide does not change.
void CShowSlideList::MarkRange(int16_t index, int16_t expand) {
  const std::vector<Flat> flat = Flatten(*this, expand);
  int16_t focus = -1;
  // No break here: if several slides carry the focus, the last one counts.
  for (size_t i = 0; i < flat.size(); ++i)
    if (flat[i].slide->focus) focus = int16_t(i);
  // Without a focus the range shrinks to the one slide at index.
  if (focus < 0) focus = index;
  const int16_t lo = std::min(focus, index), hi = std::max(focus, index);
  for (size_t i = 0; i < flat.size(); ++i)
    (void)SetMarked(*flat[i].slide, int16_t(i) >= lo && int16_t(i) <= hi ? 1 : 0, true);
}

// Visits a snapshot of pointers from the end, so a callback that removes the slide it was given
// does not shift the indexes still to come. It must not destroy slides that are yet to be visited.
void CShowSlideList::ForEachMarked(const std::function<int16_t(CShowSlide&, int16_t)>& fn,
                                   int16_t expand) const {
  const std::vector<Flat> flat = Flatten(*this, expand);
  for (size_t i = flat.size(); i-- > 0;)
    if (IsMarked(*flat[i].slide) && !fn(*flat[i].slide, int16_t(i))) return;
}

// One character per listed slide, such as "0110". With steps collapsed a page shows '1' as soon as
// one of its steps is marked, so a mark on a hidden step is not lost from view.
std::string CShowSlideList::MarkedString(int16_t expand) const {
  const bool steps = (expand < 0 ? expandSteps : expand) != 0;
  std::string out;
  for (const Flat& f : Flatten(*this, expand))
    out += (steps ? IsMarked(*f.slide) != 0 : AnyStepMarked(*f.slide)) ? '1' : '0';
  return out;
}

// Copies marks and focus for pages and their direct steps alike, whatever the expand and skipFirst
// flags say.
void CShowSlideList::SaveMarks() {
  for (auto& page : slides) {
    page->savedMarked = page->marked;
    page->savedFocus = page->focus;
    for (auto& step : page->steps) {
      step->savedMarked = step->marked;
      step->savedFocus = step->focus;
    }
  }
}

// By index, two marked steps of the same page count as several; by page they count as one. No
// marks answer false.
bool CShowSlideList::MarkedSpansSeveral(bool byIndex) const {
  int16_t first, last;
  if (!GetMarkedRange(first, last)) return false;
  if (byIndex) return first != last;
  SlidePosition a, b;
  (void)GetShowSlide(first, -1, &a);
  (void)GetShowSlide(last, -1, &b);
  // Range and positions were both taken with the list's own expand flag, so the indexes match.
  return a.page != b.page;
}

// Works on the slides directly, so pages left out by skipFirst are marked too.
void CShowSlideList::MarkAll(int16_t value) {
  for (auto& page : slides) (void)SetMarked(*page, value, true);
}

// A slide without steps counts as one step, although GetStep then returns null for index 0.
int16_t CountSteps(const CShowSlide& slide) {
  return std::max<int16_t>(1, Clamp16(slide.steps.size()));
}

CShowSlide* GetStep(const CShowSlide& slide, int16_t index) {
  return index >= 0 && size_t(index) < slide.steps.size() ? slide.steps[size_t(index)].get()
                                                          : nullptr;
}

int16_t SetMarked(CShowSlide& slide, int16_t value, bool recursive) {
  slide.marked = value;
  if (recursive)
    for (auto& step : slide.steps) (void)SetMarked(*step, value, true);
  return slide.marked;
}

// An inheriting step has no say of its own: its parent's mark is reported, and a mark set on the
// step itself does not show.
int16_t IsMarked(const CShowSlide& slide) {
  return slide.kind == SLIDE_INHERITING_STEP && slide.parent ? slide.parent->marked : slide.marked;
}

bool AnyStepMarked(const CShowSlide& slide) {
  if (IsMarked(slide)) return true;
  return std::any_of(slide.steps.begin(), slide.steps.end(),
                     [](const auto& s) { return s && AnyStepMarked(*s); });
}

// --- Building ------------------------------------------------------------------------------

void LoadSlidePackages(CShowSlide& slide, int16_t wholePage) {
  // Background sound and build settings are read from the element's own properties. Transition and
  // foreground sound may come from another list, chosen below.
  if (!slide.element) return;
  document::PropertyList* own = &slide.element->Props();
  auto background = std::make_unique<CBKSoundProps>(own);
  // Device type 0 means no sound, and the slide then keeps a null background. Otherwise it starts
  // out as its own run start, until SetRunEnds works out the real runs.
  if (background->GetDeviceType() != 0) {
    slide.background = std::move(background);
    slide.runStart = &slide;
  }
  (void)slide.build.LoadFromPropertyList(own);
  // Outside whole-page mode a page slide takes its transition and foreground sound from its bottom
  // entry, layer 0, so they agree with those of the first step. Steps and whole pages use their
  // own element.
  document::PropertyList* source = own;
  if (!wholePage && slide.kind == SLIDE_PAGE && slide.page && slide.page->LayerCount() > 0 &&
      slide.page->LayerAt(0))
    source = &slide.page->LayerAt(0)->Props();
  (void)slide.transition.LoadFromPropertyList(source);
  (void)slide.foreground.LoadFromPropertyList(source);
}

void CollectHyperlinks(CShowSlide& slide, const document::CDrawElement& element) {
  // Clearing first lets RefreshShowSlide call this again without collecting symbols twice. An
  // element that is neither page nor layer ends up with empty lists.
  slide.hyperlinkSymbols.clear();
  slide.hyperlinkAreas.clear();
  slide.oleSymbols.clear();
  if (auto* page = dynamic_cast<const document::CPage*>(&element)) {
    for (const auto& layer : page->Layers())
      if (layer) CollectFrom(slide, layer->Symbols(), geometry::kIdentityMatrix);
  } else if (auto* layer = dynamic_cast<const document::CLayer*>(&element)) {
    CollectFrom(slide, layer->Symbols(), geometry::kIdentityMatrix);
  }
}

// Replaces the steps, so pointers to earlier steps die here. 0 means no page, no usable layer or a
// failed allocation, and in each case the slide is not switched to the expanded kind.
int16_t ExpandLayerSteps(CShowSlide& slide) {
  if (!slide.page) return 0;
  slide.steps.clear();
  for (uint32_t i = 0; i < slide.page->LayerCount(); ++i) {
    document::CLayer* layer = slide.page->LayerAt(i);
    if (!layer) continue;
    auto step = foundation::TryNew<CShowSlide>();
    // A half-expanded page is not kept: one failed step drops those already made.
    if (!step) {
      slide.steps.clear();
      return 0;
    }
    // Kind and element have to be in place before the packages are loaded from the layer.
    step->kind = SLIDE_LAYER_STEP;
    step->element = layer;
    step->page = slide.page;
    step->parent = &slide;
    LoadSlidePackages(*step, 1);
    // A background sound belongs to the page, not to its layers.
    step->background.reset();
    step->runStart = nullptr;
    CollectHyperlinks(*step, *layer);
    // New steps take over the page's mark, so expanding a selected page keeps it selected.
    step->marked = slide.marked;
    slide.steps.push_back(std::move(step));
  }
  if (slide.steps.empty()) return 0;
  // The page's opening transition and sound belong to its first step, which is what plays first.
  // In whole-page mode they were read from the page, so the copy can change what the layer gave.
  CopyPackageValues(slide.transition, slide.steps.front()->transition);
  CopyPackageValues(slide.foreground, slide.steps.front()->foreground);
  slide.build.SetBuildKind(BUILD_EXPANDED);
  (void)slide.build.StoreToBoundList();
  // Set in memory only; LayOutBuildPositions writes it to each layer along with the position.
  for (auto& step : slide.steps) step->build.SetBuildKind(BUILD_EXPANDED);
  LayOutBuildPositions(slide);
  return 1;
}

// A single pass counts down the open group. With five steps whose first position is 3, remaining
// goes to 2, the second step becomes middle, the third last, and the fourth is read afresh as a
// possible opener.
void LayOutBuildPositions(CShowSlide& slide) {
  int16_t remaining = 0;
  CShowSlide* opener = nullptr;
  for (auto& step : slide.steps) {
    step->inGroup = step->groupEnd = 0;
    if (remaining == 1) {
      step->build.SetBuildPosition(BUILD_LAST);
      step->inGroup = step->groupEnd = 1;
      remaining = 0;
      opener = nullptr;
    } else if (remaining <= 0) {
      // Positions stored by hand elsewhere may be anything: a middle or last mark outside a
      // group stands for a slide of its own.
      int16_t d = step->build.GetBuildPosition();
      if (d < 0) d = BUILD_OWN_SLIDE;
      // No group can be longer than the page has steps; this also keeps a stray large number out
      // of the countdown.
      d = std::min<int16_t>(d, Clamp16(slide.steps.size()));
      step->build.SetBuildPosition(d);
      if (d >= 1) {
        // The opener itself is the first of its d steps. Position 1 makes a group of one:
        // remaining is 0 at once, and no step gets groupEnd.
        remaining = int16_t(d - 1);
        opener = step.get();
        step->inGroup = 1;
      }
    } else {
      step->build.SetBuildPosition(BUILD_MIDDLE);
      step->inGroup = 1;
      --remaining;
    }
  }
  // With four steps and position 3 on the third, the fourth is first made middle and remaining is
  // still 1. It is then turned into the last, and the opener's position is corrected from 3 to 2.
  if (remaining >= 1 && !slide.steps.empty()) {
    // The steps ran out while a group was open: it ends on the last step, and its opener
    // counts only the steps it has.
    CShowSlide* last = slide.steps.back().get();
    // When the opener is itself the final step it must keep an opening position, which is set to 1
    // below.
    if (last != opener) {
      last->build.SetBuildPosition(BUILD_LAST);
      last->groupEnd = 1;
    }
    if (opener) {
      int16_t count = 0;
      bool in = false;
      for (auto& step : slide.steps) {
        if (step.get() == opener) in = true;
        if (in) ++count;
      }
      opener->build.SetBuildPosition(count);
    }
  }
  // Stored only now, so that corrected positions and not provisional ones reach the property
  // lists.
  for (auto& step : slide.steps) (void)step->build.StoreToBoundList();
}

// The old slides are destroyed first, and with them each pointer a caller still holds. Null pages
// are skipped, so a slide's index can be lower than its page's.
int16_t BuildShowSlides(CShowSlideList& list, document::CPageListPart& pages, int16_t wholePage) {
  list.slides.clear();
  list.wholePageMode = wholePage;
  for (uint32_t i = 0; i < pages.PageCount(); ++i) {
    document::CPage* page = pages.PageAt(i);
    if (!page) continue;
    std::unique_ptr<CShowSlide> slide = MakePageSlide(page, wholePage);
    if (!slide) return 0;
    // Unlike InsertShowSlide, a page that cannot be expanded fails the whole build here.
    if (!wholePage && slide->build.GetBuildKind() == BUILD_EXPANDED && !ExpandLayerSteps(*slide)) {
      list.slides.clear();
      return 0;
    }
    list.slides.push_back(std::move(slide));
  }
  // Runs reach across pages, so they are linked after the last slide is in. NormaliseRuns reads
  // the pointers set by SetRunEnds and must come second.
  SetRunEnds(list);
  NormaliseRuns(list);
  return 1;
}

// The page must already be in the page list. Index may equal the number of slides, which appends.
// If the steps cannot be made, the slide stays as a page slide without steps. Run pointers of the
// other slides are not renewed here.
int16_t InsertShowSlide(CShowSlideList& list, document::CPageListPart& pages, int16_t index) {
  if (index < 0 || uint32_t(index) >= pages.PageCount() || size_t(index) > list.slides.size())
    return 0;
  document::CPage* page = pages.PageAt(uint32_t(index));
  if (!page) return 0;
  std::unique_ptr<CShowSlide> slide = MakePageSlide(page, list.wholePageMode);
  if (!slide) return 0;
  if (!list.wholePageMode && slide->build.GetBuildKind() == BUILD_EXPANDED)
    (void)ExpandLayerSteps(*slide);
  list.slides.insert(list.slides.begin() + index, std::move(slide));
  return 1;
}

int16_t RemoveShowSlide(CShowSlideList& list, int16_t index) {
  CShowSlide* slide = list.PageSlide(index);
  if (!slide) return 0;
  // Fresh pointers are needed to tell whether this page closes a run.
  SetRunEnds(list);
  CShowSlide* start = slide->runStart;
  if (start && start != slide && start->runEnd == slide && start->background) {
    // The run ends on the removed page: the page takes the sound with the run's length
    // negated, so that putting it back restores the run; the pages left keep the sound
    // over the run less the removed page.
    const int16_t startIndex = list.IndexOfPageSlide(start);
    const int16_t length = RunLength(*start, list.PageCount(), startIndex);
    CBKSoundProps moved;
    CopyPackageValues(*start->background, moved);
    // For a run of 3 starting at page 2, removing page 4 stores -3 on page 4 and leaves a run of 2
    // on page 2. AttachBackgroundSound with -3 at index 4 finds page 2 again.
    WriteRunLength(moved, -length);
    (void)moved.StoreToPropertyList(&slide->element->Props());
    CBKSoundProps kept;
    // A separate copy is needed because detaching destroys the start's own package before the
    // shorter run is attached.
    CopyPackageValues(*start->background, kept);
    WriteRunLength(kept, length - 1);
    DetachBackgroundSound(list, *start);
    if (length > 1) (void)AttachBackgroundSound(list, startIndex, kept);
  }
  list.slides.erase(list.slides.begin() + index);
  // Other slides may still point at the slide just destroyed, so the pointers are rebuilt before
  // NormaliseRuns follows them.
  SetRunEnds(list);
  NormaliseRuns(list);
  return 1;
}

// Collects symbols again for the page slide and for one step, or for all steps when step is
// negative. Packages are not reloaded.
void RefreshShowSlide(CShowSlideList& list, int16_t page, int16_t step) {
  CShowSlide* slide = list.PageSlide(page);
  if (!slide || !slide->element) return;
  CollectHyperlinks(*slide, *slide->element);
  for (size_t s = 0; s < slide->steps.size(); ++s)
    if (step < 0 || size_t(step) == s)
      CollectHyperlinks(*slide->steps[s], *slide->steps[s]->element);
}

// --- Background-sound runs -----------------------------------------------------------------

CBKSoundProps* FindRunStart(const CShowSlide& slide) {
  // Steps carry no background sound of their own, so the question goes to their page.
  if (slide.parent) return FindRunStart(*slide.parent);
  const CShowSlide* start = slide.runStart;
  // Follows the pointers to a slide that is its own start; the guard ends the walk if they form a
  // loop. The returned package remains owned by that slide.
  for (int guard = 0; start && start->runStart != start && guard < 0x7FFF; ++guard)
    start = start->runStart;
  return start ? start->background.get() : nullptr;
}

// Cuts the stored length at the end of the show: 5 stored at index 6 of 8 slides gives 2. 0 means
// that no run starts here.
int16_t RunLength(const CShowSlide& start, int16_t slideCount, int16_t startIndex) {
  if (!start.background || startIndex < 0) return 0;
  return std::min<int16_t>(StoredRunLength(*start.background),
                           int16_t(std::max(1, slideCount - startIndex)));
}

// The run's length on its first page, -1 inside, -3 on its last and 0 outside any run. A run of 3
// from index 4 gives 3, -1, -3 on pages 4 to 6. A step refines its page's answer.
int16_t RunPosition(const CShowSlideList& list, const CShowSlide& slide) {
  if (slide.parent) {
    const int16_t page = RunPosition(list, *slide.parent);
    const auto& steps = slide.parent->steps;
    const bool last = !steps.empty() && steps.back().get() == &slide;
    const bool first = !steps.empty() && steps.front().get() == &slide;
    if (page == 0) return 0;
    if (page == -1) return -1;
    if (page == -3) return last ? -3 : -1;
    // The run's first page, of length page.
    if (first) return page;
    // A run of one page ends within that page, so its last step closes it. In a longer run the
    // later steps of the first page are in the middle.
    return last && page == 1 ? -3 : -1;
  }
  const CShowSlide* start = slide.runStart;
  if (!start || !start->background) return 0;
  const int16_t startIndex = list.IndexOfPageSlide(start);
  const int16_t index = list.IndexOfPageSlide(&slide);
  if (startIndex < 0 || index < 0) return 0;
  const int16_t length = RunLength(*start, list.PageCount(), startIndex);
  // Tested before the end, so a one-page run answers 1 and not -3.
  if (&slide == start) return length;
  if (index == startIndex + length - 1) return -3;
  return index > startIndex && index < startIndex + length ? -1 : 0;
}

// Package must not be the start slide's own background, since that is destroyed before the values
// are copied.
int16_t AttachBackgroundSound(CShowSlideList& list, int16_t index, const CBKSoundProps& package) {
  if (!list.PageSlide(index)) return 0;
  int32_t length = package.FieldValue(2, kBackgroundLengthField);
  int16_t start = index;
  // A negative length means that the run ends at index. -3 at index 5 starts at 3 with length 3;
  // at index 1 it is cut to start 0 and length 2.
  if (length < 0) {
    length = std::min<int32_t>(-length, 0x7FFF);
    start = int16_t(std::max<int32_t>(0, index - (length - 1)));
    length = index - start + 1;
  }
  length = std::clamp<int32_t>(length, 1, list.PageCount() - start);
  CShowSlide* first = list.PageSlide(start);
  // An old sound is detached first, so its pages lose their pointers and no page beyond the new
  // run still refers to it.
  if (first->background) DetachBackgroundSound(list, *first);
  auto own = std::make_unique<CBKSoundProps>();
  CopyPackageValues(package, *own);
  WriteRunLength(*own, length);
  (void)own->StoreToPropertyList(&first->element->Props());
  (void)own->LoadFromPropertyList(&first->element->Props());
  first->background = std::move(own);
  for (int16_t i = start; i < start + length; ++i) list.PageSlide(i)->runStart = first;
  first->runEnd = list.PageSlide(int16_t(start + length - 1));
  return 1;
}

// The properties go before the package, as the package knows which list and ids to clear. Pages of
// the run are left without a start.
void DetachBackgroundSound(CShowSlideList& list, CShowSlide& slide) {
  if (!slide.background) return;
  RemoveFromPropertyList(*slide.background);
  slide.background.reset();
  for (auto& s : list.slides)
    if (s->runStart == &slide) s->runStart = nullptr;
  slide.runEnd = nullptr;
}

// Clears all pointers before assigning any, because AssignRun only fills empty starts and stale
// ones would block it.
void SetRunEnds(CShowSlideList& list) {
  for (auto& s : list.slides) {
    s->runStart = nullptr;
    s->runEnd = nullptr;
  }
  for (int16_t i = 0; i < list.PageCount(); ++i) AssignRun(list, i);
}

// Expects current pointers from SetRunEnds. Each surviving package gets the length its run really
// has, so a stored 5 that reaches only 2 pages becomes 2 in the page's properties.
void NormaliseRuns(CShowSlideList& list) {
  for (int16_t i = 0; i < list.PageCount(); ++i) {
    CShowSlide* s = list.PageSlide(i);
    if (!s->background) continue;
    if (s->runStart && s->runStart != s) {
      // A sound that starts inside another run never plays.
      RemoveFromPropertyList(*s->background);
      s->background.reset();
      continue;
    }
    int16_t end = s->runEnd ? list.IndexOfPageSlide(s->runEnd) : i;
    if (end < i) end = i;
    WriteRunLength(*s->background, end - i + 1);
    (void)s->background->StoreToBoundList();
  }
  // A dropped sound may have claimed pages beyond the run it started in; these must not keep
  // pointing at it.
  SetRunEnds(list);
}

std::unique_ptr<CBKSoundProps> TakeBackgroundSound(document::CPage& page, bool keep) {
  auto package = std::make_unique<CBKSoundProps>(&page.Props());
  const bool has = package->GetDeviceType() != 0;
  std::unique_ptr<CBKSoundProps> copy;
  // Copied before the removal, which resets the package to its defaults.
  if (keep && has) {
    copy = std::make_unique<CBKSoundProps>();
    CopyPackageValues(*package, *copy);
  }
  RemoveFromPropertyList(*package);
  return copy;
}

void RemoveFromPropertyList(CPropPak& package) {
  // A package bound to no list has nothing to remove and is only reset.
  if (document::PropertyList* list = package.BoundList())
    for (int i = 0; i < package.Count(); ++i) (void)list->SetPropertyText(nullptr, package.IdAt(i));
  package.InitDefaults();
}

// --- Labels and slide list entries ---------------------------------------------------------

int16_t FormatSlideLabel(std::string& out, const char* separator, int16_t slide, int16_t subSlide,
                         int16_t build, const CShowSlide* item) {
  // Incoming numbers count from 0 and labels from 1: slide 2 with subSlide 0 gives "3.1" in the
  // default template. A negative subSlide shows as a blank.
  const std::string n = std::to_string(slide + 1);
  const std::string m = subSlide < 0 ? std::string(" ") : std::to_string(subSlide + 1);
  if (build < 0) {
    out = foundation::LoadProgramString(STR_SLIDE_LABEL, "%s.%s");
    const size_t a = out.find("%s");
    if (a != std::string::npos) out.replace(a, 2, n);
    // The search resumes behind the inserted number. A template with fewer placeholders simply
    // shows fewer numbers.
    const size_t b = out.find("%s", a == std::string::npos ? 0 : a + n.size());
    if (b != std::string::npos) out.replace(b, 2, m);
  } else {
    const std::string third = build < 0 ? std::string(" ") : std::to_string(build + 1);
    out = foundation::LoadProgramString(STR_SLIDE_BUILD_LABEL, "%s.%s.%s");
    size_t at = 0;
    for (const std::string* part : {&n, &m, &third}) {
      at = out.find("%s", at);
      if (at == std::string::npos) break;
      out.replace(at, 2, *part);
      at += part->size();
    }
  }
  out += separator ? separator : "";
  std::string name;
  if (item && item->page)
    (void)item->page->Props().GetPropertyText(document::kElementNameProperty, name);
  if (name.empty()) name = foundation::LoadProgramString(STR_SLIDE_UNTITLED, "Untitled");
  out += name;
  return Clamp16(out.size());
}

int16_t AddSlideListEntry(int16_t slideIndex, const CShowSlide& slide, int16_t page, int16_t step,
                          int16_t subStep, CObArray& slideList, SlideListCursor& cursor,
                          int32_t recordOffset) {
  const int16_t position = slide.build.GetBuildPosition();
  // A build group appears once, through its opener; the cursor does not advance for the steps left
  // out.
  if (position == BUILD_MIDDLE || position == BUILD_LAST) return cursor.media;
  if (subStep == 0 && slide.parent) {
    const int16_t own = slide.parent->build.GetBuildPosition();
    if (own == BUILD_MIDDLE || own == BUILD_LAST) return cursor.media;
  }
  auto entry = std::make_unique<CSlideInfo>();
  (void)FormatSlideLabel(entry->name, " ", page, step, -1, &slide);
  // From the initial -1 and 1, the first page starts at 0. If it adds two entries, the count is 2
  // and the next page starts at 2. Both entries of the first page carry slide number 0.
  if (step >= 1) {
    ++cursor.pageCount;
  } else {
    cursor.pageStart = int16_t(cursor.pageStart + cursor.pageCount);
    cursor.pageCount = 1;
  }
  // Stays at 0 if the first entry is already a later step, when pageStart is still -1.
  entry->slideNumber = uint16_t(std::max<int16_t>(cursor.pageStart, 0));
  entry->recordOffset =
      recordOffset == -1 ? uint32_t(uint16_t(slideIndex)) : uint32_t(recordOffset);
  // The flag covers the whole list: once set it stays set, and the checks are skipped for later
  // slides.
  if (!cursor.media) {
    const CFGSoundProps& sound = slide.EffectiveForeground();
    if (sound.GetDeviceType() != 0 || FindRunStart(slide)) cursor.media = 1;
    // A video or animation the page plays.
    if (slide.page && PageVideoPackage(*slide.page)) cursor.media = 1;
    for (const document::CSymbol* symbol : slide.hyperlinkSymbols) {
      if (cursor.media) break;
      CHyperlinkProps link;
      (void)link.LoadFromPropertyList(const_cast<document::PropertyList*>(&symbol->Props()));
      const int16_t kind = link.GetLinkKind(ShowLinkTable());
      if (kind == CHyperlinkRec::kindMedia || !link.HasLink(ShowLinkTable())) cursor.media = 1;
    }
  }
  slideList.Add(std::move(entry));
  return cursor.media;
}

// --- Media files ---------------------------------------------------------------------------

bool HasMediaFile(const CMCIProps& package) {
  // Naming the types keeps out type 0, which marks a package without a device.
  const int16_t type = package.GetDeviceType();
  return type == 1 || type == 3 || type == 4 || type == 5;
}

// Adds to the names already there, so several slides can share one list without duplicates. On a 0
// return the names found up to that point remain in it.
int16_t CollectMediaFiles(const CObSequence& records, std::vector<std::string>& names) {
  auto add = [&](const CMCIProps& package) {
    if (!HasMediaFile(package) || package.GetFileName().empty()) return;
    foundation::AddUniqueName(package.GetFileName(), names);
  };
  for (const auto& item : records.Items()) {
    if (!item) return 0;
    // Link records are tested first: only media links count, and their package is held inside the
    // record.
    if (auto* link = dynamic_cast<const CHyperlinkRec*>(item.get())) {
      if (link->kind != CHyperlinkRec::kindMedia) continue;
      if (!link->media) return 0;
      add(*link->media);
    } else if (auto* media = dynamic_cast<const CMCIProps*>(item.get())) {
      const int16_t type = media->GetDeviceType();
      // The slide's sounds, and the videos and animations it plays.
      if (dynamic_cast<const CFGSoundProps*>(media) || dynamic_cast<const CBKSoundProps*>(media) ||
          type == kMediaAVI || type == kMediaAnimation)
        add(*media);
    }
  }
  return 1;
}

}  // namespace showmedia
