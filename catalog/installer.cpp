/*
 * Looks up a file in a manifest held in memory, opens the numbered archive with its first piece
 * and streams the packed bytes through the LZH decoder into the target. InstallCatalogFile settles
 * the target directory and loads the manifest, then InstallMember finds the entry and calls
 * ExtractArchiveMember, which sets up an ArchiveStream for ExpandArchiveMember. The decoder pulls
 * bytes with StreamRead, which moves on to the next disk when a piece runs out, and pushes them
 * out through StreamWrite. Questions travel the other way: DiskPathOf, ProgressOf and ReplaceOf
 * turn the extractor's calls into codes for the callback stored in the manifest. Extraction
 * reports EXTRACT statuses, and ErrorOfStatus turns them into the INSTALL error kept in one shared
 * variable.
 */
#include "catalog/installer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "catalog/catalogdata.h"
#include "catalog/catalogmessage.h"
#include "catalog/upcalls.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/crc32.h"
#include "foundation/format.h"
#include "stream/lzhcoder.h"
#include "win/windows.h"

namespace catalog {

namespace {

using foundation::Le16;
using foundation::Le32;

// The first member record starts here. On a follow-on disk the continuing piece is expected at
// this same offset.
constexpr uint32_t kArchiveHeaderSize = 31;
// The fixed part of a member record. The name, whose length is in byte 26, follows it, and the
// packed data follows the name.
constexpr uint32_t kMemberHeaderSize = 37;
// Ends the group, section, list and member tables alike, so no row can use 65535 as a real offset.
constexpr uint16_t kEnd = 0xFFFF;
constexpr int kDiskTries = 10;

// Shared by every manifest. A successful FindManifestMember leaves it as it was, so read it
// straight after a call that failed.
int16_t g_lastError = 0;

// Hands the code back so that a caller can record the error and return its own failure value in
// one statement.
int16_t Fail(int16_t error) {
  g_lastError = error;
  return error;
}

// The NUL-terminated text at offset of the manifest's pool, or false when it runs out.
bool PoolText(const InstallManifest& m, uint32_t pool, uint32_t offset, std::string& text) {
  const std::vector<uint8_t>& b = m.bytes;
  // Compared in two steps because the 32-bit sum pool + offset could wrap. With 100 bytes, pool 60
  // and offset 40 pass here with nothing left to search, and the missing NUL then gives false.
  if (pool > b.size() || offset > b.size() - pool) return false;
  const uint8_t* start = b.data() + pool + offset;
  const void* nul = std::memchr(start, 0, b.size() - pool - offset);
  if (!nul) return false;
  text.assign(reinterpret_cast<const char*>(start),
              size_t(static_cast<const uint8_t*>(nul) - start));
  return true;
}

// A 16-bit field at offset, or false when it lies outside the manifest.
bool Field16(const InstallManifest& m, uint64_t offset, uint16_t& value) {
  // The offset is 64 bits wide, so adding 2 to a sum of table offsets cannot wrap.
  if (offset + 2 > m.bytes.size()) return false;
  value = Le16(m.bytes.data() + offset);
  return true;
}

// Five little-endian offsets start at byte 6: groups, sections, lists, members and the text pool.
// There is no bounds check here: field 4 ends at byte 26, the minimum size that
// ReadInstallManifest demands.
uint32_t TableOffset(const InstallManifest& m, int field) {
  return Le32(m.bytes.data() + 6 + 4 * field);
}

// Splits at the first "=" and compares the key without regard to case. On false the value keeps
// what it held.
bool KeyValue(const std::string& text, const char* key, std::string& value) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  if (lstrcmpi(text.substr(0, eq).c_str(), key) != 0) return false;
  // At most 39 characters of the value are kept.
  value = text.substr(eq + 1, 39);
  return true;
}

// The member entry at a byte offset of the member table.
bool MemberAt(const InstallManifest& m, uint32_t entry, ManifestMember& member, bool& end) {
  // Entries are 28 bytes long; the name offset at 0, expanded size at 10, archive offset at 18 and
  // disk at 22 are the fields used.
  const uint64_t at = uint64_t(TableOffset(m, 3)) + entry;
  end = false;
  if (at + 28 > m.bytes.size()) return false;
  const uint8_t* e = m.bytes.data() + at;
  // The end flag lets the caller tell the terminator, where a scan stops, from an entry with an
  // unreadable name, which it can step over.
  if (Le16(e) == kEnd) {
    end = true;
    return false;
  }
  if (!PoolText(m, TableOffset(m, 4), Le16(e), member.name)) return false;
  member.expandedSize = Le32(e + 10);
  member.archiveOffset = Le32(e + 18);
  member.disk = Le16(e + 22);
  return true;
}

// The product names of the maker's older package keys.
struct OldPackage {
  const char* key;
  const char* product;
};
constexpr OldPackage kOldPackages[] = {
    {"ONXCLIP1", "Ornivex ClipArt"},      {"ONXCLIP2", "Ornivex ClipArt Plus"},
    {"ONXDRAW4", "Ornivex Inkstra"},      {"ONXPRES1", "Ornivex Presentations"},
    {"ONXFONT1", "Ornivex Type Library"},
};

struct Reader {
  HFILE file = HFILE_ERROR;
  void Close() {
    if (file != HFILE_ERROR) _lclose(file);
    file = HFILE_ERROR;
  }
};

// Reads in pieces of at most 32768 bytes and treats a short read as failure. For 100000 bytes that
// is three full pieces and one of 1696.
bool ReadExactly(HFILE file, void* out, uint32_t count) {
  uint8_t* p = static_cast<uint8_t*>(out);
  while (count) {
    const UINT chunk = UINT(std::min<uint32_t>(count, 0x8000));
    if (_lread(file, p, chunk) != chunk) return false;
    p += chunk;
    count -= chunk;
  }
  return true;
}

// The member record at offset: its header and name.
bool ReadMemberRecord(HFILE file, uint32_t offset, MemberHeader& header) {
  // On success the file stands just past the name, at the first packed byte. StreamRead depends on
  // this when it opens a follow-on disk.
  uint8_t h[kMemberHeaderSize];
  if (_llseek(file, LONG(offset), 0) != LONG(offset) || !ReadExactly(file, h, sizeof h))
    return false;
  // Both signature words must match before the sizes below are used to step through the archive.
  if (Le16(h) != 0x5352 || Le16(h + 2) != 0x2157) return false;
  header.packedSize = Le32(h + 4);
  header.crc = Le32(h + 10);
  header.piece = h[14];
  header.pieces = h[15];
  header.expandedSize = Le32(h + 16);
  header.stamp.hour = h[20];
  header.stamp.minute = h[21];
  header.stamp.year = Le16(h + 22);
  header.stamp.month = h[24];
  header.stamp.day = h[25];
  // The length is a single byte, so a name has at most 255 characters. An empty one is accepted
  // and needs no further read.
  header.name.assign(h[26], '\0');
  return header.name.empty() || ReadExactly(file, header.name.data(), h[26]);
}

// Nothing is added after a colon: "A:" and "X.CGM" give "A:X.CGM". An empty directory gives the
// bare name.
std::string Joined(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path + std::string(name);
}

std::string FileNamePart(const std::string& path) {
  const char* slash = foundation::FindLastCharDBCS(path.c_str(), '\\');
  return slash ? std::string(slash + 1) : path;
}

// A strict comparison down to the minute: a file with the same stamp is not older, so
// EXTRACT_REPLACE_OLDER leaves it alone.
bool Older(const foundation::FileStamp& a, const foundation::FileStamp& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute) <
         std::tie(b.year, b.month, b.day, b.hour, b.minute);
}

