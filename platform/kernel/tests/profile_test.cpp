/*
 * Tests reading and writing of INI files through the profile calls, comparing what the calls
 * return with the bytes on disk. Put and Get work on files under WINDOWS directly, while Read goes
 * through GetPrivateProfileString, so a test can plant bytes, make calls and check both views. The
 * fixture gives each test a fresh home and no pending faults. The ANSI code page is not part of
 * that reset; the one test that changes it ends with 1252.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace {

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    platform::ClearFaults();
  }
  // A fault that was armed but never fired would otherwise hit a file operation of a later test.
  void TearDown() override { platform::ClearFaults(); }

  // Writes a file of the Windows directory straight to disk.
  static void Put(const std::string& name, const std::string& bytes) {
    // A failed ASSERT_TRUE returns from Put alone; the calling test runs on with the file not
    // planted.
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/" + name), bytes));
  }
  static std::string Get(const std::string& name) {
    return testkit::ReadHostFile(testkit::DriveC("WINDOWS/" + name));
  }
  static std::string Read(const char* section, const char* key, const char* def,
                          const char* file = "test.ini", int size = 256) {
    // One byte more than the size given to the call, filled with '#', so that a write past the end
    // shows.
    std::vector<char> buf(size_t(size) + 1, '#');
    int n = GetPrivateProfileString(section, key, def, buf.data(), size, file);
    EXPECT_EQ(buf[size_t(size)], '#') << "wrote past the buffer";
    // Built from the returned count, not up to the first NUL, so key lists keep their inner NULs
    // and a wrong count gives a wrong string.
    return std::string(buf.data(), size_t(n));
  }
  // Takes any name with a leading dot, apart from "." and "..", for a leftover temporary file, so
  // a test that uses this must not plant dot files itself.
  static std::vector<std::string> TempFilesLeft() {
    std::vector<std::string> names;
    DIR* d = opendir(testkit::DriveC("WINDOWS").c_str());
    while (dirent* e = readdir(d))
      if (e->d_name[0] == '.' && std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
    return names;
  }
};

// A key list must leave out both comment lines and give "beta" without the blank before its '='.
const char kFonts[] =
    "; fonts installed here\r\n"
    "[Fonts]\r\n"
    "Alpha=a.pfm\r\n"
    "beta = b.pfm\r\n"
    "; not a key\r\n"
    "Gamma=c.pfm\r\n"
    "\r\n"
    "[Other]\r\n"
    "x=1\r\n";

TEST_F(Profile, NullKeyListsKeysAndTruncatesToSizeMinusTwo) {
  Put("test.ini", kFonts);
  // Each name ends in a NUL and one more closes the list: 6 + 5 + 6 + 1 = 18 bytes, of which the
  // call counts 17. The length is passed because a string made from the bare literal would stop at
  // the first NUL.
  const std::string all("Alpha\0beta\0Gamma\0\0", 18);
  struct Case {
    int size;
    // A list that is cut gives size - 2, since two NULs must close it. Size 17 keeps 15
    // characters, up to "Gamm"; size 8 keeps 6, "Alpha" and its own NUL, so the buffer ends in
    // three NULs.
    int result;
    std::string bytes;  // the buffer up to and including the double NUL
  } cases[] = {
      {64, 17, all},
      {18, 17, all},  // exactly fits
      {17, 15, std::string("Alpha\0beta\0Gamm\0\0", 17)},
      {8, 6, std::string("Alpha\0\0\0", 8)},
      {3, 1, std::string("A\0\0", 3)},
      {2, 0, std::string("\0\0", 2)},
  };
  for (const Case& c : cases) {
    std::vector<char> buf(size_t(c.size) + 1, '#');
    int n = GetPrivateProfileString("fonts", nullptr, "dflt", buf.data(), c.size, "test.ini");
    EXPECT_EQ(n, c.result) << "size " << c.size;
    EXPECT_EQ(std::string(buf.data(), c.bytes.size()), c.bytes) << "size " << c.size;
    EXPECT_EQ(buf[size_t(c.size)], '#') << "size " << c.size;
  }
  // A missing section is an empty list.
  char buf[8] = "xxxxxxx";
  // The buffer starts full of x's, which shows that the call writes both NULs itself and does not
  // fall back on "dflt".
  EXPECT_EQ(GetPrivateProfileString("nope", nullptr, "dflt", buf, 8, "test.ini"), 0);
  EXPECT_EQ(std::string(buf, 2), std::string("\0\0", 2));
  // A null section lists the sections.
  EXPECT_EQ(Read(nullptr, nullptr, ""), std::string("Fonts\0Other\0", 12));
}

// Blanks around names and values go first, then one matching pair of quotes: the blanks inside "
// quoted  " stay, and a value with unlike quotes keeps both marks. Case folding reaches past
// ASCII, so CAF\xC9 finds caf\xE9. A key with an empty value counts as found and gives "", not the
// default.
TEST_F(Profile, ValuesAreTrimmedUnquotedAndFoundInAnyCase) {
  Put("test.ini",
      "[Main]\n"  // LF lines read as well as CR LF ones
      "plain=hello world\r\n"
      "  padded  =   spaced out \t\n"
      "dq=\"  quoted  \"\n"
      "sq='single'\n"
      "mixed=\"not'\n"
      "empty=\n"
      "caf\xE9=accent\n"
      "[ spaced ]\n"
      "k=v\n");
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    // Size 6 leaves room for five characters and the NUL, so "hello world" reads as "hello".
    int size;
    std::string want;
  } cases[] = {
      {"Main", "plain", "d", 256, "hello world"},
      {"MAIN", "PLAIN", "d", 256, "hello world"},
      {"main", " padded ", "d", 256, "spaced out"},
      {"Main", "dq", "d", 256, "  quoted  "},
      {"Main", "sq", "d", 256, "single"},
      {"Main", "mixed", "d", 256, "\"not'"},
      {"Main", "empty", "d", 256, ""},
      {"Main", "CAF\xC9", "d", 256, "accent"},
      {"Main", "plain", "d", 6, "hello"},
      {"Main", "missing", "the default", 256, "the default"},
      {"Main", "missing", nullptr, 256, ""},
      {"Missing", "plain", "x", 256, "x"},
      {"spaced", "K", "d", 256, "v"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read(c.section, c.key, c.def, "test.ini", c.size), c.want) << c.key;
  EXPECT_EQ(Read("Main", "plain", "none", "missing.ini"), "none");
}

TEST_F(Profile, IntegersTakeTheLeadingDigitsIn16Bits) {
  Put("test.ini", "[n]\r\na=42\r\nb=12abc\r\nc=abc\r\nd=\r\ne=70000\r\nf=-5\r\ng='7'\r\nh= 9 \r\n");
  struct Case {
    const char* key;
    int def;
    // Results are cut to 16 bits: 70000 - 65536 = 4464, and -5 becomes 65536 - 5 = 65531. The
    // default is cut too, -1 giving 65535. A value that starts with no number, such as "abc" or an
    // empty one, gives the default.
    UINT want;
  } cases[] = {
      {"a", 3, 42},    {"b", 3, 12}, {"c", 3, 3}, {"d", 3, 3},  {"e", 3, 4464},
      {"f", 3, 65531}, {"g", 3, 7},  {"h", 3, 9}, {"zz", 3, 3}, {"zz", -1, 65535},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPrivateProfileInt("N", c.key, c.def, "test.ini"), c.want) << c.key;
  EXPECT_EQ(GetPrivateProfileInt("n", "a", 8, "absent.ini"), 8);
}

TEST_F(Profile, WritesKeepCommentsOrderCaseAndOtherSections) {
  Put("test.ini",
      "; top comment\n"
      "[First]\n"
      "Keep=1\n"
      "; about Change\n"
      "Change=old\n"
      "\n"
      "[Unrelated]  ; odd\n"
      "  Indented = yes\n"
      "NoEquals line\n");
  EXPECT_TRUE(WritePrivateProfileString("first", "CHANGE", "new", "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("FIRST", "Added", "2", "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Fresh", "k", "v", "test.ini"));
  // The changed key keeps the file's spelling, although the call said CHANGE. A new key goes after
  // the last line of its section but before the blank line, and a new section goes to the end
  // behind a blank line of its own. Lines that came with LF leave with CR LF; otherwise untouched
  // lines stay as they were, indentation and all.
  EXPECT_EQ(Get("test.ini"),
            "; top comment\r\n"
            "[First]\r\n"
            "Keep=1\r\n"
            "; about Change\r\n"
            "Change=new\r\n"
            "Added=2\r\n"
            "\r\n"
            "[Unrelated]  ; odd\r\n"
            "  Indented = yes\r\n"
            "NoEquals line\r\n"
            "\r\n"
            "[Fresh]\r\n"
            "k=v\r\n");
  // The text after the ']' of this header must not hide the section.
  EXPECT_EQ(Read("unrelated", "indented", ""), "yes");
  EXPECT_TRUE(TempFilesLeft().empty());
}

TEST_F(Profile, DeletesKeysAndSectionsAndFlushes) {
  Put("test.ini", "[a]\r\nx=1\r\ny=2\r\nX=dup\r\n\r\n[b]\r\nz=3\r\n\r\n[c]\r\nw=4\r\n");
  EXPECT_TRUE(WritePrivateProfileString("A", "x", nullptr, "test.ini"));
  // The duplicate X goes together with x; if it stayed, a later read of x would find "dup".
  EXPECT_EQ(Get("test.ini"), "[a]\r\ny=2\r\n\r\n[b]\r\nz=3\r\n\r\n[c]\r\nw=4\r\n");
  EXPECT_TRUE(WritePrivateProfileString("B", nullptr, nullptr, "test.ini"));
  // One of the blank lines around [b] goes with the section, so [a] and [c] stay a single blank
  // line apart.
  EXPECT_EQ(Get("test.ini"), "[a]\r\ny=2\r\n\r\n[c]\r\nw=4\r\n");
  EXPECT_EQ(Read("b", "z", "gone"), "gone");
  // Deleting what is not there, and the all-null flush, succeed and change nothing.
  EXPECT_TRUE(WritePrivateProfileString("a", "nope", nullptr, "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("nope", nullptr, nullptr, "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("s", nullptr, nullptr, "never.ini"));
  EXPECT_EQ(Get("test.ini"), "[a]\r\ny=2\r\n\r\n[c]\r\nw=4\r\n");
  EXPECT_TRUE(testkit::ReadHostFile(testkit::DriveC("WINDOWS/never.ini")).empty());
}

TEST_F(Profile, FailedWriteLeavesTheOldFileComplete) {
  const std::string old = "[s]\r\nk=old\r\n; tail\r\n";
  for (platform::FaultKind kind : {platform::FAULT_FILE_WRITE, platform::FAULT_FILE_RENAME}) {
    Put("test.ini", old);
    // This read gives any copy held in memory the old value; the read after the failure then shows
    // that "new" did not slip into it.
    EXPECT_EQ(Read("s", "k", ""), "old");
    // Armed after the file is planted and read, so that it hits the profile write. It fires once,
    // which is why the second write succeeds without a ClearFaults.
    platform::FailNth(kind, 1);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "new", "test.ini")) << kind;
    EXPECT_EQ(Get("test.ini"), old) << kind;
    EXPECT_EQ(Read("s", "k", ""), "old") << kind;
    EXPECT_TRUE(TempFilesLeft().empty()) << kind;
    // The next write goes through.
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "new", "test.ini"));
    EXPECT_EQ(Read("s", "k", ""), "new");
  }
  // A folder that does not exist fails cleanly.
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "C:\\NODIR\\x.ini"));
}

TEST_F(Profile, BareNamesLiveInTheWindowsDirectory) {
  EXPECT_TRUE(WritePrivateProfileString("s", "k", "bare", "bare.ini"));
  EXPECT_EQ(Get("bare.ini"), "[s]\r\nk=bare\r\n");
  // The bare name and the full path, in another case, must lead to the same file.
  EXPECT_EQ(Read("s", "k", "", "C:\\WINDOWS\\BARE.INI"), "bare");
  EXPECT_TRUE(WritePrivateProfileString("s", "k", "temp", "C:\\TEMP\\t.ini"));
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("TEMP/t.ini")), "[s]\r\nk=temp\r\n");
  // An existing file is found whatever the case of its name.
  Put("Mixed.Ini", "[m]\r\nk=1\r\n");
  EXPECT_EQ(Read("m", "k", "", "MIXED.INI"), "1");

  // WIN.INI: the defaults are there, a write keeps them.
  char buf[16];
  EXPECT_EQ(GetProfileString("intl", "sDecimal", "?", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, ".");
  EXPECT_TRUE(WriteProfileString("Inkstra", "Flag", "7"));
  EXPECT_EQ(GetProfileInt("inkstra", "flag", 0), 7);
  std::string win = Get("WIN.INI");
  EXPECT_NE(win.find("[intl]\r\niCountry=1\r\nsDecimal=.\r\n"), std::string::npos);
  EXPECT_NE(win.find("\r\n[Inkstra]\r\nFlag=7\r\n"), std::string::npos);

  // Names that cannot be a profile file give defaults and refuse writes.
  for (const char* bad : {"", "*.ini", "Q:\\X.INI", "C:\\WINDOWS\\"}) {
    EXPECT_EQ(Read("s", "k", "d", bad), "d") << bad;
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", bad)) << bad;
  }
}

TEST_F(Profile, ExternalChangesAreSeen) {
  EXPECT_TRUE(WritePrivateProfileString("s", "k", "ours", "test.ini"));
  EXPECT_EQ(Read("s", "k", ""), "ours");
  // Contents remembered from the read before must not be served again, neither after this edit nor
  // after the removal below.
  Put("test.ini", "[s]\nk=edited by hand\n");
  EXPECT_EQ(Read("s", "k", ""), "edited by hand");
  ASSERT_EQ(std::remove(testkit::DriveC("WINDOWS/test.ini").c_str()), 0);
  EXPECT_EQ(Read("s", "k", "gone"), "gone");
}

TEST_F(Profile, LongLinesAndOddBytesAreHarmless) {
  std::string longValue(100000, 'v');
  std::string odd;
  // Collects 253 byte values: all but NUL, which is tested apart, and the two line end characters.
  for (int c = 1; c < 256; ++c)
    if (c != '\n' && c != '\r') odd += char(c);
  std::string text =
      "\xEF\xBB\xBF[x]\n"  // a byte order mark is just bytes before a section
      "[long]\n"
      "k=" +
      longValue +
      "\n"
      "odd=" +
      odd + "\n" + std::string("nul=a\0b\n", 8) +
      "lone=cr\rinside\n"
      "[unterminated\n"
      "u=1\n"
      "=novalue\n"
      "[]\n"
      "last=no newline";
  Put("test.ini", text);
  // Size 10 gives nine characters and the NUL.
  EXPECT_EQ(Read("long", "k", "", "test.ini", 10), "vvvvvvvvv");
  EXPECT_EQ(Read("long", "k", "", "test.ini", 200000), longValue);
  // The value ends at the NUL inside the line, so the "b" after it is not seen.
  EXPECT_EQ(Read("long", "nul", ""), "a");
  // A CR alone does not end a line; it stays part of the value.
  EXPECT_EQ(Read("long", "lone", ""), "cr\rinside");
  // A header without its ']' still opens a section, named by the rest of the line.
  EXPECT_EQ(Read("unterminated", "u", ""), "1");
  // The line "[]" opens a section with an empty name, and its last key is read although no line
  // end follows.
  EXPECT_EQ(Read("", "last", ""), "no newline");
  EXPECT_EQ(Read("long", nullptr, ""), std::string("k\0odd\0nul\0lone\0", 15));
  EXPECT_FALSE(Read("long", "odd", "").empty());

  // A write keeps every other line byte for byte.
  EXPECT_TRUE(WritePrivateProfileString("unterminated", "u", "2", "test.ini"));
  std::string want = text;
  // Builds the expected file by putting a CR before each LF. The insertion moves the LF to p + 1,
  // so the search goes on at p + 2; a smaller step would find the same LF again.
  for (size_t p = 0; (p = want.find('\n', p)) != std::string::npos; p += 2) want.insert(p, "\r");
  want.replace(want.find("u=1"), 3, "u=2");
  // The last line had no line end and gains one in the write.
  EXPECT_EQ(Get("test.ini"), want + "\r\n");

  // Text that would turn into other lines of the file is refused.
  struct Bad {
    const char* section;
    const char* key;
    const char* value;
  } bad[] = {
      {"s", "k", "v\r\n[evil]"}, {"s", "k\nx", "v"}, {"s]x", "k", "v"}, {"s", "a=b", "v"},
      {"s", "  ", "v"},          {"", "k", "v"},     {"s", ";k", "v"},  {"s", "[k", "v"},
  };
  // A line break would start a new line, ']' or '=' would end the name early, and a leading ';' or
  // '[' would turn the key into a comment or a header. A name of blanks trims to nothing. The
  // empty section name can be read, as above, but not written.
  for (const Bad& b : bad)
    EXPECT_FALSE(WritePrivateProfileString(b.section, b.key, b.value, "test.ini")) << b.key;
  EXPECT_EQ(Get("test.ini"), want + "\r\n");
}

// Under a two-byte code page a name whose last byte is a lead byte would take
// the ']' or '=' after it for its second byte, so it is refused; a name that
// ends in a whole two-byte character reads back.
TEST_F(Profile, NamesEndingInALeadByteAreRefusedUnderTwoByteCodePages) {
  Put("test.ini", "[s]\r\nk=1\r\n");
  platform::SetAnsiCodePageForTests(932);
  EXPECT_FALSE(WritePrivateProfileString("sec\x81", "k", "v", "test.ini"));
  // The blanks after the lead byte don't help, as they are trimmed off before the name is written.
  EXPECT_FALSE(WritePrivateProfileString(" sec\x81  ", "k", "v", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("s", "key\x82", "v", "test.ini"));
  // Deleting a section is held to the same rule as writing one.
  EXPECT_FALSE(WritePrivateProfileString("sec\x81", nullptr, nullptr, "test.ini"));
  EXPECT_EQ(Get("test.ini"), "[s]\r\nk=1\r\n");
  // The second \x81 is here the trail byte of the first, so a look at the last byte alone would
  // refuse a good name; characters have to be followed from the start.
  EXPECT_TRUE(WritePrivateProfileString("s\x81\x81", "k\x82\x40", "w", "test.ini"));
  EXPECT_EQ(Read("s\x81\x81", "k\x82\x40", ""), "w");
  // Under 1252 each byte is a character of its own, so the name refused above is accepted.
  platform::SetAnsiCodePageForTests(1252);
  EXPECT_TRUE(WritePrivateProfileString("sec\x81", "k", "v", "test.ini"));
  EXPECT_EQ(Read("sec\x81", "k", ""), "v");
}

}  // namespace
