// VECDUMP.KMX: a vector translator module with two export formats and one import. The first
// writes a text dump of every record of the translator record stream it receives,
// one line per record, with the blocks passed by handle and the nodes of the point
// vectors written out (never a handle's value, which changes from run to run); the
// second writes the picture as SVG. Both write their file through the translator
// library, which opened it with the translation. The module reads the blocks as any
// outside translator would: every length is checked against the block, a block that
// does not frame is reported in the dump and skipped, and nothing here throws. The import
// reads such a dump back: each block of the dump becomes a record block again (with the
// blocks and point vectors its records name), handed to the program's record callback;
// bitmaps, whose pixels a dump does not hold, are left out.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/outside/translator.h"
#include "win/windows.h"

namespace {

// The values are 1-based positions in kFormats: VDGETFORMAT reports index + 1 as the format number
// and VDBEGIN takes that number back, so the two lists have to keep the same order.
enum : int16_t { FORMAT_DUMP = 1, FORMAT_SVG = 2, FORMAT_DUMP_IMPORT = 3 };

// The description must stay below 50 characters and the extension must have three, because
// VDGETFORMAT copies them into fixed fields that need a terminating NUL.
struct FormatInfo {
  const char* description;
  const char* extension;
  uint8_t flags;
};
const FormatInfo kFormats[] = {
    {"Translator record dump", "TXT",
     TFRFLAG_EXTENDED | TFRFLAG_GRADIENTS | TFRFLAG_WIDE_LINES | TFRFLAG_COMPOUNDS},
    {"Scalable Vector Graphics", "SVG",
     TFRFLAG_EXTENDED | TFRFLAG_GRADIENTS | TFRFLAG_WIDE_LINES | TFRFLAG_COMPOUNDS},
    // Reads a dump back into records: the stream the dump shows, block by block.
    {"Translator record dump", "TXT", 0},
};

uint16_t Le16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Collects the bits from the highest byte down, so the result does not depend on the byte order of
// the machine. The pointer needs no alignment, but eight bytes must be readable.
double LeReal(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
// The four-byte form of a real, widened to double so that the callers handle one type.
double LeFloat(const uint8_t* p) {
  uint32_t bits = Le32(p);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The text is built in a fixed buffer; what goes past 511 characters is dropped.
std::string Format(const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// A real as the dump writes it: three decimals, never "-0.000".
std::string Real(double v) {
  // Infinities are written as nan too. Numbers reads that word back through strtod as a NaN.
  if (!std::isfinite(v)) return "nan";
  std::string s = Format("%.3f", v);
  return s == "-0.000" ? "0.000" : s;
}

// Writes bytes as one quoted value without raw control characters, so a record stays on a single
// line. The bytes 41 22 0A come out as "A\"\x0A", and Unquoted turns that back into the three
// bytes.
std::string Quoted(const uint8_t* p, size_t n) {
  std::string s = "\"";
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    if (c == '"' || c == '\\')
      s += Format("\\%c", c);
    else if (c < 0x20 || c >= 0x7F)
      s += Format("\\x%02X", c);
    else
      s += char(c);
  }
  return s + "\"";
}

// The bytes of a global block the program handed over; empty when the handle is
// not a block.
std::vector<uint8_t> BlockBytes(uint16_t handle) {
  // The bytes are copied and the block is unlocked at once, so no lock is held while records are
  // worked through. A block above 16 MB is treated like a bad handle and gives an empty result,
  // which the callers catch with their size checks.
  std::vector<uint8_t> bytes;
  if (!handle) return bytes;
  const DWORD size = GlobalSize(handle);
  if (size == 0 || size > 0x1000000) return bytes;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(handle));
  if (!p) return bytes;
  bytes.assign(p, p + size);
  GlobalUnlock(handle);
  return bytes;
}

// The translator library's entries the module calls.
struct Library {
  // The entries are looked up when they are first needed and kept for later calls. The library is
  // found through GetModuleHandle, which does not load it, so it has to be in memory already.
  HINSTANCE module = 0;
  KmWriteOutputProc write = nullptr;
  KmNodeCountProc nodeCount = nullptr;
  KmEnumNodesProc enumNodes = nullptr;
  KmOutputFileNameProc fileName = nullptr;
  NewVirtualVectorProc newVector = nullptr;
  AddVectorNodeProc addNode = nullptr;
  FreeVirtualVectorProc freeVector = nullptr;
  bool Bind() {
    // Instance handles up to 31 are error values in the 16-bit interface. With a real handle and
    // the full set of entries there is nothing left to look up; otherwise the search is made
    // again.
    if (module > 31 && write && nodeCount && enumNodes && fileName && newVector && addNode &&
        freeVector)
      return true;
    module = GetModuleHandle("KELMORA");
    if (!module) return false;
    // The numbers 200, 81, 79 and 201 here and below are KMORD_WRITE_OUTPUT, KMORD_NODE_COUNT,
    // KMORD_ENUM_NODES and KMORD_OUTPUT_FILE_NAME. The vector entries are bound by name.
    write = reinterpret_cast<KmWriteOutputProc>(GetProcAddress(module, MAKEINTRESOURCE(200)));
    nodeCount = reinterpret_cast<KmNodeCountProc>(GetProcAddress(module, MAKEINTRESOURCE(81)));
    enumNodes = reinterpret_cast<KmEnumNodesProc>(GetProcAddress(module, MAKEINTRESOURCE(79)));
    fileName = reinterpret_cast<KmOutputFileNameProc>(GetProcAddress(module, MAKEINTRESOURCE(201)));
    newVector =
        reinterpret_cast<NewVirtualVectorProc>(GetProcAddress(module, KM_NEW_VIRTUAL_VECTOR));
    addNode = reinterpret_cast<AddVectorNodeProc>(GetProcAddress(module, KM_ADD_VECTOR_NODE));
    freeVector =
        reinterpret_cast<FreeVirtualVectorProc>(GetProcAddress(module, KM_FREE_VIRTUAL_VECTOR));
    return write && nodeCount && enumNodes && fileName && newVector && addNode && freeVector;
  }
};
// One binding shared by the jobs of this module. Callers go through Bind first, since the entries
// are null until it has succeeded.
Library& Lib() {
  static Library s_library;
  return s_library;
}

struct Point {
  double x, y;
};

struct NodeCollect {
  std::vector<Point> points;
  bool floats = false;
};

// Runs once for each node of the enumeration. The node is copied out during the call, and the
// answer 1 asks the library for the next one.
int16_t CollectNode(const void* node, void* data) {
  auto* c = static_cast<NodeCollect*>(data);
  const auto* p = static_cast<const uint8_t*>(node);
  c->points.push_back(c->floats ? Point{LeFloat(p), LeFloat(p + 4)}
                                : Point{LeReal(p), LeReal(p + 8)});
  return 1;
}

// Gives the nodes in the order the library enumerates them. An unbound library gives an empty
// list, which the callers cannot tell from a vector without nodes.
std::vector<Point> VectorNodes(uint16_t vector) {
  NodeCollect c;
  if (Lib().Bind()) Lib().enumNodes(vector, 0, &CollectNode, &c);
  return c.points;
}

// The pixels of a packed DIB as rows of red, green, blue, top row first.
struct Pixels {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Takes a header, a colour table and the pixel rows from one run of bytes. The sizes are checked
// against the data before the output is touched, so a refused image leaves out as it was.
bool DecodePackedDib(const std::vector<uint8_t>& b, Pixels& out) {
  if (b.size() < 40 || Le32(b.data()) < 40) return false;
  const uint32_t headerSize = Le32(b.data());
  const int32_t width = int32_t(Le32(b.data() + 4)), rawHeight = int32_t(Le32(b.data() + 8));
  const uint16_t bpp = Le16(b.data() + 14);
  const uint32_t compression = Le32(b.data() + 16), used = Le32(b.data() + 32);
  // The limits come before the sign change and the multiplications below, which keeps a height
  // such as the lowest 32-bit value from reaching the negation. Only uncompressed images pass.
  if (width <= 0 || width > 8192 || rawHeight == 0 || rawHeight < -8192 || rawHeight > 8192 ||
      compression != 0 || headerSize > b.size())
    return false;
  const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  // A count of 0, or one too large for the depth, means the full table. At 4 bits a count of 10
  // gives 10 entries and a count of 0 gives 16; at 24 and 32 bits there is no table.
  const uint32_t colors = bpp <= 8 ? (used && used <= (1u << bpp) ? used : 1u << bpp) : 0;
  const size_t tableAt = headerSize, bitsAt = tableAt + colors * 4;
  // Rows are padded to 32 bits. Three pixels of 24 bits are 72 bits, so (72 + 31) / 32 = 3 words
  // make a row of 12 bytes.
  const size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
  // The first test has to stand before the subtraction, which would wrap around if the pixel data
  // began past the end.
  if (bitsAt > b.size() || stride * size_t(height) > b.size() - bitsAt) return false;
  out.width = width;
  out.height = height;
  out.rgb.assign(size_t(width) * height * 3, 0);
  for (int32_t y = 0; y < height; ++y) {
    // A positive height means that the rows are stored bottom up, so output row 0 comes from
    // stored row height - 1. A negative height means top down.
    const int32_t stored = rawHeight < 0 ? y : height - 1 - y;
    const uint8_t* row = b.data() + bitsAt + stride * size_t(stored);
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* px = &out.rgb[(size_t(y) * width + x) * 3];
      if (bpp >= 24) {
        const uint8_t* s = row + size_t(x) * (bpp / 8);
        // Stored as blue, green, red. The fourth byte of a 32-bit pixel is ignored.
        px[0] = s[2];
        px[1] = s[1];
        px[2] = s[0];
        continue;
      }
      uint32_t index = 0;
      if (bpp == 8) index = row[x];
      // The leftmost pixel sits in the high bits: at 4 bits x = 0 takes the upper half of the
      // byte, and at 1 bit it takes bit 7.
      if (bpp == 4) index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
      if (bpp == 1) index = (row[x / 8] >> (7 - x % 8)) & 1;
      // A pixel that points past the table keeps the black it got from assign.
      if (index >= colors) continue;
      const uint8_t* c = b.data() + tableAt + index * 4;
      px[0] = c[2];
      px[1] = c[1];
      px[2] = c[0];
    }
  }
  return true;
}

// The 32-bit FNV-1a hash. The dump prints it in place of the pixels, so two runs can be compared
// for equal images by one number.
uint32_t Fnv(const std::vector<uint8_t>& bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

// libpng hands over the file in pieces; the target string is the pointer given to
// png_set_write_fn.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}
void PngFlush(png_structp) {}

// The pixels as a PNG file; empty when it cannot be made.
std::string EncodePng(const Pixels& px) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  // Without error handlers of its own, libpng reports a failure by jumping back to this setjmp. It
  // must therefore be set before the calls that write, and the failure path returns a new empty
  // string instead of the partly filled one.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::string();
  }
  png_set_write_fn(png, &out, &PngWrite, &PngFlush);
  png_set_IHDR(png, info, png_uint_32(px.width), png_uint_32(px.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < px.height; ++y)
    png_write_row(png, const_cast<png_bytep>(&px.rgb[size_t(y) * px.width * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Three bytes become four characters, and a short last group is padded with equals signs. The
// bytes 4D 61 form v = 0x4D6100, whose four groups of six bits give TWE and one equals sign.
std::string Base64(const std::string& in) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // The step through uint8_t keeps a byte above 0x7F from being sign-extended into the other
    // groups.
    uint32_t v = uint32_t(uint8_t(in[i])) << 16;
    if (i + 1 < in.size()) v |= uint32_t(uint8_t(in[i + 1])) << 8;
    if (i + 2 < in.size()) v |= uint8_t(in[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < in.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// One record framed in a block: its class, code and body.
struct Record {
  // The header word as it was read, with the length byte still holding 0xFF for a record in the
  // long form. The dump prints it unchanged.
  uint16_t header;
  int cls, code;
  // Points into the block given to FrameBlock, so that vector has to outlive the record and stay
  // unchanged.
  const uint8_t* body;
  uint32_t length;
};

// Reads the fields of one body, never past its end.
class Body {
 public:
  Body(const Record& r, bool floats) : m_p(r.body), m_n(r.length), m_floats(floats) {}
  // Turns false with the first read that does not fit and stays false. Later reads then give 0 or
  // null without moving on, so a caller can read all its fields and ask once at the end.
  bool Ok() const { return m_ok; }
  uint32_t Left() const { return m_ok ? m_n - m_at : 0; }
  int16_t Word() { return Take(2) ? int16_t(Le16(m_p + m_at - 2)) : 0; }
  // The size follows the floats argument, which the callers take from the latest real-size record
  // of the stream.
  double Real() {
    const uint32_t size = m_floats ? 4 : 8;
    if (!Take(size)) return 0;
    return m_floats ? LeFloat(m_p + m_at - 4) : LeReal(m_p + m_at - 8);
  }
  const uint8_t* Bytes(uint32_t n) { return Take(n) ? m_p + m_at - n : nullptr; }
  // A count byte, the characters and the blank that pads the pair to an even size.
  bool CountedString(std::string& out) {
    const uint8_t* count = Bytes(1);
    if (!count) return false;
    const uint8_t* chars = Bytes(*count);
    if (!chars) return false;
    out.assign(reinterpret_cast<const char*>(chars), *count);
    // The count byte and the characters together fill an even number of bytes: a count of 3 takes
    // 4 bytes, while a count of 4 takes 5 and is followed by one blank. A missing blank makes the
    // read fail.
    if (*count % 2 == 0) Bytes(1);
    return m_ok;
  }

 private:
  bool Take(uint32_t n) {
    // Comparing with what is left, rather than adding n to the position, cannot overflow, since
    // m_at never passes m_n.
    if (!m_ok || m_n - m_at < n) return m_ok = false;
    m_at += n;
    return true;
  }
  const uint8_t* m_p;
  uint32_t m_n, m_at = 0;
  bool m_floats;
  bool m_ok = true;
};

// The defaults describe no rotation and a scale of 1, which is what Svg uses for text before a
// placement record arrives.
struct ElementTransform {
  int16_t kind = 0;
  double angle = 0, r1 = 0, r2 = 0, ox = 0, oy = 0, sx = 1, sy = 1;
};
// One statement per field fixes the order of the reads. With reals of eight bytes the fields take
// 2 + 7 * 8 = 58 bytes. On a short body the remaining fields become 0, the scale included, and the
// caller sees it from Ok.
ElementTransform ReadTransform(Body& b) {
  ElementTransform t;
  t.kind = b.Word();
  t.angle = b.Real();
  t.r1 = b.Real();
  t.r2 = b.Real();
  t.ox = b.Real();
  t.oy = b.Real();
  t.sx = b.Real();
  t.sy = b.Real();
  return t;
}

// Packs the first three of four bytes as 0xRRGGBB. The fourth is skipped, and a short body gives
// black.
uint32_t Colour(Body& b) {
  const uint8_t* c = b.Bytes(4);
  return c ? uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2] : 0;
}

// Frames the records of a block; false when a record does not fit the block.
bool FrameBlock(const std::vector<uint8_t>& block, std::vector<Record>& records) {
  // The writer fills 515-byte blocks; a reader takes its limits from the block.
  if (block.size() < 2) return false;
  // The block opens with the number of its records. Bytes after the last counted record are not
  // looked at, so a block may be padded at its end.
  const uint16_t count = Le16(block.data());
  size_t at = 2;
  for (uint16_t i = 0; i < count; ++i) {
    if (block.size() - at < 2) return false;
    Record r;
    // The header packs the class into two bits, the code into six and the length into eight.
    // 0x4504 has class 1, code 5 and length 4, and class * 64 + code gives 0x45, the high byte,
    // which serves as the record's id further on.
    r.header = Le16(&block[at]);
    at += 2;
    r.cls = r.header >> 14;
    r.code = (r.header >> 8) & 63;
    r.length = r.header & 0xFF;
    // 0xFF marks the long form, where the length follows as a word of its own. A long form of
    // length 0 refuses the block.
    if (r.length == 0xFF) {
      if (block.size() - at < 2) return false;
      r.length = Le16(&block[at]);
      at += 2;
      if (r.length == 0) return false;
    }
    if (block.size() - at < r.length) return false;
    r.body = &block[at];
    at += r.length;
    // Records framed before a failure stay in the list, so the callers must go by the result and
    // drop the whole block when it is false.
    records.push_back(r);
  }
  return true;
}

const char* RecordName(int cls, int code) {
  static const std::map<int, const char*> kNames = {
      {0x03, "APP_NAME"},       {0x01, "IDENT"},
      {0x02, "REAL_SIZE"},      {0x04, "END"},
      {0x05, "LAYER_BEGIN"},    {0x06, "LAYER_END"},
      {0x07, "GROUP_BEGIN"},    {0x08, "GROUP_END"},
      {0x0B, "COMPOUND_BEGIN"}, {0x0C, "COMPOUND_END"},
      {0x17, "GRADIENT_INDEX"}, {0x41, "EXTENTS"},
      {0x42, "C1_02"},          {0x43, "UNITS_PER_INCH"},
      {0x45, "FILL_COLOR"},     {0x46, "LINE_COLOR"},
      {0x47, "FILL_COLOR_2"},   {0x48, "BACKGROUND_COLOR"},
      {0x4B, "PEN_STYLE"},      {0x4C, "LINE_WIDTH"},
      {0x4D, "LINE_CAP"},       {0x4E, "LINE_CAP_2"},
      {0x4F, "C1_15"},          {0x50, "C1_16"},
      {0x54, "LINE_JOIN"},      {0x55, "LINE_JOIN_2"},
      {0x56, "FILL_STYLE"},     {0x57, "C1_23"},
      {0x59, "HATCH_STYLE"},    {0x5A, "FONT"},
      {0x5B, "TEXT_PLACEMENT"}, {0x5C, "C1_28"},
      {0x87, "ELLIPSE"},        {0x88, "ARC"},
      {0x89, "POLYLINE"},       {0x8A, "RECTANGLE"},
      {0x8B, "ROUND_RECT"},     {0x8C, "BITMAP"},
      {0x8F, "TEXT"},           {0x93, "CURVE"},
      {0xC1, "HANDLE_ESCAPE"},
  };
  // The key is the id made of class and code, the same value as the high byte of the header. An id
  // without a name gives null, which the dump shows as UNKNOWN.
  auto it = kNames.find(cls << 6 | code);
  return it == kNames.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// The text dump

struct Dump {
  // Grows with each block and is written out in one piece by VDFINISH.
  std::string text;
  // Set by the real-size record and kept across blocks, so it holds for the rest of the stream.
  bool floats = false;
  // Counts refused blocks as well, so the numbers in the dump match the order in which the blocks
  // came.
  uint32_t blocks = 0;

  void Line(const std::string& s) { text += s + "\n"; }

  std::string Transform(Body& b) {
    ElementTransform t = ReadTransform(b);
    return Format("kind=%04X angle=%s reals=%s,%s origin=%s,%s scale=%s,%s", uint16_t(t.kind),
                  Real(t.angle).c_str(), Real(t.r1).c_str(), Real(t.r2).c_str(), Real(t.ox).c_str(),
                  Real(t.oy).c_str(), Real(t.sx).c_str(), Real(t.sy).c_str());
  }
  std::string Reals(Body& b, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + Real(b.Real());
    return s;
  }
  std::string Nodes(uint16_t vector) {
    std::vector<Point> pts = VectorNodes(vector);
    std::string s = Format("nodes=%zu", pts.size());
    // The nodes follow their count as x,y pairs separated by blanks. RecordBody finds them again
    // behind the nodes key.
    for (const Point& p : pts) s += " " + Real(p.x) + "," + Real(p.y);
    return s;
  }
  std::string LayerInfo(uint16_t handle) {
    std::vector<uint8_t> b = BlockBytes(handle);
    // A handle that does not lead to a full block shows up as a question mark, so the record still
    // gets its line.
    if (b.size() < kLayerInfoBytes) return "layer=?";
    size_t n = 0;
    while (n < kLayerNameBytes && b[LIB_NAME + n]) ++n;
    return Format("layer=%d name=%s flag=%d visible=%d symbols=%u", int16_t(Le16(&b[LIB_NUMBER])),
                  Quoted(&b[LIB_NAME], n).c_str(), int16_t(Le16(&b[LIB_FLAG])),
                  int16_t(Le16(&b[LIB_VISIBLE])), Le32(&b[LIB_SYMBOLS]));
  }
  std::string Parameters(uint16_t handle) {
    std::vector<uint8_t> b = BlockBytes(handle);
    if (b.size() < kExportParameterBytes) return "parameters=?";
    std::string s = "page=";
    for (int i = 0; i < 6; ++i)
      s += Format(i ? ",%d" : "%d", int16_t(Le16(&b[EPR_PAGE_WIDTH + 2 * i])));
    s += " extents=";
    for (int i = 0; i < 4; ++i) s += (i ? "," : "") + Real(LeReal(&b[EPR_EXTENTS + 8 * i]));
    s += Format(" background=%02X%02X%02X wide=%d extended=%d gradients=%d flag10=%d flag01=%d",
                b[EPR_BACKGROUND], b[EPR_BACKGROUND + 1], b[EPR_BACKGROUND + 2],
                Le16(&b[EPR_WIDE_LINES]), Le16(&b[EPR_EXTENDED]), Le16(&b[EPR_GRADIENTS]),
                Le16(&b[EPR_FLAG10]), Le16(&b[EPR_FLAG01]));
    const uint16_t count = Le16(&b[EPR_GRADIENT_COUNT]);
    s += Format(" table=%u", count);
    // The stored count is printed as it is, but the entries stop at 63: 62 + 63 * 5 = 377 is the
    // size checked above, so a larger count cannot lead past the block.
    for (uint16_t i = 0; i < count && i < kGradientTableEntries; ++i) {
      const uint8_t* e = &b[EPR_GRADIENT_TABLE + i * kGradientEntryBytes];
      s += Format(" [%u %u %u %u]", e[0], e[1], e[2], Le16(e + 3));
    }
    return s;
  }
  std::string BitmapInfo(uint16_t handle) {
    std::vector<uint8_t> b = BlockBytes(handle);
    if (b.size() < kBitmapBlockBytes) return "bitmap=?";
    // The fields are numbered in words, so field i starts at byte 2 * i.
    auto w = [&](int i) { return int16_t(Le16(&b[2 * i])); };
    Pixels px;
    // The bitmap word names a second block that holds the image itself. When that cannot be
    // decoded, the line keeps the fields and says that there are no pixels.
    const bool decoded = DecodePackedDib(BlockBytes(uint16_t(w(BMB_BITMAP))), px);
    return Format(
        "size=%dx%d bpp=%d rowbytes=%d planes=%d source=%d,%d,%d,%d dest=%d,%d,%d,%d "
        "pixels=%s",
        w(BMB_WIDTH), w(BMB_HEIGHT), w(BMB_BITS_PIXEL), w(BMB_ROW_BYTES), w(BMB_PLANES),
        w(BMB_SOURCE), w(BMB_SOURCE + 1), w(BMB_SOURCE + 2), w(BMB_SOURCE + 3), w(BMB_DEST),
        w(BMB_DEST + 1), w(BMB_DEST + 2), w(BMB_DEST + 3),
        decoded ? Format("%dx%d:%08X", px.width, px.height, Fnv(px.rgb)).c_str() : "none");
  }

  void OnRecord(const Record& r) {
    const char* name = RecordName(r.cls, r.code);
    std::string line = Format("%04X %s", r.header, name ? name : "UNKNOWN");
    // Records without a name show their length because their fields cannot be explained. 0x8FFF is
    // a text record in the long form, whose header does not tell the length.
    if (!name || r.header == 0x8FFF) line += Format(" length=%u", r.length);
    Body b(r, floats);
    std::string s;
    std::string fields;
    // The cases are the ids of RecordName, class * 64 + code.
    switch (r.cls << 6 | r.code) {
      case 0x03:
        if (b.CountedString(s))
          fields = Quoted(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        break;
      case 0x02: {
        const int16_t size = b.Word();
        fields = Format("%d", size);
        // The new size applies from the next record on, and a record cut short leaves the old one
        // in force.
        if (b.Ok()) floats = size == 1;
        break;
      }
      case 0x05:
        // A body of two bytes is the handle of a layer information block. The other form holds
        // plain words.
        if (r.length == 2)
          fields = LayerInfo(uint16_t(b.Word()));
        else
          fields = Format("%d %d", b.Word(), b.Word());
        break;
      case 0x07:
      case 0x5B:
        fields = Transform(b);
        break;
      case 0x0B:
        fields = Transform(b);
        fields += Format(" %d", b.Word());
        break;
      case 0x41:
      case 0x87:
      case 0x8A:
        fields = Reals(b, 4);
        break;
      case 0x43:
        fields = Reals(b, 1);
        break;
      case 0x4C:
        fields = Reals(b, 3);
        break;
      case 0x8B:
        fields = Reals(b, 6);
        break;
      case 0x45:
      case 0x46:
      case 0x47:
      case 0x48:
        fields = Format("%06X", Colour(b));
        break;
      case 0x5A: {
        const uint16_t flags = uint16_t(b.Word());
        if (b.CountedString(s))
          fields = Format("flags=%04X face=%s", flags,
                          Quoted(reinterpret_cast<const uint8_t*>(s.data()), s.size()).c_str());
        break;
      }
      case 0x88: {
        fields = "rect=" + Reals(b, 4);
        const int16_t closure = b.Word();
        fields += Format(" closure=%d start=", closure) + Reals(b, 2) + " end=" + Reals(b, 2);
        fields += Format(" direction=%d", b.Word());
        break;
      }
      case 0x89: {
        const uint16_t vector = uint16_t(b.Word());
        const int16_t closed = b.Word();
        // The nodes are written out in place of the vector's handle, so that equal pictures give
        // equal lines.
        fields = Format("closed=%d ", closed) + Nodes(vector);
        break;
      }
      case 0x93: {
        // Each declarator is complete before the next one starts, so the words are read in the
        // order of the record.
        const int16_t kind = b.Word(), option = b.Word(), closed = b.Word();
        const uint16_t vector = uint16_t(b.Word());
        fields = Format("kind=%d option=%d closed=%d ", kind, option, closed) + Nodes(vector);
        break;
      }
      case 0x8C:
        fields = BitmapInfo(uint16_t(b.Word()));
        break;
      case 0x8F: {
        // The run has fixed offsets with eight-byte reals, whatever size the real-size record
        // announced. The text follows as a counted string.
        const uint8_t* run = b.Bytes(kTextRunBytes);
        if (run && b.CountedString(s)) {
          fields = Format("at=%s,%s style=%d halign=%d valign=%d angle=%s em=%s width=%s text=%s",
                          Real(LeReal(run + TRB_X)).c_str(), Real(LeReal(run + TRB_Y)).c_str(),
                          int16_t(Le16(run + TRB_STYLE)), run[TRB_HALIGN], run[TRB_VALIGN],
                          Real(LeReal(run + TRB_ANGLE)).c_str(),
                          Real(LeReal(run + TRB_EM_HEIGHT)).c_str(),
                          Real(LeReal(run + TRB_WIDTH)).c_str(),
                          Quoted(reinterpret_cast<const uint8_t*>(s.data()), s.size()).c_str());
        }
        break;
      }
      case 0xC1: {
        const int16_t one = b.Word(), subtype = b.Word();
        const uint16_t handle = uint16_t(b.Word());
        fields = Format("%d %d ", one, subtype);
        // Subtype 51 carries the export parameters and 52 a symbol name. Other subtypes show just
        // their two words, since nothing is known here of what their handle means.
        if (subtype == 51) {
          fields += Parameters(handle);
        } else if (subtype == 52) {
          std::vector<uint8_t> name = BlockBytes(handle);
          size_t n = 0;
          while (n < name.size() && n < kSymbolNameBytes && name[n]) ++n;
          fields += "name=" + Quoted(name.data(), n);
        }
        break;
      }
      default:
        if (!name) {
          // At most 32 bytes are shown. The length printed earlier on the line tells whether there
          // were more.
          for (uint32_t i = 0; i < r.length && i < 32; ++i) fields += Format("%02X", r.body[i]);
        } else {
          // Records of words alone.
          while (b.Left() >= 2) fields += Format(fields.empty() ? "%d" : " %d", b.Word());
        }
        break;
    }
    // Marks a body that ended before its fields did. The values read after that point are zeros.
    if (!b.Ok()) fields += " SHORT";
    if (!fields.empty()) line += " " + fields;
    Line(line);
  }

  void Block(const std::vector<uint8_t>& block) {
    std::vector<Record> records;
    ++blocks;
    // A block that does not frame gives one line and none of its records, not even those before
    // the fault.
    if (!FrameBlock(block, records)) {
      Line(Format("BLOCK %u REFUSED", blocks));
      return;
    }
    Line(Format("BLOCK %u %zu", blocks, records.size()));
    for (const Record& r : records) OnRecord(r);
  }
};

// ---------------------------------------------------------------------------
// SVG

struct Svg {
  // The graphics state that the records change step by step. A shape is written with the colours,
  // pen and fill in force when its record arrives, so the order of the records matters and the
  // state lives on from block to block.
  bool floats = false;
  std::string body;
  // Patterns and gradients gather here apart from the shapes, because Document places them ahead
  // of the body that refers to them.
  std::string defs;
  double pageW = 0, pageH = 0;
  double extents[4] = {0, 0, 0, 0};
  bool haveExtents = false;
  uint32_t background = 0xFFFFFF;
  uint32_t fill = 0, line = 0, fill2 = 0xFFFFFF;
  int16_t fillStyle = 0, penStyle = 1, hatch = 0, join = 1, cap = 1;
  double width = 0;
  std::string face = "sans-serif";
  uint16_t fontFlags = 0;
  ElementTransform placement;
  // A compound path collects the outlines of its pieces.
  int compound = 0;
  // Filled by Shape while a compound is open and turned into one path when the outermost compound
  // ends.
  std::string compoundPath;
  // These two counters give each gradient and pattern an id of its own within the document.
  uint32_t gradients = 0;
  uint32_t patterns = 0;

  static std::string Hex(uint32_t rgb) { return Format("#%06X", rgb); }
  static std::string N(double v) { return Real(v); }

  // Gives the fill of the current state. For styles 3 and 5 a call also adds a new definition to
  // defs, so it should be made once for a shape that is really written.
  std::string FillAttr() {
    switch (fillStyle) {
      case 1:
        return "fill=\"" + Hex(fill) + "\"";
      case 3: {
        const std::string id = Format("h%u", ++patterns);
        // The tile is drawn in an 8 by 8 square and enlarged five times to 40 units, which is 8
        // pixels at 480 units and 96 pixels per inch. A hatch number outside 0 to 5 takes the
        // first pattern.
        const char* lines[] = {"M0,4 H8",   "M4,0 V8",         "M0,0 L8,8",
                               "M8,0 L0,8", "M0,4 H8 M4,0 V8", "M0,0 L8,8 M8,0 L0,8"};
        defs += "<pattern id=\"" + id +
                "\" width=\"40\" height=\"40\" patternUnits=\"userSpaceOnUse\">"
                "<path transform=\"scale(5)\" d=\"" +
                std::string(lines[hatch >= 0 && hatch < 6 ? hatch : 0]) + "\" stroke=\"" +
                Hex(fill) + "\" stroke-width=\"0.2\" fill=\"none\"/></pattern>\n";
        return "fill=\"url(#" + id + ")\"";
      }
      case 5: {
        const std::string id = Format("g%u", ++gradients);
        // Runs from the first fill colour to the second in SVG's default direction, left to right.
        defs += "<linearGradient id=\"" + id + "\"><stop offset=\"0\" stop-color=\"" + Hex(fill) +
                "\"/><stop offset=\"1\" stop-color=\"" + Hex(fill2) + "\"/></linearGradient>\n";
        return "fill=\"url(#" + id + ")\"";
      }
      default:
        return "fill=\"none\"";
    }
  }
  std::string StrokeAttr() {
    if (penStyle == 10) return "stroke=\"none\"";
    // The thinnest line is one pixel of the 96 dots per inch the picture is shown at.
    const double w = width > 5 ? width : 5;
    std::string s = "stroke=\"" + Hex(line) + "\" stroke-width=\"" + N(w) + "\"";
    // Indexed by pen style. Styles 2 to 5 are dashed, and the two empty entries keep the numbers
    // in line; the remaining styles other than 10 give a solid line.
    const char* dashes[] = {"", "", "30,10", "5,10", "30,10,5,10", "30,10,5,10,5,10"};
    if (penStyle >= 2 && penStyle <= 5)
      s += std::string(" stroke-dasharray=\"") + dashes[penStyle] + "\"";
    s += join == 2 ? " stroke-linejoin=\"round\"" : " stroke-linejoin=\"miter\"";
    s += cap == 2 ? " stroke-linecap=\"round\"" : cap == 0 ? " stroke-linecap=\"square\"" : "";
    return s;
  }
  // The caller passes the same outline twice, as an open SVG tag and as path data. Outside a
  // compound the tag is completed with the current fill and stroke; inside one the path data is
  // collected and the tag is dropped.
  void Shape(const std::string& element, const std::string& pathData) {
    if (compound) {
      compoundPath += pathData + " ";
      return;
    }
    body += element + " " + FillAttr() + " " + StrokeAttr() + "/>\n";
  }
  // Two points (0,0) and (10,0) give M0.000,0.000 L10.000,0.000, with Z added when the outline is
  // closed.
  static std::string PolyData(const std::vector<Point>& pts, bool closed) {
    std::string d;
    for (size_t i = 0; i < pts.size(); ++i) d += (i ? " L" : "M") + N(pts[i].x) + "," + N(pts[i].y);
    return d + (closed ? " Z" : "");
  }

  void OnRecord(const Record& r) {
    Body b(r, floats);
    switch (r.cls << 6 | r.code) {
      case 0x02:
        floats = b.Word() == 1;
        break;
      case 0x0B:
        ++compound;
        // Compounds may be nested. Just the outermost one starts a new path, and the pieces of the
        // inner ones join it.
        if (compound == 1) compoundPath.clear();
        break;
      case 0x0C:
        // An end without a beginning is ignored, and an empty compound writes nothing. The path is
        // painted with the state in force at the end, and the even-odd rule leaves holes where
        // pieces overlap.
        if (compound > 0 && --compound == 0 && !compoundPath.empty())
          body += "<path d=\"" + compoundPath + "\" fill-rule=\"evenodd\" " + FillAttr() + " " +
                  StrokeAttr() + "/>\n";
        break;
      case 0x41:
        for (double& e : extents) e = b.Real();
        // Document uses the extents when the page size is missing, so values from a body cut short
        // must not count.
        haveExtents = b.Ok();
        break;
      case 0x45:
        fill = Colour(b);
        break;
      case 0x46:
        line = Colour(b);
        break;
      case 0x47:
        fill2 = Colour(b);
        break;
      case 0x48:
        background = Colour(b);
        break;
      case 0x4B:
        penStyle = b.Word();
        break;
      case 0x4C:
        width = b.Real();
        break;
      case 0x4D:
        cap = b.Word();
        break;
      case 0x54:
        join = b.Word();
        break;
      case 0x56:
        fillStyle = b.Word();
        break;
      case 0x59:
        hatch = b.Word();
        break;
      case 0x5A: {
        fontFlags = uint16_t(b.Word());
        std::string s;
        // An empty name leaves the previous face in force, so the attribute does not end up empty.
        if (b.CountedString(s) && !s.empty()) face = s;
        break;
      }
      case 0x5B:
        placement = ReadTransform(b);
        break;
      case 0x87: {
        const double l = b.Real(), t = b.Real(), rr = b.Real(), bb = b.Real();
        const double cx = (l + rr) / 2, cy = (t + bb) / 2, rx = std::fabs(rr - l) / 2,
                     ry = std::fabs(bb - t) / 2;
        // As path data the ellipse is made of two half arcs, because an SVG arc whose ends
        // coincide draws nothing.
        Shape("<ellipse cx=\"" + N(cx) + "\" cy=\"" + N(cy) + "\" rx=\"" + N(rx) + "\" ry=\"" +
                  N(ry) + "\"",
              "M" + N(cx - rx) + "," + N(cy) + " A" + N(rx) + "," + N(ry) + " 0 1 0 " + N(cx + rx) +
                  "," + N(cy) + " A" + N(rx) + "," + N(ry) + " 0 1 0 " + N(cx - rx) + "," + N(cy) +
                  " Z");
        break;
      }
      case 0x8A:
      case 0x8B: {
        const double l = b.Real(), t = b.Real(), rr = b.Real(), bb = b.Real();
        // Code 10 is the plain rectangle and code 11 the round one, which alone carries the two
        // radii.
        const double rx = r.code == 11 ? b.Real() : 0, ry = r.code == 11 ? b.Real() : 0;
        // The corners may come in either order. SVG refuses a negative width, hence the smaller
        // coordinate and the absolute difference.
        std::string e = "<rect x=\"" + N(std::min(l, rr)) + "\" y=\"" + N(std::min(t, bb)) +
                        "\" width=\"" + N(std::fabs(rr - l)) + "\" height=\"" +
                        N(std::fabs(bb - t)) + "\"";
        if (rx > 0 || ry > 0) e += " rx=\"" + N(rx) + "\" ry=\"" + N(ry) + "\"";
        Shape(e, "M" + N(l) + "," + N(t) + " H" + N(rr) + " V" + N(bb) + " H" + N(l) + " Z");
        break;
      }
      case 0x88: {
        const double l = b.Real(), t = b.Real(), rr = b.Real(), bb = b.Real();
        const int16_t closure = b.Word();
        const double sx = b.Real(), sy = b.Real(), ex = b.Real(), ey = b.Real();
        const int16_t direction = b.Word();
        const double cx = (l + rr) / 2, cy = (t + bb) / 2, rx = std::fabs(rr - l) / 2,
                     ry = std::fabs(bb - t) / 2;
        // A flat rectangle would make the projection below divide by zero, so nothing is drawn for
        // it.
        if (rx <= 0 || ry <= 0) break;
        // The radial points projected onto the ellipse; angles counted counter-clockwise on
        // the page (y grows downwards).
        const double a0 = std::atan2(-(sy - cy) / ry, (sx - cx) / rx);
        const double a1 = std::atan2(-(ey - cy) / ry, (ex - cx) / rx);
        const bool ccw = direction != -1;
        // The loop brings the sweep above 0 and up to a full turn. From 90 degrees to 0
        // counter-clockwise the difference is -90, which becomes 270 and sets the large-arc flag;
        // clockwise it is 90 and the flag stays 0.
        double sweep = ccw ? a1 - a0 : a0 - a1;
        while (sweep <= 0) sweep += 2 * 3.14159265358979323846;
        const Point p0{cx + rx * std::cos(a0), cy - ry * std::sin(a0)};
        const Point p1{cx + rx * std::cos(a1), cy - ry * std::sin(a1)};
        // The last flag is 0 for counter-clockwise, because SVG counts positive angles clockwise
        // on a page whose y grows downwards.
        std::string d = "M" + N(p0.x) + "," + N(p0.y) + " A" + N(rx) + "," + N(ry) + " 0 " +
                        (sweep > 3.14159265358979323846 ? "1 " : "0 ") + (ccw ? "0 " : "1 ") +
                        N(p1.x) + "," + N(p1.y);
        // Closure 2 joins the ends through the centre as a pie, and 1 joins them directly as a
        // chord.
        if (closure == 2) d += " L" + N(cx) + "," + N(cy) + " Z";
        if (closure == 1) d += " Z";
        // An open arc is not filled. Shape reads the fill from the state, so the style is switched
        // off for this call and put back for the shapes that follow.
        const int16_t saved = fillStyle;
        if (closure == 0) fillStyle = 0;
        Shape("<path d=\"" + d + "\"", d);
        fillStyle = saved;
        break;
      }
      case 0x89: {
        const uint16_t vector = uint16_t(b.Word());
        const int16_t closed = b.Word();
        // A short body would leave the vector handle or the closed word at 0, so the shape is
        // dropped before the library is asked.
        if (!b.Ok()) break;
        std::vector<Point> pts = VectorNodes(vector);
        if (pts.empty()) break;
        std::string points;
        for (const Point& p : pts) points += N(p.x) + "," + N(p.y) + " ";
        const int16_t saved = fillStyle;
        // The same exchange as for an open arc: an open line is stroked without a fill, and the
        // style is restored afterwards.
        if (!closed) fillStyle = 0;
        Shape(std::string(closed ? "<polygon" : "<polyline") + " points=\"" + points + "\"",
              PolyData(pts, closed != 0));
        fillStyle = saved;
        break;
      }
      case 0x93: {
        const int16_t kind = b.Word();
        // The option word has to be read to reach the closed flag behind it; it plays no part in
        // the drawing.
        b.Word();
        const int16_t closed = b.Word();
        const uint16_t vector = uint16_t(b.Word());
        if (!b.Ok()) break;
        std::vector<Point> pts = VectorNodes(vector);
        if (pts.empty()) break;
        std::string d;
        if (kind == 2) {
          d = "M" + N(pts[0].x) + "," + N(pts[0].y);
          // The first node is the start, and each further three are two control points and an end.
          // Seven nodes give two segments, and one or two left over at the end are ignored.
          for (size_t i = 1; i + 2 < pts.size(); i += 3)
            d += " C" + N(pts[i].x) + "," + N(pts[i].y) + " " + N(pts[i + 1].x) + "," +
                 N(pts[i + 1].y) + " " + N(pts[i + 2].x) + "," + N(pts[i + 2].y);
          if (closed) d += " Z";
        } else {
          d = PolyData(pts, closed != 0);  // a spline shown through its control points
        }
        const int16_t saved = fillStyle;
        if (!closed) fillStyle = 0;
        Shape("<path d=\"" + d + "\"", d);
        fillStyle = saved;
        break;
      }
      case 0x8C: {
        std::vector<uint8_t> blk = BlockBytes(uint16_t(b.Word()));
        if (blk.size() < kBitmapBlockBytes) break;
        auto w = [&](int i) { return int16_t(Le16(&blk[2 * i])); };
        Pixels px;
        // The block describes the placement, and its bitmap word leads to the image. An image that
        // cannot be decoded leaves nothing in the picture.
        if (!DecodePackedDib(BlockBytes(uint16_t(w(BMB_BITMAP))), px)) break;
        // The source rectangle (inclusive) cut out of the image.
        int32_t sl = std::max<int32_t>(0, w(BMB_SOURCE)),
                st = std::max<int32_t>(0, w(BMB_SOURCE + 1));
        // The right and bottom edges are part of the source, so they are limited to width - 1 and
        // height - 1, and the size below adds 1.
        int32_t sr = std::min<int32_t>(px.width - 1, w(BMB_SOURCE + 2));
        int32_t sb = std::min<int32_t>(px.height - 1, w(BMB_SOURCE + 3));
        // A source that lies outside the image has no pixels left, and the division of the scaling
        // below needs a non-empty cut.
        if (sr < sl || sb < st) break;
        Pixels cut;
        cut.width = sr - sl + 1;
        cut.height = sb - st + 1;
        for (int32_t y = st; y <= sb; ++y)
          cut.rgb.insert(cut.rgb.end(), px.rgb.begin() + (size_t(y) * px.width + sl) * 3,
                         px.rgb.begin() + (size_t(y) * px.width + sr + 1) * 3);
        const double dl = w(BMB_DEST), dt = w(BMB_DEST + 1), dr = w(BMB_DEST + 2),
                     db = w(BMB_DEST + 3);
        // The pixels scaled to the size the picture is shown at (96 per inch), each one a
        // block, so that a viewer does not blur them.
        Pixels shown;
        // Five units make one pixel, so a target 960 units wide is shown with 192. The lower limit
        // keeps a thin bitmap visible and the upper one bounds the size of the file.
        shown.width = std::clamp(int32_t(std::lround(std::fabs(dr - dl) / 5)), 1, 2048);
        shown.height = std::clamp(int32_t(std::lround(std::fabs(db - dt) / 5)), 1, 2048);
        shown.rgb.resize(size_t(shown.width) * shown.height * 3);
        for (int32_t y = 0; y < shown.height; ++y)
          for (int32_t x = 0; x < shown.width; ++x) {
            // Takes the nearest source pixel without mixing colours. With a cut of 2 pixels shown
            // as 6, x = 0 to 2 reads pixel 0 and x = 3 to 5 reads pixel 1.
            const int32_t sx = int32_t(int64_t(x) * cut.width / shown.width);
            const int32_t sy = int32_t(int64_t(y) * cut.height / shown.height);
            std::memcpy(&shown.rgb[(size_t(y) * shown.width + x) * 3],
                        &cut.rgb[(size_t(sy) * cut.width + sx) * 3], 3);
          }
        const std::string png = EncodePng(shown);
        if (png.empty()) break;
        body += "<image x=\"" + N(std::min(dl, dr)) + "\" y=\"" + N(std::min(dt, db)) +
                "\" width=\"" + N(std::fabs(dr - dl)) + "\" height=\"" + N(std::fabs(db - dt)) +
                "\" preserveAspectRatio=\"none\" "
                "href=\"data:image/png;base64," +
                Base64(png) + "\"/>\n";
        break;
      }
      case 0x8F: {
        const uint8_t* run = b.Bytes(kTextRunBytes);
        std::string s;
        if (!run || !b.CountedString(s) || s.empty()) break;
        const double x = LeReal(run + TRB_X), y = LeReal(run + TRB_Y);
        const double em = LeReal(run + TRB_EM_HEIGHT);
        std::string text;
        // Characters with a meaning in XML are escaped. Bytes from 0x7F up become number
        // references, 0xE9 as &#233; for one, since the document is declared as UTF-8 and a lone
        // byte would not be valid there.
        for (unsigned char c : s) {
          if (c == '<')
            text += "&lt;";
          else if (c == '>')
            text += "&gt;";
          else if (c == '&')
            text += "&amp;";
          else if (c < 0x20 || c >= 0x7F)
            text += Format("&#%u;", c);
          else
            text += char(c);
        }
        std::string faceText;
        // The face goes into a quoted attribute, so characters that would end or break it become
        // blanks.
        for (char c : face) faceText += c == '"' || c == '&' || c == '<' ? ' ' : c;
        // The reference point is the top of the character cell; the baseline lies about
        // an em height below it.
        body += "<text x=\"" + N(x) + "\" y=\"" + N(y + em * 0.9) + "\" font-family=\"" + faceText +
                "\" font-size=\"" + N(em) + "\" fill=\"" + Hex(line) + "\"" +
                (fontFlags & 0x2000 ? " font-style=\"italic\"" : "") + " xml:space=\"preserve\"";
        // The turn is made about the reference point, not the baseline, so the top of the first
        // cell stays in place.
        if (placement.angle != 0)
          body += " transform=\"rotate(" + N(placement.angle) + " " + N(x) + " " + N(y) + ")\"";
        body += ">" + text + "</text>\n";
        break;
      }
      case 0xC1: {
        b.Word();
        const int16_t subtype = b.Word();
        const uint16_t handle = uint16_t(b.Word());
        // The page size comes from the export parameters, subtype 51. The other escapes change
        // nothing in the picture.
        if (subtype != 51 || !b.Ok()) break;
        std::vector<uint8_t> p = BlockBytes(handle);
        if (p.size() < kExportParameterBytes) break;
        pageW = int16_t(Le16(&p[EPR_PAGE_WIDTH]));
        pageH = int16_t(Le16(&p[EPR_PAGE_WIDTH + 2]));
        break;
      }
      default:
        break;
    }
  }

  void Block(const std::vector<uint8_t>& block) {
    std::vector<Record> records;
    if (!FrameBlock(block, records)) return;
    for (const Record& r : records) OnRecord(r);
  }

  // Puts the file together at the end of the job, since the page size, the background and the
  // definitions may arrive or change at any point of the stream.
  std::string Document() const {
    double x = 0, y = 0, w = pageW, h = pageH;
    // The page size is preferred, the extents come next, and a square of 480 units, one inch, is
    // the last resort, so the view box has a positive size.
    if ((w <= 0 || h <= 0) && haveExtents) {
      x = extents[0];
      y = extents[1];
      w = extents[2] - extents[0];
      h = extents[3] - extents[1];
    }
    if (w <= 0 || h <= 0) w = h = 480;
    // 480 units per inch, shown at 96 pixels per inch.
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        N(w / 5) + "\" height=\"" + N(h / 5) + "\" viewBox=\"" + N(x) + " " + N(y) + " " + N(w) +
        " " + N(h) + "\">\n";
    if (!defs.empty()) s += "<defs>\n" + defs + "</defs>\n";
    // Written before the body, because SVG paints in document order and the background has to lie
    // under the shapes.
    s += "<rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) +
         "\" fill=\"" + Hex(background) + "\"/>\n";
    return s + body + "</svg>\n";
  }
};

// ---------------------------------------------------------------------------
// Reading a dump back into records

// One line of a dump read back: the values after its keys.
struct DumpLine {
  std::string text;
  // The text after "key=" up to the next blank (a quoted value whole); empty without it.
  std::string Value(const char* key) const {
    // The blank in front keeps a key from matching the tail of a longer one, and the equals sign
    // keeps flag from matching flag10.
    const std::string k = std::string(" ") + key + "=";
    const size_t at = text.find(k);
    if (at == std::string::npos) return std::string();
    size_t from = at + k.size(), to = from;
    if (from < text.size() && text[from] == '"') {
      // An escaped character is stepped over together with its backslash, so an escaped quote does
      // not end the value. The quotes stay on the result, as Unquoted expects them.
      for (to = from + 1; to < text.size() && text[to] != '"'; ++to)
        if (text[to] == '\\') ++to;
      return text.substr(from, to + 1 - from);
    }
    while (to < text.size() && text[to] != ' ') ++to;
    return text.substr(from, to - from);
  }
};

// Picks out the numbers and passes over what lies between them: "10,-5.5 [3" gives 10, -5.5 and 3.
// Letters are skipped too, except where strtod itself reads a word such as nan.
std::vector<double> Numbers(const std::string& s) {
  std::vector<double> out;
  const char* p = s.c_str();
  while (*p) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) {
      // Moving on by one character when nothing was read is what lets the loop come to an end.
      ++p;
      continue;
    }
    out.push_back(v);
    p = end;
  }
  return out;
}

// The reverse of Quoted. The first and last characters are taken for the quotes and dropped
// without a look, and a text shorter than two characters gives an empty string.
std::string Unquoted(const std::string& q) {
  std::string s;
  for (size_t i = 1; i + 1 < q.size(); ++i) {
    if (q[i] != '\\' || i + 2 >= q.size()) {
      s += q[i];
      continue;
    }
    ++i;
    // Two hexadecimal digits must follow before the closing quote: \x0A becomes the single byte
    // 10.
    if (q[i] == 'x' && i + 2 < q.size()) {
      s += char(std::strtoul(q.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      s += q[i];
    }
  }
  return s;
}

// A record's bytes as they are made from a dump line; a value that does not fit its field
// clears ok and the record is refused.
struct Bytes {
  std::vector<uint8_t> b;
  // Stays false once cleared, so the caller can fill in a whole record and check it once.
  bool ok = true;
  // v when it is a number from lo to hi; otherwise 0, and the record is refused.
  double In(double v, double lo, double hi) {
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    ok = false;
    return 0;
  }
  // The whole number of a key's text from lo to hi; 0 for no text.
  long Int(const std::string& s, long lo, long hi, int base = 10) {
    // A key missing from the line therefore counts as 0 and does not refuse the record.
    if (s.empty()) return 0;
    // strtol reports an overflow through errno and does not clear it on success, so an old value
    // has to be removed first.
    errno = 0;
    const long v = std::strtol(s.c_str(), nullptr, base);
    if (errno == 0 && v >= lo && v <= hi) return v;
    ok = false;
    return 0;
  }
  // A word, signed or not.
  void W(double v) {
    // Signed and unsigned words share one range, so -1 and 65535 both give the bytes FF FF. A
    // fraction is cut off.
    const uint16_t w = uint16_t(int32_t(In(v, -32768, 65535)));
    b.push_back(uint8_t(w));
    b.push_back(uint8_t(w >> 8));
  }
  // Eight bytes, lowest first, the layout that LeReal reads.
  void R(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(bits >> (8 * i)));
  }
  // The same form that Body::CountedString reads: the count, the characters and a blank after an
  // even count. Text past 255 characters is cut, as the count has one byte.
  void S(const std::string& s) {
    const size_t n = std::min<size_t>(s.size(), 255);
    b.push_back(uint8_t(n));
    b.insert(b.end(), s.begin(), s.begin() + n);
    if (n % 2 == 0) b.push_back(' ');
  }
};

// The handles and vectors a block's records name, freed when the block has been read.
struct BlockHandles {
  // Owns what it creates. Copies are ruled out below, because two owners would free the same
  // handles twice.
  std::vector<uint16_t> blocks;
  std::vector<uint16_t> vectors;
  BlockHandles() = default;
  BlockHandles(const BlockHandles&) = delete;
  BlockHandles& operator=(const BlockHandles&) = delete;
  ~BlockHandles() { Free(); }
  uint16_t Block(const std::vector<uint8_t>& bytes) {
    // One byte is the least that is asked for, so empty contents still get a handle. The answer is
    // 0 when the memory cannot be had.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(bytes.size() ? bytes.size() : 1));
    auto* p = h ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr;
    if (!p) return 0;
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(h);
    blocks.push_back(h);
    return h;
  }
  uint16_t Vector(const std::vector<double>& xy) {
    if (!Lib().Bind()) return 0;
    const uint16_t v = Lib().newVector(16, 0, 0);
    if (!v) return 0;
    // Noted before it is filled, so that the vector is freed even if adding a node ends in an
    // exception.
    vectors.push_back(v);
    // Takes the numbers in x,y pairs, and an odd one at the end is dropped. Two reals make the 16
    // bytes announced as the node size.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      Bytes node;
      node.R(xy[i]);
      node.R(xy[i + 1]);
      Lib().addNode(v, node.b.data());
    }
    return v;
  }
  // Runs after each block and again from the destructor. Clearing the lists makes the repeated
  // call harmless.
  void Free() {
    for (uint16_t h : blocks) GlobalFree(h);
    if (Lib().Bind())
      for (uint16_t v : vectors) Lib().freeVector(v);
    blocks.clear();
    vectors.clear();
  }
};

// The transform of a dump line's keys.
void TransformBytes(const DumpLine& l, Bytes& out) {
  out.W(double(out.Int(l.Value("kind"), 0, 0xFFFF, 16)));
  out.R(Numbers(l.Value("angle")).empty() ? 0 : Numbers(l.Value("angle"))[0]);
  // The keys stand in the order in which ReadTransform reads the fields. A missing value becomes 0
  // and surplus ones are dropped, so the transform has its full 58 bytes.
  for (const char* key : {"reals", "origin", "scale"}) {
    std::vector<double> v = Numbers(l.Value(key));
    v.resize(2, 0);
    out.R(v[0]);
    out.R(v[1]);
  }
}

// The body of one record line; false for a record that is not read back (a bitmap, whose
// pixels the dump does not hold) or a line without its values. A value out of its field's
// range clears out.ok.
bool RecordBody(const DumpLine& l, uint16_t header, BlockHandles& handles, Bytes& out) {
  const int id = (header >> 14) << 6 | ((header >> 8) & 63);
  // The four digits of the header and a blank fill positions 0 to 4, so the name starts at 5. For
  // "4504 FILL_COLOR FF0000" the rest is " FF0000", with its leading blank.
  const size_t afterName = l.text.find(' ', 5);
  const std::string rest = afterName == std::string::npos ? "" : l.text.substr(afterName);
  auto word = [&](const char* key) { return double(out.Int(l.Value(key), -32768, 65535)); };
  auto byte = [&](const char* key) { return uint8_t(out.Int(l.Value(key), 0, 255)); };
  // Writes exactly n reals, filling up with zeros or cutting off, so the body keeps the size its
  // id calls for.
  auto reals = [&](const std::string& s, size_t n) {
    std::vector<double> v = Numbers(s);
    v.resize(n, 0);
    for (double d : v) out.R(d);
  };
  switch (id) {
    case 0x03:
      if (rest.size() < 2) return false;
      out.S(Unquoted(rest.substr(1)));
      return true;
    case 0x05:
      // Mirrors the dump: a length byte of 2 stands for the handle form, and the layer block is
      // built again from the keys. The other form goes on to the plain words at the end.
      if ((header & 0xFF) == 2) {
        std::vector<uint8_t> b(kLayerInfoBytes, 0);
        const int16_t number = int16_t(out.Int(l.Value("layer"), -32768, 32767));
        b[LIB_NUMBER] = uint8_t(number);
        b[LIB_NUMBER + 1] = uint8_t(uint16_t(number) >> 8);
        const std::string name = Unquoted(l.Value("name"));
        std::memcpy(&b[LIB_NAME], name.data(), std::min<size_t>(name.size(), kLayerNameBytes));
        b[LIB_FLAG] = byte("flag");
        b[LIB_VISIBLE] = byte("visible");
        const std::string count = l.Value("symbols");
        const uint32_t symbols =
            count.empty() ? 0
                          : uint32_t(out.In(std::strtod(count.c_str(), nullptr), 0, 4294967295.0));
        for (int i = 0; i < 4; ++i) b[LIB_SYMBOLS + i] = uint8_t(symbols >> (8 * i));
        // The block is created once the values have proved good. When one did not, the caller sees
        // ok cleared and drops the record, although the answer here is true.
        if (out.ok) out.W(handles.Block(b));
        return true;
      }
      break;
    case 0x07:
    case 0x5B:
      TransformBytes(l, out);
      return true;
    case 0x0B: {
      TransformBytes(l, out);
      // The word of a compound follows the transform without a key, so it is taken from behind the
      // last blank of the line.
      const size_t last = rest.rfind(' ');
      if (last == std::string::npos) return false;
      const std::vector<double> v = Numbers(rest.substr(last));
      out.W(v.empty() ? 0 : v[0]);
      return true;
    }
    case 0x41:
    case 0x87:
    case 0x8A:
      reals(rest, 4);
      return true;
    case 0x43:
      reals(rest, 1);
      return true;
    case 0x4C:
      reals(rest, 3);
      return true;
    case 0x8B:
      reals(rest, 6);
      return true;
    case 0x45:
    case 0x46:
    case 0x47:
    case 0x48: {
      // strtol skips the blank at the start of the rest. FF0000 gives the bytes FF 00 00 and a
      // fourth byte of 0, the four that Colour takes.
      const uint32_t rgb = uint32_t(out.Int(rest, 0, 0xFFFFFF, 16));
      for (uint8_t c : {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), uint8_t(0)})
        out.b.push_back(c);
      return true;
    }
    case 0x5A:
      out.W(double(out.Int(l.Value("flags"), 0, 0xFFFF, 16)));
      out.S(Unquoted(l.Value("face")));
      return true;
    case 0x88:
      reals(l.Value("rect"), 4);
      out.W(word("closure"));
      reals(l.Value("start"), 2);
      reals(l.Value("end"), 2);
      out.W(word("direction"));
      return true;
    case 0x89:
    case 0x93: {
      const size_t at = l.text.find(" nodes=");
      std::vector<double> xy;
      if (at != std::string::npos) {
        // Skips the printed count and starts at the blank behind it. The number of nodes comes
        // from the values themselves.
        const size_t first = l.text.find(' ', at + 1);
        if (first != std::string::npos) xy = Numbers(l.text.substr(first));
      }
      if (id == 0x93) {
        out.W(word("kind"));
        out.W(word("option"));
        out.W(word("closed"));
        if (out.ok) out.W(handles.Vector(xy));
      } else {
        // Read before the vector is made, so that a bad value is known in time, but written after
        // it, because this record holds the vector first and the closed word second.
        const double closed = word("closed");
        if (out.ok) out.W(handles.Vector(xy));
        out.W(closed);
      }
      return true;
    }
    case 0x8C:
      return false;
    case 0x8F: {
      const std::vector<double> at = Numbers(l.Value("at"));
      out.R(at.size() > 0 ? at[0] : 0);
      out.R(at.size() > 1 ? at[1] : 0);
      out.W(word("style"));
      out.b.push_back(byte("halign"));
      out.b.push_back(byte("valign"));
      // Fills bytes 20 and 21: 8 + 8 + 2 + 1 + 1 bytes stand before it, and the angle has to start
      // at offset 22.
      out.W(0);
      for (const char* key : {"angle", "em", "width"}) {
        const std::vector<double> v = Numbers(l.Value(key));
        out.R(v.empty() ? 0 : v[0]);
      }
      const size_t t = l.text.find(" text=");
      // The text is the last key of the line, so the rest is taken whole, blanks included.
      out.S(t == std::string::npos ? "" : Unquoted(l.text.substr(t + 6)));
      return true;
    }
    case 0xC1: {
      // The two words stand before the first key, so the search ends at the first equals sign.
      // From " 1 51 page" come 1 and 51; the letters are passed over.
      const std::vector<double> words = Numbers(rest.substr(0, rest.find('=')));
      const int16_t one = words.size() > 0 ? int16_t(out.In(words[0], -32768, 32767)) : 1;
      const int16_t subtype = words.size() > 1 ? int16_t(out.In(words[1], -32768, 32767)) : 0;
      out.W(one);
      out.W(subtype);
      if (subtype == 52) {
        std::vector<uint8_t> b(kSymbolNameBytes, 0);
        const std::string name = Unquoted(l.Value("name"));
        // The block starts out as zeros, so a shorter name is zero-padded and a longer one is cut
        // at 31 bytes.
        std::memcpy(b.data(), name.data(), std::min<size_t>(name.size(), kSymbolNameBytes));
        if (out.ok) out.W(handles.Block(b));
        return true;
      }
      // Subtypes other than 52 get a parameter block here. Keys missing from the line leave their
      // fields at zero.
      std::vector<uint8_t> b(kExportParameterBytes, 0);
      std::vector<double> page = Numbers(l.Value("page"));
      page.resize(6, 0);
      for (int i = 0; i < 6; ++i) {
        const int16_t v = int16_t(out.In(page[size_t(i)], -32768, 32767));
        b[EPR_PAGE_WIDTH + 2 * i] = uint8_t(v);
        b[EPR_PAGE_WIDTH + 2 * i + 1] = uint8_t(uint16_t(v) >> 8);
      }
      std::vector<double> ext = Numbers(l.Value("extents"));
      ext.resize(4, 0);
      for (int i = 0; i < 4; ++i) {
        Bytes r;
        r.R(ext[size_t(i)]);
        std::memcpy(&b[EPR_EXTENTS + 8 * i], r.b.data(), 8);
      }
      const uint32_t bg = uint32_t(out.Int(l.Value("background"), 0, 0xFFFFFF, 16));
      b[EPR_BACKGROUND] = uint8_t(bg >> 16);
      b[EPR_BACKGROUND + 1] = uint8_t(bg >> 8);
      b[EPR_BACKGROUND + 2] = uint8_t(bg);
      const std::pair<const char*, uint32_t> flags[] = {{"wide", EPR_WIDE_LINES},
                                                        {"extended", EPR_EXTENDED},
                                                        {"gradients", EPR_GRADIENTS},
                                                        {"flag10", EPR_FLAG10},
                                                        {"flag01", EPR_FLAG01}};
      // The fields are words, but the values are limited to 0 to 255, so the low byte is set and
      // the high one stays zero.
      for (const auto& f : flags) b[f.second] = byte(f.first);
      const size_t table = l.text.find(" table=");
      if (table != std::string::npos) {
        std::vector<double> t = Numbers(l.text.substr(table + 7));
        const size_t count = t.empty() ? 0 : size_t(out.In(t[0], 0, double(kGradientTableEntries)));
        b[EPR_GRADIENT_COUNT] = uint8_t(count);
        // t[0] is the count, and entry i takes the four numbers from 1 + 4 * i, so entry 1 is t[5]
        // to t[8]. The second condition stops at an entry the line does not give in full.
        for (size_t i = 0; i < count && 1 + 4 * i + 3 < t.size(); ++i) {
          uint8_t* e = &b[EPR_GRADIENT_TABLE + i * kGradientEntryBytes];
          e[0] = uint8_t(out.In(t[1 + 4 * i], 0, 255));
          e[1] = uint8_t(out.In(t[2 + 4 * i], 0, 255));
          e[2] = uint8_t(out.In(t[3 + 4 * i], 0, 255));
          const uint16_t position = uint16_t(out.In(t[4 + 4 * i], 0, 65535));
          e[3] = uint8_t(position);
          e[4] = uint8_t(position >> 8);
        }
      }
      if (out.ok) out.W(handles.Block(b));
      return true;
    }
    default:
      break;
  }
  // Records of words, and records the dump did not know (their bytes in hexadecimal).
  if (l.text.compare(5, 7, "UNKNOWN") == 0) {
    // The rest looks like " length=3 010203", so the bytes begin behind its second blank. The dump
    // shows 32 bytes at most, and what it left out is not restored.
    const size_t sp = rest.find(' ', 1);
    const std::string hex = sp == std::string::npos ? "" : rest.substr(sp + 1);
    for (size_t i = 0; i + 1 < hex.size() && hex[i] != ' '; i += 2)
      out.b.push_back(uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return true;
  }
  // The remaining records are plain words, so the numbers behind the name become the body in the
  // order they stand.
  for (double v : Numbers(rest)) out.W(v);
  return true;
}

// Reads the dump's blocks and hands each to the import's record callback; 1 when the file
// was read and every block accepted.
int16_t ImportDump(const std::string& text, const ImportExchangeBlock& ex) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find('\n', from);
    // A last line without a line feed is kept as well.
    if (to == std::string::npos) to = text.size();
    lines.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  // Lives through the whole import, so an exception on the way still frees the handles of the
  // block being built.
  BlockHandles handles;
  Bytes block;
  uint16_t count = 0;
  int16_t ok = 1;
  auto flush = [&]() {
    // A block that ended up without records is not handed over.
    if (!count) return;
    // The count goes into the two bytes kept free at the start of the block, as its value is known
    // only now.
    block.b[0] = uint8_t(count);
    block.b[1] = uint8_t(count >> 8);
    if (block.b.size() < 515) block.b.resize(515, 0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(block.b.size()));
    auto* p = h ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr;
    if (p) {
      std::memcpy(p, block.b.data(), block.b.size());
      GlobalUnlock(h);
      // The program has to take what it needs during this call: the block, and the blocks and
      // vectors its records name, are freed right after it. The answer 0 ends the import.
      if (!ex.readRecords(ex.importState, h)) ok = 0;
    } else {
      ok = 0;
    }
    if (h) GlobalFree(h);
    handles.Free();
    count = 0;
  };
  for (const std::string& text : lines) {
    if (!ok) break;
    // A fatal error of the module: what was read so far is handed over, then the module
    // throws to the program's frame (nothing of this job is held past it).
    if (text == "THROW") {
      // The records gathered so far go out first, because nothing after Throw is run. With no
      // catch buffer the import simply fails.
      flush();
      if (ex.catchBuffer) Throw(static_cast<const int16_t*>(ex.catchBuffer), 1);
      return 0;
    }
    if (text.compare(0, 6, "BLOCK ") == 0) {
      // The start of a block is also the end of the one before it. The new block begins with its
      // two count bytes, which a refused block of the dump keeps without ever being handed over.
      flush();
      block.b.assign(2, 0);
      continue;
    }
    // Before the first BLOCK line the block lacks its count bytes, so lines up to there are passed
    // over.
    if (text.size() < 9 || block.b.size() < 2) continue;
    const uint16_t header = uint16_t(std::strtoul(text.substr(0, 4).c_str(), nullptr, 16));
    DumpLine line{text};
    Bytes body;
    // A record that cannot be rebuilt is left out, and the rest of its block goes on.
    if (!RecordBody(line, header, handles, body) || !body.ok) continue;
    const bool longForm = (header & 0xFF) == 0xFF;
    const size_t n = body.b.size();
    // 255 in the length byte is the mark of the long form, which leaves 254 as the most a short
    // record can hold.
    if (n > 0xFFFF || (!longForm && n > 254)) continue;
    // The length is counted afresh from the rebuilt body: a colour of four bytes under header
    // 0x4504 gives 0x4500 | 4 again. The long form keeps its header and puts the length in the
    // next word.
    block.W(longForm ? header : (header & 0xFF00) | n);
    if (longForm) block.W(double(n));
    block.b.insert(block.b.end(), body.b.begin(), body.b.end());
    ++count;
  }
  // The last block has no BLOCK line after it, so it is handed over here.
  flush();
  return ok;
}

// One translation in progress.
struct Job {
  bool used = false;
  int16_t format = 0;
  // The library's handle for the file: an export writes through it, and an import asks it for the
  // file name.
  uint16_t translation = 0;
  uint16_t exchange = 0;  // an import's exchange block
  // The format decides which of these two collects the stream of an export; the other stays empty.
  Dump dump;
  Svg svg;
};

constexpr uint16_t kJobs = 8;
// Shared by the exported entries. A job value is the slot number plus 1, so the values run from 1
// to 8 and 0 stands for no job.
Job g_jobs[kJobs];

// Gives null for a value out of range and for a slot that is free, so a value kept after the job
// has ended is refused until the slot is taken again.
Job* JobOf(uint16_t value) {
  return value >= 1 && value <= kJobs && g_jobs[value - 1].used ? &g_jobs[value - 1] : nullptr;
}

// The block consumer: the program hands over every block of the stream.
// The import's job: the file of the translation read, its blocks handed to the program.
int16_t RunImportJob(Job& job) {
  // The block must be large enough for the struct before its fields are read as one.
  if (!Lib().Bind() || !job.exchange || GlobalSize(job.exchange) < sizeof(ImportExchangeBlock))
    return 0;
  char name[260] = "";
  if (Lib().fileName(job.translation, name, int16_t(sizeof name)) <= 0) return 0;
  OFSTRUCT of{};
  const HFILE file = OpenFile(name, &of, OF_READ);
  if (file == HFILE_ERROR) return 0;
  std::string text;
  char chunk[4096];
  // The loop ends at the end of the file and on a read error alike, and what was read so far is
  // used.
  for (UINT n; (n = _lread(file, chunk, sizeof chunk)) > 0 && n != UINT(HFILE_ERROR);) {
    text.append(chunk, n);
    // Checked after each piece, so the text can pass 16 MB by less than one chunk.
    if (text.size() > 0x1000000) break;
  }
  _lclose(file);
  const auto* ex = static_cast<const ImportExchangeBlock*>(GlobalLock(job.exchange));
  if (!ex) return 0;
  // A copy is taken so that the block is not kept locked during the callbacks of the import.
  const ImportExchangeBlock block = *ex;
  GlobalUnlock(job.exchange);
  if (!block.readRecords) return 0;
  return ImportDump(text, block);
}

// The entry VDBEGIN hands out. An export calls it for each block, and the answer is 1 even when
// the block did not frame. An import runs in full on one call and ignores the block argument.
int16_t ConsumeBlock(uint16_t jobValue, uint16_t block) {
  try {
    Job* job = JobOf(jobValue);
    if (!job) return 0;
    if (job->format == FORMAT_DUMP_IMPORT) {
      try {
        return RunImportJob(*job);
      } catch (const platform::ThrowSignal&) {
        *job = Job{};  // no finish follows a throw
        throw;
      }
    }
    const std::vector<uint8_t> bytes = BlockBytes(block);
    if (job->format == FORMAT_DUMP)
      job->dump.Block(bytes);
    else
      job->svg.Block(bytes);
    return 1;
  } catch (const platform::ThrowSignal&) {
    // This handler has to stand before the general one, which would otherwise turn the throw into
    // an ordinary 0.
    throw;  // to the program's frame
  } catch (...) {
    return 0;
  }
}

}  // namespace

extern "C" {

int16_t VDFORMATCOUNT(void) {
  return int16_t(sizeof kFormats / sizeof kFormats[0]);
}

// The index counts from 0 and the number stored in the record from 1. Just the direction, flags,
// number, description and extension are written; the other fields stay as the caller left them.
int16_t VDGETFORMAT(int16_t index, uint8_t* record) {
  if (!record || index < 0 || index >= VDFORMATCOUNT()) return 0;
  const FormatInfo& f = kFormats[index];
  record[TFR_DIRECTION] = index + 1 == FORMAT_DUMP_IMPORT ? 0 : 1;
  record[TFR_DIRECTION + 1] = 0;
  record[TFR_FLAGS] = f.flags;
  record[TFR_NUMBER] = uint8_t(index + 1);
  record[TFR_NUMBER + 1] = 0;
  // Clearing the whole field first supplies the terminating NUL and leaves no old text behind a
  // short description.
  std::memset(record + TFR_DESCRIPTION, 0, kFormatDescriptionBytes);
  std::memcpy(record + TFR_DESCRIPTION, f.description, std::strlen(f.description));
  std::memset(record + TFR_EXTENSION, 0, kFormatExtensionBytes);
  // Three characters of the four-byte field, so the NUL from the line above remains.
  std::memcpy(record + TFR_EXTENSION, f.extension, 3);
  return 1;
}

// Takes the first free slot for the new job and hands back its value and the block consumer.
// Nothing is read or written here, and the outputs are left alone when the call is refused.
int16_t VDBEGIN(uint16_t exchange, uint16_t* jobValue, KmxJobEntry* jobEntry, uint16_t translation,
                int16_t format, uint16_t instance, int16_t, int16_t) {
  (void)instance;
  if (!jobValue || !jobEntry || format < 1 || format > VDFORMATCOUNT()) return 0;
  for (uint16_t i = 0; i < kJobs; ++i) {
    if (g_jobs[i].used) continue;
    // Clears what an earlier job collected in this slot.
    g_jobs[i] = Job{};
    g_jobs[i].used = true;
    g_jobs[i].format = format;
    g_jobs[i].translation = translation;
    g_jobs[i].exchange = exchange;
    *jobValue = uint16_t(i + 1);
    *jobEntry = &ConsumeBlock;
    return 1;
  }
  // With the eight slots in use no further translation can begin.
  return 0;
}

// Writes the file through the library and ends the job.
int16_t VDFINISH(uint16_t jobValue, int16_t format) {
  Job* job = JobOf(jobValue);
  // A format that does not match leaves the job running.
  if (!job || job->format != format) return 0;
  // An import has nothing to write; its result was already given by the call that ran it.
  if (format == FORMAT_DUMP_IMPORT) {
    *job = Job{};
    return 1;
  }
  int16_t ok = 0;
  try {
    const std::string out = format == FORMAT_DUMP ? job->dump.text : job->svg.Document();
    // The file is written in one go from the collected text. Whether or not that works, the slot
    // is released below, so a failed finish cannot be repeated.
    if (Lib().Bind() && job->translation)
      ok = Lib().write(job->translation, out.data(), int32_t(out.size()));
  } catch (...) {
    ok = 0;
  }
  *job = Job{};
  return ok;
}

// The formats have no options: 16 bytes of nothing, and no dialog. The SVG format answers
// that it keeps no options data at all, and its "dialog" accepts at once after writing the 16
// bytes a program gives such a format.
int16_t VDOPTIONS(uint8_t* record, int16_t mode, void* buffer) {
  // The format is told by the number that VDGETFORMAT put into the record. Without a record the
  // answers are those of the other formats.
  const bool svg = record && Le16(record + TFR_NUMBER) == FORMAT_SVG;
  if (mode == KMXOPT_SIZE) return svg ? 0 : 16;
  if (mode == KMXOPT_DIALOG && svg && buffer) {
    std::memset(buffer, 0, 16);
    return 1;
  }
  return 0;
}

}  // extern "C"

namespace {
using platform::AsExport;
// Binds each entry to its ordinal from translator.h as well as to its name, so a caller can look
// it up either way.
const platform::ExportEntry kExports[] = {
    {KMXORD_FORMAT_COUNT, "VDFORMATCOUNT", AsExport(&VDFORMATCOUNT)},
    {KMXORD_GET_FORMAT, "VDGETFORMAT", AsExport(&VDGETFORMAT)},
    {KMXORD_BEGIN, "VDBEGIN", AsExport(&VDBEGIN)},
    {KMXORD_FINISH, "VDFINISH", AsExport(&VDFINISH)},
    {KMXORD_OPTIONS, "VDOPTIONS", AsExport(&VDOPTIONS)},
};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
