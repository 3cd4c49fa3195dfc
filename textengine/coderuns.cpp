/*
 * Keeps sorted arrays that say from which code index a text run applies, and adjusts them as the
 * codes are edited. The editing operations splice entries in or shift starts, which can leave
 * starts out of order, and then call NormaliseCodeRuns to restore the order. Lookups walk to the
 * end entry and take no count, so an array must be closed before it is searched. Loading takes two
 * steps: ReadCodeRuns leaves identifiers in the style fields, and ResolveCodeRuns must replace
 * them before a style is used as a pointer.
 */
#include "textengine/coderuns.h"

#include <cstring>
#include <vector>

#include "textengine/enginepool.h"
#include "textengine/engineresult.h"

namespace textengine {

namespace {

// Moves n entries (the end entry counted by the caller) within one array.
void MoveRuns(CodeRun* destination, const CodeRun* source, int64_t n) {
  if (n > 0) std::memmove(destination, source, size_t(n) * sizeof(CodeRun));
}

// Makes room for at least need entries, growing by the shortfall (or by at least step).
int16_t EnsureRunCapacity(CodeRun*& runs, int32_t& capacity, int64_t need, int32_t step) {
  // A null array counts as having no room, whatever capacity says. With room for 10, a need of 11
  // and a step of 5, the shortfall of 1 becomes 5.
  if (runs && need <= capacity) return ENGINE_OK;
  int64_t by = need - (runs ? capacity : 0);
  if (by < step) by = step;
  if (by > INT32_MAX) return ENGINE_NO_MEMORY;
  if (!runs) capacity = 0;
  return GrowCodeRunArray(runs, capacity, int32_t(by));
}
}  // namespace

void InitCodeRunEnd(CodeRun* entry) {
  if (entry) *entry = CodeRun{};
}

int16_t InitContentRuns(CodeRun*& runs, int32_t& count, int32_t& capacity, CTextRun* run) {
  if (!runs || capacity < 2) {
    CodeRun* fresh = nullptr;
    int32_t made = 0;
    if (GrowCodeRunArray(fresh, made, capacity < 2 ? kNewRunCapacity : capacity) != ENGINE_OK)
      return ENGINE_NO_MEMORY;
    FreeEngineBlock(runs);
    runs = fresh;
    capacity = made;
  }
  runs[0] = CodeRun{0, run};
  InitCodeRunEnd(&runs[1]);
  count = 1;
  return 1;
}

int32_t CountCodeRuns(const CodeRun* runs) {
  if (!runs) return 0;
  int32_t n = 0;
  while (runs[n].start != kRunEndStart) ++n;
  return n;
}

// With starts 0 and 5, p = 5 gives the entry at 0 and p = 6 the one at 5.
const CodeRun* FindCodeRun(const CodeRun* runs, int32_t p) {
  if (!runs) return nullptr;
  const CodeRun* entry = runs;
  while (entry->start != kRunEndStart && entry[1].start < p) ++entry;
  return entry;
}

CodeRun* FindCodeRun(CodeRun* runs, int32_t p) {
  return const_cast<CodeRun*>(FindCodeRun(static_cast<const CodeRun*>(runs), p));
}

// Compares with <= where FindCodeRun has <: with starts 0 and 5, index 5 gives the entry at 5. The
// walk only goes forward, so entry must not start beyond index.
const CodeRun* AdvanceCodeRun(const CodeRun* entry, int32_t index) {
  if (!entry) return nullptr;
  while (entry->start != kRunEndStart && entry[1].start <= index) ++entry;
  return entry;
}

CTextRun* GetCodeRunStyle(const CodeRun* runs, int32_t p) {
  const CodeRun* entry = FindCodeRun(runs, p);
  return entry && entry->start != kRunEndStart ? entry->style : nullptr;
}

int16_t GrowCodeRunArray(CodeRun*& runs, int32_t& capacity, int32_t n) {
  return GrowCountedArray(runs, capacity, n);
}

int16_t SetCodeRunStyle(CodeRun*& runs, int32_t& count, int32_t& capacity, int32_t codeCount,
                        int32_t s, int32_t e, CTextRun* run) {
  if (!runs) return ENGINE_MISSING;
  if (s < 0 || e < s) return ENGINE_INVALID;
  // An empty paragraph has no range to split. Spliced in at 0, the new style would lose to the old
  // entry when normalising, so the entry is changed directly.
  if (count == 1 && s == 0 && e == 0 && codeCount == 0) {
    runs[0].style = run;
    return ENGINE_OK;
  }
  if (int64_t(count) + 2 >= capacity) {
    // Five at a time, or what a damaged capacity lacks.
    if (EnsureRunCapacity(runs, capacity, int64_t(count) + 3, 5) != ENGINE_OK)
      return ENGINE_NO_MEMORY;
  }
  // The pair goes in before the first entry at or after s, and e gets the style that applied just
  // before s. With R on [2,5), the entries (0,A), (3,B), (7,C) become (0,A), (2,R), (5,A), (3,B),
  // (7,C), and normalising then turns (5,A), (3,B) into (5,B).
  int32_t i = 0;
  while (i < count && runs[i].start < s) ++i;
  CTextRun* before = i > 0 ? runs[i - 1].style : nullptr;
  MoveRuns(runs + i + 2, runs + i, int64_t(count) + 1 - i);
  runs[i] = CodeRun{s, run};
  runs[i + 1] = CodeRun{e, before};
  count += 2;
  NormaliseCodeRuns(runs, count, codeCount);
  return ENGINE_OK;
}

int16_t DeleteCodeRunRange(CodeRun* runs, int32_t& count, int32_t codeCount, int32_t c, int32_t d) {
  if (!runs) return ENGINE_MISSING;
  if (c < 0 || d < c) return ENGINE_INVALID;
  // Starts ascend, so going from the back the loop can stop at the first one not above c. Deleting
  // [2,6) from starts 0, 3, 5, 9 gives 0, 2, 2, 5, and of the two at 2 the later style survives.
  for (int32_t i = count - 1; i >= 0 && runs[i].start > c; --i) {
    if (runs[i].start > d)
      runs[i].start -= d - c;
    else
      runs[i].start = c;
  }
  NormaliseCodeRuns(runs, count, codeCount);
  return ENGINE_OK;
}

int16_t InsertCodeRuns(CodeRun*& runs, int32_t& count, int32_t& capacity, int32_t codeCount,
                       const CodeRun* source, int32_t m, int32_t n, int32_t e) {
  if (!runs || (!source && m > 0)) return ENGINE_MISSING;
  if (m < 0 || n < 0 || e < 0 || int64_t(e) + n >= kRunEndStart ||
      int64_t(codeCount) + n >= kRunEndStart)
    return ENGINE_INVALID;
  // These checks come before the first change, so a refused paste leaves the entries as they were.
  // A start that reached the end start would close the array early.
  for (int32_t i = 0; i < m; ++i)
    if (source[i].start < 0 || int64_t(source[i].start) + e >= kRunEndStart) return ENGINE_INVALID;
  const int32_t j = count > 0 ? int32_t(FindCodeRun(runs, e) - runs) : 0;
  for (int32_t i = j + 1; i < count; ++i)
    if (int64_t(runs[i].start) + n >= kRunEndStart) return ENGINE_INVALID;
  if (EnsureRunCapacity(runs, capacity, int64_t(m) + count + 2, 0) != ENGINE_OK)
    return ENGINE_NO_MEMORY;
  if (count == 0) {
    // Nothing in effect to split: the pasted runs alone.
    for (int32_t i = 0; i < m; ++i) runs[i] = CodeRun{source[i].start + e, source[i].style};
    count = m;
    InitCodeRunEnd(&runs[count]);
    NormaliseCodeRuns(runs, count, codeCount + n);
    return ENGINE_OK;
  }
  // Later entries move up by n; then the copy of the entry in effect and the source go in
  // behind it.
  for (int32_t i = j + 1; i < count; ++i) runs[i].start += n;
  // The tail has to move before the slots from j + 1 on are written. Pasting 4 codes with runs
  // (0,X), (2,Y) at 3 into (0,A), (5,B) gives (0,A), (3,X), (5,Y), (7,A), (9,B): the entry at 7
  // gives the codes behind the paste their run back.
  MoveRuns(runs + j + 2 + m, runs + j + 1, int64_t(count) - j);
  runs[j + 1 + m] = CodeRun{e + n, runs[j].style};
  for (int32_t i = 0; i < m; ++i) runs[j + 1 + i] = CodeRun{source[i].start + e, source[i].style};
  count += m + 1;
  NormaliseCodeRuns(runs, count, codeCount + n);
  return ENGINE_OK;
}

int16_t CopyCodeRuns(CodeRun*& target, int32_t& count, int32_t& capacity, const CodeRun* source,
                     int32_t n) {
  if (!source && n > 0) return ENGINE_MISSING;
  if (n < 0) return ENGINE_INVALID;
  if (EnsureRunCapacity(target, capacity, int64_t(n) + 1, 0) != ENGINE_OK) return ENGINE_NO_MEMORY;
  MoveRuns(target, source, n);
  InitCodeRunEnd(&target[n]);
  count = n;
  return ENGINE_OK;
}

int16_t ExtractCodeRuns(CodeRun*& target, int32_t& count, int32_t& capacity, const CodeRun* source,
                        int32_t sourceCount, int32_t b, int32_t c) {
  if (!source) return ENGINE_MISSING;
  if (b < 0 || c < b || sourceCount < 0) return ENGINE_INVALID;
  if (EnsureRunCapacity(target, capacity, int64_t(sourceCount > 0 ? sourceCount : 1) + 1, 0) !=
      ENGINE_OK)
    return ENGINE_NO_MEMORY;
  // FindCodeRun gives the run of the code before b, so a run starting at b itself follows as a
  // second entry at 0. For (0,A), (4,B) and the range [4,8) the target is (0,A), (0,B), and
  // normalising leaves (0,B).
  const CodeRun* inEffect = FindCodeRun(source, b);
  int32_t n = 0;
  target[n++] = CodeRun{0, inEffect->start != kRunEndStart ? inEffect->style : nullptr};
  if (inEffect->start != kRunEndStart) {
    for (const CodeRun* r = inEffect + 1; r->start != kRunEndStart && r->start < c; ++r)
      target[n++] = CodeRun{r->start - b, r->style};
  }
  InitCodeRunEnd(&target[n]);
  count = n;
  NormaliseCodeRuns(target, count, c - b);
  return ENGINE_OK;
}

void NormaliseCodeRuns(CodeRun* runs, int32_t& count, int32_t codeCount) {
  if (!runs || count <= 0) return;
  // One pass in place: the kept entries form a prefix, and the entry under test meets the
  // next one read (the end entry after the last). Removing an entry at the code count brings
  // the last kept one back under test, since it meets a new successor.
  int32_t kept = 0;
  int32_t read = 1;
  CodeRun current = runs[0];
  bool testing = true;
  while (testing) {
    const bool atEnd = read >= count;
    const CodeRun next = atEnd ? CodeRun{} : runs[read];
    // Where starts do not ascend, the later style wins at the earlier entry's start: (5,A), (3,B)
    // becomes (5,B), which is then tested against what follows.
    if (current.start >= next.start) {
      // The successor takes the start; at the end entry (only a damaged start gets there)
      // the entry simply goes.
      if (atEnd) break;
      current = CodeRun{current.start, next.style};
      ++read;
    } else if (current.start != 0 && current.start == codeCount) {
      if (kept > 0) {
        current = runs[--kept];
      } else if (atEnd) {
        testing = false;
      } else {
        current = next;
        ++read;
      }
    } else {
      // kept stays below read, so this write cannot overwrite an entry still to be read.
      runs[kept++] = current;
      if (atEnd) {
        testing = false;
      } else {
        current = next;
        ++read;
      }
    }
  }
  // Of two neighbours with the same run the second goes.
  int32_t merged = 0;
  // Entries removed above can bring equal styles together, so merging waits until that pass is
  // done.
  for (int32_t i = 0; i < kept; ++i) {
    if (merged > 0 && runs[merged - 1].style == runs[i].style) continue;
    runs[merged++] = runs[i];
  }
  count = merged;
  InitCodeRunEnd(&runs[count]);
}

int16_t WriteCodeRuns(NodeStream& stream, const CodeRun* runs, int32_t count,
                      const RunNaming& naming) {
  if (!naming.identify || count < 0 || (count && !runs)) return ENGINE_INVALID;
  if (count > kMaxStoredPairs) return ENGINE_STREAM;
  for (int32_t i = 0; i < count; ++i) {
    const PairRecord pair{runs[i].start, naming.identify(runs[i].style, naming.user)};
    if (!WritePair(stream, pair)) return ENGINE_STREAM;
  }
  return ENGINE_OK;
}

int16_t ReadCodeRuns(NodeStream& stream, CodeRun*& runs, int32_t& count, int32_t& capacity,
                     int32_t n) {
  if (n < 0 || n > kMaxStoredPairs) return ENGINE_STREAM;
  if (uint64_t(n) * kPairRecordSize > StreamRemaining(stream)) return ENGINE_STREAM;
  std::vector<PairRecord> pairs(static_cast<size_t>(n));
  if (!ReadPairs(stream, pairs.data(), uint16_t(n))) return ENGINE_STREAM;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t start = pairs[i].first;
    // The lookups take the first entry as applying from the beginning without testing its start,
    // and they stop at the end start, so a pair holding that value would cut the array short.
    const bool ascends = i == 0 ? start == 0 : start > pairs[i - 1].first;
    if (!ascends || start == kRunEndStart) return ENGINE_STREAM;
  }
  CodeRun* fresh = nullptr;
  int32_t made = 0;
  if (GrowCodeRunArray(fresh, made, n + 1) != ENGINE_OK) return ENGINE_NO_MEMORY;
  for (int32_t i = 0; i < n; ++i) {
    // The identifier stands in the run's place until the stream's reader resolves it.
    fresh[i] = CodeRun{pairs[i].first, reinterpret_cast<CTextRun*>(uintptr_t(pairs[i].second))};
  }
  InitCodeRunEnd(&fresh[n]);
  FreeEngineBlock(runs);
  runs = fresh;
  count = n;
  capacity = made;
  return ENGINE_OK;
}

int16_t ResolveCodeRuns(CodeRun* runs, int32_t& count, const RunNaming& naming) {
  if (!runs || count <= 0) return ENGINE_OK;
  for (int32_t i = 0; i < count; ++i) {
    // The pointer is cut back to the 32-bit identifier it carries. This may run only once on a
    // loaded array, since a second pass would take real runs for identifiers.
    const auto identifier = uint32_t(reinterpret_cast<uintptr_t>(runs[i].style));
    CTextRun* run = naming.resolve ? naming.resolve(identifier, naming.user) : nullptr;
    if (!run) {
      // What follows an unknown run is dropped with it.
      InitCodeRunEnd(&runs[i]);
      count = i;
      return i == 0 ? ENGINE_STREAM : ENGINE_OK;
    }
    runs[i].style = run;
  }
  return ENGINE_OK;
}

}  // namespace textengine
