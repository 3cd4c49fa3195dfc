/*
 * Lays a text along a path, keeps the settings of that fit and makes its changes undoable.
 * Commands, panel events and presets all end in FitTextToPath, which checks text and path, brings
 * both into one coordinate system and hands them to LayOut. Settings, snapped point and pressed
 * buttons live in the text path tool, so they must be updated there before a refit.
 * CTextPathUndoRecord captures the text before and after a change and restores it through the same
 * LayOut.
 */
#include "tools/textpathfit.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/mainframe.h"
#include "app/textribbon.h"
#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "framework/tool.h"
#include "geometry/matrix.h"
#include "geometry/pathpiece.h"
#include "text/pathdraw.h"
#include "text/pathsettings.h"
#include "text/pathtext.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "tools/programtools.h"
#include "tools/runstate.h"
#include "tools/textpathtool.h"
#include "tools/textsession.h"
#include "win/user.h"

namespace tools {

using document::CSymbol;
using geometry::AffineMatrix;
using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct TextPathFitKept : framework::CStatePart {
  // The low four flag bits of the latest selection analysis. AnalyseTextPathSelection writes them
  // and PublishedTextPathFlags reads them without analysing again.
  uint8_t publishedFlags = 0;
};

TextPathFitKept& Kept() {
  return RunState<TextPathFitKept>(RunPart::kTextPathFit);
}

// The picture button's message that picks the cell (wParam the column, lParam the row).
constexpr UINT kSetButtonCell = WM_USER + 728;
// The spinner's message that sets its value (wParam).
constexpr UINT kSetSpinValue = WM_USER + 710;

// The preset table: low byte the justification, bit 8 forward, bit 9 above.
constexpr uint16_t kF = 0x100, kA = 0x200;
// Indexed by the low byte of a position command less 1, so the order of the entries has to follow
// the command numbers. TextPathPreset takes an entry apart.
constexpr uint16_t kPresets[28] = {
    2 | kF | kA, 2 | kF | kA, 2 | kF | kA, 2 | kF | kA,  // 1-4
    2 | kF,      2 | kF,      2 | kF,      2 | kF,       // 5-8
    2 | kA,      2 | kA,      2 | kA,      2 | kA,       // 9-12
    2,           2,           2,           2,            // 13-16
    0 | kF | kA, 2 | kF | kA, 1 | kF | kA,               // 17-19
    0 | kF,      2 | kF,      1 | kF,                    // 20-22
    1 | kA,      2 | kA,      0 | kA,                    // 23-25
    1,           2,           0,                         // 26-28
};

bool IsTextSymbol(const CSymbol* symbol) {
  return document::GetSymbolType(symbol) == document::SYMTYPE_TEXT;
}

const text::CTextBlock* BlockOf(const CSymbol* symbol) {
  if (!IsTextSymbol(symbol)) return nullptr;
  return text::AsTextBlock(static_cast<const document::CTextSymbol*>(symbol)->Block());
}

AffineMatrix Inverse(const AffineMatrix& m) {
  AffineMatrix out = geometry::kIdentityMatrix;
  geometry::InvertMatrix(out, m);
  return out;
}

PointL Map(PointL p, const AffineMatrix& m) {
  geometry::TransformPoints(&p, 1, m);
  return p;
}

// JustificationOf is the reverse. A new justification has to be added to both, or a fit read back
// from a text would differ from the one applied.
int16_t StartOptionOf(uint16_t justification) {
  switch (justification) {
    case FITJUSTIFY_LEFT:
      return text::PATHSTART_FIRST;
    case FITJUSTIFY_RIGHT:
      return text::PATHSTART_LAST;
    default:
      return text::PATHSTART_MIDDLE;
  }
}

uint16_t JustificationOf(int16_t startOption) {
  // Only the two low bits choose the start; higher bits in the option are ignored.
  switch (startOption & 3) {
    case text::PATHSTART_FIRST:
      return FITJUSTIFY_LEFT;
    case text::PATHSTART_LAST:
      return FITJUSTIFY_RIGHT;
    default:
      return FITJUSTIFY_CENTRE;
  }
}

// The side the engine places the text on: above 0, below 1; by its offset, above up to 50.
int16_t SideOf(const TextPathFit& fit) {
  if (fit.placement == FITPLACE_BELOW) return 1;
  // An offset of 49 gives side 0 and an offset of 50 gives side 1.
  if (fit.placement == FITPLACE_BY_OFFSET) return fit.offset >= 50 ? 1 : 0;
  return 0;
}

// Replaces the orientation bits and keeps the other flags. The path record must exist already,
// otherwise nothing is set.
void ApplyOrientation(uint16_t orientation, text::TextRecord& r) {
  if (!r.pathText) return;
  uint16_t bits = text::PATHORIENT_ROTATED;
  switch (orientation) {
    case FITORIENT_NONE:
      bits = text::PATHORIENT_UPRIGHT;
      break;
    case FITORIENT_SKEW_VERTICAL:
      bits = text::PATHORIENT_SKEW_ALONG;
      break;
    case FITORIENT_SKEW_HORIZONTAL:
      bits = text::PATHORIENT_SKEW_ACROSS;
      break;
    default:
      break;
  }
  r.pathText->flags = uint16_t((r.pathText->flags & ~text::PATHORIENT_MASK) | bits);
}

// Undoes the mapping of ApplyOrientation. A text without a path record reads as rotated, the same
// answer as for bits that match no other case.
uint16_t OrientationOf(const text::TextRecord& r) {
  if (!r.pathText) return FITORIENT_ROTATE;
  switch (r.pathText->flags & text::PATHORIENT_MASK) {
    case text::PATHORIENT_UPRIGHT:
      return FITORIENT_NONE;
    case text::PATHORIENT_SKEW_ALONG:
      return FITORIENT_SKEW_VERTICAL;
    case text::PATHORIENT_SKEW_ACROSS:
      return FITORIENT_SKEW_HORIZONTAL;
    default:
      return FITORIENT_ROTATE;
  }
}

// Lays the block along the shape under the transform with the fit; the alignment point is in
// the text symbol's coordinates (none when both are 0). False, the block as it was, when the
// engine refuses.
bool LayOut(text::CTextBlock& block, const document::CShape& shape,
            const geometry::TransformRecord& pathTransform, const TextPathFit& fit, PointL local,
            bool hasPoint) {
  text::TextRecord& r = block.Record();
  // Holds a reference of its own, so the old shape is still there to be put back after the record
  // has taken the new one.
  const foundation::SharedRef<document::CShape> oldShape = r.flowShape;
  const PointL oldStart = r.pathStart;
  r.flowShape.Share(&shape);
  r.pathStart = hasPoint ? local : PointL{text::kNoPathStart, text::kNoPathStart};
  // Shape and start point are set in the record before this call and put back if it fails. A
  // negative point index is passed as 0.
  if (!text::LayoutTextWithTransform(StartOptionOf(fit.justification), SideOf(fit), fit.offset,
                                     fit.direction == FITDIRECTION_REVERSE ? 1 : 0,
                                     std::max<int16_t>(fit.pointIndex, 0), &pathTransform, block)) {
    r.flowShape = oldShape;
    r.pathStart = oldStart;
    return false;
  }
  // Reached only after a layout that succeeded, so a refused fit leaves the orientation flags
  // alone.
  ApplyOrientation(fit.orientation, r);
  return true;
}

// A text linked into a chain flows on from shape to shape; it is not laid along a path (it
// could not leave its chain again).
bool IsLinkedText(const CSymbol* symbol) {
  const text::CTextBlock* block = BlockOf(symbol);
  return block && block->ChainCell();
}

// Either extent is enough: a level line has no height but can still carry text, while a single
// point has neither.
bool ShapeHasLength(const CSymbol* symbol) {
  if (!symbol) return false;
  const geometry::BoundsL& b = symbol->GetShapeBounds();
  return b.right > b.left || b.bottom > b.top;
}

// Trailing carriage returns and characters of code 18 do not count, so a text made only of these
// is empty. Blanks do count as text.
bool BlockHasText(const text::CTextBlock* block) {
  if (!block) return false;
  std::string content;
  text::GetSymbolPlainText(block->Layout(), content, block->Record());
  while (!content.empty() && (content.back() == '\r' || content.back() == 18)) content.pop_back();
  return !content.empty();
}

void Repaint(const geometry::BoundsL& area) {
  if (document::CViewRecord* view = document::GetActiveView()) view->InvalidateChangedArea(area, 0);
}

}  // namespace

