// The document parts that carry a user word list in a drawing: a
// CWordListSession owns one open list, a CSpellChecker (the spelling part of a
// drawing, kind 16) owns a session. Their words are one "dict" chunk inside a
// "didc" list: a 16-bit count and, per word, a 14-byte header {category,
// flag, two mark words, length with the zero} and the word with its zero.
#pragma once

#include <cstdint>
#include <memory>

#include "document/drawing.h"
#include "document/symbol.h"
#include "foundation/taskregistry.h"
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

// The spelling part of a drawing (kind 16, sub-kind 0): its words are the session's.
class CSpellChecker : public document::CDocumentPart {
 public:
  explicit CSpellChecker(uint32_t size);
  ~CSpellChecker() override;
  CSpellChecker(const CSpellChecker&) = delete;
  CSpellChecker& operator=(const CSpellChecker&) = delete;

  // The part's LIST "didc" in the drawing stream: its chunk "dict".
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;
  // A checker holding the same words; null when memory runs out or a word could not be
  // taken over.
  [[nodiscard]] std::unique_ptr<document::CDocumentPart> Clone() const override;

  [[nodiscard]] uint16_t Read(CSpellingStream& stream);
  [[nodiscard]] uint16_t Write(CSpellingStream& stream) const;
  uint16_t AddWord(const char* word, const WordAttributes& attributes);

  // The request of the checker's list, null when the session could not be made.
  [[nodiscard]] WordListRequest* GetWordListRequest();
  [[nodiscard]] CWordListSession* Session() { return m_session.get(); }

 private:
  std::unique_ptr<CWordListSession> m_session;
};

// The factory of the spelling part: a checker for 2048 bytes, null when memory
// runs out.
[[nodiscard]] std::unique_ptr<CSpellChecker> CreateSpellCheckerPart();

// The key of the spelling part's factory in the task registry: (1, 16).
inline constexpr uint32_t kSpellingPartFactoryKey =
    foundation::MakeHandlerKey(1, document::PARTKIND_SPELLING);
// Registers the factory in the current task's registry, so that the drawings read from then
// on keep their word lists as spelling parts.
void RegisterSpellingPart();

// The drawing-file handlers of a program that opens drawings with text and word lists, in
// their order: the text layer's (text::RegisterTextFileHandlers, which starts with the
// drawing file's own), then the spelling part. The program's start-up gives it to
// nativefile::RunPreferenceStartup, once the task's registry exists.
void RegisterProgramFileHandlers();

}  // namespace spelling
