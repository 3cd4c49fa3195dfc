// The registration database: REG.DAT in the Windows directory, as text, one
// line for each key that holds a value:
//
//   REGEDIT
//   HKEY_CLASSES_ROOT\OnxInkstra = Inkstra 4.1 Drawing
//   HKEY_CLASSES_ROOT\OnxInkstra\protocol\StdFileEditing\verb\0 = Edit
//
// Every call reads the file afresh and every change writes it whole through
// a file beside it, so that a program and a server it starts see each other's
// entries and a failed write leaves the old file as it was. The file is
// outside text: a line without " = ", outside HKEY_CLASSES_ROOT or with a key
// past REG_MAX_KEY_PATH bytes is skipped; a value is cut at kMaxValue bytes.
// Key names are matched without regard to case and keep the case they were
// made with; RegEnumKey gives the subkeys in the order they were made. A key
// made without a value and left without subkeys is not kept in the file.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/files_internal.h"
#include "platform/platform.h"
#include "win/kernel.h"
#include "win/shellapi.h"

namespace {

constexpr char kRoot[] = "HKEY_CLASSES_ROOT";
constexpr char kFile[] = "C:\\WINDOWS\\REG.DAT";
constexpr char kHeader[] = "REGEDIT";
constexpr size_t kMaxValue = 4096;

struct Key {
  std::string name;
  bool hasValue = false;
  std::string value;
  std::vector<std::unique_ptr<Key>> children;

  Key* Child(std::string_view n) const {
    for (const auto& c : children)
      if (lstrcmpi(c->name.c_str(), std::string(n).c_str()) == 0) return c.get();
    return nullptr;
  }
};

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('\\', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at) out.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

Key* Find(Key& root, const std::vector<std::string>& path, bool create) {
  Key* k = &root;
  for (const std::string& part : path) {
    Key* next = k->Child(part);
    if (!next) {
      if (!create) return nullptr;
      k->children.push_back(std::make_unique<Key>());
      next = k->children.back().get();
      next->name = part;
    }
    k = next;
  }
  return k;
}

bool ReadAll(const std::string& host, std::string& out) {
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return true;
}

bool HostFile(std::string& host) {
  uint16_t err = 0;
  return platform::DosToHostPath(kFile, platform::NameCodePage::Ansi, host, &err);
}

// The database as the file holds it; an absent file is an empty database.
Key Load() {
  Key root;
  std::string host, text;
  if (!HostFile(host) || !ReadAll(host, text)) return root;
  const std::string prefix = std::string(kRoot) + "\\";
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t eq = line.find(" = ");
    if (eq == std::string_view::npos) continue;
    std::string_view path = line.substr(0, eq);
    if (path.size() > prefix.size() + REG_MAX_KEY_PATH || path.size() <= prefix.size() ||
        lstrcmpi(std::string(path.substr(0, prefix.size())).c_str(), prefix.c_str()) != 0)
      continue;
    std::vector<std::string> parts = Components(path.substr(prefix.size()));
    if (parts.empty()) continue;
    Key* k = Find(root, parts, true);
    k->hasValue = true;
    k->value = std::string(line.substr(eq + 3, kMaxValue));
  }
  return root;
}

void Write(const Key& k, const std::string& path, std::string& out) {
  for (const auto& c : k.children) {
    std::string p = path + "\\" + c->name;
    if (c->hasValue) out += p + " = " + c->value + "\r\n";
    Write(*c, p, out);
  }
}

bool Save(const Key& root) {
  std::string host;
  if (!HostFile(host)) return false;
  std::string text = std::string(kHeader) + "\r\n";
  Write(root, kRoot, text);
  return platform::kernel::ReplaceHostFile(host, text);
}

// Open keys by handle: the path of each, below HKEY_CLASSES_ROOT.
struct Handles {
  std::map<HKEY, std::vector<std::string>> open;
  HKEY next = 0x100;
};

Handles& OpenKeys() {
  static Handles* handles = new Handles;
  return *handles;
}

