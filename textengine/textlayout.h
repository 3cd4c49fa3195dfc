// The text layout object: how the text layer reaches the engine for one text. It owns the
// text's engine context when the text is editable (a layout made for an owner block), and
// carries the render context a measuring scope or the editor lends it, the direction mode
// (modes 3 and 4 set text vertically), the hyphenation session it took from the engine when it
// was made, the selection the engine handed out and whether it is shown, the caret the last
// feedback drew, the typing timer's procedure, and the callbacks through which the engine
// reports to the editing code.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "textengine/hyphenation.h"
#include "win/user.h"

namespace document {
class CTextBlock;
}
namespace graphics {
class CRenderContext;
struct FontRecord;
}  // namespace graphics

namespace textengine {

enum : int16_t {
  DIRECTION_VERTICAL_A = 3,
  DIRECTION_VERTICAL_B = 4,
};

inline bool IsVerticalMode(int16_t mode) {
  return mode == DIRECTION_VERTICAL_A || mode == DIRECTION_VERTICAL_B;
}

class CTextLayout;
class CTextRun;
class CTextRunList;
struct EngineContext;
struct ParagraphRecord;
struct TextFrame;
struct TextSelection;
struct TextStyleRecord;

// The kinds of report the feedback callback receives.
enum : int16_t {
  FEEDBACK_CARET_ATTRIBUTES = 0,
  FEEDBACK_CARET_OUTSIDE = 1,
  FEEDBACK_PARAGRAPH_FREED = 2,
  FEEDBACK_OVERFLOW = 3,
  FEEDBACK_RANGE_RUNS = 4,
  FEEDBACK_RANGE_RUNS_END = 5,
  FEEDBACK_NEW_FRAME_ATTRIBUTES = 6,
  FEEDBACK_CHANGED_ATTRIBUTES = 7,
};

// The attributes a report carries (those of the run concerned).
struct LayoutFeedback {
  const graphics::FontRecord* font = nullptr;
  const ParagraphRecord* paragraph = nullptr;
  const TextStyleRecord* style = nullptr;
  const CTextRun* run = nullptr;
};
using LayoutFeedbackFn = void (*)(CTextLayout* layout, int16_t kind, const LayoutFeedback& what);
// Called when an attached symbol placed against a line goes with its paragraph: the edit
// window, the symbol's bounds, 1 and the hook value.
using ObjectAreaHookFn = void (*)(HWND editWindow, const geometry::BoundsL& bounds, int16_t flag,
                                  uint32_t hookValue);
// The view's (or dialog's) repaint of an edited area: the edit window, the rectangle in
// document units, 1, the transform of the text's owner and the text block.
using LayoutRedrawFn = void (*)(HWND editWindow, const geometry::BoundsL& rect, int16_t flag,
                                const geometry::TransformRecord& transform,
                                document::CTextBlock* block);

// The highlight of a selection of text that does not stand in lines (text set along a path):
// inverts the selection in the render context; false leaves it to the lines' highlight.
using PathSelectionFn = bool (*)(CTextLayout* layout, graphics::CRenderContext* context,
                                 const TextSelection* selection);

// The typing timer's procedure: applies the typed input queued for the window's editor. The
// editor's side is reached through the upcall table.
void CALLBACK CheckTextTimer(HWND window, UINT message, UINT id, DWORD time);

// 1 once any layout was made.
int16_t TextLayoutsExist();

class CTextLayout {
 public:
  // A layout that only measures: no owner, no engine context.
  CTextLayout();
  // A layout for an owner block: with an owner it gets an engine context of its own (whose
  // composition switch stays 0 when a part of it could not be made).
  explicit CTextLayout(document::CTextBlock* owner);
  virtual ~CTextLayout();
  CTextLayout(const CTextLayout&) = delete;
  CTextLayout& operator=(const CTextLayout&) = delete;

  EngineContext* Context() const { return m_context.get(); }

