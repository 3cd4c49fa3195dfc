/*
 * Turns a chain of transform steps into finished geometry on the selection, and supplies the
 * pivot, frames and outlines that a preview of it needs. ApplyTransformWithCopies is the main
 * path: it checks the step kinds against the selection, has ComputeCopyTransforms work out one
 * accumulated transform and one frame per copy, checks the last frame and the number of symbols,
 * and only then records undo and changes the drawing. The pivot record is shared program-wide and
 * is rewritten by each UpdateRibbonPivot call.
 */
#include "app/transformapply.h"

#include <algorithm>
#include <memory>

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/runstate.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/format.h"
#include "foundation/statecontext.h"
#include "foundation/waitcursor.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"

namespace app {

using document::CSelection;
using document::CSymbol;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// The sum is taken in 64 bits because two large coordinates can exceed 32. The division cuts
// toward zero: Mid(0, 3) is 1 and Mid(-3, 0) is -1.
int32_t Mid(int32_t a, int32_t b) {
  return int32_t((int64_t{a} + b) / 2);
}

void ShowRefusal(uint16_t message, uint16_t help) {
  foundation::ShowMessageFmt(message, foundation::FormatArg(), int16_t(help),
                             MB_OK | MB_ICONEXCLAMATION, 0);
}

}  // namespace

uint32_t GetTransformStepKinds(const std::vector<dialogs::TransformStep>& steps) {
  uint32_t kinds = 0;
  for (const dialogs::TransformStep& step : steps) {
    switch (step.kind) {
      case dialogs::TRANSFORM_MOVE:
        kinds |= STEPKIND_MOVE;
        break;
      case dialogs::TRANSFORM_SCALE:
        kinds |= STEPKIND_SCALE;
        break;
      case dialogs::TRANSFORM_FLIP:
        // A mirror along an axis is a scale by -1; any other line needs a rotation too.
        kinds |= STEPKIND_SCALE;
        // Angles are in tenths of a degree, so 0 and 900 are the two axes. A flip at 450 gives
        // STEPKIND_SCALE | STEPKIND_ROTATE, which is 6, and a symbol that refuses rotation then
        // refuses the flip.
        if (step.value1 != 0 && !(step.value1 == 900 && step.value2 == 0)) kinds |= STEPKIND_ROTATE;
        break;
      case dialogs::TRANSFORM_ROTATE:
        kinds |= STEPKIND_ROTATE;
        break;
      case dialogs::TRANSFORM_SKEW:
        kinds |= STEPKIND_SKEW;
        break;
      default:
        break;
    }
  }
  return kinds;
}

namespace {

// What this file keeps for the run, in the program's state.
struct TransformApplyKept : framework::CStatePart {
  RibbonPivot ribbonPivot;
};

TransformApplyKept& Kept() {
  return RunState<TransformApplyKept>(RunPart::kTransformApply);
}

}  // namespace

RibbonPivot& RibbonPivotRecord() {
  return Kept().ribbonPivot;
}

const RibbonPivot& UpdateRibbonPivot(document::CSelection& selection, bool rotateMode,
                                     uint32_t restrictions) {
  RibbonPivot& pivot = RibbonPivotRecord();
  const uint32_t count = document::CountSelected(selection);
  if (count == 0) {
    // Only valid is cleared; point keeps the value of the last selection, so it must not be read
    // without checking valid or the selection.
    pivot.valid = 0;
    return pivot;
  }
  if (!selection.changed) selection.Commit();
  const BoundsL& b = selection.selBounds;
  PointL centre{int32_t((int64_t{b.left} + b.right) / 2), int32_t((int64_t{b.top} + b.bottom) / 2)};
  if (count == 1) {
    const PointL offset = document::GetFirst(selection)->PivotOffset();
    // The offset can carry the sum past 32 bits, so it is added in 64 and clamped.
    centre = {geometry::ClampToLong(int64_t{centre.x} + offset.x),
              geometry::ClampToLong(int64_t{centre.y} + offset.y)};
  }
  pivot.point = centre;
  // The mask 0x0C is STEPKIND_ROTATE | STEPKIND_SKEW. The point above is stored even when valid
  // becomes 0, and a caller that passes rotateMode false can still use it.
  pivot.valid = rotateMode && (restrictions & 0x0C) == 0 ? 1 : 0;
  return pivot;
}

