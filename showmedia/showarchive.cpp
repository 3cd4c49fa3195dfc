// The show archive's classes and their stored forms.
//
// Sections: object tables and seeks; slide entries and record lists; slide images; hyperlinks
// and embedded objects; show-level media and the show header.
#include "showmedia/showarchive.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "imaging/devicebitmap.h"
#include "imaging/packeddib.h"
#include "showmedia/showcontainer.h"
#include "stream/lzhcoder.h"

namespace showmedia {

namespace {

// Storing captures bitmaps at this display's depth, and loading makes bitmaps for it.
// OpenShowArchive sets it; closing, abandoning or failing puts it back to 0 without releasing the
// context.
HDC g_showArchiveDC = 0;
// CreateObject takes no arguments, so the document that embedded objects need reaches it through
// this pointer, which must be set before such records are read.
CShowClientDoc* g_loadDocument = nullptr;

// The largest slide image a show holds (a 1920 x 1080 screen at 32 bits).
constexpr uint32_t kMaxImageBytes = 8u << 20;
constexpr int16_t kSlideDictionaryBits = 11;
constexpr uint16_t kModuleArchive = 14;

void ReadRect(CArchive& archive, RECT& r) {
  r.left = int16_t(archive.ReadWord());
  r.top = int16_t(archive.ReadWord());
  r.right = int16_t(archive.ReadWord());
  r.bottom = int16_t(archive.ReadWord());
}

// Keeps the low 16 bits of each coordinate, and ReadRect widens them with their sign: -5 survives
// as 65531, but 40000 would come back as -25536.
void WriteRect(CArchive& archive, const RECT& r) {
  archive.WriteWord(uint16_t(r.left));
  archive.WriteWord(uint16_t(r.top));
  archive.WriteWord(uint16_t(r.right));
  archive.WriteWord(uint16_t(r.bottom));
}

}  // namespace

// Object tables and seeks.

void ResetArchiveMap(CArchive& archive) {
  archive.ResetMap();
}

// Buffered bytes belong to the old file position, so they are written out or given back before the
// file pointer moves. With offset 0 and origin 1 nothing moves and the result is the true current
// position.
int32_t SeekShowArchive(CArchive& archive, int32_t offset, int16_t origin) {
  if (archive.IsStoring())
    archive.Flush();
  else
    archive.DiscardReadAhead();
  const LONG at = _llseek(archive.GetFile(), offset, origin);
  archive.ResetMap();
  return at;
}

void SetShowArchiveDC(HDC dc) {
  g_showArchiveDC = dc;
}

HDC GetShowArchiveDC() {
  return g_showArchiveDC;
}

std::unique_ptr<CScriptInfo> ReadScriptInfo(CArchive& archive) {
  static const CRuntimeClass* const accepted[] = {RUNTIME_CLASS(CScriptInfo)};
  return archive.ReadObjectOf<CScriptInfo>(accepted);
}

std::unique_ptr<CScriptRecList> ReadScriptRecList(CArchive& archive) {
  static const CRuntimeClass* const accepted[] = {RUNTIME_CLASS(CScriptRecList)};
  return archive.ReadObjectOf<CScriptRecList>(accepted);
}

// Slide entries and record lists.

IMPLEMENT_SERIAL(CSlideInfo, CObject, 0)
IMPLEMENT_SERIAL(CScriptRecList, CObList, 0)

void CSlideInfo::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteString(name);
    archive.WriteWord(slideNumber);
    archive.WriteDWord(recordOffset);
  } else {
    name = archive.ReadString();
    slideNumber = archive.ReadWord();
    recordOffset = archive.ReadDWord();
  }
  archive.ResetMap();
}

// A record class that may stand in a slide's list must be named here, or loading refuses it.
std::span<const CRuntimeClass* const> CScriptRecList::ElementClasses(CArchive&) const {
  static const CRuntimeClass* const classes[] = {
      RUNTIME_CLASS(CSlideRec),     RUNTIME_CLASS(CDimTextRec),   RUNTIME_CLASS(CTransitionProps),
      RUNTIME_CLASS(CFGSoundProps), RUNTIME_CLASS(CBKSoundProps), RUNTIME_CLASS(CAnimationProps),
      RUNTIME_CLASS(CAVIProps),     RUNTIME_CLASS(CHyperlinkRec), COleRec::StaticClass(),
  };
  return classes;
}

