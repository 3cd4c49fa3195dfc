// ISGDI9.DLL: the CGI library the graphics export filters work through. It keeps one
// state per open handle, encodes every call as elements of a binary CGM (ISO 8632-3,
// version 3, direct colour: the colour indices the program sends are looked up in the
// colour table it gave), keeps an error stack per handle, and when the device closes it
// hands the finished metafile to the export filter bound by ordinal 2819, or writes it to
// the output file itself when no filter was bound. Nothing here throws.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/outside/cgi.h"
#include "win/windows.h"

namespace {

// Builds one binary metafile in memory for each open handle and delivers it when the device
// closes. An exported call finds its state by handle, checks that the call fits the present stage,
// packs its values big-endian into a Params and has Element append them, framed, to the state's
// byte buffer. The stages run in order: open a handle, open the device, begin a picture, set its
// descriptor values, begin the body, draw, end the picture, close the device. A call out of order
// pushes an error code on the handle's stack and writes nothing. Handles share nothing but the map
// that holds their states.
constexpr size_t kMaxErrors = 64;

// The parameters of one element, big-endian as the encoding wants them.
class Params {
 public:
  // Clamps instead of wrapping, so a coordinate out of range sticks to the edge and does not jump
  // to the other side: 40000 is written as 7F FF, -2 as FF FE.
  void I16(int32_t v) {
    const int32_t c = std::clamp<int32_t>(v, -32768, 32767);
    b.push_back(uint8_t(uint16_t(c) >> 8));
    b.push_back(uint8_t(c));
  }
  void Vdc(int32_t v) { I16(v); }
  void Point(const CgiPoint& p) {
    Vdc(p.x.value);
    Vdc(p.y.value);
  }
  // Copies the bits of a 32-bit IEEE float, high byte first: 1.0 gives 3F 80 00 00. BeginMetafile
  // declares this same real format, so the two have to change together.
  void Real(double v) {
    const float f = float(v);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(bits >> s));
  }
  void Rgb(const std::array<uint8_t, 3>& c) { b.insert(b.end(), c.begin(), c.end()); }
  void Byte(uint8_t v) { b.push_back(v); }
  // Up to 254 bytes take a one-byte count. Longer text takes the marker 255 and a 16-bit count, so
  // 300 bytes start FF 01 2C. Text is cut at 32767 bytes because the top bit of that count would
  // announce a further partition.
  void String(const char* text, size_t n) {
    if (n < 255) {
      b.push_back(uint8_t(n));
    } else {
      n = std::min<size_t>(n, 0x7FFF);
      b.push_back(255);
      I16(int32_t(n));
    }
    b.insert(b.end(), text, text + n);
  }
  void String(const std::string& s) { String(s.data(), s.size()); }
  // Evens out the length of the whole parameter block, not of the last item, so it aligns a row of
  // cells only when what stands before the row has an even length too.
  void Pad() {
    if (b.size() & 1) b.push_back(0);
  }
  std::vector<uint8_t> b;
};

// Everything one handle owns. CgiOpenCGI creates it, CgiCloseCGI destroys it, and a metafile not
// yet delivered goes with it.
struct CgiState {
  std::string outputFile;
  std::string filterFile;
  // These flags are the stage the handle has reached. metafileBegun and metafileEnded are set once
  // and not cleared, so a handle makes one metafile; inPicture and inBody go back to false at
  // CgiEndPic, which lets several pictures follow each other.
  bool deviceOpen = false;
  bool metafileBegun = false;
  bool metafileEnded = false;
  bool inPicture = false;
  bool inBody = false;
  // Number of the last segment begun; CgiBeginSeg raises it first, so the first segment is 1, and
  // the count runs on across pictures.
  int16_t segment = 0;
  std::vector<std::string> fonts;
  // Starts with 256 black entries. Its size is fixed: CgiSetColrTable checks against 256 and
  // CgiCellArray reads entries 0 and 1 without a check.
  std::vector<std::array<uint8_t, 3>> table = std::vector<std::array<uint8_t, 3>>(256);
  // The last fill and auxiliary colours as resolved when they were set. CgiSetPatTable paints with
  // them, so a later change of the colour table does not reach them.
  std::array<uint8_t, 3> fill{}, aux{};
  // The encoded metafile so far. Element leaves its length even, so the next element starts on a
  // word boundary.
  std::vector<uint8_t> out;
  // Used as a stack: Fail pushes at the back and CgiPopErrorStack takes from the back, so the
  // newest error comes out first.
  std::vector<int16_t> errors;
  // The cell array being written: precision and the first row's corners.
  int16_t cellPrecision = 0;
  bool inCellArray = false;
};

// A map keeps its nodes in place, so a CgiState pointer stays good while other handles are opened
// or closed, until its own handle is erased.
std::map<int16_t, CgiState>& States() {
  static std::map<int16_t, CgiState> s_states;
  return s_states;
}

// Returns the code it was given, so a caller can record and return in one statement. With 64
// errors waiting, further ones are not stored but are still returned.
int16_t Fail(CgiState& s, int16_t code) {
  if (s.errors.size() < kMaxErrors) s.errors.push_back(code);
  return code;
}

// An unknown handle gives null and records nothing, since there is no state whose stack could take
// the error.
CgiState* Find(int16_t handle) {
  auto it = States().find(handle);
  return it == States().end() ? nullptr : &it->second;
}

// High byte first, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

