// The drive map of platform.ini and the resolution of DOS paths to host paths.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Maps DOS drive letters to host folders and translates paths both ways. The shared DriveState is
// filled from the "drives" section on first use and holds each drive's settings and current
// directory, with index 0 for A. ParseDosPath turns DOS text into a drive and a normalized
// absolute path without looking at the disk; DosToHostPath then walks that path through the host
// folders, matching names without regard to case. HostToDosPath goes the other way by choosing the
// drive with the longest matching root, and is also used at start-up to derive the current
// directory.
struct DriveState {
  bool loaded = false;
  std::array<std::optional<DriveInfo>, 26> drives;
  int current = 2;
  std::array<std::string, 26> currentDir;  // "\DIR" form, ANSI; empty = root
};

DriveState& State();

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

std::string Trim(std::string s) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// "<dir>[,removable|cdrom|ramdisk|remote|fixed][,readonly][,label=X][,size=N]"
DriveInfo ParseDrive(char letter, const std::string& spec) {
  DriveInfo d;
  d.letter = letter;
  d.kind = DRIVEKIND_FIXED;
  bool kindGiven = false;
  size_t pos = 0;
  bool first = true;
  // The <= lets a spec ending in a comma yield one last empty part, which matches no option.
  while (pos <= spec.size()) {
    size_t comma = spec.find(',', pos);
    std::string part =
        Trim(spec.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    if (first) {
      d.root = part;
      first = false;
    } else {
      // The lower-case copy serves only to recognize options; the label is cut from the original
      // part and so keeps its case.
      std::string l = Lower(part);
      if (l == "removable" || l == "cdrom" || l == "ramdisk" || l == "remote" || l == "fixed")
        kindGiven = true;
      if (l == "removable")
        d.kind = DRIVEKIND_REMOVABLE;
      else if (l == "cdrom")
        d.kind = DRIVEKIND_CDROM;
      else if (l == "ramdisk")
        d.kind = DRIVEKIND_RAMDISK;
      else if (l == "remote")
        d.kind = DRIVEKIND_REMOTE;
      else if (l == "fixed")
        d.kind = DRIVEKIND_FIXED;
      else if (l == "readonly")
        d.readOnly = true;
      else if (l.rfind("label=", 0) == 0)
        Utf8ToAnsi(part.substr(6), d.label);
      else if (l.rfind("size=", 0) == 0)
        d.capacity = std::strtoull(part.c_str() + 5, nullptr, 0);
    }
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  while (d.root.size() > 1 && d.root.back() == '/') d.root.pop_back();
  if (d.root == "/") {
    d.root.clear();  // the root of the host: components are appended after '/'
    // The whole host is no disk of the user's: code that walks every fixed drive
    // (font and file searches) must not walk it.
    if (!kindGiven) d.kind = DRIVEKIND_REMOTE;
  }
  // Done after the loop so that it holds wherever "cdrom" stands in the list.
  if (d.kind == DRIVEKIND_CDROM) d.readOnly = true;
  return d;
}

void InitCurrentDirectory(DriveState& s) {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return;
  // An empty result, when no drive covers the folder, fails the size test below and leaves the
  // current drive as State set it.
  std::string dos = HostToDosPath(buf);
  if (dos.size() >= 2 && dos[1] == ':') {
    int d = dos[0] - 'A';
    if (d >= 0 && d < 26 && s.drives[d]) {
      s.current = d;
      std::string dir = dos.substr(2);
      // The root is stored as an empty string, the same form SetCurrentDirectory uses.
      s.currentDir[d] = dir == "\\" ? std::string() : dir;
    }
  }
}

DriveState& State() {
  static DriveState s;
  if (!s.loaded) {
    // Must be set before the work below: InitCurrentDirectory calls HostToDosPath, which comes
    // back here through GetDrive. With the flag still clear that would load again without end. For
    // the same reason the drives are parsed before the current directory is looked up.
    s.loaded = true;
    for (int i = 0; i < 26; ++i) {
      char letter = char('A' + i);
      std::string spec = ConfigString("drives", std::string(1, letter), "");
      if (!spec.empty()) s.drives[i] = ParseDrive(letter, spec);
    }
    // Index 2 is C and 25 is Z.
    s.current = s.drives[2] ? 2 : 25;
    InitCurrentDirectory(s);
  }
  return s;
}

// A path of 257 characters passes, since "X:" makes it 259; one of 258 is refused.
constexpr size_t kMaxDosPath = 259;

// Taking the byte as unsigned matters: as a signed char, an accented letter would be negative and
// count as a control character. '*' and '?' are absent because patterns are legal in the last
// component.
bool IsInvalidNameChar(uint8_t c) {
  return c < 0x20 || c == '<' || c == '>' || c == '|' || c == '"' || c == ':';
}

bool HasWildcards(const std::string& s) {
  return s.find_first_of("*?") != std::string::npos;
}

// The ANSI, upper-case form of a name used to compare names case-insensitively.
std::string FoldName(std::string_view name, NameCodePage cp) {
  std::string r;
  r.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t c = uint8_t(name[i]);
    if (cp == NameCodePage::Oem) c = OemToAnsiChar(c);
    // The second byte of a two-byte character can look like a letter from 'a' to 'z', so it is
    // copied as it is; upper-casing it would make a different character.
    if (IsLeadByte(c) && i + 1 < name.size()) {
      r += char(c);
      r += name[++i];
      continue;
    }
    r += char(AnsiUpperChar(c));
  }
  return r;
}

std::string ToHostName(std::string_view name, NameCodePage cp) {
  return cp == NameCodePage::Oem ? OemToUtf8(name) : AnsiToUtf8(name);
}

// Uses lstat, so a link whose target is gone still counts as an existing name, whereas IsDir
// follows links.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir whose name folds to the same text as the DOS name, if any.
std::optional<std::string> FindFolded(const std::string& dir, std::string_view name,
                                      NameCodePage cp) {
  // Both sides are folded to upper-case ANSI, so an OEM name can be compared with a UTF-8 entry.
  // If several entries differ only in case, the first one readdir delivers wins.
  std::string want = FoldName(name, cp);
  // An empty dir is the host's root, following the empty root ParseDrive stores for "/".
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string ansi;
    // A name with characters ANSI lacks would read with '_' in their place and
    // match a different name.
    if (!Utf8ToAnsi(e->d_name, ansi)) continue;
    if (FoldName(ansi, NameCodePage::Ansi) == want) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

namespace internal {
void ResetDrives() {
  // The fresh state has loaded == false, so the next access reads the drive settings again.
  State() = DriveState{};
}

std::string FoldDosName(std::string_view name, NameCodePage cp) {
  return FoldName(name, cp);
}

// With the root "/h/drive_c", "/h/drive_c/WINDOWS/SYSTEM" becomes "\WINDOWS\SYSTEM". An unknown
// drive or a host path that does not start with the root gives "\".
std::string HostToDriveDir(int drive, const std::string& host) {
  const DriveInfo* d = GetDrive(drive);
  if (!d || host.size() < d->root.size() || host.compare(0, d->root.size(), d->root) != 0)
    return "\\";
  std::string ansi;
  Utf8ToAnsi(host.substr(d->root.size()), ansi);
  for (char& c : ansi)
    if (c == '/') c = '\\';
  while (ansi.size() > 1 && ansi.back() == '\\') ansi.pop_back();
  return ansi.empty() ? "\\" : ansi;
}
}  // namespace internal

// Returns null for an index out of range or a letter without a drive. The pointer leads into the
// shared table and must not be kept across ResetDrives.
const DriveInfo* GetDrive(int index) {
  if (index < 0 || index >= 26) return nullptr;
  auto& d = State().drives[index];
  return d ? &*d : nullptr;
}

int CurrentDrive() {
  return State().current;
}

bool SetCurrentDrive(int drive) {
  if (!GetDrive(drive)) return false;
  State().current = drive;
  return true;
}

std::string CurrentDirectory(int drive) {
  if (drive < 0 || drive >= 26) return "\\";
  const std::string& d = State().currentDir[drive];
  return d.empty() ? "\\" : d;
}

// The directory is stored without checking that it exists; it must be in the "\DIR" form, in ANSI.
void SetCurrentDirectory(int drive, const std::string& dir) {
  if (drive < 0 || drive >= 26) return;
  State().currentDir[drive] = dir == "\\" ? std::string() : dir;
}

// Nothing here touches the host's files, so success says only that the drive is configured and the
// path well formed. The result stays in the caller's code page cp, without a drive letter and
// without "." or "..".
bool ParseDosPath(std::string_view dos, NameCodePage cp, DosPath& out, uint16_t* dosError) {
  auto fail = [&](uint16_t e) {
    if (dosError) *dosError = e;
    return false;
  };
  if (dos.empty()) return fail(DOSERR_PATH_NOT_FOUND);
  int drive = CurrentDrive();
  if (dos.size() >= 2 && dos[1] == ':') {
    char l = char(AnsiUpperChar(uint8_t(dos[0])));
    if (l < 'A' || l > 'Z') return fail(DOSERR_INVALID_DRIVE);
    drive = l - 'A';
    dos.remove_prefix(2);
  }
  if (!GetDrive(drive)) return fail(DOSERR_INVALID_DRIVE);

  // Split into components, stepping over two-byte characters whose second byte
  // may look like a backslash.
  std::vector<std::string> parts;
  bool absolute = !dos.empty() && (dos[0] == '\\' || dos[0] == '/');
  if (!absolute) {
    std::string cur = CurrentDirectory(drive);
    // Current directories are kept in ANSI; converting to OEM here keeps the whole result in one
    // code page, which DosToHostPath relies on when it converts the parts.
    if (cp == NameCodePage::Oem)
      for (char& c : cur) c = char(AnsiToOemChar(uint8_t(c)));
    std::string comp;
    for (size_t i = 0; i < cur.size(); ++i) {
      if (cur[i] == '\\') {
        if (!comp.empty()) parts.push_back(comp);
        comp.clear();
      } else {
        comp += cur[i];
      }
    }
    if (!comp.empty()) parts.push_back(comp);
  }
  std::string comp;
  auto flush = [&]() -> bool {
    if (comp.empty() || comp == ".") {
    } else if (comp == "..") {
      // At the root there is nothing to remove and ".." is ignored, so "C:\..\..\X" is "\X" and
      // the path cannot climb above the drive's folder.
      if (!parts.empty()) parts.pop_back();
    } else {
      // A '/' inside a name was swallowed by a lead byte it cannot follow; kept,
      // it would part the host name and could climb out of the drive.
      for (char c : comp)
        if (IsInvalidNameChar(uint8_t(c)) || c == '/') return false;
      // "NAME." is "NAME" on DOS, and trailing blanks are no part of a name;
      // patterns keep theirs ("*." means names without an extension).
      if (!HasWildcards(comp)) {
        while (!comp.empty() && (comp.back() == '.' || comp.back() == ' ')) comp.pop_back();
        // A name of dots and blanks alone, such as "...", has nothing left and is invalid.
        if (comp.empty()) return false;
      }
      parts.push_back(comp);
    }
    comp.clear();
    return true;
  };
  for (size_t i = 0; i < dos.size(); ++i) {
    uint8_t c = uint8_t(dos[i]);
    // In code page 932 the pair 0x83 0x5C is one character; without this step its second byte
    // would split the name as a backslash.
    if (cp == NameCodePage::Ansi && IsLeadByte(c) && i + 1 < dos.size()) {
      comp += char(c);
      comp += dos[++i];
      continue;
    }
    if (c == '\\' || c == '/') {
      if (!flush()) return fail(DOSERR_INVALID_NAME);
    } else {
      comp += char(c);
    }
  }
  // The last component has no separator after it and needs its own flush.
  if (!flush()) return fail(DOSERR_INVALID_NAME);
  // Only the last component may be a pattern.
  for (size_t i = 0; i + 1 < parts.size(); ++i)
    if (HasWildcards(parts[i])) return fail(DOSERR_PATH_NOT_FOUND);

  out.drive = drive;
  out.path.clear();
  for (auto& p : parts) out.path += "\\" + p;
  if (out.path.empty()) out.path = "\\";
  // "X:" and the path within the 259 characters of a DOS path buffer.
  if (out.path.size() + 2 > kMaxDosPath) return fail(DOSERR_PATH_NOT_FOUND);
  if (dosError) *dosError = DOSERR_NONE;
  return true;
}

// Only the folders on the way must exist. A missing last component still succeeds and keeps the
// caller's spelling, so the result can name a file about to be created; a pattern in that place is
// passed through unresolved.
bool DosToHostPath(std::string_view dos, NameCodePage cp, std::string& host, uint16_t* dosError) {
  DosPath p;
  if (!ParseDosPath(dos, cp, p, dosError)) return false;
  // Not null here, because ParseDosPath has already refused drives that are not configured.
  const DriveInfo* drive = GetDrive(p.drive);
  std::string cur = drive->root;
  if (!IsDir(cur.empty() ? "/" : cur)) {
    if (dosError) *dosError = DOSERR_NOT_READY;
    return false;
  }
  std::vector<std::string> parts;
  for (size_t i = 1, start = 1; i <= p.path.size(); ++i) {
    if (i == p.path.size() || p.path[i] == '\\') {
      if (i > start) parts.push_back(p.path.substr(start, i - start));
      start = i + 1;
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string name = ToHostName(parts[i], cp);
    std::string candidate = cur + "/" + name;
    // The exact spelling is tried first, which avoids reading the directory and prefers the exact
    // match over an entry that differs in case.
    if (!(last && HasWildcards(parts[i])) && !Exists(candidate)) {
      if (auto f = FindFolded(cur, parts[i], cp))
        candidate = cur + "/" + *f;
      else if (!last) {
        if (dosError) *dosError = DOSERR_PATH_NOT_FOUND;
        return false;
      }
    }
    cur = candidate;
  }
  // Empty only for the top of a drive mapped to the host's root.
  host = cur.empty() ? "/" : cur;
  if (dosError) *dosError = DOSERR_NONE;
  return true;
}

// Returns an empty string when no drive covers the path. Relative paths are taken from the
// process's current directory.
std::string HostToDosPath(const std::string& hostIn) {
  std::string host = hostIn;
  if (host.empty() || host[0] != '/') {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf)) host = std::string(buf) + "/" + host;
  }
  // realpath fails for a path that does not exist; the text is then used as it stands. Its result
  // is allocated and must be freed.
  if (char* r = ::realpath(host.c_str(), nullptr)) {
    host = r;
    std::free(r);
  }
  // The host path has its links resolved, so a drive whose folder is reached
  // through a link is matched by its resolved folder as well.
  const DriveInfo* best = nullptr;
  std::string bestRoot;
  for (int i = 0; i < 26; ++i) {
    const DriveInfo* d = GetDrive(i);
    if (!d) continue;
    std::string resolved = d->root;
    if (!resolved.empty()) {
      if (char* r = ::realpath(d->root.c_str(), nullptr)) {
        resolved = r;
        std::free(r);
      }
      if (resolved == "/") resolved.clear();
    }
    for (const std::string& root : {d->root, resolved}) {
      // The character after the root must be '/', so the root "/a/b" covers "/a/b/c" but not
      // "/a/bc". An empty root covers everything.
      bool match = root.empty() || host == root ||
                   (host.compare(0, root.size(), root) == 0 && host.size() > root.size() &&
                    host[root.size()] == '/');
      // The longest root wins, so a file under drive C's folder is reported on C even though a
      // drive mapped to "/" covers it too. On equal length the earlier letter stays.
      if (match && (!best || root.size() > bestRoot.size())) {
        best = d;
        bestRoot = root;
      }
    }
  }
  if (!best) return {};
  std::string rest = host.substr(bestRoot.size());
  std::string ansi;
  Utf8ToAnsi(rest, ansi);
  for (char& c : ansi)
    if (c == '/') c = '\\';
  // The drive's own folder leaves no rest and becomes its root, as in "C:\".
  if (ansi.empty()) ansi = "\\";
  return std::string(1, best->letter) + ":" + ansi;
}

}  // namespace platform
