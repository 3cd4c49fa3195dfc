// The OLE client library over the broker, with the "SoundObj" test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ole/tests/recordingclient.h"
#include "platform/olebroker.h"
#include "platform/testkit/soundobj.h"
#include "platform/testkit/testkit.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/ole.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace {

// A stream over bytes in memory.
struct MemoryStream : OLESTREAM {
  // All streams share one table; the callbacks get back to their own bytes by casting the
  // OLESTREAM pointer to the derived type.
  MemoryStream() { lpstbl = &s_vtbl; }
  std::vector<uint8_t> bytes;
  size_t at = 0;
  // At the end it gives a short count, not an error: with 10 bytes and at 8, a request for 4
  // copies 2 and returns 2. The cut streams below reach the library this way.
  static DWORD CALLBACK Get(LPOLESTREAM s, void* p, DWORD n) {
    auto* m = static_cast<MemoryStream*>(s);
    const size_t k = std::min<size_t>(n, m->bytes.size() - m->at);
    if (k) std::memcpy(p, m->bytes.data() + m->at, k);
    m->at += k;
    return DWORD(k);
  }
  // Appends and leaves the read position alone, so writing never disturbs at.
  static DWORD CALLBACK Put(LPOLESTREAM s, const void* p, DWORD n) {
    auto* m = static_cast<MemoryStream*>(s);
    const auto* b = static_cast<const uint8_t*>(p);
    m->bytes.insert(m->bytes.end(), b, b + n);
    return n;
  }
  static OLESTREAMVTBL s_vtbl;
};
// The order follows the table's fields: Get first, then Put.
OLESTREAMVTBL MemoryStream::s_vtbl = {&MemoryStream::Get, &MemoryStream::Put};

using Client = oletest::RecordingClient;

// Joins four bytes, low byte first, so 01 05 00 00 gives 0x0501. The caller sees to it that at + 3
// lies inside the vector.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

// Each test gets its own server, client, document and clipboard window, so the calls and
// notifications recorded in one do not show up in another.
class OleClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OleRegisterClientDoc("Test", "DRAWING.DRW", 0, &doc), OLE_OK);
    owner = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    // Tests may leave objects behind. They are deleted before the document is revoked, and the
    // revoke must still answer OLE_OK.
    for (LPOLEOBJECT o : platform::LiveOleObjects()) OleDelete(o);
    EXPECT_EQ(OleRevokeClientDoc(doc), OLE_OK);
    // The clipboard outlives the fixture, so it is emptied to keep one test's formats from the
    // next.
    if (OpenClipboard(0)) {
      EmptyClipboard();
      CloseClipboard();
    }
    DestroyWindow(owner);
  }
  // Uses EXPECT because a gtest ASSERT cannot return from a function with a result. A failed paste
  // is recorded and the object handed back as it stands, so callers that need it test for null.
  LPOLEOBJECT Paste(const char* protocol, bool link = false) {
    LPOLEOBJECT object = nullptr;
    EXPECT_TRUE(OpenClipboard(owner));
    const OLESTATUS status =
        link ? OleCreateLinkFromClip(protocol, &client, doc, "obj", &object, olerender_draw, 0)
             : OleCreateFromClip(protocol, &client, doc, "obj", &object, olerender_draw, 0);
    CloseClipboard();
    EXPECT_EQ(status, OLE_OK);
    return object;
  }

  testkit::CSoundObjServer server;
  Client client;
  LHCLIENTDOC doc = 0;
  HWND owner = 0;
};