  // Null: the layout measures with whatever a scope lends it.
  graphics::CRenderContext* RenderContext() const { return m_renderContext; }
  void SetRenderContext(graphics::CRenderContext* context) { m_renderContext = context; }
  int16_t DirectionMode() const { return m_directionMode; }
  void SetDirectionMode(int16_t mode) { m_directionMode = mode; }
  bool IsVertical() const { return IsVerticalMode(m_directionMode); }
  CHyphenationSession* HyphenationSession() const { return m_hyphenationSession; }

  // The window the text is edited in.
  HWND m_editWindow = 0;
  // The top-left corner of the last caret or code mark drawn, and the box of the last caret
  // at most 1 unit wide.
  geometry::PointL m_caretPoint{0, 0};
  geometry::BoundsL m_caretBox{0, 0, 0, 0};
  TIMERPROC m_typingTimer = nullptr;
  LayoutFeedbackFn m_feedback = nullptr;
  ObjectAreaHookFn m_objectAreaHook = nullptr;
  uint32_t m_hookValue = 0;
  // Where the runs the engine makes for the text go (the owner's list); without one the
  // engine makes none and leaves runs as they are.
  CTextRunList* m_runList = nullptr;
  geometry::BoundsL m_bounds = geometry::kEmptyBounds;
  // The point whose paragraph the text layer counts up to (CountTextParagraphs).
  geometry::PointL m_referencePoint{0, 0};
  // While set, carets and code marks are drawn in the render context.
  int16_t m_caretDrawing = 1;
  // The selection the engine handed out (null for none), and whether it is shown.
  TextSelection* m_selection = nullptr;
  int16_t m_overtype = 0;
  int16_t m_selectionShown = 1;
  // The value the document window code sets (SetLayoutWord).
  int16_t m_layoutWord = 0;
  // 1 while the text is set in a mode that only the composed form can show: such a text
  // never returns to the plain form.
  int16_t m_modeWord = 0;
  // The fixed end of a keyboard extension of the selection, as two external position
  // records.
  uint8_t m_extensionAnchor[2][61] = {};
  // The block the layout works for (the blocks of a chain share one layout and switch it),
  // the block being edited, and while an editing copy is edited the block it belongs to.
  document::CTextBlock* m_owner = nullptr;
  document::CTextBlock* m_editedBlock = nullptr;
  document::CTextBlock* m_homeBlock = nullptr;
  // Set only while a text is drawn as outlines.
  void* m_outlineCollector = nullptr;
  int16_t m_collectorOption = 1;
  int16_t m_destroyed = 0;

  // What the text editor keeps while the text is edited: a mouse or keyboard selection being
  // tracked, a keyboard extension running, the selection to be saved before the next applied
  // edit, the repaint that the editor's end leaves out, a kerning step made, bit 0 while runs
  // or the paragraph hold symbols, the path text placements computed (0: compute them again),
  // the caret's character on path text, and a copy of the transform the editor was made with.
  int16_t m_tracking = 0;
  int16_t m_keyboardExtend = 0;
  int16_t m_keepEditRange = 0;
  int16_t m_suppressRedraw = 0;
  int16_t m_kerningDone = 0;
  int16_t m_runShapeFlags = 0;
  uint32_t m_placementCache = 0;
  int32_t m_pathCaretIndex = 0;
  std::unique_ptr<geometry::TransformRecord> m_transformCopy;
  // The repaint of changed areas; without one nothing is repainted.
  LayoutRedrawFn m_redraw = nullptr;
  // Set while the text is set along a path: where its selection is highlighted instead.
  PathSelectionFn m_pathSelection = nullptr;
  // The frame of the caret whose attributes were last reported to the feedback callback.
  const TextFrame* m_reportedFrame = nullptr;

 private:
  std::unique_ptr<EngineContext> m_context;
  graphics::CRenderContext* m_renderContext = nullptr;
  int16_t m_directionMode = 1;
  CHyphenationSession* m_hyphenationSession = nullptr;
};

}  // namespace textengine
