// The text tools: the tools with which the user types and edits text on the drawing. The plain
// text tool edits the one selected text symbol or starts a new text at the click point or in
// the dragged frame; the path text tool starts a text along the outline of the one selected
// shape symbol, the shape text tool a text inside it. While a text tool is current and an edit
// runs, the tool owns the text editor, hands it keys and the mouse, answers the Edit commands
// for the edited text, loads accelerator table 3 and greys Hide and Lock.
//
// The entry tool for text is what the toolbox's Text button selects: a click (or a frame
// dragged) with it starts the edit through the plain text tool.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "tools/textdragfeedback.h"
#include "tools/texthandles.h"
#include "tools/tool.h"

namespace text {
class CTextEditor;
}

namespace tools {

struct TextEditSession;

// The accelerator table a text tool loads while it is selected.
inline constexpr uint16_t kTextAcceleratorTable = 3;
// The help context of typing.
inline constexpr uint16_t kTypingHelpContext = 18668;
// The commands of accelerator table 3 that the text tools answer besides the Edit ones.
enum : uint16_t {
  TEXTCMD_HOME = 570,
  TEXTCMD_END = 571,
  // The Edit Text dialog.
  TEXTCMD_EDIT_TEXT = 330,
};
// The Ctrl+Left and Ctrl+Right kerning step, in thousandths of the em.
inline constexpr int32_t kKerningStep = 80;

class CTextTool : public CTool {
 public:
  CTextTool();
  ~CTextTool() override;

  // SelectTextTool: the listener joins the text attribute contexts, the tool becomes the
  // active text tool, accelerator table 3 is loaded and the current session taken; the text
  // ribbon shows.
  void Activate(HWND window) override;
  // ReleaseTextTool: the edit's display goes, the accelerators come back and the entry tool
  // becomes the sticky tool views return to.
  void Release() override;
  // AttachTextTool: the edit starts (CreateEditSession); without an editor the view's default
  // tool comes back. Hide and Lock are greyed.
  void Attach() override;
  // DetachTextTool: the edit ends (an emptied text is removed) and Hide and Lock come back.
  void Detach() override;
  // Available when a document is open and no other text tool is active.
  int16_t IsAvailable() const override;

  // Escape, a lost capture or a tool switch: a running drag ends at the point; without one
  // the edit ends and the view's standard default tool returns.
  void OnCancel() override;
  void OnClick() override;
  // A double click selects the word under the pointer.
  void OnDoubleClick() override;
  void OnDrag(int16_t phase) override;
  // The caret blink timer toggles the caret.
  int16_t OnTimer(HWND window, uint16_t timerId) override;
  // OnTextToolKey.
  int16_t OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                uint16_t keyFlags) override;
  // After the view was painted: the edit selection over the new picture.
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  // TextToolHandleEvent.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // A change of a text attribute context (not the tool's own) applies to the edited text.
  void OnToolContextChanged(foundation::CStateContext* context) override;
  // The cursor, hint and help context of the pointer's place: a dragged marker keeps the
  // cursor of its drag; over a marker Shift (before Ctrl) or Ctrl choose a spacing; away
  // from the markers the text cursor with the typing hint (its dialog form while the text is
  // edited in the Edit Text dialog).
  HCURSOR GetCursor() override;

  // Starts the tool's edit in its view; the editor, or null.
  virtual text::CTextEditor* CreateEditSession() = 0;

  text::CTextEditor* Editor() const { return m_editor; }
  TextEditSession* Session() const { return m_session; }
  const geometry::BoundsL& ContainerRect() const { return m_rect; }
  // The editor's selection has two different ends, as last published.
  int16_t HasSelection() const { return m_hasSelection; }
  int16_t KerningKey() const { return m_kerningKey; }

  // RefreshTextSelectionState: the active view's listeners hear when the editor's selection
  // changed between a caret and a range.
  void RefreshTextSelectionState();
  // The caret moved to other text (a click, an arrow, Home or End let go): TextFlagsContext
  // takes the text style at the caret; the tool, its sender, does not apply it back.
  void ReloadFlagsAtCaret();

  // The handle drag: whether one runs, and its state.
  bool HandleDragging() const { return m_handleDrag; }
  const SpacingDrag& Drag() const { return m_drag; }
  // The handle under the pointer at the last press (-1 none, 0 right, 1 bottom, 2 link).
  int16_t HandleUnderPointer() const { return m_handle; }
  // CancelHandleDrag: the drag's feedback goes and nothing changes.
  void CancelHandleDrag();
  // The text's handles put up again (UpdateLinkMark).
  void UpdateLinkMark();

 protected:
  // The message shown when no edit could start.
  virtual uint16_t FailureMessage() const;
  text::CTextEditor* m_editor = nullptr;
  TextEditSession* m_session = nullptr;
  geometry::BoundsL m_rect = {0, 0, 0, 0};

