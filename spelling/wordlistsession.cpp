/*
 * Keeps a user word list in a drawing: opens and closes the list and moves its words between the
 * request record and a chunk stream. Work on the list goes through the session's one
 * WordListRequest, whose code and fields are set before RunWordListRequest is called, so a request
 * overwrites what the one before left there. The checker passes its calls on to its session, and
 * copies itself by writing to a memory stream and reading that back.
 */
#include "spelling/wordlistsession.h"

#include <cstring>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "spelling/drawingspellingstream.h"
#include "spelling/spellingstream.h"
#include "spelling/userdictionary.h"
#include "text/textsymbolstream.h"

namespace spelling {
namespace {

constexpr char kListType[4] = {'d', 'i', 'd', 'c'};
constexpr char kChunkId[4] = {'d', 'i', 'c', 't'};
constexpr uint32_t kWordHeader = 14;

}  // namespace

CWordListSession::CWordListSession(uint32_t size) {
  m_request.requestCode = WLREQ_OPEN;
  m_request.size = size;
  // The session exists even when the list does not open: a result of 8 leaves m_open at 0, which
  // IsOpen reports.
  m_open = RunWordListRequest(m_emptyWord, 0, 0, m_request) == 8 ? 0 : 1;
  m_spare = 0;
}

CWordListSession::~CWordListSession() {
  m_request.requestCode = WLREQ_CLOSE;
  RunWordListRequest(m_emptyWord, 0, 0, m_request);
}

// Gives 0 for a null or too long word before a request runs, so the record's detail then still
// belongs to an earlier request. The length test must come before the copy, which takes the zero
// along.
uint16_t AddWordToList(const char* word, const WordAttributes& a, CWordListSession& session) {
  if (!word) return 0;
  char copy[SPELLER_WORD_SIZE + 1];
  const size_t length = std::strlen(word);
  if (length > SPELLER_MAX_WORD) return 0;
  std::memcpy(copy, word, length + 1);
  WordListRequest& r = session.Request();
  r.requestCode = WLREQ_ADD;
  r.addFlag = a.addFlag;
  r.separatorMarks = a.marks;
  return RunWordListRequest(copy, int(length), a.category, r) == 0 ? 1 : 0;
}

uint16_t CWordListSession::Read(CSpellingStream& stream) {
  SpellingChunk chunk;
  // No chunk to enter counts as success with no words added, and so does a chunk of another kind
  // once it is left again.
  if (!stream.Descend(chunk)) return 1;
  if (chunk.isList || std::memcmp(chunk.id, kChunkId, 4) != 0) return stream.Ascend() ? 1 : 0;
  // Makes IsOpen false; words added before the failure stay in the list.
  auto fail = [&] {
    m_open = 0;
    return uint16_t(0);
  };
  uint8_t count[2];
  if (!stream.Read(count, 2)) return fail();
  // A word takes its header and at least its zero: a count that the chunk
  // cannot hold is cut to what it can.
  uint32_t words = foundation::Le16(count);
  // A chunk of 32 bytes has room for (32 - 2) / 15 = 2 words, so a stored count of 500 becomes 2.
  // Below 2 bytes the unsigned subtraction would wrap, hence the test.
  const uint32_t room = chunk.size >= 2 ? (chunk.size - 2) / (kWordHeader + 1) : 0;
  if (words > room) words = room;
  for (uint32_t i = 0; i < words; ++i) {
    uint8_t header[kWordHeader];
    if (!stream.Read(header, kWordHeader)) return fail();
    const uint16_t category = foundation::Le16(header);
    const uint16_t length = foundation::Le16(header + 12);
    // The stored length counts the zero; a word holds at most 64 characters.
    if (length == 0 || length > SPELLER_WORD_SIZE) return fail();
    char word[SPELLER_WORD_SIZE];
    // The last byte must be the zero, because AddWordToList measures the word with strlen.
    if (!stream.Read(word, length) || word[length - 1] != 0) return fail();
    WordAttributes a;
    // Tested while still 16 bits wide: narrowed first, 256 would pass as category 0.
    if (category > 31) return fail();
    a.category = uint8_t(category);
    a.addFlag = foundation::Le16(header + 2);
    a.marks.word[0] = foundation::Le32(header + 4);
    a.marks.word[1] = foundation::Le32(header + 8);
    // One refused word fails the whole read.
    if (!AddWordToList(word, a, *this)) return fail();
  }
  return stream.Ascend() ? 1 : 0;
}

uint16_t CWordListSession::Write(CSpellingStream& stream) {
  if (!stream.CreateList(kListType) || !stream.CreateChunk(kChunkId)) return 0;
  WordListRequest& r = m_request;
  r.requestCode = WLREQ_LIST_BEGIN;
  r.listingOrder = 'u';
  r.listingDirection = 'f';
  r.listingCount = int16_t(r.store ? r.store->wordCount : 0);
  if (RunWordListRequest(m_emptyWord, 0, 0, r) != 0) return 0;
  // The count is taken back from the record after the listing began and is written ahead of the
  // words. The loop must then deliver exactly that many, so a failing LIST_NEXT fails the write.
  const uint16_t count = uint16_t(r.listingCount);
  uint8_t countBytes[2];
  foundation::PutLe16(countBytes, count);
  bool written = stream.Write(countBytes, 2);
  for (uint16_t i = 0; written && i < count; ++i) {
    r.requestCode = WLREQ_LIST_NEXT;
    if (RunWordListRequest(m_emptyWord, 0, 0, r) != 0) {
      written = false;
      break;
    }
    // "cat" is stored with length 4 and takes 14 + 4 = 18 bytes.
    const uint16_t length = uint16_t(std::strlen(r.listedWord) + 1);
    uint8_t header[kWordHeader];
    foundation::PutLe16(header, r.listedCategory);
    foundation::PutLe16(header + 2, r.listedFlag);
    // The marks of the listed word come back in separatorMarks, the field that AddWordToList fills
    // on the way in.
    foundation::PutLe32(header + 4, r.separatorMarks.word[0]);
    foundation::PutLe32(header + 8, r.separatorMarks.word[1]);
    foundation::PutLe16(header + 12, length);
    written = stream.Write(header, kWordHeader) && stream.Write(r.listedWord, length);
  }
  // The listing is ended whatever happened, so that the list works again.
  r.requestCode = WLREQ_LIST_END;
  const uint16_t ended = RunWordListRequest(m_emptyWord, 0, 0, r);
  if (!written) return 0;
  // The first Ascend leaves the chunk, the second the list around it.
  if (!stream.Ascend() || !stream.Ascend()) return 0;
  return ended == 0 ? 1 : 0;
}

// Without memory for the session the checker still stands, and its methods then answer 0 or null.
CSpellChecker::CSpellChecker(uint32_t size)
    : CDocumentPart(document::PARTKIND_SPELLING, SPELLING_PART_SUBKIND),
      m_session(foundation::TryNew<CWordListSession>(size)) {}

CSpellChecker::~CSpellChecker() = default;

uint16_t CSpellChecker::Read(CSpellingStream& stream) {
  return m_session ? m_session->Read(stream) : 0;
}

// Const for the checker only: the listing changes the session's request record, so fields read
// through GetWordListRequest do not survive a Write or a Clone.
uint16_t CSpellChecker::Write(CSpellingStream& stream) const {
  return m_session ? m_session->Write(stream) : 0;
}

int16_t CSpellChecker::Read(stream::CDrawingStream& stream) {
  CDrawingSpellingStream chunks(stream);
  // The cast selects the overload that works on chunks.
  return int16_t(Read(static_cast<CSpellingStream&>(chunks)));
}

int16_t CSpellChecker::Write(stream::CDrawingStream& stream) const {
  CDrawingSpellingStream chunks(stream);
  return int16_t(Write(static_cast<CSpellingStream&>(chunks)));
}

std::unique_ptr<document::CDocumentPart> CSpellChecker::Clone() const {
  // The words travel through their stored form, which the session reads and writes.
  std::unique_ptr<CSpellChecker> copy = CreateSpellCheckerPart();
  // The copy is made for SPELLING_LIST_SIZE bytes, whatever size this checker was given.
  if (!copy || !copy->m_session || !m_session) return nullptr;
  copy->Props() = Props();
  CMemorySpellingStream out;
  if (!Write(out)) return nullptr;
  CMemorySpellingStream in(out.Chunks());
  if (!copy->Read(in)) return nullptr;
  return copy;
}

uint16_t CSpellChecker::AddWord(const char* word, const WordAttributes& attributes) {
  return m_session ? AddWordToList(word, attributes, *m_session) : 0;
}

WordListRequest* CSpellChecker::GetWordListRequest() {
  return m_session ? &m_session->Request() : nullptr;
}

std::unique_ptr<CSpellChecker> CreateSpellCheckerPart() {
  return foundation::TryNew<CSpellChecker>(uint32_t(SPELLING_LIST_SIZE));
}

namespace {

// Neither argument is used: the part starts without words, and the stream is not touched here.
std::unique_ptr<document::CDocumentPart> MakeSpellingPart(stream::CDrawingStream&, uint32_t) {
  return CreateSpellCheckerPart();
}

}  // namespace

void RegisterSpellingPart() {
  foundation::RegisterHandlerAs(kSpellingPartFactoryKey, &MakeSpellingPart);
}

void RegisterProgramFileHandlers() {
  text::RegisterTextFileHandlers();
  RegisterSpellingPart();
}

}  // namespace spelling
