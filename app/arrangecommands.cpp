/*
 * Carries out the commands that align, distribute, move, turn, scale, duplicate or convert the
 * selected symbols of a view. The usual path takes over the selection's pending changes, keeps the
 * old bounds, walks the symbols with a step that transforms or replaces the current one, then
 * commits and repaints the old and new areas together. Undo records of state or geometry are made
 * before the walk, while DuplicateSelection records its copies at the end. Resizes, flips and
 * rotations also go into the transform dialog's step list, unless a step is in progress there. The
 * rotate tool and the tools that refuse quick transforms are remembered in the run state.
 */
#include "app/arrangecommands.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/preferencesdialog.h"
#include "app/runstate.h"
#include "app/transformdialog.h"
#include "app/upcalls.h"
#include "document/align.h"
#include "document/compoundshape.h"
#include "document/dimension.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "document/reshapelist.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/statecontext.h"
#include "framework/rulersnap.h"
#include "framework/tool.h"
#include "geometry/matrix.h"
#include "geometry/pathops.h"
#include "geometry/transform.h"
#include "graphics/outlinefonts.h"
#include "graphics/rendercontext.h"
#include "graphics/taskcontext.h"
#include "nativefile/profiledocument.h"
#include "text/textblock.h"
#include "text/textoutline.h"
#include "win/user.h"

namespace app {

using document::CSelection;
using document::CSymbol;
using document::CViewRecord;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using geometry::BoundsL;

namespace {

// The lower limit is one above INT32_MIN, so that a result can be negated without overflow.
// 3000000000 becomes 2147483647.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX));
}

// The selection's pending changes taken over, so that its bounds are those of what it holds.
void CommitSelection(CSelection& selection) {
  // Zero is the value that calls for a Commit: the steps below set changed to 0 after they have
  // altered a symbol in place.
  if (!selection.changed) selection.Commit();
}

// The old area of the selection with the new one, repainted.
void RepaintMoved(CViewRecord& view, const BoundsL& before) {
  // The commit comes first, since selBounds describes the moved symbols only after it. The caller
  // must have taken the old bounds before its walk, or the place the symbols left would not be
  // repainted.
  view.selection.Commit();
  BoundsL area = view.selection.TakeRepaintArea();
  geometry::UnionBounds(area, before, area);
  geometry::UnionBounds(area, view.selection.selBounds, area);
  if (!geometry::IsRectEmptyL(area)) view.InvalidateChangedArea(area, 0);
}

// The walk of a command that moves the selected symbols: the selection taken over first,
// then the old and the new area repainted.
template <class Step>
void WalkMovingSelection(CViewRecord& view, Step step) {
  CSelection& selection = view.selection;
  CommitSelection(selection);
  // A copy, because the walk and the commit after it change selBounds.
  const BoundsL before = selection.selBounds;
  document::EnumSelection(step, selection);
  RepaintMoved(view, before);
}

// The parameters are 64 bits wide so that the difference of two 32-bit coordinates arrives without
// wrapping.
geometry::TransformRecord Translation(int64_t dx, int64_t dy) {
  geometry::TransformRecord move;
  move.matrix.dx = double(dx);
  move.matrix.dy = double(dy);
  return move;
}

bool IsDistribution(int16_t code) {
  return code == document::ALIGN_DISTRIBUTE_V || code == document::ALIGN_DISTRIBUTE_H ||
         code == document::ALIGN_PAGE_DISTRIBUTE_V || code == document::ALIGN_PAGE_DISTRIBUTE_H;
}

// The distribution: the selected symbols sorted along the direction, each moved so that its
// leading edge follows the sizes of those before it at an even spacing over the reference.
void DistributeSelection(CViewRecord& view, int16_t code) {
  CSelection& selection = view.selection;
  struct Entry {
    const CSymbol* symbol;
    BoundsL bounds;
  };
  // The bounds are all gathered before anything moves, so that the order, the sizes and the
  // spacing rest on one and the same layout.
  std::vector<Entry> entries;
  document::ForEachSelected(
      [&](CSelection&, const CSymbol* y) -> int16_t {
        if (y) entries.push_back({y, y->GetBounds()});
        return 1;
      },
      selection);
  // Below two symbols there is no gap to share out, and the division by the count less one would
  // be by zero.
  if (entries.size() < 2) return;
  const bool horizontal =
      code == document::ALIGN_DISTRIBUTE_H || code == document::ALIGN_PAGE_DISTRIBUTE_H;
  // Symbols with equal leading edges are ordered by their other edge; if that is equal too, the
  // stable sort keeps them in selection order, so the result does not vary from run to run.
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const int32_t a1 = horizontal ? a.bounds.left : a.bounds.top;
    const int32_t b1 = horizontal ? b.bounds.left : b.bounds.top;
    if (a1 != b1) return a1 < b1;
    return (horizontal ? a.bounds.top : a.bounds.left) <
           (horizontal ? b.bounds.top : b.bounds.left);
  });
  const bool page =
      code == document::ALIGN_PAGE_DISTRIBUTE_V || code == document::ALIGN_PAGE_DISTRIBUTE_H;
  // The page variants spread the symbols over the page rectangle, the others over the extent the
  // selection already has.
  const BoundsL ref = page ? document::AlignPageRect() : selection.selBounds;
  document::AlignSettings settings;
  settings.mode = code;
  settings.nextX = ref.left;
  settings.nextY = ref.top;
  int64_t sizes = 0;
  for (const Entry& e : entries)
    sizes += horizontal ? int64_t{e.bounds.right} - e.bounds.left
                        : int64_t{e.bounds.bottom} - e.bounds.top;
  const int64_t extent = horizontal ? int64_t{ref.right} - ref.left : int64_t{ref.bottom} - ref.top;
  settings.totalSize = Clamp32(sizes);
  // With an extent of 100 and sizes 20, 30 and 10 the gap is (100 - 60) / 2 = 20. Symbols too
  // large for the extent give a negative gap and overlap: sizes of 130 in all give -15. The
  // division drops the remainder.
  settings.spacing = Clamp32((extent - sizes) / int64_t(entries.size() - 1));
  // The offsets are worked out in sorted order with one shared settings object, but the walk below
  // goes in selection order, so they are looked up by symbol.
  std::map<const CSymbol*, document::AlignOffset> offsets;
  for (const Entry& e : entries)
    offsets[e.symbol] = document::DistributeOffset(settings, e.symbol, e.bounds);
  document::EnumSelection(
      [&](CSelection& s, const CSymbol* y) -> int16_t {
        // The keys are the pointers seen while gathering, so nothing may replace a symbol between
        // the two walks. A symbol without an offset stays where it is and the walk goes on.
        const auto found = offsets.find(y);
        if (found == offsets.end()) return 1;
        return document::TransformCurrent(s, y, Translation(found->second.dx, found->second.dy));
      },
      selection);
}

}  // namespace

