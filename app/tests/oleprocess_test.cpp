// The program as the OLE server of a client in another process: the client's
// broker starts the built program with "-Embedding" and a socket name from the
// registration database, and its calls come back with the program's data.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/symbol.h"
#include "nativefile/clipboarddrawing.h"
#include "platform/olebroker.h"
#include "platform/oleremote.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"
#include "win/ole.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace {

// Plays an OLE client whose server is the built program in a process of its own, and checks the
// data and bounds that come back. The fixture enters ProgramPath, the file "inkstra" beside the
// running test binary, as the server of OnxInkstra and opens the client document the objects
// belong to. A test then makes its object with OleCreate or from a link on the clipboard, and
// NativeSymbols turns the object's native data into symbols to look at.
std::string ProgramPath() {
  char self[PATH_MAX] = {};
  // readlink adds no ending zero and returns -1 on failure, so the length comes from n and a
  // failure gives an empty path.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? size_t(n) : 0);
  // "/build/tests" gives "/build/inkstra". Without a slash rfind answers npos, npos + 1 wraps to
  // 0, and the result is plain "inkstra".
  return path.substr(0, path.rfind('/') + 1) + "inkstra";
}

// Clients share one table of callbacks. The fixture holds its client as a member, so it still
// exists when TearDown deletes the objects made with it.
struct Client : OLECLIENT {
  Client() { lpvtbl = &s_vtbl; }
  // Answers 1 whatever the notification. For OLE_QUERY_PAINT and OLE_QUERY_RETRY a nonzero answer
  // means to go on.
  static int CALLBACK CallBack(LPOLECLIENT, OLE_NOTIFICATION, LPOLEOBJECT) { return 1; }
  static OLECLIENTVTBL s_vtbl;
};
OLECLIENTVTBL Client::s_vtbl = {&Client::CallBack};

// Copies by size() and not up to the first zero, so zeros inside the string survive, and adds one
// at the end. The link text below has 10 + 1 + 13 + 1 + 6 = 31 characters and gives a block of 32
// bytes.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size() + 1);
  std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
  GlobalUnlock(block);
  return block;
}

// The symbols of the object's native data; false when it holds no drawing.
bool NativeSymbols(LPOLEOBJECT object, document::SharedList<document::CSymbol>& symbols) {
  HANDLE data = 0;
  if (OleGetData(object, OLECLIPFORMAT(RegisterClipboardFormat("Native")), &data) != OLE_OK)
    return false;
  const bool read = nativefile::ReadClipboardDrawing(HGLOBAL(data), symbols) == 1;
  // The result is kept first, so the handle is freed whether or not the data held a drawing.
  GlobalFree(HGLOBAL(data));
  return read;
}

class OleProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    // No start-up notice: the program's first window is the embedded drawing's.
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/ik41.ini"),
                                       "[Inkstra]\r\nWarning=1\r\n"
                                       "[Preferences]\r\nSuppressNewOnStartup=1\r\n"));
    // The class is served by no server of this process.
    platform::RegisterOleBrokerClass("OnxInkstra", nullptr);
    // This key leads from the class name to the program to start. The host path is turned into a
    // DOS path, the form the database holds.
    RegSetValue(HKEY_CLASSES_ROOT, "OnxInkstra\\protocol\\StdFileEditing\\server", REG_SZ,
                platform::HostToDosPath(ProgramPath()).c_str(), 0);
    ASSERT_EQ(OleRegisterClientDoc("Scribe", "REPORT.DOC", 0, &doc), OLE_OK);
    const char* asan = getenv("ASAN_OPTIONS");
    savedAsan = asan ? asan : "";
    // A child process inherits the environment by default, so this must be set before a test
    // starts the program. It turns off AddressSanitizer's leak check there.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  }
  // Objects go first, including those a failed assertion left behind, then the connections, then
  // the document. OleRevokeClientDoc refuses a document that still has objects.
  void TearDown() override {
    for (LPOLEOBJECT o : platform::LiveOleObjects()) OleDelete(o);
    platform::CloseOleConnections();
    EXPECT_EQ(OleRevokeClientDoc(doc), OLE_OK);
    setenv("ASAN_OPTIONS", savedAsan.c_str(), 1);
    RegDeleteKey(HKEY_CLASSES_ROOT, "OnxInkstra");
  }
  Client client;
  LHCLIENTDOC doc = 0;
  std::string savedAsan;
};

TEST_F(OleProcessTest, TheProgramStartedForANewObjectGivesAnEmptyDrawingAndRunsItsVerb) {
  LPOLEOBJECT object = nullptr;
  ASSERT_EQ(OleCreate("StdFileEditing", &client, "OnxInkstra", doc, "drawing", &object,
                      olerender_draw, 0),
            OLE_OK);
  EXPECT_TRUE(platform::ServeOleConnections(0));  // served by the started program
  document::SharedList<document::CSymbol> symbols;
  EXPECT_TRUE(NativeSymbols(object, symbols));
  EXPECT_TRUE(symbols.IsEmpty());
  // An empty drawing has no picture yet.
  RECT bounds{};
  EXPECT_EQ(OleQueryBounds(object, &bounds), OLE_ERROR_BLANK);
  EXPECT_EQ(OleSetHostNames(object, "Scribe", "Report"), OLE_OK);
  EXPECT_EQ(OleActivate(object, 0, TRUE, TRUE, 0, nullptr), OLE_OK);
  EXPECT_EQ(OleRelease(object), OLE_OK);
}

TEST_F(OleProcessTest, ALinkToASavedDrawingIsUpdatedByTheProgramFromTheFile) {
  std::filesystem::copy_file(INKSTRA_TEST_DATA + "/app/shapes.ik4", testkit::DriveC("SHAPES.IK4"),
                             std::filesystem::copy_options::overwrite_existing);
  // The clipboard needs an owner window: opened without one, EmptyClipboard leaves it unowned and
  // SetClipboardData fails.
  HWND owner = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // Class, document and item, parted by zeros. The zeros are added as characters because a literal
  // would be cut at its first one; Block supplies the last.
  const std::string link = std::string("OnxInkstra") + '\0' + "C:\\SHAPES.IK4" + '\0' + "Page 1";
  SetClipboardData(RegisterClipboardFormat("ObjectLink"), Block(link));
  LPOLEOBJECT object = nullptr;
  // Only expected, not asserted, so that a failure still closes the clipboard and destroys the
  // window. The object is asserted after that.
  EXPECT_EQ(
      OleCreateLinkFromClip("StdFileEditing", &client, doc, "shapes", &object, olerender_draw, 0),
      OLE_OK);
  EmptyClipboard();
  CloseClipboard();
  DestroyWindow(owner);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(OleUpdate(object), OLE_OK);
  EXPECT_TRUE(platform::ServeOleConnections(0));
  document::SharedList<document::CSymbol> symbols;
  ASSERT_TRUE(NativeSymbols(object, symbols));
  EXPECT_FALSE(symbols.IsEmpty());
  RECT bounds{};
  EXPECT_EQ(OleQueryBounds(object, &bounds), OLE_OK);
  EXPECT_GT(bounds.right, 0);
}

}  // namespace
