// Metafiles: the recording DC and its sink, memory and disk metafiles, their
// bits, and playback. The bytes are the standard Win16 metafile: an 18-byte
// header, then records of a 32-bit size in words, a 16-bit function number and
// the parameters stored last first, ending with a record of function 0.
//
// Objects get a slot the first time the metafile sees them (the lowest free
// one), selections name the slot, and DeleteObject frees it. Playback checks
// every record against its own size before it reads a parameter: a record with
// a wrong parameter count, an object index out of the table or a DIB larger
// than the record is refused alone, and the records after it still play.
#include "win/metafile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/internal.h"
#include "win/font.h"
#include "win/kernel.h"

namespace platform::gdi {

namespace {

// Turns GDI calls on a recording DC into metafile bytes and plays such bytes back through the
// public GDI calls. CreateMetaFile puts a Recorder on a DC, it collects records through the
// MetaSink interface, and CloseMetaFile joins them to a header in a MetaFile object. Bits from a
// file or a global block go through CheckBits before they become an object, and later code relies
// on that. PlayMetaFile and EnumMetaFile walk a copy of the bits with a handle table sized from
// the header. Both restore the DC's own objects before they delete what the table still holds.
constexpr uint32_t kHeaderWords = 9;
// A record of more words than this is refused while recording; the size of a
// metafile stays within what its 32-bit word count can hold.
constexpr uint32_t kMaxRecordWords = 0x3FFFFFFF;

// Writes the low byte first whatever the host's byte order, so the vector is the file image
// itself: 0x0300 becomes 00 03. Records are built from whole words only, which keeps their byte
// length even.
void PutWord(std::vector<uint8_t>& b, uint16_t w) {
  b.push_back(uint8_t(w));
  b.push_back(uint8_t(w >> 8));
}
void PutDword(std::vector<uint8_t>& b, uint32_t d) {
  PutWord(b, uint16_t(d));
  PutWord(b, uint16_t(d >> 16));
}
// Reads byte by byte, so p may have any alignment. The caller must know that two bytes are there;
// bounds are checked in CheckBits, Walk and Rec.
uint16_t Word(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Dword(const uint8_t* p) {
  return Word(p) | (uint32_t(Word(p + 2)) << 16);
}

// Bytes as words, padded with a zero byte to a word.
void PutBytes(std::vector<uint16_t>& w, const void* data, size_t n) {
  // Words are packed low byte first, so PutWord later restores the original byte order. Three
  // bytes 41 42 43 give the words 0x4241 and 0x0043; the true length is lost here, and a caller
  // that needs it must store it separately.
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; i += 2) w.push_back(uint16_t(p[i] | (i + 1 < n ? p[i + 1] << 8 : 0)));
}

// The parts of a packed DIB: header bytes, colour table bytes and image bytes.
struct DibSize {
  uint32_t header = 0, table = 0, image = 0;
  // The sum cannot overflow once SizeDib has succeeded: the header is at most 1024 bytes, the
  // table at most 256 * 4 and the image at most 2^28.
  uint32_t Total() const { return header + table + image; }
};

// Sizes a packed DIB from its header; lines < 0 takes every scan line. False
// when the header is not one GDI draws.
bool SizeDib(const BITMAPINFOHEADER& h, UINT usage, int32_t lines, DibSize& out) {
  // A height of zero or less is refused, so top-down DIBs are not accepted. The limits on width
  // and height also keep the 64-bit size arithmetic below far from overflow.
  if (h.biSize < 40 || h.biSize > 1024 || h.biWidth <= 0 || h.biWidth > 32767 || h.biHeight <= 0 ||
      h.biHeight > 32767 || h.biPlanes != 1 || usage > DIB_PAL_COLORS)
    return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  uint32_t colors = 0;
  if (bpp <= 8) {
    // A count of zero in the header means the full table, for example 256 entries at 8 bits. A
    // count above what the pixels can index is refused; above 8 bits per pixel no table is counted
    // at all.
    colors = h.biClrUsed ? h.biClrUsed : (1u << bpp);
    if (colors > (1u << bpp)) return false;
  }
  out.header = h.biSize;
  // With DIB_PAL_COLORS an entry is a 16-bit palette index, otherwise a four-byte RGBQUAD, so the
  // same 16-colour DIB has a table of 32 or 64 bytes. The image starts right after it, and a wrong
  // usage would shift every pixel.
  out.table = colors * (usage == DIB_PAL_COLORS ? 2 : 4);
  // Scan lines are padded to 32 bits. Ten pixels of 24 bits are 240 bits: (240 + 31) / 32 is 8
  // dwords, so the line takes 32 bytes although its pixels fill 30.
  uint64_t stride = (uint64_t(h.biWidth) * uint64_t(bpp) + 31) / 32 * 4;
  if (h.biCompression == BI_RGB) {
    uint64_t rows = lines < 0 ? uint64_t(h.biHeight) : uint64_t(lines);
    uint64_t image = stride * rows;
    if (image > (uint64_t(1) << 28)) return false;
    out.image = uint32_t(image);
  } else if ((h.biCompression == BI_RLE8 && bpp == 8) || (h.biCompression == BI_RLE4 && bpp == 4)) {
    // The length of run-length data does not follow from width and height, so the header has to
    // state it. The lines argument has no effect here.
    if (h.biSizeImage == 0 || h.biSizeImage > (1u << 28)) return false;
    out.image = h.biSizeImage;
  } else {
    return false;
  }
  return true;
}

// A packed 24-bit DIB of a block of RGB pixels (rows top-down in rgb).
std::vector<uint8_t> PackRgbDib(int32_t w, int32_t h, const std::vector<uint32_t>& rgb) {
  std::vector<uint8_t> d;
  // The header is written field by field: size, width, height, planes and bit count, then
  // compression, image size and four zero dwords for resolution and colour counts. It has to stay
  // at 40 bytes, since SizeDib finds the pixels from that number.
  PutDword(d, 40);
  PutDword(d, uint32_t(w));
  PutDword(d, uint32_t(h));
  PutWord(d, 1);
  PutWord(d, 24);
  uint32_t stride = uint32_t((w * 24 + 31) / 32 * 4);
  PutDword(d, BI_RGB);
  PutDword(d, stride * uint32_t(h));
  for (int i = 0; i < 4; ++i) PutDword(d, 0);
  // A positive height means the bottom row comes first, so the top-down input is read from its
  // last row upwards. Each pixel goes out low byte first: 0x112233 becomes 33 22 11. Zero bytes
  // then fill the row up to its stride.
  for (int32_t y = h - 1; y >= 0; --y) {
    size_t start = d.size();
    for (int32_t x = 0; x < w; ++x) {
      uint32_t c = rgb[size_t(y) * size_t(w) + size_t(x)];
      d.push_back(uint8_t(c));
      d.push_back(uint8_t(c >> 8));
      d.push_back(uint8_t(c >> 16));
    }
    while (d.size() - start < stride) d.push_back(0);
  }
  return d;
}

// ---- The metafile object ---------------------------------------------------

struct MetaFile : GdiObject {
  MetaFile() : GdiObject(KIND_METAFILE) {}
  std::vector<uint8_t> bits;  // header and records, as the file holds them
  bool disk = false;
};

MetaFile* GetMF(HMETAFILE h) {
  return Get<MetaFile>(h, KIND_METAFILE);
}

// Checks a metafile's header and walks its records up to the end record; the
// bits are cut to the size the header states. False when the header is not a
// metafile's or a record runs past the bits.
bool CheckBits(std::vector<uint8_t>& bits) {
  // The fixed header fields are read without further checks, so all 18 bytes must be present. This
  // also refuses an empty file or block.
  if (bits.size() < kHeaderWords * 2) return false;
  const uint8_t* p = bits.data();
  uint16_t type = Word(p), hsize = Word(p + 2), version = Word(p + 4);
  uint32_t words = Dword(p + 6);
  if ((type != 1 && type != 2) || hsize != kHeaderWords) return false;
  if (version != 0x0300 && version != 0x0100) return false;
  // The size field counts words and includes the header. A smaller value than the real length is
  // accepted and the surplus is cut off, which matters for global blocks because GlobalSize may
  // report more than was asked for.
  if (words < kHeaderWords || uint64_t(words) * 2 > bits.size()) return false;
  bits.resize(size_t(words) * 2);
  size_t at = kHeaderWords * 2;
  while (at + 6 <= bits.size()) {
    uint32_t rs = Dword(p + at);
    // A record has at least three words, two for its size and one for its function. Without that
    // minimum a size of 0 would keep the loop on the same spot for ever. The comparison is made
    // against the bytes left, in 64 bits, so a huge size cannot wrap.
    if (rs < 3 || uint64_t(rs) * 2 > bits.size() - at) return false;
    if (Word(p + at + 4) == 0) break;
    at += size_t(rs) * 2;
  }
  // Bits that run out with fewer than six bytes left pass as well, even if no end record was met;
  // Walk treats that case the same way.
  return true;
}

// The bits must come from Finish, from CheckBits or from an existing metafile: playback reads the
// object count at byte 10 without testing the length again.
HMETAFILE NewMetaFile(std::vector<uint8_t> bits, bool disk) {
  auto mf = std::make_unique<MetaFile>();
  mf->bits = std::move(bits);
  mf->disk = disk;
  return AddObject(std::move(mf));
}

bool WriteFile(const char* name, const std::vector<uint8_t>& bits) {
  HFILE f = _lcreat(name, 0);
  // Success needs the full byte count written and a clean close, because a write error may show up
  // only when the file is closed. On failure a partial file can stay behind.
  if (f == HFILE(-1)) return false;
  LONG n = _hwrite(f, bits.data(), LONG(bits.size()));
  bool ok = n == LONG(bits.size());
  if (_lclose(f) != 0) ok = false;
  return ok;
}

bool ReadFile(const char* name, std::vector<uint8_t>& out) {
  HFILE f = _lopen(name, 0);
  if (f == HFILE(-1)) return false;
  // The length comes from seeking to the end; the second seek must return to the start, or the
  // read would begin at the end of the file. Files over 2^30 bytes are refused before memory is
  // taken. The contents of out count only when the result is true.
  LONG size = _llseek(f, 0, 2);
  bool ok = size >= 0 && size <= (LONG(1) << 30) && _llseek(f, 0, 0) == 0;
  if (ok) {
    out.resize(size_t(size));
    ok = _hread(f, out.data(), size) == size;
  }
  _lclose(f);
  return ok;
}

// ---- Recording ---------------------------------------------------------------

class Recorder : public MetaSink {
 public:
  explicit Recorder(std::string file) : m_file(std::move(file)) {}

