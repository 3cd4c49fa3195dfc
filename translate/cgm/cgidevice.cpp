/*
 * Turns drawing calls into CGI library calls that write one picture for an export filter. The
 * constructor locks the exchange block and picks the filter's switches, Open starts the picture
 * and the destructor ends it; while no picture is open the drawing calls send nothing.
 * SelectAttributes tells the caller which fills and pens the device takes itself. Shapes then
 * arrive as paths, polylines, pieces or rectangles, and attributes are sent before the geometry.
 * m_state remembers what was last sent, m_busy holds attributes back while a figure is built, and
 * m_banding leads filled polygons through the band table.
 */
#include "translate/cgm/cgidevice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/subdivide.h"
#include "graphics/pathcollection.h"
#include "graphics/stockattributes.h"
#include "translate/cgm/cgibinding.h"
#include "translate/stream/recordwriter.h"

namespace translate {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;
using graphics::CInteriorFill;
using graphics::CLineFill;
using graphics::DrawState;

namespace {

// Longer point lists are thinned repeatedly until they fit, whatever the profile's threshold says;
// that threshold can be set as high as 32767.
constexpr uint32_t kAlwaysReduced = 2048;
constexpr const char* kErrorCaption = "exp_file.c";

// A null fill counts as none, so callers test a missing and an empty fill in one go.
bool IsNone(const CInteriorFill* fill) {
  return !fill || fill->Kind() == graphics::FILLKIND_NONE;
}
bool IsNone(const CLineFill* line) {
  return !line || line->Kind() == graphics::LINEFILL_NONE;
}

// A wide pen without a paint of its own counts as solid. PenColor and DrawsLine both go through
// here, so the colour sent and the kind judged belong to the same paint.
const CInteriorFill* PaintOf(const graphics::CWideLineFill& pen) {
  return pen.Paint() ? pen.Paint() : graphics::StockSolidFill();
}

// The colour a pen draws with: a plain pen's own, a wide pen's paint's first colour.
const graphics::ColorSpec* PenColor(const CLineFill* line) {
  if (!line) return nullptr;
  if (line->Kind() == graphics::LINEFILL_WIDE) {
    const CInteriorFill* paint = PaintOf(static_cast<const graphics::CWideLineFill&>(*line));
    return paint ? paint->GetForeColor() : nullptr;
  }
  return line->Kind() == graphics::LINEFILL_SOLID ? line->GetForeColor() : nullptr;
}

CgiPoint Pt(PointL p) {
  return MakeCgiPoint(p.x, p.y);
}
// Radii come from 64-bit differences, so they are held to the 32-bit range of a CGI coordinate
// instead of wrapping.
CgiVdc Vdc(int64_t v) {
  return MakeCgiVdc(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundToInt(double v) {
  return int32_t(std::clamp(std::lround(v), long(INT32_MIN), long(INT32_MAX)));
}

std::string LowerName(const char* fileName) {
  std::string name = fileName ? fileName : "";
  // Keeps what follows the last backslash, slash or colon, so "C:\FLT\EMWMF9.FLT" and
  // "C:emwmf9.flt" both give "emwmf9.flt", the form the tables below compare with.
  const size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 have where char is signed.
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

BoundsL PieceBounds(const PathPiece& piece) {
  // These kinds carry their extent in rect; the others are measured by their points. For a Bezier
  // piece that includes the control points, so the box can be larger than the visible curve.
  if (piece.kind == geometry::PIECE_ARC || piece.kind == geometry::PIECE_ELLIPSE ||
      piece.kind == geometry::PIECE_RECT || piece.kind == geometry::PIECE_ROUNDRECT)
    return piece.rect;
  BoundsL b = geometry::kEmptyBounds;
  for (uint32_t i = 0; i < piece.points.count; ++i) {
    const PointL p = piece.points.points[i];
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

BoundsL PathBounds(const geometry::Path& path) {
  BoundsL b = geometry::kEmptyBounds;
  for (const auto& piece : path.pieces) {
    if (!piece) continue;
    const BoundsL p = PieceBounds(*piece);
    b.left = std::min(b.left, p.left);
    b.top = std::min(b.top, p.top);
    b.right = std::max(b.right, p.right);
    b.bottom = std::max(b.bottom, p.bottom);
  }
  return b;
}

}  // namespace

// Switch tables.

CgiFilterSwitches CgiSwitchesForFilter(const char* fileName, int16_t simulateDrwGradient,
                                       int16_t simulateWmfHatch) {
  CgiFilterSwitches s;
  const std::string name = LowerName(fileName);
  struct Row {
    const char* file;
    uint16_t cleared;  // bit n clears switch n
  };
  // Each row is a mask of the switches to turn off: 0x0005 has bits 0 and 2 set, so emwmf9.flt
  // loses switches 0 and 2. A filter without a row keeps the switches as constructed.
  static constexpr Row kRows[] = {
      {"emdrw9.flt", 0x0081}, {"emcgm9.flt", 0x0017}, {"emctm9.flt", 0x0017},
      {"emdxf9.flt", 0x027B}, {"emgem9.flt", 0x006F}, {"empct9.flt", 0x000F},
      {"emps_9.flt", 0x0077}, {"emwmf9.flt", 0x0005}, {"emwpg9.flt", 0x008F},
  };
  for (const Row& row : kRows) {
    if (name != row.file) continue;
    for (uint16_t i = 0; i < kCgiSwitches; ++i)
      if (row.cleared & (1u << i)) s.on[i] = 0;
  }
  // The two profile settings can only turn a switch off, on top of the table, and each acts on one
  // filter alone.
  if (name == "emdrw9.flt" && simulateDrwGradient) s.on[CGISW_GRADIENTS] = 0;
  if (name == "emwmf9.flt" && simulateWmfHatch) s.on[CGISW_HATCHES] = 0;
  return s;
}

// OpenCgiPicture widens the picture's extent by this on every side, after scaling.
int16_t CgiMarginForFilter(const char* fileName) {
  const std::string name = LowerName(fileName);
  return name == "emcgm9.flt" || name == "empct9.flt" || name == "emwmf9.flt" ? 100 : 1;
}

std::string CgmFontName(int16_t family, int16_t weight, bool italic, const char* face) {
  static constexpr const char* kPrefixes[] = {"[",        "ROMAN:[",  "SWISS:[",
                                              "MODERN:[", "SCRIPT:[", "ORNAM:["};
  // Families 1 to 5 choose their prefix; 0 and anything out of range fall back to the bare
  // bracket. Family 2, weight 700, italic and face "Sans" give "SWISS:[Sans] BOLD ITALIC".
  std::string name = family >= 1 && family <= 5 ? kPrefixes[family] : kPrefixes[0];
  // At most 32 characters are read, so a face that fills its field without a terminating NUL is
  // still handled.
  if (face) name.append(face, strnlen(face, 32));
  name += "]";
  // Each step covers the weights up to the next one, so 650 is SEMI-BOLD. The empty branch for 400
  // to 499 is needed: without it a normal weight would fall through to LIGHT. Weights below 100
  // add nothing either.
  if (weight >= 900)
    name += " ULTRA-BOLD";
  else if (weight >= 800)
    name += " EXTRA-BOLD";
  else if (weight >= 700)
    name += " BOLD";
  else if (weight >= 600)
    name += " SEMI-BOLD";
  else if (weight >= 500)
    name += " MEDIUM";
  else if (weight >= 400) {
  } else if (weight >= 300)
    name += " LIGHT";
  else if (weight >= 200)
    name += " EXTRA-LIGHT";
  else if (weight >= 100)
    name += " ULTRA-LIGHT";
  if (italic) name += " ITALIC";
  return name;
}

// Many dash styles share five line types: style 8 gives 2 and style 25 gives 5. An index outside
// the ranges, such as 44, gives 0, which SendLineType takes as leaving the type alone.
int16_t CgiLineTypeOfStyle(int32_t index) {
  if (index == 0) return 1;
  if (index == 1 || (index >= 7 && index <= 13)) return 2;
  if (index == 2 || index == 5) return 3;
  if (index == 3 || index == 6 || (index >= 14 && index <= 19)) return 4;
  if (index == 4 || (index >= 20 && index <= 43)) return 5;
  return 0;
}

// The cap is the pen's cap field (bits 3-5), the join its join field (bits 0-2).
int16_t CgiCapOfPen(uint8_t flags) {
  // Flags 0x11 hold cap 2 in these bits and give 2; cap 1 gives 0, and every other value gives 1.
  const uint8_t cap = (flags >> 3) & 7;
  return cap == 1 ? 0 : cap == 2 ? 2 : 1;
}
int16_t CgiJoinOfPen(uint8_t flags) {
  // Flags 0x11 hold join 1 and give 2; join 2 gives 0, and every other value gives 1.
  const uint8_t join = flags & 7;
  return join == 1 ? 2 : join == 2 ? 0 : 1;
}

// Device.

int16_t CCgiBandTable::EmitBand(const PointL* points, uint16_t count) {
  return m_device.EmitBand(points, count);
}

CCgiDevice::CCgiDevice(HGLOBAL exchangeBlock) : m_bands(*this) {
  m_blockHandle = exchangeBlock;
  // A block smaller than the structure is not locked at all, because every later access assumes
  // the full layout.
  if (m_blockHandle && GlobalSize(m_blockHandle) >= sizeof(FilterExchangeBlock))
    m_block = static_cast<FilterExchangeBlock*>(GlobalLock(m_blockHandle));
  // The handle is dropped together with the pointer, so m_block alone tells whether there is
  // something to read and, in the destructor, to unlock.
  if (!m_block) m_blockHandle = 0;
  m_state.capHeightAdjust = ReadTranslationSetting("ExImCapHeightAdj", 92);
  if (m_block) {
    // The name comes from outside and may fill its field, so it is ended here before the string
    // functions read it.
    m_block->filterFile[kFilterNameBytes - 1] = '\0';
    m_state.switches =
        CgiSwitchesForFilter(m_block->filterFile, ReadTranslationSetting("SimulateDRWGradient", 0),
                             ReadTranslationSetting("SimulateWMFHatch", 0));
    m_state.margin = CgiMarginForFilter(m_block->filterFile);
  }
  m_simulateHatch = ReadTranslationSetting("SimulateHatch", 0);
  const int16_t factor = ReadTranslationSetting("ExportPointReductionFactor", 3);
  // A negative factor becomes 1, while 0 is kept. The threshold must be at least 1 and otherwise
  // returns to 50, which keeps its later cast to unsigned valid.
  m_reductionFactor = factor < 0 ? 1 : factor;
  const int16_t threshold = ReadTranslationSetting("ExportPointReductionThreshhold", 50);
  m_reductionThreshold = threshold < 1 ? 50 : threshold;
}

CCgiDevice::~CCgiDevice() {
  // The picture is closed while the block is still locked, since the file names and callbacks
  // given to the library lie in it. The block is only unlocked here, not freed.
  if (m_open) CloseCgiPicture();
  if (m_block) GlobalUnlock(m_blockHandle);
}

void CCgiDevice::Open() {
  // A second call must not reset the capabilities or start another picture in the same file.
  if (m_open) return;
  graphics::DeviceCapsBlock& c = m_caps;
  c = graphics::DeviceCapsBlock{};
  const double scale = m_block ? m_block->scale : 1.0;
  if (m_block) {
    // Extents count 25400 to the inch, that is thousandths of a millimetre, so 210000 becomes a
    // width of 210 mm.
    c.horzSize =
        int16_t(std::clamp((m_block->extents[2] - m_block->extents[0]) * 0.001, -32768.0, 32767.0));
    c.vertSize =
        int16_t(std::clamp((m_block->extents[3] - m_block->extents[1]) * 0.001, -32768.0, 32767.0));
  }
  c.horzRes = c.vertRes = 32767;
  // The resolution follows the block's scale: 0.04 gives 0.04 * 25400 = 1016 dots per inch. The
  // clamp keeps it above zero and inside 16 bits.
  const double perInch = std::clamp(scale * 25400.0, 1.0, 32767.0);
  c.logPixelsX = c.logPixelsY = int16_t(std::lround(perInch));
  c.bitsPixel = 8;
  c.planes = 1;
  c.numColors = 256;
  c.aspectX = c.aspectY = 100;
  c.flags[0] = 0xFF;
  // The clip bit is offered only when PushClip will take clips; both depend on the same switch, so
  // 0xA5 becomes 0xA7 with it on.
  c.flags[1] = uint8_t(0xA5 | (m_state.switches[CGISW_CLIP_PATHS] ? 0x02 : 0x00));
  c.flags[2] = 0xAE;
  OpenCgiPicture();
}

int16_t CCgiDevice::CheckCgiError() {
  int16_t code = 0;
  // One entry is popped per call. When nothing was popped, code is not looked at and the result is
  // 0.
  const int16_t popped = CallCgi<CgiPopErrorProc>(CGI_POP_ERROR_STACK, m_state.handle, 1, &code);
  const int16_t result = popped ? code : 0;
  // Only the first error is kept, as later ones are often consequences of it; the caller still
  // gets the current one as the result.
  if (result && !m_error) m_error = result;
  return result;
}

void CCgiDevice::OpenCgiPicture() {
  // Without a block there is neither a file name nor an extent. m_open stays false, so every
  // drawing call after this returns early.
  if (!m_block) {
    m_error = CGIERR_ARGUMENT;
    return;
  }
  FilterExchangeBlock& b = *m_block;
  b.outputFile[kFilterNameBytes - 1] = '\0';
  if (!b.outputFile[0])
    MessageBox(GetActiveWindow(), "ERROR: No Output File Name", kErrorCaption, MB_OK);
  m_state.handle = CallCgi<CgiOpenProc>(CGI_OPEN_CGI, int16_t(0), int16_t(0));
  // From here on the destructor runs the closing sequence, even when a later step of the opening
  // reports an error.
  m_open = true;
  const int16_t h = m_state.handle;
  static const char* const kEmpty = "";
  CallCgi<CgiPathsProc>(CGI_CSPATHS, h, b.paths[0] ? b.paths[0] : kEmpty,
                        b.paths[1] ? b.paths[1] : kEmpty, b.paths[2] ? b.paths[2] : kEmpty);
  CallCgi<CgiBindOutputProc>(CGI_BIND_OUTPUT, h, static_cast<const char*>(b.outputFile),
                             static_cast<const char*>(b.filterFile), int16_t(0), b.setup,
                             b.progress);
  CallCgi<CgiTextProc>(CGI_OPEN_DEVICE, h, static_cast<const char*>(b.outputFile));
  CheckCgiError();
  CallCgi<CgiFontListProc>(CGI_SET_FONT_LIST, h, int16_t(b.fontCount), b.fonts);
  // Page values: 0 width, 1 height, 2 left, 3 right edge, 4 top, 5 bottom edge.
  const CgiPoint size = MakeCgiPoint(b.page[0] - b.page[2], b.page[1] - b.page[5]);
  const CgiPoint lower = MakeCgiPoint(b.page[2], b.page[5]);
  const CgiPoint upper = MakeCgiPoint(b.page[3], b.page[4]);
  CallCgi<CgiMediaSizeProc>(CGI_SET_MEDIA_SIZE, h, &size, &lower, &upper);
  CallCgi<CgiTextProc>(CGI_BEGIN_PIC, h, "PICTURE 1");
  if (CheckCgiError()) MessageBox(GetActiveWindow(), "ERROR: C_BeginPic", kErrorCaption, MB_OK);
  const double scale = b.scale;
  // The second value is the millimetres per picture unit: a scale of 0.04 gives 25.4 / 1016 =
  // 0.025. A scale of zero or less sends 0 instead of dividing by it.
  CallCgi<CgiModeScaleProc>(CGI_SET_DEV_VP_SPEC_MODE, h, int16_t(1),
                            scale > 0 ? 25.4 / (scale * 25400.0) : 0.0);
  const int32_t margin = m_state.margin;
  // The first corner takes the larger y and the second the smaller, so y grows downwards on the
  // page. With extents 0, 0, 210000, 297000, scale 0.04 and margin 100 the corners are (-100,
  // 11980) and (8500, -100).
  const CgiPoint first = MakeCgiPoint(RoundToInt(b.extents[0] * scale - margin),
                                      RoundToInt(b.extents[3] * scale + margin));
  const CgiPoint second = MakeCgiPoint(RoundToInt(b.extents[2] * scale + margin),
                                       RoundToInt(b.extents[1] * scale - margin));
  CallCgi<CgiTwoPointsProc>(CGI_SET_VDC_EXTENT, h, &first, &second);
  const CgiColor white = {255, 255, 255};
  CallCgi<CgiColorProc>(CGI_SET_BACKG_COLR, h, &white);
  const CgiPoint origin = MakeCgiPoint(0, 0), corner = MakeCgiPoint(32767, 32767);
  CallCgi<CgiTwoPointsProc>(CGI_SET_DEVICE_VIEWPORT, h, &origin, &corner);
  CallCgi<CgiHandleProc>(CGI_BEGIN_PIC_BODY, h);
  CheckCgiError();
  CallCgi<CgiWordProc>(CGI_SET_TRAN, h, int16_t(1));
  m_state.lastTransparency = 1;
  // A null colour pointer counts as an empty table, and at most 256 entries are taken. m_table
  // keeps a copy of the same entries, three numbers each, so that ColorIndex finds the index the
  // library knows.
  const uint16_t colors = b.colors ? std::min<uint16_t>(b.colorCount, 256) : 0;
  m_table.assign(b.colors, b.colors + 3 * colors);
  CallCgi<CgiColorTableProc>(CGI_SET_COLR_TABLE, h, int16_t(0), int16_t(colors), b.colors);
  CallCgi<CgiWordProc>(CGI_SET_EDGE_VIS, h, int16_t(1));
  // Defaults.
  CallCgi<CgiWordProc>(CGI_SET_LINE_JOIN_TYPE, h, int16_t(2));
  CallCgi<CgiWordProc>(CGI_SET_EDGE_JOIN_TYPE, h, int16_t(2));
  CallCgi<CgiWordProc>(CGI_SET_LINE_CAP_TYPE, h, int16_t(1));
  CallCgi<CgiLongProc>(CGI_SET_LINE_TYPE, h, int32_t(1));
  CallCgi<CgiLongProc>(CGI_SET_EDGE_TYPE, h, int32_t(1));
  CallCgi<CgiWordProc>(CGI_SET_EDGE_VIS, h, int16_t(1));
  const CgiVdc zero = MakeCgiVdc(0);
  CallCgi<CgiVdcProc>(CGI_SET_LINE_WIDTH, h, &zero);
  CallCgi<CgiVdcProc>(CGI_SET_EDGE_WIDTH, h, &zero);
  // Must come after the table was sent, because ColorIndex searches it and may add black as a new
  // entry.
  const CgiColor black = ColorIndex(graphics::RgbColor{0, 0, 0});
  for (uint16_t e : {CGI_SET_FILL_COLR, CGI_SET_EDGE_COLR, CGI_SET_LINE_COLR, CGI_SET_AUX_COLR,
                     CGI_SET_TEXT_COLR})
    CallCgi<CgiColorProc>(e, h, &black);
  // The caches are reset along with the colours just sent, since a later colour equal to its cache
  // is not sent again.
  m_state.fillCache = m_state.lineCache = m_state.auxCache = m_state.textCache =
      graphics::RgbColor{};
  m_state.lastEdgeType = 1;
  m_state.lastEdgeVisible = 1;
  SetInteriorStyle(1);
}

void CCgiDevice::CloseCgiPicture() {
  m_bands.Reset();
  const int16_t h = m_state.handle;
  // The order unwinds the opening: picture, then device, then the library handle, which has to
  // stay valid for the calls before it. Errors are collected before CGI_CLOSE_CGI, as the error
  // stack is reached through that handle.
  CallCgi<CgiHandleProc>(CGI_END_PIC, h);
  CheckCgiError();
  CallCgi<CgiHandleProc>(CGI_TERM, h);
  const int16_t closed = CallCgi<CgiHandleProc>(CGI_CLOSE_DEVICE, h);
  // The device's own close result counts as an error too, but does not replace an earlier one.
  if (closed && !m_error) m_error = closed;
  CheckCgiError();
  CallCgi<CgiHandleProc>(CGI_CLOSE_CGI, h);
  m_open = false;
}

void CCgiDevice::Escape(int16_t code, const std::vector<uint8_t>& data) {
  // Data without bytes goes as a null pointer with length 0.
  CallCgi<CgiEscapeProc>(CGI_ESCAPE, m_state.handle, code, int16_t(data.size()),
                         data.empty() ? nullptr : data.data());
}

// Colours.

CgiColor CCgiDevice::ColorIndex(const graphics::RgbColor& rgb) {
  // Finds the table entry with the smallest sum of channel differences. For (250, 250, 250), black
  // is 750 away and white 15, so white is nearest; it is used only if no free entry can be taken.
  // On a tie the lower index wins.
  int32_t best = 0;
  int32_t bestSum = INT32_MAX;
  const size_t n = m_table.size() / 3;
  for (size_t i = 0; i < n; ++i) {
    const int32_t* e = m_table.data() + 3 * i;
    const int32_t sum =
        std::abs(e[0] - rgb.red) + std::abs(e[1] - rgb.green) + std::abs(e[2] - rgb.blue);
    if (sum < bestSum) {
      bestSum = sum;
      best = int32_t(i);
      if (sum == 0) break;
    }
  }
  // A colour the collecting pass did not see (the context cuts gradients into bands of its
  // own at each resolution) takes a free entry rather than another colour.
  if (bestSum != 0 && n < 256 && foundation::TryReserve(m_table, m_table.size() + 3)) {
    m_table.insert(m_table.end(), {rgb.red, rgb.green, rgb.blue});
    // Only the new entry is sent, with n as its start index and a count of 1, so indices already
    // used in the picture keep their colours.
    CallCgi<CgiColorTableProc>(CGI_SET_COLR_TABLE, m_state.handle, int16_t(n), int16_t(1),
                               static_cast<const int32_t*>(m_table.data() + 3 * n));
    best = int32_t(n);
  }
  // Colours are sent as table indices: the first component holds the index and the other two stay
  // 0.
  return CgiColor{best, 0, 0};
}

void CCgiDevice::SendColor(uint16_t entry, const graphics::ColorSpec* color,
                           graphics::RgbColor& cache) {
  if (!color) return;
  const graphics::RgbColor rgb = graphics::ColorToRGB(*color);
  // An unchanged colour is not sent again. Each cache therefore has to belong to one entry, or a
  // needed change would be dropped; a null colour leaves both entry and cache alone.
  if (rgb == cache) return;
  cache = rgb;
  const CgiColor index = ColorIndex(rgb);
  CallCgi<CgiColorProc>(entry, m_state.handle, &index);
}

// Closed shapes are outlined with the edge colour and open lines drawn with the line colour. Both
// are set here under the single lineCache, so they must change together.
void CCgiDevice::SendEdgeAndLineColor(const graphics::ColorSpec* color) {
  if (!color) return;
  const graphics::RgbColor rgb = graphics::ColorToRGB(*color);
  if (rgb == m_state.lineCache) return;
  m_state.lineCache = rgb;
  const CgiColor index = ColorIndex(rgb);
  CallCgi<CgiColorProc>(CGI_SET_EDGE_COLR, m_state.handle, &index);
  CallCgi<CgiColorProc>(CGI_SET_LINE_COLR, m_state.handle, &index);
}

void CCgiDevice::SetInteriorStyle(int16_t style) {
  // A filter that cannot take solid interiors gets style 0 wherever 1 is asked for, so callers
  // need not test the switch.
  if (style == 1 && !m_state.switches[CGISW_SOLID_INTERIORS]) style = 0;
  CallCgi<CgiWordProc>(CGI_SET_FILL_INT_STYLE, m_state.handle, style);
}

void CCgiDevice::SetTransparency(int16_t on) {
  // Sent only on a change; OpenCgiPicture records the starting value 1.
  if (m_state.lastTransparency == on) return;
  m_state.lastTransparency = on;
  CallCgi<CgiWordProc>(CGI_SET_TRAN, m_state.handle, on);
}

void CCgiDevice::SetEdgeVisible(int16_t visible) {
  // Sent every time and recorded, so that EmitBand can tell whether the edge still has to be
  // hidden.
  m_state.lastEdgeVisible = visible;
  CallCgi<CgiWordProc>(CGI_SET_EDGE_VIS, m_state.handle, visible);
}

// Pens.

void CCgiDevice::SendLineType(int32_t styleIndex) {
  const int16_t type = CgiLineTypeOfStyle(styleIndex);
  // A style without a line type keeps the previous type, and the edge visibility is left alone as
  // well.
  if (!type) return;
  CallCgi<CgiLongProc>(CGI_SET_LINE_TYPE, m_state.handle, int32_t(type));
  CallCgi<CgiLongProc>(CGI_SET_EDGE_TYPE, m_state.handle, int32_t(type));
  m_state.lastEdgeType = type;
  SetEdgeVisible(1);
}

void CCgiDevice::SetCgiPen(const CLineFill* line, const geometry::AffineMatrix* penMatrix) {
  const int16_t h = m_state.handle;
  const uint16_t kind = line ? line->Kind() : uint16_t(graphics::LINEFILL_NONE);
  if (kind == graphics::LINEFILL_SOLID) {
    // Solid pens are sent with width 0. Line and edge get the same values throughout, since the
    // same pen serves open lines and the outlines of closed shapes.
    const CgiVdc zero = MakeCgiVdc(0);
    CallCgi<CgiVdcProc>(CGI_SET_LINE_WIDTH, h, &zero);
    CallCgi<CgiVdcProc>(CGI_SET_EDGE_WIDTH, h, &zero);
    m_state.lastLineWidth = 0;
    SendLineType(static_cast<const graphics::CSolidLineFill&>(*line).DashStyle());
    return;
  }
  if (kind == graphics::LINEFILL_WIDE) {
    const auto& pen = static_cast<const graphics::CWideLineFill&>(*line);
    // A filter that does not take pen widths gets no outline from a wide pen. DrawsLine refuses
    // solid wide pens in that case too.
    if (!m_block || !m_block->penWidths) {
      SetEdgeVisible(0);
      return;
    }
    double width = double(pen.widthX);
    // The width is the length of the transformed vector (width, 0): 30 with m11 0.3 and m12 0.4
    // gives hypot(9, 12) = 15. Using widthX alone is enough for solid pens, as DrawsLine accepts
    // those only with equal widths.
    if (penMatrix) width = std::hypot(width * penMatrix->m11, width * penMatrix->m12);
    const CgiVdc w = MakeCgiVdc(RoundToInt(width));
    CallCgi<CgiVdcProc>(CGI_SET_LINE_WIDTH, h, &w);
    CallCgi<CgiVdcProc>(CGI_SET_EDGE_WIDTH, h, &w);
    m_state.lastLineWidth = width;
    CallCgi<CgiWordProc>(CGI_SET_LINE_CAP_TYPE, h, CgiCapOfPen(pen.flags));
    const int16_t join = CgiJoinOfPen(pen.flags);
    CallCgi<CgiWordProc>(CGI_SET_LINE_JOIN_TYPE, h, join);
    CallCgi<CgiWordProc>(CGI_SET_EDGE_JOIN_TYPE, h, join);
    SendLineType(pen.dashStyle);
    return;
  }
  // No pen, or a kind not handled above, hides the edge; otherwise the next filled shape would
  // keep the previous outline.
  SetEdgeVisible(0);
}

void CCgiDevice::SendShapeAttributes(const DrawState& state, const BoundsL& bounds) {
  // While a figure, a clip or bands are under way the attributes were already set for the whole,
  // so the single pieces must not send their own.
  if (m_busy) return;
  SetCgiFill(state.fill, bounds);
  SetCgiPen(state.line, state.penMatrix);
  SendEdgeAndLineColor(PenColor(state.line));
}

// What the device draws itself.

bool CCgiDevice::DrawsFill(const CInteriorFill* fill) const {
  if (!fill) return false;
  // The fill rule is tested before the kind, so a filter without fill modes refuses even a solid
  // fill that does not use the alternate rule.
  if (!m_state.switches[CGISW_FILL_MODES] && fill->FillRule() != graphics::FILLRULE_ALTERNATE)
    return false;
  switch (fill->Kind()) {
    case graphics::FILLKIND_SOLID:
    case graphics::FILLKIND_NONE:
      return true;
    case graphics::FILLKIND_PATTERN:
      return !m_simulateHatch && m_state.switches[CGISW_HATCHES];
    case graphics::FILLKIND_IMAGE:
      return (static_cast<const graphics::CImageFill&>(*fill).Flags() &
              graphics::IMAGEFLAG_DEVICE_PATTERN) != 0;
    case graphics::FILLKIND_GRADIENT: {
      // Without the block's gradients flag the device claims every gradient. With it, only
      // gradients of step 0 are taken, and only if the switch is on.
      if (!m_block || !m_block->gradients) return true;
      const auto& g = static_cast<const graphics::CGradientFill&>(*fill);
      return g.Spec().step == 0 && m_state.switches[CGISW_GRADIENTS];
    }
    default:
      return false;
  }
}

bool CCgiDevice::DrawsLine(const CLineFill* line) const {
  if (!line) return false;
  switch (line->Kind()) {
    case graphics::LINEFILL_SOLID:
    case graphics::LINEFILL_NONE:
      return true;
    case graphics::LINEFILL_WIDE: {
      const auto& pen = static_cast<const graphics::CWideLineFill&>(*line);
      const CInteriorFill* paint = PaintOf(pen);
      const uint16_t kind = paint ? paint->Kind() : uint16_t(graphics::FILLKIND_NONE);
      // The block's flags are read as off without a block, so a solid wide pen is then refused and
      // a gradient one taken.
      const bool widths = m_block && m_block->penWidths;
      const bool gradients = m_block && m_block->gradients;
      return (kind == graphics::FILLKIND_SOLID && widths && pen.widthX == pen.widthY) ||
             (kind == graphics::FILLKIND_GRADIENT && !gradients);
    }
    default:
      return false;
  }
}

uint16_t CCgiDevice::SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                                      int16_t combined) {
  // The combined question is all or nothing: 3 when one solid colour covers both fill and pen,
  // else 0. A pen that is null or none does not disturb that; a visible pen must have the same RGB
  // colour as the fill.
  if (combined) {
    if ((m_block && m_block->textConversion) || !fill || fill->Kind() != graphics::FILLKIND_SOLID)
      return 0;
    if (IsNone(line)) return 3;
    const graphics::ColorSpec* a = PenColor(line);
    const graphics::ColorSpec* b = fill->GetForeColor();
    return a && b && graphics::ColorToRGB(*a) == graphics::ColorToRGB(*b) ? 3 : 0;
  }
  // Otherwise fill and pen are judged separately, and the caller may get either bit alone.
  uint16_t mask = 0;
  if (DrawsFill(fill)) mask |= graphics::DEVICE_DRAWS_FILL;
  if (DrawsLine(line)) mask |= graphics::DEVICE_DRAWS_LINE;
  return mask;
}

// Points and pieces.

void CCgiDevice::ReduceCgiPoints(std::vector<PointL>& points) const {
  if (points.size() > kAlwaysReduced) {
    // Each pass works on the points the last one left, with a factor one higher, until 2048 or
    // fewer remain. The bound on the factor ends the loop and keeps the cast to 16 bits valid.
    for (int32_t factor = m_reductionFactor; points.size() > kAlwaysReduced && factor < 0x7FFF;
         ++factor) {
      // SubdivideBezier takes a 16-bit count, so the size is clamped before the cast; a plain cast
      // would turn 65537 into 1.
      const uint16_t n = uint16_t(std::min<size_t>(points.size(), 0xFFFF));
      points.resize(geometry::SubdivideBezier(points.data(), n, 0, int16_t(factor)));
    }
  } else if (points.size() > uint32_t(m_reductionThreshold)) {
    // Shorter lists get a single pass: with a threshold of 50, a list of 120 points is thinned
    // once and one of 50 is left as it is.
    points.resize(
        geometry::SubdivideBezier(points.data(), uint16_t(points.size()), 0, m_reductionFactor));
  }
}

void CCgiDevice::WritePoints(std::vector<PointL>& points, bool closed) {
  if (points.empty()) return;
  // Thins the caller's vector in place, which is why callers pass a copy. It has to come before
  // the conversion, so that the count sent matches the points.
  ReduceCgiPoints(points);
  std::vector<CgiPoint> out;
  if (!foundation::TryReserve(out, points.size())) return;
  for (const PointL& p : points) out.push_back(Pt(p));
  CallCgi<CgiPointsProc>(closed ? CGI_POLYGON : CGI_LINE, m_state.handle, int16_t(out.size()),
                         out.data());
}

void CCgiDevice::DrawCgiPathPiece(const PathPiece& source, const DrawState& state) {
  // Works on a copy, because flattening rewrites the piece and the caller's path may be drawn
  // again.
  PathPiece piece;
  geometry::CopyPathPiece(source, piece);
  const BoundsL r = piece.rect;
  const int64_t w = int64_t(r.right) - r.left, hgt = int64_t(r.bottom) - r.top;
  // Tells circles from ellipses by how far width and height differ; a small difference can come
  // from rounding and is accepted as a circle below.
  const int64_t differ = std::llabs(w - hgt);
  const uint16_t kind = piece.kind;
  // Curves are broken into points when CGI has no call used here for their kind, when the filter's
  // switches rule the shape out, or when they have too many points. With a threshold of 50, a
  // Bezier of 61 points is flattened and one of 49 is sent as a curve.
  const bool flatten = kind == geometry::PIECE_SPLINE || kind == geometry::PIECE_CURVE_THROUGH ||
                       (kind == geometry::PIECE_ARC && !m_state.switches[CGISW_ELLIPTIC_ARCS]) ||
                       ((kind == geometry::PIECE_ARC || kind == geometry::PIECE_ELLIPSE) &&
                        differ > 2 && !m_state.switches[CGISW_ELLIPSES]) ||
                       piece.points.count > kAlwaysReduced ||
                       piece.points.count > uint32_t(m_reductionThreshold);
  if (flatten && kind != geometry::PIECE_POLYLINE && !geometry::FlattenPathPiece(piece)) return;
  SendShapeAttributes(state, PieceBounds(piece));
  const int16_t h = m_state.handle;
  const CgiPoint centre = MakeCgiPoint(int32_t((int64_t(r.left) + r.right) / 2),
                                       int32_t((int64_t(r.top) + r.bottom) / 2));
  // Reads the kind from the piece again and not from the local copy, since that was taken before
  // the flattening.
  switch (piece.kind) {
    case geometry::PIECE_ARC: {
      // Arc ends go out as vectors from the centre: in a box from 0 to 100 the centre is (50, 50),
      // and a start at (100, 50) becomes (50, 0).
      const CgiPoint toStart = MakeCgiPoint(int32_t(piece.start.x - centre.x.value),
                                            int32_t(piece.start.y - centre.y.value));
      const CgiPoint toEnd = MakeCgiPoint(int32_t(piece.end.x - centre.x.value),
                                          int32_t(piece.end.y - centre.y.value));
      // The circle calls have no argument for the sense of turning, so the ends are swapped to
      // draw an arc of the other direction.
      const CgiPoint& a = piece.direction ? toStart : toEnd;
      const CgiPoint& b = piece.direction ? toEnd : toStart;
      const bool closed = piece.pie || piece.closed;
      const int16_t closeType = piece.pie ? 0 : 1;
      if (differ < 4) {
        const CgiVdc radius = Vdc(w / 2);
        if (closed)
          CallCgi<CgiArcCentreCloseProc>(CGI_ARC_CENTRE_CLOSE, h, &centre, &a, &b, &radius,
                                         closeType);
        else
          CallCgi<CgiArcCentreProc>(CGI_ARC_CENTRE, h, &centre, &a, &b, &radius);
      } else {
        // The ellipse call turns from the first conjugate point to the second, so the side chosen
        // for the second gives the direction and the ends keep their order.
        const CgiPoint cd1 = MakeCgiPoint(centre.x.value, r.top);
        const CgiPoint cd2 = MakeCgiPoint(piece.direction ? r.right : r.left, centre.y.value);
        if (closed)
          CallCgi<CgiEllipArcCloseProc>(CGI_ELLIP_ARC_CLOSE, h, &centre, &cd1, &cd2, &toStart,
                                        &toEnd, closeType);
        else
          CallCgi<CgiEllipArcProc>(CGI_ELLIP_ARC, h, &centre, &cd1, &cd2, &toStart, &toEnd);
      }
      break;
    }
    case geometry::PIECE_BEZIER: {
      std::vector<CgiPoint> out;
      if (!foundation::TryReserve(out, piece.points.count)) return;
      for (uint32_t i = 0; i < piece.points.count; ++i) out.push_back(Pt(piece.points.points[i]));
      // The cast of the count holds because any piece of more than 2048 points was flattened
      // above.
      CallCgi<CgiPolyBezierProc>(CGI_POLY_BEZIER, h, int16_t(0), int16_t(out.size()), out.data(),
                                 int16_t(0), piece.degree);
      break;
    }
    case geometry::PIECE_ELLIPSE:
      // A box of 100 by 103 still becomes a circle, with a radius of 50 taken from the width; from
      // a difference of 4 on it is sent as an ellipse.
      if (differ <= 3) {
        const CgiVdc radius = Vdc(w / 2);
        CallCgi<CgiCircleProc>(CGI_CIRC, h, &centre, &radius);
      } else {
        const CgiPoint cd1 = MakeCgiPoint(centre.x.value, r.top);
        const CgiPoint cd2 = MakeCgiPoint(r.left, centre.y.value);
        CallCgi<CgiEllipseProc>(CGI_ELLIP, h, &centre, &cd1, &cd2);
      }
      break;
    case geometry::PIECE_POLYLINE: {
      std::vector<PointL> points;
      if (!foundation::TryReserve(points, piece.points.count)) return;
      // WritePoints thins its vector, so the points are copied out of the piece first.
      points.assign(piece.points.points, piece.points.points + piece.points.count);
      WritePoints(points, piece.closed != 0);
      break;
    }
    case geometry::PIECE_RECT: {
      const CgiPoint a = MakeCgiPoint(r.left, r.top), b = MakeCgiPoint(r.right, r.bottom);
      CallCgi<CgiTwoPointsProc>(CGI_RECT, h, &a, &b);
      break;
    }
    case geometry::PIECE_ROUNDRECT: {
      const CgiPoint a = MakeCgiPoint(r.left, r.top), b = MakeCgiPoint(r.right, r.bottom);
      // The corner size spans the full corner ellipse, so half of it is sent as the radius.
      const CgiVdc rx = Vdc(geometry::RoundRectCornerSize(piece.radii.x) / 2);
      const CgiVdc ry = Vdc(geometry::RoundRectCornerSize(piece.radii.y) / 2);
      CallCgi<CgiRoundRectProc>(CGI_ROUND_RECT, h, &a, &b, &rx, &ry);
      break;
    }
    default:
      break;
  }
}

int16_t CCgiDevice::FillPath(const geometry::Path& path, const DrawState& state) {
  if (!m_open) return 1;
  const uint16_t n = path.count();
  if (n == 0) return 1;
  const int16_t h = m_state.handle;
  const bool normal = state.fill && state.fill->FillRule() == graphics::FILLRULE_ALTERNATE;
  // For filters that cannot take figures: sending the pieces one by one would fill each by itself
  // and paint over the holes, so the interior is cut into bands first. This way is only for a
  // visible fill with the alternate rule.
  if (n > 1 && !m_state.switches[CGISW_FIGURES] && !IsNone(state.fill) && normal) {
    // The interior as fill bands, then the outlines over it.
    const BoundsL bounds = PathBounds(path);
    SetCgiFill(state.fill, bounds);
    SendEdgeAndLineColor(state.fill->GetForeColor());
    // m_busy stops attribute changes during the bands, and m_banding makes DrawPolyline pass its
    // polygons on to be cut, with FillRect collecting them.
    m_busy = true;
    m_banding = true;
    // Neighbouring bands would otherwise show their outlines as lines across the interior.
    SetEdgeVisible(0);
    COutputDevice::FillPath(path, state);
    (void)m_bands.FlushAll();
    m_banding = false;
    if (!IsNone(state.line)) {
      // Interior style 0 keeps the outlines from painting over the bands. Pen and colour are set
      // here by hand, because m_busy still blocks SendShapeAttributes and the bands left the
      // fill's colour in the edge.
      SetInteriorStyle(0);
      SetCgiPen(state.line, state.penMatrix);
      SendEdgeAndLineColor(PenColor(state.line));
      for (const auto& piece : path.pieces)
        if (piece) DrawCgiPathPiece(*piece, state);
    }
    m_busy = false;
    return 1;
  }
  // Several pieces form one figure, so an inner outline cuts a hole in the outer one. The
  // attributes are sent once beforehand, with the bounds of the whole path, and m_busy keeps the
  // pieces from changing them inside the figure.
  if (n > 1) {
    SendShapeAttributes(state, PathBounds(path));
    m_busy = true;
    CallCgi<CgiHandleProc>(CGI_BEGIN_FIGURE, h);
  }
  for (const auto& piece : path.pieces) {
    if (!piece) continue;
    const bool curve = piece->kind == geometry::PIECE_BEZIER ||
                       piece->kind == geometry::PIECE_SPLINE ||
                       piece->kind == geometry::PIECE_CURVE_THROUGH;
    const bool closedCurve = curve && piece->closed;
    // A Bezier call draws only a line, so a single closed curve is wrapped in a figure of its own
    // to get an interior.
    if (closedCurve && n == 1) {
      SendShapeAttributes(state, PieceBounds(*piece));
      m_busy = true;
      CallCgi<CgiHandleProc>(CGI_BEGIN_FIGURE, h);
      DrawCgiPathPiece(*piece, state);
      CallCgi<CgiHandleProc>(CGI_END_FIGURE, h);
      m_busy = false;
      continue;
    }
    // Inside a larger figure a closed curve is set off by region marks on both sides, so that it
    // does not join up with its neighbours.
    if (closedCurve) CallCgi<CgiHandleProc>(CGI_NEW_REGION, h);
    DrawCgiPathPiece(*piece, state);
    if (closedCurve) CallCgi<CgiHandleProc>(CGI_NEW_REGION, h);
  }
  if (n > 1) {
    CallCgi<CgiHandleProc>(CGI_END_FIGURE, h);
    m_busy = false;
  }
  return 1;
}

int16_t CCgiDevice::DrawPolyline(const PointL* points, uint16_t count, int16_t fill,
                                 const DrawState& state) {
  if (!m_open || !points || count == 0) return 1;
  // A band of a shape being filled: cut into rectangles for the band table.
  if (m_banding && fill) return COutputDevice::DrawPolyline(points, count, fill, state);
  const bool closedFill = fill && !IsNone(state.fill);
  // Nothing would be visible, so nothing is sent; the answer is still 1, as for a polyline drawn.
  if (IsNone(state.line) && !closedFill) return 1;
  SetCgiPen(state.line, state.penMatrix);
  SendEdgeAndLineColor(PenColor(state.line));
  // A solid fill is sent with its colour. A polygon asked for without a visible fill gets style 0,
  // so that only its outline appears.
  if (closedFill && state.fill->Kind() == graphics::FILLKIND_SOLID) {
    SendColor(CGI_SET_FILL_COLR, state.fill->GetForeColor(), m_state.fillCache);
    SetInteriorStyle(1);
  } else if (fill && !closedFill) {
    SetInteriorStyle(0);
  }
  // The caller's points stay as they are.
  std::vector<PointL> copy;
  if (!foundation::TryReserve(copy, count)) return 1;
  copy.assign(points, points + count);
  // A nonzero fill makes the points a polygon even when the fill is none; otherwise they go out as
  // an open line.
  WritePoints(copy, fill != 0);
  return 1;
}

int16_t CCgiDevice::DrawPieces(graphics::PathCollection& pieces, const DrawState& state) {
  // All entries of all groups end up in one path, so that FillPath applies the fill rule across
  // them and inner outlines stay holes.
  geometry::Path path;
  for (const auto& group : pieces.groups) {
    if (!group) continue;
    for (const auto& entry : group->entries) {
      if (!entry) continue;
      std::unique_ptr<PathPiece> flat = geometry::GetFlattenedPathPiece(entry->piece);
      if (!flat || flat->points.count == 0) continue;
      if (entry->matrix) {
        for (uint32_t i = 0; i < flat->points.count; ++i) {
          PointL& p = flat->points.points[i];
          // Both old values are kept because p.x is overwritten before p.y is computed. With m11
          // and m22 2, dx 10 and the rest 0, the point (5, 7) becomes (20, 14).
          const double x = p.x, y = p.y;
          p.x = RoundToInt(entry->matrix->m11 * x + entry->matrix->m21 * y + entry->matrix->dx);
          p.y = RoundToInt(entry->matrix->m12 * x + entry->matrix->m22 * y + entry->matrix->dy);
        }
      }
      // Flattened pieces are outlines to be filled, so each is marked as a closed polyline
      // whatever it was before.
      flat->kind = geometry::PIECE_POLYLINE;
      flat->closed = 1;
      // Gives up without drawing when a piece cannot be added, since a path lacking one outline
      // would fill the wrong area.
      if (!geometry::AppendPathPiece(std::move(flat), path)) return 1;
    }
  }
  return path.count() ? FillPath(path, state) : 1;
}

int16_t CCgiDevice::FillRect(const BoundsL& rect, const DrawState& state) {
  if (!m_open || IsNone(state.fill)) return 1;
  // During banding FillPath has already set fill and colour for the whole shape; a rectangle on
  // its own sets them here.
  if (!m_banding) {
    SetCgiFill(state.fill, rect);
    SendEdgeAndLineColor(state.fill->GetForeColor());
  }
  // When the table does not take the rectangle, the bands collected so far are written out and it
  // is added again.
  if (!m_bands.AddBand(rect, rect.top)) {
    (void)m_bands.FlushAll();
    (void)m_bands.AddBand(rect, rect.top);
  }
  // A single rectangle is written at once, while bands of a shape wait so that the table can
  // gather them until FillPath flushes it.
  if (!m_banding) (void)m_bands.FlushAll();
  return 1;
}

int16_t CCgiDevice::EmitBand(const PointL* points, uint16_t count) {
  if (!points || count == 0) return 1;
  // Bands are pure interior. The recorded state saves sending the same call for every band.
  if (m_state.lastEdgeVisible) SetEdgeVisible(0);
  std::vector<PointL> copy(points, points + count);
  WritePoints(copy, true);
  return 1;
}

// Clips.

int16_t CCgiDevice::PushClip(graphics::PathCollection& clip, const DrawState& state) {
  // The answer 0 tells the caller that the device did not take the clip; nothing is counted, so
  // PopClip under the same switch does nothing either.
  if (!m_open || !m_state.switches[CGISW_CLIP_PATHS]) return 0;
  ++m_state.clips;
  // The nesting depth goes out low byte first: the first clip sends 1, 0.
  std::vector<uint8_t> counter = {uint8_t(m_state.clips), uint8_t(uint16_t(m_state.clips) >> 8)};
  Escape(int16_t(0x800B), counter);
  // The clip's outline must not change fill or pen, so attributes are held back. The old value is
  // restored rather than cleared, because a clip may be pushed while a shape is in progress.
  const bool busy = m_busy;
  m_busy = true;
  for (const auto& group : clip.groups) {
    if (!group) continue;
    for (const auto& entry : group->entries)
      if (entry) DrawCgiPathPiece(entry->piece, state);
  }
  m_busy = busy;
  Escape(int16_t(0x800C), {});
  // Carries the same depth as the opening escape, followed by the word 2050, low byte first (2,
  // 8).
  Escape(int16_t(0x800D), {uint8_t(m_state.clips), uint8_t(uint16_t(m_state.clips) >> 8),
                           uint8_t(2050 & 0xFF), uint8_t(2050 >> 8)});
  return 1;
}

int16_t CCgiDevice::PopClip() {
  if (!m_open || !m_state.switches[CGISW_CLIP_PATHS]) return 0;
  // Sent before the counter goes down, so it names the depth that the matching PushClip used.
  Escape(int16_t(0x800D), {uint8_t(m_state.clips), uint8_t(uint16_t(m_state.clips) >> 8), 1, 0});
  --m_state.clips;
  return 1;
}

// The walk's hooks.

namespace {
void PutWord(std::vector<uint8_t>& data, uint16_t v) {
  data.push_back(uint8_t(v));
  data.push_back(uint8_t(v >> 8));
}
std::vector<uint8_t> NumberAndName(uint16_t number, const std::string& name) {
  std::vector<uint8_t> data;
  // The name ends at an embedded NUL or after 32 bytes, and the length word counts what is really
  // sent. Number 3 with the name "Base" gives 3, 0, 4, 0 and then the four letters.
  const size_t n = std::min<size_t>(strnlen(name.c_str(), name.size()), 32);
  PutWord(data, number);
  PutWord(data, uint16_t(n));
  data.insert(data.end(), name.begin(), name.begin() + long(n));
  return data;
}
}  // namespace

void CCgiDevice::BeginLayer(uint16_t number, const std::string& name, bool visible) {
  if (!m_open) return;
  Escape(int16_t(0xFFCE), NumberAndName(number, name));
  // The visibility follows in an escape of its own, tied to the layer by repeating its number.
  std::vector<uint8_t> flag;
  PutWord(flag, number);
  PutWord(flag, visible ? 1 : 0);
  Escape(int16_t(0xFFCC), flag);
}

void CCgiDevice::EndLayer() {
  if (m_open) Escape(int16_t(0xFFCD), {});
}

void CCgiDevice::BeginGroup(const std::string& name) {
  if (!m_open) return;
  // EndGroup does not lower this counter, so a later or nested group does not reuse the number of
  // an earlier one.
  ++m_state.groups;
  Escape(int16_t(0xFFD0), NumberAndName(uint16_t(m_state.groups), name));
}

void CCgiDevice::EndGroup() {
  if (m_open) Escape(int16_t(0xFFCF), {});
}

void CCgiDevice::BeginSegment(const double rect[4]) {
  if (!m_open) return;
  // The corners pair up as in the picture's extent: the first takes rect[0] with rect[3], the
  // second rect[2] with rect[1].
  const CgiPoint a = MakeCgiPoint(RoundToInt(rect[0]), RoundToInt(rect[3]));
  const CgiPoint b = MakeCgiPoint(RoundToInt(rect[2]), RoundToInt(rect[1]));
  CallCgi<CgiTwoPointsProc>(CGI_BEGIN_SEG, m_state.handle, &a, &b);
}

void CCgiDevice::EndSegment() {
  if (m_open) CallCgi<CgiHandleProc>(CGI_END_SEG, m_state.handle);
}

}  // namespace translate
