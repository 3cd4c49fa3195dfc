/*
 * Turns a text attribute command into a change of the shared character, flag and paragraph
 * contexts, and from there into a change of the default style or of the selected text. Run first
 * settles which case the selection is, then calls the context setters while noting in a
 * SelectedTextChange which fields changed. After that it builds the full records from the
 * contexts, so the setters have to run before the records are read. ApplyToSelectedText is the one
 * place that touches symbols, and the Text Attributes dialog uses it too. The command object and
 * the dialog page live in the run state.
 */
#include "app/textattrcommand.h"

#include <algorithm>

#include "app/commandmaps.h"
#include "app/editcommands.h"
#include "app/runstate.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "text/applytext.h"
#include "text/fontlist.h"
#include "text/textattrs.h"
#include "text/textundo.h"

namespace app {

namespace {

void Repaint(document::CViewRecord& view, const document::CSymbol* symbol) {
  view.InvalidateChangedArea(symbol->GetBounds(document::WALK_BOUNDS), 0);
}

}  // namespace

// Without an active view nothing happens. The undo step is recorded before the walk, while the
// symbols still hold their old attributes. The marks suspended here must be given back at the end,
// so nothing between may return early.
void ApplyToSelectedText(const SelectedTextChange& change) {
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return;
  document::CSelection& selection = view->selection;
  document::CSelection* marks = view->SuspendSelectionMarks();
  RecordUndoBySymbolState(selection, document::UNDO_TEXT_STYLE_CHANGE);
  document::EnumSelection(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        // Answering 1 goes on to the next symbol, so symbols that are not text are passed over
        // without ending the walk.
        if (!symbol || symbol->Type() != document::SYMTYPE_TEXT) return 1;
        Repaint(*view, symbol);
        int16_t changed = 1;
        // The result of each part is dropped on purpose: a part that does not take still lets the
        // following parts be applied to the same symbol.
        if (change.fontMask)
          (void)text::ApplyFontToSymbol(symbol, {1, change.fontMask, &change.font});
        if (change.styleMask)
          (void)text::ApplyTextStyleToSymbol({change.styleMask, &change.style}, symbol);
        if (change.paragraphMask)
          (void)text::ApplyParagraphToSymbol(changed, symbol,
                                             {change.paragraphMask, &change.paragraph});
        // Mode 0 and hyphenation 0 are real values, so unchanged is -1 and the test is for zero or
        // more.
        if (change.verticalMode >= 0)
          (void)text::SetSelectedTextAlignment(changed, symbol, change.verticalMode);
        if (change.hyphenation >= 0)
          (void)text::SetSelectedTextHyphenation(changed, symbol, change.hyphenation);
        if (change.applyBackground) (void)text::ApplyBackgroundToSymbol(symbol, change.background);
        const_cast<document::CSymbol*>(symbol)->MarkModified();
        Repaint(*view, symbol);
        return 1;
      },
      selection);
  selection.Commit();
  view->ResumeSelectionMarks(marks);
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

namespace {

// Answering 0 ends the walk, so it stops at the first text symbol found.
bool SelectionHoldsText(document::CSelection& selection) {
  bool found = false;
  document::EnumSelection(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        if (symbol && symbol->Type() == document::SYMTYPE_TEXT) found = true;
        return found ? 0 : 1;
      },
      selection);
  return found;
}

// Starts from the stored record, so whatever the context does not override keeps its stored value.
graphics::FontRecord FontFromContext() {
  graphics::FontRecord font = text::CharAttrContext().stored;
  text::ApplyCharAttrsToFont(&font);
  return font;
}

// The argument is 64 bits wide so that a size is brought into range before it is narrowed: 2000000
// gives 1058333, and 0 gives the smallest size.
int32_t ClampedSize(int64_t size) {
  return int32_t(std::clamp<int64_t>(size, text::kMinTextSize, kMaxTextSize));
}

}  // namespace

// Whether a text is being edited is not asked here. A caller to whom that matters tests it itself,
// as the dialog's Apply does.
bool TextDefaultCase() {
  document::CViewRecord* view = document::GetActiveView();
  return !view || document::CountSelected(view->selection) == 0;
}

// This is not the opposite of TextDefaultCase: with just other symbols selected, or with a
// selection while a text is edited, both are false and Run changes the contexts alone.
bool TextSelectionCase() {
  document::CViewRecord* view = document::GetActiveView();
  return view && document::CountSelected(view->selection) > 0 && !text::CurrentTextEditor() &&
         SelectionHoldsText(view->selection);
}

void SaveContextsAsDefaultTextStyle() {
  text::DefaultTextStyle set;
  (void)text::SaveDefaultTextStyle(set);
}

