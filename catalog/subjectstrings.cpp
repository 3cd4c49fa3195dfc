/*
 * Keeps a subject's strings in one pool with reference counts and finds them by text. An id is a
 * position in the index plus one; index entries chain the live strings in lstrcmpi order from head
 * and the unused ones from freeHead, and slots gives the first string of each bucket. Adding and
 * releasing must update pool, offsets, chains and slots together, and CheckStringTable tests that
 * they agree. Compaction renumbers the ids, so its caller must pass every id it holds through the
 * remap.
 */
#include "catalog/subjectstrings.h"

#include <cstring>

#include "catalog/catalogmessage.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "win/windows.h"

namespace catalog {

namespace {

using foundation::Le16;
using foundation::PutLe16;

// The helpers below index the pool without tests, so they rely on this having returned true. At
// least 5 bytes must remain: the 4-byte record header and the NUL of an empty text.
bool LiveEntry(const SubjectStringTable& t, uint16_t id) {
  if (id == 0 || id > t.index.size()) return false;
  const uint32_t offset = t.index[id - 1].offset;
  return offset != kFreeStringOffset && offset < t.pool.size() &&
         t.pool.size() - offset >= kStringRecordHeader + 1;
}

const char* TextAt(const SubjectStringTable& t, uint16_t id) {
  return reinterpret_cast<const char*>(t.pool.data() + t.index[id - 1].offset +
                                       kStringRecordHeader);
}

// A record is the count in 16 bits, the kind, the length, the text and a NUL. The text Cat takes 4
// + 3 + 1 = 8 bytes.
uint8_t KindAt(const SubjectStringTable& t, uint16_t id) {
  return t.pool[t.index[id - 1].offset + 2];
}

uint8_t LengthAt(const SubjectStringTable& t, uint16_t id) {
  return t.pool[t.index[id - 1].offset + 3];
}

// lstrcmpi of a pool text and a text that need not end in a NUL.
int CompareText(const char* pooled, std::string_view text) {
  // Copied because lstrcmpi needs a terminated string and a view promises none.
  const std::string own(text);
  return lstrcmpi(pooled, own.c_str());
}

uint8_t UpperByte(uint8_t c) {
  // AnsiUpper takes a value whose high word is zero as a single character instead of a pointer and
  // returns the converted character the same way.
  return static_cast<uint8_t>(
      reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t(c)))));
}

}  // namespace

// The upper-case first byte is the bucket, so cat and Cat both fall into 67. Empty text goes into
// 0.
uint8_t StringBucket(std::string_view text) {
  return text.empty() ? 0 : UpperByte(static_cast<uint8_t>(text[0]));
}

std::string_view CutStringText(std::string_view text) {
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  if (text.size() <= kMaxStringLength) return text;
  // Steps by whole characters so that a double-byte one is never split: if only one byte of room
  // is left before a pair, the text ends one byte short of the limit.
  size_t end = 0;
  while (end < text.size()) {
    const bool pair = IsDBCSLeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size();
    const size_t step = pair ? 2 : 1;
    if (end + step > kMaxStringLength) break;
    end += step;
  }
  return text.substr(0, end);
}

bool IsLiveString(const SubjectStringTable& table, uint16_t id) {
  return LiveEntry(table, id);
}

const char* StringText(const SubjectStringTable& table, uint16_t id) {
  return LiveEntry(table, id) ? TextAt(table, id) : nullptr;
}

