// Pictures through VBMs end to end: the bitmap fixtures made into VBMs and blitted onto the
// display at each of its depths, and DIB images written as BMP files that ImageMagick reads
// back as the fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "imaging/packeddib.h"
#include "imaging/softblit.h"
#include "imaging/vbm.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace imaging {
namespace {

std::string Fixture(const std::string& name) {
  return INKSTRA_TEST_DATA + "/imaging/" + name;
}

// The tool's exit status is dropped, so a failing run shows up as text that differs from what the
// test expects. Trailing blanks and newlines go so that the result can be compared with plain
// literals.
std::string Tool(const std::vector<std::string>& args) {
  std::string output;
  testkit::RunTool(args, output);
  while (!output.empty() && (output.back() == ' ' || output.back() == '\n')) output.pop_back();
  return output;
}

class VbmPictures : public testing::Test {
 protected:
  void SetUp() override {
    // A null key deletes the whole section, so no leftover setting can take the place of what the
    // probe measures on the display.
    WriteProfileString("dedoza", nullptr, nullptr);
    ResetDisplayColorProbe();
  }
  // The probe result is shared by the whole process; without this reset a later test would inherit
  // the last depth's answer.
  void TearDown() override { ResetDisplayColorProbe(); }
};

POINT Pt(int x, int y) {
  return POINT{int16_t(x), int16_t(y)};
}

TEST_F(VbmPictures, FixturesDrawnOnEveryDisplayDepthMatchTheirReferences) {
  for (const char* fixture : {"eight.bmp", "rgb24.bmp"}) {
    const std::string bytes = testkit::ReadHostFile(Fixture(fixture));
    ASSERT_GT(bytes.size(), 14u) << fixture;
    // The first 14 bytes are the BMP file header; the packed DIB begins right after it.
    const auto* dib = reinterpret_cast<const uint8_t*>(bytes.data()) + 14;
    for (int bpp : {1, 4, 8, 32}) {
      testkit::CScopedDisplayDepth depth(bpp);
      // The cached probe still describes the previous depth. It has to go after the depth changes
      // and before the VBM is created, because creation probes again.
      ResetDisplayColorProbe();
      DeviceBitmap vbm = CreateBitmapFromDib(37, 23, dib, bytes.size() - 14);
      ASSERT_NE(vbm, 0) << fixture;
      CScreenDC screen;
      HDC dc = screen.Get();
      RECT area{0, 0, 100, 36};
      FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      // As it is, and stretched to half as large again beside it.
      EXPECT_EQ(
          BlitImage(vbm, 0, 0, dc, Pt(37, 23), Pt(0, 0), Pt(39, 24), Pt(2, 1), SRCCOPY, 0, nullptr),
          1);
      // The third and fourth points are the far corner and the origin of the target: 98 - 42 = 56
      // by 35 - 1 = 34 pixels, from a source of 37 by 23.
      EXPECT_EQ(BlitImage(vbm, 0, 0, dc, Pt(37, 23), Pt(0, 0), Pt(98, 35), Pt(42, 1), SRCCOPY, 0,
                          nullptr),
                1);
      FreeVbm(vbm);
      const std::string name = std::string(fixture).substr(0, std::string(fixture).find('.'));
      EXPECT_EQ(testkit::CompareWithReference(
                    testkit::ScreenArea(area),
                    Fixture("vbm-" + name + "-" + std::to_string(bpp) + ".png")),
                "");
    }
  }
}

TEST_F(VbmPictures, DibImagesBecomeBmpFilesOfTheFixtures) {
  std::string output;
  if (testkit::RunTool({"identify", "-version"}, output) != 0) GTEST_SKIP() << "no ImageMagick";
  const std::string dir = testkit::Home() + "/vbmbmp";
  std::filesystem::create_directories(dir);
  for (const char* fixture : {"mono.bmp", "four.bmp", "eight.bmp", "rgb24.bmp"}) {
    const std::string bytes = testkit::ReadHostFile(Fixture(fixture));
    ASSERT_GT(bytes.size(), 14u);
    auto image = std::make_unique<DibImage>();
    ASSERT_TRUE(DibImageFromPackedDib(reinterpret_cast<const uint8_t*>(bytes.data()) + 14,
                                      bytes.size() - 14, *image));
    const graphics::ImageRef ref = NewDibImageRef(std::move(image));
    for (bool asFile : {false, true}) {
      HGLOBAL block = ImageToPackedDib(ref, asFile, GMEM_MOVEABLE);
      ASSERT_NE(block, 0) << fixture;
      if (!asFile) {
        // On success the returned handle takes the place of the old one, and the test frees just
        // that handle.
        HGLOBAL grown = PackedDibToBmpFile(block);
        ASSERT_NE(grown, 0) << fixture;
        block = grown;
      }
      const std::string file(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
      GlobalUnlock(block);
      GlobalFree(block);
      const std::string path = dir + "/" + (asFile ? "file-" : "packed-") + fixture;
      ASSERT_TRUE(testkit::WriteHostFile(path, file));
      // The size, the depth and the class ImageMagick reads are the fixture's.
      const std::vector<std::string> identify = {"identify", "-format", "%w %h %z %r %k"};
      std::vector<std::string> ours = identify, theirs = identify;
      ours.push_back(path);
      theirs.push_back(Fixture(fixture));
      EXPECT_EQ(Tool(ours), Tool(theirs)) << path;
      // Two runs failing with the same message would pass the comparison above; the fixed size
      // rules that out.
      EXPECT_EQ(Tool(ours).substr(0, 6), "37 23 ") << path;
      // The AE metric counts differing pixels, so "0" means that the pictures match exactly.
      EXPECT_EQ(Tool({"compare", "-metric", "AE", Fixture(fixture), path, "null:"}), "0") << path;
    }
  }
  // Nothing of other kinds, and no file header on bytes that are no DIB.
  EXPECT_EQ(ImageToPackedDib(graphics::ImageRef{}, true, GMEM_MOVEABLE), 0);
  // Twenty zero bytes are too short for a 40-byte info header. The refusal has to leave the block
  // at its size and still owned by the caller.
  HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 20);
  EXPECT_EQ(PackedDibToBmpFile(junk), 0);
  EXPECT_EQ(GlobalSize(junk), 20u);
  GlobalFree(junk);
}

}  // namespace
}  // namespace imaging