  bool Record(uint16_t function, const std::vector<uint16_t>& words) override {
    // The three added words are the record's own size and function fields. The words must already
    // be in stored order, last parameter first: a line to x 10, y 20 arrives as {20, 10} and is
    // written with size 5.
    if (words.size() + 3 > kMaxRecordWords) return false;
    uint32_t size = uint32_t(words.size() + 3);
    // The running total is kept below the limit together with the header. At 0x3FFFFFFF words the
    // whole metafile is just under 2^31 bytes, so its length also fits the LONG that WriteFile
    // passes on.
    if (uint64_t(m_records.size()) / 2 + size + kHeaderWords > kMaxRecordWords) return false;
    PutDword(m_records, size);
    PutWord(m_records, function);
    for (uint16_t w : words) PutWord(m_records, w);
    m_maxRecord = std::max(m_maxRecord, size);
    return true;
  }

  bool RecordDib(uint16_t function, const std::vector<uint16_t>& words, const uint8_t* dib,
                 uint32_t bytes) override {
    // The DIB follows the fixed parameters directly, as one record. Playback finds it by the
    // number of fixed words for that function, so words must have exactly the layout that Play
    // expects there.
    std::vector<uint16_t> w = words;
    PutBytes(w, dib, bytes);
    return Record(function, w);
  }

  bool SelectObject(HGDIOBJ h) override {
    GdiObject* o = Objects().Get(h);
    if (!o) return false;
    // Slot may write a creation record first. It has to run before the selection is recorded, so
    // that during playback the object exists when it is selected.
    int slot = Slot(h);
    if (slot < 0) return false;
    if (o->kind == KIND_PALETTE) return Record(META_SELECTPALETTE, {uint16_t(slot)});
    if (o->kind == KIND_REGION) return Record(META_SELECTCLIPREGION, {uint16_t(slot)});
    return Record(META_SELECTOBJECT, {uint16_t(slot)});
  }

  bool DeleteObject(HGDIOBJ h) override {
    auto it = std::find(m_slots.begin(), m_slots.end(), h);
    // An object the metafile never saw has nothing to undo, so this counts as success and writes
    // nothing. The entry is cleared, not erased, because erasing would renumber the slots behind
    // it that earlier records already name.
    if (it == m_slots.end()) return true;
    *it = 0;
    return Record(META_DELETEOBJECT, {uint16_t(it - m_slots.begin())});
  }

  // The object's slot, emitting its creation record the first time; -1 when
  // the object cannot be recorded.
  int Slot(HGDIOBJ h) {
    auto it = std::find(m_slots.begin(), m_slots.end(), h);
    // A handle already in the table is reused without a new record. This is why DeleteObject has
    // to clear the entry: a later object that gets the same handle value would otherwise be taken
    // for the old one.
    if (it != m_slots.end()) return int(it - m_slots.begin());
    uint16_t fn = 0;
    std::vector<uint16_t> w;
    if (!CreationRecord(h, fn, w)) return -1;
    if (!Record(fn, w)) return -1;
    // The lowest free entry is taken, and the table grows only when there is none. Table::Put
    // makes the same choice during playback, and that is all that ties slot numbers to objects,
    // since a creation record does not store its slot. With slots 0, 1, 2 and 1 freed, the next
    // object gets 1 on both sides.
    auto free = std::find(m_slots.begin(), m_slots.end(), HGDIOBJ(0));
    if (free == m_slots.end()) {
      if (m_slots.size() >= 0xFFFF) return -1;
      m_slots.push_back(h);
      return int(m_slots.size() - 1);
    }
    *free = h;
    return int(free - m_slots.begin());
  }

  std::vector<uint8_t> Finish() {
    // The end record goes into the record stream first, so the size field below counts it. Call
    // this once: a second call would append another end record.
    Record(0, {});
    std::vector<uint8_t> b;
    PutWord(b, 1);
    PutWord(b, kHeaderWords);
    PutWord(b, 0x0300);
    PutDword(b, uint32_t(kHeaderWords + m_records.size() / 2));
    // The table never shrinks, so its length is the largest number of slots in use at any one
    // time, which is what playback needs for its handle table. Creating and deleting ten pens in
    // turn still gives 1.
    PutWord(b, uint16_t(m_slots.size()));
    PutDword(b, m_maxRecord);
    PutWord(b, 0);
    b.insert(b.end(), m_records.begin(), m_records.end());
    return b;
  }

