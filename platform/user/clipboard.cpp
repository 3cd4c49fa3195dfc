// The clipboard of the process: formats in the order they were set, delayed
// rendering through the owner, CF_TEXT and CF_OEMTEXT made from each other,
// registered formats, and the viewer chain. When the display has a host
// clipboard, CF_TEXT goes there and comes from there.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/hostimages.h"
#include "platform/user/internal.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/metafile.h"

namespace platform::user {
namespace {

struct Entry {
  UINT format;
  HANDLE data;       // 0 while the owner has not rendered it
  bool synthesized;  // made by the clipboard from another format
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

// The host's text and picture, when the display has a clipboard of its own that changed.
// The picture waits as a delayed CF_DIB until a reader asks for it.
void PullHostText() {
  if (!s_clip.entries.empty() && !s_clip.fromHost) return;
  std::vector<std::string> targets;
  const bool listed = platform::Display().ReadClipboardTargets(targets);
  const bool image = listed && !HostImageTarget(targets).empty();
  // An owner that lists its targets is asked for text only when it has some.
  bool offersText = !listed;
  for (const std::string& t : targets) offersText = offersText || t == "UTF8_STRING" || t == "STRING";
  std::string utf8;
  const bool haveText = offersText && platform::Display().ReadClipboardText(utf8);
  if (!haveText && !image) return;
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
    if (!h) return;
    char* q = static_cast<char*>(GlobalLock(h));
    memcpy(q, text.c_str(), text.size() + 1);
    GlobalUnlock(h);
  }
  FreeAll();
  if (h) s_clip.entries.push_back(Entry{CF_TEXT, h, false});
  if (image) s_clip.entries.push_back(Entry{CF_DIB, 0, false});
  s_clip.owner = 0;
  s_clip.fromHost = true;
}

// The host's picture as a packed DIB, decoded with every check; 0 when it does not hold.
HGLOBAL PullHostImage() {
  std::vector<std::string> targets;
  if (!platform::Display().ReadClipboardTargets(targets)) return 0;
  const std::string target = HostImageTarget(targets);
  std::string bytes, dib;
  if (target.empty() ||
      !platform::Display().ReadClipboardTarget(target, kHostImageBytes, bytes))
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

// What a program of the host asked for, made from the clipboard's formats. Private formats
// never leave: only text, pictures and bitmaps do.
bool RenderForHost(const std::string& target, std::string& bytes) {
  CHostRead open;
  if (target == "UTF8_STRING" || target == "STRING") {
    std::string block;
    if (!BlockBytes(GetClipboardData(CF_TEXT), block)) return false;
    std::string text;
    for (char c : block) {
      if (!c) break;
      if (c != '\r') text.push_back(c);
    }
    if (target == "UTF8_STRING") {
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
    return read && platform::MetafileBitsToPlaceable(
                       reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), picture.xExt,
                       picture.yExt, bytes);
  }
  return false;
}

// Another program of the host took the clipboard: the program's is emptied as another owner
// empties it, and its viewer hears of the change.
void HostTookClipboard() {
  if (s_clip.open || s_clip.fromHost) return;
  if (Window* o = Win(s_clip.owner)) Send(o, WM_DESTROYCLIPBOARD, 0, 0);
  FreeAll();
  s_clip.owner = 0;
  s_clip.fromHost = true;
  if (Window* v = Win(s_clip.viewer)) Send(v, WM_DRAWCLIPBOARD, 0, 0);
}

// The host hears of the formats it can have, each made when asked.
void PushHostOffer() {
  std::vector<std::string> targets;
  if (Find(CF_TEXT) || Find(CF_OEMTEXT)) targets.insert(targets.end(), {"UTF8_STRING", "STRING"});
  if (Find(CF_DIB) || Find(CF_BITMAP)) targets.insert(targets.end(), {"image/png", "image/bmp"});
  if (Find(CF_METAFILEPICT)) targets.push_back("image/x-wmf");
  if (targets.empty()) return;
  platform::SetHostClipboardTakenHandler(&HostTookClipboard);
  platform::Display().OfferClipboard(targets, &RenderForHost);
}

}  // namespace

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
  PullHostText();
  return TRUE;
}

BOOL CloseClipboard(void) {
  if (!s_clip.open) return FALSE;
  s_clip.open = false;
  s_clip.openWindow = 0;
  if (s_clip.changed) {
    s_clip.changed = false;
    if (!s_clip.fromHost) PushHostOffer();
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
  if (!rendering) s_clip.changed = true;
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
  PullHostText();
  if (Find(format)) return TRUE;
  if (format == CF_TEXT) return Find(CF_OEMTEXT) != nullptr;
  if (format == CF_OEMTEXT) return Find(CF_TEXT) != nullptr;
  return FALSE;
}

int CountClipboardFormats(void) {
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