// The tool is fetched once and kept, so that the destructor resumes the same tool that was
// suspended even if the current tool has changed meanwhile. It may be null.
CTransformBracket::CTransformBracket(CViewRecord& view, int16_t feedbackFlag)
    : m_view(view), m_tool(framework::GetCurrentTool()), m_flag(feedbackFlag) {
  m_marks = view.SuspendSelectionMarks();
  if (m_tool) m_tool->SuspendFeedback(m_flag);
}

CTransformBracket::~CTransformBracket() {
  // Undone in the reverse order of the constructor: feedback first, then the marks.
  if (m_tool) m_tool->ResumeFeedback(m_flag);
  m_view.ResumeSelectionMarks(m_marks);
}

bool AlignmentEnabled(uint16_t id, uint32_t count) {
  if (id < EDIT_ALIGN_FIRST || id > EDIT_ALIGN_LAST || id == EDIT_ALIGN_GRID) return false;
  const int16_t code = AlignmentCode(id);
  // These are the codes that AlignSelection leaves without a move, so the two tests must stay in
  // step.
  if (code == 43 || (code >= 50 && code <= 52)) return false;
  // These alignments work on symbols relative to each other and need two; the remaining ones
  // accept a single symbol.
  if (id <= 544 || id == 553) return count >= 2;
  return count >= 1;
}

// A view of another class has no such flag and is left alone.
void MarkTransformChanged(CViewRecord& view) {
  if (CDrawView* drawView = dynamic_cast<CDrawView*>(&view)) drawView->SetTransformChanged(1);
}

void AlignSelection(CViewRecord& view, int16_t code) {
  CSelection& selection = view.selection;
  CommitSelection(selection);
  const BoundsL before = selection.selBounds;
  const bool unused = code < 25 || code > 53 || code == 43 || (code >= 50 && code <= 52);
  if (!unused) {
    if (IsDistribution(code)) {
      DistributeSelection(view, code);
    } else {
      document::AlignSettings settings;
      if (code >= 44 && code <= 49) {
        // The codes 44 to 49 are the modes 33 to 38 applied to the selection as one group: 44 - 11
        // = 33 and 49 - 11 = 38. Code 53 does the same for the page centre.
        settings.mode = int16_t(code - 11);
        settings.asGroup = 1;
      } else if (code == 53) {
        settings.mode = document::ALIGN_PAGE_CENTER;
        settings.asGroup = 1;
      } else {
        settings.mode = code;
      }
      document::EnumSelection(
          [&](CSelection& s, const CSymbol* y) { return document::AlignCurrent(s, y, settings); },
          selection);
    }
    RepaintMoved(view, before);
  }
  MarkTransformChanged(view);
}

