// The XOR feedback of a path that text follows: the path symbol's shape drawn through its
// matrix in the feedback pen (invisible interior, the feedback line), the context's raster
// operation put back afterwards. The text-along-a-curve and alignment point tools share it;
// drawing it twice erases it.
#pragma once

namespace document {
class CSymbol;
}
namespace framework {
class CToolView;
}

namespace tools {

// Nothing without a symbol, a shape or the view's context.
void DrawPathFeedback(framework::CToolView* view, const document::CSymbol* path);

}  // namespace tools
