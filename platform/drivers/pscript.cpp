// The PostScript printer driver, module PSCRIPT: a job of its own header,
// pages set up with a base transformation in device pixels (origin at the
// printable area's top left, y down), the program's PostScript passed through
// verbatim and in order, GDI drawing on the page placed over it as an image,
// and a showpage per page. The job is held until EndDoc, so that an aborted
// job leaves no file.
#include <cstdio>
#include <cstring>
#include <string>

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
            "\n%%LanguageLevel: 3\n%%EndComments\n%%BeginSetup\n"
            "{ << /NumCopies " +
            std::to_string(m_set.copies) + " >> setpagedevice } stopped pop\n%%EndSetup\n";
    return true;
  }

  void OpenPage(int n) override {
    int dpi = m_set.resolution;
    double k = 72.0 / dpi;
    m_job += "%%Page: " + std::to_string(n) + " " + std::to_string(n) +
             "\n%%BeginPageSetup\n{ << /PageSize [" + Num(m_geo.paperW * k) + " " +
             Num(m_geo.paperH * k) + "] >> setpagedevice } stopped pop\n/PSCRIPTpage save def\n" +
             Num(m_geo.offX * k) + " " + Num((m_geo.paperH - m_geo.offY) * k) + " translate " +
             Num(k) + " " + Num(-k) + " scale\n%%EndPageSetup\n";
  }

  bool TakePage(const Surface& page, int) override {
    PlaceImage(page);
    m_job += "PSCRIPTpage restore\nshowpage\n%%PageTrailer\n";
    return true;
  }

  bool Finish() override {
    m_job += "%%Trailer\n%%Pages: " + std::to_string(m_pageNumber) + "\n%%EOF\n";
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

  void Discard() override { m_job.clear(); }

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
        m_job.append(static_cast<const char*>(in) + 2, n);
        return n ? n : 1;
      }
      case EXT_DEVICE_CAPS: {
        // Only the path capabilities are answered: the driver takes no path
        // escapes, so callers draw paths through GDI.
        if (!in || !out || (inBytes != 0 && inBytes < 2)) return -1;
        int16_t index;
        std::memcpy(&index, in, 2);
        if (index != 3) return 0;
        uint32_t caps = 0;
        std::memcpy(out, &caps, 4);
        return 1;
      }
      case POSTSCRIPT_IGNORE: {
        if (!in || (inBytes != 0 && inBytes < 2)) return -1;
        int16_t v;
        std::memcpy(&v, in, 2);
        int16_t old = m_ignore;
        m_ignore = v ? 1 : 0;
        // While ignored, GDI output reaches no pixel of the page.
        if (m_ignore)
          dc.vis = gdi::RegionData{};
        else
          dc.vis.reset();
        gdi::ClipChanged(dc);
        return old;
      }
      default:
        return 0;
    }
  }

 private:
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
  int16_t m_ignore = 0;
};

}  // namespace

std::unique_ptr<PrinterDriver> NewPostScriptDriver(const Settings& s, bool followDefaults) {
  return std::make_unique<PostScriptDriver>(s, followDefaults);
}

}  // namespace platform::print
