// The clipboard of the process: formats in the order they were set, delayed
// rendering through the owner, CF_TEXT and CF_OEMTEXT made from each other,
// registered formats, and the viewer chain. When the display has a host
// clipboard, CF_TEXT goes there and comes from there, and the files another program of the
// host names there come as the registered "FileName" format.
//
// The program's processes of one desktop session share one clipboard through the session
// store, a folder of the home: the owner lists its formats there and copies each block it
// has; a delayed format is asked of the owning process, whose message loop renders it and
// copies it across. Handles never travel: a picture goes as its mapping mode, extents and
// metafile bits, a bitmap as a packed DIB, a palette as its entries, and every size is
// checked on the way in. Formats of the private range stay with their owner.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/hostfilenames.h"
#include "platform/hostimages.h"
#include "platform/kernel/files_internal.h"
#include "platform/platform.h"
#include "platform/user/internal.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/metafile.h"

namespace platform::user {
namespace {

struct Entry {
  UINT format;
  HANDLE data;           // 0 while the owner has not rendered it
  bool synthesized;      // made by the clipboard from another format
  int32_t session = -1;  // its place in the session store, for formats of another process
};

struct Clipboard {
  std::vector<Entry> entries;
  bool open = false;
  HWND openWindow = 0;
  HWND owner = 0;
  HWND viewer = 0;
  bool changed = false;
  bool emptied = false;  // the opener emptied it, so it may set data
  bool fromHost = false;
  bool fromSession = false;  // the formats are another process's, in the session store
};
Clipboard s_clip;

Entry* Find(UINT format) {
  for (Entry& e : s_clip.entries)
    if (e.format == format) return &e;
  return nullptr;
}

bool IsGdiFormat(UINT f) {
  return f == CF_BITMAP || f == CF_PALETTE || f == CF_DSPBITMAP ||
         (f >= CF_GDIOBJFIRST && f <= CF_GDIOBJLAST);
}

void FreeData(const Entry& e) {
  if (!e.data) return;
  if (e.format >= CF_PRIVATEFIRST && e.format <= CF_PRIVATELAST) return;  // the owner's
  if (IsGdiFormat(e.format)) {
    DeleteObject(e.data);
    return;
  }
  // A picture's block holds the metafile, which goes with it.
  if (e.format == CF_METAFILEPICT || e.format == CF_DSPMETAFILEPICT) {
    if (GlobalSize(e.data) >= sizeof(METAFILEPICT)) {
      if (auto* mfp = static_cast<METAFILEPICT*>(GlobalLock(e.data))) {
        HMETAFILE mf = mfp->hMF;
        GlobalUnlock(e.data);
        if (mf) DeleteMetaFile(mf);
      }
    }
  }
  GlobalFree(e.data);
}

void FreeAll() {
  for (const Entry& e : s_clip.entries) FreeData(e);
  s_clip.entries.clear();
}

HANDLE CopyText(HANDLE src, bool toOem) {
  const char* p = static_cast<const char*>(GlobalLock(src));
  if (!p) return 0;
  DWORD size = GlobalSize(src);
  DWORD n = 0;
  while (n < size && p[n]) ++n;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, n + 1);
  if (h) {
    char* q = static_cast<char*>(GlobalLock(h));
    if (toOem)
      AnsiToOemBuff(p, q, UINT(n));
    else
      OemToAnsiBuff(p, q, UINT(n));
    q[n] = 0;
    GlobalUnlock(h);
  }
  GlobalUnlock(src);
  return h;
}

// The largest picture taken from the host.
constexpr size_t kHostImageBytes = size_t(64) << 20;

// The target of the host's picture: PNG before BMP; empty when it offers neither.
std::string HostImageTarget(const std::vector<std::string>& targets) {
  for (const char* wanted : {"image/png", "image/bmp"})
    for (const std::string& t : targets)
      if (t == wanted) return t;
  return {};
}

// The largest list of file names taken from the host.
constexpr size_t kHostFileListBytes = size_t(1) << 20;

// The registered format of the names of files, one after another, each ended by a NUL and
// the list by an empty one; a reader of one name reads the first.
UINT FileNameFormat() {
  return RegisterClipboardFormat("FileName");
}

// The existing regular files among the host's names, by their names on the program's drives,
// as a block of the file-name format; 0 when none is one.
HGLOBAL FileNamesBlock(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // The program opens files by the names of its drives.
    const std::string dos = platform::HostToDosPath(name);
    if (dos.empty() || dos.find('\0') != std::string::npos) continue;
    list += dos;
    list.push_back('\0');
  }
  if (list.empty()) return 0;
  list.push_back('\0');
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(list.size()));
  if (!h) return 0;
  memcpy(GlobalLock(h), list.data(), list.size());
  GlobalUnlock(h);
  return h;
}

