// The blend start point tool: a blend pairs the points of each path of its two ends from the
// paths' start points on. While the Blend dialog lets the user choose them, the points that
// can serve as start points show as marks on both ends (the current start of each path as a
// selected mark) and a click on another mark makes it its path's start point.
#pragma once

#include <cstdint>

#include "foundation/sharedobject.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "tools/shapeedit.h"
#include "tools/toolcursors.h"

namespace document {
class CSymbol;
}

namespace tools {

// The kinds of the marks of a blend end: a point that cannot be chosen, one that can, and the
// start point of its path. Each path's marks follow a group header that names the path's
// entry by its index.
enum : uint16_t {
  BLENDMARK_FIXED = 0,
  BLENDMARK_CHOICE = 1,
  BLENDMARK_START = 2,
};

// One end of a blend: the symbol, one edit entry per path with its start index (relative to
// the entry's first point mark), and the marks.
struct BlendEnd {
  uint16_t flags = 0;
  int32_t value = 0;
  foundation::SharedRef<document::CSymbol> symbol;
  ShapeEditRecord record;
  graphics::CMarkList marks;
};

// The two ends the Blend dialog keeps; null while undefined.
struct BlendEnds {
  BlendEnd* first = nullptr;
  BlendEnd* second = nullptr;
};
BlendEnds& BlendDialogEnds();

// The value 0, the symbol released and the record emptied.
void ResetBlendEnd(BlendEnd& end);
// The end takes the value and a reference on the symbol, and an edit entry for each of its
// paths (the members of a compound shape, else the shape); 0 when it has none.
int16_t LoadBlendEnd(int32_t value, document::CSymbol* symbol, BlendEnd& end);
// The marks of the end: for each entry (made a path first) its group header, then one mark
// per point of a closed path (the repeated closing point left out; control points and nodes
// of kind 32 or above cannot be chosen) or the two ends of an open one, the entry's start
// point selected. 0 when an entry could not be made a path or the marks did not fit.
int16_t FillBlendEndMarks(framework::CToolView* view, BlendEnd& end);
// Makes the mark at the index the start point of its path (its old start becomes a choice
// again); nothing for the start point itself or a mark that cannot be chosen. 1 when the start
// point changed.
int16_t SelectBlendStartPoint(framework::CToolView* view, int32_t index, BlendEnd& end);
// The start point chosen on an end of one path (its point index); 0 for an end of several.
int32_t BlendStartPoint(const BlendEnd& end);

class CBlendPointTool : public framework::CToolBase {
 public:
  ~CBlendPointTool() override;
  // Hit testing of the handles is off while the tool is active; mode text "Blend Mode".
  void Activate(HWND window) override;
  void Release() override;
  // The point-list cursor over the marks of the first end and of the second: on a mark, the
  // on-mark cursor (the mark's own while the tool has none) and its point as the tracked point.
  HCURSOR GetCursor() override;
  void OnClick() override;
  // A short drag ending on a mark chooses it as a click does.
  void OnDrag(int16_t phase) override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  // While the points are chosen no edit command is enabled.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  BlendEnd* First() const { return m_first; }
  BlendEnd* Second() const { return m_second; }
  BlendEnd* HitEnd() const { return m_hitEnd; }
  int32_t HitMark() const { return m_hitMark; }

 private:
  friend int16_t StartBlendPointTool(framework::CToolView* view, CBlendPointTool& tool);
  friend void StopBlendPointTool(CBlendPointTool& tool);

  BlendEnd* m_first = nullptr;
  BlendEnd* m_second = nullptr;
  BlendEnd* m_hitEnd = nullptr;
  int32_t m_hitMark = -1;
  PointListCursor m_cursors;
};

inline constexpr uint16_t kBlendModeText = 5679;

// With a view and both of the dialog's ends: the tool shares the view holder of the view's
// tool, becomes the view's tool and both ends get their marks (1); else 0, nothing changed.
int16_t StartBlendPointTool(framework::CToolView* view, CBlendPointTool& tool);
// The ends' marks hidden and the ends forgotten; an active tool hands the view back to its
// default tool.
void StopBlendPointTool(CBlendPointTool& tool);

}  // namespace tools
