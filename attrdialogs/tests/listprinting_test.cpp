// A printed list: the page's lines less six rows a page, as many pages as the rows need, each
// page with its footer "Page n of N"; the printer's pages are what Ghostscript renders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "attrdialogs/symbollist.h"
#include "attrdialogs/symbollistdialog.h"
#include "foundation/format.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "printing/targetprinter.h"

namespace attrdialogs {
namespace {

TEST(ListPrinting, RowsAndPagesFollowThePagesLines) {
  struct Case {
    int pageHeight, lineHeight, rowsPerPage;
  };
  const Case rows[] = {{500, 10, 44}, {70, 10, 1}, {60, 10, 1}, {0, 10, 1}, {500, 0, 494}};
  for (const Case& c : rows)
    EXPECT_EQ(PrintedRowsPerPage(c.pageHeight, c.lineHeight), c.rowsPerPage) << c.pageHeight;
  struct Pages {
    size_t rows;
    int perPage, pages;
  };
  const Pages pages[] = {{100, 44, 3}, {88, 44, 2}, {89, 44, 3}, {1, 44, 1}, {0, 44, 1}, {5, 0, 5}};
  for (const Pages& c : pages) EXPECT_EQ(PrintedPageCount(c.rows, c.perPage), c.pages) << c.rows;
}

class ListPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(platform_ThisModule());
  }
  void TearDown() override {
    printing::GetTargetPrinter().SetTargetPrinter("", "", "");
    foundation::SetMessageModule(0);
  }
};

TEST_F(ListPrintingTest, EachPageEndsWithItsFooterAndAHundredRowsFillSeveralPages) {
  EXPECT_EQ(ListFooterText(1, 3), "Page 1 of 3");
  EXPECT_EQ(ListFooterText(3, 3), "Page 3 of 3");

  SymbolList list;
  WidenSymbolList(list, -1);
  for (int i = 0; i < 100; ++i) AddSymbolValue(list, "Item " + std::to_string(i));
  // Without a printer nothing is printed.
  EXPECT_EQ(PrintSymbolList(list), 0);
  ASSERT_EQ(printing::GetTargetPrinter().SetTargetPrinter("PostScript Printer", "PSCRIPT", "LPT1:"),
            1);
  const std::string spool = testkit::DriveC("SPOOL");
  std::filesystem::remove_all(spool);
  ASSERT_EQ(PrintSymbolList(list), 1);
  std::string printed, file;
  if (std::filesystem::exists(spool))
    for (const auto& entry : std::filesystem::directory_iterator(spool)) {
      printed += testkit::ReadHostFile(entry.path().string());
      file = entry.path().string();
    }
  // The trailer gives the count (the header says it comes at the end).
  const size_t at = printed.rfind("%%Pages: ");
  ASSERT_NE(at, std::string::npos);
  const int pages = std::atoi(printed.c_str() + at + 9);
  EXPECT_GT(pages, 1);
  size_t shown = 0;
  for (size_t p = printed.find("showpage"); p != std::string::npos;
       p = printed.find("showpage", p + 1))
    ++shown;
  EXPECT_EQ(shown, size_t(pages));
  // Ghostscript renders as many pages.
  const std::string out = testkit::Home() + "/listpage";
  std::string said;
  ASSERT_EQ(testkit::RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m",
                              "-r20", "-sOutputFile=" + out + "%d.png", file},
                             said),
            0)
      << said;
  for (int i = 1; i <= pages; ++i)
    EXPECT_TRUE(std::filesystem::exists(out + std::to_string(i) + ".png")) << i;
  EXPECT_FALSE(std::filesystem::exists(out + std::to_string(pages + 1) + ".png"));
}

}  // namespace
}  // namespace attrdialogs
