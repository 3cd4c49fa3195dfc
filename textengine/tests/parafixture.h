// Paragraph lists for the list and frame-operation tests: paragraphs made from strings in a
// measuring context, read back as strings, and a character source over a string.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "textengine/framerecords.h"
#include "textengine/paralist.h"
#include "textengine/tests/codefixture.h"

namespace textengine::test {

// Characters of a string, all in one run.
class CPlainSource : public CCharacterSource {
 public:
  CPlainSource(std::string text, CTextRun* run) : m_text(std::move(text)), m_run(run) {}
  int16_t ReadCharacter(uint8_t& character, CTextRun*& style) override {
    style = m_run;
    if (m_read >= m_text.size()) return 0;
    character = uint8_t(m_text[m_read++]);
    return 1;
  }

 private:
  std::string m_text;
  CTextRun* m_run;
  size_t m_read = 0;
};

class ParagraphTest : public CodeTest {
 protected:
  void TearDown() override {
    // The lists are the test's: frames give them up before they go.
    for (TextFrame* f = m_context.frames; f; f = f->nextInContext) {
      FreeFrameLinesQuietly(f);
      if (f->content && std::find(m_lists.begin(), m_lists.end(),
                                  reinterpret_cast<ContentNode*>(
                                      GetFirstNode(&f->content->header))) != m_lists.end())
        f->content = nullptr;
    }
    for (ContentNode* p : m_lists) FreeList(p);
    m_lists.clear();
    CodeTest::TearDown();
  }

  // A measured paragraph of the text in one run, linked behind previous.
  ContentNode* Para(const std::string& text, CTextRun* run, ContentNode* previous = nullptr) {
    ContentNode* p = CreateContentNode(&m_context, run, previous, 0, 0);
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    std::vector<TextCode> codes;
    for (char c : text) codes.push_back(TextCode{uint8_t(c), 0, 0});
    EXPECT_EQ(InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, codes.data(),
                              int32_t(codes.size()), 0),
              0);
    MeasurePendingParagraph(&m_context, p);
    p->header.flags &= uint16_t(~NODEFLAG_CHANGED);
    if (previous) RenumberParagraphs(p);
    return p;
  }
  // A list of paragraphs that the caller hands on (to a frame, say).
  ContentNode* Chain(const std::vector<std::string>& texts, CTextRun* run) {
    ContentNode* first = nullptr;
    ContentNode* last = nullptr;
    for (const std::string& t : texts) {
      last = Para(t, run, last);
      if (!first) first = last;
    }
    return first;
  }
  // A list of paragraphs, freed with the test.
  ContentNode* List(const std::vector<std::string>& texts, CTextRun* run) {
    ContentNode* first = Chain(texts, run);
    m_lists.push_back(first);
    return first;
  }
  // Takes a list out of the test's care (the code under test owns it now).
  void Forget(ContentNode* first) { std::erase(m_lists, first); }

  static std::string Text(const ContentNode* p) {
    std::string out;
    for (int32_t i = 0; i < p->codeCount; ++i) out.push_back(char(p->codes[i].type));
    EXPECT_EQ(p->codes[p->codeCount].type, CODE_END);
    return out;
  }
  static std::vector<std::string> Texts(const ContentNode* first) {
    std::vector<std::string> out;
    int32_t number = 0;
    for (const ContentNode* p = first; p; p = NextParagraph(p)) {
      out.push_back(Text(p));
      EXPECT_EQ(p->paragraphNumber, number++);
    }
    return out;
  }
  // Run starts and styles of a paragraph.
  static std::vector<std::pair<int32_t, CTextRun*>> Runs(const ContentNode* p) {
    std::vector<std::pair<int32_t, CTextRun*>> out;
    for (int32_t i = 0; i < p->runCount; ++i) out.emplace_back(p->runs[i].start, p->runs[i].style);
    EXPECT_EQ(p->runs[p->runCount].start, kRunEndStart);
    return out;
  }
  void FreeList(ContentNode* p) {
    if (!p) return;
    p = reinterpret_cast<ContentNode*>(GetFirstNode(&p->header));
    while (p) {
      ContentNode* next = NextParagraph(p);
      FreeContentNode(&m_context, p);
      p = next;
    }
  }

  std::vector<ContentNode*> m_lists;
};

}  // namespace textengine::test
