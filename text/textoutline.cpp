#include "text/textoutline.h"

#include "document/textsymbol.h"
#include "geometry/path.h"
#include "text/textblock.h"
#include "text/textdraw.h"
#include "textengine/textlayout.h"

namespace text {

bool AppendTextOutlineToPath(const document::CSymbol& symbol, int16_t mode,
                             graphics::CRenderContext& ctx, geometry::Path& out) {
  const auto* shared = dynamic_cast<const CTextBlock*>(document::GetSymbolTextBlock(&symbol));
  if (!shared) return false;
  // The collector only redirects this one drawing: the block is the same afterwards.
  auto& block = const_cast<CTextBlock&>(*shared);
  TextRecord& record = block.Record();
  geometry::Path* const recordCollector = record.outlineCollector;
  const int16_t recordMode = record.outlineMode;
  record.outlineCollector = &out;
  record.outlineMode = mode;
  textengine::CTextLayout* layout = block.Layout();
  void* layoutCollector = layout ? layout->m_outlineCollector : nullptr;
  const int16_t layoutMode = layout ? layout->m_collectorOption : int16_t{1};
  if (layout) {
    layout->m_outlineCollector = &out;
    layout->m_collectorOption = mode;
  }
  const size_t before = out.pieces.size();
  int16_t drawn = DrawTextBlockUnclipped(&ctx, block, 0, 1);
  // A text read from a drawing builds its composed form as it is first drawn: drawn again
  // through the new layout, its lines reach the collector too.
  textengine::CTextLayout* built = block.Layout();
  if (built && built != layout) {
    built->m_outlineCollector = &out;
    built->m_collectorOption = mode;
    out.pieces.resize(before);
    drawn = DrawTextBlockUnclipped(&ctx, block, 0, 1);
    built->m_outlineCollector = nullptr;
    built->m_collectorOption = 1;
  } else if (layout) {
    layout->m_outlineCollector = layoutCollector;
    layout->m_collectorOption = layoutMode;
  }
  record.outlineCollector = recordCollector;
  record.outlineMode = recordMode;
  return drawn != 0;
}

}  // namespace text
