#include "spelling/speller.h"

#include <cstring>

#include "foundation/alloc.h"
#include "spelling/enginefile.h"
#include "spelling/hyphenate.h"
#include "spelling/suggestdriver.h"
#include "spelling/verification.h"
#include "spelling/wordlistsession.h"

namespace spelling {
namespace {

bool CopyPath(char* destination, const char* source) {
  const size_t length = source ? std::strlen(source) : 0;
  // A path that does not fit is refused rather than cut: a cut path could name
  // another file.
  if (length >= SPELLER_PATH_SIZE) return false;
  if (length) std::memcpy(destination, source, length);
  destination[length] = 0;
  return true;
}

// Places for the attached lists: a capacity of 4 or less keeps room for three.
bool SetUpAttachments(SpellerSession& s, uint16_t capacity) {
  const uint16_t places = capacity <= 4 ? 3 : capacity;
  s.attached.assign(1, nullptr);
  s.attachmentIds.clear();
  if (!foundation::TryReserve(s.attached, size_t(places) + 1) ||
      !foundation::TryReserve(s.attachmentIds, places))
    return false;
  s.capacity = places;
  s.listsAllocated = capacity > 4 ? 1 : 0;
  return true;
}

}  // namespace

SpellerSession::~SpellerSession() {
  CloseSpeller(*this);
}

void OpenSpellingDictionaries(const SpellerConfig& config, uint16_t capacity, SpellerSession& s) {
  CloseSpeller(s);
  s.requestCode = SPREQ_OPEN;
  s.status = s.verificationFlags = s.detail = s.wordFlags = s.result = 0;
  s.hyphenationFlag = 0;
  s.hyphenationPath[0] = 0;
  s.open = 0;
  s.language = config.language;
  s.options = config.options;
  if (!CopyPath(s.mainPath, config.mainPath) || !FileIsReadable(s.mainPath)) return;
  // A hyphenation file that cannot be opened only turns hyphenation off when
  // the main dictionary opens (status 0x2000).
  if (config.hasHyphenationPath && CopyPath(s.hyphenationPath, config.hyphenationPath))
    s.hyphenationFlag = 1;
  if (RunSpellerRequest(s.emptyWord, s) == SPRES_FAILED) return;
  s.count = 0;
  s.nextId = 1;
  if (!SetUpAttachments(s, capacity)) {
    // A session that cannot take lists is not open, and holds no file either.
    CloseSpeller(s);
    s.status = uint16_t((s.status & ~SPST_OPEN) | SPST_MEMORY);
    return;
  }
  s.open = 1;
}

std::unique_ptr<SpellerSession> CreateSpeller(const SpellerConfig& config, uint16_t capacity) {
  auto session = foundation::TryNew<SpellerSession>();
  if (!session) return nullptr;
  OpenSpellingDictionaries(config, capacity, *session);
  return session;
}

void DestroySpeller(SpellerSession& s) {
  if (s.open) {
    s.requestCode = SPREQ_CLOSE;
    RunSpellerRequest(s.emptyWord, s);
  }
  s.attached.clear();
  s.attachmentIds.clear();
  s.open = 0;
}

uint16_t AttachWordList(WordListRequest* request, SpellerSession& s) {
  if (!s.open || !request) return 0;
  if (s.count >= s.capacity) {
    // A failed growth leaves the session without lists and not open.
    if (!foundation::TryReserve(s.attached, size_t(s.capacity) + 2) ||
        !foundation::TryReserve(s.attachmentIds, size_t(s.capacity) + 1)) {
      s.attached.clear();
      s.attachmentIds.clear();
      s.count = 0;
      s.open = 0;
      return 0;
    }
    ++s.capacity;
    s.listsAllocated = 1;
  }
  s.attached.back() = request;
  s.attached.push_back(nullptr);
  s.attachmentIds.push_back(s.nextId);
  ++s.count;
  return s.nextId++;
}

uint16_t DetachWordList(uint16_t id, SpellerSession& s) {
  if (!s.open) return 0;
  for (size_t i = 0; i < s.attachmentIds.size(); ++i) {
    if (s.attachmentIds[i] != id) continue;
    s.attachmentIds.erase(s.attachmentIds.begin() + long(i));
    s.attached.erase(s.attached.begin() + long(i));
    --s.count;
    return 1;
  }
  return 0;
}

uint16_t AttachSpellChecker(CSpellChecker& checker, SpellerCell& cell) {
  WordListRequest* request = checker.GetWordListRequest();
  return cell.session && request ? AttachWordList(request, *cell.session) : 0;
}

uint16_t DetachSpellChecker(uint16_t id, SpellerCell& cell) {
  return cell.session ? DetachWordList(id, *cell.session) : 0;
}

uint16_t AddAlternative(const char* word, int length, SpellerSession& s) {
  if (length < 0 || s.alternativeCount >= SPELLER_MAX_ALTERNATIVES ||
      length + s.alternativeBytes >= SPELLER_ALTERNATIVE_BYTES)
    return SPRES_NOT_FOUND;
  for (uint16_t i = 0; i < s.alternativeCount; ++i) {
    const char* other = s.alternatives + s.alternativeOffsets[i];
    if (int(std::strlen(other)) == length && std::memcmp(other, word, size_t(length)) == 0)
      return SPRES_NOT_FOUND;
  }
  char* at = s.alternatives + s.alternativeBytes;
  std::memcpy(at, word, size_t(length));
  at[length] = 0;
  s.alternativeOffsets[s.alternativeCount++] = s.alternativeBytes;
  s.alternativeBytes = uint16_t(s.alternativeBytes + length + 1);
  return SPRES_FOUND;
}

uint16_t OpenHyphenationContext(SpellerSession& s) {
  if (!s.hyphenation) return ENGINE_FAILED;
  s.hyphenation->session = &s;
  s.hyphenation->requestCode = HYREQ_OPEN;
  return RunHyphenationRequest(s.emptyWord, *s.hyphenation);
}

void HyphenateFoundWord(SpellerSession& s) {
  if (!s.hyphenation) return;
}

uint16_t RunSpellerRequest(const char* word, SpellerSession& s) {
  const uint16_t code = s.requestCode;
  auto finish = [&](uint16_t result) {
    s.result = result;
    return result;
  };
  s.wordFlags = 0;
  if (code == SPREQ_CLOSE) return finish(CloseSpeller(s));
  const size_t given = word ? std::strlen(word) : 0;
  if (!word || given > SPELLER_MAX_WORD || (given == 1 && code >= SPREQ_SUGGEST))
    return finish(SPRES_FAILED);
  if (code == SPREQ_OPEN) s.status = 0;
  s.verificationFlags = 0;
  s.detail = 0;
  const bool refused = (code != SPREQ_OPEN && !(s.status & SPST_OPEN)) ||
                       (code == SPREQ_HYPHENATE && !s.hyphenationPath[0]) || !s.dictionary;
  if (code != SPREQ_OPEN && refused) {
    s.detail |= SPDET_REFUSED;
    return finish(SPRES_FAILED);
  }
  if (code == SPREQ_OPEN) {
    const uint16_t opened = OpenMainDictionary(s);
    if (opened != ENGINE_OK) {
      CloseSpeller(s);
      return finish(SPRES_FAILED);
    }
    return finish(SPRES_OK);
  }
  if (code == SPREQ_VERIFY && given == 0) return finish(SPRES_NOT_FOUND);
  s.wordLength = int16_t(given ? given : std::strlen(s.currentWord));
  // The second call of a pattern request goes on from the first.
  const uint16_t patternPass =
      code == SPREQ_PATTERN && !given && s.wordResult ? s.wordResult->status & WRST_PATTERN : 0;
  if (code >= SPREQ_VERIFY && code <= SPREQ_SUGGEST) {
    s.ClearAlternatives();
    MainDictionary& d = *s.dictionary;
    d.currentMethod = -1;
    d.candidateCount = 0;
    d.currentKey = -1;
    s.letterPhase = 1;
    s.wordResult->ClearWord();
    s.hyphenationPoints.Clear();
    s.changedFormPoints.Clear();
    s.changedWord[0] = 0;
    s.wordResult->status |= patternPass;
  }
  if (code >= SPREQ_SUGGEST) return finish(RunSuggestionPhase(s));
  switch (code) {
    case SPREQ_VERIFY: {
      const uint16_t result = VerifyToken(word, s);
      // A token that ends with its period, where the text's own period after the word
      // would have been given apart: when it is no word with the period, it is the word
      // before it followed by a period (etc. and Mr. are stored without it).
      if (result != SPRES_NOT_FOUND || s.tokenFlags[TOKEN_PERIOD] || given < 3 ||
          word[given - 1] != '.' || word[given - 2] == '.')
        return finish(result);
      char before[SPELLER_WORD_SIZE];
      std::memcpy(before, word, given - 1);
      before[given - 1] = 0;
      s.tokenFlags[TOKEN_PERIOD] = 1;
      const uint16_t again = RunSpellerRequest(before, s);
      s.tokenFlags[TOKEN_PERIOD] = 0;
      return finish(again);
    }
    case SPREQ_VERIFY_EXACT:
      return finish(VerifyToken(word, s));
    case SPREQ_HYPHENATE: {
      // The current word as a verification prepares it: in small letters,
      // the input's capitals noted, given back by the request.
      if (given) FoldLowerCopy(word, s.currentWord, int(given) - 1);
      return finish(RunSpellerHyphenation(s));
    }
    case SPREQ_PATTERN:
      return finish(RunPatternRequest(word, s));
    case SPREQ_LETTERS:
      return finish(RunLettersRequest(word, s));
    default:
      return finish(SPRES_NOT_FOUND);
  }
}

}  // namespace spelling
