// Typed codes applied to a paragraph, and paragraphs read from and written as characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textengine/codewidth.h"
#include "textengine/tests/codefixture.h"

namespace textengine {
namespace {

// Runs single edits against the fixture's code and run arrays, which carry over from one call to
// the next, so the caret positions in a test depend on the edits before them.
class EditCodeTest : public test::CodeTest {
 protected:
  // Returns the step the edit reports: 1 for a code added, -1 for one removed, 0 when the number
  // of codes stays the same. It starts at 9, which is none of these, so a step left unwritten
  // shows up. The entry is changed in place and then holds what undoing the edit takes.
  int8_t Type(int32_t b, TextInputEntry& entry, bool noDelete = false) {
    int8_t moved = 9;
    EXPECT_EQ(EditCodeArray(&m_context, &moved, m_codes, m_count, m_capacity, m_runs, m_runCount,
                            m_runCapacity, b, entry, noDelete),
              0);
    return moved;
  }
  // For edits whose undo data does not matter: the entry is local and is dropped after the call.
  int8_t Type(int32_t b, uint16_t code, int32_t value = 0) {
    TextInputEntry e;
    e.inputCode = code;
    e.value = value;
    return Type(b, e);
  }
};

TEST_F(EditCodeTest, BackspaceRemovesAHyphenationPointBeforeItsCode) {
  CTextRun* run = MakeRun(10000);
  SetText("ab", run);
  // At caret 0 there is no code before the caret, so nothing changes.
  EXPECT_EQ(Type(0, CODE_BACKSPACE), 0);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'a', 'b'}));

  m_codes[0].flags = CODEFLAG_HYPHEN_POINT | CODEFLAG_LINE_BROKE;
  TextInputEntry e;
  e.inputCode = CODE_BACKSPACE;
  // The first backspace takes only the point off 'a' and leaves the other flag and the code
  // itself, so the step is 0. The undo code is the point, and a second backspace is needed to
  // remove 'a'.
  EXPECT_EQ(Type(1, e), 0);
  EXPECT_EQ(e.undoCode, CODE_HYPHEN_POINT);
  EXPECT_EQ(m_codes[0].flags, CODEFLAG_LINE_BROKE);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'a', 'b'}));
  TextInputEntry again;
  again.inputCode = CODE_BACKSPACE;
  EXPECT_EQ(Type(1, again), -1);
  EXPECT_EQ(again.undoCode, 'a');
  // The removed code comes back with its run, because typing it again without one could give it
  // another style.
  EXPECT_EQ(again.style, run);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'b'}));

  // A point alone is no reason to keep the code; the no-delete flag is.
  m_codes[0].flags = CODEFLAG_HYPHEN_POINT;
  TextInputEntry kept;
  kept.inputCode = CODE_BACKSPACE;
  EXPECT_EQ(Type(1, kept, true), 0);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'b'}));
  EXPECT_EQ(Type(1, CODE_BACKSPACE), -1);
  EXPECT_EQ(m_count, 0);
}

TEST_F(EditCodeTest, ForwardDeleteTakesTheCodeAfterTheCaret) {
  CTextRun* a = MakeRun(10000);
  CTextRun* b = MakeRun(12000);
  SetText("abcd", a);
  // Codes 0 and 1 keep run a, while 2 and 3 get run b, so the caret at 2 stands right on the
  // border.
  ASSERT_EQ(SetCodeRunStyle(m_runs, m_runCount, m_runCapacity, m_count, 2, 4, b), 0);
  TextInputEntry e;
  e.inputCode = CODE_DELETE;
  // The step is -1 although the caret stays at 2: it tells of the codes, not of the caret.
  EXPECT_EQ(Type(2, e), -1);
  EXPECT_EQ(e.undoCode, 'c');
  EXPECT_EQ(e.style, b);
  // Undoing has to put 'c' back behind the caret, and caretBefore asks for that.
  EXPECT_EQ(e.caretBefore, 1);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'a', 'b', 'd'}));
  EXPECT_EQ(m_runs[1].start, 2);
  EXPECT_EQ(m_runs[1].style, b);
  EXPECT_EQ(Type(3, CODE_DELETE), 0);  // at the end
  // Deleting the last code of a run removes the run.
  EXPECT_EQ(Type(2, CODE_DELETE), -1);
  EXPECT_EQ(m_runCount, 1);
}

