// The slide show's OLE items with the test server's sounds.
#include "showmedia/showoleitem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/testkit/soundobj.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace showmedia {
namespace {

// Gives each test a registered client document, a window to play in and a sound object from the
// test server waiting on the clipboard.
class ShowOleItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.Register("Velaro", "SHOW.SHW"));
    window = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 200, 100, 0, 0, 0, nullptr);
    ASSERT_TRUE(server.CopyToClipboard(window, "beep", 2540, 1270));
  }
  void TearDown() override {
    doc.Close();
    if (OpenClipboard(0)) {
      EmptyClipboard();
      CloseClipboard();
    }
    DestroyWindow(window);
  }
  // The clipboard has to be open while the item reads it. The tests don't delete the returned
  // item; it stays listed in doc.
  CShowOleItem* NewSound() {
    auto* item = new CShowOleItem(&doc, 7, 9);
    EXPECT_TRUE(OpenClipboard(window));
    EXPECT_TRUE(item->CreateFromClipboard("sound"));
    CloseClipboard();
    return item;
  }

  // Declared before doc so that it outlives it, as members are destroyed in reverse order.
  testkit::CSoundObjServer server;
  CShowClientDoc doc;
  HWND window = 0;
};

TEST_F(ShowOleItemTest, PlayActivatesOnceUntilTheObjectClosesAndTellsTheShowWindow) {
  CShowOleItem* item = NewSound();
  const RECT rect{10, 10, 110, 60};
  EXPECT_EQ(item->Play(rect, window), 1);
  // The second call finds the item playing and returns 0, and the server still records a single
  // verb.
  EXPECT_EQ(item->Play(rect, window), 0);
  EXPECT_EQ(server.calls, std::vector<std::string>{"verb 0"});
  EXPECT_TRUE(item->IsPlaying());
  server.Close(item->m_lpObject);
  EXPECT_FALSE(item->IsPlaying());
  MSG msg;
  // The notice is taken from the message queue, so it must be posted to the window given to Play.
  ASSERT_TRUE(
      PeekMessage(&msg, window, kShowObjectClosedMessage, kShowObjectClosedMessage, PM_REMOVE));
  EXPECT_EQ(msg.message, 0x464u);
  EXPECT_EQ(item->Play(rect, window), 1);
}

TEST_F(ShowOleItemTest, WithoutAPlayVerbNothingPlaysAndTheItemStaysMarkedPlaying) {
  RegDeleteKey(HKEY_CLASSES_ROOT, "SoundObj\\protocol\\StdFileEditing\\verb");
  // Verb 0 still exists but is named Edit, so running the first verb regardless of its name would
  // fail this test.
  RegSetValue(HKEY_CLASSES_ROOT, "SoundObj\\protocol\\StdFileEditing\\verb\\0", REG_SZ, "&Edit", 0);
  CShowOleItem* item = NewSound();
  EXPECT_EQ(item->Play(RECT{0, 0, 10, 10}, window), 0);
  EXPECT_TRUE(item->IsPlaying());
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(ShowOleItemTest, RectanglesComeFromTheBoundsAndClonesAreNumbered) {
  CShowOleItem* item = NewSound();
  item->UpdateRectangle();
  EXPECT_EQ(item->Rectangle().right, 2540);
  // A blank object has no bounds to offer, so its rectangle falls back to 100 by 100.
  auto* blank = new CShowOleItem(&doc);
  ASSERT_TRUE(blank->CreateNewObject("SoundObj", "blank"));
  blank->UpdateRectangle();
  EXPECT_EQ(blank->Rectangle().right, 100);
  EXPECT_EQ(blank->Rectangle().bottom, 100);

  std::unique_ptr<CShowOleItem> a(item->Clone()), b(item->Clone()), c(item->Clone());
  unsigned na = 0, nb = 0, nc = 0;
  // The counter's starting value is left open and only the steps of one are checked. The length
  // check requires zero padding, as in "ONXSP #0007".
  ASSERT_EQ(std::sscanf(a->GetName().c_str(), "ONXSP #%4u", &na), 1);
  ASSERT_EQ(std::sscanf(b->GetName().c_str(), "ONXSP #%4u", &nb), 1);
  ASSERT_EQ(std::sscanf(c->GetName().c_str(), "ONXSP #%4u", &nc), 1);
  EXPECT_EQ(a->GetName().size(), std::string("ONXSP #0000").size());
  EXPECT_EQ(nb, na + 1);
  EXPECT_EQ(nc, nb + 1);
  EXPECT_FALSE(a->IsMarked());
  EXPECT_TRUE(item->IsMarked());
  EXPECT_EQ(a->firstValue, 7);
  EXPECT_EQ(a->secondValue, 9);
  size_t position = 0;
  int count = 0;
  while (doc.GetNextItem(position, nullptr)) ++count;
  // The item, the blank one and three clones, which must still be alive here.
  EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace showmedia
