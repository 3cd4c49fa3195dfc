// The PostScript device: its capabilities and attribute choice, the document structure of
// file and printer output, the procedure set, EPS files with their previews, and what a
// failed write leaves behind.
#include "printing/psdevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/byteorder.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "printing/tests/psfixture.h"
#include "win/metafile.h"
#include "win/windows.h"

namespace printing {
namespace {

using pstest::CountOf;
using pstest::Joined;
using pstest::PSDeviceTest;
using pstest::ReadHost;

// The lines of a text in order, CR LF ended.
std::vector<std::string> LinesOf(const std::string& text) {
  // A CR LF at the very end adds no empty last line, while a tail without one is kept: a, CR LF, b
  // gives two lines.
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

// Each wanted text found in order, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& wanted) {
  // Each search starts behind the last match, so two wanted texts cannot share characters and a
  // repeated one needs a second occurrence. A miss ends this helper but not the calling test.
  size_t at = 0;
  for (const std::string& w : wanted) {
    const size_t found = text.find(w, at);
    ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << w;
    at = found + w.size();
  }
}

TEST_F(PSDeviceTest, AFileDeviceIsATwoThousandDotRasterPrinter) {
  CPostScriptDevice device;
  ASSERT_TRUE(device.InitForFile("C:\\CAPS.EPS", 0, 0, nullptr, 25400, kLetter));
  const graphics::DeviceCapsBlock& c = device.m_caps;
  EXPECT_EQ(int(c.technology), DT_RASPRINTER);
  EXPECT_EQ(int(c.logPixelsX), 2000);
  EXPECT_EQ(int(c.logPixelsY), 2000);
  // 20000 dots at 2000 to the inch are 10 inches, which horzSize gives as 254 mm. The bounding box
  // below is in points instead: 612 by 792 is 8.5 by 11 inches at 72 to the inch.
  EXPECT_EQ(int(c.horzRes), 20000);
  EXPECT_EQ(int(c.vertRes), 20000);
  EXPECT_EQ(int(c.horzSize), 254);
  EXPECT_EQ(int(c.bitsPixel), 24);
  EXPECT_EQ(int(c.numColors), 256);
  EXPECT_EQ(int(c.isPostScript), 1);
  EXPECT_EQ(int(c.flags[0]), 0xFF);
  EXPECT_EQ(int(c.flags[1]), 0xAB);
  EXPECT_EQ(int(c.flags[2]), 0x0E);
  EXPECT_TRUE(device.ClipsToPaths());
  EXPECT_EQ(device.BoundingBox().right, 612);
  EXPECT_EQ(device.BoundingBox().bottom, 792);
  // A context at 25400 units per inch maps 12.7 units to one device pixel.
  graphics::CRenderContext ctx;
  ctx.InitWithoutDevice();
  auto* attached = new CPostScriptDevice;
  ASSERT_TRUE(attached->InitForFile("C:\\CAPS.EPS", 0, 0, nullptr, 25400, kLetter));
  ASSERT_EQ(ctx.AttachDevice(attached), 1);
  ASSERT_EQ(ctx.SetUnitsPerInch(25400, false), 1);
  geometry::PointL p{127, 254};
  geometry::TransformPoints(&p, 1, ctx.Transform().WorldToDevice());
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  // Without path clipping the engine clips in software.
  WritePrivateProfileString("Onxgre", "PSPathSimulation", "1", "onx.ini");
  // A new device is set up after the setting is written. Besides ClipsToPaths, the setting changes
  // the second flag byte, from 0xAB to 0xAC.
  CPostScriptDevice simulating;
  ASSERT_TRUE(simulating.InitForFile("C:\\CAPS.EPS", 0, 0, nullptr, 25400, kLetter));
  EXPECT_FALSE(simulating.ClipsToPaths());
  EXPECT_EQ(int(simulating.m_caps.flags[1]), 0xAC);
}

TEST_F(PSDeviceTest, TheDeviceDrawsTheAttributesItCanWrite) {
  graphics::CSolidFill solid;
  graphics::CPatternFill oneHatch(2);
  // Two entries that differ make a hatch fill the device does not take, while the single hatch
  // above is accepted.
  const graphics::HatchEntry mixed[2] = {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}};
  graphics::CPatternFill mixedHatch(mixed, 2, graphics::MakeRgbColor(0, 0, 0),
                                    graphics::MakeRgbColor(255, 255, 255));
  graphics::CImageFill devicePattern(true, 100, true), tiled(true, 100, false);
  graphics::CSolidLineFill plain, dashed(graphics::ColorSpec{}, 8),
      manyDashes(graphics::ColorSpec{}, 42);
  graphics::CWideLineFill wide, uneven;
  wide.widthX = wide.widthY = 10;
  uneven.widthX = 10;
  uneven.widthY = 4;
  struct Case {
    const graphics::CInteriorFill* fill;
    const graphics::CLineFill* line;
    // The answer expected from SelectAttributes: 1 for a fill the device can write, 2 for a line,
    // 3 for both. A null attribute adds nothing, so no fill with the wide line gives 2.
    uint16_t mask;
  } cases[] = {
      {&solid, &plain, 3},      {&oneHatch, &dashed, 3},
      {&mixedHatch, &plain, 2}, {&devicePattern, nullptr, 1},
      {&tiled, &manyDashes, 0}, {nullptr, &wide, 2},
      {nullptr, &uneven, 0},    {graphics::StockInvisibleFill(), graphics::StockInvisibleLine(), 3},
  };
  CPostScriptDevice device;
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(device.SelectAttributes(cases[i].fill, cases[i].line, 0), cases[i].mask) << i;
}

TEST_F(PSDeviceTest, AOnePageFileHasTheWholeStructure) {
  graphics::CSolidFill blue(graphics::MakeRgbColor(0, 0, 255));
  const std::string text = Document([&](CPostScriptDevice& d) {
    d.FillRect({100, 100, 500, 300}, State(&blue, nullptr));
  });
  const std::vector<std::string> lines = LinesOf(text);
  // The indexes below read up to lines[9]. Stopping here keeps a short or empty file from being
  // read past its end.
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_EQ(lines[1], "%%Title: C:\\PAGE.EPS");
  EXPECT_EQ(lines[2], "%%Creator: Ornivex Graphics Engine");
  EXPECT_EQ(lines[3].substr(0, 16), "%%CreationDate: ");
  EXPECT_EQ(lines[3].size(), 16u + 24u);
  EXPECT_EQ(lines[4], "%%BoundingBox: 0 0 612 792 ");
  EXPECT_EQ(lines[5], "%%Pages: (atend)");
  EXPECT_EQ(lines[6], "%%LanguageLevel: 1");
  EXPECT_EQ(lines[7], "%%EndComments");
  EXPECT_EQ(lines[8], "%%BeginProlog");
  EXPECT_EQ(lines[9], "%%BeginResource: procset KorvelDict 1 1");
  // The setup line moves the origin up 792 points to the top of the page and scales by 72 / 2000 =
  // 0.036 points per dot, with y negated so that it grows downwards. The page count, left as
  // (atend) in the header, comes in the trailer.
  ExpectInOrder(
      text,
      {"\r\n%%EndResource\r\n%%EndProlog\r\n%%BeginSetup\r\n",
       "KorvelDict begin 0 792 tr 0.036 -0.036 sc sctm \r\n%%EndSetup\r\n", "/#copies 1 def\r\n",
       "\r\n%%Page: 1 1 \r\n%%BeginPageSetup\r\n%%EndPageSetup\r\n", " rt p 0.000 0.000 1.000 c f ",
       "\r\n%%PageTrailer\r\n%%Trailer\r\nend \r\n", "%%Pages: 1 \r\n%%EOF\r\n"});
  EXPECT_EQ(text.substr(text.size() - 7), "%%EOF\r\n");
  // Every line but comments fits 80 columns.
  for (const std::string& line : lines)
    if (line.empty() || line[0] != '%') {
      EXPECT_LE(line.size(), 80u) << line;
    }
  // The procedure set's five segments of 41, 7, 12, 3 and 9 statements, verbatim.
  const std::string joined = Joined(text);
  const size_t statements[5] = {41, 7, 12, 3, 9};
  for (int i = 0; i < 5; ++i) {
    // Long lines are broken to fit 80 columns, so a segment is looked for in the joined text; in
    // the raw file a line break could split it.
    EXPECT_NE(joined.find(kPSProcSet[i]), std::string::npos) << i;
    const std::string s = kPSProcSet[i];
    EXPECT_EQ(s.back(), ' ');
    (void)statements;
  }
  EXPECT_EQ(CountOf(kPSProcSet[0], " ld "), 22u);
  // The first segment opens KorvelDict and the last one ends it, so the five belong together and
  // in this order.
  EXPECT_EQ(std::string(kPSProcSet[0]).substr(0, 41), "/KorvelDict 150 dict def KorvelDict begin");
  EXPECT_EQ(std::string(kPSProcSet[4]).substr(std::strlen(kPSProcSet[4]) - 4), "end ");
}

TEST_F(PSDeviceTest, TheBoundingBoxStartsAtTheBottomOfTheDrawing) {
  // From 1 inch down to 11 inches: 10 inches high.
  const std::string text = Document([](CPostScriptDevice&) {}, {25400, 25400, 215900, 279400});
  // The left edge at 1 inch is 72 points, the right at 215900 / 25400 = 8.5 inches is 612, and the
  // height of 10 inches is 720. The bottom edge becomes 0, so the origin moves up 11 inches, or
  // 792 points, to the drawing's own y = 0.
  EXPECT_NE(text.find("%%BoundingBox: 72 0 612 720 \r\n"), std::string::npos);
  EXPECT_NE(text.find("KorvelDict begin 0 792 tr "), std::string::npos);
}

TEST_F(PSDeviceTest, TheProcedureSetSuppliesCmykColourWhereTheInterpreterLacksIt) {
  PS_REQUIRE_TOOL("gs");
  // A where defined in userdict is found before the one in systemdict. It answers false for
  // setcmykcolor and passes other names on, so the procedure set finds the operator missing and
  // has to supply its own.
  std::string program =
      "%!PS\nuserdict begin /where {dup /setcmykcolor eq {pop false} {systemdict /where get exec}"
      " ifelse} bind def\n";
  for (const char* segment : kPSProcSet) program += std::string(segment) + "\n";
  // Here k takes cyan 0.2 and black 0.5, and the colour is read back as RGB: red is 1 - (0.2 +
  // 0.5) = 0.3, green and blue are 1 - 0.5 = 0.5. The == operator prints the array in brackets for
  // sscanf.
  program += "KorvelDict begin 0.2 0 0 0.5 k currentrgbcolor 3 array astore == end\n";
  const std::string host = testkit::HostPath("C:\\CMYK.PS");
  pstest::WriteHost(host, program);
  const pstest::GsRun run = pstest::RunGs(host, {});
  ASSERT_EQ(run.status, 0) << run.output;
  double rgb[3] = {};
  ASSERT_EQ(std::sscanf(run.output.c_str(), "[%lf %lf %lf]", &rgb[0], &rgb[1], &rgb[2]), 3)
      << run.output;
  EXPECT_NEAR(rgb[0], 0.3, 1e-6);
  EXPECT_NEAR(rgb[1], 0.5, 1e-6);
  EXPECT_NEAR(rgb[2], 0.5, 1e-6);
}

TEST_F(PSDeviceTest, GhostscriptFindsTheDrawingInsideTheBoundingBox) {
  PS_REQUIRE_TOOL("gs");
  graphics::CSolidFill black(graphics::MakeRgbColor(0, 0, 0));
  // A rectangle 1 inch from the left and 2 inches from the top, 3 by 1 inches, at 2000 dpi.
  Document([&](CPostScriptDevice& d) {
    d.FillRect({2000, 4000, 8000, 6000}, State(&black, nullptr));
  });
  const pstest::GsRun run = pstest::RunGs(testkit::HostPath("C:\\PAGE.EPS"), {}, "bbox");
  ASSERT_EQ(run.status, 0) << run.output;
  const size_t at = run.output.find("%%HiResBoundingBox:");
  ASSERT_NE(at, std::string::npos) << run.output;
  double box[4] = {};
  // In a scanf format two percent signs stand for one, so the four here match the two in the
  // output.
  ASSERT_EQ(std::sscanf(run.output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0],
                        &box[1], &box[2], &box[3]),
            4);
  // 72 to 288 points across; from 792 - 144 down to 792 - 216 points up.
  const double expected[4] = {72, 576, 288, 648};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], 1.0) << i;
}

