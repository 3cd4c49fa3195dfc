// Text on the clipboard while a text is edited: Cut and Copy offer the selected text as the
// program's own text ("ONX_TXT", pasted only in this process while the edit that copied it
// runs), as Rich Text, as plain text and as OEM text; Paste takes the best of them that the
// clipboard holds and inserts it at the caret.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/windows.h"

namespace textengine {
struct ContentNode;
}
namespace text {
class CTextEditor;
}

namespace tools {

class CTextTool;

// One format text pastes from, with the name Paste Special shows.
struct ClipboardTextFormat {
  UINT format = 0;
  std::string name;
};

// The text paste list, best first ("ONX_TXT", Rich Text, text, OEM text), built anew.
const std::vector<ClipboardTextFormat>& BuildTextPasteFormats();
// The list as last built.
const std::vector<ClipboardTextFormat>& TextPasteFormats();
// Whether the clipboard holds a format of the list.
int16_t CanPasteText();

// The text a copy offers: its Rich Text and its plain characters (paragraph ends as CR LF).
struct CopiedText {
  std::string rtf;
  std::string plain;
};
// The text of a fragment of the editor's text.
CopiedText CopiedTextOfFragment(text::CTextEditor& editor, const textengine::ContentNode* fragment);

// Puts the text on the clipboard: with a fragment (which the tool then holds, until the next
// copy or the end of its edit) "ONX_TXT" first, the clipboard emptied before; then Rich Text
// (when there is any), plain text and OEM text. 1 when any format was placed.
int16_t CopyTextToClipboard(const CopiedText& text, textengine::ContentNode* fragment,
                            CTextTool& tool);
// The tool's edit ends: while the program still owns the clipboard with the tool's fragment
// on it, the clipboard is emptied and the fragment's text offered again without "ONX_TXT".
// The fragment goes.
void ReleaseCopiedFragment(CTextTool& tool);

// Pastes the best format of the list at the caret; 1 when something was inserted.
int16_t PasteText(CTextTool& tool);
// Paste Special: whether the dialog can offer a format of the list, and the format the user
// chooses in it pasted at the caret as PasteText does; 1 when something was inserted.
int16_t CanPasteTextSpecial();
int16_t PasteTextSpecial(CTextTool& tool);
// Pastes the format at the caret (under a wait cursor); 1 when something was inserted. Plain
// text is read with ole::ReadTextFromGlobal, its control bytes made dots.
int16_t PasteTextFormat(CTextTool& tool, UINT format);

}  // namespace tools
