// Metafile contexts: the records every metafile starts with, memory metafiles handed over,
// and placeable metafile files (their header, their bytes, the temporary file, failures).
#include "graphics/metafilecontext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/engine.h"
#include "graphics/gdidevice.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/gdirecords.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using test::MetaRecord;

// Adds two looks at the disk to the engine session: whether a DOS path exists, and which temporary
// metafiles are lying about.
class MetafileTest : public test::EngineTest {
 protected:
  static bool Exists(const std::string& dos) {
    // OF_EXIST opens the file and closes it again at once, so no handle is left to release.
    OFSTRUCT of{};
    return OpenFile(dos.c_str(), &of, OF_EXIST) != HFILE(-1);
  }
  // The temporary files the engine makes for placeable files.
  static std::vector<std::string> TemporaryWmfFiles() {
    std::vector<std::string> names;
    char temp[144] = {};
    // With a number other than 0 the call only forms a name and creates no file. Only the
    // directory in front of the last backslash is used.
    GetTempFileName(0, "wmf", 1, temp);
    std::string dir = temp;
    dir = dir.substr(0, dir.find_last_of('\\') + 1);
    const std::string host = testkit::HostPath(dir);
    std::string out;
    testkit::RunTool({"ls", host}, out);
    for (size_t at = 0; at < out.size();) {
      // The last line may lack its line feed. Then end is npos, substr takes the rest, and at is
      // set to the size, which ends the loop.
      const size_t end = out.find('\n', at);
      const std::string name = out.substr(at, end - at);
      if (name.find("WMF") != std::string::npos || name.find("wmf") != std::string::npos)
        names.push_back(name);
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return names;
  }
};

std::string CommentOf(const MetaRecord& r) {
  // MFCOMMENT: the escape number, the byte count, the bytes.
  std::string text;
  for (size_t i = 2; i < r.words.size(); ++i) {
    // Each word holds two characters, the low byte first.
    text += char(r.words[i] & 0xFF);
    text += char(r.words[i] >> 8);
  }
  // An odd byte count is padded to a whole word in the record; cutting to the count drops the
  // padding. A record without a count gives an empty text.
  text.resize(r.words.size() > 1 ? r.words[1] : 0);
  return text;
}

TEST_F(MetafileTest, EveryMetafileStartsWithTheCreatorComment) {
  CMetafileContext ctx;
  ASSERT_TRUE(ctx.InitForMetafile(nullptr));
  EXPECT_TRUE(ctx.IsOpen());
  ASSERT_NE(ctx.Device(), nullptr);
  EXPECT_EQ(ctx.Device()->m_caps.technology, DT_METAFILE);
  ctx.DrawRectangle({10, 10, 50, 30});
  // Detaching closes the output and passes the handle to the caller, who must delete it; the
  // context keeps 0.
  const HMETAFILE mf = ctx.DetachMetafile();
  ASSERT_NE(mf, 0);
  EXPECT_FALSE(ctx.IsOpen());
  EXPECT_EQ(ctx.Metafile(), 0);
  const std::vector<MetaRecord> records = test::RecordsOf(mf);
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[0].function, META_ESCAPE);
  EXPECT_EQ(records[0].words[0], MFCOMMENT);
  EXPECT_EQ(records[0].words[1], sizeof kMetafileCreatorComment);
  EXPECT_EQ(CommentOf(records[0]),
            std::string(kMetafileCreatorComment, sizeof kMetafileCreatorComment));
  EXPECT_EQ(records[1].function, META_SETMAPMODE);
  EXPECT_EQ(records[1].words, (std::vector<uint16_t>{MM_ANISOTROPIC}));
  EXPECT_EQ(records[2].function, META_SETWINDOWORG);
  EXPECT_EQ(records[2].words, (std::vector<uint16_t>{0, 0}));
  // The empty frame: right - left + 1 by bottom - top + 1.
  EXPECT_EQ(records[3].function, META_SETWINDOWEXT);
  EXPECT_EQ(records[3].words, (std::vector<uint16_t>{1, 1}));
  EXPECT_EQ(test::CountRecords(records, META_RECTANGLE), 1u);
  // Handed over: the context no longer deletes it.
  ctx.InitWithoutDevice();
  // The records can still be read after the context was reset, so the handle outlived it.
  EXPECT_FALSE(test::RecordsOf(mf).empty());
  DeleteMetaFile(mf);
  // A metafile context that closes while it still holds a handle deletes it.
  {
    CMetafileContext held;
    ASSERT_TRUE(held.InitForMetafile(nullptr));
    // Closing ends the recording but leaves the handle with the context, unlike detaching.
    EXPECT_EQ(held.CloseMetafileOutput(), 1);
    EXPECT_NE(held.Metafile(), 0);
    EXPECT_EQ(held.CloseMetafileOutput(), 0);  // nothing open any more
  }
}

