// The PostScript printer driver, module PSCRIPT: a job of its own header,
// pages set up with a base transformation in device pixels (origin at the
// printable area's top left, y down), the program's PostScript passed through
// verbatim and in order, GDI drawing on the page placed over it as an image,
// and a showpage per page. The job is held until EndDoc, so that an aborted
// job leaves no file. It keeps the document structure: what the program passes
// before the first page stands in the job's prolog (before the driver's setup),
// what it passes after the last page in the one trailer.
//
// The path escapes: shapes drawn between BEGIN_PATH and END_PATH become one
// PostScript path (curves as curveto, with SET_POLY_MODE's Bezier points too),
// which END_PATH strokes or fills with the pen and brush of its PATHINFO, or
// keeps for CLIP_TO_PATH. A clip to the path clips the PostScript that follows
// and the GDI drawing on the page alike, until the matching restore.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/drivers/printer.h"
#include "win/kernel.h"

namespace platform::print {

namespace {

// Text the job names in its comments: printable ASCII only, so that a name
// cannot end a comment line and become PostScript.
std::string CommentText(const std::string& s) {
  std::string out;
  for (char c : s) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  return out.substr(0, 200);
}

std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

// A coordinate with at most two decimals, without trailing zeros.
std::string Coord(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string t = b;
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t == "-0" ? "0" : t;
}

std::string RgbOf(COLORREF c) {
  return Num((c & 0xFF) / 255.0) + " " + Num(((c >> 8) & 0xFF) / 255.0) + " " +
         Num(((c >> 16) & 0xFF) / 255.0) + " setrgbcolor\n";
}

// The END_PATH record: how the path is shown and with what.
#pragma pack(push, 1)
struct PathInfo {
  int16_t renderMode;  // 0 not shown, 1 stroked, 2 filled and stroked
  uint8_t fillMode;
  uint8_t bkMode;
  LOGPEN pen;
  LOGBRUSH brush;
  COLORREF bkColor;
};
#pragma pack(pop)
static_assert(sizeof(PathInfo) == 26, "PATHINFO");

enum : int16_t { CLIP_SAVE = 0, CLIP_RESTORE = 1, CLIP_INCLUSIVE = 2 };
// EXT_DEVICE_CAPS index 3: alternate and winding paths, inclusive clips.
constexpr int16_t kPathCapsIndex = 3;
constexpr uint32_t kPathCaps = 1 | 2 | 4;

const char kHex[] = "0123456789abcdef";

void PutHex(std::string& out, const uint8_t* p, size_t n, size_t& column) {
  for (size_t i = 0; i < n; ++i) {
    out += kHex[p[i] >> 4];
    out += kHex[p[i] & 15];
    if (++column == 36) {
      out += '\n';
      column = 0;
    }
  }
}

class PostScriptDriver : public PrinterDriver {
 public:
  PostScriptDriver(const Settings& s, bool follow) : PrinterDriver(s, follow) {}

 protected:
  bool Begin() override {
    m_target = Target(".PS");
    double w = m_geo.paperW * 72.0 / m_set.resolution, h = m_geo.paperH * 72.0 / m_set.resolution;
    m_job = "%!PS-Adobe-3.0\n%%Creator: PSCRIPT\n%%Title: " + CommentText(m_docName) +
            "\n%%Pages: (atend)\n%%BoundingBox: 0 0 " + std::to_string(int(w + 0.5)) + " " +
            std::to_string(int(h + 0.5)) + "\n%%Orientation: " +
            (m_set.orientation == DMORIENT_LANDSCAPE ? "Landscape" : "Portrait") +
            "\n%%LanguageLevel: 3\n%%EndComments\n";
    m_setupWritten = false;
    m_trailer.clear();
    return true;
  }

  // The document's setup, once, after what the program passed for the prolog.
  void WriteSetup() {
    if (m_setupWritten) return;
    m_setupWritten = true;
    m_job += "%%BeginSetup\n{ << /NumCopies " + std::to_string(m_set.copies) +
             " >> setpagedevice } stopped pop\n%%EndSetup\n";
  }