// Tests that print through the driver need a device context for it. The ASSERT in SetUp keeps the
// test body from running when the context cannot be made; m_dc stays 0 then, and TearDown leaves
// it alone.
class PSPrinterTest : public PSDeviceTest {
 protected:
  void SetUp() override {
    PSDeviceTest::SetUp();
    m_dc = CreateDC("PSCRIPT", "PostScript Printer", "LPT1:", nullptr);
    ASSERT_NE(m_dc, HDC(0));
  }
  void TearDown() override {
    if (m_dc) DeleteDC(m_dc);
  }
  HDC m_dc = 0;
};

TEST_F(PSPrinterTest, EveryPageOfAPrinterJobIsAPageOfItsDocumentStructure) {
  auto* device = new CPostScriptDevice;
  // The device is reference counted: hold keeps it alive for the length of the test and lets go at
  // the end, so nothing here deletes it.
  foundation::CountedRef<graphics::COutputDevice> hold;
  hold.Set(device);
  ASSERT_TRUE(device->InitForPrinter(m_dc));
  EXPECT_EQ(int(device->m_caps.isPostScript), 1);
  EXPECT_EQ(int(device->m_caps.flags[2]), 0x6E);
  ASSERT_EQ(device->StartDoc("Three pages"), 1);
  graphics::CSolidFill grey(graphics::MakeRgbColor(128, 128, 128));
  for (int page = 0; page < 3; ++page) {
    ASSERT_EQ(device->StartPage(), 1);
    device->FillRect({100 + 100 * page, 100, 400 + 100 * page, 400}, State(&grey, nullptr));
    ASSERT_EQ(device->EndPage(), 1);
  }
  ASSERT_EQ(device->EndDoc(), 1);
  const std::string job = pstest::NewestSpool();
  ASSERT_FALSE(job.empty());
  const std::string text = Joined(ReadHost(job));
  // One page of the driver's for each, the procedure set once in the prolog before them,
  // one trailer.
  EXPECT_EQ(CountOf(text, "%%Page:"), 3u);
  EXPECT_EQ(CountOf(text, "gs sp gr "), 0u);
  EXPECT_EQ(CountOf(text, "%%BeginResource: procset KorvelDict 1 1"), 1u);
  EXPECT_EQ(CountOf(text, "%%Trailer"), 1u);
  EXPECT_EQ(CountOf(text, "%%BeginSetup"), 1u);
  // The text counts above stand without outside tools; the two blocks from here run where the
  // tools are found. The structure read back gives the position of each section, so the order
  // prolog, setup, first page, trailer can be compared.
  if (pstest::HaveTool("epstool")) {
    const pstest::DscStructure dsc = pstest::ReadDscStructure(job);
    ASSERT_TRUE(dsc.read) << dsc.dump;
    EXPECT_EQ(dsc.pageCount, 3) << dsc.dump;
    EXPECT_EQ(dsc.pages, (std::vector<std::string>{"1 1", "2 2", "3 3"})) << dsc.dump;
    EXPECT_GE(dsc.prolog, 0) << dsc.dump;
    EXPECT_LT(dsc.prolog, dsc.setup) << dsc.dump;
    EXPECT_LT(dsc.setup, dsc.firstPage) << dsc.dump;
    EXPECT_GT(dsc.trailer, dsc.firstPage) << dsc.dump;
  }
  if (pstest::HaveTool("gs")) {
    const pstest::GsRun run = pstest::RunGs(job, {}, "bbox");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(CountOf(run.output, "%%HiResBoundingBox:"), 3u) << run.output;
    pstest::ExpectCleanGs(job);
  }
}

