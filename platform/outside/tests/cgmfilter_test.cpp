// The CGM filter's import: EMCGM9.FLT decodes a binary CGM, written here through ISGDI9.DLL,
// into the record callback in the library's element layout, and its set-up keeps a title.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/outside/cgi.h"
#include "platform/outside/translator.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

// Produces metafiles, either through the exports of ISGDI9.DLL or byte by byte, runs them through
// the import entry of EMCGM9.FLT and checks what the filter sends back. The fixture loads both
// libraries; Import passes Record as the callback, Record appends each call to g_received, and the
// tests look elements up there with Find and Word. The callback has no user pointer, so g_received
// and g_prepareAnswer are globals. SetUp resets them, and a test that imports more than once
// clears g_received itself where it needs a clean list.
struct Received {
  int16_t operation;
  uint16_t code;
  std::vector<uint8_t> data;
  // The argument is a byte offset, not a word index, and the low byte comes first: D0 07 reads as
  // 2000. A word that does not fit in the data gives -9999, so a short element fails its
  // expectation instead of being read past its end.
  int16_t Word(size_t at) const {
    return at + 1 < data.size() ? int16_t(uint16_t(data[at] | data[at + 1] << 8)) : -9999;
  }
};
std::vector<Received> g_received;
// What Record answers to the prepare call: 0 lets the import go on, and the second test uses 300
// to refuse it.
int16_t g_prepareAnswer = 0;

// Each call is kept, but only an element gets a code and data. An element is a code word, a length
// word and the payload, low bytes first.
int16_t Record(int16_t operation, void* record, int32_t count) {
  Received r{operation, 0, {}};
  if (operation == CGMOP_ELEMENT && record && count >= 4) {
    const auto* e = static_cast<const uint8_t*>(record);
    r.code = uint16_t(e[0] | e[1] << 8);
    const uint16_t n = uint16_t(e[2] | e[3] << 8);
    // The length word leaves out the four header bytes, so a payload of 10 bytes must arrive with
    // a count of 14.
    EXPECT_EQ(int32_t(n) + 4, count);
    r.data.assign(e + 4, e + 4 + n);
  }
  g_received.push_back(std::move(r));
  if (operation == CGMOP_PREPARE) return g_prepareAnswer;
  // The version goes back through the caller's record as the bytes 0 and 3. The length is given
  // because the leading zero would end a string copy.
  if (operation == CGMOP_VERSION && record) std::memcpy(record, "\x00\x03", 2);
  return operation == CGMOP_VERSION ? 4 : 0;
}

// Binary mode keeps the metafile's bytes unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadHostFile(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
bool WriteHostFile(const std::string& host, const std::string& bytes) {
  std::ofstream out(host, std::ios::binary);
  out << bytes;
  return bool(out);
}

class CgmFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    g_prepareAnswer = 0;
    m_cgi = LoadLibrary("ISGDI9.DLL");
    m_filter = LoadLibrary("EMCGM9.FLT");
    // LoadLibrary reports an error as a value below 32, so only a larger one is a handle.
    ASSERT_GT(m_cgi, HINSTANCE(31));
    ASSERT_GT(m_filter, HINSTANCE(31));
    m_import = reinterpret_cast<FltImportFileProc>(GetProcAddress(m_filter, FLT_IMPORT_FILE));
    ASSERT_TRUE(m_import);
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp failed, so a library that did not load must be
    // skipped here.
    if (m_filter > HINSTANCE(31)) FreeLibrary(m_filter);
    if (m_cgi > HINSTANCE(31)) FreeLibrary(m_cgi);
  }
  template <class F>
  F N(const char* name) {
    // The cast cannot check F, so the caller must name the type that matches the export's
    // signature.
    return reinterpret_cast<F>(GetProcAddress(m_cgi, name));
  }
  // A picture of a red rectangle, a Bezier, a named group and a text, in C:\PIC.CGM.
  std::string WritePicture() {
    const int16_t h = N<CgiOpenProc>("_C_OpenCGI")(0, 0);
    EXPECT_GT(h, 0);
    const char* fonts[1] = {"SWISS:[Arial] BOLD"};
    N<CgiFontListProc>("_CSetFontList")(h, 1, fonts);
    EXPECT_EQ(N<CgiTextProc>("_C_OpenDevice")(h, "C:\\PIC.CGM"), 0);
    EXPECT_EQ(N<CgiTextProc>("_C_BeginPic")(h, "P"), 0);
    N<CgiModeScaleProc>("_CSetDevVpSpecMode")(h, 1, 0.5);
    // The first corner has the larger y. The import must keep the corners in this order: the first
    // test looks for 2000 at byte 2 and 4000 at byte 4.
    const CgiPoint a = MakeCgiPoint(0, 2000), b = MakeCgiPoint(4000, 0);
    N<CgiTwoPointsProc>("_CSetVDCExtent")(h, &a, &b);
    EXPECT_EQ(N<CgiHandleProc>("_C_BeginPicBody")(h), 0);
    const int32_t table[6] = {0, 0, 0, 220, 30, 30};
    N<CgiColorTableProc>("_CSetColrTable")(h, 0, 2, table);
    // The 1 picks the second entry of the table above, (220, 30, 30), which is why the first test
    // expects 220 in the colour table that the import sends.
    const CgiColor red{1, 0, 0};
    N<CgiColorProc>("_CSetFillColr")(h, &red);
    const CgiPoint r1 = MakeCgiPoint(100, 100), r2 = MakeCgiPoint(900, 500);
    N<CgiTwoPointsProc>("_CRect")(h, &r1, &r2);
    const CgiPoint curve[4] = {MakeCgiPoint(0, 0), MakeCgiPoint(10, 20), MakeCgiPoint(30, 20),
                               MakeCgiPoint(40, 0)};
    N<CgiPolyBezierProc>("_C_PolyBezier")(h, 0, 4, curve, 0, 2);
    // Two words, low byte first, and then the letters; the second word, 4, is the length of
    // "Roof".
    const uint8_t name[] = {1, 0, 4, 0, 'R', 'o', 'o', 'f'};
    reinterpret_cast<CgiEscapeProc>(GetProcAddress(m_cgi, MAKEINTRESOURCE(CGIORD_ESCAPE)))(
        h, -48, int16_t(sizeof name), name);
    const CgiPoint at = MakeCgiPoint(50, 60);
    N<CgiTextOutProc>("_CText")(h, &at, 1, "Ink");
    // The closing calls mirror the opening ones: picture, metafile, device, interface. The file is
    // read back only after the device is closed.
    EXPECT_EQ(N<CgiHandleProc>("_C_EndPic")(h), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_Term")(h), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_CloseDevice")(h), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_CloseCGI")(h), 0);
    return ReadHostFile(testkit::DriveC("PIC.CGM"));
  }
  // Empty output names send the elements to the callback. The records live on the stack, which is
  // enough because they are needed only during the call.
  int16_t Import(const char* source, const char* outputFilter = "", const char* outputFile = "") {
    FilterCallbackRecord callbacks{};
    callbacks.record = &Record;
    FilterImportRequest request{};
    request.callbacks = &callbacks;
    return m_import(0, 0, outputFilter, outputFile, source, &request);
  }
  // The pointer goes into g_received, so it is valid only until the next import or clear. No match
  // gives null.
  const Received* Find(uint16_t code, size_t from = 0) {
    for (size_t i = from; i < g_received.size(); ++i)
      if (g_received[i].operation == CGMOP_ELEMENT && g_received[i].code == code)
        return &g_received[i];
    return nullptr;
  }

  HINSTANCE m_cgi = 0;
  HINSTANCE m_filter = 0;
  FltImportFileProc m_import = nullptr;
};

