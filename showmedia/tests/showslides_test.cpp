/*
 * Checks the list of show slides built from a drawing's pages: layer steps, background sound runs,
 * marks, labels and media files. Groups and runs share one signed coding: the opening slide holds
 * the length, those inside hold -1, and the last holds -2 in a build group or -3 in a sound run,
 * while 0 means no membership. Properties go onto the pages before BuildShowSlides reads them, and
 * ExpandLayerSteps then turns a layered page into steps.
 */
#include "showmedia/showslides.h"

#include <gtest/gtest.h>

#include "foundation/format.h"
#include "foundation/units.h"
#include "platform/classlib/winapp.h"
#include "showmedia/tests/showfixture.h"

namespace {

using namespace showmedia;
using showmedia_test::MakeShowDrawing;
using showmedia_test::PagesOf;

class ShowSlidesTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::SetMessageModule(AfxGetInstanceHandle()); }
};

void SetBackground(document::CPage& page, int length) {
  CBKSoundProps sound;
  sound.SetDeviceType(3);
  sound.SetFileName("loop.wav");
  // This field carries the run length in pages, and a negative value marks the page as the run's
  // end.
  sound.SetField(2, CMCIProps::kDisplay, length);
  (void)sound.StoreToPropertyList(&page.Props());
}

TEST_F(ShowSlidesTest, ALayeredPageIsBuiltUpAndItsStepsFormOneGroup) {
  auto drawing = MakeShowDrawing(2, 3);
  // The first layer's stored position opens a group of three.
  CSlideBuildProps first;
  first.SetBuildPosition(3);
  (void)first.StoreToPropertyList(&PagesOf(*drawing).PageAt(0)->LayerAt(0)->Props());
  CShowSlideList list;
  ASSERT_TRUE(BuildShowSlides(list, PagesOf(*drawing), 0));
  CShowSlide& page = *list.slides[0];
  EXPECT_EQ(page.build.GetBuildKind(), BUILD_BY_LAYER);
  // Set before the expansion, because the first step takes over the page's transition.
  page.transition.SetEffect(4);
  ASSERT_TRUE(ExpandLayerSteps(page));
  ASSERT_EQ(page.steps.size(), 3u);
  EXPECT_EQ(page.build.GetBuildKind(), BUILD_EXPANDED);
  EXPECT_EQ(page.steps[0]->transition.GetEffect(), 4);
  const int16_t expected[] = {3, -1, -2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(page.steps[size_t(i)]->build.GetBuildKind(), BUILD_EXPANDED);
    EXPECT_EQ(page.steps[size_t(i)]->build.GetBuildPosition(), expected[i]) << i;
  }
  // One slide list entry for the group, one for the other page.
  CObArray entries;
  // Carries state from one AddSlideListEntry call to the next, so one cursor must serve the whole
  // loop in show order. That is how the later steps of a group join the entry already made.
  SlideListCursor cursor;
  list.expandSteps = 1;
  for (int16_t i = 0; i < list.CountShowSlides(); ++i) {
    SlidePosition where;
    CShowSlide* s = list.GetShowSlide(i, -1, &where);
    (void)AddSlideListEntry(i, *s, where.page, where.step, -1, entries, cursor, -1);
  }
  EXPECT_EQ(entries.GetSize(), 2);
  // Rebuilding reads the same back from the drawing.
  CShowSlideList again;
  ASSERT_TRUE(BuildShowSlides(again, PagesOf(*drawing), 0));
  // The steps are there without a second ExpandLayerSteps call, so the expansion was stored in the
  // drawing itself.
  ASSERT_EQ(again.slides[0]->steps.size(), 3u);
  EXPECT_EQ(again.slides[0]->steps[2]->build.GetBuildPosition(), -2);
}