// One element: the short form for up to 30 parameter bytes, else the long form, split into
// partitions of at most 32766 bytes.
void Element(CgiState& s, int cls, int id, const Params& p = Params()) {
  const std::vector<uint8_t>& b = p.b;
  // Class in the top 4 bits, element id in the next 7, length in the low 5. Class 4, id 1 with 8
  // parameter bytes gives 0x4028.
  const uint16_t head = uint16_t((cls & 0xF) << 12 | (id & 0x7F) << 5);
  if (b.size() <= 30) {
    Put16(s.out, uint16_t(head | b.size()));
    s.out.insert(s.out.end(), b.begin(), b.end());
  } else {
    // The length 31 marks the long form, so it can't be a real short length; that is why 31 bytes
    // already go this way. 40 bytes for class 4, id 1 are headed 0x403F, then 0x0028.
    Put16(s.out, uint16_t(head | 31));
    size_t at = 0;
    do {
      // 32766 is the largest even count that fits in 15 bits. Being even, it keeps the next
      // partition's length word on a word boundary without padding. 40000 bytes become a partition
      // headed 0xFFFE (the top bit says more follow) and one of 7234 bytes headed 0x1C42.
      const size_t n = std::min<size_t>(b.size() - at, 32766);
      const bool more = at + n < b.size();
      Put16(s.out, uint16_t((more ? 0x8000 : 0) | n));
      s.out.insert(s.out.end(), b.begin() + long(at), b.begin() + long(at + n));
      at += n;
      if (more) continue;
    } while (at < b.size());
  }
  // The filler byte is not counted in the length written above; a reader skips it because elements
  // start on even offsets.
  if (s.out.size() & 1) s.out.push_back(0);
}

// Clamps each component: 300 becomes 255 and -5 becomes 0.
std::array<uint8_t, 3> Rgb8(int32_t r, int32_t g, int32_t b) {
  return {uint8_t(std::clamp(r, 0, 255)), uint8_t(std::clamp(g, 0, 255)),
          uint8_t(std::clamp(b, 0, 255))};
}

// Takes the colour's first member as an index into the table. A null colour or an index outside
// the table records an argument error and yields black, and the caller goes on to write its
// element with that.
std::array<uint8_t, 3> ColorOf(CgiState& s, const CgiColor* c) {
  if (!c || c->first < 0 || size_t(c->first) >= s.table.size()) {
    Fail(s, CGIERR_ARGUMENT);
    return {0, 0, 0};
  }
  return s.table[size_t(c->first)];
}

// Writes the metafile descriptor ahead of the first picture and does nothing on later calls. The
// fonts are read here once, which is why CgiSetFontList refuses to run afterwards.
void BeginMetafile(CgiState& s) {
  if (s.metafileBegun) return;
  s.metafileBegun = true;
  Params name;
  name.String(std::string("CGM EXPORT"));
  Element(s, 0, 1, name);
  Params version;
  version.I16(3);
  Element(s, 1, 1, version);
  Params description;
  description.String(std::string("ISGDI9 CGI library"));
  Element(s, 1, 2, description);
  // 0 declares integer coordinates, which is what Params::Vdc writes.
  Params vdcType;
  vdcType.I16(0);
  Element(s, 1, 3, vdcType);
  Params real;  // 32-bit floating point
  real.I16(0);
  real.I16(9);
  real.I16(23);
  Element(s, 1, 5, real);
  Params list;  // the drawing set
  list.I16(1);
  list.I16(-1);
  list.I16(1);
  Element(s, 1, 11, list);
  if (!s.fonts.empty()) {
    Params fonts;
    for (const std::string& f : s.fonts) fonts.String(f);
    Element(s, 1, 13, fonts);
  }
}

// Can be called from both CgiTerm and CgiCloseDevice; the flag keeps the end element from being
// written twice. A metafile that was never begun gets no end either, so its buffer stays empty.
void EndMetafile(CgiState& s) {
  if (!s.metafileBegun || s.metafileEnded) return;
  s.metafileEnded = true;
  Element(s, 0, 2);
}

// Checks that the handle has a picture body open.
CgiState* Body(int16_t handle) {
  // The gate of the drawing and attribute calls. Callers turn null into CGIERR_STATE, so an
  // unknown handle and a closed body return the same code; only the closed body leaves an entry on
  // the stack.
  CgiState* s = Find(handle);
  if (!s) return nullptr;
  if (!s->inBody) {
    Fail(*s, CGIERR_STATE);
    return nullptr;
  }
  return s;
}

int16_t EmptyElement(int16_t handle, int cls, int id) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  Element(*s, cls, id);
  return 0;
}

// keep, when given, receives the resolved colour, and only after the body check, so a refused call
// leaves the remembered colour alone. A bad index still writes black and returns 0; the error
// shows only on the stack.
int16_t ColorElement(int16_t handle, int cls, int id, const CgiColor* c,
                     std::array<uint8_t, 3>* keep = nullptr) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  const std::array<uint8_t, 3> rgb = ColorOf(*s, c);
  if (keep) *keep = rgb;
  Params p;
  p.Rgb(rgb);
  Element(*s, cls, id, p);
  return 0;
}

// The value passes through the 16-bit clamp, so a 32-bit index beyond that range is written as the
// nearest limit.
int16_t IndexElement(int16_t handle, int cls, int id, int32_t v) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  Params p;
  p.I16(v);
  Element(*s, cls, id, p);
  return 0;
}

int16_t VdcElement(int16_t handle, int cls, int id, const CgiVdc* v) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!v) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.Vdc(v->value);
  Element(*s, cls, id, p);
  return 0;
}

// Refuses an empty list before anything is written. The points go into one element however many
// there are; Element splits it when it grows long.
int16_t PointsElement(int16_t handle, int cls, int id, int16_t count, const CgiPoint* points) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!points || count <= 0) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  for (int16_t i = 0; i < count; ++i) p.Point(points[i]);
  Element(*s, cls, id, p);
  return 0;
}

