// The EPS translators: each kind of file passes Ghostscript to its bounding box, and the
// metafile preview is there for a reader of previews to find.
#include "translate/epstranslator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/byteorder.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "platform/testkit/testkit.h"
#include "translate/translatecommands.h"
#include "translate/translationstatus.h"
#include "translate/upcalls.h"

namespace translate {
namespace {

using graphics::MakeRgbColor;

// Each test exports the same page: one filled and outlined rectangle, at 25400 units to the inch,
// with its left edge at 1 inch and its right edge at 3. Being known in advance, the box can be
// compared with what outside tools read from the file.
class EpsTranslator : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto layer = std::make_unique<document::CLayer>();
    auto* s = new document::CGroupSymbol(new document::CRectShape({25400, 25400, 76200, 50800}));
    s->SetAttr1(&m_black, 0);
    s->SetAttr3(&m_red, 0);
    // This reference covers the insertion, so the symbol has an owner throughout and not merely a
    // raw pointer.
    foundation::SharedRef<document::CSymbol> held(s);
    layer->Symbols().InsertSharedInList(nullptr, s);
    ASSERT_TRUE(m_page.AppendLayer(std::move(layer)));
  }
  // The symbol on the page is given the addresses of these two fills. Members are destroyed in
  // reverse order, so declaring them before m_page lets them outlive the page.
  graphics::CSolidLineFill m_black{MakeRgbColor(0, 0, 0)};
  graphics::CSolidFill m_red{MakeRgbColor(255, 0, 0)};
  document::CPage m_page;
};

TEST_F(EpsTranslator, EachKindPassesGhostscriptToItsBoundingBox) {
  const struct {
    uint8_t kind;
    bool header;
  } cases[] = {{EPS_NO_HEADER, false}, {EPS_NO_PREVIEW, true}, {EPS_METAFILE_PREVIEW, true}};
  for (const auto& c : cases) {
    CEpsTranslator entry("EPS", "EPS", c.kind);
    ASSERT_EQ(entry.Export("C:\\PAGE.EPS", m_page, 0, 0), 1) << int(c.kind);
    const std::string host = testkit::DriveC("PAGE.EPS");
    const std::string eps = testkit::ReadHostFile(host);
    // The binary header takes 30 bytes, and the fields read below lie inside it: PostScript start
    // and length at 4 and 8, metafile start and length at 12 and 16, low byte first.
    ASSERT_GE(eps.size(), 30u);
    const bool header =
        foundation::Le32(reinterpret_cast<const uint8_t*>(eps.data())) == 0xC6D3D0C5u;
    EXPECT_EQ(header, c.header) << int(c.kind);
    const uint32_t wmfLength =
        header ? foundation::Le32(reinterpret_cast<const uint8_t*>(eps.data()) + 16) : 0;
    // The kind without a preview still has the header, but with a metafile length of 0.
    EXPECT_EQ(wmfLength > 0, c.kind == EPS_METAFILE_PREVIEW);
    // Ghostscript reads the PostScript part of every kind; the box is the rectangle's, 1 by
    // 2 inches from (1, 1), in points.
    std::string output;
    // A file without the header goes to Ghostscript as it is. Otherwise the PostScript part is cut
    // out by the header's start and length, so a wrong offset there makes the run or the text
    // checks below fail.
    std::string ps = host;
    if (header) {
      const uint32_t start = foundation::Le32(reinterpret_cast<const uint8_t*>(eps.data()) + 4);
      const uint32_t length = foundation::Le32(reinterpret_cast<const uint8_t*>(eps.data()) + 8);
      ps = testkit::Home() + "/page_ps.eps";
      testkit::WriteHostFile(ps, eps.substr(start, length));
    }
    ASSERT_EQ(testkit::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", ps},
                               output),
              0)
        << output;
    EXPECT_NE(output.find("%%BoundingBox:"), std::string::npos) << output;
    const std::string text = testkit::ReadHostFile(ps);
    // This looks at the comment in the file itself, not at Ghostscript's answer: the left edge at
    // 25400 units is 1 inch, or 72 points.
    EXPECT_NE(text.find("%%BoundingBox: 72"), std::string::npos) << int(c.kind);
    if (c.kind == EPS_METAFILE_PREVIEW) {
      // Unlike Ghostscript above, epstool gets the whole file, because it has to find the preview
      // through the header.
      ASSERT_EQ(testkit::RunTool({"epstool", "--dump", host}, output), 0) << output;
      // "doseps: ps=30 ... wmf=START LENGTH": the preview where the header says.
      const size_t wmf = output.find("wmf=");
      ASSERT_NE(wmf, std::string::npos) << output;
      // The number starts four characters on, past "wmf=", and strtoul stops at the first
      // character that is no digit.
      EXPECT_EQ(std::strtoul(output.c_str() + wmf + 4, nullptr, 10),
                foundation::Le32(reinterpret_cast<const uint8_t*>(eps.data()) + 12));
    }
  }
}