  const std::string& File() const { return m_file; }

 private:
  // Fills in the function and words for an object without writing anything; Slot does the writing.
  // Kinds without a case, and handles that name no object, give false, and the selection that
  // asked for them is then refused.
  static bool CreationRecord(HGDIOBJ h, uint16_t& fn, std::vector<uint16_t>& w) {
    GdiObject* o = Objects().Get(h);
    switch (o ? o->kind : 0) {
      case KIND_PEN: {
        const LOGPEN& lp = static_cast<Pen*>(o)->log;
        fn = META_CREATEPENINDIRECT;
        // Structure records keep their fields in declaration order, unlike call parameters. The
        // colour is split low word first, so that Rec::D(3) puts it together again.
        w = {lp.lopnStyle, uint16_t(lp.lopnWidth.x), uint16_t(lp.lopnWidth.y),
             uint16_t(lp.lopnColor), uint16_t(lp.lopnColor >> 16)};
        return true;
      }
      case KIND_BRUSH:
        return BrushRecord(*static_cast<Brush*>(o), fn, w);
      case KIND_FONT: {
        uint8_t lf[sizeof(LOGFONT)] = {};
        // The font is read through GetObject into a byte buffer and copied out, and anything short
        // of a complete LOGFONT makes the font unrecordable.
        if (GetObject(h, int(sizeof(LOGFONT)), lf) != int(sizeof(LOGFONT))) return false;
        LOGFONT f;
        std::memcpy(&f, lf, sizeof f);
        fn = META_CREATEFONTINDIRECT;
        w = {uint16_t(f.lfHeight), uint16_t(f.lfWidth), uint16_t(f.lfEscapement),
             uint16_t(f.lfOrientation), uint16_t(f.lfWeight)};
        // These eight members are single bytes, so they are gathered with the face name and packed
        // two to a word. The order must follow LOGFONT, since playback copies the words straight
        // over that structure. The last name byte is forced to zero to end the string.
        uint8_t rest[8 + LF_FACESIZE] = {f.lfItalic,  f.lfUnderline,     f.lfStrikeOut,
                                         f.lfCharSet, f.lfOutPrecision,  f.lfClipPrecision,
                                         f.lfQuality, f.lfPitchAndFamily};
        std::memcpy(rest + 8, f.lfFaceName, LF_FACESIZE);
        rest[8 + LF_FACESIZE - 1] = 0;
        PutBytes(w, rest, sizeof rest);
        return true;
      }
      case KIND_PALETTE: {
        const Palette& p = *static_cast<Palette*>(o);
        fn = META_CREATEPALETTE;
        // The version and the count come first, then two words per entry with red and green in
        // one, blue and flags in the other. Play unpacks the same layout, and takes from 1 to 1024
        // entries.
        w = {0x0300, uint16_t(p.entries.size())};
        for (const PALETTEENTRY& e : p.entries) {
          w.push_back(uint16_t(e.peRed | (e.peGreen << 8)));
          w.push_back(uint16_t(e.peBlue | (e.peFlags << 8)));
        }
        return true;
      }
      case KIND_REGION:
        return RegionRecord(static_cast<Region*>(o)->data, fn, w);
      default:
        return false;
    }
  }

  // Solid, null and hatched brushes fit in four words. Pattern brushes carry their cell as a DIB,
  // because a handle would mean nothing to whoever plays the metafile later.
  static bool BrushRecord(const Brush& b, uint16_t& fn, std::vector<uint16_t>& w) {
    const LOGBRUSH& lb = b.log;
    if (lb.lbStyle == BS_SOLID || lb.lbStyle == BS_NULL || lb.lbStyle == BS_HATCHED) {
      fn = META_CREATEBRUSHINDIRECT;
      w = {lb.lbStyle, uint16_t(lb.lbColor), uint16_t(lb.lbColor >> 16), uint16_t(lb.lbHatch)};
      return true;
    }
    // Pattern brushes of both kinds are stored as DIB pattern brushes of their
    // 8 x 8 cell: colours as a 24-bit DIB, palette indices as an 8-bit one.
    std::vector<uint8_t> dib;
    uint16_t usage = DIB_RGB_COLORS;
    if (lb.lbStyle == BS_DIBPATTERN && b.dibPalIndices && b.dibColors.size() == 64) {
      usage = DIB_PAL_COLORS;
      PutDword(dib, 40);
      PutDword(dib, 8);
      PutDword(dib, 8);
      PutWord(dib, 1);
      PutWord(dib, 8);
      PutDword(dib, BI_RGB);
      PutDword(dib, 64);
      PutDword(dib, 0);
      PutDword(dib, 0);
      PutDword(dib, 256);
      PutDword(dib, 0);
      // The table maps each index to itself, so a pixel value is still the logical palette index
      // when the DIB is read. The whole DIB is 40 + 512 + 64 bytes.
      for (int i = 0; i < 256; ++i) PutWord(dib, uint16_t(i));
      for (int y = 7; y >= 0; --y)
        for (int x = 0; x < 8; ++x) dib.push_back(uint8_t(b.dibColors[size_t(y * 8 + x)]));
    } else {
      std::vector<uint32_t> rgb(64, 0);
      if (lb.lbStyle == BS_DIBPATTERN && b.dibColors.size() == 64) {
        rgb = b.dibColors;
      } else if (lb.lbStyle == BS_PATTERN && b.pattern && b.pattern->Bpp() == 1) {
        // A monochrome pattern stays one: it is drawn in the DC's colours, so
        // it is stored as a 1-bit bitmap pattern (0 black, 1 white).
        PutDword(dib, 40);
        PutDword(dib, 8);
        PutDword(dib, 8);
        PutWord(dib, 1);
        PutWord(dib, 1);
        PutDword(dib, BI_RGB);
        PutDword(dib, 32);
        for (int i = 0; i < 4; ++i) PutDword(dib, 0);
        PutDword(dib, 0);
        PutDword(dib, 0xFFFFFF);
        // Rows go bottom first and the leftmost pixel is the highest bit. A row of eight pixels
        // needs one byte but takes four, and writing it as a dword adds the padding: pixels 0 and
        // 7 set give 81 00 00 00. Eight such rows make the 32 image bytes stated in the header.
        for (int y = 7; y >= 0; --y) {
          uint8_t bits = 0;
          for (int x = 0; x < 8; ++x)
            if (b.pattern->Rgb(x, y) != 0) bits |= uint8_t(0x80 >> x);
          PutDword(dib, bits);
        }
        fn = META_DIBCREATEPATTERNBRUSH;
        w = {BS_PATTERN, DIB_RGB_COLORS};
        PutBytes(w, dib.data(), dib.size());
        return true;
      } else if (lb.lbStyle == BS_PATTERN && b.pattern) {
        // A colour pattern is read as RGB from its top left 8 x 8 pixels, so it no longer depends
        // on the format of the bitmap it came from.
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) rgb[size_t(y * 8 + x)] = b.pattern->Rgb(x, y);
      } else {
        return false;
      }
      dib = PackRgbDib(8, 8, rgb);
    }
    fn = META_DIBCREATEPATTERNBRUSH;
    w = {BS_DIBPATTERN, usage};
    PutBytes(w, dib.data(), dib.size());
    return true;
  }