// The refresh and reserved fields are not compared, so fits that differ only there are equal.
bool operator==(const TextPathFit& a, const TextPathFit& b) {
  return a.orientation == b.orientation && a.offset == b.offset &&
         a.justification == b.justification && a.placement == b.placement &&
         a.point.x == b.point.x && a.point.y == b.point.y && a.direction == b.direction &&
         a.pointIndex == b.pointIndex;
}

// An unknown choice falls back to the default of its field, while a number out of range moves to
// the nearest limit. FitTextToPath, ReadTextPathFit and the undo path depend on this for values
// that the layout code can map.
TextPathFit SanitizeTextPathFit(const TextPathFit& in) {
  TextPathFit fit = in;
  const TextPathFit defaults;
  if (fit.orientation != FITORIENT_NONE && fit.orientation != FITORIENT_ROTATE &&
      fit.orientation != FITORIENT_SKEW_VERTICAL && fit.orientation != FITORIENT_SKEW_HORIZONTAL)
    fit.orientation = defaults.orientation;
  fit.offset = std::clamp(fit.offset, kFitOffsetMin, kFitOffsetMax);
  if (fit.justification > FITJUSTIFY_CENTRE) fit.justification = defaults.justification;
  if (fit.placement != FITPLACE_ABOVE && fit.placement != FITPLACE_BELOW &&
      fit.placement != FITPLACE_BY_OFFSET)
    fit.placement = defaults.placement;
  if (fit.direction > FITDIRECTION_FORWARD) fit.direction = defaults.direction;
  if (fit.pointIndex < 0) fit.pointIndex = 0;
  // This pair marks a missing point. It becomes 0, 0, the form that FitTextToPath tests for.
  if (fit.point.x == -1 && fit.point.y == 32767) fit.point = {0, 0};
  fit.reserved = 0;
  return fit;
}

bool TextKeepsPath(const CSymbol* symbol) {
  const text::CTextBlock* block = BlockOf(symbol);
  return block && block->Record().flowShape && block->IsPathText();
}

