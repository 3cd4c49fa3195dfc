// The stand-ins of the graphics export: ISGDI9.DLL, loaded and called by its entry names and
// ordinals as the program calls it, and checked byte for byte against the binary CGM
// encoding; FILTERS.DLL listing its two filters; a filter copying the metafile out.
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

// The cast to F is unchecked: F must match the entry's real signature and calling convention. A
// name the module doesn't export comes back as a null F, so callers test the result before using
// it.
template <class F>
F Named(HINSTANCE module, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(module, name));
}
// MAKEINTRESOURCE packs the ordinal into the low word of a pointer, which is how GetProcAddress
// tells an ordinal from a name.
template <class F>
F Entry(HINSTANCE module, uint16_t ordinal) {
  return reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCE(ordinal)));
}

// A file that can't be opened yields an empty string, the same as an empty file; the missing
// filter case relies on this. Binary mode matters because the metafile holds bytes such as 0x0A
// that text mode could translate.
std::string ReadHostFile(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds the string byte by byte so that embedded zeros survive, which a plain literal converted
// to std::string would cut short.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(uint8_t(v));
  return s;
}

class CgiLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    m_library = LoadLibrary("ISGDI9.DLL");
    // LoadLibrary reports failure as a value below 32. A fatal failure here skips the test body,
    // but TearDown still runs, hence its own check of the handle.
    ASSERT_GT(m_library, HINSTANCE(31));
  }
  void TearDown() override {
    if (m_library > HINSTANCE(31)) FreeLibrary(m_library);
  }
  // ASSERT_TRUE can't be used in a function that returns a value, so a missing entry is reported
  // by name and the null is still returned.
  template <class F>
  F N(const char* name) {
    F f = Named<F>(m_library, name);
    EXPECT_TRUE(f) << name;
    return f;
  }
  // A handle with its picture body begun, no filter: the file is written by the library.
  int16_t OpenBody(const char* output = "C:\\PIC.CGM") {
    // The order is fixed: handle, device, picture, body. Beginning a picture before a device is
    // open returns CGIERR_STATE, as the error stack test shows.
    const int16_t h = N<CgiOpenProc>("_C_OpenCGI")(0, 0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(N<CgiTextProc>("_C_OpenDevice")(h, output), 0);
    EXPECT_EQ(N<CgiTextProc>("_C_BeginPic")(h, "P"), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_BeginPicBody")(h), 0);
    return h;
  }
  // Unwinds OpenBody in reverse and reads the file only after the device is closed. It reads
  // PIC.CGM whatever output name OpenBody was given.
  std::string Close(int16_t h) {
    EXPECT_EQ(N<CgiHandleProc>("_C_EndPic")(h), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_Term")(h), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_CloseDevice")(h), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_CloseCGI")(h), 0);
    return ReadHostFile(testkit::DriveC("PIC.CGM"));
  }
  HINSTANCE m_library = 0;
};

// The metafile's opening elements, then the picture's: what every picture begins with.
const std::string kHead =
    Bytes({0x00, 0x2B, 0x0A}) + "CGM EXPORT" + Bytes({0}) +              // BEGIN METAFILE
    Bytes({0x10, 0x22, 0x00, 0x03}) +                                    // VERSION 3
    Bytes({0x10, 0x53, 0x12}) + "ISGDI9 CGI library" + Bytes({0}) +      // DESCRIPTION
    Bytes({0x10, 0x62, 0x00, 0x00}) +                                    // VDC TYPE integer
    Bytes({0x10, 0xA6, 0x00, 0x00, 0x00, 0x09, 0x00, 0x17}) +            // REAL PRECISION
    Bytes({0x11, 0x66, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x01}) +            // ELEMENT LIST
    Bytes({0x00, 0x62, 0x01, 'P'}) +                                     // BEGIN PICTURE
    Bytes({0x20, 0x42, 0x00, 0x01}) +                                    // direct colour
    Bytes({0x20, 0x62, 0x00, 0x00}) + Bytes({0x20, 0xA2, 0x00, 0x00}) +  // absolute widths
    Bytes({0x00, 0x80});                                                 // BEGIN BODY
// Each header word holds a 4-bit class, a 7-bit element number and a 5-bit length: 0x00A0 is class
// 0, element 5, no data.
const std::string kTail = Bytes({0x00, 0xA0, 0x00, 0x40});  // END PICTURE, END METAFILE

TEST_F(CgiLibrary, ElementsAreEncodedAsTheBinaryMetafileHasThem) {
  const int16_t h = OpenBody();
  const int32_t table[6] = {0, 0, 0, 255, 0, 0};
  // Setting the table adds no element to the expected bytes. It shows up only through red below,
  // whose 1 selects the second entry and is written as 255, 0, 0.
  EXPECT_EQ(N<CgiColorTableProc>("_CSetColrTable")(h, 0, 2, table), 0);
  const CgiColor red{1, 0, 0};
  EXPECT_EQ(N<CgiColorProc>("_CSetFillColr")(h, &red), 0);
  // Coordinates are written as 16-bit words: -3 becomes FF FD, and 40000 is held at 32767, 7F FF.
  const CgiPoint points[3] = {MakeCgiPoint(1, 2), MakeCgiPoint(-3, 40000), MakeCgiPoint(5, 6)};
  EXPECT_EQ(N<CgiPointsProc>("_CPolygon")(h, 3, points), 0);
  const CgiVdc radius = MakeCgiVdc(300);
  EXPECT_EQ(N<CgiCircleProc>("_CCirc")(h, &points[0], &radius), 0);
  EXPECT_EQ(N<CgiTextOutProc>("_CText")(h, &points[2], 1, "Ink"), 0);
  const uint8_t data[4] = {7, 0, 1, 0};
  EXPECT_EQ(Entry<CgiEscapeProc>(m_library, CGIORD_ESCAPE)(h, int16_t(0xFFCC), 4, data), 0);
  EXPECT_EQ(N<CgiWordProc>("_CSetEdgeVis")(h, 0), 0);
  // An odd data length is followed by a zero byte that the header doesn't count. The fill colour's
  // 0x52E3 says 3 bytes though 4 follow; the escape's 0x6027 says 7: two for the identifier, one
  // for the count, four of data.
  const std::string expected =
      kHead + Bytes({0x52, 0xE3, 255, 0, 0, 0}) +                            // FILL COLOUR, padded
      Bytes({0x40, 0xEC, 0, 1, 0, 2, 0xFF, 0xFD, 0x7F, 0xFF, 0, 5, 0, 6}) +  // POLYGON, clamped
      Bytes({0x41, 0x86, 0, 1, 0, 2, 0x01, 0x2C}) +                          // CIRCLE
      Bytes({0x40, 0x8A, 0, 5, 0, 6, 0, 1, 3, 'I', 'n', 'k'}) +              // TEXT
      Bytes({0x60, 0x27, 0xFF, 0xCC, 4, 7, 0, 1, 0, 0}) +                    // ESCAPE
      Bytes({0x53, 0xC2, 0, 0}) + kTail;                                     // EDGE VISIBILITY
  EXPECT_EQ(Close(h), expected);
}

TEST_F(CgiLibrary, LongElementsArePartitionedAndOneBitCellsTakeTheTable) {
  const int16_t h = OpenBody();
  // Forty points of 4 bytes make 160, beyond the 30 that the 5-bit length can state, so the long
  // form is needed.
  std::vector<CgiPoint> many(40, MakeCgiPoint(1, 1));
  EXPECT_EQ(N<CgiPointsProc>("_CLine")(h, int16_t(many.size()), many.data()), 0);
  const int32_t table[6] = {0, 0, 255, 255, 255, 0};
  EXPECT_EQ(N<CgiColorTableProc>("_CSetColrTable")(h, 0, 2, table), 0);
  const CgiPoint p = MakeCgiPoint(0, 0), q = MakeCgiPoint(3, 1), r = MakeCgiPoint(3, 0);
  EXPECT_EQ(N<CgiBeginCellArrayProc>("_C_BeginCellArray")(h, &p, &q, &r, 3, 1, -1, 3), 0);
  // 0xA0 is 1010 0000, read from the high bit: cells 1, 0, 1, giving yellow, blue, yellow from the
  // table. The other five bits lie beyond the row's three cells.
  const uint8_t bits[1] = {0xA0};
  EXPECT_EQ(N<CgiCellArrayProc>("_CCellArray")(h, &p, &q, &r, 3, 1, bits), 0);
  EXPECT_EQ(N<CgiHandleProc>("_C_EndCellArray")(h), 0);
  const std::string file = Close(h);
  ASSERT_GT(file.size(), kHead.size() + 4);
  // POLYLINE in the long form: 31, then 160 bytes in one partition.
  EXPECT_EQ(file.substr(kHead.size(), 4), Bytes({0x40, 0x3F, 0x00, 0xA0}));
  // CELL ARRAY: three corners, 3 by 1 cells, 8 bits, packed; set bits take entry 1.
  const std::string cells = Bytes({0x41, 0x3E, 0, 0, 0, 0, 0,   3,   0, 1, 0, 3,   0,   0,   0, 3,
                                   0,    1,    0, 8, 0, 1, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0});
  // Here the padding is counted: 12 bytes of corners, 8 of sizes and mode, 9 of colour and 1 of
  // fill make the 30 in 0x413E. The search avoids depending on where the polyline ends.
  EXPECT_NE(file.find(cells), std::string::npos);
}

TEST_F(CgiLibrary, ErrorsGoOnTheStackAndComeOffOneAtATime) {
  const int16_t h = N<CgiOpenProc>("_C_OpenCGI")(0, 0);
  ASSERT_GT(h, 0);
  auto pop = N<CgiPopErrorProc>("_CPopErrorStack");
  int16_t code = -1;
  // The return value is the number of errors delivered, so 0 means the stack is empty.
  EXPECT_EQ(pop(h, 1, &code), 0);
  EXPECT_EQ(N<CgiTextProc>("_C_BeginPic")(h, "P"), CGIERR_STATE);  // no device yet
  EXPECT_EQ(N<CgiTextProc>("_C_OpenDevice")(h, ""), CGIERR_OUTPUT);
  // The newest error comes off first: the refused empty output name, then the earlier state error.
  EXPECT_EQ(pop(h, 1, &code), 1);
  EXPECT_EQ(code, CGIERR_OUTPUT);
  EXPECT_EQ(pop(h, 1, &code), 1);
  EXPECT_EQ(code, CGIERR_STATE);
  EXPECT_EQ(pop(h, 1, &code), 0);
  // An unknown handle says so, and the stack of one stays bounded.
  EXPECT_EQ(pop(int16_t(h + 100), 1, &code), 1);
  EXPECT_EQ(code, CGIERR_BAD_HANDLE);
  // No picture is open, so each call fails and pushes an error; only 64 of the 1000 are kept. The
  // 2000 limit below stops the loop if popping never ran dry.
  for (int i = 0; i < 1000; ++i) N<CgiHandleProc>("_C_EndPic")(h);
  int popped = 0;
  while (pop(h, 1, &code) && popped < 2000) ++popped;
  EXPECT_EQ(popped, 64);
  EXPECT_EQ(N<CgiHandleProc>("_C_CloseCGI")(h), 0);
  EXPECT_EQ(Entry<CgiVersionProc>(m_library, CGIORD_VERSION)(), int16_t(kCgiVersion));
}

TEST_F(CgiLibrary, TheBoundFilterWritesTheMetafileAndAMissingOneFailsTheClose) {
  auto bind = Entry<CgiBindOutputProc>(m_library, CGIORD_BIND_OUTPUT);
  ASSERT_TRUE(bind);
  for (const char* filter : {"EMCGM9.FLT", "NOSUCH.FLT"}) {
    // Without this, the file from the first pass would still be there when the second expects
    // none.
    std::remove(testkit::DriveC("PIC.CGM").c_str());
    const int16_t h = N<CgiOpenProc>("_C_OpenCGI")(0, 0);
    EXPECT_EQ(bind(h, "C:\\PIC.CGM", filter, 0, 1, nullptr), 0);
    EXPECT_EQ(N<CgiTextProc>("_C_OpenDevice")(h, "C:\\PIC.CGM"), 0);
    EXPECT_EQ(N<CgiTextProc>("_C_BeginPic")(h, "P"), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_BeginPicBody")(h), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_EndPic")(h), 0);
    EXPECT_EQ(N<CgiHandleProc>("_C_Term")(h), 0);
    const bool present = std::strcmp(filter, "EMCGM9.FLT") == 0;
    // A missing filter goes unnoticed by binding, opening and drawing; closing the device is the
    // first call to report it.
    EXPECT_EQ(N<CgiHandleProc>("_C_CloseDevice")(h), present ? 0 : CGIERR_FILTER) << filter;
    EXPECT_EQ(ReadHostFile(testkit::DriveC("PIC.CGM")), present ? kHead + kTail : "") << filter;
    N<CgiHandleProc>("_C_CloseCGI")(h);
  }
}