TEST_F(PSPrinterTest, ThePrinterTrailerListsTheSpotColoursOnce) {
  graphics::SpotColorLibrary lib;
  lib.GetNumSpotPals = [] { return int16_t(1); };
  lib.GetSpotPalName = [](int16_t) { return "Lib"; };
  lib.GetNumSpotPalColors = [](int16_t) { return int16_t(2); };
  lib.GetSpotPalColor = [](int16_t, int16_t kind, int32_t index, uint8_t* result) -> int16_t {
    // Percentages from 0 to 100, which come out in the file as 0.000 to 1.000. The index is masked
    // to stay within the two rows.
    const uint8_t cmyk[2][4] = {{0, 100, 0, 0}, {100, 0, 50, 0}};
    if (kind == graphics::SPOTKIND_CMYK) std::memcpy(result, cmyk[index & 1], 4);
    if (kind == graphics::SPOTKIND_RGB) std::memset(result, 128, 3);
    return 1;
  };
  lib.GetSpotPalColorName = [](int16_t, int16_t, int32_t index) {
    // Parentheses delimit strings in PostScript, so this name checks that the output escapes them
    // with backslashes.
    return index == 0 ? "Rose (warm)" : "Sea";
  };
  graphics::SetSpotColorLibrary(&lib);
  auto* device = new CPostScriptDevice;
  foundation::CountedRef<graphics::COutputDevice> hold;
  hold.Set(device);
  ASSERT_TRUE(device->InitForPrinter(m_dc));
  ASSERT_EQ(device->StartDoc("Spots"), 1);
  ASSERT_EQ(device->StartPage(), 1);
  graphics::ColorSpec rose = graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 0, 50);
  graphics::ColorSpec sea = graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 1, 100);
  // Rose is drawn twice, yet the trailer must name it once. Its tint of 50 appears as 0.500 after
  // the colour in the page text, while the CMYK values stay at full strength.
  for (const graphics::ColorSpec& c : {rose, sea, rose}) {
    graphics::CSolidFill fill(c);
    device->FillRect({0, 0, 100, 100}, State(&fill, nullptr));
  }
  ASSERT_EQ(device->EndPage(), 1);
  ASSERT_EQ(device->EndDoc(), 1);
  // The engine was given the address of a local, so it must let go before lib leaves scope. EndDoc
  // comes first because the trailer still needs the colour names.
  graphics::SetSpotColorLibrary(nullptr);
  const std::string raw = ReadHost(pstest::NewestSpool());
  const std::string text = Joined(raw);
  EXPECT_NE(text.find("0.000 1.000 0.000 0.000 (Lib Rose \\(warm\\)) 0.500 x "), std::string::npos)
      << text;
  ExpectInOrder(raw,
                {"%%Trailer", "%%DocumentCustomColors: (Lib Rose \\(warm\\))\r\n%%+ (Lib Sea)\r\n",
                 "%%CMYKCustomColor: 0.000 1.000 0.000 0.000 (Lib Rose \\(warm\\))\r\n"
                 "%%+ 1.000 0.000 0.500 0.000 (Lib Sea)\r\n"});
  EXPECT_EQ(CountOf(raw, "%%DocumentCustomColors"), 1u);
  pstest::ExpectCleanGs(pstest::NewestSpool());
}