// Slide images.

IMPLEMENT_SERIAL(CSlideRec, CObject, 0)
IMPLEMENT_SERIAL(CDimTextRec, CSlideRec, 0)

namespace {

// Depths 1, 4 and 8 give 2, 16 and 256 table entries; from 16 bits on no table is stored and the
// count is 0.
uint16_t StoredColourCount(uint16_t bitCount) {
  return bitCount < 16 ? uint16_t(1u << bitCount) : 0;
}

// Rows are padded to whole 32-bit units: 101 pixels at 8 bits are 808 bits, rounded up to 26 units
// or 104 bytes. The height must be positive, which Serialize checks before calling.
uint32_t StoredImageSize(const BITMAPINFOHEADER& h) {
  return ((uint32_t(h.biWidth) * h.biBitCount + 31) / 32) * 4 * h.biPlanes * uint32_t(h.biHeight);
}

// Context shared by both encoder callbacks: the input side moves through the pixels, the output
// side counts the bytes it writes, and that count later fills the size field in front of the
// packed data.
struct PackState {
  const uint8_t* at;
  uint32_t left;
  CArchive* archive;
  uint32_t count = 0;
};

// Both directions are bounded: packedLeft keeps the decoder from reading into the fields after the
// packed block, and outLeft keeps its output inside the image buffer.
struct UnpackState {
  CArchive* archive;
  uint32_t packedLeft;
  uint8_t* out;
  uint32_t outLeft;
};

void ShowImageError(uint16_t location) {
  ShowShowError(STR_SHOW_OUT_OF_MEMORY, location, kModuleArchive, 0, nullptr);
}

// The image a store writes: the record's own bytes, else its bitmap captured at the depth of
// the show archive's display.
bool ImageToStore(const CSlideRec& record, std::vector<uint8_t>& out) {
  // Bytes kept from an earlier load are preferred, so storing a loaded record again does not
  // depend on the current display.
  if (!record.image.empty()) {
    out = record.image;
    return true;
  }
  HGLOBAL block = imaging::CaptureDIB(record.bitmap, g_showArchiveDC ? g_showArchiveDC : 0);
  if (!block) {
    ShowImageError(1485);
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    ShowImageError(1476);
    return false;
  }
  // GlobalSize can report more than the picture needs, so Serialize asks for enough bytes, not for
  // an exact length.
  out.assign(p, p + GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return true;
}

}  // namespace

void CSlideRec::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    std::vector<uint8_t> dib;
    // A record without its image cannot be written in the stored form: the store fails.
    if (!ImageToStore(*this, dib)) throw CArchiveException(CArchiveException::generic);
    const imaging::PackedDibLayout layout = imaging::CheckPackedDib(dib.data(), dib.size());
    if (!layout.valid || layout.header.biCompression != 0 || layout.header.biHeight <= 0)
      throw CArchiveException(CArchiveException::generic);
    BITMAPINFOHEADER header = layout.header;
    // A longer header is cut to its first 40 bytes, because the reader accepts no other size and
    // expects the table right behind it.
    header.biSize = 40;
    header.biClrUsed = 0;  // the full table is stored
    const uint16_t colours = StoredColourCount(header.biBitCount);
    const uint32_t imageSize = StoredImageSize(header);
    if (layout.bitsOffset + imageSize > dib.size())
      throw CArchiveException(CArchiveException::generic);
    archive.WriteWord(colours);
    archive.WriteDWord(imageSize);
    uint8_t raw[40];
    std::memcpy(raw, &header, 40);
    archive.Write(raw, 40);
    if (colours) {
      // Starts zeroed because the source table can be shorter: an 8-bit image with 16 colours
      // copies 64 bytes and leaves the other 960 of the 1024 at zero.
      std::vector<uint8_t> table(size_t(colours) * 4, 0);
      std::memcpy(table.data(), dib.data() + layout.tableOffset,
                  std::min<size_t>(table.size(), layout.bitsOffset - layout.tableOffset));
      archive.Write(table.data(), UINT(table.size()));
    }