// A text that is not on a path gives the default fit. The placement comes back as above or below,
// not as by offset, because the record stores only the side; the offset itself is kept.
TextPathFit ReadTextPathFit(const CSymbol* symbol) {
  TextPathFit fit;
  const text::CTextBlock* block = BlockOf(symbol);
  if (!block || !TextKeepsPath(symbol)) return fit;
  const text::TextRecord& r = block->Record();
  fit.orientation = OrientationOf(r);
  fit.offset = r.pathOffset;
  fit.justification = JustificationOf(r.pathStartOption);
  fit.placement = uint16_t(r.pathSide == 1 ? FITPLACE_BELOW : FITPLACE_ABOVE);
  fit.direction = r.pathReversed ? FITDIRECTION_REVERSE : FITDIRECTION_FORWARD;
  // Limited before the cast, since a plain narrowing could turn a large index into a negative one.
  fit.pointIndex = int16_t(std::clamp<int32_t>(r.pathStartIndex, INT16_MIN, INT16_MAX));
  if ((r.pathStart.x == -1 && r.pathStart.y == 32767) ||
      (r.pathStart.x == text::kNoPathStart && r.pathStart.y == text::kNoPathStart)) {
    fit.point = {0, 0};
  } else {
    // The record holds the point in the text's own coordinates. The symbol's transform brings it
    // out of them, and FitTextToPath applies the inverse on the way back in.
    fit.point = Map(r.pathStart, symbol->GetTransform().matrix);
  }
  return SanitizeTextPathFit(fit);
}

uint8_t PublishedTextPathFlags() {
  return Kept().publishedFlags;
}

int16_t FitFeedbackKind(uint16_t justification) {
  switch (justification) {
    case FITJUSTIFY_LEFT:
      return 16;
    case FITJUSTIFY_RIGHT:
      return 18;
    default:
      return 17;
  }
}

// Follows the feedback kinds 16 to 18: left gives 1063, centre 1064 and right 1065.
uint16_t FitCursorId(uint16_t justification) {
  return uint16_t(1063 + (FitFeedbackKind(justification) - 16));
}

// Left, centre, right and back to left; an unknown value starts the round again at left.
uint16_t NextFitJustification(uint16_t justification) {
  switch (justification) {
    case FITJUSTIFY_LEFT:
      return FITJUSTIFY_CENTRE;
    case FITJUSTIFY_CENTRE:
      return FITJUSTIFY_RIGHT;
    default:
      return FITJUSTIFY_LEFT;
  }
}

// The analysis of the active view's selection: the flags, and the text and path found.
uint8_t AnalyseTextPathSelection(const CSymbol** textOut, const CSymbol** pathOut) {
  uint8_t flags = 0;
  const CSymbol* text = nullptr;
  const CSymbol* path = nullptr;
  document::CViewRecord* view = document::GetActiveView();
  if (view) {
    document::CSelection& selection = view->selection;
    const uint32_t count = document::CountSelected(selection);
    const CSymbol* first = document::GetFirst(selection);
    // A single text already on a path can be fitted again by itself. The path returned stays null,
    // because the shape belongs to the text block and no path symbol is selected.
    if (count == 1 && TextKeepsPath(first)) {
      text = first;
      flags = FITFLAG_CAN_FIT | FITFLAG_EDIT_MODE;
      const document::CShape* shape = BlockOf(first)->Record().flowShape.Get();
      flags |= IsShapeClosed(shape) ? FITFLAG_CLOSED_PATH : FITFLAG_OPEN_PATH;
    } else if (count == 2) {
      // Order of selection does not matter: the first unlinked text and the first other symbol
      // with a shape are taken. Two texts, or two shapes, leave one of the pair empty.
      document::ForEachSelected(
          [&](document::CSelection&, const CSymbol* symbol) -> int16_t {
            if (IsTextSymbol(symbol)) {
              if (!text && !IsLinkedText(symbol)) text = symbol;
            } else if (!path && document::GetShapeOfShapeSymbol(symbol)) {
              path = symbol;
            }
            return 1;
          },
          selection);
      if (text && path) {
        flags = FITFLAG_CAN_FIT;
        flags |= IsShapeClosed(document::GetShapeOfShapeSymbol(path)) ? FITFLAG_CLOSED_PATH
                                                                      : FITFLAG_OPEN_PATH;
        if (TextKeepsPath(text)) flags |= FITFLAG_TEXT_HAS_PATH;
      } else {
        // Half a pair is dropped, so callers do not receive a text whose path is missing from a
        // selection of two.
        text = path = nullptr;
      }
    }
  }
  // Runs on each call, also when both out pointers are null, so asking CanFitTextToPath may change
  // the published flags. The caller gets the full set of flags, the state only the low four bits.
  Kept().publishedFlags = uint8_t(flags & 0x0F);
  if (textOut) *textOut = text;
  if (pathOut) *pathOut = path;
  return flags;
}

bool IsTextPathToolCurrent() {
  CTextPathTool* tool = ProgramTextPathTool();
  return tool && tool->IsCurrent() && tool->Fitting();
}

bool TextPathToolHoldsText() {
  CTextPathTool* tool = ProgramTextPathTool();
  return tool && tool->Fitting() && tool->FitText() != nullptr;
}