int16_t GetTransformToolMode(const document::CSelection& selection, bool rotateMode,
                             uint32_t restrictions, int16_t& available) {
  // The two answers are independent: in rotate mode the result is 4 even when available is 0.
  available = rotateMode && (restrictions & 0x0C) != 0 ? 0 : 1;
  if (rotateMode) return 4;
  if (document::CountSelected(selection) != 1) return 1;
  const document::CSymbol* symbol = document::GetFirst(selection);
  const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  if (!shape ||
      (shape->ShapeType() != document::SHAPE_LINE && shape->ShapeType() != document::SHAPE_POLYGON))
    return 1;
  return symbol->GetTransform().warps.entries.empty() ? 2 : 1;
}

HandleFrame HandleFrameOfBounds(const BoundsL& b, PointL pivot) {
  const int32_t cx = Mid(b.left, b.right), cy = Mid(b.top, b.bottom);
  return HandleFrame{PointL{cx, cy},
                     PointL{b.left, b.top},
                     PointL{cx, b.top},
                     PointL{b.right, b.top},
                     PointL{b.left, cy},
                     PointL{b.right, cy},
                     PointL{b.left, b.bottom},
                     PointL{cx, b.bottom},
                     PointL{b.right, b.bottom},
                     pivot};
}

bool CheckPreviewFitsPage(const HandleFrame& frame, const document::CPage* page) {
  if (!page) return true;
  const int64_t width = page->Setup().width, height = page->Setup().height;
  const int64_t m = std::max(width, height);
  // A flip or rotation can leave corner 1 to the right of or below corner 8, so the extremes are
  // sorted out first. On a page 2000 wide and 3000 high, m is 3000 and the frame must touch x from
  // -3000 to 5000 and y from -3000 to 6000.
  const int64_t minX = std::min(frame[1].x, frame[8].x), maxX = std::max(frame[1].x, frame[8].x);
  const int64_t minY = std::min(frame[1].y, frame[8].y), maxY = std::max(frame[1].y, frame[8].y);
  return maxX >= -m && minX <= width + m && maxY >= -m && minY <= height + m;
}

bool ComputeCopyTransforms(dialogs::CTransformChain& chain, const HandleFrame& start,
                           int32_t copies, std::vector<geometry::TransformRecord>& transforms,
                           std::vector<HandleFrame>& frames) {
  transforms.clear();
  frames.clear();
  geometry::TransformRecord total;
  HandleFrame frame = start;
  bool ok = true;
  // Each pass starts the steps from the frame the previous copy ended on, while total gathers
  // everything since the original. A move by 10 with 3 copies gives transforms of 10, 20 and 30.
  for (int32_t k = 1; k <= copies && ok; ++k) {
    chain.SetBase(frame, geometry::IdentityTransformRecord());
    geometry::ComposeTransforms(total, chain.Combined(), total);
    transforms.emplace_back();
    geometry::CopyTransform(total, transforms.back());
    // If total has warps and its copy has none, copying them failed; the loop ends and the result
    // is false, with the vectors holding what was made so far.
    ok = geometry::TransformExtrasEmpty(total.warps) ||
         !geometry::TransformExtrasEmpty(transforms.back().warps);
    frame = chain.LastPoints();
    frames.push_back(frame);
  }
  // Reached after a failure too, so the chain does not stay based on a copy's frame.
  chain.SetBase(start, geometry::IdentityTransformRecord());
  return ok;
}

std::vector<PreviewFrame> PreviewFrameCopies(int32_t copies) {
  std::vector<PreviewFrame> out;
  if (copies <= 0) {
    out.push_back({1, true});
    return out;
  }
  out.push_back({1, true});
  // Here i is the copy number less one. With 12 copies, i from 1 to 4 gives copies 2 to 5 and i
  // from 7 to 11 gives copies 8 to 12, so 6 and 7 are left out. Up to 10 copies nothing is
  // skipped.
  for (int32_t i = 1; i <= copies - 1; ++i)
    if (i < 5 || i > copies - 6) out.push_back({i + 1, i == copies - 1});
  return out;
}

void DrawHandleFrameOutline(graphics::CRenderContext& ctx, const HandleFrame& frame,
                            bool emphasised) {
  const int16_t rop = ctx.RasterOp();
  // Drawing the same outline twice in this mode brings the old pixels back, which is how a preview
  // is erased. The caller's mode is put back at the end.
  ctx.SetRasterOp(R2_NOTXORPEN);
  const graphics::CSolidLineFill line(emphasised ? graphics::MakeRgbColor(255, 0, 0)
                                                 : graphics::MakeRgbColor(0, 0, 255));
  ctx.SetLineFill(&line, false);
  const int corners[5] = {1, 3, 8, 6, 1};
  for (int i = 0; i < 4; ++i) {
    const PointL edge[2] = {frame[size_t(corners[i])], frame[size_t(corners[i + 1])]};
    ctx.DrawPolyline(edge, 2, false);
  }
  ctx.SetRasterOp(rop);
}