// A short write counts as failure, but the file created so far is left in place.
bool WriteFileBytes(const std::string& name, const uint8_t* data, uint32_t size) {
  OFSTRUCT of{};
  const HFILE file = OpenFile(name.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return false;
  const bool ok = _hwrite(file, reinterpret_cast<const char*>(data), LONG(size)) == LONG(size);
  _lclose(file);
  return ok;
}

// The metafile to the filter, or to the file when no filter is bound.
int16_t Deliver(CgiState& s) {
  // The end element has to be in the buffer before the bytes are handed over; when CgiTerm has
  // already written it, this adds nothing.
  EndMetafile(s);
  // A device opened and closed without a picture succeeds and creates no file.
  if (s.out.empty()) return 0;
  if (s.outputFile.empty()) return Fail(s, CGIERR_OUTPUT);
  if (s.filterFile.empty())
    return WriteFileBytes(s.outputFile, s.out.data(), uint32_t(s.out.size()))
               ? 0
               : Fail(s, CGIERR_OUTPUT);
  const HINSTANCE filter = LoadLibrary(s.filterFile.c_str());
  // LoadLibrary reports failure with values up to 31, not just 0.
  if (filter <= HINSTANCE(31)) return Fail(s, CGIERR_FILTER);
  auto exportCgm = reinterpret_cast<FltExportCgmProc>(GetProcAddress(filter, FLT_EXPORT_CGM));
  // A filter without the expected export counts as one that failed: done stays 0, the library is
  // still freed, and the caller gets CGIERR_FILTER.
  const int16_t done =
      exportCgm ? exportCgm(s.out.data(), uint32_t(s.out.size()), s.outputFile.c_str()) : 0;
  FreeLibrary(filter);
  return done ? 0 : Fail(s, CGIERR_FILTER);
}

}  // namespace

extern "C" {

// Gives out the lowest free number from 1, so a closed handle's number is used again. 0 means
// failure: 16 handles are open already, or memory ran out.
int16_t CgiOpenCGI(int16_t, int16_t) {
  try {
    auto& states = States();
    if (states.size() >= 16) return 0;
    int16_t h = 1;
    while (states.count(h)) ++h;
    states[h] = CgiState{};
    // The table starts black and white, as a device's does.
    states[h].table[1] = {255, 255, 255};
    return h;
  } catch (...) {
    return 0;
  }
}

// Drops the state without delivering anything, so CgiCloseDevice has to come first if the metafile
// is wanted.
int16_t CgiCloseCGI(int16_t handle) {
  return States().erase(handle) ? 0 : CGIERR_BAD_HANDLE;
}

int16_t CgiPaths(int16_t handle, const char*, const char*, const char*) {
  return Find(handle) ? 0 : CGIERR_BAD_HANDLE;
}

// Only remembers the name; the file is created at delivery. CgiBindOutput sets the same field, so
// whichever of the two runs last decides where the output goes.
int16_t CgiOpenDevice(int16_t handle, const char* outputFile) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  if (!outputFile || !*outputFile) return Fail(*s, CGIERR_OUTPUT);
  s->outputFile = outputFile;
  s->deviceOpen = true;
  return 0;
}

// The device counts as closed even when delivery fails, so a second close without reopening is a
// state error and not a retry.
int16_t CgiCloseDevice(int16_t handle) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  if (!s->deviceOpen) return Fail(*s, CGIERR_STATE);
  s->deviceOpen = false;
  return Deliver(*s);
}

// Ends the metafile but delivers nothing; that waits for CgiCloseDevice. CgiBeginPic is refused
// from here on.
int16_t CgiTerm(int16_t handle) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  EndMetafile(*s);
  return 0;
}

// Returns 1 when code carries something to report and 0 when the stack is empty. One call takes at
// most one error, whatever count above 0 is given. A bad handle reports itself without a stack, so
// a loop that pops until 0 would not end on one.
int16_t CgiPopErrorStack(int16_t handle, int16_t count, int16_t* code) {
  CgiState* s = Find(handle);
  if (code) *code = s ? 0 : CGIERR_BAD_HANDLE;
  if (!s) return 1;
  if (count <= 0 || s->errors.empty()) return 0;
  if (code) *code = s->errors.back();
  s->errors.pop_back();
  return 1;
}

// Replaces the earlier list. Null entries are left out; a null array or a count of 0 leaves the
// list empty, and then no font element is written.
int16_t CgiSetFontList(int16_t handle, int16_t count, const char* const* names) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  if (s->metafileBegun) return Fail(*s, CGIERR_STATE);
  s->fonts.clear();
  for (int16_t i = 0; i < count && names; ++i)
    if (names[i]) s->fonts.emplace_back(names[i]);
  return 0;
}

int16_t CgiSetMediaSize(int16_t handle, const CgiPoint*, const CgiPoint*, const CgiPoint*) {
  return Find(handle) ? 0 : CGIERR_BAD_HANDLE;
}

int16_t CgiBeginPic(int16_t handle, const char* name) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  // The device must be open, pictures don't nest, and nothing may follow the end element.
  if (!s->deviceOpen || s->inPicture || s->metafileEnded) return Fail(*s, CGIERR_STATE);
  BeginMetafile(*s);
  Params p;
  p.String(std::string(name ? name : ""));
  Element(*s, 0, 3, p);
  // Selects direct colour, so the colours that follow are read as three components and not as
  // table indices.
  Params direct;
  direct.I16(1);
  Element(*s, 2, 2, direct);
  // Line widths and edge widths are both declared absolute, which is why VdcElement can write them
  // as plain coordinates units.
  Params absolute;
  absolute.I16(0);
  Element(*s, 2, 3, absolute);
  Element(*s, 2, 5, absolute);
  s->inPicture = true;
  return 0;
}

