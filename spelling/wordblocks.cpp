#include "spelling/wordblocks.h"

#include <cstring>
#include <utility>

#include "foundation/alloc.h"
#include "spelling/charclass.h"
#include "spelling/enginefile.h"
#include "spelling/maindictionary.h"
#include "spelling/speller.h"
#include "spelling/suggestions.h"

namespace spelling {
namespace {

enum class ScanMode { Verify, Wildcard, Letters, Suggest };

ScanMode ModeOf(uint16_t code) {
  if (code == SPREQ_PATTERN) return ScanMode::Wildcard;
  if (code == SPREQ_LETTERS) return ScanMode::Letters;
  if (code >= SPREQ_SUGGEST) return ScanMode::Suggest;
  return ScanMode::Verify;
}

// The letters of one decoded word with what its bytes said.
struct DecodedWord {
  uint8_t letters[64] = {};
  int length = 0;
  bool marking = false;
  uint32_t mask = 0;
  uint8_t caseClass = 0;
  bool overflow = false;
  uint8_t info[2] = {};
  int infoCount = 0;
  uint8_t category = 0;
};

// A match put aside while the scan looks for a better one.
struct SetAside {
  bool held = false;
  uint8_t slot = 0;
  LetterMask hyphenation;
  LetterMask changedForm;
};

struct NoBuilder {};

class BlockScanner {
 public:
  BlockScanner(const char* word, int length, SpellerSession& s)
      : m_word(reinterpret_cast<const uint8_t*>(word)),
        m_length(length),
        m_session(s),
        m_dict(*s.dictionary),
        m_result(*s.wordResult),
        m_mode(ModeOf(s.requestCode)) {}

  // 10 or 8 when the scan must end, 0 to go on, 1 to skip the rest of the block. From a
  // restart, the block's words before it are passed over.
  int ScanBlock(const uint8_t* block, uint32_t blockNumber, const BlockRestart* from = nullptr) {
    return Scan<false>(block, blockNumber, from, static_cast<NoBuilder*>(nullptr));
  }
  // Hands every word's start and every complete word of the block to the builder; false
  // when the builder refused one.
  template <class Builder>
  bool IndexBlock(const uint8_t* block, uint32_t blockNumber, Builder& builder) {
    return Scan<true>(block, blockNumber, nullptr, &builder) == 0;
  }

  [[nodiscard]] bool Recorded() const { return m_recorded; }
  static constexpr int kStop = 1;

 private:
  enum class State { Header, Letters, Info };

