/*
 * Records GDI drawing into a Windows metafile, either kept as a handle for the caller or turned
 * into a placeable file on disk. Both init methods tear down the previous recording, set the frame
 * and resolution and then open the metafile device, which reads the frame for its window. Closing
 * ends the recording and, when an output name is set, copies the temporary metafile behind a
 * 22-byte header. Teardown closes an open recording, so destroying the context also writes a
 * pending output file.
 */
#include "graphics/metafilecontext.h"

#include <cstring>
#include <vector>

#include "foundation/byteorder.h"
#include "graphics/dcstate.h"
#include "graphics/gdidevice.h"
#include "win/kernel.h"

namespace graphics {

using geometry::BoundsL;

// The right and bottom edges are inclusive in the frame and exclusive in the header: a frame of 0,
// 0, 99, 49 stores 100 and 50. Coordinates are cut to 16 bits.
void BuildPlaceableHeader(const BoundsL& frame, uint16_t resolution, uint8_t out[22]) {
  const uint16_t words[10] = {uint16_t(kPlaceableKey & 0xFFFF),
                              uint16_t(kPlaceableKey >> 16),
                              0,
                              uint16_t(frame.left),
                              uint16_t(frame.top),
                              uint16_t(frame.right + 1),
                              uint16_t(frame.bottom + 1),
                              resolution,
                              0,
                              0};
  // XOR of the ten words before it. For that frame at resolution 96, the frame and resolution
  // words contribute 100 ^ 50 ^ 96 = 54.
  uint16_t checksum = 0;
  for (int i = 0; i < 10; ++i) {
    checksum ^= words[i];
    foundation::PutLe16(out + 2 * i, words[i]);
  }
  foundation::PutLe16(out + 20, checksum);
}

CMetafileContext::~CMetafileContext() {
  Teardown();
}

void CMetafileContext::Teardown() {
  // Must come before the names are cleared, since closing needs both to write the output and
  // delete the temporary file.
  if (m_open) CloseMetafileOutput();
  if (m_metafile) DeleteMetaFile(m_metafile);
  m_metafile = 0;
  m_outputName.clear();
  m_tempName.clear();
}

bool CMetafileContext::InitForMetafile(const char* fileName) {
  Teardown();
  Reinit(DEVTYPE_GDI);
  m_frame = {0, 0, 0, 0};
  m_resolution = 0;
  return OpenMetafileDevice(fileName) != 0;
}

bool CMetafileContext::InitForMetafileFile(const char* outputName, uint16_t resolution,
                                           const BoundsL& frame) {
  Teardown();
  Reinit(DEVTYPE_GDI);
  m_resolution = resolution;
  m_frame = frame;
  // A zero resolution would also divide by zero in the size computation below.
  if (!outputName || !*outputName || resolution == 0) return false;
  m_outputName = outputName;
  char temp[144] = {};
  if (!GetTempFileName(0, "wmf", 0, temp)) return false;
  m_tempName = temp;
  // GetTempFileName has already created the file on disk, so a failed open has to delete it.
  if (!OpenMetafileDevice(m_tempName.c_str())) {
    OFSTRUCT of{};
    OpenFile(m_tempName.c_str(), &of, OF_DELETE);
    m_tempName.clear();
    return false;
  }
  // The device's page is the frame at the resolution.
  DeviceCapsBlock& caps = Device()->m_caps;
  caps.horzRes = int16_t(frame.right - frame.left);
  caps.vertRes = int16_t(frame.bottom - frame.top);
  caps.logPixelsX = caps.logPixelsY = int16_t(resolution);
  // Millimetres, truncated: 960 units at 96 per inch give 254.
  caps.horzSize = int16_t(25.4 * caps.horzRes / resolution);
  caps.vertSize = int16_t(25.4 * caps.vertRes / resolution);
  caps.aspectX = caps.aspectY = 1;
  return true;
}

int16_t CMetafileContext::OpenMetafileDevice(const char* fileName) {
  if (m_open) return 0;
  HDC dc = CreateMetaFile(fileName);
  if (!dc) return 0;
  if (!AttachGdiDevice(dc)) {
    // Closing turns the DC into a metafile handle, which must then be deleted too.
    DeleteMetaFile(CloseMetaFile(dc));
    return 0;
  }
  Escape(dc, MFCOMMENT, int(sizeof kMetafileCreatorComment), kMetafileCreatorComment, nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, int16_t(m_frame.left), int16_t(m_frame.top), nullptr);
  SetWindowExtEx(dc, int16_t(m_frame.right - m_frame.left + 1),
                 int16_t(m_frame.bottom - m_frame.top + 1), nullptr);
  m_open = 1;
  return 1;
}

int16_t CMetafileContext::CloseMetafileOutput() {
  if (!m_open) return 0;
  // Kept locally because m_hdc is cleared before the DC is closed.
  const HDC dc = m_hdc;
  if (auto* gdi = dynamic_cast<CGdiDevice*>(Device())) {
    // The metafile must hold no object of the engine's caches when it ends.
    if (CDCState* state = gdi->State()) state->ReleaseCachedObjects();
  }
  // The device lets go of the DC before the DC goes.
  ReleaseDevice();
  m_hdc = 0;
  m_open = 0;
  m_metafile = CloseMetaFile(dc);
  int16_t result = m_metafile ? 1 : 0;
  if (!m_outputName.empty()) {
    // The copy reads the temporary file, so it runs only after CloseMetaFile has completed it and
    // before it is deleted.
    if (m_metafile && !WritePlaceableFile()) result = 0;
    OFSTRUCT of{};
    if (!m_tempName.empty()) OpenFile(m_tempName.c_str(), &of, OF_DELETE);
    m_tempName.clear();
  }
  return result;
}

bool CMetafileContext::WritePlaceableFile() {
  uint8_t header[22];
  BuildPlaceableHeader(m_frame, m_resolution, header);
  const HFILE in = _lopen(m_tempName.c_str(), OF_SHARE_EXCLUSIVE | OF_READ);
  if (in == HFILE(-1)) return false;
  const HFILE out = _lcreat(m_outputName.c_str(), 0);
  bool ok = out != HFILE(-1);
  if (ok) ok = _lwrite(out, reinterpret_cast<LPCSTR>(header), sizeof header) == sizeof header;
  std::vector<char> buffer(2048);
  while (ok) {
    const UINT got = _lread(in, buffer.data(), UINT(buffer.size()));
    if (got == UINT(-1)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    ok = _lwrite(out, buffer.data(), got) == got;
  }
  _lclose(in);
  // A failed close counts as a failed write.
  if (out != HFILE(-1) && _lclose(out) != 0) ok = false;
  if (!ok && out != HFILE(-1)) {
    // A partial file is no placeable metafile.
    OFSTRUCT of{};
    OpenFile(m_outputName.c_str(), &of, OF_DELETE);
  }
  return ok;
}

// Ends a running recording first. The caller then owns the handle, and zeroing the member keeps
// Teardown from deleting it; a second call returns 0.
HMETAFILE CMetafileContext::DetachMetafile() {
  if (m_open) CloseMetafileOutput();
  const HMETAFILE h = m_metafile;
  m_metafile = 0;
  return h;
}

}  // namespace graphics