std::string ThisHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The files the host's clipboard names: a file manager's URI list, else a text that is the
// path of one file.
HGLOBAL PullHostFileNames(const std::vector<std::string>& targets, bool haveText,
                          const std::string& utf8) {
  const std::string host = ThisHostName();
  for (const std::string& t : targets) {
    if (t != "text/uri-list") continue;
    std::string list;
    if (platform::Display().ReadClipboardTarget(t, kHostFileListBytes, list))
      return FileNamesBlock(platform::LocalFilesOfUriList(list, host));
  }
  if (!haveText) return 0;
  const std::string name = platform::LocalFileOfText(utf8, host);
  return name.empty() ? HGLOBAL(0) : FileNamesBlock({name});
}

// The host's text, picture and file names, when the display has a clipboard of its own that
// changed. The picture waits as a delayed CF_DIB until a reader asks for it.
void PullHostText() {
  if (!s_clip.entries.empty() && !s_clip.fromHost) return;
  std::vector<std::string> targets;
  const bool listed = platform::Display().ReadClipboardTargets(targets);
  const bool image = listed && !HostImageTarget(targets).empty();
  // An owner that lists its targets is asked for text only when it has some.
  bool offersText = !listed;
  for (const std::string& t : targets)
    offersText = offersText || t == "UTF8_STRING" || t == "STRING";
  std::string utf8;
  const bool haveText = offersText && platform::Display().ReadClipboardText(utf8);
  const HGLOBAL names = listed || haveText ? PullHostFileNames(targets, haveText, utf8) : 0;
  if (!haveText && !image && !names) {
    // The host's clipboard holds nothing the program takes now: what it held before goes.
    if (s_clip.fromHost) FreeAll();
    return;
  }
  HGLOBAL h = 0;
  if (haveText) {
    std::string ansi;
    platform::Utf8ToAnsi(utf8, ansi);
    std::string text;
    for (size_t i = 0; i < ansi.size(); ++i) {
      if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r')) text.push_back('\r');
      text.push_back(ansi[i]);
    }
    h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
    if (!h) {
      if (names) GlobalFree(names);
      return;
    }
    char* q = static_cast<char*>(GlobalLock(h));
    memcpy(q, text.c_str(), text.size() + 1);
    GlobalUnlock(h);
  }
  FreeAll();
  if (h) s_clip.entries.push_back(Entry{CF_TEXT, h, false});
  if (image) s_clip.entries.push_back(Entry{CF_DIB, 0, false});
  if (names) s_clip.entries.push_back(Entry{FileNameFormat(), names, false});
  s_clip.owner = 0;
  s_clip.fromHost = true;
}

// The host's picture as a packed DIB, decoded with every check; 0 when it does not hold.
HGLOBAL PullHostImage() {
  std::vector<std::string> targets;
  if (!platform::Display().ReadClipboardTargets(targets)) return 0;
  const std::string target = HostImageTarget(targets);
  std::string bytes, dib;
  if (target.empty() || !platform::Display().ReadClipboardTarget(target, kHostImageBytes, bytes))
    return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!(target == "image/png" ? platform::PngToPackedDib(p, bytes.size(), dib)
                              : platform::BmpToPackedDib(p, bytes.size(), dib)))
    return 0;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(dib.size()));
  if (!h) return 0;
  memcpy(GlobalLock(h), dib.data(), dib.size());
  GlobalUnlock(h);
  return h;
}

// The clipboard opened for the host's request while nobody has it open: the owner renders
// a delayed format as for any reader.
class CHostRead {
 public:
  CHostRead() : m_opened(!s_clip.open) {
    if (m_opened) {
      s_clip.open = true;
      s_clip.openWindow = 0;
    }
  }
  ~CHostRead() {
    if (m_opened) {
      s_clip.open = false;
      s_clip.openWindow = 0;
    }
  }
  CHostRead(const CHostRead&) = delete;
  CHostRead& operator=(const CHostRead&) = delete;

 private:
  bool m_opened;
};

// The bytes of a global block.
bool BlockBytes(HANDLE h, std::string& bytes) {
  if (!h) return false;
  const DWORD size = GlobalSize(h);
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return false;
  bytes.assign(p, size);
  GlobalUnlock(h);
  return true;
}

