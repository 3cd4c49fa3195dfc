// KELMORA.DLL: the translator library the vector translator modules work with.
// It keeps the translations that are open (the mode and the file of each; an
// export's file is written through the library, so that a failed write makes the
// close of the translation answer 0), the point vectors the program hands over
// (each a movable global block of nodes), the settings location, the message
// hook and the progress callback, and it offers the matrix and string helpers
// the modules call. Nothing here throws: every entry answers 0 on failure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/module.h"
#include "platform/outside/translator.h"
#include "win/windows.h"

namespace {

struct Translation {
  int16_t mode = 0;
  std::string fileName;
  HFILE file = HFILE_ERROR;
  bool failed = false;
};

struct LibraryState {
  std::map<uint16_t, Translation> translations;
  uint16_t lastTranslation = 0;
  std::string profileFile = "onx.ini", section = "Inkstra 4.1", helpKey = "Help",
              librariesKey = "Libraries";
  KmMessageProc messageHook = nullptr;
  KmProgressProc progress = nullptr;
  int32_t progressTotal = 0;
  int16_t progressInterval = 0;
  bool lastBoxShown = false;
  KmErrorBoxRecord lastBox{};
};

LibraryState& State() {
  static LibraryState s_state;
  return s_state;
}

void CopyText(char* out, size_t size, const char* text) {
  if (!size) return;
  size_t n = text ? std::strlen(text) : 0;
  if (n >= size) n = size - 1;
  if (n) std::memcpy(out, text, n);
  out[n] = '\0';
}

// A point vector: a word of node size, a dword of node count, then the nodes.
constexpr uint32_t kVectorHeader = 6;

uint32_t VectorCount(const uint8_t* p) {
  return uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[4]) << 16 | uint32_t(p[5]) << 24;
}

// Locks a vector block that is one of ours by its layout; null otherwise.
uint8_t* LockVector(uint16_t vector, uint16_t* nodeSize, uint32_t* count) {
  if (!vector) return nullptr;
  const DWORD size = GlobalSize(vector);
  if (size < kVectorHeader) return nullptr;
  auto* p = static_cast<uint8_t*>(GlobalLock(vector));
  if (!p) return nullptr;
  *nodeSize = uint16_t(p[0] | p[1] << 8);
  *count = VectorCount(p);
  if (*nodeSize == 0 || *nodeSize > 64 ||
      uint64_t(*count) * *nodeSize + kVectorHeader > uint64_t(size)) {
    GlobalUnlock(vector);
    return nullptr;
  }
  return p;
}

double Radians(double degrees) {
  return degrees * 3.14159265358979323846 / 180.0;
}

// matrix = matrix then (a b c; d e f).
void Then(KmMatrix* m, double a, double b, double c, double d, double e, double f) {
  if (!m) return;
  const double* o = m->m;
  KmMatrix r{};
  r.m[0] = a * o[0] + b * o[3];
  r.m[1] = a * o[1] + b * o[4];
  r.m[2] = a * o[2] + b * o[5] + c;
  r.m[3] = d * o[0] + e * o[3];
  r.m[4] = d * o[1] + e * o[4];
  r.m[5] = d * o[2] + e * o[5] + f;
  r.m[8] = 1.0;
  *m = r;
}

