// Archives over temporary files: a store body's bytes, and a load body run over given bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/archive.h"
#include "win/kernel.h"

namespace showmedia_test {

// The file exists, empty, when this returns.
inline std::string NewTempPath() {
  char path[144] = {};
  EXPECT_NE(GetTempFileName(0, "arc", 0, path), 0);
  return path;
}

// A file that can't be opened gives the same empty vector as an empty file; the split test relies
// on this to find the end of its pieces.
inline std::vector<uint8_t> ReadAllBytes(const std::string& path) {
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_READ);
  std::vector<uint8_t> bytes;
  if (file == HFILE_ERROR) return bytes;
  uint8_t chunk[4096];
  // _lread returns 0 at the end and HFILE_ERROR on failure; both stop the loop, keeping the bytes
  // read so far.
  for (UINT n; (n = _lread(file, chunk, sizeof chunk)) != 0 && n != UINT(HFILE_ERROR);)
    bytes.insert(bytes.end(), chunk, chunk + n);
  _lclose(file);
  return bytes;
}

// A failed assertion leaves only this helper, and the calling test goes on.
inline void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  // OF_CREATE has already made or truncated the file, so empty input still leaves an empty file.
  if (!bytes.empty()) _lwrite(file, bytes.data(), UINT(bytes.size()));
  _lclose(file);
}

inline std::vector<uint8_t> StoreBytes(const std::function<void(CArchive&)>& body) {
  const std::string path = NewTempPath();
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  EXPECT_NE(file, HFILE_ERROR);
  {
    CArchive archive(file, CArchive::store);
    body(archive);
    // Closing flushes the archive's buffer, which has to happen while the handle is still open.
    archive.Close();
  }
  _lclose(file);
  auto bytes = ReadAllBytes(path);
  OpenFile(path.c_str(), &of, OF_DELETE);
  return bytes;
}

inline void LoadBytes(const std::vector<uint8_t>& bytes,
                      const std::function<void(CArchive&)>& body) {
  const std::string path = NewTempPath();
  WriteAllBytes(path, bytes);
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_READ);
  EXPECT_NE(file, HFILE_ERROR);
  {
    CArchive archive(file, CArchive::load);
    // The inner scope destroys the archive before its handle is closed.
    body(archive);
  }
  _lclose(file);
  OpenFile(path.c_str(), &of, OF_DELETE);
}

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

inline void Append(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace showmedia_test