    // The packed size is known only after encoding, so a zero is written first and its position
    // kept for the patch below.
    const int32_t placeholder = SeekShowArchive(archive, 0, 1);
    archive.WriteDWord(0);
    PackState output{dib.data() + layout.bitsOffset, imageSize, &archive};
    const bool packed = stream::EncodeLZHBlock(
        [](uint8_t* buffer, uint32_t count, void* context) -> int32_t {
          auto* in = static_cast<PackState*>(context);
          const uint32_t n = std::min(count, in->left);
          std::memcpy(buffer, in->at, n);
          in->at += n;
          in->left -= n;
          return int32_t(n);
        },
        [](uint8_t byte, int16_t flag, void* context) -> int16_t {
          auto* out = static_cast<PackState*>(context);
          // A call with a nonzero flag is accepted without writing or counting a byte, so count
          // stays equal to the packed bytes in the archive.
          if (flag) return 1;
          out->archive->WriteByte(byte);
          ++out->count;
          return out->archive->Failed() ? 0 : 1;
        },
        kSlideDictionaryBits, &output);
    if (!packed) throw CArchiveException(CArchiveException::generic);
    // Goes back to fill in the size, then returns to the end of the file for the words that
    // follow. This needs the record to be the last thing in the file, so records must be appended.
    SeekShowArchive(archive, placeholder, 0);
    archive.WriteDWord(output.count);
    SeekShowArchive(archive, 0, 2);
    const int16_t words[] = {x, y, width, height, verticalOffset, wholeSlide, hasDimmedPicture};
    for (int16_t w : words) archive.WriteWord(uint16_t(w));
    return;
  }

  const uint16_t colours = archive.ReadWord();
  const uint32_t imageSize = archive.ReadDWord();
  uint8_t raw[40];
  archive.ReadExact(raw, 40);
  BITMAPINFOHEADER header;
  std::memcpy(&header, raw, 40);
  // The header decides the sizes: a stored count or size that disagrees is a damaged record.
  const uint16_t bits = header.biBitCount;
  if (header.biSize != 40 || header.biPlanes != 1 || header.biCompression != 0 ||
      !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) ||
      header.biWidth <= 0 || header.biWidth > 32767 || header.biHeight <= 0 ||
      header.biHeight > 32767 || colours != StoredColourCount(bits))
    throw CArchiveException(CArchiveException::generic);
  // 100 x 50 pixels at 24 bits give rows of 300 bytes and 15000 in all; the stored size must equal
  // that and stay within kMaxImageBytes before a buffer is allocated.
  const uint64_t expected =
      ((uint64_t(header.biWidth) * bits + 31) / 32) * 4 * uint64_t(header.biHeight);
  if (expected != imageSize || imageSize > kMaxImageBytes)
    throw CArchiveException(CArchiveException::generic);
  std::vector<uint8_t> dib;
  // Header, table and pixels share one buffer as a packed DIB: at 8 bits the pixels start at 40 +
  // 1024 = 1064.
  if (!foundation::TryResize(dib, 40 + size_t(colours) * 4 + imageSize)) {
    ShowImageError(1612);
    throw CArchiveException(CArchiveException::generic);
  }
  std::memcpy(dib.data(), raw, 40);
  if (colours) archive.ReadExact(dib.data() + 40, UINT(colours) * 4);
  const uint32_t packedSize = archive.ReadDWord();
  if (packedSize > archive.BytesLeft()) throw CArchiveException(CArchiveException::endOfFile);
  UnpackState state{&archive, packedSize, dib.data() + 40 + size_t(colours) * 4, imageSize};
  uint16_t error = 0;
  const bool unpacked = stream::DecodeLZHBlock(
      [](uint8_t* buffer, uint16_t count, void* context) -> uint16_t {
        auto* s = static_cast<UnpackState*>(context);
        const uint32_t n = std::min<uint32_t>(count, s->packedLeft);
        const UINT got = s->archive->Read(buffer, n);
        s->packedLeft -= got;
        return uint16_t(got);
      },
      [](const uint8_t* buffer, uint16_t count, void* context) -> int16_t {
        auto* s = static_cast<UnpackState*>(context);
        const uint32_t n = std::min<uint32_t>(count, s->outLeft);
        std::memcpy(s->out, buffer, n);
        s->out += n;
        s->outLeft -= n;
        return 1;
      },
      imageSize, &error, &state);
  if (!unpacked) throw CArchiveException(CArchiveException::generic);
  // What the decoder left of the packed bytes is skipped.
  for (uint8_t skip[256]; state.packedLeft;) {
    const uint32_t n = std::min<uint32_t>(state.packedLeft, sizeof skip);
    archive.ReadExact(skip, n);
    state.packedLeft -= n;
  }
  int16_t words[7];
  for (int16_t& w : words) w = int16_t(archive.ReadWord());
  x = words[0];
  y = words[1];
  width = words[2];
  height = words[3];
  verticalOffset = words[4];
  wholeSlide = words[5];
  hasDimmedPicture = words[6];
  // Taken over only now that the last word has been read; an exception earlier leaves the record
  // as it was.
  image = std::move(dib);
  if (bitmap) DeleteObject(bitmap);
  bitmap = 0;
  if (g_showArchiveDC) {
    // A display of fewer colours than the image gets it through the ordered dither, whose
    // origin is the image's place on the slide, so that a build step meets its page's picture.
    bitmap = imaging::DitherDibForDevice(image.data(), image.size(), g_showArchiveDC,
                                         imaging::DitherOrigin{x, verticalOffset});
    if (!bitmap) {
      const auto* info = reinterpret_cast<const BITMAPINFO*>(image.data());
      bitmap = CreateDIBitmap(g_showArchiveDC, &info->bmiHeader, CBM_INIT,
                              image.data() + 40 + size_t(colours) * 4, info, DIB_RGB_COLORS);
    }
    // A bitmap that cannot be made is reported but does not fail the load: the image bytes are
    // kept and reading goes on.
    if (!bitmap) ShowImageError(1597);
  }
}

