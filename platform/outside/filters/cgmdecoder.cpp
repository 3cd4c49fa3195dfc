/*
 * Translates a binary computer graphics metafile into the library's little-endian elements and
 * hands them one at a time to a record callback. DecodeCgm checks the start, splits the bytes into
 * elements and passes each to Decoder::Element, which reads the parameters through Reader, builds
 * the result in Out and sends it. Declared precisions, modes, extent and colour table stay in the
 * Decoder, so elements must be decoded in file order. Coordinates are brought to 16 bits on the
 * way; direct colours of attributes become table indices, while cell arrays keep theirs as bytes.
 */
#include "platform/outside/filters/cgmdecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace cgmfilter {

namespace {

// The library's element codes the decoder writes.
enum : uint16_t {
  // Codes hold the class in the high byte and the element number in the low one: 1034 is 4 * 256 +
  // 10. Elements whose code is the same on both sides are sent with the code computed from the
  // metafile.
  LIB_VIEWPORT_MODE = 524,
  LIB_BEGIN_FIGURE = 780,
  LIB_END_FIGURE = 781,
  LIB_NEW_REGION = 782,
  LIB_GDP = 1034,
  LIB_CELL_ARRAY = 1033,
  LIB_COLOUR_TABLE = 1314,
  LIB_ESCAPE = 1537,
};
// The largest length the 16-bit field in an element's header can hold.
constexpr size_t kMaxLibraryData = 0xFFFF;
constexpr size_t kMaxCellBytes = size_t(1) << 21;
// The longer side of a picture without metric scaling, in the program's units (8 inches).
constexpr double kAbstractSide = 203200;

// Reads the parameters of one element at the precisions the metafile declared.
class Reader {
 public:
  // The bytes are not copied and must outlive the reader. A failed read clears m_ok for good and
  // gives 0, so callers can read several values and test Ok once at the end.
  Reader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  bool Ok() const { return m_ok; }
  // A byte of which only some bits were read still counts as left.
  size_t Left() const { return m_at < m_n ? m_n - m_at : 0; }
  void Align() {
    if (m_bit) {
      m_bit = 0;
      ++m_at;
    }
  }
  // Takes bits from the most significant end and may start inside a byte, as cells of less than 8
  // bits need. Bytes 12 34 (hex) read as 16 bits give 0x1234.
  uint64_t Bits(int bits) {
    if (bits <= 0 || bits > 64) {
      m_ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bits; ++i) {
      if (m_at >= m_n) {
        m_ok = false;
        return 0;
      }
      v = v << 1 | ((m_p[m_at] >> (7 - m_bit)) & 1);
      if (++m_bit == 8) {
        m_bit = 0;
        ++m_at;
      }
    }
    return v;
  }
  int64_t Signed(int bits) {
    if (bits <= 0 || bits > 64) {
      m_ok = false;
      return 0;
    }
    const uint64_t v = Bits(bits);
    // Two's complement at the declared width: 0xFFFE in 16 bits is 65534 - 65536 = -2. A width of
    // 64 is left out because shifting by 64 is undefined.
    if (bits < 64 && (v >> (bits - 1)) & 1) return int64_t(v) - (int64_t(1) << bits);
    return int64_t(v);
  }
  uint64_t Unsigned(int bits) { return Bits(bits); }
  // A real of the form (0 floating, 1 fixed) and size (32 or 64).
  double Real(int form, int bits) {
    if (form == 0) {
      if (bits == 64) {
        const uint64_t v = Bits(64);
        double d;
        std::memcpy(&d, &v, 8);
        // Infinities and NaN become 0, so the scaling and rounding that follow always work on a
        // finite number.
        return std::isfinite(d) ? d : 0;
      }
      const uint32_t v = uint32_t(Bits(32));
      float f;
      std::memcpy(&f, &v, 4);
      return std::isfinite(f) ? double(f) : 0;
    }
    // Fixed point is a signed whole half and an unsigned fraction half. 0xFFFF8000 gives -1 +
    // 32768 / 65536 = -0.5.
    const int half = bits / 2;
    const double whole = double(Signed(half));
    const double fraction = double(Unsigned(half));
    return whole + fraction / std::ldexp(1.0, half);
  }
  std::string String() {
    Align();
    size_t n = size_t(Bits(8));
    // A count of 255 announces the long form: 16-bit words whose top bit says that another part
    // follows and whose low 15 bits are this part's length. Each length is checked against the
    // bytes left, since the copy does not go through Bits.
    if (n == 255) {
      n = 0;
      bool more = true;
      std::string s;
      while (more && m_ok) {
        const uint16_t w = uint16_t(Bits(16));
        more = (w & 0x8000) != 0;
        const size_t k = w & 0x7FFF;
        if (k > Left()) {
          m_ok = false;
          return std::string();
        }
        s.append(reinterpret_cast<const char*>(m_p + m_at), k);
        m_at += k;
      }
      return s;
    }
    if (n > Left()) {
      m_ok = false;
      return std::string();
    }
    std::string s(reinterpret_cast<const char*>(m_p + m_at), n);
    m_at += n;
    return s;
  }
  size_t Position() const { return m_at; }

