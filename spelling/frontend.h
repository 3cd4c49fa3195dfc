// The program's spelling front end: loading the engine the first time it is
// needed (the language setting, the dictionary paths in the Windows directory,
// the speller handed to the text engine for hyphenation, the user
// dictionary), the record the dialogs and the document check share, and the
// user and custom dictionary files, which are drawings whose first part is a
// CSpellChecker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "spelling/hyphenate.h"
#include "spelling/speller.h"
#include "spelling/wordlistsession.h"

namespace spelling {

// String ids of the program's string table and the texts used when the table
// has none.
enum : uint16_t { IDS_USER_DICTIONARY = 126, IDS_DEFAULT_LANGUAGE = 222 };
inline constexpr const char* kUserDictionaryName = "USERDICT.PD";
inline constexpr const char* kDefaultLanguage =
    "English (American),QLAM9150.DCT,16,128,WALSK301.HPH";

// Flags A and B of the record.
enum : uint8_t {
  SPFA_FINISHED = 0x01,
  SPFA_ACTION = 0x02,
  SPFA_TEXT_CHANGED = 0x04,
  SPFA_USER_CHANGED = 0x08,
  SPFA_WHOLE_DRAWING = 0x10,
  SPFA_RUNNING = 0x20,
  SPFA_TASK = 0x40,
  SPFA_ASK_CONTINUE = 0x80,
  SPFB_ANSWERED = 0x01,
  SPFB_LOADED = 0x02,
};

struct SpellingFrontEnd {
  std::unique_ptr<SpellerCell> spellerCell;
  std::unique_ptr<CSpellChecker> checkList;  // words ignored for the running check
  CSpellChecker* userChecker = nullptr;      // the target of Add
  document::CDrawing* userDrawing = nullptr;
  uint16_t checkListId = 0;
  void* dialog = nullptr;
  void* taskCell = nullptr;  // the check task, none while no check runs
  std::vector<std::unique_ptr<document::CDrawing>> dictionaries;
  const void* currentText = nullptr;
  std::vector<std::string> changedWords;  // string list A
  std::vector<std::string> replacements;  // string list B
  std::string windowsDirectory;
  std::string dictionaryDirectory;
  uint16_t lastAction = 0;
  uint16_t endMessage = 0;
  uint16_t endMessageHelp = 0;
  uint16_t answer = 0;
  uint8_t flagsA = 0;
  uint8_t flagsB = 0;

  // The speller cell as the text engine sees it.
  std::unique_ptr<CSpellerHyphenation> hyphenation;
  uint16_t userCheckerId = 0;
  // The user dictionary file could not be read: its words stay in memory and
  // the file is moved aside before it is first written.
  std::string unreadableFile;
};

// The one record of the program.
SpellingFrontEnd& GetSpellingFrontEnd();
// Frees what loading made (the engine unloads; the text engine loses its
// session), for the end of the program and for tests.
void ResetSpellingFrontEnd();

// Loads the engine once; 1 when it is (or already was) loaded.
uint16_t LoadSpellingLanguage();
// The decimal value of the digits of text before its first comma (or its end),
// with the last digit at placeValue; digits beyond 16 bits stop the number.
uint16_t ParseListNumber(const char* text, uint16_t placeValue);

// Reads or writes the dictionary drawing under directory plus its file name
// (the drawing keeps its bare file name). Reading gives 1 or 0. Writing goes to
// a temporary file of the same directory that replaces the old file only when
// it is complete; it gives 0, with the old file whole, when it fails.
uint16_t ReadDictionaryFile(const std::string& directory, document::CDrawing& drawing);
uint16_t WriteDictionaryFile(const std::string& directory, document::CDrawing& drawing);

// The open dictionary of that file name (any case), or null.
document::CDrawing* FindOpenDictionary(SpellingFrontEnd& record, const char* name);
// The dictionary of that file name, opened from the dictionary directory and its word list
// attached to the speller when it is not open yet; null, with the user told, when the file
// cannot be read or holds no word list.
document::CDrawing* OpenCustomDictionary(SpellingFrontEnd& record, const char* name);
// Makes the dictionary with that file name the current user dictionary,
// opening the file when no open dictionary has the name; 0, with the previous
// selection kept, when it cannot be read.
uint16_t SelectUserDictionary(SpellingFrontEnd& record, const char* name);

// The part factory under the spelling part's key: loads the engine on the
// first drawing with a spelling part, then makes the part.
std::unique_ptr<document::CDocumentPart> CreateSpellCheckerOnDemand(stream::CDrawingStream& stream,
                                                                    uint32_t listType);
// The start-up registration of that factory (the engine not loaded yet).
void RegisterSpellingOnDemand();

}  // namespace spelling
