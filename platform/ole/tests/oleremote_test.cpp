// OLE between processes: a client here, its server a program the broker starts
// from the registration database, every call a message on a socket.
#include "platform/oleremote.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/ole/tests/recordingclient.h"
#include "platform/olebroker.h"
#include "platform/platform.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/metafile.h"
#include "win/ole.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace {

using Client = oletest::RecordingClient;

// Monotonic time, so a change of the wall clock cannot stretch or shorten the waits measured with
// it; only differences between two readings mean anything.
long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The data is taken as text up to its first zero byte, and the handle is freed here after the
// copy. A failed call gives an empty string, so a test's comparison fails instead of a null block
// being read.
std::string Data(LPOLEOBJECT object, UINT format) {
  HANDLE data = 0;
  if (OleGetData(object, OLECLIPFORMAT(format), &data) != OLE_OK || !data) return {};
  const char* p = static_cast<const char*>(GlobalLock(HGLOBAL(data)));
  std::string out(p, std::strlen(p));
  GlobalUnlock(HGLOBAL(data));
  GlobalFree(HGLOBAL(data));
  return out;
}

// The server program's process id, from what it recorded.
pid_t ServerPid(LPOLEOBJECT object) {
  const std::string calls = Data(object, RegisterClipboardFormat("Calls"));
  // atoi stops at the bar after the number: "pid 812|new" gives 812. Text without the prefix gives
  // 0, which Gone never reports as ended.
  return calls.rfind("pid ", 0) == 0 ? pid_t(std::atoi(calls.c_str() + 4)) : 0;
}

// Signal 0 delivers nothing and only asks whether the process exists. An ended child that nobody
// has waited for still exists, so ESRCH also shows that it was reaped. The test for a positive pid
// keeps 0 from addressing the whole process group.
bool Gone(pid_t pid) {
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

// Zero bytes inside the string are kept, because the size comes from the string and not from a
// search for its end. The extra byte is the final terminator.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size() + 1);
  char* p = static_cast<char*>(GlobalLock(block));
  std::memcpy(p, bytes.c_str(), bytes.size() + 1);
  GlobalUnlock(block);
  return block;
}

// Gives each test a client document and the class RemoteSound registered to the test server
// program. A test may call Register again to point the class elsewhere, since the same key is
// overwritten.
class OleRemoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OleRegisterClientDoc("Test", "REPORT.DOC", 0, &doc), OLE_OK);
    Register(platform::HostToDosPath(INKSTRA_OLE_TEST_SERVER));
  }
  void TearDown() override {
    // Objects go first, then the connections, then the document they belonged to, whose revocation
    // must succeed. The call timeout is set again because one test lowers it and the setting
    // outlives the fixture.
    for (LPOLEOBJECT o : platform::LiveOleObjects()) OleDelete(o);
    platform::CloseOleConnections();
    platform::SetOleCallTimeout(10000);
    EXPECT_EQ(OleRevokeClientDoc(doc), OLE_OK);
    RegDeleteKey(HKEY_CLASSES_ROOT, "RemoteSound");
  }
  static void Register(const std::string& program) {
    RegSetValue(HKEY_CLASSES_ROOT, "RemoteSound\\protocol\\StdFileEditing\\server", REG_SZ,
                program.c_str(), 0);
  }
  // Serves the connections until the client heard the notification (at most 10 s).
  bool WaitFor(int notification) {
    // The list is looked at before serving, so a notification that has already arrived counts. It
    // is not emptied between waits, so an earlier one of the same kind counts too.
    const long until = NowMs() + 10000;
    while (NowMs() < until) {
      for (int n : client.seen)
        if (n == notification) return true;
      if (!platform::ServeOleConnections(100)) break;
    }
    // Serving may end just after it delivered the notification, and the loop leaves without
    // another look, so the list is searched once more.
    for (int n : client.seen)
      if (n == notification) return true;
    return false;
  }
  LPOLEOBJECT Create() {
    LPOLEOBJECT object = nullptr;
    EXPECT_EQ(
        OleCreate("StdFileEditing", &client, "RemoteSound", doc, "obj", &object, olerender_draw, 0),
        OLE_OK);
    return object;
  }
  Client client;
  LHCLIENTDOC doc = 0;
};

