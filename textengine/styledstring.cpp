/*
 * Builds, joins and cuts strings whose font runs must stay in step with the text. Copying, joining
 * and cutting make the result in a scratch string and move it into the target last, so a failure
 * leaves the target alone and the target may be one of the sources. Run starts are shifted with
 * the text, and TrimStyledRuns then drops those past the new end. The variants with codes run the
 * plain operation first and then build a value array for the length it produced.
 */
#include "textengine/styledstring.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "textengine/engineresult.h"

namespace textengine {

// Lets the free functions here reach the private fields. It keeps no invariants itself: whoever
// changes the run pointer must set the heap owner and the capacity to match.
struct StyledStringAccess {
  static std::unique_ptr<char[]>& Text(CStyledString& s) { return s.m_text; }
  static int32_t& Length(CStyledString& s) { return s.m_length; }
  static int32_t& Allocated(CStyledString& s) { return s.m_allocated; }
  static StyledRun*& Runs(CStyledString& s) { return s.m_runs; }
  static std::unique_ptr<StyledRun[]>& Heap(CStyledString& s) { return s.m_heapRuns; }
  static int32_t& Count(CStyledString& s) { return s.m_count; }
  static int32_t& Capacity(CStyledString& s) { return s.m_capacity; }
  static StyledRun* Inline(CStyledString& s) { return s.m_inline; }
  static void SetCodes(CStyledStringWithCodes& s, std::unique_ptr<int32_t[]> codes, int32_t n) {
    s.m_codes = std::move(codes);
    s.m_codeCount = s.m_codes ? n : 0;
  }
};

using A = StyledStringAccess;

namespace {

constexpr int32_t kMaxLength = 0x7FFFFFFE;

// n characters of text and a terminator; null (failure) only when n > 0 and memory runs out.
bool MakeText(std::unique_ptr<char[]>& out, const char* text, int32_t n) {
  // An n of 0 succeeds with a null block, for which Text answers an empty string. With a null text
  // and n above 0 only the terminator is set, and the caller fills in the characters, as
  // AppendStyledString does.
  out.reset();
  if (n <= 0) return true;
  auto block = foundation::TryNewArray<char>(size_t(n) + 1);
  if (!block) return false;
  if (text) std::memcpy(block.get(), text, size_t(n));
  block[size_t(n)] = 0;
  out = std::move(block);
  return true;
}

// Allocated is kept equal to the length, without the terminator; the value arrays of strings with
// codes are sized by it.
void TakeText(CStyledString& s, std::unique_ptr<char[]> text, int32_t length) {
  A::Text(s) = std::move(text);
  A::Length(s) = length;
  A::Allocated(s) = length;
}

// A run table of room n for s (inline below 5 runs), the runs in use kept.
int16_t SetRunRoom(CStyledString& s, int32_t n) {
  if (n < 0) return ENGINE_INVALID;
  if (n <= kInlineRuns) {
    if (A::Runs(s) != A::Inline(s)) {
      if (A::Count(s) > kInlineRuns) return ENGINE_INVALID;
      std::copy_n(A::Runs(s), A::Count(s), A::Inline(s));
      A::Runs(s) = A::Inline(s);
      A::Heap(s).reset();
    }
    A::Capacity(s) = kInlineRuns;
    return ENGINE_OK;
  }
  auto block = foundation::TryNewArray<StyledRun>(size_t(n));
  if (!block) return ENGINE_NO_MEMORY;
  // The old runs are copied before the new block takes over Heap, since that assignment frees the
  // block they may lie in. The room is exactly n, with no slack.
  std::copy_n(A::Runs(s), std::min(A::Count(s), n), block.get());
  A::Heap(s) = std::move(block);
  A::Runs(s) = A::Heap(s).get();
  A::Capacity(s) = n;
  return ENGINE_OK;
}

// Assigns through the plain class, so for a target that also has codes only the text and runs
// change and its value array stays.
void MoveInto(CStyledString& target, CStyledString& source) {
  target = std::move(source);
}

bool RunsAreOrdered(const StyledRun* runs, int32_t count, int32_t length) {
  for (int32_t k = 0; k < count; ++k) {
    if (k == 0) {
      // Run 0 is not measured against the length, so a run at 0 is accepted for an empty text. For
      // a length of 7, starts 0, 3, 6 pass, while 0, 3, 7 and 0, 3, 3 fail.
      if (runs[0].start != 0) return false;
    } else if (runs[k].start <= runs[k - 1].start || runs[k].start >= length) {
      return false;
    }
  }
  return true;
}

}  // namespace

CStyledString::CStyledString(CStyledString&& other) noexcept {
  *this = std::move(other);
}

// m_runs may point at the array inside the object itself, so a memberwise move would leave it
// aimed at the source's storage. Inline runs are therefore copied and the pointer set to this
// object's own array, while a heap table just changes owner. The source ends empty and inline.
CStyledString& CStyledString::operator=(CStyledString&& other) noexcept {
  if (this == &other) return *this;
  m_text = std::move(other.m_text);
  m_length = std::exchange(other.m_length, 0);
  m_allocated = std::exchange(other.m_allocated, 0);
  m_count = std::exchange(other.m_count, 0);
  m_capacity = std::exchange(other.m_capacity, kInlineRuns);
  if (other.m_runs == other.m_inline) {
    std::copy_n(other.m_inline, kInlineRuns, m_inline);
    m_runs = m_inline;
    m_heapRuns.reset();
  } else {
    m_heapRuns = std::move(other.m_heapRuns);
    m_runs = m_heapRuns.get();
  }
  other.m_runs = other.m_inline;
  return *this;
}

void CStyledString::ResetRuns() {
  m_heapRuns.reset();
  m_runs = m_inline;
  m_count = 0;
  m_capacity = kInlineRuns;
}

int16_t InitStyledString(CStyledString& s, const char* text, int32_t length, int32_t runCapacity) {
  if (length < 0) length = text ? int32_t(std::min<size_t>(std::strlen(text), kMaxLength)) : 0;
  if (!text) length = 0;
  CStyledString fresh;
  std::unique_ptr<char[]> copy;
  // The text is copied before s is touched, so it may point into s itself.
  if (!MakeText(copy, text, length)) return ENGINE_NO_MEMORY;
  TakeText(fresh, std::move(copy), length);
  if (int16_t r = SetRunRoom(fresh, std::max(runCapacity, 0)); r != 0) return r;
  MoveInto(s, fresh);
  return ENGINE_OK;
}

int16_t CopyStyledString(CStyledString& target, const CStyledString& source, int32_t runCapacity) {
  const int32_t count = source.RunCount();
  // With 7 runs and runCapacity -1 the room is 7; with runCapacity 2 it is raised to 7, as the
  // runs below are copied without a further check.
  int32_t room = runCapacity < 0 ? (count < 5 ? kInlineRuns : count) : runCapacity;
  room = std::max(room, count);
  CStyledString fresh;
  if (int16_t r = InitStyledString(fresh, source.Text(), source.Length(), room); r != 0) return r;
  std::copy_n(source.Runs(), count, A::Runs(fresh));
  A::Count(fresh) = count;
  MoveInto(target, fresh);
  return ENGINE_OK;
}

int16_t AssignStyledString(CStyledString& target, const CStyledString& source) {
  if (&target == &source) return ENGINE_OK;
  return CopyStyledString(target, source, std::max(source.RunCount(), target.RunCapacity()));
}

int16_t AssignStyledText(CStyledString& target, const char* text, int32_t length) {
  if (length < 0) length = text ? int32_t(std::min<size_t>(std::strlen(text), kMaxLength)) : 0;
  if (!text) length = 0;
  std::unique_ptr<char[]> copy;
  if (!MakeText(copy, text, length)) return ENGINE_NO_MEMORY;
  // Runs are kept where they still fit: with starts 0, 5, 9 and a new text of 6 characters, 0 and
  // 5 remain. An empty text loses them all.
  TakeText(target, std::move(copy), length);
  TrimStyledRuns(target);
  return ENGINE_OK;
}

int32_t GetStyledRunStart(const CStyledString& s, int32_t n) {
  return n >= 0 && n < s.RunCount() ? s.Runs()[n].start : kNoRunStart;
}

const graphics::FontRecord* GetStyledRunFont(const CStyledString& s, int32_t n) {
  return n >= 0 && n < s.RunCount() ? s.Runs()[n].font : nullptr;
}

int16_t AddStyledRun(CStyledString& s, int32_t start, const graphics::FontRecord* font) {
  const int32_t count = s.RunCount();
  if (count == 0) {
    if (start != 0) return ENGINE_INVALID;
  } else if (start <= s.Runs()[count - 1].start || start >= s.Length()) {
    return ENGINE_INVALID;
  }
  if (count == INT32_MAX) return ENGINE_NO_MEMORY;
  // Past four runs the room grows by one at a time, so each further run copies the table unless
  // room was reserved before. The table may move here, so its pointer is fetched again afterwards.
  if (int16_t r = ReserveStyledRuns(s, count + 1); r != 0) return r;
  A::Runs(s)[count] = {start, font};
  A::Count(s) = count + 1;
  return ENGINE_OK;
}

int16_t SetStyledRuns(CStyledString& s, const StyledRun* runs, int32_t count) {
  if (count < 0 || (count > 0 && !runs)) return ENGINE_INVALID;
  if (!RunsAreOrdered(runs, count, s.Length())) return ENGINE_INVALID;
  CStyledString fresh;
  // The table is allocated in a scratch string, so running out of memory leaves s with its old
  // runs.
  if (int16_t r = SetRunRoom(fresh, count); r != 0) return r;
  std::copy_n(runs, count, A::Runs(fresh));
  A::Count(fresh) = count;
  // The text stays; the new table takes the place of the old.
  A::Count(s) = 0;
  if (count <= kInlineRuns) {
    A::Heap(s).reset();
    A::Runs(s) = A::Inline(s);
    A::Capacity(s) = kInlineRuns;
    std::copy_n(runs, count, A::Inline(s));
  } else {
    A::Heap(s) = std::move(A::Heap(fresh));
    A::Runs(s) = A::Heap(s).get();
    // fresh no longer owns the table, so it must not keep pointing at it.
    A::Runs(fresh) = A::Inline(fresh);
    A::Capacity(s) = count;
  }
  A::Count(s) = count;
  return ENGINE_OK;
}

void TrimStyledRuns(CStyledString& s) {
  if (s.Length() == 0) {
    A::Count(s) = 0;
    return;
  }
  // Starts rise strictly, so once one run lies at or past the end, the later ones do too. The room
  // and any heap table are kept.
  for (int32_t k = 1; k < s.RunCount(); ++k) {
    if (s.Runs()[k].start >= s.Length()) {
      A::Count(s) = k;
      return;
    }
  }
}

int16_t ReserveStyledRuns(CStyledString& s, int32_t n) {
  if (n < 0) return ENGINE_INVALID;
  if (s.RunCapacity() >= n) return ENGINE_OK;
  return SetRunRoom(s, n);
}

int16_t AppendStyledString(CStyledString& target, const CStyledString& source) {
  const int64_t length = int64_t(target.Length()) + source.Length();
  const int64_t runs = int64_t(target.RunCount()) + source.RunCount();
  if (length > kMaxLength || runs > INT32_MAX) return ENGINE_NO_MEMORY;
  const int32_t oldLength = target.Length();
  // An empty target may still carry a run at 0; it is dropped so that the source's run 0 can take
  // that place without two runs starting at 0.
  const int32_t targetRuns = oldLength == 0 ? 0 : target.RunCount();
  CStyledString fresh;
  std::unique_ptr<char[]> text;
  if (!MakeText(text, nullptr, int32_t(length))) return ENGINE_NO_MEMORY;
  if (length > 0) {
    std::memcpy(text.get(), target.Text(), size_t(oldLength));
    std::memcpy(text.get() + oldLength, source.Text(), size_t(source.Length()));
  }
  TakeText(fresh, std::move(text), int32_t(length));
  if (int16_t r = SetRunRoom(fresh, int32_t(runs)); r != 0) return r;
  StyledRun* out = A::Runs(fresh);
  std::copy_n(target.Runs(), targetRuns, out);
  int32_t n = targetRuns;
  int32_t k = 0;
  // Equal fonts at the seam need no new run. Target abc with runs at 0 (F) and 2 (G) plus source
  // de with runs at 0 (G) and 1 (H) gives 0 F, 2 G, 4 H.
  if (targetRuns > 0 && source.RunCount() > 0 &&
      target.Runs()[targetRuns - 1].font == source.Runs()[0].font)
    k = 1;
  for (; k < source.RunCount(); ++k) {
    StyledRun run = source.Runs()[k];
    // A target with text but no runs takes the source's first run at 0, unshifted, so that run 0
    // starts at 0 and its font covers the old text as well. Later runs move: 3 old characters and
    // source starts 0 and 2 give 0 and 5.
    if (targetRuns > 0 || n > 0) run.start += oldLength;
    out[n++] = run;
  }
  A::Count(fresh) = n;
  // A run that an empty source carried would start at the new length.
  TrimStyledRuns(fresh);
  MoveInto(target, fresh);
  return ENGINE_OK;
}

int16_t ConcatStyledStrings(CStyledString& result, const CStyledString& first,
                            const CStyledString& second) {
  const int64_t room = int64_t(first.RunCount()) + second.RunCount();
  if (room > INT32_MAX) return ENGINE_NO_MEMORY;
  CStyledString joined;
  if (int16_t r = CopyStyledString(joined, first, int32_t(room)); r != 0) return r;
  if (int16_t r = AppendStyledString(joined, second); r != 0) return r;
  MoveInto(result, joined);
  return ENGINE_OK;
}

int16_t StyledMid(CStyledString& result, const CStyledString& source, int32_t i, int32_t n) {
  const int32_t length = source.Length();
  i = std::max(i, 0);
  n = std::max(n, 0);
  // A negative start was moved to 0 without shortening n. In a text of 10, i 7 and n 5 give n 3; i
  // 12 gives -2 here, which the next line turns into 0.
  if (int64_t(i) + n > length) n = length - i;
  if (i >= length) n = 0;
  CStyledString part;
  if (int16_t r = InitStyledString(part, source.Text() + (n > 0 ? i : 0), n, source.RunCount());
      r != 0)
    return r;
  if (source.RunCount() > 0) {
    int32_t first = 0;
    // Finds the run in force at i, which becomes run 0 of the part. Starts 0, 4, 8 with i 5 give 0
    // and 3; those past the part's end go in the trim below.
    for (int32_t k = 1; k < source.RunCount() && source.Runs()[k].start <= i; ++k) first = k;
    int32_t m = 0;
    for (int32_t k = first; k < source.RunCount(); ++k) {
      StyledRun run = source.Runs()[k];
      run.start = k == first ? 0 : run.start - i;
      A::Runs(part)[m++] = run;
    }
    A::Count(part) = m;
  }
  TrimStyledRuns(part);
  MoveInto(result, part);
  return ENGINE_OK;
}

int16_t StyledLeft(CStyledString& result, const CStyledString& source, int32_t n) {
  n = std::clamp(n, 0, source.Length());
  CStyledString part;
  if (int16_t r = InitStyledString(part, source.Text(), n, source.RunCount()); r != 0) return r;
  std::copy_n(source.Runs(), source.RunCount(), A::Runs(part));
  A::Count(part) = source.RunCount();
  TrimStyledRuns(part);
  MoveInto(result, part);
  return ENGINE_OK;
}

int16_t StyledRight(CStyledString& result, const CStyledString& source, int32_t n) {
  n = std::clamp(n, 0, source.Length());
  return StyledMid(result, source, source.Length() - n, n);
}

int16_t StyledMidToEnd(CStyledString& result, const CStyledString& source, int32_t i) {
  i = std::clamp(i, 0, source.Length());
  return StyledMid(result, source, i, source.Length() - i);
}

// Strings with values.

namespace {

// The values of n characters from position i of the source (zeros where it has none).
int16_t TakeCodes(CStyledStringWithCodes& target, const CStyledStringWithCodes& source, int32_t i,
                  int32_t n) {
  A::SetCodes(target, nullptr, 0);
  if (target.Allocated() <= 0) return ENGINE_OK;
  auto codes = foundation::TryNewArray<int32_t>(size_t(target.Allocated()));
  if (!codes) return ENGINE_NO_MEMORY;
  // Only the values the source holds; the rest stay 0.
  if (source.Codes() && i >= 0 && i < source.CodeCount()) {
    // The source may hold fewer values than characters. Taking 5 characters from position 4 of 6
    // values copies 2 and leaves 3 zeros.
    const int32_t have = std::min({n, source.CodeCount() - i, target.Allocated()});
    if (have > 0) std::copy_n(source.Codes() + i, have, codes.get());
  }
  A::SetCodes(target, std::move(codes), target.Allocated());
  return ENGINE_OK;
}

template <class Extract>
int16_t ExtractWithCodes(CStyledStringWithCodes& result, const CStyledStringWithCodes& source,
                         int32_t i, int32_t n, Extract extract) {
  CStyledStringWithCodes part;
  // The extraction must come first, because TakeCodes sizes the array by the part's new length.
  // The result is assigned last and may be the source itself.
  if (int16_t r = extract(static_cast<CStyledString&>(part)); r != 0) return r;
  if (int16_t r = TakeCodes(part, source, i, n); r != 0) return r;
  result = std::move(part);
  return ENGINE_OK;
}

}  // namespace

int16_t MakeStyledCodes(CStyledStringWithCodes& s) {
  A::SetCodes(s, nullptr, 0);
  if (s.Allocated() <= 0) return ENGINE_OK;
  auto codes = foundation::TryNewArray<int32_t>(size_t(s.Allocated()));
  if (!codes) return ENGINE_NO_MEMORY;
  A::SetCodes(s, std::move(codes), s.Allocated());
  return ENGINE_OK;
}

int16_t CopyStyledString(CStyledStringWithCodes& target, const CStyledStringWithCodes& source,
                         int32_t runCapacity) {
  // part is typed as the plain string, so the call inside picks the plain overload and not this
  // one again. The cast in AppendStyledString below serves the same end.
  return ExtractWithCodes(target, source, 0, source.Length(), [&](CStyledString& part) {
    return CopyStyledString(part, source, runCapacity);
  });
}

int16_t AssignStyledString(CStyledStringWithCodes& target, const CStyledStringWithCodes& source) {
  if (&target == &source) return ENGINE_OK;
  return CopyStyledString(target, source, std::max(source.RunCount(), target.RunCapacity()));
}

int16_t AppendStyledString(CStyledStringWithCodes& target, const CStyledStringWithCodes& source) {
  CStyledStringWithCodes joined;
  if (int16_t r = CopyStyledString(joined, target); r != 0) return r;
  const int32_t oldLength = joined.Length();
  if (int16_t r = AppendStyledString(static_cast<CStyledString&>(joined), source); r != 0) return r;
  std::unique_ptr<int32_t[]> codes;
  if (joined.Allocated() > 0) {
    codes = foundation::TryNewArray<int32_t>(size_t(joined.Allocated()));
    if (!codes) return ENGINE_NO_MEMORY;
    // The target's values are cut to its old length, so they cannot reach into the source's share,
    // which starts at oldLength.
    if (target.Codes())
      std::copy_n(target.Codes(), std::min(oldLength, target.CodeCount()), codes.get());
    if (source.Codes())
      std::copy_n(source.Codes(), std::min(source.Length(), source.CodeCount()),
                  codes.get() + oldLength);
  }
  A::SetCodes(joined, std::move(codes), joined.Allocated());
  target = std::move(joined);
  return ENGINE_OK;
}

int16_t StyledLeft(CStyledStringWithCodes& result, const CStyledStringWithCodes& source,
                   int32_t n) {
  n = std::clamp(n, 0, source.Length());
  return ExtractWithCodes(result, source, 0, n,
                          [&](CStyledString& part) { return StyledLeft(part, source, n); });
}

int16_t StyledMid(CStyledStringWithCodes& result, const CStyledStringWithCodes& source, int32_t i,
                  int32_t n) {
  // Clamped before the extraction so that text and values are cut by the same numbers; a negative
  // n gives a count of 0.
  const int32_t from = std::clamp(i, 0, source.Length());
  const int32_t count = std::max(0, std::min(n, source.Length() - from));
  return ExtractWithCodes(result, source, from, count, [&](CStyledString& part) {
    return StyledMid(part, source, from, count);
  });
}

int16_t StyledRight(CStyledStringWithCodes& result, const CStyledStringWithCodes& source,
                    int32_t n) {
  n = std::clamp(n, 0, source.Length());
  return StyledMid(result, source, source.Length() - n, n);
}

}  // namespace textengine