bool CanFitTextToPath() {
  // While the tool is fitting, the selection is not analysed and the published flags keep their
  // last value.
  if (IsTextPathToolCurrent()) return true;
  return (AnalyseTextPathSelection(nullptr, nullptr) & FITFLAG_CAN_FIT) != 0;
}

int16_t MakeTextPathToolCurrent() {
  if (IsTextPathToolCurrent()) return 1;
  app::CMainFrame* frame = app::GetMainFrame();
  // SendMessage returns only after the window has handled the command, so the check on the next
  // line already sees its effect.
  if (frame) SendMessage(frame->m_hWnd, WM_COMMAND, CMD_TEXT_TO_PATH_FIT, 0);
  return IsTextPathToolCurrent() ? 1 : 0;
}

int16_t LeaveTextPathTool() {
  CTextPathTool* tool = ProgramTextPathTool();
  if (!tool || !tool->IsCurrent() || !tool->View()) return 0;
  framework::CToolView* view = tool->View();
  framework::CToolBase* stored = tool->StoredTool();
  // The stored tool can be this tool itself. Setting it again would not leave it, so the default
  // tool is restored instead.
  if (stored && stored != tool)
    view->SetTool(stored, 0);
  else
    view->RestoreDefaultTool();
  return 1;
}

// Low byte 17 reads the entry 0 | kF | kA: justification 0, forward, above. Low byte 5 reads 2 |
// kF: justification 2, forward and, without kA, below. A byte outside 1 to 28 returns false and
// leaves the three results untouched.
bool TextPathPreset(uint8_t lowByte, uint16_t& justification, uint16_t& direction,
                    uint16_t& placement) {
  if (lowByte < 1 || lowByte > 28) return false;
  const uint16_t word = kPresets[lowByte - 1];
  justification = uint16_t(word & 0xFF);
  direction = (word & kF) ? FITDIRECTION_FORWARD : FITDIRECTION_REVERSE;
  placement = (word & kA) ? FITPLACE_ABOVE : FITPLACE_BELOW;
  return true;
}

// Compares estimated distances from the device origin, not x alone. For positive coordinates the
// estimate is the larger one plus half the smaller less a sixteenth of it: (30, 40) gives 40 + 15
// - 1 = 54, where the exact length is 50, and (100, 20) gives 100 + 10 - 1 = 109. The point with
// 54 counts as nearer. Equal estimates return false.
bool IsPathStartLeft(PointL first, PointL last, const AffineMatrix& view) {
  const auto estimate = [&](PointL p) {
    p = Map(p, view);
    const int32_t big = std::max(p.x, p.y), small = std::min(p.x, p.y);
    return int64_t(big) + (small >> 1) - (small >> 4);
  };
  return estimate(first) < estimate(last);
}

namespace {

// The fit at a preset position of the text and path the tool holds, recorded for undo.
int16_t FitAtPreset(CTextPathTool* tool, uint16_t command, bool closed, uint16_t justification,
                    uint16_t direction, uint16_t placement) {
  const CSymbol* path = tool->FitPath();
  const document::PathAlignmentRecord& record = tool->PathRecord();
  const geometry::PathPiece* piece = document::CurrentAlignmentPiece(record);
  if (!path || !piece) return 0;
  PointL point = {0, 0};
  const geometry::BoundsL& b = path->GetBounds();
  if (closed) {
    // The position repeats every four commands as top, bottom, left and right middle of the path's
    // bounds. The seventh command has remainder 6 % 4 = 2 and takes the left edge. The point need
    // not lie on the path; the snap below moves it there.
    switch ((command - FITPOS_CLOSED_FIRST) % 4) {
      case 0:
        point = {(b.left + b.right) / 2, b.top};
        break;
      case 1:
        point = {(b.left + b.right) / 2, b.bottom};
        break;
      case 2:
        point = {b.left, (b.top + b.bottom) / 2};
        break;
      default:
        point = {b.right, (b.top + b.bottom) / 2};
        break;
    }
  } else {
    // The path's first piece.
    const geometry::PathPiece* first = record.path.count() ? record.path.piece(0) : nullptr;
    if (!first || first->points.count == 0) return 0;
    const PointL a = first->points[0];
    const PointL z = first->points[uint16_t(first->points.count - 1)];
    AffineMatrix viewMatrix = geometry::kIdentityMatrix;
    // Without a view the matrix stays the identity and the ends are compared in object
    // coordinates.
    if (framework::CToolView* view = tool->View(); view && view->context)
      viewMatrix = view->context->Transform().ObjectToDevice();
    const bool startNearer = IsPathStartLeft(a, z, viewMatrix);
    const PointL nearer = startNearer ? a : z, farther = startNearer ? z : a;
    // Three commands make a round here: nearer end, middle, farther end. The ends are ordered by
    // where they appear in the view, not by the direction in which the path was drawn.
    switch ((command - FITPOS_OPEN_FIRST) % 3) {
      case 0:
        point = nearer;
        break;
      case 2:
        point = farther;
        break;
      default:
        // A piece of two points has no point between them, so their average is used. Otherwise the
        // middle entry of the point list is taken: index 3 of 7 points, index 2 of 4.
        if (first->points.count == 2)
          point = {(a.x + z.x) / 2, (a.y + z.y) / 2};
        else
          point = first->points[uint16_t(first->points.count / 2)];
        break;
    }
  }
  // The snap has to be kept before the point and index are read back below, or the fit would use
  // the values of an earlier snap.
  tool->SnapTextPathPoint(point);
  tool->KeepSnappedPoint();
  // Starts from a fresh fit, so an offset or orientation set earlier does not carry over into a
  // preset.
  TextPathFit fit;
  fit.orientation = FITORIENT_ROTATE;
  fit.offset = 0;
  fit.justification = justification;
  fit.placement = placement;
  fit.direction = direction;
  fit.point = tool->KeptPoint();
  fit.pointIndex = int16_t(std::max(tool->KeptIndex(), 0));
  tool->FitSettings() = fit;
  tool->FollowJustification();
  // Must be constructed before the fit, because the constructor captures the state that undo
  // returns to.
  CTextPathUndoRecord undo(document::UNDO_ALIGNMENT, tool->FitText());
  const int16_t result = FitTextToPath(fit, *tool);
  if (result) {
    // The orientation is read back from the text so that the tool's settings agree with what the
    // record now holds.
    const TextPathFit kept = ReadTextPathFit(tool->FitText());
    tool->FitSettings().orientation = kept.orientation;
    if (undo.Valid()) {
      undo.TakeAfter();
      document::AddToActiveHistory(undo);
    }
  }
  return result;
}

}  // namespace

