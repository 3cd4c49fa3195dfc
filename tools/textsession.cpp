#include "tools/textsession.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/viewtransform.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "document/undocollapse.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "foundation/waitcursor.h"
#include "graphics/interiorfill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "ole/rtftext.h"
#include "printing/backgroundtask.h"
#include "text/editattributes.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathdraw.h"
#include "text/pathsettings.h"
#include "text/styledtext.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/texteditor.h"
#include "text/textframedraw.h"
#include "text/textundo.h"
#include "textengine/textcode.h"
#include "textengine/textlayout.h"
#include "tools/feedback.h"
#include "tools/runstate.h"

namespace tools {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct TextSessionKept : framework::CStatePart {
  TextEditSession* current = nullptr;
  // The record that puts an existing text back when its edit leaves it empty.
  std::unique_ptr<document::CUndoRecord> pendingDeletion;
  // The state of an existing text as its edit began: the edit's one Typing step once the text
  // changed (the edit's own text steps leave with the editor).
  std::unique_ptr<document::CUndoRecord> pendingTyping;
  // Set while the current text contexts take what the editor reports of the caret or the
  // selection.
  bool contextsFollowEdit = false;
  TextEditSession programSession;
};

TextSessionKept& Kept() {
  return RunState<TextSessionKept>(RunPart::kTextSession);
}

TextEditSession& ProgramSession() {
  return Kept().programSession;
}

// The layer list and node that hold the symbol on the view's page, with the layer's index.
document::SymbolNode* FindInPage(app::CDrawView& view, const document::CSymbol* symbol,
                                 document::SymbolList** list, uint16_t* layerIndex) {
  document::CPage* page = view.Page();
  for (uint16_t i = 0; page && i < page->LayerCount(); ++i) {
    document::SymbolList& symbols = page->LayerAt(i)->Symbols();
    for (document::SymbolNode* n = symbols.GetHeadPosition(); n;
         n = document::SymbolList::Next(n)) {
      if (n->data.Get() != symbol) continue;
      if (list) *list = &symbols;
      if (layerIndex) *layerIndex = i;
      return n;
    }
  }
  return nullptr;
}

void SelectInView(app::CDrawView& view, const document::CSymbol* symbol) {
  document::SymbolList* list = nullptr;
  uint16_t layer = 0;
  if (document::SymbolNode* node = FindInPage(view, symbol, &list, &layer))
    view.selection.SelectNode(layer, *list, node);
}

// The scroll along one axis that brings [low, high] back into the visible [from, to]: half
// the visible extent, or the distance the text sticks out plus the part of the extent when
// half is not enough; 0 while the text is inside.
int32_t KeepInViewAxis(int32_t low, int32_t high, int32_t from, int32_t to, int32_t part) {
  const int64_t extent = int64_t(to) - from;
  const int64_t half = extent / 2;
  int64_t out = 0;
  int64_t sign = 1;
  if (high > to) {
    out = int64_t(high) - to;
  } else if (low < from) {
    out = int64_t(from) - low;
    sign = -1;
  }
  if (out == 0 || extent <= 0) return 0;
  return geometry::ClampToLong(sign * (out <= half ? half : out + extent / part));
}

// The repaint the editor asks for: the rectangle in the session's view.
void RedrawInView(HWND, const BoundsL& rect, int16_t, const geometry::TransformRecord&,
                  document::CTextBlock*) {
  TextEditSession* session = CurrentTextEditSession();
  if (!session || !session->view || geometry::IsRectEmptyL(rect)) return;
  // The text changed: its bounds are measured again, else the view would leave out what was
  // typed into a text that was empty when it was last measured.
  if (session->symbol)
    document::MarkSymbolChanged(*const_cast<document::CSymbol*>(session->symbol.Get()));
  session->view->InvalidateChangedArea(rect, 0);
  if (!(session->flags & SESSION_IN_DIALOG)) KeepTextInView(*session);
}

BoundsL SymbolBounds(const document::CSymbol* symbol) {
  return symbol ? symbol->GetBounds() : geometry::kEmptyBounds;
}

// Every block of the block's chain (the block alone when it has none).
template <typename Fn>
void ForEachChainBlock(text::CTextBlock& block, Fn fn) {
  text::TextChainCell* cell = block.ChainCell();
  if (!cell) {
    fn(block);
    return;
  }
  uint32_t position = 0;
  for (text::CTextBlock* b = text::ChainHead(&position, cell); b;
       b = text::ChainNext(position, cell))
    fn(*b);
}

// The frame an edit shows around a text that has no frame rectangle of its own (free text):
// the text's bounds in the drawing, which it follows as it grows and shrinks. Empty for the
// other texts.
BoundsL FreeTextEditFrame(const text::CTextBlock& b) {
  const BoundsL own = text::TextFrameRect(b);
  if (b.IsPathText() || (own.right > own.left && own.bottom > own.top))
    return geometry::kEmptyBounds;
  return SymbolBounds(b.Owner());
}

// The area of a rectangle with its frame margin and a few pixels for the frame's pen and the
// selection's handles around it is painted again.
void InvalidateAround(app::CDrawView& view, const BoundsL& rect) {
  if (geometry::IsRectEmptyL(rect)) return;
  const int32_t margin = text::kTextFrameMargin + 1;
  BoundsL area = view.WorldToDevice({geometry::ClampToLong(int64_t(rect.left) - margin),
                                     geometry::ClampToLong(int64_t(rect.top) - margin),
                                     geometry::ClampToLong(int64_t(rect.right) + margin),
                                     geometry::ClampToLong(int64_t(rect.bottom) + margin)});
  geometry::NormalizeRect(area);
  constexpr int32_t kPixels = 12;
  area = {area.left - kPixels, area.top - kPixels, area.right + kPixels, area.bottom + kPixels};
  view.InvalidateChangedArea(view.DeviceToWorld(area), 0);
}

// The frames an edit shows lie outside the texts' bounds: they are repainted when the edit
// starts and ends, for every text of the chain.
void InvalidateShownFrames(app::CDrawView& view, text::CTextBlock& block) {
  ForEachChainBlock(block, [&view](const text::CTextBlock& b) {
    const document::CSymbol* owner = b.Owner();
    if (!owner) return;
    const BoundsL area = text::TextFrameArea(b, owner->GetTransform().matrix);
    if (!geometry::IsRectEmptyL(area)) view.InvalidateChangedArea(area, 0);
    InvalidateAround(view, FreeTextEditFrame(b));
  });
}

// The solid fill of new text: the current fill's colour, never the page's.
std::unique_ptr<graphics::CInteriorFill> NewTextFill(const graphics::ColorSpec& page) {
  graphics::ColorSpec colour = graphics::MakeRgbColor(0, 0, 0);
  const auto* current = foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>();
  if (current && current->Kind() == graphics::FILLKIND_SOLID && current->GetForeColor())
    colour = *current->GetForeColor();
  if (graphics::EqualColorSpecs(colour, page)) colour = graphics::InvertColorSpec(colour);
  return foundation::TryNew<graphics::CSolidFill>(colour);
}

// The vertical alignment of new text from the paragraph context's code.
int16_t NewTextAlignment() {
  static constexpr int16_t kTable[4] = {2, 1, 3, 4};
  const int16_t code = text::ParagraphAttrContext().vertical;
  return code >= 0 && code < 4 ? kTable[code] : 2;
}

int16_t NewTextJustification() {
  static constexpr int16_t kTable[5] = {5, 0, 4, 3, 6};
  const int16_t code = text::ParagraphAttrContext().alignment;
  return code >= 0 && code < 5 ? kTable[code] : 5;
}

// A new text symbol in the session's container, in the current attributes; null when memory
// runs out.
foundation::SharedRef<document::CSymbol> NewTextSymbol(TextEditSession& session,
                                                       const geometry::TransformRecord* transform,
                                                       const char* string = "") {
  graphics::FontRecord font = text::CharAttrContext().stored;
  text::ApplyCharAttrsToFont(&font);
  textengine::ParagraphRecord paragraph;
  text::GetCurrentTextAttributes(&paragraph);
  textengine::TextStyleRecord style;
  text::GetTextStyleFromFlags(style);
  std::unique_ptr<graphics::CInteriorFill> fill = NewTextFill(session.pageColour);
  foundation::SharedRef<document::CSymbol> symbol(
      foundation::TryNewShared<document::CTextSymbol>());
  if (!symbol || !fill) return {};
  const bool inShape = session.mode == TEXTMODE_FRAME || session.mode == TEXTMODE_SHAPE;
  foundation::SharedRef<text::CTextBlock> block(foundation::TryNewShared<text::CTextBlock>(
      string, &font, fill.get(), nullptr, nullptr, &paragraph, &style,
      inShape ? session.shape.Get() : nullptr, nullptr, true));
  if (!block) return {};
  auto* textSymbol = static_cast<document::CTextSymbol*>(symbol.Mutable());
  text::CTextBlock* own = block.Mutable();
  if (const graphics::CInteriorFill* background = text::TextBackgroundContext().Current())
    text::SetChainBackground(background, *own);
  text::AttachTextBlock(own, *textSymbol);
  if (transform && session.mode != TEXTMODE_PATH) textSymbol->SetTransform(*transform);
  own->Record().hyphenation = text::ParagraphAttrContext().hyphenation;
  const int16_t alignment = NewTextAlignment();
  if (session.mode == TEXTMODE_POINT) {
    own->Record().anchor = {session.container.left, session.container.top};
    int16_t justification = NewTextJustification();
    if (justification == 3 || justification == 6) justification = 5;
    text::LayoutTextBlock(justification, alignment == 4 ? 2 : alignment, *own);
  } else if (session.mode == TEXTMODE_FRAME) {
    text::SetTextAlignment(alignment, *own);
    text::RecomposeTextBlock(*own);
  } else if (session.mode == TEXTMODE_PATH) {
    if (!text::SetTextBlockFlowShape(session.shape.Get(), transform, *own) ||
        !text::LayoutTextWithTransform(text::PATHSTART_FIRST, 0, 0, 0, 0, transform, *own))
      return {};
  } else {
    text::RecomposeTextBlock(*own);
  }
  textSymbol->MarkModified();
  return symbol;
}

// The container rectangle: the bounds of the session's shape, measured in the view.
void MeasureContainer(TextEditSession& session) {
  if (!session.shape || !session.view) return;
  BoundsL out = geometry::kEmptyBounds;
  session.shape->CalcShapeBounds(session.view->DisplayContext(), out, 0, 0);
  if (!geometry::IsRectEmptyL(out)) session.container = out;
}

}  // namespace