TEST_F(CgmFilter, AMetafileArrivesAsLibraryElementsBetweenPrepareAndFinish) {
  const std::string cgm = WritePicture();
  ASSERT_FALSE(cgm.empty());
  EXPECT_EQ(Import("C:\\PIC.CGM"), 1);
  // Also keeps the indexing and back() below from touching an empty list.
  ASSERT_GE(g_received.size(), 4u);
  EXPECT_EQ(g_received[0].operation, CGMOP_PREPARE);
  EXPECT_EQ(g_received[1].operation, CGMOP_VERSION);
  EXPECT_EQ(g_received.back().operation, CGMOP_FINISH);
  std::vector<uint16_t> codes;
  for (const Received& r : g_received)
    if (r.operation == CGMOP_ELEMENT) codes.push_back(r.code);
  // Delimiters in order; the extent and the scaling just before the body.
  const std::vector<uint16_t> order = {1, 269, 3, 518, 524, 4, 1035, 1034, 1537, 1028, 5, 2};
  // Counts how far the expected codes appear in sequence, ignoring others in between. If the
  // Bezier (1034) came before the rectangle (1035), the count would stop at 7 instead of 12.
  size_t at = 0;
  for (uint16_t c : codes)
    if (at < order.size() && c == order[at]) ++at;
  EXPECT_EQ(at, order.size());
  const Received* mode = Find(524);
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->Word(0), 1);
  double factor = 0;
  // The factor starts at byte 2, after the mode word, where a double is not aligned, so it is
  // copied out.
  std::memcpy(&factor, mode->data.data() + 2, 8);
  EXPECT_FLOAT_EQ(float(factor), 0.5f);
  const Received* extent = Find(518);
  ASSERT_TRUE(extent);
  EXPECT_EQ(extent->Word(2), 2000);
  EXPECT_EQ(extent->Word(4), 4000);
  // The direct fill colour becomes a table entry, sent before the index that names it.
  const Received* fill = Find(1303);
  ASSERT_TRUE(fill);
  const Received* table = Find(1314);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Word(0), fill->Word(0));
  EXPECT_EQ(table->data[2], 220);
  const Received* rect = Find(1035);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->Word(0), 100);
  EXPECT_EQ(rect->Word(6), 500);
  const Received* bezier = Find(1034);
  ASSERT_TRUE(bezier);
  EXPECT_EQ(bezier->Word(0), -1);
  EXPECT_EQ(bezier->Word(2), 4);
  const Received* escape = Find(1537);
  ASSERT_TRUE(escape);
  EXPECT_EQ(escape->Word(0), -48);
  EXPECT_EQ(escape->Word(4), 4);
  const Received* text = Find(1028);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Word(6), 3);
  // The letters run from byte 8 to the end of the element, so a terminating zero would fail this.
  EXPECT_EQ(std::string(text->data.begin() + 8, text->data.end()), "Ink");
  const Received* fonts = Find(269);
  ASSERT_TRUE(fonts);
  EXPECT_EQ(std::string(fonts->data.begin() + 2, fonts->data.end()), "SWISS:[Arial] BOLD");
}

TEST_F(CgmFilter, ACutFileEndsThePictureAndOtherFilesAreRefused) {
  const std::string cgm = WritePicture();
  // Half the size plus one byte keeps the valid beginning but loses the end of the metafile. The
  // import still answers 1 and sends the finish call.
  ASSERT_TRUE(WriteHostFile(testkit::DriveC("CUT.CGM"), cgm.substr(0, cgm.size() / 2 + 1)));
  EXPECT_EQ(Import("C:\\CUT.CGM"), 1);
  ASSERT_FALSE(g_received.empty());
  EXPECT_EQ(g_received.back().operation, CGMOP_FINISH);
  g_received.clear();
  ASSERT_TRUE(WriteHostFile(testkit::DriveC("NOT.CGM"), "%!PS-Adobe"));
  EXPECT_EQ(Import("C:\\NOT.CGM"), 0);
  EXPECT_EQ(Import("C:\\MISSING.CGM"), 0);
  EXPECT_TRUE(g_received.empty());
  // A refused prepare delivers nothing; a conversion into another filter's file is not offered.
  g_prepareAnswer = 300;
  EXPECT_EQ(Import("C:\\PIC.CGM"), 0);
  // The one call received is the refused prepare itself.
  EXPECT_EQ(g_received.size(), 1u);
  g_received.clear();
  EXPECT_EQ(Import("C:\\PIC.CGM", "EMDRW9.FLT", "C:\\OUT.DRW"), 0);
  EXPECT_TRUE(g_received.empty());
}

