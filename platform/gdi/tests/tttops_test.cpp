// The TrueType-to-PostScript module, loaded and called as the program does.
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/fontengine.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

// Loads the TrueType-to-PostScript library, calls its conversion entry by ordinal and checks the
// font program it returns. Library keeps the module loaded while a test uses the entry, Request
// builds the LOGFONT, and Text copies the returned memory block into a string. The first test also
// has Ghostscript draw with the font and checks the bounding box it prints.
typedef HGLOBAL (*ConvertProc)(const LOGFONT* logFont, LPCSTR name);

struct Library {
  HINSTANCE h = LoadLibrary("TTTOPS.DLL");
  // LoadLibrary reports failure with values up to 32, so anything above that is a module that has
  // to be freed.
  ~Library() {
    if (h > 32) FreeLibrary(h);
  }
  ConvertProc Entry() const {
    return reinterpret_cast<ConvertProc>(GetProcAddress(h, MAKEINTRESOURCE(2)));
  }
};

LOGFONT Request(const char* face, int16_t weight) {
  LOGFONT lf{};
  lf.lfWeight = weight;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfPitchAndFamily = 4;
  // The last byte stays zero from the initializer, so a name that is cut short is still
  // terminated.
  strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

std::string Text(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  // The block may be larger than its text, so the copy ends at the terminator or at the block's
  // end. The caller still has to free the block.
  std::string s(p, strnlen(p, GlobalSize(h)));
  GlobalUnlock(h);
  return s;
}

// Runs a command and returns its exit status and what it printed.
int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  // Error output is joined in, since Ghostscript's bbox device prints its result there.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) output += buf;
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TrueTypeToPostScript, EntryTwoMakesAType42FontThatGhostscriptDraws) {
  Library lib;
  ASSERT_GT(lib.h, 32);
  ConvertProc convert = lib.Entry();
  ASSERT_NE(convert, nullptr);
  LOGFONT lf = Request("Liberation Sans", FW_BOLD);
  HGLOBAL h = convert(&lf, "Liberation SansBOLD");
  ASSERT_NE(h, 0);
  std::string font = Text(h);
  GlobalFree(h);
  EXPECT_EQ(font.rfind("%!PS-TrueTypeFont", 0), 0u);
  EXPECT_NE(font.find("/FontType 42 def"), std::string::npos);
  // The name contains a space, so it is written as a string and converted with cvn.
  EXPECT_NE(font.find("/FontName (Liberation SansBOLD) cvn def"), std::string::npos);
  EXPECT_NE(font.find("dup 65 /A put"), std::string::npos);

  std::string out;
  if (RunCommand("command -v gs", out) != 0) GTEST_SKIP() << "no Ghostscript";
  std::string path = testkit::Home() + "/font.ps";
  testkit::WriteHostFile(path, font +
                                   "(Liberation SansBOLD) cvn findfont 40 scalefont setfont\n"
                                   "100 100 moveto (Hello \\200) show showpage\n");
  int rc = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + path + "'", out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  // The marks lie where the text was shown: from x 100, above y 100.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  size_t at = out.find("%%BoundingBox:");
  ASSERT_NE(at, std::string::npos) << out;
  // In a scanf format %% matches one percent sign, so four match the two in the output.
  ASSERT_EQ(sscanf(out.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4);
  EXPECT_NEAR(x0, 102, 3);
  EXPECT_NEAR(y0, 99, 3);
  EXPECT_NEAR(y1, 129, 3);  // the cap height of a 40-point face
  EXPECT_GT(x1, 200);
}

TEST(TrueTypeToPostScript, NoConversionWithoutTrueTypeOutlines) {
  Library lib;
  ConvertProc convert = lib.Entry();
  ASSERT_NE(convert, nullptr);
  LOGFONT lf = Request("Nimbus Sans", FW_NORMAL);  // CFF or Type 1 outlines
  if (!platform::fonts::FacesOf("Nimbus Sans").empty()) {
    EXPECT_EQ(convert(&lf, "NimbusSans"), 0);
  }
  EXPECT_EQ(convert(nullptr, "X"), 0);
  lf = Request("DejaVu Sans", FW_NORMAL);
  EXPECT_EQ(convert(&lf, ""), 0);
  HGLOBAL h = convert(&lf, "DejaVu(Sans)");
  ASSERT_NE(h, 0);
  // Parentheses delimit PostScript strings, so those in the name must come out escaped.
  EXPECT_NE(Text(h).find("/FontName (DejaVu\\(Sans\\)) cvn def"), std::string::npos);
  GlobalFree(h);
}

}  // namespace
