// Profile strings: INI files read and written with the Windows 3.1 rules.
//
// Each file is kept as its lines, so that comments, blank lines, order and the
// spelling of names survive a change; look-ups fold case. Every change is written
// through at once by replacing the whole file (temporary file in the same folder,
// fsync, rename), so a failed write never leaves half a file behind and the
// all-null "flush" has nothing left to do. Bytes are kept raw (ANSI).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/files_internal.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace {

using platform::NameCodePage;

// Bare file names live in the Windows directory.
constexpr char kWindowsDir[] = "C:\\WINDOWS\\";
constexpr char kWinIni[] = "WIN.INI";

enum class LineKind { Other, Section, Entry };

struct Line {
  std::string raw;  // the bytes of the line without its line ending
  LineKind kind = LineKind::Other;
  std::string name;   // section or key name, trimmed
  std::string value;  // entry value, trimmed and unquoted
};

struct IniFile {
  std::vector<Line> lines;
};

struct CacheEntry {
  IniFile ini;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
};

std::map<std::string, CacheEntry>& Cache() {
  static std::map<std::string, CacheEntry> cache;
  return cache;
}

void DropCache() {
  Cache().clear();
}

void EnsureResetHook() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    platform::RegisterResetHook(&DropCache);
  }
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Names compare as AnsiUpper'd bytes; the second byte of a two-byte character is
// taken as it is.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    uint8_t ca = uint8_t(a[i]), cb = uint8_t(b[i]);
    if (platform::IsLeadByte(ca) && i + 1 < a.size()) {
      if (ca != cb || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (platform::AnsiUpperChar(ca) != platform::AnsiUpperChar(cb)) return false;
  }
  return true;
}

std::string FoldName(std::string_view s) {
  std::string r(s);
  for (size_t i = 0; i < r.size(); ++i) {
    if (platform::IsLeadByte(uint8_t(r[i]))) {
      ++i;
      continue;
    }
    r[i] = char(platform::AnsiUpperChar(uint8_t(r[i])));
  }
  return r;
}

// Classifies a line. Only the bytes before a NUL count, so that a stray NUL in a
// file cannot cut a returned name short of what the caller was told.
void ParseLine(Line& line) {
  std::string_view t(line.raw);
  t = t.substr(0, t.find('\0'));
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  line.kind = LineKind::Other;
  line.name.clear();
  line.value.clear();
  if (t.empty() || t.front() == ';') return;
  if (t.front() == '[') {
    size_t end = 1;
    while (end < t.size() && t[end] != ']') end += platform::IsLeadByte(uint8_t(t[end])) ? 2 : 1;
    line.kind = LineKind::Section;
    line.name = Trim(t.substr(1, std::min(end, t.size()) - 1));
    return;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return;
  std::string key = Trim(t.substr(0, eq));
  if (key.empty()) return;
  std::string value = Trim(t.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  line.kind = LineKind::Entry;
  line.name = std::move(key);
  line.value = std::move(value);
}

Line MakeLine(std::string raw) {
  Line l;
  l.raw = std::move(raw);
  ParseLine(l);
  return l;
}

void ParseText(const std::string& text, IniFile& ini) {
  ini.lines.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string::npos ? text.size() : nl;
    size_t stop = end;
    if (stop > pos && text[stop - 1] == '\r') --stop;
    ini.lines.push_back(MakeLine(text.substr(pos, stop - pos)));
    pos = nl == std::string::npos ? text.size() : nl + 1;
  }
}

// The host file behind a profile file name: a bare name is in the Windows
// directory, anything else is a DOS path. Wildcards never name a profile file.
bool ResolveFile(LPCSTR file, std::string& host, bool* readOnly) {
  std::string dos = file ? file : kWinIni;
  if (dos.empty()) return false;
  if (dos.find_first_of(":\\/") == std::string::npos) dos = kWindowsDir + dos;
  platform::DosPath parsed;
  uint16_t err = 0;
  if (!platform::ParseDosPath(dos, NameCodePage::Ansi, parsed, &err)) return false;
  size_t lastSep = parsed.path.rfind('\\');
  std::string_view last = std::string_view(parsed.path).substr(lastSep + 1);
  if (last.empty() || last.find_first_of("*?") != std::string_view::npos) return false;
  if (!platform::DosToHostPath(dos, NameCodePage::Ansi, host, &err)) return false;
  if (readOnly) {
    const platform::DriveInfo* drive = platform::GetDrive(parsed.drive);
    *readOnly = drive && drive->readOnly;
  }
  // A link is followed, so that writing replaces the file it points at.
  struct stat st;
  if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(host.c_str(), nullptr)) {
      host = real;
      std::free(real);
    }
  }
  return true;
}

enum class LoadStatus { Missing, Loaded, Error };

bool SameFile(const CacheEntry& c, const struct stat& st) {
  return c.dev == st.st_dev && c.ino == st.st_ino && c.size == st.st_size &&
         c.mtime.tv_sec == st.st_mtim.tv_sec && c.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

void Remember(CacheEntry& c, const struct stat& st) {
  c.dev = st.st_dev;
  c.ino = st.st_ino;
  c.size = st.st_size;
  c.mtime = st.st_mtim;
}

bool ReadAll(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, size_t(n));
  }
}