// Opens disk n's archive through the disk callback: up to ten tries.
HFILE OpenDisk(const ExtractCalls& calls, int16_t disk, uint16_t& status) {
  // The path is asked for afresh on each try, so the user can change the disk or name another
  // directory between tries. An empty path ends the loop at once as a cancel.
  for (int i = 0; i < kDiskTries; ++i) {
    const std::string path = calls.diskPath ? calls.diskPath(calls.data, disk) : std::string();
    if (path.empty()) {
      status = EXTRACT_CANCELLED;
      return HFILE_ERROR;
    }
    OFSTRUCT of{};
    const HFILE file = OpenFile(path.c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE);
    if (file != HFILE_ERROR) return file;
  }
  status = EXTRACT_NO_DISK;
  return HFILE_ERROR;
}

}  // namespace

// The context that both decoder callbacks receive. StreamRead closes and reopens the archive as
// pieces run out, so the handle may be HFILE_ERROR between calls; Close may be called again
// without effect.
struct ArchiveStream {
  const ExtractCalls* calls = nullptr;
  HFILE archive = HFILE_ERROR;
  uint32_t left = 0;  // packed bytes of this piece
  bool more = false;  // pieces follow on the next disks
  int16_t nextDisk = 0;
  // The name that the record on each follow-on disk must carry.
  std::string expectedName;
  bool testing = false;
  HFILE output = HFILE_ERROR;
  uint32_t crc = 0;
  // Set by a callback to say why it stopped the decoder. Zero after a failed decode means that the
  // decoder itself found the fault.
  uint16_t status = 0;
  // Once the packed bytes are used up, only what the decoder holds may still come out: a
  // size that asks for more is refused rather than filled with the decoder's zero bits.
  bool ended = false;
  uint32_t afterEnd = 0;
  // A stream may repeat one code of no bits without end: what comes out is held to 4096
  // times the packed bytes read, and 1 MB, which no archiver's stream reaches.
  uint64_t packedRead = 0;
  uint64_t written = 0;