  template <bool kIndexing, class Builder = NoBuilder>
  int Scan(const uint8_t* block, uint32_t blockNumber, const BlockRestart* from, Builder* builder) {
    m_block = blockNumber;
    m_decoded = DecodedWord{};
    m_kept = 0;
    m_common = 0;
    DecodedWord& w = m_decoded;
    // The word state lives in locals while the bytes stream by; the decoded
    // word is complete in m_decoded when a word is handed on.
    State state = State::Header;
    bool firstWord = true;
    int length = 0;
    bool marking = false;
    uint32_t caseMask = 0;
    uint8_t caseClass = CASE_NONE;
    bool overflow = false;
    bool skip = false;
    int infoNeeded = 0;
    int infoCount = 0;
    const bool verify = !kIndexing && m_mode == ScanMode::Verify;
    const uint32_t width = m_dict.codeWidth;
    const uint32_t bits = uint32_t(m_dict.blockSize) * 8;
    const uint32_t codeMask = (1u << width) - 1;
    const uint8_t* expansions = m_dict.expansions.get();
    const uint32_t* refs = m_dict.expansionRef.get();
    uint32_t at = 0;
    uint32_t skipBytes = 0;
    if (from) {
      at = from->bit;
      skipBytes = from->byte;
      firstWord = (from->state & RESTART_FIRST_WORD) != 0;
      marking = (from->state & RESTART_MARKING) != 0;
      caseClass = uint8_t(from->state >> 4 & 3);
      caseMask = from->caseMask;
      length = from->length;
      w.length = length;
      if (length)
        std::memcpy(w.letters, m_dict.wordIndex->letters.data() + from->letters, size_t(length));
      // What the word before shares with the input, as the scan from the block's start
      // would have found it.
      if (verify) m_common = CommonLength(0);
    }
    for (; at + width <= bits; at += width) {
      // The buffer has two bytes of zeros behind the block for this window.
      const uint8_t* p = block + (at >> 3);
      const uint32_t window = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      const uint32_t code = (window >> (24 - (at & 7) - width)) & codeMask;
      if (code == 0) return 0;
      const uint32_t ref = refs[code];
      const uint8_t* const begin = expansions + (ref >> 9);
      const uint8_t* bytes = begin + skipBytes;
      const uint8_t* end = begin + (ref & 511);
      skipBytes = 0;
      while (bytes < end) {
        if (state == State::Letters) {
          if (!marking) {
            while (bytes < end && *bytes >= 4) {
              if (length < 63)
                w.letters[length++] = *bytes;
              else
                overflow = true;
              ++bytes;
            }
          } else {
            while (bytes < end && *bytes >= 4) {
              uint8_t letter = *bytes++;
              if (length >= 63) {
                overflow = true;
                continue;
              }
              const int at = length;
              if (HasClass(letter, CC_UPPER)) {
                letter = FoldLower(letter);
                if (at < 32) caseMask |= 0x80000000u >> at;
                if (at == 1)
                  caseClass =
                      (caseClass == CASE_NONE || caseClass == CASE_MIXED) ? CASE_MIXED : CASE_ALL;
                else
                  caseClass = caseClass == CASE_ALL ? CASE_ALL : CASE_MIXED;
              } else if (HasClass(letter, CC_LOWER) && at > 0 && caseClass == CASE_ALL) {
                caseClass = CASE_MIXED;
              }
              w.letters[length++] = letter;
            }
          }
          if (bytes == end) break;
          const uint8_t count = *bytes++;
          if (count == 0) return 0;  // no count byte is 0: the block is damaged
          infoNeeded = count - 1;
          infoCount = 0;
          state = State::Info;
          continue;
        }
        if constexpr (kIndexing) {
          if (state == State::Header) {
            BlockRestart r;
            r.bit = at;
            r.byte = uint8_t(bytes - begin);
            r.block = uint16_t(blockNumber);
            r.length = uint8_t(length > 63 ? 63 : length);
            r.caseMask = caseMask;
            r.state = uint8_t((firstWord ? RESTART_FIRST_WORD : 0) |
                              (marking ? RESTART_MARKING : 0) | (caseClass & 3) << 4);
            if (!builder->WordStarts(r, w.letters)) return SPRES_FAILED;
          }
        }
        const uint8_t byte = *bytes++;
        if (state == State::Header) {
          int previous = length > 63 ? 63 : length;
          int remove = byte & 63;
          if (firstWord) previous = 0;
          if (remove > previous) remove = previous;
          const int kept = previous - remove;
          const uint32_t keptMask =
              kept == 0 ? 0 : (kept >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> kept));
          if (marking) {
            caseMask &= keptMask;
            if (!(byte & 0x80)) caseMask &= ~0x80000000u;
          } else {
            caseMask = 0;
          }
          if (!(byte & 0xC0)) {
            caseClass = CASE_NONE;
            marking = false;
          }
          if (byte & 0x80) {
            caseClass = CASE_INITIAL;
            caseMask |= 0x80000000u;
          }
          if (byte & 0x40) {
            marking = true;
            caseClass = (caseMask == keptMask || kept == 0) ? CASE_ALL : CASE_MIXED;
          }
          length = kept;
          m_kept = kept;
          overflow = false;
          firstWord = false;
          // A word that keeps more letters than the word before shared with
          // the input differs from the input where that one did, and sorts
          // before it as that one did: it needs no look.
          skip = verify && kept > m_common;
          state = State::Letters;
          continue;
        }
        if (infoNeeded > 0) {
          if (infoCount < 2) w.info[infoCount++] = byte;
          --infoNeeded;
          continue;
        }
        state = State::Header;
        if (skip) continue;
        w.length = length;
        if constexpr (kIndexing) {
          if (overflow || !builder->WordEnds(w.letters, length)) return SPRES_FAILED;
          continue;
        }
        if (overflow) {
          // Never the input, but the words after it keep its letters.
          if (verify) m_common = CommonLength(m_kept < m_common ? m_kept : m_common);
          continue;
        }
        w.category = byte;
        w.marking = marking;
        w.mask = caseMask;
        w.caseClass = caseClass;
        w.infoCount = infoCount;
        if (const int r = WordComplete()) return r;
      }
    }
    return 0;
  }

  // How many leading letters the decoded word shares with the input, the first known ones
  // known to agree.
  [[nodiscard]] int CommonLength(int known) const {
    const DecodedWord& w = m_decoded;
    int p = known;
    while (p < m_length && p < w.length && w.letters[p] == m_word[p]) ++p;
    return p;
  }

  // The word flags and information word that the information bytes give.
  void ReadInformation(uint16_t& flags, uint16_t& info, uint8_t& extra, uint16_t& pos) {
    const DecodedWord& w = m_decoded;
    const uint8_t language = m_session.language;
    flags = 0;
    info = 0;
    extra = 0;
    pos = 0;
    if (m_dict.ruleWordTable.Present())
      for (int i = 0; i < w.infoCount; ++i) pos = w.info[i];
    if (m_dict.prefixFilter.Present()) {
      if (w.infoCount > 0) {
        const uint8_t b = w.info[0];
        if (b & 0x80) flags |= language == 6 ? 0x20 : language == 11 ? 0x80 : 0;
        if (b & 0x10) flags |= 4;
        if (b & 0x40) flags |= (language == 6 && m_result.inputClass == CASE_NONE) ? 0x10 : 1;
        if (b & 0x20) flags |= 8;
        info = uint16_t((b & 15) << 8);
      }
      if (w.infoCount > 1) info |= w.info[1];
    } else if (language == 16 && w.infoCount > 0) {
      extra = w.info[0];
    }
  }