text::CTextBlock* MutableBlockOf(const document::CSymbol* symbol) {
  if (document::GetSymbolType(symbol) != document::SYMTYPE_TEXT) return nullptr;
  const auto* textSymbol = static_cast<const document::CTextSymbol*>(symbol);
  // A text block is never copied on write: the edit changes the one every holder shows.
  return const_cast<text::CTextBlock*>(text::AsTextBlock(textSymbol->Block()));
}

TextEditSession::TextEditSession() = default;
TextEditSession::~TextEditSession() = default;

TextEditSession* CurrentTextEditSession() {
  return Kept().current ? Kept().current : &ProgramSession();
}

void SetCurrentTextEditSession(TextEditSession* session) {
  Kept().current = session;
}

void StopViewPaint(app::CDrawView* view) {
  if (!view || !view->PaintTask().task) return;
  printing::CancelBackgroundTask(&view->PaintTask());
  // A draw may pass further poll points on its way out: it is run to its end.
  for (int i = 0; i < 10000 && view->PaintTask().task; ++i) {
    if (printing::ResumeBackgroundTask(&view->PaintTask()) == 0) break;
  }
  if (view->m_hWnd) InvalidateRect(view->m_hWnd, nullptr, FALSE);
}

void InitTextEditSession(app::CDrawView* view, TextEditSession& session) {
  session.editor.reset();
  session.view = view;
  geometry::InitTransformMatrix(session.transform);
  session.scale = 1.0;
  session.active = 0;
  session.symbol = {};
  session.mode = TEXTMODE_POINT;
  session.area = geometry::kEmptyBounds;
  session.container = {0, 0, 0, 0};
  session.shape = {};
  session.block = nullptr;
  session.pageColour = graphics::MakeRgbColor(255, 255, 255);
  session.flags = 0;
  session.dialogRect = {0, 0, 0, 0};
  session.shownBounds = geometry::kEmptyBounds;
}

