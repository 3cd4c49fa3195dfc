/*
 * Moves pages to and from placeable Windows metafiles. The import reads the file into a memory
 * block, checks its records and repairs its header, then wraps the block in a picture symbol on a
 * new page. The export plays the page into a metafile context whose frame comes from the page's
 * export bounds. Ownership of the block passes along the import path: the reader returns it, and
 * the page maker takes it whether it succeeds or not. Both directions report progress through the
 * entry's status.
 */
#include "translate/metafiletranslator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/drawing.h"
#include "document/metafiledata.h"
#include "document/olesymbol.h"
#include "document/page.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/format.h"
#include "graphics/metafilecontext.h"
#include "translate/translatecommands.h"
#include "translate/translationlog.h"
#include "translate/translationstatus.h"

namespace translate {

namespace {

// Thousandths of an inch for one page unit, with 25400 units to the inch: a bound of 25400 becomes
// 1000.
constexpr double kToThousandths = 0.03937008;

// The 0 lets a caller show the message and return an empty handle in one statement.
int16_t ShowMetafileMessage(uint16_t id) {
  ShowMessage(id, foundation::FormatArg(), MB_ICONSTOP);
  return 0;
}

// The hook given to the export's context: 1 goes on, 0 stops once the translation is cancelled.
int16_t NotCancelled(graphics::CRenderContext*) {
  return IsTranslationCancelled() ? 0 : 1;
}

}  // namespace

// On false the caller's header is left as it was. The size test comes first, so no read passes the
// end of a short buffer.
bool ParsePlaceableHeader(const uint8_t* b, uint32_t size, PlaceableHeader& h) {
  if (!b || size < kPlaceableHeaderBytes || foundation::Le32(b) != graphics::kPlaceableKey)
    return false;
  h.key = foundation::Le32(b);
  h.left = int16_t(foundation::Le16(b + 6));
  h.top = int16_t(foundation::Le16(b + 8));
  h.right = int16_t(foundation::Le16(b + 10));
  h.bottom = int16_t(foundation::Le16(b + 12));
  h.unitsPerInch = int16_t(foundation::Le16(b + 14));
  return true;
}

// Example: an 18-byte header, a record of 5 words and the end record. The walk goes from 18 to 28
// to 34, so the header gets a size of 17 words and a largest record of 5.
uint32_t CheckMetafileBody(uint8_t* bits, uint32_t size) {
  constexpr uint32_t kHeaderBytes = 18, kEndBytes = 6;
  if (!bits || size < kHeaderBytes) return 0;
  const uint16_t type = foundation::Le16(bits), words = foundation::Le16(bits + 2);
  const uint16_t version = foundation::Le16(bits + 4);
  if ((type != 1 && type != 2) || words != 9 || (version != 0x0100 && version != 0x0300)) return 0;
  uint32_t at = kHeaderBytes, largest = 3, records = 0;
  bool ended = false;
  // The offset never passes size, since a record longer than the rest breaks the loop; the
  // unsigned subtraction therefore cannot wrap.
  while (size - at >= kEndBytes) {
    // The count is doubled in 64 bits below: in 32 bits 0x80000000 words would wrap to 0 bytes and
    // pass as fitting.
    const uint32_t n = foundation::Le32(bits + at);
    // A record of fewer words than its size and function, or longer than what is left,
    // breaks the body: it ends before it.
    if (n < 3 || uint64_t(n) * 2 > size - at) break;
    largest = std::max(largest, n);
    at += 2 * n;
    if (foundation::Le16(bits + at - 2 * n + 4) == 0) {
      ended = true;
      break;
    }
    ++records;
  }
  if (!ended) {
    if (records == 0) return 0;
    // This may write up to 6 bytes past size, which is why the caller's block must be that much
    // larger.
    foundation::PutLe32(bits + at, 3);
    foundation::PutLe16(bits + at + 4, 0);
    at += kEndBytes;
  }
  foundation::PutLe32(bits + 6, at / 2);
  foundation::PutLe32(bits + 12, largest);
  return at;
}

HGLOBAL ReadMetafileFile(const char* fileName, PlaceableHeader& header, TranslationStatus* status) {
  header = PlaceableHeader{};
  if (!fileName || !*fileName) return 0;
  OFSTRUCT of{};
  // The separate existence test keeps a missing file silent, while a file that exists but cannot
  // be opened gets a message.
  if (OpenFile(fileName, &of, OF_EXIST) == HFILE_ERROR) return 0;
  const HFILE file = OpenFile(fileName, &of, OF_READ);
  if (file == HFILE_ERROR) return HGLOBAL(ShowMetafileMessage(MSG_METAFILE_OPEN));
  const LONG end = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  uint8_t head[kPlaceableHeaderBytes] = {};
  // 18 bytes are enough to recognise a plain metafile, so a file of 18 to 21 bytes still gets the
  // message that fits it.
  const UINT got = end >= 18 ? _lread(file, head, kPlaceableHeaderBytes) : 0;
  HGLOBAL bits = 0;
  uint16_t message = 0;
  if (got < 18) {
    message = MSG_METAFILE_OPEN;
  } else if (!ParsePlaceableHeader(head, got, header)) {
    // A plain metafile begins with its type 1 or 2 and its header size of 9 words.
    const uint16_t type = foundation::Le16(head), words = foundation::Le16(head + 2);
    message =
        (type == 1 || type == 2) && words == 9 ? MSG_METAFILE_NOT_PLACEABLE : MSG_METAFILE_UNKNOWN;
  } else if (header.unitsPerInch <= 0 || header.right <= header.left ||
             header.bottom <= header.top) {
    // Nothing to size the picture by.
    message = MSG_METAFILE_UNKNOWN;
  } else {
    // The header parsed, so at least 22 bytes were read: the subtraction cannot wrap, and the file
    // stands at the body.
    const uint32_t size = uint32_t(end) - kPlaceableHeaderBytes;
    // Room for an end record the body may lack.
    bits =
        size >= 18 && size < 0xFFFFFFF0u ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 6) : 0;
    auto* p = bits ? static_cast<uint8_t*>(GlobalLock(bits)) : nullptr;
    const bool read = p && ReadFileChunked(file, p, size, status) == size;
    const uint32_t plays = read ? CheckMetafileBody(p, size) : 0;
    if (p) GlobalUnlock(bits);
    if (!read || !plays) {
      if (bits) GlobalFree(bits);
      bits = 0;
      message = read ? MSG_METAFILE_UNKNOWN : MSG_METAFILE_OPEN;
    } else if (HGLOBAL fitted = GlobalReAlloc(bits, plays, GMEM_MOVEABLE)) {
      // Only a successful resize replaces the handle. When it fails the old block is still valid
      // and is returned at its full size.
      bits = fitted;
    }
  }
  // The file is closed before the message box opens, so it is not held while the user reads.
  _lclose(file);
  if (message) ShowMetafileMessage(message);
  return bits;
}