  void Close() {
    if (archive != HFILE_ERROR) _lclose(archive);
    archive = HFILE_ERROR;
  }
};

namespace {

// Returns the number of bytes delivered, which may be less than asked for, 0 when the packed data
// is used up, or kLzhReadFailed with the reason in status.
uint16_t StreamRead(uint8_t* buffer, uint16_t count, void* context) {
  auto& s = *static_cast<ArchiveStream*>(context);
  // A loop rather than a test, because a follow-on piece may hold no packed bytes and the next
  // disk is then needed at once.
  while (s.archive == HFILE_ERROR || s.left == 0) {
    s.Close();
    if (!s.more) {
      s.ended = true;
      return 0;
    }
    // Archive names carry three digits, so 999 is the last disk. The limit also ends a chain of
    // empty pieces that keeps announcing more.
    if (s.nextDisk > 999) {
      s.status = EXTRACT_BAD_HEADER;
      return stream::kLzhReadFailed;
    }
    s.archive = OpenDisk(*s.calls, s.nextDisk, s.status);
    if (s.archive == HFILE_ERROR) return stream::kLzhReadFailed;
    MemberHeader next;
    if (!ReadMemberRecord(s.archive, kArchiveHeaderSize, next)) {
      s.status = EXTRACT_BAD_HEADER;
      return stream::kLzhReadFailed;
    }
    if (lstrcmpi(next.name.c_str(), s.expectedName.c_str()) != 0) {
      s.status = EXTRACT_WRONG_PIECE;
      return stream::kLzhReadFailed;
    }
    // Size and piece numbers are taken from the new record, but its CRC and expanded size are not:
    // the first record's values hold for the whole member. Piece 2 of 3 leaves more set, piece 3
    // of 3 clears it.
    s.left = next.packedSize;
    s.more = next.piece < next.pieces;
    ++s.nextDisk;
  }
  const uint16_t n = uint16_t(std::min<uint32_t>(count, s.left));
  if (_lread(s.archive, buffer, n) != n) {
    s.status = EXTRACT_BAD_HEADER;
    return stream::kLzhReadFailed;
  }
  s.left -= n;
  s.packedRead += n;
  // Closed as soon as the piece is used up, so the disk is no longer held open when the next one
  // is asked for.
  if (s.left == 0) s.Close();
  return n;
}

// Returns 1 to let the decoder go on and 0 to stop it, with the reason in status.
int16_t StreamWrite(const uint8_t* buffer, uint16_t count, void* context) {
  auto& s = *static_cast<ArchiveStream*>(context);
  constexpr uint32_t kHeldByTheDecoder = 65536;
  constexpr uint64_t kExpansion = 4096, kSlack = uint64_t(1) << 20;
  s.written += count;
  // afterEnd grows only once ended is set, because the sum stands behind the &&. For the second
  // limit, 1000 packed bytes allow 4096000 + 1048576 = 5144576 bytes out.
  if ((s.ended && (s.afterEnd += count) > kHeldByTheDecoder) ||
      s.written > s.packedRead * kExpansion + kSlack) {
    s.status = EXTRACT_BAD_HEADER;
    return 0;
  }
  // Taken before the write and in test mode too, so a test checks the CRC without making a file.
  s.crc = foundation::UpdateCrc32(s.crc, buffer, count);
  if (!s.testing && _lwrite(s.output, buffer, count) != count) {
    s.status = EXTRACT_WRITE_FAILED;
    return 0;
  }
  if (s.calls->progress && s.calls->progress(s.calls->data, count)) {
    s.status = EXTRACT_CANCELLED;
    return 0;
  }
  return 1;
}

}  // namespace

// Two dots in a row are refused anywhere, so "A..CGM" fails although it names no parent directory.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

int16_t LastInstallerError() {
  return g_lastError;
}