TEST_F(OleClientTest, AnEmbeddedObjectFromTheClipboardSavesInTheObjectLayoutAndLoadsBack) {
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 2540, 1270));
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_EQ(OleQueryCreateFromClip("StdFileEditing", olerender_draw, 0), OLE_OK);
  // The copy named no document, so there is an object to embed but nothing to link to.
  EXPECT_EQ(OleQueryLinkFromClip("StdFileEditing", olerender_draw, 0), OLE_ERROR_FORMAT);
  CloseClipboard();
  LPOLEOBJECT object = Paste("StdFileEditing");
  ASSERT_NE(object, nullptr);
  LONG type = 0;
  EXPECT_EQ(OleQueryType(object, &type), OLE_OK);
  EXPECT_EQ(type, OT_EMBEDDED);
  RECT r{};
  EXPECT_EQ(OleQueryBounds(object, &r), OLE_OK);
  EXPECT_EQ(r.right, 2540);
  EXPECT_EQ(r.bottom, 1270);

  MemoryStream out;
  ASSERT_EQ(OleSaveToStream(object, &out), OLE_OK);
  // Version, format 2 (embedded), the class with its zero byte.
  EXPECT_EQ(Le32(out.bytes, 0), 0x0501u);
  EXPECT_EQ(Le32(out.bytes, 4), 2u);
  // Eight letters and the zero byte make 9. The text starts at 12, after three 32-bit numbers.
  EXPECT_EQ(Le32(out.bytes, 8), 9u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out.bytes[12])), "SoundObj");

  MemoryStream in;
  in.bytes = out.bytes;
  LPOLEOBJECT back = nullptr;
  ASSERT_EQ(OleLoadFromStream(&in, "StdFileEditing", &client, doc, "again", &back), OLE_OK);
  platform::OleObjectInfo info;
  ASSERT_TRUE(platform::GetOleObjectInfo(back, info));
  EXPECT_EQ(info.className, "SoundObj");
  EXPECT_EQ(info.name, "again");
  const std::vector<uint8_t> native = platform::GetOleObjectNative(back);
  EXPECT_EQ(std::string(native.begin(), native.end()), "beep");
  RECT r2{};
  EXPECT_EQ(OleQueryBounds(back, &r2), OLE_OK);
  EXPECT_EQ(r2.right, 2540);
  // It writes the same bytes again.
  MemoryStream again;
  ASSERT_EQ(OleSaveToStream(back, &again), OLE_OK);
  // The objects are called "obj" and "again", so equal bytes also show that the object's name is
  // not part of the stream.
  EXPECT_EQ(again.bytes, out.bytes);
}

TEST_F(OleClientTest, StaticPicturesAndLinksComeFromTheirFormatsAndALinkFreezesToAPicture) {
  // Naming a document is what lets the same copy be pasted as a link as well as a picture.
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 1000, 1000, "C:\\SOUND.SND"));
  LPOLEOBJECT picture = Paste("Static");
  LPOLEOBJECT link = Paste("StdFileEditing", true);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(link, nullptr);
  LONG type = 0;
  OleQueryType(picture, &type);
  EXPECT_EQ(type, OT_STATIC);
  OleQueryType(link, &type);
  EXPECT_EQ(type, OT_LINK);
  EXPECT_EQ(OleActivate(picture, 0, TRUE, TRUE, 0, nullptr), OLE_ERROR_STATIC);
  HANDLE data = 0;
  EXPECT_EQ(OleGetData(picture, WORD(RegisterClipboardFormat("OwnerLink")), &data),
            OLE_ERROR_STATIC);
  ASSERT_EQ(OleGetData(link, WORD(RegisterClipboardFormat("ObjectLink")), &data), OLE_OK);
  // The length of 8 stops the comparison before the zero byte that ends the class name.
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(HGLOBAL(data))), 8), "SoundObj");
  GlobalUnlock(HGLOBAL(data));
  GlobalFree(HGLOBAL(data));

  // The source is missing, then there.
  EXPECT_EQ(OleUpdate(link), OLE_ERROR_OPEN);
  // The error and the method of the failed update can still be asked for after the call has
  // returned.
  EXPECT_EQ(OleQueryReleaseError(link), OLE_ERROR_OPEN);
  EXPECT_EQ(OleQueryReleaseMethod(link), OLE_UPDATE);
  // This is the file the link names. Its text differs from the copied "beep", so finding "ring"
  // proves that the update read the file.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SOUND.SND"), "ring"));
  EXPECT_EQ(OleUpdate(link), OLE_OK);
  const std::vector<uint8_t> native = platform::GetOleObjectNative(link);
  EXPECT_EQ(std::string(native.begin(), native.end()), "ring");

  OLEOPT_UPDATE option{};
  EXPECT_EQ(OleGetLinkUpdateOptions(link, &option), OLE_OK);
  EXPECT_EQ(option, oleupdate_always);
  EXPECT_EQ(OleSetLinkUpdateOptions(link, oleupdate_oncall), OLE_OK);
  // 7 is no update option. It is refused as a value, while the static picture below is refused for
  // what it is.
  EXPECT_EQ(OleSetLinkUpdateOptions(link, OLEOPT_UPDATE(7)), OLE_ERROR_OPTION);
  EXPECT_EQ(OleGetLinkUpdateOptions(picture, &option), OLE_ERROR_NOT_LINK);

  LPOLEOBJECT frozen = nullptr;
  ASSERT_EQ(OleObjectConvert(link, "Static", &client, doc, "frozen", &frozen), OLE_OK);
  OleQueryType(frozen, &type);
  EXPECT_EQ(type, OT_STATIC);
  RECT r{};
  EXPECT_EQ(OleQueryBounds(frozen, &r), OLE_OK);
  // The clipboard picture was 1000 wide, so 2540 shows that the frozen picture was taken from the
  // link as updated.
  EXPECT_EQ(r.right, 2540);
  EXPECT_EQ(OleObjectConvert(frozen, "Static", &client, doc, "x", &picture), OLE_ERROR_STATIC);
}

