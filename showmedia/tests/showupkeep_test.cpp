/*
 * Exercises the code that keeps a show's slide list and hyperlink table in step with the page
 * list. The first test calls the table functions directly on plain vectors. The fixture tests
 * build a six-page drawing, install an active view, an active undo history and the upkeep calls,
 * and then move, delete or insert pages. Link targets are zero-based page indices, while page
 * names count from one, so index 2 is the page shown as "3". Results are compared through compact
 * forms: a list of numbers for the links and a string of digits for the page order.
 */
#include "showmedia/showupkeep.h"

#include <gtest/gtest.h>

#include "document/pagelayers.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "platform/classlib/winapp.h"
#include "showmedia/tests/showfixture.h"

namespace {

using namespace showmedia;
using showmedia_test::MakeShowDrawing;
using showmedia_test::PagesOf;

std::vector<HyperlinkTableEntry> GoTo(std::initializer_list<int16_t> targets) {
  std::vector<HyperlinkTableEntry> table;
  for (int16_t t : targets) table.push_back({CHyperlinkRec::kindGoTo, t, "to"});
  return table;
}

// Folds kind and target into one number so that a whole table compares at once. A go-to entry
// gives its target, and another kind gives -100 minus the kind, which can't collide with a page
// index: the -113 expected after a deletion is an entry of kind 13.
std::vector<int16_t> Targets(const std::vector<HyperlinkTableEntry>& table) {
  std::vector<int16_t> out;
  for (const auto& e : table)
    out.push_back(e.kind == CHyperlinkRec::kindGoTo ? e.number : int16_t(-100 - e.kind));
  return out;
}

std::string PageOrder(CShowDocument& show) {
  std::string order;
  for (uint32_t i = 0; i < show.Pages()->PageCount(); ++i) {
    std::string name;
    (void)show.Pages()->PageAt(i)->Props().GetPropertyText(document::kElementNameProperty, name);
    // The first character of the name is dropped, so "P1" to "P6" read as "123456". An empty name
    // would make substr throw.
    order += name.substr(1);
  }
  return order;
}

TEST(ShowLinkTable, LinksFollowInsertedDeletedAndMovedSlides) {
  struct Case {
    const char* what;
    std::function<void(std::vector<HyperlinkTableEntry>&)> edit;
    std::vector<int16_t> after;
  };
  // Insertion shifts targets at or after the index up by one: {0, 2, 3, 4} becomes {1, 3, 4, 5}.
  // Deletion of 2 turns that entry into a non-link and closes the gap behind it. A move's
  // destination is a gap counted before the slide is taken out, so moving 1 to 5 leaves it at
  // index 4.
  const Case cases[] = {
      {"insert at 0", [](auto& t) { FixLinksOnSlideInsert(0, t); }, {1, 3, 4, 5}},
      {"delete 2", [](auto& t) { FixLinksOnSlideDelete(2, t); }, {0, -113, 2, 3}},
      {"move 1 to 5", [](auto& t) { FixLinksOnSlideMove(1, 5, t); }, {0, 1, 2, 4}},
      {"move 4 to 0", [](auto& t) { FixLinksOnSlideMove(4, 0, t); }, {1, 3, 4, 0}},
  };
  for (const Case& c : cases) {
    auto table = GoTo({0, 2, 3, 4});
    // This case needs a link to the moved slide itself, which the common table lacks; its last
    // entry follows the slide from 1 to 4.
    if (std::string(c.what) == "move 1 to 5") table = GoTo({0, 2, 3, 1});
    c.edit(table);
    EXPECT_EQ(Targets(table), c.after) << c.what;
  }
  auto table = GoTo({2});
  table[0].kind = 4;  // a media link names no slide
  FixLinksOnSlideDelete(2, table);
  EXPECT_EQ(table[0].number, 2);
  ClearLinkEntry(9, table);  // no such entry
  EXPECT_EQ(table[0].kind, 4);
}

class ShowUpkeepTest : public ::testing::Test {
 protected:
  // The previous view and history are saved before being replaced, because both are process-wide.
  // The upkeep calls are added to a copy of the current upcalls, and the scoped object keeps that
  // set installed until TearDown resets it.
  void SetUp() override {
    foundation::SetMessageModule(AfxGetInstanceHandle());
    drawing_ = MakeShowDrawing(6);
    view_.position.drawing = drawing_.get();
    previous_ = document::GetActiveView();
    previousHistory_ = document::GetActiveHistory();
    document::SetActiveView(&view_);
    document::SetActiveHistory(&history_);
    document::DocumentUpcalls calls = document::GetDocumentUpcalls();
    AddShowUpkeepCalls(calls);
    calls_ = std::make_unique<document::CScopedDocumentUpcalls>(calls);
    show_ = &GetShowDocument(*drawing_);
    links_ = GoTo({2, 3, 4});
    // The show holds a pointer to the fixture's vector, so the tests can read renumbered links
    // straight from links_.
    show_->links = &links_;
  }
  // The scoped upcalls go first, while the drawing and show they serve still exist. The show is
  // then forgotten before the drawing member is destroyed.
  void TearDown() override {
    calls_.reset();
    ForgetShowDocument(*drawing_);
    document::SetActiveHistory(previousHistory_);
    document::SetActiveView(previous_);
  }
  std::unique_ptr<document::CDrawing> drawing_;
  std::unique_ptr<document::CScopedDocumentUpcalls> calls_;
  document::CViewRecord view_;
  document::CUndoManager history_;
  document::CViewRecord* previous_ = nullptr;
  document::CUndoManager* previousHistory_ = nullptr;
  CShowDocument* show_ = nullptr;
  std::vector<HyperlinkTableEntry> links_;
};

TEST_F(ShowUpkeepTest, OnlyMovesThatChangeTheOrderAreAllowedAndOneUndoPutsThemBack) {
  // Marks the block at indices 1 to 3. Gaps 1 to 4 touch or lie inside that block and would leave
  // the order as it is, so they are refused; 0, 5 and 6 would change it.
  for (int16_t i = 1; i <= 3; ++i) (void)SetMarked(*show_->slides.PageSlide(i), 1, true);
  for (int16_t target : {1, 2, 3, 4})
    EXPECT_EQ(CanMoveSelectionTo(target, false, *show_), 0) << target;
  EXPECT_EQ(CanMoveSelectionTo(0, false, *show_), 1);
  EXPECT_EQ(CanMoveSelectionTo(5, false, *show_), 1);
  EXPECT_EQ(CanMoveSelectionTo(6, false, *show_), 1);
  // Passing true carries the move out, where false merely asks. Pages 2, 3 and 4 go behind 6,
  // giving 156234, so the links to pages 3, 4 and 5 change from indices 2, 3, 4 to 4, 5, 1. The
  // marks travel with the slides.
  ASSERT_EQ(CanMoveSelectionTo(6, true, *show_), 1);
  EXPECT_EQ(PageOrder(*show_), "156234");
  EXPECT_EQ(Targets(links_), (std::vector<int16_t>{4, 5, 1}));
  EXPECT_EQ(show_->slides.MarkedString(0), "000111");
  ASSERT_NE(history_.Current(), nullptr);
  EXPECT_EQ(history_.Current()->nameId, 983);
  ASSERT_TRUE(history_.Undo());
  EXPECT_EQ(PageOrder(*show_), "123456");
  EXPECT_EQ(Targets(links_), (std::vector<int16_t>{2, 3, 4}));
  // After undo, the slide entries must point at the restored pages, not just show the right order.
  EXPECT_EQ(show_->slides.PageSlide(1)->page, show_->Pages()->PageAt(1));
  ASSERT_TRUE(history_.Redo());
  EXPECT_EQ(PageOrder(*show_), "156234");
}

TEST_F(ShowUpkeepTest, AMarkedRunWithAGapCannotMove) {
  (void)SetMarked(*show_->slides.PageSlide(1), 1, true);
  (void)SetMarked(*show_->slides.PageSlide(3), 1, true);
  // Although true asks for the move itself, a refusal leaves both the order and the undo history
  // untouched.
  EXPECT_EQ(CanMoveSelectionTo(0, true, *show_), 0);
  EXPECT_EQ(PageOrder(*show_), "123456");
  EXPECT_EQ(history_.RecordCount(), 0u);
}

TEST_F(ShowUpkeepTest, DeletedAndInsertedPagesRenumberTheLinks) {
  // The page list is changed first and the show is told afterwards, by hand. Of the links {2, 3,
  // 4}, the middle one loses its target and text, and the last drops to 3.
  std::unique_ptr<document::CPage> page = show_->Pages()->RemovePage(3);
  OnShowPageDeleted(*show_, 3);
  EXPECT_EQ(show_->slides.PageCount(), 5);
  EXPECT_EQ(links_[1].kind, CHyperlinkRec::kindNone);
  EXPECT_TRUE(links_[1].text.empty());
  EXPECT_EQ(links_[0].number, 2);
  EXPECT_EQ(links_[2].number, 3);
  ASSERT_TRUE(show_->Pages()->InsertPage(0, std::move(page)));
  OnShowPageInserted(0, *show_);
  EXPECT_EQ(show_->slides.PageCount(), 6);
  EXPECT_EQ(show_->pageEntries.size(), 6u);
  // Inserting in front shifts both surviving links up by one, 2 to 3 and 3 to 4.
  EXPECT_EQ(links_[0].number, 3);
  EXPECT_EQ(links_[2].number, 4);
  EXPECT_EQ(show_->slides.PageSlide(0)->page, show_->Pages()->PageAt(0));
}

// What the program's page host does: the slide list follows the page list.
class ForwardingPageHost : public document::CPageLayerHost {
 public:
  explicit ForwardingPageHost(CShowDocument& show) : m_show(show) {}
  void PageAdded(int16_t index) override { OnShowPageInserted(index, m_show); }
  // The removed page is passed along as well as its index, which lets a later insertion of that
  // same page be matched with the links it lost.
  void PageRemoved(int16_t index, document::CPage& page) override {
    OnShowPageDeleted(m_show, index, &page);
  }

