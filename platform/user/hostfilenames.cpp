/*
 * Extracts absolute local paths from a URI list or from one piece of text. Both entry points trim
 * spaces and tabs, then hand URIs to PathOfUri, which checks scheme and host before decoding
 * escapes. An empty string means rejection, so a bad list line is skipped and the rest still
 * count. Whether a file exists is not checked.
 */
#include "platform/hostfilenames.h"

#include <cctype>

namespace platform {
namespace {

constexpr size_t kPathMax = 4095;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// The path of one "file:" URI of this machine, decoded; "" for any other line.
std::string PathOfUri(std::string_view uri, std::string_view thisHost) {
  if (uri.size() < 5 || !EqualNoCase(uri.substr(0, 5), "file:")) return {};
  std::string_view rest = uri.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !EqualNoCase(host, "localhost") &&
        (thisHost.empty() || !EqualNoCase(host, thisHost)))
      return {};
    // The slash itself stays, as the first byte of the path.
    rest.remove_prefix(slash);
  }
  // Tested before decoding, so a raw '#' rejects the URI while "%23" puts a '#' in the name.
  if (rest.empty() || rest[0] != '/' || rest.find_first_of("?#") != std::string_view::npos)
    return {};
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '%') {
      // Both digits must lie inside the text: in "/a%2" i is 2 and the size 4, so high is -1,
      // rest[i + 2] is never read and the URI is refused.
      const int high = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
      const int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
      if (low < 0) return {};
      c = char(high * 16 + low);
      i += 2;
    }
    // The limit counts decoded bytes, so "%20" uses one of the 4095.
    if (c == '\0' || path.size() >= kPathMax) return {};
    path.push_back(c);
  }
  return path;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> LocalFilesOfUriList(std::string_view list, std::string_view thisHost) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < list.size() && names.size() < kHostFileNamesMax) {
    size_t end = list.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view line = Trimmed(list.substr(at, end - at));
    // Steps over one terminator; the "\n" of a "\r\n" then yields an empty line, skipped below.
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::string path = PathOfUri(line, thisHost);
    if (!path.empty()) names.push_back(std::move(path));
  }
  return names;
}

std::string LocalFileOfText(std::string_view text, std::string_view thisHost) {
  // An escaped name may take three bytes for each of its own.
  if (text.size() > 3 * kPathMax + 16) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  text = Trimmed(text);
  // The explicit length 3 keeps the NUL in the searched set.
  if (text.empty() || text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    return {};
  // A plain path is taken literally: "/a%20b" keeps its "%20".
  if (text[0] == '/') return text.size() <= kPathMax ? std::string(text) : std::string();
  return PathOfUri(text, thisHost);
}

}  // namespace platform
