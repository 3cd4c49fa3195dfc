// The text and background colour setters of a DC's state: GDI is called only when the colour
// changes, and a raster display in palette mode gets the palette-relative colour while the
// cache keeps the plain one.
#include <gtest/gtest.h>

#include "graphics/dcstate.h"
#include "graphics/engine.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/gdirecords.h"

namespace graphics {
namespace {

using DeviceColorsTest = test::EngineTest;

// The colours each setter received, as recorded on a metafile DC.
std::vector<uint32_t> ColorsSent(const std::vector<test::MetaRecord>& records, uint16_t function) {
  std::vector<uint32_t> out;
  for (const test::MetaRecord& r : records) {
    if (r.function == function && r.words.size() >= 2) {
      out.push_back(r.words[0] | (uint32_t(r.words[1]) << 16));
    }
  }
  return out;
}

TEST_F(DeviceColorsTest, OnlyAChangeReachesGdi) {
  struct Case {
    int16_t technology;
    bool paletteMode;
    uint32_t high;  // what the DC's colours carry in their high byte
  };
  const HPALETTE saved = Engine().enginePalette;
  for (const Case& c : {Case{DT_RASDISPLAY, false, 0}, Case{DT_RASDISPLAY, true, 0x02000000},
                        Case{DT_RASPRINTER, true, 0}}) {
    SCOPED_TRACE(c.technology * 10 + c.paletteMode);
    Engine().enginePalette = c.paletteMode ? HPALETTE(1) : HPALETTE(0);
    HDC dc = CreateMetaFile(nullptr);
    CDCState* state = AcquireDCState(dc);
    ASSERT_NE(state, nullptr);
    state->m_caps.technology = c.technology;
    const COLORREF a = RGB(10, 20, 30), b = RGB(200, 100, 50);
    for (COLORREF color : {a, a, b, a}) SetDeviceTextColor(color, *state);
    SetDeviceBkColor(b, *state);
    SetDeviceBkColor(b, *state);
    // The cache holds the plain colour: asking again sends nothing.
    EXPECT_EQ(state->m_textColor, a);
    EXPECT_EQ(state->m_bkColor, b);
    ReleaseDCState(dc);
    HMETAFILE mf = CloseMetaFile(dc);
    const std::vector<test::MetaRecord> records = test::RecordsOf(mf);
    DeleteMetaFile(mf);
    EXPECT_EQ(ColorsSent(records, META_SETTEXTCOLOR),
              (std::vector<uint32_t>{a | c.high, b | c.high, a | c.high}));
    EXPECT_EQ(ColorsSent(records, META_SETBKCOLOR), (std::vector<uint32_t>{b | c.high}));
  }
  Engine().enginePalette = saved;
}

}  // namespace
}  // namespace graphics