TEST(FilterLibrary, ListsItsTwoExportFiltersAndTheImport) {
  const HINSTANCE library = LoadLibrary("FILTERS.DLL");
  ASSERT_GT(library, HINSTANCE(31));
  auto first = Entry<FltFilterInfoProc>(library, FLTORD_FIRST_FILTER);
  auto next = Entry<FltFilterInfoProc>(library, FLTORD_NEXT_FILTER);
  ASSERT_TRUE(first && next);
  uint8_t info[kFilterInfoBytes] = {};
  std::vector<std::string> files;
  std::vector<int> flags;
  for (int16_t found = first(info, 0); found; found = next(info, 0)) {
    // The same buffer is refilled for each filter, so the name is copied out before the next call.
    files.emplace_back(reinterpret_cast<const char*>(info + FIR_FILE));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info + FIR_EXTENSION)), "CGM");
    flags.push_back(info[FIR_FLAGS]);
  }
  // EMCGM9.FLT is listed twice, and the flags tell the entries apart: the second lacks
  // FIRFLAG_EXPORTS.
  EXPECT_EQ(files, (std::vector<std::string>{"EMCGM9.FLT", "EMCGM9.FLT", "EMCGX9.FLT"}));
  EXPECT_EQ(flags, (std::vector<int>{FIRFLAG_EXPORTS | FIRFLAG_SETUP_DIALOG, FIRFLAG_SETUP_DIALOG,
                                     FIRFLAG_EXPORTS | FIRFLAG_SETUP_DIALOG}));
  FreeLibrary(library);
  const HINSTANCE filter = LoadLibrary("EMCGX9.FLT");
  ASSERT_GT(filter, HINSTANCE(31));
  auto create = Named<FltCreateSetupProc>(filter, FLT_CREATE_SETUP);
  ASSERT_TRUE(create);
  EXPECT_NE(create(0, 0, 0, nullptr, nullptr), 0);
  auto copy = Named<FltExportCgmProc>(filter, FLT_EXPORT_CGM);
  ASSERT_TRUE(copy);
  const uint8_t bytes[2] = {0x00, 0x40};
  // Success is 1 and failure 0 here, the reverse of the CGI calls, where 0 is success.
  EXPECT_EQ(copy(bytes, 2, "C:\\COPY.CGM"), 1);
  EXPECT_EQ(ReadHostFile(testkit::DriveC("COPY.CGM")), Bytes({0x00, 0x40}));
  EXPECT_EQ(copy(bytes, 2, ""), 0);
  FreeLibrary(filter);
}

}  // namespace
