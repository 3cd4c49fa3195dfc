/*
 * Reads, checks and writes subject files as a chain of tagged records behind a 4-byte header.
 * Reading walks the records through a small buffer, verifies the string table before the first
 * entry that uses its ids, and keeps the file handle in the subject. Saving builds all records in
 * memory form, writes them to a scratch file, closes the subject's handle, swaps the files and
 * opens the result again. The subject's file and readOnly fields are shared by all these paths, so
 * each close is paired with a reopen where the subject stays in use.
 */
#include "catalog/subjectfile.h"

#include <algorithm>
#include <cstring>

#include "catalog/catalogmessage.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/bytestream.h"
#include "foundation/filelib.h"
#include "foundation/waitcursor.h"

namespace catalog {

namespace {

using foundation::Le16;
using foundation::Le32;

constexpr UINT kOpenWritable = OF_READWRITE | OF_SHARE_DENY_WRITE;  // 0x0022
constexpr UINT kOpenReadOnly = OF_READ | OF_SHARE_DENY_NONE;        // 0x0040
constexpr UINT kReadBufferSize = 4096;

// A record's 3-byte header as read; dataOffset is the file position just behind it.
struct Record {
  uint16_t length = 0;
  uint8_t tag = 0;
  uint32_t dataOffset = 0;
};

// Reads records through one buffer of the file's bytes.
class SubjectReader {
 public:
  explicit SubjectReader(HFILE file) : m_file(file) {}

  // False at the end of the file as well as on a read error. ReadSubjectFile then leaves its loop
  // without having seen the end record and refuses the file.
  bool Header(uint32_t offset, Record& record) {
    uint8_t bytes[3];
    if (!Bytes(offset, bytes, 3)) return false;
    record = {Le16(bytes), bytes[2], offset + 3};
    return true;
  }
  // The caller provides room for record.length bytes at out.
  bool Data(const Record& record, uint8_t* out) {
    return Bytes(record.dataOffset, out, record.length);
  }

 private:
  // Serves the range from the buffer when it lies wholly inside, else refills the buffer from
  // offset on. With 4096 bytes buffered from position 4, a request for 20 bytes at 4090 finds only
  // 10 left and so reads again from 4090.
  bool Bytes(uint32_t offset, uint8_t* out, uint32_t count) {
    if (count == 0) return true;
    // The differences are compared instead of offset + count, which could wrap around in 32 bits.
    if (offset >= m_start && offset - m_start <= m_buffer.size() &&
        m_buffer.size() - (offset - m_start) >= count) {
      std::memcpy(out, m_buffer.data() + (offset - m_start), count);
      return true;
    }
    if (_llseek(m_file, LONG(offset), 0) != LONG(offset)) return false;
    // A request as large as the buffer goes straight to the caller's memory. The buffer is
    // emptied, so m_start no longer matters until the next refill.
    if (count >= kReadBufferSize) {
      m_buffer.clear();
      return _lread(m_file, out, count) == count;
    }
    m_buffer.resize(kReadBufferSize);
    const UINT got = _lread(m_file, m_buffer.data(), kReadBufferSize);
    // Near the end of the file fewer than 4096 bytes are normal; only fewer than the caller asked
    // for is a failure.
    if (got == UINT(HFILE_ERROR) || got < count) {
      m_buffer.clear();
      return false;
    }
    // Shrinking to the bytes read keeps later hits from reaching the zeros that resize put behind
    // them.
    m_buffer.resize(got);
    m_start = offset;
    std::memcpy(out, m_buffer.data(), count);
    return true;
  }