  void PageReset(gdi::DC& dc) override {
    // Each page starts outside every path and clip of the one before.
    m_pathDepth = 0;
    m_path.clear();
    m_lastPath.clear();
    m_polyMode = gdi::POLYMODE_LINES;
    m_clipSaves.clear();
    m_pathClip.reset();
    m_psSaves = 0;
    ApplyVisible(dc);
  }

  void OpenPage(int n) override {
    int dpi = m_set.resolution;
    double k = 72.0 / dpi;
    WriteSetup();
    // Between two pages the program has nothing to say to the document.
    m_job += m_trailer;
    m_trailer.clear();
    m_job += "%%Page: " + std::to_string(n) + " " + std::to_string(n) +
             "\n%%BeginPageSetup\n{ << /PageSize [" + Num(m_geo.paperW * k) + " " +
             Num(m_geo.paperH * k) + "] >> setpagedevice } stopped pop\n/PSCRIPTpage save def\n" +
             Num(m_geo.offX * k) + " " + Num((m_geo.paperH - m_geo.offY) * k) + " translate " +
             Num(k) + " " + Num(-k) + " scale\n%%EndPageSetup\n";
  }

  bool TakePage(const Surface& page, int) override {
    // Clips left saved at the end of the page do not clip the page's image.
    for (; m_psSaves > 0; --m_psSaves) m_job += "grestore\n";
    PlaceImage(page);
    // The page is shown before the page's save is restored: a page that the program's
    // PostScript set up on a sheet of its own (a turn inside one driver page) shows on that
    // sheet, where a restore first would bring back the sheet of the page's start and erase it.
    m_job += "showpage\nPSCRIPTpage restore\n%%PageTrailer\n";
    return true;
  }

  bool Finish() override {
    WriteSetup();
    m_job += "%%Trailer\n" + m_trailer + "%%Pages: " + std::to_string(m_pageNumber) + "\n%%EOF\n";
    m_trailer.clear();
    HFILE f = _lcreat(m_target.c_str(), 0);
    if (f == HFILE(-1)) return false;
    bool ok = _hwrite(f, m_job.data(), LONG(m_job.size())) == LONG(m_job.size());
    if (_lclose(f) != 0) ok = false;
    m_job.clear();
    if (!ok) {
      OFSTRUCT of{};
      OpenFile(m_target.c_str(), &of, OF_DELETE);
      return false;
    }
    return Spool(m_target);
  }

  void Discard() override {
    m_job.clear();
    m_trailer.clear();
  }

  bool ModelEscape(int e) const override {
    switch (e) {
      case GETTECHNOLOGY:
      case SETLINECAP:
      case SETLINEJOIN:
      case SETMITERLIMIT:
      case PASSTHROUGH:
      case POSTSCRIPT_DATA:
      case POSTSCRIPT_IGNORE:
      case GETFACENAME:
      case EXT_DEVICE_CAPS:
      case BEGIN_PATH:
      case CLIP_TO_PATH:
      case END_PATH:
      case SET_POLY_MODE:
        return true;
      default:
        return false;
    }
  }