  [[nodiscard]] bool EqualsInput() const {
    return m_decoded.length == m_length &&
           std::memcmp(m_decoded.letters, m_word, size_t(m_length)) == 0;
  }

  // The category byte: the hyphenation point or linking class it carries, and
  // whether the word is acceptable for the session's category mask.
  bool Acceptable(uint8_t extra, uint16_t& flags) {
    const uint8_t f = m_decoded.category;
    const uint16_t m = m_session.options;
    const uint8_t language = m_session.language;
    m_linkingClass = 0;
    if (m_dict.prefixFilter.Present() || language == 13) {
      if ((f & 63) == 63) {
        flags |= 0x400;
      } else if ((f & 0x20) && EqualsInput()) {
        m_session.hyphenationPoints.Clear();
        if (f & 31) m_session.hyphenationPoints.Set(unsigned((f & 31) - 1));
      } else if (f & 31) {
        m_linkingClass = f & 31;
      }
    }
    const uint16_t fm = f & m;
    if (!fm) return false;
    const uint16_t code = m_session.requestCode;
    if (language != 16) return (f & 63) != 32 || code == SPREQ_VERIFY;
    if ((extra & 0x20) && code != SPREQ_VERIFY) return false;
    if (!(fm & 0xF0)) return false;
    return (f & 0x0F) == 0 || (fm & 0x0F) != 0;
  }

  // Records the decoded word as the next match of the word result.
  uint8_t RecordMatch(uint16_t flags, uint16_t info, uint8_t extra, uint16_t pos) {
    const uint8_t slot = m_result.matchCount;
    m_result.matchClass[slot] = m_decoded.caseClass;
    m_result.matchCase[slot].word[0] = m_decoded.mask;
    m_result.matchCase[slot].word[1] = 0;
    m_result.matchCount++;
    m_result.extra = extra;
    m_result.partOfSpeechByte = pos;
    if (m_dict.ruleWordTable.Present()) DecodePartOfSpeech(flags, m_session);
    FinishFlags(flags);
    m_dict.wordFlags = flags;
    m_result.matchFlags[slot] = flags;
    if (m_session.compoundArea) m_session.compoundArea->linkingClass = m_linkingClass;
    m_dict.wordInfo = info;
    m_recorded = true;
    return slot;
  }

  void FinishFlags(uint16_t& flags) const {
    if (!m_dict.prefixFilter.Present()) return;
    if (m_session.language != 6) {
      if (flags & 0x10) flags = uint16_t((flags & ~0x10) | 1);
      return;
    }
    if ((flags & 4) && (flags & 0x10) && !(flags & 8)) flags = uint16_t((flags & ~0x10) | 1);
    if (m_decoded.caseClass == CASE_INITIAL) flags &= ~0x20;
  }

  int WordComplete() {
    uint16_t flags = 0;
    uint16_t info = 0;
    uint8_t extra = 0;
    uint16_t pos = 0;
    ReadInformation(flags, info, extra, pos);
    switch (m_mode) {
      case ScanMode::Verify:
        return VerifyWord(flags, info, extra, pos);
      case ScanMode::Wildcard:
      case ScanMode::Letters:
        return ListWord(flags, info, extra, pos);
      case ScanMode::Suggest:
        return SuggestWord(flags, info, extra, pos);
    }
    return 0;
  }

  // The first four letters of the decoded word, padded with spaces, against
  // a key: negative when they sort before it.
  int CompareWithKey(const uint8_t* key) const {
    for (int i = 0; i < 4; ++i) {
      const uint8_t mine = i < m_decoded.length ? m_decoded.letters[i] : uint8_t(' ');
      if (mine != key[i]) return mine < key[i] ? -1 : 1;
    }
    return 0;
  }