std::unique_ptr<InstallManifest> ReadInstallManifest(const char* path) {
  const std::string given = path ? path : "";
  OFSTRUCT of{};
  HFILE file = HFILE_ERROR;
  std::string opened;
  // The path is tried as a file first and then as a directory. "C:\ART" without a backslash
  // therefore still finds "C:\ART\MANIFEST.BIN" when it cannot be opened itself.
  if (!given.empty() && given.back() != '\\') {
    file = OpenFile(given.c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE);
    opened = given;
  }
  if (file == HFILE_ERROR) {
    opened = Joined(given, "MANIFEST.BIN");
    file = OpenFile(opened.c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE);
  }
  if (file == HFILE_ERROR) return Fail(INSTALL_NO_MANIFEST), nullptr;
  const LONG length = _llseek(file, 0, 2);
  if (length < 0 || _llseek(file, 0, 0) != 0) {
    _lclose(file);
    return Fail(INSTALL_BAD_MANIFEST), nullptr;
  }
  constexpr LONG kManifestLimit = 16 << 20;
  // Checked before anything is allocated. Exactly 16777216 bytes still pass; a larger file is
  // reported as lack of memory.
  if (length > kManifestLimit) {
    _lclose(file);
    return Fail(INSTALL_NO_MEMORY), nullptr;
  }
  std::unique_ptr<InstallManifest> m = foundation::TryNew<InstallManifest>();
  if (!m || !foundation::TryResize(m->bytes, size_t(length))) {
    _lclose(file);
    return Fail(INSTALL_NO_MEMORY), nullptr;
  }
  // The separator stays on: "A:\MANIFEST.BIN" gives "A:\". DiskPathOf looks here first for the
  // archives.
  const size_t cut = opened.find_last_of("\\:");
  m->directory = cut == std::string::npos ? std::string() : opened.substr(0, cut + 1);
  const bool read = ReadExactly(file, m->bytes.data(), uint32_t(length));
  _lclose(file);
  if (!read) return Fail(INSTALL_READ_FAILED), nullptr;
  // 26 bytes are the 6 before the table offsets plus five offsets of 4. Every later TableOffset
  // call relies on this check.
  if (m->bytes.size() < 26 || std::memcmp(m->bytes.data(), "fest", 4) != 0)
    return Fail(INSTALL_BAD_MANIFEST), nullptr;
  std::string first, second;
  const uint32_t pool = TableOffset(*m, 4);
  // The texts are optional: when they are missing or unknown, product and language stay empty and
  // the manifest is still accepted.
  if (PoolText(*m, pool, 0, first)) {
    if (KeyValue(first, "pkdProduct", m->product)) {
      // The second text starts one byte past the first one's NUL.
      if (PoolText(*m, pool, uint32_t(first.size() + 1), second))
        KeyValue(second, "pkdLanguage", m->language);
    } else {
      // A first text that is no product pair is compared whole with the old keys. The language
      // stays empty in this case.
      for (const OldPackage& p : kOldPackages)
        if (lstrcmpi(first.c_str(), p.key) == 0) m->product = p.product;
    }
  }
  m->disk = 0;
  g_lastError = 0;
  return m;
}

bool FindManifestMember(const InstallManifest& m, const char* group, const char* name,
                        ManifestMember& member) {
  const size_t size = m.bytes.size();
  bool end = false;
  if (!group || !*group) {
    // Without a group the whole member table is scanned. An entry whose name cannot be read is
    // skipped; the terminator or the end of the bytes stops the scan.
    for (uint64_t entry = 0; uint64_t(TableOffset(m, 3)) + entry + 28 <= size; entry += 28) {
      ManifestMember candidate;
      const bool ok = MemberAt(m, uint32_t(entry), candidate, end);
      if (end) break;
      if (ok && lstrcmpi(candidate.name.c_str(), name) == 0) {
        member = candidate;
        return true;
      }
    }
    Fail(INSTALL_NO_MEMBER);
    return false;
  }
  // Each level holds byte offsets into the next table, not row numbers. A group with run 12 starts
  // at the third 6-byte section row; list 8 there means the fifth 2-byte list row; an entry of 56
  // in it is the third 28-byte member.
  const uint32_t groups = TableOffset(m, 0), sections = TableOffset(m, 1),
                 lists = TableOffset(m, 2);
  for (uint64_t g = groups; g + 4 <= size; g += 4) {
    uint16_t groupName = 0, run = 0;
    if (!Field16(m, g, groupName) || groupName == kEnd) break;
    std::string text;
    // An unreadable group row is passed over like one with another name, and the search goes on
    // with the next row.
    if (!Field16(m, g + 2, run) || !PoolText(m, TableOffset(m, 4), groupName, text) ||
        lstrcmpi(text.c_str(), group) != 0)
      continue;
    for (uint64_t s = uint64_t(sections) + run; s + 6 <= size; s += 6) {
      uint16_t list = 0;
      if (!Field16(m, s + 2, list) || list == kEnd) break;
      for (uint64_t e = uint64_t(lists) + list; e + 2 <= size; e += 2) {
        uint16_t entry = 0;
        if (!Field16(m, e, entry) || entry == kEnd) break;
        ManifestMember candidate;
        // The end flag is ignored here: a list entry that points at the terminator is one that
        // does not match, and the list goes on.
        if (MemberAt(m, entry, candidate, end) && lstrcmpi(candidate.name.c_str(), name) == 0) {
          member = candidate;
          return true;
        }
      }
    }
    // The first group of that name decides. A later group with the same name is not searched, and
    // INSTALL_NO_GROUP is left for the case where no name matched.
    Fail(INSTALL_NO_MEMBER);
    return false;
  }
  Fail(INSTALL_NO_GROUP);
  return false;
}

