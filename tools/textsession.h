// The text edit session: which text symbol and block are being typed into, how the text is
// contained (free text at a point, text in a rectangular frame, text along a path, text inside
// a shape), the container's outline and bounds, the editor, and the record that removes the
// symbol again when the user leaves it empty. One session is current at a time; the text
// tools take it when they are selected.
//
// BeginTextEdit opens two undo group levels: the outer one holds the addition of a new text,
// the inner one the text steps of the edit, each a group of its own, so that Undo takes them
// back one by one while the edit runs. The text steps exchange the text with the editor, so
// EndTextEdit drops them with the editor: what stays is the addition, and the removal of a
// text that ended empty (Delete), or nothing at all for a new text that got no character. An
// existing text that was typed into gets one Typing step holding the text as the edit found
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "graphics/colorrecord.h"

namespace document {
class CSelection;
class CShape;
class CSymbol;
class CUndoRecord;
class CViewRecord;
}  // namespace document
namespace text {
class CTextBlock;
class CTextEditor;
}  // namespace text
namespace app {
class CDrawView;
}
namespace graphics {
class CRenderContext;
}

namespace tools {

// The container modes.
enum : int16_t {
  TEXTMODE_POINT = 0,
  TEXTMODE_FRAME = 1,
  TEXTMODE_PATH = 2,
  TEXTMODE_SHAPE = 3,
};

// The session flags.
enum : uint16_t {
  // The edit runs inside the Edit Text dialog.
  SESSION_IN_DIALOG = 0x0001,
};

// The messages the text tools show when no edit could start.
inline constexpr uint16_t kNoEditSessionMessage = 28757;
inline constexpr uint16_t kNoShapeContainerMessage = 28759;

struct TextEditSession {
  TextEditSession();
  ~TextEditSession();
  TextEditSession(const TextEditSession&) = delete;
  TextEditSession& operator=(const TextEditSession&) = delete;

