// The OLE server classes, served to client items of the same program through
// the broker: a "Note" server whose documents hold one text each.
#include "platform/classlib/oleserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/archive.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/metafile.h"
#include "win/user.h"

namespace {

// Items refer to their document and documents own their items, so the item methods that need the
// document's text are defined after both classes.
class NoteDoc;

// Has no content of its own: whatever name a client asks for, picture and native data are made
// from the document's text.
class NoteItem : public COleServerItem {
 public:
  explicit NoteItem(NoteDoc& doc, std::string name) : m_doc(doc), name(std::move(name)) {}
  NoteDoc& m_doc;
  std::string name;
  int shown = 0;
  bool nativeOnly = false;  // offers its client "Native" alone

 protected:
  // An enumeration starts with 0 and goes on with the last format returned, until 0 comes back.
  // With nativeOnly set, 0 yields "Native" and any other value ends the list.
  OLECLIPFORMAT OnEnumFormats(OLECLIPFORMAT format) override {
    if (!nativeOnly) return COleServerItem::OnEnumFormats(format);
    return format ? 0 : OLECLIPFORMAT(RegisterClipboardFormat("Native"));
  }
  OLESTATUS OnShow(BOOL) override {
    ++shown;
    return OLE_OK;
  }
  OLESTATUS OnGetData(OLECLIPFORMAT format, HANDLE* data) override;
  void Serialize(CArchive& archive) override;
};

class NoteDoc : public COleServerDoc {
 public:
  std::string text, file, hostApp, hostDoc;
  // Each request adds an item, and items stay here as long as the document, so the pointers handed
  // out remain valid.
  std::vector<std::unique_ptr<NoteItem>> items;
  bool closed = false, released = false;

 protected:
  COleServerItem* OnGetDocument() override { return OnGetItem("whole"); }
  COleServerItem* OnGetItem(LPCSTR name) override {
    if (std::string(name) == "missing") return nullptr;
    items.push_back(std::make_unique<NoteItem>(*this, name));
    return items.back().get();
  }
  OLESTATUS OnClose() override {
    closed = true;
    // The flag is only a record for the tests; the base class does the closing.
    return COleServerDoc::OnClose();
  }
  OLESTATUS OnSetHostNames(LPCSTR app, LPCSTR doc) override {
    hostApp = app;
    hostDoc = doc;
    return OLE_OK;
  }
  OLESTATUS OnRelease() override {
    released = true;
    return OLE_OK;
  }
};

OLESTATUS NoteItem::OnGetData(OLECLIPFORMAT format, HANDLE* data) {
  // An empty text has no picture, which is what keeps a newly created object blank at the client.
  if (format != CF_METAFILEPICT || m_doc.text.empty()) return OLE_ERROR_FORMAT;
  HDC dc = CreateMetaFile(nullptr);
  Rectangle(dc, 0, 0, int(m_doc.text.size()) * 100, 100);
  // CloseMetaFile ends the recording and gives the handle that goes into the block. The width is
  // 100 per character, so "abc" is 300 wide; the 16-bit extent holds up to 327 characters.
  METAFILEPICT mfp{MM_ANISOTROPIC, int16_t(m_doc.text.size() * 100), 100, CloseMetaFile(dc)};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof mfp);
  // The block carries the METAFILEPICT by value, with the metafile handle inside, and is not freed
  // here because it goes out through data.
  std::memcpy(GlobalLock(block), &mfp, sizeof mfp);
  GlobalUnlock(block);
  *data = block;
  return OLE_OK;
}

void NoteItem::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    // The characters go out bare, with no length or terminator, so on loading the end of the data
    // is the end of the text.
    archive.Write(m_doc.text.data(), UINT(m_doc.text.size()));
    return;
  }
  // The size of one piece, not a limit on the text: Read is repeated until it returns 0.
  char buffer[64];
  m_doc.text.clear();
  while (UINT n = archive.Read(buffer, sizeof buffer)) m_doc.text.append(buffer, n);
  // Gives the tests native data that can be stored but not loaded again.
  if (m_doc.text == "bad") throw COleException(OLE_ERROR_OPEN);
}

class NoteServer : public COleServer {
 public:
  // Documents stay here after they are closed or revoked, so the tests can still look at their
  // flags.
  std::vector<std::unique_ptr<NoteDoc>> docs;
  std::vector<std::string> calls;
  bool released = false;
  NoteDoc* last() { return docs.empty() ? nullptr : docs.back().get(); }