  int SuggestWord(uint16_t flags, uint16_t info, uint8_t extra, uint16_t pos) {
    MainDictionary& d = m_dict;
    if (d.currentKey < 0 || d.currentKey >= int16_t(d.candidateCount)) return SPRES_FOUND;
    const DecodedWord& w = m_decoded;
    if (CompareWithKey(d.candidateKeys[d.currentKey]) < 0) return 0;
    uint8_t beginning[4];
    for (int i = 0; i < 4; ++i) beginning[i] = i < w.length ? w.letters[i] : uint8_t(' ');
    if (std::memcmp(beginning, m_lastBeginning, 4) != 0) {
      std::memcpy(m_lastBeginning, beginning, 4);
      while (CompareWithKey(d.candidateKeys[d.currentKey]) > 0) {
        if (++d.currentKey >= int16_t(d.candidateCount)) {
          d.candidateKeys[0][0] = 255;
          return SPRES_FOUND;
        }
        // A key beyond the next block's first words: the caller seeks.
        if (m_block + 1 < d.blockCount &&
            std::memcmp(d.candidateKeys[d.currentKey], d.blockKeyIndex.Bytes() + 4 * (m_block + 1),
                        d.keyLength) > 0)
          return SPRES_FOUND;
      }
    }
    const uint8_t* key = d.candidateKeys[d.currentKey];
    for (int i = 1; i < 4; ++i)
      if (key[i] != ' ' && (i >= w.length || w.letters[i] != key[i])) return 0;
    const uint16_t* column = d.method.column;
    const int type = column[1];
    const int fixedStart = column[0];
    const int difference = w.length > m_length ? w.length - m_length : m_length - w.length;
    if (difference > column[6]) return 0;
    if (!Acceptable(extra, flags)) return 0;
    if (w.caseClass == CASE_ALL && m_result.inputClass == CASE_NONE) return 0;
    const uint8_t last = w.length ? w.letters[w.length - 1] : 0;
    const uint8_t inputLast = m_word[m_length - 1];
    if (type == 2 && fixedStart == 0 && last != inputLast) return 0;
    if (type == 7) {
      const bool exempt = m_length >= 7 && w.length >= 3 &&
                          std::memcmp(w.letters + w.length - 3, m_word + m_length - 3, 3) == 0;
      if (!exempt) {
        if (last != inputLast && fixedStart < 2) return 0;
        if (w.length >= 2 && m_length >= 2 && w.letters[w.length - 2] != m_word[m_length - 2] &&
            fixedStart == 0)
          return 0;
      }
    }
    const char* letters = reinterpret_cast<const char*>(w.letters);
    const char* input = reinterpret_cast<const char*>(m_word);
    const bool matched =
        type == 8 ? MatchAbbreviation(d, letters, w.length, input, m_length) == SPRES_FOUND
                  : MatchWordEdits(d, letters, w.length, input, m_length, column[2], column[3],
                                   column[4], column[5], column[6]) == SPRES_FOUND;
    if (!matched) return 0;
    uint16_t finished = flags;
    if (d.ruleWordTable.Present()) {
      m_result.partOfSpeechByte = pos;
      DecodePartOfSpeech(finished, m_session);
    }
    FinishFlags(finished);
    d.wordFlags = finished;
    d.wordInfo = info;
    m_result.extra = extra;
    LetterMask mask;
    mask.word[0] = w.mask;
    const uint16_t added = AddSuggestion(letters, w.length, w.caseClass, mask, m_session);
    if (added == SPRES_FAILED) return SPRES_FAILED;
    if (added == SPRES_FOUND) m_recorded = true;
    if (m_session.alternativeCount >= SPELLER_MAX_ALTERNATIVES ||
        m_session.alternativeBytes >= SPELLER_ALTERNATIVE_BYTES)
      return SPRES_FOUND;
    return 0;
  }

  int VerifyWord(uint16_t flags, uint16_t info, uint8_t extra, uint16_t pos) {
    if (!Acceptable(extra, flags)) {
      // Passed over, but the words after it keep its letters: what it shares with the
      // input decides which of them need a look.
      m_common = CommonLength(m_kept < m_common ? m_kept : m_common);
      return 0;
    }
    const DecodedWord& w = m_decoded;
    if (EqualsInput()) {
      m_common = m_length;
      // A dictionary has at most three homographs of a word; further ones are
      // passed over rather than written beyond the result's slots.
      if (m_result.matchCount >= WORDRESULT_MAX_MATCHES) return 0;
      const uint8_t slot = RecordMatch(flags, info, extra, pos);
      const uint16_t f = m_result.matchFlags[slot];
      if (m_result.matchClass[slot] == m_result.inputClass &&
          m_result.matchCase[slot] == m_result.inputCase && !(f & 0x20))
        return SPRES_FOUND;
      if (m_result.matchClass[slot] == CASE_NONE && (f & 0x20)) {
        if (!m_setAside.held) {
          m_setAside = {true, slot, m_session.hyphenationPoints, m_session.changedFormPoints};
        }
        return 0;
      }
      if (m_setAside.held && !(m_result.status & 0x40)) {
        const uint16_t kept = m_result.matchFlags[m_setAside.slot];
        m_dict.wordFlags = kept;
        m_result.matchFlags[m_setAside.slot] = kept;
        m_session.hyphenationPoints = m_setAside.hyphenation;
        m_session.changedFormPoints = m_setAside.changedForm;
        return SPRES_FOUND;
      }
      return 0;
    }
    // The words are sorted: once the decoded word sorts after the input, no
    // later word of this block or the next can be it. The letters it keeps
    // from the word before agree with the input as far as that one did.
    const int p = CommonLength(m_kept < m_common ? m_kept : m_common);
    m_common = p;
    const int mine = p < m_length ? m_word[p] : -1;
    const int theirs = p < w.length ? w.letters[p] : -1;
    return mine < theirs ? kStop : 0;
  }

