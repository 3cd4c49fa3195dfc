// What tests need of the platform: a fresh home folder, the virtual clock and
// helpers to reach the files of the home's drives.
#pragma once

#include <string>

namespace testkit {

// The INKSTRA_HOME of this test program (a fresh temporary folder).
const std::string& Home();
// Points INKSTRA_HOME at a new empty folder and resets the platform's caches.
void FreshHome();
// The host path of a file under drive C: ("WINDOWS/WIN.INI").
std::string DriveC(const std::string& relative);
// Reads and writes whole host files.
std::string ReadHostFile(const std::string& path);
bool WriteHostFile(const std::string& path, const std::string& bytes);

}  // namespace testkit
