/*
 * Tests how character streams become chains of paragraphs and back again, as characters, as a
 * description with style runs and as stored node records. A source hands over one character and
 * its style per call, the build cuts a paragraph at each code 0x12, and a sink or node stream
 * takes the result for comparison. Further tests cover freeing, paragraph ids, walks along the
 * links and frames found by id. The fixture holds one context and one chain head, which its
 * teardown frees.
 */
#include "textengine/regionchain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "textengine/enginecontext.h"
#include "textengine/entrypoints.h"
#include "textengine/framestream.h"
#include "textengine/nodestream.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"
#include "win/kernel.h"

namespace textengine {
namespace {

// Characters from a string; capital letters switch to the second style.
class CStringSource : public CCharacterSource {
 public:
  CStringSource(std::string text, CTextRun* plain, CTextRun* capital)
      : m_text(std::move(text)), m_plain(plain), m_capital(capital) {}
  // Returns 1 with a character and its style, or 0 at the end, where both outputs stay untouched.
  // The paragraph end 0x12 is no capital, so it carries the plain style.
  int16_t ReadCharacter(uint8_t& character, CTextRun*& style) override {
    if (m_at >= m_text.size()) return 0;
    character = uint8_t(m_text[m_at++]);
    style = (character >= 'A' && character <= 'Z') ? m_capital : m_plain;
    return 1;
  }

 private:
  std::string m_text;
  size_t m_at = 0;
  CTextRun* m_plain;
  CTextRun* m_capital;
};

// Collects what a description writes, with one style per character at the same index, and can be
// told to fail after a number of characters.
class CStringSink : public CCharacterSink {
 public:
  explicit CStringSink(size_t failAfter = SIZE_MAX) : m_failAfter(failAfter) {}
  // The limit is checked before appending, so exactly m_failAfter characters are kept and the next
  // call returns -2.
  int16_t WriteCharacter(uint8_t character, CTextRun* style) override {
    if (text.size() >= m_failAfter) return -2;
    text += char(character);
    styles.push_back(style);
    return 0;
  }
  std::string text;
  std::vector<CTextRun*> styles;

 private:
  size_t m_failAfter;
};

class RegionChainTest : public test::TextEngineTest {
 protected:
  void SetUp() override {
    test::TextEngineTest::SetUp();
    ASSERT_EQ(InitEngineContext(&m_context, nullptr), 0);
  }
  // The chain goes first because freeing it needs a live context. A test that frees m_first itself
  // must set it to null, or it would be freed twice here.
  void TearDown() override {
    FreeParagraphChain(&m_context, m_first);
    DestroyEngineContext(&m_context);
    test::TextEngineTest::TearDown();
  }
  std::vector<ContentNode*> Paragraphs() const {
    std::vector<ContentNode*> out;
    for (ContentNode* p = m_first; p; p = NextParagraph(p)) out.push_back(p);
    return out;
  }
  // Reads codeCount codes only, so the end code stored behind them is not part of the string.
  static std::string TextOf(const ContentNode* p) {
    std::string s;
    for (int32_t i = 0; i < p->codeCount; ++i) s += char(p->codes[i].type);
    return s;
  }

  EngineContext m_context;
  ContentNode* m_first = nullptr;
  // The tests compare these two addresses and never read through them. A test that measures or
  // composes text needs real runs instead.
  CTextRun* const m_plain = reinterpret_cast<CTextRun*>(0x100);
  CTextRun* const m_capital = reinterpret_cast<CTextRun*>(0x200);
};

TEST_F(RegionChainTest, BuildingATextGivesOneParagraphPerEndAndTheRest) {
  struct Case {
    std::string text;
    std::vector<std::string> paragraphs;
  };
  // Each end closes a paragraph and whatever follows it makes one more, even when nothing follows:
  // two ends alone give three empty paragraphs, and an empty text gives one.
  const Case cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"one\x12", {"one", ""}},
      {"one\x12two\x12three", {"one", "two", "three"}},
      {"\x12\x12", {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Releases the chain of the previous round before m_first is overwritten; in the first round
    // it is null. The last round's chain is left to TearDown.
    FreeParagraphChain(&m_context, m_first);
    CStringSource source(c.text, m_plain, m_capital);
    ASSERT_EQ(BuildParagraphChain(&m_context, &m_first, m_plain, source), 0);
    const auto paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), c.paragraphs.size());
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      EXPECT_EQ(TextOf(paragraphs[i]), c.paragraphs[i]);
      EXPECT_EQ(paragraphs[i]->paragraphNumber, int32_t(i));
      EXPECT_TRUE(paragraphs[i]->header.flags & CONTENTFLAG_UNMEASURED);
      EXPECT_EQ(paragraphs[i]->codes[paragraphs[i]->codeCount].type, CODE_END);
      EXPECT_EQ(PreviousParagraph(paragraphs[i]), i ? paragraphs[i - 1] : nullptr);
    }
  }
}

