// Distribution manifests and archives: any manifest read, any member looked up, and any
// archive expanded in bounded time and memory; nothing is written outside the target
// directory, and a member that installs matches its CRC.
//
// Input: the length of the manifest (16 bits), the manifest, the name looked up (up to a NUL),
// then the archive DISK_001.PKD.
#include <cstdio>
#include <string>

#include "buildpaths/testpaths.h"
#include "buildtools/fuzz/fuzzkit.h"
#include "catalog/catalogmessage.h"
#include "catalog/fuzz/putfile.h"
#include "catalog/installer.h"
#include "foundation/filelib.h"

namespace {

using namespace catalog;

int16_t NoDisk(void*, int16_t code, std::string&, int32_t) {
  return code == INSTALLCALL_MEMBER;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const std::string_view manifestBytes = in.Bytes(in.U16());
  const std::string name = in.Text();
  catalogfuzz::PutDriveCFile("INSTALL/MANIFEST.BIN", manifestBytes);
  catalogfuzz::PutDriveCFile("INSTALL/DISK_001.PKD", in.Rest());
  std::unique_ptr<InstallManifest> manifest = ReadInstallManifest("C:\\INSTALL\\");
  if (!manifest) return;
  FUZZ_CHECK(manifest->bytes.size() == manifestBytes.size());
  ManifestMember member;
  FindManifestMember(*manifest, "PICTURES", name.c_str(), member);
  if (!FindManifestMember(*manifest, nullptr, name.c_str(), member)) return;
  if (InstallMember(*manifest, nullptr, name.c_str(), "C:\\OUT", nullptr, &NoDisk, nullptr)) {
    FUZZ_CHECK(IsPlainFileName(member.name));
    foundation::DeleteFileByName(("C:\\OUT\\" + member.name).c_str());
  }
}

std::string Fixture(const char* name) {
  const std::string path = std::string(INKSTRA_SOURCE_DIR) + "/tests/data/catalog/install/" + name;
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string manifest = Fixture("MANIFEST.BIN");
  fuzzkit::Writer w;
  w.U16(uint16_t(manifest.size())).Bytes(manifest).Text("APPLE.DRW").Bytes(Fixture("DISK_001.PKD"));
  seeds.push_back({"apple", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  static const bool made = foundation::MakeDirectory("C:\\INSTALL");
  (void)made;
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