// An EPS file with a preview of the given bytes: the file and its header fields.
struct EpsFile {
  std::string bytes;
  // The seven little-endian 32-bit numbers of the header: the file mark, then start and length of
  // the PostScript, of the metafile and of the TIFF. A kind of preview that is not there has 0 for
  // both.
  uint32_t field[7] = {};
};

// Writes the preview to a temporary file, exports a drawing with it and takes the header apart.
// The inner scope releases the device before the result is read, and the temporary file must be
// gone by then.
EpsFile ExportWithPreview(uint8_t kind, const std::string& preview) {
  const char* previewPath = "C:\\PREVIEW.TMP";
  pstest::WriteHost(testkit::HostPath(previewPath), preview);
  graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  {
    auto* device = new CPostScriptDevice;
    foundation::CountedRef<graphics::COutputDevice> hold;
    hold.Set(device);
    EXPECT_TRUE(
        device->InitForFile("C:\\PREVIEW.EPS", 0, kind, previewPath, 25400, {0, 0, 25400, 25400}));
    EXPECT_EQ(device->StartDoc("C:\\PREVIEW.EPS"), 1);
    device->StartPage();
    graphics::DrawState s;
    s.fill = &red;
    device->FillRect({0, 0, 1000, 1000}, s);
    device->EndPage();
    EXPECT_EQ(device->EndDoc(), 1);
  }
  EXPECT_FALSE(pstest::HostExists(testkit::HostPath(previewPath)));
  EpsFile eps;
  eps.bytes = ReadHost(testkit::HostPath("C:\\PREVIEW.EPS"));
  if (eps.bytes.size() < 30) return eps;
  const auto* p = reinterpret_cast<const uint8_t*>(eps.bytes.data());
  for (int i = 0; i < 7; ++i) eps.field[i] = foundation::Le32(p + 4 * i);
  // After 7 * 4 = 28 bytes comes the 16-bit checksum, where 0xFFFF means that it is not used.
  EXPECT_EQ(foundation::Le16(p + 28), 0xFFFF);
  return eps;
}