  int ListWord(uint16_t flags, uint16_t info, uint8_t extra, uint16_t pos) {
    if (!Acceptable(extra, flags)) return 0;
    const DecodedWord& w = m_decoded;
    const char* letters = reinterpret_cast<const char*>(w.letters);
    if (m_mode == ScanMode::Wildcard) {
      if (w.length < m_dict.patternMinLength || w.length > m_dict.patternMaxLength) return 0;
      if (!MatchWildcard(letters, w.length, reinterpret_cast<const char*>(m_word), m_length))
        return 0;
    } else {
      if (w.length > m_length || w.length < m_dict.patternMinLength) return 0;
      if (CheckLetterBudget(letters, w.length, m_session) != SPRES_FOUND) return 0;
    }
    // Finished as a verification match, without taking a result slot.
    uint16_t finished = flags;
    if (m_dict.ruleWordTable.Present()) {
      m_result.partOfSpeechByte = pos;
      DecodePartOfSpeech(finished, m_session);
    }
    FinishFlags(finished);
    m_dict.wordFlags = finished;
    m_dict.wordInfo = info;
    m_result.extra = extra;
    if (m_dict.prefixFilter.Present() && (finished & 0x10)) return 0;
    if (finished & 1) return 0;
    if (m_session.language == 6 && (finished & 0x20) && (finished & 0x40) &&
        w.caseClass == CASE_NONE)
      return 0;
    LetterMask mask;
    mask.word[0] = w.mask;
    const uint16_t added = AddSuggestion(letters, w.length, w.caseClass, mask, m_session);
    if (added == SPRES_FAILED) return SPRES_FAILED;
    if (added == SPRES_FOUND) m_recorded = true;
    if (m_session.alternativeCount >= SPELLER_MAX_ALTERNATIVES ||
        m_session.alternativeBytes >= SPELLER_ALTERNATIVE_BYTES)
      return SPRES_FOUND;
    return 0;
  }

  const uint8_t* m_word;
  int m_length;
  SpellerSession& m_session;
  MainDictionary& m_dict;
  WordResult& m_result;
  ScanMode m_mode;
  DecodedWord m_decoded;
  uint16_t m_linkingClass = 0;
  bool m_recorded = false;
  uint32_t m_block = 0;
  uint8_t m_lastBeginning[4] = {0, 0, 0, 0};
  int m_kept = 0;    // letters the current word keeps from the one before
  int m_common = 0;  // leading letters the word before shares with the input
  SetAside m_setAside;
};

// Compares the first word of a block with word: above 0 when the block's
// first word sorts after it, 0 when they are equal, below 0 before (and for a
// block without a word).
int FirstWordAfter(const MainDictionary& d, const uint8_t* block, const char* word, int length) {
  const uint32_t width = d.codeWidth;
  const uint32_t bits = uint32_t(d.blockSize) * 8;
  const uint32_t mask = (1u << width) - 1;
  uint8_t letters[64];
  int n = 0;
  bool header = true;
  for (uint32_t at = 0; at + width <= bits; at += width) {
    const uint8_t* p = block + (at >> 3);
    const uint32_t window = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    const uint32_t code = (window >> (24 - (at & 7) - width)) & mask;
    if (code == 0) return -1;
    const uint8_t* bytes = d.expansions.get() + d.expansionOffset[code];
    for (uint16_t i = 0; i < d.expansionLength[code]; ++i) {
      const uint8_t b = bytes[i];
      if (header) {
        header = false;
        continue;
      }
      if (b < 4) {
        const int common = n < length ? n : length;
        const int c = std::memcmp(letters, word, size_t(common));
        if (c != 0) return c;
        return n == length ? 0 : (n > length ? 1 : -1);
      }
      if (n < 64) letters[n++] = FoldLower(b);
    }
  }
  return -1;
}

bool ReadWordBlock(MainDictionary& d, uint32_t block) {
  if (block >= d.blockCount) return false;
  const int32_t position = int32_t(DICTHDR_SIZE + block * d.blockSize);
  if (int32_t(block) != d.currentBlock + 1 || d.currentBlock < 0) {
    if (SeekTo(d.fileHandle, position, 0) != ENGINE_OK) return false;
  }
  if (ReadExact(d.fileHandle, d.blockBuffer.get(), d.blockSize) != ENGINE_OK) return false;
  d.currentBlock = int32_t(block);
  return true;
}

// The hash of a spelling: its check bits and its home slot come from it.
uint64_t HashLetters(const uint8_t* letters, int length) {
  uint64_t h = 0xCBF29CE484222325ull ^ uint64_t(length);
  for (int i = 0; i < length; ++i) h = (h ^ letters[i]) * 0x100000001B3ull;
  return h ^ (h >> 29);
}

// Collects the restarts and the spellings while the scanner decodes every block, and
// checks that the scan may start at them: each block begins with a word whose letters are
// those its first-word search reads, and no word sorts before the one before it.
class CIndexBuilder {
 public:
  explicit CIndexBuilder(WordIndex& index) : m_index(index) {}