double ReadReal(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

extern "C" {

uint16_t KMOPENTRANSLATION(int16_t mode, const char* fileName) {
  try {
    if ((mode != KMMODE_IMPORT && mode != KMMODE_EXPORT) || !fileName || !*fileName) return 0;
    LibraryState& s = State();
    if (s.translations.size() >= 64) return 0;
    uint16_t h = s.lastTranslation;
    do {
      h = uint16_t(h + 1);
    } while (h == 0 || s.translations.count(h));
    Translation t;
    t.mode = mode;
    t.fileName = fileName;
    s.translations[h] = t;
    s.lastTranslation = h;
    return h;
  } catch (...) {
    return 0;
  }
}

int16_t KMCLOSETRANSLATION(uint16_t translation) {
  LibraryState& s = State();
  auto it = s.translations.find(translation);
  if (it == s.translations.end()) return 0;
  bool ok = !it->second.failed;
  if (it->second.file != HFILE_ERROR && _lclose(it->second.file) == HFILE_ERROR) ok = false;
  s.translations.erase(it);
  return ok ? 1 : 0;
}

int16_t KMWRITEOUTPUT(uint16_t translation, const void* bytes, int32_t count) {
  LibraryState& s = State();
  auto it = s.translations.find(translation);
  if (it == s.translations.end() || it->second.mode != KMMODE_EXPORT || count < 0 ||
      (count && !bytes))
    return 0;
  Translation& t = it->second;
  if (t.failed) return 0;
  if (t.file == HFILE_ERROR) {
    OFSTRUCT of{};
    t.file = OpenFile(t.fileName.c_str(), &of, OF_CREATE | OF_WRITE);
    if (t.file == HFILE_ERROR) {
      t.failed = true;
      return 0;
    }
  }
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const UINT chunk = UINT(count > 0x7FFF ? 0x7FFF : count);
    if (_lwrite(t.file, p, chunk) != chunk) {
      t.failed = true;
      return 0;
    }
    p += chunk;
    count -= int32_t(chunk);
  }
  return 1;
}

int16_t KMOUTPUTFILENAME(uint16_t translation, char* buffer, int16_t size) {
  LibraryState& s = State();
  auto it = s.translations.find(translation);
  if (it == s.translations.end() || !buffer || size <= 0 ||
      it->second.fileName.size() >= size_t(size))
    return 0;
  CopyText(buffer, size_t(size), it->second.fileName.c_str());
  return int16_t(it->second.fileName.size());
}

int16_t KMSETTINGSLOCATION(const char* profileFile, const char* section, const char* helpKey,
                           const char* librariesKey) {
  try {
    LibraryState& s = State();
    if (profileFile) s.profileFile = profileFile;
    if (section) s.section = section;
    if (helpKey) s.helpKey = helpKey;
    if (librariesKey) s.librariesKey = librariesKey;
    return 1;
  } catch (...) {
    return 0;
  }
}

int16_t KMMESSAGEHOOK(KmMessageProc hook) {
  State().messageHook = hook;
  return 1;
}

int16_t KMSETPROGRESS(int16_t interval, int32_t total, KmProgressProc callback) {
  LibraryState& s = State();
  s.progressInterval = interval;
  s.progressTotal = total;
  s.progress = callback;
  return 1;
}

// The library's own progress function: passes the step on to the caller's callback.
int16_t KMPROGRESS(int32_t done, int32_t total) {
  LibraryState& s = State();
  return s.progress ? s.progress(done, total) : 1;
}

KmProgressProc KMPROGRESSFUNCTION(void) {
  return &KMPROGRESS;
}

// The help directory of the settings with a backslash after it; empty without one.
int16_t KMHELPDIRECTORY(char* buffer, int16_t size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  LibraryState& s = State();
  char dir[260];
  int n = GetPrivateProfileString(s.section.c_str(), s.helpKey.c_str(), "", dir, sizeof dir,
                                  s.profileFile.c_str());
  if (n <= 0 || n >= int(sizeof dir) - 2) return 0;
  std::string text(dir, size_t(n));
  if (text.back() != '\\') text += '\\';
  if (text.size() >= size_t(size)) return 0;  // never cut
  CopyText(buffer, size_t(size), text.c_str());
  return int16_t(text.size());
}

int16_t KMERRORBOX(uint16_t owner, const char* text, int16_t helpContext, int16_t style,
                   const char* helpFile) {
  LibraryState& s = State();
  s.lastBoxShown = true;
  s.lastBox = KmErrorBoxRecord{};
  s.lastBox.owner = owner;
  s.lastBox.helpContext = helpContext;
  s.lastBox.style = style;
  CopyText(s.lastBox.text, sizeof s.lastBox.text, text);
  CopyText(s.lastBox.helpFile, sizeof s.lastBox.helpFile, helpFile);
  // The program's hook shows the library's messages in its own message box.
  if (s.messageHook) return s.messageHook((style & 0xF0) == MB_ICONSTOP ? 3 : 1, text ? text : "");
  return int16_t(MessageBox(HWND(owner), text ? text : "", "Translation", UINT(uint16_t(style))));
}

int16_t KMLASTERRORBOX(KmErrorBoxRecord* record) {
  LibraryState& s = State();
  if (!record || !s.lastBoxShown) return 0;
  *record = s.lastBox;
  return 1;
}

int16_t KMIMPORTDEFAULTS(uint8_t* record) {
  if (!record) return 0;
  std::memset(record, 0, kImportAttributeRecordBytes);
  return 1;
}

void KMIDENTITY(KmMatrix* m) {
  if (!m) return;
  *m = KmMatrix{};
  m->m[0] = m->m[4] = m->m[8] = 1.0;
}

void KMROTATE(KmMatrix* m, double degrees, double cx, double cy) {
  const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  Then(m, 1, 0, -cx, 0, 1, -cy);
  Then(m, c, -s, 0, s, c, 0);
  Then(m, 1, 0, cx, 0, 1, cy);
}

void KMSCALE(KmMatrix* m, double sx, double sy, double cx, double cy) {
  Then(m, sx, 0, cx - sx * cx, 0, sy, cy - sy * cy);
}

void KMTRANSLATE(KmMatrix* m, double x, double y) {
  Then(m, 1, 0, x, 0, 1, y);
}

void KMTRANSFORMPOINTS(const KmMatrix* m, double* pairs, int16_t count) {
  if (!m || !pairs) return;
  for (int16_t i = 0; i < count; ++i) {
    const double x = pairs[2 * i], y = pairs[2 * i + 1];
    pairs[2 * i] = m->m[0] * x + m->m[1] * y + m->m[2];
    pairs[2 * i + 1] = m->m[3] * x + m->m[4] * y + m->m[5];
  }
}

void KMTRANSFORMVECTORS(const KmMatrix* m, double* pairs, int16_t count) {
  if (!m || !pairs) return;
  for (int16_t i = 0; i < count; ++i) {
    const double x = pairs[2 * i], y = pairs[2 * i + 1];
    pairs[2 * i] = m->m[0] * x + m->m[1] * y;
    pairs[2 * i + 1] = m->m[3] * x + m->m[4] * y;
  }
}

// The element transform scales and rotates about its reference point (the origin the
// stream gives with the element's own coordinates); composed before the matrix, so that
// the element's coordinates are transformed first.
void KMCOMPOSETRANSFORM(KmMatrix* m, const uint8_t* t) {
  if (!m || !t) return;
  const double angle = ReadReal(t + 2), ox = ReadReal(t + 26), oy = ReadReal(t + 34),
               sx = ReadReal(t + 42), sy = ReadReal(t + 50);
  KmMatrix e;
  KMIDENTITY(&e);
  KMSCALE(&e, sx, sy, ox, oy);
  KMROTATE(&e, angle, ox, oy);
  // m after e: the element's transform first, then the matrix.
  const KmMatrix o = *m;
  *m = e;
  Then(m, o.m[0], o.m[1], o.m[2], o.m[3], o.m[4], o.m[5]);
}

int16_t KMCONVERTSTRING(char* destination, const char* source, int16_t length) {
  if (!destination || !source || length < 0) return 0;
  int16_t n = 0;
  while (n < length && source[n]) {
    destination[n] = source[n];
    ++n;
  }
  destination[n] = '\0';
  return n;
}

uint16_t NewVirtualVector(int16_t nodeSize, int16_t zero1, int16_t zero2) {
  (void)zero1;
  (void)zero2;
  if (nodeSize <= 0 || nodeSize > 64) return 0;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kVectorHeader + 64u * uint16_t(nodeSize));
  if (!h) return 0;
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  if (!p) {
    GlobalFree(h);
    return 0;
  }
  p[0] = uint8_t(nodeSize);
  p[1] = 0;
  GlobalUnlock(h);
  return h;
}

