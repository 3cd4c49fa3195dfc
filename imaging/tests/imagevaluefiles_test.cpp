// The stored forms of image references of each kind against checked-in files, read back to the
// same bytes, and a DIB made of each kind saved as a BMP file that ImageMagick reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "graphics/bitmapref.h"
#include "graphics/tests/enginesession.h"
#include "imaging/imagerefs.h"
#include "imaging/imagestream.h"
#include "imaging/packeddib.h"
#include "imaging/tests/imagesamples.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace imaging {
namespace {

using graphics::ImageRef;

// Writes a sample image of each kind in its stored form, compares the bytes with a checked-in
// file, then reads them and writes them again, expecting the same bytes. A second test packs each
// sample as a DIB, turns that into a BMP file and asks ImageMagick's identify what it holds. The
// fixture starts the engine and then installs the image body codec before each test.
std::string Golden(const std::string& name) {
  return std::string(INKSTRA_TEST_DATA) + "/imaging/imagevalues/" + name;
}

std::string Tool(const std::vector<std::string>& args) {
  std::string output;
  // The exit status is not looked at: a failing tool shows up as output that differs from the text
  // expected.
  testkit::RunTool(args, output);
  while (!output.empty() && (output.back() == ' ' || output.back() == '\n')) output.pop_back();
  return output;
}

std::string BytesOf(HGLOBAL block) {
  // A block that cannot be locked gives an empty string. Otherwise the whole block is taken, as
  // long as GlobalSize says it is.
  const auto* p = static_cast<const char*>(GlobalLock(block));
  std::string bytes = p ? std::string(p, GlobalSize(block)) : std::string();
  GlobalUnlock(block);
  return bytes;
}

class ImageValueFiles : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    graphics::test::EngineTest::SetUp();
    InstallImageBodyCodec();
  }
  static ImageRef Made(uint16_t kind) { return test::SampleImageOfKind(kind); }
};

TEST_F(ImageValueFiles, EachKindIsStoredAsItsFileAndReadBackToTheSameBytes) {
  const struct {
    uint16_t kind;
    const char* file;
  } cases[] = {{graphics::IMAGEKIND_GDIBITMAP, "kind1.bin"},
               {graphics::IMAGEKIND_DIB, "kind2.bin"},
               {graphics::IMAGEKIND_FRAME, "kind3.bin"},
               {graphics::IMAGEKIND_RASTER, "kind5.bin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ImageRef ref = Made(c.kind);
    ASSERT_NE(ref.image, nullptr);
    foundation::ByteWriter out;
    ASSERT_TRUE(graphics::WriteImageRefBody(out, ref));
    // The size worked out beforehand must match the bytes really written.
    EXPECT_EQ(out.Size(), graphics::GetImageRefStreamSize(ref));
    const std::string written(out.Bytes().begin(), out.Bytes().end());
    // With the environment variable set, the files are written anew and the comparison below reads
    // the new ones; the reading back is checked as usual.
    if (std::getenv("INKSTRA_WRITE_GOLDEN")) {
      ASSERT_TRUE(testkit::WriteHostFile(Golden(c.file), written));
    }
    EXPECT_EQ(written, testkit::ReadHostFile(Golden(c.file)));
    foundation::ByteReader in(out.Bytes());
    ImageRef back;
    ASSERT_TRUE(graphics::ReadImageRefBody(in, back));
    EXPECT_EQ(back.kind, c.kind);
    foundation::ByteWriter again;
    ASSERT_TRUE(graphics::WriteImageRefBody(again, back));
    // Comparing bytes and not images also shows a field that the reader would drop or the writer
    // would change.
    EXPECT_EQ(again.Bytes(), out.Bytes());
  }
}

TEST_F(ImageValueFiles, ADibOfEachKindIsABmpFileOfItsSizeAndDepth) {
  std::string output;
  // Without ImageMagick the test is skipped, not failed.
  if (testkit::RunTool({"identify", "-version"}, output) != 0) GTEST_SKIP() << "no ImageMagick";
  const std::string dir = testkit::Home() + "/imagevalues";
  std::filesystem::create_directories(dir);
  const struct {
    uint16_t kind;
    // The palette images report the bits of an index, 4 for the 4-bit DIB and 1 for the raster
    // record. DirectClass means no palette, and its 8 counts the bits of one channel.
    const char* identify;  // width, height, depth, class
  } cases[] = {{graphics::IMAGEKIND_GDIBITMAP, "7 3 8 DirectClass sRGB"},
               {graphics::IMAGEKIND_DIB, "7 3 4 PseudoClass sRGB"},
               {graphics::IMAGEKIND_FRAME, "7 3 8 PseudoClass sRGB"},
               {graphics::IMAGEKIND_RASTER, "7 3 1 PseudoClass Gray"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<DibImage> dib = ImageRefToDibImage(Made(c.kind));
    ASSERT_NE(dib, nullptr);
    const HGLOBAL packed = PackBitmapAsDib(false, *dib);
    ASSERT_NE(packed, 0);
    const HGLOBAL file = PackedDibToBmpFile(packed);  // the same block, grown
    // If the conversion fails, the packed block is still the test's to free, and this must happen
    // before the ASSERT leaves the function. On success file stands for the same memory and is
    // freed once, after its bytes are written out.
    if (!file) GlobalFree(packed);
    ASSERT_NE(file, 0);
    const std::string path = dir + "/kind" + std::to_string(c.kind) + ".bmp";
    ASSERT_TRUE(testkit::WriteHostFile(path, BytesOf(file)));
    GlobalFree(file);
    EXPECT_EQ(Tool({"identify", "-format", "%w %h %z %r", path}), c.identify);
  }
}

}  // namespace
}  // namespace imaging
