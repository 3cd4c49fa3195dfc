/*
 * Carries text between a running text edit and the Windows clipboard. A copy hands Rich Text and
 * plain characters to clipboard renderers and keeps the engine's own content nodes under a token.
 * A paste that finds the same token and the same editor inserts those nodes directly; otherwise it
 * works from the Rich Text or the plain characters. The held nodes and the format list live in one
 * record of run state. The nodes are freed through the editor they were held with, so
 * ReleaseCopiedFragment has to run while that editor still exists.
 */
#include "tools/textclipboard.h"

#include <algorithm>
#include <memory>

#include "app/editcommands.h"
#include "app/upcalls.h"
#include "document/undohistory.h"
#include "foundation/format.h"
#include "foundation/statecontext.h"
#include "foundation/waitcursor.h"
#include "ole/clipboard.h"
#include "ole/paste.h"
#include "ole/renderers.h"
#include "ole/rtftext.h"
#include "text/editselection.h"
#include "text/frametext.h"
#include "text/rtfreader.h"
#include "text/rtfwriter.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "text/textundo.h"
#include "text/typingqueue.h"
#include "textengine/entrypoints.h"
#include "textengine/regionchain.h"
#include "textengine/styledstring.h"
#include "textengine/textcode.h"
#include "textengine/textlayout.h"
#include "textengine/textrun.h"
#include "tools/runstate.h"
#include "tools/texttools.h"
#include "win/kernel.h"
#include "win/user.h"