// The current lines of a file, re-read when the file changed behind our back.
LoadStatus Load(const std::string& host, const IniFile** out) {
  EnsureResetHook();
  auto& cache = Cache();
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    cache.erase(host);
    return errno == ENOENT ? LoadStatus::Missing : LoadStatus::Error;
  }
  if (!S_ISREG(st.st_mode)) {
    cache.erase(host);
    return LoadStatus::Error;
  }
  auto it = cache.find(host);
  if (it != cache.end() && SameFile(it->second, st)) {
    *out = &it->second.ini;
    return LoadStatus::Loaded;
  }
  if (it != cache.end()) cache.erase(it);
  if (platform::ShouldFail(platform::FAULT_FILE_READ)) return LoadStatus::Error;
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LoadStatus::Error;
  struct stat opened;
  std::string text;
  bool ok = ::fstat(fd, &opened) == 0 && ReadAll(fd, text);
  ::close(fd);
  if (!ok) return LoadStatus::Error;
  CacheEntry entry;
  ParseText(text, entry.ini);
  Remember(entry, opened);
  auto& slot = cache[host] = std::move(entry);
  *out = &slot.ini;
  return LoadStatus::Loaded;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Replaces the file with the lines, CR LF terminated: the old file stays complete
// unless the new one was written in full.
bool Save(const std::string& host, const IniFile& ini) {
  std::string text;
  for (const Line& l : ini.lines) {
    text += l.raw;
    text += "\r\n";
  }
  if (!platform::kernel::ReplaceHostFile(host, text)) return false;
  struct stat st;
  if (::stat(host.c_str(), &st) == 0) {
    CacheEntry entry;
    entry.ini = ini;
    Remember(entry, st);
    Cache()[host] = std::move(entry);
  } else {
    Cache().erase(host);
  }
  return true;
}

// Index of the header of the first section of that name, or npos.
size_t FindSection(const IniFile& ini, std::string_view section) {
  for (size_t i = 0; i < ini.lines.size(); ++i)
    if (ini.lines[i].kind == LineKind::Section && NamesEqual(ini.lines[i].name, section)) return i;
  return std::string::npos;
}

// One past the last line of the section whose header is at index header.
size_t SectionEnd(const IniFile& ini, size_t header) {
  size_t i = header + 1;
  while (i < ini.lines.size() && ini.lines[i].kind != LineKind::Section) ++i;
  return i;
}

const Line* FindEntry(const IniFile& ini, std::string_view section, std::string_view key) {
  size_t h = FindSection(ini, section);
  if (h == std::string::npos) return nullptr;
  for (size_t i = h + 1, end = SectionEnd(ini, h); i < end; ++i)
    if (ini.lines[i].kind == LineKind::Entry && NamesEqual(ini.lines[i].name, key))
      return &ini.lines[i];
  return nullptr;
}

// Copies a text into the caller's buffer, cut to fit; returns the bytes copied.
int CopyText(const std::string& text, LPSTR buffer, int size) {
  size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return int(n);
}

// Copies names as a list, each followed by a NUL, the list by one more. A list
// that does not fit keeps what fits of it, still ends in two NULs, and the call
// answers size - 2.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  std::string list;
  for (const std::string& n : names) {
    list += n;
    list += '\0';
  }
  if (list.size() + 1 <= size_t(size)) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    if (list.empty() && size >= 2) buffer[1] = '\0';
    return int(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), size_t(size - 2));
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

int ReadString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size,
               LPCSTR file) {
  if (!buffer || size <= 0) return 0;
  static const IniFile kEmpty;
  const IniFile* ini = &kEmpty;
  std::string host;
  if (ResolveFile(file, host, nullptr) && Load(host, &ini) != LoadStatus::Loaded) ini = &kEmpty;

  if (!section) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const Line& l : ini->lines)
      if (l.kind == LineKind::Section && !l.name.empty() && seen.insert(FoldName(l.name)).second)
        names.push_back(l.name);
    return CopyList(names, buffer, size);
  }
  std::string sec = Trim(section);
  if (!key) {
    std::vector<std::string> names;
    size_t h = FindSection(*ini, sec);
    if (h != std::string::npos)
      for (size_t i = h + 1, end = SectionEnd(*ini, h); i < end; ++i)
        if (ini->lines[i].kind == LineKind::Entry) names.push_back(ini->lines[i].name);
    return CopyList(names, buffer, size);
  }
  if (const Line* entry = FindEntry(*ini, sec, Trim(key)))
    return CopyText(entry->value, buffer, size);
  return CopyText(defaultText ? defaultText : "", buffer, size);
}