std::unique_ptr<document::CPage> MakeMetafilePage(HGLOBAL bits, const PlaceableHeader& h) {
  if (!bits || h.unitsPerInch <= 0) {
    if (bits) GlobalFree(bits);
    return nullptr;
  }
  // The box counts both its edges: left 0 and right 1439 at 1440 units per inch make exactly 1
  // inch, an extent of 2540 and a frame 25400 wide.
  const double width = double(int32_t(h.right) - h.left + 1) / h.unitsPerInch;
  const double height = double(int32_t(h.bottom) - h.top + 1) / h.unitsPerInch;
  const double left = double(h.left) / h.unitsPerInch, top = double(h.top) / h.unitsPerInch;
  foundation::SharedRef<document::CMetafileData> data(
      foundation::TryNewShared<document::CMetafileData>());
  if (!data) {
    GlobalFree(bits);
    return nullptr;
  }
  document::CMetafileData* d = data.Mutable();
  // From here the data object holds the bits, so the later failure returns must not free them.
  d->SetBits(bits);
  d->mappingMode = MM_ANISOTROPIC;
  // Hundredths of a millimetre, as far as the record's 16 bits go; a picture smaller than one
  // keeps one, since an extent of 0 draws nothing.
  d->xExtent = int16_t(std::clamp(width * 2540.0, 1.0, 32767.0));
  d->yExtent = int16_t(std::clamp(height * 2540.0, 1.0, 32767.0));
  // The frame is the header's box, so that a metafile that sets no window of its own plays
  // into it in the header's units per inch.
  const int32_t x = int32_t(std::lround(left * 25400.0)), y = int32_t(std::lround(top * 25400.0));
  d->frame = {x, y, x + std::max(int32_t(width * 25400.0), 1),
              y + std::max(int32_t(height * 25400.0), 1)};
  d->playOptions = h.unitsPerInch;
  foundation::SharedRef<document::CSymbol> symbol(
      foundation::TryNewShared<document::COleSymbol>(d));
  std::unique_ptr<document::CPage> page = foundation::TryNew<document::CPage>();
  std::unique_ptr<document::CLayer> layer = foundation::TryNew<document::CLayer>();
  if (!symbol || !page || !layer) return nullptr;
  if (!layer->Symbols().InsertSharedAfter(nullptr, const_cast<document::CSymbol*>(symbol.Get())))
    return nullptr;
  if (!page->AppendLayer(std::move(layer))) return nullptr;
  return page;
}

