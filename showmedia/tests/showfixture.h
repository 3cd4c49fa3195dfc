// A drawing of pages with layers for the show's tests.
#pragma once

#include <memory>
#include <string>

#include "document/drawing.h"
#include "document/page.h"
#include "document/pagelayers.h"

namespace showmedia_test {

// n pages with the given layer count each, named "P1".. unless unnamed.
inline std::unique_ptr<document::CDrawing> MakeShowDrawing(int pages, int layers = 1,
                                                           bool named = true) {
  auto drawing = std::make_unique<document::CDrawing>();
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
  for (int p = 0; p < pages; ++p) {
    auto page = std::make_unique<document::CPage>();
    if (named) {
      const std::string name = "P" + std::to_string(p + 1);
      (void)page->Props().SetPropertyText(name.c_str(), document::kElementNameProperty);
    }
    for (int l = 0; l < layers; ++l) (void)page->AppendLayer(std::make_unique<document::CLayer>());
    (void)part->AppendPage(std::move(page));
  }
  (void)drawing->AppendPart(std::move(part));
  return drawing;
}

inline document::CPageListPart& PagesOf(document::CDrawing& drawing) {
  return *document::FindPageList(drawing, document::PAGELIST_PAGES);
}

}  // namespace showmedia_test
