// Small drawing files for the catalog tests: one page of rectangles, each named or not.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/rectshape.h"
#include "nativefile/drawingfile.h"

namespace catalog::fixtures {

// A drawing of one rectangle per name ("" leaves it unnamed), written to the DOS path.
inline void WriteNamedDrawing(const std::string& path, const std::vector<std::string>& names) {
  document::CDrawing drawing;
  drawing.SetFileName(path);
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
  auto page = std::make_unique<document::CPage>(0, 0, 0);
  auto layer = std::make_unique<document::CLayer>();
  int32_t x = 0;
  for (const std::string& name : names) {
    auto* s = new document::CGroupSymbol(
        new document::CRectShape(geometry::BoundsL{x, 0, x + 1000, 600}));
    x += 1500;
    if (!name.empty()) {
      ASSERT_TRUE(s->Props().SetPropertyText(name.c_str(), document::PROP_NAME));
    }
    ASSERT_TRUE(layer->Symbols().InsertSharedInList(nullptr, s));
  }
  ASSERT_TRUE(page->AppendLayer(std::move(layer)));
  ASSERT_TRUE(part->AppendPage(std::move(page)));
  ASSERT_TRUE(drawing.AppendPart(std::move(part)));
  ASSERT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0));
}

}  // namespace catalog::fixtures