// Returns 0 before anything is changed when the command is no position, the selection cannot be
// fitted or there is no tool.
int16_t ChooseTextPathPosition(uint16_t command) {
  const bool closed = command >= FITPOS_CLOSED_FIRST && command <= FITPOS_CLOSED_LAST;
  const bool open = command >= FITPOS_OPEN_FIRST && command <= FITPOS_OPEN_LAST;
  if (!closed && !open) return 0;
  uint16_t justification = 0, direction = 0, placement = 0;
  if (!TextPathPreset(uint8_t(command & 0xFF), justification, direction, placement)) return 0;
  if (!CanFitTextToPath()) return 0;
  CTextPathTool* tool = ProgramTextPathTool();
  if (!tool) return 0;
  // The text and path of the selection (or those the tool holds). Taking them up fits the
  // text once; that fit and the placing are one undo step.
  const bool attach = !tool->Fitting() || !tool->FitText();
  document::CUndoManager* history = attach ? document::GetActiveHistory() : nullptr;
  if (history) history->BeginUndoGroup();
  int16_t result = 0;
  // The tool is made current only when it holds no text yet. The group is closed below even if
  // that fails, so begin and end stay paired.
  if (!attach || MakeTextPathToolCurrent())
    result = FitAtPreset(tool, command, closed, justification, direction, placement);
  if (history) history->EndUndoGroup();
  return result;
}

// Returns 1 only if the text was laid out. It records no undo itself: callers that want a step
// create a CTextPathUndoRecord before the call and add it afterwards.
int16_t FitTextToPath(const TextPathFit& in, CTextPathTool& tool) {
  const CSymbol* textSymbol = tool.FitText();
  const CSymbol* pathSymbol = tool.FitPath();
  text::CTextBlock* block = MutableBlockOf(textSymbol);
  const document::CShape* shape = document::GetShapeOfShapeSymbol(pathSymbol);
  // A text in a chain is refused here too, since the tool may hold a text that did not come
  // through the selection analysis.
  if (!block || !shape || block->ChainCell()) return 0;
  // A path or text of no length: the fit is refused and nothing changes.
  if (!ShapeHasLength(pathSymbol) || !BlockHasText(block)) return 0;
  const TextPathFit fit = SanitizeTextPathFit(in);
  document::CViewRecord* view = document::GetActiveView();
  document::CSelection* marks = view ? view->SuspendSelectionMarks() : nullptr;
  // Taken before the layout, so that the repaint covers the place the text leaves as well as the
  // one it moves to.
  geometry::BoundsL area = textSymbol->GetBounds();
  // The path's coordinates in the text's: the path symbol's transform, then the text's
  // inverse.
  geometry::TransformRecord pathTransform;
  geometry::MultiplyMatrices(pathTransform.matrix, Inverse(textSymbol->GetTransform().matrix),
                             pathSymbol->GetTransform().matrix);
  // The point 0, 0 stands for no point, so an alignment point exactly at the origin cannot be told
  // from a missing one.
  const bool hasPoint = fit.point.x != 0 || fit.point.y != 0;
  const PointL local = Map(fit.point, Inverse(textSymbol->GetTransform().matrix));
  int16_t result = 0;
  // The result is assigned inside the call, so it stays 0 if the allocation fails before the
  // layout is done.
  if (foundation::TryAllocate(
          [&] { result = LayOut(*block, *shape, pathTransform, fit, local, hasPoint) ? 1 : 0; }) &&
      result) {
    // The flag is tested on the local copy and cleared in the tool's settings, so one request for
    // a refresh leads to one pending refit.
    if (fit.refresh) {
      tool.FitSettings().refresh = 0;
      tool.SetFitFlag(FITFLAG_REFIT_PENDING, true);
    }
    const_cast<CSymbol*>(textSymbol)->MarkModified();
    (void)geometry::UnionBounds(area, textSymbol->GetBounds(), area);
    Repaint(area);
  }
  // Reached on success and on failure alike; a return placed between the suspend and this line
  // would leave the selection marks suspended.
  if (view) view->ResumeSelectionMarks(marks);
  return result;
}