bool CopyStringText(const SubjectStringTable& table, uint16_t id, char* buffer, size_t size) {
  const char* text = StringText(table, id);
  if (!text || !buffer || size == 0) return false;
  // Cuts to the buffer and always leaves room for the NUL.
  const size_t n = std::min<size_t>(LengthAt(table, id), size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return true;
}

uint16_t StringRefCount(const SubjectStringTable& table, uint16_t id) {
  return LiveEntry(table, id) ? Le16(table.pool.data() + table.index[id - 1].offset) : 0;
}

uint8_t StringKind(const SubjectStringTable& table, uint16_t id) {
  return LiveEntry(table, id) ? KindAt(table, id) : 0;
}

uint16_t FindString(const SubjectStringTable& table, std::string_view text, uint8_t kindMask) {
  if (table.index.empty() || table.pool.empty()) return 0;
  text = CutStringText(text);
  const uint8_t bucket = StringBucket(text);
  uint16_t stop = 0;
  // The walk ends at the first string of the next used bucket. With slot 67 at id 4, 68 and 69
  // empty and 70 at id 9, it goes from 4 along the chain until it meets 9.
  for (int k = bucket + 1; k < 256 && stop == 0; ++k) stop = table.slots[size_t(k)];
  uint16_t id = table.slots[bucket];
  // No chain is walked further than there are entries.
  for (size_t steps = 0; id != 0 && id != stop && steps < table.index.size(); ++steps) {
    if (!LiveEntry(table, id)) break;
    if ((KindAt(table, id) & kindMask) && CompareText(TextAt(table, id), text) == 0) return id;
    id = table.index[id - 1].next;
  }
  return 0;
}

uint16_t AddString(SubjectStringTable& table, std::string_view text, uint8_t kind) {
  text = CutStringText(text);
  // An equal text sharing a kind bit is reused with its count raised, up to 0xFFFF. Its stored
  // kind stays as it was.
  if (const uint16_t found = FindString(table, text, kind)) {
    uint8_t* count = table.pool.data() + table.index[found - 1].offset;
    if (Le16(count) < 0xFFFF) PutLe16(count, uint16_t(Le16(count) + 1));
    return found;
  }
  const size_t length = text.size();
  const size_t oldSize = table.pool.size();
  if (oldSize + length + 5 > kStringPoolLimit) {
    ShowCatalogMessage(0, IDS_NO_POOL_MEMORY);
    return 0;
  }
  // Ids have 16 bits, so a full index can only take a string when a freed id is there for reuse.
  if (table.freeHead == 0 && table.index.size() >= 0xFFFF) return 0;
  // Space is reserved before anything changes, so the inserts below need no new memory and cannot
  // leave a string half added.
  if (!foundation::TryReserve(table.pool, oldSize + length + 5) ||
      (table.freeHead == 0 && !foundation::TryReserve(table.index, table.index.size() + 1))) {
    ShowCatalogMessage(0, IDS_NO_POOL_MEMORY);
    return 0;
  }
  // Where it goes in the chain: before the first greater string.
  uint16_t previous = 0;
  uint16_t next = table.head;
  for (size_t steps = 0; next != 0 && steps < table.index.size(); ++steps) {
    if (!LiveEntry(table, next)) {
      next = 0;
      break;
    }
    // Equal texts are passed over, so a new string goes behind those already there.
    if (CompareText(TextAt(table, next), text) > 0) break;
    previous = next;
    next = table.index[next - 1].next;
  }
  const uint8_t header[4] = {1, 0, kind, static_cast<uint8_t>(length)};
  table.pool.insert(table.pool.end(), header, header + 4);
  table.pool.insert(table.pool.end(), text.begin(), text.end());
  table.pool.push_back(0);
  uint16_t id;
  // Freed ids are used again before the index grows.
  if (table.freeHead != 0) {
    id = table.freeHead;
    table.freeHead = table.index[id - 1].next;
  } else {
    table.index.push_back({});
    id = static_cast<uint16_t>(table.index.size());
  }
  table.index[id - 1] = {next, static_cast<uint32_t>(oldSize)};
  if (previous != 0)
    table.index[previous - 1].next = id;
  else
    table.head = id;
  const uint8_t bucket = StringBucket(text);
  uint16_t& slot = table.slots[bucket];
  // The slot must name the first string of its bucket, so it moves only if it was empty or named a
  // later string. An equal one keeps it, as it stands earlier in the chain.
  if (slot == 0 || !LiveEntry(table, slot) || CompareText(TextAt(table, slot), text) > 0) slot = id;
  return id;
}

void ReleaseString(SubjectStringTable& table, uint16_t id) {
  if (!LiveEntry(table, id)) return;
  const uint32_t offset = table.index[id - 1].offset;
  uint8_t* count = table.pool.data() + offset;
  if (Le16(count) > 1) {
    PutLe16(count, uint16_t(Le16(count) - 1));
    return;
  }
  // Bucket and size are taken now, because the erase below removes the text they come from.
  const uint8_t bucket = StringBucket(TextAt(table, id));
  const uint32_t size =
      std::min<uint32_t>(uint32_t(table.pool.size()) - offset, LengthAt(table, id) + 5u);
  table.pool.erase(table.pool.begin() + offset, table.pool.begin() + offset + size);
  const uint16_t oldNext = table.index[id - 1].next;
  table.index[id - 1] = {table.freeHead, kFreeStringOffset};
  table.freeHead = id;
  if (table.head == id) table.head = oldNext;
  for (StringIndexEntry& entry : table.index) {
    // Removing the bytes moves all later records down: after an 8-byte record at 20 is erased, the
    // one at 28 is found at 20. The predecessor in the chain is relinked in the same pass.
    if (entry.offset == kFreeStringOffset) continue;
    if (entry.offset > offset) entry.offset -= size;
    if (entry.next == id) entry.next = oldNext;
  }
  // Runs after the offsets are corrected, since it reads the next string's text. That string takes
  // the slot if it shares the bucket; otherwise the bucket is now empty.
  for (uint16_t& slot : table.slots) {
    if (slot != id) continue;
    slot =
        LiveEntry(table, oldNext) && StringBucket(TextAt(table, oldNext)) == bucket ? oldNext : 0;
  }
  // With the last string gone the free chain is dropped too, and ids start again at 1.
  if (table.pool.empty()) table = SubjectStringTable{};
}

// Numbers the live strings in chain order and drops the free entries. A chain 5, 2, 7 becomes 1,
// 2, 3 with the pairs 5 to 1, 2 to 2 and 7 to 3. With no free entry nothing changes and the result
// is 0.
uint16_t CompactStringTable(SubjectStringTable& table, StringRemap& remap) {
  remap.clear();
  if (table.freeHead == 0) return 0;
  std::vector<StringIndexEntry> index;
  uint16_t id = table.head;
  for (size_t steps = 0; id != 0 && steps < table.index.size() && LiveEntry(table, id); ++steps) {
    index.push_back({0, table.index[id - 1].offset});
    remap.emplace_back(id, static_cast<uint16_t>(index.size()));
    id = table.index[id - 1].next;
  }
  // After renumbering each entry's successor is simply the next id; the last keeps 0.
  for (size_t n = 0; n + 1 < index.size(); ++n) index[n].next = static_cast<uint16_t>(n + 2);
  table.index = std::move(index);
  table.head = table.index.empty() ? 0 : 1;
  table.freeHead = 0;
  for (uint16_t& slot : table.slots)
    if (!RemapStringId(remap, slot)) slot = 0;
  return static_cast<uint16_t>(remap.size());
}

bool RemapStringId(const StringRemap& remap, uint16_t& id) {
  for (const auto& [from, to] : remap)
    if (from == id) {
      id = to;
      // Returning at the first match keeps the new id from being mapped a second time by a later
      // pair.
      return true;
    }
  return false;
}

// Compares byte by byte in upper case at each position. An empty pattern matches at 0.
size_t FindTextNoCase(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return std::string_view::npos;
  for (size_t at = 0; at + pattern.size() <= text.size(); ++at) {
    size_t k = 0;
    while (k < pattern.size() && UpperByte(static_cast<uint8_t>(text[at + k])) ==
                                     UpperByte(static_cast<uint8_t>(pattern[k])))
      ++k;
    if (k == pattern.size()) return at;
  }
  return std::string_view::npos;
}

uint16_t FindRecordMatches(const SubjectStringTable& table, std::string_view searchText,
                           uint8_t kindMask, std::vector<uint16_t>& ids) {
  uint16_t found = 0;
  uint16_t id = table.head;
  // Follows the sorted chain, so ids come out in text order. The step limit ends the walk even if
  // the chain loops.
  for (size_t steps = 0; id != 0 && steps < table.index.size() && LiveEntry(table, id); ++steps) {
    const size_t offset = table.index[id - 1].offset;
    if (KindAt(table, id) & kindMask) {
      const char* text = TextAt(table, id);
      const size_t room = table.pool.size() - offset - kStringRecordHeader;
      const void* nul = std::memchr(text, 0, room);
      const size_t length = nul ? static_cast<const char*>(nul) - text : room;
      if (FindTextNoCase(std::string_view(text, length), searchText) != std::string_view::npos) {
        ids.push_back(id);
        ++found;
      }
    }
    id = table.index[id - 1].next;
  }
  return found;
}

uint16_t SearchSubjectRecords(std::string_view searchText, uint8_t kindMask,
                              const SubjectStringTable& table, std::vector<uint16_t>& ids) {
  uint16_t count = 0;
  if (foundation::TryAllocate([&] {
        // Matches are gathered apart, so a failure during the search leaves the caller's list as
        // it was.
        std::vector<uint16_t> found;
        found.reserve(5);
        count = FindRecordMatches(table, searchText, kindMask, found);
        ids.insert(ids.end(), found.begin(), found.end());
      }))
    return count;
  CatalogBeep();
  ShowCatalogMessage(GetActiveWindow(), IDS_NO_BUFFER_ACCESS);
  return 0;
}

// Tests a table from a file before its ids are used. Each stage relies on the one before: first
// the pool's records, then the entries that name them, then the two chains.
bool CheckStringTable(const SubjectStringTable& t) {
  if (t.pool.size() > kStringPoolLimit || t.index.size() > 0xFFFF) return false;
  // The pool: records back to back, each text its length long and ended by its NUL.
  std::vector<uint32_t> starts;
  for (size_t at = 0; at < t.pool.size();) {
    if (t.pool.size() - at < kStringRecordHeader + 1) return false;
    const uint8_t length = t.pool[at + 3];
    if (t.pool.size() - at < size_t(length) + 5) return false;
    // A count or kind of 0 is refused; a kind of 0 would match no mask.
    if (Le16(t.pool.data() + at) == 0 || t.pool[at + 2] == 0) return false;
    if (std::memchr(t.pool.data() + at + 4, 0, length) || t.pool[at + 4 + length] != 0)
      return false;
    starts.push_back(static_cast<uint32_t>(at));
    at += size_t(length) + 5;
  }
  // Every record named by exactly one live entry.
  std::vector<uint8_t> named(starts.size(), 0);
  size_t live = 0;
  for (const StringIndexEntry& entry : t.index) {
    if (entry.offset == kFreeStringOffset) continue;
    const auto it = std::lower_bound(starts.begin(), starts.end(), entry.offset);
    if (it == starts.end() || *it != entry.offset) return false;
    // A second entry naming the same record is refused, as releasing one would remove the other's
    // text.
    if (named[size_t(it - starts.begin())]++) return false;
    if (entry.next > t.index.size()) return false;
    ++live;
  }
  if (live != starts.size()) return false;
  // The live chain: each live string once, in order; the slots at the first of each bucket.
  std::vector<uint8_t> seen(t.index.size(), 0);
  std::array<uint16_t, 256> slots{};
  size_t visited = 0;
  const char* previous = nullptr;
  for (uint16_t id = t.head; id != 0; id = t.index[id - 1].next) {
    // The range is tested before the id is used as an index, and a string seen before ends the
    // walk, so a looping chain cannot run forever.
    if (id > t.index.size() || seen[id - 1] || t.index[id - 1].offset == kFreeStringOffset)
      return false;
    seen[id - 1] = 1;
    ++visited;
    const char* text = TextAt(t, id);
    if (previous && lstrcmpi(previous, text) > 0) return false;
    const uint8_t bucket = StringBucket(text);
    if (slots[bucket] == 0) slots[bucket] = id;
    previous = text;
  }
  if (visited != live || slots != t.slots) return false;
  // The free chain: each free entry once.
  size_t freeCount = 0;
  for (uint16_t id = t.freeHead; id != 0; id = t.index[id - 1].next) {
    if (id > t.index.size() || seen[id - 1] || t.index[id - 1].offset != kFreeStringOffset)
      return false;
    seen[id - 1] = 1;
    ++freeCount;
  }
  // Each entry must be on one of the two chains: with 10 entries and 7 live, exactly 3 free ones
  // have to be reached.
  return freeCount == t.index.size() - live;
}

}  // namespace catalog
