// What the drawing file tests share: a task registry with the default handlers, drawings
// of pages, layers, attributes, property lists and raw parts, their comparison, and the
// independent file checker (buildtools/drawcheck.py) run over every file a test writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "document/propertystream.h"
#include "document/symbol.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "nativefile/drawingfile.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "stream/tests/streamfixture.h"

namespace filetest {

using document::CDocumentPart;
using document::CDrawing;
using document::CLayer;
using document::CPage;
using document::CPageListPart;
using document::PropertyList;

// The checker's verdict on a host file: empty when it passes, else what it printed.
inline std::string CheckerFaults(const std::string& hostPath) {
  // The single quotes keep a host path with spaces in one argument. The error stream is folded
  // into the pipe, so a Python traceback also ends up in the verdict.
  const std::string command = std::string(INKSTRA_CHECKER_PYTHON) + " " + INKSTRA_SOURCE_DIR +
                              "/buildtools/drawcheck.py '" + hostPath + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "the checker did not start";
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // Closing comes after the output has been read to its end, and it yields the exit status that
  // decides the verdict.
  const int status = pclose(pipe);
  // A checker that fails without printing still has to give a non-empty verdict, because callers
  // take the empty string as a pass.
  if (status != 0 && output.empty()) output = "the checker failed";
  // What a passing run prints is dropped, so a summary line does not count as a fault.
  return status == 0 ? "" : output;
}

// The host path of a file named on drive C: ("C:\\TEMP\\A.IK4").
inline std::string HostPathOf(const std::string& dosName) {
  std::string host;
  // The function returns a value, so it can't use a fatal ASSERT; a failed conversion is recorded
  // and the test goes on with whatever host then holds.
  EXPECT_TRUE(platform::DosToHostPath(dosName, platform::NameCodePage::Ansi, host, nullptr));
  return host;
}

// Comparing the verdict with the empty string, not testing a flag, puts the checker's own text
// into the failure message.
inline void ExpectCheckerPasses(const std::string& dosName) {
  EXPECT_EQ(CheckerFaults(HostPathOf(dosName)), "") << dosName;
}

// Writes the drawing to its file and runs the checker over what was written.
inline int16_t WriteChecked(const CDrawing& drawing, uint16_t method = stream::BLOCKMETHOD_LZW11) {
  // The block method travels in the high word of the last argument; the low word stays 0.
  const int16_t wrote = nativefile::WriteDrawingFile(drawing, 0, nullptr, uint32_t{method} << 16);
  // The checker runs only after a write that reports success. A failed write comes back as 0 for
  // the caller to assert on.
  if (wrote) ExpectCheckerPasses(drawing.FileName());
  return wrote;
}

// Takes the drive C: name that the drawing itself carries, so a test can use one name for writing
// and for comparing bytes.
inline std::string FileBytes(const std::string& dosName) {
  return testkit::ReadHostFile(HostPathOf(dosName));
}

// A page list of the role with pages whose elements use every part of their blocks.
inline std::unique_ptr<CPageListPart> SamplePageList(int16_t role, int pages) {
  auto part = std::make_unique<CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, role);
  for (int p = 0; p < pages; ++p) {
    // The three values differ from page to page and, past page 0, from each other: page 2 gets 2,
    // 200 and -2, so exchanged fields show up in a comparison.
    auto page = std::make_unique<CPage>(uint16_t(p), 100 * p, -p);
    EXPECT_TRUE(page->Props().SetPropertyText(("Page " + std::to_string(p + 1)).c_str(),
                                              document::PROP_NAME));
    // Only the second page carries a transform and a fill. A list made with one page therefore has
    // neither, which covers the page without optional parts.
    if (p == 1) {
      page->SetPageTransform({1, 0, 0, 1, 2540, 0});
      const graphics::CSolidFill fill(graphics::MakeRgbColor(200, 10, 10));
      // The attribute mask goes into the high word, as it does for the line fill below.
      page->SetAttr3(&fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
    }
    // Page p gets p + 1 layers, so three pages hold 1, 2 and 3 of them. The branch for layer 1 is
    // reached on the second and third pages but not on the first.
    for (int l = 0; l <= p; ++l) {
      auto layer = std::make_unique<CLayer>();
      EXPECT_TRUE(layer->Props().SetPropertyText(("Layer " + std::to_string(l)).c_str(),
                                                 document::PROP_NAME));
      EXPECT_TRUE(document::SetPropertyTextByName("Owner", "drafting", layer->Props()));
      if (l == 1) {
        layer->Props().SetProperty(document::PROP_SHOWN, 0);
        layer->Props().SetProperty(document::PROP_LAYER_SKIP, -1);
        const graphics::CSolidLineFill line(graphics::MakeRgbColor(0, 0, 255), 1);
        const graphics::CPlainLineStyle style(2);
        layer->SetAttr1(&line, uint32_t{document::ATTRMASK_LINEFILL} << 16);
        layer->SetAttr4(&style, 0);
      }
      EXPECT_TRUE(page->AppendLayer(std::move(layer)));
    }
    // Layer indexes on this page run from 0 to p, so p names the last layer, and the current layer
    // differs between pages.
    page->SetCurrentLayer(int16_t(p));
    EXPECT_TRUE(part->AppendPage(std::move(page)));
  }
  part->SetCurrentPage(0);
  return part;
}

// A part kept raw: its list type and its chunks as they stand.
inline std::unique_ptr<CDocumentPart> RawPart(const std::string& listType,
                                              const std::string& bytes) {
  auto part = std::make_unique<CDocumentPart>(document::PARTKIND_RAW);
  // The list type must have at least four characters, since the four are read without a length
  // check.
  part->SetChunkId(mmioFOURCC(listType[0], listType[1], listType[2], listType[3]));
  // The bytes are taken verbatim, chunk headers included, so the caller passes whole chunks and
  // not just their data.
  part->RawData().assign(bytes.begin(), bytes.end());
  return part;
}

// Page lists and raw parts alternate, so a reader or writer that groups parts by kind would change
// the order and fail the comparison. The properties cover text and number values, set by id and by
// name.
inline std::unique_ptr<CDrawing> SampleDrawing(const std::string& fileName) {
  auto drawing = std::make_unique<CDrawing>();
  drawing->SetFileName(fileName);
  drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  EXPECT_TRUE(drawing->Props().SetPropertyText("Bridge deck", document::PROP_NAME));
  EXPECT_TRUE(document::SetPropertyNumberByName("Revision", 4, drawing->Props()));
  EXPECT_TRUE(drawing->AppendPart(SamplePageList(document::PAGELIST_PAGES, 3)));
  EXPECT_TRUE(drawing->AppendPart(RawPart("didg", streamtest::Chunk("gdat", "abcde"))));
  EXPECT_TRUE(drawing->AppendPart(SamplePageList(document::PAGELIST_MASTER, 1)));
  // One raw part may hold several chunks; here the first has no data and the second has 3 bytes,
  // an odd length, for which RIFF adds a pad byte.
  EXPECT_TRUE(drawing->AppendPart(
      RawPart("abcd", streamtest::Chunk("one1", "") + streamtest::Chunk("two2", "xyz"))));
  return drawing;
}

// Compares the flag word and then the entries in step. A fatal failure here leaves only this
// helper, so the caller goes on with its other comparisons.
inline void ExpectSameProps(const PropertyList& a, const PropertyList& b,
                            const std::string& where) {
  EXPECT_EQ(a.FlagWord(), b.FlagWord()) << where;
  const PropertyList::Map empty;
  const PropertyList::Map& ea = a.Entries() ? *a.Entries() : empty;
  const PropertyList::Map& eb = b.Entries() ? *b.Entries() : empty;
  // The loop below tests only the first iterator against its end, so the sizes must agree before
  // it starts.
  ASSERT_EQ(ea.size(), eb.size()) << where;
  for (auto ia = ea.begin(), ib = eb.begin(); ia != ea.end(); ++ia, ++ib) {
    EXPECT_EQ(ia->first, ib->first) << where;
    EXPECT_EQ(ia->second.isText, ib->second.isText) << where;
    EXPECT_EQ(ia->second.text, ib->second.text) << where;
    EXPECT_EQ(ia->second.number, ib->second.number) << where;
  }
}

// Absent on both sides is equal; absent on one side stops here, before b is dereferenced.
template <class T>
void ExpectSameAttribute(const T* a, const T* b, const std::string& where) {
  ASSERT_EQ(a == nullptr, b == nullptr) << where;
  if (a) {
    EXPECT_TRUE(a->Equals(*b)) << where;
  }
}

// Compares what pages and layers have in common: properties, the attribute word and the five
// attributes. The first four are compared through their own Equals, the fifth as a plain record.
inline void ExpectSameElement(const document::CAttrElement& a, const document::CAttrElement& b,
                              const std::string& where) {
  ExpectSameProps(a.Props(), b.Props(), where);
  EXPECT_EQ(a.AttributeWord(), b.AttributeWord()) << where;
  ExpectSameAttribute(a.GetAttr1(), b.GetAttr1(), where + " line fill");
  ExpectSameAttribute(a.GetAttr2(), b.GetAttr2(), where + " line ends");
  ExpectSameAttribute(a.GetAttr3(), b.GetAttr3(), where + " interior fill");
  ExpectSameAttribute(a.GetAttr4(), b.GetAttr4(), where + " line style");
  ASSERT_EQ(a.GetAttr5() == nullptr, b.GetAttr5() == nullptr) << where;
  if (a.GetAttr5()) {
    // The comparison is by bytes, so it takes in the whole record, including parts that no
    // accessor shows.
    EXPECT_EQ(std::memcmp(a.GetAttr5(), b.GetAttr5(), sizeof(graphics::FontRecord)), 0);
  }
}

// Walks both drawings in step, from parts to pages to layers. Counts are asserted before they are
// used as loop limits for both sides. The file names are not compared, so a copy may be saved
// under another name.
inline void ExpectSameDrawing(const CDrawing& a, const CDrawing& b) {
  ExpectSameProps(a.Props(), b.Props(), "drawing");
  ASSERT_EQ(a.Parts().size(), b.Parts().size());
  for (size_t i = 0; i < a.Parts().size(); ++i) {
    const CDocumentPart& pa = *a.Parts()[i];
    const CDocumentPart& pb = *b.Parts()[i];
    const std::string where = "part " + std::to_string(i);
    EXPECT_EQ(pa.Kind(), pb.Kind()) << where;
    EXPECT_EQ(pa.RawData(), pb.RawData()) << where;
    ExpectSameProps(pa.Props(), pb.Props(), where);
    // A part that is not a page list ends here: its chunk id, its properties and its raw bytes are
    // what gets compared.
    if (pa.Kind() != document::PARTKIND_PAGELIST) {
      EXPECT_EQ(pa.ChunkId(), pb.ChunkId()) << where;
      continue;
    }
    const auto& la = static_cast<const CPageListPart&>(pa);
    const auto& lb = static_cast<const CPageListPart&>(pb);
    EXPECT_EQ(la.CurrentPage(), lb.CurrentPage()) << where;
    ASSERT_EQ(la.PageCount(), lb.PageCount()) << where;
    for (uint32_t p = 0; p < la.PageCount(); ++p) {
      const CPage& ga = *la.PageAt(p);
      const CPage& gb = *lb.PageAt(p);
      const std::string page = where + " page " + std::to_string(p);
      ExpectSameElement(ga, gb, page);
      EXPECT_EQ(std::memcmp(&ga.Setup(), &gb.Setup(), sizeof(document::PageSetup)), 0) << page;
      EXPECT_EQ(
          std::memcmp(&ga.PageTransform(), &gb.PageTransform(), sizeof(geometry::AffineMatrix)), 0)
          << page;
      EXPECT_EQ(ga.CurrentLayer(), gb.CurrentLayer()) << page;
      EXPECT_EQ(ga.HeaderFields().word, gb.HeaderFields().word) << page;
      EXPECT_EQ(ga.HeaderFields().long1, gb.HeaderFields().long1) << page;
      EXPECT_EQ(ga.HeaderFields().long2, gb.HeaderFields().long2) << page;
      EXPECT_EQ(ga.HeaderFields().index, gb.HeaderFields().index) << page;
      ASSERT_EQ(ga.LayerCount(), gb.LayerCount()) << page;
      for (uint32_t l = 0; l < ga.LayerCount(); ++l) {
        ExpectSameElement(*ga.LayerAt(l), *gb.LayerAt(l), page + " layer " + std::to_string(l));
        // Symbols are compared by number only. A test that puts symbols on its layers has to
        // compare their contents itself.
        EXPECT_EQ(ga.LayerAt(l)->Symbols().GetCount(), gb.LayerAt(l)->Symbols().GetCount());
      }
    }
  }
}

// Base for tests that read or write drawing files. A derived fixture with its own SetUp calls this
// one first, so that the handlers are in place before it does any file work.
class DrawingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry comes before the handlers, whose registration is handed no registry and relies
    // on one being there.
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
  }
  void TearDown() override {
    // Clearing comes first, so that faults set by a test reach neither the destruction of the
    // registry nor the next test.
    platform::ClearFaults();
    foundation::DestroyTaskRegistry(m_registry);
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

}  // namespace filetest
