// The metafile item loader: the box of a placeable metafile, plain metafiles without one, and
// files that hold no metafile.
#include "catalog/metafileloader.h"

#include <gtest/gtest.h>

#include "catalog/tests/catalogfixture.h"
#include "document/symbol.h"
#include "platform/testkit/xserver.h"
#include "win/metafile.h"

namespace catalog {
namespace {

using namespace fixtures;
using MetafileLoaderTest = CatalogTest;

// The bits of a metafile of one rectangle.
std::string RectangleBits() {
  // A null name records the metafile in memory. GetMetaFileBits takes over the handle, so only the
  // memory block is freed afterwards, once its bytes have been copied into the string.
  HDC dc = CreateMetaFile(nullptr);
  Rectangle(dc, -100, -50, 200, 150);
  HMETAFILE mf = CloseMetaFile(dc);
  HGLOBAL bits = GetMetaFileBits(mf);
  const std::string bytes(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  return bytes;
}

// Writes the 22-byte placeable header: key, handle, four box edges, units per inch, a reserved
// field and the checksum. The checksum is left at 0, and the loader still has to accept the file.
std::string Placeable(int16_t l, int16_t t, int16_t r, int16_t b, uint32_t key = kPlaceableKey) {
  return Le32(key) + Le16(0) + Le16(uint16_t(l)) + Le16(uint16_t(t)) + Le16(uint16_t(r)) +
         Le16(uint16_t(b)) + Le16(1440) + Le32(0) + Le16(0);
}

TEST_F(MetafileLoaderTest, APlaceableMetafileGivesItsBox) {
  PutFile("C:\\TEMP\\BOX.WMF", Placeable(-100, -50, 200, 150) + RectangleBits());
  EXPECT_EQ(IsPlaceableMetafile("C:\\TEMP\\BOX.WMF"), 1);
  CMetafileLoader loader("C:\\TEMP\\BOX.WMF");
  EXPECT_EQ(LoadItem(&loader), 1);
  EXPECT_EQ(loader.IsLoaded(), 1);
  EXPECT_EQ(loader.Bounds(), (geometry::BoundsL{-100, -50, 200, 150}));
  // Each request makes the loader's current symbol anew, so Symbol() must follow the latest call,
  // whether it came through PrepareItemSymbol or MakeSymbol.
  const document::CSymbol* first = PrepareItemSymbol(&loader, "", -1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(loader.Symbol(), first);
  const document::CSymbol* second = loader.MakeSymbol("any", 3);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(loader.Symbol(), second);

  // An outside reader of metafiles sees the same box.
  if (testkit::OnPath("wmf2svg")) {
    // Runs only where the tool is installed. The size expected is that of the box: 200 + 100 = 300
    // wide and 150 + 50 = 200 high.
    std::string output;
    const std::string svg = testkit::HostPath("C:\\TEMP\\BOX.SVG");
    ASSERT_EQ(
        testkit::RunTool({"wmf2svg", "-o", svg, testkit::HostPath("C:\\TEMP\\BOX.WMF")}, output), 0)
        << output;
    EXPECT_NE(testkit::ReadHostFile(svg).find("width=\"300\" height=\"200\""), std::string::npos);
  }

  // The box stays what the header says, whatever its units per inch.
  std::string other = Placeable(-100, -50, 200, 150) + RectangleBits();
  // Byte 14 follows the key, the handle and the four edges (4 + 2 + 8). It is the low byte of the
  // units per inch, turning 1440 (0x05A0) into 1287 (0x0507).
  other[14] = 7;
  PutFile("C:\\TEMP\\BOX2.WMF", other);
  EXPECT_EQ(CMetafileLoader("C:\\TEMP\\BOX2.WMF").Bounds(),
            (geometry::BoundsL{-100, -50, 200, 150}));
}

TEST_F(MetafileLoaderTest, OtherFilesAreReadAsPlainMetafiles) {
  struct Case {
    const char* what;
    std::string bytes;
    int16_t loaded;
  };
  // One byte short of a header, or a key that is off by one, makes a file count as plain, and it
  // then fails as a plain metafile too. A good header does not help when no metafile follows it.
  const Case cases[] = {
      {"plain", RectangleBits(), 1},
      {"21 bytes of a key", Placeable(0, 0, 10, 10).substr(0, 21), 0},
      {"wrong key", Placeable(0, 0, 10, 10, 0x9AC6CDD8) + RectangleBits(), 0},
      {"header alone", Placeable(0, 0, 10, 10), 0},
      {"no metafile after the header", Placeable(0, 0, 10, 10) + "garbage!", 0},
  };
  for (const Case& c : cases) {
    PutFile("C:\\TEMP\\PIC.WMF", c.bytes);
    CMetafileLoader loader("C:\\TEMP\\PIC.WMF");
    EXPECT_EQ(LoadItem(&loader), c.loaded) << c.what;
    // Without a placeable header there is no box to take, and the bounds are then inverted, with
    // right and bottom at -1.
    if (!IsPlaceableMetafile("C:\\TEMP\\PIC.WMF")) {
      EXPECT_EQ(loader.Bounds(), (geometry::BoundsL{0, 0, -1, -1})) << c.what;
    }
  }
  CMetafileLoader missing("C:\\TEMP\\NONE.WMF");
  EXPECT_EQ(missing.IsLoaded(), 0);
  EXPECT_EQ(LoadItem(nullptr), 0);
  EXPECT_EQ(PrepareItemSymbol(nullptr, "", 0), nullptr);
}

}  // namespace
}  // namespace catalog