// A bitmap as a packed DIB of 24-bit rows.
bool BitmapDib(HBITMAP bitmap, std::string& dib) {
  BITMAP info{};
  if (!bitmap || GetObject(bitmap, sizeof info, &info) != sizeof info || info.bmWidth <= 0 ||
      info.bmHeight <= 0)
    return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = info.bmWidth;
  bi.bmiHeader.biHeight = info.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  const size_t stride = (size_t(info.bmWidth) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> rows(stride * size_t(info.bmHeight));
  HDC dc = GetDC(0);
  const int got = GetDIBits(dc, bitmap, 0, UINT(info.bmHeight), rows.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(0, dc);
  if (got != info.bmHeight) return false;
  bi.bmiHeader.biSizeImage = DWORD(rows.size());
  dib.assign(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof(BITMAPINFOHEADER));
  dib.append(reinterpret_cast<const char*>(rows.data()), rows.size());
  return true;
}

// The host's names of plain and of styled text, besides the X names of text.
constexpr const char* kHostUtf8Text = "text/plain;charset=utf-8";
constexpr const char* kHostRichText = "text/rtf";

// The registered format of Rich Text, which GTK and Qt programs read as text/rtf.
UINT RichTextFormat() {
  return RegisterClipboardFormat("Rich Text Format");
}

// What a program of the host asked for, made from the clipboard's formats. Private formats
// never leave: only text, Rich Text, pictures and bitmaps do.
bool RenderForHost(const std::string& target, std::string& bytes) {
  CHostRead open;
  if (target == kHostRichText) {
    // Rich Text is 7-bit text that stands for its other characters itself.
    std::string block;
    if (!BlockBytes(GetClipboardData(RichTextFormat()), block)) return false;
    bytes = block.substr(0, block.find('\0'));
    return !bytes.empty();
  }
  if (target == "UTF8_STRING" || target == "STRING" || target == kHostUtf8Text) {
    std::string block;
    if (!BlockBytes(GetClipboardData(CF_TEXT), block)) return false;
    std::string text;
    for (char c : block) {
      if (!c) break;
      if (c != '\r') text.push_back(c);
    }
    if (target != "STRING") {
      bytes = platform::AnsiToUtf8(text);
    } else {
      for (char& c : text)
        if (uint8_t(c) >= 0x80 && uint8_t(c) < 0xA0) c = '?';
      bytes = text;
    }
    return true;
  }
  if (target == "image/png" || target == "image/bmp") {
    std::string dib;
    if (Find(CF_DIB)) {
      if (!BlockBytes(GetClipboardData(CF_DIB), dib)) return false;
    } else if (!BitmapDib(HBITMAP(GetClipboardData(CF_BITMAP)), dib)) {
      return false;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(dib.data());
    return target == "image/png" ? platform::PackedDibToPng(p, dib.size(), bytes)
                                 : platform::PackedDibToBmp(p, dib.size(), bytes);
  }
  if (target == "image/x-wmf") {
    HANDLE h = GetClipboardData(CF_METAFILEPICT);
    if (!h || GlobalSize(h) < sizeof(METAFILEPICT)) return false;
    const auto* pict = static_cast<const METAFILEPICT*>(GlobalLock(h));
    if (!pict) return false;
    const METAFILEPICT picture = *pict;
    GlobalUnlock(h);
    HMETAFILE copy = picture.hMF ? CopyMetaFile(picture.hMF, nullptr) : 0;
    if (!copy) return false;
    HGLOBAL bits = GetMetaFileBits(copy);
    std::string raw;
    const bool read = BlockBytes(bits, raw);
    if (bits) GlobalFree(bits);
    return read && platform::MetafileBitsToPlaceable(reinterpret_cast<const uint8_t*>(raw.data()),
                                                     raw.size(), picture.xExt, picture.yExt, bytes);
  }
  return false;
}

bool PublishedHere();
void PublishSession();

// Another program of the host took the clipboard: the program's is emptied as another owner
// empties it, and its viewer hears of the change.
void HostTookClipboard() {
  if (s_clip.open || s_clip.fromHost) return;
  if (Window* o = Win(s_clip.owner)) Send(o, WM_DESTROYCLIPBOARD, 0, 0);
  FreeAll();
  s_clip.owner = 0;
  // The program's other processes hear that its clipboard is gone.
  if (!s_clip.fromSession && PublishedHere()) PublishSession();
  s_clip.fromHost = true;
  s_clip.fromSession = false;
  if (Window* v = Win(s_clip.viewer)) Send(v, WM_DRAWCLIPBOARD, 0, 0);
}

// The host hears of the formats it can have, each made when asked.
void PushHostOffer() {
  std::vector<std::string> targets;
  if (Find(CF_TEXT) || Find(CF_OEMTEXT))
    targets.insert(targets.end(), {"UTF8_STRING", "STRING", kHostUtf8Text});
  if (Find(RichTextFormat())) targets.push_back(kHostRichText);
  if (Find(CF_DIB) || Find(CF_BITMAP)) targets.insert(targets.end(), {"image/png", "image/bmp"});
  if (Find(CF_METAFILEPICT)) targets.push_back("image/x-wmf");
  if (targets.empty()) return;
  platform::SetHostClipboardTakenHandler(&HostTookClipboard);
  platform::Display().OfferClipboard(targets, &RenderForHost);
}

// --- The session's clipboard -------------------------------------------------------------

constexpr uint32_t kSessionMagic = 0x504C4349;  // "ICLP"
constexpr size_t kSessionBlockLimit = size_t(64) << 20;
constexpr size_t kSessionFormatLimit = 256;
constexpr long kRequestWaitMs = 3000;

struct SessionFormat {
  UINT format = 0;
  bool stored = false;  // its block is in the store
};

struct SessionState {
  uint32_t generation = 0;
  uint32_t pid = 0;
  std::vector<SessionFormat> formats;
};

struct Session {
  uint32_t published = 0;  // the generation this process wrote last
  uint32_t publishedPid = 0;
  std::vector<UINT> publishedFormats;  // in store order
  uint32_t seen = 0;                   // the last generation this process took notice of
  uint32_t seenPid = 0;                // its owner
  std::vector<bool> seenStored;        // which of its formats have their blocks in the store
  long lastService = 0;
};
Session s_session;

long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string SessionDir() {
  const char* display = getenv("DISPLAY");
  std::string name = "clipboard";
  for (const char* p = display ? display : ""; *p; ++p)
    name += std::isalnum(uint8_t(*p)) ? *p : '_';
  const std::string dir = platform::HomeDir() + "/" + name;
  mkdir(dir.c_str(), 0700);
  return dir;
}

std::string DataPath(uint32_t generation, size_t index) {
  return SessionDir() + "/data-" + std::to_string(generation) + "-" + std::to_string(index);
}

bool ReadWhole(const std::string& path, std::string& bytes, size_t limit) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  char buffer[65536];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (bytes.size() + n > limit) {
      ok = false;
      break;
    }
    bytes.append(buffer, n);
  }
  std::fclose(f);
  return ok;
}

// Written beside and renamed, so that a reader sees the old file or the new one whole.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  return platform::kernel::ReplaceHostFile(path, bytes);
}