 protected:
  COleServerDoc* OnOpenDoc(LPCSTR name) override {
    calls.push_back(std::string("open ") + name);
    // The call is recorded before the refusal; a null document makes the link's update fail.
    if (std::string(name) == "C:\\NONE.TXT") return nullptr;
    docs.push_back(std::make_unique<NoteDoc>());
    docs.back()->file = name;
    // Stands in for reading the file, and tells an opened document from a registered one.
    docs.back()->text = "linked";
    return docs.back().get();
  }
  COleServerDoc* OnCreateDoc(LPCSTR cls, LPCSTR name) override {
    calls.push_back(std::string("create ") + cls + " " + name);
    docs.push_back(std::make_unique<NoteDoc>());
    return docs.back().get();
  }
  // The document starts empty here; its text arrives afterwards, when the item's Serialize loads
  // the client's native data.
  COleServerDoc* OnEditDoc(LPCSTR cls, LPCSTR name) override {
    calls.push_back(std::string("edit ") + cls + " " + name);
    docs.push_back(std::make_unique<NoteDoc>());
    return docs.back().get();
  }
  OLESTATUS OnRelease() override {
    released = true;
    return OLE_OK;
  }
};

class Client : public COleClientItem {
 public:
  using COleClientItem::COleClientItem;
  std::vector<int> changes;

 protected:
  void OnChange(OLE_NOTIFICATION n) override { changes.push_back(n); }
};

std::string NativeOf(Client& item) {
  BOOL mustDelete = FALSE;
  HANDLE data = item.GetData(OLECLIPFORMAT(RegisterClipboardFormat("Native")), mustDelete);
  if (!data) return "";
  const char* p = static_cast<const char*>(GlobalLock(HGLOBAL(data)));
  // The native data has no terminator, so the search for one stops at the size of the block.
  std::string s(p, strnlen(p, GlobalSize(HGLOBAL(data))));
  GlobalUnlock(HGLOBAL(data));
  // GetData reports through mustDelete whether the block was made for the caller; otherwise it
  // must be left alone.
  if (mustDelete) GlobalFree(HGLOBAL(data));
  return s;
}

class OleServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Register("Note", TRUE));
    ASSERT_TRUE(clientDoc.Register("Test", "HOST.DOC"));
  }
  // The server outlives the client document, since members are destroyed in reverse order.
  NoteServer server;
  COleClientDoc clientDoc;
};

TEST_F(OleServerTest, AnEmbeddedObjectIsEditedSavedAndOpenedAgainFromItsNativeData) {
  Client item(&clientDoc);
  ASSERT_TRUE(item.CreateNewObject("Note", "note 1"));
  ASSERT_EQ(server.calls, std::vector<std::string>({"create Note note 1"}));
  NoteDoc* doc = server.last();
  ASSERT_EQ(doc->items.size(), 1u);
  EXPECT_EQ(doc->items[0]->name, "whole");
  EXPECT_EQ(doc->items[0]->shown, 1);
  EXPECT_FALSE(item.GetBounds(nullptr));  // blank until the server gives a picture
  item.SetHostNames("Scribe", "Report");
  EXPECT_EQ(doc->hostApp, "Scribe");
  EXPECT_EQ(doc->hostDoc, "Report");

  doc->text = "abc";
  // Setting the text alone tells the client nothing; this call notifies it and makes the new data
  // available.
  doc->items[0]->NotifyChanged();
  EXPECT_EQ(item.changes, std::vector<int>({OLE_CHANGED}));
  RECT r{};
  ASSERT_TRUE(item.GetBounds(&r));
  // Three characters at 100 each.
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(NativeOf(item), "abc");
  doc->NotifySaved();
  EXPECT_EQ(item.changes.back(), int(OLE_SAVED));

  // The server's window closes; opening the object again loads its data.
  doc->Revoke();
  // The revoked document is still owned by server.docs, so reading it here is valid.
  EXPECT_TRUE(doc->released);
  EXPECT_EQ(item.changes.back(), int(OLE_CLOSED));
  item.Activate(0);
  EXPECT_EQ(server.calls.back(), "edit Note note 1");
  // last() is now a second document, and its text can only have come from the client's native data
  // through Serialize.
  EXPECT_EQ(server.last()->text, "abc");
  EXPECT_EQ(server.last()->items[0]->shown, 1);
  // Releasing the client's object closes the document serving it.
  item.Release();
  EXPECT_TRUE(server.last()->closed);
  EXPECT_FALSE(server.last()->IsOpen());
}