TEST_F(EditCodeTest, AdjustmentsMergeWithTheirNeighbour) {
  CTextRun* run = MakeRun(10000);
  SetText("ab", run);
  TextInputEntry first;
  first.inputCode = CODE_ADJUST_EM;
  first.value = -30;
  // Neither neighbour is an adjustment, so a code is inserted. Its undo is the opposite amount,
  // 30, which merges with the -30 to 0 and so removes the code again.
  EXPECT_EQ(Type(1, first), 1);
  EXPECT_EQ(first.undoCode, CODE_ADJUST_EM);
  EXPECT_EQ(first.value, 30);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'a', CODE_ADJUST_EM, 'b'}));
  EXPECT_EQ(m_codes[1].value, -30);

  EXPECT_EQ(Type(2, CODE_ADJUST_EM, 20), 0);  // beside it, after
  EXPECT_EQ(m_codes[1].value, -10);
  EXPECT_EQ(m_count, 3);
  // The caret is now in front of the adjustment, and it merges all the same: -10 + 10 = 0, and an
  // adjustment of 0 is taken out instead of being kept.
  EXPECT_EQ(Type(1, CODE_ADJUST_EM, 10), -1);  // the sum is 0
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'a', 'b'}));

  EXPECT_EQ(Type(1, CODE_ADJUST_EM, 30), 1);
  // Plays through an undo as the entry above describes it: the opposite amount at the same caret
  // removes the code.
  EXPECT_EQ(Type(1, CODE_ADJUST_EM, -30), -1);
  EXPECT_EQ(m_count, 2);

  TextInputEntry units;
  units.inputCode = CODE_ADJUST_UNITS;
  units.value = 250;
  EXPECT_EQ(Type(0, units), 1);
  // Unlike the em adjustment, this one is undone by a plain backspace.
  EXPECT_EQ(units.undoCode, CODE_BACKSPACE);
  EXPECT_EQ(m_codes[0].value, 250);  // kept through re-measuring
  // Deleting it hands its amount back.
  TextInputEntry gone;
  gone.inputCode = CODE_BACKSPACE;
  EXPECT_EQ(Type(1, gone), -1);
  // The amount must come back together with the code, since the code alone could not restore the
  // 250.
  EXPECT_EQ(gone.value, 250);
  EXPECT_EQ(gone.undoCode, CODE_ADJUST_UNITS);

  // A new adjustment takes the entry's run like a character.
  CTextRun* other = MakeRun(12000);
  TextInputEntry styled;
  styled.inputCode = CODE_ADJUST_EM;
  styled.value = 5;
  styled.style = other;
  EXPECT_EQ(Type(1, styled), 1);
  // The new code splits the run around it in three: run for 'a', other for the adjustment, run
  // again from 'b' on.
  ASSERT_EQ(m_runCount, 3);
  EXPECT_EQ(m_runs[1].start, 1);
  EXPECT_EQ(m_runs[1].style, other);
  EXPECT_EQ(m_runs[2].start, 2);
  EXPECT_EQ(m_runs[2].style, run);
}

TEST_F(EditCodeTest, TypingGrowsByAHundredWhenTenPlacesAreLeft) {
  CTextRun* run = MakeRun(10000);
  SetText("abcde", run, 9);  // capacity 15 = count + 10
  ASSERT_EQ(m_capacity, 15);
  EXPECT_EQ(Type(5, 'f'), 1);
  EXPECT_EQ(m_capacity, 115);
  // The capacity counts codes, so the block itself must have grown to hold that many, not just the
  // number.
  EXPECT_GE(EngineBlockSize(m_codes), 115 * sizeof(TextCode));
  EXPECT_EQ(Type(6, 'g'), 1);
  EXPECT_EQ(m_capacity, 115);
  // Deleting never grows.
  SetText("abcde", run, 9);
  // The same 5 codes in 15 places as above, where typing made the array grow.
  EXPECT_EQ(Type(5, CODE_BACKSPACE), -1);
  EXPECT_EQ(m_capacity, 15);
}