int16_t CgiSetDevVpSpecMode(int16_t handle, int16_t mode, double scale) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  // Picture descriptor elements belong between the begin of the picture and the begin of its body,
  // so this call and its neighbours are refused outside that span.
  if (!s->inPicture || s->inBody) return Fail(*s, CGIERR_STATE);
  // Millimetres per VDC unit: the picture's metric scaling.
  Params p;
  p.I16(mode == 1 ? 1 : 0);
  p.Real(scale);
  Element(*s, 2, 1, p);
  return 0;
}

int16_t CgiSetVDCExtent(int16_t handle, const CgiPoint* a, const CgiPoint* b) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  if (!s->inPicture || s->inBody) return Fail(*s, CGIERR_STATE);
  if (!a || !b) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.Point(*a);
  p.Point(*b);
  Element(*s, 2, 6, p);
  return 0;
}

int16_t CgiSetDeviceViewport(int16_t handle, const CgiPoint*, const CgiPoint*) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  // The whole device: the reader's default, nothing to write.
  return s->inPicture ? 0 : Fail(*s, CGIERR_STATE);
}

// Unlike the other colour calls this one takes the three components straight from the argument:
// first is red here, not a table index.
int16_t CgiSetBackgColr(int16_t handle, const CgiColor* rgb) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  if (!s->inPicture || s->inBody) return Fail(*s, CGIERR_STATE);
  if (!rgb) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.Rgb(Rgb8(rgb->first, rgb->green, rgb->blue));
  Element(*s, 2, 7, p);
  return 0;
}

int16_t CgiBeginPicBody(int16_t handle) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  if (!s->inPicture || s->inBody) return Fail(*s, CGIERR_STATE);
  Element(*s, 0, 4);
  s->inBody = true;
  return 0;
}

// Also closes a picture whose body was never begun; both flags fall together so the next
// CgiBeginPic finds a clean start.
int16_t CgiEndPic(int16_t handle) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  if (!s->inPicture) return Fail(*s, CGIERR_STATE);
  Element(*s, 0, 5);
  s->inPicture = s->inBody = false;
  return 0;
}

// Nothing is written to the metafile; later colour calls look entries up here, and elements
// already written keep their colours. The range is checked before any entry changes: first 250
// with count 6 fits, count 7 is refused whole. rgb holds three values for each entry.
int16_t CgiSetColrTable(int16_t handle, int16_t first, int16_t count, const int32_t* rgb) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  if (first < 0 || count < 0 || (count && !rgb) || size_t(first) + size_t(count) > 256)
    return Fail(*s, CGIERR_ARGUMENT);
  for (int16_t i = 0; i < count; ++i)
    s->table[size_t(first + i)] = Rgb8(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  return 0;
}

int16_t CgiSetTran(int16_t handle, int16_t on) {
  return IndexElement(handle, 3, 4, on ? 1 : 0);
}

// The body check comes before the increment, so a refused call uses up no number.
int16_t CgiBeginSeg(int16_t handle, const CgiPoint*, const CgiPoint*) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  Params p;
  p.I16(++s->segment);
  Element(*s, 0, 6, p);
  return 0;
}

int16_t CgiEndSeg(int16_t handle) {
  return EmptyElement(handle, 0, 7);
}

int16_t CgiBeginFigure(int16_t handle) {
  return EmptyElement(handle, 0, 8);
}

int16_t CgiEndFigure(int16_t handle) {
  return EmptyElement(handle, 0, 9);
}

int16_t CgiNewRegion(int16_t handle) {
  return EmptyElement(handle, 3, 17);
}

int16_t CgiLine(int16_t handle, int16_t count, const CgiPoint* points) {
  return PointsElement(handle, 4, 1, count, points);
}

int16_t CgiPolygon(int16_t handle, int16_t count, const CgiPoint* points) {
  return PointsElement(handle, 4, 7, count, points);
}

// Writes the same polyline element as CgiLine, joining the given points by straight lines.
int16_t CgiPolySpline(int16_t handle, int16_t count, const CgiPoint* points) {
  return PointsElement(handle, 4, 1, count, points);
}

int16_t CgiRect(int16_t handle, const CgiPoint* a, const CgiPoint* b) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!a || !b) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.Point(*a);
  p.Point(*b);
  Element(*s, 4, 11, p);
  return 0;
}

int16_t CgiCirc(int16_t handle, const CgiPoint* centre, const CgiVdc* radius) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!centre || !radius) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.Point(*centre);
  p.Vdc(radius->value);
  Element(*s, 4, 12, p);
  return 0;
}

// Conjugate diameters along the axes are written as the one along x, then the one along
// y, both towards the positive side, as readers expect them; true when that turned the
// ellipse's sense round (an arc then runs from its end to its start).
bool AxisDiameters(const CgiPoint& centre, CgiPoint& cd1, CgiPoint& cd2) {
  // Works on offsets from the centre, widened to 64 bits so the differences can't overflow.
  const int64_t ax = int64_t(cd1.x.value) - centre.x.value,
                ay = int64_t(cd1.y.value) - centre.y.value;
  const int64_t bx = int64_t(cd2.x.value) - centre.x.value,
                by = int64_t(cd2.y.value) - centre.y.value;
  int64_t rx = 0, ry = 0;
  // Either the first diameter lies along x and the second along y, or the other way round. Any
  // other pair is left untouched and reports no turn.
  if (ay == 0 && bx == 0) {
    rx = ax;
    ry = by;
  } else if (ax == 0 && by == 0) {
    rx = bx;
    ry = ay;
  } else {
    return false;
  }
  // The sign of the cross product is the sense from the first diameter to the second. Centre (0,0)
  // with (0,10) and (20,0) gives 0*0 - 10*20 = -200, while the rewritten pair (20,0), (0,10) gives
  // +200: the sense turned, so the result is true. With a zero radius both sides are false and no
  // turn is reported.
  const bool before = ax * by - ay * bx > 0;
  cd1 = MakeCgiPoint(int32_t(centre.x.value + std::llabs(rx)), centre.y.value);
  cd2 = MakeCgiPoint(centre.x.value, int32_t(centre.y.value + std::llabs(ry)));
  return before != (std::llabs(rx) * std::llabs(ry) > 0);
}