  // The region object: a header, the bounds and one scan per band.
  static bool RegionRecord(const RegionData& r, uint16_t& fn, std::vector<uint16_t>& w) {
    // Region coordinates are 32-bit here but 16-bit in the record. Clamping keeps an edge at the
    // border of the range, 40000 becoming 32767, where plain truncation would turn it into a
    // negative number.
    auto clamp = [](int32_t v) { return uint16_t(int16_t(std::clamp<int32_t>(v, -32768, 32767))); };
    RECT box = r.Box();
    std::vector<uint16_t> scans;
    uint16_t maxScan = 0;
    for (const Band& b : r.bands) {
      // A band's x values are left and right edges in pairs, so n / 2 is its number of rectangles.
      // The count is written both before and after the edges, and playback requires the two to
      // agree. One rectangle from 10 to 50 makes the scan 2, top, bottom, 10, 50, 2.
      uint16_t n = uint16_t(b.xs.size());
      maxScan = std::max<uint16_t>(maxScan, uint16_t(n / 2));
      scans.push_back(n);
      scans.push_back(clamp(b.top));
      scans.push_back(clamp(b.bottom));
      for (int32_t x : b.xs) scans.push_back(clamp(x));
      scans.push_back(n);
    }
    // The byte count has to fit a 16-bit field: 22 + 0x7FF0 * 2 is 65526, just within range. A
    // more complex region cannot be recorded.
    if (scans.size() > 0x7FF0) return false;
    fn = META_CREATEREGION;
    uint16_t bytes = uint16_t(22 + scans.size() * 2);
    // Eleven words come before the scans. Playback takes the band count from the sixth and starts
    // reading scans at word 11; it builds the region from the scans alone and does not read the
    // bounds.
    w = {0,
         6,
         0,
         0,
         bytes,
         uint16_t(r.bands.size()),
         maxScan,
         uint16_t(box.left),
         uint16_t(box.top),
         uint16_t(box.right),
         uint16_t(box.bottom)};
    w.insert(w.end(), scans.begin(), scans.end());
    return true;
  }

  using MetaSink::Record;
  // Forwards braced lists to the vector overload, so the size limits and the largest-record count
  // are kept in one place.
  bool Record(uint16_t fn, std::initializer_list<uint16_t> w) {
    return Record(fn, std::vector<uint16_t>(w));
  }

