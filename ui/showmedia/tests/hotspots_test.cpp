/*
 * Places hyperlink records on slides, clicks or moves the mouse over them in a running show, and
 * checks which slide, cursor or message box follows. The records come in through m_extras, which
 * the fixture calls each time it builds a slide's record list, so the hook must be set before Run.
 * Its index argument lets a test give a link to one slide only; a hook that ignores it puts the
 * link on every slide.
 */
#include "platform/classlib/winapp.h"
#include "showfixture.h"

namespace showmedia_test {
namespace {

std::unique_ptr<CHyperlinkRec> Link(int16_t kind, int16_t number, RECT rect,
                                    const std::string& target = "") {
  auto link = std::make_unique<CHyperlinkRec>();
  link->kind = kind;
  link->number = number;
  link->rect = rect;
  link->target = target;
  return link;
}

// Contains the click point (100, 100) of the link cases, and the whole of kBox too, so the two
// rectangles can serve as overlapping links.
constexpr RECT kLeftHalf{0, 0, 320, 480};
constexpr RECT kBox{100, 100, 200, 200};

class HotspotTest : public ShowTest {};

// One link and where it leads: the keys are pressed first, to leave slide 0 where a case needs
// that, and slide is the zero-based index expected after the click.
struct LinkCase {
  const char* name;
  std::vector<uint16_t> pages;  // each slide's page start
  int16_t kind;
  int16_t number;
  std::vector<uint16_t> keysFirst;
  int16_t slide;
};

class HotspotLinks : public HotspotTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(HotspotLinks, AClickFollowsTheLink) {
  const LinkCase& c = GetParam();
  std::vector<SlideSpec> specs(c.pages.size(), SlideSpec{});
  Slides(specs, c.pages);
  const int16_t kind = c.kind, number = c.number;
  // The index is ignored, so the link is there on whichever slide the keys lead to.
  m_extras = [kind, number](int16_t, CScriptRecList& list) {
    list.Add(Link(kind, number, kLeftHalf));
  };
  auto view = MakeView();
  std::vector<std::function<void(CShowView&)>> steps;
  for (uint16_t key : c.keysFirst) steps.push_back([key](CShowView&) { testkit::KeyPress(key); });
  steps.push_back([](CShowView&) { testkit::Click(100, 100); });
  int16_t slide = -1;
  steps.push_back([&](CShowView& v) { slide = v.CurrentSlide(); });
  Run(*view, Prefs(), steps);
  EXPECT_EQ(slide, c.slide);
}

// Page numbers count from zero: with starts {0, 0, 2, 3}, page 1 is slide 2, page 2 is slide 3,
// and page 9 ends at slide 3 as well. For kind 9, End shows slide 3 and Home slide 0, so the link
// returns to 3. For kind 2, two Nexts reach slide 2 and the click steps back to 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HotspotLinks,
    ::testing::Values(
        // Slides 0 and 1 are one page; pages start at 2 and 3.
        LinkCase{"PageOne", {0, 0, 2, 3}, 1, 1, {}, 2},
        LinkCase{"PageTwo", {0, 0, 2, 3}, 1, 2, {}, 3},
        LinkCase{"PageBeyondTheLastGoesToTheLast", {0, 0, 2, 3}, 1, 9, {}, 3},
        LinkCase{"PageZero", {0, 1, 2, 3}, 1, 0, {VK_END}, 0},
        LinkCase{"Last", {0, 1, 2}, 6, 0, {}, 2}, LinkCase{"Next", {0, 1, 2}, 7, 0, {}, 1},
        LinkCase{"First", {0, 1, 2}, 5, 0, {VK_END}, 0},
        LinkCase{"Previous", {0, 1, 2}, 8, 0, {VK_END}, 1},
        LinkCase{"BackToTheOneShownBefore", {0, 1, 2, 3}, 9, 0, {VK_END, VK_HOME}, 3},
        // Kinds without an action leave the click to the left button: back a slide.
        LinkCase{"KindTwoFallsThrough", {0, 1, 2}, 2, 0, {VK_NEXT, VK_NEXT}, 1},
        LinkCase{"KindThirteenFallsThrough", {0, 1, 2}, 13, 0, {VK_NEXT}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotspotTest, TheEarlierOfTwoOverlappingLinksWins) {
  Slides({{}, {}, {}});
  m_extras = [](int16_t, CScriptRecList& list) {
    // The click at (150, 150) lies in both links. The first added leads to slide 2 and the second
    // to slide 1, so the result tells which one was taken.
    list.Add(Link(6, 0, kBox));       // last
    list.Add(Link(7, 0, kLeftHalf));  // next
  };
  auto view = MakeView();
  int16_t slide = -1;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::Click(150, 150); },
       [&](CShowView& v) { slide = v.CurrentSlide(); }});
  EXPECT_EQ(slide, 2);
}