namespace {

// What this file keeps for the run, in the program's state.
struct TextAttrCommandKept : framework::CStatePart {
  CTextAttrCommand textAttrCommand;
  int16_t dialogPage = 0;
};

TextAttrCommandKept& Kept() {
  return RunState<TextAttrCommandKept>(RunPart::kTextAttrCommand);
}

}  // namespace

CTextAttrCommand& TextAttrCommand() {
  return Kept().textAttrCommand;
}

// Handed out by reference because Run and the dialog both write it. It outlasts the dialog's
// window, so the dialog opens again on the page last shown.
int16_t& TextAttrDialogPage() {
  return Kept().dialogPage;
}

int16_t CTextAttrCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  using namespace text;
  switch (code) {
    case framework::EVT_QUERY:
      return 1;
    case framework::EVT_QUERY_CHECKED:
      switch (id) {
        case TEXTCMD_BOLD:
          return CharAttrContext().bold;
        case TEXTCMD_ITALIC:
          return CharAttrContext().italic;
        case TEXTCMD_UNDERLINE:
          return CharAttrContext().underline;
        case TEXTCMD_SMALL_CAPS:
          return TextFlagsContext().smallCaps;
        case TEXTCMD_SUPERSCRIPT:
          return TextFlagsContext().superscript;
        case TEXTCMD_SUBSCRIPT:
          return TextFlagsContext().subscript;
        default:
          return 0;
      }
    case framework::EVT_EXECUTE:
    case 1:
    case kValueChangedCode: {
      int32_t value = 0;
      // The high byte names the field, so the edit 0x2001 and the spinner 0x2002 both give 0x20.
      // The value has to be fetched here because Run has no access to the field.
      if (id >> 8 == TEXTCMD_SIZE_GROUP) {
        if (!m_sizeSource) return 0;
        value = m_sizeSource();
      }
      return Run(id, value);
    }
    default:
      return 0;
  }
}