  std::string m_file;
  // Records only, without the header, which Finish can write only when the totals are known.
  std::vector<uint8_t> m_records;
  // The index is the slot number and 0 marks a free slot.
  std::vector<HGDIOBJ> m_slots;
  // In words, with the size and function fields included. It starts at 3, the size of the end
  // record, the smallest there is.
  uint32_t m_maxRecord = 3;
};

Recorder* RecorderOf(DC& dc) {
  // The cast is unchecked: the DC's sink must be the Recorder that CreateMetaFile installs. The DC
  // owns it, so the pointer is dead once the DC is deleted.
  return static_cast<Recorder*>(dc.meta.get());
}

struct MetafileDriver : Driver {
  DriverKind Kind() const override { return DRIVER_METAFILE; }
  // A metafile has no device to report on but its technology.
  int DeviceCaps(const DC&, int index) const override {
    return index == TECHNOLOGY ? DT_METAFILE : 0;
  }
  bool SupportsEscape(const DC&, int escape) const override {
    return escape == QUERYESCSUPPORT || escape == MFCOMMENT;
  }
  // Every escape goes into the metafile, for the device that plays it.
  int DoEscape(DC& dc, int escape, int inBytes, const void* in, void*) override {
    if (inBytes < 0 || (inBytes > 0 && !in)) return -1;
    // The length is stored in bytes, ahead of the data, because the data is padded to a word.
    // Three bytes take two words, and playback uses the stored 3 to drop the pad byte.
    std::vector<uint16_t> w{uint16_t(escape), uint16_t(inBytes)};
    PutBytes(w, in, size_t(inBytes));
    return dc.meta->Record(META_ESCAPE, w) ? 1 : -1;
  }
};

// ---- Playback ----------------------------------------------------------------

// One record as playback sees it: its parameter words, bounded by its size.
struct Rec {
  const uint8_t* p;  // the first parameter
  uint32_t n;        // parameter words
  uint16_t fn;
  // A word beyond the record reads as 0, so a wrong index cannot leave the record. The cases still
  // check the length themselves, because a made-up 0 would otherwise be drawn as a real
  // coordinate.
  uint16_t W(uint32_t i) const { return i < n ? Word(p + i * 2) : 0; }
  int16_t S(uint32_t i) const { return int16_t(W(i)); }
  // Long values are stored low word first: the words 0x0021 and 0x00F0 give 0x00F00021.
  uint32_t D(uint32_t i) const { return W(i) | (uint32_t(W(i + 1)) << 16); }
};

struct Table {
  HANDLETABLE* t;
  // May be 0, and then t may be null: the lookups compare with count before they touch the table.
  UINT count;
  HGDIOBJ Get(uint32_t slot) const { return slot < count ? t->objectHandle[slot] : HGDIOBJ(0); }
  // Takes ownership of h: it is either stored in the lowest free slot, as the recorder numbered
  // it, or deleted. A null handle, from a creation that failed, is reported as a refused record.
  bool Put(HGDIOBJ h) {
    if (!h) return false;
    for (UINT i = 0; i < count; ++i)
      if (!t->objectHandle[i]) {
        t->objectHandle[i] = h;
        return true;
      }
    DeleteObject(h);  // no free slot: the object could never be selected
    return false;
  }
};

// Reads a packed DIB of at most bytes into an aligned copy, checked against
// its own header.
bool ReadDib(const uint8_t* p, uint32_t bytes, UINT usage, int32_t lines,
             std::vector<uint32_t>& store, DibSize& size) {
  if (bytes < 40) return false;
  BITMAPINFOHEADER h;
  // The header is copied out before its fields are read, since record data is aligned to words at
  // best. The check for 40 bytes above keeps this copy inside the record.
  std::memcpy(&h, p, sizeof h);
  if (!SizeDib(h, usage, lines, size) || size.Total() > bytes) return false;
  // Whole dwords are allocated, so 50 bytes take 13. Callers then view the start of store as a
  // BITMAPINFO and find the pixels at size.header + size.table.
  store.assign((size.Total() + 3) / 4, 0);
  std::memcpy(store.data(), p, size.Total());
  return true;
}

// Points in a list are stored x first, unlike the parameters of a call, where y comes before x.
POINT Pt(const Rec& r, uint32_t i) {
  return POINT{r.S(i), r.S(i + 1)};
}

// Plays one record; false when the record is refused.
bool Play(HDC dc, Table& tab, const Rec& r) {
  // The word count is a minimum; extra words at the end are ignored where a case does not look at
  // r.n itself.
  auto need = [&](uint32_t words) { return r.n >= words; };
  switch (r.fn) {
    case META_SAVEDC:
      return SaveDC(dc) != 0;
    case META_RESTOREDC:
      return need(1) && RestoreDC(dc, r.S(0));
    case META_SETBKMODE:
      return need(1) && SetBkMode(dc, r.S(0));
    case META_SETMAPMODE:
      return need(1) && SetMapMode(dc, r.S(0));
    case META_SETROP2:
      return need(1) && SetROP2(dc, r.S(0));
    case META_SETPOLYFILLMODE:
      return need(1) && SetPolyFillMode(dc, r.S(0));
    case META_SETSTRETCHBLTMODE:
      return need(1) && SetStretchBltMode(dc, r.S(0));
    case META_SETBKCOLOR:
      // The result is the previous colour, and black is 0. Testing for zero would report a refusal
      // after every change from black, so CLR_INVALID is compared instead.
      return need(2) && SetBkColor(dc, r.D(0)) != CLR_INVALID;
    case META_SETTEXTCOLOR:
      return need(2) && SetTextColor(dc, r.D(0)) != CLR_INVALID;
    case META_SETWINDOWORG:
      // The last parameter is stored first, so the indexes run backwards: word 0 is y and word 1
      // is x. The same reversal explains the descending indexes in the calls below.
      return need(2) && SetWindowOrgEx(dc, r.S(1), r.S(0), nullptr);
    case META_SETWINDOWEXT:
      return need(2) && SetWindowExtEx(dc, r.S(1), r.S(0), nullptr);
    case META_SETVIEWPORTORG:
      return need(2) && SetViewportOrgEx(dc, r.S(1), r.S(0), nullptr);
    case META_SETVIEWPORTEXT:
      return need(2) && SetViewportExtEx(dc, r.S(1), r.S(0), nullptr);
    case META_OFFSETWINDOWORG:
      // The previous origin is returned packed in one value, and an origin of (0, 0) gives 0. The
      // comma drops the result so that this is not taken for a failure; the scaling, pixel and
      // text setting cases do the same.
      return need(2) && (OffsetWindowOrg(dc, r.S(1), r.S(0)), true);
    case META_OFFSETVIEWPORTORG:
      return need(2) && (OffsetViewportOrg(dc, r.S(1), r.S(0)), true);
    case META_SCALEWINDOWEXT:
      return need(4) && (ScaleWindowExt(dc, r.S(3), r.S(2), r.S(1), r.S(0)), true);
    case META_SCALEVIEWPORTEXT:
      return need(4) && (ScaleViewportExt(dc, r.S(3), r.S(2), r.S(1), r.S(0)), true);
    case META_MOVETO:
      return need(2) && MoveToEx(dc, r.S(1), r.S(0), nullptr);
    case META_LINETO:
      return need(2) && LineTo(dc, r.S(1), r.S(0));
    case META_EXCLUDECLIPRECT:
      return need(4) && ExcludeClipRect(dc, r.S(3), r.S(2), r.S(1), r.S(0)) != ERROR;
    case META_INTERSECTCLIPRECT:
      return need(4) && IntersectClipRect(dc, r.S(3), r.S(2), r.S(1), r.S(0)) != ERROR;
    case META_OFFSETCLIPRGN:
      return need(2) && OffsetClipRgn(dc, r.S(1), r.S(0)) != ERROR;
    case META_RECTANGLE:
      return need(4) && Rectangle(dc, r.S(3), r.S(2), r.S(1), r.S(0));
    case META_ELLIPSE:
      return need(4) && Ellipse(dc, r.S(3), r.S(2), r.S(1), r.S(0));
    case META_ROUNDRECT:
      return need(6) && RoundRect(dc, r.S(5), r.S(4), r.S(3), r.S(2), r.S(1), r.S(0));
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
      if (!need(8)) return false;
      auto f = r.fn == META_ARC ? &Arc : r.fn == META_PIE ? &Pie : &Chord;
      return f(dc, r.S(7), r.S(6), r.S(5), r.S(4), r.S(3), r.S(2), r.S(1), r.S(0));
    }
    case META_PATBLT:
      return need(6) && PatBlt(dc, r.S(5), r.S(4), r.S(3), r.S(2), r.D(0));
    case META_SETPIXEL:
      return need(4) && (SetPixel(dc, r.S(3), r.S(2), r.D(0)), true);
    case META_POLYGON:
    case META_POLYLINE: {
      if (!need(1)) return false;
      uint32_t count = r.W(0);
      // The count is checked against the words present before a point is read: three points need 1
      // + 6 words.
      if (count < 2 || r.n < 1 + 2 * count) return false;
      std::vector<POINT> pts;
      for (uint32_t i = 0; i < count; ++i) pts.push_back(Pt(r, 1 + 2 * i));
      return r.fn == META_POLYGON ? Polygon(dc, pts.data(), int(count))
                                  : Polyline(dc, pts.data(), int(count));
    }
    case META_POLYPOLYGON: {
      if (!need(1)) return false;
      uint32_t polys = r.W(0);
      if (polys == 0 || r.n < 1 + polys) return false;
      std::vector<int16_t> counts;
      uint64_t total = 0;
      for (uint32_t i = 0; i < polys; ++i) {
        counts.push_back(r.S(1 + i));
        // Counts are read as signed, and any below 2 ends the record here, before a negative one
        // could be added to the unsigned total.
        if (counts.back() < 2) return false;
        total += uint64_t(counts.back());
      }
      // The count list comes first, then the points of all polygons in one run. Two polygons of 3
      // and 4 points need 1 + 2 + 14 = 17 words, and the points begin at word 3.
      if (uint64_t(r.n) < 1 + polys + 2 * total) return false;
      std::vector<POINT> pts;
      for (uint64_t i = 0; i < total; ++i) pts.push_back(Pt(r, uint32_t(1 + polys + 2 * i)));
      return PolyPolygon(dc, pts.data(), counts.data(), int(polys));
    }
    case META_REALIZEPALETTE:
      RealizePalette(dc);
      return true;
    case META_SELECTOBJECT: {
      HGDIOBJ h = need(1) ? tab.Get(r.W(0)) : 0;
      return h && SelectObject(dc, h) != 0;
    }
    case META_SELECTPALETTE: {
      HGDIOBJ h = need(1) ? tab.Get(r.W(0)) : 0;
      return h && SelectPalette(dc, h, FALSE) != 0;
    }
    case META_SELECTCLIPREGION: {
      HGDIOBJ h = need(1) ? tab.Get(r.W(0)) : 0;
      return h && SelectClipRgn(dc, h) != ERROR;
    }
    case META_DELETEOBJECT: {
      // The index is compared with the table size before the entry is touched, since the code
      // below keeps a reference into the table and does not go through Table::Get.
      if (!need(1) || r.W(0) >= tab.count || !tab.t->objectHandle[r.W(0)]) return false;
      HGDIOBJ& slot = tab.t->objectHandle[r.W(0)];
      // A selected object is swapped for the stock one of its kind first; an
      // object of the kind that is not this one goes back.
      GdiObject* o = Objects().Get(slot);
      HGDIOBJ prev = 0;
      if (o && o->kind == KIND_PEN && (prev = SelectObject(dc, GetStockObject(BLACK_PEN))) != slot)
        SelectObject(dc, prev);
      else if (o && o->kind == KIND_BRUSH &&
               (prev = SelectObject(dc, GetStockObject(WHITE_BRUSH))) != slot)
        SelectObject(dc, prev);
      else if (o && o->kind == KIND_FONT && GetStockObject(SYSTEM_FONT) &&
               (prev = SelectObject(dc, GetStockObject(SYSTEM_FONT))) != slot)
        SelectObject(dc, prev);
      else if (o && o->kind == KIND_PALETTE &&
               (prev = SelectPalette(dc, GetStockObject(DEFAULT_PALETTE), FALSE)) != slot)
        SelectPalette(dc, prev, FALSE);
      DeleteObject(slot);
      // The slot is a reference into the handle table, so this frees the entry for the next
      // creation record, just as the recorder reused it.
      slot = 0;
      return true;
    }
    case META_CREATEPENINDIRECT: {
      if (!need(5)) return false;
      LOGPEN lp{r.W(0), POINT{r.S(1), r.S(2)}, r.D(3)};
      return tab.Put(CreatePenIndirect(&lp));
    }
    case META_CREATEBRUSHINDIRECT: {
      if (!need(4)) return false;
      LOGBRUSH lb{r.W(0), r.D(1), r.S(3)};
      // For these styles lbHatch would be a handle, and a number from the record would be taken
      // for some object of this process. Pattern brushes arrive through
      // META_DIBCREATEPATTERNBRUSH.
      if (lb.lbStyle == BS_PATTERN || lb.lbStyle == BS_DIBPATTERN) return false;
      return tab.Put(CreateBrushIndirect(&lb));
    }
    case META_CREATEFONTINDIRECT: {
      // Shorter face names are allowed: the name ends where the record does.
      if (!need(9)) return false;
      uint8_t raw[sizeof(LOGFONT)] = {};
      std::memcpy(raw, r.p, std::min<size_t>(sizeof raw, size_t(r.n) * 2));
      raw[sizeof raw - 1] = 0;
      LOGFONT lf;
      std::memcpy(&lf, raw, sizeof lf);
      return tab.Put(CreateFontIndirect(&lf));
    }
    case META_CREATEPALETTE: {
      if (!need(2)) return false;
      uint32_t count = r.W(1);
      if (count == 0 || count > 1024 || r.n < 2 + 2 * count) return false;
      // Dwords give the structure its alignment. The size is rounded up: 256 entries need 4 + 1024
      // bytes, and (8 + 1024) / 4 + 1 gives 259 dwords, or 1036 bytes.
      std::vector<uint32_t> store((8 + 4 * count) / 4 + 1, 0);
      auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
      lp->palVersion = 0x300;
      lp->palNumEntries = uint16_t(count);
      for (uint32_t i = 0; i < count; ++i) {
        uint16_t a = r.W(2 + 2 * i), b = r.W(3 + 2 * i);
        lp->palPalEntry[i] = PALETTEENTRY{uint8_t(a), uint8_t(a >> 8), uint8_t(b), uint8_t(b >> 8)};
      }
      return tab.Put(CreatePalette(lp));
    }
    case META_DIBCREATEPATTERNBRUSH: {
      if (!need(2)) return false;
      // The usage decides the width of the colour table entries, so it must be settled before
      // ReadDib computes sizes. A bitmap pattern is read with RGB colours whatever its usage word
      // says.
      UINT usage =
          r.W(1) == DIB_PAL_COLORS && r.W(0) != BS_PATTERN ? DIB_PAL_COLORS : DIB_RGB_COLORS;
      std::vector<uint32_t> store;
      DibSize ds;
      if (!ReadDib(r.p + 4, (r.n - 2) * 2, usage, -1, store, ds)) return false;
      if (r.W(0) == BS_PATTERN) {
        // A bitmap pattern: made a monochrome bitmap when the DIB has one bit,
        // so that it is drawn in the DC's colours.
        const auto* bi = reinterpret_cast<const BITMAPINFO*>(store.data());
        const uint8_t* bits = reinterpret_cast<const uint8_t*>(store.data()) + ds.header + ds.table;
        int32_t w = bi->bmiHeader.biWidth, h = bi->bmiHeader.biHeight;
        HBITMAP bm = bi->bmiHeader.biBitCount == 1 ? CreateBitmap(w, h, 1, 1, nullptr)
                                                   : CreateCompatibleBitmap(dc, w, h);
        bool made = bm && SetDIBits(dc, bm, 0, UINT(h), bits, bi, DIB_RGB_COLORS) != 0;
        HBRUSH brush = made ? CreatePatternBrush(bm) : 0;
        if (bm) DeleteObject(bm);
        return tab.Put(brush);
      }
      // CreateDIBPatternBrush takes a global block, so the checked copy is moved into one. Each
      // way out frees the block, and it has to be unlocked before the brush is made from it.
      HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, ds.Total());
      void* q = g ? GlobalLock(g) : nullptr;
      if (!q) {
        if (g) GlobalFree(g);
        return false;
      }
      std::memcpy(q, store.data(), ds.Total());
      GlobalUnlock(g);
      // The brush keeps its own copy of the cell.
      HBRUSH brush = CreateDIBPatternBrush(g, usage);
      GlobalFree(g);
      return tab.Put(brush);
    }
    case META_CREATEREGION: {
      if (!need(11)) return false;
      uint32_t scans = r.W(5), at = 11;
      // Starts from an empty region and adds one rectangle per pair of edges. An early return has
      // to delete it, since it belongs to the table only after Put.
      HRGN rgn = CreateRectRgn(0, 0, 0, 0);
      for (uint32_t s = 0; s < scans; ++s) {
        uint32_t xs = r.W(at);
        // The edges must come in pairs, the scan must lie inside the record and the closing count
        // must repeat the first one. Reading past the end gives a count of 0, which the length
        // check then refuses, so an overlarge band count stops here.
        if (xs % 2 || r.n < at + 4 + xs || r.W(at + 3 + xs) != xs) {
          DeleteObject(rgn);
          return false;
        }
        int16_t top = r.S(at + 1), bottom = r.S(at + 2);
        for (uint32_t i = 0; i < xs; i += 2) {
          HRGN one = CreateRectRgn(r.S(at + 3 + i), top, r.S(at + 4 + i), bottom);
          CombineRgn(rgn, rgn, one, RGN_OR);
          DeleteObject(one);
        }
        at += 4 + xs;
      }
      return tab.Put(rgn);
    }
    case META_FILLREGION:
    case META_FRAMEREGION: {
      if (!need(r.fn == META_FILLREGION ? 2 : 4)) return false;
      // Region and brush come first as slot numbers and the remaining parameters follow last
      // first, the layout RecordWithObjects writes.
      HRGN rgn = tab.Get(r.W(0));
      HBRUSH br = tab.Get(r.W(1));
      if (!rgn || !br) return false;
      return r.fn == META_FILLREGION ? FillRgn(dc, rgn, br) : FrameRgn(dc, rgn, br, r.S(3), r.S(2));
    }
    case META_PAINTREGION:
    case META_INVERTREGION: {
      HRGN rgn = need(1) ? tab.Get(r.W(0)) : 0;
      if (!rgn) return false;
      return r.fn == META_PAINTREGION ? PaintRgn(dc, rgn) : InvertRgn(dc, rgn);
    }
    case META_STRETCHDIB: {
      if (!need(11)) return false;
      std::vector<uint32_t> store;
      DibSize ds;
      UINT usage = r.W(2);
      // The eleven fixed words are 22 bytes, and the packed DIB takes the rest of the record.
      if (!ReadDib(r.p + 22, (r.n - 11) * 2, usage, -1, store, ds)) return false;
      const uint8_t* base = reinterpret_cast<const uint8_t*>(store.data());
      return StretchDIBits(dc, r.S(10), r.S(9), r.S(8), r.S(7), r.S(6), r.S(5), r.S(4), r.S(3),
                           base + ds.header + ds.table,
                           reinterpret_cast<const BITMAPINFO*>(store.data()), usage, r.D(0)) != 0;
    }
    case META_DIBSTRETCHBLT:
    case META_DIBBITBLT: {
      bool stretch = r.fn == META_DIBSTRETCHBLT;
      uint32_t fixed = stretch ? 10 : 8;
      if (!need(fixed)) return false;
      // Only the stretching form stores a source size, height before width; o is the index of the
      // first word after that part. The plain form uses the destination size for the source too,
      // so it draws at scale 1.
      int16_t sh = stretch ? r.S(2) : 0, sw = stretch ? r.S(3) : 0;
      uint32_t o = stretch ? 4 : 2;
      int16_t ys = r.S(o), xs = r.S(o + 1), h = r.S(o + 2), w = r.S(o + 3), y = r.S(o + 4),
              x = r.S(o + 5);
      if (!stretch) sw = w, sh = h;
      std::vector<uint32_t> store;
      DibSize ds;
      if (r.n == fixed + 1 ||
          !ReadDib(r.p + fixed * 2, (r.n - fixed) * 2, DIB_RGB_COLORS, -1, store, ds)) {
        // Without bits the record is a pattern blit; its extra word is reserved.
        if (r.n != fixed + 1 || RopUsesSource(uint8_t(r.D(0) >> 16))) return false;
        return PatBlt(dc, r.S(o + 6), r.S(o + 5), r.S(o + 4), r.S(o + 3), r.D(0));
      }
      const uint8_t* base = reinterpret_cast<const uint8_t*>(store.data());
      return StretchDIBits(dc, x, y, w, h, xs, ys, sw, sh, base + ds.header + ds.table,
                           reinterpret_cast<const BITMAPINFO*>(store.data()), DIB_RGB_COLORS,
                           r.D(0)) != 0;
    }
    case META_SETDIBTODEV: {
      if (!need(9)) return false;
      UINT usage = r.W(0);
      std::vector<uint32_t> store;
      DibSize ds;
      // The record may hold only part of the image, so the DIB is measured with the number of scan
      // lines in word 1 and not with the full height from its header.
      if (!ReadDib(r.p + 18, (r.n - 9) * 2, usage, r.W(1), store, ds)) return false;
      const uint8_t* base = reinterpret_cast<const uint8_t*>(store.data());
      return SetDIBitsToDevice(dc, r.S(8), r.S(7), r.S(6), r.S(5), r.S(4), r.S(3), r.W(2), r.W(1),
                               base + ds.header + ds.table,
                               reinterpret_cast<const BITMAPINFO*>(store.data()), usage) != 0;
    }
    case META_SETTEXTALIGN:
      return need(1) && (SetTextAlign(dc, r.W(0)), true);
    case META_SETTEXTCHAREXTRA:
      return need(1) && (SetTextCharacterExtra(dc, r.S(0)), true);
    case META_SETTEXTJUSTIFICATION:
      return need(2) && SetTextJustification(dc, r.S(1), r.S(0));
    case META_TEXTOUT: {
      if (!need(1)) return false;
      // The text stands between the count and the position, padded to a word. Five characters take
      // 3 words, so y is word 4, x is word 5 and the record needs 6.
      uint32_t count = r.W(0), words = (count + 1) / 2;
      if (r.n < 3 + words) return false;
      return TextOut(dc, r.S(2 + words), r.S(1 + words), reinterpret_cast<const char*>(r.p + 2),
                     int(count));
    }
    case META_EXTTEXTOUT: {
      if (!need(4)) return false;
      uint32_t count = r.W(2), options = r.W(3), at = 4;
      RECT rect{};
      // The rectangle is present only when one of these options is set, and it moves the start of
      // the text from word 4 to word 8. It is stored left, top, right, bottom.
      bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
      if (hasRect) {
        if (!need(8)) return false;
        rect = RECT{r.S(4), r.S(5), r.S(6), r.S(7)};
        at = 8;
      }
      uint32_t words = (count + 1) / 2;
      if (r.n < at + words) return false;
      std::string text(reinterpret_cast<const char*>(r.p + at * 2), count);
      std::vector<int16_t> dx;
      // The character widths are optional and are recognised by the record's length alone. With a
      // rectangle and 3 characters the text takes words 8 and 9, and the widths need words 10 to
      // 12; a shorter record is drawn with the font's own spacing.
      if (r.n >= at + words + count)
        for (uint32_t i = 0; i < count; ++i) dx.push_back(r.S(at + words + i));
      return ExtTextOut(dc, r.S(1), r.S(0), UINT(options), hasRect ? &rect : nullptr, text.data(),
                        int(count), dx.empty() ? nullptr : dx.data());
    }
    case META_ESCAPE: {
      // The stored byte count has to fit in the data words. The record counts as played whatever
      // the device answers, since a device may well not know the escape.
      if (!need(2) || uint32_t(r.W(1)) > (r.n - 2) * 2) return false;
      std::vector<char> data(reinterpret_cast<const char*>(r.p + 4),
                             reinterpret_cast<const char*>(r.p + 4) + r.W(1));
      Escape(dc, r.S(0), r.S(1), data.data(), nullptr);
      return true;
    }
    default:
      return false;
  }
}

