// The text attribute commands of the text ribbon and of the keys (face, bold, italic,
// underline, small capitals, superscript, subscript, Enlarge and Reduce, the size field, the
// horizontal and vertical alignments, the font recall entries, and the Text Attributes dialog
// opened on a page). Each changes the current text attributes; what else happens depends on
// the selection:
// - nothing selected: the change also goes into the stored records and is saved as the
//   default text style;
// - text symbols selected and no text edited: the change goes into them as one undo step
//   ("&Undo Text Style Change");
// - while a text is edited, the text tool, which listens to the attributes, takes it over.
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "textengine/paragraph.h"
#include "textengine/textstyle.h"
#include "win/windows.h"

namespace app {

enum : uint16_t {
  TEXTCMD_FACE = 2816,
  TEXTCMD_BOLD = 2818,
  TEXTCMD_ITALIC = 2819,
  TEXTCMD_UNDERLINE = 2820,
  TEXTCMD_SMALL_CAPS = 2821,
  TEXTCMD_FONTS_PAGE = 2822,  // to 2825: the dialog's Fonts, Margins, Spacing, Tab Stops
  TEXTCMD_TABS_PAGE = 2825,
  TEXTCMD_SUPERSCRIPT = 2826,
  TEXTCMD_SUBSCRIPT = 2827,
  TEXTCMD_ENLARGE = 2828,
  TEXTCMD_REDUCE = 2829,
  TEXTCMD_SIZE_GROUP = 0x20,  // the size field: edit 0x2001, spinner 0x2002
  TEXTCMD_SIZE_EDIT = 0x2001,
  TEXTCMD_SIZE_SPIN = 0x2002,
  TEXTCMD_HALIGN = 0x2100,  // + 0..4: left, centre, right, justify, force justify
  TEXTCMD_VALIGN = 0x2200,  // + 0..3: top, middle, bottom, justify
  TEXTCMD_ATTRIBUTES = 328,
  TEXTCMD_RECALL_FIRST = 3328,  // + n: recall entry n
};
// The notification of a value control whose value changed, which runs its command too.
inline constexpr uint16_t kValueChangedCode = 567;
// The step of Enlarge and Reduce, and the range of text sizes (2 to 3000 points).
inline constexpr int32_t kTextSizeStep = 705;
inline constexpr int32_t kMaxTextSize = 1058333;

class CTextAttrCommand : public framework::CEventTarget {
 public:
  // EVT_QUERY 1; EVT_QUERY_CHECKED the context's bold, italic, underline, small capitals,
  // superscript or subscript (0 for every other id); codes 0, 1 and 567 run the command.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Runs the command of the id; value is the size field's value for its group. 1 when it ran.
  int16_t Run(uint16_t id, int32_t value = 0);

  // The font list whose selection the face command takes (0: none), and the size field's
  // value (null: none), which the text ribbon gives while it lives.
  void SetFontList(HWND combo) { m_fontList = combo; }
  void SetSizeSource(int32_t (*source)()) { m_sizeSource = source; }

 private:
  HWND m_fontList = 0;
  int32_t (*m_sizeSource)() = nullptr;
};

// The program's command object (bound to the text attribute groups of the main window).
CTextAttrCommand& TextAttrCommand();

// The page the Text Attributes dialog shows: 0 Fonts, 1 Margins, 2 Spacing, 3 Tab Stops.
int16_t& TextAttrDialogPage();

// Whether the commands apply to selected text: a document is active, text symbols are among
// the selected symbols, and no text is being edited.
bool TextSelectionCase();
// Whether nothing is selected (or no document is active): changes are the default style's.
bool TextDefaultCase();

// What a change gives the selected text symbols: each record with the mask of its fields, the
// vertical alignment mode and the hyphenation flag (-1: unchanged).
struct SelectedTextChange {
  uint16_t fontMask = 0;
  graphics::FontRecord font{};
  uint16_t styleMask = 0;
  textengine::TextStyleRecord style;
  uint16_t paragraphMask = 0;
  textengine::ParagraphRecord paragraph;
  int16_t verticalMode = -1;
  int16_t hyphenation = -1;
  // The background fill (null: none) when applyBackground.
  bool applyBackground = false;
  const graphics::CInteriorFill* background = nullptr;
};
// Every selected text symbol of the active view takes the change, as one undo step "&Undo
// Text Style Change", repainted where it stood and where it stands.
void ApplyToSelectedText(const SelectedTextChange& change);

// Builds the default text style from the contexts and stores it in the profile.
void SaveContextsAsDefaultTextStyle();

}  // namespace app
