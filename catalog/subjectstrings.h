// The string table of one catalog subject: every text of the subject kept once per kind, with
// a reference count, in one pool of records {count: 16, kind: 8, length: 8, text, NUL}. An
// index of {next id, pool offset} entries chains the live strings in case-insensitive order
// (lstrcmpi), and 256 first-character slots point into that chain, so that a lookup walks
// only the strings of one first character. String id n is index entry n - 1; 0 is no string.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

// The kinds of texts (one bit each; lookups take a mask).
enum : uint8_t {
  KIND_DIRECTORY = 1,
  KIND_FILE_NAME = 2,
  KIND_SYMBOL_NAME = 4,
  KIND_THUMBNAIL = 16,
  KIND_KEYWORDS = 32,
  KIND_DESCRIPTION = 64,
};

inline constexpr uint32_t kStringPoolLimit = 65000;
inline constexpr uint32_t kFreeStringOffset = 0xFFFFFFFF;
inline constexpr size_t kStringRecordHeader = 4;  // count, kind, length
inline constexpr size_t kMaxStringLength = 255;

struct StringIndexEntry {
  uint16_t next = 0;
  uint32_t offset = kFreeStringOffset;
};

// (old id, new id) pairs of a compaction.
using StringRemap = std::vector<std::pair<uint16_t, uint16_t>>;

struct SubjectStringTable {
  uint16_t head = 0;
  uint16_t freeHead = 0;
  std::vector<StringIndexEntry> index;  // its size is the index count
  std::array<uint16_t, 256> slots{};
  std::vector<uint8_t> pool;  // its size is the pool size

  uint16_t IndexCount() const { return static_cast<uint16_t>(index.size()); }
  bool Empty() const { return pool.empty() && index.empty(); }
};

// The slot of a text: its first byte upper-cased as one ANSI character.
uint8_t StringBucket(std::string_view text);
// The text cut to at most 255 bytes, never inside a two-byte character.
std::string_view CutStringText(std::string_view text);

// The string whose kind shares a bit with the mask and whose text equals text by lstrcmpi.
uint16_t FindString(const SubjectStringTable& table, std::string_view text, uint8_t kindMask);
// The found string with one more reference, or a new string of count 1; 0 (with message
// 20009 when the pool would pass 65000 bytes) when it cannot be stored. Texts are cut to 255
// bytes first.
uint16_t AddString(SubjectStringTable& table, std::string_view text, uint8_t kind);
// Drops one reference; the last removes the string. Ids that name no string are ignored.
void ReleaseString(SubjectStringTable& table, uint16_t id);
// Whether the id names a live string.
bool IsLiveString(const SubjectStringTable& table, uint16_t id);
// The text of a live string, else null (valid until the pool changes).
const char* StringText(const SubjectStringTable& table, uint16_t id);
// true when the id names a string: its first size - 1 bytes and a NUL into buffer.
bool CopyStringText(const SubjectStringTable& table, uint16_t id, char* buffer, size_t size);
uint16_t StringRefCount(const SubjectStringTable& table, uint16_t id);
uint8_t StringKind(const SubjectStringTable& table, uint16_t id);

// With free index entries, renumbers the strings 1..n in chain order; the pairs placed in
// remap, and their number (0 when nothing changed).
uint16_t CompactStringTable(SubjectStringTable& table, StringRemap& remap);
// Replaces id through the pairs; true when it was found.
bool RemapStringId(const StringRemap& remap, uint16_t& id);

// The first place in text where pattern occurs, each character compared upper-cased by the
// ANSI rules; npos when there is none or the pattern is longer than the text.
size_t FindTextNoCase(std::string_view text, std::string_view pattern);

// The keyword search: follows the chain from its head and appends to ids every string whose
// kind shares a bit with the mask and whose text contains the search text (FindTextNoCase);
// the number appended. The table may come straight from a file: at most IndexCount()
// strings are visited, the walk stops at an id of 0 or past the index, at a free entry or a
// record that does not fit the pool, and a text ends at its NUL or at the pool's end.
uint16_t FindRecordMatches(const SubjectStringTable& table, std::string_view searchText,
                           uint8_t kindMask, std::vector<uint16_t>& ids);
// FindRecordMatches with the found ids appended to ids only when the whole search could be
// held: when memory runs out, the beep and message 20010, nothing appended and 0.
uint16_t SearchSubjectRecords(std::string_view searchText, uint8_t kindMask,
                              const SubjectStringTable& table, std::vector<uint16_t>& ids);

// Whether a table read from a file holds together: every record of the pool well formed and
// named by exactly one live index entry, the chain of live strings visiting each once in
// order, the free chain visiting each free entry once, and every slot naming the first
// string of its bucket. Strings without references are refused as well.
bool CheckStringTable(const SubjectStringTable& table);

}  // namespace catalog