  HFILE m_file;
  std::vector<uint8_t> m_buffer;
  uint32_t m_start = 0;
};

// The part before the last backslash, without it: C:\CAT\A.MED gives C:\CAT. A bare file name
// gives an empty string.
std::string DirectoryOf(const std::string& path) {
  const char* slash = foundation::FindLastCharDBCS(path.c_str(), '\\');
  return slash ? path.substr(0, size_t(slash - path.c_str())) : std::string();
}

std::string NameOf(const std::string& path) {
  const char* slash = foundation::FindLastCharDBCS(path.c_str(), '\\');
  return slash ? std::string(slash + 1) : path;
}

// Reads a fixed field up to its NUL. A field without one loses its last byte, so 80 bytes never
// give more than 79 characters, the same limit PutFixedText writes by. The size must be at least
// 1.
std::string FixedText(const uint8_t* bytes, size_t size) {
  const void* nul = std::memchr(bytes, 0, size);
  return std::string(reinterpret_cast<const char*>(bytes),
                     nul ? size_t(static_cast<const uint8_t*>(nul) - bytes) : size - 1);
}

// Cuts the text to size - 1 bytes and fills up with zeros, so the field always has its full width
// and at least one NUL.
void PutFixedText(foundation::ByteWriter& out, const std::string& text, size_t size) {
  const size_t n = std::min(text.size(), size - 1);
  out.WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(n));
  for (size_t i = n; i < size; ++i) out.WriteU8(0);
}

// Opens the existing subject file as a loaded subject holds it.
HFILE OpenForReading(const std::string& path, bool& readOnly, int16_t& error) {
  // The highest version accepted; OpenSubjectFile lowers this local copy to the file's own.
  uint16_t version = kSubjectVersion;
  error = 0;
  readOnly = false;
  HFILE file = HFILE_ERROR;
  if (foundation::FileExists(path.c_str()) != 1) {
    error = 2;
    return HFILE_ERROR;
  }
  const uint16_t access = ProbeFileAccess(path.c_str());
  // Writing is tried first. Reading only is the fallback when that open was not possible, for
  // example because another program holds the file. A file refused for its signature or version is
  // not tried again, since its contents would be refused the same way.
  if (access & ACCESS_WRITE) file = OpenSubjectFile(path.c_str(), kOpenWritable, version, 1, error);
  if (file == HFILE_ERROR && (access & ACCESS_READ) && error != SUBJECT_INVALID &&
      error != SUBJECT_INCOMPATIBLE) {
    file = OpenSubjectFile(path.c_str(), kOpenReadOnly, version, 1, error);
    readOnly = file != HFILE_ERROR;
  }
  return file;
}

// The old handle must be closed before this, as the field is simply overwritten. If the file
// cannot be opened, subject.file becomes HFILE_ERROR and no message is shown.
void Reopen(CatalogSubject& subject) {
  int16_t error = 0;
  bool readOnly = false;
  subject.file = OpenForReading(subject.Path(), readOnly, error);
  subject.readOnly = readOnly;
}

// 80 + 80 + 2 = 162 bytes, which must stay equal to kSubjectHeaderSize: the reader and
// RewriteSubjectHeader accept no other length.
std::vector<uint8_t> HeaderRecordData(const CatalogSubject& subject) {
  foundation::ByteWriter out;
  PutFixedText(out, subject.name, 80);
  PutFixedText(out, subject.secondText, 80);
  out.WriteU16(subject.headerWord);
  return out.Bytes();
}

struct OutRecord {
  uint8_t tag;
  std::vector<uint8_t> data;
};

// The records of the subject in file order; compacts a modified subject's strings first.
std::vector<OutRecord> SubjectRecords(CatalogSubject& subject) {
  std::vector<OutRecord> records;
  records.push_back({TAG_SUBJECT_HEADER, HeaderRecordData(subject)});
  SubjectStringTable& strings = subject.strings;
  if (!strings.pool.empty() && !strings.index.empty()) {
    // The pool can be copied before compaction, because CompactStringTable renumbers ids and
    // leaves the pool's bytes and the offsets into it alone.
    records.push_back({TAG_STRING_POOL, strings.pool});
    if (subject.modified) {
      StringRemap remap;
      // Compaction changes the table in memory, so every id in the files and symbols must be
      // remapped at once, before the entry records below are built. An id of 0 has no pair in the
      // remap and stays 0. A result of 0 means that no id changed.
      if (CompactStringTable(strings, remap)) {
        for (CatalogFileEntry& file : subject.files) {
          for (uint16_t* id : {&file.directoryId, &file.nameId, &file.thumbnailId, &file.keywordsId,
                               &file.descriptionId})
            RemapStringId(remap, *id);
          for (CatalogSymbolEntry& symbol : file.symbols)
            for (uint16_t* id :
                 {&symbol.nameId, &symbol.thumbnailId, &symbol.keywordsId, &symbol.descriptionId})
              RemapStringId(remap, *id);
        }
      }
    }
    // Six bytes an entry: the next id in 16 bits and the pool offset in 32. The reader relies on
    // this when it tests the length for a multiple of 6.
    foundation::ByteWriter index;
    for (const StringIndexEntry& entry : strings.index) {
      index.WriteU16(entry.next);
      index.WriteU32(entry.offset);
    }
    records.push_back({TAG_STRING_INDEX, index.Bytes()});
    foundation::ByteWriter hash;
    // Three words and 256 slots make 6 + 512 = 518 bytes, kStringHashSize. The entry count lets
    // the reader check the index against it, so the index has to come first.
    hash.WriteU16(strings.head);
    hash.WriteU16(strings.freeHead);
    hash.WriteU16(strings.IndexCount());
    for (uint16_t slot : strings.slots) hash.WriteU16(slot);
    records.push_back({TAG_STRING_HASH, hash.Bytes()});
  }
  for (const CatalogFileEntry& file : subject.files) {
    // Thirteen bytes in the order the reader picks them apart, with match as the single byte at
    // offset 4. The file's symbols must follow directly, since the reader gives each symbol to the
    // file entry read last.
    foundation::ByteWriter entry;
    entry.WriteU16(file.directoryId);
    entry.WriteU16(file.nameId);
    entry.WriteU8(file.match);
    entry.WriteU16(file.thumbnailId);
    entry.WriteU16(file.keywordsId);
    entry.WriteU16(file.descriptionId);
    entry.WriteU16(file.fileType);
    records.push_back({TAG_FILE_ENTRY, entry.Bytes()});
    for (const CatalogSymbolEntry& symbol : file.symbols) {
      foundation::ByteWriter data;
      data.WriteU16(symbol.nameId);
      data.WriteU8(symbol.match);
      data.WriteU16(symbol.thumbnailId);
      data.WriteU16(symbol.keywordsId);
      data.WriteU16(symbol.descriptionId);
      records.push_back({TAG_SYMBOL_ENTRY, data.Bytes()});
    }
  }
  records.push_back({TAG_END, {}});
  return records;
}

// The signature is stored low byte first but the version high byte first: signature 1 and version
// 0x0200 give the bytes 1, 0, 2, 0.
void PutFileHeader(uint8_t header[4], uint16_t signature, uint16_t version) {
  foundation::PutLe16(header, signature);
  header[2] = uint8_t(version >> 8);
  header[3] = uint8_t(version & 0xFF);
}

// The reference counts as the entries hold them (at least 1), whatever the file said.
void RecountReferences(CatalogSubject& subject) {
  // Runs only on a table that has passed its check, because the counts are written into the pool
  // at the entries' offsets without a bounds test.
  SubjectStringTable& strings = subject.strings;
  std::vector<uint32_t> counts(strings.index.size(), 0);
  auto count = [&](uint16_t id) {
    if (IsLiveString(strings, id)) ++counts[id - 1];
  };
  for (const CatalogFileEntry& file : subject.files) {
    for (uint16_t id :
         {file.directoryId, file.nameId, file.thumbnailId, file.keywordsId, file.descriptionId})
      count(id);
    for (const CatalogSymbolEntry& symbol : file.symbols)
      for (uint16_t id :
           {symbol.nameId, symbol.thumbnailId, symbol.keywordsId, symbol.descriptionId})
        count(id);
  }
  // Sums are kept in 32 bits and then limited to what the 16-bit field holds. A live string that
  // no entry uses gets 1, as a stored count of 0 would make CheckStringTable refuse the file after
  // the next save.
  for (size_t i = 0; i < counts.size(); ++i)
    if (strings.index[i].offset != kFreeStringOffset)
      foundation::PutLe16(strings.pool.data() + strings.index[i].offset,
                          uint16_t(std::clamp<uint32_t>(counts[i], 1, 0xFFFF)));
}

}  // namespace

