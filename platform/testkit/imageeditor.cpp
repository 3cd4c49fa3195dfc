// The stand-in image editor.
#include "platform/testkit/imageeditor.h"

#include <algorithm>
#include <cstring>

#include "win/gdi.h"
#include "win/user.h"

namespace testkit {

CImageEditorStandIn::CImageEditorStandIn(const char* className) : m_class(className) {
  platform::RegisterOleBrokerClass(m_class.c_str(), this);
}

// The broker was given a pointer to this object, so it is replaced by null before the object goes
// away.
CImageEditorStandIn::~CImageEditorStandIn() {
  platform::RegisterOleBrokerClass(m_class.c_str(), nullptr);
}

OLESTATUS CImageEditorStandIn::CreateNew(LPOLEOBJECT object) {
  calls.push_back("new");
  objects.push_back(object);
  return OLE_OK;
}

OLESTATUS CImageEditorStandIn::DoVerb(LPOLEOBJECT, UINT verb) {
  calls.push_back("verb " + std::to_string(verb));
  return OLE_OK;
}

OLESTATUS CImageEditorStandIn::DataSet(LPOLEOBJECT, OLECLIPFORMAT format) {
  calls.push_back("data " + std::to_string(format));
  return OLE_OK;
}

bool CImageEditorStandIn::InvertAndSave(LPOLEOBJECT object) {
  const OLECLIPFORMAT native = OLECLIPFORMAT(RegisterClipboardFormat("Native"));
  OLECLIPFORMAT format = CF_DIB;
  std::vector<uint8_t> bytes = platform::GetOleObjectData(object, CF_DIB);
  size_t at = 0;
  if (bytes.empty()) {
    format = native;
    bytes = platform::GetOleObjectNative(object);
    at = 14;  // a bitmap file: its header first
  }
  // Also covers an object with no data in either form, since an empty vector is shorter than any
  // header.
  if (bytes.size() < at + sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes.data() + at, sizeof header);
  if (header.biSize < sizeof header || header.biBitCount == 0) return false;
  size_t colors = header.biClrUsed;
  // A zero biClrUsed means a full table at these depths: 4 bits give 16 colours, 8 bits give 256.
  if (!colors && header.biBitCount <= 8) colors = size_t(1) << header.biBitCount;
  // A DIB with a 40 byte header and 256 colours has its pixels at 0 + 40 + 1024 = 1064; a 24 bit
  // bitmap file without a table has them at 14 + 40 = 54.
  const size_t bits = at + header.biSize + colors * 4;
  if (bits > bytes.size()) return false;
  if (colors) {
    // An indexed image keeps its indices and takes the inverse of each colour of its table.
    for (size_t i = 0; i < colors; ++i)
      for (size_t c = 0; c < 3; ++c) bytes[at + header.biSize + i * 4 + c] ^= 0xFF;
  } else {
    // Runs to the end of the data, so the padding of the rows is inverted along with the pixels.
    for (size_t i = bits; i < bytes.size(); ++i) bytes[i] ^= 0xFF;
  }
  if (format == CF_DIB)
    platform::SetOleObjectData(object, CF_DIB, bytes.data(), bytes.size());
  else
    platform::SetOleObjectNative(object, bytes.data(), bytes.size());
  // Sent after the new data is stored, so a client that fetches it on this notice gets the
  // inverted image.
  platform::NotifyOleClient(object, OLE_SAVED);
  return true;
}

void CImageEditorStandIn::Close(LPOLEOBJECT object) {
  // Removes each entry for the object, and does nothing if it was never recorded.
  objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
  platform::NotifyOleClient(object, OLE_CLOSED);
}

}  // namespace testkit
