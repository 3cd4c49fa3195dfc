// Styled strings carry text with character formatting between the engine and everything
// outside it (clipboard and RTF, text commands, the editor, the dialogs): text plus a table
// of runs, each naming the byte index where it starts and the font record that applies from
// there on. The string holds room for four runs itself and uses the heap only beyond that.
// It does not own the font records its runs name. Lengths, indices and run counts are
// 32-bit; every operation that allocates answers 0, or -3 when memory runs out (the target is
// then left as it was), and -7 for runs that break the order.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/fontrecord.h"

namespace textengine {

struct StyledRun {
  int32_t start = 0;
  const graphics::FontRecord* font = nullptr;
};

inline constexpr int32_t kInlineRuns = 4;
inline constexpr int32_t kNoRunStart = 0x7FFFFFFF;

// Invariants: run 0 starts at 0 when there is text; starts rise strictly; no run but run 0
// starts at or beyond the length; the capacity is kInlineRuns exactly when the inline
// storage is used.
class CStyledString {
 public:
  CStyledString() = default;
  virtual ~CStyledString() = default;
  CStyledString(const CStyledString&) = delete;
  CStyledString& operator=(const CStyledString&) = delete;
  CStyledString(CStyledString&& other) noexcept;
  CStyledString& operator=(CStyledString&& other) noexcept;

  const char* Text() const { return m_text ? m_text.get() : ""; }
  int32_t Length() const { return m_length; }
  int32_t Allocated() const { return m_allocated; }
  std::string_view View() const { return {Text(), size_t(m_length)}; }
  const StyledRun* Runs() const { return m_runs; }
  int32_t RunCount() const { return m_count; }
  int32_t RunCapacity() const { return m_capacity; }
  bool RunsInline() const { return m_runs == m_inline; }

 private:
  friend struct StyledStringAccess;
  void ResetRuns();

  std::unique_ptr<char[]> m_text;
  int32_t m_length = 0;
  int32_t m_allocated = 0;
  StyledRun* m_runs = m_inline;
  std::unique_ptr<StyledRun[]> m_heapRuns;
  int32_t m_count = 0;
  int32_t m_capacity = kInlineRuns;
  StyledRun m_inline[kInlineRuns] = {};
};

// A styled string with one 32-bit value per character, moved with the characters; sized by
// the allocated length (null without an allocation).
class CStyledStringWithCodes : public CStyledString {
 public:
  CStyledStringWithCodes() = default;
  CStyledStringWithCodes(CStyledStringWithCodes&&) noexcept = default;
  CStyledStringWithCodes& operator=(CStyledStringWithCodes&&) noexcept = default;
  const int32_t* Codes() const { return m_codes.get(); }
  int32_t* MutableCodes() { return m_codes.get(); }
  // The values the array holds: the allocated length when it was made (the text may have been
  // replaced since through the plain string's operations).
  int32_t CodeCount() const { return m_codeCount; }

 private:
  friend struct StyledStringAccess;
  std::unique_ptr<int32_t[]> m_codes;
  int32_t m_codeCount = 0;
};

// Construction: the text (length -1: up to its zero) with no runs and room for runCapacity.
int16_t InitStyledString(CStyledString& s, const char* text, int32_t length,
                         int32_t runCapacity = kInlineRuns);
// A copy of the text and runs; the run room is runCapacity when given (inline below 5), else
// inline for fewer than 5 runs and exactly the count beyond.
int16_t CopyStyledString(CStyledString& target, const CStyledString& source,
                         int32_t runCapacity = -1);
int16_t AssignStyledString(CStyledString& target, const CStyledString& source);
// Replaces the text alone, then trims the runs.
int16_t AssignStyledText(CStyledString& target, const char* text, int32_t length);

// The start of run n (kNoRunStart beyond the count) and its font (null beyond).
int32_t GetStyledRunStart(const CStyledString& s, int32_t n);
const graphics::FontRecord* GetStyledRunFont(const CStyledString& s, int32_t n);

// Appends a run: -7 when it would not start after the last run (run 0 must start at 0) or
// starts beyond the text (at the length only as run 0).
int16_t AddStyledRun(CStyledString& s, int32_t start, const graphics::FontRecord* font);
// Replaces the runs by a table read from outside, checked as AddStyledRun checks: -7 for
// starts out of order or past the text (the string keeps its runs).
int16_t SetStyledRuns(CStyledString& s, const StyledRun* runs, int32_t count);

int16_t AppendStyledString(CStyledString& target, const CStyledString& source);
int16_t ConcatStyledStrings(CStyledString& result, const CStyledString& first,
                            const CStyledString& second);
int16_t StyledLeft(CStyledString& result, const CStyledString& source, int32_t n);
int16_t StyledMid(CStyledString& result, const CStyledString& source, int32_t i, int32_t n);
int16_t StyledMidToEnd(CStyledString& result, const CStyledString& source, int32_t i);
int16_t StyledRight(CStyledString& result, const CStyledString& source, int32_t n);
// Drops the runs that start at or beyond the length (run 0 stays while there is text).
void TrimStyledRuns(CStyledString& s);
// Room for at least n runs; -3 when it cannot be made, -7 for a negative n.
int16_t ReserveStyledRuns(CStyledString& s, int32_t n);

// The same for strings with per-character values.
int16_t CopyStyledString(CStyledStringWithCodes& target, const CStyledStringWithCodes& source,
                         int32_t runCapacity = -1);
int16_t AssignStyledString(CStyledStringWithCodes& target, const CStyledStringWithCodes& source);
int16_t AppendStyledString(CStyledStringWithCodes& target, const CStyledStringWithCodes& source);
int16_t StyledLeft(CStyledStringWithCodes& result, const CStyledStringWithCodes& source, int32_t n);
int16_t StyledMid(CStyledStringWithCodes& result, const CStyledStringWithCodes& source, int32_t i,
                  int32_t n);
int16_t StyledRight(CStyledStringWithCodes& result, const CStyledStringWithCodes& source,
                    int32_t n);
// Gives the string its value array for the allocated length, every value 0.
int16_t MakeStyledCodes(CStyledStringWithCodes& s);

}  // namespace textengine
