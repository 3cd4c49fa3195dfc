#include "document/metafiledata.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/tests/docfixtures.h"
#include "foundation/taskregistry.h"
#include "graphics/offscreencontext.h"
#include "nativefile/drawingfile.h"
#include "nativefile/metafilepicture.h"
#include "nativefile/stream/tests/streamfixture.h"
#include "nativefile/stream/tokens.h"

namespace nativefile {
namespace {

using document::CMetafileData;

int g_conversions = 0;
document::CMetafileSymbol* CountingConverter(HMETAFILE mf, int16_t x, int16_t y) {
  ++g_conversions;
  return ConvertMetafileToSymbols(mf, x, y);
}

HGLOBAL RectangleBits() {
  HDC rec = CreateMetaFile(nullptr);
  Rectangle(rec, 0, 0, 50, 40);
  return GetMetaFileBits(CloseMetaFile(rec));
}

class MetafileData : public document::test::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    foundation::CreateTaskRegistry(m_registry);
    foundation::RegisterHandlerAs<document::MetafileToSymbols>(document::kMetafileConverterKey,
                                                               &CountingConverter);
    g_conversions = 0;
  }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }

  CMetafileData Picture() {
    CMetafileData data;
    data.SetBits(RectangleBits());
    data.xExtent = 100;
    data.yExtent = 80;
    data.frame = {1000, 2000, 3000, 3600};
    return data;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(MetafileData, ADeviceThatPlaysMetafilesNeverConverts) {
  CMetafileData data = Picture();
  // The recording device cannot play metafiles: the picture is converted and drawn as shapes
  // mapped into the frame.
  EXPECT_EQ(data.Draw(ctx, 0), 1);
  EXPECT_EQ(g_conversions, 1);
  ASSERT_FALSE(drawn.empty());
  // A screen context plays it.
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  graphics::CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  {
    graphics::COffscreenContext offscreen;
    ASSERT_TRUE(offscreen.InitOffscreen(ref, 64, 64));
    EXPECT_EQ(data.Draw(offscreen, 0), 1);
  }
  ref.InitWithoutDevice();
  DeleteDC(screen);
  EXPECT_EQ(g_conversions, 1);
}

TEST_F(MetafileData, ZeroExtentsDrawNothingButTheFrameCounts) {
  CMetafileData data = Picture();
  data.xExtent = 0;
  EXPECT_EQ(data.Draw(ctx, 0), 1);
  EXPECT_EQ(g_conversions, 0);
  EXPECT_TRUE(drawn.empty());
  geometry::BoundsL bounds;
  data.GetFrameBounds(ctx, bounds);
  EXPECT_EQ(bounds, data.frame);
}

TEST_F(MetafileData, AClippedPictureWithAnEmptyFrameDrawsItsMembersUnclipped) {
  document::CClippedMetafileSymbol picture;
  ASSERT_TRUE(
      picture.AppendChild(new document::CGroupSymbol(new document::CRectShape({0, 0, 50, 50}))));
  EXPECT_EQ(picture.Enumerate(ctx, 0), 1);
  EXPECT_FALSE(drawn.empty());
}

std::string Body(const std::string& records) {
  return streamtest::WriteChunk(1, [&](CDrawingStream& s) {
    EXPECT_TRUE(WriteU32(s, 0));
    EXPECT_TRUE(WriteToken(s, document::TOKEN_METAFILE_DATA));
    EXPECT_TRUE(s.Write(records.data(), uint32_t(records.size())));
    EXPECT_TRUE(WriteToken(s, document::TOKEN_METAFILE_DATA_END));
  });
}

std::string Record(uint32_t number, const std::string& data) {
  return streamtest::Le32(number) + streamtest::Le32(uint32_t(data.size())) + data;
}

TEST_F(MetafileData, ReadTakesItsRecordsAndRefusesBitsLongerThanTheChunk) {
  HGLOBAL bits = RectangleBits();
  std::string metafile(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  const std::string records =
      Record(160, streamtest::Le16(8) + streamtest::Le16(100) + streamtest::Le16(uint16_t(-80)) +
                      streamtest::Le16(0) + "extra") +
      Record(161, metafile) + Record(999, "skipped") +
      Record(163, streamtest::Le32(1) + streamtest::Le32(2) + streamtest::Le32(3) +
                      streamtest::Le32(4)) +
      Record(163, "short");
  {
    streamtest::ReadStream in(Body(records));
    ASSERT_TRUE(in.Entered());
    CMetafileData data;
    EXPECT_EQ(data.Read(*in), 1);
    EXPECT_EQ(data.mappingMode, 8);
    EXPECT_EQ(data.xExtent, 100);
    EXPECT_EQ(data.yExtent, -80);
    EXPECT_EQ(data.frame, (geometry::BoundsL{1, 2, 3, 4}));
    ASSERT_NE(data.Bits(), HGLOBAL(0));
    EXPECT_EQ(GlobalSize(data.Bits()), metafile.size());
    // Negative extents convert like positive ones.
    std::unique_ptr<document::CMetafileSymbol> picture(data.ConvertMetafileToSymbols());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Children().GetCount(), 1u);
  }
  // Bits claiming 1 GB in a chunk of a few bytes: refused before anything is allocated.
  {
    streamtest::ReadStream in(Body(streamtest::Le32(161) + streamtest::Le32(0x40000000) + "tiny"));
    CMetafileData data;
    EXPECT_EQ(data.Read(*in), 0);
    EXPECT_EQ(data.Bits(), HGLOBAL(0));
  }
}

}  // namespace
}  // namespace nativefile