// The client is given what the item's formats list: an item that lists "Native" alone gives
// no picture, though it could draw one.
TEST_F(OleServerTest, AChangeGivesTheClientOnlyTheFormatsTheItemLists) {
  for (const bool nativeOnly : {false, true}) {
    Client item(&clientDoc);
    ASSERT_TRUE(item.CreateNewObject("Note", nativeOnly ? "n2" : "n1"));
    NoteDoc* doc = server.last();
    // Set after creation but before NotifyChanged, because the change is what consults the item's
    // formats.
    doc->items[0]->nativeOnly = nativeOnly;
    doc->text = "abcd";
    doc->items[0]->NotifyChanged();
    EXPECT_EQ(NativeOf(item), "abcd") << nativeOnly;
    EXPECT_EQ(item.GetBounds(nullptr), !nativeOnly) << nativeOnly;
    doc->Revoke();
  }
}

TEST_F(OleServerTest, NativeDataTheServerRefusesFailsTheActivation) {
  Client item(&clientDoc);
  ASSERT_TRUE(item.CreateNewObject("Note", "n"));
  // Storing "bad" raises nothing; the refusal comes when Activate has a new document load it.
  server.last()->text = "bad";
  server.last()->items[0]->NotifyChanged();
  server.last()->Revoke();
  EXPECT_THROW(item.Activate(0), COleException);
  EXPECT_EQ(item.m_lastStatus, OLESTATUS(OLE_ERROR_OPEN));
  // This is the document opened for the failed activation, not the one revoked above.
  EXPECT_TRUE(server.last()->closed);
}

TEST_F(OleServerTest, LinksConnectToARegisteredDocumentOrOpenTheirFile) {
  NoteDoc own;
  own.text = "own";
  // This document is registered directly and never enters server.docs, so a link served by it
  // leaves no entry in calls.
  ASSERT_TRUE(own.Register(&server, "C:\\PLAN.TXT"));
  EXPECT_EQ(server.m_nDocuments, 1);

  // A link pasted from the clipboard names the document and an item.
  const auto link = [&](Client& item, const std::string& file, const std::string& name) {
    // The layout is class, file and item, each ended by a zero, then one more zero. The first zero
    // has to be a std::string: "Note" + '\0' would be pointer arithmetic and add nothing.
    const std::string data = "Note" + std::string(1, '\0') + file + '\0' + name + '\0' + '\0';
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, data.size());
    std::memcpy(GlobalLock(block), data.data(), data.size());
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // The clipboard owns the block from here on, so it is not freed; EmptyClipboard disposes of it
    // after the link has been made.
    SetClipboardData(RegisterClipboardFormat("ObjectLink"), block);
    EXPECT_TRUE(item.CreateLinkFromClipboard("link"));
    EmptyClipboard();
    CloseClipboard();
  };
  Client a(&clientDoc), b(&clientDoc), missing(&clientDoc);
  // The path differs in case from the registered name and must still match it.
  link(a, "c:\\plan.txt", "Page 3");
  a.UpdateLink();
  EXPECT_TRUE(server.calls.empty());  // the registered document served it
  EXPECT_EQ(NativeOf(a), "own");
  ASSERT_EQ(own.items.size(), 1u);
  EXPECT_EQ(own.items[0]->name, "Page 3");

  link(b, "C:\\OTHER.TXT", "Page 1");
  b.UpdateLink();
  EXPECT_EQ(server.calls, std::vector<std::string>({"open C:\\OTHER.TXT"}));
  EXPECT_EQ(NativeOf(b), "linked");
  EXPECT_TRUE(server.last()->closed);  // opened only for the update

  link(missing, "C:\\NONE.TXT", "Page 1");
  EXPECT_THROW(missing.UpdateLink(), COleException);

  // A renamed document renames the links connected to it.
  a.Activate(0);
  own.NotifyRename("C:\\NEW.TXT");
  std::string cls, document, item;
  // The link is connected at the time of the rename, so the new path shows up in its own parts.
  ASSERT_TRUE(a.GetLinkParts(cls, document, item));
  EXPECT_EQ(document, "C:\\NEW.TXT");
  own.Revoke();
  EXPECT_EQ(server.m_nDocuments, 0);
}

TEST_F(OleServerTest, RevokingTheServerClosesItsDocumentsAndReleasesIt) {
  Client item(&clientDoc);
  ASSERT_TRUE(item.CreateNewObject("Note", "n"));
  server.Revoke();
  EXPECT_TRUE(server.released);
  EXPECT_TRUE(server.last()->released);
  // Exactly one closing notice arrives, though both the document and its server went away.
  EXPECT_EQ(item.changes, std::vector<int>({OLE_CLOSED}));
  Client late(&clientDoc);
  // The class is no longer registered, so there is nothing to create the object.
  EXPECT_FALSE(late.CreateNewObject("Note", "m"));
}

}  // namespace