// Elements of a metafile, in the short form.
std::string Cgm(int cls, int id, const std::string& p) {
  std::string e;
  // Four bits of class, seven of element number and five of length. Class 2, element 1 with 6
  // bytes gives 0x2026. The payload must stay below 31 bytes, since 31 marks the long form.
  const uint16_t head = uint16_t(cls << 12 | id << 5 | int(p.size()));
  e += char(head >> 8);
  e += char(head & 0xFF);
  e += p;
  // Elements start at even offsets; the padding byte is not counted in the length.
  if (e.size() & 1) e += '\0';
  return e;
}
std::string Be16(std::initializer_list<int> words) {
  std::string s;
  for (int w : words) {
    s += char((w >> 8) & 0xFF);
    s += char(w & 0xFF);
  }
  return s;
}
// A fixed-point real of 16.16 bits.
std::string Fixed(double v) {
  // Splits the value into a whole word and a fraction word: 0.25 becomes 0 and 16384. The split
  // expects values that are not negative.
  const int whole = int(v);
  return Be16({whole, int((v - whole) * 65536 + 0.5)});
}

// Real VDC values come to 16 bits: the extent's largest becomes 30000 and the metric factor
// shrinks with it, so that the picture keeps its size.
TEST_F(CgmFilter, RealVdcValuesAreBroughtTo16BitsKeepingThePictureSize) {
  std::string cgm = Cgm(0, 1, std::string("\x01M", 2));
  cgm += Cgm(1, 3, Be16({1}));  // VDC real, fixed 16.16 by default
  cgm += Cgm(0, 3, std::string("\x01P", 2));
  cgm += Cgm(2, 1, Be16({1}) + Fixed(100));  // 100 mm per VDC unit
  cgm += Cgm(2, 6, Fixed(0) + Fixed(0) + Fixed(2) + Fixed(1));
  cgm += Cgm(0, 4, "");
  cgm += Cgm(4, 11, Fixed(0.5) + Fixed(0.25) + Fixed(1) + Fixed(0.75));
  cgm += Cgm(0, 5, "") + Cgm(0, 2, "");
  ASSERT_TRUE(WriteHostFile(testkit::DriveC("REAL.CGM"), cgm));
  EXPECT_EQ(Import("C:\\REAL.CGM"), 1);
  const Received* extent = Find(518);
  ASSERT_TRUE(extent);
  // The extent is 2 by 1, so a unit becomes 15000 steps and the shorter side 15000.
  EXPECT_EQ(extent->Word(4), 30000);
  EXPECT_EQ(extent->Word(6), 15000);
  const Received* mode = Find(524);
  ASSERT_TRUE(mode);
  double factor = 0;
  std::memcpy(&factor, mode->data.data() + 2, 8);
  // At 100 mm for 15000 steps, the width of 30000 steps is still 200 mm, the same as 2 units of
  // 100 mm.
  EXPECT_DOUBLE_EQ(factor, 100.0 / 15000.0);
  const Received* rect = Find(1035);
  ASSERT_TRUE(rect);
  // The corners scale by the same 15000: 0.5 gives 7500 and 0.25 gives 3750.
  EXPECT_EQ(rect->Word(0), 7500);
  EXPECT_EQ(rect->Word(2), 3750);
  EXPECT_EQ(rect->Word(4), 15000);
  EXPECT_EQ(rect->Word(6), 11250);
}

}  // namespace
