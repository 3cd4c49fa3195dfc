// The spelling part inside a drawing file: written in its LIST "didc", read back through the
// part factory under (1, 16).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "document/drawing.h"
#include "document/symbolstream.h"
#include "foundation/taskregistry.h"
#include "nativefile/drawingfile.h"
#include "spelling/userdictionary.h"
#include "spelling/wordlistsession.h"
#include "stream/drawingstream.h"
#include "win/windows.h"

namespace spelling {
namespace {

using document::CDrawing;
using stream::BLOCKMETHOD_LZW11;
using stream::BLOCKMETHOD_STORED;

class SpellingPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
  }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// The drawing as a memory file's bytes.
std::string Written(const CDrawing& drawing, uint16_t method) {
  HGLOBAL block = 0;
  EXPECT_TRUE(nativefile::WriteDrawingFile(
      drawing, 0, nullptr, uint32_t{method} << 16 | stream::STREAMFLAG_MEMORY_ARG, &block));
  if (!block) return {};
  const char* p = static_cast<const char*>(GlobalLock(block));
  uint32_t size;
  std::memcpy(&size, p + 4, 4);
  std::string bytes(p, size + 8);
  GlobalUnlock(block);
  GlobalFree(block);
  return bytes;
}

// The file from the parts' lists on (reading gives the drawing its format version property).
std::string Lists(const std::string& bytes) {
  const size_t at = bytes.find("LIST");
  return at == std::string::npos ? std::string() : bytes.substr(at);
}

std::unique_ptr<CDrawing> ReadBack(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  auto drawing = std::make_unique<CDrawing>();
  EXPECT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing, block));
  GlobalFree(block);
  return drawing;
}

// A drawing whose spelling part holds count words, or as many as its list takes (count -1).
std::unique_ptr<CDrawing> DrawingWithWords(int count, int* added = nullptr) {
  auto drawing = std::make_unique<CDrawing>();
  std::unique_ptr<CSpellChecker> checker = CreateSpellCheckerPart();
  int n = 0;
  for (; count < 0 || n < count; ++n) {
    const std::string word = "word" + std::to_string(1000 + n);
    if (!checker->AddWord(word.c_str(), WordAttributes{})) break;
  }
  if (count >= 0) {
    EXPECT_EQ(n, count);
  }
  if (added) *added = n;
  EXPECT_TRUE(drawing->AppendPart(std::move(checker)));
  return drawing;
}

const CSpellChecker* SpellingPartOf(const CDrawing& drawing) {
  return drawing.Parts().empty() ? nullptr
                                 : dynamic_cast<const CSpellChecker*>(drawing.Parts()[0].get());
}

int16_t WordCount(const CSpellChecker& checker) {
  return const_cast<CSpellChecker&>(checker).GetWordListRequest()->store->wordCount;
}

TEST_F(SpellingPartTest, TheWordListRoundTripsThroughTheDrawingFile) {
  RegisterSpellingPart();
  // Many short words compress to fewer bytes than their headers take unpacked: the count is
  // not cut to the chunk's coded size.
  for (uint16_t method : {BLOCKMETHOD_LZW11, BLOCKMETHOD_STORED}) {
    SCOPED_TRACE(method);
    int added = 0;
    const std::unique_ptr<CDrawing> drawing = DrawingWithWords(-1, &added);
    EXPECT_GT(added, 80);
    const std::string bytes = Written(*drawing, method);
    EXPECT_NE(bytes.find("didcdict"), std::string::npos);
    const std::unique_ptr<CDrawing> back = ReadBack(bytes);
    const CSpellChecker* part = SpellingPartOf(*back);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Kind(), document::PARTKIND_SPELLING);
    EXPECT_EQ(WordCount(*part), added);
    EXPECT_EQ(Lists(Written(*back, method)), Lists(bytes));
  }
}

TEST_F(SpellingPartTest, WithoutTheFactoryThePartStaysRawAndIntact) {
  const std::string bytes = Written(*DrawingWithWords(3), BLOCKMETHOD_LZW11);
  const std::unique_ptr<CDrawing> back = ReadBack(bytes);
  ASSERT_EQ(back->Parts().size(), 1u);
  EXPECT_EQ(SpellingPartOf(*back), nullptr);
  EXPECT_EQ(Lists(Written(*back, BLOCKMETHOD_LZW11)), Lists(bytes));
}

TEST_F(SpellingPartTest, TheProgramsHandlersReadWordListsAndTextSymbols) {
  RegisterProgramFileHandlers();
  EXPECT_NE(foundation::LookupTaskHandler(document::kDimensionTextFactoryKey), nullptr);
  EXPECT_NE(foundation::LookupTaskHandler(nativefile::PartFactoryKey(document::PARTKIND_PAGELIST)),
            nullptr);
  const std::string bytes = Written(*DrawingWithWords(4), BLOCKMETHOD_LZW11);
  const std::unique_ptr<CDrawing> back = ReadBack(bytes);
  const CSpellChecker* part = SpellingPartOf(*back);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(WordCount(*part), 4);
}

TEST_F(SpellingPartTest, ACloneKeepsTheWords) {
  const std::unique_ptr<CDrawing> drawing = DrawingWithWords(5);
  std::unique_ptr<document::CDocumentPart> copy = drawing->Parts()[0]->Clone();
  const auto* checker = dynamic_cast<const CSpellChecker*>(copy.get());
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(WordCount(*checker), 5);
}

}  // namespace
}  // namespace spelling
