// PostScript fonts and arcs: the downloadable font list, metrics files, Type 1 and
// TrueType downloads, elliptic arcs, and whole jobs rendered by Ghostscript.
#include "graphics/psfonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/outlinefonts.h"
#include "graphics/tests/enginesession.h"
#include "platform/outlinefonts.h"

namespace graphics {
namespace {

using test::EngineTest;

// Reads in binary mode, so the CR LF pairs the device writes are compared as they are. A file that
// cannot be opened gives an empty string.
std::string ReadHost(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteHost(const std::string& host, const std::vector<uint8_t>& bytes) {
  std::ofstream out(host, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Makes a list entry with only the face and the style set; the list takes ownership of it when it
// is added.
std::unique_ptr<PostScriptFontEntry> Entry(const char* face, uint8_t flags) {
  auto e = std::make_unique<PostScriptFontEntry>();
  e->face = face;
  e->flags = flags;
  return e;
}

TEST(PostScriptFontList, FindsTheNearestStyleOfAFace) {
  PostScriptFontList list;
  EXPECT_TRUE(AddPostScriptFont(Entry("Face", PSFONT_BOLD), list));
  EXPECT_TRUE(AddPostScriptFont(Entry("Face", PSFONT_ITALIC), list));
  EXPECT_TRUE(AddPostScriptFont(Entry("Face", 0), list));
  // The downloaded flag is no part of the style, so this is a second bold entry for the same face
  // and is refused.
  EXPECT_FALSE(AddPostScriptFont(Entry("Face", PSFONT_BOLD | PSFONT_DOWNLOADED), list));
  EXPECT_EQ(list.entries.size(), 3u);
  // Bold italic: italic regular before bold upright.
  EXPECT_EQ(FindPostScriptFont("Face", true, true, list)->flags, PSFONT_ITALIC);
  EXPECT_EQ(FindPostScriptFont("Face", true, false, list)->flags, PSFONT_BOLD);
  EXPECT_EQ(FindPostScriptFont("Face", false, false, list)->flags, 0);
  // Faces are compared with regard to case, and an unknown face finds nothing.
  EXPECT_EQ(FindPostScriptFont("face", false, false, list), nullptr);
  EXPECT_EQ(FindPostScriptFont("Other", false, false, list), nullptr);
  FreePostScriptFontList(list);
  EXPECT_TRUE(list.entries.empty());
}

class PostScriptFontTest : public EngineTest {
 protected:
  // The outline manager describes its faces in ATM.INI when it starts; the test's home is
  // fresh, so it is written again.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(platform::BuildAtmIni());
  }
  // Gives the host path of a job written to the root of drive C, so that the test and outside
  // tools can read it.
  std::string Job(const char* name) { return testkit::HostPath(std::string("C:\\") + name); }
};

TEST_F(PostScriptFontTest, ListsTrueTypeFacesAndTheOutlineManagersFonts) {
  PostScriptFontList list;
  BuildPostScriptFontList(list);
  int liberation = 0;
  for (const auto& e : list.entries)
    if (e->face == "Liberation Sans") {
      ++liberation;
      EXPECT_EQ(e->type, PSFONTTYPE_TRUETYPE);
    }
  // One entry for each style: regular, bold, italic and bold italic.
  EXPECT_EQ(liberation, 4);
  ASSERT_NE(FindPostScriptFont("Nimbus Sans", true, false, list), nullptr);
  // A face listed in ATM.INI under its own name only: the plain and bold keys make two
  // entries; a key for a face the manager does not serve makes none.
  WritePrivateProfileString("Fonts", "Standard Symbols PS", nullptr, "ATM.INI");
  // The null value deletes the key from ATM.INI, so the second list can only be as long as the
  // first or shorter.
  PostScriptFontList again;
  BuildPostScriptFontList(again);
  EXPECT_LE(again.entries.size(), list.entries.size());
}

TEST_F(PostScriptFontTest, SelectedFontsTakeTheirWidths) {
  CPostScriptDevice device;
  ASSERT_TRUE(device.OpenFile("C:\\SELECT.PS"));
  FontRecord r;
  r.height = 1000;
  r.weight = FW_NORMAL;
  std::strcpy(r.faceName, "Liberation Sans");
  device.m_currentFont = r;
  EXPECT_EQ(SelectPostScriptFont(device), 1);
  // The same font is already selected, which is told apart from a new selection by -1.
  EXPECT_EQ(SelectPostScriptFont(device), -1);
  // Liberation Sans: H is 1479 of 2048 units wide.
  EXPECT_NEAR(device.m_widths['H'], 722, 2);
  // A face no job font serves is measured on the printer's DC and named by it.
  std::strcpy(r.faceName, "No Such Face");
  device.m_currentFont = r;
  // The changed face makes this a new selection, so the result is 1 again and the widths are
  // replaced.
  EXPECT_EQ(SelectPostScriptFont(device), 1);
  EXPECT_FALSE(device.m_selectedName.empty());
  EXPECT_GT(device.m_widths['H'], 0);

  // Type 1 widths come from the metrics file, once, in thousandths of the size.
  char value[256] = {};
  ASSERT_GT(GetPrivateProfileString("Fonts", "Nimbus Sans", "", value, sizeof value, "ATM.INI"), 0);
  PostScriptFontEntry t1;
  t1.type = PSFONTTYPE_TYPE1;
  // The value in ATM.INI lists the metrics file first, so the path is what stands before the
  // comma.
  t1.pfmPath.assign(value, std::strchr(value, ',') - value);
  FontRecord n = r;
  std::strcpy(n.faceName, "Nimbus Sans");
  n.height = 2000;
  FontMetrics metrics;
  int16_t widths[255];
  ASSERT_TRUE(GetPostScriptFontWidths(n, metrics, widths, t1));
  // The space is 278 thousandths wide. At a height of 2000 that is (556000 + 500) / 1000 = 556,
  // where the 500 rounds to the nearest unit.
  EXPECT_EQ(widths[' '], (278 * 2000 + 500) / 1000);
  // Code 10 lies before the first character of the font, so it takes the width of the default
  // character.
  EXPECT_EQ(widths[10], widths[t1.defaultChar]);
  // The path is cleared once the file has been read, so that later requests use the widths kept in
  // the entry.
  EXPECT_TRUE(t1.pfmPath.empty());
  EXPECT_TRUE(device.Close());
}

TEST_F(PostScriptFontTest, MetricsFilesAreReadWithinTheirBytes) {
  char value[256] = {};
  ASSERT_GT(GetPrivateProfileString("Fonts", "Nimbus Sans", "", value, sizeof value, "ATM.INI"), 0);
  std::string pfm(value, std::strchr(value, ',') - value);
  PostScriptFontEntry e;
  ASSERT_TRUE(ReadPfmFile(pfm.c_str(), true, e));
  EXPECT_EQ(e.psName, "NimbusSans-Regular");
  EXPECT_EQ(e.firstChar, 32);
  EXPECT_EQ(e.lastChar, 255);
  // Codes 32 to 255 make 255 - 32 + 1 = 224 widths, and index 0 belongs to code 32.
  ASSERT_EQ(e.widths.size(), 224u);
  EXPECT_EQ(e.widths[0], 278);  // the space

  // Damaged copies: offsets past the end, and a table cut short.
  const std::string host = testkit::HostPath(pfm);
  std::string bytes = ReadHost(host);
  std::vector<uint8_t> good(bytes.begin(), bytes.end());
  const std::string copy = testkit::HostPath("C:\\DAMAGED.PFM");
  // One damaged copy: the two bytes at the given place are replaced, then the file is cut to the
  // given length unless that is 0. The last member is the result expected when only the name is
  // read.
  struct Damage {
    size_t at;
    uint8_t lo, hi;
    size_t cut;
    bool reads;
  };
  // The offset of the width table, low byte first; the cases need it to cut the file in the middle
  // of the table.
  const size_t table = good[123] | (good[124] << 8);
  const Damage damages[] = {{139, 0xFF, 0xFF, 0, false},
                            {123, 0xFF, 0xFF, 0, true},  // name still read, no widths
                            {0, good[0], good[1], table + 20, true},
                            {0, good[0], good[1], 100, false}};
  for (const Damage& d : damages) {
    std::vector<uint8_t> b = good;
    b[d.at] = d.lo;
    b[d.at + 1] = d.hi;
    if (d.cut) b.resize(d.cut);
    WriteHost(copy, b);
    PostScriptFontEntry n;
    // Read without widths, a file with a broken or shortened table is still good for its name.
    EXPECT_EQ(ReadPfmFile("C:\\DAMAGED.PFM", false, n), d.reads) << d.at << " " << d.cut;
    PostScriptFontEntry w;
    const bool withWidths = ReadPfmFile("C:\\DAMAGED.PFM", true, w);
    if (d.cut == table + 20) {
      EXPECT_TRUE(withWidths);
      // The 20 bytes left of the table hold 10 widths of two bytes. A table cut short thus gives
      // the widths it still has, while an offset past the end makes the reading fail.
      EXPECT_EQ(w.widths.size(), 10u);
    } else if (d.at == 123) {
      EXPECT_FALSE(withWidths);
    }
  }
  PostScriptFontEntry none;
  EXPECT_FALSE(ReadPfmFile("C:\\NO\\SUCH.PFM", true, none));
}

TEST_F(PostScriptFontTest, SegmentedFontFilesGoOutAsTextThenHex) {
  std::vector<uint8_t> pfb = {0x80, 1, 5, 0,    0, 0, 'a', 'b', 'c', 'd',  'e',  0x80, 1,    0,
                              0,    0, 0, 0x80, 2, 3, 0,   0,   0,   0x01, 0xAB, 0xFF, 0x80, 3};
  WriteHost(testkit::HostPath("C:\\FONT.PFB"), pfb);
  CPostScriptDevice device;
  ASSERT_TRUE(device.OpenFile("C:\\SEG.PS"));
  PostScriptFontEntry e;
  e.psName = "Test-Font";
  ASSERT_TRUE(DownloadPfbFile("C:\\FONT.PFB", device, e));
  // The flag is set on the entry itself, which is how a later request in the same job can tell
  // that the font was sent.
  EXPECT_TRUE(e.flags & PSFONT_DOWNLOADED);
  ASSERT_TRUE(device.Close());
  // The letters go out as they are, while the bytes 01, AB and FF become two hex digits each. The
  // resource comments around them carry the name from the entry.
  EXPECT_EQ(ReadHost(Job("SEG.PS")),
            "%%BeginResource: font Test-Font\r\nabcde01ABFF\r\n\r\n%%EndResource\r\n");
  // A segment claiming more than the file holds is written as far as it goes.
  pfb = {0x80, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0x12, 0x34};
  WriteHost(testkit::HostPath("C:\\LONG.PFB"), pfb);
  CPostScriptDevice second;
  ASSERT_TRUE(second.OpenFile("C:\\LONG.PS"));
  PostScriptFontEntry f;
  EXPECT_TRUE(DownloadPfbFile("C:\\LONG.PFB", second, f));
  ASSERT_TRUE(second.Close());
  // The two bytes that are really there come out as 1234, and the download still counts as done.
  EXPECT_NE(ReadHost(Job("LONG.PS")).find("1234\r\n"), std::string::npos);
  EXPECT_FALSE(DownloadPfbFile("C:\\NONE.PFB", second, f));
}

TEST_F(PostScriptFontTest, ArcsAreWrittenAsEaCalls) {
  CPostScriptDevice device;
  ASSERT_TRUE(device.OpenFile("C:\\ARCS.PS"));
  // Angles are in tenths of a degree, so 450 and 3600 are written as 45.000 and 360.000. The radii
  // and the centre follow as given.
  EXPECT_EQ(WritePostScriptEllipticArc(450, 3600, 100, -50, 10, 20, 1, 0, device), 1);
  geometry::PathPiece arc;
  // The box gives the centre (100, 50) and the radii 100 and 50. The start (200, 50) lies at 0
  // degrees and the end (100, 0) at 90; the vertical radius is written as -50 because y grows
  // downwards in the box.
  geometry::InitArcPathPiece({0, 0, 200, 100}, {200, 50}, {100, 0}, 1, 0, 1, arc);
  EXPECT_EQ(WritePostScriptArc(device, 1, arc), 1);
  geometry::PathPiece flat;
  // A box without height has no ellipse to draw, so the arc becomes a straight line from start to
  // end.
  geometry::InitArcPathPiece({0, 10, 200, 10}, {0, 10}, {200, 10}, 0, 0, 0, flat);
  EXPECT_EQ(WritePostScriptArc(device, 0, flat), 1);
  // The second argument decides how the arc begins: here 2 draws a line to its start, where 0 and
  // 1 move there.
  EXPECT_EQ(WritePostScriptArc(device, 2, flat), 1);
  ASSERT_TRUE(device.Close());
  EXPECT_EQ(ReadHost(Job("ARCS.PS")),
            "0 0 0 1 45.000 360.000 1 100 -50 10 20 ea "
            "200 50 m 1 0 0 1 0.000 90.000 0 100 \r\n"
            "-50 100 50 ea 0 10 m 200 0 r 0 10 l 200 0 r ");
}

// The procedures the engine's output calls, as the job's procedure set defines them.
constexpr const char* kProlog =
    "%!PS-Adobe-3.0\n"
    "/m {moveto} bind def /l {lineto} bind def /r {rlineto} bind def /p {closepath} bind def\n"
    "/ea { /cy exch def /cx exch def /ry exch def /rx exch def /dir exch def\n"
    "  /a1 exch def /a0 exch def pop pop pop /pie exch def matrix currentmatrix cx cy translate rx "
    "ry scale\n"
    "  0 0 1 a0 a1 dir 1 eq {arcn} {arc} ifelse pie 1 eq {0 0 lineto} if setmatrix } def\n";

TEST_F(PostScriptFontTest, AJobWithDownloadedFontsAndArcsRendersInGhostscript) {
  CPostScriptDevice device;
  ASSERT_TRUE(device.OpenFile("C:\\JOB.PS"));
  // The procedures have to come first, because the arcs further down call ea, which the job must
  // have defined by then.
  ASSERT_TRUE(device.WriteText(kProlog));
  FontRecord record;
  record.height = 24;
  record.weight = FW_NORMAL;
  // A TrueType face converted through TTTOPS.DLL: a Type 42 font.
  std::strcpy(record.faceName, "Liberation Sans");
  // The entry belongs to the device's list, so the marks a download leaves on it last for the
  // whole job.
  PostScriptFontEntry* tt = FindPostScriptFont("Liberation Sans", false, false, device.Fonts());
  ASSERT_NE(tt, nullptr);
  std::string ttName;
  EXPECT_EQ(DownloadPostScriptFont(record, device, ttName, *tt), PSFONTTYPE_TRUETYPE);
  // Defined under a name the text's literal can hold: the face's without its spaces.
  EXPECT_EQ(ttName, "LiberationSans");
  // Sent once per job.
  std::string again;
  EXPECT_EQ(DownloadPostScriptFont(record, device, again, *tt), PSFONTTYPE_TRUETYPE);
  // The URW face has no TrueType outlines: its Type 1 font stands in, through ATM.INI.
  std::strcpy(record.faceName, "Nimbus Sans");
  PostScriptFontEntry* t1 = FindPostScriptFont("Nimbus Sans", false, false, device.Fonts());
  ASSERT_NE(t1, nullptr);
  std::string t1Name;
  // The result is 0 here and not the TrueType type, and the flag on the entry records the
  // substitution.
  EXPECT_EQ(DownloadPostScriptFont(record, device, t1Name, *t1), 0);
  EXPECT_EQ(t1Name, "NimbusSans-Regular");
  EXPECT_TRUE(t1->flags & PSFONT_SUBSTITUTED);
  // Both fonts are selected by the names the downloads returned. A name that differs from the one
  // defined in the job would not find the downloaded font.
  std::string page = "(" + ttName + ") cvn findfont 24 scalefont setfont 20 700 moveto " +
                     "(Type 42) show\n(" + t1Name + ") cvn findfont 24 scalefont setfont " +
                     "20 660 moveto (Type 1) show\n";
  // Both fonts were defined by the job itself, not found by Ghostscript.
  for (const std::string& n : {ttName, t1Name})
    page += "FontDirectory (" + n + ") cvn known {(defined ) print} if\n";
  ASSERT_TRUE(device.WriteText(page.c_str()));
  // Start and end angles in tenths of a degree. The third pair runs from 300 over 0 to 60 degrees,
  // since arc adds full turns to an end that lies before the start.
  const int16_t sweeps[][2] = {{0, 900}, {450, 2700}, {3000, 600}, {0, 3600}};
  int32_t x = 100;
  for (const auto& s : sweeps) {
    ASSERT_TRUE(device.WriteText("newpath "));
    // The 0 stands for the direction, drawn with arc, and the 1 adds a line to the centre, which
    // closepath then joins to the start as a sector.
    ASSERT_TRUE(WritePostScriptEllipticArc(s[0], s[1], 40, -25, x, 400, 0, 1, device));
    ASSERT_TRUE(device.WriteText("closepath stroke\n"));
    // Each figure is at most 80 wide, so steps of 110 keep them apart.
    x += 110;
  }
  ASSERT_TRUE(device.WriteText("showpage\n"));
  ASSERT_TRUE(device.Close());
  std::string output;
  // The nullpage device runs the whole job without making a picture; the checks need only the exit
  // status and the printed text.
  const int status = testkit::RunTool(
      {"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage", Job("JOB.PS")}, output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
  // Each name found in FontDirectory prints the word once, so the pair appears only if both are
  // there.
  EXPECT_NE(output.find("defined defined"), std::string::npos) << output;
}

TEST_F(PostScriptFontTest, AFullEllipseFillsItsRectangle) {
  CPostScriptDevice device;
  ASSERT_TRUE(device.OpenFile("C:\\ELLIPSE.PS"));
  ASSERT_TRUE(device.WriteText(kProlog));
  // The ellipse of (100, 200) to (300, 300).
  ASSERT_TRUE(device.WriteText("newpath "));
  // Centre (200, 250) with radii 100 and 50 spans 100 to 300 across and 200 to 300 upwards. The
  // negative vertical radius only mirrors the ellipse and leaves its box the same.
  ASSERT_TRUE(WritePostScriptEllipticArc(0, 3600, 100, -50, 200, 250, 0, 0, device));
  ASSERT_TRUE(device.WriteText("fill showpage\n"));
  ASSERT_TRUE(device.Close());
  std::string output;
  ASSERT_EQ(testkit::RunTool(
                {"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=bbox", Job("ELLIPSE.PS")},
                output),
            0)
      << output;
  // The bbox device also prints a box of whole numbers; the finer one is searched for, as it is
  // not rounded outwards.
  const size_t at = output.find("%%HiResBoundingBox:");
  ASSERT_NE(at, std::string::npos) << output;
  double box[4] = {};
  // Four percent signs in the format match the two in the output, and the result 4 means that all
  // the numbers were read.
  ASSERT_EQ(std::sscanf(output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0],
                        &box[1], &box[2], &box[3]),
            4)
      << output;
  const double expected[4] = {100, 200, 300, 300};
  // A tolerance of one point leaves room for how the curve is turned into pixels.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], 1.0) << i << output;
}

}  // namespace
}  // namespace graphics