// Walks from record to record and fills header only on a match. Since records start at 31, 0 is
// free to mean not found; a damaged record also ends the walk with 0.
uint32_t FindArchiveMember(HFILE archive, const char* name, MemberHeader& header) {
  const LONG size = _llseek(archive, 0, 2);
  uint64_t offset = kArchiveHeaderSize;
  while (size > 0 && offset + kMemberHeaderSize <= uint64_t(size)) {
    MemberHeader h;
    if (!ReadMemberRecord(archive, uint32_t(offset), h)) return 0;
    if (lstrcmpi(h.name.c_str(), name) == 0) {
      header = h;
      return uint32_t(offset);
    }
    // A record at 31 with an 8-character name and 1000 packed bytes puts the next one at 31 + 37 +
    // 8 + 1000 = 1076. The 64-bit sum cannot wrap on a huge size, and each step is at least 37
    // bytes, so the walk ends.
    offset += kMemberHeaderSize + h.name.size() + h.packedSize;
  }
  return 0;
}

// The caller must have placed the archive at the first packed byte and filled in the piece fields.
// The status is written on failure only.
bool ExpandArchiveMember(ArchiveStream& s, const char* outputPath, uint32_t crc,
                         uint32_t expandedSize, uint16_t& status) {
  OFSTRUCT of{};
  if (!s.testing) {
    s.output = OpenFile(outputPath, &of, OF_CREATE | OF_WRITE | OF_SHARE_EXCLUSIVE);
    if (s.output == HFILE_ERROR) {
      // DOS error 3 is "path not found", so the target directory is at fault rather than the file.
      status = of.nErrCode == 3 ? EXTRACT_BAD_TARGET : EXTRACT_NO_OUTPUT;
      return false;
    }
  }
  s.crc = 0;
  s.status = 0;
  uint16_t error = 0;
  bool ok = stream::DecodeLZHBlock(&StreamRead, &StreamWrite, expandedSize, &error, &s);
  if (!ok) {
    // A reason left by a callback comes before the general bad header, but a bad decoder table
    // overrides both.
    status = s.status ? s.status : uint16_t(EXTRACT_BAD_HEADER);
    if (error == stream::kLzhErrorBadTable) status = EXTRACT_WRONG_PIECE;
  }
  if (ok && s.crc != crc) {
    ok = false;
    status = EXTRACT_BAD_CRC;
  }
  if (!s.testing) {
    // A failed close can mean that the last bytes never reached the disk, so it spoils a good
    // result. An earlier failure keeps its own status.
    if (_lclose(s.output) == HFILE_ERROR && ok) {
      ok = false;
      status = EXTRACT_NO_OUTPUT;
    }
    s.output = HFILE_ERROR;
    // Deleted after the close, because the file was opened for exclusive use.
    if (!ok) OpenFile(outputPath, &of, OF_DELETE);
  }
  return ok;
}