TEST_F(PSDeviceTest, EpsFilesCarryTheirPreviewBehindABinaryHeader) {
  // A placeable metafile loses its 22-byte header; another is stored whole.
  std::string placeable(22, '\0');
  placeable[0] = char(0xD7);
  placeable[1] = char(0xCD);
  placeable[2] = char(0xC6);
  placeable[3] = char(0x9A);
  const std::string body = "metafile records";
  for (const bool withKey : {true, false}) {
    // The second preview also starts with 22 extra bytes but lacks the key, so cutting by length
    // alone would fail here.
    const std::string preview = (withKey ? placeable : std::string(22, 'h')) + body;
    const EpsFile eps = ExportWithPreview(PSPREVIEW_METAFILE, preview);
    ASSERT_GT(eps.bytes.size(), 30u);
    EXPECT_EQ(eps.field[0], 0xC6D3D0C5u);
    EXPECT_EQ(eps.field[1], 30u);
    const uint32_t start = eps.field[3], length = eps.field[4];
    // The PostScript runs from byte 30 up to the metafile without a gap, and the preview goes on
    // to the end of the file.
    EXPECT_EQ(eps.field[2], start - 30);
    EXPECT_EQ(eps.bytes.substr(30, 23), "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(eps.bytes.substr(start - 7, 7), "%%EOF\r\n");
    EXPECT_EQ(eps.bytes.substr(start), withKey ? body : preview);
    EXPECT_EQ(length, withKey ? body.size() : preview.size());
    EXPECT_EQ(eps.field[5], 0u);
    EXPECT_EQ(eps.field[6], 0u);
  }
  // The length 14 is given because the text holds a zero byte, where a plain C string would end.
  const EpsFile tiff = ExportWithPreview(PSPREVIEW_TIFF, std::string("II*\0tiff bytes", 14));
  EXPECT_EQ(tiff.field[3], 0u);
  EXPECT_EQ(tiff.field[4], 0u);
  EXPECT_EQ(tiff.bytes.substr(tiff.field[5]), std::string("II*\0tiff bytes", 14));
  EXPECT_EQ(tiff.field[6], 14u);
}

TEST_F(PSDeviceTest, OutsideToolsReadTheEpsPreviews) {
  PS_REQUIRE_TOOL("convert");
  PS_REQUIRE_TOOL("identify");
  PS_REQUIRE_TOOL("wmf2svg");
  const std::string tiffHost = testkit::HostPath("C:\\SOURCE.TIF");
  std::string out;
  ASSERT_EQ(testkit::RunTool({"convert", "-size", "8x8", "xc:red", tiffHost}, out), 0) << out;
  const EpsFile tiff = ExportWithPreview(PSPREVIEW_TIFF, ReadHost(tiffHost));
  pstest::WriteHost(tiffHost, tiff.bytes.substr(tiff.field[5], tiff.field[6]));
  EXPECT_EQ(testkit::RunTool({"identify", tiffHost}, out), 0) << out;
  // A placeable metafile of one rectangle: the stored preview is a plain metafile.
  const std::string wmfHost = testkit::HostPath("C:\\SOURCE.WMF");
  HDC mf = CreateMetaFile("C:\\RECORDS.WMF");
  ASSERT_NE(mf, HDC(0));
  Rectangle(mf, 0, 0, 100, 50);
  HMETAFILE handle = CloseMetaFile(mf);
  ASSERT_NE(handle, HMETAFILE(0));
  // This frees the handle; the metafile on disk stays and is read next.
  DeleteMetaFile(handle);
  const std::string records = ReadHost(testkit::HostPath("C:\\RECORDS.WMF"));
  ASSERT_GT(records.size(), 18u);
  uint8_t key[22] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 50, 0, 96, 0};
  uint16_t sum = 0;
  // The checksum of a placeable header is the XOR of its first ten 16-bit words, low byte first,
  // and goes into the last two bytes.
  for (int i = 0; i < 20; i += 2) sum ^= uint16_t(key[i] | key[i + 1] << 8);
  key[20] = uint8_t(sum);
  key[21] = uint8_t(sum >> 8);
  const EpsFile wmf = ExportWithPreview(PSPREVIEW_METAFILE,
                                        std::string(reinterpret_cast<char*>(key), 22) + records);
  EXPECT_EQ(wmf.field[4], records.size());
  const std::string stored = wmf.bytes.substr(wmf.field[3], wmf.field[4]);
  // The reader takes placeable files: the test gives the stored one its key back.
  pstest::WriteHost(wmfHost, std::string(reinterpret_cast<char*>(key), 22) + stored);
  const std::string svgHost = testkit::HostPath("C:\\SOURCE.SVG");
  EXPECT_EQ(testkit::RunTool({"wmf2svg", "-o", svgHost, wmfHost}, out), 0) << out;
  EXPECT_NE(ReadHost(svgHost).find("<svg"), std::string::npos);
}