void Put16(std::string& b, uint16_t v) {
  b.push_back(char(v & 0xFF)), b.push_back(char(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
  Put16(b, uint16_t(v)), Put16(b, uint16_t(v >> 16));
}
uint16_t Get16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint32_t Get32(const std::string& b, size_t at) {
  return Get16(b, at) | uint32_t(Get16(b, at + 2)) << 16;
}

// A format travels by number, a registered one by its name.
bool Travels(const Entry& e) {
  if (e.synthesized) return false;
  if (e.format >= CF_PRIVATEFIRST && e.format <= CF_PRIVATELAST) return false;
  if (e.format >= CF_GDIOBJFIRST && e.format <= CF_GDIOBJLAST) return false;
  return e.format != CF_OWNERDISPLAY && e.format != CF_DSPBITMAP;
}

bool ReadSessionState(SessionState& state) {
  std::string b;
  if (!ReadWhole(SessionDir() + "/state", b, 1 << 20) || b.size() < 16 ||
      Get32(b, 0) != kSessionMagic)
    return false;
  state.generation = Get32(b, 4);
  state.pid = Get32(b, 8);
  const uint32_t count = Get32(b, 12);
  if (count > kSessionFormatLimit) return false;
  size_t at = 16;
  state.formats.clear();
  for (uint32_t i = 0; i < count; ++i) {
    if (b.size() - at < 4) return false;
    SessionFormat f;
    const uint16_t number = Get16(b, at);
    f.stored = b[at + 2] != 0;
    const uint8_t nameLength = uint8_t(b[at + 3]);
    at += 4;
    if (b.size() - at < nameLength) return false;
    if (number >= 0xC000) {
      if (nameLength == 0) return false;
      const std::string name = b.substr(at, nameLength);
      f.format = RegisterClipboardFormat(name.c_str());
    } else {
      f.format = number;
    }
    at += nameLength;
    state.formats.push_back(f);
  }
  return true;
}

// A block of this process as bytes that mean the same in another one.
bool EntryBytes(const Entry& e, std::string& bytes) {
  bytes.clear();
  if (!e.data) return false;
  if (e.format == CF_BITMAP) return BitmapDib(HBITMAP(e.data), bytes);
  if (e.format == CF_PALETTE) {
    WORD count = 0;
    if (GetObject(e.data, sizeof count, &count) != sizeof count || count == 0) return false;
    std::vector<PALETTEENTRY> entries(count);
    if (GetPaletteEntries(HPALETTE(e.data), 0, count, entries.data()) != count) return false;
    Put16(bytes, count);
    bytes.append(reinterpret_cast<const char*>(entries.data()),
                 entries.size() * sizeof(PALETTEENTRY));
    return true;
  }
  if (e.format == CF_METAFILEPICT || e.format == CF_DSPMETAFILEPICT) {
    if (GlobalSize(e.data) < sizeof(METAFILEPICT)) return false;
    const auto* pict = static_cast<const METAFILEPICT*>(GlobalLock(e.data));
    if (!pict) return false;
    const METAFILEPICT picture = *pict;
    GlobalUnlock(e.data);
    HMETAFILE copy = picture.hMF ? CopyMetaFile(picture.hMF, nullptr) : 0;
    if (!copy) return false;
    HGLOBAL bits = GetMetaFileBits(copy);
    std::string raw;
    const bool read = BlockBytes(bits, raw);
    if (bits) GlobalFree(bits);
    if (!read) return false;
    Put16(bytes, uint16_t(picture.mm));
    Put16(bytes, uint16_t(picture.xExt));
    Put16(bytes, uint16_t(picture.yExt));
    bytes += raw;
    return true;
  }
  return BlockBytes(e.data, bytes);
}

// The bytes of another process as a block of this one, checked; 0 when they do not hold.
HANDLE BytesEntry(UINT format, const std::string& bytes) {
  if (format == CF_BITMAP) {
    if (bytes.size() < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER h{};
    memcpy(&h, bytes.data(), sizeof h);
    if (h.biSize != sizeof h || h.biBitCount != 24 || h.biPlanes != 1 || h.biWidth <= 0 ||
        h.biHeight <= 0 || h.biWidth > 32767 || h.biHeight > 32767)
      return 0;
    const uint64_t stride = (uint64_t(h.biWidth) * 3 + 3) / 4 * 4;
    if (bytes.size() - sizeof h != stride * uint64_t(h.biHeight)) return 0;
    BITMAPINFO info{};
    info.bmiHeader = h;
    HDC dc = GetDC(0);
    HBITMAP bitmap =
        CreateDIBitmap(dc, &h, CBM_INIT, bytes.data() + sizeof h, &info, DIB_RGB_COLORS);
    ReleaseDC(0, dc);
    return bitmap;
  }
  if (format == CF_PALETTE) {
    if (bytes.size() < 2) return 0;
    const uint16_t count = Get16(bytes, 0);
    if (count == 0 || count > 256 || bytes.size() != 2 + size_t(count) * sizeof(PALETTEENTRY))
      return 0;
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = count;
    memcpy(logical->palPalEntry, bytes.data() + 2, count * sizeof(PALETTEENTRY));
    return CreatePalette(logical);
  }
  if (format == CF_METAFILEPICT || format == CF_DSPMETAFILEPICT) {
    if (bytes.size() < 6 + sizeof(METAHEADER)) return 0;
    HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size() - 6));
    if (!bits) return 0;
    memcpy(GlobalLock(bits), bytes.data() + 6, bytes.size() - 6);
    GlobalUnlock(bits);
    HMETAFILE mf = SetMetaFileBits(bits);
    if (!mf) {
      GlobalFree(bits);
      return 0;
    }
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    if (!h) {
      DeleteMetaFile(mf);
      return 0;
    }
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(h));
    pict->mm = int16_t(Get16(bytes, 0));
    pict->xExt = int16_t(Get16(bytes, 2));
    pict->yExt = int16_t(Get16(bytes, 4));
    pict->hMF = mf;
    GlobalUnlock(h);
    return h;
  }
  if (bytes.empty()) return 0;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(bytes.size()));
  if (!h) return 0;
  memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

