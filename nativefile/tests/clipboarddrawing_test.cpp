// Symbols through the clipboard form: the symbol list chunk "drwl" of a memory drawing,
// older-format drawings from older programs, and blocks that are neither.
#include "nativefile/clipboarddrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/symbol.h"
#include "graphics/tests/enginesession.h"
#include "nativefile/tests/filefixture.h"
#include "nativefile/tests/oldfixtures.h"

namespace nativefile {
namespace {

using document::SharedList;
using streamtest::Le32;
using SymbolList = SharedList<document::CSymbol>;

// Each entry is one code, with the severity in the high word and the kind in the low one.
std::vector<uint32_t> g_errors;
void RecordError(uint16_t severity, uint16_t kind) {
  g_errors.push_back(stream::MakeStreamError(severity, kind));
}

// The target list starts with one rectangle at x 0, so a test can tell appended symbols from a
// replaced list: new ones begin at index 1.
class ClipboardDrawing : public filetest::DrawingFileTest {
 protected:
  void SetUp() override {
    filetest::DrawingFileTest::SetUp();
    foundation::RegisterHandlerAs<stream::StreamErrorHandler>(stream::kStreamErrorKey,
                                                              &RecordError);
    g_errors.clear();
    ASSERT_NE(m_list.InsertSharedInList(nullptr, Rect(0)), nullptr);
  }
  static document::CSymbol* Rect(int32_t x) {
    return new document::CGroupSymbol(new document::CRectShape({x, 0, x + 100, 50}));
  }
  static geometry::BoundsL BoundsAt(const SymbolList& list, uint32_t i) {
    const auto* shape = static_cast<const document::CRectShape*>(
        document::GetShapeOfShapeSymbol(SymbolList::GetAt(list.FindIndex(i))));
    // A symbol without a shape gives default bounds, so nothing is read through a null pointer.
    return shape ? shape->Rect() : geometry::BoundsL{};
  }

  graphics::test::CEngineSession m_engine;
  SymbolList m_list;
};

// Left edges of 1000 and 2000 mark the two copied symbols, while index 0 remains the fixture's
// own, so both the order and the place of the new symbols are checked.
TEST_F(ClipboardDrawing, SymbolsWrittenAreAppendedInTheirOrder) {
  SymbolList copied;
  ASSERT_NE(copied.InsertSharedInList(nullptr, Rect(1000)), nullptr);
  ASSERT_NE(copied.InsertSharedInList(nullptr, Rect(2000)), nullptr);
  HGLOBAL block = WriteClipboardDrawing(copied);
  ASSERT_NE(block, HGLOBAL(0));
  const std::string bytes = streamtest::BytesOf(block);
  EXPECT_NE(bytes.find("drwl"), std::string::npos);
  EXPECT_EQ(ReadClipboardDrawing(block, m_list), 1);
  // Reading does not free the block; it stays with the test, which lets it go.
  GlobalFree(block);
  ASSERT_EQ(m_list.GetCount(), 3u);
  EXPECT_EQ(BoundsAt(m_list, 1).left, 1000);
  EXPECT_EQ(BoundsAt(m_list, 2).left, 2000);
  EXPECT_TRUE(g_errors.empty());
}

// Two element records and the rectangle already in the list make three.
TEST_F(ClipboardDrawing, AnOlderDrawingGivesTheSymbolsOfItsLayers) {
  test::COldDrawingBytes d(2);
  d.Record(7, test::Pack(test::Element(10, 100, 100, 300, 200)));
  d.Record(7, test::Pack(test::Element(3, 400, 100, 500, 200)));
  HGLOBAL block = d.End().Block();
  EXPECT_EQ(ReadClipboardDrawing(block, m_list), 1);
  GlobalFree(block);
  EXPECT_EQ(m_list.GetCount(), 3u);
}

// Each block has to fail in the same way: answer 0, leave the list at one symbol and report an
// error. The cases reach different points of refusal, from a block with no bytes to one with the
// right chunk whose symbol list breaks off.
TEST_F(ClipboardDrawing, BlocksThatAreNeitherFormAreRefusedAndChangeNothing) {
  const std::string stream =
      streamtest::Form(stream::FORMAT_VERSION_41, streamtest::Chunk("xxxx", ""));
  const std::string noList =
      streamtest::Form(stream::FORMAT_VERSION_41,
                       streamtest::Chunk("drwl", streamtest::StoredBlocks(Le32(0x80000020))));
  const std::string cut = streamtest::Form(
      stream::FORMAT_VERSION_41,
      streamtest::Chunk("drwl", streamtest::StoredBlocks(Le32(0x80000046) + Le32(0xC0000050))));
  // The older form's signature at bytes 9 to 11, but of a version-1 drawing; and a block too
  // short to hold those bytes.
  std::string versionOne(12, '\0');
  versionOne[9] = 1;
  versionOne[10] = char(255);
  versionOne[11] = 1;
  // Nine zeros and two more bytes make 11, so byte 11 lies just past the end.
  const std::string shortBlock = std::string(9, '\0') + "\x01\xFF";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short", shortBlock},
      {"version 1", versionOne},
      {"text", "Hello, clipboard! This is no drawing."},
      {"no symbol chunk", stream},
      {"no symbol list", noList},
      {"cut short", cut},
  };
  for (const auto& c : cases) {
    // Each case has to raise its own error and not pass on that of the case before.
    g_errors.clear();
    HGLOBAL block = streamtest::BlockOf(c.bytes);
    EXPECT_EQ(ReadClipboardDrawing(block, m_list), 0) << c.what;
    GlobalFree(block);
    EXPECT_EQ(m_list.GetCount(), 1u) << c.what;
    ASSERT_FALSE(g_errors.empty()) << c.what;
    // Only the last report has to be an error; a milder one may come before it.
    EXPECT_EQ(g_errors.back() >> 16, stream::STREAMSEV_ERROR) << c.what;
  }
  // A null handle is refused as well; what is reported for it is not checked.
  EXPECT_EQ(ReadClipboardDrawing(0, m_list), 0);
  EXPECT_EQ(m_list.GetCount(), 1u);
}

}  // namespace
}  // namespace nativefile