  void BeginBlock() {
    m_wordsInBlock = 0;
    m_wordsEnded = 0;
  }
  [[nodiscard]] bool BlockHeldAWord() const { return m_wordsEnded > 0; }

  bool WordStarts(const BlockRestart& restart, const uint8_t* letters) {
    if (m_wordsInBlock++ % WordIndex::kWordsPerRestart != 0) return true;
    BlockRestart r = restart;
    r.letters = uint32_t(m_index.letters.size());
    m_index.letters.insert(m_index.letters.end(), letters, letters + r.length);
    m_index.restarts.push_back(r);
    return true;
  }

  bool WordEnds(const uint8_t* letters, int length) {
    if (m_wordsEnded++ == 0) {
      for (int i = 0; i < length; ++i)
        if (FoldLower(letters[i]) != letters[i]) return false;
    }
    const int common = length < m_lastLength ? length : m_lastLength;
    const int c = std::memcmp(m_last, letters, size_t(common));
    if (c > 0 || (c == 0 && m_lastLength > length)) return false;
    if (c == 0 && m_lastLength == length && m_words > 0) return true;  // a homograph
    ++m_words;
    std::memcpy(m_last, letters, size_t(length));
    m_lastLength = length;
    m_hashes.push_back(HashLetters(letters, length));
    m_restartOf.push_back(uint32_t(m_index.restarts.size() - 1));
    return true;
  }

  // The slots from the spellings collected.
  bool Finish() {
    const uint32_t restarts = uint32_t(m_index.restarts.size());
    uint32_t bits = 1;
    while (bits < 32 && (uint64_t{1} << bits) <= restarts) ++bits;
    if (bits > 24) return false;  // too few check bits left
    m_index.restartBits = bits;
    // At most 6 of every 10 slots taken: a spelling the blocks lack ends its probe soon.
    size_t slots = 16;
    while (slots * 6 < m_hashes.size() * 10) slots *= 2;
    m_index.slots.assign(slots, 0);
    const size_t mask = slots - 1;
    for (size_t i = 0; i < m_hashes.size(); ++i) {
      const uint64_t h = m_hashes[i];
      const uint32_t check = uint32_t(h >> 32) >> bits;
      size_t at = size_t(h) & mask;
      while (m_index.slots[at]) at = (at + 1) & mask;
      m_index.slots[at] = check << bits | (m_restartOf[i] + 1);
    }
    std::vector<uint64_t>().swap(m_hashes);
    std::vector<uint32_t>().swap(m_restartOf);
    return true;
  }

 private:
  WordIndex& m_index;
  uint32_t m_wordsInBlock = 0;
  uint32_t m_wordsEnded = 0;
  uint64_t m_words = 0;
  uint8_t m_last[64] = {};
  int m_lastLength = 0;
  std::vector<uint64_t> m_hashes;
  std::vector<uint32_t> m_restartOf;
};

}  // namespace

int32_t WordIndex::Find(const char* word, int length) const {
  if (slots.empty()) return -1;
  const uint64_t h = HashLetters(reinterpret_cast<const uint8_t*>(word), length);
  const uint32_t check = uint32_t(h >> 32) >> restartBits;
  const uint32_t restartMask = (1u << restartBits) - 1;
  const size_t mask = slots.size() - 1;
  // Another spelling may share the check bits: the earliest of the restarts found is one
  // that the word, if the blocks hold it, follows.
  int32_t found = -1;
  for (size_t at = size_t(h) & mask; slots[at]; at = (at + 1) & mask) {
    if ((slots[at] >> restartBits) != check) continue;
    const int32_t r = int32_t(slots[at] & restartMask) - 1;
    if (found < 0 || r < found) found = r;
  }
  return found;
}