// The leading digits of the value, in 16 bits; the default when there are none.
UINT ReadInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  UINT fallback = UINT(defaultValue);
  if (!section || !key) return fallback;
  static const IniFile kEmpty;
  const IniFile* ini = &kEmpty;
  std::string host;
  if (!ResolveFile(file, host, nullptr) || Load(host, &ini) != LoadStatus::Loaded) return fallback;
  const Line* entry = FindEntry(*ini, Trim(section), Trim(key));
  if (!entry) return fallback;
  std::string_view v(entry->value);
  bool negative = !v.empty() && v.front() == '-';
  if (negative) v.remove_prefix(1);
  if (v.empty() || v.front() < '0' || v.front() > '9') return fallback;
  uint32_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = (n * 10 + uint32_t(c - '0')) & 0xFFFF;
  }
  return UINT(negative ? (0x10000 - n) & 0xFFFF : n);
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// True when the name's last character is a lead byte without its second byte:
// written into the file, it would take the byte after it (the ']' of a section
// header, the '=' of an entry) for its second half, and the name could never
// be read again.
bool EndsInLeadByte(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (!platform::IsLeadByte(uint8_t(s[i]))) continue;
    if (i + 1 == s.size()) return true;
    ++i;
  }
  return false;
}

BOOL WriteString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  // Everything goes to disk at once, so a flush has nothing left to write.
  if (!section) return TRUE;
  std::string host;
  bool readOnly = false;
  if (!ResolveFile(file, host, &readOnly) || readOnly) return FALSE;

  // Text that would read back as other lines, or as another name, is refused
  // rather than written into the file.
  std::string sec = Trim(section);
  if (sec.empty() || HasLineBreak(sec) || sec.find(']') != std::string::npos || EndsInLeadByte(sec))
    return FALSE;
  std::string k = key ? Trim(key) : std::string();
  if (key && (k.empty() || HasLineBreak(k) || k.find('=') != std::string::npos || k[0] == '[' ||
              k[0] == ';' || EndsInLeadByte(k)))
    return FALSE;
  if (value && HasLineBreak(value)) return FALSE;

  const IniFile* current = nullptr;
  LoadStatus status = Load(host, &current);
  if (status == LoadStatus::Error) return FALSE;
  IniFile ini;
  if (status == LoadStatus::Loaded) ini = *current;

  if (!key) {
    bool removed = false;
    for (size_t h; (h = FindSection(ini, sec)) != std::string::npos; removed = true)
      ini.lines.erase(ini.lines.begin() + long(h), ini.lines.begin() + long(SectionEnd(ini, h)));
    return removed ? Save(host, ini) : TRUE;
  }

  size_t h = FindSection(ini, sec);
  if (!value) {
    if (h == std::string::npos) return TRUE;
    bool removed = false;
    for (size_t i = h + 1; i < SectionEnd(ini, h);) {
      if (ini.lines[i].kind == LineKind::Entry && NamesEqual(ini.lines[i].name, k)) {
        ini.lines.erase(ini.lines.begin() + long(i));
        removed = true;
      } else {
        ++i;
      }
    }
    return removed ? Save(host, ini) : TRUE;
  }

  if (h == std::string::npos) {
    if (!ini.lines.empty() && !Trim(ini.lines.back().raw).empty())
      ini.lines.push_back(MakeLine(""));
    ini.lines.push_back(MakeLine("[" + sec + "]"));
    ini.lines.push_back(MakeLine(k + "=" + value));
    return Save(host, ini);
  }
  size_t end = SectionEnd(ini, h);
  for (size_t i = h + 1; i < end; ++i) {
    Line& l = ini.lines[i];
    if (l.kind == LineKind::Entry && NamesEqual(l.name, k)) {
      l = MakeLine(l.name + "=" + value);
      return Save(host, ini);
    }
  }
  // A new key goes after the last non-blank line of its section, so that the
  // blank line before the next section stays where it was.
  size_t at = end;
  while (at > h + 1 && Trim(ini.lines[at - 1].raw).empty()) --at;
  ini.lines.insert(ini.lines.begin() + long(at), MakeLine(k + "=" + value));
  return Save(host, ini);
}

}  // namespace

WINAPI_BEGIN

// Running out of memory on a huge file fails the call instead of leaving it by
// exception.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size,
                            LPCSTR file) {
  try {
    return ReadString(section, key, defaultText, buffer, size, file);
  } catch (...) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  try {
    return ReadInt(section, key, defaultValue, file);
  } catch (...) {
    return UINT(defaultValue);
  }
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  try {
    return WriteString(section, key, value, file);
  } catch (...) {
    return FALSE;
  }
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size) {
  return GetPrivateProfileString(section, key, defaultText, buffer, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kWinIni);
}

WINAPI_END

namespace platform::kernel {

bool ReplaceHostFile(const std::string& host, const std::string& text) {
  size_t slash = host.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
  std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
  std::string tmpl = (dir == "/" ? "" : dir) + "/." + base + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');

  mode_t mode;
  struct stat old;
  if (::stat(host.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = !platform::ShouldFail(platform::FAULT_FILE_WRITE) && WriteAll(fd, text) &&
            ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && platform::ShouldFail(platform::FAULT_FILE_RENAME)) ok = false;
  if (ok && ::rename(name.data(), host.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(name.data());
    return false;
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace platform::kernel
