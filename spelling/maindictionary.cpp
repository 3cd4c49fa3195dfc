/*
 * Opens a main dictionary file for a session, holds its tables in memory and releases them again.
 * OpenMainDictionary closes what the session held, checks the header and has LoadMainDictionary
 * fill the tables and expand the codes; after that it reads the word blocks whole, if they fit,
 * and has the word index built from them. Functions return ENGINE_OK or ENGINE_FAILED, while the
 * cause is added as bits to the session's status. The dictionary holds the file handle, so code
 * that closes the file while the dictionary lives must also set that handle to HFILE_ERROR.
 */
#include "spelling/maindictionary.h"

#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "spelling/enginefile.h"
#include "spelling/hyphenate.h"
#include "spelling/speller.h"
#include "spelling/wordblocks.h"

namespace spelling {
namespace {

// A size of 0 succeeds without a buffer, so an absent table is not mistaken for lack of memory.
// The extra bytes are not counted in size, so ReadSection never fills them.
bool Allocate(DictSection& section, uint16_t size, uint32_t extra = 0) {
  section.size = size;
  if (size == 0) return true;
  section.data = foundation::TryNewArray<uint8_t>(uint32_t(size) + extra);
  return section.data != nullptr;
}

// Reads at the current file position, so callers must ask for the sections in file order.
bool ReadSection(HFILE file, DictSection& section) {
  return section.size == 0 || ReadExact(file, section.data.get(), section.size) == ENGINE_OK;
}

// Expands every code once, depth first, refusing a pair code that refers back
// to itself, a half outside the code range and any expansion beyond 256 bytes.
enum class Expansions { Built, Refused, NoMemory };

// Needs lastTerminalCode set and the table sizes checked, because it indexes the code tables
// without further tests. An explicit stack replaces recursion, so long chains of pair codes cannot
// exhaust the call stack.
Expansions BuildExpansions(MainDictionary& d) {
  const uint32_t codes = d.CodeCount();
  const uint8_t* table = d.codeTable.Bytes();
  const uint8_t* lengths = d.codeLengthTable.Bytes();
  d.expansionOffset = foundation::TryNewArray<uint32_t>(codes);
  d.expansionLength = foundation::TryNewArray<uint16_t>(codes);
  if (!d.expansionOffset || !d.expansionLength) return Expansions::NoMemory;

  std::vector<uint8_t> state(codes, 0);  // 0 new, 1 expanding, 2 done
  std::vector<uint8_t> bytes;
  bytes.reserve(codes * 4);
  // A pair code packs two 12-bit codes into three bytes. With lo = 0x23, hi = 0x01 and a length
  // byte of 0x45, first is 0x012 (18) and second is 0x345 (837).
  auto halves = [&](uint32_t c, uint32_t& first, uint32_t& second) {
    const uint8_t lo = table[2 * c];
    const uint8_t hi = table[2 * c + 1];
    first = uint32_t(hi) * 16 + (lo >> 4);
    second = uint32_t(lo & 15) * 256 + lengths[c];
  };
  // Code 0 has no expansion, since its two table bytes hold the number of pair codes. A pair that
  // names it is refused below.
  state[0] = 2;
  for (uint32_t root = 1; root < codes; ++root) {
    if (state[root] == 2) continue;
    std::vector<uint32_t> stack{root};
    while (!stack.empty()) {
      const uint32_t c = stack.back();
      // A code can be stacked twice, for example when both halves of a pair are the same new code;
      // the later copy is simply dropped.
      if (state[c] == 2) {
        stack.pop_back();
        continue;
      }
      // A terminal code is a slice of the fragment pool. Offset 100 with length 4 needs a pool of
      // at least 104 bytes.
      if (c <= d.lastTerminalCode) {
        const uint32_t offset = foundation::Le16(table + 2 * c);
        const uint32_t length = lengths[c];
        if (offset + length > d.fragmentPool.size) return Expansions::Refused;
        d.expansionOffset[c] = uint32_t(bytes.size());
        d.expansionLength[c] = uint16_t(length);
        bytes.insert(bytes.end(), d.fragmentPool.Bytes() + offset,
                     d.fragmentPool.Bytes() + offset + length);
        state[c] = 2;
        stack.pop_back();
        continue;
      }
      uint32_t first = 0;
      uint32_t second = 0;
      halves(c, first, second);
      if (first == 0 || second == 0 || first >= codes || second >= codes)
        return Expansions::Refused;
      // On the first visit the code stays on the stack beneath its halves and is met again when
      // both are done. A half in state 1 is still being expanded further down, which means a
      // cycle: if 50 is (51, 7) and 51 is (50, 7), expanding 51 meets 50 in state 1.
      if (state[c] == 0) {
        state[c] = 1;
        for (uint32_t half : {second, first}) {
          if (state[half] == 1) return Expansions::Refused;
          if (state[half] == 0) stack.push_back(half);
        }
        continue;
      }
      if (state[c] == 1) {
        if (state[first] != 2 || state[second] != 2) return Expansions::Refused;
        // Both halves are finished, so their lengths are final. Halves of 200 and 56 bytes just
        // pass at 256; 200 and 57 are refused.
        const uint32_t length = uint32_t(d.expansionLength[first]) + d.expansionLength[second];
        if (length > DICT_MAX_EXPANSION) return Expansions::Refused;
        const uint32_t offset = uint32_t(bytes.size());
        // Copied by index: the inserts below may move the buffer.
        for (uint32_t half : {first, second}) {
          const uint32_t from = d.expansionOffset[half];
          for (uint32_t i = 0; i < d.expansionLength[half]; ++i) bytes.push_back(bytes[from + i]);
        }
        d.expansionOffset[c] = offset;
        d.expansionLength[c] = uint16_t(length);
        state[c] = 2;
      }
      stack.pop_back();
    }
  }
  d.expansions = foundation::TryNewArray<uint8_t>(bytes.empty() ? 1 : bytes.size());
  d.expansionRef = foundation::TryNewArray<uint32_t>(codes);
  if (!d.expansions || !d.expansionRef) return Expansions::NoMemory;
  // Nine bits hold a length up to 256, and 4096 codes of 256 bytes keep the offset far below the
  // 23 bits left. Offset 1000 with length 5 becomes 512005.
  for (uint32_t c = 0; c < codes; ++c)
    d.expansionRef[c] = c == 0 ? 0 : d.expansionOffset[c] << 9 | d.expansionLength[c];
  if (!bytes.empty()) std::memcpy(d.expansions.get(), bytes.data(), bytes.size());
  return Expansions::Built;
}

// What the block scan and the lookups rely on, checked once so that no later
// read leaves its table.
bool SectionsAreSound(const MainDictionary& d) {
  const uint32_t codes = d.CodeCount();
  // Each word block needs four index bytes, and each code two table bytes and one length byte: a
  // code width of 12 calls for at least 8192 and 4096 bytes.
  if (d.blockKeyIndex.size < uint32_t(d.blockCount) * 4) return false;
  if (d.codeTable.size < codes * 2 || d.codeLengthTable.size < codes) return false;
  const uint16_t pairs = HeaderWord(d.codeTable.Bytes(), 0);
  if (pairs >= codes) return false;
  // The optional tables may be absent, but a present one must hold whole records of 3 or 4 bytes,
  // or, for the letter pairs, its three leading numbers.
  if (d.quickWordTable.size != 0 && (d.quickWordTable.size < 3 || d.quickWordTable.size % 3))
    return false;
  if (d.ruleWordTable.size != 0 && (d.ruleWordTable.size < 4 || d.ruleWordTable.size % 4))
    return false;
  if (d.letterPairTable.size != 0 && d.letterPairTable.size < 6) return false;
  return true;
}

// Sizes are cleared along with the data so that a size test never points at a freed table. The
// file handle is left alone; CloseSpeller closes it first.
void FreeTables(MainDictionary& d) {
  for (DictSection* s : {&d.blockKeyIndex, &d.quickWordTable, &d.ruleWordTable, &d.prefixFilter,
                         &d.linkingTable, &d.classTable, &d.endingTable, &d.verificationCache,
                         &d.pairTable, &d.letterPairTable, &d.misspellingTable, &d.methodTable,
                         &d.fragmentPool, &d.codeTable, &d.codeLengthTable, &d.doubledWordList}) {
    s->data.reset();
    s->size = 0;
  }
  d.blockBuffer.reset();
  d.blockImage.reset();
  d.wordIndex.reset();
  d.expansionOffset.reset();
  d.expansionLength.reset();
  d.expansionRef.reset();
  d.expansions.reset();
  d.pairFromLength.reset();
  d.pairToLength.reset();
}

// For these languages OpenMainDictionary refuses options below 16; for the others it does not look
// at the value.
bool OptionsNeeded(uint8_t language) {
  switch (language) {
    case 5:
    case 6:
    case 11:
    case 12:
    case 13:
    case 16:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint16_t LoadMainDictionary(HFILE file, const uint8_t* h, SpellerSession& session) {
  MainDictionary& d = *session.dictionary;
  auto fail = [&](uint16_t bits) {
    session.status |= bits;
    return ENGINE_FAILED;
  };

  d.blockSize = HeaderWord(h, DICTHDR_BLOCK_SIZE);
  d.headerBlocks = HeaderWord(h, DICTHDR_HEADER_BLOCKS);
  d.keyLength = h[DICTHDR_KEY_LENGTH];
  d.blockCount = HeaderWord(h, DICTHDR_BLOCK_COUNT);
  d.maxWordLength = HeaderWord(h, DICTHDR_MAX_WORD_LENGTH);
  d.codeWidth = HeaderWord(h, DICTHDR_CODE_WIDTH);
  d.cacheSize = DICT_CACHE_SIZE;
  // Twelve bits is the widest code that half of a pair can name, and it limits the per-code arrays
  // to 4096 entries.
  if (d.blockSize == 0 || d.keyLength > DICT_MAX_KEY_LENGTH || d.codeWidth == 0 ||
      d.codeWidth > DICT_MAX_CODE_WIDTH)
    return fail(SPST_BAD_HEADER);

  // The chain stops at the first failure, and sections already reserved stay with the dictionary
  // until it is freed. The cache size is fixed, not taken from the header.
  const bool allocated = Allocate(d.blockKeyIndex, HeaderWord(h, DICTHDR_INDEX_SIZE)) &&
                         Allocate(d.quickWordTable, HeaderWord(h, DICTHDR_QUICK_SIZE)) &&
                         Allocate(d.ruleWordTable, HeaderWord(h, DICTHDR_RULE_SIZE)) &&
                         Allocate(d.prefixFilter, HeaderWord(h, DICTHDR_PREFIX_FILTER_SIZE)) &&
                         Allocate(d.linkingTable, HeaderWord(h, DICTHDR_LINKING_SIZE)) &&
                         Allocate(d.classTable, HeaderWord(h, DICTHDR_CLASS_SIZE)) &&
                         Allocate(d.endingTable, HeaderWord(h, DICTHDR_ENDING_SIZE)) &&
                         Allocate(d.verificationCache, d.cacheSize) &&
                         Allocate(d.pairTable, HeaderWord(h, DICTHDR_PAIR_SIZE)) &&
                         Allocate(d.letterPairTable, HeaderWord(h, DICTHDR_LETTER_PAIR_SIZE)) &&
                         Allocate(d.misspellingTable, HeaderWord(h, DICTHDR_MISSPELLING_SIZE)) &&
                         Allocate(d.methodTable, HeaderWord(h, DICTHDR_METHOD_SIZE)) &&
                         Allocate(d.fragmentPool, HeaderWord(h, DICTHDR_FRAGMENT_SIZE)) &&
                         Allocate(d.codeTable, HeaderWord(h, DICTHDR_CODE_TABLE_SIZE)) &&
                         Allocate(d.codeLengthTable, HeaderWord(h, DICTHDR_CODE_LENGTH_SIZE)) &&
                         Allocate(d.doubledWordList, HeaderWord(h, DICTHDR_DOUBLED_SIZE), 1);
  if (!allocated) return fail(SPST_MEMORY);

  // The tables lie behind the header blocks and the word blocks: with blocks of 512 bytes, 2
  // header blocks and 100 word blocks they start at 52224.
  const uint32_t sections = uint32_t(d.blockSize) * (uint32_t(d.headerBlocks) + d.blockCount);
  if (sections > 0x7FFFFFFF || SeekTo(file, int32_t(sections), 0) != ENGINE_OK)
    return fail(SPST_SEEK);

  // From here on the sections are read one after another without a seek, so the order of the reads
  // is the file's layout and must not change.
  if (!ReadSection(file, d.quickWordTable) || !ReadSection(file, d.fragmentPool) ||
      !ReadSection(file, d.codeTable))
    return fail(SPST_SHORT_READ);
  if (d.codeTable.size < 2) return fail(SPST_BAD_HEADER);
  const uint16_t pairs = HeaderWord(d.codeTable.Bytes(), 0);
  if (pairs >= d.CodeCount()) return fail(SPST_BAD_HEADER);
  // Pair codes fill the top of the code range. With 4096 codes and 3000 pairs, codes 1 to 1095 are
  // terminal and 1096 to 4095 are pairs.
  d.lastTerminalCode = uint16_t(d.CodeCount() - pairs - 1);

  if (!ReadSection(file, d.codeLengthTable) || !ReadSection(file, d.blockKeyIndex))
    return fail(SPST_SHORT_READ);
  std::memset(d.verificationCache.data.get(), 0, d.cacheSize);

  if (!ReadSection(file, d.letterPairTable)) return fail(SPST_SHORT_READ);
  if (d.letterPairTable.size >= 6) {
    const uint8_t* lp = d.letterPairTable.Bytes();
    const uint16_t p = HeaderWord(lp, 0);
    const uint16_t q = HeaderWord(lp, 2);
    const uint16_t r = HeaderWord(lp, 4);
    // The stored positions count from 1 and become offsets from 0. The groups follow q two-byte
    // entries: p = 7, q = 10 and r = 40 give 6, 26 and 39.
    d.letterPairStart = uint16_t(p - 1);
    d.letterPairCount = q;
    d.letterGroupStart = uint16_t(2 * q + p - 1);
    d.letterCodeStart = uint16_t(r - 1);
  }

  if (!ReadSection(file, d.ruleWordTable) || !ReadSection(file, d.prefixFilter) ||
      !ReadSection(file, d.linkingTable) || !ReadSection(file, d.classTable) ||
      !ReadSection(file, d.endingTable) || !ReadSection(file, d.pairTable))
    return fail(SPST_SHORT_READ);
  d.pairCount = uint16_t(d.pairTable.size / 8);
  if (d.pairCount) {
    d.pairFromLength = foundation::TryNewArray<uint16_t>(d.pairCount);
    d.pairToLength = foundation::TryNewArray<uint16_t>(d.pairCount);
    if (!d.pairFromLength || !d.pairToLength) return fail(SPST_MEMORY);
    // Each entry is two four-byte fields padded with spaces. "ph  f   " gives lengths 2 and 1; a
    // field without a space has length 4.
    for (uint16_t i = 0; i < d.pairCount; ++i) {
      const uint8_t* entry = d.pairTable.Bytes() + 8 * i;
      uint16_t from = 0;
      while (from < 4 && entry[from] != ' ') ++from;
      uint16_t to = 0;
      while (to < 4 && entry[4 + to] != ' ') ++to;
      d.pairFromLength[i] = from;
      d.pairToLength[i] = to;
    }
  }

  if (!ReadSection(file, d.misspellingTable) || !ReadSection(file, d.methodTable))
    return fail(SPST_SHORT_READ);
  // Records are 13 bytes long and a partial one at the end is ignored, so 40 bytes give 3 methods.
  d.methodCount = uint16_t(d.methodTable.size / 13);
  d.methodEnd = d.methodCount;
  if (!ReadSection(file, d.doubledWordList)) return fail(SPST_SHORT_READ);
  // This writes into the one extra byte reserved above, behind the section's own data.
  if (d.doubledWordList.Present()) d.doubledWordList.data[d.doubledWordList.size] = 0;

  // Must come before BuildExpansions, which reads the tables for every code.
  if (!SectionsAreSound(d)) return fail(SPST_BAD_HEADER);
  switch (BuildExpansions(d)) {
    case Expansions::Built:
      break;
    case Expansions::Refused:
      return fail(SPST_BAD_HEADER);
    case Expansions::NoMemory:
      return fail(SPST_MEMORY);
  }
  return ENGINE_OK;
}

uint16_t OpenMainDictionary(SpellerSession& session) {
  // An open request on an open session first closes what it holds, so that
  // no file stays open behind the new one.
  CloseSpeller(session);
  const HFILE file = OpenFileByName(session.mainPath, 0 /* OF_READ */);
  if (file == HFILE_ERROR) {
    session.status |= SPST_OPEN_FAILED;
    return ENGINE_FAILED;
  }
  // The stored handle is cleared before the file is closed, so that the dictionary's destructor
  // does not close the same handle again.
  auto fail = [&](uint16_t bits) {
    session.status |= bits;
    if (session.dictionary) session.dictionary->fileHandle = HFILE_ERROR;
    CloseEngineFile(file);
    return ENGINE_FAILED;
  };

  uint8_t header[DICTHDR_SIZE];
  if (ReadExact(file, header, sizeof header) != ENGINE_OK) return fail(SPST_SHORT_READ);
  // Kind and version are big-endian 16-bit numbers, so their high bytes must be 0.
  if (header[0] != 'C' || header[DICTHDR_KIND] != 0 || header[DICTHDR_KIND + 1] != DICT_KIND_MAIN ||
      header[DICTHDR_VERSION] != 0 || header[DICTHDR_VERSION + 1] != DICT_VERSION)
    return fail(SPST_BAD_HEADER);

  if (session.hyphenationFlag) {
    session.hyphenation = foundation::TryNew<HyphenationContext>();
    if (!session.hyphenation) return fail(SPST_MEMORY);
    session.hyphenation->language = session.language;
    std::memcpy(session.hyphenation->path, session.hyphenationPath, SPELLER_PATH_SIZE);
    // A hyphenation dictionary that fails to open does not stop the main one: the status records
    // it, the flag is cleared and loading goes on. Only lack of memory ends the request here.
    if (OpenHyphenationContext(session) != ENGINE_OK) {
      session.status |= SPST_HYPHENATION;
      session.hyphenation.reset();
      session.hyphenationFlag = 0;
    }
  }

  if (header[DICTHDR_LANGUAGE] != session.language) return fail(SPST_LANGUAGE);

  session.dictionary = foundation::TryNew<MainDictionary>();
  session.wordResult = foundation::TryNew<WordResult>();
  session.compoundArea = foundation::TryNew<CompoundArea>();
  if (!session.dictionary || !session.wordResult || !session.compoundArea) return fail(SPST_MEMORY);
  session.dictionary->fileHandle = file;

  session.result = LoadMainDictionary(file, header, session);
  // Adds no bits, because LoadMainDictionary has already put the cause in the status.
  if (session.result != ENGINE_OK) return fail(0);
  if (SeekTo(file, DICTHDR_SIZE, 0) != ENGINE_OK) return fail(SPST_SEEK);

  if (OptionsNeeded(session.language)) {
    if (session.options < 16) return fail(SPST_OPTIONS_LOW);
    bool power = false;
    // Accepts the single bits from 16 to 16384 silently. A value such as 48 still opens the
    // dictionary but is marked in the status.
    for (int shift = 0; shift <= 10; ++shift) power |= session.options == (16u << shift);
    if (!power) session.status |= SPST_OPTIONS_ODD;
  }

  MainDictionary& d = *session.dictionary;
  d.loaded = 1;
  session.status |= SPST_OPEN;
  session.separator = '=';
  if (header[DICTHDR_VARIANT] == 'E' && header[DICTHDR_VARIANT + 1] == 'N') {
    // The two values share bits 0x0600, so only bit 0x0100 tells them apart.
    if (header[DICTHDR_VARIANT + 2] == 'C') session.status |= 0x0600;
    if (header[DICTHDR_VARIANT + 2] == 'M') session.status |= 0x0700;
  }
  d.blockBuffer = foundation::TryNewArray<uint8_t>(uint32_t(d.blockSize) + 2);
  if (!d.blockBuffer) return fail(SPST_MEMORY);
  d.currentBlock = -1;
  // The blocks of today's dictionaries fit in memory many times over: reading
  // them once spares every lookup a seek and a read. Without the memory, or
  // when the file ends early, the scan reads block by block.
  const uint32_t blockBytes = uint32_t(d.blockCount) * d.blockSize;
  if (blockBytes <= DICT_MAX_BLOCK_IMAGE) {
    d.blockImage = foundation::TryNewArray<uint8_t>(blockBytes + 2);
    if (d.blockImage) {
      // The read fills only blockBytes, so this is what makes the two bytes behind the blocks
      // zero.
      std::memset(d.blockImage.get(), 0, blockBytes + 2);
      if (ReadExact(file, d.blockImage.get(), blockBytes) != ENGINE_OK) d.blockImage.reset();
    }
    if (d.blockImage) BuildWordIndex(session);
    // Reading the image moved the file position, so it is set back to the first word block, also
    // for the case where the image was dropped.
    if (SeekTo(file, DICTHDR_SIZE, 0) != ENGINE_OK) return fail(SPST_SEEK);
  }
  return ENGINE_OK;
}

// Defined here rather than in the header because destroying the word index needs its complete
// type.
MainDictionary::~MainDictionary() {
  CloseEngineFile(fileHandle);
}

uint16_t CloseSpeller(SpellerSession& session) {
  // Comes before the dictionary test because a failed open, for instance on a wrong language, can
  // leave a hyphenation context without a main dictionary.
  if (session.hyphenation && session.hyphenation->dictionary)
    (void)CloseHyphenationDictionary(*session.hyphenation);
  session.hyphenation.reset();
  if (!session.dictionary) return ENGINE_OK;
  MainDictionary& d = *session.dictionary;
  d.loaded = 0;
  CloseEngineFile(d.fileHandle);
  // Keeps the destructor, which runs at the reset below, from closing this handle a second time.
  d.fileHandle = HFILE_ERROR;
  FreeTables(d);
  session.dictionary.reset();
  session.compoundArea.reset();
  session.wordResult.reset();
  session.hyphenation.reset();
  return ENGINE_OK;
}

}  // namespace spelling
