// RIFF files from outside (sounds, videos, the drawing stream's chunks) over a
// memory file: every chunk descended into and ascended from, as a reader walks
// them, and searched for by type; each chunk found lies inside its parent and
// the file. What was read is written again as chunks of a growing memory file,
// which reads back as the same tree.
//
// Input: a flag byte (bit 0 the search comes first), the form type, list type
// and chunk id searched for (four bytes each), then the file.
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "win/kernel.h"
#include "win/mmsystem.h"

namespace {

constexpr int kMaxDepth = 8;
constexpr size_t kMaxChunks = 2000;
constexpr LONG kMaxData = 1 << 16;

// One chunk as a walk saw it.
struct Seen {
  int depth;
  FOURCC id, type;
  std::string data;  // a leaf's bytes, as far as they were read
  bool operator==(const Seen&) const = default;
};

// Walks the chunks inside parent (or the file), copying each into out when
// given.
void Walk(HMMIO h, const MMCKINFO* parent, LONG fileSize, int depth, std::vector<Seen>& seen,
          HMMIO out) {
  for (;;) {
    if (seen.size() >= kMaxChunks) return;
    MMCKINFO ck{};
    if (mmioDescend(h, &ck, parent, 0) != 0) return;
    uint64_t end = uint64_t(ck.dwDataOffset) + ck.cksize;
    FUZZ_CHECK(end <= uint64_t(fileSize));
    if (parent)
      FUZZ_CHECK(ck.dwDataOffset >= parent->dwDataOffset &&
                 end <= uint64_t(parent->dwDataOffset) + parent->cksize);
    bool list = ck.ckid == FOURCC_RIFF || ck.ckid == FOURCC_LIST;
    Seen s{depth, ck.ckid, list ? ck.fccType : 0, {}};
    MMCKINFO copy{};
    copy.ckid = ck.ckid;
    copy.fccType = ck.fccType;
    if (out)
      mmioCreateChunk(out, &copy,
                      ck.ckid == FOURCC_RIFF   ? MMIO_CREATERIFF
                      : ck.ckid == FOURCC_LIST ? MMIO_CREATELIST
                                               : 0);
    if (list && depth < kMaxDepth) {
      seen.push_back(s);
      Walk(h, &ck, fileSize, depth + 1, seen, out);
    } else {
      LONG want = LONG(std::min<DWORD>(ck.cksize - (list ? 4 : 0), kMaxData));
      s.data.resize(size_t(std::max<LONG>(want, 0)));
      LONG got = mmioRead(h, s.data.data(), want);
      FUZZ_CHECK(got <= want);
      s.data.resize(size_t(std::max<LONG>(got, 0)));
      if (list) s.data.clear();
      if (out && !s.data.empty()) mmioWrite(out, s.data.data(), LONG(s.data.size()));
      seen.push_back(s);
    }
    if (out) mmioAscend(out, &copy, 0);
    if (mmioAscend(h, &ck, 0) != 0) return;
  }
}

HMMIO OpenMemory(char* bytes, LONG size, DWORD flags, DWORD growth = 0) {
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = bytes;
  info.cchBuffer = size;
  info.adwInfo[0] = growth;
  return mmioOpen(nullptr, &info, flags);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // A form of two chunks, one odd-sized, and a list of one.
  fuzzkit::Writer form;
  form.U32(FOURCC_RIFF).U32(4 + 8 + 5 + 1 + 8 + 4 + 8 + 2).U32(mmioFOURCC('I', 'N', 'K', 'S'));
  form.U32(mmioFOURCC('h', 'e', 'a', 'd')).U32(5).Bytes("abcde").U8(0);
  form.U32(FOURCC_LIST).U32(4 + 8 + 2).U32(mmioFOURCC('l', 'i', 's', 't'));
  form.U32(mmioFOURCC('i', 't', 'e', 'm')).U32(2).Bytes("xy");
  fuzzkit::Writer search;
  search.U8(1).U32(mmioFOURCC('I', 'N', 'K', 'S')).U32(mmioFOURCC('l', 'i', 's', 't'));
  search.U32(mmioFOURCC('i', 't', 'e', 'm'));
  seeds.push_back({"form", search.Str() + form.Str()});
  fuzzkit::Writer wave;
  wave.U8(0).U32(mmioFOURCC('W', 'A', 'V', 'E')).U32(0).U32(mmioFOURCC('d', 'a', 't', 'a'));
  wave.U32(FOURCC_RIFF).U32(4 + 8 + 16 + 8 + 4).U32(mmioFOURCC('W', 'A', 'V', 'E'));
  wave.U32(mmioFOURCC('f', 'm', 't', ' ')).U32(16).U16(1).U16(1).U32(11025).U32(11025);
  wave.U16(1).U16(8).U32(mmioFOURCC('d', 'a', 't', 'a')).U32(4).U32(0x80808080);
  seeds.push_back({"wave", wave.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  uint8_t flags = in.U8();
  FOURCC form = in.U32(), list = in.U32(), chunk = in.U32();
  std::string_view file = in.Rest();
  if (file.empty()) return 0;
  std::vector<char> bytes(file.begin(), file.end());
  HMMIO h = OpenMemory(bytes.data(), LONG(bytes.size()), MMIO_READ);
  if (!h) return 0;

  if (flags & 1) {
    MMCKINFO riff{}, lst{}, ck{};
    riff.fccType = form;
    if (mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) == 0) {
      lst.fccType = list;
      if (mmioDescend(h, &lst, &riff, MMIO_FINDLIST) == 0) {
        ck.ckid = chunk;
        if (mmioDescend(h, &ck, &lst, MMIO_FINDCHUNK) == 0) mmioAscend(h, &ck, 0);
        mmioAscend(h, &lst, 0);
      }
      mmioAscend(h, &riff, 0);
    }
    mmioSeek(h, 0, SEEK_SET);
  }

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  char* start = static_cast<char*>(GlobalLock(block));
  HMMIO out = OpenMemory(start, 16, MMIO_CREATE | MMIO_READWRITE, 256);
  std::vector<Seen> seen;
  Walk(h, nullptr, LONG(bytes.size()), 0, seen, out);
  mmioClose(h, 0);

  MMIOINFO now{};
  mmioGetInfo(out, &now, 0);
  LONG written = LONG(now.pchNext - now.pchBuffer);
  mmioClose(out, 0);
  if (seen.size() < kMaxChunks) {
    HMMIO back = OpenMemory(now.pchBuffer, written, MMIO_READ);
    std::vector<Seen> again;
    if (back) {
      Walk(back, nullptr, written, 0, again, 0);
      mmioClose(back, 0);
    }
    FUZZ_CHECK(again == seen);
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return 0;
}