int16_t CgiEllip(int16_t handle, const CgiPoint* centre, const CgiPoint* cd1, const CgiPoint* cd2) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!centre || !cd1 || !cd2) return Fail(*s, CGIERR_ARGUMENT);
  // Works on copies, since AxisDiameters rewrites its arguments and the caller's points are const.
  CgiPoint a = *cd1, b = *cd2;
  (void)AxisDiameters(*centre, a, b);
  Params p;
  p.Point(*centre);
  p.Point(a);
  p.Point(b);
  Element(*s, 4, 17, p);
  return 0;
}

// Shared by the open and the closed arc, which differ in the element id and in the closing word: 0
// closes as a pie, 1 as a chord.
int16_t EllipArc(int16_t handle, const CgiPoint* centre, const CgiPoint* cd1, const CgiPoint* cd2,
                 const CgiPoint* start, const CgiPoint* end, int16_t closeType, bool closed) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!centre || !cd1 || !cd2 || !start || !end) return Fail(*s, CGIERR_ARGUMENT);
  CgiPoint a = *cd1, b = *cd2;
  const bool turned = AxisDiameters(*centre, a, b);
  Params p;
  p.Point(*centre);
  p.Point(a);
  p.Point(b);
  // When the diameters changed sense the arc would run the other way round the ellipse, so start
  // and end trade places to keep the same piece of curve.
  p.Point(turned ? *end : *start);
  p.Point(turned ? *start : *end);
  if (closed) p.I16(closeType ? 1 : 0);
  Element(*s, 4, closed ? 19 : 18, p);
  return 0;
}

int16_t CgiEllipArc(int16_t handle, const CgiPoint* centre, const CgiPoint* cd1,
                    const CgiPoint* cd2, const CgiPoint* start, const CgiPoint* end) {
  return EllipArc(handle, centre, cd1, cd2, start, end, 0, false);
}

int16_t CgiEllipArcClose(int16_t handle, const CgiPoint* centre, const CgiPoint* cd1,
                         const CgiPoint* cd2, const CgiPoint* start, const CgiPoint* end,
                         int16_t closeType) {
  return EllipArc(handle, centre, cd1, cd2, start, end, closeType, true);
}

// a and b are written as given, without subtracting the centre; the encoding reads them as
// directions from it, so the caller has to pass them in that form.
int16_t ArcCentre(int16_t handle, const CgiPoint* centre, const CgiPoint* a, const CgiPoint* b,
                  const CgiVdc* radius, int16_t closeType, bool closed) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!centre || !a || !b || !radius) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.Point(*centre);
  p.Point(*a);
  p.Point(*b);
  p.Vdc(radius->value);
  if (closed) p.I16(closeType ? 1 : 0);
  Element(*s, 4, closed ? 16 : 15, p);
  return 0;
}

int16_t CgiArcCentre(int16_t handle, const CgiPoint* centre, const CgiPoint* a, const CgiPoint* b,
                     const CgiVdc* radius) {
  return ArcCentre(handle, centre, a, b, radius, 0, false);
}

int16_t CgiArcCentreClose(int16_t handle, const CgiPoint* centre, const CgiPoint* a,
                          const CgiPoint* b, const CgiVdc* radius, int16_t closeType) {
  return ArcCentre(handle, centre, a, b, radius, closeType, true);
}

int16_t CgiPolyBezier(int16_t handle, int16_t, int16_t count, const CgiPoint* points, int16_t,
                      int16_t continuity) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  // One cubic curve needs four points.
  if (!points || count < 4) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  // Continuous (shared end points) unless the caller says every curve stands alone.
  p.I16(continuity == 1 && count % 4 == 0 ? 1 : 2);
  // Separate curves take four points each, so they need a multiple of 4. Joined curves take 4
  // points, then 3 more each, and leftovers are dropped: 8 points joined give 1 + 7/3*3 = 7, and 6
  // points give 4. A caller asking for separate curves with another count gets joined ones.
  const int16_t used = continuity == 1 && count % 4 == 0 ? count : int16_t(1 + (count - 1) / 3 * 3);
  for (int16_t i = 0; i < used; ++i) p.Point(points[i]);
  Element(*s, 4, 26, p);
  return 0;
}