// An id that is not known, or a command lacking what it needs, returns 0 before anything is saved
// or applied.
int16_t CTextAttrCommand::Run(uint16_t id, int32_t value) {
  using namespace text;
  const bool defaults = TextDefaultCase();
  const bool selected = !defaults && TextSelectionCase();
  CCharAttrContext& chars = CharAttrContext();
  CTextFlagsContext& flags = TextFlagsContext();
  CParagraphAttrContext& paragraph = ParagraphAttrContext();
  SelectedTextChange change;
  bool reapplyParagraph = false;

  // Shared by the size field, Enlarge and Reduce. It sets the context and leaves the mask from
  // which the selected text is changed later.
  auto setSize = [&](int32_t size) {
    size = ClampedSize(size);
    if (defaults) {
      chars.stored.height = size;
      chars.stored.width = 0;
    }
    SetCharSize(size);
    // The space before ends at 0 as it began, but the flag below makes the selected paragraphs
    // take that 0 explicitly together with the new size. A mixed spacing is left out, since
    // writing it would make all the selected texts alike.
    if (!defaults && paragraph.spaceBefore == 0 && !(paragraph.mixed & PARAMIXED_SPACE_BEFORE)) {
      SetSpaceBefore(size);
      SetSpaceBefore(0);
      reapplyParagraph = true;
    }
    change.fontMask = CHARCHANGE_SIZE;
  };
  // Sets or clears the bit according to the second argument rather than inverting it: style 3 with
  // bit 1 and on 0 becomes 2.
  auto flipStoredStyle = [&](uint16_t bit, int16_t on) {
    chars.stored.style = uint16_t(on ? chars.stored.style | bit : chars.stored.style & ~bit);
  };

  // Id 2824 gives page 2, Spacing. The page is stored before the dialog is called because the
  // dialog reads it while it opens.
  if (id >= TEXTCMD_FONTS_PAGE && id <= TEXTCMD_TABS_PAGE) {
    TextAttrDialogPage() = int16_t(id - TEXTCMD_FONTS_PAGE);
    framework::CEventTarget* dialog = BoundCommandTarget(CommandTarget::kTextAttributesCommand);
    return dialog
               ? dialog->HandleEvent(TEXTCMD_ATTRIBUTES, framework::EVT_EXECUTE, nullptr, nullptr)
               : 0;
  }
  if (id >= TEXTCMD_RECALL_FIRST && id < TEXTCMD_RECALL_FIRST + kFontRecallCount) {
    const size_t n = id - TEXTCMD_RECALL_FIRST;
    const auto& entries = FontRecallList().Entries();
    // The id range has room for more entries than the list may hold, so a missing entry answers 0
    // and changes nothing.
    if (n >= entries.size()) return 0;
    if (defaults) {
      chars.stored.height = ClampedSize(entries[n].size);
      chars.stored.width = 0;
      SetCharSize(chars.stored.height);
      SetStoredFace(entries[n].face);
    } else if (!RecallFont(FontRecallList(), n)) {
      return 0;
    }
    // The entry is a face and a size: both go into the selected text.
    change.fontMask = CHARCHANGE_FACE | CHARCHANGE_SIZE;
  } else if (id >= TEXTCMD_HALIGN && id <= TEXTCMD_HALIGN + int(HALIGN_FORCE_JUSTIFY)) {
    const int16_t code = int16_t(id - TEXTCMD_HALIGN);
    if (defaults)
      SetStoredHorizontalAlignment(code);
    else
      SetHorizontalAlignment(code);
    change.paragraphMask = textengine::PARAMASK_ALIGNMENT;
  } else if (id >= TEXTCMD_VALIGN && id <= TEXTCMD_VALIGN + int(VCODE_JUSTIFY)) {
    const int16_t code = int16_t(id - TEXTCMD_VALIGN);
    if (defaults) paragraph.storedVertical = code;
    SetVerticalAlignment(code);
    // The context holds the command's code, while symbols take a mode, so the code is translated
    // for the change.
    change.verticalMode = VerticalCodeToMode(code);
  } else if (id >> 8 == TEXTCMD_SIZE_GROUP) {
    setSize(value);
  } else {
    switch (id) {
      case TEXTCMD_FACE: {
        if (!m_fontList) return 0;
        // The row in the list is used directly as the face index, so the list must keep the order
        // of the font list. A list without a selection gives -1.
        const int16_t index = int16_t(SendMessage(m_fontList, CB_GETCURSEL, 0, 0));
        if (index < 0) return 0;
        if (defaults)
          SetStoredFace(index);
        else
          SetCharFace(index);
        change.fontMask = CHARCHANGE_FACE;
        break;
      }
      case TEXTCMD_BOLD: {
        const int16_t on = chars.bold ? 0 : 1;
        // The stored record has no bold flag but a weight: 700 is bold and 400 normal.
        if (defaults) chars.stored.weight = int16_t(on ? 700 : 400);
        SetCharBold(on);
        change.fontMask = CHARCHANGE_BOLD;
        break;
      }
      case TEXTCMD_ITALIC: {
        const int16_t on = chars.italic ? 0 : 1;
        if (defaults) flipStoredStyle(graphics::FONTSTYLE_ITALIC, on);
        SetCharItalic(on);
        change.fontMask = CHARCHANGE_ITALIC;
        break;
      }
      case TEXTCMD_UNDERLINE: {
        const int16_t on = chars.underline ? 0 : 1;
        if (defaults) flipStoredStyle(graphics::FONTSTYLE_UNDERLINE, on);
        SetCharUnderline(on);
        change.fontMask = CHARCHANGE_UNDERLINE;
        break;
      }
      case TEXTCMD_SMALL_CAPS:
        if (defaults)
          ToggleStoredSmallCaps();
        else
          SetSmallCaps(flags.smallCaps ? 0 : 1);
        change.styleMask = textengine::STYLEMASK_FLAGS;
        break;
      case TEXTCMD_SUPERSCRIPT:
        if (defaults)
          ToggleStoredSuperscript();
        else
          SetSuperscript(flags.superscript ? 0 : 1);
        change.styleMask = textengine::STYLEMASK_FLAGS;
        break;
      case TEXTCMD_SUBSCRIPT:
        if (defaults)
          ToggleStoredSubscript();
        else
          SetSubscript(flags.subscript ? 0 : 1);
        change.styleMask = textengine::STYLEMASK_FLAGS;
        break;
      case TEXTCMD_ENLARGE:
        // The sum is compared in 64 bits, so it cannot overflow: 1058000 + 705 passes the limit
        // and becomes 1058333. Reduce relies on setSize for its lower limit.
        setSize(int64_t{chars.size} + kTextSizeStep > kMaxTextSize ? kMaxTextSize
                                                                   : chars.size + kTextSizeStep);
        break;
      case TEXTCMD_REDUCE:
        setSize(chars.size - kTextSizeStep);
        break;
      default:
        return 0;
    }
  }

  if (defaults) {
    SaveContextsAsDefaultTextStyle();
  } else if (selected) {
    // The records are complete, and the masks decide which of their fields reach the symbols.
    // After a plain size change the paragraph mask holds just the space before, if it holds
    // anything.
    if (change.fontMask) change.font = FontFromContext();
    if (change.styleMask) GetTextStyleFromFlags(change.style);
    if (change.paragraphMask || reapplyParagraph) {
      GetCurrentTextAttributes(&change.paragraph);
      change.paragraphMask = uint16_t(change.paragraphMask |
                                      (reapplyParagraph ? textengine::PARAMASK_SPACE_BEFORE : 0));
    }
    ApplyToSelectedText(change);
  }
  return 1;
}

}  // namespace app
