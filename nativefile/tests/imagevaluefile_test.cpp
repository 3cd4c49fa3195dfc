// Image values of each kind held by bitmap symbols of a drawing: saved, reopened by the drawing
// reader and written again, they are the checked-in typed values byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "buildpaths/testpaths.h"
#include "document/bitmapsymbol.h"
#include "graphics/tests/enginesession.h"
#include "imaging/imagedata.h"
#include "imaging/imagestream.h"
#include "imaging/tests/imagesamples.h"
#include "nativefile/drawingfile.h"
#include "nativefile/tests/filefixture.h"
#include "stream/typedvalues.h"

namespace nativefile {
namespace {

using namespace filetest;
using namespace streamtest;

struct KindFile {
  uint16_t kind;
  const char* name;
};
constexpr KindFile kKinds[] = {{graphics::IMAGEKIND_GDIBITMAP, "kind1"},
                               {graphics::IMAGEKIND_DIB, "kind2"},
                               {graphics::IMAGEKIND_FRAME, "kind3"},
                               {graphics::IMAGEKIND_RASTER, "kind5"}};

std::string DataFile(const std::string& name) {
  return std::string(INKSTRA_TEST_DATA) + "/" + name;
}

// The image as typed value 226: its type, its size and its body.
std::string TypedValueOf(const graphics::ImageRef& image) {
  const std::string file = WriteChunk(stream::BLOCKMETHOD_STORED, [&](stream::CDrawingStream& s) {
    EXPECT_TRUE(stream::WriteTypedValue(s, stream::TVAL_IMAGEREF, image));
  });
  return StoredChunkData(file).substr(4);
}

class ImageValueFile : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    ASSERT_TRUE(m_engine.StockMade());
    imaging::InstallImageBodyCodec();
  }

  // One bitmap symbol a kind, each with its own image data, on one layer of one page.
  static std::unique_ptr<CDrawing> BitmapDrawing(const std::string& fileName) {
    auto layer = std::make_unique<CLayer>();
    for (const KindFile& k : kKinds) {
      // The symbol takes the image's first reference, the layer the symbol's.
      auto* image =
          foundation::TryNew<imaging::CImageData>(imaging::test::SampleImageOfKind(k.kind))
              .release();
      auto* symbol = foundation::TryNew<document::CBitmapSymbol>(
                         image, geometry::BoundsL{0, 0, 7, 3}, geometry::BoundsL{0, 0, 700, 300})
                         .release();
      EXPECT_TRUE(layer->Symbols().InsertSharedInList(nullptr, symbol));
    }
    auto page = std::make_unique<CPage>();
    EXPECT_TRUE(page->AppendLayer(std::move(layer)));
    auto part = std::make_unique<CPageListPart>();
    part->Props().SetProperty(document::PROP_PAGELIST_ROLE, int16_t(document::PAGELIST_PAGES));
    EXPECT_TRUE(part->AppendPage(std::move(page)));
    auto drawing = std::make_unique<CDrawing>();
    drawing->SetFileName(fileName);
    drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
    EXPECT_TRUE(drawing->AppendPart(std::move(part)));
    return drawing;
  }

  graphics::test::CEngineSession m_engine;
};

TEST_F(ImageValueFile, EachKindReopensAsItsCheckedInTypedValue) {
  const std::unique_ptr<CDrawing> drawing = BitmapDrawing("C:\\TEMP\\IMAGES.IK4");
  ASSERT_TRUE(WriteChecked(*drawing));
  auto back = std::make_unique<CDrawing>();
  back->SetFileName("C:\\TEMP\\IMAGES.IK4");
  ASSERT_EQ(ReadDrawingFile(nullptr, 0, nullptr, 0, *back), 1);
  ASSERT_EQ(back->Parts().size(), 1u);
  const auto& symbols =
      static_cast<const CPageListPart&>(*back->Parts()[0]).PageAt(0)->LayerAt(0)->Symbols();
  ASSERT_EQ(symbols.GetCount(), int(std::size(kKinds)));
  auto pos = symbols.GetHeadPosition();
  for (const KindFile& k : kKinds) {
    SCOPED_TRACE(k.name);
    const imaging::CImageData* image = document::GetBitmapImage(symbols.GetAt(pos));
    pos = symbols.Next(pos);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Image().kind, k.kind);
    const std::string value = TypedValueOf(image->Image());
    const std::string golden = DataFile(std::string("nativefile/imagevalues/") + k.name + ".tv");
    if (std::getenv("INKSTRA_WRITE_GOLDEN")) {
      ASSERT_TRUE(testkit::WriteHostFile(golden, value));
    }
    const std::string written = testkit::Home() + "/" + k.name + ".tv";
    ASSERT_TRUE(testkit::WriteHostFile(written, value));
    std::string output;
    EXPECT_EQ(testkit::RunTool({"cmp", golden, written}, output), 0) << output;
    // The value's body is the image's stored form that the imaging files hold.
    EXPECT_EQ(value.substr(0, 8), Le32(stream::TVAL_IMAGEREF) + Le32(uint32_t(value.size() - 8)));
    EXPECT_EQ(value.substr(8), testkit::ReadHostFile(DataFile(std::string("imaging/imagevalues/") +
                                                              k.name + ".bin")));
  }
}

}  // namespace
}  // namespace nativefile