void AlignSelectionToGrid(CViewRecord& view) {
  CDrawView* drawView = dynamic_cast<CDrawView*>(&view);
  // A view that is not a CDrawView has no page origin, so its grid is counted from 0, 0.
  const geometry::PointL origin = drawView ? drawView->PageOrigin() : geometry::PointL{0, 0};
  WalkMovingSelection(view, [&](CSelection& s, const CSymbol* y) -> int16_t {
    if (!y) return 1;
    const BoundsL& b = y->GetBounds();
    // Only the top left corner is snapped and the whole symbol moves by the same amount, so its
    // size stays. A left edge at 103 that snaps to 100 gives a dx of -3.
    const geometry::PointL snapped = framework::SnapToRulerGrid({b.left, b.top}, origin);
    return document::TransformCurrent(
        s, y, Translation(int64_t{snapped.x} - b.left, int64_t{snapped.y} - b.top));
  });
  MarkTransformChanged(view);
}

void ResetSelectionTransforms(CViewRecord& view) {
  WalkMovingSelection(view, [](CSelection& s, const CSymbol*) -> int16_t {
    // The walk shows the symbol as const; the one that may be altered comes from
    // ReplaceCurrentSymbol. If that gives null, the symbol keeps its transform and the walk
    // continues with the next.
    if (CSymbol* own = document::ReplaceCurrentSymbol(s)) own->ResetTransform();
    s.changed = 0;
    return 1;
  });
  MarkTransformChanged(view);
}

