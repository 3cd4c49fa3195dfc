// The animation and video objects: frame units, play windows, rectangles and
// full screen.
#include "showmedia/videodevices.h"

#include <gtest/gtest.h>

#include "showmedia/tests/mediafixture.h"

namespace showmedia_test {
namespace {

using showmedia::CAnimationDevice;
using showmedia::CAVIDevice;
using showmedia::CShowAVIDevice;

// A 30-frame FLC of 32 x 24 at 15 frames per second (one solid frame each).
std::string Flc() {
  // FLC fields are little-endian, so these helpers write the low byte first whatever the host's
  // order.
  auto le16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  auto le32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  std::string frames;
  for (int i = 0; i < 30; ++i) {
    std::string brun;
    // Each row is a packet count, a run length of 32 and the colour to repeat. Frame i is filled
    // with colour i + 1, so successive frames differ.
    for (int y = 0; y < 24; ++y) brun += std::string{0, 32, char(i + 1)};
    // Both sizes include their own headers. A frame has 24 * 3 = 72 bytes of rows, 78 with the
    // 6-byte chunk header and 94 with the 16-byte frame header.
    std::string chunk = le32(uint32_t(6 + brun.size())) + le16(15) + brun;
    frames +=
        le32(uint32_t(16 + chunk.size())) + le16(0xF1FA) + le16(1) + std::string(8, 0) + chunk;
  }
  // The last field is the frame delay, 66 ms, which gives about 15 frames per second. The header
  // is then padded with zeros to its fixed 128 bytes.
  std::string h = le32(uint32_t(128 + frames.size())) + le16(0xAF12) + le16(30) + le16(32) +
                  le16(24) + le16(8) + le16(0) + le32(66);
  return h + std::string(128 - h.size(), 0) + frames;
}

class VideoDevices : public MediaTest {
 protected:
  // The file is written under its host path, but the devices are given the DOS form of it.
  std::string Animation() {
    std::string path = dir_ + "/anim.flc";
    testkit::WriteHostFile(path, Flc());
    return platform::HostToDosPath(path);
  }
};

// SetFrom takes milliseconds whether or not the device is open, while GetFrom answers in frames as
// long as it is open. At 15 frames per second 2000 ms reads as 30 and 1000 ms as 15; after Close
// the 1000 comes back.
TEST_F(VideoDevices, FromMapsToFramesOnlyWhileOpen) {
  CAnimationDevice anim;
  CAVIDevice avi;
  anim.SetFileName(Animation());
  avi.SetFileName(Avi());
  anim.SetFrom(2000);
  avi.SetFrom(2000);
  EXPECT_EQ(anim.GetFrom(), 2000);
  EXPECT_EQ(avi.GetFrom(), 2000);
  ASSERT_EQ(anim.Open(), 0u);
  ASSERT_EQ(avi.Open(), 0u);
  EXPECT_EQ(anim.GetFrameRate(), 15);
  // The nominal rate is in thousandths of a frame per second, so 15000 is 15.
  EXPECT_EQ(avi.GetNominalRate(), 15000);
  EXPECT_EQ(anim.GetFrom(), 30);
  EXPECT_EQ(avi.GetFrom(), 30);
  anim.SetFrom(1000);
  avi.SetFrom(1000);
  EXPECT_EQ(anim.GetFrom(), 15);
  EXPECT_EQ(avi.GetFrom(), 15);
  EXPECT_EQ(anim.GetLengthUnits(), 30);
  EXPECT_EQ(anim.GetFrameTime(), 67);  // 133 - 66: each position truncated
  EXPECT_EQ(avi.GetMediaNativeLength(), 30);
  ASSERT_EQ(anim.Close(), 0u);
  EXPECT_EQ(anim.GetFrom(), 1000);
}

// Long media: positions past 4294 frames at 30 frames per second.
class CLongVideo : public CAVIDevice {
 public:
  // Marks the object open at a given rate with no device behind it, so the conversions can be
  // tried without a long file.
  void Pretend(int32_t rate) {
    m_open = 1;
    m_frameRate = rate;
  }
  // Clears the flag before the base destructor runs, since there is no device to close.
  ~CLongVideo() override { m_open = 0; }
};

TEST_F(VideoDevices, ConversionsKeepLongPositions) {
  struct Case {
    int32_t ms, frames;
  } cases[] = {{0, 0}, {1000, 30}, {71600, 2148}, {200000, 6000}, {3600000, 108000}};
  // The later cases overflow 32-bit products: 71600 * 30000 is just past the signed limit, and
  // 200000 * 30000 is past the unsigned one. Going back, 6000 frames times 1000000 overflows too.
  CLongVideo v;
  v.Pretend(30000);
  for (const Case& c : cases) {
    EXPECT_EQ(v.ToDeviceUnits(c.ms), c.frames) << c.ms;
    EXPECT_EQ(v.FromDeviceUnits(c.frames), c.ms) << c.ms;
  }
}

TEST_F(VideoDevices, AnimationPlaysInItsWindow) {
  // Declared before the device so that it is destroyed after it; the device sends its notices to
  // this window.
  COwner owner;
  CAnimationDevice anim;
  anim.SetOwner(&owner);
  std::string name = Animation();
  anim.SetFileName(name);
  anim.SetWindowStyle(WS_POPUP);
  ASSERT_EQ(anim.Open(), 0u);
  EXPECT_EQ(LastFlags(MCI_OPEN), DWORD(0x13200));
  // The play window carries the file name as its title, which lets the test find it.
  EXPECT_NE(FindWindow("AAPMCIWnd", name.c_str()), 0);
  EXPECT_EQ(anim.GetSourceRect().right, 32);
  anim.SetDisplayRect(RECT{});  // empty: the source rectangle
  EXPECT_EQ(anim.GetStoredDisplayRect().bottom, 24);
  EXPECT_EQ(LastFlags(MCI_PUT), DWORD(0x50000));
  uint32_t start = platform::ClockNow();
  ASSERT_EQ(anim.Start(), 0u);
  RunUntilStopped(anim);
  EXPECT_EQ(platform::ClockNow() - start, 1980u);  // 30 frames of 66 ms
  EXPECT_EQ(owner.notices, std::vector<UINT>{MCI_NOTIFY_SUCCESSFUL});
  EXPECT_EQ(anim.GetFadeTimerId(), 11u);
}

TEST_F(VideoDevices, FullScreenFlagsAndZoom) {
  CAVIDevice avi;
  avi.SetFileName(Avi());
  avi.SetZoom(TRUE, TRUE);
  avi.SetFullScreen(TRUE);
  // The play flags can be read before the device is open. Turning the zoom off further down leaves
  // 0x02000000, so the 0x04000000 part belongs to the zoom.
  EXPECT_EQ(avi.GetPlayFlags(), DWORD(MCI_NOTIFY | 0x06000000));
  ASSERT_EQ(avi.Open(), 0u);
  // Drops the commands sent by Open, so that the flags read next come from Start.
  platform::ClearMciCommands();
  ASSERT_EQ(avi.Start(), 0u);
  EXPECT_EQ(LastFlags(MCI_PLAY), DWORD(MCI_NOTIFY | MCI_FROM | MCI_TO | 0x06000000));
  EXPECT_NE(FindWindow("MCIVideoFull", nullptr), 0);
  ASSERT_EQ(avi.Stop(), 0u);
  EXPECT_EQ(FindWindow("MCIVideoFull", nullptr), 0);
  avi.SetZoom(FALSE, TRUE);
  EXPECT_EQ(avi.GetPlayFlags(), DWORD(MCI_NOTIFY | 0x02000000));
  avi.SetFullScreen(FALSE);
  EXPECT_FALSE(avi.IsFullScreen());
  // Not full screen: a zoom sizes the display rectangle to twice the source.
  avi.SetZoom(TRUE, FALSE);
  RECT d = avi.GetDisplayRect();
  EXPECT_EQ(d.right - d.left, 128);
  EXPECT_EQ(d.bottom - d.top, 96);
}

TEST_F(VideoDevices, AviPlaysIntoTheShowsWindowAndKeepsItsRectangle) {
  COwner view;
  SetWindowPos(view.m_hWnd, 0, 50, 50, 160, 120, SWP_NOZORDER | SWP_SHOWWINDOW);
  {
    CShowAVIDevice avi;
    avi.SetFileName(Avi());
    avi.SetPlayWindow(view.m_hWnd, TRUE);
    ASSERT_EQ(avi.Open(), 0u);
    // With no rectangle set, the video takes the size of the window it plays in, 160 x 120.
    RECT d = avi.GetDisplayRect();
    EXPECT_EQ(d.right, 160);
    EXPECT_EQ(d.bottom, 120);
    avi.SetVolume(60);
    DWORD v = 0;
    waveOutGetVolume(0, &v);
    EXPECT_EQ(v, 0xFFFFFFFFu);  // AVI open sets no volume of its own
    ASSERT_EQ(avi.Cue(), 0u);
    EXPECT_EQ(LastFlags(MCI_CUE), DWORD(0x2000A));
    // A rectangle set by hand outlasts Close and wins over the window's size on the next Open, so
    // the right edge is then 74 and not 160.
    avi.SetDisplayRect(RECT{10, 10, 74, 58});
    ASSERT_EQ(avi.Close(), 0u);
    EXPECT_EQ(avi.GetStoredDisplayRect().left, 10);
    ASSERT_EQ(avi.Open(), 0u);
    EXPECT_EQ(avi.GetDisplayRect().right, 74);
  }
  // The device was still open when its block ended, so a count of zero shows that its destructor
  // closes it.
  EXPECT_EQ(platform::OpenMediaDevices(), 0);
}

}  // namespace
}  // namespace showmedia_test