int16_t AddVectorNode(uint16_t vector, const void* node) {
  if (!node) return 0;
  uint16_t nodeSize = 0;
  uint32_t count = 0;
  uint8_t* p = LockVector(vector, &nodeSize, &count);
  if (!p) return 0;
  const DWORD size = GlobalSize(vector);
  const uint64_t need = kVectorHeader + (uint64_t(count) + 1) * nodeSize;
  GlobalUnlock(vector);
  if (count >= 0x7FFFFFFF / 64) return 0;
  if (need > size) {
    const uint64_t grown = std::max<uint64_t>(need, uint64_t(size) * 2);
    if (grown > 0x7FFFFFFF || !GlobalReAlloc(vector, DWORD(grown), GMEM_MOVEABLE)) return 0;
  }
  p = static_cast<uint8_t*>(GlobalLock(vector));
  if (!p) return 0;
  std::memcpy(p + kVectorHeader + uint64_t(count) * nodeSize, node, nodeSize);
  ++count;
  for (int i = 0; i < 4; ++i) p[2 + i] = uint8_t(count >> (8 * i));
  GlobalUnlock(vector);
  return 1;
}

int16_t FreeVirtualVector(uint16_t vector) {
  uint16_t nodeSize = 0;
  uint32_t count = 0;
  uint8_t* p = LockVector(vector, &nodeSize, &count);
  if (!p) return 0;
  GlobalUnlock(vector);
  GlobalFree(vector);
  return 1;
}