int16_t CMetafileTranslator::Export(const char* fileName, const document::CPage& page, int16_t,
                                    int16_t) {
  if (!fileName) return 0;
  geometry::BoundsL b;
  // Leaving here is fine without ending the progress, which starts only on the next line.
  if (!ExportBoundsWithSecondPage(page, b)) return 0;
  StartTranslationProgress(PROGRESS_STREAM, CountExportSymbols(page), status);
  const geometry::BoundsL frame = {
      int32_t(b.left * kToThousandths), int32_t(b.top * kToThousandths),
      int32_t(b.right * kToThousandths), int32_t(b.bottom * kToThousandths)};
  int16_t result = 0;
  {
    graphics::CMetafileContext ctx;
    if (ctx.InitForMetafileFile(fileName, 1000, frame)) {
      ctx.SetUnitsPerInch(25400, false);
      ctx.SwapHookField(&NotCancelled);
      (void)DrawPageForExport(page, ctx);
      // The drawing's own result is ignored; a cancel is asked for again here, and then the output
      // is not closed as a finished metafile.
      result = IsTranslationCancelled() ? 0 : ctx.CloseMetafileOutput();
    }
  }
  EndTranslationProgress(status);
  return result;
}

std::unique_ptr<document::CPage> CMetafileTranslator::Import(const char* fileName) {
  StartTranslationProgress(PROGRESS_FILE, 0, status);
  // Left at zeros unless the reader parses a placeable header; it is used only when there are
  // bits.
  PlaceableHeader header;
  HGLOBAL bits = ReadMetafileFile(fileName, header, &status);
  std::unique_ptr<document::CPage> page = bits ? MakeMetafilePage(bits, header) : nullptr;
  EndTranslationProgress(status);
  return page;
}

void AddMetafileTranslator(int16_t enableAlternates, CTranslationSettings& settings) {
  if (!enableAlternates) return;
  std::unique_ptr<CTranslatorEntry> entry = foundation::TryNew<CMetafileTranslator>(
      "Microsoft Windows Metafile (onx)", "WMF", TRANSLATOR_IMPORTS | TRANSLATOR_EXPORTS);
  // A translator that cannot be made or added is left out of the list without a message.
  if (!entry || !entry->IsValid()) return;
  (void)foundation::TryAllocate([&] { settings.entries.push_back(std::move(entry)); });
}

}  // namespace translate