 private:
  const uint8_t* m_p;
  size_t m_n;
  size_t m_at = 0;
  int m_bit = 0;
  bool m_ok = true;
};

// One element in the library's layout, little-endian.
class Out {
 public:
  // Writes the code and a zero length; Send fills in bytes 2 and 3 once the data is complete.
  explicit Out(uint16_t code) { W(code), W(0); }
  void W(int64_t v) {
    // Values out of range stick at the limit instead of wrapping: 40000 is written as 32767.
    const uint16_t u = uint16_t(int16_t(std::clamp<int64_t>(v, -32768, 32767)));
    b.push_back(uint8_t(u));
    b.push_back(uint8_t(u >> 8));
  }
  void D(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(bits >> (8 * i)));
  }
  void L(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  }
  void Bytes(const void* p, size_t n) {
    const auto* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
  }
  void Text(const std::string& s) {
    // The cut is made before the count is written, so that count and bytes agree.
    const size_t n = std::min<size_t>(s.size(), 0x7FFF);
    W(int64_t(n));
    Bytes(s.data(), n);
  }
  size_t DataSize() const { return b.size() - 4; }
  std::vector<uint8_t> b;
};

// A declared precision: 8, 16, 24 or 32 bits; anything else keeps the one before.
int Precision(int64_t declared, int before) {
  return declared == 8 || declared == 16 || declared == 24 || declared == 32 ? int(declared)
                                                                             : before;
}

// The state that persists from element to element. The initial values hold until the metafile
// declares others.
struct Decoder {
  FilterRecordProc record = nullptr;
  // Declared precisions.
  int integerBits = 16, indexBits = 16, colourBits = 8, colourIndexBits = 8;
  int realForm = 1, realBits = 32;
  int vdcType = 0, vdcIntegerBits = 16, vdcRealForm = 1, vdcRealBits = 32;
  int colourMode = 0;            // 0 indexed, 1 direct
  int widthMode[3] = {1, 1, 1};  // line width, marker size, edge width: 0 absolute, 1 scaled
  double colourMin[3] = {0, 0, 0}, colourMax[3] = {255, 255, 255};
  // The picture's scaling and extent, and the factor that brings VDC values to 16 bits.
  int scalingMode = 0;
  double metricFactor = 1.0;
  double extent[4] = {0, 0, 32767, 32767};
  double vdcFactor = 1.0;
  // Cleared when a picture begins, so that SendScaling supplies the extent for a picture that did
  // not send one.
  bool extentSent = false;
  // The table that direct colours become entries of.
  std::vector<std::array<uint8_t, 3>> table;
  // Set when a callback asks to stop; DecodeCgm then leaves its loop and answers 0.
  bool stopped = false;
  // The messages, and the drawing elements already told of as left out.
  FilterMessageProc message = nullptr;
  std::set<uint16_t> leftOut;

  // A drawing element (primitive or attribute) the decoder does not carry over, told once.
  void LeftOut(int cls, int id) {
    // The set's insert reports whether the code is new, which limits the message to one for each
    // kind of element.
    if (!message || !leftOut.insert(uint16_t(cls << 8 | id)).second) return;
    const int16_t values[10] = {int16_t(cls), int16_t(id)};
    if (message(CGMMSG_LEFT_OUT, 1, values)) stopped = true;
  }