// This process's formats go into the store under a new generation.
void PublishSession() {
  SessionState old;
  const uint32_t generation = (ReadSessionState(old) ? old.generation : 0) + 1;
  std::string state;
  Put32(state, kSessionMagic);
  Put32(state, generation);
  Put32(state, uint32_t(getpid()));
  std::vector<UINT> formats;
  std::string list;
  for (const Entry& e : s_clip.entries) {
    if (!Travels(e) || formats.size() >= kSessionFormatLimit) continue;
    std::string bytes;
    const bool stored = e.data && EntryBytes(e, bytes) && bytes.size() <= kSessionBlockLimit &&
                        WriteWhole(DataPath(generation, formats.size()), bytes);
    char name[256] = {};
    const int nameLength =
        e.format >= 0xC000 ? GetClipboardFormatName(e.format, name, sizeof name) : 0;
    if (e.format >= 0xC000 && nameLength <= 0) continue;
    Put16(list, uint16_t(e.format));
    list.push_back(stored ? 1 : 0);
    list.push_back(char(nameLength));
    list.append(name, size_t(nameLength));
    formats.push_back(e.format);
  }
  Put32(state, uint32_t(formats.size()));
  state += list;
  if (!WriteWhole(SessionDir() + "/state", state)) return;
  // The blocks of the generation before go.
  if (old.generation)
    for (size_t i = 0; i < old.formats.size(); ++i)
      std::remove(DataPath(old.generation, i).c_str());
  s_session.published = s_session.seen = generation;
  s_session.publishedPid = uint32_t(getpid());
  s_session.publishedFormats = formats;
}

