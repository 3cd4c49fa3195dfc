// The symbol list's three forms, byte for byte, with the values other drawings hold; the file
// written beside its target; the clipboard's three delayed formats; and an office suite reading
// the DIF and SYLK files back cell for cell.
#include "attrdialogs/symbollist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "attrdialogs/symbollistclipboard.h"
#include "foundation/format.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"
#include "win/user.h"

namespace attrdialogs {
namespace {

class SymbolListTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::SetMessageModule(platform_ThisModule()); }
  void TearDown() override { foundation::SetMessageModule(0); }

  // A list of values counted one symbol at a time, the width reset first.
  static SymbolList ListOf(const std::vector<std::pair<std::string, int>>& values) {
    SymbolList list;
    WidenSymbolList(list, -1);
    for (const auto& [value, count] : values)
      for (int i = 0; i < count; ++i) AddSymbolValue(list, value);
    return list;
  }
  static std::string Text(SymbolList list) {
    std::string out;
    WriteSymbolListText(out, list);
    return out;
  }
  static std::string Dif(SymbolList list) {
    std::string out;
    WriteSymbolListDif(out, list);
    return out;
  }
  static std::string Sylk(SymbolList list) {
    std::string out;
    WriteSymbolListSylk(out, list);
    return out;
  }
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

TEST_F(SymbolListTest, BoltAndNutWriteTheThreeFormsByteForByte) {
  const SymbolList list = ListOf({{"Bolt", 3}, {"Nut", 12}});
  EXPECT_EQ(list.width, 21);
  EXPECT_EQ(GetValueQuantity(list, "Nut"), 12u);
  EXPECT_EQ(GetValueQuantity(list, "Washer"), 0u);

  const std::string text = Text(list);
  EXPECT_EQ(text, Lines({"     Symbol List", "", "Value        Quantity", "Bolt                3",
                         "Nut                12"}) +
                      std::string(1, '\0'));
  EXPECT_EQ(text.size(), 90u);

  const std::string dif = Dif(list);
  EXPECT_EQ(dif, Lines({"TABLE",    "0,1",  "\"Symbol List\"",
                        "VECTORS",  "0,2",  "\"\"",
                        "TUPLES",   "0,2",  "\"\"",
                        "LABEL",    "1,0",  "\"Value\"",
                        "LABEL",    "2,0",  "\"Quantity\"",
                        "DATA",     "0,0",  "\"\"",
                        "-1,0",     "BOT",  "1,0",
                        "\"Bolt\"", "0,3",  "V",
                        "-1,0",     "BOT",  "1,0",
                        "\"Nut\"",  "0,12", "V",
                        "-1,0",     "EOD"}));
  EXPECT_EQ(dif.size(), 197u);

  const std::string sylk = Sylk(list);
  EXPECT_EQ(sylk,
            Lines({"ID;Ornivex Inkstra", "B;X2;Y3", "C;Y1;X1;K\"Value\"", "C;X2;K\"Quantity\"",
                   "C;Y2;X1;K\"Bolt\"", "C;X2;K3", "C;Y3;X1;K\"Nut\"", "C;X2;K12", "E"}));
  EXPECT_EQ(sylk.size(), 120u);

  // Each writer appends.
  std::string both = "x";
  SymbolList copy = list;
  WriteSymbolListSylk(both, copy);
  EXPECT_EQ(both, "x" + sylk);
}

TEST_F(SymbolListTest, AnEmptyListWritesItsHeadingsOnly) {
  const SymbolList list = ListOf({});
  const std::string text = Text(list);
  EXPECT_EQ(text.size(), 44u);
  EXPECT_EQ(text, Lines({"     Symbol List", "", "Value        Quantity"}) + std::string(1, '\0'));
  EXPECT_NE(Dif(list).find("TUPLES\r\n0,0\r\n"), std::string::npos);
  EXPECT_NE(Dif(list).find("DATA\r\n0,0\r\n\"\"\r\n-1,0\r\nEOD\r\n"), std::string::npos);
  EXPECT_EQ(Sylk(list), Lines({"ID;Ornivex Inkstra", "B;X2;Y1", "C;Y1;X1;K\"Value\"",
                               "C;X2;K\"Quantity\"", "E"}));
}

TEST_F(SymbolListTest, WidthSeparatorsAndLongValuesLineUp) {
  // The longest value decides the width and gets exactly 8 separators.
  SymbolList list = ListOf({{"Stainless hex bolt", 2}, {"Nut", 10}});
  EXPECT_EQ(list.width, 18 + 1 + 8);
  EXPECT_EQ(SymbolListRow(list, "Stainless hex bolt"), "Stainless hex bolt        2");
  // Ten takes a digit more and a separator less.
  EXPECT_EQ(SymbolListRow(list, "Nut").size(), size_t(list.width));
  // A separator of several characters repeats as often as a blank would.
  list.titles.separator = "-=";
  EXPECT_EQ(
      SymbolListRow(list, "Nut"), "Nut" + std::string() + [] {
        std::string s;
        for (int i = 0; i < 27 - 3 - 2; ++i) s += "-=";
        return s;
      }() + "10");
  // A reset width follows the titles; a smaller width never narrows it.
  list.titles.mainTitle = std::string(40, 'T');
  WidenSymbolList(list, -1);
  EXPECT_EQ(list.width, 40);
  WidenSymbolList(list, 12);
  EXPECT_EQ(list.width, 40);
}

TEST_F(SymbolListTest, OutsideTextStaysInItsCellInEveryForm) {
  // A value that would end a SYLK field and record and add a formula, and one that would end
  // a DIF string.
  SymbolList list = ListOf({{"a;b\r\nC;X1;EDELETE()\r\n", 1}, {"say \"hi\"", 2}});
  list.titles.valueTitle = "V;\x01";
  list.titles.separator = "\n";

  const std::string sylk = Sylk(list);
  EXPECT_NE(sylk.find("C;Y2;X1;K\"a;;b  C;;X1;;EDELETE()  \"\r\n"), std::string::npos) << sylk;
  EXPECT_NE(sylk.find("C;Y1;X1;K\"V;; \"\r\n"), std::string::npos);
  EXPECT_NE(sylk.find("C;Y3;X1;K\"say \"hi\"\"\r\n"), std::string::npos);
  // Every record still starts a line of its own and names a known kind.
  std::istringstream records(sylk);
  std::string record;
  int count = 0;
  while (std::getline(records, record)) {
    ++count;
    EXPECT_TRUE(record.rfind("ID;", 0) == 0 || record.rfind("B;", 0) == 0 ||
                record.rfind("C;", 0) == 0 || record == "E\r")
        << record;
  }
  EXPECT_EQ(count, 9);

  const std::string dif = Dif(list);
  EXPECT_NE(dif.find("\r\n\"say \"\"hi\"\"\"\r\n"), std::string::npos);
  EXPECT_NE(dif.find("\r\n\"a;b  C;X1;EDELETE()  \"\r\n"), std::string::npos);

  const std::string text = Text(list);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  EXPECT_NE(text.find("a;b  C;X1;EDELETE()  "), std::string::npos);
}

class SymbolListFileTest : public SymbolListTest {
 protected:
  void SetUp() override {
    SymbolListTest::SetUp();
    testkit::FreshHome();
  }
  // The scratch files left in the folder.
  static int ScratchFiles() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testkit::DriveC("TEMP")))
      count += entry.path().extension() == ".TMP";
    return count;
  }
};