void SetSessionShape(int16_t mode, const BoundsL& rect, const document::CShape* shape, bool reverse,
                     TextEditSession& session) {
  session.mode = mode;
  session.shape = {};
  if (mode == TEXTMODE_POINT) {
    session.container = {rect.left, rect.top, rect.left, rect.top};
  } else if (mode == TEXTMODE_FRAME) {
    session.container = rect;
    geometry::NormalizeRect(session.container);
  }
  if (mode == TEXTMODE_POINT || mode == TEXTMODE_FRAME) {
    session.shape = foundation::SharedRef<document::CShape>(
        foundation::TryNewShared<document::CRectShape>(session.container));
    return;
  }
  if (!shape) return;
  foundation::SharedRef<document::CShape> copy(static_cast<document::CShape*>(shape->Clone()));
  if (mode == TEXTMODE_PATH && reverse && copy) {
    if (copy->ShapeType() != document::SHAPE_PATH) {
      foundation::SharedRef<document::CShape> path(copy->ConvertToPath());
      if (path) copy = path;
    }
    if (copy && copy->ShapeType() == document::SHAPE_PATH)
      static_cast<document::CPathShape*>(copy.Mutable())->ReverseNodes();
  }
  session.shape = copy;
  MeasureContainer(session);
}

void DeriveSessionShape(TextEditSession& session) {
  const text::CTextBlock* block = session.block;
  const document::CShape* container = block ? block->Record().flowShape.Get() : nullptr;
  if (!container) {
    session.mode = TEXTMODE_POINT;
    session.shape = {};
    return;
  }
  const int16_t mode = block->IsPathText()                              ? TEXTMODE_PATH
                       : container->ShapeType() == document::SHAPE_RECT ? TEXTMODE_FRAME
                                                                        : TEXTMODE_SHAPE;
  session.mode = mode;
  session.shape =
      foundation::SharedRef<document::CShape>(static_cast<document::CShape*>(container->Clone()));
  MeasureContainer(session);
}

