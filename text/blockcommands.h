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
#include "text/textrecord.h"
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
// chain and an empty staging area; null when it cannot be made. With a range the block holds
// only that range of the source chain's text (InitTextRecordCopyWithText, select as there).
foundation::SharedRef<CTextBlock> BuildTextBlockForCommand(const CTextBlock& source,
                                                           int16_t options,
                                                           const TextCodeRange* range = nullptr,
                                                           bool select = false);
// The command's text becomes the block's (the text of its whole chain); 1 on success.
int16_t ComposeForCommand(const textengine::CStyledString& text, CTextBlock& block);
// The edited copy's text goes back into the home block the copy's layout remembers, which
// becomes the editor's block again and its owner's text. 1 when committed.
int16_t CommitEditedText(CTextEditor& editor);
// The block's frame joins the target's chain behind it. 1 when linked.
int16_t JoinTextBlocks(CTextBlock& block, CTextBlock& target);
// The source's text (its chain's) goes on behind the target's, with its runs: after a
// paragraph end, or, on a path, in the same line. 1 when the target took it.
int16_t AppendTextOfBlock(CTextBlock& source, CTextBlock& target);
// One composed line of a block's frame: its characters with their runs (without the
// paragraph end) and the area it covers, in document units.
struct TextLinePiece {
  textengine::CStyledString text;
  // Where the characters stand in the chain's styled text.
  TextCodeRange range;
  geometry::BoundsL bounds = geometry::kEmptyBounds;
};
// The lines of the block's own frame, top to bottom; 0 when the text cannot be read.
int16_t GetFrameLinePieces(CTextBlock& block, std::vector<TextLinePiece>& out);
// The characters the editor's selection covers in its chain's styled text (paragraphs
// separated by one 18), start <= end; 0 when the text or the selection cannot be read.
int16_t GetSelectionTextRange(CTextEditor& editor, int32_t& start, int32_t& end);
// Text in a shape that its frame cannot hold: the block flows into a rectangle of rect under
// the identity transform whose height doubles until the text fits, until a pass that places
// text places no more codes than the one before, or until the rectangle would pass the
// tallest frame (a rectangle of no height does not grow). 1 when the block was given a taller
// rectangle.
int16_t GrowFlowRectToFitText(geometry::BoundsL rect, CTextBlock& block);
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
  // The text's colour, when the reader found one for it in the colour table: the run is
  // filled with it. Without one the characters take the fill of the text they go into.
  bool hasColour = false;
  uint8_t colour[3] = {};

  // What the Rich Text reader keeps besides, per open group (each new group starts as a copy
  // of the one around it). The reader starts a document's groups at 24 half points.
  // Where the group's text and words go (RTFDEST_...).
  int16_t destination = 0;
  int16_t defaultFont = 0;
  int16_t defaultTab = 720;
  int16_t fontEntry = 0;
  int16_t fontNumber = 0;
  // 7 unknown, 8 roman, 9 swiss, 10 modern, 11 script, 12 decorative, 13 technical.
  int16_t fontFamily = 7;
  // Whether a font of the font table was selected (faceName then holds its name).
  bool fontSelected = false;
  int16_t colourEntry = 0;
  int16_t colourCount = 0;
  int16_t red = 0, green = 0, blue = 0;
  int16_t styleEntry = 0;
  int16_t styleNumber = 0;
  // 222: based on no style.
  int16_t basedOn = 222;
  int16_t nextStyle = 0;
  // Outline, shadow, small caps, all caps, hidden (bold, italic and strike-out are above).
  int16_t outline = 0, shadow = 0, smallCaps = 0, allCaps = 0, hidden = 0;
  int16_t expansion = 0;
  // Word, dotted and double underline (single is above; only it underlines).
  int16_t underlineWord = 0, underlineDotted = 0, underlineDouble = 0;
  int16_t superscript = 6, subscript = 6;
  int16_t foreground = 0, background = 0;
  int16_t alignLeft = 0;
  int16_t firstIndent = 0, leftIndent = 0, rightIndent = 0;
  // In table, keep, keep with next, side by side, page break before, no line numbers.
  int16_t paragraphFlags[6] = {};
  // Tab stop positions in twips.
  std::vector<int16_t> tabs;
  // Right, centre, decimal, bar.
  int16_t tabKinds[4] = {};
  // The thirteen border words and the border spacing; the four leaders.
  int16_t borders[14] = {};
  int16_t leaders[4] = {};
  // Bitmap kind, width, height, bits per pixel, planes, bytes per row, binary length.
  int16_t picture[7] = {0, 0, 0, 1, 1, 0, 0};
};
// Types the characters at the block's selection (a caret in its empty frame without one) in
// the group's format: "Arial" without a face, weight 1000 bold else 400, height size * 176
// (18 for none), filled with the colour when it has one; text in a shape takes the alignment.
// Control bytes below 32 other than the tab become '.', byte 16 is left out, and the characters go
// to the engine in batches of at most a queue's length. The run the characters take, or null when
// nothing was typed.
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