int16_t KMNODECOUNT(uint16_t vector) {
  uint16_t nodeSize = 0;
  uint32_t count = 0;
  uint8_t* p = LockVector(vector, &nodeSize, &count);
  if (!p) return 0;
  GlobalUnlock(vector);
  return int16_t(count > 0x7FFF ? 0x7FFF : count);
}

int16_t KMENUMNODES(uint16_t vector, int32_t position, KmNodeProc callback, void* data) {
  uint16_t nodeSize = 0;
  uint32_t count = 0;
  if (!callback || position < 0) return 0;
  uint8_t* p = LockVector(vector, &nodeSize, &count);
  if (!p) return 0;
  int16_t visited = 0;
  for (uint32_t i = uint32_t(position); i < count && visited < 0x7FFF; ++i) {
    ++visited;
    if (!callback(p + kVectorHeader + uint64_t(i) * nodeSize, data)) break;
  }
  GlobalUnlock(vector);
  return visited;
}

// An included file is a file of record blocks, each a word of its size and its bytes; each
// block goes to the import's record callback with the import's state, as the module's own
// blocks do. A block of size 0 holds no records and is passed over. 1 when the file was read
// to its end and every block accepted; 0 when it cannot be opened, a block is cut short or
// memory runs out for one, or the callback refuses one.
int16_t KMINCLUDEFILE(uint16_t exchangeBlock, const char* fileName) {
  if (!exchangeBlock || !fileName || GlobalSize(exchangeBlock) < sizeof(ImportExchangeBlock))
    return 0;
  const auto* ex = static_cast<const ImportExchangeBlock*>(GlobalLock(exchangeBlock));
  if (!ex) return 0;
  const ImportExchangeBlock block = *ex;
  GlobalUnlock(exchangeBlock);
  if (!block.readRecords) return 0;
  OFSTRUCT of{};
  const HFILE file = OpenFile(fileName, &of, OF_READ);
  if (file == HFILE_ERROR) return 0;
  // Every block takes at least its size word, so the file's length bounds the blocks.
  int16_t ok = 1;
  while (ok) {
    uint8_t size[2];
    const UINT got = _lread(file, size, 2);
    if (got == 0) break;  // the end of the file
    if (got != 2) {
      ok = 0;  // a size word cut short
      break;
    }
    const UINT n = UINT(size[0] | size[1] << 8);
    if (n == 0) continue;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
    auto* p = h ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr;
    const bool read = p && _lread(file, p, n) == n;
    if (p) GlobalUnlock(h);
    ok = read ? block.readRecords(block.importState, h) : 0;
    if (h) GlobalFree(h);
  }
  _lclose(file);
  return ok;
}

