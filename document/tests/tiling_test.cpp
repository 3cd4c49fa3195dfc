#include "document/tiling.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "document/groupsymbol.h"
#include "document/rectshape.h"

namespace document {
namespace {

// Pages made on demand, each with one layer.
struct Pages {
  std::map<int32_t, std::unique_ptr<CLayer>> layers;
  int asked = 0;
  int16_t answer = 0;

  TilingState State(int16_t width, int16_t height, double scale = 1.0) {
    TilingState s;
    s.tileWidth = width;
    s.tileHeight = height;
    s.scale = scale;
    s.askMode = [this] {
      ++asked;
      return answer;
    };
    s.layerOfPage = [this](int32_t page) {
      auto& l = layers[page];
      if (!l) l = std::make_unique<CLayer>();
      return l.get();
    };
    return s;
  }
  // The x and y moves of the symbols on a page.
  std::vector<std::pair<double, double>> Moves(int32_t page) {
    std::vector<std::pair<double, double>> out;
    if (!layers.count(page)) return out;
    const auto& list = layers[page]->Symbols();
    for (auto p = list.GetHeadPosition(); p; p = list.Next(p)) {
      const auto& m = list.GetAt(p)->GetTransform().matrix;
      out.push_back({m.dx, m.dy});
    }
    return out;
  }
};

foundation::SharedRef<CSymbol> Box() {
  return foundation::SharedRef<CSymbol>(new CGroupSymbol(new CRectShape({0, 0, 10, 10})));
}

using Moves = std::vector<std::pair<double, double>>;

TEST(Tiling, SymbolsGoToEveryPageTheirBoundsCover) {
  {
    Pages pages;
    TilingState s = pages.State(1000, 1000);
    EXPECT_EQ(TileImportedSymbol(Box(), {10, 10, 900, 900}, s), 1);
    EXPECT_EQ(pages.Moves(0), (Moves{{0, 0}}));
    EXPECT_EQ(pages.asked, 0);  // inside tile (0, 0): nothing to ask
    EXPECT_EQ(s.rowsPerColumn, 32);
    // The right edge exactly at the tile's edge covers column 0 only.
    EXPECT_EQ(TileImportedSymbol(Box(), {10, 10, 1000, 900}, s), 1);
    EXPECT_EQ(pages.layers.size(), 1u);
    EXPECT_EQ(pages.asked, 0);
  }
  {
    Pages pages;
    TilingState s = pages.State(1000, 1000);
    EXPECT_EQ(TileImportedSymbol(Box(), {500, 10, 1500, 900}, s), 1);
    EXPECT_EQ(pages.asked, 1);
    EXPECT_EQ(pages.Moves(0), (Moves{{0, 0}}));
    EXPECT_EQ(pages.Moves(32), (Moves{{-1000, 0}}));  // column 1 is page 32
    // Asked once per import.
    EXPECT_EQ(TileImportedSymbol(Box(), {500, 500, 1500, 1500}, s), 1);
    EXPECT_EQ(pages.asked, 1);
    EXPECT_EQ(pages.Moves(33), (Moves{{-1000, -1000}}));
    EXPECT_EQ(pages.Moves(1), (Moves{{0, -1000}}));
  }
  {
    // The scale applies to the move; the second tile's copy starts from the first's place.
    Pages pages;
    TilingState s = pages.State(1000, 1000, 2.5);
    EXPECT_EQ(TileImportedSymbol(Box(), {1500, 1500, 2500, 1800}, s), 1);
    EXPECT_EQ(pages.Moves(33), (Moves{{-2500, -2500}}));
    EXPECT_EQ(pages.Moves(65), (Moves{{-5000, -2500}}));
  }
}

TEST(Tiling, ModesOfTheAnswer) {
  {
    Pages pages;
    pages.answer = TILEMODE_FIRST_TILE;
    TilingState s = pages.State(1000, 1000);
    EXPECT_EQ(TileImportedSymbol(Box(), {500, 500, 1500, 1500}, s), 1);
    EXPECT_EQ(pages.layers.size(), 1u);
    EXPECT_EQ(pages.Moves(0), (Moves{{0, 0}}));
  }
  {
    Pages pages;
    pages.answer = TILEMODE_FIRST_PAGE;
    TilingState s = pages.State(1000, 1000);
    EXPECT_EQ(TileImportedSymbol(Box(), {500, 500, 2500, 1500}, s), 1);
    EXPECT_EQ(TileImportedSymbol(Box(), {3500, 10, 3600, 20}, s), 1);
    EXPECT_EQ(pages.Moves(0), (Moves{{0, 0}, {0, 0}}));
    EXPECT_EQ(s.maxColumn, 3);
    EXPECT_EQ(s.maxRow, 1);
  }
}

TEST(Tiling, BadSizesAndBoundsStaySafe) {
  {
    // Wholly before the tiled area: dropped, and that is success.
    Pages pages;
    TilingState s = pages.State(1000, 1000);
    EXPECT_EQ(TileImportedSymbol(Box(), {-500, -500, -100, -100}, s), 1);
    EXPECT_TRUE(pages.layers.empty());
    // Partly before it: placed from tile 0.
    EXPECT_EQ(TileImportedSymbol(Box(), {-500, -500, 100, 100}, s), 1);
    EXPECT_EQ(pages.Moves(0), (Moves{{0, 0}}));
  }
  // A tile size of 0 or less is one page (no division by zero).
  for (auto [w, h] : {std::pair<int16_t, int16_t>{0, 1000}, {1000, 0}, {-5, -5}, {0, 0}}) {
    Pages pages;
    TilingState s = pages.State(w, h);
    EXPECT_EQ(TileImportedSymbol(Box(), {500, 500, 30000, 30000}, s), 1);
    EXPECT_EQ(pages.Moves(0), (Moves{{0, 0}}));
    EXPECT_EQ(pages.layers.size(), 1u);
  }
  {
    // A tile of one unit would spread a symbol over thousands of pages: refused.
    Pages pages;
    TilingState s = pages.State(1, 1);
    EXPECT_EQ(TileImportedSymbol(Box(), {0, 0, 2000, 2000}, s), 0);
    EXPECT_TRUE(pages.layers.empty());
  }
  {
    // No layer to be had.
    TilingState s;
    s.tileWidth = s.tileHeight = 1000;
    EXPECT_EQ(TileImportedSymbol(Box(), {0, 0, 10, 10}, s), 0);
  }
}

}  // namespace
}  // namespace document
