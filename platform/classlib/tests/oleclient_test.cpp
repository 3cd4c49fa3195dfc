// The OLE client item and document classes over the broker's test server.
#include "platform/classlib/oleclient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/archive.h"
#include "platform/testkit/soundobj.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

// Keeps the notifications in order of arrival, so that a test can compare the whole sequence.
class Item : public COleClientItem {
 public:
  using COleClientItem::COleClientItem;
  std::vector<int> changes;

 protected:
  void OnChange(OLE_NOTIFICATION n) override { changes.push_back(n); }
};

class OleClientItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.Register("Test", "PICTURE.DRW"));
    owner = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  // The tests leave data on the clipboard, which is shared, so it is emptied before the owner
  // window goes.
  void TearDown() override {
    if (OpenClipboard(0)) {
      EmptyClipboard();
      CloseClipboard();
    }
    DestroyWindow(owner);
  }
  // Declared before the document, so it is destroyed after it and still stands while the document
  // is torn down.
  testkit::CSoundObjServer server;
  COleClientDoc doc;
  HWND owner = 0;
};

TEST_F(OleClientItemTest, AnItemFromTheClipboardGoesThroughAnArchiveAndBack) {
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 2540, 1270, "C:\\A.SND"));
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_TRUE(COleClientItem::CanPaste());
  EXPECT_TRUE(COleClientItem::CanPasteLink());
  Item embedded(&doc), link(&doc);
  ASSERT_TRUE(embedded.CreateFromClipboard("one"));
  ASSERT_TRUE(link.CreateLinkFromClipboard("two"));
  // Both items are made while the clipboard is open; it can be closed now because they no longer
  // read from it.
  CloseClipboard();
  EXPECT_EQ(embedded.GetType(), UINT(OT_EMBEDDED));
  EXPECT_EQ(link.GetType(), UINT(OT_LINK));
  EXPECT_EQ(embedded.GetName(), "one");
  RECT r{};
  EXPECT_TRUE(embedded.GetBounds(&r));
  // The width given to CopyToClipboard comes back unchanged as the right edge.
  EXPECT_EQ(r.right, 2540);

  char path[144] = {};
  ASSERT_NE(GetTempFileName(0, "tmp", 0, path), 0);
  OFSTRUCT of{};
  HFILE file = OpenFile(path, &of, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  {
    // The inner scope ends the archive before _lclose, while the handle it writes through is still
    // valid.
    CArchive out(file, CArchive::store);
    embedded.Serialize(out);
  }
  _lclose(file);
  file = OpenFile(path, &of, OF_READ);
  Item back(&doc);
  {
    CArchive in(file, CArchive::load);
    back.Serialize(in);
  }
  _lclose(file);
  OpenFile(path, &of, OF_DELETE);
  EXPECT_EQ(back.GetType(), UINT(OT_EMBEDDED));
  HANDLE owned = back.GetLinkFormatData();
  ASSERT_NE(owned, HANDLE(0));
  // The block starts with the class name and its terminator, so the string comparison covers the
  // class alone.
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(HGLOBAL(owned))), "SoundObj");
  GlobalUnlock(HGLOBAL(owned));
  // The handle returned by GetLinkFormatData is the caller's to free.
  GlobalFree(HGLOBAL(owned));

  // A second load into a loaded item, or a load of nothing, throws.
  ASSERT_NE(GetTempFileName(0, "tmp", 0, path), 0);
  // GetTempFileName has just created this file with no bytes in it, so the first load finds no
  // object to read.
  file = OpenFile(path, &of, OF_READ);
  Item empty(&doc);
  CArchive in(file, CArchive::load);
  EXPECT_THROW(empty.Serialize(in), COleException);
  // This one throws because the item still holds the object loaded above.
  EXPECT_THROW(back.Serialize(in), COleException);
  _lclose(file);
  OpenFile(path, &of, OF_DELETE);

  // Freezing the link leaves a picture, which no verb activates.
  EXPECT_TRUE(link.FreezeLink("frozen"));
  EXPECT_EQ(link.GetType(), UINT(OT_STATIC));
  // A static picture has no server or document to name, hence no link data.
  EXPECT_EQ(link.GetLinkFormatData(), HANDLE(0));
  try {
    link.Activate(0);
    ADD_FAILURE() << "no exception";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_status, UINT(OLE_ERROR_STATIC));
  }
}

TEST_F(OleClientItemTest, ANewObjectTellsItsItemWhatItsServerDoes) {
  Item item(&doc);
  EXPECT_FALSE(item.CreateNewObject("NoServer", "n"));
  // The failed call leaves its status in the item, and the same item can then be used for a class
  // that exists.
  EXPECT_EQ(item.m_lastStatus, UINT(OLE_ERROR_CLASS));
  ASSERT_TRUE(item.CreateNewObject("SoundObj", "n"));
  RECT r{};
  // A new object is blank until its server supplies a picture, which the Edit below does.
  EXPECT_FALSE(item.GetBounds(&r));
  server.Edit(item.m_lpObject, 100, 100);
  server.Close(item.m_lpObject);
  EXPECT_EQ(item.changes, (std::vector<int>{OLE_CHANGED, OLE_CLOSED}));
  item.Activate(1);
  // Verb 1 passed just above; 9 is one the server does not carry out, and the status stays
  // readable after the exception.
  EXPECT_THROW(item.Activate(9), COleException);
  EXPECT_EQ(item.m_lastStatus, UINT(OLE_ERROR_DOVERB));
  Item clone(&doc);
  ASSERT_TRUE(clone.CreateCloneFrom(&item, "c"));
  // The source had its picture by the time it was cloned, so the clone has bounds without any edit
  // of its own.
  EXPECT_TRUE(clone.GetBounds(&r));
  item.Release();
  EXPECT_EQ(item.m_lpObject, nullptr);
  EXPECT_EQ(server.calls.back(), "closing");
}

TEST(OleClientItem, EachStatusWithAMessageNamesItsText) {
  // Eight failures to reach or talk to the server share text 32257; 0 stands for a status without
  // a message.
  const std::pair<OLESTATUS, UINT> table[] = {{OLE_BUSY, 32258},
                                              {OLE_ERROR_MEMORY, 32260},
                                              {OLE_ERROR_STATIC, 32256},
                                              {OLE_ERROR_NETWORK, 32257},
                                              {OLE_ERROR_OPEN, 32257},
                                              {OLE_ERROR_LAUNCH, 32257},
                                              {OLE_ERROR_COMM, 32257},
                                              {OLE_ERROR_SHOW, 32257},
                                              {OLE_ERROR_ADVISE_PICT, 32257},
                                              {OLE_ERROR_ADVISE_RENAME, 32257},
                                              {OLE_ERROR_REQUEST_PICT, 32257},
                                              {OLE_ERROR_DOVERB, 32259},
                                              {OLE_OK, 0},
                                              {OLE_ERROR_FORMAT, 0},
                                              {OLE_ERROR_NAME, 0}};
  for (const auto& [status, id] : table)
    EXPECT_EQ(COleClientItem::ErrorStringId(status), id) << status;
}

}  // namespace
