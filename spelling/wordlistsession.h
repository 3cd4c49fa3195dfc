// The document parts that carry a user word list in a drawing: a
// CWordListSession owns one open list, a CSpellChecker (the spelling part of a
// drawing, kind 16) owns a session. Their words are one "dict" chunk inside a
// "didc" list: a 16-bit count and, per word, a 14-byte header {category,
// flag, two mark words, length with the zero} and the word with its zero.
#pragma once

#include <cstdint>
#include <memory>

#include "spelling/wordlist.h"

namespace spelling {

class CSpellingStream;

enum : uint16_t { SPELLING_PART_KIND = 16, SPELLING_PART_SUBKIND = 0, SPELLING_LIST_SIZE = 2048 };

// What a word brings along when it is added to a list.
struct WordAttributes {
  uint8_t category = 0;
  uint16_t addFlag = 0;
  LetterMask marks;
};

class CWordListSession {
 public:
  explicit CWordListSession(uint32_t size);
  ~CWordListSession();
  CWordListSession(const CWordListSession&) = delete;
  CWordListSession& operator=(const CWordListSession&) = delete;

  // Reads the word list from the stream's "dict" chunk; 0 on failure.
  [[nodiscard]] uint16_t Read(CSpellingStream& stream);
  [[nodiscard]] uint16_t Write(CSpellingStream& stream);

  [[nodiscard]] WordListRequest& Request() { return m_request; }
  [[nodiscard]] bool IsOpen() const { return m_open != 0; }
  [[nodiscard]] uint16_t Kind() const { return m_kind; }
  [[nodiscard]] uint16_t SubKind() const { return m_subKind; }

 private:
  uint16_t m_kind = SPELLING_PART_KIND;
  uint16_t m_subKind = SPELLING_PART_SUBKIND;
  char m_emptyWord[1] = {0};
  WordListRequest m_request;
  uint16_t m_open = 0;
  uint16_t m_spare = 0;
};

// 1 when the word joined the session's list.
uint16_t AddWordToList(const char* word, const WordAttributes& attributes,
                       CWordListSession& session);

class CSpellChecker {
 public:
  explicit CSpellChecker(uint32_t size);
  ~CSpellChecker();
  CSpellChecker(const CSpellChecker&) = delete;
  CSpellChecker& operator=(const CSpellChecker&) = delete;

  [[nodiscard]] uint16_t Read(CSpellingStream& stream);
  [[nodiscard]] uint16_t Write(CSpellingStream& stream);
  uint16_t AddWord(const char* word, const WordAttributes& attributes);

  // The request of the checker's list, null when the session could not be made.
  [[nodiscard]] WordListRequest* GetWordListRequest();
  [[nodiscard]] CWordListSession* Session() { return m_session.get(); }
  [[nodiscard]] uint16_t Kind() const { return m_kind; }
  [[nodiscard]] uint16_t SubKind() const { return m_subKind; }

 private:
  uint16_t m_kind = SPELLING_PART_KIND;
  uint16_t m_subKind = SPELLING_PART_SUBKIND;
  std::unique_ptr<CWordListSession> m_session;
};

// The factory of the spelling part: a checker for 2048 bytes, null when memory
// runs out.
[[nodiscard]] std::unique_ptr<CSpellChecker> CreateSpellCheckerPart();

}  // namespace spelling
