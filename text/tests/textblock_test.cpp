// Text blocks: the staging area, the plain and composed forms and the conversions between
// them, copies and reference slots.
#include "text/textblock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "platform/platform.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/styledtext.h"
#include "text/tests/textfixture.h"
#include "text/textdata.h"
#include "textengine/layoutobject.h"
#include "textengine/tests/formatfixture.h"
#include "textengine/textlayout.h"

namespace text {
namespace {

using foundation::SharedRef;
using streamtest::Le32;
using test::TextBlockTest;

// Copies the staged bytes out as unsigned values, with the count taken from StagingLength and not
// from a terminator. The copy compares directly with the tables of expected codes, and the later
// emptying of the block's buffer does not touch it.
std::vector<uint8_t> Staged(const CTextBlock& block) {
  const auto* p = reinterpret_cast<const uint8_t*>(block.StagingText());
  return std::vector<uint8_t>(p, p + block.StagingLength());
}

TEST_F(TextBlockTest, InsertedCharactersAreStagedAsEngineCodes) {
  struct Case {
    std::string text;
    std::vector<uint8_t> staged;
  };
  // The code for a line feed depends on what stands before it: after "\r" it gives 10, and in
  // "\n\n" the first gives 10 but the second 18, the code that "\r" gives in the first case. In
  // the third case 3 becomes 5, 8 becomes 6, 1 becomes a dot, and the tab stays 9.
  const Case cases[] = {
      {"a\r\nb", {'a', 18, 10, 'b'}},
      {"a\n\nb", {'a', 10, 18, 'b'}},
      // Control codes go through the typed-input mapping: 3 splits, 8 deletes back, others dot.
      {"x\3\x08\x01\ty", {'x', 5, 6, '.', 9, 'y'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SharedRef<CTextBlock> block = Composed("", kUnboundedFrameWidth, false);
    CTextBlock& own = *Own(block);
    // Empties the staging area first, so that the bytes and the single run checked below can only
    // come from the insertion that follows.
    ClearTextBuffers(own);
    EXPECT_EQ(InsertTextChars(c.text.c_str(), nullptr, nullptr, own), 0);
    EXPECT_EQ(Staged(own), c.staged);
    // Runs are counted by insertion, not by kind of character: one call stages one run, even when
    // its text mixes letters and control codes.
    EXPECT_EQ(own.StagedRunCount(), 1);
    // Terminating ends the staging: the buffer is gone afterwards, not merely of length zero, and
    // its runs are no longer counted.
    EXPECT_EQ(TerminateTextCodes(own), 0);
    EXPECT_EQ(own.StagingText(), nullptr);
    EXPECT_EQ(own.StagedRunCount(), 0);
  }
}

TEST_F(TextBlockTest, ALoneParagraphEndIsTerminatedAsASpace) {
  SharedRef<CTextBlock> block = Composed("", kUnboundedFrameWidth, false);
  CTextBlock& own = *Own(block);
  EXPECT_EQ(InsertTextChars("\r", nullptr, nullptr, own), 0);
  EXPECT_EQ(TerminateTextCodes(own), 0);
  // The lone "\r" ends up as one space in the text, whereas a paragraph end between words, as in
  // "one\rtwo" further down, ends up as code 18.
  EXPECT_EQ(TextOf(own), " ");
}

TEST_F(TextBlockTest, TheStagingTextGrowsInStepsOf256AndRefusesWhatItsFieldCannotHold) {
  SharedRef<CTextBlock> block = Composed("", kUnboundedFrameWidth, false);
  CTextBlock& own = *Own(block);
  const std::string hundreds(300, 'a');
  EXPECT_EQ(InsertTextChars(hundreds.c_str(), nullptr, nullptr, own), 0);
  // The first insertion gets a buffer of exactly its own length. Steps of 256 begin only when a
  // later insertion has to enlarge it.
  EXPECT_EQ(own.StagingCapacity(), 300);
  EXPECT_EQ(InsertTextChars("b", nullptr, nullptr, own), 0);
  // Growth goes to the next multiple of 256 above the new length: 300 + 1 = 301 lies between 256
  // and 512, so the capacity becomes 512.
  EXPECT_EQ(own.StagingCapacity(), 512);
  EXPECT_EQ(own.StagingLength(), 301);
  EXPECT_EQ(own.StagedRunCount(), 2);
  ClearTextBuffers(own);

  // 32000 bytes in a capacity of 32256: 600 more would need 32768 and are refused, 100 fit.
  const std::string most(31999, 'c');
  EXPECT_EQ(InsertTextChars(most.c_str(), nullptr, nullptr, own), 0);
  EXPECT_EQ(InsertTextChars("d", nullptr, nullptr, own), 0);
  EXPECT_EQ(own.StagingLength(), 32000);
  // The step is taken even when the length is itself a multiple: 31999 + 1 = 32000 is 125 * 256,
  // and the capacity still goes on to 126 * 256 = 32256.
  EXPECT_EQ(own.StagingCapacity(), 32256);
  const std::string more(600, 'e');
  // 32000 + 600 = 32600 lies above 127 * 256 = 32512, so the next step would be 32768, one more
  // than a signed 16-bit field can hold. The refusal comes before anything changes: the length
  // stays 32000 and no third run is added.
  EXPECT_EQ(InsertTextChars(more.c_str(), nullptr, nullptr, own), -3);
  EXPECT_EQ(own.StagingLength(), 32000);
  EXPECT_EQ(own.StagedRunCount(), 2);
  const std::string fits(100, 'f');
  // 32000 + 100 = 32100 is still within the capacity of 32256, so no growth is needed. It also
  // shows that the staging area remains usable after a refusal.
  EXPECT_EQ(InsertTextChars(fits.c_str(), nullptr, nullptr, own), 0);
  EXPECT_EQ(own.StagingLength(), 32100);
  EXPECT_EQ(own.StagedRunCount(), 3);
  ClearTextBuffers(own);

  // The first insertion is held to the same limit: its length is a 16-bit field too.
  const std::string tooLong(32512, 'g');
  // 32512 is 127 * 256, whose next step is 32768, so it is refused although the length alone would
  // fit in 16 bits. One byte less steps only to 32512 and is accepted. A refused first insertion
  // leaves no buffer behind.
  EXPECT_EQ(InsertTextChars(tooLong.c_str(), nullptr, nullptr, own), -3);
  EXPECT_EQ(own.StagingText(), nullptr);
  const std::string longest(32511, 'h');
  EXPECT_EQ(InsertTextChars(longest.c_str(), nullptr, nullptr, own), 0);
  EXPECT_EQ(own.StagingCapacity(), 32511);
}

TEST_F(TextBlockTest, PlainTextStagesNothing) {
  SharedRef<CTextBlock> block = Plain("Label");
  CTextBlock& own = *Own(block);
  // The call answers 0 for a plain block too, although nothing is staged and the record's text
  // stays as it was. A result of 0 therefore does not prove that characters were taken.
  EXPECT_EQ(InsertTextChars("more", nullptr, nullptr, own), 0);
  EXPECT_EQ(own.StagingText(), nullptr);
  EXPECT_EQ(TerminateTextCodes(own), 0);
  EXPECT_EQ(own.Record().text, "Label");
}

TEST_F(TextBlockTest, APlainBlockHasNoLayoutUntilItIsLaidOut) {
  SharedRef<CTextBlock> block = Plain("Hello world");
  EXPECT_EQ(block->Layout(), nullptr);
  EXPECT_FALSE(block->HasLayout());
  EXPECT_EQ(block->Record().plain, 1);
  CTextBlock& own = *Own(block);
  // The anchor has to be in the record before the block is laid out, because the frame made by the
  // layout takes its left and top from it, as the last two checks show.
  own.Record().anchor = geometry::PointL{1000, 2000};
  EXPECT_EQ(LayoutTextBlock(kDefaultJustification, kDefaultAlignment, own), 0);
  ASSERT_NE(block->Layout(), nullptr);
  EXPECT_TRUE(block->HasLayout());
  // Laying out turns the block from the plain into the composed form: the flag drops to 0 in the
  // same call that gives it a layout and a frame link.
  EXPECT_EQ(block->Record().plain, 0);
  EXPECT_EQ(TextOf(*block), "Hello world");
  geometry::BoundsL frame;
  GetFrameRect(&frame, *block->Record().frameLink);
  EXPECT_EQ(frame.left, 1000);
  EXPECT_EQ(frame.top, 2000);
}

TEST_F(TextBlockTest, PlainTextOfSeveralParagraphsBecomesParagraphs) {
  SharedRef<CTextBlock> block = Plain("one\rtwo");
  CTextBlock& own = *Own(block);
  ASSERT_TRUE(BuildTextLayout(own));
  // Each "\r" of the plain text is a single code 18 (\x12) in the layout, so one separator gives
  // two paragraphs.
  EXPECT_EQ(TextOf(own), "one\x12two");
  EXPECT_EQ(CountTextParagraphs(own.Layout(), own.Record()), 2);
}

TEST_F(TextBlockTest, ACopyIsIndependentAndAPrivateReferenceIsTheSameBlock) {
  SharedRef<CTextBlock> source = Composed("Original text");
  SharedRef<CTextBlock> copy(CopyTextBlock(*source));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), source.Get());
  EXPECT_NE(copy->Layout(), source->Layout());
  EXPECT_EQ(TextOf(*copy), "Original text");
  // The change is made through the copy's own layout and record. Were either shared with the
  // source, the source's text would change as well and the check two lines below would fail.
  ASSERT_TRUE(SetTextFromString(Own(copy)->Layout(), "Changed", Own(copy)->Record()));
  EXPECT_EQ(TextOf(*copy), "Changed");
  EXPECT_EQ(TextOf(*source), "Original text");
  // The copy holds the runs its text names, so it outlives its source.
  source.Release();
  EXPECT_EQ(TextOf(*copy), "Changed");

  SharedRef<document::CTextBlock> slot;
  NewTextBlockRef(Own(copy), slot);
  SharedRef<document::CTextBlock> other(slot);
  // Despite its name, the call makes no new block here: with two references held, it returns the
  // block already in the slot, and the slot and the other reference still point to the same one.
  EXPECT_EQ(UnshareTextBlockRef(slot), copy.Get());
  EXPECT_EQ(slot.Get(), other.Get());
  ReleaseTextBlockRef(other);
  ClearTextBlockRef(slot);
  EXPECT_EQ(slot.Get(), nullptr);
}

TEST_F(TextBlockTest, ASymbolCopyGetsACopyOfItsBlock) {
  SharedRef<CTextBlock> block = Plain("Held");
  document::CTextSymbol symbol;
  EXPECT_EQ(AttachTextBlock(Own(block), symbol), 1);
  EXPECT_EQ(block->Owner(), &symbol);
  // Attaching null answers 0 and leaves the block attached before in place: the symbol copied next
  // still yields the text "Held".
  EXPECT_EQ(AttachTextBlock(nullptr, symbol), 0);
  SharedRef<document::CSymbol> copy(symbol.Copy());
  ASSERT_TRUE(copy);
  const CTextBlock* copied = AsTextBlock(document::GetSymbolTextBlock(copy.Get()));
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, block.Get());
  EXPECT_EQ(copied->Record().text, "Held");
  // The copy's block is the copy's, so that it outlives the original.
  EXPECT_EQ(copied->Owner(), copy.Get());
}

TEST_F(TextBlockTest, CollapsingKeepsWhatThePlainFormCannotHold) {
  struct Case {
    const char* name;
    const char* text;
    int16_t justification;
    int16_t collapsed;
  };
  // The first case is the only one with a single line, no tab and the default justification. Each
  // of the others departs from it in one respect, so that a 0 can be traced to that one reason.
  const Case cases[] = {
      {"one line", "Short", kDefaultJustification, 1},
      {"two lines", "one\rtwo", kDefaultJustification, 0},
      {"a tab", "a\tb", kDefaultJustification, 0},
      {"centred", "Short", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    textengine::ParagraphRecord paragraph;
    paragraph.alignment = c.justification;
    SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
        c.text, &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, nullptr));
    ASSERT_TRUE(block);
    CTextBlock& own = *Own(block);
    // Makes sure that the text has a single run, so that a refusal to collapse comes from the
    // line, the tab or the justification and not from a mixture of runs.
    ASSERT_EQ(own.Record().runs->Count(), 1u);
    EXPECT_EQ(CollapseToPlainText(own), c.collapsed);
    if (c.collapsed) {
      EXPECT_EQ(own.Record().plain, 1);
      EXPECT_EQ(own.Layout(), nullptr);
      EXPECT_EQ(own.Record().text, c.text);
      EXPECT_EQ(own.Record().runs, nullptr);
      EXPECT_EQ(own.Record().frameLink, nullptr);
      // With the runs gone, the font has to live in the record itself. Its height is compared with
      // that of the font the block was made with, to show that the formatting survived the
      // collapse.
      ASSERT_NE(own.Record().font, nullptr);
      EXPECT_EQ(own.Record().font->height, m_font.height);
      EXPECT_EQ(GetTextJustification(own.Record()), kDefaultJustification);
      EXPECT_EQ(GetTextAlignment(own.Record()), kDefaultAlignment);
    } else {
      EXPECT_EQ(own.Record().plain, 0);
      EXPECT_NE(own.Layout(), nullptr);
      EXPECT_EQ(GetTextJustification(own.Record()), c.justification);
      // A refused block keeps its text in layout form, where the "\r" of "one\rtwo" reads as \x12,
      // while the tab and the plain letters read as they were given. The comparison goes through
      // std::string because two char pointers would compare by address.
      EXPECT_EQ(TextOf(own), std::string(c.text) == "one\rtwo" ? "one\x12two" : c.text);
    }
  }
}