namespace {

// Null both for an empty selection and for several symbols, so callers need one test only.
const CSymbol* SingleSelected(CSelection& selection) {
  return document::CountSelected(selection) == 1 ? document::GetFirst(selection) : nullptr;
}

// A warped shape's outline mapped through the symbol's whole transform, curves fitted to it
// again: the symbol then draws as before with no transform of its own.
int16_t ConvertWarpedShapeSymbol(CSymbol* own, const document::CShape& shape) {
  // The symbol is not touched until the outline and the new shape both exist, so each return of 0
  // leaves it as it was.
  geometry::Path outline;
  if (!shape.AppendToPath(outline, 1, 0, 1) || outline.count() == 0) return 0;
  if (!geometry::TransformPathByRecord(outline, true, own->GetTransform())) return 0;
  foundation::SharedRef<document::CShape> curves(document::BuildCurveShape(outline));
  document::CShape* built = curves.Mutable();
  if (!built) return 0;
  // The parameter shape may belong to own alone, so it must not be read after this call.
  document::SetSymbolShape(own, built);
  // The outline already went through this transform; leaving it on the symbol would apply it
  // twice.
  own->SetTransform(geometry::IdentityTransformRecord());
  own->MarkModified();
  return 1;
}

// The transforms a member's outline goes through, its own first and the outermost last.
using TransformChain = std::vector<const geometry::TransformRecord*>;

// A compound whose members are copies of the compound's members, each keeping its own
// attributes, with its outline mapped through its own transform and every transform around
// it (the envelopes among them), curves fitted to it again and no transform of its own. Null
// when a member is not a shape symbol or memory runs out.
document::CShape* ConvertWarpedCompound(const document::CCompoundShape& compound,
                                        TransformChain& chain, int16_t depth) {
  // Bounds the recursion: the top compound has depth 0, and nesting beyond depth 64 fails the
  // whole conversion.
  if (depth > 64) return nullptr;
  // Held here until the end, so that an early return frees the half-built compound. The source
  // compound is const and stays whole.
  std::unique_ptr<document::CCompoundShape> built =
      foundation::TryNew<document::CCompoundShape>(compound.Closed());
  if (!built) return nullptr;
  for (auto pos = compound.Members().GetHeadPosition(); pos;
       pos = document::SharedList<CSymbol>::Next(pos)) {
    const CSymbol* member = pos->data.Get();
    const document::CShape* shape = document::GetShapeOfShapeSymbol(member);
    if (!shape) return nullptr;
    // A member's own transform goes to the front. For a member M of a compound C inside the symbol
    // S the chain grows from S to C, S and then to M, C, S, which is the order in which the
    // outline passes through them. The pointers refer into the members, which must not be altered
    // meanwhile.
    chain.insert(chain.begin(), &member->GetTransform());
    foundation::SharedRef<document::CShape> curves;
    if (const document::CCompoundShape* inner = shape->AsCompound()) {
      curves.Set(ConvertWarpedCompound(*inner, chain, int16_t(depth + 1)));
    } else {
      geometry::Path outline;
      bool ok = shape->AppendToPath(outline, 1, 0, 1) && outline.count() != 0;
      bool warped = false;
      for (const geometry::TransformRecord* record : chain) {
        ok = ok && geometry::TransformPathByRecord(outline, false, *record);
        warped = warped || geometry::TransformHasExtras(*record);
      }
      // Fitting waits until the outline has passed the whole chain, and is needed only if a record
      // had extras: a plain matrix maps Bezier curves to Bezier curves.
      if (ok && warped) ok = geometry::FitBeziersToPath(10, 800, outline);
      if (ok) curves.Set(document::BuildCurveShape(outline));
    }
    // Taken off before the result is tested, so that the next member and the caller find the chain
    // as it was.
    chain.erase(chain.begin());
    document::CShape* made = curves.Mutable();
    if (!made) return nullptr;
    // The copy brings the member's attributes along; its shape and transform are then replaced, as
    // the new outline already contains the chain.
    foundation::SharedRef<CSymbol> copy(member->Copy());
    CSymbol* own = copy.Mutable();
    if (!own) return nullptr;
    document::SetSymbolShape(own, made);
    own->SetTransform(geometry::IdentityTransformRecord());
    own->MarkModified();
    if (!built->AppendMember(own)) return nullptr;
  }
  if (built->MemberCount() == 0) return nullptr;
  // Ownership passes to the caller, and both callers put the result straight into a SharedRef.
  return built.release();
}

// The shape symbol's shape as a path with the symbol's linear transform in it.
int16_t ConvertShapeSymbol(CSelection& selection) {
  CSymbol* own = document::ReplaceCurrentSymbol(selection);
  const document::CShape* shape = document::GetShapeOfShapeSymbol(own);
  if (!shape) return 0;
  // The compound must be tested before the plain warped shape below, which would turn it into one
  // outline and lose the members' separate attributes.
  if (geometry::TransformHasExtras(own->GetTransform()) && shape->AsCompound()) {
    // The chain points at the symbol's own transform, so that may be reset only after the
    // conversion has finished.
    TransformChain chain{&own->GetTransform()};
    foundation::SharedRef<document::CShape> curves(
        ConvertWarpedCompound(*shape->AsCompound(), chain, 0));
    document::CShape* built = curves.Mutable();
    if (!built) return 0;
    document::SetSymbolShape(own, built);
    own->SetTransform(geometry::IdentityTransformRecord());
    own->MarkModified();
    selection.changed = 0;
    return 1;
  }
  if (geometry::TransformHasExtras(own->GetTransform())) {
    if (!ConvertWarpedShapeSymbol(own, *shape)) return 0;
    selection.changed = 0;
    return 1;
  }
  // Without extras no outline needs fitting; the shape supplies its own path.
  foundation::SharedRef<document::CShape> path(shape->ToPath());
  document::CShape* built = path.Mutable();
  if (!built) return 0;
  const geometry::TransformRecord& transform = own->GetTransform();
  const bool linear = geometry::TransformExtrasEmpty(transform.warps);
  if (linear && !geometry::IsIdentityMatrix(transform.matrix)) {
    // The matrix moves from the symbol into the path. The variable transform refers into own, so
    // it has to be read before SetTransform overwrites it. An identity matrix needs neither step.
    built->TransformShape(transform.matrix);
    own->SetTransform(geometry::IdentityTransformRecord());
  }
  document::SetSymbolShape(own, built);
  own->MarkModified();
  selection.changed = 0;
  return 1;
}

// The text's characters as curves: their outlines (as the text draws them, through its
// transform unless the text is laid out in a shape or on a path already) in one shape symbol
// with the text's fill and line, in the text's place.
int16_t ConvertTextSymbol(CSelection& selection, const CSymbol* symbol) {
  const auto* block = dynamic_cast<const text::CTextBlock*>(document::GetSymbolTextBlock(symbol));
  graphics::CRenderContext* ctx = graphics::GetTaskRenderContext();
  if (!block || !ctx) return 0;
  geometry::Path outline;
  geometry::TransformList aside;
  // The object transforms in the render context are set aside, so that the outline is collected
  // without them. The second swap puts them back and comes before the result is tested, so a
  // failure restores them as well.
  ctx->SwapObjectTransforms(aside);
  const bool collected =
      text::AppendTextOutlineToPath(*symbol, graphics::OUTLINE_BEZIERS, *ctx, outline);
  ctx->SwapObjectTransforms(aside);
  if (!collected || outline.count() == 0) return 0;
  if (!block->Record().flowShape &&
      !geometry::TransformPathByRecord(outline, true, symbol->GetTransform()))
    return 0;
  foundation::SharedRef<CSymbol> curves(document::BuildCurveSymbols(outline));
  CSymbol* built = curves.Mutable();
  if (!built) return 0;
  // A text without a fill or a line leaves that attribute of the curves as built. Both are read
  // before ReplaceCurrent, which takes the text symbol out of the selection.
  if (const graphics::CInteriorFill* fill = block->TextInteriorFill()) built->SetAttr3(fill, 0);
  if (const graphics::CLineFill* line = block->TextLineFill()) built->SetAttr1(line, 0);
  return document::ReplaceCurrent(built, selection) ? 1 : 0;
}

// A picture's presentation as curves: its symbols, under the picture symbol's own transform,
// in its place.
int16_t ConvertPictureSymbol(CSelection& selection, const CSymbol* symbol) {
  const document::COleItem* item = document::GetPictureOfSymbol(symbol);
  foundation::SharedRef<CSymbol> curves(item ? item->ConvertToSymbols() : nullptr);
  CSymbol* built = curves.Mutable();
  if (!built) return 0;
  geometry::TransformRecord placed;
  // The curves can bring a transform of their own, so it is composed with the picture's and not
  // overwritten by it.
  geometry::ComposeTransforms(built->GetTransform(), symbol->GetTransform(), placed);
  built->SetTransform(placed);
  geometry::FreeTransformExtras(placed.warps);
  return document::ReplaceCurrent(built, selection) ? 1 : 0;
}

int16_t ConvertDimensionSymbol(CSelection& selection, const CSymbol* symbol) {
  const auto* dimension = dynamic_cast<const document::CDimensionBase*>(symbol);
  CSymbol* picture = dimension ? dimension->ConvertDimensionToPicture() : nullptr;
  if (!picture) return 0;
  return document::ReplaceCurrent(picture, selection) ? 1 : 0;
}

}  // namespace