TEST_F(EditCodeTest, InsertedCodesAreMeasuredAndTakeTheirRun) {
  CTextRun* a = MakeRun(10000);
  CTextRun* b = MakeRun(20000);
  SetText("abcd", a);
  TextInputEntry e;
  e.inputCode = CODE_FIGURE_SPACE;
  EXPECT_EQ(Type(0, e), 1);
  EXPECT_EQ(e.undoCode, CODE_BACKSPACE);
  EXPECT_EQ(m_codes[0].type, CODE_FIGURE_SPACE);
  // A figure space is as wide as the digit 0 in its run, so it lines up with figures.
  EXPECT_EQ(m_codes[0].value, Advance(a, '0'));
  EXPECT_EQ(m_codes[1].value, Advance(a, 'a'));

  TextInputEntry styled;
  styled.inputCode = 'x';
  styled.style = b;
  // The caret is to stay in front of the new code, so its undo is a forward delete; the figure
  // space above, typed without this, is undone by a backspace.
  styled.caretBefore = 1;
  EXPECT_EQ(Type(3, styled), 1);
  EXPECT_EQ(styled.undoCode, CODE_DELETE);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{CODE_FIGURE_SPACE, 'a', 'b', 'x', 'c', 'd'}));
  ASSERT_EQ(m_runCount, 3);
  EXPECT_EQ(m_runs[0].start, 0);
  EXPECT_EQ(m_runs[1].start, 3);
  EXPECT_EQ(m_runs[1].style, b);
  EXPECT_EQ(m_runs[2].start, 4);
  EXPECT_EQ(m_runs[2].style, a);
  EXPECT_EQ(m_codes[3].value, Advance(b, 'x'));
  // The same run typed again merges.
  TextInputEntry same = styled;
  same.inputCode = 'y';
  // Caret 4 is right behind 'x', so 'y' joins run b there, and only the start of the run after it
  // moves, from 4 to 5.
  EXPECT_EQ(Type(4, same), 1);
  EXPECT_EQ(m_runCount, 3);
  EXPECT_EQ(m_runs[2].start, 5);

  // A control code is stored bare; a character keeps its variant.
  EXPECT_EQ(Type(0, uint16_t(kVariantTypeBit | 0xF800 | CODE_TAB)), 1);
  EXPECT_EQ(m_codes[0].type, CODE_TAB);
  EXPECT_EQ(Type(0, uint16_t(kVariantTypeBit | 0xF800 | 'q')), 1);
  EXPECT_EQ(m_codes[0].type, kVariantTypeBit | 0xF800 | 'q');
  // With these variant bits the character takes half its normal advance.
  EXPECT_EQ(m_codes[0].value, Advance(a, 'q') / 2);

  // A hyphenation point marks the code before.
  EXPECT_EQ(Type(2, CODE_HYPHEN_POINT), 0);
  EXPECT_TRUE(m_codes[1].flags & CODEFLAG_HYPHEN_POINT);

  TextInputEntry outside;
  outside.inputCode = 'z';
  int8_t moved = 5;
  // Called directly because Type expects success. The caret may stand at m_count, behind the last
  // code, but one further is refused, and the step is still set to 0.
  EXPECT_EQ(EditCodeArray(&m_context, &moved, m_codes, m_count, m_capacity, m_runs, m_runCount,
                          m_runCapacity, m_count + 1, outside, false),
            -7);
  EXPECT_EQ(moved, 0);
}

// A character source over a string whose bytes come with runs by position.
class CStringSource : public CCharacterSource {
 public:
  CStringSource(std::string text, std::vector<std::pair<size_t, CTextRun*>> runs)
      : m_text(std::move(text)), m_runs(std::move(runs)) {}
  // Hands out one byte and returns 1, or returns 0 at the end. The style is set before the end is
  // tested, so that even an empty text reports a run. The read position stays between calls, so a
  // second build goes on where the first stopped.
  int16_t ReadCharacter(uint8_t& character, CTextRun*& style) override {
    style = StyleAt(m_read);
    if (m_read >= m_text.size()) {
      character = 0;
      return 0;
    }
    character = uint8_t(m_text[m_read++]);
    return 1;
  }
  size_t Read() const { return m_read; }

 private:
  // The last entry that starts at or before i wins, so the entries must be given in rising order.
  CTextRun* StyleAt(size_t i) const {
    CTextRun* s = nullptr;
    for (const auto& [start, run] : m_runs)
      if (start <= i) s = run;
    return s;
  }
  std::string m_text;
  std::vector<std::pair<size_t, CTextRun*>> m_runs;
  size_t m_read = 0;
};

class CStringSink : public CCharacterSink {
 public:
  // Keeps each byte and its run at the same index. Once m_failAt bytes are stored, each further
  // call fails and stores nothing; the default of -1 matches no size.
  int16_t WriteCharacter(uint8_t character, CTextRun* style) override {
    if (m_failAt == int(m_text.size())) return -2;
    m_text.push_back(char(character));
    m_styles.push_back(style);
    return 0;
  }
  std::string m_text;
  std::vector<CTextRun*> m_styles;
  int m_failAt = -1;
};