TEST_F(ShowSlidesTest, BuildPositionsOfHandEditedStepsStayInsideThePage) {
  struct Case {
    std::vector<int16_t> stored, laid;
  };
  // In the first row the 2 opens a group, the next step closes it with -2, and the last step
  // stands alone. In the last row the final 2 has only one step left, so it becomes 1.
  const Case cases[] = {
      {{0, 2, 0, 0}, {0, 2, -2, 0}},
      {{5, 0, 0}, {3, -1, -2}},  // a group longer than the page ends on its last step
      {{-2, -1, 0}, {0, 0, 0}},  // stray group marks are slides of their own
      {{2, 0, 2}, {2, -2, 1}},   // the last step opens a group of one
  };
  for (const Case& c : cases) {
    auto drawing = MakeShowDrawing(1, int(c.stored.size()));
    CShowSlideList list;
    ASSERT_TRUE(BuildShowSlides(list, PagesOf(*drawing), 0));
    CShowSlide& page = *list.slides[0];
    ASSERT_TRUE(ExpandLayerSteps(page));
    // Written after the expansion, which lays out positions of its own, so that
    // LayOutBuildPositions sees exactly these values.
    for (size_t i = 0; i < c.stored.size(); ++i) page.steps[i]->build.SetBuildPosition(c.stored[i]);
    LayOutBuildPositions(page);
    for (size_t i = 0; i < c.laid.size(); ++i)
      EXPECT_EQ(page.steps[i]->build.GetBuildPosition(), c.laid[i]) << i;
  }
}

TEST_F(ShowSlidesTest, ABackgroundSoundRunsOverItsPagesAndFollowsDeletion) {
  auto drawing = MakeShowDrawing(6);
  SetBackground(*PagesOf(*drawing).PageAt(1), 4);
  CShowSlideList list;
  ASSERT_TRUE(BuildShowSlides(list, PagesOf(*drawing), 1));
  // Page 1 opens a run of four, pages 2 and 3 are inside it, and page 4 closes it.
  const int16_t expected[] = {0, 4, -1, -1, -3, 0};
  for (int16_t i = 0; i < 6; ++i)
    EXPECT_EQ(RunPosition(list, *list.slides[size_t(i)]), expected[i]) << i;
  EXPECT_NE(FindRunStart(*list.slides[3]), nullptr);
  EXPECT_EQ(FindRunStart(*list.slides[5]), nullptr);

  // Removing the run's last page: the page takes the sound with its run negated, the
  // pages left keep a shorter run.
  document::CPage* removed = list.slides[4]->page;
  // The page pointer had to be saved first, since slides[4] is another slide after this call. The
  // page itself stays in the drawing, where the later rebuild finds it.
  ASSERT_TRUE(RemoveShowSlide(list, 4));
  EXPECT_EQ(RunPosition(list, *list.slides[1]), 3);
  EXPECT_EQ(RunPosition(list, *list.slides[3]), -3);
  CBKSoundProps carried(&removed->Props());
  // Four pages, negated because this page was the run's end and not its start.
  EXPECT_EQ(carried.FieldValue(2, CMCIProps::kDisplay), -4);
  // Put back, the negative run starts three pages earlier again.
  std::unique_ptr<CBKSoundProps> taken = TakeBackgroundSound(*removed, true);
  ASSERT_TRUE(taken);
  CShowSlideList back;
  ASSERT_TRUE(BuildShowSlides(back, PagesOf(*drawing), 1));
  // A length of -4 attached at index 4 starts at 4 - 3 = 1, so page 1 shows 4 again and page 4
  // closes the run.
  ASSERT_TRUE(AttachBackgroundSound(back, 4, *taken));
  EXPECT_EQ(RunPosition(back, *back.slides[1]), 4);
  EXPECT_EQ(RunPosition(back, *back.slides[4]), -3);
}

TEST_F(ShowSlidesTest, RunLengthsFromAnywhereAreClampedToTheShow) {
  // The sound sits on the second of three pages, so a run can cover one or two. Positions are
  // int16_t, and adding a page index to 32767 would overflow that type, so the clamp must not
  // depend on such a sum.
  for (int stored : {0, -7, 99, 32767}) {
    auto drawing = MakeShowDrawing(3);
    SetBackground(*PagesOf(*drawing).PageAt(1), stored);
    CShowSlideList list;
    ASSERT_TRUE(BuildShowSlides(list, PagesOf(*drawing), 1));
    const int16_t start = RunPosition(list, *list.slides[1]);
    EXPECT_GE(start, 1) << stored;
    EXPECT_LE(start, 2) << stored;
    EXPECT_EQ(RunPosition(list, *list.slides[0]), 0) << stored;
  }
}

