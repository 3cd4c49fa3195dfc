// The raster printer driver, module RASTER: every page is rendered at the
// printer's resolution (150 or 300 dpi) and written as one PNG file a sheet (a page as
// many times as the copies ask), named after the job with the sheet's number
// ("C:\SPOOL\LPT2-1-1.PNG", or "OUT-1.PNG" for an output file "OUT.PNG"). An aborted job
// takes its written sheets away.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/drivers/printer.h"
#include "platform/surface.h"
#include "win/kernel.h"

namespace platform::print {

namespace {

class RasterDriver : public PrinterDriver {
 public:
  RasterDriver(const Settings& s, bool follow) : PrinterDriver(s, follow) {}

 protected:
  bool Begin() override {
    std::string t = Target(".PNG");
    size_t dot = t.find_last_of('.');
    size_t slash = t.find_last_of("\\/:");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      m_base = t.substr(0, dot);
      m_ext = t.substr(dot);
    } else {
      m_base = t;
      m_ext = ".PNG";
    }
    m_written.clear();
    return true;
  }

  void OpenPage(int) override {}

  // Each page as many times as the copies ask, one file a sheet, numbered in the order the
  // sheets come out.
  bool TakePage(const Surface& page, int) override {
    for (int copy = 0; copy < std::max<int>(m_set.copies, 1); ++copy) {
      std::string dos = m_base + "-" + std::to_string(m_written.size() + 1) + m_ext, host;
      if (!DosToHostPath(dos, NameCodePage::Ansi, host, nullptr)) return false;
      m_written.push_back(dos);
      if (!WritePng(page, host)) return false;
    }
    return true;
  }

  bool Finish() override {
    for (const std::string& f : m_written)
      if (!Spool(f)) return false;
    m_written.clear();
    return true;
  }

  void Discard() override {
    for (const std::string& f : m_written) {
      OFSTRUCT of{};
      OpenFile(f.c_str(), &of, OF_DELETE);
    }
    m_written.clear();
  }

  bool ModelEscape(int) const override { return false; }
  int DoModelEscape(gdi::DC&, int, int, const void*, void*) override { return 0; }

 private:
  std::string m_base, m_ext;
  std::vector<std::string> m_written;
};

}  // namespace

std::unique_ptr<PrinterDriver> NewRasterDriver(const Settings& s, bool followDefaults) {
  return std::make_unique<RasterDriver>(s, followDefaults);
}

}  // namespace platform::print
