// The graphics import-filter interface of a page-layout host: whether a file is a drawing,
// the drawing of its page into the host's device context or into a metafile, the filter's
// version and about box. One filter call runs at a time, for the whole library.
#include <cstring>
#include <string>

#include "renderlib/include/trellic.h"
#include "stream/drawingstream.h"
#include "win/kernel.h"
#include "win/metafile.h"
#include "win/user.h"

namespace {

int16_t g_busy = 0;

// The path of the host's record; empty for none, or for one without its NUL in the record.
std::string PathOf(const FilterFileSpec* spec) {
  if (!spec) return {};
  const void* end = std::memchr(spec->path, '\0', sizeof spec->path);
  return end ? std::string(spec->path) : std::string();
}

// The form and the version chunk of the drawing format, and nothing beyond them.
bool HasDrawingHeader(const std::string& path) {
  stream::CDrawingStream stream(0, 0, nullptr, 0, 0);
  if (!stream.AllocBuffers() || !stream.OpenForRead(path.c_str())) return false;
  stream.Close(0, nullptr);
  return true;
}

// The busy flag for one call.
class CFilterCall {
 public:
  CFilterCall() : m_entered(g_busy == 0) { g_busy = 1; }
  ~CFilterCall() {
    if (m_entered) g_busy = 0;
  }
  CFilterCall(const CFilterCall&) = delete;
  CFilterCall& operator=(const CFilterCall&) = delete;
  bool Entered() const { return m_entered; }

 private:
  bool m_entered;
};

// Page 1 of the drawing drawn into the host's context: its window, clipped to its clip box.
bool DrawIntoHostContext(HDRAWING drawing, HDC hdc) {
  const DWORD extent = GetWindowExt(hdc);
  const DWORD origin = GetWindowOrg(hdc);
  const int16_t width = int16_t(LOWORD(extent)), height = int16_t(HIWORD(extent));
  if (width == 0 || height == 0) return false;
  RECT clip{};
  GetClipBox(hdc, &clip);
  POINT corners[2] = {{int16_t(LOWORD(origin)), int16_t(HIWORD(origin))}, {width, height}};
  POINT clipCorners[2] = {{clip.left, clip.top}, {clip.right, clip.bottom}};
  LPtoDP(hdc, corners, 2);
  LPtoDP(hdc, clipCorners, 2);
  RECT dest{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  RECT deviceClip{clipCorners[0].x, clipCorners[0].y, clipCorners[1].x, clipCorners[1].y};
  return DRAWPAGE(drawing, hdc, &dest, &deviceClip, 3) != 0;
}

// Page 1 recorded into a metafile on the file, or in memory with its bits handed to picture.
bool RecordMetafile(HDRAWING drawing, LPCSTR name, FilterPicture* picture) {
  if (!picture) return false;
  HDC dc = CreateMetaFile(name);
  if (!dc) return false;
  RECT size{};
  WORD perInch = 0;
  bool drawn = GETSYMBOLUNION(drawing, dc, &size, &perInch) != 0;
  if (drawn) drawn = DRAWPAGE(drawing, dc, &size, nullptr, 3) != 0;
  picture->left = int16_t(size.left);
  picture->top = int16_t(size.top);
  picture->right = int16_t(size.right);
  picture->bottom = int16_t(size.bottom);
  picture->unitsPerInch = perInch;
  picture->flags = BYTE(picture->flags & ~0x06);
  const HMETAFILE metafile = CloseMetaFile(dc);
  if (!metafile) return false;
  if (name) {
    DeleteMetaFile(metafile);
  } else if (drawn) {
    picture->metafileBits = uint16_t(uintptr_t(GetMetaFileBits(metafile)));
  } else {
    DeleteMetaFile(metafile);
  }
  return drawn;
}

}  // namespace

int16_t ISTHISMYFILE(const FilterFileSpec* spec) {
  const CFilterCall call;
  if (!call.Entered()) return FILTERERR_BUSY;
  const std::string path = PathOf(spec);
  return !path.empty() && HasDrawingHeader(path) ? 0 : FILTERERR_NOT_MY_FILE;
}

int16_t OUTPUTGR(HDC hdc, WORD, const FilterFileSpec* spec, LPCSTR metafileName,
                 FilterPicture* picture, LPVOID) {
  const HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
  int16_t result = FILTERERR_OUTPUT_FAILED;
  {
    const CFilterCall call;
    if (!call.Entered()) {
      result = FILTERERR_BUSY;
    } else {
      const std::string path = PathOf(spec);
      const HDRAWING drawing = path.empty() ? 0 : LOADDRAWING(path.c_str());
      if (drawing) {
        const bool drawn = hdc ? DrawIntoHostContext(drawing, hdc)
                               : RecordMetafile(drawing, metafileName, picture);
        if (drawn) result = 0;
        FREEDRAWING(drawing);
      }
    }
  }
  SetCursor(before);
  return result;
}

WORD GETFILTERVERSION(DWORD, WORD* a, WORD* b, WORD* c) {
  if (a) *a = 0;
  if (b) *b = 2;
  if (c) *c = 2;
  return 0x0100;
}

int16_t GETFILTERPREF(WORD, HWND parent, LPVOID) {
  MessageBox(parent, "Reads drawings of Inkstra (IK4 and DRW) for placing in a page layout.",
             "IK4/DRW Import Filter", MB_OK);
  return 0;
}
