/*
 * Turns drawing state and document calls into PostScript text, sent through an inner GDI printer
 * device or written to an EPS file. InitForPrinter or InitForFile chooses the output, StartDoc
 * attaches a writer and emits the prolog, and later calls write through it until EndDoc or
 * AbortDoc detaches it. m_state mirrors what the interpreter has set, so that colours and matrices
 * are sent only when they change; whatever resets the interpreter must therefore reset the mirror
 * too. Spot colours are gathered on the way and listed in the printer trailer, while the file path
 * finishes by adding its preview and binary header.
 */
#include "printing/psdevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/byteorder.h"
#include "foundation/settings.h"
#include "graphics/devicecaps.h"
#include "graphics/engine.h"
#include "graphics/psfonts.h"
#include "graphics/rendercontext.h"
#include "win/windows.h"

namespace printing {

using graphics::ColorSpec;
using graphics::EmitFormat;
using graphics::EmitString;
using graphics::PSWriter;

namespace {

int16_t OnxgreInt(const char* key, int16_t fallback) {
  return foundation::ReadSettingsInt(foundation::SharedSettings(), "Onxgre", key, fallback);
}

// The result of the deletion is ignored, so a file that is already gone is no error.
void DeleteFileByPath(const std::string& path) {
  if (path.empty()) return;
  OFSTRUCT of{};
  OpenFile(path.c_str(), &of, OF_DELETE);
}

double Fraction(uint8_t percent) {
  return percent * 0.01;
}

}  // namespace

// ---- Graphics state ---------------------------------------------------------------------

void ResetPSGraphicsState(PSGraphicsState& state) {
  // The matrix values outlive the reset, while the rest of the record returns to its defaults,
  // with black as the colour and no saved levels.
  const geometry::AffineMatrix matrix = state.matrix;
  static_cast<PSGraphicsStateRecord&>(state) = PSGraphicsStateRecord{};
  state.matrix = matrix;
  state.color = graphics::MakeRgbColor(0, 0, 0);
  state.saved.clear();
  state.saved.shrink_to_fit();
}

void PushPSGraphicsState(PSGraphicsState& state) {
  try {
    state.saved.push_back(state);
  } catch (const std::bad_alloc&) {
  }
}

void PopPSGraphicsState(PSGraphicsState& state) {
  if (state.saved.empty()) return;
  // Only the record part is replaced; the stack of saved records lies outside it and is popped
  // separately. An unmatched pop leaves the state as it is.
  static_cast<PSGraphicsStateRecord&>(state) = state.saved.back();
  state.saved.pop_back();
  if (state.saved.empty()) state.saved.shrink_to_fit();
}

// A name already listed counts as success and keeps the CMYK values it was first given. False
// comes back only when memory runs out.
bool AddPSCustomColor(std::vector<PSCustomColor>& list, const char* name, uint8_t cyan,
                      uint8_t magenta, uint8_t yellow, uint8_t black) {
  if (!name) name = "";
  for (const PSCustomColor& c : list)
    if (std::strcmp(c.name, name) == 0) return true;
  PSCustomColor entry;
  std::strncpy(entry.name, name, sizeof entry.name - 1);
  entry.cyan = cyan;
  entry.magenta = magenta;
  entry.yellow = yellow;
  entry.black = black;
  try {
    list.push_back(entry);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void SetPSColor(CPostScriptDevice& device, const ColorSpec& given) {
  PSWriter* w = device.Writer();
  PSGraphicsState& state = device.State();
  // The colour is compared after the device's own conversion, so two requests that end up as the
  // same device colour send nothing the second time.
  const ColorSpec color = device.DeviceColor(given);
  if (!w || graphics::EqualColorSpecs(color, state.color)) return;
  switch (color.Model()) {
    case graphics::COLORMODEL_CMYK: {
      // The packed value holds percentages with cyan in the lowest byte: 0x0000643C gives 60 and
      // 100, written as "0.600 1.000 0.000 0.000 k".
      const uint32_t c = graphics::ColorToCMYK(color);
      EmitFormat(*w, true, "%.3f %.3f %.3f %.3f k ", Fraction(uint8_t(c)),
                 Fraction(uint8_t(c >> 8)), Fraction(uint8_t(c >> 16)), Fraction(uint8_t(c >> 24)));
      break;
    }
    case graphics::COLORMODEL_SPOT:
    case graphics::COLORMODEL_SPOT2: {
      const int16_t palette = color.Model() == graphics::COLORMODEL_SPOT ? 0 : 1;
      const graphics::SpotValue spot = graphics::GetSpotValue(color);
      char name[128] = {};
      graphics::GetSpotColorName(palette, name, sizeof name, spot);
      const graphics::CmykColor cmyk = graphics::SpotToCmyk(palette, spot, false);
      // The name as a string literal: any byte of it stays inside the literal.
      char literal[4 * sizeof name + 4];
      // The buffer allows four characters for each byte, the length of an octal escape, besides
      // the parentheses, the space and the terminator.
      graphics::FormatPSString(literal, sizeof literal, name, 0, 0, 255, '?');
      // An empty name still has to put a string on the stack, because x takes one between the four
      // components and the tint.
      if (!name[0]) std::strcpy(literal, "() ");
      const double tint = spot.tint > 100 ? 1.0 : spot.tint * 0.01;
      EmitFormat(*w, true, "%.3f %.3f %.3f %.3f %s%.3f x ", Fraction(cmyk.cyan),
                 Fraction(cmyk.magenta), Fraction(cmyk.yellow), Fraction(cmyk.black), literal,
                 tint);
      // The list is what EndDoc writes into the printer trailer, so each spot colour sent has to
      // pass through here.
      AddPSCustomColor(device.CustomColors(), name, cmyk.cyan, cmyk.magenta, cmyk.yellow,
                       cmyk.black);
      break;
    }
    default: {
      const graphics::RgbColor rgb = graphics::ColorToRGB(color);
      // Equal components need only one number: 128, 128, 128 becomes "0.502 g".
      if (rgb.red == rgb.green && rgb.green == rgb.blue) {
        EmitFormat(*w, true, "%.3f g ", rgb.red / 255.0);
      } else {
        EmitFormat(*w, true, "%.3f %.3f %.3f c ", rgb.red / 255.0, rgb.green / 255.0,
                   rgb.blue / 255.0);
      }
      break;
    }
  }
  state.color = color;
}

void SetPSMatrix(CPostScriptDevice& device, const geometry::AffineMatrix* matrix) {
  PSWriter* w = device.Writer();
  PSGraphicsState& state = device.State();
  if (!w) return;
  // No matrix and an identity matrix mean the same thing, the base matrix; rctm goes out only if
  // another matrix is in force.
  if (!matrix || geometry::ClassifyMatrix(*matrix) == geometry::MATRIXKIND_IDENTITY) {
    if (state.matrixSet) {
      EmitString(*w, "rctm ", true, false);
      state.matrixSet = 0;
    }
    return;
  }
  // The comparison is by bytes, so 0.0 and -0.0 count as different, which costs only a repeated
  // matrix.
  if (state.matrixSet && std::memcmp(&state.matrix, matrix, sizeof *matrix) == 0) return;
  // The matrix in force is taken off first, so that the new one applies to the base and does not
  // pile up on the old. A shift by 100 and 50 is sent as "[1.000000 0.000000 0.000000 1.000000
  // 100.000 50.000 ] cc".
  if (state.matrixSet) EmitString(*w, "rctm ", true, false);
  EmitFormat(*w, true, "[%.6f %.6f %.6f %.6f %.3f %.3f ] cc ", matrix->m11, matrix->m12,
             matrix->m21, matrix->m22, matrix->dx, matrix->dy);
  state.matrix = *matrix;
  state.matrixSet = 1;
}

// ---- Construction -----------------------------------------------------------------------

CPostScriptDevice::CPostScriptDevice() {
  geometry::SetIdentityMatrix(m_state.matrix);
  graphics::BuildPostScriptFontList(m_channel.Fonts());
}

CPostScriptDevice::~CPostScriptDevice() {
  // A document still open is ended while the writer and the inner device exist, so this has to
  // come before either is released.
  if (m_inDocument) EndDoc();
  graphics::FreePostScriptFontList(m_channel.Fonts());
  ReleaseInnerDevice();
  m_state.saved.clear();
}

void CPostScriptDevice::ReleaseInnerDevice() {
  if (!m_inner) return;
  m_inner->CloseDC();
  m_inner.reset();
  // The channel holds a copy of the handle, which must not outlast the device it came from.
  m_channel.m_innerDC = 0;
}

bool CPostScriptDevice::ClipsToPaths() const {
  return graphics::HasDevCap(m_caps, graphics::DEVCAPS_CLIP_TO_PATH);
}

void CPostScriptDevice::SetFlagBytes(bool printer) {
  const bool simulate = OnxgreInt("PSPathSimulation", 0) != 0;
  m_caps.flags[0] = 0xFF;
  uint8_t b = 0x08 | 0x20 | 0x80;
  if (!simulate) b |= 0x01 | 0x02;
  // Bits 0x02 and 0x04 exclude each other: the byte becomes 0xAB normally and 0xAC when
  // PSPathSimulation is set.
  if (!(b & 0x02)) b |= 0x04;
  m_caps.flags[1] = b;
  m_caps.flags[2] = uint8_t(0x0E | (printer ? 0x60 : 0));
}

bool CPostScriptDevice::InitForPrinter(HDC dc) {
  ReleaseInnerDevice();
  m_inner = std::make_unique<graphics::CGdiDevice>();
  if (!m_inner->OpenDC(dc)) return false;
  m_channel.m_innerDC = dc;
  // The driver's capabilities are the starting point, so its resolution and page size stay; only
  // the colour, aspect and PostScript fields are replaced below.
  m_caps = m_inner->m_caps;
  m_binaryImages = OnxgreInt("PSBinaryBmp", 0) ? 1 : 0;
  // This must read the driver's own colour count, before numColors is set to 256 below; after that
  // the test would hold for any printer. With the default threshold, a two-colour driver at 600
  // dpi does not set the flag here.
  if (m_caps.numColors > 2 || m_caps.logPixelsX >= OnxgreInt("PSBmpThreshold", 635))
    m_colorImages = 1;
  m_caps.bitsPixel = 24;
  m_caps.planes = 1;
  m_caps.numColors = 256;
  m_caps.aspectX = 100;
  m_caps.aspectY = 100;
  m_caps.sizePalette = 0;
  m_caps.colorRes = 0;
  m_caps.isPostScript = 1;
  SetFlagBytes(true);
  return true;
}

bool CPostScriptDevice::InitForFile(const char* fileName, uint8_t option, uint8_t previewKind,
                                    const char* previewFileName, int32_t unitsPerInch,
                                    const geometry::BoundsL& bounds) {
  (void)option;
  m_fileOutput = true;
  m_fileName = fileName ? fileName : "";
  m_previewFileName = previewFileName ? previewFileName : "";
  m_previewKind = previewKind;
  std::memset(&m_caps, 0, sizeof m_caps);
  m_caps.technology = DT_RASPRINTER;
  // These figures agree with one another: 254 mm is 10 inches, and 10 inches at 2000 dots each
  // make 20000 dots.
  m_caps.horzSize = m_caps.vertSize = 254;
  m_caps.horzRes = m_caps.vertRes = 20000;
  m_caps.logPixelsX = m_caps.logPixelsY = 2000;
  m_caps.bitsPixel = 24;
  m_caps.planes = 1;
  m_caps.numColors = 256;
  m_caps.aspectX = m_caps.aspectY = 100;
  m_caps.isPostScript = 1;
  SetFlagBytes(false);
  // The factor turns drawing units into points, 72 to the inch. Without a usable unit count 25400
  // units to the inch are assumed, so a width of 50800 becomes 144 points.
  const double k = unitsPerInch > 0 ? 72.0 / unitsPerInch : 72.0 / 25400;
  const geometry::AffineMatrix m{k, 0, 0, k, 0, 0};
  m_box = bounds;
  geometry::TransformRect(m_box, m);
  m_binaryImages = 0;
  m_colorImages = 1;
  return true;
}

void CPostScriptDevice::SetOverprint(int16_t mode) {
  if (!Writer() || mode == m_overprint) return;
  EmitFormat(*Writer(), true, "%d op ", int(mode));
  m_overprint = mode;
}

void CPostScriptDevice::GSave() {
  if (!Writer()) return;
  // The operator and the pushed record go together: a gs or gr sent without its counterpart in
  // m_state would leave later colour and matrix comparisons wrong.
  EmitString(*Writer(), "gs ", true, false);
  PushPSGraphicsState(m_state);
}

void CPostScriptDevice::GRestore() {
  if (!Writer()) return;
  EmitString(*Writer(), "gr ", true, false);
  PopPSGraphicsState(m_state);
}

// ---- Attribute selection ------------------------------------------------------------------

namespace {

bool DashStyleStrokes(int32_t style) {
  if (style == 0) return true;
  const int32_t* lengths = nullptr;
  uint16_t count = 0;
  // The range is checked before the pattern is looked up. Patterns of more than 11 lengths are
  // refused, 11 being the longest dash array that Level 1 interpreters are sure to take.
  if (style < 0 || style > graphics::kDashStyleCount) return false;
  return graphics::GetDashPattern(style, lengths, count) && count <= 11;
}

bool PSCanFillWith(const graphics::CInteriorFill& fill) {
  switch (fill.Kind()) {
    case graphics::FILLKIND_SOLID:
    case graphics::FILLKIND_NONE:
      return true;
    case graphics::FILLKIND_PATTERN:
      return static_cast<const graphics::CPatternFill&>(fill).GetDeviceHatch() !=
             graphics::kHatchLineFamily;
    case graphics::FILLKIND_IMAGE:
      return (static_cast<const graphics::CImageFill&>(fill).Flags() &
              graphics::IMAGEFLAG_DEVICE_PATTERN) != 0;
    default:
      return false;
  }
}

bool PSCanStrokeWith(const graphics::CLineFill& line) {
  switch (line.Kind()) {
    case graphics::LINEFILL_NONE:
      return true;
    case graphics::LINEFILL_SOLID:
      return DashStyleStrokes(static_cast<const graphics::CSolidLineFill&>(line).DashStyle());
    case graphics::LINEFILL_WIDE: {
      const auto& wide = static_cast<const graphics::CWideLineFill&>(line);
      // A PostScript line has a single width, so a 20 by 10 pen is refused, while 20 by 20 passes
      // and so does 20 by 0.
      if (wide.widthX != wide.widthY && wide.widthY != 0) return false;
      const graphics::CInteriorFill* paint = wide.Paint();
      // A wide line without a paint counts as solid.
      const uint16_t kind = paint ? paint->Kind() : uint16_t(graphics::FILLKIND_SOLID);
      if (kind != graphics::FILLKIND_SOLID && kind != graphics::FILLKIND_NONE) return false;
      return DashStyleStrokes(wide.dashStyle);
    }
    default:
      return false;
  }
}

}  // namespace

uint16_t CPostScriptDevice::SelectAttributes(const graphics::CInteriorFill* fill,
                                             const graphics::CLineFill* line, int16_t combined) {
  (void)combined;
  // The two answers are independent: the device may take the line and decline the fill. A null
  // attribute leaves its bit clear.
  uint16_t mask = 0;
  if (fill && PSCanFillWith(*fill)) mask |= graphics::DEVICE_DRAWS_FILL;
  if (line && PSCanStrokeWith(*line)) mask |= graphics::DEVICE_DRAWS_LINE;
  return mask;
}

// ---- Document structure -----------------------------------------------------------------

int16_t CPostScriptDevice::StartDoc(const char* documentName) {
  // A document left open is discarded, not finished, before the new one starts.
  if (m_inDocument) AbortDoc();
  int16_t result = 0;
  std::unique_ptr<PSWriter> writer;
  if (m_inner) {
    const int16_t on = 1;
    // The driver is told to suppress its own drawing output, since the page content is the
    // PostScript sent through the writer.
    Escape(m_inner->DC(), graphics::kEscPostScriptIgnore, 2, reinterpret_cast<LPCSTR>(&on),
           nullptr);
    // The driver's pages are the job's: each printed page opens one of them (StartPage).
    if (!m_inner->StartDoc(documentName)) return 0;
    result = 1;
    writer = std::make_unique<PSWriter>();
    graphics::InitPSWriterForPrinter(*writer, m_inner.get());
  } else if (m_fileOutput) {
    m_file = _lcreat(m_fileName.c_str(), 0);
    if (m_file == HFILE_ERROR) return 0;
    bool ok = true;
    if (m_previewKind != PSPREVIEW_NONE) {
      // Thirty bytes are reserved at the front for the binary header, whose lengths are known only
      // in EndFile. The PostScript therefore starts at offset 30.
      const uint8_t zeros[30] = {};
      ok = _lwrite(m_file, zeros, sizeof zeros) == sizeof zeros;
    }
    writer = std::make_unique<PSWriter>();
    graphics::InitPSWriterForFile(*writer, m_file);
    // A failed reservation travels in the writer's failed flag, so EndDoc reports it and has the
    // file deleted.
    writer->failed = !ok;
    result = 1;
  }
  if (writer) {
    m_channel.AttachWriter(std::move(writer));
    m_inDocument = true;
    PSWriter& w = *Writer();
    if (m_fileOutput) {
      char title[256];
      graphics::FormatPSCommentText(title, sizeof title, documentName ? documentName : "");
      char date[32] = {};
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &local);
      EmitString(w, "%!PS-Adobe-3.0 EPSF-3.0", true, false);
      EmitFormat(w, true, "%%%%Title: %s", title);
      EmitString(w, "%%Creator: Ornivex Graphics Engine", true, false);
      EmitFormat(w, true, "%%%%CreationDate: %.24s", date);
      // The box is written with its lower edge at 0, so its upper edge is the height, bottom minus
      // top; the setup below moves the drawing to match.
      EmitFormat(w, true, "%%%%BoundingBox: %ld %ld %ld %ld ", long(m_box.left), 0L,
                 long(m_box.right), long(int64_t{m_box.bottom} - m_box.top));
      EmitString(w, "%%Pages: (atend)", true, false);
      EmitString(w, "%%LanguageLevel: 1", true, false);
      EmitString(w, "%%EndComments", true, false);
    }
    EmitString(w, "%%BeginProlog", true, false);
    EmitPSProcSet(w);
    EmitString(w, "%%EndProlog", true, false);
    if (m_fileOutput) {
      EmitString(w, "%%BeginSetup", true, false);
      EmitString(w, "KorvelDict begin ", true, false);
      // The origin goes up to the box's bottom and y is turned downwards. The scale is 72 / 2000 =
      // 0.036, so with a bottom of 720 a point 2000 dots down lands at 720 - 72 = 648.
      EmitFormat(w, true, "%ld %ld tr ", 0L, long(m_box.bottom));
      EmitFormat(w, true, "%.3f %.3f sc ", 0.036, -0.036);
      EmitString(w, "sctm ", true, false);
      EmitString(w, "%%EndSetup", true, false);
      EmitFormat(w, true, "/#copies %d def\r\n", int(m_flags));
    } else {
      // The prolog goes to the driver before its setup and its first page; the copies are
      // the driver's.
      EndPrinterData(w);
    }
  }
  // A new document starts with nothing set or downloaded, so the mirror, the font flags, the page
  // count and the spot colours all start afresh.
  ResetPSGraphicsState(m_state);
  ForgetDownloadedFonts();
  m_pageCount = 0;
  m_customColors.clear();
  m_pageOpen = false;
  return result;
}

int16_t CPostScriptDevice::StartPage() {
  PSWriter* w = Writer();
  if (!w) return 0;
  ++m_pageCount;
  if (m_inner) {
    // A page of the driver's own for every printed page: its comments, its sheet and its
    // base matrix, inside a save that its end restores. Nothing the page before set or
    // downloaded is there any more.
    if (m_pageOpen) EndPage();
    // The driver's page has to be open before the first text of the page is sent, so that the text
    // falls inside it.
    if (!m_inner->StartPage()) return 0;
    m_pageOpen = true;
    ResetPSGraphicsState(m_state);
    // The reset keeps the old matrix values, so this flag must be 0 for SetPSMatrix to send even
    // an equal matrix again on the new page.
    m_state.matrixSet = 0;
    ForgetDownloadedFonts();
    EmitString(*w, "KorvelDict begin sctm ", true, false);
  } else {
    // A file keeps the dictionary and base matrix from its setup, so its page gets only comments
    // and the mirror is left alone.
    EmitFormat(*w, true, "%%%%Page: %ld %ld ", long(m_pageCount), long(m_pageCount));
    EmitString(*w, "%%BeginPageSetup", true, false);
    EmitString(*w, "%%EndPageSetup", true, false);
  }
  return 1;
}

void CPostScriptDevice::EndPrinterData(PSWriter& w) {
  // The line ends before the driver writes its own.
  graphics::EmitToken(w, "", 0, false, true);
  graphics::Flush(w);
}

void CPostScriptDevice::ForgetDownloadedFonts() {
  for (auto& entry : m_channel.Fonts().entries) {
    entry->flags = uint8_t(entry->flags & ~graphics::PSFONT_DOWNLOADED);
    if (entry->converted) {
      // Converted font data is released along with the flag, and its handle cleared so that it is
      // not freed twice.
      GlobalFree(entry->converted);
      entry->converted = 0;
      entry->convertedSize = 0;
    }
  }
  // Without this, a font equal to the last one selected could pass for still being in force.
  m_channel.m_haveLastSelected = false;
}

int16_t CPostScriptDevice::EndPage() {
  PSWriter* w = Writer();
  if (!w) return 0;
  if (!m_inner) {
    EmitString(*w, "%%PageTrailer", true, false);
    return 1;
  }
  if (!m_pageOpen) return 0;
  m_pageOpen = false;
  // This closes the dictionary that StartPage opened, and the data is flushed before the driver
  // ends its page.
  EmitString(*w, "end ", true, false);
  EndPrinterData(*w);
  return m_inner->EndPage();
}

void CPostScriptDevice::DeletePreview() {
  DeleteFileByPath(m_previewFileName);
}

namespace {

// Copies the rest of the open source file to the end of the target in blocks of 2048 bytes;
// the bytes copied, -1 on a failed write.
int32_t CopyRest(HFILE source, HFILE target) {
  std::vector<uint8_t> block(2048);
  int32_t total = 0;
  for (;;) {
    const UINT n = _lread(source, block.data(), UINT(block.size()));
    // The end of the source and a failed read both stop the copy and answer the bytes copied so
    // far; only a failed write answers -1.
    if (n == 0 || n == UINT(-1)) break;
    if (_lwrite(target, block.data(), n) != n) return -1;
    total += int32_t(n);
  }
  return total;
}

}  // namespace

void CPostScriptDevice::EndFile(bool keep) {
  if (m_file == HFILE_ERROR) return;
  if (keep && m_previewKind != PSPREVIEW_NONE) {
    // The end of the PostScript is also where the preview begins: with a length of 5030 the header
    // records 5000 bytes of PostScript at 30 and a preview at 5030.
    const LONG length = _llseek(m_file, 0, 2);
    uint32_t wmfStart = 0, wmfLength = 0, tiffStart = 0, tiffLength = 0;
    HFILE preview = m_previewFileName.empty() ? HFILE_ERROR : _lopen(m_previewFileName.c_str(), 0);
    // A preview that cannot be opened does not fail the file; its offsets and lengths stay 0 in
    // the header.
    if (preview != HFILE_ERROR && length >= 30) {
      int32_t copied = 0;
      if (m_previewKind == PSPREVIEW_TIFF) {
        tiffStart = uint32_t(length);
        copied = CopyRest(preview, m_file);
        tiffLength = copied > 0 ? uint32_t(copied) : 0;
      } else {
        wmfStart = uint32_t(length);
        uint8_t head[22] = {};
        const UINT n = _lread(preview, head, sizeof head);
        // These four bytes mark a placeable metafile, whose 22-byte header is left out so that a
        // plain metafile follows the PostScript. For other files the bytes already read are
        // written back and counted in headBytes.
        const bool placeable = n == sizeof head && head[0] == 0xD7 && head[1] == 0xCD &&
                               head[2] == 0xC6 && head[3] == 0x9A;
        int32_t headBytes = 0;
        if (!placeable && n > 0 && n != UINT(-1)) {
          if (_lwrite(m_file, head, n) != n) copied = -1;
          headBytes = int32_t(n);
        }
        if (copied >= 0) copied = CopyRest(preview, m_file);
        wmfLength = copied >= 0 ? uint32_t(copied + headBytes) : 0;
      }
      if (copied < 0) keep = false;
      _lclose(preview);
    }
    if (keep) {
      // The DOS EPS header is little-endian: signature, then offset and length of the PostScript,
      // the metafile and the TIFF preview. 0xFFFF in the checksum field means that there is none.
      uint8_t header[30];
      foundation::PutLe32(header + 0, 0xC6D3D0C5u);
      foundation::PutLe32(header + 4, 30);
      foundation::PutLe32(header + 8, uint32_t(length - 30));
      foundation::PutLe32(header + 12, wmfStart);
      foundation::PutLe32(header + 16, wmfLength);
      foundation::PutLe32(header + 20, tiffStart);
      foundation::PutLe32(header + 24, tiffLength);
      foundation::PutLe16(header + 28, 0xFFFF);
      keep = _llseek(m_file, 0, 0) == 0 && _lwrite(m_file, header, sizeof header) == sizeof header;
    }
  }
  // A failed close counts as a failed write, so the output is then deleted as well.
  if (_lclose(m_file) == HFILE_ERROR) keep = false;
  m_file = HFILE_ERROR;
  // The preview file is only an ingredient and goes whether or not the output is kept.
  DeletePreview();
  if (!keep) DeleteFileByPath(m_fileName);
}

int16_t CPostScriptDevice::EndDoc() {
  PSWriter* w = Writer();
  if (!w) return 0;
  // A printer's page left open ends as EndPage ends it; the driver writes the trailer
  // comment, and what follows here goes into that trailer.
  const int16_t ended = m_inner && m_pageOpen ? EndPage() : 1;
  if (!m_inner) {
    EmitString(*w, "%%Trailer", true, false);
    // This balances the dictionary opened in the file's setup; on a printer EndPage has already
    // closed the page's own.
    EmitString(*w, "end ", true, false);
  }
  if (m_fileOutput) {
    EmitFormat(*w, true, "%%%%Pages: %ld ", long(m_pageCount));
    EmitString(*w, "%%EOF", true, false);
  } else {
    char name[256];
    // The first pass lists the names and the second their CMYK values. In each, the first colour
    // carries the keyword and the later ones follow as %%+ lines.
    for (size_t pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < m_customColors.size(); ++i) {
        const PSCustomColor& c = m_customColors[i];
        graphics::FormatPSCommentText(name, sizeof name, c.name);
        if (pass == 0) {
          if (!c.name[0])
            EmitString(*w, "%%DocumentCustomColors: ", true, false);
          else if (i == 0)
            EmitFormat(*w, true, "%%%%DocumentCustomColors: (%s)", name);
          else
            EmitFormat(*w, true, "%%%%+ (%s)", name);
        } else {
          EmitFormat(*w, true,
                     i == 0 ? "%%%%CMYKCustomColor: %.3f %.3f %.3f %.3f (%s)"
                            : "%%%%+ %.3f %.3f %.3f %.3f (%s)",
                     Fraction(c.cyan), Fraction(c.magenta), Fraction(c.yellow), Fraction(c.black),
                     name);
        }
      }
    }
  }
  m_customColors.clear();
  std::unique_ptr<PSWriter> done = m_channel.DetachWriter();
  // The flag is read after the detach, so a failure that happens while detaching still counts.
  const bool written = !done->failed;
  done.reset();
  m_inDocument = false;
  if (m_inner) {
    // The driver's document is ended even after a failed write, so that it is not left open; only
    // the answer becomes 0.
    const int16_t result = m_inner->EndDoc();
    return written && ended ? result : 0;
  }
  EndFile(written);
  // The file setup serves one finished document; without an inner device another needs InitForFile
  // first.
  m_fileOutput = false;
  return written ? 1 : 0;
}

int16_t CPostScriptDevice::AbortDoc() {
  if (PSWriter* w = m_channel.Writer()) {
    // The unsent output is discarded: the writer goes without a flush.
    w->count = 0;
    m_channel.DetachWriter().reset();
  }
  m_customColors.clear();
  m_inDocument = false;
  m_pageOpen = false;
  if (m_inner) return m_inner->AbortDoc();
  // Both the output and its preview are deleted, but m_fileOutput stays set, so StartDoc can abort
  // a document and then create the file again.
  EndFile(false);
  return 1;
}

// ---- The engine's factory ---------------------------------------------------------------

namespace {

graphics::COutputDevice* MakePostScriptPrinterDevice(graphics::CRenderContext&, const void* setup) {
  if (!setup) return nullptr;
  // setup points to a device context handle, so it must be valid for the length of this call.
  const HDC dc = *static_cast<const HDC*>(setup);
  auto* device = foundation::TryNewShared<CPostScriptDevice>();
  if (!device) return nullptr;
  if (!device->InitForPrinter(dc)) {
    foundation::CountedRef<graphics::COutputDevice> drop;
    // The device is reference counted, so a failed one is handed to a counted reference that
    // releases it at the end of the block.
    drop.Set(device);
    return nullptr;
  }
  return device;
}

}  // namespace

// This must run before a render context asks for a PostScript device, because the engine reaches
// this class through the registered factory.
void InstallPostScriptDevice() {
  graphics::SetDeviceFactory(graphics::DEVTYPE_POSTSCRIPT, &MakePostScriptPrinterDevice);
}

}  // namespace printing