TEST_F(TextBlockTest, TextInAShapeIsNoCandidateForThePlainForm) {
  const SharedRef<document::CShape> shape(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 20000, 10000}, 0));
  textengine::ParagraphRecord paragraph;
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "In a shape", &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
  ASSERT_TRUE(block);
  // The result is 1 although the block stays composed. Unlike in the cases above, 1 does not mean
  // here that the text became plain, so the form has to be read from the record's plain flag.
  EXPECT_EQ(CollapseToPlainText(*Own(block)), 1);
  EXPECT_EQ(block->Record().plain, 0);
  EXPECT_TRUE(block->IsFlowed());
}

TEST_F(TextBlockTest, OnlyTextInAShapeOrInAFrameOfASetWidthHasAWidthToJustifyTo) {
  const SharedRef<document::CShape> shape(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 20000, 10000}, 0));
  textengine::ParagraphRecord paragraph;
  SharedRef<CTextBlock> flowed(foundation::TryNewShared<CTextBlock>(
      "In a shape", &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
  ASSERT_TRUE(flowed);
  EXPECT_TRUE(flowed->HasBoundedWidth());
  SharedRef<CTextBlock> framed = Composed("Framed");
  EXPECT_EQ(framed->Record().frameWidth, kUnboundedFrameWidth);
  EXPECT_FALSE(framed->HasBoundedWidth());
  // Only the record's field is changed and nothing is laid out again, so the new answer follows
  // directly from frameWidth no longer being kUnboundedFrameWidth.
  Own(framed)->Record().frameWidth = 20000;
  EXPECT_TRUE(framed->HasBoundedWidth());
  EXPECT_FALSE(Plain("x")->HasBoundedWidth());
}

TEST_F(TextBlockTest, CompositionCanBeDeferredAndResumed) {
  SharedRef<CTextBlock> plain = Plain("x");
  // Plain text has no layout whose composition could be held back, so both calls answer 0.
  EXPECT_EQ(DeferBlockComposition(*Own(plain)), 0);
  EXPECT_EQ(ResumeBlockComposition(*Own(plain)), 0);
  SharedRef<CTextBlock> block = Composed("Deferred");
  CTextBlock& own = *Own(block);
  EXPECT_EQ(DeferBlockComposition(own), 1);
  ASSERT_TRUE(SetTextFromString(own.Layout(), "Now longer text", own.Record()));
  // The results follow two conventions: deferring and resuming answer 1 when done, while
  // recomposing answers 0 for success. The text is replaced between the two calls, and the block
  // must hold the new text once composition is resumed.
  EXPECT_EQ(ResumeBlockComposition(own), 1);
  EXPECT_EQ(RecomposeTextBlock(own), 0);
  EXPECT_EQ(TextOf(own), "Now longer text");
}

TEST_F(TextBlockTest, ATextReadBackIsMadeAgainWithItsFrameRunsAndLines) {
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word ";
  SharedRef<CTextBlock> block = Composed(words.c_str(), 20000);
  ASSERT_TRUE(block);
  Own(block)->Record().anchor = geometry::PointL{300, 400};
  // Justification 0 is not the default, so finding it again after reading shows that it was stored
  // and not just filled in. The call comes after the anchor is set, so that the frame compared at
  // the end is built from that anchor.
  ASSERT_EQ(LayoutTextBlock(0, 1, *Own(block)), 0);
  // The line count is taken from the original's frame before writing, as a measure of the
  // wrapping: 30 words of 5 characters must break into more than two lines at width 20000, and
  // into the same number after reading.
  const int32_t lines = textengine::GetTextLineCount(
      block->Layout(), block->Record().frameLink->descriptor->frame, false);
  ASSERT_GT(lines, 2);
  const std::string bytes = textengine::test::Written(
      [&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *block)); });
  SharedRef<document::CTextBlock> read;
  ASSERT_TRUE(textengine::test::ReadBody(
      bytes, [&](stream::CDrawingStream& s) { return ReadTextData(s, read); }));
  auto* back = const_cast<CTextBlock*>(AsTextBlock(read.Get()));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->Stored(), nullptr);
  // Between reading and TakeStoredText the block holds only its records: HasLayout already answers
  // true while Layout is still null. Code that needs the layout itself must have the stored text
  // taken first.
  EXPECT_TRUE(back->HasLayout());
  EXPECT_EQ(back->Layout(), nullptr);
  ASSERT_TRUE(back->TakeStoredText());
  EXPECT_EQ(back->Stored(), nullptr);
  EXPECT_EQ(TextOf(*back), words);
  EXPECT_EQ(back->Record().frameWidth, 20000);
  EXPECT_EQ(back->Record().anchor.x, 300);
  EXPECT_EQ(GetTextJustification(back->Record()), 0);
  EXPECT_EQ(GetTextAlignment(back->Record()), 1);
  EXPECT_EQ(textengine::GetTextLineCount(back->Layout(),
                                         back->Record().frameLink->descriptor->frame, false),
            lines);
  geometry::BoundsL a, b;
  GetFrameRect(&a, *block->Record().frameLink);
  GetFrameRect(&b, *back->Record().frameLink);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.right, b.right);
  EXPECT_EQ(a.bottom, b.bottom);
  // What the engine made writes the records it was made from (the image may differ in the
  // marks of the paragraphs composed since), and is made again from them the same way.
  const std::string again = textengine::test::Written(
      [&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *back)); });
  // Finds where the engine's image begins by its token, in the little-endian form the stream uses.
  // Only the bytes before it are compared, since those hold the records and the image may differ.
  const size_t image = bytes.find(Le32(RECORD_COMPOSED_TEXT));
  ASSERT_NE(image, std::string::npos);
  EXPECT_EQ(again.substr(0, image), bytes.substr(0, image));
  SharedRef<document::CTextBlock> second;
  ASSERT_TRUE(textengine::test::ReadBody(
      again, [&](stream::CDrawingStream& s) { return ReadTextData(s, second); }));
  auto* remade = const_cast<CTextBlock*>(AsTextBlock(second.Get()));
  ASSERT_TRUE(remade && remade->TakeStoredText());
  // This time the whole output is compared, image included: both texts were made from stored
  // records, so writing must have settled and a further round must not change a byte.
  EXPECT_EQ(textengine::test::Written(
                [&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *remade)); }),
            again);
}