// Snaps the kept point again first, because the path may have changed since it was stored. A kept
// index below 0 is stored as 0. No undo is recorded; RefitTextPathWithUndo does that.
int16_t RefitTextPath(CTextPathTool& tool) {
  if (!tool.Fitting()) return 0;
  tool.SnapTextPathPoint(tool.KeptPoint());
  tool.KeepSnappedPoint();
  tool.FitSettings().point = tool.KeptPoint();
  tool.FitSettings().pointIndex = int16_t(std::max(tool.KeptIndex(), 0));
  return FitTextToPath(tool.FitSettings(), tool);
}

void CycleTextPathJustification(CTextPathTool& tool) {
  TextPathFit& fit = tool.FitSettings();
  fit.justification = NextFitJustification(fit.justification);
  tool.FollowJustification();
  // The pressed button is kept in line with the setting, because the next panel event rebuilds the
  // justification from it.
  tool.PanelPress(0) = fit.justification == FITJUSTIFY_LEFT    ? FITPANEL_LEFT
                       : fit.justification == FITJUSTIFY_RIGHT ? FITPANEL_RIGHT
                                                               : FITPANEL_CENTRE;
  // In edit mode only the settings change here and the text is not laid out again.
  if (!(tool.FitFlags() & FITFLAG_EDIT_MODE)) RefitTextPathWithUndo(tool);
}

int16_t PathFitPanelPressed(uint16_t id, const CTextPathTool& tool) {
  int group = -1;
  // The high byte of a control's id names its group. A button counts as pressed when it is the id
  // last stored for that group, so one button per group can be down.
  switch (id >> 8) {
    case FITPANEL_LEFT >> 8:
      group = 0;
      break;
    case FITPANEL_ABOVE >> 8:
      group = 1;
      break;
    case FITPANEL_REVERSE >> 8:
      group = 2;
      break;
    case FITPANEL_ROTATE >> 8:
      group = 3;
      break;
    default:
      return 0;
  }
  return tool.Fitting() && tool.PanelPress(group) == id ? 1 : 0;
}

// The direction and the kind of path together choose the pictures, so a change of either calls for
// UpdatePathFitPictures.
PathFitPictures PathFitPictureCells(bool closedPath, uint16_t direction) {
  const bool forward = direction == FITDIRECTION_FORWARD;
  if (closedPath) return forward ? PathFitPictures{0, 4, 16} : PathFitPictures{8, 12, 16};
  return forward ? PathFitPictures{11, 14, 15} : PathFitPictures{17, 20, 15};
}

void UpdatePathFitPictures(const CTextPathTool& tool) {
  const app::CTextRibbon* ribbon = app::GetTextRibbon();
  HWND panel =
      ribbon && ribbon->m_hWnd ? GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_PATH_PANEL) : 0;
  if (!panel) return;
  const PathFitPictures cells = PathFitPictureCells((tool.FitFlags() & FITFLAG_CLOSED_PATH) != 0,
                                                    tool.FitSettings().direction);
  if (HWND above = GetDlgItem(panel, FITPANEL_ABOVE))
    SendMessage(above, kSetButtonCell, cells.aboveColumn, cells.row);
  if (HWND below = GetDlgItem(panel, FITPANEL_BELOW))
    SendMessage(below, kSetButtonCell, cells.belowColumn, cells.row);
}

void ShowPathFitSettings(const CTextPathTool& tool) {
  UpdatePathFitPictures(tool);
  const app::CTextRibbon* ribbon = app::GetTextRibbon();
  HWND panel =
      ribbon && ribbon->m_hWnd ? GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_PATH_PANEL) : 0;
  if (HWND spinner = panel ? GetDlgItem(panel, FITPANEL_OFFSET) : 0)
    SendMessage(spinner, kSetSpinValue, WPARAM(tool.FitSettings().offset), 0);
}