TEST_F(EpsTranslator, TheTitleNamesTheTargetNotTheTemporaryFile) {
  CTranslationSettings settings;
  AddEpsTranslators(settings, 0);
  std::string output;
  for (const char* kind :
       {"Encapsulated PostScript, No Preview", "Encapsulated PostScript, WMF Preview"}) {
    ASSERT_EQ(RunExportCommand(settings, 0, m_page, "C:\\DRAWING.EPS", kind), 1) << kind;
    // Ghostscript's DSC reader, as epstool carries it, finds the title behind the preview.
    ASSERT_EQ(testkit::RunTool({"epstool", "--dump", testkit::DriveC("DRAWING.EPS")}, output), 0)
        << output;
    // The line breaks on both sides make the whole title line match, so a longer path ending in
    // the same name would not pass.
    EXPECT_NE(output.find("\ntitle C:\\DRAWING.EPS\n"), std::string::npos) << kind << output;
    const std::string eps = testkit::ReadHostFile(testkit::DriveC("DRAWING.EPS"));
    // The search covers the raw bytes of the whole file, preview included, and not just the title.
    EXPECT_EQ(eps.find("EXPORT.TMP"), std::string::npos) << kind;
  }
  // Written outside an export command, a file is titled by its own name.
  EXPECT_EQ(ExportedFileName("C:\\~EXPORT.TMP"), "C:\\~EXPORT.TMP");
}

// Counts the status windows made. It is a global because the upcall is a plain function that
// cannot carry the test's own state.
int g_windows = 0;
HWND MakeStatusWindow(HWND owner, int16_t) {
  ++g_windows;
  // As a child of the owner, the window goes when the test destroys the owner.
  return CreateWindow("STATIC", "", WS_CHILD, 0, 0, 10, 10, owner, 0, 0, nullptr);
}

TEST_F(EpsTranslator, TheMetafilePreviewRunsNestedInTheOneStatusWindow) {
  TranslateUpcalls calls;
  calls.createStatusWindow = &MakeStatusWindow;
  CScopedTranslateUpcalls scoped(calls);
  // The counter outlives a single test, so it starts from 0 here.
  g_windows = 0;
  const HWND owner = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  CEpsTranslator entry("EPS", "EPS", EPS_METAFILE_PREVIEW);
  // As the export command runs it: under a status of one step.
  OpenTranslationStatus(owner, "c:\\page.eps", false, 1, entry.status, "untitled");
  ASSERT_EQ(entry.Export("C:\\PAGE.EPS", m_page, 0, 0), 1);
  // The export has run its preview as a nested step, and the outer status must still be open with
  // the same owner. Closing it afterwards is what clears the owner.
  EXPECT_EQ(GetStatusOwner(), owner);
  EXPECT_EQ(CloseTranslationStatus(entry.status), 1);
  EXPECT_EQ(GetStatusOwner(), HWND(0));
  DestroyWindow(owner);
  // One window in all: the nested preview must have used the one already open instead of asking
  // for its own.
  EXPECT_EQ(g_windows, 1);
}

}  // namespace
}  // namespace translate