  void Send(Out& e) {
    // An element whose length does not fit the 16-bit field is not sent at all.
    if (e.DataSize() > kMaxLibraryData) return;
    const uint16_t n = uint16_t(e.DataSize());
    e.b[2] = uint8_t(n);
    e.b[3] = uint8_t(n >> 8);
    record(CGMOP_ELEMENT, e.b.data(), int32_t(e.b.size()));
  }

  double Vdc(Reader& r) {
    const double v =
        vdcType == 0 ? double(r.Signed(vdcIntegerBits)) : r.Real(vdcRealForm, vdcRealBits);
    return v;
  }
  // Rounds after scaling and clamping to 16 bits. With a factor of 0.3, 100000 becomes 30000 and
  // 200000 is held at 32767.
  int64_t Scaled(double v) const {
    return std::llround(std::clamp(v * vdcFactor, -32768.0, 32767.0));
  }
  void Point(Reader& r, Out& o) {
    // Declarators are evaluated in order, so x is read before y; as two arguments of one call
    // their order would be open.
    const double x = Vdc(r), y = Vdc(r);
    o.W(Scaled(x));
    o.W(Scaled(y));
  }
  int64_t Int(Reader& r) { return r.Signed(integerBits); }
  int64_t Index(Reader& r) { return r.Signed(indexBits); }
  // Enumerated values are 16 bits wide whatever integer precision was declared.
  int64_t Enum(Reader& r) { return r.Signed(16); }
  double RealValue(Reader& r) { return r.Real(realForm, realBits); }

  std::array<uint8_t, 3> Direct(Reader& r) {
    std::array<uint8_t, 3> c{};
    for (int k = 0; k < 3; ++k) {
      const double v = double(r.Unsigned(colourBits));
      // Maps the declared colour range onto 0 to 255: in a range of 0 to 65535, 32768 gives
      // 127.502 and rounds to 128. An empty range leaves the value as it is, apart from the clamp.
      const double span = colourMax[k] - colourMin[k];
      const double n = span > 0 ? (v - colourMin[k]) * 255.0 / span : v;
      c[size_t(k)] = uint8_t(std::clamp(std::lround(n), 0L, 255L));
    }
    return c;
  }
  // The index of a direct colour, a new table entry (sent first) when it is new.
  int64_t IndexOf(const std::array<uint8_t, 3>& c) {
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i] == c) return int64_t(i);
    // The entry is sent from here, while the caller is still building its own element, so the
    // library knows the colour before an index refers to it.
    if (table.size() < 256) {
      table.push_back(c);
      Out t(LIB_COLOUR_TABLE);
      t.W(int64_t(table.size() - 1));
      t.Bytes(c.data(), 3);
      Send(t);
      return int64_t(table.size() - 1);
    }
    // With 256 entries in use the nearest one is taken by the sum of squared differences. For
    // 200,200,200, black is 120000 away and white 9075, so white is the nearer of those two.
    size_t best = 0;
    int32_t bestD = -1;
    for (size_t i = 0; i < table.size(); ++i) {
      int32_t d = 0;
      for (int k = 0; k < 3; ++k)
        d += (table[i][size_t(k)] - c[size_t(k)]) * (table[i][size_t(k)] - c[size_t(k)]);
      if (bestD < 0 || d < bestD) {
        best = i;
        bestD = d;
      }
    }
    return int64_t(best);
  }
  int64_t Colour(Reader& r) {
    if (colourMode == 1) return IndexOf(Direct(r));
    return r.Signed(colourIndexBits);
  }
  // A width or size as the library takes it: VDC when absolute, else nothing (0).
  int64_t Width(Reader& r, int which) {
    // The mode also decides how the parameter is stored. A scaled width is read although its value
    // is dropped, so that a truncated one still clears Ok and the attribute is not sent.
    if (widthMode[which] == 0) return Scaled(Vdc(r));
    (void)RealValue(r);
    return 0;
  }

  void SetExtent(const double e[4]) {
    std::memcpy(extent, e, sizeof extent);
    const double m = std::max({std::abs(e[0]), std::abs(e[1]), std::abs(e[2]), std::abs(e[3])});
    // Integer extents that fit 16 bits pass unchanged. Otherwise the largest corner value becomes
    // 30000, which leaves points a little outside the extent some room before clamping: a real
    // extent of 0 to 1 gives the factor 30000, and 0.5 becomes 15000.
    vdcFactor = vdcType == 0 && m <= 32767 ? 1.0 : m > 0 ? 30000.0 / m : 1.0;
  }

  void SendExtent() {
    Out o(518);
    for (double v : extent) o.W(Scaled(v));
    Send(o);
    extentSent = true;
  }

  void SendScaling() {
    // The scaling describes coordinates in terms of the extent, so the extent goes out first.
    if (!extentSent) SendExtent();
    Out o(LIB_VIEWPORT_MODE);
    if (scalingMode == 1) {
      o.W(1);
      // The coordinates sent were already multiplied by vdcFactor; dividing by it keeps the metric
      // size. A factor of 0.01 with vdcFactor 0.3 is sent as 0.0333.
      o.D(metricFactor / vdcFactor);
    } else {
      const double w = std::abs(extent[2] - extent[0]) * vdcFactor;
      const double h = std::abs(extent[3] - extent[1]) * vdcFactor;
      const double side = std::max(w, h);
      o.W(0);
      // The longer side of the extent is stretched to kAbstractSide: for 32767 units the scale is
      // about 6.2. An extent of no size gets 1.
      o.D(side > 0 ? kAbstractSide / side : 1.0);
    }
    Send(o);
  }

  void CellArray(Reader& r);
  void Element(int cls, int id, const uint8_t* data, size_t size);
};