void RestartTextEdit(TextEditSession& session) {
  text::CTextBlock* block = MutableBlockOf(session.symbol.Get());
  if (!block) return;
  session.block = &text::ChainHeadOf(*block);
  if (session.block->Owner() && session.block->Owner() != session.symbol.Get()) {
    session.symbol.Share(session.block->Owner());
  }
  DeriveSessionShape(session);
  geometry::CopyTransform(session.symbol->GetTransform(), session.transform);
  const geometry::AffineMatrix& m = session.transform.matrix;
  session.scale = std::sqrt(std::fabs(m.m11 * m.m22 - m.m12 * m.m21));
  if (session.scale == 0) session.scale = 1.0;
  // The container in the drawing: the shape's bounds under the symbol's transform.
  if (session.mode != TEXTMODE_POINT && !geometry::IsIdentityMatrix(m)) {
    geometry::PointL corners[4] = {{session.container.left, session.container.top},
                                   {session.container.right, session.container.top},
                                   {session.container.left, session.container.bottom},
                                   {session.container.right, session.container.bottom}};
    geometry::TransformPoints(corners, 4, m);
    BoundsL box = geometry::kEmptyBounds;
    for (const geometry::PointL& p : corners) {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
    session.container = box;
  }
  session.area = geometry::kEmptyBounds;
}

namespace {

void FollowEditedAttributes(textengine::CTextLayout* layout, int16_t kind,
                            const textengine::LayoutFeedback& what) {
  Kept().contextsFollowEdit = true;
  text::OnEditorAttributes(layout, kind, what);
  Kept().contextsFollowEdit = false;
}

// The container outline's feedback pen: the line inverted, no fill.
constexpr int16_t kContainerFeedbackPen = 10;

bool ShowsContainerFeedback(const TextEditSession& session) {
  return !(session.flags & SESSION_IN_DIALOG) &&
         (session.mode == TEXTMODE_PATH || session.mode == TEXTMODE_SHAPE);
}

// The area the container outline covers, with a pixel's margin for the pen.
void InvalidateContainerFeedback(app::CDrawView& view, const TextEditSession& session) {
  if (!ShowsContainerFeedback(session) || geometry::IsRectEmptyL(session.container)) return;
  BoundsL area = view.WorldToDevice(session.container);
  geometry::NormalizeRect(area);
  area.left -= 2;
  area.top -= 2;
  area.right += 2;
  area.bottom += 2;
  view.InvalidateChangedArea(view.DeviceToWorld(area), 0);
}

}  // namespace

text::CTextEditor* BeginTextEdit(const document::CSymbol* existing, BoundsL* outRect,
                                 const geometry::TransformRecord* transform,
                                 TextEditSession& session) {
  app::CDrawView* view = session.view;
  if (!view) return nullptr;
  foundation::CWaitCursorScope wait;
  StopViewPaint(view);
  document::CSelection* marks = view->SuspendSelectionMarks();
  foundation::CStateContext& viewState = foundation::ActiveViewContext();
  const auto batch = viewState.BeginBatch();
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) history->BeginUndoGroup();
  session.active = 0;
  Kept().pendingDeletion.reset();
  Kept().pendingTyping.reset();
  session.pageColour = graphics::MakeRgbColor(255, 255, 255);
  session.symbol = {};
  session.block = nullptr;

  if (!existing) {
    foundation::SharedRef<document::CSymbol> symbol = NewTextSymbol(session, transform);
    document::CLayer* layer = view->CurrentLayer();
    document::SymbolNode* node = symbol && layer ? document::InsertSymbolInLayer(
                                                       nullptr, symbol.Mutable(), &layer->Symbols(),
                                                       nullptr, document::UNDO_ADD, view)
                                                 : nullptr;
    if (node) {
      view->selection.Clear();
      SelectInView(*view, symbol.Get());
      view->selection.Commit();
      session.symbol = symbol;
    }
    if (document::CountSelected(view->selection) != 1) session.symbol = {};
  } else {
    session.symbol.Share(existing);
    document::SymbolList* list = nullptr;
    if (!(session.flags & SESSION_IN_DIALOG) && FindInPage(*view, existing, &list, nullptr)) {
      document::SymbolNode* node = FindInPage(*view, existing, &list, nullptr);
      Kept().pendingDeletion = foundation::TryNew<document::CUndoListPos>(
          0, list, list->IndexOf(node), document::UNDO_DELETE);
      Kept().pendingTyping = foundation::TryNew<document::CUndoSymbolSwap>(
          list, list->IndexOf(node), existing, document::UNDO_TYPING);
    }
    viewState.NotifyChange(nullptr);
  }
  text::CTextBlock* block = MutableBlockOf(session.symbol.Get());
  if (block) {
    session.block = block;
    session.active = 1;
    RestartTextEdit(session);
    int16_t error = 0;
    session.editor = foundation::TryNew<text::CTextEditor>(
        view->m_hWnd, &view->DisplayContext(), session.block, nullptr, 0, 0, &error, nullptr);
    text::SetCurrentTextEditor(session.editor.get());
    text::ForgetLastTextUndo();
    if (history) history->BeginUndoGroup();
    if (session.editor && (session.flags & SESSION_IN_DIALOG) &&
        !geometry::IsRectEmptyL(session.dialogRect)) {
      const foundation::SharedRef<document::CShape> area(
          foundation::TryNewShared<document::CRectShape>(session.dialogRect));
      if (area) FlowTextIntoShape(*area, session);
      session.container = SymbolBounds(session.symbol.Get());
    }
    const BoundsL frame = SymbolBounds(session.symbol.Get());
    if (!session.editor) {
      EndTextEdit(session);
    } else if (session.mode != TEXTMODE_PATH && frame.left == frame.right &&
               frame.top == frame.bottom && !geometry::IsRectEmptyL(frame)) {
      session.container = frame;
      EndTextEdit(session);
    } else {
      if (textengine::CTextLayout* layout = session.editor->Layout()) {
        layout->m_redraw = &RedrawInView;
        layout->m_feedback = &FollowEditedAttributes;
      }
      session.shownBounds = frame;
      InvalidateShownFrames(*view, *session.block);
      InvalidateContainerFeedback(*view, session);
      if (outRect) *outRect = session.container;
    }
  } else if (history) {
    history->EndUndoGroup();
    document::CollapseUndoStep(*history, &document::DropUndoRecords, 0, 0);
  }
  // The current attributes follow the editor's caret and selection (unless the session gave
  // the layout a report callback of its own).
  if (session.editor && session.editor->Layout() && !session.editor->Layout()->m_feedback)
    session.editor->Layout()->m_feedback = &text::OnEditorAttributes;
  viewState.EndBatch(batch, nullptr);
  view->ResumeSelectionMarks(marks);
  return session.editor.get();
}