TEST_F(EditCodeTest, AParagraphEndsAtCode18) {
  CTextRun* a = MakeRun(10000);
  CTextRun* b = MakeRun(20000);
  // The literal is split because c and d are hex digits and would otherwise be read as part of the
  // \x12 escape.
  CStringSource source(std::string("ab\x12"
                                   "cd"),
                       {{0, a}});
  uint8_t last = 9;
  ASSERT_EQ(BuildCodesFromCharacters(&m_context, source, m_codes, m_count, m_capacity, m_runs,
                                     m_runCount, m_runCapacity, &last),
            0);
  EXPECT_EQ(last, 18);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'a', 'b'}));
  // The 18 itself is consumed but nothing behind it, so the next call starts at 'c'.
  EXPECT_EQ(source.Read(), 3u);
  ASSERT_EQ(m_runCount, 1);
  EXPECT_EQ(m_runs[0].style, a);
  // A closing record stands behind the last counted run.
  EXPECT_EQ(m_runs[1].start, kRunEndStart);
  // The rest is the next paragraph.
  ASSERT_EQ(BuildCodesFromCharacters(&m_context, source, m_codes, m_count, m_capacity, m_runs,
                                     m_runCount, m_runCapacity, &last),
            0);
  // 0 tells that the text ran out, where 18 told of a paragraph end.
  EXPECT_EQ(last, 0);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'c', 'd'}));

  // A leading 27 marks nothing; a later one marks the code before it. Style changes start
  // runs.
  CStringSource marked(std::string("\x1b"
                                   "ab\x1b"
                                   "cd"),
                       {{0, a}, {4, b}});
  ASSERT_EQ(BuildCodesFromCharacters(&m_context, marked, m_codes, m_count, m_capacity, m_runs,
                                     m_runCount, m_runCapacity, &last),
            0);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(m_codes[0].flags, 0);
  EXPECT_EQ(m_codes[1].flags, CODEFLAG_HYPHEN_POINT);
  ASSERT_EQ(m_runCount, 2);
  // Run b starts at byte 4 of the text but at code 2, because the two 27 bytes before it make no
  // codes.
  EXPECT_EQ(m_runs[1].start, 2);
  EXPECT_EQ(m_runs[1].style, b);

  // A zero byte is no code: it would end the paragraph's codes early.
  CStringSource zero(std::string("a\0b", 3), {{0, a}});
  // The source returns 1 for a zero byte in the text and 0 at its end, so the builder must go by
  // the return value and not by the character.
  ASSERT_EQ(BuildCodesFromCharacters(&m_context, zero, m_codes, m_count, m_capacity, m_runs,
                                     m_runCount, m_runCapacity, &last),
            0);
  EXPECT_EQ(Types(), (std::vector<uint16_t>{'a', 'b'}));

  // Nothing at all still gives one run.
  CStringSource empty("", {{0, b}});
  ASSERT_EQ(BuildCodesFromCharacters(&m_context, empty, m_codes, m_count, m_capacity, m_runs,
                                     m_runCount, m_runCapacity, &last),
            0);
  EXPECT_EQ(m_count, 0);
  ASSERT_EQ(m_runCount, 1);
  EXPECT_EQ(m_runs[0].start, 0);
  // The style comes from the read that reported the end, the only one made here.
  EXPECT_EQ(m_runs[0].style, b);
}

TEST_F(EditCodeTest, CodesWriteBackAsTheirCharacters) {
  CTextRun* a = MakeRun(10000);
  CTextRun* b = MakeRun(20000);
  std::string text(250, 'x');
  text += "yz";
  CStringSource source(text, {{0, a}, {250, b}});
  uint8_t last = 0;
  ASSERT_EQ(BuildCodesFromCharacters(&m_context, source, m_codes, m_count, m_capacity, m_runs,
                                     m_runCount, m_runCapacity, &last),
            0);
  EXPECT_EQ(m_count, 252);
  // At least one place stays free behind the 252 codes.
  EXPECT_GE(m_capacity, 253);
  m_codes[250].type = uint16_t(kVariantTypeBit | 0xF800 | 'y');
  m_codes[251].type = 0x3082;
  CStringSink sink;
  ASSERT_EQ(WriteCodesAsCharacters(&m_context, m_codes, m_count, m_runs, sink), 0);
  // The variant 'y' is written as the plain character, and the code above 255 as two bytes, low
  // byte first: 0x3082 gives 82, then 30. The closing 18 lets a reader find the paragraph's end.
  EXPECT_EQ(sink.m_text, std::string(250, 'x') + "y\x82\x30\x12");
  EXPECT_EQ(sink.m_styles[249], a);
  EXPECT_EQ(sink.m_styles[250], b);
  // The closing 18 has no code of its own and takes the last run.
  EXPECT_EQ(sink.m_styles.back(), b);

  CStringSink failing;
  failing.m_failAt = 3;
  // The sink's own error code comes back unchanged, and writing stops with the three bytes already
  // stored.
  EXPECT_EQ(WriteCodesAsCharacters(&m_context, m_codes, m_count, m_runs, failing), -2);
  EXPECT_EQ(failing.m_text.size(), 3u);
}

}  // namespace
}  // namespace textengine