// Stores the id in its group and then rebuilds the settings from all four groups, not just the one
// that changed. Code that changes the fit directly must therefore update PanelPress too, as
// ExecuteTextPathCommand does, or the next event would overwrite it.
int16_t OnPathFitPanelEvent(uint16_t id, int16_t offset, CTextPathTool& tool, bool stepping) {
  if (!tool.Fitting()) return 0;
  if (id >= FITPANEL_LEFT && id <= FITPANEL_RIGHT)
    tool.PanelPress(0) = id;
  else if (id == FITPANEL_ABOVE || id == FITPANEL_BELOW)
    tool.PanelPress(1) = id;
  else if (id == FITPANEL_REVERSE || id == FITPANEL_FORWARD)
    tool.PanelPress(2) = id;
  else if (id >= FITPANEL_ROTATE && id <= FITPANEL_NO_ROTATION)
    tool.PanelPress(3) = id;
  else if (id != FITPANEL_OFFSET)
    return 0;
  TextPathFit& fit = tool.FitSettings();
  switch (tool.PanelPress(0)) {
    case FITPANEL_LEFT:
      fit.justification = FITJUSTIFY_LEFT;
      break;
    case FITPANEL_RIGHT:
      fit.justification = FITJUSTIFY_RIGHT;
      break;
    default:
      fit.justification = FITJUSTIFY_CENTRE;
      break;
  }
  // Only two outcomes are possible, so any handled event replaces a placement by offset with above
  // or below.
  fit.placement = tool.PanelPress(1) == FITPANEL_BELOW ? FITPLACE_BELOW : FITPLACE_ABOVE;
  static constexpr uint16_t kOrient[4] = {FITORIENT_ROTATE, FITORIENT_SKEW_VERTICAL,
                                          FITORIENT_SKEW_HORIZONTAL, FITORIENT_NONE};
  // The table has to stand in the order of the button ids: FITPANEL_ROTATE + 2 takes the third
  // entry, the horizontal skew. An id below the range, as for a group without a press, is limited
  // to the first entry.
  fit.orientation = kOrient[std::clamp(tool.PanelPress(3) - FITPANEL_ROTATE, 0, 3)];
  // Other events leave the offset alone, whatever value was passed with them.
  if (id == FITPANEL_OFFSET) fit.offset = std::clamp(offset, kFitOffsetMin, kFitOffsetMax);
  fit.direction =
      tool.PanelPress(2) == FITPANEL_FORWARD ? FITDIRECTION_FORWARD : FITDIRECTION_REVERSE;
  if (id == FITPANEL_REVERSE || id == FITPANEL_FORWARD) UpdatePathFitPictures(tool);
  tool.FollowJustification();
  // While the value is being stepped, the refit is put off and no undo step is made. The closing
  // event cancels the timer and refits at once, so the run of steps does not end in two refits.
  if (stepping) {
    tool.ScheduleRefit();
    return 1;
  }
  tool.KillRefitTimer();
  return RefitTextPathWithUndo(tool);
}

// With query set it reports whether the command's setting is in force and changes nothing;
// otherwise it applies the setting and returns the result of the refit.
int16_t ExecuteTextPathCommand(uint16_t id, int16_t query, CTextPathTool& tool) {
  if (id < FITCMD_LEFT || id > FITCMD_BACKWARD) return 0;
  if (!tool.Fitting() || !tool.IsCurrent() || !document::GetActiveView()) return 0;
  TextPathFit& fit = tool.FitSettings();
  if (query) {
    switch (id) {
      case FITCMD_LEFT:
        return fit.justification == FITJUSTIFY_LEFT;
      case FITCMD_CENTRE:
        return fit.justification == FITJUSTIFY_CENTRE;
      case FITCMD_RIGHT:
        return fit.justification == FITJUSTIFY_RIGHT;
      case FITCMD_ABOVE:
        // For a placement by offset, 50 answers yes to both above and below: the tests are under
        // 51 here and over 49 for the other.
        return fit.placement == FITPLACE_ABOVE ||
               (fit.placement == FITPLACE_BY_OFFSET && fit.offset < 51);
      case FITCMD_BELOW:
        return fit.placement == FITPLACE_BELOW ||
               (fit.placement == FITPLACE_BY_OFFSET && fit.offset > 49);
      case FITCMD_FORWARD:
        return fit.direction == FITDIRECTION_FORWARD;
      default:
        return fit.direction == FITDIRECTION_REVERSE;
    }
  }
  switch (id) {
    case FITCMD_ABOVE:
      // Goes through the panel event, which stores the press and refits. The offset passed along
      // is not used for this id.
      return OnPathFitPanelEvent(FITPANEL_ABOVE, fit.offset, tool);
    case FITCMD_BELOW:
      return OnPathFitPanelEvent(FITPANEL_BELOW, fit.offset, tool);
    case FITCMD_LEFT:
      fit.justification = FITJUSTIFY_LEFT;
      break;
    case FITCMD_CENTRE:
      fit.justification = FITJUSTIFY_CENTRE;
      break;
    case FITCMD_RIGHT:
      fit.justification = FITJUSTIFY_RIGHT;
      break;
    case FITCMD_FORWARD:
      fit.direction = FITDIRECTION_FORWARD;
      break;
    default:
      fit.direction = FITDIRECTION_REVERSE;
      break;
  }
  tool.FollowJustification();
  // The settings were written directly above, so the matching presses are stored as well.
  tool.PanelPress(0) = fit.justification == FITJUSTIFY_LEFT    ? FITPANEL_LEFT
                       : fit.justification == FITJUSTIFY_RIGHT ? FITPANEL_RIGHT
                                                               : FITPANEL_CENTRE;
  tool.PanelPress(2) = fit.direction == FITDIRECTION_FORWARD ? FITPANEL_FORWARD : FITPANEL_REVERSE;
  UpdatePathFitPictures(tool);
  return RefitTextPathWithUndo(tool);
}

// Without a valid record the refit is not tried, so no change is made that could not be undone. If
// the refit fails, the record is dropped and the history stays as it was.
int16_t RefitTextPathWithUndo(CTextPathTool& tool) {
  CTextPathUndoRecord record(document::UNDO_ALIGNMENT, tool.FitText());
  if (!record.Valid()) return 0;
  // Cleared before the refit and not after it, since FitTextToPath may set the flag again for a
  // refresh.
  tool.SetFitFlag(FITFLAG_REFIT_PENDING, false);
  const int16_t result = RefitTextPath(tool);
  if (result) {
    record.TakeAfter();
    document::AddToActiveHistory(record);
  }
  return result;
}