// The objects selected into a DC before a metafile plays on it.
class SavedObjects {
 public:
  explicit SavedObjects(HDC dc) : m_dc(dc) {
    if (DC* d = GetDC(dc)) {
      m_pen = d->s.pen;
      m_brush = d->s.brush;
      m_font = d->s.font;
      m_palette = d->s.palette;
    }
  }
  void Restore() {
    // The DC is looked up again, because an enumeration callback may have deleted it since the
    // constructor ran. In that case there is nothing to restore.
    if (!GetDC(m_dc)) return;
    SelectObject(m_dc, m_pen);
    SelectObject(m_dc, m_brush);
    if (m_font) SelectObject(m_dc, m_font);
    SelectPalette(m_dc, m_palette, FALSE);
  }

 private:
  HDC m_dc;
  HGDIOBJ m_pen = 0, m_brush = 0, m_font = 0, m_palette = 0;
};

// Plays or enumerates every record of a metafile's bits.
template <class F>
BOOL Walk(const std::vector<uint8_t>& bits, F&& each) {
  size_t at = kHeaderWords * 2;
  // Six bytes are the smallest record, so the size and function fields can be read. Sizes are
  // checked again here even though CheckBits has seen them, and the result is FALSE both for a bad
  // size and when each asks to stop.
  while (at + 6 <= bits.size()) {
    uint32_t rs = Dword(bits.data() + at);
    // A record that claims more than the metafile holds ends the walk: nothing
    // after it can be found.
    if (rs < 3 || uint64_t(rs) * 2 > bits.size() - at) return FALSE;
    if (Word(bits.data() + at + 4) == 0) return TRUE;
    if (!each(bits.data() + at)) return FALSE;
    at += size_t(rs) * 2;
  }
  return TRUE;
}

}  // namespace

