// The slides of a drawing prepared as a show: one slide object per page, and for a page built
// up layer by layer one step per layer. A slide binds its packages to the property list of its
// page or layer, knows its place in background-sound runs and build groups, holds the page's
// hyperlink symbols and carries the sorter's selection marks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/page.h"
#include "document/symbol.h"
#include "geometry/transform.h"
#include "showmedia/proppak.h"
#include "showmedia/showarchive.h"

namespace showmedia {

enum : int16_t { SLIDE_PAGE = 0, SLIDE_LAYER_STEP = 1, SLIDE_INHERITING_STEP = 2 };
enum : int16_t { BUILD_WHOLE = 0, BUILD_BY_LAYER = 1, BUILD_EXPANDED = 2 };
enum : int16_t { BUILD_OWN_SLIDE = 0, BUILD_MIDDLE = -1, BUILD_LAST = -2 };
enum : uint16_t { STR_SLIDE_UNTITLED = 900, STR_SLIDE_LABEL = 901, STR_SLIDE_BUILD_LABEL = 962 };

class CShowSlide {
 public:
  CShowSlide() = default;
  CShowSlide(const CShowSlide&) = delete;
  CShowSlide& operator=(const CShowSlide&) = delete;

  int16_t marked = 0;
  int16_t focus = 0;
  int16_t savedMarked = 0;
  int16_t savedFocus = 0;
  document::CDrawElement* element = nullptr;  // the page or the layer
  document::CPage* page = nullptr;            // the page (a step's page too)
  CSlideBuildProps build;
  CTransitionProps transition;
  CFGSoundProps foreground;
  std::unique_ptr<CBKSoundProps> background;
  CShowSlide* runStart = nullptr;
  CShowSlide* parent = nullptr;
  CShowSlide* runEnd = nullptr;
  std::vector<std::unique_ptr<CShowSlide>> steps;
  std::vector<const document::CSymbol*> hyperlinkSymbols;
  std::vector<geometry::AffineMatrix> hyperlinkAreas;
  // The embedded objects without a link of their own, which play on the slide.
  std::vector<const document::CSymbol*> oleSymbols;
  int16_t kind = SLIDE_PAGE;
  int16_t inGroup = 0;
  int16_t groupEnd = 0;

  // The transition and foreground sound in force (a kind-2 step's are its parent's).
  const CTransitionProps& EffectiveTransition() const;
  const CFGSoundProps& EffectiveForeground() const;
};

struct SlidePosition {
  int16_t page = -1;
  int16_t step = -1;  // -1 for a page slide
};

class CShowSlideList {
 public:
  std::vector<std::unique_ptr<CShowSlide>> slides;  // page slides in page order
  int16_t expandSteps = 0;
  int16_t skipFirst = 0;
  int16_t wholePageMode = 0;

  // expand -1 takes the list's flag. Null past the end.
  CShowSlide* GetShowSlide(int16_t index, int16_t expand = -1,
                           SlidePosition* where = nullptr) const;
  int16_t CountShowSlides(int16_t expand = -1) const;
  int16_t PageCount() const { return int16_t(slides.size()); }
  CShowSlide* PageSlide(int16_t page) const;
  int16_t IndexOfPageSlide(const CShowSlide* slide) const;
  // The slide index (expand -1: the list's flag) of a page slide or step; -1 when not listed.
  int16_t IndexOf(const CShowSlide* slide, int16_t expand = -1) const;

  int16_t CountMarked(int16_t expand = -1) const;
  // First and last marked slide index; false (both -1) when none.
  bool GetMarkedRange(int16_t& first, int16_t& last, int16_t expand = -1) const;
  bool AllMarkedBetween(int16_t expand = -1) const;
  // Marks the slides from the focus slide to the index, unmarks the rest.
  void MarkRange(int16_t index, int16_t expand = -1);
  // Last first; the function's 0 stops the walk.
  void ForEachMarked(const std::function<int16_t(CShowSlide&, int16_t index)>& fn,
                     int16_t expand = -1) const;
  std::string MarkedString(int16_t expand = -1) const;
  void SaveMarks();
  bool MarkedSpansSeveral(bool byIndex) const;
  void MarkAll(int16_t value);
};

int16_t CountSteps(const CShowSlide& slide);
CShowSlide* GetStep(const CShowSlide& slide, int16_t index);
// Also every step when recursive; the slide's marked state.
int16_t SetMarked(CShowSlide& slide, int16_t value, bool recursive);
int16_t IsMarked(const CShowSlide& slide);
bool AnyStepMarked(const CShowSlide& slide);

// One page slide per page; pages of more than one layer with build kind 0 get kind 1; outside
// whole-page mode pages of kind 2 are expanded. 0 (the list emptied) when a page's steps
// cannot be made.
int16_t BuildShowSlides(CShowSlideList& list, document::CPageListPart& pages, int16_t wholePage);
// A page slide for the page now at the index of the page list.
int16_t InsertShowSlide(CShowSlideList& list, document::CPageListPart& pages, int16_t index);
void LoadSlidePackages(CShowSlide& slide, int16_t wholePage);
void CollectHyperlinks(CShowSlide& slide, const document::CDrawElement& element);
// One step per layer; the page slide and its steps get build kind 2; positions laid out.
int16_t ExpandLayerSteps(CShowSlide& slide);
// The build positions of a page's steps: groups opened by a position n >= 1 span n steps,
// their middle steps -1, their last -2.
void LayOutBuildPositions(CShowSlide& slide);
int16_t RemoveShowSlide(CShowSlideList& list, int16_t index);
void RefreshShowSlide(CShowSlideList& list, int16_t page, int16_t step);

// Background-sound runs over page slides.
CBKSoundProps* FindRunStart(const CShowSlide& slide);
int16_t RunLength(const CShowSlide& start, int16_t slideCount, int16_t startIndex);
int16_t RunPosition(const CShowSlideList& list, const CShowSlide& slide);
int16_t AttachBackgroundSound(CShowSlideList& list, int16_t index, const CBKSoundProps& package);
void DetachBackgroundSound(CShowSlideList& list, CShowSlide& slide);
void NormaliseRuns(CShowSlideList& list);
void SetRunEnds(CShowSlideList& list);
// With keep, a copy of the page's background sound (null when none); its properties are
// removed from the page either way.
std::unique_ptr<CBKSoundProps> TakeBackgroundSound(document::CPage& page, bool keep);
// Every id's text removed from the list; the package takes its defaults.
void RemoveFromPropertyList(CPropPak& package);

// "n.m Name" with the separator between; returns the length.
int16_t FormatSlideLabel(std::string& out, const char* separator, int16_t slide, int16_t subSlide,
                         int16_t build, const CShowSlide* item);

// The running state of AddSlideListEntry for one list.
struct SlideListCursor {
  int16_t pageStart = -1;
  int16_t pageCount = 1;
  int16_t media = 0;
};
// Adds the slide's entry (none for the middle and last steps of a build group).
int16_t AddSlideListEntry(int16_t slideIndex, const CShowSlide& slide, int16_t page, int16_t step,
                          int16_t subStep, CObArray& slideList, SlideListCursor& cursor,
                          int32_t recordOffset);

// Media packages that name a file to ship (every type but CD audio).
bool HasMediaFile(const CMCIProps& package);
// Adds the media files a slide's records play; 0 on a media link without its package or a
// null record.
int16_t CollectMediaFiles(const CObSequence& records, std::vector<std::string>& names);

// The show's shared link table (entry n at index n - 1).
std::vector<HyperlinkTableEntry>& ShowLinkTable();

}  // namespace showmedia