TEST_F(OleClientTest, ANewObjectIsBlankUntilItsServerGivesAPictureAndItsVerbsGoToTheServer) {
  LPOLEOBJECT object = nullptr;
  EXPECT_EQ(
      OleCreate("StdFileEditing", &client, "NoSuchClass", doc, "n", &object, olerender_draw, 0),
      OLE_ERROR_CLASS);
  // This class is registered but its program cannot be started, which gives a launch error where
  // the unregistered class above gives a class error.
  RegSetValue(HKEY_CLASSES_ROOT, "Elsewhere\\protocol\\StdFileEditing\\server", REG_SZ, "x.exe", 0);
  EXPECT_EQ(OleCreate("StdFileEditing", &client, "Elsewhere", doc, "n", &object, olerender_draw, 0),
            OLE_ERROR_LAUNCH);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(OleCreate("StdFileEditing", &client, "SoundObj", doc, "n", &object, olerender_draw, 0),
            OLE_OK);
  RECT r{};
  // The server has made the object but drawn nothing yet, so there are no bounds until Edit
  // supplies a picture.
  EXPECT_EQ(OleQueryBounds(object, &r), OLE_ERROR_BLANK);
  server.Edit(object, 2540, 1270);
  EXPECT_EQ(OleQueryBounds(object, &r), OLE_OK);
  EXPECT_EQ(OleActivate(object, 0, TRUE, TRUE, 0, nullptr), OLE_OK);
  EXPECT_EQ(OleActivate(object, 5, TRUE, TRUE, 0, nullptr), OLE_ERROR_DOVERB);
  server.Close(object);
  // Exactly two notifications: one from Edit and one from Close. Creating the object and running
  // its verbs add none.
  EXPECT_EQ(client.seen, (std::vector<int>{OLE_CHANGED, OLE_CLOSED}));
  // Verb 5 is listed although it failed, so the refusal came from the server. The two failed
  // creations left no "new" here.
  EXPECT_EQ(server.calls, (std::vector<std::string>{"new", "verb 0", "verb 5"}));

  // The picture plays into the rectangle it is given.
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 50);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A new bitmap's contents are undefined; the white fill gives the pixel outside the drawing a
  // known colour. The target is 2 to 1 like the 2540 x 1270 picture, so the shape is not
  // distorted.
  PatBlt(dc, 0, 0, 100, 50, WHITENESS);
  RECT target{0, 0, 100, 50};
  EXPECT_EQ(OleDraw(object, dc, &target, nullptr, 0), OLE_OK);
  EXPECT_EQ(GetPixel(dc, 25, 25), RGB(0, 0, 0));  // the speaker's box
  EXPECT_EQ(GetPixel(dc, 95, 5), RGB(255, 255, 255));
  // GDI does not delete a bitmap while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  EXPECT_EQ(OleRelease(object), OLE_OK);
  EXPECT_EQ(OleQueryType(object, nullptr), OLE_ERROR_OBJECT);
}

