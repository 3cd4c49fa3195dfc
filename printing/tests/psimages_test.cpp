// Images of the PostScript device: one-bit images, grey and colour images in hexadecimal and
// binary form, source rectangles, the raster-operation shortcuts and images of other kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/bitmapref.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "printing/psdevice.h"
#include "printing/tests/psfixture.h"

namespace printing {
namespace {

using pstest::CountOf;
using pstest::PSDeviceTest;

// Every byte of the rows gets the fill value, padding included, so all rows look alike and the
// expected text does not depend on which row is stored first. An empty colour list becomes a null
// table, as the 24-bit images here use.
graphics::ImageRef Dib(int32_t w, int32_t h, uint16_t bits, std::vector<graphics::ColorSpec> colors,
                       uint8_t fill = 0) {
  imaging::DibImage dib;
  EXPECT_TRUE(imaging::InitDibImage(w, h, bits, nullptr, colors.empty() ? nullptr : colors.data(),
                                    0, 0, 0, 0, 0, 0, dib));
  std::fill(dib.bits.begin(), dib.bits.end(), fill);
  return imaging::NewDibImageRef(dib, false);
}

// Each Page call draws on a new device, so no colour or image mode carries over from one call to
// the next.
class PSImageTest : public PSDeviceTest {
 protected:
  const graphics::ColorSpec kBlack = graphics::MakeRgbColor(0, 0, 0);
  const graphics::ColorSpec kWhite = graphics::MakeRgbColor(255, 255, 255);
  const graphics::ColorSpec kRed = graphics::MakeRgbColor(255, 0, 0);
  const graphics::ColorSpec kYellow = graphics::MakeRgbColor(255, 255, 0);
  graphics::DrawState m_state{};
};

TEST_F(PSImageTest, OneBitImagesAreGreyImagesOrMasks) {
  // Ten pixels take two bytes a row, so three rows give A5 six times; the bytes that pad a DIB row
  // to four are left out.
  const graphics::ImageRef bw = Dib(10, 3, 1, {kBlack, kWhite}, 0xA5);
  const std::string page = Page([&](CPostScriptDevice& d) {
    d.SetImageModes(true, true);  // binary data is never used for one bit
    // The destination gives only the position here: the size 10 by 3 comes from the image.
    d.DrawImage({100, 200, 0, 0}, bw, {0, 0}, SRCCOPY, m_state);
  });
  EXPECT_EQ(page, "10 3 1 0 2 10 3 100 200 iA5A5A5A5A5A5");
  const graphics::ImageRef colored = Dib(10, 2, 1, {kRed, kYellow}, 0x0F);
  EXPECT_EQ(
      Page([&](CPostScriptDevice& d) {
        // Bounds include their last column and row, so 0 to 19 by 0 to 3 is 20 by 4. With colours
        // other than black and white, the rectangle is first filled with entry 1, yellow, and the
        // mask then paints entry 0, red, over it.
        d.StretchImage({0, 0, 19, 3}, colored, {0, 0, 9, 1}, SRCCOPY, m_state);
      }),
      "4 20 0 0 1 rt p 1.000 1.000 0.000 c f 1.000 0.000 0.000 c 10 2 0 2 20 4 0 0 im 0F0F0F0F");
  // A source starting at column 3 shifts every row by 3 bits.
  const graphics::ImageRef shifted = Dib(16, 1, 1, {kBlack, kWhite}, 0x0F);
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              // The row is 0000 1111 0000 1111; columns 3 to 10 read 01111000, which is 78.
              d.StretchImage({0, 0, 7, 0}, shifted, {3, 0, 10, 0}, SRCCOPY, m_state);
            }),
            "8 1 1 0 1 8 1 0 0 i78");
}

TEST_F(PSImageTest, DeeperImagesAreColourOrGreyInHexadecimalOrBinary) {
  // Three equal channels of 0x40 also give a grey of 0x40, the character "@". That byte cannot
  // form the CR LF pairs Page removes, so the binary lengths below stay exact.
  const graphics::ImageRef rgb = Dib(10, 5, 24, {}, 0x40);
  struct Case {
    bool binary, color;
    const char* operands;
    // Null marks the hexadecimal case, which has no data comments around its samples.
    const char* bracket;
  } cases[] = {
      {true, true, "10 5 8 1 3 30 10 5 0 0 %%BeginData: 156 Binary Bytesic", "%%EndData"},
      {true, false, "10 5 8 1 10 10 5 0 0 %%BeginData: 55 Binary Bytesi", "%%EndData"},
      {false, true, "10 5 8 0 3 30 10 5 0 0 ic", nullptr},
  };
  for (const Case& c : cases) {
    const std::string page = Page([&](CPostScriptDevice& d) {
      d.SetImageModes(c.binary, c.color);
      d.DrawImage({0, 0, 0, 0}, rgb, {0, 0}, SRCCOPY, m_state);
    });
    EXPECT_EQ(page.find(c.operands), 0u) << page;
    if (c.bracket) {
      // The grey search includes "Bytes" because a lone "i" would already match inside
      // "%%BeginData".
      const size_t data = page.find(c.color ? "ic" : "Bytesi") + (c.color ? 2 : 6);
      const size_t end = page.find(c.bracket);
      ASSERT_NE(end, std::string::npos);
      EXPECT_EQ(end - data, c.color ? 150u : 50u);
      EXPECT_EQ(page.substr(data, 1), c.color ? "@" : "@");
    } else {
      // 10 by 5 pixels of three samples make 150; the operands contain no "40" that would add to
      // the count.
      EXPECT_EQ(CountOf(page, "40"), 150u);
    }
  }
}