namespace tools {

namespace {

constexpr char kParagraphEnd = 18;
constexpr char kParagraphMarker = 16;

// The fragment of the last Cut or Copy, while "ONX_TXT" names it.
struct HeldFragment {
  CTextTool* tool = nullptr;
  text::CTextEditor* editor = nullptr;
  textengine::ContentNode* content = nullptr;
  // Identifies the link renderer that was placed for this content. PasteTextFormat inserts the
  // content only when the clipboard's data resolves to the same token.
  uint32_t token = 0;
  // Kept so that ReleaseCopiedFragment can offer the text again after the content is freed.
  CopiedText text;
};
// What this file keeps for the run, in the program's state.
struct TextClipboardKept : framework::CStatePart {
  HeldFragment held;
  std::vector<ClipboardTextFormat> formats;
};

TextClipboardKept& Kept() {
  return RunState<TextClipboardKept>(RunPart::kTextClipboard);
}

// Frees the content through its editor and then resets the whole record, so a second call finds
// null pointers and frees nothing.
void FreeHeld() {
  if (Kept().held.content && Kept().held.editor)
    text::FreeEditContent(*Kept().held.editor, Kept().held.content);
  Kept().held = HeldFragment{};
}

std::vector<ClipboardTextFormat>& Formats() {
  return Kept().formats;
}

// The ids keep the order of the list, which is the order of preference for GetPriorityFormat.
// Entries with format 0, such as the first two when there is no clipboard object, are left out.
std::vector<UINT> FormatIds() {
  std::vector<UINT> ids;
  for (const ClipboardTextFormat& f : TextPasteFormats())
    if (f.format) ids.push_back(f.format);
  return ids;
}

void NotifyActiveView(const foundation::CStateListener* sender) {
  foundation::CStateContext& context = foundation::ActiveViewContext();
  const auto batch = context.BeginBatch();
  context.NotifyChange(sender);
  context.EndBatch(batch, sender);
}

// The bytes of a block up to its NUL or its end.
std::string BlockString(HGLOBAL block) {
  std::string out;
  const DWORD size = block ? GlobalSize(block) : 0;
  // Only a block with a size is locked, so a null handle gives an empty string. The search for the
  // NUL stops at the block's end: the bytes a, b, NUL, x give "ab", and a, b, c without a NUL give
  // all three.
  const char* p = size ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (!p) return out;
  const char* end = std::find(p, p + size, '\0');
  out.assign(p, end);
  GlobalUnlock(block);
  return out;
}

// Rich Text in at the caret, as one undo step; nothing (and no step) for text that is no
// Rich Text.
int16_t PasteRtf(const std::string& rtf, text::CTextEditor& editor) {
  text::CTextBlock* block = editor.Block();
  if (!block || !text::HasRtfSignature(rtf)) return 0;
  // All three ways of pasting keep this order: pending input is applied, the undo step is
  // recorded, then the new text goes in. The step therefore covers the paste and not the input
  // before it.
  text::ApplyTextInput(editor);
  text::RecordTextUndo(document::UNDO_PASTE, 1, true);
  editor.LendContext();
  if (!ole::PasteRtfIntoTextBlock(rtf, *block)) return 0;
  text::GrowFrameToFitText(editor.Layout(), block->Record());
  return 1;
}

}  // namespace

const std::vector<ClipboardTextFormat>& BuildTextPasteFormats() {
  // The kept vector is refilled in place, so a reference returned by an earlier call shows the new
  // list.
  std::vector<ClipboardTextFormat>& formats = Formats();
  formats.clear();
  const ole::CClipboard* clipboard = ole::GetClipboard();
  const struct {
    UINT format;
    uint16_t name;
  } list[] = {
      {clipboard ? clipboard->textFormat : UINT(0), ole::STR_TEXT_LINK_FORMAT_NAME},
      {clipboard ? clipboard->rtfFormat : UINT(0), ole::STR_RTF_FORMAT_NAME},
      {CF_TEXT, ole::STR_TEXT_FORMAT_NAME},
      {CF_OEMTEXT, ole::STR_OEM_TEXT_FORMAT_NAME},
  };
  for (const auto& f : list) formats.push_back({f.format, ole::LoadProgramString(f.name)});
  return formats;
}

const std::vector<ClipboardTextFormat>& TextPasteFormats() {
  if (Formats().empty()) BuildTextPasteFormats();
  return Formats();
}

int16_t CanPasteText() {
  const ole::CClipboard* clipboard = ole::GetClipboard();
  const std::vector<UINT> ids = FormatIds();
  UINT format = 0;
  return clipboard && clipboard->GetPriorityFormat(ids.data(), int(ids.size()), format) && format
             ? 1
             : 0;
}

CopiedText CopiedTextOfFragment(text::CTextEditor& editor,
                                const textengine::ContentNode* fragment) {
  CopiedText out;
  textengine::CTextLayout* layout = editor.Layout();
  if (!fragment || !layout || !layout->Context()) return out;
  textengine::DescriptionBuilder builder;
  textengine::ContentDescription* description = nullptr;
  if (textengine::BeginContentDescription(builder, &description) != 0) return out;
  textengine::ContentDescription d;
  if (textengine::DescribeParagraphChain(layout->Context(), builder, &d, fragment) != 0) {
    textengine::FreeContentDescription(builder);
    return out;
  }
  // The characters without the engine's paragraph markers, the run starts moved with them.
  std::string chars;
  std::vector<textengine::StyledRun> runs;
  textengine::CTextRunList list;
  int32_t run = 0;
  // The bound is inclusive so that runs starting at the very end are read too; that last round
  // adds no character. Example: marker, A, B, paragraph end with runs at 0 and 2. The marker is
  // dropped, so the second run is entered at 1, and after the closing paragraph end is removed the
  // result is "AB" with runs at 0 and 1.
  for (int32_t i = 0; i <= d.characterCount; ++i) {
    while (run < d.runCount && d.runs[run].start != textengine::kRunEndStart &&
           d.runs[run].start <= i) {
      textengine::CTextRun* style = d.runs[run].style;
      const graphics::FontRecord* font = style ? style->m_font.get() : nullptr;
      if (font) {
        // When no character was kept since the last run began, the later font takes its place. A
        // run with the same font as the one before it adds nothing.
        if (!runs.empty() && runs.back().start == int32_t(chars.size()))
          runs.back().font = font;
        else if (runs.empty() || runs.back().font != font)
          runs.push_back({int32_t(chars.size()), font});
        if (!list.Contains(style)) list.AddShared(style);
      }
      ++run;
    }
    if (i < d.characterCount && d.characters[i] != kParagraphMarker) chars += d.characters[i];
  }
  textengine::FreeContentDescription(builder);
  // The fragment's last paragraph end closes the description, not the selection.
  if (!chars.empty() && chars.back() == kParagraphEnd) chars.pop_back();
  // Runs that start at or beyond the shortened end cover no characters and go. One run is kept in
  // any case, and the next statement moves the first run to 0 so that the text has a font from its
  // first character.
  while (!runs.empty() && runs.back().start >= int32_t(chars.size()) && runs.size() > 1)
    runs.pop_back();
  if (!runs.empty()) runs.front().start = 0;
  textengine::CStyledString styled;
  if (textengine::InitStyledString(styled, chars.data(), int32_t(chars.size())) != 0) return out;
  if (!chars.empty() && !runs.empty())
    (void)textengine::SetStyledRuns(styled, runs.data(), int32_t(runs.size()));
  text::WriteRtf(out.rtf, styled, &list);
  for (char c : chars) {
    if (c == kParagraphEnd)
      out.plain += "\r\n";
    else
      out.plain += c;
  }
  return out;
}

int16_t CopyTextToClipboard(const CopiedText& text, textengine::ContentNode* fragment,
                            CTextTool& tool) {
  ole::CClipboard* clipboard = ole::GetClipboard();
  // A copy replaces the fragment held before.
  const CopiedText copied = text;
  // The text was copied to a local before this call, because a reference into the held record
  // would be emptied by it.
  FreeHeld();
  if (!clipboard) {
    if (fragment && tool.Editor()) text::FreeEditContent(*tool.Editor(), fragment);
    return 0;
  }
  // Stays true until one renderer has been placed. That one empties the clipboard first, and the
  // later formats are added beside it.
  bool emptyFirst = true;
  int16_t any = 0;
  const auto put = [&](std::unique_ptr<ole::CClipboardRenderer> renderer, bool delay) {
    if (!renderer) return int16_t(0);
    const int16_t placed = clipboard->PutRenderer(std::move(renderer), delay, emptyFirst);
    if (placed) {
      emptyFirst = false;
      any = 1;
    }
    return placed;
  };
  if (fragment) {
    auto link = std::make_unique<ole::CTextLinkRenderer>(clipboard->textFormat, copied.rtf);
    // The token is read before the renderer is moved into put, since link is null afterwards.
    const uint32_t token = link->Token();
    // This settles who owns the fragment. Once the link is placed, the held record has it; if the
    // link format is 0 or placing fails, the fragment is freed at once.
    if (clipboard->textFormat && put(std::move(link), true) && tool.Editor()) {
      Kept().held = HeldFragment{&tool, tool.Editor(), fragment, token, copied};
    } else if (tool.Editor()) {
      text::FreeEditContent(*tool.Editor(), fragment);
    }
  }
  if (!copied.rtf.empty() && clipboard->rtfFormat)
    put(std::make_unique<ole::CNamedStringRenderer>(clipboard->rtfFormat, copied.rtf), true);
  put(std::make_unique<ole::CStringRenderer>(copied.plain), false);
  put(std::make_unique<ole::COemStringRenderer>(copied.plain), false);
  return any;
}

void ReleaseCopiedFragment(CTextTool& tool) {
  if (Kept().held.tool != &tool) return;
  // A copy is needed because FreeHeld resets the record that this text lies in.
  const CopiedText copied = Kept().held.text;
  FreeHeld();
  ole::CClipboard* clipboard = ole::GetClipboard();
  // If another program has taken the clipboard in the meantime, its contents are left alone. The
  // fragment is already freed by then in either case.
  if (!clipboard || !clipboard->textFormat || !clipboard->GetOwnerWindow() ||
      GetClipboardOwner() != clipboard->GetOwnerWindow() ||
      !IsClipboardFormatAvailable(clipboard->textFormat))
    return;
  // Only this edit could paste the fragment: the other three formats stay.
  clipboard->Clear(false);
  CopyTextToClipboard(copied, nullptr, tool);
}

int16_t PasteTextFormat(CTextTool& tool, UINT format) {
  text::CTextEditor* editor = tool.Editor();
  ole::CClipboard* clipboard = ole::GetClipboard();
  if (!editor || !clipboard || !format) return 0;
  foundation::CWaitCursorScope wait;
  HANDLE data = 0;
  if (!clipboard->GetData(format, data) || !data) return 0;
  if (format == clipboard->textFormat) {
    std::string rtf;
    uint32_t token = 0;
    if (!ole::ResolveTextLink(HGLOBAL(data), rtf, &token)) return 0;
    // The token alone does not suffice, because the content is tied to the editor it was held
    // with. A stale token or a different editor falls back to the Rich Text that the link carries.
    if (Kept().held.content && Kept().held.token == token && Kept().held.editor == editor) {
      text::ApplyTextInput(*editor);
      text::RecordTextUndo(document::UNDO_PASTE, 1, true);
      if (!text::InsertContent(Kept().held.content, *editor)) return 0;
      if (text::CTextBlock* block = editor->Block())
        text::GrowFrameToFitText(editor->Layout(), block->Record());
      return 1;
    }
    return PasteRtf(rtf, *editor);
  }
  if (format == clipboard->rtfFormat) return PasteRtf(BlockString(HGLOBAL(data)), *editor);
  if (format != CF_TEXT && format != CF_OEMTEXT) return 0;
  // Within the block, at most a paste's characters, OEM text as ANSI, every CR LF one CR
  // (the text engine's paragraph end); control bytes of another program are no text.
  std::string typed = ole::ReadTextFromGlobal(HGLOBAL(data), format == CF_OEMTEXT);
  // The cast matters where char is signed: byte 228 would compare as -28 and be turned into a dot.
  // A bell character (7) does become a dot, while tab, LF and CR stay.
  for (char& c : typed)
    if (uint8_t(c) < 32 && c != '\t' && c != '\n' && c != '\r') c = '.';
  if (typed.empty()) return 0;
  text::ApplyTextInput(*editor);
  text::RecordTextUndo(document::UNDO_PASTE, 1, true);
  text::TypeText(typed, *editor, true);
  NotifyActiveView(&tool);
  return 1;
}

namespace {

// After a paste the selection state and the active view hear of it, in one batch.
void FinishTextPaste(CTextTool& tool) {
  foundation::CStateContext& context = foundation::ActiveViewContext();
  const auto batch = context.BeginBatch();
  tool.RefreshTextSelectionState();
  context.NotifyChange(&tool);
  context.EndBatch(batch, &tool);
}

}  // namespace

int16_t PasteText(CTextTool& tool) {
  ole::CClipboard* clipboard = ole::GetClipboard();
  if (!clipboard || !tool.Editor()) return 0;
  // The best format first; one that pastes nothing (another process's own text) hands on
  // to the next.
  std::vector<UINT> ids = FormatIds();
  int16_t pasted = 0;
  while (!ids.empty() && !pasted) {
    UINT format = 0;
    if (!clipboard->GetPriorityFormat(ids.data(), int(ids.size()), format) || !format) break;
    pasted = PasteTextFormat(tool, format);
    // Drops the tried format and all those before it, so each round shortens the list and the loop
    // ends. If the link format is absent and Rich Text is tried without result, only CF_TEXT and
    // CF_OEMTEXT remain.
    ids.erase(ids.begin(), std::find(ids.begin(), ids.end(), format) + 1);
  }
  if (!pasted) return 0;
  FinishTextPaste(tool);
  return 1;
}

int16_t CanPasteTextSpecial() {
  return app::HasPasteFormatChooser() ? CanPasteText() : 0;
}

// Tries only the format the user chose. Where PasteText would go on to the next format, this
// returns 0.
int16_t PasteTextSpecial(CTextTool& tool) {
  if (!tool.Editor() || !CanPasteTextSpecial()) return 0;
  std::vector<ole::PasteFormat> formats;
  for (const ClipboardTextFormat& f : TextPasteFormats()) formats.push_back({f.format, f.name});
  const UINT chosen = app::ChoosePasteFormat(formats);
  // The edit may have ended while the dialog ran.
  if (!chosen || !tool.Editor() || !PasteTextFormat(tool, chosen)) return 0;
  FinishTextPaste(tool);
  return 1;
}

}  // namespace tools