// Hyperlinks and embedded objects.

IMPLEMENT_SERIAL(CHyperlinkRec, CObject, 0)

void CHyperlinkRec::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    WriteRect(archive, rect);
    archive.WriteWord(uint16_t(kind));
    archive.WriteWord(uint16_t(number));
    archive.WriteString(target);
    // The package follows without a class name, so its presence depends on kind alone; the reader
    // builds a plain CMCIProps after the same test.
    if (kind == kindMedia) {
      // A media link without its package stores the package defaults in its place.
      CMCIProps defaults;
      (media ? *media : defaults).Serialize(archive);
    }
    archive.ResetMap();
    return;
  }
  media.reset();
  ReadRect(archive, rect);
  kind = int16_t(archive.ReadWord());
  number = int16_t(archive.ReadWord());
  target = archive.ReadString();
  if (kind == kindMedia) {
    auto package = std::make_unique<CMCIProps>();
    package->Serialize(archive);
    media = std::move(package);
  }
  archive.ResetMap();
}

// Written out by hand because the serial macros create objects with a default constructor, and
// COleRec needs its document.
const CRuntimeClass COleRec::classCOleRec = {"COleRec", 0, &COleRec::CreateObject,
                                             &CObject::classCObject};

CObject* COleRec::CreateObject() {
  if (!g_loadDocument) throw CArchiveException(CArchiveException::badClass);
  return new COleRec(g_loadDocument);
}

void COleRec::SetLoadDocument(CShowClientDoc* document) {
  g_loadDocument = document;
}

void COleRec::Serialize(CArchive& archive) {
  try {
    CShowOleItem::Serialize(archive);
  } catch (const COleException&) {
    throw CArchiveException(CArchiveException::generic);
  }
  if (archive.IsStoring()) {
    WriteRect(archive, secondRect);
    WriteRect(archive, showRect);
    archive.ResetMap();
    return;
  }
  ReadRect(archive, secondRect);
  ReadRect(archive, showRect);
  SetRectangle(showRect);
}

