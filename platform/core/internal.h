// Helpers shared by the platform's own parts; not exported.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::internal {

void ResetDrives();
bool MakeHostDirs(const std::string& path);
// The upper-case ANSI form of a name, for case-insensitive comparisons of names.
std::string FoldDosName(std::string_view name, NameCodePage cp);
// The "\DIR\SUB" form (ANSI, the host's own case) of a host path on a drive, as
// DosToHostPath resolved it.
std::string HostToDriveDir(int drive, const std::string& host);

}  // namespace platform::internal