// Checks the names, finds the record, decides about an existing target and only then expands.
// Every return after the disk is opened must close the stream, which has no destructor to do it.
bool ExtractArchiveMember(int16_t disk, const char* targetDirectory, const char* memberName,
                          const char* targetName, uint32_t archiveOffset, uint8_t mode,
                          const ExtractCalls& calls, uint16_t& status) {
  status = EXTRACT_OK;
  const std::string name = targetName && *targetName ? targetName : (memberName ? memberName : "");
  // Tested before the disk is asked for, so a refused name never brings up a prompt.
  if (!IsPlainFileName(name) || !memberName || !IsPlainFileName(memberName)) {
    status = EXTRACT_BAD_TARGET;
    return false;
  }
  const std::string target = Joined(targetDirectory ? targetDirectory : "", name);
  ArchiveStream s;
  s.calls = &calls;
  s.archive = OpenDisk(calls, disk, status);
  if (s.archive == HFILE_ERROR) return false;
  MemberHeader header;
  uint32_t at = 0;
  // An offset from the manifest is taken at its word: a record there with another name gives
  // EXTRACT_NOT_FOUND, with no search through the archive. Offset 0 asks for the search.
  if (archiveOffset) {
    if (!ReadMemberRecord(s.archive, archiveOffset, header)) {
      s.Close();
      status = EXTRACT_BAD_HEADER;
      return false;
    }
    if (lstrcmpi(header.name.c_str(), memberName) == 0) at = archiveOffset;
  } else {
    at = FindArchiveMember(s.archive, memberName, header);
  }
  if (!at) {
    s.Close();
    status = EXTRACT_NOT_FOUND;
    return false;
  }
  if (mode == EXTRACT_LOCATE) {
    s.Close();
    return true;
  }
  s.testing = mode == EXTRACT_TEST;
  const bool exists = foundation::FileExists(target.c_str()) == 1;
  if (!s.testing) {
    if (exists) {
      foundation::FileStamp old{};
      if (mode == EXTRACT_REPLACE_OLDER) {
        // A target that is not older counts as success with nothing written. If its stamp cannot
        // be read, it is replaced.
        if (foundation::GetFileDateTime(target.c_str(), &old) == 0 && !Older(old, header.stamp)) {
          s.Close();
          return true;
        }
      } else if (mode == EXTRACT_NEVER_REPLACE ||
                 (calls.replace && !calls.replace(calls.data, target.c_str()))) {
        s.Close();
        status = EXTRACT_TARGET_EXISTS;
        return false;
      }
    } else {
      // "C:\ART" gives drive 2. A path without a drive letter gives -1 and is treated as a fixed
      // disk.
      const int16_t drive =
          target.size() > 1 && target[1] == ':' ? int16_t(toupper(target[0]) - 'A') : -1;
      const int16_t kind = drive >= 0 ? foundation::GetDriveKind(drive) : DRIVE_FIXED;
      if (kind != DRIVE_REMOVABLE && kind != DRIVE_FIXED && kind != DRIVE_REMOTE &&
          kind != foundation::DRIVEKIND_CD_ROM && kind != foundation::DRIVEKIND_RAM_DISK) {
        s.Close();
        status = EXTRACT_BAD_TARGET;
        return false;
      }
      // Every missing directory of the target path, level by level.
      for (size_t cut = target.find('\\', 3); cut != std::string::npos;
           cut = target.find('\\', cut + 1)) {
        // The search starts at index 3 to pass over "C:\". "C:\ART\PICT\A.CGM" makes "C:\ART" and
        // then "C:\ART\PICT". A directory that cannot be made shows up when the output file is
        // opened.
        const std::string level = target.substr(0, cut);
        if (!foundation::DirectoryExists(level.c_str())) foundation::MakeDirectory(level.c_str());
      }
    }
  }
  s.left = header.packedSize;
  s.more = header.piece < header.pieces;
  s.nextDisk = int16_t(disk + 1);
  s.expectedName = FileNamePart(target);
  // With the record at 31 and an 8-character name, the packed data starts at 76.
  _llseek(s.archive, LONG(at + kMemberHeaderSize + header.name.size()), 0);
  // An existing target is replaced only by a complete copy: the new file is written beside it.
  std::string output = target;
  if (exists && !s.testing) {
    // A dot counts only in the last part of the path, so "C:\ART.OLD\PIC" keeps its whole length
    // as the stem.
    const size_t dot = target.rfind('.');
    const std::string stem = dot != std::string::npos && target.find('\\', dot) == std::string::npos
                                 ? target.substr(0, dot)
                                 : target;
    output.clear();
    // Tries PIC.000 to PIC.ffe in the target's own directory and takes the first name that is
    // free.
    for (int n = 0; n < 0xFFF && output.empty(); ++n) {
      char extension[16];
      std::snprintf(extension, sizeof extension, ".%03x", n);
      if (foundation::FileExists((stem + extension).c_str()) == 0) output = stem + extension;
    }
    if (output.empty()) {
      s.Close();
      status = EXTRACT_WRITE_FAILED;
      return false;
    }
  }
  bool ok = ExpandArchiveMember(s, output.c_str(), header.crc, header.expandedSize, status);
  if (ok && !s.testing && exists) {
    ok = foundation::ReplaceFileByName(output.c_str(), target.c_str());
    if (!ok) {
      foundation::DeleteFileByName(output.c_str());
      status = EXTRACT_WRITE_FAILED;
    }
  }
  // Done last and on the target's final name, so that a later EXTRACT_REPLACE_OLDER compares
  // against the archive's date.
  if (ok && !s.testing) foundation::SetFileDateTime(target.c_str(), &header.stamp);
  s.Close();
  // A count of 0 marks the end of the member. The answer is ignored, as there is nothing left to
  // cancel.
  if (ok && calls.progress) calls.progress(calls.data, 0);
  return ok;
}