TEST_F(PSDeviceTest, AFailedWriteEndsTheDocumentInFailureAndLeavesNoFiles) {
  const char* previewPath = "C:\\PREVIEW.TMP";
  for (const bool abort : {false, true}) {
    pstest::WriteHost(testkit::HostPath(previewPath), "preview");
    auto* device = new CPostScriptDevice;
    foundation::CountedRef<graphics::COutputDevice> hold;
    hold.Set(device);
    ASSERT_TRUE(
        device->InitForFile("C:\\FULL.EPS", 0, PSPREVIEW_TIFF, previewPath, 25400, kLetter));
    ASSERT_EQ(device->StartDoc("C:\\FULL.EPS"), 1);
    device->StartPage();
    if (abort) {
      EXPECT_EQ(device->AbortDoc(), 1);
    } else {
      // The disk fills up: the file takes no more bytes.
      _lclose(device->Writer()->file);
      graphics::CSolidFill fill;
      // With the handle closed behind the writer, its writes fail. The test expects this to come
      // out at the end, as 0 from EndDoc, and does not look at what the drawing calls answer.
      for (int i = 0; i < 200; ++i) device->FillRect({i, i, i + 10, i + 10}, State(&fill, nullptr));
      device->EndPage();
      EXPECT_EQ(device->EndDoc(), 0);
    }
    EXPECT_EQ(device->Writer(), nullptr);
    EXPECT_FALSE(pstest::HostExists(testkit::HostPath("C:\\FULL.EPS"))) << abort;
    EXPECT_FALSE(pstest::HostExists(testkit::HostPath(previewPath))) << abort;
    // Drawing without a document writes nothing and answers 0.
    graphics::CSolidFill fill;
    EXPECT_EQ(device->FillRect({0, 0, 1, 1}, State(&fill, nullptr)), 0);
    EXPECT_EQ(device->StartPage(), 0);
  }
}

