// The speller session: one loaded language, driven through RunSpellerRequest.
// A caller fills the request fields, sets the request code and calls it; the
// result comes back as the return value and in the record, with status and
// detail bits that say why.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "spelling/charclass.h"
#include "spelling/hyphpatterns.h"
#include "spelling/maindictionary.h"
#include "spelling/wordresult.h"

namespace spelling {

struct WordListRequest;
class CSpellChecker;

enum : uint16_t {
  SPREQ_OPEN = 1,
  SPREQ_CLOSE = 2,
  SPREQ_VERIFY = 3,
  SPREQ_PATTERN = 5,
  SPREQ_LETTERS = 6,
  SPREQ_HYPHENATE = 7,
  SPREQ_VERIFY_EXACT = 8,
  SPREQ_SUGGEST = 100,
};

// Speller results.
enum : uint16_t {
  SPRES_OK = 0,
  SPRES_CHANGED = 2,  // accepted in a changed form: the first alternative
  SPRES_FLAGGED = 3,
  SPRES_NO_WORD = 4,
  SPRES_FAILED = 8,
  SPRES_FOUND = 10,
  SPRES_NOT_FOUND = 11,
};

// Open status bits.
enum : uint16_t {
  SPST_LANGUAGE = 0x0001,
  SPST_OPEN_FAILED = 0x0004,
  SPST_MEMORY = 0x0008,
  SPST_BAD_HEADER = 0x0010,
  SPST_SHORT_READ = 0x0020,
  SPST_SEEK = 0x0040,
  SPST_OPEN = 0x0080,
  SPST_VARIANT_MASK = 0x0700,
  SPST_OPTIONS_LOW = 0x0800,
  SPST_OPTIONS_ODD = 0x1000,
  SPST_HYPHENATION = 0x2000,
};

// Detail bits.
enum : uint16_t {
  SPDET_RULE_NOTE = 0x0001,    // an elided prefix does not suit its stem
  SPDET_CLITIC_NOTE = 0x0002,  // a clitic does not suit its verb
  SPDET_ACCENT_NOTE = 0x0004,  // the stress accent of a verb with clitics moved
  SPDET_BREAK_NOTE = 0x0008,   // a typed break mark falls on no join
  SPDET_FLAGGED = 0x0010,
  SPDET_EXCLUDED = 0x0020,  // an attached word list excludes the word
  SPDET_PREFIX_WORD = 0x0080,
  SPDET_COMPOUND_FORM = 0x0200,
  SPDET_CORRECTED = 0x0400,
  SPDET_REFUSED = 0x0800,
  SPDET_CLITIC_FORM = 0x1000,  // a verb form before a clitic was corrected
  SPDET_ELISION_FORM = 0x2000,
  SPDET_ORDINAL = 0x4000,
  SPDET_LOWER_DIFFERS = 0x8000,
};

// Verification flags.
enum : uint16_t {
  SPVF_COMPOUND_ONLY = 0x0001,
  SPVF_CHANGED_KIND1 = 0x0002,
  SPVF_CHANGED_KIND2 = 0x0004,
  SPVF_BREAK_MARKS = 0x0008,
  SPVF_REBUILT = 0x0010,
  SPVF_WORD_LIST = 0x0020,
  SPVF_CHANGED_WORD = 0x0040,
  SPVF_ABBREVIATION = 0x0080,
  SPVF_HYPHEN_PARTS = 0x0100,
};

// The token flags that the caller sets from the punctuation around a token.
enum : uint8_t {
  TOKEN_PERIOD = 0,
  TOKEN_TRAILING_HYPHEN = 1,
  TOKEN_LEADING_HYPHEN = 2,
  TOKEN_TRAILING_APOSTROPHE = 3,
  TOKEN_LEADING_APOSTROPHE = 4,
};

// Further word flags.
enum : uint16_t {
  SPWF_AN = 0x0001,
  SPWF_A = 0x0002,
  SPWF_CLITIC_REWRITTEN = 0x0008,
};

// The longest clitic a verification met, kept so that shorter ones are tried
// first (French and Italian).
struct CliticRecord {
  uint16_t classWord = 0;
  int16_t length = 0;  // the word length that goes with it; 0 when none is kept
  char text[13] = {};
};

enum : uint8_t { SPELLER_PATH_SIZE = 65 };
enum : uint16_t { SPELLER_MAX_ALTERNATIVES = 20, SPELLER_ALTERNATIVE_BYTES = 200 };

struct SpellerSession {
  uint16_t requestCode = 0;
  uint8_t language = 0;
  uint16_t options = 0;
  char mainPath[SPELLER_PATH_SIZE] = {};
  char hyphenationPath[SPELLER_PATH_SIZE] = {};
  uint16_t status = 0;
  uint16_t verificationFlags = 0;
  uint16_t detail = 0;
  uint16_t wordFlags = 0;
  uint16_t result = 0;
  uint16_t hyphenationFlag = 0;
  LetterMask hyphenationPoints;
  LetterMask changedFormPoints;
  char separator = 0;
  char currentWord[SPELLER_WORD_SIZE] = {};
  char changedWord[SPELLER_WORD_SIZE] = {};
  uint8_t tokenFlags[5] = {};
  char elidedPrefix[10] = {};
  char cliticSuffix[13] = {};
  char lowerCopy[SPELLER_WORD_SIZE] = {};
  int16_t wordLength = 0;
  int16_t wordStart = 0;
  int16_t wordEnd = 0;
  // Hyphens, slashes, marks and period runs of the word.
  LetterMask positionMasks[4];
  uint16_t alternativeCount = 0;
  uint16_t alternativeBytes = 0;
  char alternatives[SPELLER_ALTERNATIVE_BYTES] = {};
  uint16_t alternativeOffsets[SPELLER_MAX_ALTERNATIVES] = {};
  uint16_t letterPhase = 0;
  // Strict capital mode refuses mixed-case words whose capitals differ in the
  // first 32 letters even where the rules would let them pass.
  uint16_t strictCapitals = 0;
  // The word rules' split of the current word: the stem's first position and
  // length in it, and the clitic met.
  int16_t stemStart = 0;
  int16_t stemLength = 0;
  CliticRecord clitic;