namespace {

// Looks in the last known directory before asking, so pieces lying side by side need no prompt.
// Disk 3 is DISK_003.PKD. An empty result makes OpenDisk cancel.
std::string DiskPathOf(void* data, int16_t disk) {
  InstallManifest& m = *static_cast<InstallManifest*>(data);
  m.disk = disk;
  char name[16];
  std::snprintf(name, sizeof name, "DISK_%03i.PKD", int(disk));
  std::string path = Joined(m.directory, name);
  if (foundation::FileExists(path.c_str()) == 1) return path;
  if (m.callback) {
    std::string directory = m.directory;
    if (m.callback(m.callbackData, INSTALLCALL_DISK, directory, disk)) {
      // Kept for the following disks, cut to 79 characters. Whether the archive is there is left
      // to OpenDisk, which comes back here if it cannot be opened.
      m.directory = directory.substr(0, 79);
      return Joined(m.directory, name);
    }
  }
  return {};
}

bool ProgressOf(void* data, uint32_t bytes) {
  InstallManifest& m = *static_cast<InstallManifest*>(data);
  // The closing call of ExtractArchiveMember carries no bytes and is not passed on.
  if (bytes == 0) return false;
  m.done += bytes;
  if (!m.callback) return false;
  // Multiplied in 64 bits because 50000000 bytes times 100 no longer fits in 32. 30000 of 120000
  // bytes give 25; an expanded size of 0 gives 0.
  const uint64_t percent =
      m.expandedSize ? std::min<uint64_t>(uint64_t(m.done) * 100 / m.expandedSize, 100) : 0;
  std::string none;
  return m.callback(m.callbackData, INSTALLCALL_PROGRESS, none, int32_t(percent)) != 0;
}

bool ReplaceOf(void* data, const char* path) {
  InstallManifest& m = *static_cast<InstallManifest*>(data);
  std::string text = path;
  // Without a callback the answer is no and the old file stays, whereas ExtractCalls with no
  // replace function at all would replace it.
  return m.callback && m.callback(m.callbackData, INSTALLCALL_REPLACE, text, 0) != 0;
}

int16_t ErrorOfStatus(uint16_t status) {
  switch (status) {
    case EXTRACT_WRONG_PIECE:
    case EXTRACT_DECODER_TABLE:
    case EXTRACT_NOT_FOUND:
      return INSTALL_BAD_ARCHIVE;
    case EXTRACT_NO_DISK:
      return INSTALL_NO_ARCHIVE;
    case EXTRACT_BAD_CRC:
    case EXTRACT_NO_OUTPUT:
    case EXTRACT_TARGET_EXISTS:
      return INSTALL_FAILED;
    case EXTRACT_BAD_HEADER:
      return INSTALL_READ_FAILED;
    case EXTRACT_WRITE_FAILED:
      return INSTALL_WRITE_FAILED;
    case 2121:
      return INSTALL_NO_MEMORY;
    case EXTRACT_BAD_TARGET:
      return INSTALL_BAD_TARGET;
    case EXTRACT_CANCELLED:
    case 2200:
      return INSTALL_CANCELLED;
    default:
      return INSTALL_OTHER;
  }
}

}  // namespace

bool InstallMember(InstallManifest& manifest, const char* group, const char* memberName,
                   const char* targetDirectory, const char* targetName, InstallCallback callback,
                   void* callbackData) {
  ManifestMember member;
  if (!FindManifestMember(manifest, group, memberName, member)) return false;
  // The callback and the counters live in the manifest, so one manifest can serve one installation
  // at a time. The pointers stay behind after the call and are set anew by the next one.
  manifest.callback = callback;
  manifest.callbackData = callbackData;
  manifest.expandedSize = member.expandedSize;
  manifest.done = 0;
  if (callback) {
    // The callback gets a copy, so a change it makes to the text does not alter the name looked
    // for in the archive.
    std::string name = member.name;
    if (!callback(callbackData, INSTALLCALL_MEMBER, name, 0)) return Fail(INSTALL_CANCELLED), false;
  }
  ExtractCalls calls{&DiskPathOf, &ProgressOf, &ReplaceOf, &manifest};
  uint16_t status = 0;
  if (ExtractArchiveMember(int16_t(member.disk), targetDirectory, member.name.c_str(), targetName,
                           member.archiveOffset, EXTRACT_REPLACE, calls, status)) {
    g_lastError = 0;
    return true;
  }
  Fail(ErrorOfStatus(status));
  return false;
}

namespace {

// Carries the prompt and its data through the callback's void pointer. It lives on the stack of
// InstallCatalogFile, which outlasts the installation.
struct CatalogInstall {
  DiskPrompt prompt;
  void* data;
};

// The disk prompt for disk n, starting from the Install setting; the directory chosen is
// written back.
bool AskForDisk(const CatalogInstall& run, int16_t disk, std::string& directory) {
  char setting[260] = {};
  foundation::ReadSettingsString(foundation::SharedSettings(), kManagerSection, "Install", "",
                                 setting, sizeof setting);
  directory = *setting ? setting : "A:\\";
  const std::string product = LoadCatalogText(120);
  char text[256];
  foundation::FormatText(text, sizeof text, LoadCatalogText(IDS_INSERT_DISK).c_str(),
                         product.c_str(), &disk);
  if (!run.prompt || !run.prompt(run.data, text, directory)) return false;
  // Saved before anyone looks for the disk there, so the next prompt starts from this answer even
  // if it was wrong. A cancelled prompt leaves the setting alone.
  foundation::WriteSettingsString(foundation::SharedSettings(), kManagerSection, "Install",
                                  directory.c_str());
  return true;
}

// The meaning of 0 depends on the code: progress falls to the default, where 0 means go on, while
// for a disk, member or replacement it means no.
int16_t CatalogCallback(void* data, int16_t code, std::string& text, int32_t value) {
  const CatalogInstall& run = *static_cast<const CatalogInstall*>(data);
  switch (code) {
    case INSTALLCALL_DISK:
      return AskForDisk(run, int16_t(value), text) ? 1 : 0;
    case INSTALLCALL_MEMBER:
      return 1;
    case INSTALLCALL_REPLACE:
      return ShowCatalogMessage(0, IDS_REPLACE_INSTALLED, text.c_str(),
                                MB_YESNO | MB_ICONQUESTION) == IDYES;
    default:
      return 0;
  }
}

// Whether the directory lies inside the media directory of a location.
bool InsideMediaDirectories(const std::string& directory) {
  // The test below compares only the beginning of the path, and ".." could lead out again after a
  // matching beginning.
  if (directory.find("..") != std::string::npos) return false;
  for (int16_t location = LOCATION_LOCAL; location <= LOCATION_COMPANION; ++location) {
    std::string root = LocationDirectory(location);
    while (!root.empty() && root.back() == '\\') root.pop_back();
    // An empty root would match every directory, so a location without one is skipped.
    if (root.empty() || directory.size() < root.size()) continue;
    // The character after the root must be a backslash: "C:\MEDIA" takes in "C:\MEDIA\PICT" but
    // not "C:\MEDIA2".
    if (lstrcmpi(directory.substr(0, root.size()).c_str(), root.c_str()) == 0 &&
        (directory.size() == root.size() || directory[root.size()] == '\\'))
      return true;
  }
  return false;
}

}  // namespace