// Unpacks the cells to whole bytes, one for an index or three for a direct colour, and sends them
// in bands of rows. P is the first cell's corner, Q the diagonal one and R the end of the first
// row.
void Decoder::CellArray(Reader& r) {
  double p[6];
  for (double& v : p) v = Vdc(r);
  const int64_t nx = Int(r), ny = Int(r);
  int64_t precision = Int(r);
  const int64_t mode = Enum(r);
  if (!r.Ok() || nx <= 0 || ny <= 0 || nx > 32767 || ny > 32767) return;
  const bool direct = colourMode == 1;
  // A local precision of 0 stands for the precision declared for the colours in use.
  const int bits = precision > 0 ? int(precision) : direct ? colourBits : colourIndexBits;
  if (bits <= 0 || bits > 32) return;
  const size_t cellBytes = direct ? 3 : 1;
  const size_t rowBytes = size_t(nx) * cellBytes;
  // Ten 16-bit values, 20 bytes, precede the cells in the element. Bands divide the array only
  // between rows, so one whole row has to fit beside them.
  if (rowBytes > kMaxLibraryData - 20) return;
  std::vector<uint8_t> cells;
  // The reservation is capped, because the counts come from the file and may promise far more
  // cells than it holds.
  cells.reserve(std::min<size_t>(rowBytes * size_t(ny), kMaxCellBytes));
  auto cell = [&](std::vector<uint8_t>& row) {
    if (direct) {
      std::array<uint8_t, 3> c{};
      for (int k = 0; k < 3; ++k) {
        const double v = double(r.Unsigned(bits));
        const double span = colourMax[k] - colourMin[k];
        c[size_t(k)] = uint8_t(
            std::clamp(std::lround(span > 0 ? (v - colourMin[k]) * 255.0 / span : v), 0L, 255L));
      }
      row.insert(row.end(), c.begin(), c.end());
    } else {
      row.push_back(uint8_t(r.Unsigned(bits)));
    }
  };
  for (int64_t y = 0; y < ny && r.Ok(); ++y) {
    std::vector<uint8_t> row;
    if (mode == 0) {
      // Run lengths: a count, then the cell, until the row is full.
      while (row.size() < rowBytes && r.Ok()) {
        const int64_t count = Int(r);
        std::vector<uint8_t> one;
        cell(one);
        if (count <= 0 || !r.Ok()) break;
        // A run never passes the end of its row: with 8 of 10 cells filled, a count of 5 adds 2.
        const size_t cells = std::min<size_t>(size_t(count), (rowBytes - row.size()) / one.size());
        if (cells == 0) break;
        const size_t at = row.size();
        row.resize(at + cells * one.size());
        for (size_t k = 0; k < cells; ++k)
          std::memcpy(row.data() + at + k * one.size(), one.data(), one.size());
      }
    } else {
      for (int64_t x = 0; x < nx && r.Ok(); ++x) cell(row);
    }
    // Every row starts at an even byte. Twenty cells of one bit fill three bytes, and the fourth
    // is skipped.
    r.Align();
    if (r.Position() & 1) (void)r.Bits(8);
    if (!r.Ok() && y == 0) return;
    // A short row is filled up with zeros, since the band arithmetic below relies on rows of equal
    // length.
    row.resize(rowBytes);
    cells.insert(cells.end(), row.begin(), row.end());
    // At most 2 MB of cells in one cell array.
    if (cells.size() > kMaxCellBytes) return;
  }
  // Bands of rows small enough for one library element each, corners shared along Q - R.
  const size_t rows = (kMaxLibraryData - 20) / rowBytes;
  const double px = p[0], py = p[1], qx = p[2], qy = p[3], rx = p[4], ry = p[5];
  // The rows read: a metafile cut short keeps those it has, where they stand.
  const int64_t got = int64_t(cells.size() / rowBytes);
  // For 640 direct cells a row takes 1920 bytes and a band holds 34 rows, so 480 rows go out as 14
  // full bands and one of 4 rows.
  for (int64_t y0 = 0; y0 < got; y0 += int64_t(rows)) {
    const int64_t y1 = std::min<int64_t>(got, y0 + int64_t(rows));
    // The fractions are of the declared row count, not of the rows read, so each band keeps its
    // place. The second band of that example runs from 34/480 to 68/480 of the side.
    const double t0 = double(y0) / double(ny), t1 = double(y1) / double(ny);
    Out o(LIB_CELL_ARRAY);
    // P and R move down the side towards Q; the band's Q lies under its R.
    o.W(Scaled(px + (qx - rx) * t0));
    o.W(Scaled(py + (qy - ry) * t0));
    o.W(Scaled(rx + (qx - rx) * t1));
    o.W(Scaled(ry + (qy - ry) * t1));
    o.W(Scaled(rx + (qx - rx) * t0));
    o.W(Scaled(ry + (qy - ry) * t0));
    o.W(nx);
    o.W(y1 - y0);
    o.W(direct ? 24 : 8);
    o.W(0);
    o.Bytes(cells.data() + size_t(y0) * rowBytes, size_t(y1 - y0) * rowBytes);
    Send(o);
  }
}