// An object in a run stands in the text only when it is a picture (a symbol of type 5):
// any other object read with a run is dropped when the text is made.
TEST_F(TextBlockTest, ARunsObjectThatIsNoPictureIsDropped) {
  SharedRef<CTextBlock> block = Composed("a picture here");
  ASSERT_TRUE(block);
  const std::string bytes = textengine::test::Written(
      [&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *block)); });
  SharedRef<document::CTextBlock> read;
  ASSERT_TRUE(textengine::test::ReadBody(
      bytes, [&](stream::CDrawingStream& s) { return ReadTextData(s, read); }));
  ASSERT_TRUE(AsTextBlock(read.Get()) && AsTextBlock(read.Get())->Stored());
  const struct {
    const char* what;
    document::CSymbol* object;
    bool kept;
  } cases[] = {
      {"picture", new document::CMetafileSymbol(), true},
      {"text", new CStoredTextSymbol(foundation::TryNewShared<CStoredTextBlock>()), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SharedRef<document::CSymbol> object(c.object);
    // Checks the table itself: an object is expected to stay exactly when its type is
    // SYMTYPE_METAFILE.
    ASSERT_EQ(object->Type() == document::SYMTYPE_METAFILE, c.kept);
    // Each case works on its own copy of the stored records, so that the object put into the first
    // run does not stay in the records that the next case starts from.
    SharedRef<CStoredTextBlock> records(new CStoredTextBlock(*AsTextBlock(read.Get())->Stored()));
    ASSERT_FALSE(records->runs.empty());
    records.Mutable()->runs[0].object = object;
    // Through the stream, the run's object is read with the run.
    const std::string withObject = textengine::test::Written(
        [&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *records)); });
    SharedRef<document::CTextBlock> back;
    ASSERT_TRUE(textengine::test::ReadBody(
        withObject, [&](stream::CDrawingStream& s) { return ReadTextData(s, back); }));
    auto* made = const_cast<CTextBlock*>(AsTextBlock(back.Get()));
    ASSERT_TRUE(made && made->Stored());
    ASSERT_FALSE(made->Stored()->runs.empty());
    ASSERT_TRUE(made->Stored()->runs[0].object);
    // Reading keeps the object whatever its type. It is dropped only in TakeStoredText below, when
    // the records are turned into real runs.
    EXPECT_EQ(made->Stored()->runs[0].object->Type(), object->Type());
    ASSERT_TRUE(made->TakeStoredText());
    ASSERT_TRUE(made->Record().runs && made->Record().runs->Count() > 0);
    // The run itself stays in either case and only its symbol is missing, so the characters of the
    // text are unchanged.
    EXPECT_EQ(made->Record().runs->At(0)->m_symbol.Get() != nullptr, c.kept);
    EXPECT_EQ(TextOf(*made), "a picture here");
  }
}