 private:
  void EndEdit();
  // The handle under the device point, -1 for none.
  int16_t HitHandle() const;
  void DrawDragFeedback();
  void EndHandleDrag(bool apply);
  int16_t m_hasSelection = 0;
  bool m_handleDrag = false;
  bool m_overflowShown = false;
  int16_t m_handle = -1;
  SpacingDrag m_drag;
  CTextDragContext m_feedback;
  geometry::PointL m_dragOrigin = {0, 0};
  int16_t m_kerningKey = 0;
  uint16_t m_savedAccelerators = 0;
  framework::CToolBase* m_savedDefault = nullptr;
  bool m_dragging = false;
};

// Edits the one selected text symbol, or starts a new text in the session's point or frame.
class CPlainTextTool : public CTextTool {
 public:
  text::CTextEditor* CreateEditSession() override;
};

// A new text along the outline of the one selected shape symbol (Shift: the other way).
class CPathTextTool : public CTextTool {
 public:
  int16_t IsAvailable() const override;
  text::CTextEditor* CreateEditSession() override;
};

// A new text inside the one selected closed shape symbol.
class CShapeTextTool : public CTextTool {
 public:
  int16_t IsAvailable() const override;
  text::CTextEditor* CreateEditSession() override;

 protected:
  uint16_t FailureMessage() const override;
};

// The text tool's mode text, the one while a text frame is dragged, and the smallest frame that
// holds container text (document units, either side): a smaller one starts plain text.
inline constexpr uint16_t kTextMode = 5669;
inline constexpr uint16_t kContainerTextMode = 5670;
inline constexpr int32_t kMinimumTextFrame = 3175;

// The entry tool: a click starts a free text at the point, a dragged frame a text in the
// frame (StartTextAtPoint). Available when the plain text tool is.
inline constexpr uint16_t CMD_TEXT_BUTTON = 10;

class CTextEntryTool : public CTool {
 public:
  explicit CTextEntryTool(CPlainTextTool* plain) : m_plain(plain) {}
  // The text ribbon shows with the tool.
  void Activate(HWND window) override;
  int16_t IsAvailable() const override;
  // Asked for the Text button (10), whether it is available.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  void OnCancel() override;
  void OnClick() override;
  void OnDrag(int16_t phase) override;
  HCURSOR GetCursor() override;

  // StartTextAtPoint: the session's container becomes the point (mode 0) or the rectangle
  // (mode 1), then the plain text tool becomes the view's tool; with Shift held, or for a
  // selected symbol whose transform is not affine, command 330 (Edit Text) is posted to the
  // frame instead.
  void StartTextAtPoint(const geometry::BoundsL& rect, bool frame);
  // Where the last StartTextAtPoint began (the Edit Text dialog places its caret there).
  geometry::PointL LastPoint() const { return m_lastPoint; }

 private:
  void DrawFrameFeedback();
  CPlainTextTool* m_plain;
  geometry::BoundsL m_dragRect = {0, 0, 0, 0};
  bool m_feedbackShown = false;
  bool m_starting = false;
  geometry::PointL m_lastPoint = {0, 0};
};

// The hints and help contexts of the text markers.
enum : uint16_t {
  HINT_STRETCH_DOWN = 31872,
  HINT_STRETCH_ACROSS = 31873,
  HINT_LEADING = 31874,
  HINT_PARAGRAPH_SPACING = 31875,
  HINT_CHARACTER_SPACING = 31876,
  HINT_WORD_SPACING = 31877,
  HINT_FLOW = 31878,
  HINT_TYPING = 31879,
  HINT_TYPING_IN_DIALOG = 32180,
  HELP_MARKER_DOWN = 18661,
  HELP_MARKER_ACROSS = 18662,
  HELP_MARKER_FLOW = 18667,
};
// The cursors of the marker drags, by drag kind (character spacing, word spacing, leading,
// paragraph spacing, flow): each loaded when first needed.
inline constexpr uint16_t kMarkerCursorIds[5] = {1055, 1054, 1052, 1053, 1051};
graphics::CursorHolder& TextMarkerCursor(int16_t dragKind);
// The exit of the text tools' objects: the marker cursors are destroyed, flow first.
void DestroyTextMarkerCursors();

// The feedback of a handle drag chosen for the text's facts: its mode by the drag's kind,
// the start frame's origin, extent and corners, the drag's divisor and base, a blank's width
// as the reference of percentages, the drag's status text as the hint's format.
CTextDragContext DragFeedbackOf(const SpacingDrag& drag, const SpacingFacts& facts);

// The text tool that is selected (null when none is).
CTextTool* ActiveTextTool();

// A text symbol of the string in the current character, paragraph and flag attributes at the
// point on the view's current layer, added in one undo step (Add) and selected; null when
// memory runs out or there is no view.
const document::CSymbol* CreateTextSymbol(framework::CToolView* view, geometry::PointL point,
                                          const char* string);

}  // namespace tools