TEST_F(SymbolListFileTest, EachFormReplacesTheFileWholeAndLeavesNoScratchFile) {
  SymbolList list = ListOf({{"Bolt", 3}, {"Nut", 12}});
  const std::string host = testkit::DriveC("TEMP/PARTS.TXT");
  ASSERT_TRUE(testkit::WriteHostFile(host, std::string(500, 'o')));
  const std::pair<int16_t, std::string> forms[] = {{SYMBOLLIST_TEXT, Text(list)},
                                                   {SYMBOLLIST_DIF, Dif(list)},
                                                   {SYMBOLLIST_SYLK, Sylk(list)},
                                                   {7, ""},
                                                   {-1, ""}};
  for (const auto& [form, bytes] : forms) {
    EXPECT_EQ(SaveSymbolListFile("C:\\TEMP\\PARTS.TXT", form, list), 1) << form;
    EXPECT_EQ(testkit::ReadHostFile(host), bytes) << form;
    EXPECT_EQ(ScratchFiles(), 0);
  }
  // With backups on (the default) the file before the last one is the backup.
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("TEMP/PARTS.bak")), "");
  // A folder that does not exist takes nothing and leaves nothing.
  EXPECT_EQ(SaveSymbolListFile("C:\\NOWHERE\\PARTS.TXT", SYMBOLLIST_TEXT, list), 0);
  EXPECT_EQ(SaveSymbolListFile("", SYMBOLLIST_TEXT, list), 0);
  EXPECT_FALSE(std::filesystem::exists(testkit::DriveC("NOWHERE")));
}

// The clipboard's owner window hands the render requests to the viewer.
ole::CClipboardViewer* g_viewer = nullptr;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  if (g_viewer && message == WM_RENDERFORMAT) {
    g_viewer->OnRenderFormat(UINT(wp));
    return 0;
  }
  if (g_viewer && message == WM_DESTROYCLIPBOARD) {
    g_viewer->OnDestroyClipboard();
    return 0;
  }
  return DefWindowProc(hwnd, message, wp, lp);
}