  std::unique_ptr<MainDictionary> dictionary;
  std::unique_ptr<WordResult> wordResult;
  std::unique_ptr<CompoundArea> compoundArea;
  std::unique_ptr<HyphenationContext> hyphenation;

  // The attached word lists with their ids, in attachment order.
  std::vector<WordListRequest*> attached;
  std::vector<uint16_t> attachmentIds;
  char emptyWord[1] = {0};
  uint16_t open = 0;
  uint16_t listsAllocated = 0;
  uint16_t capacity = 0;
  uint16_t count = 0;
  uint16_t nextId = 1;

  SpellerSession() = default;
  SpellerSession(const SpellerSession&) = delete;
  SpellerSession& operator=(const SpellerSession&) = delete;
  ~SpellerSession();

  // The i-th alternative (0-based).
  [[nodiscard]] const char* Alternative(uint16_t i) const {
    return i < alternativeCount ? alternatives + alternativeOffsets[i] : "";
  }
  void ClearAlternatives() {
    alternativeCount = 0;
    alternativeBytes = 0;
    alternatives[0] = 0;
  }
};

// What CreateSpeller needs to know of a language.
struct SpellerConfig {
  uint8_t language = 0;
  uint16_t options = 128;
  const char* mainPath = "";
  const char* hyphenationPath = "";
  bool hasHyphenationPath = false;
};

// Runs the request of the session's request code on word ("" for requests on
// the current word); gives the result and stores it in the session.
uint16_t RunSpellerRequest(const char* word, SpellerSession& session);

// A new session on which OpenSpellingDictionaries ran (its open field tells
// success), or null when memory runs out.
[[nodiscard]] std::unique_ptr<SpellerSession> CreateSpeller(const SpellerConfig& config,
                                                            uint16_t capacity);
void OpenSpellingDictionaries(const SpellerConfig& config, uint16_t capacity,
                              SpellerSession& session);
// Closes an open session; the session's memory goes with its owner.
void DestroySpeller(SpellerSession& session);

// Attaching gives the new list's id, 0 when the session is not open.
uint16_t AttachWordList(WordListRequest* request, SpellerSession& session);
// 1 when the id was attached and is detached now, else 0.
uint16_t DetachWordList(uint16_t id, SpellerSession& session);

// The cell that holds the session of the loaded language.
struct SpellerCell {
  std::unique_ptr<SpellerSession> session;
};
uint16_t AttachSpellChecker(CSpellChecker& checker, SpellerCell& cell);
uint16_t DetachSpellChecker(uint16_t id, SpellerCell& cell);

// Appends an alternative; 10 when added, 11 when the list is full, the text
// would reach 200 bytes or an equal word is there.
uint16_t AddAlternative(const char* word, int length, SpellerSession& session);

// Opens the hyphenation dictionary of the session's hyphenation path into its
// context; 0 or 8 (the session then goes on without hyphenation).
uint16_t OpenHyphenationContext(SpellerSession& session);
// Hyphenates the word just found into the session's hyphenation masks when the
// session has a hyphenation context.
void HyphenateFoundWord(SpellerSession& session);

}  // namespace spelling