// No primitive of its own: a polygon with each corner a quarter ellipse of eight steps.
int16_t CgiRoundRect(int16_t handle, const CgiPoint* a, const CgiPoint* b, const CgiVdc* rx,
                     const CgiVdc* ry) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!a || !b || !rx || !ry) return Fail(*s, CGIERR_ARGUMENT);
  const double x0 = std::min(a->x.value, b->x.value), x1 = std::max(a->x.value, b->x.value);
  const double y0 = std::min(a->y.value, b->y.value), y1 = std::max(a->y.value, b->y.value);
  // Corners can't take more than half a side: on a rectangle 10 wide a radius of 8 becomes 5 and
  // the two corners meet. A negative radius counts by its size.
  const double w = std::min<double>(std::abs(rx->value), (x1 - x0) / 2);
  const double h = std::min<double>(std::abs(ry->value), (y1 - y0) / 2);
  // Corner centres in the order of the angles, starting where x and y are largest. For 0..100 by
  // 0..60 with radii of 10, corner 0 is centred on (90,50) and runs from (100,50) to (90,60);
  // corner 1 goes on from (10,60). Changing this order would make the outline cross itself.
  const double cx[4] = {x1 - w, x0 + w, x0 + w, x1 - w}, cy[4] = {y1 - h, y1 - h, y0 + h, y0 + h};
  Params p;
  for (int corner = 0; corner < 4; ++corner) {
    // Both ends of the quarter are included, so a corner has 9 points and the polygon 36; the
    // straight sides come from joining one corner's last point to the next one's first.
    for (int step = 0; step <= 8; ++step) {
      const double t = (corner * 90.0 + step * 90.0 / 8) * 3.14159265358979323846 / 180.0;
      p.Vdc(int32_t(std::lround(cx[corner] + w * std::cos(t))));
      p.Vdc(int32_t(std::lround(cy[corner] + h * std::sin(t))));
    }
  }
  Element(*s, 4, 7, p);
  return 0;
}

int16_t CgiText(int16_t handle, const CgiPoint* at, int16_t final, const char* text) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!at || !text) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.Point(*at);
  p.I16(final ? 1 : 0);
  p.String(text, std::strlen(text));
  Element(*s, 4, 4, p);
  return 0;
}

// Only the precision is kept; the corners and counts come again with CgiCellArray. 24 means three
// bytes a cell, -1 one bit a cell.
int16_t CgiBeginCellArray(int16_t handle, const CgiPoint*, const CgiPoint*, const CgiPoint*,
                          int16_t, int16_t, int16_t precision, int16_t) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (precision != 24 && precision != -1) return Fail(*s, CGIERR_ARGUMENT);
  s->cellPrecision = precision;
  s->inCellArray = true;
  return 0;
}

// Each row the program sends is one cell array element of one row, packed, 8 bits a
// component.
int16_t CgiCellArray(int16_t handle, const CgiPoint* p, const CgiPoint* q, const CgiPoint* r,
                     int16_t nx, int16_t ny, const uint8_t* cells) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!s->inCellArray) return Fail(*s, CGIERR_STATE);
  if (!p || !q || !r || !cells || nx <= 0 || ny <= 0) return Fail(*s, CGIERR_ARGUMENT);
  Params e;
  // The three corners and four words make 20 bytes. That even length is what lets the Pad after
  // each row align the row itself.
  e.Point(*p);
  e.Point(*q);
  e.Point(*r);
  e.I16(nx);
  e.I16(ny);
  e.I16(8);
  e.I16(1);
  // Source rows are packed without padding words: 10 cells take 30 bytes at 24 bits, or 2 bytes at
  // one bit.
  const size_t rowBytes = s->cellPrecision == 24 ? size_t(nx) * 3 : (size_t(nx) + 7) / 8;
  for (int16_t y = 0; y < ny; ++y) {
    const uint8_t* row = cells + rowBytes * size_t(y);
    for (int16_t x = 0; x < nx; ++x) {
      // One-bit cells run from the high bit down and pick table entry 0 or 1, black and white
      // unless the program changed them. Cell 9 is bit 6 of the row's second byte.
      if (s->cellPrecision == 24)
        e.Rgb({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
      else
        e.Rgb(s->table[(row[x / 8] >> (7 - x % 8)) & 1]);
    }
    // Rows start on a word boundary in the encoding: 3 cells make 9 bytes and get one filler byte.
    e.Pad();
  }
  Element(*s, 4, 9, e);
  return 0;
}

int16_t CgiEndCellArray(int16_t handle) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!s->inCellArray) return Fail(*s, CGIERR_STATE);
  s->inCellArray = false;
  return 0;
}

int16_t CgiSetLineType(int16_t handle, int32_t type) {
  return IndexElement(handle, 5, 2, type);
}
int16_t CgiSetLineWidth(int16_t handle, const CgiVdc* w) {
  return VdcElement(handle, 5, 3, w);
}
int16_t CgiSetLineColr(int16_t handle, const CgiColor* c) {
  return ColorElement(handle, 5, 4, c);
}

// Caps 0 round, 1 square, 2 flat; joins 0 round, 1 bevel, 2 mitre.
int16_t CgiSetLineCapType(int16_t handle, int16_t cap) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  Params p;
  // Translates to the encoding's numbers: 2 butt, 3 round, 4 projecting square. An unknown cap
  // falls to square.
  p.I16(cap == 0 ? 3 : cap == 2 ? 2 : 4);
  p.I16(1);
  Element(*s, 5, 37, p);
  return 0;
}