TEST_F(MetafileTest, PlaceableFileIsTheHeaderThenTheMetafile) {
  const BoundsL frame = {0, 0, 999, 999};
  uint8_t header[22];
  BuildPlaceableHeader(frame, 1000, header);
  const uint8_t expected[22] = {0xd7, 0xcd, 0xc6, 0x9a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe8,
                                0x03, 0xe8, 0x03, 0xe8, 0x03, 0x00, 0x00, 0x00, 0x00, 0xf9, 0x54};
  EXPECT_EQ(std::memcmp(header, expected, 22), 0);
  // Listed before the context exists, so that an equal list afterwards proves that no temporary
  // file stayed behind.
  const std::vector<std::string> before = TemporaryWmfFiles();
  CMetafileContext ctx;
  ASSERT_TRUE(ctx.InitForMetafileFile("C:\\OUT.WMF", 1000, frame));
  // The name is kept here for the check after the close, when the file must be gone.
  const std::string temp = ctx.TemporaryName();
  EXPECT_TRUE(Exists(temp));
  // The device describes the frame as its page.
  const DeviceCapsBlock& caps = ctx.Device()->m_caps;
  // The page size is right - left = 999, without the 1 that the window extent in the metafile
  // adds.
  EXPECT_EQ(caps.horzRes, 999);
  EXPECT_EQ(caps.vertRes, 999);
  EXPECT_EQ(caps.logPixelsX, 1000);
  // Millimetres: 999 pixels at 1000 to the inch are 999 x 25.4 / 1000 = 25.37, kept as 25.
  EXPECT_EQ(caps.horzSize, 25);
  EXPECT_EQ(caps.aspectX, 1);
  CSolidFill red(MakeRgbColor(255, 0, 0));
  ctx.SetInteriorFill(&red, false);
  ctx.DrawEllipse({100, 100, 800, 600});
  // Closing is the step that leaves the finished file under its real name and removes the
  // temporary one. The context still holds the metafile, whose bytes are compared with the file
  // below.
  EXPECT_EQ(ctx.CloseMetafileOutput(), 1);
  EXPECT_FALSE(Exists(temp));
  EXPECT_EQ(TemporaryWmfFiles(), before);
  const std::string file = testkit::ReadHostFile(testkit::HostPath("C:\\OUT.WMF"));
  const std::vector<uint8_t> bytes = test::MetafileBytes(ctx.Metafile());
  // Nothing stands between the 22 bytes of the header and the metafile, and nothing follows it.
  ASSERT_EQ(file.size(), 22 + bytes.size());
  EXPECT_EQ(std::memcmp(file.data(), expected, 22), 0);
  EXPECT_EQ(std::memcmp(file.data() + 22, bytes.data(), bytes.size()), 0);
  const std::vector<MetaRecord> records = test::RecordsOf(bytes);
  ASSERT_GE(records.size(), 4u);
  // Both edges count: 999 - 0 + 1 = 1000 units each way.
  EXPECT_EQ(records[3].words, (std::vector<uint16_t>{1000, 1000}));
}

TEST_F(MetafileTest, AFileThatCannotBeWrittenIsReportedAndRemoved) {
  CMetafileContext ctx;
  // A directory that does not exist is no obstacle yet, because recording goes to the temporary
  // file. The failure shows only in the result of the close, so callers have to check that.
  ASSERT_TRUE(ctx.InitForMetafileFile("C:\\NO\\SUCH\\DIR\\OUT.WMF", 1000, {0, 0, 99, 99}));
  const std::string temp = ctx.TemporaryName();
  ctx.DrawRectangle({0, 0, 50, 50});
  EXPECT_EQ(ctx.CloseMetafileOutput(), 0);
  EXPECT_FALSE(Exists("C:\\NO\\SUCH\\DIR\\OUT.WMF"));
  EXPECT_FALSE(Exists(temp));
  // A resolution of 0 or no name makes no file context.
  CMetafileContext none;
  // A refused call leaves the context without a device, just as it was before.
  EXPECT_FALSE(none.InitForMetafileFile("C:\\X.WMF", 0, {0, 0, 9, 9}));
  EXPECT_FALSE(none.InitForMetafileFile(nullptr, 96, {0, 0, 9, 9}));
  EXPECT_EQ(none.Device(), nullptr);
}

}  // namespace
}  // namespace graphics
