// Typed input of an edited text. Keystrokes are not applied one by one: the editor turns each
// into a typed entry and queues it; the queue goes to the engine as one batch when the typing
// timer (51, 75 ms) fires, when it holds 49 entries, when the timer cannot be started, when a
// paragraph break is typed, and before every operation that needs the text up to date. The
// engine applies the batch at the selection and returns the change list, which is repainted.
//
// One map per program leads from an edit window to the editor whose typing timer runs on it;
// the typing timer's procedure (the layout's CheckTextTimer, through the upcall table) looks
// the window up there.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/upcalls.h"
#include "geometry/bounds.h"
#include "textengine/textcode.h"
#include "win/user.h"

namespace graphics {
class CRenderContext;
struct FontRecord;
}  // namespace graphics
namespace textengine {
class CTextLayout;
class CTextRun;
struct ContentNode;
struct ParagraphRecord;
struct TextStyleRecord;
}  // namespace textengine

namespace text {

class CTextEditor;

// The timers of an edit window: the caret blink, whose messages reach the view, and the
// typing timer, which runs its procedure.
enum : UINT {
  TIMER_CARET_BLINK = 50,
  TIMER_TYPING = 51,
};
inline constexpr UINT kCaretBlinkPeriod = 175;
inline constexpr UINT kTypingPeriod = 75;
// The queue has room for 50 entries; at 49 it is applied.
inline constexpr uint16_t kQueueCapacity = 50;
inline constexpr uint16_t kQueueLimit = 49;

// The input codes the editor queues besides characters (textengine/textcode.h has them all).
enum : uint16_t {
  INPUT_CARET_BACK = 1,
  INPUT_CARET_FORWARD = 2,
  INPUT_CARET_UP = 3,
  INPUT_CARET_DOWN = 4,
  INPUT_PARAGRAPH_BREAK = 5,
  INPUT_BACKSPACE = 6,
  INPUT_TAB = 9,
  INPUT_DELETE = 12,
  INPUT_KERN = 24,
};

struct TextInputQueue {
  textengine::TextInputEntry entries[kQueueCapacity];
  // The moving end of a keyboard extension, in document units.
  geometry::PointL extensionPoint{0, 0};
  uint16_t count = 0;
  // The run at the caret, whose style new characters take, and a style chosen for the next
  // typed character (it goes into the first entry of the next batch). Both are listed in the
  // text record's runs.
  textengine::CTextRun* typingStyle = nullptr;
  textengine::CTextRun* pendingStyle = nullptr;
  int16_t mouseTracking = 0;
  int16_t batchActive = 0;
  // The saved edit range (null: none saved) and the second saved selection, each the text's
  // first paragraph and two external positions.
  textengine::ContentNode* rangeFrame = nullptr;
  uint8_t rangeStart[61] = {};
  uint8_t rangeEnd[61] = {};
  textengine::ContentNode* secondFrame = nullptr;
  uint8_t secondStart[61] = {};
  uint8_t secondEnd[61] = {};
};

// The entries' first fields and the queue's state cleared.
void InitTextInputQueue(TextInputQueue& queue);

// The editor whose typing timer runs on the window (null for none).
CTextEditor* EditorOfWindow(HWND window);
void MapWindowToEditor(HWND window, CTextEditor* editor);
void UnmapWindow(HWND window);
// The typing timer's work (installed as the checkTextTimer upcall): the window's editor
// applies its queue, the timer is stopped and the window leaves the map. 1.
int16_t CheckTextTimerOfWindow(HWND window, UINT timerId);
// Serves the upcall the layouts' timer procedure calls with CheckTextTimerOfWindow, in a
// table the program's start installs.
void AddTypingTimerCall(foundation::Upcalls& calls);

// Queues one entry; 1, or 0 when the layout has no selection (nothing queued).
int16_t QueueTextInput(uint16_t code, CTextEditor& editor);
// Applies and empties the queue.
void ApplyTextInput(CTextEditor& editor);
// Types the string at the selection (a lead byte and its trail byte are one character in a
// font of character set 128), composing once at the end.
void TypeText(std::string_view text, CTextEditor& editor, bool show);
// The run becomes the typing style at a caret; 0 when the selection is not a caret.
int16_t ApplyTypingStyle(textengine::CTextRun* run, CTextEditor& editor);
// Kerns at the caret by an amount in internal units (thousandths of the em of the run at the
// caret); nonzero when the engine accepted. A run of size 0 gives no kerning.
int16_t KernAtCaret(int32_t amount, CTextEditor& editor);

// The selection kept across a recomposition that may renumber positions.
void SaveEditRange(graphics::CRenderContext* context, int16_t flag, CTextEditor& editor);
void RestoreEditRange(graphics::CRenderContext* context, int16_t flag, CTextEditor& editor);
// Selects paragraph and code index pairs through the saved range.
void SelectRangeByIndexes(int32_t startParagraph, int32_t startIndex, int32_t endParagraph,
                          int32_t endIndex, CTextEditor& editor);

// Tells the layout's feedback callback the attributes at the caret when they changed (kind
// 0), that the caret is not inside the window (kind 1) and that a chained text overflows its
// last frame at the caret (kind 3).
void ReportCaretAttributes(CTextEditor& editor);

// The mask of the fields in which two font records or two paragraph records differ, with the
// fields mixed across the selection's runs added when it is a range; 1 when no bit is set,
// else 0.
int16_t DiffRunAttribute(const graphics::FontRecord* a, const graphics::FontRecord* b,
                         uint16_t& mask, CTextEditor& editor);
int16_t DiffRunAttribute(const textengine::ParagraphRecord* a, const textengine::ParagraphRecord* b,
                         uint16_t& mask, CTextEditor& editor);

// The run in effect at the caret (null without a caret).
textengine::CTextRun* RunAtCaret(const CTextEditor& editor);

}  // namespace text