bool PublishedHere() {
  return s_session.published && s_session.publishedPid == uint32_t(getpid());
}

bool OwnerAlive(uint32_t pid) {
  return pid != 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Takes notice of a newer clipboard of another process: the one of this process is emptied as
// another owner empties it, and the other's formats stand in its place.
bool ImportSession() {
  // A process made by copying this one owns nothing of its parent's clipboard.
  if (s_session.publishedPid && s_session.publishedPid != uint32_t(getpid())) {
    s_clip.entries.clear();
    s_clip.owner = 0;
    s_session = Session{};
  }
  SessionState state;
  if (!ReadSessionState(state) || state.generation == s_session.seen) return false;
  s_session.seen = state.generation;
  if (state.pid == uint32_t(getpid())) return false;
  s_session.seenPid = state.pid;
  s_session.seenStored.clear();
  for (const SessionFormat& f : state.formats) s_session.seenStored.push_back(f.stored);
  if (!s_clip.fromSession && !s_clip.fromHost)
    if (Window* o = Win(s_clip.owner)) Send(o, WM_DESTROYCLIPBOARD, 0, 0);
  FreeAll();
  s_clip.owner = 0;
  s_clip.fromHost = false;
  s_clip.fromSession = true;
  const bool alive = OwnerAlive(state.pid);
  for (size_t i = 0; i < state.formats.size(); ++i) {
    const SessionFormat& f = state.formats[i];
    if (!f.format || (!f.stored && !alive) || Find(f.format)) continue;
    Entry e{f.format, 0, false};
    e.session = int32_t(i);
    s_clip.entries.push_back(e);
  }
  if (Window* v = Win(s_clip.viewer)) Send(v, WM_DRAWCLIPBOARD, 0, 0);
  return true;
}

// The block of a format of another process: from the store, or asked of its owner.
HANDLE SessionData(Entry& e) {
  const uint32_t generation = s_session.seen;
  const std::string path = DataPath(generation, size_t(e.session));
  std::string bytes;
  if (access(path.c_str(), F_OK) != 0) {
    // A block that should be there, or an owner that is gone, gives nothing to wait for.
    const size_t index = size_t(e.session);
    if ((index < s_session.seenStored.size() && s_session.seenStored[index]) ||
        !OwnerAlive(s_session.seenPid))
      return 0;
    std::string request;
    Put32(request, generation);
    Put32(request, uint32_t(e.session));
    Put32(request, uint32_t(getpid()));
    if (!WriteWhole(SessionDir() + "/request", request)) return 0;
    const long until = NowMs() + kRequestWaitMs;
    const std::string failed = path + ".none";
    while (access(path.c_str(), F_OK) != 0) {
      if (access(failed.c_str(), F_OK) == 0 || NowMs() > until) return 0;
      timespec ts{0, 2 * 1000000L};
      nanosleep(&ts, nullptr);
    }
  }
  if (!ReadWhole(path, bytes, kSessionBlockLimit)) return 0;
  return BytesEntry(e.format, bytes);
}

// A request of another process for a delayed format of this one: the owner renders it and
// the block goes into the store.
void AnswerRequest() {
  std::string request;
  const std::string path = SessionDir() + "/request";
  if (!ReadWhole(path, request, 64) || request.size() != 12) return;
  std::remove(path.c_str());
  const uint32_t generation = Get32(request, 0), index = Get32(request, 4);
  if (generation != s_session.published || index >= s_session.publishedFormats.size()) return;
  const UINT format = s_session.publishedFormats[index];
  std::string bytes;
  {
    CHostRead open;
    Entry* e = Find(format);
    if (e && !e->data)
      if (Window* o = Win(s_clip.owner)) Send(o, WM_RENDERFORMAT, WPARAM(format), 0);
    e = Find(format);
    if (!e || !EntryBytes(*e, bytes) || bytes.size() > kSessionBlockLimit) bytes.clear();
  }
  const std::string out = DataPath(generation, index);
  if (bytes.empty() || !WriteWhole(out, bytes)) WriteWhole(out + ".none", "");
}

}  // namespace