bool RecordWithObjects(DC& dc, uint16_t fn, std::initializer_list<HGDIOBJ> objects,
                       std::initializer_list<int16_t> params) {
  Recorder* rec = RecorderOf(dc);
  std::vector<uint16_t> w;
  for (HGDIOBJ h : objects) {
    // Slots are resolved before the record is written, because Slot may put creation records of
    // its own in front of it. If one object cannot be recorded the call is dropped, though
    // creation records already written stay.
    int slot = rec->Slot(h);
    if (slot < 0) return false;
    w.push_back(uint16_t(slot));
  }
  // Objects keep their order and parameters are reversed. For a frame with width 3 and height 5
  // the words are region, brush, 5, 3, and Play reads the width from word 3 and the height from
  // word 2.
  for (auto it = std::rbegin(params); it != std::rend(params); ++it) w.push_back(uint16_t(*it));
  return rec->Record(fn, w);
}

}  // namespace platform::gdi

using namespace platform::gdi;

WINAPI_BEGIN

HDC CreateMetaFile(LPCSTR file) {
  std::string name = file ? file : "";
  if (file) {
    // The file is made now, so that a name that cannot be written fails here.
    HFILE f = _lcreat(file, 0);
    if (f == HFILE(-1)) return 0;
    _lclose(f);
  }
  HDC h = CreateDCWithDriver(std::make_unique<MetafileDriver>(), nullptr, false);
  // The recorder is attached after the DC exists and belongs to it. An empty name tells
  // CloseMetaFile to keep the metafile in memory only.
  if (DC* dc = GetDC(h)) dc->meta = std::make_unique<Recorder>(name);
  return h;
}