TEST_F(RegionChainTest, FreeingAChainForgetsTheSelectionsInIt) {
  // The literal is split because b is a hex digit: written in one piece, the escape would swallow
  // it.
  CStringSource source(
      "a\x12"
      "b",
      m_plain, m_capital);
  ASSERT_EQ(BuildParagraphChain(&m_context, &m_first, m_plain, source), 0);
  ContentNode* other = CreateContentNode(&m_context, m_plain, nullptr, 0, 0);
  ASSERT_NE(other, nullptr);
  // Both ends point at the second paragraph, not the head, so freeing has to check every node it
  // releases. The drag selection lies in a separate chain and must survive until that one is
  // freed.
  m_context.handedOut.start.content = NextParagraph(m_first);
  m_context.handedOut.end.content = NextParagraph(m_first);
  m_context.drag.start.content = other;
  m_context.drag.end.content = other;
  EXPECT_EQ(FreeParagraphChain(&m_context, m_first), 0);
  m_first = nullptr;
  EXPECT_EQ(m_context.handedOut.start.content, nullptr);
  EXPECT_EQ(m_context.handedOut.end.content, nullptr);
  EXPECT_EQ(m_context.drag.start.content, other);
  FreeParagraphChain(&m_context, other);
  EXPECT_EQ(m_context.drag.start.content, nullptr);
}

TEST_F(RegionChainTest, ParagraphIdsCountOnFromTheTickCount) {
  platform::ClockAdvance(12345);
  const uint32_t tick = GetCurrentTime();
  CStringSource source(
      "a\x12"
      "b\x12"
      "c",
      m_plain, m_capital);
  ASSERT_EQ(BuildParagraphChain(&m_context, &m_first, m_plain, source), 0);
  const auto paragraphs = Paragraphs();
  ASSERT_EQ(paragraphs.size(), 3u);
  // The ids run on by one per paragraph, the first being one above the tick count read before the
  // build.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(paragraphs[i]->paragraphId, tick + 1 + i);
}

TEST_F(RegionChainTest, ATextDescribedBackGivesItsCharactersAndRuns) {
  const std::string text =
      "plain Bold\x12"
      "ABc\x12";
  CStringSource source(text, m_plain, m_capital);
  ASSERT_EQ(BuildParagraphChain(&m_context, &m_first, m_plain, source), 0);
  ASSERT_EQ(Paragraphs().size(), 3u);
  // Counts the first paragraph only: the style changes at B and back at o.
  EXPECT_EQ(m_first->runCount, 3);  // plain, B, old

  CStringSink sink;
  ASSERT_EQ(DescribeParagraphChain(&m_context, sink, m_first), 0);
  // Describing writes an end after each paragraph, the empty last one included, so three
  // paragraphs give three ends where the source had two.
  EXPECT_EQ(sink.text, text + "\x12");
  const std::vector<CTextRun*> expected = {m_plain, m_plain,   m_plain, m_plain, m_plain,
                                           m_plain, m_capital, m_plain, m_plain, m_plain};
  EXPECT_EQ(std::vector<CTextRun*>(sink.styles.begin(), sink.styles.begin() + 10), expected);

  // The sink's first failure stops the description.
  CStringSink failing(4);
  // Four characters are accepted, the fifth is refused, and the sink's own code comes back as the
  // result.
  EXPECT_EQ(DescribeParagraphChain(&m_context, failing, m_first), -2);
  EXPECT_EQ(failing.text, "plai");
}

