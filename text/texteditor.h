// The text editor: the object through which one text block is typed into and selected with
// keys and the mouse. Making one puts the block into the editable, composed form, starts the
// caret blink timer (50, 175 ms, whose messages reach the view: ToggleCaret) and places the
// caret; destroying it applies what is still queued, stops both timers of the edit window,
// redraws the text and lets a simple text fall back into the plain form.
//
// The editor works on the block's layout (its engine context, selection and window) and
// leaves composition and caret arithmetic to the engine. Keys queue typed entries
// (text/typingqueue.h); Shift with a navigation key extends the selection from a fixed anchor.
// Mouse selection runs from BeginMouseSelect (the window captures the mouse) through
// TrackMouseSelect to EndMouseSelect.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "text/typingqueue.h"
#include "textengine/textrun.h"
#include "win/user.h"

namespace graphics {
class CRenderContext;
struct FontRecord;
}  // namespace graphics
namespace textengine {
class CTextLayout;
struct ParagraphRecord;
struct TextFrame;
struct TextStyleRecord;
}  // namespace textengine

namespace text {

class CTextBlock;
struct FrameDescriptor;

// What BeginTextEditing writes to the error out when a text with runs offers no position for
// the caret.
inline constexpr int16_t kEditNoCaret = -9;

// The key messages the key operations take.
enum : UINT {
  EDIT_KEYDOWN = 256,
  EDIT_CHAR = 258,
};

class CTextEditor {
 public:
  // Edits the block in the window, measuring and drawing through the context; the caret goes
  // to the point (document units) or, without one, to the start of the text. error receives
  // 0 or kEditNoCaret. The two 16-bit arguments are not used.
  CTextEditor(HWND window, graphics::CRenderContext* context, CTextBlock* block, int16_t unused1,
              int16_t unused2, int16_t* error, const geometry::PointL* point);
  // The same, keeping a copy of the transform in the layout; frame text stores the bounds of
  // its lines in the frame link at the end.
  CTextEditor(HWND window, graphics::CRenderContext* context, CTextBlock* block,
              const geometry::TransformRecord* transform, int16_t unused1, int16_t unused2,
              int16_t* error, const geometry::PointL* point);
  virtual ~CTextEditor();
  CTextEditor(const CTextEditor&) = delete;
  CTextEditor& operator=(const CTextEditor&) = delete;

  // message EDIT_KEYDOWN or EDIT_CHAR, the key or character, the repeat count, the flags
  // word (not used) and the shift state (1: Shift held). The result of the last queued entry
  // (1 queued, 0 not).
  virtual int16_t HandleKey(UINT message, uint16_t key, uint16_t repeat, uint16_t flags,
                            int16_t shift);
  // The same with the repeat count and the flags word exchanged.
  virtual int16_t HandleKeyFlagsFirst(UINT message, uint16_t key, uint16_t flags, uint16_t repeat,
                                      int16_t shift);
  // Points in document units. Nonzero when the engine accepted the selection change.
  virtual int16_t BeginMouseSelect(geometry::PointL point);
  virtual int16_t EndMouseSelect(geometry::PointL point);
  virtual int16_t TrackMouseSelect(geometry::PointL point);

  CTextBlock* Block() const { return m_block; }
  graphics::CRenderContext* RenderContext() const { return m_context; }
  // The layout of the block (its chain's head's for linked text); null when none could be
  // made.
  textengine::CTextLayout* Layout() const;
  // Null when it could not be made.
  TextInputQueue* Queue() const { return m_queue.get(); }
  HWND Window() const;
  // The engine frame of the edited block (null for none).
  textengine::TextFrame* Frame() const;
  // Stores the editor's render context into the layout.
  void LendContext() const;

  // Handed to DrawTextBlockUnclipped when the block is redrawn; 0 from construction.
  uint32_t m_updateRegion = 0;
  // The frame under the pointer of the last mouse or keyboard selection step.
  const FrameDescriptor* m_pointerFrame = nullptr;
  // What ReportCaretAttributes told last (empty: nothing yet).
  std::unique_ptr<graphics::FontRecord> m_reportedFont;
  std::unique_ptr<textengine::ParagraphRecord> m_reportedParagraph;
  const textengine::TextStyleRecord* m_reportedStyle = nullptr;

 private:
  friend int16_t BeginTextEditing(HWND window, CTextBlock* block, int16_t* error,
                                  const geometry::PointL* point, int16_t show, CTextEditor& editor);
  friend void RetargetEditor(CTextBlock* block, CTextEditor& editor);
  void Construct(HWND window, CTextBlock* block, int16_t* error, const geometry::PointL* point,
                 const geometry::TransformRecord* transform);
  void BeginEditHandle(CTextBlock* block);
  void EndEditHandle();

  CTextBlock* m_block = nullptr;
  graphics::CRenderContext* m_context = nullptr;
  std::unique_ptr<TextInputQueue> m_queue;
};

// The part both constructors share: the layout reset for editing, the blink timer started and
// the caret placed; nonzero on success, error 0 or kEditNoCaret.
int16_t BeginTextEditing(HWND window, CTextBlock* block, int16_t* error,
                         const geometry::PointL* point, int16_t show, CTextEditor& editor);
// Moves the editor to another block of the same window.
void RetargetEditor(CTextBlock* block, CTextEditor& editor);

// Selection extension with Shift held.
void BeginKeyboardExtend(CTextEditor& editor);
void EndKeyboardExtend(CTextEditor& editor);
// Move kind 10 (line start) or 11 (line end).
void ExtendByMove(int16_t kind, CTextEditor& editor);
// Input code 1 to 4.
void ExtendByQueuedMove(uint16_t code, CTextEditor& editor);

// The attributes of the chain head's record as a run description.
textengine::TextRunDescription ChainRunDescription(const CTextBlock& block);
// A run made from the description, listed in the chain head's record (null when it cannot be
// made).
textengine::CTextRun* NewListedRun(const textengine::TextRunDescription& description,
                                   CTextBlock& block);

// The box of the caret at the selection's moving end, one unit wide and as high as its line,
// in document units; false when the end is not shown.
bool CaretBoxOf(const CTextEditor& editor, geometry::BoundsL& box);

// For chained blocks: the chain block whose frame contains the point, else the edited block.
CTextBlock* FindBlockAtPoint(geometry::PointL point, CTextEditor& editor);

}  // namespace text