bool InstallCatalogFile(const char* path, DiskPrompt prompt, void* promptData) {
  const std::string whole = path ? path : "";
  const char* slash = foundation::FindLastCharDBCS(whole.c_str(), '\\');
  // The last backslash is dropped here. A bare file name leaves the directory empty and goes to
  // the local pictures directory.
  std::string directory = slash ? whole.substr(0, size_t(slash - whole.c_str())) : std::string();
  const std::string name = slash ? std::string(slash + 1) : whole;
  if (directory.empty())
    directory = Joined(LocationDirectory(LOCATION_LOCAL), LoadCatalogText(IDS_MEDIA_PICTURES));
  if (!IsPlainFileName(name) || !InsideMediaDirectories(directory)) {
    Fail(INSTALL_BAD_TARGET);
    ShowCatalogMessage(0, IDS_INSTALL_FAILED);
    return false;
  }
  CatalogInstall run{prompt, promptData};
  // The manifest beside the program, else on the disk the user names.
  char program[260] = {};
  GetModuleFileName(0, program, sizeof program);
  std::string programDirectory = program;
  // Without any separator find_last_of gives npos, and adding 1 makes it 0, so the directory
  // becomes empty and the loop below asks for a disk.
  programDirectory = programDirectory.substr(0, programDirectory.find_last_of("\\:") + 1);
  const std::string manifestName = LoadCatalogText(21025);
  std::string manifestPath = Joined(programDirectory, manifestName);
  // Asks for disk 1 until the manifest is found there or the user cancels. An empty answer leaves
  // programDirectory empty and so asks again.
  while (programDirectory.empty() || foundation::FileExists(manifestPath.c_str()) != 1) {
    std::string disk;
    if (!AskForDisk(run, 1, disk)) return Fail(INSTALL_CANCELLED), false;
    manifestPath = Joined(disk, manifestName);
    programDirectory = disk;
  }
  std::unique_ptr<InstallManifest> manifest = ReadInstallManifest(manifestPath.c_str());
  if (!manifest) {
    ShowCatalogMessage(0, IDS_NO_MANIFEST);
    return false;
  }
  // No group means a search of the whole member table, and no target name means that the file
  // keeps its name from the manifest.
  if (InstallMember(*manifest, nullptr, name.c_str(), directory.c_str(), nullptr, &CatalogCallback,
                    &run))
    return true;
  // Read at once, before another installer call can change the shared error. A cancel brings no
  // message, since the user chose it.
  switch (LastInstallerError()) {
    case INSTALL_CANCELLED:
      break;
    case INSTALL_NO_ARCHIVE:
      ShowCatalogMessage(0, IDS_NO_ARCHIVE);
      break;
    case INSTALL_NO_MEMBER:
      ShowCatalogMessage(0, IDS_NOT_IN_ARCHIVE, name.c_str());
      break;
    default:
      ShowCatalogMessage(0, IDS_INSTALL_FAILED);
      break;
  }
  return false;
}

void ReportUnavailableFile(const char* path, bool offerInstall) {
  const std::string name = FileNamePart(path ? path : "");
  char text[512];
  foundation::FormatText(text, 256, LoadCatalogText(IDS_FILE_UNAVAILABLE).c_str(), name.c_str());
  std::string message = text;
  if (offerInstall) message += "\n" + LoadCatalogText(IDS_INSTALL_HINT);
  // At most 511 characters reach the box, so a long message loses the end of its hint.
  GetCatalogUpcalls().messageBox(message.substr(0, 511).c_str(), CatalogMessageCaption().c_str(),
                                 MB_ICONEXCLAMATION, 0);
}

}  // namespace catalog
