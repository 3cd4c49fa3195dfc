// Helpers shared by the platform's own parts; not exported.
#pragma once

#include <string>

namespace platform::internal {

void ResetDrives();
bool MakeHostDirs(const std::string& path);

}  // namespace platform::internal