void ServiceSessionClipboard() {
  const long now = NowMs();
  if (now - s_session.lastService < 20 || s_clip.open) return;
  s_session.lastService = now;
  const bool owning = s_session.published && s_session.publishedPid == uint32_t(getpid());
  if (owning && access((SessionDir() + "/request").c_str(), F_OK) == 0) AnswerRequest();
  if (owning || Win(s_clip.viewer)) ImportSession();
}

bool SessionClipboardWaiting() {
  return s_session.published && s_session.publishedPid == uint32_t(getpid()) &&
         Win(s_clip.owner) != nullptr;
}

void ClipboardWindowDestroyed(Window* w) {
  HWND hwnd = w->handle;
  if (s_clip.owner == hwnd) {
    bool delayed = false;
    for (const Entry& e : s_clip.entries) delayed = delayed || !e.data;
    if (delayed) Send(w, WM_RENDERALLFORMATS, 0, 0);
    // What the owner did not render is gone with it.
    s_clip.entries.erase(std::remove_if(s_clip.entries.begin(), s_clip.entries.end(),
                                        [](const Entry& e) { return !e.data; }),
                         s_clip.entries.end());
    s_clip.owner = 0;
  }
  if (s_clip.openWindow == hwnd) {
    s_clip.open = false;
    s_clip.openWindow = 0;
  }
  if (s_clip.viewer == hwnd) s_clip.viewer = 0;
}

void ResetClipboard() {
  FreeAll();
  s_clip = Clipboard{};
  s_session = Session{};
}

}  // namespace platform::user

using namespace platform::user;

WINAPI_BEGIN

BOOL OpenClipboard(HWND hwnd) {
  if (hwnd && !Win(hwnd)) return FALSE;
  if (s_clip.open) return FALSE;
  s_clip.open = true;
  s_clip.openWindow = hwnd;
  s_clip.emptied = false;
  ImportSession();
  PullHostText();
  return TRUE;
}

BOOL CloseClipboard(void) {
  if (!s_clip.open) return FALSE;
  s_clip.open = false;
  s_clip.openWindow = 0;
  if (s_clip.changed) {
    s_clip.changed = false;
    if (!s_clip.fromHost && !s_clip.fromSession) {
      PublishSession();
      PushHostOffer();
    }
    if (Window* v = Win(s_clip.viewer)) Send(v, WM_DRAWCLIPBOARD, 0, 0);
  }
  return TRUE;
}

BOOL EmptyClipboard(void) {
  if (!s_clip.open) return FALSE;
  if (Window* o = Win(s_clip.owner)) Send(o, WM_DESTROYCLIPBOARD, 0, 0);
  FreeAll();
  s_clip.owner = s_clip.openWindow;
  s_clip.changed = true;
  s_clip.emptied = true;
  s_clip.fromHost = false;
  s_clip.fromSession = false;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (format == 0) return 0;
  // The owner may render a delayed format while someone else has it open.
  bool rendering = false;
  if (Entry* e = Find(format)) rendering = e->data == 0;
  if (!s_clip.open && !rendering) return 0;
  if (Entry* e = Find(format)) {
    if (e->data != data) FreeData(*e);
    e->data = data;
    e->synthesized = false;
  } else {
    s_clip.entries.push_back(Entry{format, data, false});
  }
  // A text format replaces the one made from its twin.
  UINT twin = format == CF_TEXT ? CF_OEMTEXT : format == CF_OEMTEXT ? CF_TEXT : 0;
  if (twin) {
    for (auto it = s_clip.entries.begin(); it != s_clip.entries.end(); ++it)
      if (it->format == twin && it->synthesized) {
        FreeData(*it);
        s_clip.entries.erase(it);
        break;
      }
  }
  if (!rendering) {
    s_clip.changed = true;
    s_clip.fromSession = false;
  }
  s_clip.fromHost = false;
  return data ? data : HANDLE(0);
}

