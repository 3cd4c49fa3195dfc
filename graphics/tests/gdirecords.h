// What the GDI device tests read back: the records of a metafile (each GDI call the device
// made on a metafile DC), and a GDI device bound to a metafile DC with the technology of
// another kind of device, so that the calls it makes for that kind can be seen.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/sharedobject.h"
#include "graphics/gdidevice.h"
#include "win/kernel.h"
#include "win/metafile.h"

namespace graphics::test {

struct MetaRecord {
  uint16_t function = 0;
  std::vector<uint16_t> words;  // the parameters as stored
};

// The bytes of a metafile (the handle stays valid).
inline std::vector<uint8_t> MetafileBytes(HMETAFILE mf) {
  std::vector<uint8_t> bytes;
  HMETAFILE copy = CopyMetaFile(mf, nullptr);
  HGLOBAL bits = copy ? GetMetaFileBits(copy) : 0;
  if (!bits) return bytes;
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(bits));
  bytes.assign(p, p + GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  return bytes;
}

// The records after the header, without the end record.
inline std::vector<MetaRecord> RecordsOf(const std::vector<uint8_t>& bytes) {
  std::vector<MetaRecord> out;
  auto word = [&](size_t at) { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); };
  size_t at = 18;
  while (at + 6 <= bytes.size()) {
    const uint32_t size = word(at) | (uint32_t(word(at + 2)) << 16);
    MetaRecord r;
    r.function = word(at + 4);
    if (r.function == 0 || size < 3 || at + size_t(size) * 2 > bytes.size()) break;
    for (uint32_t i = 3; i < size; ++i) r.words.push_back(word(at + i * 2));
    out.push_back(r);
    at += size_t(size) * 2;
  }
  return out;
}

inline std::vector<MetaRecord> RecordsOf(HMETAFILE mf) {
  return RecordsOf(MetafileBytes(mf));
}

inline size_t CountRecords(const std::vector<MetaRecord>& records, uint16_t function) {
  size_t n = 0;
  for (const MetaRecord& r : records) n += r.function == function;
  return n;
}

// A GDI device on a memory metafile DC that answers as a device of the given technology.
class RecordedDevice {
 public:
  explicit RecordedDevice(int16_t technology = DT_METAFILE) {
    m_dc = CreateMetaFile(nullptr);
    m_device.Set(foundation::TryNewShared<CGdiDevice>(m_dc));
    device().m_caps.technology = technology;
  }
  ~RecordedDevice() { Finish(); }
  CGdiDevice& device() { return static_cast<CGdiDevice&>(*m_device.Get()); }
  HDC dc() const { return m_dc; }
  // Ends the recording: the records of the calls made.
  std::vector<MetaRecord> Finish() {
    if (!m_dc) return m_records;
    m_device.Release();
    HMETAFILE mf = CloseMetaFile(m_dc);
    m_dc = 0;
    m_records = RecordsOf(mf);
    DeleteMetaFile(mf);
    return m_records;
  }

 private:
  HDC m_dc = 0;
  foundation::CountedRef<COutputDevice> m_device;
  std::vector<MetaRecord> m_records;
};

}  // namespace graphics::test