  int DoModelEscape(gdi::DC& dc, int e, int inBytes, const void* in, void* out) override {
    switch (e) {
      case GETTECHNOLOGY:
        if (!out) return -1;
        std::memcpy(out, "PostScript", 11);
        return 1;
      case GETFACENAME:
        if (!out) return -1;
        std::memcpy(out, "PSCRIPT", 8);
        return 1;
      case SETLINECAP:
      case SETLINEJOIN:
      case SETMITERLIMIT: {
        int16_t* slot = e == SETLINECAP    ? &m_lineCap
                        : e == SETLINEJOIN ? &m_lineJoin
                                           : &m_miterLimit;
        int16_t old = *slot, v;
        if (!in || (inBytes != 0 && inBytes < 2)) return -1;
        std::memcpy(&v, in, 2);
        if (e != SETMITERLIMIT && (v < 0 || v > 2)) return -1;
        *slot = v;
        if (out) std::memcpy(out, &old, 2);
        return 1;
      }
      case PASSTHROUGH:
      case POSTSCRIPT_DATA: {
        // The input is a 16-bit count and the bytes; callers often give no size.
        if (!in || !m_inDoc || (inBytes != 0 && inBytes < 2)) return -1;
        uint16_t n;
        std::memcpy(&n, in, 2);
        if (inBytes != 0 && n > inBytes - 2) return -1;
        // Before the first page the data is the prolog; after a page, until the next one, it
        // is for the trailer.
        (m_inPage || m_pageNumber == 0 ? m_job : m_trailer)
            .append(static_cast<const char*>(in) + 2, n);
        return n ? n : 1;
      }
      case EXT_DEVICE_CAPS: {
        // Only the path capabilities are answered.
        if (!in || !out || (inBytes != 0 && inBytes < 2)) return -1;
        int16_t index;
        std::memcpy(&index, in, 2);
        if (index != kPathCapsIndex) return 0;
        std::memcpy(out, &kPathCaps, 4);
        return 1;
      }
      case BEGIN_PATH:
        if (!m_inPage) return -1;
        if (m_pathDepth == 0) m_path.clear();
        return ++m_pathDepth;
      case END_PATH: {
        if (m_pathDepth == 0) return -1;
        PathInfo info{};
        if (in && (inBytes == 0 || inBytes >= int(sizeof info)))
          std::memcpy(&info, in, sizeof info);
        if (--m_pathDepth > 0) return 1;
        if (info.renderMode == 0) {
          m_lastPath = std::move(m_path);
        } else {
          ShowPath(info);
          m_lastPath.clear();
        }
        m_path.clear();
        return 1;
      }
      case CLIP_TO_PATH:
        return ClipToPath(dc, inBytes, in);
      case SET_POLY_MODE: {
        if (!in || (inBytes != 0 && inBytes < 2)) return -1;
        int16_t mode;
        std::memcpy(&mode, in, 2);
        if (mode != gdi::POLYMODE_LINES && mode != gdi::POLYMODE_BEZIER) return 0;
        int16_t old = m_polyMode;
        m_polyMode = mode;
        return old;
      }
      case POSTSCRIPT_IGNORE: {
        if (!in || (inBytes != 0 && inBytes < 2)) return -1;
        int16_t v;
        std::memcpy(&v, in, 2);
        int16_t old = m_ignore;
        m_ignore = v ? 1 : 0;
        ApplyVisible(dc);
        return old;
      }
      default:
        return 0;
    }
  }

 public:
  bool CollectsPath(const gdi::DC&) const override { return m_pathDepth > 0; }
  void AddToPath(gdi::DC&, const gdi::DevicePath& figure) override {
    m_path.insert(m_path.end(), figure.begin(), figure.end());
  }
  int16_t PolyModeOf(const gdi::DC&) const override { return m_polyMode; }

 private:
  // While ignored, GDI output reaches no pixel of the page; a path clip keeps
  // it inside the clip.
  void ApplyVisible(gdi::DC& dc) {
    if (m_ignore)
      dc.vis = gdi::RegionData{};
    else
      dc.vis = m_pathClip;
    gdi::ClipChanged(dc);
  }

  void WritePath(const gdi::DevicePath& path) {
    m_job += "newpath\n";
    for (const gdi::PathStep& st : path) {
      switch (st.op) {
        case gdi::PathStep::MOVE:
          m_job += Coord(st.x[0]) + " " + Coord(st.y[0]) + " moveto\n";
          break;
        case gdi::PathStep::LINE:
          m_job += Coord(st.x[0]) + " " + Coord(st.y[0]) + " lineto\n";
          break;
        case gdi::PathStep::CURVE:
          m_job += Coord(st.x[0]) + " " + Coord(st.y[0]) + " " + Coord(st.x[1]) + " " +
                   Coord(st.y[1]) + " " + Coord(st.x[2]) + " " + Coord(st.y[2]) + " curveto\n";
          break;
        case gdi::PathStep::CLOSE:
          m_job += "closepath\n";
          break;
      }
    }
  }