HMETAFILE CloseMetaFile(HDC h) {
  DC* dc = GetDC(h);
  if (!dc || !dc->meta) return 0;
  Recorder* rec = RecorderOf(*dc);
  // The bits and the name are copied out before DeleteDC, which destroys the recorder with the DC.
  // If the file cannot be written the result is 0 and the recording is lost, since the DC is
  // already gone.
  std::vector<uint8_t> bits = rec->Finish();
  std::string file = rec->File();
  DeleteDC(h);
  if (!file.empty()) {
    if (!WriteFile(file.c_str(), bits)) return 0;
    return NewMetaFile(std::move(bits), true);
  }
  return NewMetaFile(std::move(bits), false);
}

BOOL DeleteMetaFile(HMETAFILE h) {
  if (!GetMF(h)) return FALSE;
  Objects().Remove(h);
  return TRUE;
}

HMETAFILE CopyMetaFile(HMETAFILE h, LPCSTR file) {
  MetaFile* mf = GetMF(h);
  if (!mf) return 0;
  // The new metafile has its own copy of the bits, so either one can be deleted without touching
  // the other. If writing the file fails, no new object is made.
  std::vector<uint8_t> bits = mf->bits;
  if (file && !WriteFile(file, bits)) return 0;
  return NewMetaFile(std::move(bits), file != nullptr);
}

HMETAFILE GetMetaFile(LPCSTR file) {
  std::vector<uint8_t> bits;
  if (!file || !ReadFile(file, bits) || !CheckBits(bits)) return 0;
  return NewMetaFile(std::move(bits), true);
}

HGLOBAL GetMetaFileBits(HMETAFILE h) {
  MetaFile* mf = GetMF(h);
  if (!mf) return 0;
  // The metafile is removed only once the block is filled. On success h is no longer valid and the
  // caller owns the block; when the allocation fails, h stays usable.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(mf->bits.size()));
  if (!g) return 0;
  void* p = GlobalLock(g);
  std::memcpy(p, mf->bits.data(), mf->bits.size());
  GlobalUnlock(g);
  Objects().Remove(h);
  return g;
}

HMETAFILE SetMetaFileBits(HGLOBAL g) {
  DWORD size = GlobalSize(g);
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(g));
  if (!p) return 0;
  // The bits are copied and the block unlocked before they are checked, so a refusal leaves the
  // block as it was. The block is freed only when a metafile was made from it; otherwise it still
  // belongs to the caller.
  std::vector<uint8_t> bits(p, p + size);
  GlobalUnlock(g);
  if (!CheckBits(bits)) return 0;
  HMETAFILE h = NewMetaFile(std::move(bits), false);
  if (h) GlobalFree(g);
  return h;
}

void PlayMetaFileRecord(HDC dc, HANDLETABLE* table, METARECORD* record, UINT handles) {
  if (!record || !GetDC(dc) || (handles && !table)) return;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(record);
  // The record's own size field is the only bound on what is read, so the caller must pass a
  // buffer that really holds that many words. The three words of size and function are subtracted
  // to get the parameter count, which the test for less than 3 keeps from wrapping.
  uint32_t size = Dword(p);
  if (size < 3) return;
  Table tab{table, handles};
  Play(dc, tab, Rec{p + 6, size - 3, Word(p + 4)});
}

BOOL EnumMetaFile(HDC dc, HMETAFILE h, MFENUMPROC proc, LPARAM data) {
  MetaFile* mf = GetMF(h);
  if (!mf || !proc) return FALSE;
  // The walk reads a copy, so a callback that deletes the metafile is harmless.
  std::vector<uint8_t> bits = mf->bits;
  UINT n = Word(bits.data() + 10);
  // At least one entry is allocated so that the table pointer is valid even without objects, while
  // the callback still gets the true count n.
  std::vector<HGDIOBJ> handles(std::max<UINT>(n, 1), 0);
  auto* table = reinterpret_cast<HANDLETABLE*>(handles.data());
  std::vector<uint16_t> copy;
  SavedObjects saved(dc);
  BOOL ok = Walk(bits, [&](const uint8_t* rec) {
    uint32_t words = Dword(rec);
    // Each record is handed over in an aligned copy of its own words.
    copy.assign(words + 1, 0);
    std::memcpy(copy.data(), rec, size_t(words) * 2);
    return proc(dc, table, reinterpret_cast<METARECORD*>(copy.data()), int(n), data) != 0;
  });
  // Records played from the callback select the table's objects: they go back
  // to the DC's own first, or deleting them would fail and leave them behind.
  saved.Restore();
  // Whatever the records created and did not delete is still in the table and belongs to this
  // call, so handles the callback kept from it are dead afterwards.
  for (HGDIOBJ o : handles)
    if (o) DeleteObject(o);
  return ok;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE h) {
  MetaFile* mf = GetMF(h);
  DC* d = GetDC(dc);
  if (!mf || !d) return FALSE;
  // As in EnumMetaFile, the walk uses its own copy and does not depend on the metafile object
  // staying alive.
  std::vector<uint8_t> bits = mf->bits;
  UINT n = Word(bits.data() + 10);
  std::vector<HGDIOBJ> handles(std::max<UINT>(n, 1), 0);
  Table tab{reinterpret_cast<HANDLETABLE*>(handles.data()), n};
  SavedObjects saved(dc);
  BOOL ok = Walk(bits, [&](const uint8_t* rec) {
    uint32_t words = Dword(rec);
    // The result of Play is dropped on purpose: a refused record must not stop the walk. The
    // return value therefore tells only whether the record chain was sound, not whether everything
    // was drawn.
    Play(dc, tab, Rec{rec + 6, words - 3, Word(rec + 4)});
    return true;
  });
  // The DC gets back the objects it had, so that the metafile's can go.
  saved.Restore();
  for (HGDIOBJ o : handles)
    if (o) DeleteObject(o);
  return ok;
}

WINAPI_END