// Decides from the symbol alone and changes nothing, so it can serve as a query;
// ConvertSelectionToCurves starts with the same test.
bool CanConvertSelectionToCurves(CSelection& selection) {
  const CSymbol* symbol = SingleSelected(selection);
  if (!symbol) return false;
  switch (document::GetSymbolType(symbol)) {
    case document::SYMTYPE_GROUP: {
      const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
      if (!shape) return false;
      // A path with an identity transform has nothing left to convert. A path that was scaled or
      // turned still qualifies, because the conversion works the transform into its points.
      return shape->ShapeType() != document::SHAPE_PATH ||
             !geometry::IsIdentityTransformRecord(symbol->GetTransform());
    }
    case document::SYMTYPE_DIMENSION:
      return dynamic_cast<const document::CDimensionBase*>(symbol) != nullptr;
    case document::SYMTYPE_OLE: {
      const document::COleItem* item = document::GetPictureOfSymbol(symbol);
      return item && item->ConvertsToCurves();
    }
    case document::SYMTYPE_TEXT:
      return dynamic_cast<const text::CTextBlock*>(document::GetSymbolTextBlock(symbol)) != nullptr;
    default:
      return false;
  }
}

int16_t ConvertSelectionToCurves(CViewRecord& view) {
  CSelection& selection = view.selection;
  if (!CanConvertSelectionToCurves(selection)) return 0;
  CommitSelection(selection);
  const BoundsL before = selection.selBounds;
  // Shape symbols carry the type SYMTYPE_GROUP here. The test above has established that exactly
  // one symbol is selected.
  const bool shape = document::GetSymbolType(SingleSelected(selection)) == document::SYMTYPE_GROUP;
  // From here to EndBatch there is no early return, so that the batch is closed even when the
  // conversion fails and done stays 0.
  const foundation::CStateContext::BatchToken token =
      foundation::SelectionStateContext().BeginBatch();
  int16_t done = 0;
  {
    CTransformBracket bracket(view, 0);
    // Must precede the walk, since the steps replace the symbol or its shape and the old state
    // would be gone.
    RecordUndoBySymbolState(selection, document::UNDO_CONVERT_TO_CURVES);
    document::EnumSelection(
        [&](CSelection& s, const CSymbol* y) -> int16_t {
          if (shape) {
            done = ConvertShapeSymbol(s);
          } else if (document::GetSymbolType(y) == document::SYMTYPE_TEXT) {
            done = ConvertTextSymbol(s, y);
          } else if (document::GetSymbolType(y) == document::SYMTYPE_OLE) {
            done = ConvertPictureSymbol(s, y);
          } else {
            done = ConvertDimensionSymbol(s, y);
          }
          // Ends the walk after the one selected symbol.
          return 0;
        },
        selection);
    RepaintMoved(view, before);
  }
  // Sent after the bracket's scope has closed, so the marks and the tool's feedback are back when
  // the change is announced, and before the batch ends.
  foundation::SelectionStateContext().NotifyChange(nullptr);
  foundation::SelectionStateContext().EndBatch(token, nullptr);
  return done;
}

void ApplyTransformToSelection(CViewRecord& view, const geometry::TransformRecord& transform) {
  WalkMovingSelection(view, [&](CSelection& s, const CSymbol* y) {
    return document::TransformCurrent(s, y, transform);
  });
}

void OffsetSelection(CViewRecord& view, int32_t dx, int32_t dy) {
  geometry::TransformRecord move = Translation(dx, dy);
  ApplyTransformToSelection(view, move);
  MarkTransformChanged(view);
  geometry::FreeTransformExtras(move.warps);
}

int16_t DuplicateSelection(CViewRecord& view, int32_t dx, int32_t dy) {
  CSelection& selection = view.selection;
  if (document::CountSelected(selection) == 0) return 0;
  // Collected before pasting, because afterwards the selection is what the paste left selected,
  // and the offset and the undo record work on that.
  document::SymbolList originals;
  document::ForEachSelected(
      [&](CSelection& s, const CSymbol* y) {
        return document::CollectSelectedAtTail(s, y, originals);
      },
      selection);
  const int16_t pasted = PasteSymbols(view, originals);
  if (document::CountSelected(selection) == 0) return 0;
  if (dx || dy) OffsetSelection(view, dx, dy);
  // Recorded after the offset, so that the copies are recorded in their final place.
  RecordUndoBySymbolCopy(selection, document::UNDO_DUPLICATE);
  return pasted;
}