// Streams that are short, name what the library does not know, or hold no
// metafile make no object.
TEST_F(OleClientTest, StreamsThatDoNotHoldAnObjectMakeNone) {
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 2540, 1270));
  MemoryStream good;
  ASSERT_EQ(OleSaveToStream(Paste("StdFileEditing"), &good), OLE_OK);
  // Overwrites four bytes, low byte first, in a copy, so each case differs from the good stream in
  // one number.
  auto with = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good.bytes;
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(value >> (8 * i));
    return b;
  };
  // The first 12 covers version, format and class length; 9 is the class, 4 the zero length of the
  // document, and the last 12 the item's length with its 8 bytes. The native length is therefore
  // at 37.
  const size_t nativeSize = 12 + 9 + 4 + 12;  // after the class, no document, "sound 1"
  // The last native length tests for wrapping: the data starts at 41, and 41 + 0xFFFFFFF0 is 25 in
  // 32 bits, which would look as if it fitted. Format 3 is a static picture, whose class must be a
  // metafile, and "SoundObj" is not.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    OLESTATUS status;
  } cases[] = {
      {"empty", {}, OLE_ERROR_STREAM},
      {"cut short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 3),
       OLE_ERROR_STREAM},
      {"unknown format", with(4, 9), OLE_ERROR_STREAM},
      {"a class name longer than any", with(8, 0x7FFFFFFF), OLE_ERROR_STREAM},
      {"native data longer than the stream", with(nativeSize, 0x00100000), OLE_ERROR_STREAM},
      {"native data beyond every bound", with(nativeSize, 0xFFFFFFF0), OLE_ERROR_STREAM},
      {"a static picture of no metafile class", with(4, 3), OLE_ERROR_FORMAT},
  };
  for (const Case& c : cases) {
    MemoryStream in;
    in.bytes = c.bytes;
    LPOLEOBJECT object = nullptr;
    EXPECT_EQ(OleLoadFromStream(&in, "StdFileEditing", &client, doc, "x", &object), c.status)
        << c.what;
    EXPECT_EQ(object, nullptr) << c.what;
  }
  // A presentation whose bits are no metafile.
  std::vector<uint8_t> noMeta = good.bytes;
  // The metafile header's first word (type 1 or 2) is the first byte after the
  // eight METAFILEPICT bytes: find it from the end of the presentation header.
  const std::string tag = "METAFILEPICT";
  auto it = std::search(noMeta.begin(), noMeta.end(), tag.begin(), tag.end());
  ASSERT_NE(it, noMeta.end());
  // Past the tag come its zero byte, three 32-bit numbers (width, height, data size) and the eight
  // METAFILEPICT bytes.
  const size_t header = size_t(it - noMeta.begin()) + tag.size() + 1 + 12 + 8;
  // These are the low bytes of the header's first two words, its type and its size, so neither is
  // valid any more while all lengths in the stream still agree.
  noMeta[header] = 0x77;
  noMeta[header + 2] = 0x77;
  MemoryStream in;
  in.bytes = noMeta;
  LPOLEOBJECT object = nullptr;
  EXPECT_EQ(OleLoadFromStream(&in, "StdFileEditing", &client, doc, "x", &object),
            OLE_ERROR_METAFILE);
}

}  // namespace