// Opens the file once for each kind of access and closes it at once. The answer holds for that
// moment only, so callers must still handle a failing open.
uint16_t ProbeFileAccess(const char* path) {
  uint16_t flags = 0;
  OFSTRUCT of{};
  HFILE file = OpenFile(path, &of, OF_WRITE | OF_SHARE_DENY_NONE);
  if (file != HFILE_ERROR) {
    flags |= ACCESS_WRITE;
    _lclose(file);
  }
  file = OpenFile(path, &of, OF_READ | OF_SHARE_DENY_NONE);
  if (file != HFILE_ERROR) {
    flags |= ACCESS_READ;
    _lclose(file);
  }
  return flags;
}

HFILE OpenSubjectFile(const char* path, UINT style, uint16_t& version, uint16_t signature,
                      int16_t& error) {
  error = 0;
  OFSTRUCT of{};
  HFILE file = OpenFile(path, &of, style);
  if (file == HFILE_ERROR) {
    // An open that fails without a code is reported as 2, so a failure never comes with error 0.
    error = int16_t(of.nErrCode ? of.nErrCode : 2);
    return HFILE_ERROR;
  }
  uint8_t header[4];
  if (style & OF_CREATE) {
    PutFileHeader(header, signature, version);
    if (_lwrite(file, header, 4) != 4) {
      _lclose(file);
      // A new file without its whole header is removed again instead of being left behind.
      OpenFile(path, &of, OF_DELETE);
      error = SUBJECT_SHORT_HEADER;
      return HFILE_ERROR;
    }
    return file;
  }
  if (_lread(file, header, 4) != 4) return file;  // the record loop refuses it
  if (Le16(header) != signature) {
    _lclose(file);
    error = SUBJECT_INVALID;
    return HFILE_ERROR;
  }
  // Read high byte first, the version compares as one number: 1.9 is 0x0109 and passes against
  // 0x0200, while 2.1 is 0x0201 and is refused.
  const uint16_t fileVersion = foundation::Be16(header + 2);
  if (fileVersion > version) {  // (major, minor) as one number
    _lclose(file);
    error = SUBJECT_INCOMPATIBLE;
    return HFILE_ERROR;
  }
  version = fileVersion;
  return file;
}

