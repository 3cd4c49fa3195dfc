// Paste Inside (308): the drawing on the clipboard becomes the fill of the one selected closed
// shape, text or picture. The Paste Inside tool shows the pasted drawing centred on that
// container; the user drags it into place (its centre stays within the container grown by
// half the drawing's size), sees a box and, once the pointer rests, the drawing itself in
// outline, and on release the container's fill becomes a symbol fill holding the drawing at
// that place, as one step "&Undo Style Change". A click without a drag keeps it centred.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "foundation/sharedobject.h"
#include "framework/eventtarget.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "tools/tool.h"

namespace document {
class CMetafileSymbol;
class CSymbol;
}  // namespace document

namespace tools {

enum : uint16_t { CMD_PASTE_INSIDE = 308 };
inline constexpr uint16_t kPasteInsideTimer = 2;
inline constexpr uint16_t kPasteInsideHelp = 17034;
// "Click inside the blue rectangle...", "Drag the mouse to reposition...", "Release the
// mouse when..."
inline constexpr uint16_t kPasteInsideHints[3] = {32023, 32024, 32025};

// Whether the selection is one symbol that can take a pasted drawing (a picture, a text or a
// shape whose outline is closed) while the clipboard holds the program's drawing data.
bool CanPasteInside(const document::CSelection* selection);

class CPasteInsideTool : public CTool {
 public:
  CPasteInsideTool();
  ~CPasteInsideTool() override;

  // The pasted drawing taken from the clipboard and the container from the selection; false
  // (nothing kept) when either is missing or the clipboard's data does not read.
  bool Prepare(document::CSelection& selection);
  bool Pending() const { return m_picture.Get() != nullptr; }

  void Attach() override;
  void Detach() override;
  void Activate(HWND window) override;
  void OnDrag(int16_t phase) override;
  void OnClick() override;
  void OnDoubleClick() override;
  void OnCancel() override;
  int16_t OnTimer(HWND window, uint16_t timerId) override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  void SuspendFeedback(int16_t erase) override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  const geometry::BoundsL& ContainerBounds() const { return m_containerBounds; }
  const geometry::BoundsL& DragLimits() const { return m_dragLimits; }
  const geometry::TransformRecord& DragOffset() const { return m_dragOffset; }
  const document::CMetafileSymbol* Picture() const;
  int32_t PreviewCount() const { return m_previewCount; }
  bool PreviewTimerSet() const { return m_timerSet; }

 private:
  // The drawing's centre on the container's; the limits of the drag.
  void Centre();
  void OffsetFromPoint(geometry::PointL point);
  void DrawBox();
  // Draws the pasted symbols in outline (XOR) until a message waits; erasing draws exactly
  // as many again.
  void DrawPreview();
  void ErasePreview();
  void SetPreviewTimer();
  void KillPreviewTimer();
  void Finish();
  void ClearPending();
  geometry::BoundsL PictureBounds() const;

  foundation::SharedRef<document::CSymbol> m_picture;
  foundation::SharedRef<document::CSymbol> m_container;
  geometry::BoundsL m_containerBounds = geometry::kEmptyBounds;
  geometry::BoundsL m_dragLimits = geometry::kEmptyBounds;
  geometry::TransformRecord m_dragOffset;
  geometry::PointL m_last{0, 0};
  int32_t m_previewCount = 0;
  bool m_previewRunning = false;
  bool m_timerSet = false;
  bool m_dragging = false;
  bool m_boxShown = false;
};

// The global object of 308: enabled as CanPasteInside says, checked while the tool is
// current; the tool becomes the view's tool, or the view goes back to its default tool when
// it is current already.
class CPasteInsideCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

void InstallPasteInside();
void RemovePasteInside();
CPasteInsideTool* ProgramPasteInsideTool();

}  // namespace tools