TEST_F(TextBlockTest, ATextWhoseRecordsCannotBeMadeShowsAMarkAndKeepsThem) {
  // Two runs under one identifier: the engine's image could name either.
  auto* stored = foundation::TryNewShared<CStoredTextBlock>();
  // This reference keeps the records alive for the whole test, so that the pointer comparisons
  // further down have a valid object to compare with.
  SharedRef<CStoredTextBlock> hold(stored);
  stored->composed = true;
  TextRunEntry run;
  run.identity = 5;
  stored->runs.push_back(run);
  stored->runs.push_back(run);
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>());
  CTextBlock& own = *Own(block);
  own.KeepStoredText(*stored);
  EXPECT_FALSE(own.TakeStoredText());
  EXPECT_EQ(own.Record().plain, 1);
  EXPECT_EQ(own.Record().text, "???");
  EXPECT_EQ(own.Record().anchor.x, 0);
  EXPECT_EQ(own.Layout(), nullptr);
  // Drawn or measured again, the text keeps its mark without being made again: no work, not
  // one allocation, however costly the making was.
  const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
  EXPECT_FALSE(own.TakeStoredText());
  EXPECT_EQ(platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC), before);
  EXPECT_EQ(own.Record().text, "???");
  // A copy keeps the mark as well; records kept anew are made again.
  SharedRef<CTextBlock> copy(CopyTextBlock(own));
  ASSERT_TRUE(copy);
  EXPECT_FALSE(Own(copy)->TakeStoredText());
  // The copy holds the very same records object, not a duplicate of it, and still remembers that
  // making the text from them failed.
  EXPECT_EQ(copy->Stored(), stored);
  const uint32_t again = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
  // Keeping records clears the remembered failure even when they are the same ones. The next take
  // therefore tries again, which shows in the rising count of allocations, and fails as before.
  own.KeepStoredText(*stored);
  EXPECT_FALSE(own.TakeStoredText());
  EXPECT_GT(platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC), again);
  // Saved, the text is still the one read.
  EXPECT_EQ(own.Stored(), stored);
  // (Past the reference value, which tells how many hold each.)
  EXPECT_EQ(textengine::test::Written([&](stream::CDrawingStream& s) {
              EXPECT_TRUE(WriteTextData(s, *block));
            }).substr(8),
            textengine::test::Written([&](stream::CDrawingStream& s) {
              EXPECT_TRUE(WriteTextData(s, *stored));
            }).substr(8));
}

