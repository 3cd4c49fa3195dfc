// The Transform dialog's preview mode ("Transform Preview Mode"): while the dialog is in use
// the active drawing view runs this tool, which picks, moves and resizes as the select tool
// does and draws the dialog's preview frames over every paint of the view.
#pragma once

#include <cstdint>

#include "tools/selecttool.h"

namespace tools {

inline constexpr uint16_t MODE_TRANSFORM_PREVIEW = 5678;

class CTransformPreviewTool : public CSelectTool {
 public:
  // The select tool's activation, then its state word cleared, the handles taken off (the
  // frames stand for them) and the mode text 5678. Only the Transform dialog makes it a
  // view's tool, and takes it away again when it closes.
  void Activate(HWND window) override;
  // The dialog's frames go with the mode, and the view keeps the default tool it had.
  void Release() override;
  // The select tool's feedback, then the dialog's frames when they are shown in this view.
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  // The select tool's commands, but Delete is refused: the dialog previews the selection.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t StateWord() const { return m_state; }

 private:
  int16_t m_state = 0;
};

}  // namespace tools