 private:
  CShowDocument& m_show;
};

TEST_F(ShowUpkeepTest, UndoingAPageDeletionGivesItsLinksTheirTargetBack) {
  ForwardingPageHost host(*show_);
  document::SetPageLayerHost(&host);
  links_ = GoTo({2, 3, 3, 5});
  links_[2].text = "third";
  document::CUndoPageRecord deletion(0, 3);
  ASSERT_EQ(deletion.TakePage(), 1);
  // Page 3 is gone: both links to it become non-links, and the link to 5 closes up to 4.
  EXPECT_EQ(Targets(links_), (std::vector<int16_t>{2, -113, -113, 4}));
  // One of the links is given another target while the page is out.
  links_[1] = {CHyperlinkRec::kindGoTo, 0, "first"};
  ASSERT_EQ(deletion.Undo(nullptr), 1);
  // Just the link that is still empty regains target 3 and its text. The one pointed at page 0
  // meanwhile keeps its new target, and 4 goes back to 5.
  EXPECT_EQ(Targets(links_), (std::vector<int16_t>{2, 0, 3, 5}));
  EXPECT_EQ(links_[2].text, "third");
  // Deleted again by redo, undone again: the same.
  ASSERT_EQ(deletion.Redo(nullptr), 1);
  EXPECT_EQ(Targets(links_), (std::vector<int16_t>{2, 0, -113, 4}));
  ASSERT_EQ(deletion.Undo(nullptr), 1);
  EXPECT_EQ(Targets(links_), (std::vector<int16_t>{2, 0, 3, 5}));
  // A page that was never deleted brings no links with it.
  ASSERT_GE(document::AddPage(), 0);
  EXPECT_EQ(Targets(links_), (std::vector<int16_t>{2, 0, 3, 5}));
  // The host is a local object, so its registration must end before it goes out of scope.
  document::SetPageLayerHost(nullptr);
}

}  // namespace
