/*
 * Loads a metafile from a path into a picture source and makes symbols and drawings from it. The
 * constructor tests for the placeable key: such a file is read by hand, its box from the header
 * and its bits into a global block, while any other path goes to GetMetaFile. Both ways end in
 * m_source, which the other methods use and the destructor frees.
 */
#include "catalog/metafileloader.h"

#include "document/symbol.h"
#include "foundation/byteorder.h"
#include "win/metafile.h"
#include "win/windows.h"

namespace catalog {

namespace {

constexpr UINT kOpenStyle = OF_READ | OF_SHARE_DENY_WRITE;

}  // namespace

int16_t IsPlaceableMetafile(const char* path) {
  OFSTRUCT of{};
  const HFILE file = OpenFile(path, &of, kOpenStyle);
  if (file == HFILE_ERROR) return 0;
  uint8_t header[kPlaceableHeaderSize];
  // A failed or short read gives a count other than 22, so the key is compared only on a full
  // header.
  const UINT got = _lread(file, header, sizeof header);
  _lclose(file);
  return got == sizeof header && foundation::Le16(header) == 0xCDD7 &&
                 foundation::Le16(header + 2) == 0x9AC6
             ? 1
             : 0;
}

void ReadPlaceableMetafile(const char* path, CMetafileLoader& loader) {
  OFSTRUCT of{};
  const HFILE file = OpenFile(path, &of, kOpenStyle);
  if (file == HFILE_ERROR) return;
  const LONG length = _llseek(file, 0, 2);
  uint8_t header[kPlaceableHeaderSize];
  if (length < LONG(kPlaceableHeaderSize) || _llseek(file, 0, 0) != 0 ||
      _lread(file, header, sizeof header) != sizeof header) {
    _lclose(file);
    return;
  }
  ole::PictureSource& source = loader.m_source;
  source.left = int16_t(foundation::Le16(header + 6));
  source.top = int16_t(foundation::Le16(header + 8));
  source.right = int16_t(foundation::Le16(header + 10));
  source.bottom = int16_t(foundation::Le16(header + 12));
  const DWORD size = DWORD(length) - kPlaceableHeaderSize;
  HGLOBAL block = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : 0;
  if (!block) {
    _lclose(file);
    return;
  }
  bool read = false;
  if (void* bits = GlobalLock(block)) {
    DWORD done = 0;
    read = true;
    while (read && done < size) {
      // Reads go in pieces of at most 32768 bytes: 70000 bytes take 32768, 32768 and 4464.
      const UINT chunk = UINT(std::min<DWORD>(size - done, 0x8000));
      read = _lread(file, static_cast<uint8_t*>(bits) + done, chunk) == chunk;
      done += chunk;
    }
    GlobalUnlock(block);
  }
  _lclose(file);
  // The metafile takes the block; bits that are no metafile leave none.
  source.metafile = read ? SetMetaFileBits(block) : 0;
  if (!source.metafile) GlobalFree(block);
}

CMetafileLoader::CMetafileLoader(const char* path) {
  m_source.left = m_source.top = 0;
  // Right and bottom of -1 against 0 mark the box as empty until a header supplies one.
  m_source.right = m_source.bottom = -1;
  if (IsPlaceableMetafile(path))
    ReadPlaceableMetafile(path, *this);
  else
    m_source.metafile = GetMetaFile(path);
}

CMetafileLoader::~CMetafileLoader() {
  // The symbol made from the metafile is let go before the metafile is deleted.
  m_source.symbol = {};
  if (m_source.metafile) DeleteMetaFile(m_source.metafile);
}

const document::CSymbol* CMetafileLoader::MakeSymbol(const char*, int16_t) {
  return ole::MakeSourceSymbol(m_source);
}

int16_t CMetafileLoader::DrawFitted(graphics::CRenderContext& ctx,
                                    const geometry::BoundsL& target) {
  return ole::DrawSourceFitted(m_source, ctx, target);
}

}  // namespace catalog