TEST_F(RegionChainTest, ADescriptionOfAChainBuildsTheSameChainAgain) {
  CStringSource source(
      "one\x12"
      "Two",
      m_plain, m_capital);
  ASSERT_EQ(BuildParagraphChain(&m_context, &m_first, m_plain, source), 0);
  DescriptionBuilder builder;
  ContentDescription description;
  ASSERT_EQ(DescribeParagraphChain(&m_context, builder, &description, m_first), 0);
  EXPECT_EQ(std::string(description.characters, size_t(description.characterCount)),
            "one\x12"
            "Two\x12");
  // Run starts count through the whole description, ends included: "one" and its end fill 0 to 3,
  // T is at 4 and "wo" begins at 5. A closing entry follows the counted runs, so runs[3] is
  // readable although runCount is 3.
  ASSERT_EQ(description.runCount, 3);
  EXPECT_EQ(description.runs[0].start, 0);
  EXPECT_EQ(description.runs[0].style, m_plain);
  EXPECT_EQ(description.runs[1].start, 4);
  EXPECT_EQ(description.runs[1].style, m_capital);
  EXPECT_EQ(description.runs[2].start, 5);
  EXPECT_EQ(description.runs[3].start, kRunEndStart);

  CDescriptionReader reader(description);
  ContentNode* again = nullptr;
  ASSERT_EQ(BuildParagraphChain(&m_context, &again, m_plain, reader), 0);
  std::vector<std::string> texts;
  for (ContentNode* p = again; p; p = NextParagraph(p)) texts.push_back(TextOf(p));
  // The end written after "Two" opens an empty third paragraph, so the rebuilt chain is one longer
  // than the described one.
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "Two", ""}));
  EXPECT_EQ(NextParagraph(again)->runs[0].style, m_capital);
  FreeParagraphChain(&m_context, again);
  FreeContentDescription(builder);
}

TEST_F(RegionChainTest, EachParagraphIsWrittenAsItsStoredRecord) {
  CStringSource source(
      "a\x12"
      "Bc\x12"
      "d",
      m_plain, m_capital);
  ASSERT_EQ(BuildParagraphChain(&m_context, &m_first, m_plain, source), 0);
  struct Styles {
    CTextRun* plain;
    CTextRun* capital;
  } styles{m_plain, m_capital};
  RunNaming naming;
  // The callbacks capture nothing and reach the styles through user, so styles must stay alive
  // while naming is in use. Identify and resolve must mirror each other: capital is 2, plain is 1,
  // and an unknown id resolves to null.
  naming.identify = [](const CTextRun* run, uintptr_t user) -> uint32_t {
    return run == reinterpret_cast<Styles*>(user)->capital ? 2 : 1;
  };
  naming.resolve = [](uint32_t id, uintptr_t user) -> CTextRun* {
    auto* s = reinterpret_cast<Styles*>(user);
    return id == 2 ? s->capital : id == 1 ? s->plain : nullptr;
  };
  naming.user = uintptr_t(&styles);

  CMemoryNodeStream out;
  NodeStream writer = out.Writer();
  ASSERT_EQ(WriteEachParagraph(&m_context, writer, naming, m_first), 0);
  CMemoryNodeStream in(out.Bytes().data(), out.Bytes().size());
  NodeStream reader = in.Reader();
  std::vector<std::string> texts;
  std::vector<uint32_t> ids;
  for (;;) {
    ContentNode* node = nullptr;
    const int16_t r = RestoreNodeByKind(&m_context, reader, naming, &node);
    // Stops at an error as well as at the end; records lost that way show up in the comparison of
    // the texts below. Each restored node stands outside m_first's chain and is freed here.
    if (r != 0 || !node) break;
    texts.push_back(TextOf(node));
    ids.push_back(node->paragraphId);
    EXPECT_EQ(node->runs[0].style, texts.back() == "Bc" ? m_capital : m_plain);
    FreeContentNode(&m_context, node);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "Bc", "d"}));
  std::vector<uint32_t> expected;
  for (ContentNode* p = m_first; p; p = NextParagraph(p)) expected.push_back(p->paragraphId);
  EXPECT_EQ(ids, expected);

  // Runs that cannot be named stop the writer at the first paragraph.
  CMemoryNodeStream refused;
  NodeStream refusedWriter = refused.Writer();
  EXPECT_EQ(WriteEachParagraph(&m_context, refusedWriter, RunNaming{}, m_first), -7);
  EXPECT_TRUE(refused.Bytes().empty());
}