  // The fill of a closed path with a brush: a colour, or the lines of a hatch
  // 8 pixels apart over the opaque background.
  void FillWith(const gdi::DevicePath& path, const PathInfo& info) {
    const LOGBRUSH& b = info.brush;
    const char* fill = info.fillMode == WINDING ? "fill" : "eofill";
    if (b.lbStyle == BS_NULL) return;
    if (b.lbStyle != BS_HATCHED) {
      m_job += "gsave " + RgbOf(b.lbColor) + fill + " grestore\n";
      return;
    }
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& poly : gdi::FlattenDevicePath(path))
      for (auto [x, y] : poly) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    if (x0 > x1) return;
    m_job += std::string("gsave ") + (info.fillMode == WINDING ? "clip" : "eoclip") + "\n";
    if (info.bkMode == OPAQUE)
      m_job += RgbOf(info.bkColor) + Coord(x0) + " " + Coord(y0) + " " + Coord(x1 - x0) + " " +
               Coord(y1 - y0) + " rectfill\n";
    m_job += RgbOf(b.lbColor) + "1 setlinewidth newpath\n";
    const int h = b.lbHatch;
    auto line = [&](double ax, double ay, double bx, double by) {
      m_job += Coord(ax) + " " + Coord(ay) + " moveto " + Coord(bx) + " " + Coord(by) + " lineto\n";
    };
    const double w = x1 - x0, hgt = y1 - y0;
    if (h == HS_HORIZONTAL || h == HS_CROSS)
      for (double y = std::floor(y0 / 8) * 8; y <= y1; y += 8) line(x0, y, x1, y);
    if (h == HS_VERTICAL || h == HS_CROSS)
      for (double x = std::floor(x0 / 8) * 8; x <= x1; x += 8) line(x, y0, x, y1);
    if (h == HS_FDIAGONAL || h == HS_DIAGCROSS)
      for (double d = std::floor((x0 - hgt) / 8) * 8; d <= x1; d += 8) line(d, y0, d + hgt, y1);
    if (h == HS_BDIAGONAL || h == HS_DIAGCROSS)
      for (double d = std::floor(x0 / 8) * 8; d <= x1 + hgt; d += 8) line(d, y0, d - hgt, y1);
    (void)w;
    m_job += "stroke grestore\n";
  }

  void ShowPath(const PathInfo& info) {
    if (m_path.empty()) return;
    WritePath(m_path);
    if (info.renderMode == 2) FillWith(m_path, info);
    const LOGPEN& p = info.pen;
    if (p.lopnStyle != PS_NULL) {
      int w = std::max<int>(1, p.lopnWidth.x);
      static const char* const kDash[] = {"[]", "[18 6]", "[3 3]", "[9 6 3 6]", "[9 3 3 3 3 3]"};
      const char* dash = p.lopnStyle <= PS_DASHDOTDOT ? kDash[p.lopnStyle] : "[]";
      m_job += RgbOf(p.lopnColor) + std::to_string(w) + " setlinewidth " + dash +
               " 0 setdash 1 setlinejoin stroke [] 0 setdash\n";
    }
    m_job += "newpath\n";
  }

  int ClipToPath(gdi::DC& dc, int inBytes, const void* in) {
    if (!in || (inBytes != 0 && inBytes < 2) || !m_inPage) return -1;
    int16_t mode, fillMode = ALTERNATE;
    std::memcpy(&mode, in, 2);
    if (inBytes == 0 || inBytes >= 4) std::memcpy(&fillMode, static_cast<const char*>(in) + 2, 2);
    switch (mode) {
      case CLIP_SAVE:
        m_job += "gsave\n";
        m_clipSaves.push_back(m_pathClip);
        ++m_psSaves;
        return 1;
      case CLIP_RESTORE:
        if (m_clipSaves.empty()) return -1;
        m_job += "grestore\n";
        m_pathClip = std::move(m_clipSaves.back());
        m_clipSaves.pop_back();
        --m_psSaves;
        ApplyVisible(dc);
        return 1;
      case CLIP_INCLUSIVE: {
        const bool winding = fillMode == WINDING;
        WritePath(m_lastPath);
        m_job += winding ? "clip newpath\n" : "eoclip newpath\n";
        std::vector<gdi::Span> spans;
        gdi::PolygonSpans(gdi::FlattenDevicePath(m_lastPath), winding, spans);
        gdi::RegionData region = gdi::RegionFromSpans(std::move(spans));
        region.Offset(dc.orgX, dc.orgY);
        m_pathClip = m_pathClip ? gdi::Combine(*m_pathClip, region, RGN_AND) : region;
        m_lastPath.clear();
        ApplyVisible(dc);
        return 1;
      }
      default:
        return 0;
    }
  }

