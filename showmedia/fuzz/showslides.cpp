// Slide show settings read from a drawing: the text properties of pages, layers and symbols
// (build kind and position, transitions, background sounds with their run lengths,
// hyperlinks and the link table) come from files of anywhere. Building the slides, laying out
// their build groups and runs, their labels and slide list entries, merging their transitions,
// sorting, inserting and deleting pages and the records of transition undo steps must stay
// inside the show and never index past a table.
//
// Input: a page count, a layer count per page, then property (element, id, text) triples
// until the bytes run out; the last bytes steer the edits.
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "showmedia/showupkeep.h"
#include "showmedia/transitionedit.h"

namespace {

using namespace showmedia;

constexpr uint16_t kIds[] = {5, 670, 671, 672, 680, 681, 682, 683, 684, 685, 687, 688, 689, 691};

void Body(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const int pages = 1 + int(in.Below(6));
  auto drawing = std::make_unique<document::CDrawing>();
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
  std::vector<document::CDrawElement*> elements;
  for (int p = 0; p < pages; ++p) {
    auto page = std::make_unique<document::CPage>();
    elements.push_back(page.get());
    const int layers = 1 + int(in.Below(4));
    for (int l = 0; l < layers; ++l) {
      auto layer = std::make_unique<document::CLayer>();
      elements.push_back(layer.get());
      if (in.Bool()) {
        auto* box = new document::CGroupSymbol(new document::CRectShape({0, 0, 1000, 1000}));
        elements.push_back(box);
        (void)layer->Symbols().InsertSharedInList(nullptr, box);
      }
      (void)page->AppendLayer(std::move(layer));
    }
    (void)part->AppendPage(std::move(page));
  }
  (void)drawing->AppendPart(std::move(part));
  std::vector<HyperlinkTableEntry> links;
  for (uint32_t n = in.Below(5); n > 0; --n)
    links.push_back({int16_t(in.S16() % 16), in.S16(), in.Text()});
  const size_t steer = 12;
  while (in.Remaining() > steer) {
    document::CDrawElement* element = elements[in.Below(uint32_t(elements.size()))];
    const uint16_t id = kIds[in.Below(uint32_t(std::size(kIds)))];
    const std::string text = in.Text();
    (void)element->Props().SetPropertyText(text.c_str(), id);
  }
  ShowLinkTable() = links;

  CShowDocument show(*drawing);
  show.links = &links;
  (void)show.Rebuild(int16_t(in.Bool()));
  CShowSlideList& list = show.slides;
  list.expandSteps = int16_t(in.Bool());
  for (auto& slide : list.slides)
    if (in.Bool()) (void)ExpandLayerSteps(*slide);
  CObArray entries;
  SlideListCursor cursor;
  const int16_t count = list.CountShowSlides();
  for (int16_t i = 0; i < count; ++i) {
    SlidePosition where;
    CShowSlide* slide = list.GetShowSlide(i, -1, &where);
    FUZZ_CHECK(slide != nullptr);
    const int16_t run = RunPosition(list, *slide);
    FUZZ_CHECK(run >= -3 && run <= list.PageCount());
    (void)SetMarked(*slide, int16_t(in.Below(2)), true);
    (void)AddSlideListEntry(i, *slide, where.page, where.step, -1, entries, cursor, -1);
    std::string label;
    (void)FormatSlideLabel(label, "\t", where.page, where.step, -1, slide);
    (void)FormatTransitionLine(label, slide->EffectiveTransition());
    const int16_t effect = slide->EffectiveTransition().GetEffect();
    const int16_t direction =
        ValidDirection(effect, int16_t(slide->EffectiveTransition().GetDirectionBits() / 256));
    FUZZ_CHECK(direction == -1 || (direction >= 1 && direction <= 20));
    (void)DirectionPicture(direction);
  }
  CTransitionProps merged = MergeTransitions(list, list.MarkedString(), -1);
  std::vector<uint8_t> record = EncodeTransitionRecord(0, -1, merged);
  int16_t page = 0, step = 0;
  CTransitionProps back;
  FUZZ_CHECK(DecodeTransitionRecord(record.data(), uint32_t(record.size()), page, step, back));
  (void)DecodeTransitionRecord(data, uint32_t(size), page, step, back);
  // The page edits, as the sorter and the page commands make them.
  (void)CanMoveSelectionTo(int16_t(in.Below(uint32_t(pages + 2))), true, show);
  (void)MoveShowPages(int16_t(in.Below(uint32_t(pages))), int16_t(in.Below(uint32_t(pages))),
                      int16_t(in.Below(uint32_t(pages + 1))), 0, 0, show);
  if (pages > 1) {
    const int16_t at = int16_t(in.Below(uint32_t(pages)));
    std::unique_ptr<document::CPage> removed = show.Pages()->RemovePage(uint32_t(at));
    OnShowPageDeleted(show, at);
    const int16_t to = int16_t(in.Below(uint32_t(pages)));
    (void)show.Pages()->InsertPage(uint32_t(to), std::move(removed));
    OnShowPageInserted(to, show);
  }
  FUZZ_CHECK(show.MatchesPages());
  ShowLinkTable().clear();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  std::string seed;
  seed += char(3);  // four pages
  for (int p = 0; p < 4; ++p) seed += "\x02\x01";
  seed += char(2);
  seed += std::string("\x01\x00\x02\x00", 4) + "to" + '\0';
  seed += std::string("\x01\x00\x03\x00", 4) + '\0';
  seed += std::string("\x00\x07", 2) + "3,0" + '\0';
  seed += std::string("\x01\x04", 2) + "5,16384,512" + '\0';
  seed += std::string("\x00\x0c", 2) + "3" + '\0';
  seed += std::string("\x00\x0b", 2) + "INV,INV,INV,INV,INV,INV,INV,4" + '\0';
  seed += std::string(16, '\x01');
  seeds.push_back({"layered", seed});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
