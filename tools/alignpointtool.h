// The alignment point tool: while text is aligned to a path, the alignment dialog's Choose
// Point button makes it current. It shows the path, the place where the text starts (a
// marker) and the boxes of the text's pieces along the path, and lets the user drag the point
// along the path; each position goes back into the dialog's alignment data. Everything is
// drawn in XOR: each erase draws the same again.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "graphics/marklist.h"
#include "tools/feedback.h"
#include "tools/tool.h"

namespace document {
class CSymbol;
}

namespace tools {

inline constexpr uint16_t kAlignOriginMode = 5676;
inline constexpr uint16_t kAlignPointCursor = 1066;
// The dialog's two Choose Point buttons, each inside its item.
inline constexpr uint16_t kChoosePointItems[2][2] = {{151, 161}, {150, 160}};

// One piece of the aligned text: its rectangle, placed by its own rotation about its anchor.
struct AlignmentPiece {
  geometry::AffineMatrix matrix = geometry::kIdentityMatrix;
  geometry::BoundsL rect = {0, 0, 0, 0};
};

// What the alignment dialog shares with the tool.
struct AlignmentDialogData {
  HWND window = 0;
  bool open = false;
  bool choosePointActive = false;
  // Where the text starts on the path.
  geometry::PointL point = {0, 0};
  const document::CSymbol* path = nullptr;
  std::vector<AlignmentPiece> pieces;
  // Takes the point to the position on the path nearest to it and lays the pieces out
  // there; null: the nearest point of the path, the pieces as they are.
  void (*placePoint)(AlignmentDialogData& data, geometry::PointL point) = nullptr;
};
AlignmentDialogData& AlignmentDialog();

// The marker's feedback kind: the mark of alignment points.
inline constexpr int16_t kAlignMarkerKind = 17;
// The pieces' boxes in XOR on the view's context (drawing them again erases them).
void DrawAlignmentBoxes(framework::CToolView* view, const std::vector<AlignmentPiece>& pieces);

class CAlignPointTool : public CTool {
 public:
  ~CAlignPointTool() override;

  // With the dialog open: the path, the boxes and the marker, and the tool's cursor; with it
  // closed the view's default tool comes back at once.
  void Activate(HWND window) override;
  // The cursor goes, the feedback is erased and the dialog's Choose Point buttons pop up.
  void Release() override;
  void OnClick() override;
  void OnDrag(int16_t phase) override;
  HCURSOR GetCursor() override;
  // The edit commands; Select All also ends the choice (the view's default tool returns).
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;

  // The marker erased, the point taken by the dialog's data, the marker drawn again.
  void MoveAlignmentPoint(geometry::PointL point);

  const graphics::CursorHolder& Cursor() const { return m_cursor; }
  bool BoxesShown() const { return m_boxes; }

 private:
  void DrawBoxes();
  void DrawMarker();
  void DrawPath();

  graphics::CursorHolder m_cursor;
  CFeedback m_marker;
  bool m_path = false;
  bool m_boxes = false;
  bool m_shown = false;
};

}  // namespace tools