geometry::PointL KeepTextInViewScroll(const BoundsL& text, const BoundsL& visible) {
  if (geometry::IsRectEmptyL(text)) return {0, 0};
  return {KeepInViewAxis(text.left, text.right, visible.left, visible.right, 10),
          KeepInViewAxis(text.top, text.bottom, visible.top, visible.bottom, 20)};
}

void KeepTextInView(TextEditSession& session) {
  if (!session.view || !session.symbol) return;
  const BoundsL bounds = SymbolBounds(session.symbol.Get());
  if (bounds == session.shownBounds) return;
  const BoundsL before = session.shownBounds;
  session.shownBounds = bounds;
  // The selection's handles and the edit frame of free text follow the text as it grows or
  // shrinks: the selection takes the new bounds and the old and new places are painted again.
  app::CDrawView& view = *session.view;
  if (view.selection.IsSelected(session.symbol.Get())) {
    document::CSelection* marks = view.SuspendSelectionMarks();
    view.selection.Commit();
    InvalidateAround(view, before);
    InvalidateAround(view, bounds);
    view.ResumeSelectionMarks(marks);
  } else if (session.block && !geometry::IsRectEmptyL(FreeTextEditFrame(*session.block))) {
    InvalidateAround(view, before);
    InvalidateAround(view, bounds);
  }
  const geometry::PointL scroll = KeepTextInViewScroll(bounds, session.view->Visible());
  if (scroll.x != 0 || scroll.y != 0) app::ScrollViewBy(*session.view, scroll.x, scroll.y);
}