// Needs a selection in the active view, yet works on the text the tool holds, not on the selected
// symbol.
int16_t RemoveTextFromCurve() {
  CTextPathTool* tool = ProgramTextPathTool();
  document::CViewRecord* view = document::GetActiveView();
  if (!tool || !view || !document::CountSelected(view->selection)) return 0;
  const CSymbol* textSymbol = tool->Fitting() ? tool->FitText() : nullptr;
  text::CTextBlock* block = MutableBlockOf(textSymbol);
  if (!block || !block->Record().flowShape) return 0;
  // Captures the path and fit while the text still has them; after the detaching they could no
  // longer be read.
  CTextPathUndoRecord record(document::UNDO_REMOVE_CURVE, textSymbol);
  if (!record.Valid()) return 0;
  document::CSelection* marks = view->SuspendSelectionMarks();
  geometry::BoundsL area = textSymbol->GetBounds();
  bool detached = false;
  if (foundation::TryAllocate([&] {
        detached = text::SetTextBlockFlowShape(nullptr, nullptr, *block);
        if (detached) block->Record().flowShape = {};
      }) &&
      detached) {
    const_cast<CSymbol*>(textSymbol)->MarkModified();
    (void)geometry::UnionBounds(area, textSymbol->GetBounds(), area);
    record.TakeAfter();
    document::AddToActiveHistory(record);
    tool->SetFitFlag(FITFLAG_REMOVED, true);
    view->InvalidateChangedArea(area, 0);
  }
  view->ResumeSelectionMarks(marks);
  return detached ? 1 : 0;
}

// --- The undo record --------------------------------------------------------------------

CTextPathUndoRecord::State CTextPathUndoRecord::Capture(const CSymbol* symbol) {
  State s;
  s.symbolTransform = symbol->GetTransform().matrix;
  if (const text::CTextBlock* block = BlockOf(symbol)) {
    const text::TextRecord& r = block->Record();
    s.anchor = r.anchor;
    if (TextKeepsPath(symbol)) {
      s.path = r.flowShape;
      s.pathTransform = r.textTransform.matrix;
      s.fit = ReadTextPathFit(symbol);
      s.orientation = OrientationOf(r);
    }
  }
  return s;
}

// Brings the symbol's transform back first and then either lays the text along the stored path or
// detaches it. Undo and Redo differ only in the state they pass.
int16_t CTextPathUndoRecord::Restore(const State& s, const CSymbol* symbol) {
  text::CTextBlock* block = MutableBlockOf(symbol);
  if (!block) return 0;
  geometry::BoundsL area = symbol->GetBounds();
  geometry::TransformRecord symbolTransform;
  symbolTransform.matrix = s.symbolTransform;
  const_cast<CSymbol*>(symbol)->SetTransform(symbolTransform);
  bool ok = true;
  if (s.path) {
    const bool hasPoint = s.fit.point.x != 0 || s.fit.point.y != 0;
    // The fit keeps its point outside the text's coordinates, so it is mapped back with the stored
    // transform, the one it was read under.
    const PointL local = Map(s.fit.point, Inverse(s.symbolTransform));
    geometry::TransformRecord pathTransform;
    pathTransform.matrix = s.pathTransform;
    ok = LayOut(*block, *s.path, pathTransform, s.fit, local, hasPoint);
  } else if (block->Record().flowShape) {
    ok = text::SetTextBlockFlowShape(nullptr, nullptr, *block);
    block->Record().flowShape = {};
  }
  const_cast<CSymbol*>(symbol)->MarkModified();
  (void)geometry::UnionBounds(area, symbol->GetBounds(), area);
  Repaint(area);
  return ok ? 1 : 0;
}

// For a symbol that has no text block m_text stays empty, and Undo and Redo then return 0. The
// after state starts equal to the before state, so a record without TakeAfter changes nothing on
// redo.
CTextPathUndoRecord::CTextPathUndoRecord(uint16_t name, const CSymbol* symbol) : CUndoRecord(name) {
  if (!BlockOf(symbol)) return;
  m_text.Share(symbol);
  m_before = Capture(symbol);
  m_after = m_before;
}

// To be called once the change is complete and before the record goes into the history.
void CTextPathUndoRecord::TakeAfter() {
  if (m_text) m_after = Capture(m_text.Get());
}

// Returns null when memory runs out, so the caller has to test the result.
std::unique_ptr<document::CUndoRecord> CTextPathUndoRecord::Clone() const {
  std::unique_ptr<CTextPathUndoRecord> copy;
  if (!foundation::TryAllocate([&] { copy.reset(new CTextPathUndoRecord(*this)); })) return {};
  return copy;
}

// Counts the record itself, not the path shapes it keeps alive.
uint32_t CTextPathUndoRecord::GetSize() const {
  return uint32_t(sizeof(*this));
}

int16_t CTextPathUndoRecord::Undo(document::CSelection*) {
  int16_t result = 0;
  // The restoring allocates while it lays the text out; if that fails the result stays 0.
  if (m_text) (void)foundation::TryAllocate([&] { result = Restore(m_before, m_text.Get()); });
  return result;
}

int16_t CTextPathUndoRecord::Redo(document::CSelection*) {
  int16_t result = 0;
  if (m_text) (void)foundation::TryAllocate([&] { result = Restore(m_after, m_text.Get()); });
  return result;
}

}  // namespace tools