TEST_F(ShowSlidesTest, MarksOfStepsFollowTheirPage) {
  auto drawing = MakeShowDrawing(3, 2);
  CShowSlideList list;
  ASSERT_TRUE(BuildShowSlides(list, PagesOf(*drawing), 0));
  ASSERT_TRUE(ExpandLayerSteps(*list.slides[1]));
  // Only a step of this kind takes the mark of its page; the first step keeps its own and stays
  // unmarked.
  list.slides[1]->steps[1]->kind = SLIDE_INHERITING_STEP;
  (void)SetMarked(*list.slides[1], 1, false);
  EXPECT_EQ(IsMarked(*list.slides[1]->steps[1]), 1);
  EXPECT_EQ(IsMarked(*list.slides[1]->steps[0]), 0);
  EXPECT_EQ(list.MarkedString(0), "010");
  (void)SetMarked(*list.slides[2], 1, true);
  int16_t first, last;
  ASSERT_TRUE(list.GetMarkedRange(first, last, 0));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  std::vector<int16_t> seen;
  list.ForEachMarked(
      [&](CShowSlide&, int16_t i) {
        seen.push_back(i);
        return int16_t(1);
      },
      0);
  // The visit runs from the last marked slide to the first, so a callback that removes its slide
  // would not shift the indexes still to come.
  EXPECT_EQ(seen, (std::vector<int16_t>{2, 1}));
  // Passing 0 clears the marks on all slides.
  list.MarkAll(0);
  EXPECT_EQ(list.CountMarked(0), 0);
}

TEST_F(ShowSlidesTest, LabelsNameTheSlideItsStepAndPage) {
  auto unnamed = MakeShowDrawing(3, 1, false);
  auto named = MakeShowDrawing(3, 1, true);
  CShowSlideList a, b;
  ASSERT_TRUE(BuildShowSlides(a, PagesOf(*unnamed), 1));
  ASSERT_TRUE(BuildShowSlides(b, PagesOf(*named), 1));
  std::string text;
  // Indexes count from 0 and labels from 1, so slide 2, step 1 gives "3.2". With the separator and
  // "Untitled" that makes the 12 characters returned.
  EXPECT_EQ(FormatSlideLabel(text, " ", 2, 1, -1, a.slides[2].get()), 12);
  EXPECT_EQ(text, "3.2 Untitled");
  (void)FormatSlideLabel(text, " ", 2, -1, -1, b.slides[2].get());
  // A step of -1 leaves a blank after the point, and the separator adds the second space.
  EXPECT_EQ(text, "3.  P3");
  (void)FormatSlideLabel(text, "\t", 0, 0, 4, b.slides[0].get());
  // The third index adds a part of its own, so 0, 0, 4 becomes 1.1.5; -1 leaves that part out.
  EXPECT_EQ(text, "1.1.5\tP1");
}

TEST_F(ShowSlidesTest, MediaFilesAreListedOnceAndAMediaLinkNeedsItsPackage) {
  CScriptRecList records;
  auto sound = std::make_unique<CFGSoundProps>();
  sound->SetDeviceType(3);
  sound->SetFileName("a.wav");
  records.Add(std::move(sound));
  auto cd = std::make_unique<CBKSoundProps>();
  // A device of type 2 names no file to copy, so "track" must not appear in the list.
  cd->SetDeviceType(2);
  cd->SetFileName("track");
  records.Add(std::move(cd));
  auto link = std::make_unique<CHyperlinkRec>();
  link->kind = CHyperlinkRec::kindMedia;
  link->media = std::make_unique<CMCIProps>();
  link->media->SetDeviceType(3);
  // The same file as the first record, reached through the link's own media package, so it must be
  // listed once.
  link->media->SetFileName("a.wav");
  records.Add(std::move(link));
  // A slide's video and animation go with the show too.
  auto video = std::make_unique<CAVIProps>();
  video->SetDeviceType(5);
  video->SetFileName("run.avi");
  records.Add(std::move(video));
  auto animation = std::make_unique<CAnimationProps>();
  animation->SetDeviceType(4);
  animation->SetFileName("walk.flc");
  records.Add(std::move(animation));
  std::vector<std::string> names;
  EXPECT_EQ(CollectMediaFiles(records, names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"a.wav", "run.avi", "walk.flc"}));
  // A media link without its package makes the whole collection return 0.
  auto bare = std::make_unique<CHyperlinkRec>();
  bare->kind = CHyperlinkRec::kindMedia;
  records.Add(std::move(bare));
  EXPECT_EQ(CollectMediaFiles(records, names), 0);
}

}  // namespace