void ShowEditedTextFrames(const TextEditSession& session, graphics::CRenderContext& ctx) {
  if (!session.editor || !session.block || (session.flags & SESSION_IN_DIALOG)) return;
  const text::CTextBlock* typedInto = session.editor->Block();
  ForEachChainBlock(*session.block, [&](const text::CTextBlock& b) {
    const document::CSymbol* owner = b.Owner();
    if (!owner) return;
    (void)text::DrawTextSymbolFrame(ctx, text::TextFrameRect(b), true, owner->GetTransform(),
                                    &b == typedInto, text::TextOwnColour(b),
                                    text::kTextFrameMargin);
    // Free text: its bounds, already in the drawing's coordinates.
    (void)text::DrawTextSymbolFrame(ctx, FreeTextEditFrame(b), true,
                                    geometry::IdentityTransformRecord(), &b == typedInto,
                                    text::TextOwnColour(b), text::kTextFrameMargin);
  });
}

bool TextContextsFollowEdit() {
  return Kept().contextsFollowEdit;
}

void DrawContainerFeedback(const TextEditSession& session, graphics::CRenderContext& ctx) {
  if (!session.editor || !ShowsContainerFeedback(session)) return;
  if (!ctx.PushTransformRecord(session.transform)) return;
  {
    graphics::CRenderContext::AttributeSaver saver(ctx);
    const int16_t rop = ctx.RasterOp();
    SelectFeedbackPen(ctx, kContainerFeedbackPen);
    (void)ctx.SetLineStyle(graphics::StockPlainStyle(), false);
    if (const document::CShape* shape = session.shape.Get()) {
      (void)shape->Draw(ctx, 0);
    } else if (session.symbol) {
      (void)ctx.DrawRectangle(session.symbol->GetBounds());
    }
    ctx.SetRasterOp(rop);
  }
  ctx.PopTransform();
}

void FlowTextIntoShape(const document::CShape& shape, TextEditSession& session) {
  text::CTextBlock* block = session.block;
  if (!block || !block->EnsureLayout()) return;
  if (!text::SetTextBlockFlowShape(&shape, nullptr, *block)) return;
  (void)text::RecomposeTextBlock(*block);
  if (session.symbol) const_cast<document::CSymbol*>(session.symbol.Get())->MarkModified();
  RestartTextEdit(session);
}