// The path of a key and a subkey below it, or false for an unknown handle or
// a path longer than the database keeps.
bool Resolve(HKEY key, LPCSTR subKey, std::vector<std::string>& path) {
  if (key == HKEY_CLASSES_ROOT) {
    path.clear();
  } else {
    auto it = OpenKeys().open.find(key);
    if (it == OpenKeys().open.end()) return false;
    path = it->second;
  }
  if (subKey) {
    std::string_view sub(subKey);
    if (sub.size() > REG_MAX_KEY_PATH) return false;
    for (std::string& part : Components(sub)) path.push_back(std::move(part));
  }
  size_t length = 0;
  for (const std::string& part : path) length += part.size() + 1;
  return length <= REG_MAX_KEY_PATH + 1;
}

// Whether the file can hold the key: its line must split at its own " = ".
bool Writable(const std::vector<std::string>& path) {
  std::string line = kRoot;
  for (const std::string& part : path) line += "\\" + part;
  if (line.find_first_of("\r\n") != std::string::npos) return false;
  return (line + " = ").find(" = ") == line.size();
}

HKEY NewHandle(std::vector<std::string> path) {
  Handles& h = OpenKeys();
  HKEY handle = h.next++;
  if (h.next == 0) h.next = 0x100;
  h.open[handle] = std::move(path);
  return handle;
}

}  // namespace

WINAPI_BEGIN

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> path;
  if (!Resolve(key, subKey, path)) return ERROR_BADKEY;
  Key root = Load();
  if (!Find(root, path, false)) return ERROR_BADKEY;
  *result = NewHandle(std::move(path));
  return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> path;
  if (!Resolve(key, subKey, path) || !Writable(path)) return ERROR_BADKEY;
  Key root = Load();
  if (!Find(root, path, false)) {
    Find(root, path, true);
    if (!Save(root)) return ERROR_CANTWRITE;
  }
  *result = NewHandle(std::move(path));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  return OpenKeys().open.erase(key) ? ERROR_SUCCESS : ERROR_BADKEY;
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
  std::vector<std::string> path;
  if (!Resolve(key, subKey, path)) return ERROR_BADKEY;
  if (path.empty()) return ERROR_ACCESS_DENIED;
  Key root = Load();
  std::vector<std::string> parentPath(path.begin(), path.end() - 1);
  Key* parent = Find(root, parentPath, false);
  Key* victim = parent ? parent->Child(path.back()) : nullptr;
  if (!victim) return ERROR_BADKEY;
  for (auto it = parent->children.begin(); it != parent->children.end(); ++it)
    if (it->get() == victim) {
      parent->children.erase(it);
      break;
    }
  return Save(root) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR value, DWORD) {
  if (type != REG_SZ || !value) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> path;
  if (!Resolve(key, subKey, path) || path.empty() || !Writable(path)) return ERROR_BADKEY;
  Key root = Load();
  Key* k = Find(root, path, true);
  k->hasValue = true;
  k->value = std::string(std::string_view(value).substr(0, kMaxValue));
  for (char& c : k->value)
    if (c == '\r' || c == '\n') c = ' ';
  return Save(root) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, LONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> path;
  if (!Resolve(key, subKey, path)) return ERROR_BADKEY;
  Key root = Load();
  Key* k = Find(root, path, false);
  if (!k || !k->hasValue) return ERROR_BADKEY;
  if (!value || *size <= 0) {
    *size = LONG(k->value.size() + 1);
    return ERROR_SUCCESS;
  }
  size_t n = std::min(k->value.size(), size_t(*size) - 1);
  k->value.copy(value, n);
  value[n] = '\0';
  *size = LONG(n + 1);
  return ERROR_SUCCESS;
}

LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD size) {
  if (!name || size == 0) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> path;
  if (!Resolve(key, nullptr, path)) return ERROR_BADKEY;
  Key root = Load();
  Key* k = Find(root, path, false);
  if (!k || index >= k->children.size()) return ERROR_BADKEY;
  const std::string& child = k->children[index]->name;
  size_t n = std::min(child.size(), size_t(size) - 1);
  child.copy(name, n);
  name[n] = '\0';
  return ERROR_SUCCESS;
}

WINAPI_END