void BuildWordIndex(SpellerSession& session) {
  MainDictionary& d = *session.dictionary;
  d.wordIndex.reset();
  if (!d.blockImage || !d.expansions || !session.wordResult || d.blockCount == 0) return;
  std::unique_ptr<WordIndex> index = foundation::TryNew<WordIndex>();
  if (!index) return;
  const uint16_t request = session.requestCode;
  session.requestCode = SPREQ_VERIFY;
  bool built = foundation::TryAllocate([&] {
    CIndexBuilder builder(*index);
    BlockScanner scanner("", 0, session);
    for (uint32_t b = 0; b < d.blockCount; ++b) {
      builder.BeginBlock();
      if (!scanner.IndexBlock(d.blockImage.get() + size_t(b) * d.blockSize, b, builder) ||
          !builder.BlockHeldAWord()) {
        index.reset();
        return;
      }
    }
    if (!builder.Finish()) index.reset();
  });
  session.requestCode = request;
  if (built && index) d.wordIndex = std::move(index);
}

uint16_t FindBlockRange(const char* word, int from, int to, uint16_t& extra,
                        const MainDictionary& d) {
  extra = 0;
  if (d.blockCount == 0) return 0;
  uint8_t key[DICT_MAX_KEY_LENGTH];
  const int keyLength = d.keyLength;
  for (int i = 0; i < keyLength; ++i) {
    const int p = from + i;
    key[i] = p <= to && word[p] ? static_cast<uint8_t>(word[p]) : ' ';
  }
  const uint8_t* index = d.blockKeyIndex.Bytes();
  // Keys compare as big-endian numbers of their keyLength bytes.
  auto number = [&](const uint8_t* k) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | (i < keyLength ? k[i] : 0);
    return v;
  };
  const uint32_t wanted = number(key);
  auto compare = [&](uint32_t block) {
    const uint32_t entry = number(index + 4 * block);
    return entry < wanted ? -1 : entry > wanted ? 1 : 0;
  };
  uint32_t lo = 0;
  uint32_t hi = d.blockCount;
  uint32_t result = 0;
  bool equal = false;
  while (hi - lo >= 2) {
    const uint32_t mid = (hi + lo) / 2;
    const int c = compare(mid);
    if (c < 0) {
      lo = mid;
    } else if (c > 0) {
      hi = mid;
    } else {
      result = mid;
      equal = true;
      break;
    }
  }
  if (!equal) result = lo;
  while (result != 0 && compare(result) == 0) {
    --result;
    ++extra;
  }
  while (result + extra + 1u < d.blockCount && compare(result + extra + 1u) == 0) ++extra;
  return uint16_t(result);
}

uint16_t ScanBlocks(const char* word, int length, uint16_t first, uint16_t extra,
                    SpellerSession& session) {
  if (length < 1 || !session.dictionary || !session.wordResult) return SPRES_NOT_FOUND;
  MainDictionary& d = *session.dictionary;
  if (!d.blockBuffer || !d.expansions) return SPRES_NOT_FOUND;
  BlockScanner scanner(word, length, session);
  const uint32_t last = uint32_t(first) + extra;
  uint32_t block = first;
  const bool verify = ModeOf(session.requestCode) == ScanMode::Verify;
  bool started = false;
  if (d.wordIndex && verify) {
    // The blocks are sorted: the words before the restart sort before the word, and the
    // scan from the range's start would pass over them.
    const int32_t at = d.wordIndex->Find(word, length);
    if (at < 0) return SPRES_NOT_FOUND;
    const BlockRestart& restart = d.wordIndex->restarts[size_t(at)];
    if (restart.block >= first && restart.block <= last) {
      block = restart.block;
      d.currentBlock = int32_t(block);
      const int r =
          scanner.ScanBlock(d.blockImage.get() + size_t(block) * d.blockSize, block, &restart);
      if (r == SPRES_FOUND || r == SPRES_FAILED) return uint16_t(r);
      if (r == BlockScanner::kStop) return scanner.Recorded() ? SPRES_FOUND : SPRES_NOT_FOUND;
      ++block;
      started = true;
    }
  }
  if (!started && d.blockImage && verify) {
    // The words are sorted: the scan starts at the last block of the range
    // whose first word sorts before the word (a block that begins with the
    // word may have its homographs begin in the block before).
    uint32_t lo = first;  // its first word sorts before the word, or it is the first
    uint32_t hi = last + 1;
    while (hi - lo > 1) {
      const uint32_t mid = lo + (hi - lo) / 2;
      if (FirstWordAfter(d, d.blockImage.get() + size_t(mid) * d.blockSize, word, length) < 0)
        lo = mid;
      else
        hi = mid;
    }
    block = lo;
  }
  for (; block <= last; ++block) {
    const uint8_t* data = nullptr;
    if (d.blockImage && block < d.blockCount) {
      data = d.blockImage.get() + size_t(block) * d.blockSize;
      d.currentBlock = int32_t(block);
    } else {
      if (int32_t(block) != d.currentBlock && !ReadWordBlock(d, block)) {
        d.currentBlock = -1;
        return SPRES_NOT_FOUND;
      }
      data = d.blockBuffer.get();
    }
    const int r = scanner.ScanBlock(data, block);
    if (r == SPRES_FOUND || r == SPRES_FAILED) return uint16_t(r);
    if (r == BlockScanner::kStop) break;
  }
  return scanner.Recorded() ? SPRES_FOUND : SPRES_NOT_FOUND;
}

