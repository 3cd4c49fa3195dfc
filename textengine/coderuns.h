// The run arrays of paragraphs: which text run applies from which code index on. Entries are
// in ascending order of start and end with the entry (0x7FFFFFFF, null); the owner keeps the
// count of entries before it and the capacity. Editing, copying and pasting codes goes
// together with one of these operations so that the runs stay consistent with the codes.
//
// The run in effect at a code index p is that of the last entry whose successor starts at or
// after p: a run beginning exactly at p does not apply there yet (the code before p is its
// predecessor's).
#pragma once

#include <cstdint>

#include "textengine/nodestream.h"
#include "textengine/textcode.h"

namespace textengine {

void InitCodeRunEnd(CodeRun* entry);
// ((0, run), end) with count 1; 1, or -3 when the array of capacity entries (10 when it is
// 0 or below 2) cannot be made.
int16_t InitContentRuns(CodeRun*& runs, int32_t& count, int32_t& capacity, CTextRun* run);
// The entries before the end entry.
int32_t CountCodeRuns(const CodeRun* runs);
// Null for a null array or one holding only the end entry.
CTextRun* GetCodeRunStyle(const CodeRun* runs, int32_t p);
const CodeRun* FindCodeRun(const CodeRun* runs, int32_t p);
CodeRun* FindCodeRun(CodeRun* runs, int32_t p);

// The entry whose run the code at index belongs to, moving on from entry (a walk over codes
// in order stays linear).
const CodeRun* AdvanceCodeRun(const CodeRun* entry, int32_t index);

// Grows the array by n entries (a null array gets a new one); 0, or -3 with the array as it
// was.
[[nodiscard]] int16_t GrowCodeRunArray(CodeRun*& runs, int32_t& capacity, int32_t n);

// The run applies to [s, e) of a paragraph of codeCount codes; 0, -3, or -7 for s below 0
// or e below s.
[[nodiscard]] int16_t SetCodeRunStyle(CodeRun*& runs, int32_t& count, int32_t& capacity,
                                      int32_t codeCount, int32_t s, int32_t e, CTextRun* run);
// The runs follow the removal of the codes [c, d); codeCount is the count after it. 0, or -7
// for an unordered range.
int16_t DeleteCodeRunRange(CodeRun* runs, int32_t& count, int32_t codeCount, int32_t c, int32_t d);
// The source's m runs (of n inserted codes) pasted at e of a paragraph that had codeCount
// codes before the insertion; 0, -3, or -7 when a start would pass 32 bits.
[[nodiscard]] int16_t InsertCodeRuns(CodeRun*& runs, int32_t& count, int32_t& capacity,
                                     int32_t codeCount, const CodeRun* source, int32_t m, int32_t n,
                                     int32_t e);
// The first n entries of source, ended.
[[nodiscard]] int16_t CopyCodeRuns(CodeRun*& target, int32_t& count, int32_t& capacity,
                                   const CodeRun* source, int32_t n);
// The runs of [b, c) of source, rebased to 0.
[[nodiscard]] int16_t ExtractCodeRuns(CodeRun*& target, int32_t& count, int32_t& capacity,
                                      const CodeRun* source, int32_t sourceCount, int32_t b,
                                      int32_t c);
// Removes entries that carry nothing: one not starting below its successor gives way to it,
// one starting at the code count (other than 0) goes, and of two neighbours with the same
// run the second goes.
void NormaliseCodeRuns(CodeRun* runs, int32_t& count, int32_t codeCount);

// Each of the count entries as a pair record (start, the identifier naming's identify gives
// its run); 0, -7 without an identify function, -2 when a record cannot be written or there
// are more entries than a reader takes (kMaxStoredPairs).
int16_t WriteCodeRuns(NodeStream& stream, const CodeRun* runs, int32_t count,
                      const RunNaming& naming);
// Reads n pairs into a new ended array that replaces runs (count n, capacity n + 1); the
// entries hold their identifiers in place of runs until ResolveCodeRuns names them. -2 for n
// below 0 or above kMaxStoredPairs, more pairs than the stream still holds (both before
// anything is allocated), a short read, or starts that do not ascend from 0 below the end
// start; -3 when memory runs out. On failure the array is left as it was.
[[nodiscard]] int16_t ReadCodeRuns(NodeStream& stream, CodeRun*& runs, int32_t& count,
                                   int32_t& capacity, int32_t n);
// Replaces the identifiers ReadCodeRuns left by the runs they name. The first entry whose
// identifier names no run ends the array there; -2 when that is the first entry of a
// non-empty array (codes cannot be measured without a run), else 0.
int16_t ResolveCodeRuns(CodeRun* runs, int32_t& count, const RunNaming& naming);

}  // namespace textengine