// May be called repeatedly: the field is set to HFILE_ERROR, so a handle is not closed twice.
void CloseSubjectFile(CatalogSubject& subject) {
  if (subject.file != HFILE_ERROR) _lclose(subject.file);
  subject.file = HFILE_ERROR;
}

bool ReadSubjectFile(CatalogSubject& subject, const char* path) {
  const std::string whole(path ? path : "");
  int16_t error = 0;
  bool readOnly = false;
  // A handle left from an earlier load would be lost when the new one is stored below.
  CloseSubjectFile(subject);
  const HFILE file = OpenForReading(whole, readOnly, error);
  if (file == HFILE_ERROR) {
    CatalogBeep();
    const uint16_t message = error == SUBJECT_INVALID        ? IDS_SUBJECT_INVALID
                             : error == SUBJECT_INCOMPATIBLE ? IDS_SUBJECT_INCOMPATIBLE
                                                             : IDS_SUBJECT_NOT_READ;
    ShowCatalogMessage(0, message, subject.name.c_str());
    return false;
  }
  // Stored before the records are checked, so the handle stays with the subject whether or not the
  // file turns out valid. The caller closes it through CloseSubjectFile.
  subject.file = file;
  subject.readOnly = readOnly;
  uint16_t version = kSubjectVersion;
  {
    uint8_t header[4] = {};
    // The open has already moved past the header and OpenForReading does not pass the version on,
    // so it is read again from the start.
    _llseek(file, 0, 0);
    if (_lread(file, header, 4) == 4) version = foundation::Be16(header + 2);
  }
  // Files of a major version below 2 give their entries only the leading ids and the match byte;
  // later fields are ignored.
  const bool oldFormat = (version >> 8) < 2;

  foundation::CWaitCursorScope wait;
  SubjectReader reader(file);
  bool ended = false;
  bool valid = true;
  bool stringsChecked = false;
  bool secondTextSet = false;
  bool hashRead = false;
  int32_t current = -1;
  uint32_t offset = 4;
  std::vector<uint8_t> data;
  // Checks the string table once, at the first file entry or at the end record, when all its parts
  // must have come. From then on further string records are refused, so ids already accepted
  // cannot lose their strings. A subject without strings passes; a pool or index without the hash
  // record does not. A failure stops the loop, so the early true is only returned after a check
  // that passed.
  auto checkStrings = [&]() {
    if (stringsChecked) return true;
    stringsChecked = true;
    SubjectStringTable& t = subject.strings;
    const bool any = !t.pool.empty() || !t.index.empty() || hashRead;
    if (!any) return true;
    return hashRead && CheckStringTable(t);
  };
  // 0 stands for no string and is allowed in every id field.
  auto idOk = [&](uint16_t id) { return id == 0 || IsLiveString(subject.strings, id); };
  const bool readWhole = foundation::TryAllocate([&] {
    Record record;
    // Ends when a case clears valid or no further header can be read. Only the end record sets
    // ended, which decides the result.
    while (valid && reader.Header(offset, record)) {
      data.resize(record.length);
      // Taken from the header, not from what a case has read, so a record with an unknown tag is
      // skipped whole. Even an empty record moves the offset on by 3.
      const uint32_t next = record.dataOffset + record.length;
      switch (record.tag) {
        case TAG_SUBJECT_HEADER: {
          // The exact length is needed because the fixed offsets 80 and 160 are read below.
          if (record.length != kSubjectHeaderSize || !reader.Data(record, data.data())) {
            valid = false;
            break;
          }
          // The handle in use is saved across ResetSubject and put back, together with readOnly,
          // because reading goes on from it.
          const HFILE keep = subject.file;
          ResetSubject(subject, FixedText(data.data(), 80));
          subject.file = keep;
          subject.readOnly = readOnly;
          subject.secondText = FixedText(data.data() + 80, 80);
          subject.headerWord = Le16(data.data() + 160);
          subject.version = version;
          subject.directory = DirectoryOf(whole).substr(0, kSubjectDirectorySize - 1);
          subject.fileName = NameOf(whole).substr(0, kSubjectFileNameSize - 1);
          secondTextSet = !subject.secondText.empty();
          // The header starts the subject afresh: its string records may come again, and a symbol
          // needs a new file entry before it.
          stringsChecked = hashRead = false;
          current = -1;
          break;
        }
        case TAG_STRING_POOL:
          if (stringsChecked || record.length > kStringPoolLimit ||
              !reader.Data(record, data.data())) {
            valid = false;
            break;
          }
          subject.strings.pool = data;
          break;
        case TAG_STRING_INDEX:
          // A length of 30 gives five entries; 32 would leave a torn one and is refused.
          if (stringsChecked || record.length % 6 != 0 || !reader.Data(record, data.data())) {
            valid = false;
            break;
          }
          subject.strings.index.clear();
          for (size_t at = 0; at < data.size(); at += 6)
            subject.strings.index.push_back({Le16(&data[at]), Le32(&data[at + 2])});
          break;
        case TAG_STRING_HASH: {
          if (stringsChecked ||
              (record.length != kStringHashSize && record.length != kStringHashSize - 2) ||
              !reader.Data(record, data.data())) {
            valid = false;
            break;
          }
          SubjectStringTable& t = subject.strings;
          t.head = Le16(&data[0]);
          t.freeHead = Le16(&data[2]);
          // Compared with the index read so far, so a hash record ahead of its index is refused
          // unless the count is 0.
          if (Le16(&data[4]) != t.index.size()) valid = false;
          t.slots.fill(0);
          // A record two bytes shorter is accepted too: 516 bytes hold 255 slots, and the last one
          // keeps the 0 from the fill.
          for (size_t k = 0; k * 2 + 6 < data.size() && k < 256; ++k)
            t.slots[k] = Le16(&data[6 + k * 2]);
          hashRead = true;
          break;
        }
        case TAG_FILE_ENTRY: {
          if (record.length > kFileEntrySize || !reader.Data(record, data.data()) ||
              !checkStrings()) {
            valid = false;
            break;
          }
          // A record shorter than the full entry is allowed; the fields it lacks read as 0 from
          // this zeroed copy. A longer one has been refused above, so the copy fits.
          uint8_t f[kFileEntrySize] = {};
          if (record.length) std::memcpy(f, data.data(), record.length);
          CatalogFileEntry entry;
          entry.directoryId = Le16(f);
          entry.nameId = Le16(f + 2);
          entry.match = f[4];
          if (!oldFormat) {
            entry.thumbnailId = Le16(f + 5);
            entry.keywordsId = Le16(f + 7);
            entry.descriptionId = Le16(f + 9);
            // The file type is taken only from a full 13-byte record; a shorter one leaves the
            // entry's default.
            if (record.length >= kFileEntrySize) entry.fileType = Le16(f + 11);
          }
          if (!idOk(entry.directoryId) || !idOk(entry.nameId) || !idOk(entry.thumbnailId) ||
              !idOk(entry.keywordsId) || !idOk(entry.descriptionId) ||
              subject.files.size() >= 0x7FFF) {
            valid = false;
            break;
          }
          // The entries read so far are in order: the place is found by halving.
          const char* name = StringText(subject.strings, entry.nameId);
          // Orders by name without regard to case, a missing name counting as empty. The position
          // found lies before any equal name, so of two files with the same name the one read
          // later comes first.
          const auto at = std::partition_point(
              subject.files.begin(), subject.files.end(), [&](const CatalogFileEntry& e) {
                const char* other = StringText(subject.strings, e.nameId);
                return lstrcmpi(other ? other : "", name ? name : "") < 0;
              });
          // An index is kept, not a pointer, because inserting can move the vector's elements. It
          // names the new entry once the insert is done.
          current = int32_t(at - subject.files.begin());
          subject.files.insert(at, std::move(entry));
          break;
        }
        case TAG_SYMBOL_ENTRY: {
          // A symbol needs a file entry before it; current is -1 until there is one.
          if (current < 0 || record.length > kSymbolEntrySize ||
              !reader.Data(record, data.data())) {
            valid = false;
            break;
          }
          uint8_t s[kSymbolEntrySize] = {};
          if (record.length) std::memcpy(s, data.data(), record.length);
          CatalogSymbolEntry symbol;
          symbol.nameId = Le16(s);
          symbol.match = s[2];
          if (!oldFormat) {
            symbol.thumbnailId = Le16(s + 3);
            symbol.keywordsId = Le16(s + 5);
            symbol.descriptionId = Le16(s + 7);
          }
          // The stored match byte becomes the state only when the subject header carried a second
          // text; otherwise each symbol starts with 1.
          symbol.state = secondTextSet ? symbol.match : 1;
          std::vector<CatalogSymbolEntry>& symbols = subject.files[size_t(current)].symbols;
          if (!idOk(symbol.nameId) || !idOk(symbol.thumbnailId) || !idOk(symbol.keywordsId) ||
              !idOk(symbol.descriptionId) || symbols.size() >= 0x7FFF) {
            valid = false;
            break;
          }
          symbols.push_back(symbol);
          break;
        }
        case TAG_END:
          ended = checkStrings();
          valid = false;  // ends the loop
          break;
        default:
          break;
      }
      offset = next;
    }
  });
  // An allocation failure counts as an unfinished file, even if it came after some records were
  // taken over.
  if (!readWhole) ended = false;
  subject.modified = false;
  if (!ended) {
    CatalogBeep();
    ShowCatalogMessage(0, IDS_SUBJECT_INVALID, subject.name.c_str());
    return false;
  }
  // Only now is every offset known to lie in the pool, which the recount needs.
  RecountReferences(subject);
  return true;
}