TEST_F(OleRemoteTest, AnObjectIsCreatedEditedAndUpdatedByAServerInAnotherProcess) {
  LPOLEOBJECT object = Create();
  ASSERT_NE(object, nullptr);
  const pid_t server = ServerPid(object);
  EXPECT_GT(server, 0);
  EXPECT_NE(server, getpid());
  EXPECT_EQ(Data(object, RegisterClipboardFormat("Native")), "sound");
  RECT bounds{};
  // The new object has native data but no picture yet; bounds exist once the server's change has
  // arrived.
  EXPECT_EQ(OleQueryBounds(object, &bounds), OLE_ERROR_BLANK);

  EXPECT_EQ(OleSetHostNames(object, "Scribe", "Report"), OLE_OK);
  EXPECT_EQ(OleActivate(object, 1, TRUE, TRUE, 0, nullptr), OLE_OK);
  // The program edits the sound after answering: its change arrives on its own.
  ASSERT_TRUE(WaitFor(OLE_CHANGED));
  ASSERT_EQ(OleQueryBounds(object, &bounds), OLE_OK);
  EXPECT_EQ(bounds.right, 2000);
  EXPECT_EQ(bounds.bottom, 1000);
  HANDLE picture = 0;
  ASSERT_EQ(OleGetData(object, CF_METAFILEPICT, &picture), OLE_OK);
  const auto* mfp = static_cast<const METAFILEPICT*>(GlobalLock(HGLOBAL(picture)));
  EXPECT_EQ(mfp->xExt, 2000);
  // The metafile handle is read while the block is locked. Freeing the block does not delete the
  // metafile it names, so that is done separately.
  HMETAFILE metafile = mfp->hMF;
  GlobalUnlock(HGLOBAL(picture));
  DeleteMetaFile(metafile);
  GlobalFree(HGLOBAL(picture));

  EXPECT_EQ(OleSetData(object, OLECLIPFORMAT(RegisterClipboardFormat("Native")), Block("tune")),
            OLE_OK);
  // The server's own record proves which calls crossed over and in what order. Verb 5 is tried
  // after this comparison and so is not in the expected text.
  EXPECT_EQ(Data(object, RegisterClipboardFormat("Calls")),
            "pid " + std::to_string(server) + "|new|hosts Scribe Report|verb 1|native tune");
  EXPECT_EQ(OleActivate(object, 5, TRUE, TRUE, 0, nullptr), OLE_ERROR_DOVERB);
  EXPECT_EQ(OleRelease(object), OLE_OK);
  platform::CloseOleConnections();
  EXPECT_TRUE(Gone(server));
}