// Same scheme for joins: 2 mitre, 3 round, 4 bevel, with bevel for anything unknown. Line and edge
// joins share it.
int32_t CgmJoin(int16_t join) {
  return join == 0 ? 3 : join == 2 ? 2 : 4;
}
int16_t CgiSetLineJoinType(int16_t handle, int16_t join) {
  return IndexElement(handle, 5, 38, CgmJoin(join));
}
int16_t CgiSetEdgeJoinType(int16_t handle, int16_t join) {
  return IndexElement(handle, 5, 41, CgmJoin(join));
}
int16_t CgiSetEdgeType(int16_t handle, int32_t type) {
  return IndexElement(handle, 5, 27, type);
}
int16_t CgiSetEdgeWidth(int16_t handle, const CgiVdc* w) {
  return VdcElement(handle, 5, 28, w);
}
int16_t CgiSetEdgeColr(int16_t handle, const CgiColor* c) {
  return ColorElement(handle, 5, 29, c);
}
int16_t CgiSetEdgeVis(int16_t handle, int16_t on) {
  return IndexElement(handle, 5, 30, on ? 1 : 0);
}
int16_t CgiSetFillIntStyle(int16_t handle, int16_t style) {
  return IndexElement(handle, 5, 22, style);
}
// Looks the state up first only to name where the colour is kept; with a bad handle keep is null
// and ColorElement does the refusing.
int16_t CgiSetFillColr(int16_t handle, const CgiColor* c) {
  CgiState* s = Find(handle);
  return ColorElement(handle, 5, 23, c, s ? &s->fill : nullptr);
}
int16_t CgiSetFillHatchInd(int16_t handle, int32_t index) {
  return IndexElement(handle, 5, 24, index);
}
int16_t CgiSetFillPatInd(int16_t handle, int32_t index) {
  return IndexElement(handle, 5, 25, index);
}
int16_t CgiSetAuxColr(int16_t handle, const CgiColor* c) {
  CgiState* s = Find(handle);
  return ColorElement(handle, 3, 3, c, s ? &s->aux : nullptr);
}

// Set bits in the fill colour, clear ones in the auxiliary colour.
int16_t CgiSetPatTable(int16_t handle, int32_t index, int16_t width, int16_t height, int16_t,
                       const uint8_t* bits) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  // A pattern row is a single byte, which is what limits the width to 8.
  if (!bits || width <= 0 || height <= 0 || width > 8 || height > 8)
    return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.I16(index);
  p.I16(width);
  p.I16(height);
  p.I16(8);
  // The high bit is the leftmost cell: width 4 with row 0xA0 gives fill, aux, fill, aux. The
  // colours are the ones set before this call, so they have to be set first.
  for (int16_t y = 0; y < height; ++y)
    for (int16_t x = 0; x < width; ++x) p.Rgb((bits[y] >> (7 - x)) & 1 ? s->fill : s->aux);
  Element(*s, 5, 32, p);
  return 0;
}

// Styles 3 (linear) as parallel, 0 and 2 as elliptical, with one stage between the colours.
int16_t CgiSetInterpIntDef(int16_t handle, const int32_t* references, const CgiColor* colors,
                           int16_t style) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!references || !colors) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.I16(style == 3 ? 1 : 2);
  p.Vdc(references[0]);
  p.Vdc(references[1]);
  p.Vdc(references[2]);
  // Parallel writes the four references as they are. Otherwise six values go out, forming the
  // pairs (r0,r1), (r2,r1), (r0,r3): references 50, 60, 80, 90 become (50,60), (80,60), (50,90).
  if (style == 3) {
    p.Vdc(references[3]);
  } else {
    p.Vdc(references[1]);
    p.Vdc(references[0]);
    p.Vdc(references[3]);
  }
  p.Real(1.0);
  p.Rgb(ColorOf(*s, &colors[0]));
  p.Rgb(ColorOf(*s, &colors[1]));
  Element(*s, 5, 43, p);
  return 0;
}

int16_t CgiSetTextColr(int16_t handle, const CgiColor* c) {
  return ColorElement(handle, 5, 14, c);
}
int16_t CgiSetTextFontInd(int16_t handle, int16_t index) {
  return IndexElement(handle, 5, 10, index);
}
int16_t CgiSetCharHt(int16_t handle, const CgiVdc* h) {
  return VdcElement(handle, 5, 15, h);
}
// The up vector comes first, then the base vector. The components pass the 16-bit clamp one by
// one, so a vector too long for it would also change direction.
int16_t CgiSetCharOri(int16_t handle, const CgiVdc* ux, const CgiVdc* uy, const CgiVdc* bx,
                      const CgiVdc* by) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  if (!ux || !uy || !bx || !by) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.Vdc(ux->value);
  p.Vdc(uy->value);
  p.Vdc(bx->value);
  p.Vdc(by->value);
  Element(*s, 5, 16, p);
  return 0;
}
int16_t CgiSetCharSpace(int16_t handle, double space) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  Params p;
  p.Real(space);
  Element(*s, 5, 12, p);
  return 0;
}
// The metafile has no underline of its own: kept by the library only.
int16_t CgiSetUnderlineMode(int16_t handle, int16_t, const CgiColor*) {
  return Body(handle) ? 0 : CGIERR_STATE;
}

int16_t CgiVersion() {
  return int16_t(kCgiVersion);
}

int16_t CgiEscape(int16_t handle, int16_t code, int16_t length, const void* data) {
  CgiState* s = Body(handle);
  if (!s) return CGIERR_STATE;
  // The 254 limit keeps the data in the string form with a one-byte count. Null data is accepted
  // when the length is 0.
  if (length < 0 || (length && !data) || length > 254) return Fail(*s, CGIERR_ARGUMENT);
  Params p;
  p.I16(code);
  p.String(static_cast<const char*>(data), size_t(length));
  Element(*s, 6, 1, p);
  return 0;
}

// Can be called at any stage before CgiCloseDevice, since the names are read only at delivery.
// Null clears a name: without a filter the bytes go straight to the file, and without an output
// file delivery fails once there is something to deliver.
int16_t CgiBindOutput(int16_t handle, const char* outputFile, const char* filterFile, int16_t,
                      uint16_t, CgiProgressRecord*) {
  CgiState* s = Find(handle);
  if (!s) return CGIERR_BAD_HANDLE;
  s->outputFile = outputFile ? outputFile : "";
  s->filterFile = filterFile ? filterFile : "";
  return 0;
}

}  // extern "C"

