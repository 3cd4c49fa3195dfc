// Import of text and Rich Text files: the first 10240 bytes become a page with one text
// symbol, or go in at the caret of the text being edited.
#include "ole/textimport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "buildpaths/testpaths.h"
#include "document/page.h"
#include "foundation/statecontext.h"
#include "graphics/interiorfill.h"
#include "ole/tests/pastefixture.h"
#include "ole/upcalls.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"
#include "textengine/textrun.h"
#include "translate/helperdll.h"

namespace ole {
namespace {

using fixtures::PasteTest;

class TextImportTest : public PasteTest {
 protected:
  // The one text symbol of the page's one layer, or null.
  const document::CSymbol* OnlyText(const document::CPage* page) {
    if (!page || page->LayerCount() != 1) return nullptr;
    const SymbolList& list = page->LayerAt(0)->Symbols();
    if (list.GetCount() != 1) return nullptr;
    return SymbolList::GetAt(list.GetHeadPosition());
  }
  const graphics::ColorSpec* TextColor(const document::CSymbol* s) {
    const text::CTextBlock* b = TextBlockOf(s);
    return b && b->Record().attribute1 ? b->Record().attribute1->GetForeColor() : nullptr;
  }

  translate::CTranslationSettings settings;
};

TEST_F(TextImportTest, AFileGivesThePageOfItsFirst10240Bytes) {
  std::string text(20000, 'x');
  text[3] = '\n';
  text[10240] = 'y';
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("LONG.TXT"), text));
  std::unique_ptr<document::CPage> page = ImportTextFile("C:\\LONG.TXT", 0, settings);
  const document::CSymbol* s = OnlyText(page.get());
  ASSERT_NE(s, nullptr);
  // The text's layer is shown and open for editing.
  EXPECT_TRUE(page->LayerAt(0)->Props().IsShown());
  EXPECT_FALSE(page->LayerAt(0)->Props().IsLocked());
  const std::string read = PlainText(s);
  // A line feed alone ends a paragraph; nothing from byte 10240 on comes in.
  EXPECT_EQ(read.substr(0, 5), "xxx\x12x");
  EXPECT_EQ(read.find('y'), std::string::npos);
  EXPECT_EQ(read.size(), 10240u);
  // The cut was told.
  EXPECT_EQ(fixtures::Asked().size(), 1u);
  // Empty and missing files give nothing.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("EMPTY.TXT"), ""));
  EXPECT_FALSE(ImportTextFile("C:\\EMPTY.TXT", 0, settings));
  EXPECT_FALSE(ImportRtfFile("C:\\NONE.RTF", 0, settings));
}

TEST_F(TextImportTest, WhileATextIsEditedTheTextGoesInAtItsCaret) {
  static std::string s_inserted;
  static int16_t s_rtf = -1;
  s_inserted.clear();
  OleUpcalls calls;
  calls.insertIntoEditedText = [](const char* text, size_t length, int16_t rtf) -> int16_t {
    s_inserted.assign(text, length);
    s_rtf = rtf;
    return 1;
  };
  CScopedOleUpcalls editing(calls);
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("A.RTF"), R"({\rtf1 ab})"));
  EXPECT_FALSE(ImportRtfFile("C:\\A.RTF", 0, settings));
  EXPECT_EQ(s_inserted, R"({\rtf1 ab})");
  EXPECT_EQ(s_rtf, 1);
}

TEST_F(TextImportTest, ImportedTextTakesTheFillColourUnlessThePageHasIt) {
  const graphics::ColorSpec black = graphics::MakeRgbColor(0, 0, 0);
  const graphics::ColorSpec red = graphics::MakeRgbColor(255, 0, 0);
  const graphics::CSolidFill blackFill(black);
  const graphics::CInvisibleFill none;
  foundation::CurrentFillContext().SetObjectClone(&blackFill, nullptr);
  // A black page: the text comes white.
  const graphics::CSolidFill pageFill(black);
  view.Page()->SetAttr3(&pageFill, 0);
  std::unique_ptr<document::CPage> page = BuildRtfPage(R"({\rtf1 dark})");
  const graphics::ColorSpec* colour = TextColor(OnlyText(page.get()));
  ASSERT_NE(colour, nullptr);
  EXPECT_TRUE(graphics::EqualColorSpecs(*colour, graphics::MakeRgbColor(255, 255, 255)));
  view.Page()->SetAttr3(nullptr, 0);
  // With no fill the line's colour.
  foundation::CurrentFillContext().SetObjectClone(&none, nullptr);
  const std::unique_ptr<graphics::CSolidLineFill> redLine =
      std::make_unique<graphics::CSolidLineFill>(red);
  foundation::CurrentLineContext().SetObjectClone(redLine.get(), nullptr);
  page = BuildTextPage("plain");
  colour = TextColor(OnlyText(page.get()));
  ASSERT_NE(colour, nullptr);
  EXPECT_TRUE(graphics::EqualColorSpecs(*colour, red));
  foundation::CurrentFillContext().ClearObject();
  foundation::CurrentLineContext().ClearObject();
  // Rich Text that does not read, and no active view, give no page.
  EXPECT_FALSE(BuildRtfPage(""));
  document::SetActiveView(nullptr);
  EXPECT_FALSE(BuildTextPage("x"));
}

// Rich Text another word processor wrote imports with its paragraphs and its bold run.
TEST_F(TextImportTest, RichTextWrittenByAnOfficeSuiteImportsWithItsParagraphsAndRuns) {
  if (!testkit::OnPath("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string dir = testkit::DriveC("OFFICE");
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(testkit::WriteHostFile(
      dir + "/letter.html", "<html><body><p><b>Bold</b> words</p><p>Second one</p></body></html>"));
  const std::string command = "cd " + dir + " && HOME=" + dir +
                              " soffice -env:UserInstallation=file://" + dir +
                              "/profile --headless --convert-to 'rtf:Rich Text Format' "
                              "letter.html >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::unique_ptr<document::CPage> page = ImportRtfFile("C:\\OFFICE\\LETTER.RTF", 0, settings);
  const document::CSymbol* s = OnlyText(page.get());
  const std::string text = PlainText(s);
  EXPECT_NE(text.find("Bold words\x12"
                      "Second one"),
            std::string::npos)
      << text;
  const text::CTextBlock* block = TextBlockOf(s);
  ASSERT_NE(block, nullptr);
  bool bold = false;
  const textengine::CTextRunList* runs = block->Record().runs.get();
  for (size_t i = 0; runs && i < runs->Count(); ++i)
    bold = bold || (runs->At(i) && runs->At(i)->m_font && runs->At(i)->m_font->weight >= 700);
  EXPECT_TRUE(bold);
}

// What Writer itself wrote: every character in, the spaces at the edges of its runs too, and
// its red line red.
TEST_F(TextImportTest, RichTextFromWriterKeepsTheSpacesBetweenItsRunsAndItsColours) {
  ASSERT_TRUE(testkit::WriteHostFile(
      testkit::DriveC("WRITER.RTF"),
      testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/text/writer.rtf")));
  std::unique_ptr<document::CPage> page = ImportRtfFile("C:\\WRITER.RTF", 0, settings);
  const document::CSymbol* s = OnlyText(page.get());
  EXPECT_EQ(PlainText(s), "Hello bold and italic text.\x12Red line two.\x12Gr\xfcn.\x12\x12");
}

}  // namespace
}  // namespace ole