  // Places what GDI drew on the page over the PostScript of the page: black
  // pixels of a monochrome page through imagemask, colours of a colour page as
  // an image whose white is transparent. Only the box of drawn pixels is sent.
  void PlaceImage(const Surface& page) {
    uint32_t white = gdi::RgbToPixel(page, 0xFFFFFF);
    int32_t x0 = page.Width(), y0 = page.Height(), x1 = -1, y1 = -1;
    for (int32_t y = 0; y < page.Height(); ++y) {
      const uint8_t* row = page.Row(y);
      bool any = false;
      if (page.Bpp() == 1) {
        for (uint32_t i = 0; i < (uint32_t(page.Width()) + 7) / 8 && !any; ++i)
          any = row[i] != 0xFF;
      } else {
        for (int32_t x = 0; x < page.Width() && !any; ++x) any = row[x] != white;
      }
      if (!any) continue;
      for (int32_t x = 0; x < page.Width(); ++x)
        if (page.Get(x, y) != white) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
    if (x1 < 0) return;
    int32_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::string sw = std::to_string(w), sh = std::to_string(h);
    m_job += "gsave " + std::to_string(x0) + " " + std::to_string(y0) + " translate " + sw + " " +
             sh + " scale\n";
    std::vector<uint8_t> row;
    size_t column = 0;
    if (page.Bpp() == 1) {
      m_job += sw + " " + sh + " true [" + sw + " 0 0 " + sh +
               " 0 0] currentfile /ASCIIHexDecode filter imagemask\n";
      for (int32_t y = y0; y <= y1; ++y) {
        row.assign(size_t((w + 7) / 8), 0);
        for (int32_t x = 0; x < w; ++x)
          if (page.Get(x0 + x, y) == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        PutHex(m_job, row.data(), row.size(), column);
      }
    } else {
      m_job += "/DeviceRGB setcolorspace\n<< /ImageType 4 /Width " + sw + " /Height " + sh +
               " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [" + sw + " 0 0 " + sh +
               " 0 0] /MaskColor [255 255 255 255 255 255] /DataSource currentfile "
               "/ASCIIHexDecode filter >> image\n";
      for (int32_t y = y0; y <= y1; ++y) {
        row.clear();
        for (int32_t x = 0; x < w; ++x) {
          uint32_t c = page.Rgb(x0 + x, y);
          row.insert(row.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
        PutHex(m_job, row.data(), row.size(), column);
      }
    }
    m_job += ">\ngrestore\n";
  }

  std::string m_job, m_target;
  // What the program passed after a page, waiting for the next page or the trailer.
  std::string m_trailer;
  bool m_setupWritten = false;
  int16_t m_ignore = 0;
  // The path being collected (BEGIN_PATH nests), the last one ended unshown,
  // the clips saved by CLIP_SAVE and the one in force, in page pixels.
  int m_pathDepth = 0;
  gdi::DevicePath m_path, m_lastPath;
  int16_t m_polyMode = gdi::POLYMODE_LINES;
  std::vector<std::optional<gdi::RegionData>> m_clipSaves;
  std::optional<gdi::RegionData> m_pathClip;
  int m_psSaves = 0;
};

}  // namespace

std::unique_ptr<PrinterDriver> NewPostScriptDriver(const Settings& s, bool followDefaults) {
  return std::make_unique<PostScriptDriver>(s, followDefaults);
}

}  // namespace platform::print
