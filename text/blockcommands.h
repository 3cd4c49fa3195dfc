// The text block operations behind text commands: a block made for a command from another,
// the text of a command composed into a block, an edited copy committed back to its home
// block, blocks joined into one chain, the selection's font sizes scaled, empty lines
// removed, text that a translator imports typed in with its format, the words of texts
// walked for spelling (each chain once), and the preview of a symbol in a list cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/sharedlist.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "textengine/styledstring.h"
#include "textengine/upcalls.h"

namespace document {
class CSymbol;
}
namespace textengine {
class CTextLayout;
class CTextRun;
}  // namespace textengine

namespace text {

class CTextBlock;
class CTextEditor;

// A new block with the source's text and format (options as for the block copy), with no
// chain and an empty staging area; null when it cannot be made.
foundation::SharedRef<CTextBlock> BuildTextBlockForCommand(const CTextBlock& source,
                                                           int16_t options);
// The command's text becomes the block's (the text of its whole chain); 1 on success.
int16_t ComposeForCommand(const textengine::CStyledString& text, CTextBlock& block);
// The edited copy's text goes back into the home block the copy's layout remembers, which
// becomes the editor's block again and its owner's text. 1 when committed.
int16_t CommitEditedText(CTextEditor& editor);
// The block's frame joins the target's chain behind it. 1 when linked.
int16_t JoinTextBlocks(CTextBlock& block, CTextBlock& target);
// Every selected run's font height becomes multiplier * height / divisor (nothing for a
// divisor of 0); the selection stays. 1 when the runs changed.
int16_t ScaleSelectedFonts(textengine::CTextLayout* layout, int32_t divisor, int32_t multiplier,
                           CTextBlock& block);
// Removes the lines of the block's frame that hold no code, or only a paragraph's marker.
void RemoveEmptyLines(CTextBlock& block);

// The character and paragraph format of imported text, as the translator's reader keeps it
// for a group: sizes in half-points, spacings in twips.
struct RtfGroupState {
  std::string faceName;
  bool bold = false;
  bool italic = false;
  bool strikeOut = false;
  int16_t underline = 0;
  bool alignRight = false;
  bool justify = false;
  bool centre = false;
  // 0 and 1000: automatic.
  int32_t lineSpacing = 0;
  int32_t size = 0;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
};
// Types the characters at the block's selection (a caret in its empty frame without one) in
// the group's format: "Arial" without a face, weight 1000 bold else 400, height size * 176
// (18 for none); text in a shape takes the alignment. Control bytes below 32 other than the
// tab become '.', byte 16 is left out, and the characters go to the engine in batches of at
// most a queue's length. The run the characters take, or null when nothing was typed.
textengine::CTextRun* InsertImportedText(const RtfGroupState& group, const char* characters,
                                         int32_t length, CTextBlock& block);

// A word walk over the texts of a drawing: the handler of unknown words, the blocks (chain
// heads) whose words were walked, the text being walked, and what the walk found.
enum : uint16_t {
  WORDWALK_CHANGED = 0x04,
  WORDWALK_STOP = 0x10,
};
struct WordWalkState {
  textengine::WordHandlerFn handler = nullptr;
  void* owner = nullptr;
  uint16_t flags = 0;
  std::vector<const CTextBlock*> visited;
  // The text being walked (the handler corrects it in place).
  textengine::CStyledString* text = nullptr;
  // How deep replacements nest, and the deepest they went.
  int32_t nesting = 0;
  int32_t deepest = 0;
  // Told the area of a text whose words changed (in the view's document units).
  void (*invalidate)(const geometry::BoundsL& area, void* view) = nullptr;
  void* view = nullptr;
};
// Hands the words of the styled string to the linguistic engine's walk; its result.
int16_t WalkWordsOfText(textengine::CStyledString& text, textengine::WordHandlerFn handler,
                        WordWalkState& state, void* owner);
// The block's chain text walked into text, once per chain.
void CollectBlockTextForWords(WordWalkState& state, CTextBlock& block,
                              textengine::CStyledString& text);
// The per-symbol step of a word walk: a text symbol's words walked, its text replaced by the
// corrected one when the walk changed words (outFlag then 0). The state's stop flag.
int16_t CheckTextSymbolWords(document::CSymbol& symbol, WordWalkState& state, int16_t* outFlag);

// The square the preview of a cell stands in: the cell's longer side shrunk around its centre.
geometry::BoundsL SquareCell(const geometry::BoundsL& cell);
// Draws the list's symbol (the one named, else the index-th) fitted into the square of the
// cell, keeping its proportions and centred; an item that cannot be fitted shows the cell
// crossed. 1 when something was drawn. Symbols carry no names in this program: a name finds
// nothing.
int16_t DrawSymbolInCell(graphics::CRenderContext& ctx, const geometry::BoundsL& cell,
                         int32_t index, const char* name, int32_t nameLength,
                         const document::SharedList<document::CSymbol>& list);

}  // namespace text
