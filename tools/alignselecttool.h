// The alignment select tool: while the Align Symbols dialog aligns along a path and is the
// active window, the view's tool is this select tool, which besides the handles shows what
// the alignment will do: the path, the boxes the symbols will take along it and the marker of
// the alignment point, all in XOR. What it drew is kept, so that it is erased exactly even
// when the dialog's path or point changed in between.
#pragma once

#include <vector>

#include "foundation/sharedobject.h"
#include "tools/alignpointtool.h"
#include "tools/feedback.h"
#include "tools/selecttool.h"

namespace tools {

class CAlignSelectTool : public CSelectTool {
 public:
  // The select tool's activation, then the alignment feedback of the dialog's data.
  void Activate(HWND window) override;
  // The feedback goes; the view's default tool stays the one it had.
  void Release() override;
  // The handles, then (in the tool's view) the alignment feedback drawn afresh.
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;

  // While the tool is current: what was drawn is erased, the dialog's data is taken again
  // and drawn. Nothing otherwise.
  void RedrawAlignmentFeedback();
  // While the tool is current: what shows is erased.
  void HideAlignmentFeedback();
  bool FeedbackShown() const { return m_shown; }
  // What shows now (empty while nothing does).
  const std::vector<AlignmentPiece>& ShownPieces() const { return m_drawn.pieces; }

 private:
  struct Drawn {
    foundation::SharedRef<document::CSymbol> path;
    std::vector<AlignmentPiece> pieces;
    CFeedback marker;
  };
  // The dialog's data into the record (false: no path to show).
  bool TakeDialogData();
  // The record's feedback once in XOR.
  void DrawAlignmentFeedback(framework::CToolView* view);
  void Erase();

  Drawn m_drawn;
  bool m_shown = false;
};

}  // namespace tools