// Translates one element or just updates the state that later ones are read with. Unknown
// primitives and attributes are reported through LeftOut; unknown elements of the other classes
// are passed over.
void Decoder::Element(int cls, int id, const uint8_t* data, size_t size) {
  Reader r(data, size);
  const uint16_t code = uint16_t(cls << 8 | id);
  switch (cls) {
    case 0:
      switch (id) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 7: {
          if (id == 3) extentSent = false;
          Out o(code);
          Send(o);
          break;
        }
        case 4: {
          // The picture's descriptor elements have all been read when its body begins, so the
          // final extent and scaling are known here.
          SendScaling();
          Out o(code);
          Send(o);
          break;
        }
        case 6: {
          Out o(code);
          o.W(Int(r));
          for (int i = 0; i < 4; ++i) o.W(0);
          Send(o);
          break;
        }
        case 8:
        case 9: {
          Out o(id == 8 ? LIB_BEGIN_FIGURE : LIB_END_FIGURE);
          Send(o);
          break;
        }
        default:
          break;
      }
      break;
    case 1:
      switch (id) {
        case 3:
          vdcType = int(Enum(r));
          break;
        case 4:
          integerBits = Precision(Int(r), integerBits);
          break;
        case 5:
          realForm = int(Enum(r));
          (void)Int(r);
          // For floating reals the last number is the width of the fraction: 23 means a real of 32
          // bits, 52 one of 64.
          realBits = int(Int(r)) >= 50 ? 64 : 32;
          break;
        case 6:
          indexBits = Precision(Int(r), indexBits);
          break;
        case 7:
          colourBits = Precision(Int(r), colourBits);
          break;
        case 8: {
          colourIndexBits = Precision(Int(r), colourIndexBits);
          Out o(264);
          o.W(colourIndexBits);
          Send(o);
          break;
        }
        case 9: {
          const int64_t v = colourIndexBits ? r.Unsigned(colourIndexBits) : 0;
          Out o(265);
          o.W(v);
          Send(o);
          break;
        }
        case 10:
          for (int k = 0; k < 3; ++k) colourMin[k] = double(r.Unsigned(colourBits));
          for (int k = 0; k < 3; ++k) colourMax[k] = double(r.Unsigned(colourBits));
          // A range that was only partly read is given up as a whole for 0 to 255.
          if (!r.Ok()) {
            for (int k = 0; k < 3; ++k) colourMin[k] = 0, colourMax[k] = 255;
          }
          break;
        case 13: {
          Out o(269);
          while (r.Left() > 0 && r.Ok()) {
            const std::string name = r.String();
            if (r.Ok()) o.Text(name);
          }
          Send(o);
          break;
        }
        default:
          break;
      }
      break;
    case 2:
      switch (id) {
        case 1:
          scalingMode = int(Enum(r));
          metricFactor = RealValue(r);
          // Without a readable factor, metric scaling cannot be used and the picture is scaled by
          // its extent.
          if (!r.Ok()) scalingMode = 0;
          break;
        case 2:
          colourMode = int(Enum(r));
          break;
        case 3:
        case 4:
        case 5:
          widthMode[id == 3 ? 0 : id == 4 ? 1 : 2] = int(Enum(r));
          break;
        case 6: {
          double e[4];
          for (double& v : e) v = Vdc(r);
          // An incomplete extent does not replace the one in force, which is then sent instead.
          if (r.Ok()) SetExtent(e);
          SendExtent();
          break;
        }
        case 7: {
          const std::array<uint8_t, 3> c = Direct(r);
          Out o(519);
          o.Bytes(c.data(), 3);
          Send(o);
          break;
        }
        default:
          break;
      }
      break;
    case 3:
      switch (id) {
        case 1:
          vdcIntegerBits = Precision(Int(r), vdcIntegerBits);
          break;
        case 2:
          vdcRealForm = int(Enum(r));
          (void)Int(r);
          vdcRealBits = int(Int(r)) >= 50 ? 64 : 32;
          break;
        case 3: {
          Out o(771);
          o.W(Colour(r));
          Send(o);
          break;
        }
        case 17: {
          Out o(LIB_NEW_REGION);
          Send(o);
          break;
        }
        default:
          break;
      }
      break;
    case 4:
      switch (id) {
        case 1:
        case 2:
        case 7: {
          Out o(code);
          while (r.Left() > 0 && r.Ok()) {
            // The copy tries a whole point first, so leftover padding or half a point ends the
            // list without an invented point and without spoiling r.
            Reader probe = r;
            (void)Vdc(probe), (void)Vdc(probe);
            if (!probe.Ok()) break;
            Point(r, o);
          }
          Send(o);
          break;
        }
        case 4:
        case 5: {
          Out o(code);
          if (id == 5) {
            o.W(Scaled(Vdc(r)));
            o.W(Scaled(Vdc(r)));
          }
          Point(r, o);
          o.W(Enum(r));
          const std::string s = r.String();
          if (!r.Ok()) break;
          o.Text(s);
          Send(o);
          break;
        }
        case 9:
          CellArray(r);
          break;
        case 10: {
          Out o(LIB_GDP);
          const int64_t gdp = Int(r), n = Int(r);
          // The limit keeps the element within its length field: 16000 points and the two leading
          // words take 64004 bytes.
          if (!r.Ok() || n < 0 || n > 16000) break;
          o.W(gdp);
          o.W(n);
          for (int64_t i = 0; i < n && r.Ok(); ++i) Point(r, o);
          if (r.Ok()) Send(o);
          break;
        }
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19: {
          // Points, then (circle, arcs by centre) a radius, then (closed ones) the close type.
          static const int kPoints[9] = {2, 1, 3, 3, 3, 3, 3, 5, 5};
          Out o(code);
          // The table is indexed from element 11. Element 16, for example, takes three points, a
          // radius and a close type.
          for (int i = 0; i < kPoints[id - 11]; ++i) Point(r, o);
          if (id == 12 || id == 15 || id == 16) o.W(Scaled(Vdc(r)));
          if (id == 14 || id == 16 || id == 19) o.W(Enum(r));
          if (r.Ok()) Send(o);
          break;
        }
        case 26: {
          // POLYBEZIER: curves of four points each (1) or sharing their ends (2).
          const int64_t continuity = Index(r);
          std::vector<std::pair<int64_t, int64_t>> pts;
          while (r.Left() > 0 && r.Ok()) {
            Reader probe = r;
            (void)Vdc(probe), (void)Vdc(probe);
            if (!probe.Ok()) break;
            const double x = Vdc(r), y = Vdc(r);
            pts.emplace_back(Scaled(x), Scaled(y));
          }
          auto gdp = [&](size_t from, size_t n) {
            Out o(LIB_GDP);
            o.W(-1);
            o.W(int64_t(n));
            for (size_t i = from; i < from + n; ++i) o.W(pts[i].first), o.W(pts[i].second);
            o.W(continuity);
            Send(o);
          };
          if (continuity == 1) {
            // Only complete groups of four are sent: ten points give two curves, and the last two
            // are dropped.
            for (size_t i = 0; i + 4 <= pts.size(); i += 4) gdp(i, 4);
          } else if (pts.size() >= 4) {
            gdp(0, std::min<size_t>(pts.size(), 16000));
          }
          break;
        }
        default:
          LeftOut(cls, id);
          break;
      }
      break;
    case 5: {
      // Each case only appends its values; the one Send below the switch is skipped if a read
      // failed.
      Out o(code);
      switch (id) {
        case 1:
        case 5:
        case 9:
        case 21:
        case 26:
          o.W(Index(r));
          break;
        case 2:
        case 6:
        case 27:
          o.W(Index(r));
          break;
        case 3:
          o.W(Width(r, 0));
          break;
        case 7:
          o.W(Width(r, 1));
          break;
        case 28:
          o.W(Width(r, 2));
          break;
        case 4:
        case 8:
        case 14:
        case 23:
        case 29:
          o.W(Colour(r));
          break;
        case 10:
        case 24:
        case 25:
          o.W(Index(r));
          break;
        case 11:
        case 17:
        case 22:
        case 30:
          o.W(Enum(r));
          break;
        case 12:
        case 13:
          o.D(RealValue(r));
          break;
        case 15:
          // Sent as a double, so the scaled value is neither rounded nor clamped to 16 bits.
          o.D(Vdc(r) * vdcFactor);
          break;
        case 16:
          for (int i = 0; i < 4; ++i) o.W(Scaled(Vdc(r)));
          break;
        case 18: {
          o.W(Enum(r));
          o.W(Enum(r));
          o.D(RealValue(r));
          o.D(RealValue(r));
          break;
        }
        case 31:
          Point(r, o);
          break;
        case 33:
          for (int i = 0; i < 4; ++i) o.W(Scaled(Vdc(r)));
          break;
        case 34: {
          const int64_t start = colourIndexBits ? int64_t(r.Unsigned(colourIndexBits)) : 0;
          o.W(start);
          // Stops when less than a whole colour is left: 3 bytes at 8 bits a component, 6 at 16.
          while (r.Left() >= size_t((colourBits * 3 + 7) / 8) && r.Ok()) {
            const std::array<uint8_t, 3> c = Direct(r);
            if (r.Ok()) o.Bytes(c.data(), 3);
          }
          break;
        }
        case 35:
          while (r.Left() >= 4 && r.Ok()) {
            o.W(Enum(r));
            o.W(Enum(r));
          }
          break;
        default:
          LeftOut(cls, id);
          return;
      }
      if (r.Ok()) Send(o);
      break;
    }
    case 6:
      if (id == 1) {
        Out o(LIB_ESCAPE);
        o.W(Int(r));
        const std::string s = r.Left() ? r.String() : std::string();
        if (!r.Ok()) break;
        o.Bytes(s.data(), s.size());
        Send(o);
      }
      break;
    default:
      break;
  }
}

}  // namespace