int16_t KMFONTREQUEST(int16_t value, void* request) {
  if (!request) return 0;
  auto* p = static_cast<uint8_t*>(request);
  p[0] = uint8_t(value);
  p[1] = uint8_t(uint16_t(value) >> 8);
  return 1;
}

// The first font of the table is the best this library can tell.
int16_t KMBESTFONT(const void* request, const void* fonts, int16_t count, int16_t one) {
  (void)one;
  return request && fonts && count > 0 ? 0 : -1;
}

}  // extern "C"

namespace {
using platform::AsExport;
const platform::ExportEntry kExports[] = {
    {KMORD_OPEN_TRANSLATION, "KMOPENTRANSLATION", AsExport(&KMOPENTRANSLATION)},
    {KMORD_CLOSE_TRANSLATION, "KMCLOSETRANSLATION", AsExport(&KMCLOSETRANSLATION)},
    {KMORD_COMPOSE_TRANSFORM, "KMCOMPOSETRANSFORM", AsExport(&KMCOMPOSETRANSFORM)},
    {KMORD_IDENTITY, "KMIDENTITY", AsExport(&KMIDENTITY)},
    {KMORD_ROTATE, "KMROTATE", AsExport(&KMROTATE)},
    {KMORD_SCALE, "KMSCALE", AsExport(&KMSCALE)},
    {KMORD_TRANSLATE, "KMTRANSLATE", AsExport(&KMTRANSLATE)},
    {KMORD_TRANSFORM_POINTS, "KMTRANSFORMPOINTS", AsExport(&KMTRANSFORMPOINTS)},
    {KMORD_TRANSFORM_VECTORS, "KMTRANSFORMVECTORS", AsExport(&KMTRANSFORMVECTORS)},
    {KMORD_CONVERT_STRING, "KMCONVERTSTRING", AsExport(&KMCONVERTSTRING)},
    {KMORD_ENUM_NODES, "KMENUMNODES", AsExport(&KMENUMNODES)},
    {KMORD_NODE_COUNT, "KMNODECOUNT", AsExport(&KMNODECOUNT)},
    {KMORD_INCLUDE_FILE, "KMINCLUDEFILE", AsExport(&KMINCLUDEFILE)},
    {KMORD_IMPORT_DEFAULTS, "KMIMPORTDEFAULTS", AsExport(&KMIMPORTDEFAULTS)},
    {KMORD_FONT_REQUEST, "KMFONTREQUEST", AsExport(&KMFONTREQUEST)},
    {KMORD_BEST_FONT, "KMBESTFONT", AsExport(&KMBESTFONT)},
    {KMORD_SET_PROGRESS, "KMSETPROGRESS", AsExport(&KMSETPROGRESS)},
    {KMORD_HELP_DIRECTORY, "KMHELPDIRECTORY", AsExport(&KMHELPDIRECTORY)},
    {KMORD_PROGRESS_FUNCTION, "KMPROGRESSFUNCTION", AsExport(&KMPROGRESSFUNCTION)},
    {KMORD_ERROR_BOX, "KMERRORBOX", AsExport(&KMERRORBOX)},
    {KMORD_MESSAGE_HOOK, "KMMESSAGEHOOK", AsExport(&KMMESSAGEHOOK)},
    {KMORD_SETTINGS_LOCATION, "KMSETTINGSLOCATION", AsExport(&KMSETTINGSLOCATION)},
    {KMORD_WRITE_OUTPUT, "KMWRITEOUTPUT", AsExport(&KMWRITEOUTPUT)},
    {KMORD_OUTPUT_FILE_NAME, "KMOUTPUTFILENAME", AsExport(&KMOUTPUTFILENAME)},
    {KMORD_LAST_ERROR_BOX, "KMLASTERRORBOX", AsExport(&KMLASTERRORBOX)},
    {0, KM_NEW_VIRTUAL_VECTOR, AsExport(&NewVirtualVector)},
    {0, KM_ADD_VECTOR_NODE, AsExport(&AddVectorNode)},
    {0, KM_FREE_VIRTUAL_VECTOR, AsExport(&FreeVirtualVector)},
};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