TEST_F(TextBlockTest, EveryFailedAllocationLeavesATextWholeOrNotMade) {
  // The conversions and copies of a text, which report whether they made a whole text.
  const auto run = [&]() {
    SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
        "Some words\rand more", &m_font, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    if (!block || !BuildTextLayout(*Own(block))) return false;
    SharedRef<CTextBlock> copy(CopyTextBlock(*block));
    // The expected literal is split after \x12 because a hex escape takes in every hex digit that
    // follows: joined up, the "a" of "and" would become part of the number. In "one\x12two" no
    // split is needed, as "t" is no hex digit.
    return copy &&
           TextOf(*copy) ==
               "Some words\x12"
               "and more" &&
           SetTextFromString(Own(copy)->Layout(), "Other", Own(copy)->Record()) &&
           TextOf(*copy) == "Other" && CollapseToPlainText(*Own(copy)) == 1 &&
           copy->Record().plain == 1 && copy->Record().text == "Other";
  };
  const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
  ASSERT_TRUE(run());
  // The allocations of one undisturbed run set the range of the loop below, so that it reaches
  // every one of them even when the code under test comes to allocate more or less often.
  const uint32_t points = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - before;
  // A lower bound on the count keeps the loop from passing with nothing tested, should the counter
  // stand still or the run end early.
  ASSERT_GT(points, 100u);
  // Each allocation fails once in turn: the text is then whole, or none was made, and nothing
  // is left behind (the sanitizer sees leaks and stray frees).
  for (uint32_t n = 1; n <= points; ++n) {
    SCOPED_TRACE(n);
    platform::FailNth(platform::FAULT_POOL_ALLOC, int(n));
    (void)run();
    // Disarms the fault after each round, so that one that was not reached cannot strike in the
    // next round or in the final run.
    platform::ClearFaults();
  }
  // A last run without faults must succeed again, which shows that no failed round left lasting
  // state behind.
  EXPECT_TRUE(run());
}