bool WriteSubjectRecord(HFILE file, uint8_t tag, const uint8_t* data, uint16_t length) {
  uint8_t header[3];
  foundation::PutLe16(header, length);
  header[2] = tag;
  if (_lwrite(file, header, 3) != 3) return false;
  // The end record has no data, and _lwrite with a count of 0 would cut or extend the file at the
  // current position, so it is not called then.
  return length == 0 || _lwrite(file, data, length) == length;
}

// Not a plain query: for a modified subject, SubjectRecords compacts the string table and
// renumbers the ids in the subject.
std::vector<uint8_t> SubjectFileBytes(CatalogSubject& subject) {
  foundation::ByteWriter out;
  uint8_t header[4];
  PutFileHeader(header, kSubjectSignature, kSubjectVersion);
  out.WriteBytes(header, 4);
  for (const OutRecord& record : SubjectRecords(subject)) {
    out.WriteU16(uint16_t(record.data.size()));
    out.WriteU8(record.tag);
    out.WriteBytes(record.data.data(), uint32_t(record.data.size()));
  }
  return out.Bytes();
}

bool WriteSubjectFile(CatalogSubject& subject) {
  subject.version = kSubjectVersion;
  const std::string path = subject.Path();
  if (subject.file != HFILE_ERROR && subject.readOnly) {
    // A file that could only be opened for reading stays as it is.
    CloseSubjectFile(subject);
    Reopen(subject);
    return false;
  }
  // Tested only when no handle is held. A path that does not exist yet passes and is created by
  // the swap below.
  if (subject.file == HFILE_ERROR && foundation::FileExists(path.c_str()) == 1 &&
      !(ProbeFileAccess(path.c_str()) & ACCESS_WRITE)) {
    ShowCatalogMessage(0, IDS_SUBJECT_WRITE_DENIED, subject.name.c_str());
    ShowCatalogMessage(0, IDS_SUBJECT_NOT_SAVED, subject.name.c_str());
    return false;
  }
  // The new contents go to a file beside the old one, which keeps every entry until the new
  // file is complete.
  const std::string scratch = foundation::CreateFileBeside(path.c_str(), "ONX");
  OFSTRUCT of{};
  HFILE out = scratch.empty() ? HFILE_ERROR
                              : OpenFile(scratch.c_str(), &of, OF_READWRITE | OF_SHARE_EXCLUSIVE);
  if (out == HFILE_ERROR) {
    if (!scratch.empty()) foundation::DeleteFileByName(scratch.c_str());
    ShowCatalogMessage(0, IDS_SUBJECT_NOT_SAVED, subject.name.c_str());
    return false;
  }
  bool written = false;
  {
    foundation::CWaitCursorScope wait;
    uint8_t header[4];
    PutFileHeader(header, kSubjectSignature, kSubjectVersion);
    written = _lwrite(out, header, 4) == 4;
    const bool whole = foundation::TryAllocate([&] {
      for (const OutRecord& record : SubjectRecords(subject)) {
        if (!written) break;
        // The length field has 16 bits. An index of 10923 entries needs 65538 bytes, so such a
        // save fails here and the old file stays.
        written =
            record.data.size() <= 0xFFFF &&
            WriteSubjectRecord(out, record.tag, record.data.data(), uint16_t(record.data.size()));
      }
    });
    written = whole && written;
  }
  // The close comes first in the expression so that it happens even after a failed write; its own
  // failure also counts as a failed save.
  written = _lclose(out) != HFILE_ERROR && written;
  // The subject's handle denies writing to others, so it has to be closed before the old file can
  // be replaced.
  CloseSubjectFile(subject);
  if (written) written = foundation::ReplaceFileByName(scratch.c_str(), path.c_str());
  if (!written) foundation::DeleteFileByName(scratch.c_str());
  // Done after success and failure alike: the subject then holds the new file or the old one that
  // was kept.
  Reopen(subject);
  return written;
}

bool RewriteSubjectHeader(CatalogSubject& subject) {
  if (subject.fileName.empty() || subject.readOnly || subject.file == HFILE_ERROR) return false;
  bool written;
  {
    foundation::CWaitCursorScope wait;
    const std::vector<uint8_t> data = HeaderRecordData(subject);
    // Only over a subject header where this program writes it.
    uint8_t at4[3] = {};
    // The header record has a fixed size of 3 + 162 bytes, so it can be overwritten without moving
    // what follows. Its length and tag are checked first, and the second seek returns to 4 because
    // that check moved the position to 7.
    written =
        _llseek(subject.file, 4, 0) == 4 && _lread(subject.file, at4, 3) == 3 &&
        Le16(at4) == kSubjectHeaderSize && at4[2] == TAG_SUBJECT_HEADER &&
        _llseek(subject.file, 4, 0) == 4 &&
        WriteSubjectRecord(subject.file, TAG_SUBJECT_HEADER, data.data(), uint16_t(data.size()));
  }
  CloseSubjectFile(subject);
  Reopen(subject);
  return written;
}

}  // namespace catalog