TEST_F(PSImageTest, TableImagesAndOtherKindsGoThroughTheirColours) {
  // 4 bits: high nibble first; entry 1 blue, entry 2 green.
  const graphics::ImageRef table =
      Dib(2, 1, 4, std::vector<graphics::ColorSpec>(16, graphics::MakeRgbColor(0, 0, 0)), 0x12);
  imaging::DibImage& dib = static_cast<imaging::DibImage&>(*table.image);
  dib.colors[1] = graphics::MakeRgbColor(0, 0, 255);
  dib.colors[2] = graphics::MakeRgbColor(0, 255, 0);
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              d.DrawImage({0, 0, 0, 0}, table, {0, 0}, SRCCOPY, m_state);
            }),
            "2 1 8 0 3 6 2 1 0 0 ic0000FF00FF00");
  // A raster record and a frame are drawn from a DIB copy of their own.
  std::unique_ptr<imaging::RasterRecord> raster = imaging::ImageRefToRasterRecord(table);
  ASSERT_NE(raster, nullptr);
  const graphics::ImageRef rasterRef = imaging::NewRasterImageRef(*raster, false);
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              d.DrawImage({0, 0, 0, 0}, rasterRef, {0, 0}, SRCCOPY, m_state);
            }),
            "2 1 8 0 3 6 2 1 0 0 ic0000FF00FF00");
  // Cloning changes the kind: a raster reference comes back as a DIB of the same width.
  const graphics::ImageRef copy = imaging::CloneImageRef(rasterRef);
  EXPECT_EQ(copy.kind, graphics::IMAGEKIND_DIB);
  ASSERT_NE(copy.image, nullptr);
  EXPECT_EQ(copy.image->width, 2);
}

TEST_F(PSImageTest, DeviceBitmapsOfTheDisplaysDepthAreWrittenThroughADib) {
  auto bitmap = std::make_unique<graphics::BitmapRef>();
  const uint32_t pixels[2] = {0x00FF0000, 0x000000FF};  // red, blue as the display keeps them
  graphics::CreateBitmapRef(2, 1, 1, 32, pixels, *bitmap);
  // The handle must be checked before the move below, which leaves the pointer null.
  ASSERT_NE(bitmap->bitmap, HBITMAP(0));
  const graphics::ImageRef ref = graphics::MakeImageRef(std::move(bitmap));
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              d.DrawImage({0, 0, 0, 0}, ref, {0, 0}, SRCCOPY, m_state);
            }),
            "2 1 8 0 3 6 2 1 0 0 icFF00000000FF");
}

TEST_F(PSImageTest, ReadsStayInsideTheImage) {
  // Read as inclusive bounds, a source ending at 9 and 2 would be 10 by 3. It is cut to 9 by 2,
  // two bytes a row, hence FF four times.
  const graphics::ImageRef bw = Dib(9, 2, 1, {kBlack, kWhite}, 0xFF);
  const graphics::ImageRef rgb = Dib(3, 3, 24, {}, 0x10);
  const std::string page = Page([&](CPostScriptDevice& d) {
    // The whole-image rectangle of the engine ends at the width and height.
    d.StretchImage({0, 0, 8, 1}, bw, {0, 0, 9, 2}, SRCCOPY, m_state);
    // The source is cut to the 3 by 3 image, nine bytes a row, while the destination stays 9 by 2.
    d.StretchImage({0, 0, 8, 1}, rgb, {-5, -5, 100, 100}, SRCCOPY, m_state);
    // A source that ends before it begins writes no image.
    d.StretchImage({0, 0, 8, 1}, rgb, {2, 2, 1, 1}, SRCCOPY, m_state);
    d.DrawImage({0, 0, 0, 0}, rgb, {7, 7}, SRCCOPY, m_state);
  });
  EXPECT_EQ(page.find("9 2 1 0 2 9 2 0 0 iFFFFFFFF"), 0u) << page;
  EXPECT_NE(page.find("3 3 8 0 3 9 9 2 0 0 ic"), std::string::npos) << page;
  // Nothing from a source point past the image.
  EXPECT_EQ(CountOf(page, " ic"), 1u) << page;
}

TEST_F(PSImageTest, BlacknessAndWhitenessPaintTheRectangleWithoutTheImage) {
  const graphics::ImageRef none;
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              // These are the BLACKNESS and WHITENESS codes. The empty reference shows that
              // neither needs an image, and the size is the plain difference of the edges: 60 - 20
              // = 40 high, 30 - 10 = 20 wide.
              d.StretchImage({10, 20, 30, 60}, none, {0, 0, 0, 0}, 0x000042, m_state);
              d.StretchImage({10, 20, 30, 60}, none, {0, 0, 0, 0}, 0xFF0062, m_state);
            }),
            "40 20 10 20 1 rt p f 40 20 10 20 1 rt p 1.000 g f ");
}

}  // namespace
}  // namespace printing
