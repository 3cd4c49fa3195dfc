// The names of files another program of the host put on the clipboard: the readers of a URI
// list and of a text that is one path, and the "FileName" format the clipboard makes of them.
#include "platform/hostfilenames.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/testkit/testkit.h"
#include "platform/user/tests/user_fixture.h"

namespace {

using Names = std::vector<std::string>;
using usertest::UserTest;

TEST(HostFileNames, AUriListGivesTheLocalFilesDecodedInItsOrder) {
  const struct {
    const char* list;
    Names names;
  } cases[] = {
      {"file:///tmp/a.png\r\nfile:///tmp/b.png\r\n", {"/tmp/a.png", "/tmp/b.png"}},
      {"file:///tmp/a.png\nfile:///tmp/b.png", {"/tmp/a.png", "/tmp/b.png"}},    // LF, no end
      {"file:///tmp/a.png\rfile:///tmp/b.png\r", {"/tmp/a.png", "/tmp/b.png"}},  // CR alone
      {"# copied\r\n\r\n  file:///tmp/a.png  \r\n", {"/tmp/a.png"}},
      {"file:///home/me/My%20Pictures/caf%C3%A9%2epng", {"/home/me/My Pictures/caf\xC3\xA9.png"}},
      {"FILE://localhost/tmp/x.gif\nfile://LOCALHOST/tmp/y.gif", {"/tmp/x.gif", "/tmp/y.gif"}},
      {"file://box/tmp/here.bmp\nfile://elsewhere/tmp/there.bmp", {"/tmp/here.bmp"}},
      {"file:/tmp/short.tif", {"/tmp/short.tif"}},
      // Other schemes, hosts without a path, relative names, queries and fragments.
      {"http://example.com/a.png\nsmb://box/share/a.png\nfile://box\nfile:relative.png\n"
       "file:///tmp/a.png?x=1\nfile:///tmp/a.png#top\n",
       {}},
      // Escapes that are cut short, not hexadecimal or a NUL drop the line alone.
      {"file:///tmp/a%2\nfile:///tmp/a%zz.png\nfile:///tmp/a%00.png\nfile:///tmp/ok.png%", {}},
      {"file:///tmp/%41%62.png\n", {"/tmp/Ab.png"}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::LocalFilesOfUriList(c.list, "box"), c.names) << c.list;
  // Without a host name only the local forms count; a list past the most names stops there.
  EXPECT_EQ(platform::LocalFilesOfUriList("file://box/tmp/a\nfile:///tmp/b", ""), Names{"/tmp/b"});
  std::string many;
  for (size_t i = 0; i < platform::kHostFileNamesMax + 5; ++i) many += "file:///tmp/f\n";
  EXPECT_EQ(platform::LocalFilesOfUriList(many, "").size(), platform::kHostFileNamesMax);
  EXPECT_TRUE(platform::LocalFilesOfUriList("file:///" + std::string(5000, 'a'), "").empty());
}

TEST(HostFileNames, ATextIsAFileNameOnlyWhenItIsOneAbsolutePathOrFileUri) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"/tmp/a.png", "/tmp/a.png"},
      {"  /tmp/My Pictures/a.png\n", "/tmp/My Pictures/a.png"},
      {"/tmp/a.png\r\n", "/tmp/a.png"},
      {"file:///tmp/a%20b.png", "/tmp/a b.png"},
      {"/tmp/a.png\n/tmp/b.png", ""},  // two lines
      {"a.png", ""},                   // relative
      {"see /tmp/a.png", ""},
      {"http://example.com/a.png", ""},
      {"", ""},
      {"\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::LocalFileOfText(c.text, "box"), c.name) << c.text;
  EXPECT_EQ(platform::LocalFileOfText(std::string("/tmp/a\0b", 8), ""), "");
}

// A host whose clipboard offers the targets given, with their bytes.
class FakeHostClipboard : public platform::DisplayBackend {
 public:
  static inline std::vector<std::pair<std::string, std::string>> s_targets;
  const char* Name() const override { return "fake host clipboard"; }
  void Present() override {}
  bool Wait(int) override { return false; }
  void Poll() override {}
  bool ReadClipboardTargets(std::vector<std::string>& targets) override {
    targets.clear();
    for (const auto& t : s_targets) targets.push_back(t.first);
    return !s_targets.empty();
  }
  bool ReadClipboardText(std::string& utf8) override {
    for (const auto& t : s_targets)
      if (t.first == "UTF8_STRING") return utf8 = t.second, true;
    return false;
  }
  bool ReadClipboardTarget(const std::string& target, size_t maxBytes,
                           std::string& bytes) override {
    for (const auto& t : s_targets)
      if (t.first == target && t.second.size() <= maxBytes) return bytes = t.second, true;
    return false;
  }
};

// The "FileName" block of the clipboard: its names up to the empty one.
Names FileNamesOnClipboard() {
  Names names;
  if (!OpenClipboard(0)) return names;
  HANDLE h = GetClipboardData(RegisterClipboardFormat("FileName"));
  if (h) {
    const auto* p = static_cast<const char*>(GlobalLock(h));
    const size_t size = GlobalSize(h);
    for (size_t at = 0; p && at < size && p[at];) {
      names.emplace_back(p + at);
      at += names.back().size() + 1;
    }
    GlobalUnlock(h);
  }
  CloseClipboard();
  return names;
}

TEST_F(UserTest, TheHostsFileNamesComeAsTheFileNameFormatOfExistingFilesOnly) {
  testkit::WriteHostFile(testkit::DriveC("PIC.PNG"), "png");
  testkit::WriteHostFile(testkit::DriveC("My Pic.gif"), "gif");
  const std::string pic = testkit::DriveC("PIC.PNG"), spaced = testkit::DriveC("My Pic.gif");
  std::string spacedUri = "file://";
  for (char c : spaced) spacedUri += c == ' ' ? std::string("%20") : std::string(1, c);
  const auto empty = [] {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    CloseClipboard();
  };
  empty();  // what an earlier test left is not the host's
  platform::SetDisplayBackend(std::make_unique<FakeHostClipboard>());
  const UINT fileName = RegisterClipboardFormat("FileName");
  const struct {
    std::vector<std::pair<std::string, std::string>> targets;
    Names names;  // none: no "FileName" on the clipboard
  } cases[] = {
      {{{"text/uri-list", "# two\r\nfile://" + pic + "\r\n" + spacedUri + "\r\n"}},
       {"C:\\PIC.PNG", "C:\\My Pic.gif"}},
      // A missing file and a folder are left out; the file manager's text stays text.
      {{{"text/uri-list",
         "file:///no/such.png\r\nfile://" + testkit::DriveC("TEMP") + "\r\nfile://" + pic + "\r\n"},
        {"UTF8_STRING", pic}},
       {"C:\\PIC.PNG"}},
      {{{"text/uri-list", "file:///no/such.png\r\n"}}, {}},
      {{{"UTF8_STRING", pic + "\n"}}, {"C:\\PIC.PNG"}},
      {{{"UTF8_STRING", "/no/such.png"}}, {}},
      {{{"UTF8_STRING", "just words"}}, {}},
  };
  for (const auto& c : cases) {
    FakeHostClipboard::s_targets = c.targets;
    EXPECT_EQ(IsClipboardFormatAvailable(fileName) != 0, !c.names.empty()) << c.targets[0].second;
    EXPECT_EQ(FileNamesOnClipboard(), c.names) << c.targets[0].second;
    // Text the host offers is there beside the names.
    const bool text = c.targets.back().first == "UTF8_STRING";
    EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT) != 0, text) << c.targets[0].second;
  }
  FakeHostClipboard::s_targets.clear();
  platform::SetDisplayBackend(nullptr);
  empty();
}

}  // namespace