void ResetSessionContainer(TextEditSession& session) {
  if (!session.view) return;
  InvalidateContainerFeedback(*session.view, session);
  // The block holds the new container: the session reads it from there.
  RestartTextEdit(session);
  session.shownBounds = SymbolBounds(session.symbol.Get());
  InvalidateContainerFeedback(*session.view, session);
}

void EndTextEdit(TextEditSession& session) {
  app::CDrawView* view = session.view;
  document::CUndoManager* history = document::GetActiveHistory();
  if (!session.block || !view) {
    session.editor.reset();
    text::SetCurrentTextEditor(nullptr);
    return;
  }
  StopViewPaint(view);
  document::CSelection* marks = view->SuspendSelectionMarks();
  view->InvalidateChangedArea(SymbolBounds(session.symbol.Get()), 0);
  InvalidateShownFrames(*view, *session.block);
  InvalidateContainerFeedback(*view, session);
  session.editor.reset();
  text::SetCurrentTextEditor(nullptr);
  text::ForgetLastTextUndo();
  // The text steps of the edit exchange the text with its editor, which is gone now: they
  // leave the history, the text stays as typed.
  bool typed = false;
  if (history) {
    history->EndUndoGroup();
    typed = document::CollapseUndoStep(*history, &document::DropUndoRecords, 0, 0) != 0;
  }

  text::CTextBlock* block = session.block;
  bool remove = false;
  bool newText = false;
  // Only the empty containers behind the text go.
  bool keptHead = false;
  if (text::TextChainCell* cell = block->ChainCell(); cell && text::ChainCount(cell) > 1) {
    // A chain: when its text went, every container of it goes, in one step.
    if (IsTextEmpty(text::ChainHeadOf(*block))) {
      view->selection.Clear();
      uint32_t position = 0;
      for (text::CTextBlock* b = text::ChainHead(&position, cell); b;
           b = text::ChainNext(position, cell)) {
        if (b->Owner()) {
          document::MarkSymbolChanged(*const_cast<document::CSymbol*>(b->Owner()));
          SelectInView(*view, b->Owner());
        }
      }
      view->selection.Commit();
      RecordSelectionUndo(view->selection, document::UNDO_DELETE);
      remove = true;
    } else {
      // The containers behind the one the text ends in hold nothing: they go, in one step.
      std::vector<const document::CSymbol*> trailing;
      bool ended = false;
      uint32_t position = 0;
      for (text::CTextBlock* b = text::ChainHead(&position, cell); b;
           b = text::ChainNext(position, cell)) {
        if (ended) {
          if (b->Owner()) trailing.push_back(b->Owner());
          continue;
        }
        if (b->Owner()) document::MarkSymbolChanged(*const_cast<document::CSymbol*>(b->Owner()));
        const text::TextFrameLink* link = b->Record().frameLink.get();
        ended = link && !text::FrameTextOverflows(b->Layout(), *link);
      }
      if (!trailing.empty()) {
        view->selection.Clear();
        for (const document::CSymbol* owner : trailing) SelectInView(*view, owner);
        view->selection.Commit();
        RecordSelectionUndo(view->selection, document::UNDO_DELETE);
        remove = true;
        keptHead = true;
      }
    }
  } else {
    // Only its cached rectangles change: every holder of the symbol sees them again.
    document::MarkSymbolChanged(*const_cast<document::CSymbol*>(session.symbol.Get()));
    if (IsTextEmpty(*block)) {
      remove = true;
      newText = !Kept().pendingDeletion;
      if (Kept().pendingDeletion) AddToActiveHistory(*Kept().pendingDeletion);
    }
  }
  if (remove) {
    if (document::CountSelected(view->selection) == 0 || !newText) {
      if (!block->ChainCell()) {
        view->selection.Clear();
        SelectInView(*view, session.symbol.Get());
        view->selection.Commit();
      }
    }
    DeleteSelectedSymbols(*view);
  } else if (typed && Kept().pendingTyping) {
    // An existing text that was typed into: the text as it was comes back in one step.
    AddToActiveHistory(*Kept().pendingTyping);
  }
  if (history) {
    history->EndUndoGroup();
    // A new text that ended empty leaves nothing behind, in the history neither.
    if (remove && newText) document::CollapseUndoStep(*history, &document::DropUndoRecords, 0, 0);
    history->UpdateUndoState();
  }
  if (!remove || keptHead) view->InvalidateChangedArea(SymbolBounds(session.symbol.Get()), 0);
  session.symbol = {};
  session.block = nullptr;
  session.shape = {};
  session.scale = 1.0;
  session.active = 0;
  Kept().pendingDeletion.reset();
  Kept().pendingTyping.reset();
  view->ResumeSelectionMarks(marks);
}