uint16_t DecodePartOfSpeech(uint16_t& flags, SpellerSession& session) {
  WordResult& r = *session.wordResult;
  const uint8_t b = uint8_t(r.partOfSpeechByte);
  uint16_t v1 = 0;
  uint16_t v2 = 0;
  switch (session.language) {
    case 12: {
      static constexpr uint16_t kV2[] = {128, 256, 512, 1024, 2048};
      if ((b & 7) < 5) v2 = kV2[b & 7];
      if (v2) flags |= 0x200;
      break;
    }
    case 5: {
      static constexpr uint8_t kKeys[] = {1, 2, 3, 4, 6, 7, 8};
      for (int i = 0; i < 7; ++i)
        if ((b & 15) == kKeys[i]) v1 = uint16_t(1u << i);
      if ((((b >> 4) - 1) & 7) < 6) {
        switch (b & 0x70) {
          case 32:
            v2 = 256;
            break;
          case 48:
            v2 = 512;
            break;
          case 64:
            v2 = 1024;
            break;
          case 80:
            v2 = 2048;
            break;
          case 96:
            v2 = 4096;
            break;
          default:
            v2 = 128;
            break;
        }
      }
      flags = v1 ? 256 : 0;
      if (v2) flags |= 0x200;
      break;
    }
    case 9: {
      static constexpr uint8_t kKeys[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
      for (int i = 0; i < 10; ++i)
        if ((b & 15) == kKeys[i]) v1 = uint16_t(1u << i);
      v2 = uint16_t((b & 16) * 16);
      flags = v2;
      if (v1) flags |= 0x100;
      break;
    }
    case 8: {
      r.extra2 = b & 15;
      v2 = uint16_t(((b >> 4) & 7) * 512);
      flags = v2;
      if (b & 0x80) flags |= 0x200;
      break;
    }
    default:
      break;
  }
  r.partOfSpeech[0] = v1;
  r.partOfSpeech[1] = v2;
  return SPRES_FOUND;
}

uint16_t CheckLetterBudget(const char* word, int length, const SpellerSession& session) {
  const MainDictionary& d = *session.dictionary;
  uint8_t used[256] = {};
  for (int p = length - 1; p >= 0; --p) {
    const uint8_t ch = static_cast<uint8_t>(word[p]);
    if (d.letterBudget[ch] == 0 || ++used[ch] > d.letterBudget[ch]) return SPRES_NOT_FOUND;
  }
  return SPRES_FOUND;
}

int MatchWildcard(const char* word, int wordLength, const char* pattern, int patternLength) {
  // Glob matching with one backtrack point: linear in practice, and never worse
  // than word length times pattern length.
  int w = 0;
  int p = 0;
  int starP = -1;
  int starW = 0;
  while (w < wordLength) {
    if (p < patternLength && pattern[p] != '*' && (pattern[p] == '?' || pattern[p] == word[w])) {
      ++w;
      ++p;
    } else if (p < patternLength && pattern[p] == '*') {
      starP = p++;
      starW = w;
    } else if (starP >= 0) {
      p = starP + 1;
      w = ++starW;
    } else {
      return 0;
    }
  }
  while (p < patternLength && pattern[p] == '*') ++p;
  return p == patternLength ? 1 : 0;
}

int NormalisePattern(char* pattern, int length) {
  // No two stars together.
  int out = 0;
  for (int i = 0; i < length; ++i) {
    if (pattern[i] == '*' && out > 0 && pattern[out - 1] == '*') continue;
    pattern[out++] = pattern[i];
  }
  pattern[out] = 0;
  // Each part's outermost stars get real letters beside them: a "?" after the
  // first star moves before it, one before the last star moves behind it
  // (a star and a "?" mean the same in either order).
  int lo = 0;
  int hi = out - 1;
  while (true) {
    int first = lo;
    while (first <= hi && pattern[first] != '*') ++first;
    int last = hi;
    while (last >= lo && pattern[last] != '*') --last;
    if (first >= last) break;
    while (first + 1 < last && pattern[first + 1] == '?') {
      std::swap(pattern[first], pattern[first + 1]);
      ++first;
    }
    while (last - 1 > first && pattern[last - 1] == '?') {
      std::swap(pattern[last], pattern[last - 1]);
      --last;
    }
    if (first + 1 == last) {
      // The middle emptied: the two stars are one.
      std::memmove(pattern + last, pattern + last + 1, size_t(out - last));
      --out;
      break;
    }
    lo = first + 1;
    hi = last - 1;
  }
  return 1;
}

}  // namespace spelling
