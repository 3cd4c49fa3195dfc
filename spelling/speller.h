// The speller session: one loaded language, driven through RunSpellerRequest.
// A caller fills the request fields, sets the request code and calls it; the
// result comes back as the return value and in the record, with status and
// detail bits that say why.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "spelling/charclass.h"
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
  SPDET_CORRECTED = 0x0400,
  SPDET_REFUSED = 0x0800,
};

enum : uint8_t { SPELLER_PATH_SIZE = 65 };
enum : uint16_t { SPELLER_MAX_ALTERNATIVES = 20, SPELLER_ALTERNATIVE_BYTES = 200 };

// The hyphenation work area of a session with a hyphenation dictionary.
struct HyphenationContext {
  uint8_t language = 0;
  char path[SPELLER_PATH_SIZE] = {};
};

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
  LetterMask positionMasks[4];
  uint16_t alternativeCount = 0;
  uint16_t alternativeBytes = 0;
  char alternatives[SPELLER_ALTERNATIVE_BYTES] = {};
  uint16_t alternativeOffsets[SPELLER_MAX_ALTERNATIVES] = {};
  uint16_t letterPhase = 0;
  // Strict capital mode refuses mixed-case words whose capitals differ in the
  // first 32 letters even where the rules would let them pass.
  uint16_t strictCapitals = 0;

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
// Offers a word that a listing scan found: it gets its class's capitals and
// joins the alternatives. 10 joined, 11 refused, 8 the list is full.
uint16_t AddSuggestion(const char* word, int length, uint8_t caseClass, const LetterMask& caseMask,
                       SpellerSession& session);

// Opens the hyphenation dictionary of the session's hyphenation path into its
// context; 0 or 8. Hyphenation dictionaries are read by the hyphenation engine,
// which is not part of this library yet, so every open fails and the session
// goes on without hyphenation.
uint16_t OpenHyphenationContext(SpellerSession& session);
// Hyphenates the word just found into the session's hyphenation masks when the
// session has a hyphenation context.
void HyphenateFoundWord(SpellerSession& session);

}  // namespace spelling
