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
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/platform.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A host path the resolver gave: inside the home, with no step out of it.
void CheckInside(const std::string& host) {
  const std::string& home = fuzzkit::Home();
  Check(host.compare(0, home.size() + 1, home + "/") == 0);
  Check(host.find("/../") == std::string::npos && host.find("/./") == std::string::npos);
  Check(host.size() < 3 || host.compare(host.size() - 3, 3, "/..") != 0);
}

void Resolve(const std::string& name, platform::NameCodePage cp) {
  platform::DosPath p;
  uint16_t err = 0;
  if (platform::ParseDosPath(name, cp, p, &err)) {
    Check(p.drive >= 0 && p.drive < 26 && !p.path.empty() && p.path[0] == '\\');
    Check(p.path.find("\\..\\") == std::string::npos);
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

  DosChangeDirectory(cwd.c_str());
  Resolve(name, cp);
  Resolve(cwd, cp);

  OFSTRUCT of{};
  OpenFile(name.c_str(), &of, OF_PARSE);
  Check(std::memchr(of.szPathName, 0, sizeof of.szPathName) != nullptr);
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

  // What is made is removed again, so that the home stays as it was.
  bool existed = h != HFILE_ERROR;
  if (!existed) {
    h = OpenFile(name.c_str(), &of, OF_CREATE | OF_READWRITE);
    if (h != HFILE_ERROR) {
      _lwrite(h, "x", 1);
      _lclose(h);
      std::string host;
      uint16_t err = 0;
      Check(platform::DosToHostPath(of.szPathName, platform::NameCodePage::Oem, host, &err));
      CheckInside(host);
      OpenFile(nullptr, &of, OF_REOPEN | OF_DELETE);
    }
    if (DosMakeDirectory(name.c_str()) == 0) DosRemoveDirectory(name.c_str());
  }
  for (const char* root : {"H:\\", "Z:\\", "C:\\"}) DosChangeDirectory(root);
  DosSelectDrive(2);
  Check(platform::OpenFileHandles() == 0);
  platform::SetAnsiCodePageForTests(1252);
  return 0;
}
