/*
 * Drives the mmio calls over disk files and memory files and compares the outcome with bytes built
 * by hand. ExpectedForm is the reference: WriteForm must produce it through chunk calls,
 * ReadFormBack must find its way through it, and the damage tests start from copies of it. Handles
 * go from mmioOpen through the helper to mmioClose, and a disk file is compared only after its
 * handle is closed. A memory file works on a buffer the test owns, so that buffer has to outlive
 * the handle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

const FOURCC kTest = mmioFOURCC('T', 'E', 'S', 'T');
const FOURCC kInfo = mmioFOURCC('i', 'n', 'f', 'o');
const FOURCC kOdd1 = mmioFOURCC('o', 'd', 'd', '1');
const FOURCC kOdd2 = mmioFOURCC('o', 'd', 'd', '2');

// Lowest byte first, as RIFF sizes are stored: 42 gives 2A 00 00 00.
std::string Le32(uint32_t v) {
  return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// RIFF "TEST" { LIST "info" { "odd1" 3 bytes }, "odd2" 5 bytes }, each odd chunk padded.
std::string ExpectedForm() {
  // The size field says 3 though 4 bytes follow: a pad byte is not counted in its own chunk, but
  // it is counted in every chunk around it. So odd1 takes 12 bytes and the list size is 4 + 12 =
  // 16.
  std::string odd1 = "odd1" + Le32(3) + "abc" + std::string(1, '\0');
  std::string list = "LIST" + Le32(4 + uint32_t(odd1.size())) + "info" + odd1;
  std::string odd2 = "odd2" + Le32(5) + "vwxyz" + std::string(1, '\0');
  // 4 for the type, 24 for the list and 14 for odd2 give a form size of 42 and 50 bytes in all.
  // The form starts at 0, the list at 12, odd1 at 24 and odd2 at 36; tests below rely on these
  // offsets.
  return "RIFF" + Le32(uint32_t(4 + list.size() + odd2.size())) + "TEST" + list + odd2;
}

// The ASSERT macros only leave this helper, not the test that called it, so a caller goes on after
// a failure here and reports it again in its own comparisons.
void WriteForm(HMMIO h) {
  MMCKINFO riff{}, list{}, chunk{};
  riff.fccType = kTest;
  riff.cksize = 0x12345678;  // provisional: corrected on ascending
  ASSERT_EQ(mmioCreateChunk(h, &riff, MMIO_CREATERIFF), 0u);
  list.fccType = kInfo;
  ASSERT_EQ(mmioCreateChunk(h, &list, MMIO_CREATELIST), 0u);
  chunk.ckid = kOdd1;
  ASSERT_EQ(mmioCreateChunk(h, &chunk, 0), 0u);
  ASSERT_EQ(mmioWrite(h, "abc", 3), 3);
  // Chunks are closed innermost first, since each ascend fixes the size from the current position.
  // Closing the list before odd1 would leave the pad byte out of the list's size.
  ASSERT_EQ(mmioAscend(h, &chunk, 0), 0u);
  EXPECT_EQ(chunk.cksize, 3u);
  ASSERT_EQ(mmioAscend(h, &list, 0), 0u);
  // Clears the size and offset left from odd1, so that odd2 does not start with them as its
  // provisional values.
  chunk = MMCKINFO{};
  chunk.ckid = kOdd2;
  ASSERT_EQ(mmioCreateChunk(h, &chunk, 0), 0u);
  ASSERT_EQ(mmioWrite(h, "vwxyz", 5), 5);
  ASSERT_EQ(mmioAscend(h, &chunk, 0), 0u);
  ASSERT_EQ(mmioAscend(h, &riff, 0), 0u);
  EXPECT_EQ(riff.cksize, ExpectedForm().size() - 8);
}

void ReadFormBack(HMMIO h) {
  MMCKINFO riff{}, list{}, chunk{};
  riff.fccType = kTest;
  ASSERT_EQ(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF), 0u);
  EXPECT_EQ(riff.cksize, ExpectedForm().size() - 8);
  // The data offset of a form points at its type, right after the 8 bytes of id and size.
  EXPECT_EQ(riff.dwDataOffset, 8u);
  list.fccType = kInfo;
  ASSERT_EQ(mmioDescend(h, &list, &riff, MMIO_FINDLIST), 0u);
  EXPECT_EQ(list.cksize, 16u);
  chunk.ckid = kOdd1;
  ASSERT_EQ(mmioDescend(h, &chunk, &list, MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(chunk.cksize, 3u);
  char buf[8] = {};
  EXPECT_EQ(mmioRead(h, buf, 3), 3);
  EXPECT_STREQ(buf, "abc");
  ASSERT_EQ(mmioAscend(h, &chunk, 0), 0u);
  // The data of odd1 starts at 32 and is 3 long; ascending rounds up to 36, where the next chunk
  // header would be.
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), LONG(chunk.dwDataOffset + 4));  // past the pad byte
  // Nothing else in the list: 265, and the position is at the list's end.
  MMCKINFO missing{};
  missing.ckid = kOdd2;
  EXPECT_EQ(mmioDescend(h, &missing, &list, MMIO_FINDCHUNK), 265u);  // MMIOERR_CHUNKNOTFOUND
  // 20 + 16 = 36. The search stopped at the list's end although the wanted odd2 starts at that
  // very place, outside the parent.
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), LONG(list.dwDataOffset + list.cksize));
  ASSERT_EQ(mmioAscend(h, &list, 0), 0u);
  chunk = MMCKINFO{};
  chunk.ckid = kOdd2;
  ASSERT_EQ(mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(chunk.cksize, 5u);
  std::memset(buf, 0, sizeof buf);
  EXPECT_EQ(mmioRead(h, buf, 5), 5);
  EXPECT_STREQ(buf, "vwxyz");
  ASSERT_EQ(mmioAscend(h, &chunk, 0), 0u);
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), LONG(ExpectedForm().size()));
}

TEST(Mmio, RiffFormInAFileReadsBackWithSizesAndPadBytes) {
  char name[] = "C:\\TEMP\\FORM.RIF";
  MMIOINFO info{};
  HMMIO h = mmioOpen(name, &info, MMIO_ALLOCBUF | MMIO_CREATE | MMIO_WRITE);
  ASSERT_NE(h, 0) << info.wErrorRet;
  WriteForm(h);
  EXPECT_EQ(mmioFlush(h, 0), 0u);
  EXPECT_EQ(mmioClose(h, 0), 0u);
  // Read after closing, when nothing can be left in the handle's buffer.
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("TEMP/FORM.RIF")), ExpectedForm());

  h = mmioOpen(name, nullptr, MMIO_ALLOCBUF | MMIO_DENYWRITE | MMIO_READ);
  ASSERT_NE(h, 0);
  ReadFormBack(h);
  EXPECT_EQ(mmioWrite(h, "x", 1), -1);  // opened for reading
  EXPECT_EQ(mmioClose(h, 0), 0u);
}

TEST(Mmio, RiffFormInAGrowingMemoryFile) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 16);
  ASSERT_NE(block, 0);
  char* first = static_cast<char*>(GlobalLock(block));
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = first;
  // 16 bytes hold the form header and the list's id only, so the write has to grow the block
  // several times.
  info.cchBuffer = 16;
  info.adwInfo[0] = 16;  // growth step
  HMMIO h = mmioOpen(nullptr, &info, MMIO_CREATE | MMIO_READWRITE);
  ASSERT_NE(h, 0) << info.wErrorRet;
  WriteForm(h);
  EXPECT_EQ(mmioFlush(h, 0), 0u);
  MMIOINFO now{};
  // Taken before closing, because the handle is of no use afterwards. The pointers in it stay
  // good, as the block belongs to the test and is still locked.
  ASSERT_EQ(mmioGetInfo(h, &now, 0), 0u);
  EXPECT_EQ(mmioClose(h, 0), 0u);
  // The block grew in whole steps; the state shows where its buffer is now.
  const size_t formSize = ExpectedForm().size();
  // 50 bytes in steps of 16: (50 + 15) / 16 * 16 = 64.
  EXPECT_EQ(now.cchBuffer, LONG((formSize + 15) / 16 * 16));
  // Growing may move the memory, so the new address is traced back to its handle, which must still
  // be the one allocated above.
  EXPECT_EQ(LOWORD(GlobalHandle(now.pchBuffer)), block);
  EXPECT_EQ(GlobalSize(block), DWORD(now.cchBuffer));
  EXPECT_EQ(now.pchNext, now.pchBuffer + formSize);
  EXPECT_EQ(std::string(now.pchBuffer, formSize), ExpectedForm());
  EXPECT_EQ(GlobalUnlock(block), FALSE);  // the caller's one lock is all there is

  // Reading it back as the stream does: the block's size as the buffer, no growth.
  MMIOINFO rd{};
  rd.fccIOProc = FOURCC_MEM;
  rd.pchBuffer = static_cast<char*>(GlobalLock(block));
  rd.cchBuffer = LONG(GlobalSize(block));
  h = mmioOpen(nullptr, &rd, MMIO_READWRITE);
  ASSERT_NE(h, 0);
  ReadFormBack(h);
  // The end is that of the buffer, 64, not the 50 bytes of the form: a memory file keeps no
  // separate length.
  EXPECT_EQ(mmioSeek(h, 0, SEEK_END), rd.cchBuffer);
  EXPECT_EQ(mmioSeek(h, 1, SEEK_END), -1);
  EXPECT_EQ(mmioClose(h, 0), 0u);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), 0);
}

TEST(Mmio, MemoryFileGrowsPastItsFirstBlockOrRefusesWithoutAStep) {
  // A step of 4096 lets the file grow; a step of 0 fixes it at its first size.
  for (DWORD step : {4096u, 0u}) {
    SCOPED_TRACE(step);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 4096);
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = static_cast<char*>(GlobalLock(block));
    info.cchBuffer = 4096;
    info.adwInfo[0] = step;
    HMMIO h = mmioOpen(nullptr, &info, MMIO_CREATE | MMIO_READWRITE);
    ASSERT_NE(h, 0);
    std::string data(10000, '\0');
    // Neighbouring bytes differ and the pattern repeats only after 256, so a piece lost or copied
    // to a slightly wrong place shows up.
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
    LONG written = mmioWrite(h, data.data(), LONG(data.size()));
    MMIOINFO now{};
    ASSERT_EQ(mmioGetInfo(h, &now, 0), 0u);
    if (step) {
      EXPECT_EQ(written, 10000);
      // 10000 bytes need three steps of 4096, which is 12288.
      EXPECT_EQ(now.cchBuffer, 12288);
      EXPECT_EQ(LOWORD(GlobalHandle(now.pchBuffer)), block);
      EXPECT_EQ(GlobalSize(block), 12288u);
      EXPECT_EQ(std::string(now.pchBuffer, 10000), data);
      // Direct access at the end: advancing for writing grows by one more step.
      ASSERT_EQ(mmioSeek(h, 0, SEEK_END), 12288);
      ASSERT_EQ(mmioGetInfo(h, &now, 0), 0u);
      ASSERT_EQ(mmioAdvance(h, &now, MMIO_WRITE), 0u);
      EXPECT_EQ(now.cchBuffer, 12288 + 4096);
      // The position was at the old end, 12288, so the room for direct writing is exactly the step
      // just added.
      EXPECT_EQ(now.pchEndWrite - now.pchNext, 4096);
    } else {
      EXPECT_EQ(written, 4096);  // what fits
      EXPECT_EQ(now.cchBuffer, 4096);
      // The first write filled the buffer and reported a short count; with no room at all the next
      // one is an error instead.
      EXPECT_EQ(mmioWrite(h, "x", 1), -1);
      EXPECT_EQ(mmioAdvance(h, &now, MMIO_WRITE), UINT(MMIOERR_CANNOTEXPAND));
    }
    EXPECT_EQ(mmioClose(h, 0), 0u);
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

// The file reads the string's own bytes, not a copy. The string must outlive the handle and must
// not be resized meanwhile.
HMMIO OpenMemory(std::string& bytes) {
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = bytes.data();
  info.cchBuffer = LONG(bytes.size());
  return mmioOpen(nullptr, &info, MMIO_READ);
}

TEST(Mmio, NextChunkWalkAndMissingFormsGive265) {
  std::string bytes = ExpectedForm();
  HMMIO h = OpenMemory(bytes);
  ASSERT_NE(h, 0);
  MMCKINFO other{};
  other.fccType = mmioFOURCC('N', 'O', 'P', 'E');
  EXPECT_EQ(mmioDescend(h, &other, nullptr, MMIO_FINDRIFF), UINT(MMIOERR_CHUNKNOTFOUND));
  // A failed search has walked over the only form and stands at the end, so the next search has to
  // rewind first.
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), LONG(bytes.size()));
  ASSERT_EQ(mmioSeek(h, 0, SEEK_SET), 0);
  MMCKINFO riff{}, ck{};
  ASSERT_EQ(mmioDescend(h, &riff, nullptr, 0), 0u);
  EXPECT_EQ(riff.ckid, FOURCC_RIFF);
  EXPECT_EQ(riff.fccType, kTest);
  std::vector<FOURCC> seen;
  // After odd2 the position is 50, the end of the form (8 + 42), and the parent makes the descend
  // fail there. That ends the loop.
  while (mmioDescend(h, &ck, &riff, 0) == 0) {
    seen.push_back(ck.ckid);
    ASSERT_EQ(mmioAscend(h, &ck, 0), 0u);
  }
  // odd1 is absent because ascending from the list skips all that is inside it.
  EXPECT_EQ(seen, (std::vector<FOURCC>{FOURCC_LIST, kOdd2}));
  EXPECT_EQ(mmioClose(h, 0), 0u);
}

TEST(Mmio, SizesBeyondTheParentOrTheFileAreNotBelieved) {
  struct Case {
    const char* what;
    size_t sizeAt;  // offset of the size field to corrupt
    uint32_t size;
    FOURCC findType;  // descend into the form first when nonzero
  };
  // Offset 4 is the form's size and 16 the list's. The wrapping case is the subtle one: data
  // offset 8 plus 0xFFFFFFF8 is 0 in 32 bits, so an end computed without care would seem to lie
  // inside the file. A size of 2 cannot hold the 4 bytes of the form type.
  const Case cases[] = {
      {"form larger than the file", 4, 1000, 0},
      {"form size wraps", 4, 0xFFFFFFF8u, 0},
      {"list larger than its form", 16, 200, kTest},
      {"form too small for its type", 4, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = ExpectedForm();
    std::string patched = Le32(c.size);
    bytes.replace(c.sizeAt, 4, patched);
    HMMIO h = OpenMemory(bytes);
    ASSERT_NE(h, 0);
    MMCKINFO parent{}, ck{};
    // Null means the damaged chunk is the form itself, read at the top level. For the list case
    // the intact form is entered first and becomes the parent.
    const MMCKINFO* p = nullptr;
    if (c.findType) {
      parent.fccType = c.findType;
      ASSERT_EQ(mmioDescend(h, &parent, nullptr, MMIO_FINDRIFF), 0u);
      p = &parent;
    }
    EXPECT_EQ(mmioDescend(h, &ck, p, 0), 265u);
    EXPECT_EQ(mmioClose(h, 0), 0u);
  }
  // Ascending past the end of a memory file cannot seek.
  std::string bytes = ExpectedForm();
  HMMIO h = OpenMemory(bytes);
  MMCKINFO bogus{};
  // A chunk that was never descended into: its end would be 8 + 4000 = 4008 in a file of 50 bytes.
  bogus.dwDataOffset = 8;
  bogus.cksize = 4000;
  EXPECT_EQ(mmioAscend(h, &bogus, 0), 263u);  // MMIOERR_CANNOTSEEK
  EXPECT_EQ(mmioClose(h, 0), 0u);
}

// Buffered reads, writes and seeks on a file with a tiny buffer agree with a
// plain model of the file's bytes.
TEST(Mmio, BufferedFileAgreesWithAModel) {
  char name[] = "C:\\TEMP\\MODEL.BIN";
  MMIOINFO info{};
  // Transfers are up to 19 bytes long, so many cross one or more borders of a 7-byte buffer.
  info.cchBuffer = 7;
  HMMIO h = mmioOpen(name, &info, MMIO_ALLOCBUF | MMIO_CREATE | MMIO_READWRITE);
  ASSERT_NE(h, 0) << info.wErrorRet;
  std::string model;
  LONG pos = 0;
  // The fixed seed repeats the same 2000 operations on each run, so a failing step number can be
  // found again.
  std::mt19937 rng(1234);
  for (int step = 0; step < 2000; ++step) {
    int op = int(rng() % 4);
    if (op == 0) {  // write
      std::string data(rng() % 20, '\0');
      for (char& ch : data) ch = char('a' + rng() % 26);
      ASSERT_EQ(mmioWrite(h, data.data(), LONG(data.size())), LONG(data.size()));
      if (size_t(pos) + data.size() > model.size()) model.resize(pos + data.size(), '\0');
      model.replace(pos, data.size(), data);
      pos += LONG(data.size());
    } else if (op == 1) {  // read
      LONG want = LONG(rng() % 20);
      std::string got(want, '\0');
      LONG n = mmioRead(h, got.data(), want);
      // A read near the end is short, and at the end gives 0, not an error.
      LONG expect = std::min<LONG>(want, std::max<LONG>(0, LONG(model.size()) - pos));
      ASSERT_EQ(n, expect) << step;
      ASSERT_EQ(got.substr(0, n), model.substr(pos, n)) << step;
      pos += n;
    } else if (op == 2) {  // seek within the file
      // The + 1 allows the end itself as a target, from where a write extends the file.
      LONG to = model.empty() ? 0 : LONG(rng() % (model.size() + 1));
      ASSERT_EQ(mmioSeek(h, to, SEEK_SET), to);
      pos = to;
    } else {  // direct buffer access: overwrite the next byte when there is room
      MMIOINFO st{};
      ASSERT_EQ(mmioGetInfo(h, &st, 0), 0u);
      // The file position seen from outside is the buffer's offset in the file plus the distance
      // of the next byte into the buffer.
      ASSERT_EQ(st.lBufOffset + (st.pchNext - st.pchBuffer), pos);
      if (st.pchNext == st.pchEndWrite) {
        ASSERT_EQ(mmioAdvance(h, &st, MMIO_WRITE), 0u);
      }
      *st.pchNext++ = '#';
      // Marks the buffer as changed. Without the flag nothing tells the library that it has to
      // write out a byte stored behind its back; mmioSetInfo then hands over the flag and the
      // moved pointer.
      st.dwFlags |= MMIO_DIRTY;
      ASSERT_EQ(mmioSetInfo(h, &st, 0), 0u);
      if (size_t(pos) + 1 > model.size()) model.resize(pos + 1, '\0');
      model[pos++] = '#';
    }
  }
  EXPECT_EQ(mmioSeek(h, 0, SEEK_END), LONG(model.size()));
  EXPECT_EQ(mmioClose(h, 0), 0u);
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("TEMP/MODEL.BIN")), model);
}

TEST(Mmio, OpenFailuresAndFourccs) {
  char missing[] = "C:\\TEMP\\NOFILE.RIF";
  MMIOINFO info{};
  EXPECT_EQ(mmioOpen(missing, &info, MMIO_READ), 0);
  EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_FILENOTFOUND));
  EXPECT_EQ(mmioClose(0, 0), UINT(MMIOERR_CANNOTCLOSE));
  EXPECT_EQ(mmioRead(0, nullptr, 0), -1);
  EXPECT_EQ(mmioStringToFOURCC("abc", MMIO_TOUPPER), mmioFOURCC('A', 'B', 'C', ' '));
  // Only the first four characters count.
  EXPECT_EQ(mmioStringToFOURCC("RIFFX", 0), FOURCC_RIFF);
  EXPECT_EQ(mmioStringToFOURCC("", 0), mmioFOURCC(' ', ' ', ' ', ' '));
}

}  // namespace

namespace {

// Walks every chunk of a file of size bytes, reading each chunk's data, as a
// reader of unknown files does. Every chunk found starts inside the file and
// inside its parent, and reads give at most what was asked.
int WalkChunks(HMMIO h, const MMCKINFO* parent, int depth, LONG size) {
  int chunks = 0;
  MMCKINFO ck{};
  while (chunks < 1000 && mmioDescend(h, &ck, parent, 0) == 0) {
    ++chunks;
    EXPECT_LE(LONG(ck.dwDataOffset), size);
    if (parent) {
      // A child's data comes after the parent's type, if it has one, and the child's own 8-byte
      // header: in the undamaged form the list's data is at 8 + 4 + 8 = 20 at the earliest.
      EXPECT_GE(ck.dwDataOffset, parent->dwDataOffset + (parent->fccType ? 4 : 0) + 8);
    }
    bool isList = ck.ckid == FOURCC_RIFF || ck.ckid == FOURCC_LIST;
    // Lists nested deeper than this are read as plain data, which bounds the recursion whatever
    // the bytes say.
    if (isList && depth < 8) {
      chunks += WalkChunks(h, &ck, depth + 1, size);
    } else {
      // The size comes from a damaged file and may be huge, so the buffer is capped at 4096.
      std::string data(std::min<DWORD>(ck.cksize, 4096), '\0');
      LONG n = mmioRead(h, data.data(), LONG(data.size()));
      EXPECT_GE(n, -1);
      EXPECT_LE(n, LONG(data.size()));
    }
    if (mmioAscend(h, &ck, 0) != 0) break;
  }
  return chunks;
}

TEST(Mmio, DamagedFilesAreWalkedWithoutReadingPastTheBuffer) {
  std::mt19937 rng(99);
  const std::string good = ExpectedForm();
  for (int round = 0; round < 3000; ++round) {
    // An exact-size heap copy, so that the sanitizer sees any read past the end.
    std::string bytes = good.substr(0, good.size() - rng() % 12);
    // Overwrites one to four bytes. One in three becomes 0xFF, which turns up huge sizes when it
    // lands in a size field.
    for (int k = int(rng() % 4); k >= 0; --k)
      bytes[rng() % bytes.size()] = char(rng() % 3 == 0 ? 0xFF : rng());
    std::vector<char> block(bytes.begin(), bytes.end());
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = block.data();
    info.cchBuffer = LONG(block.size());
    HMMIO h = mmioOpen(nullptr, &info, MMIO_READ);
    ASSERT_NE(h, 0);
    EXPECT_LE(WalkChunks(h, nullptr, 0, LONG(block.size())), 1000);
    EXPECT_EQ(mmioClose(h, 0), 0u);
  }
}

}  // namespace