TEST_F(SymbolListTest, CopyOffersDifSylkAndTextRenderedOnDemandToTheirExactLength) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &OwnerProc;
  wc.lpszClassName = "SymbolListOwner";
  RegisterClass(&wc);
  const HWND owner =
      CreateWindow("SymbolListOwner", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
  ole::CClipboardViewer viewer;
  g_viewer = &viewer;
  ASSERT_EQ(viewer.JoinChain(owner), 1);

  SymbolList list = ListOf({{"Bolt", 3}, {"Nut", 12}});
  EXPECT_EQ(CopySymbolList(viewer, list), 3);
  EXPECT_EQ(viewer.PendingCount(), 3u);
  // Later changes of the list change nothing that was copied.
  AddSymbolValue(list, "Washer");

  ASSERT_TRUE(OpenClipboard(owner));
  std::vector<UINT> formats;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
  CloseClipboard();
  // (The clipboard adds OEM text of its own after the text.)
  ASSERT_GE(formats.size(), 3u);
  EXPECT_EQ(std::vector<UINT>(formats.begin(), formats.begin() + 3),
            (std::vector<UINT>{CF_DIF, CF_SYLK, CF_TEXT}));

  const SymbolList copied = ListOf({{"Bolt", 3}, {"Nut", 12}});
  const std::pair<UINT, std::string> expected[] = {
      {CF_DIF, Dif(copied)}, {CF_SYLK, Sylk(copied)}, {CF_TEXT, Text(copied)}};
  for (const auto& [format, bytes] : expected) {
    HANDLE data = 0;
    ASSERT_EQ(viewer.GetData(format, data), 1);
    ASSERT_NE(data, HANDLE(0));
    ASSERT_EQ(GlobalSize(HGLOBAL(data)), bytes.size()) << format;
    EXPECT_EQ(GlobalFlags(HGLOBAL(data)) & GMEM_DDESHARE, GMEM_DDESHARE);
    const char* p = static_cast<const char*>(GlobalLock(HGLOBAL(data)));
    EXPECT_EQ(std::string(p, bytes.size()), bytes) << format;
    GlobalUnlock(HGLOBAL(data));
  }

  viewer.Clear(true);
  viewer.LeaveChain();
  g_viewer = nullptr;
  DestroyWindow(owner);
}

// LibreOffice's spreadsheet reads the DIF and SYLK files with the same cells (where it is
// installed).
class OfficeSuiteTest : public SymbolListFileTest {
 protected:
  // The first sheet as CSV lines, or empty when the suite wrote nothing.
  // The suite recognises a SYLK file by an ID record naming its program after a "P"; ours
  // names the program straight after the "ID;", so its filter is named.
  std::vector<std::string> Cells(const std::string& dosName, const char* filter) {
    const std::string dir = testkit::Home() + "/suite-" + filter;
    std::string output;
    const std::string file = testkit::HostPath(dosName);
    if (testkit::RunTool({"soffice", "-env:UserInstallation=file://" + testkit::Home() + "/profile",
                          "--headless", std::string("--infilter=") + filter, "--convert-to", "csv",
                          "--outdir", dir, file},
                         output) != 0)
      return {};
    const std::string stem = std::filesystem::path(file).stem().string();
    std::istringstream csv(testkit::ReadHostFile(dir + "/" + stem + ".csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(OfficeSuiteTest, TheSpreadsheetReadsTheSameCellsFromDifAndSylk) {
  if (!testkit::OnPath("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  SymbolList list = ListOf({{"Bolt", 3}, {"Nut", 12}, {"a;b \"c\"\r\nd", 4}});
  ASSERT_EQ(SaveSymbolListFile("C:\\TEMP\\PARTS.DIF", SYMBOLLIST_DIF, list), 1);
  ASSERT_EQ(SaveSymbolListFile("C:\\TEMP\\PARTS.SLK", SYMBOLLIST_SYLK, list), 1);
  const std::vector<std::string> dif = Cells("C:\\TEMP\\PARTS.DIF", "DIF");
  if (dif.empty()) GTEST_SKIP() << "the installed suite has no spreadsheet";
  // The same rows, the value with its semicolon and quotes one cell; the suite shows DIF's
  // column labels nowhere, SYLK's heading cells as the first row.
  const std::vector<std::string> rows = {"Bolt,3", "Nut,12", "\"a;b \"\"c\"\"  d\",4"};
  EXPECT_EQ(dif, rows);
  std::vector<std::string> sylk = {"Value,Quantity"};
  sylk.insert(sylk.end(), rows.begin(), rows.end());
  EXPECT_EQ(Cells("C:\\TEMP\\PARTS.SLK", "SYLK"), sylk);
}

}  // namespace
}  // namespace attrdialogs