int16_t ApplyTransformWithCopies(document::CViewRecord& view, dialogs::CTransformChain& chain,
                                 const HandleFrame& start, int32_t copies, bool group) {
  CSelection& selection = view.selection;
  const uint32_t count = document::CountSelected(selection);
  if (count == 0) return 0;
  foundation::CWaitCursorScope wait;
  std::vector<dialogs::TransformStep> steps;
  for (int32_t i = 0; i < int32_t(chain.StepCount()); ++i) {
    dialogs::TransformStep step;
    if (chain.GetTransformStep(i, step)) steps.push_back(step);
  }
  // The step kinds and the restriction mask use the same bits, so one common bit is enough to
  // refuse the whole sequence.
  if (GetTransformStepKinds(steps) & document::SelectionRestrictionMask(selection)) {
    ShowRefusal(MSG_TRANSFORM_REFUSED, HELP_TRANSFORM_REFUSED);
    return 0;
  }
  std::vector<geometry::TransformRecord> transforms;
  std::vector<HandleFrame> frames;
  // An apply in place has copies 0 but still needs one transform, the one taken by front() below.
  if (!ComputeCopyTransforms(chain, start, std::max(copies, 1), transforms, frames)) return 0;
  // Only the last copy's frame is tested, not those in between.
  if (!CheckPreviewFitsPage(frames.back(), view.Page())) {
    ShowRefusal(MSG_TRANSFORM_TOO_FAR, HELP_TRANSFORM_TOO_FAR);
    return 0;
  }
  // The limit is checked before anything is made, so that a refused apply leaves the drawing
  // and its history as they were.
  if (copies > 0 && int64_t(copies) * count > kMostTransformCopies) {
    ShowRefusal(MSG_TRANSFORM_TOO_MANY, HELP_TRANSFORM_TOO_MANY);
    return 0;
  }
  int16_t done = 0;
  {
    CTransformBracket bracket(view, 1);
    if (copies == 0) {
      // Recorded before the transform, while the symbols still have their old geometry.
      RecordUndoByGeometry(selection, document::UNDO_TRANSFORMATION);
      ApplyTransformToSelection(view, transforms.front());
      MarkTransformChanged(view);
      done = 1;
    } else {
      // The originals are listed up front because pasting replaces the selection they come from.
      document::SymbolList originals;
      document::ForEachSelected(
          [&](CSelection& s, const CSymbol* y) {
            return document::CollectSelectedAtTail(s, y, originals);
          },
          selection);
      document::SymbolList made;
      for (int32_t k = 0; k < copies; ++k) {
        for (auto* n = originals.GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
          const CSymbol* symbol = n->data.Get();
          if (!symbol) continue;
          foundation::SharedRef<CSymbol> copy(symbol->Copy());
          CSymbol* own = copy.Mutable();
          // Out of memory: the copies made so far are placed.
          if (!own) break;
          geometry::TransformRecord placed;
          // Every copy starts from the original's own transform, not from the copy before it,
          // since transforms[k] already contains all the earlier repetitions.
          geometry::ComposeTransforms(symbol->GetTransform(), transforms[size_t(k)], placed);
          own->SetTransform(placed);
          own->MarkModified();
          if (!made.InsertRefBefore(nullptr, copy)) break;
        }
      }
      document::SymbolList placed;
      if (group && !made.IsEmpty()) {
        auto* picture = new (std::nothrow) document::CMetafileSymbol(made);
        if (picture) {
          foundation::SharedRef<CSymbol> held(picture);
          (void)placed.InsertRefBefore(nullptr, held);
        }
      }
      // Without group, or when the picture could not be made, placed is empty and the loose copies
      // are put on the layer.
      const document::SymbolList& put = placed.IsEmpty() ? made : placed;
      if (!put.IsEmpty() && view.CurrentLayer()) {
        done = PasteSymbols(view, put) ? 1 : 0;
        // The pasted symbols are the selection by now, so the undo record for copies comes after
        // the paste, unlike the one in place.
        if (document::CountSelected(selection) > 0)
          RecordUndoBySymbolCopy(selection, document::UNDO_TRANSFORMATION);
      }
    }
  }
  // The bracket's block has ended, so listeners are told once the change is complete.
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return done;
}

}  // namespace app