HANDLE GetClipboardData(UINT format) {
  if (!s_clip.open) return 0;
  Entry* e = Find(format);
  if (!e && (format == CF_TEXT || format == CF_OEMTEXT)) {
    UINT twin = format == CF_TEXT ? CF_OEMTEXT : CF_TEXT;
    HANDLE src = GetClipboardData(twin);
    if (!src) return 0;
    HANDLE made = CopyText(src, format == CF_OEMTEXT);
    if (!made) return 0;
    s_clip.entries.push_back(Entry{format, made, true});
    return made;
  }
  if (!e) return 0;
  if (!e->data && s_clip.fromHost && format == CF_DIB) {
    e->data = PullHostImage();
    return e->data;
  }
  if (!e->data && s_clip.fromSession) {
    if (e->session >= 0) e->data = SessionData(*e);
    return e->data;
  }
  if (!e->data) {
    Window* o = Win(s_clip.owner);
    if (!o) return 0;
    Send(o, WM_RENDERFORMAT, WPARAM(format), 0);
    e = Find(format);
    if (!e) return 0;
  }
  return e->data;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (!s_clip.open) ImportSession();
  PullHostText();
  if (Find(format)) return TRUE;
  if (format == CF_TEXT) return Find(CF_OEMTEXT) != nullptr;
  if (format == CF_OEMTEXT) return Find(CF_TEXT) != nullptr;
  return FALSE;
}

int CountClipboardFormats(void) {
  if (!s_clip.open) ImportSession();
  PullHostText();
  int n = int(s_clip.entries.size());
  if ((Find(CF_TEXT) != nullptr) != (Find(CF_OEMTEXT) != nullptr)) ++n;
  return n;
}

UINT EnumClipboardFormats(UINT format) {
  if (!s_clip.open) return 0;
  std::vector<UINT> all;
  for (const Entry& e : s_clip.entries) all.push_back(e.format);
  if (Find(CF_TEXT) && !Find(CF_OEMTEXT)) all.push_back(CF_OEMTEXT);
  if (Find(CF_OEMTEXT) && !Find(CF_TEXT)) all.push_back(CF_TEXT);
  if (format == 0) return all.empty() ? 0 : all.front();
  for (size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == format) return all[i + 1];
  return 0;
}

int GetPriorityClipboardFormat(UINT* formats, int count) {
  if (CountClipboardFormats() == 0) return 0;
  if (!formats) return -1;
  for (int i = 0; i < count; ++i)
    if (IsClipboardFormatAvailable(formats[i])) return int(formats[i]);
  return -1;
}

UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || IS_INTRESOURCE(name) || !*name) return 0;
  // The same name always gives the same number; the atom keeps it.
  ATOM a = FindAtom(name);
  if (a >= 0xC000) return a;
  return AddAtom(name);
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
  if (format < 0xC000 || !buffer || size <= 0) return 0;
  return int(GetAtomName(ATOM(format), buffer, size));
}

HWND GetClipboardOwner(void) {
  return Win(s_clip.owner) ? s_clip.owner : 0;
}

HWND GetOpenClipboardWindow(void) {
  return s_clip.open ? s_clip.openWindow : 0;
}

HWND SetClipboardViewer(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  HWND next = Win(s_clip.viewer) ? s_clip.viewer : 0;
  s_clip.viewer = hwnd;
  Send(w, WM_DRAWCLIPBOARD, 0, 0);
  return next;
}

HWND GetClipboardViewer(void) {
  return Win(s_clip.viewer) ? s_clip.viewer : 0;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  Window* first = Win(s_clip.viewer);
  if (!first) return FALSE;
  if (s_clip.viewer == remove) {
    s_clip.viewer = next;
    return TRUE;
  }
  // Each viewer passes the news on to the next one it knows.
  return Send(first, WM_CHANGECBCHAIN, remove, MAKELPARAM(next, 0)) != 0 ? TRUE : TRUE;
}

WINAPI_END