TEST_F(RegionChainTest, WalksAlongTheLinksOfAChain) {
  CStringSource source(
      "a\x12"
      "b\x12"
      "c\x12"
      "d",
      m_plain, m_capital);
  ASSERT_EQ(BuildParagraphChain(&m_context, &m_first, m_plain, source), 0);
  const auto p = Paragraphs();
  ASSERT_EQ(p.size(), 4u);
  auto h = [&](size_t i) { return &p[i]->header; };

  EXPECT_EQ(FirstNodeOfChain(h(2)), h(0));
  EXPECT_EQ(LastNodeOfChain(h(1)), h(3));

  struct Nth {
    int32_t n;
    EngineNodeHeader* node;
  };
  // Counting starts at 0 from the given node; an index past the end or below zero gives null.
  for (const Nth& c : {Nth{0, h(0)}, Nth{3, h(3)}, Nth{4, nullptr}, Nth{-1, nullptr}})
    EXPECT_EQ(GetNthNode(h(0), c.n), c.node) << c.n;

  struct Backwards {
    EngineNodeHeader* p;
    EngineNodeHeader* a;
    EngineNodeHeader* result;
  };
  // The walk goes from p towards the head and yields a if it meets it. From h(1) it cannot meet
  // h(3), so p comes back; with a null p the result is a.
  for (const Backwards& c : {Backwards{h(3), h(1), h(1)}, Backwards{h(2), h(2), h(2)},
                             Backwards{h(1), h(3), h(1)}, Backwards{nullptr, h(2), h(2)}})
    EXPECT_EQ(FindNodeBackwards(c.p, c.a), c.result);

  EXPECT_EQ(ChainContainsNode(h(1), h(3)), 1);
  EXPECT_EQ(ChainContainsNode(h(1), h(1)), 1);
  // Only the given node and those after it count, so a node further ahead is not contained.
  EXPECT_EQ(ChainContainsNode(h(1), h(0)), 0);
  EXPECT_EQ(ChainContainsNode(h(1), nullptr), 0);

  // Flag and state bits are set from the given node to the end of the chain, leaving the two nodes
  // before it alone.
  EXPECT_EQ(SetChainFlags(h(2), NODEFLAG_CHANGED, 0x02), 0);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bool(p[i]->header.flags & NODEFLAG_CHANGED), i >= 2) << i;
    EXPECT_EQ(bool(p[i]->header.state & 0x02), i >= 2) << i;
  }
}

TEST_F(RegionChainTest, FramesAreFoundByTheirIds) {
  TextFrame* a = nullptr;
  TextFrame* b = nullptr;
  TextFrame* c = nullptr;
  ASSERT_EQ(CreateTextFrame(&m_context, 7, &a, 1000, 1000), 0);
  ASSERT_EQ(CreateTextFrame(&m_context, 9, &b, 1000, 1000), 0);
  ASSERT_EQ(CreateTextFrame(&m_context, 0, &c, 1000, 1000), 0);
  // c follows b in b's chain.
  SetNodeNext(&b->header, &c->header);
  SetNodePrev(&c->header, &b->header);

  TextFrame* found = reinterpret_cast<TextFrame*>(0x1);
  EXPECT_EQ(FindFrameById(&m_context, 9, &found), 0);
  EXPECT_EQ(found, b);
  EXPECT_EQ(FindFrameById(&m_context, 8, &found), -1);
  // A failed search clears the result, which still held b from the search before.
  EXPECT_EQ(found, nullptr);

  CStringSource source("text", m_plain, m_capital);
  ASSERT_EQ(BuildParagraphChain(&m_context, &m_first, m_plain, source), 0);
  EXPECT_EQ(SetContentOfFramesWithId(&m_context, 9, m_first), 0);
  EXPECT_EQ(b->content, m_first);
  // c has id 0 but follows b, so it receives the content too, while a, outside that chain, stays
  // empty.
  EXPECT_EQ(c->content, m_first);
  EXPECT_EQ(a->content, nullptr);
  // Takes the content out of the frames again, so that they hold no pointer to the paragraphs
  // TearDown frees.
  SetContentOfFramesWithId(&m_context, 9, nullptr);
}

}  // namespace
}  // namespace textengine