namespace {

// As the Rotation page shows them: 45 degrees until one is stored.
int16_t RotationPreference(uint16_t key) {
  // In tenths of a degree, so 450 is 45 degrees. The clamp holds a stored value between none and
  // one full turn: -50 becomes 0 and 4000 becomes 3600. The callers can therefore negate it within
  // 16 bits.
  int16_t value = 450;
  nativefile::GetProfileEntryValue(nativefile::PROFILE_SECTION_PREFERENCES, key, &value,
                                   nativefile::GetProfileDocument());
  return std::clamp<int16_t>(value, 0, 3600);
}

}  // namespace

void CentreSelection(CViewRecord& view, const geometry::PointL* devicePoint) {
  CDrawView* drawView = dynamic_cast<CDrawView*>(&view);
  if (!drawView) return;
  CSelection& selection = view.selection;
  CommitSelection(selection);
  const BoundsL b = selection.selBounds;
  if (geometry::IsRectEmptyL(b)) return;
  geometry::PointL device{0, 0};
  if (devicePoint) {
    device = *devicePoint;
  } else {
    // Without a given point the middle of the client area is used; a view that has no window yet
    // falls back to device point 0, 0.
    RECT r{0, 0, 0, 0};
    if (drawView->m_hWnd) GetClientRect(drawView->m_hWnd, &r);
    device = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The point goes through as a rectangle of no size, so left and top of the result are its world
  // position.
  const BoundsL at = drawView->DeviceToWorld({device.x, device.y, device.x, device.y});
  // Offsets of symbols far out saturate rather than wrap.
  const int64_t cx = (int64_t{b.left} + b.right) / 2, cy = (int64_t{b.top} + b.bottom) / 2;
  // Bounds from 100 to 300 have their middle at 200; if the target is at 500, the selection moves
  // by 300.
  OffsetSelection(view, Clamp32(at.left - cx), Clamp32(at.top - cy));
}

int16_t RotationStepPreference() {
  return RotationPreference(PREFKEY_F8_INCREMENT);
}

int16_t RotationConstraintPreference() {
  return RotationPreference(PREFKEY_MANUAL_INCREMENT);
}

// Hands out the list itself, so a caller's changes act on the steps the dialog uses.
std::vector<dialogs::TransformStep>& TransformationHistory() {
  return dialogs::TransformStepList();
}

bool TransformationHistoryLocked() {
  const CTransformDialog* dialog = GetTransformDialog();
  // The qualifier picks the function; the bare name would also meet the vector alias declared in
  // the unnamed namespace above.
  return dialog && dialog->m_hWnd && app::TransformChain().HasStepInProgress();
}

dialogs::TransformStep* AppendRotationToHistory(int16_t angle, int16_t origin,
                                                std::vector<dialogs::TransformStep>& history) {
  // The lock concerns the dialog's list only, recognised by its address; a different vector is
  // appended to regardless. The returned pointer refers into the vector and holds only until that
  // vector next changes.
  if (&history == &TransformationHistory() && TransformationHistoryLocked()) return nullptr;
  dialogs::TransformStep step;
  step.kind = dialogs::TRANSFORM_ROTATE;
  step.value1 = angle;
  step.origin = origin;
  try {
    history.push_back(step);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return &history.back();
}

namespace {

// The origin column (0 the left side, 1 the middle, 2 the right) of the coordinate that a
// scale by sx with translation d keeps, over the old extent from low to high.
int16_t FixedColumn(double scale, double d, int32_t low, int32_t high) {
  // A scale of 1 moves everything alike and keeps no coordinate, so it counts as the middle, which
  // also avoids dividing by zero.
  if (std::fabs(1 - scale) < 1e-9) return 1;
  // Solves x = scale * x + d. Over 0 to 100 with scale 2, a d of 0 keeps 0 and gives column 0, -50
  // keeps 50 and gives 1, and -100 keeps 100 and gives 2.
  const double fixed = d / (1 - scale);
  const double mid = (double(low) + high) / 2;
  const double dl = std::fabs(fixed - low), dm = std::fabs(fixed - mid),
               dh = std::fabs(fixed - high);
  if (dl <= dm && dl <= dh) return 0;
  return dh < dm ? 2 : 1;
}

int32_t Percent(double scale) {
  // Clamped before rounding, so that the result fits 32 bits. A scale of 0.5 gives 50 and a
  // mirroring -1 gives -100.
  return int32_t(std::lround(std::clamp(scale * 100, -2e9, 2e9)));
}

// What this file keeps for the run, in the program's state.
struct ArrangeCommandsKept : framework::CStatePart {
  // Only compared with the current tool, never followed or freed here.
  const framework::CToolBase* rotateTool = nullptr;
  // Addresses used for comparison only. A tool must be taken out before it is destroyed, or a
  // later tool at the same address would count as refusing.
  std::vector<const framework::CToolBase*> quickTransformRefusers;
};

ArrangeCommandsKept& Kept() {
  return RunState<ArrangeCommandsKept>(RunPart::kArrangeCommands);
}

std::vector<const framework::CToolBase*>& QuickTransformRefusers() {
  return Kept().quickTransformRefusers;
}

}  // namespace

void ApplyResizeTransform(CViewRecord& view, framework::CToolBase* tool,
                          const geometry::TransformRecord& transform, const BoundsL& oldRect,
                          const BoundsL& newRect, int16_t feedbackFlag) {
  (void)newRect;
  // Suspended by hand around the caller's tool. Unlike the commands that use CTransformBracket,
  // this one sends the change notice while the marks and the feedback are still suspended.
  document::CSelection* marks = view.SuspendSelectionMarks();
  if (tool) tool->SuspendFeedback(feedbackFlag);
  // The geometry must be recorded before the transform changes it.
  RecordUndoByGeometry(view.selection, document::UNDO_TRANSFORMATION);
  ApplyTransformToSelection(view, transform);
  MarkTransformChanged(view);
  if (!TransformationHistoryLocked()) {
    // The origin points are the centre, the corners and sides from the top left row by row,
    // and the pivot.
    const geometry::AffineMatrix& m = transform.matrix;
    // The old extent is the right one to measure against, because the transform maps from the old
    // coordinates.
    const int16_t column = FixedColumn(m.m11, m.dx, oldRect.left, oldRect.right);
    const int16_t row = FixedColumn(m.m22, m.dy, oldRect.top, oldRect.bottom);
    static constexpr int16_t kOrigins[3][3] = {{1, 2, 3}, {4, 0, 5}, {6, 7, 8}};
    dialogs::TransformStep step;
    step.kind = dialogs::TRANSFORM_SCALE;
    step.value1 = Percent(m.m11);
    step.value2 = Percent(m.m22);
    // A resize that keeps the right side and the top has column 2 and row 0, which gives origin 3;
    // one that keeps the middle both ways gives 0.
    step.origin = kOrigins[row][column];
    try {
      TransformationHistory().push_back(step);
    } catch (const std::bad_alloc&) {
      // The resize stays; only Repeat Last does not know of it.
    }
  }
  foundation::SelectionStateContext().NotifyChange(nullptr);
  if (tool) tool->ResumeFeedback(feedbackFlag);
  view.ResumeSelectionMarks(marks);
}

void RefuseQuickTransforms(const framework::CToolBase* tool, bool refuse) {
  std::vector<const framework::CToolBase*>& tools = QuickTransformRefusers();
  // Removed first in either case, so a tool is listed at most once however often it refuses, and
  // refuse set to false simply takes it out. Null is not added.
  std::erase(tools, tool);
  if (refuse && tool) tools.push_back(tool);
}

bool RefusesQuickTransforms(const framework::CToolBase* tool) {
  const std::vector<const framework::CToolBase*>& tools = QuickTransformRefusers();
  return tool && std::find(tools.begin(), tools.end(), tool) != tools.end();
}

namespace {

// The rotation of the selection by tenths about the pivot, recorded under "Undo
// Transformation"; state records when asked for, else geometry records.
void RotateSelection(CViewRecord& view, int16_t tenths, geometry::PointD pivot, bool stateRecords,
                     int16_t feedbackFlag) {
  geometry::TransformRecord rotation;
  // The angle is in tenths of a degree and the pivot in world coordinates.
  geometry::RotateMatrixTenths(rotation.matrix, tenths, pivot);
  CTransformBracket bracket(view, feedbackFlag);
  // Either kind of record has to be made before the transform is applied.
  if (stateRecords)
    RecordUndoBySymbolState(view.selection, document::UNDO_TRANSFORMATION);
  else
    RecordUndoByGeometry(view.selection, document::UNDO_TRANSFORMATION);
  ApplyTransformToSelection(view, rotation);
  MarkTransformChanged(view);
}

}  // namespace

bool RotationPivot(geometry::PointL& out) {
  // The callee works on a copy that starts with the caller's value, so out stays untouched when
  // there is no pivot.
  geometry::PointL pivot = out;
  if (!GetAppUpcalls().rotatePivot(pivot)) return false;
  out = pivot;
  return true;
}

void SetRotateTool(const framework::CToolBase* tool) {
  Kept().rotateTool = tool;
}

int16_t RotateSelectionByStep(CViewRecord& view, bool reverse, geometry::PointL pivot) {
  const int16_t step = RotationStepPreference();
  const int16_t angle = int16_t(reverse ? -step : step);
  RotateSelection(view, angle, {double(pivot.x), double(pivot.y)}, false, reverse ? 1 : 0);
  // Added after the steps already in the list, with the pivot noted as an origin code and not as
  // coordinates. If the list is locked the rotation still stands and is merely not listed.
  AppendRotationToHistory(angle, dialogs::kPivotOrigin, TransformationHistory());
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return 1;
}

int16_t CQuickTransformCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                            framework::CEventRouter*) {
  if (id != QUICK_FLIP_HORIZONTAL && id != QUICK_FLIP_VERTICAL && id != QUICK_ROTATE &&
      id != QUICK_ROTATE_BACK)
    return 0;
  if (code != EVT_QUERY && code != EVT_EXECUTE) return 0;
  CViewRecord* view = document::GetActiveView();
  if (!view) return 0;
  framework::CToolBase* tool = framework::GetCurrentTool();
  // While the tool is dragging, the command stays unavailable, so the selection does not change
  // under the drag.
  if (tool && tool->HasInputFlag(framework::INPUT_DRAGGING)) return 0;
  if (RefusesQuickTransforms(tool)) return 0;
  CSelection& selection = view->selection;
  const uint32_t count = document::CountSelected(selection);
  if (count == 0) return 0;
  // The query passes the same tests as the execution, so an enabled command finds its conditions
  // met. It returns before the commit and so leaves the selection unchanged.
  if (code == EVT_QUERY) return 1;
  CommitSelection(selection);
  const BoundsL b = selection.selBounds;
  // Summed in 64 bits, as two coordinates near the limit would overflow 32 bits before the
  // halving.
  const geometry::PointL centre{Clamp32((int64_t{b.left} + b.right) / 2),
                                Clamp32((int64_t{b.top} + b.bottom) / 2)};
  std::vector<dialogs::TransformStep>& history = TransformationHistory();
  if (id == QUICK_FLIP_HORIZONTAL || id == QUICK_FLIP_VERTICAL) {
    const bool horizontal = id == QUICK_FLIP_HORIZONTAL;
    geometry::TransformRecord flip;
    // Scaling by -1 about the centre mirrors: with the centre at 200, a point at 150 goes to 250.
    // The other axis keeps its factor of 1.
    geometry::ScaleMatrixAbout({double(centre.x), double(centre.y)}, horizontal ? -1 : 1,
                               horizontal ? 1 : -1, flip.matrix);
    {
      // The inner scope ends the bracket before the change notice below is sent.
      CTransformBracket bracket(*view, 0);
      RecordUndoByGeometry(selection, document::UNDO_TRANSFORMATION);
      ApplyTransformToSelection(*view, flip);
      MarkTransformChanged(*view);
    }
    if (!TransformationHistoryLocked()) {
      // The list is replaced, so that it holds this flip alone.
      history.clear();
      dialogs::TransformStep step;
      step.kind = dialogs::TRANSFORM_FLIP;
      // The mirror line: vertical for a flip from left to right.
      step.value1 = horizontal ? 900 : 0;
      history.push_back(step);
    }
    foundation::SelectionStateContext().NotifyChange(nullptr);
    return 1;
  }
  const bool reverse = id == QUICK_ROTATE_BACK;
  // The rotate tool turns about its pivot, the centre of the selection's handles.
  if (tool && tool == Kept().rotateTool) {
    geometry::PointL pivot = centre;
    if (!RotationPivot(pivot)) pivot = centre;
    return RotateSelectionByStep(*view, reverse, pivot);
  }
  const int16_t stepAngle = RotationStepPreference();
  const int16_t angle = int16_t(reverse ? -stepAngle : stepAngle);
  // One symbol turns about its own pivot, which stays where it was on the symbol.
  const CSymbol* single = count == 1 ? document::GetFirst(selection) : nullptr;
  geometry::PointL pivot = centre;
  if (single) {
    // The offset is counted from the centre of the bounds: a centre at 200, 100 and an offset of
    // 30, 0 put the pivot at 230, 100.
    pivot.x = Clamp32(int64_t{pivot.x} + single->PivotOffset().x);
    pivot.y = Clamp32(int64_t{pivot.y} + single->PivotOffset().y);
  }
  RotateSelection(*view, angle, {double(pivot.x), double(pivot.y)}, true, reverse ? 1 : 0);
  if (single) {
    document::EnumSelection(
        [&](CSelection& s, const CSymbol*) -> int16_t {
          CSymbol* own = document::ReplaceCurrentSymbol(s);
          if (!own) return 0;
          const BoundsL nb = own->GetBounds();
          // Turning about an off-centre pivot moves the centre of the bounds, so the offset is
          // worked out anew to keep the pivot in place. With the pivot at 230, 100 and the new
          // centre at 230, 70 it becomes 0, 30. The bounds must be read after the rotation.
          own->SetPivotOffset({Clamp32(int64_t{pivot.x} - (int64_t{nb.left} + nb.right) / 2),
                               Clamp32(int64_t{pivot.y} - (int64_t{nb.top} + nb.bottom) / 2)});
          s.changed = 0;
          return 0;
        },
        selection);
    // Takes over the symbol altered by the walk before the change is announced.
    selection.Commit();
  }
  if (!TransformationHistoryLocked()) {
    history.clear();
    // Origin 0 is the centre in the numbering of kOrigins.
    AppendRotationToHistory(angle, 0, history);
  }
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return 1;
}

}  // namespace app