namespace {
using platform::AsExport;
// Entries are found either by ordinal, with no name, or by name, with ordinal 0. Importers depend
// on these numbers and spellings, so the functions behind them can be renamed but the entries
// can't.
const platform::ExportEntry kExports[] = {
    {CGIORD_VERSION, nullptr, AsExport(&CgiVersion)},
    {CGIORD_ARC_CENTRE, nullptr, AsExport(&CgiArcCentre)},
    {CGIORD_ARC_CENTRE_CLOSE, nullptr, AsExport(&CgiArcCentreClose)},
    {CGIORD_ESCAPE, nullptr, AsExport(&CgiEscape)},
    {CGIORD_BIND_OUTPUT, nullptr, AsExport(&CgiBindOutput)},
    {0, "_C_OpenCGI", AsExport(&CgiOpenCGI)},
    {0, "__cspaths", AsExport(&CgiPaths)},
    {0, "_C_OpenDevice", AsExport(&CgiOpenDevice)},
    {0, "_C_CloseDevice", AsExport(&CgiCloseDevice)},
    {0, "_C_Term", AsExport(&CgiTerm)},
    {0, "_C_CloseCGI", AsExport(&CgiCloseCGI)},
    {0, "_CPopErrorStack", AsExport(&CgiPopErrorStack)},
    {0, "_C_BeginPic", AsExport(&CgiBeginPic)},
    {0, "_C_BeginPicBody", AsExport(&CgiBeginPicBody)},
    {0, "_C_EndPic", AsExport(&CgiEndPic)},
    {0, "_C_SetMediaSize", AsExport(&CgiSetMediaSize)},
    {0, "_CSetDevVpSpecMode", AsExport(&CgiSetDevVpSpecMode)},
    {0, "_CSetVDCExtent", AsExport(&CgiSetVDCExtent)},
    {0, "_CSetDeviceViewport", AsExport(&CgiSetDeviceViewport)},
    {0, "_CSetBackgColr", AsExport(&CgiSetBackgColr)},
    {0, "_CSetColrTable", AsExport(&CgiSetColrTable)},
    {0, "_CSetFontList", AsExport(&CgiSetFontList)},
    {0, "_CSetTran", AsExport(&CgiSetTran)},
    {0, "_CBeginSeg", AsExport(&CgiBeginSeg)},
    {0, "_CEndSeg", AsExport(&CgiEndSeg)},
    {0, "_CBeginFigure", AsExport(&CgiBeginFigure)},
    {0, "_CEndFigure", AsExport(&CgiEndFigure)},
    {0, "_CNewRegion", AsExport(&CgiNewRegion)},
    {0, "_CLine", AsExport(&CgiLine)},
    {0, "_CPolygon", AsExport(&CgiPolygon)},
    {0, "_CRect", AsExport(&CgiRect)},
    {0, "_CCirc", AsExport(&CgiCirc)},
    {0, "_CEllip", AsExport(&CgiEllip)},
    {0, "_CEllipArc", AsExport(&CgiEllipArc)},
    {0, "_CEllipArcClose", AsExport(&CgiEllipArcClose)},
    {0, "_C_PolyBezier", AsExport(&CgiPolyBezier)},
    {0, "_C_PolySpline", AsExport(&CgiPolySpline)},
    {0, "_C_RoundRect", AsExport(&CgiRoundRect)},
    {0, "_CText", AsExport(&CgiText)},
    {0, "_C_BeginCellArray", AsExport(&CgiBeginCellArray)},
    {0, "_CCellArray", AsExport(&CgiCellArray)},
    {0, "_C_EndCellArray", AsExport(&CgiEndCellArray)},
    {0, "_CSetLineType", AsExport(&CgiSetLineType)},
    {0, "_CSetLineWidth", AsExport(&CgiSetLineWidth)},
    {0, "_CSetLineColr", AsExport(&CgiSetLineColr)},
    {0, "_C_SetLineCapType", AsExport(&CgiSetLineCapType)},
    {0, "_C_SetLineJoinType", AsExport(&CgiSetLineJoinType)},
    {0, "_CSetEdgeType", AsExport(&CgiSetEdgeType)},
    {0, "_CSetEdgeWidth", AsExport(&CgiSetEdgeWidth)},
    {0, "_CSetEdgeColr", AsExport(&CgiSetEdgeColr)},
    {0, "_CSetEdgeVis", AsExport(&CgiSetEdgeVis)},
    {0, "_C_SetEdgeJoinType", AsExport(&CgiSetEdgeJoinType)},
    {0, "_CSetFillIntStyle", AsExport(&CgiSetFillIntStyle)},
    {0, "_CSetFillColr", AsExport(&CgiSetFillColr)},
    {0, "_CSetFillHatchInd", AsExport(&CgiSetFillHatchInd)},
    {0, "_CSetFillPatInd", AsExport(&CgiSetFillPatInd)},
    {0, "_CSetPatTable", AsExport(&CgiSetPatTable)},
    {0, "_CSetInterpIntDef", AsExport(&CgiSetInterpIntDef)},
    {0, "_CSetAuxColr", AsExport(&CgiSetAuxColr)},
    {0, "_CSetTextColr", AsExport(&CgiSetTextColr)},
    {0, "_CSetTextFontInd", AsExport(&CgiSetTextFontInd)},
    {0, "_CSetCharHt", AsExport(&CgiSetCharHt)},
    {0, "_CSetCharOri", AsExport(&CgiSetCharOri)},
    {0, "_CSetCharSpace", AsExport(&CgiSetCharSpace)},
    {0, "_C_SetUnderlineMode", AsExport(&CgiSetUnderlineMode)},
};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