// Answers 0 for input that is no metafile, a refused preparation or a stop asked for by a
// callback, otherwise 1. The progress and message callbacks may be null.
int16_t DecodeCgm(const uint8_t* bytes, size_t size, const char* name, FilterRecordProc record,
                  int16_t (*progress)(int16_t percent), FilterMessageProc message) {
  if (!bytes || !record) return 0;
  // A metafile begins with BEGIN METAFILE.
  if (size < 2 || ((bytes[0] << 8 | bytes[1]) & 0xFFE0) != 0x0020) {
    // The mask drops the five length bits, so 0x0025 and 0x003F both pass as class 0, element 1.
    // Anything else ends here, before record is called at all.
    const int16_t values[10] = {};
    if (message) (void)message(CGMMSG_NOT_METAFILE, 3, values);
    return 0;
  }
  CgmPrepareRecord prepare{};
  prepare.importName = name;
  prepare.replyBytes = 256;
  prepare.secondBytes = 256;
  if (record(CGMOP_PREPARE, &prepare, int32_t(sizeof prepare)) != 0) return 0;
  int16_t version = 0;
  (void)record(CGMOP_VERSION, &version, 2);
  Decoder d;
  d.record = record;
  d.message = message;
  // The table starts black and white.
  d.table = {{0, 0, 0}, {255, 255, 255}};
  size_t at = 0;
  uint32_t count = 0;
  std::vector<uint8_t> joined;
  bool ended = false;
  while (at + 2 <= size) {
    const uint16_t head = uint16_t(bytes[at] << 8 | bytes[at + 1]);
    at += 2;
    // The head word holds 4 bits of class, 7 of element number and 5 of length. 0x4028 is class 4,
    // element 1 with 8 bytes, a line of two 16-bit points.
    const int cls = head >> 12, id = (head >> 5) & 0x7F;
    size_t length = head & 0x1F;
    const uint8_t* data = bytes + at;
    // A length of 31 marks the long form, whose parts are joined first so that Element sees one
    // continuous block.
    if (length == 31) {
      joined.clear();
      bool more = true;
      while (more) {
        if (at + 2 > size) break;
        const uint16_t part = uint16_t(bytes[at] << 8 | bytes[at + 1]);
        at += 2;
        more = (part & 0x8000) != 0;
        const size_t n = part & 0x7FFF;
        // A part that promises more than the file holds voids the parts gathered before it. The
        // element is decoded without data, and the loop then ends.
        if (n > size - at) {
          at = size;
          more = false;
          joined.clear();
          break;
        }
        joined.insert(joined.end(), bytes + at, bytes + at + n);
        // Odd lengths are followed by a padding byte. It may be absent at the very end, hence the
        // check of the position after the loop.
        at += n + (n & 1);
      }
      if (at > size) at = size;
      data = joined.data();
      length = joined.size();
    } else {
      if (length > size - at) break;
      at += length + (length & 1);
      if (at > size) at = size;
    }
    d.Element(cls, id, data, length);
    if (d.stopped) break;
    if (cls == 0 && id == 2) {
      ended = true;
      break;
    }
    // Progress is told after every 64th element, as the share of bytes consumed; an answer of 0
    // stops the decoding.
    if (progress && ++count % 64 == 0 && !progress(int16_t(at * 100 / size))) {
      d.stopped = true;
      break;
    }
  }
  // Reached without END METAFILE and without a stop, the end of the bytes is reported. The
  // elements already sent stand, and the result is still 1 unless the callback answers otherwise.
  if (!ended && !d.stopped && message) {
    const int16_t values[10] = {};
    if (message(CGMMSG_CUT_SHORT, 2, values)) d.stopped = true;
  }
  // Every path after the accepted preparation comes through here, so the receiver gets its finish
  // call after a stop as well.
  record(CGMOP_FINISH, nullptr, 0);
  return d.stopped ? 0 : 1;
}

}  // namespace cgmfilter