// Show-level media and the show header.

IMPLEMENT_SERIAL(CEffectArray, CObArray, 0)
IMPLEMENT_SERIAL(CScriptInfo, CObject, 0)

CEffectArray::CEffectArray(document::PropertyList* list) : m_list(list) {
  // Array index and slot number must agree, because the slot number decides which ids a package
  // reads: slot 2 uses 707, 708 and 709.
  for (int slot = 0; slot < kShowMediaSlots; ++slot)
    Add(std::make_unique<CShowMediaProps>(slot, list));
}

bool CEffectArray::HasMedia() const {
  for (int i = 0; i < GetSize(); ++i)
    if (const CMCIProps* slot = Slot(i); slot && slot->GetDeviceType() != 0) return true;
  return false;
}

CMCIProps* CEffectArray::Slot(int index) const {
  CObject* item = GetAt(index);
  return item && item->IsKindOf(RUNTIME_CLASS(CMCIProps)) ? static_cast<CMCIProps*>(item) : nullptr;
}

// One class is enough because CShowMediaProps reports CMCIProps as its class. Slots read back are
// therefore plain CMCIProps packages.
std::span<const CRuntimeClass* const> CEffectArray::ElementClasses(CArchive&) const {
  static const CRuntimeClass* const classes[] = {RUNTIME_CLASS(CMCIProps)};
  return classes;
}

int32_t CScriptInfo::StoredColours(uint32_t displayColours) {
  return displayColours > 256 ? -1 : int32_t(displayColours);
}

CSlideInfo* CScriptInfo::Slide(int index) const {
  CObject* item = slides ? slides->GetAt(index) : nullptr;
  return item && item->IsKindOf(RUNTIME_CLASS(CSlideInfo)) ? static_cast<CSlideInfo*>(item)
                                                           : nullptr;
}

void CScriptInfo::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    const bool hasMedia = showMedia && showMedia->HasMedia();
    archive.WriteWord(hasMedia ? 1 : 0);
    archive.WriteWord(uint16_t(reserved));
    archive.WriteWord(width);
    archive.WriteDWord(uint32_t(colours));
    archive.WriteWord(height);
    if (hasMedia) {
      archive.WriteObject(showMedia.get());
      archive.ResetMap();
    }
    archive.WriteObject(prefs.get());
    archive.WriteObject(slides.get());
    archive.ResetMap();
    return;
  }
  static const CRuntimeClass* const mediaClasses[] = {RUNTIME_CLASS(CEffectArray)};
  static const CRuntimeClass* const prefsClasses[] = {RUNTIME_CLASS(CVelaroPrefs)};
  static const CRuntimeClass* const listClasses[] = {RUNTIME_CLASS(CObArray)};
  static const CRuntimeClass* const slideClasses[] = {RUNTIME_CLASS(CSlideInfo)};
  const uint16_t hasMedia = archive.ReadWord();
  reserved = int16_t(archive.ReadWord());
  width = archive.ReadWord();
  colours = int32_t(archive.ReadDWord());
  height = archive.ReadWord();
  std::unique_ptr<CEffectArray> media;
  if (hasMedia) {
    media = archive.ReadObjectOf<CEffectArray>(mediaClasses);
    archive.ResetMap();
  }
  auto readPrefs = archive.ReadObjectOf<CVelaroPrefs>(prefsClasses);
  // The slide list is a plain CObArray, so what it may hold is set on the archive for the length
  // of this read and put back on both ways out; otherwise the restriction to CSlideInfo would
  // outlast the list.
  const auto before = archive.ElementClasses();
  archive.SetElementClasses(slideClasses);
  std::unique_ptr<CObArray> list;
  try {
    list = archive.ReadObjectOf<CObArray>(listClasses);
  } catch (...) {
    archive.SetElementClasses(before);
    throw;
  }
  archive.SetElementClasses(before);
  archive.ResetMap();
  // The three owned objects are replaced together after the last read, so an exception keeps the
  // old ones, although the plain fields have already changed by then.
  showMedia = std::move(media);
  prefs = std::move(readPrefs);
  slides = std::move(list);
}

}  // namespace showmedia