TEST_F(OleRemoteTest, ALinkIsBroughtUpToDateByTheServerProgramFromItsSource) {
  OFSTRUCT of{};
  HFILE file = OpenFile("C:\\TUNE.SND", &of, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  _lwrite(file, "la la", 5);
  _lclose(file);
  HWND owner = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // The class, document and item are separated by zero bytes, added as single characters because a
  // literal would end at its first zero. Block supplies the last terminator.
  const std::string link = std::string("RemoteSound") + '\0' + "C:\\TUNE.SND" + '\0' + "all";
  SetClipboardData(RegisterClipboardFormat("ObjectLink"), Block(link));
  LPOLEOBJECT object = nullptr;
  EXPECT_EQ(
      OleCreateLinkFromClip("StdFileEditing", &client, doc, "tune", &object, olerender_draw, 0),
      OLE_OK);
  EmptyClipboard();
  CloseClipboard();
  DestroyWindow(owner);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(OleUpdate(object), OLE_OK);
  EXPECT_EQ(Data(object, RegisterClipboardFormat("Native")), "la la");
  RECT bounds{};
  ASSERT_EQ(OleQueryBounds(object, &bounds), OLE_OK);
  EXPECT_EQ(bounds.right, 2540);
  OpenFile("C:\\TUNE.SND", &of, OF_DELETE);
  // With its source deleted the link cannot be updated, and the failed update must leave the data
  // of the last good one in place.
  EXPECT_EQ(OleUpdate(object), OLE_ERROR_OPEN);
  EXPECT_EQ(Data(object, RegisterClipboardFormat("Native")), "la la");
}

TEST_F(OleRemoteTest, AHungServerFailsTheCallKeepsTheLastPictureAndIsEnded) {
  LPOLEOBJECT object = Create();
  ASSERT_NE(object, nullptr);
  const pid_t server = ServerPid(object);
  ASSERT_EQ(OleActivate(object, 1, TRUE, TRUE, 0, nullptr), OLE_OK);
  ASSERT_TRUE(WaitFor(OLE_CHANGED));
  platform::SetOleCallTimeout(300);
  const long start = NowMs();
  EXPECT_EQ(OleActivate(object, 7, TRUE, TRUE, 0, nullptr), OLE_ERROR_COMM);
  // The bound lies below the 10 s that TearDown sets, so passing it shows that the call did not
  // wait that long.
  EXPECT_LT(NowMs() - start, 8000);
  EXPECT_TRUE(Gone(server));
  RECT bounds{};
  ASSERT_EQ(OleQueryBounds(object, &bounds), OLE_OK);
  EXPECT_EQ(bounds.right, 2000);
  // The server process has ended by now, so the bounds and this data must come from what the
  // client side kept.
  EXPECT_EQ(Data(object, RegisterClipboardFormat("Native")), "sound");
}

TEST_F(OleRemoteTest, NoProgramIsStartedFromAMissingPathOrIntoAFolderOthersMayEnter) {
  LPOLEOBJECT object = nullptr;
  Register("C:\\NOWHERE\\SERVER.EXE");
  EXPECT_EQ(
      OleCreate("StdFileEditing", &client, "RemoteSound", doc, "obj", &object, olerender_draw, 0),
      OLE_ERROR_LAUNCH);
  // A command line is no program: nothing runs through a shell.
  Register(platform::HostToDosPath(INKSTRA_OLE_TEST_SERVER) + " -x");
  EXPECT_EQ(
      OleCreate("StdFileEditing", &client, "RemoteSound", doc, "obj", &object, olerender_draw, 0),
      OLE_ERROR_LAUNCH);
  Register(platform::HostToDosPath(INKSTRA_OLE_TEST_SERVER));
  const std::string folder = platform::HomeDir() + "/ole";
  mkdir(folder.c_str(), 0700);
  // mkdir leaves the mode of an existing folder alone, so chmod sets the open mode explicitly. The
  // same launch succeeds once the mode is 0700 again, which shows that the mode alone caused the
  // refusal.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(
      OleCreate("StdFileEditing", &client, "RemoteSound", doc, "obj", &object, olerender_draw, 0),
      OLE_ERROR_LAUNCH);
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  object = Create();
  EXPECT_NE(object, nullptr);
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(OleSocketName, OnlyTheNamesTheClientMakesAreTaken) {
  struct Case {
    const char* word;
    bool taken;
  } cases[] = {{"ole-123-4.sock", true},   {"ole-.sock", false},    {"ole-1/../x.sock", false},
               {"../ole-1-1.sock", false}, {"C:\\PLAN.IK4", false}, {"ole-12-3.sockx", false}};
  for (const Case& c : cases) EXPECT_EQ(platform::IsOleSocketName(c.word), c.taken) << c.word;
  // A well-formed name is not enough: with no server listening behind it, connecting must fail.
  EXPECT_FALSE(platform::ConnectOleClient("ole-1-1.sock"));
}

}  // namespace
