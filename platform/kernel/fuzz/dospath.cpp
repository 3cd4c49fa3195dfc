// DOS names from outside (typed, in files, on the command line) through the
// resolver and the calls that take them: parsing, the host path, OpenFile's
// parse, exist, create and delete, directory searches, attributes, and making
// and removing folders, from a current directory the input chooses. Whatever
// the name, the host path stays inside the drives, which all lie inside the
// throwaway home, and what a call makes it also removes.
//
// Input: a flag byte (bit 0 code page 932, bit 1 names in the OEM code page),
// the current directory to change to (ending in a NUL), then the name.
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/platform.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace {

// A host path the resolver gave: inside the home, with no step out of it.
void CheckInside(const std::string& host) {
  const std::string& home = fuzzkit::Home();
  FUZZ_CHECK(host.compare(0, home.size() + 1, home + "/") == 0);
  FUZZ_CHECK(host.find("/../") == std::string::npos && host.find("/./") == std::string::npos);
  FUZZ_CHECK(host.size() < 3 || host.compare(host.size() - 3, 3, "/..") != 0);
}

const std::string& Spool() {
  static const std::string spool = fuzzkit::Home() + "/drive_c/SPOOL";
  return spool;
}

// Every file and folder of the drives.
std::set<std::string> Listing() {
  std::set<std::string> out;
  std::error_code ec;
  for (const char* drive : {"/drive_c", "/h", "/z"})
    for (auto it = std::filesystem::recursive_directory_iterator(fuzzkit::Home() + drive, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      out.insert(it->path().string());
    }
  return out;
}

void Resolve(const std::string& name, platform::NameCodePage cp) {
  platform::DosPath p;
  uint16_t err = 0;
  if (platform::ParseDosPath(name, cp, p, &err)) {
    FUZZ_CHECK(p.drive >= 0 && p.drive < 26 && !p.path.empty() && p.path[0] == '\\');
    FUZZ_CHECK(p.path.find("\\..\\") == std::string::npos);
  }
  std::string host;
  if (platform::DosToHostPath(name, cp, host, &err)) CheckInside(host);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  auto seed = [&](const char* name, uint8_t flags, const char* cwd, const char* path) {
    fuzzkit::Writer w;
    w.U8(flags).Text(cwd).Bytes(path);
    seeds.push_back({name, w.Str()});
  };
  seed("absolute", 0, "C:\\", "C:\\WINDOWS\\WIN.INI");
  seed("relative", 0, "C:\\WINDOWS", "..\\TEMP\\NEW.TXT");
  seed("climbing", 0, "C:\\TEMP", "..\\..\\..\\..\\etc\\passwd");
  seed("wildcards", 0, "C:\\", "C:\\WINDOWS\\*.INI");
  seed("port", 0, "C:\\", "LPT1");
  seed("trailing", 0, "Z:\\", "Z:name. .");
  seed("oem-dbcs", 3, "C:\\", "C:\\\x82\xA0\\\x81\\file");
  seed("long", 0, "C:\\", std::string(300, 'a').c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  uint8_t flags = in.U8();
  std::string cwd = in.Text();
  std::string name(in.Rest());
  if (name.find('\0') != std::string::npos) name.resize(name.find('\0'));
  platform::SetAnsiCodePageForTests(flags & 1 ? 932 : 1252);
  auto cp = (flags & 2) ? platform::NameCodePage::Oem : platform::NameCodePage::Ansi;

  static const std::set<std::string> before = Listing();
  DosChangeDirectory(cwd.c_str());
  Resolve(name, cp);
  Resolve(cwd, cp);

  OFSTRUCT of{};
  OpenFile(name.c_str(), &of, OF_PARSE);
  FUZZ_CHECK(std::memchr(of.szPathName, 0, sizeof of.szPathName) != nullptr);
  HFILE h = OpenFile(name.c_str(), &of, OF_EXIST);
  if (h != HFILE_ERROR) {
    HFILE again = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    if (again != HFILE_ERROR) _lclose(again);
  }
  WORD attributes = 0;
  DosGetFileAttributes(name.c_str(), &attributes);
  DOSFINDDATA found{};
  if (DosFindFirst(name.c_str(), 0x37, &found) == 0)
    for (int i = 0; i < 64 && DosFindNext(&found) == 0; ++i) {
    }

  // What is made by a name is removed again by it, so that the home stays as
  // it was.
  bool existed = h != HFILE_ERROR;
  if (!existed) {
    h = OpenFile(name.c_str(), &of, OF_CREATE | OF_READWRITE);
    if (h != HFILE_ERROR) {
      _lwrite(h, "x", 1);
      _lclose(h);
      std::string host;
      uint16_t err = 0;
      FUZZ_CHECK(platform::DosToHostPath(name, platform::NameCodePage::Ansi, host, &err));
      CheckInside(host);
      FUZZ_CHECK(OpenFile(name.c_str(), &of, OF_DELETE) != HFILE_ERROR);
    }
    // The test switch to code page 932 keeps the OEM code page 850, whose 0xBE
    // (a yen sign) reads back through 932 as a backslash, so a folder that a DOS
    // call makes by such a name cannot be removed by it: folders are made under
    // the single-byte code page only.
    if (!(flags & 1) && DosMakeDirectory(name.c_str()) == 0)
      FUZZ_CHECK(DosRemoveDirectory(name.c_str()) == 0);
  }
  // A printer port's output lands in the spool folder, where it belongs.
  std::error_code ec;
  for (const std::string& path : Listing()) {
    if (before.count(path)) continue;
    FUZZ_CHECK(path.compare(0, Spool().size(), Spool()) == 0);
    std::filesystem::remove_all(path, ec);
  }
  for (const char* root : {"H:\\", "Z:\\", "C:\\"}) DosChangeDirectory(root);
  DosSelectDrive(2);
  FUZZ_CHECK(platform::OpenFileHandles() == 0);
  platform::SetAnsiCodePageForTests(1252);
  return 0;
}
