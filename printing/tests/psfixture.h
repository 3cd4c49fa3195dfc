// What the PostScript device tests share: a file device with a running engine, the output of
// one page drawn through it (line breaks removed, so that tokens read as one text), and the
// outside tools that check the output (Ghostscript and ImageMagick), each test skipped with a
// message when its tool is missing.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/tests/enginesession.h"
#include "platform/testkit/testkit.h"
#include "printing/psdevice.h"

namespace printing::pstest {

inline std::string ReadHost(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteHost(const std::string& host, const std::string& bytes) {
  std::ofstream out(host, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline bool HostExists(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return bool(in);
}

inline std::string Joined(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

inline size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

inline bool HaveTool(const char* tool) {
  std::string out;
  return testkit::RunTool({"sh", "-c", std::string("command -v ") + tool}, out) == 0;
}

#define PS_REQUIRE_TOOL(tool)                                                       \
  do {                                                                              \
    if (!::printing::pstest::HaveTool(tool))                                        \
      GTEST_SKIP() << tool << " is not installed: the output is not checked by it"; \
  } while (0)

// The newest job file the PostScript driver left in its spool directory (port LPT1:); empty
// when there is none.
inline std::string NewestSpool() {
  std::string newest;
  for (int n = 1; n < 200; ++n) {
    const std::string host = testkit::HostPath("C:\\SPOOL\\LPT1-" + std::to_string(n) + ".PS");
    if (HostExists(host)) newest = host;
  }
  return newest;
}

// Ghostscript's run of a file on a device: its exit status and what it printed.
struct GsRun {
  int status = -1;
  std::string output;
};
inline GsRun RunGs(const std::string& host, const std::vector<std::string>& extra,
                   const char* device = "nullpage") {
  std::vector<std::string> args = {"gs",        "-dSAFER", "-dBATCH",
                                   "-dNOPAUSE", "-q",      std::string("-sDEVICE=") + device};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(host);
  GsRun run;
  run.status = testkit::RunTool(args, run.output);
  return run;
}

// Checks that Ghostscript reads the file without an error (nothing printed, exit 0).
inline void ExpectCleanGs(const std::string& host) {
  if (!HaveTool("gs")) return;
  const GsRun run = RunGs(host, {});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "") << host;
}

// The document structure that Ghostscript's DSC parser (the one epstool carries) finds in a
// file: the page count the comments give, each page's label and ordinal in order, and where
// the prolog, the setup, the first page and the trailer begin (-1 for none).
struct DscStructure {
  bool read = false;
  int pageCount = -1;
  std::vector<std::string> pages;
  long prolog = -1, setup = -1, firstPage = -1, trailer = -1;
  std::string dump;
};
inline DscStructure ReadDscStructure(const std::string& host) {
  DscStructure dsc;
  if (testkit::RunTool({"epstool", "--dump", host}, dsc.dump) != 0) return dsc;
  std::istringstream lines(dsc.dump);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string key, a, b;
    long begin = 0, end = 0;
    fields >> key;
    if (key == "pages") {
      fields >> dsc.pageCount;
    } else if (key == "page") {
      // "page LABEL ORDINAL BEGIN END"; "page orientation ..." and the like are no pages.
      if (!(fields >> a >> b >> begin >> end)) continue;
      dsc.pages.push_back(a + " " + b);
      if (dsc.firstPage < 0) dsc.firstPage = begin;
    } else if (key == "prolog" || key == "setup" || key == "trailer") {
      fields >> begin >> end;
      long& at = key == "prolog" ? dsc.prolog : key == "setup" ? dsc.setup : dsc.trailer;
      at = end > begin ? begin : -1;
    }
  }
  dsc.read = dsc.dump.find("== END DSC dump ==") != std::string::npos;
  return dsc;
}

// A fresh home before the engine of the fixture starts: the printers' settings in WIN.INI
// (a landscape default a test before left) must not reach the next test.
struct FreshHomeFirst {
  FreshHomeFirst() { testkit::FreshHome(); }
};

class PSDeviceTest : private FreshHomeFirst, public graphics::test::EngineTest {
 protected:
  // The device's settings at their defaults, whatever a test before set.
  void SetUp() override {
    graphics::test::EngineTest::SetUp();
    for (const char* key : {"PSUnpacked", "PSBinaryBmp", "PSBmpThreshold", "PSPathSimulation"})
      WritePrivateProfileString("Onxgre", key, nullptr, "onx.ini");
  }

  // 8.5 by 11 inches in units of 25400 per inch.
  static constexpr geometry::BoundsL kLetter = {0, 0, 215900, 279400};

  static graphics::DrawState State(const graphics::CInteriorFill* fill,
                                   const graphics::CLineFill* line, int16_t rule = 2) {
    graphics::DrawState s;
    s.fill = fill;
    s.line = line;
    s.fillRule = rule;
    return s;
  }

  // The whole file of a one-page document drawn by body on a file device.
  std::string Document(const std::function<void(CPostScriptDevice&)>& body,
                       const geometry::BoundsL& box = kLetter) {
    const char* path = "C:\\PAGE.EPS";
    auto* device = new CPostScriptDevice;
    foundation::CountedRef<graphics::COutputDevice> hold;
    hold.Set(device);
    EXPECT_TRUE(device->InitForFile(path, 0, PSPREVIEW_NONE, nullptr, 25400, box));
    EXPECT_EQ(device->StartDoc(path), 1);
    EXPECT_EQ(device->StartPage(), 1);
    body(*device);
    EXPECT_EQ(device->EndPage(), 1);
    EXPECT_EQ(device->EndDoc(), 1);
    const std::string host = testkit::HostPath(path);
    ExpectCleanGs(host);
    return ReadHost(host);
  }

  // The drawing of the page alone, line breaks removed.
  std::string Page(const std::function<void(CPostScriptDevice&)>& body) {
    const std::string text = Joined(Document(body));
    const size_t from = text.find("%%EndPageSetup") + 14;
    const size_t to = text.find("%%PageTrailer");
    EXPECT_NE(to, std::string::npos);
    return text.substr(from, to - from);
  }
};

}  // namespace printing::pstest