TEST_F(TextBlockTest, ATextReadBackIsMadeAgainOrMarkedWhateverAllocationFails) {
  SharedRef<CTextBlock> block = Composed("Read\rback");
  const std::string bytes = textengine::test::Written(
      [&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *block)); });
  // Takes the records of the text read back, with the n-th allocation failing (0: none).
  const auto take = [&](uint32_t n, uint32_t* points) {
    // Every call reads a new block from the bytes, since a block whose making failed remembers it
    // and would not try again. Reading comes before the fault is armed, so n counts only the
    // allocations of TakeStoredText.
    SharedRef<document::CTextBlock> read;
    ASSERT_TRUE(textengine::test::ReadBody(
        bytes, [&](stream::CDrawingStream& s) { return ReadTextData(s, read); }));
    auto* back = const_cast<CTextBlock*>(AsTextBlock(read.Get()));
    ASSERT_NE(back, nullptr);
    const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
    if (n) platform::FailNth(platform::FAULT_POOL_ALLOC, int(n));
    const bool taken = back->TakeStoredText();
    // The faults are cleared before the checks below, so that allocations made by the checks
    // themselves cannot fail.
    platform::ClearFaults();
    if (points) *points = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - before;
    if (taken) {
      EXPECT_EQ(back->Stored(), nullptr);
      // Split after \x12 for the same reason as above: "b", "a" and "c" are all hex digits and
      // would be read into the escape.
      EXPECT_EQ(TextOf(*back),
                "Read\x12"
                "back");
    } else {
      // Not made: the mark shows, and the records stay to be saved as they were.
      EXPECT_EQ(back->Record().text, "???");
      EXPECT_EQ(back->Layout(), nullptr);
      EXPECT_NE(back->Stored(), nullptr);
    }
  };
  uint32_t points = 0;
  take(0, &points);
  ASSERT_GT(points, 20u);
  for (uint32_t n = 1; n <= points; ++n) {
    SCOPED_TRACE(n);
    take(n, nullptr);
  }
}

}  // namespace
}  // namespace text