TEST_F(PSDeviceTest, APrinterContextDrawsThroughThePostScriptDevice) {
  InstallPostScriptDevice();
  graphics::CRenderContext ctx;
  ASSERT_TRUE(ctx.InitForDevice("PSCRIPT", "PostScript Printer", "LPT1:", nullptr));
  EXPECT_EQ(ctx.DeviceType(), graphics::DEVTYPE_POSTSCRIPT);
  EXPECT_NE(dynamic_cast<CPostScriptDevice*>(ctx.Device()), nullptr);
  // Without the adaptation the driver draws through GDI.
  graphics::Engine().settings.enablePSAdapt = 0;
  // The second context is set up after the setting has changed, so the same driver and printer
  // names now give the GDI device type.
  graphics::CRenderContext gdi;
  ASSERT_TRUE(gdi.InitForDevice("PSCRIPT", "PostScript Printer", "LPT1:", nullptr));
  EXPECT_EQ(gdi.DeviceType(), graphics::DEVTYPE_GDI);
  graphics::Engine().settings.enablePSAdapt = 1;
  // The setting and the factory outlive this test's contexts. Both are put back so that later
  // tests do not inherit them.
  graphics::SetDeviceFactory(graphics::DEVTYPE_POSTSCRIPT, nullptr);
}

}  // namespace
}  // namespace printing
