// The names of files that another program of the host put on the clipboard: the file
// manager's list of URIs (text/uri-list) and a plain text that is one path. Both come from any
// program, so the readers take any bytes and give only names of files on this machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The most names taken from one list.
inline constexpr size_t kHostFileNamesMax = 256;

// The local files of a URI list, in its order, at most kHostFileNamesMax: each line a
// "file:" URI ("file:///path", "file://localhost/path", "file://HOST/path" of this machine's
// host name, or "file:/path"), its %XX escapes decoded. Lines end in CR LF, LF or CR; blank
// lines, comment lines (#), other schemes, other hosts, a query or fragment part, a name that
// is not absolute, holds a NUL or a bad escape, or is longer than 4095 bytes are skipped.
PLATFORM_API std::vector<std::string> LocalFilesOfUriList(std::string_view list,
                                                          std::string_view thisHost);
// The one file a plain text names: the text without blanks around it (a line end after it
// allowed) is one line, an absolute path or a "file:" URI of this machine; "" otherwise.
PLATFORM_API std::string LocalFileOfText(std::string_view text, std::string_view thisHost);

}  // namespace platform
