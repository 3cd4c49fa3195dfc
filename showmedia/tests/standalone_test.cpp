/*
 * Checks the size estimates for a standalone show and the texts that present them. The estimates
 * are built bottom up: a bitmap's bytes from its size and the display depth, a record list from
 * its records, and the script header from its slide entries. The expected values are written as
 * sums so that a changed stored format shows which part moved.
 */
#include "showmedia/standalone.h"

#include <gtest/gtest.h>

#include "foundation/format.h"
#include "foundation/units.h"
#include "platform/classlib/winapp.h"

namespace {

using namespace showmedia;

class StandaloneEstimateTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::SetMessageModule(AfxGetInstanceHandle()); }
};

TEST_F(StandaloneEstimateTest, ASlideBitmapIsEstimatedAtTheDisplaysDepth) {
  struct Case {
    DisplayDepth display;
    uint32_t bytes;
  };
  // 640 * 480 * 3 + 60 = 921660, and 16-bit displays are counted at three bytes a pixel too. With
  // 256 colours it is 307200 + 60 + 256 * 4; with 16 colours, 153600 + 60 + 16 * 4, whether as
  // four bits or four planes.
  const Case cases[] = {
      {{24, 1, false, 0}, 921660}, {{16, 1, false, 0}, 921660}, {{8, 1, true, 256}, 308284},
      {{4, 1, false, 0}, 153724},  {{1, 4, false, 0}, 153724},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EstimateBitmapBytes(640, 480, c.display), c.bytes) << c.display.bitsPixel;
}

TEST_F(StandaloneEstimateTest, RecordListsAndTheHeaderAddUp) {
  CScriptRecList records;
  auto image = std::make_unique<CSlideRec>();
  image->width = 640;
  image->height = 480;
  records.Add(std::move(image));
  auto transition = std::make_unique<CTransitionProps>();
  // Read before the record is moved into the list, since the pointer is null afterwards.
  const uint32_t transitionSize = transition->EstimatedStoredSize();
  records.Add(std::move(transition));
  auto link = std::make_unique<CHyperlinkRec>();
  link->target = "next";
  records.Add(std::move(link));
  EXPECT_EQ(EstimateRecordListSize({24, 1, false, 0}, records), 2 + 921660 + transitionSize + 18);

  CScriptInfo header;
  header.slides = std::make_unique<CObArray>();
  auto entry = std::make_unique<CSlideInfo>();
  entry->name = "1.  Title";
  header.slides->Add(std::move(entry));
  // The 9 is the length of "1.  Title", with both spaces counted.
  EXPECT_EQ(EstimateScriptInfoSize(header), 40u + 12 + 2 + 9 + 2 + 6);
  // A nonzero value here raises the 12-byte part to 30 and leaves the rest of the sum alone.
  header.reserved = 1;
  EXPECT_EQ(EstimateScriptInfoSize(header), 40u + 30 + 2 + 9 + 2 + 6);
}

TEST_F(StandaloneEstimateTest, TextsOfTheEstimateScreensAndColours) {
  // A megabyte is 1048576 bytes here, and 1310720 is 1.25 times that.
  EXPECT_EQ(FormatEstimate(1310720), "1.25Mb");
  EXPECT_EQ(FormatScreenSize(800, 600), "800 x 600");
  EXPECT_EQ(FormatScreenSize(832, 624), "832 x 624");
  EXPECT_EQ(FormatColourCount(32768), "32K");
  EXPECT_EQ(FormatColourCount(-1), "16.8M");
  // A count outside the known ones gives an empty text rather than a number.
  EXPECT_EQ(FormatColourCount(17), "");
  // 32768 doesn't fit a signed 16-bit field, so it is stored as -1, the same value that reads as
  // "16.8M" above.
  EXPECT_EQ(CScriptInfo::StoredColours(32768), -1);
}

}  // namespace