  // The editor of the running edit (null when none runs).
  std::unique_ptr<text::CTextEditor> editor;
  app::CDrawView* view = nullptr;
  // The edited symbol's transform and its scale factor.
  geometry::TransformRecord transform;
  double scale = 1.0;
  int16_t active = 0;
  // The edited text symbol, held while the edit runs.
  foundation::SharedRef<document::CSymbol> symbol;
  int16_t mode = TEXTMODE_POINT;
  // The area the text covered (redrawn at the end), and the container: the point as a
  // degenerate rectangle, the frame, or the bounds of the path or shape.
  geometry::BoundsL area = geometry::kEmptyBounds;
  geometry::BoundsL container = {0, 0, 0, 0};
  // The container's shape (the path in mode 2, the shape in mode 3, the rectangle of the
  // container in modes 0 and 1).
  foundation::SharedRef<document::CShape> shape;
  // The head block of the edited symbol's chain.
  text::CTextBlock* block = nullptr;
  // The colour the text is edited against.
  graphics::ColorSpec pageColour{};
  uint16_t flags = 0;
  // The rectangle of the Edit Text dialog's view area, into which its edit flows.
  geometry::BoundsL dialogRect = {0, 0, 0, 0};
  // The text's frame bounds last shown.
  geometry::BoundsL shownBounds = geometry::kEmptyBounds;
};

// The current session (created on first use for the program's run; the Edit Text dialog puts
// a private one in place while it runs).
TextEditSession* CurrentTextEditSession();
void SetCurrentTextEditSession(TextEditSession* session);

// A draw of the view that runs as a background task is ended (and the view drawn again
// later), so that no draw holds a text while the edit changes or removes it.
void StopViewPaint(app::CDrawView* view);

// Binds the session to the view with the identity transform and every other field cleared.
void InitTextEditSession(app::CDrawView* view, TextEditSession& session);
// The container: mode 0 the point (a degenerate rectangle), mode 1 the rectangle, modes 2 and
// 3 a copy of the shape (mode 2 with reverse: the copy as a path whose nodes run backwards).
// In every mode the container rectangle is the shape's bounds afterwards.
void SetSessionShape(int16_t mode, const geometry::BoundsL& rect, const document::CShape* shape,
                     bool reverse, TextEditSession& session);
// From the edited block: mode 2 for text along a path, 1 for text in a rectangle shape, 3 for
// text in another shape, 0 without a container.
void DeriveSessionShape(TextEditSession& session);
// The block, symbol, mode, shape, transform and scale read again from the session's symbol.
void RestartTextEdit(TextEditSession& session);

// While a text is being edited: the characters (the plain characters of Rich Text with rtf)
// go in at its caret as one undo step "&Undo Paste"; line ends split the paragraph. 1 when a
// text was being edited, 0 otherwise (nothing happens then).
int16_t InsertTextIntoEditedText(const char* text, size_t length, int16_t rtf);

// Starts the edit of the existing text symbol, or (null) of a new text in the session's
// container under the transform given; the container rectangle goes to outRect. The editor,
// or null when none could be made (or the text has no extent).
text::CTextEditor* BeginTextEdit(const document::CSymbol* existing, geometry::BoundsL* outRect,
                                 const geometry::TransformRecord* transform,
                                 TextEditSession& session);
// The scroll (world units) that keeps a text whose bounds left the visible rectangle in view:
// along each axis half the visible extent, or the distance it sticks out plus a tenth
// (across) or a twentieth (down) of the extent when half is not enough; 0 on an axis where
// the text is inside, and for empty bounds.
geometry::PointL KeepTextInViewScroll(const geometry::BoundsL& text,
                                      const geometry::BoundsL& visible);
// When the edited text's bounds changed since they were last shown, the view scrolls so that
// the text stays in it, and the bounds are kept as shown.
void KeepTextInView(TextEditSession& session);
// The frames of the edited text and the other texts of its chain, drawn over the view's
// picture (the text typed into in blue); nothing for text edited in the Edit Text dialog or
// text that flows in no rectangle.
void ShowEditedTextFrames(const TextEditSession& session, graphics::CRenderContext& ctx);
// The outline of the edited text's path or shape, drawn inverted with the feedback pen 10
// over the view's picture under the text's transform; nothing for text edited in the Edit
// Text dialog, text at a point, or text in a rectangle (its frame shows it).
void DrawContainerFeedback(const TextEditSession& session, graphics::CRenderContext& ctx);
// Ends the running edit: the editor goes, an emptied text is removed (one Delete step), and
// the session is idle again.
void EndTextEdit(TextEditSession& session);

// A new text of the string in the session's container and the current attributes, added to
// the view's current layer as one undo step (Add) and selected; null when memory runs out.
const document::CSymbol* CreateTextSymbolInSession(TextEditSession& session, const char* string);

// The block of a text symbol, to be changed in place (a text block is never copied on write:
// an edit changes the one every holder shows); null for any other symbol.
text::CTextBlock* MutableBlockOf(const document::CSymbol* symbol);

// A text counts as empty when its content holds no character but the end mark.
bool IsTextEmpty(const text::CTextBlock& block);
// True for an unchained block or the last block of its chain.
bool IsLastBlockOfChain(const text::CTextBlock& block);
// True when the transform is plain: the identity with no further entries.
bool AllTransformsPlain(const geometry::TransformRecord& transform);

// The list positions of the selected symbols as one undo step under the id, inside a change
// batch of the edit state; with no undo levels only the history is marked invalid. 1 when
// recorded.
int16_t RecordSelectionUndo(document::CSelection& selection, uint16_t nameId);
// Every selected symbol leaves the selection and its layer (a chained text leaves its chain
// first); what the undo records hold lives on there only.
void DeleteSelectedSymbols(document::CViewRecord& view);

}  // namespace tools