int16_t InsertTextIntoEditedText(const char* chars, size_t length, int16_t rtf) {
  TextEditSession* session = CurrentTextEditSession();
  if (!session || !session->editor || !chars) return 0;
  text::CTextEditor& editor = *session->editor;
  text::ApplyTextInput(editor);
  text::RecordTextUndo(document::UNDO_PASTE, 1, true);
  text::CTextBlock* block = editor.Block();
  // Rich Text goes in with its fonts and paragraphs; what does not read comes as its
  // characters.
  if (rtf && block) {
    const geometry::BoundsL before = SymbolBounds(session->symbol.Get());
    editor.LendContext();
    if (ole::PasteRtfIntoTextBlock(std::string_view(chars, length), *block)) {
      if (session->view) {
        session->view->InvalidateChangedArea(before, 0);
        session->view->InvalidateChangedArea(SymbolBounds(session->symbol.Get()), 0);
      }
      text::ForgetLastTextUndo();
      return 1;
    }
  }
  const std::string plain =
      rtf ? ole::RtfPlainText(std::string_view(chars, length)) : std::string(chars, length);
  for (size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') continue;
    const uint16_t code = c == '\n' || c == '\r' ? uint16_t(text::INPUT_PARAGRAPH_BREAK)
                                                 : textengine::MapTextCodeType(uint8_t(c));
    // A paragraph break applies the queue itself; a full queue is applied before the next.
    text::QueueTextInput(code, editor);
  }
  text::ApplyTextInput(editor);
  text::ForgetLastTextUndo();
  return 1;
}

const document::CSymbol* CreateTextSymbolInSession(TextEditSession& session, const char* string) {
  app::CDrawView* view = session.view;
  document::CLayer* layer = view ? view->CurrentLayer() : nullptr;
  if (!layer) return nullptr;
  foundation::SharedRef<document::CSymbol> symbol = NewTextSymbol(session, nullptr, string);
  if (!symbol) return nullptr;
  document::CSelection* marks = view->SuspendSelectionMarks();
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) history->BeginUndoGroup();
  document::SymbolNode* node = document::InsertSymbolInLayer(
      nullptr, symbol.Mutable(), &layer->Symbols(), nullptr, document::UNDO_ADD, view);
  if (node) {
    view->selection.Clear();
    SelectInView(*view, symbol.Get());
    view->selection.Commit();
  }
  if (history) {
    history->EndUndoGroup();
    history->UpdateUndoState();
  }
  view->ResumeSelectionMarks(marks);
  return node ? symbol.Get() : nullptr;
}

bool IsTextEmpty(const text::CTextBlock& block) {
  std::string content;
  text::GetSymbolPlainText(block.Layout(), content, block.Record());
  for (char c : content)
    if (c != '\r' && c != '\n' && c != 18) return false;
  return true;
}

bool IsLastBlockOfChain(const text::CTextBlock& block) {
  const text::TextChainCell* cell = block.ChainCell();
  return !cell || text::ChainCount(cell) == 0 || text::ChainLast(cell) == &block;
}

bool AllTransformsPlain(const geometry::TransformRecord& transform) {
  return geometry::IsIdentityMatrix(transform.matrix) && transform.warps.entries.empty();
}

int16_t RecordSelectionUndo(document::CSelection& selection, uint16_t nameId) {
  document::CUndoManager* history = document::GetActiveHistory();
  if (!history) return 0;
  if (history->MaxLevels() == 0) {
    history->SetModified(1);
    return 0;
  }
  app::RecordUndoByRemoval(selection, nameId);
  return 1;
}

void DeleteSelectedSymbols(document::CViewRecord& view) {
  StopViewPaint(dynamic_cast<app::CDrawView*>(&view));
  document::EnumSelection(document::DeleteCurrent, view.selection);
  view.selection.Commit();
  view.InvalidateChangedArea(view.selection.TakeRepaintArea(), 0);
}

}  // namespace tools