TEST_F(HotspotTest, TheCursorShowsALink) {
  Slides({{}, {}});
  m_extras = [](int16_t, CScriptRecList& list) { list.Add(Link(7, 0, kBox)); };
  auto view = MakeView();
  bool overLink = false, offLink = false;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::MouseMove(150, 150); },
       [&](CShowView& v) {
         // The handle must be non-zero as well, or a missing cursor would match a GetCursor that
         // returns zero. The move was made a step earlier, so the show has had time to set the
         // cursor.
         overLink = v.HotspotCursor() && GetCursor() == v.HotspotCursor();
         testkit::MouseMove(400, 400);
       },
       [&](CShowView& v) { offLink = v.PointerCursor() && GetCursor() == v.PointerCursor(); }});
  EXPECT_TRUE(overLink);
  EXPECT_TRUE(offLink);
}

TEST_F(HotspotTest, HotspotsOfABuildGroupStayUntilThePageChanges) {
  // Slides 0 and 1 are one page (1 builds on 0); 2 starts a page.
  Slides({{}, {}, {}}, {0, 0, 2});
  // Only slide 0 carries a link. The count must stay 1 on slide 1, which belongs to the same page,
  // and drop to 0 on slide 2.
  m_extras = [](int16_t index, CScriptRecList& list) {
    if (index == 0) list.Add(Link(7, 0, kBox));
  };
  auto view = MakeView();
  std::vector<size_t> counts;
  auto count = [&](CShowView& v) { counts.push_back(v.HotspotCount()); };
  Run(*view, Prefs(),
      {count, [](CShowView&) { testkit::KeyPress(VK_NEXT); }, count,
       [](CShowView&) { testkit::KeyPress(VK_NEXT); }, count});
  EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 0}));
}

TEST_F(HotspotTest, AProgramLinkAsksFirst) {
  // "No" is a failed start, reported with the report flag; with program links turned off
  // nothing is asked and nothing started.
  Slides({{}, {}});
  m_extras = [](int16_t, CScriptRecList& list) {
    list.Add(Link(14, 0, kBox, "NOSUCH.EXE /x \"a b\""));
  };
  // Must be set before MakeView, which passes the flag to the view's constructor.
  m_report = true;
  auto view = MakeView();
  // The answers are used in order: No for the question, then OK for the report that follows it.
  platform::ScriptMessageBoxAnswer(IDNO);
  platform::ScriptMessageBoxAnswer(IDOK);
  std::vector<std::string> texts;
  bool running = false;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::Click(150, 150); }, [&](CShowView&) { running = true; }});
  EXPECT_TRUE(running);  // the show goes on
  EXPECT_EQ(Boxes(), 2);
  EXPECT_EQ(platform::LastMessageBoxText(), "Unable to find file NOSUCH.EXE /x \"a b\"");

  ASSERT_TRUE(foundation::WriteSettingsString(foundation::SharedSettings(), kShowPrefsSection,
                                              kProgramLinksKey, "0"));
  auto off = MakeView();
  // Boxes counts from SetUp and already includes the first run's two, so the second run is
  // measured by the difference.
  const int before = Boxes();
  platform::ScriptMessageBoxAnswer(IDOK);
  Run(*off, Prefs(), {[](CShowView&) { testkit::Click(150, 150); }});
  EXPECT_EQ(Boxes() - before, 1);  // only the report, no question
  EXPECT_EQ(platform::LastMessageBoxText(), "Unable to find file NOSUCH.EXE /x \"a b\"");
  // The setting lies in the shared settings and not in the view, so it is turned on again for
  // whatever runs next.
  foundation::WriteSettingsString(foundation::SharedSettings(), kShowPrefsSection, kProgramLinksKey,
                                  "1");
}

TEST_F(HotspotTest, TheQuestionShowsTheExactCommand) {
  Slides({{}});
  m_extras = [](int16_t, CScriptRecList& list) {
    list.Add(Link(3, 0, kBox, "EDIT.EXE C:\\X.TXT; rm -rf /"));
  };
  auto view = MakeView();
  platform::ScriptMessageBoxAnswer(IDNO);
  std::string asked;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::Click(150, 150); },
       [&](CShowView&) { asked = platform::LastMessageBoxText(); }});
  // The question has words of its own around the command, hence a search and not a comparison. The
  // target must appear in it unaltered, including the part after the semicolon.
  EXPECT_NE(asked.find("EDIT.EXE C:\\X.TXT; rm -rf /"), std::string::npos) << asked;
  EXPECT_EQ(Boxes(), 1);  // the editor's shows report nothing
}

}  // namespace
}  // namespace showmedia_test
