/*
 * Makes, refreshes and removes the picture of box and text that shows a line's length, and keeps
 * the display switch and the label settings. A finished line passes through the switch and the
 * search for its ends to the creation, which has the text block built, wraps it into the picture,
 * inserts that into a symbol list and ties it to the line. Removal runs the other way: untie, then
 * take out of the list. Creation and removal each form one undo group when a history is active and
 * work unrecorded without one, so changes to their order must also fit the records.
 */
#include "text/linelengthlabel.h"

#include <memory>

#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/unitformat.h"
#include "foundation/unitparse.h"
#include "geometry/matrix.h"
#include "graphics/colorrecord.h"
#include "graphics/currentattributes.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "text/labeltext.h"
#include "text/textblock.h"

namespace text {

using document::CSymbol;
using foundation::SharedRef;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// The override words of the box and of the text: their attributes are their own.
constexpr uint16_t kBoxOverrides = 15;
constexpr uint16_t kTextOverrides = 63;
// The value flags a label keeps of its unit's.
constexpr uint8_t kLabelUnitFlags = 0x7F;

// The box behind the text is the paper's colour, unless the text is painted in it: then the
// box takes the inverted colour, so that the text stays readable.
graphics::ColorSpec BoxColor(const CTextBlock& block) {
  const graphics::ColorSpec paper = graphics::MakeRgbColor(255, 255, 255);
  const graphics::CInteriorFill* fill = block.Record().attribute1.get();
  const graphics::ColorSpec* text = fill ? fill->GetForeColor() : nullptr;
  if (text && graphics::EqualColorSpecs(*text, paper)) return graphics::InvertColorSpec(paper);
  return paper;
}

}  // namespace

// One instance, set up on the first call and shared by reference, so a change holds for labels
// created later. The decimals are set after the unit is loaded, since loading fills the same
// record.
LineLengthSettings& GetLineLengthSettings() {
  static LineLengthSettings settings = [] {
    LineLengthSettings s;
    foundation::LoadUnitDef(foundation::UNIT_INCHES, s.unit);
    s.unit.decimals = 2;
    return s;
  }();
  return settings;
}

// The parts sit in shared references until the end, so an early return lets go of whatever was
// made. The block may already be attached by then, so a caller that still needs it must hold it
// too.
SharedRef<CSymbol> BuildLineLengthGroup(const std::string& prefix, const std::string& suffix,
                                        const std::string& unitText, CTextBlock* block,
                                        const geometry::TransformRecord& transform,
                                        const BoundsL& box) {
  if (!block) return {};
  std::unique_ptr<document::CRectShape> rect = foundation::TryNew<document::CRectShape>(box, 0);
  if (!rect) return {};
  SharedRef<document::CGroupSymbol> boxSymbol(
      foundation::TryNewShared<document::CGroupSymbol>(rect.get()));
  if (!boxSymbol) return {};
  // Given up only now that the group symbol exists and has the shape; until then a failure frees
  // the rectangle here.
  rect.release();
  const graphics::CSolidFill fill(BoxColor(*block), 1);
  boxSymbol.Mutable()->SetAttr3(&fill, 0);
  boxSymbol.Mutable()->SetAttr1(graphics::HeldLine(foundation::CurrentLineContext()), 0);
  boxSymbol.Mutable()->SetAttrOverrides(kBoxOverrides);
  boxSymbol.Mutable()->Props().SetFlagWord(uint16_t(boxSymbol->Props().FlagWord() | 1));

  SharedRef<document::CTextSymbol> textSymbol(
      foundation::TryNewShared<document::CTextSymbol>(nullptr));
  if (!textSymbol) return {};
  AttachTextBlock(block, *textSymbol.Mutable());
  textSymbol.Mutable()->SetAttrOverrides(kTextOverrides);
  textSymbol.Mutable()->Props().SetFlagWord(uint16_t(textSymbol->Props().FlagWord() | 1));

  SharedRef<document::CMetafileSymbol> label(foundation::TryNewShared<document::CMetafileSymbol>());
  // The box goes in first and the text second, which puts the box behind the text.
  if (!label || !label.Mutable()->AppendChild(boxSymbol.Get()) ||
      !label.Mutable()->AppendChild(textSymbol.Get()))
    return {};
  label.Mutable()->SetTransform(transform);
  document::PropertyList& props = label.Mutable()->Props();
  // Prefix, suffix and unit travel with the label, so it does not depend on later changes of the
  // program-wide settings for them. Placement and alignment are not stored here.
  if (!props.SetPropertyText(prefix.c_str(), PROP_LENGTH_PREFIX) ||
      !props.SetPropertyText(suffix.c_str(), PROP_LENGTH_SUFFIX) ||
      !props.SetPropertyText(unitText.c_str(), PROP_LENGTH_UNIT))
    return {};
  // The returned reference takes its hold before the local one ends, so the label is never without
  // an owner.
  return SharedRef<CSymbol>(label.Mutable());
}

// The box's fill and the stored length properties stay as they are; only block, shape and
// transform are replaced.
int16_t UpdateLineLengthLabel(CSymbol& label, CTextBlock* block,
                              const geometry::TransformRecord& transform, const BoundsL& box) {
  auto* picture = dynamic_cast<document::CMetafileSymbol*>(&label);
  if (!picture || !block) return 0;
  document::SymbolList& children = picture->EditChildren();
  document::SymbolList::Position text = nullptr, frame = nullptr;
  // Children are found by type, not by place, and the first of each type wins.
  for (auto at = children.GetHeadPosition(); at; at = document::SymbolList::Next(at)) {
    const CSymbol* child = document::SymbolList::GetAt(at);
    if (!text && child && child->Type() == document::SYMTYPE_TEXT) text = at;
    if (!frame && child && child->Type() == document::SYMTYPE_GROUP) frame = at;
  }
  if (!text || !frame) return 0;
  std::unique_ptr<document::CRectShape> rect = foundation::TryNew<document::CRectShape>(box, 0);
  if (!rect) return 0;
  auto* textSymbol =
      dynamic_cast<document::CTextSymbol*>(document::SymbolList::RefAt(text).Mutable());
  auto* boxSymbol =
      dynamic_cast<document::CGroupSymbol*>(document::SymbolList::RefAt(frame).Mutable());
  // The last test before the first change: from here on nothing can fail, which is what lets 0
  // mean an unchanged label.
  if (!textSymbol || !boxSymbol) return 0;
  AttachTextBlock(block, *textSymbol);
  boxSymbol->SetShape(rect.release());
  textSymbol->MarkModified();
  label.SetTransform(transform);
  label.MarkModified();
  return 1;
}

const CSymbol* CreateLineLengthLabel(const CSymbol* line, PointL start, PointL end,
                                     document::SymbolList* target, const CSymbol* before,
                                     uint16_t undoTextId, document::CViewRecord* view) {
  if (!line) return nullptr;
  const LineLengthSettings& settings = GetLineLengthSettings();
  graphics::FontRecord font{};
  if (const graphics::FontRecord* standard = graphics::Engine().defaultFontRecord) font = *standard;
  foundation::UnitDef unit;
  foundation::CopyUnitDef(unit, settings.unit);
  // Works on the copy, so the shared settings keep their flags. The mask drops the top bit: 0x85
  // becomes 0x05.
  unit.flags = uint8_t(unit.flags & kLabelUnitFlags);
  std::string unitText;
  if (!foundation::TryAllocate([&] { foundation::FormatUnitDefText(unitText, unit); }))
    return nullptr;
  geometry::TransformRecord transform;
  BoundsL box;
  int16_t fits = 0;
  CTextBlock* block =
      BuildLabelTextBlock(start, end, settings.prefix, settings.suffix, unitText, line->GetAttr1(),
                          &font, settings.placement, settings.alignment, transform, box, fits);
  if (!block) return nullptr;
  // Frees the block if the symbol cannot be built, and keeps it alive should a half-built text
  // symbol let go of it.
  SharedRef<document::CTextBlock> holdBlock(block);
  const SharedRef<CSymbol> label =
      BuildLineLengthGroup(settings.prefix, settings.suffix, unitText, block, transform, box);
  if (!label) return nullptr;
  document::SymbolList* list = target;
  if (!list && view) {
    if (document::CLayer* layer = view->CurrentLayer()) list = &layer->Symbols();
  }
  if (!list) return nullptr;
  // A symbol that is not in this list gives a null position, the same as no symbol at all.
  document::SymbolList::Position at = before ? list->Find(before) : nullptr;
  document::SymbolList::Position node = list->InsertSharedInList(at, label.Get());
  if (!node) return nullptr;
  // The undo record finds the label by its index, so this has to be read after the insertion.
  const int32_t index = list->IndexOf(node);
  document::CUndoManager* history = document::GetActiveHistory();
  // The insertion and the tie are one step: Undo unties the line before the label goes.
  if (history) {
    history->BeginUndoGroup();
    history->AddRecord(document::CUndoListPos(1, list, index, undoTextId));
  }
  if (view) view->InvalidateChangedArea(label->GetBounds(), before ? 0 : 1);
  const document::CShape* shape = document::GetShapeOfShapeSymbol(line);
  if (shape && shape->ShapeType() == document::SHAPE_LINE) {
    auto* editable = const_cast<CSymbol*>(line);
    // The tie goes both ways, each symbol being a child of the other, so that either one leads to
    // its partner. For a shape other than a straight line the label is inserted untied.
    editable->AddChild(const_cast<CSymbol*>(label.Get()));
    const_cast<CSymbol*>(label.Get())->AddChild(editable);
    if (history) history->AddRecord(document::CUndoSymbolTie(line, label.Get(), undoTextId));
  }
  if (history) history->EndUndoGroup();
  // The list's own hold keeps the label alive after the local reference ends.
  return label.Get();
}

int16_t RemoveLineLengthLabel(const CSymbol* symbol, uint16_t undoTextId,
                              document::CViewRecord* view) {
  const CSymbol* label = document::IsLinkedLabel(symbol, true)  ? symbol
                         : document::IsLinkedLine(symbol, true) ? document::LinkPartner(symbol)
                                                                : nullptr;
  document::CPage* page = view ? view->Page() : nullptr;
  if (!label || !page) return 0;
  document::SymbolList* list = nullptr;
  document::SymbolList::Position node = nullptr;
  // The position found in the condition stays in node after the break, and list names the layer it
  // belongs to; the two are valid only together.
  for (const auto& layer : page->Layers()) {
    if (layer && (node = layer->Symbols().Find(label))) {
      list = &layer->Symbols();
      break;
    }
  }
  if (!list) return 0;
  // Both symbols are held for the whole removal: without a history, untying and leaving the list
  // could drop the last hold while the label is still in use below.
  SharedRef<CSymbol> keepLabel;
  keepLabel.Share(label);
  SharedRef<CSymbol> keepLine;
  keepLine.Share(document::LinkPartner(label));
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) history->BeginUndoGroup();
  // Untied first, so that the record of the removal keeps the label itself, not a copy.
  document::CUndoSymbolTie untie(keepLine.Get(), label, undoTextId, false);
  // The record is added before the tie is cut, so a refusal here only has to close the group.
  if (history && !history->AddRecord(untie)) {
    history->EndUndoGroup();
    return 0;
  }
  // Cuts the tie by running the record itself, with or without a history.
  untie.Redo(nullptr);
  // Recorded while the label is still in the list, because the record needs its index there. The
  // first argument is 0 for a removal, where the insertion passes 1.
  if (history &&
      !history->AddRecord(document::CUndoListPos(0, list, list->IndexOf(node), undoTextId))) {
    // Tied again, and recorded so, so that the step changes nothing.
    document::CUndoSymbolTie tie(keepLine.Get(), label, undoTextId);
    tie.Redo(nullptr);
    history->AddRecord(tie);
    history->EndUndoGroup();
    return 0;
  }
  view->selection.Deselect(*list, label);
  view->InvalidateChangedArea(label->GetBounds(), 0);
  list->RemoveAt(node);
  if (history) history->EndUndoGroup();
  return 1;
}

uint8_t& DrawingOptionByte() {
  static uint8_t options = 0;
  return options;
}

bool LineLengthShown() {
  // Both bits must be set: a byte of 0x01 counts as off.
  return (DrawingOptionByte() & kLineLengthShown) == kLineLengthShown;
}

void SetLineLengthShown(bool shown) {
  uint8_t& options = DrawingOptionByte();
  // The other six bits are kept: 0x10 turns into 0x13 when switched on and back into 0x10 when
  // switched off.
  options = uint8_t(shown ? options | kLineLengthShown : options & ~kLineLengthShown);
}

bool StraightLineEnds(const CSymbol* line, PointL& start, PointL& end) {
  const auto* shape =
      dynamic_cast<const document::CLineShape*>(document::GetShapeOfShapeSymbol(line));
  // The outputs are left untouched on this return, so a caller must not read them after false.
  if (!shape) return false;
  PointL ends[2] = {shape->Start(), shape->End()};
  geometry::TransformPoints(ends, 2, line->GetTransform().matrix);
  start = ends[0];
  end = ends[1];
  return true;
}

const CSymbol* LabelFinishedLine(const CSymbol* line, document::CViewRecord* view) {
  PointL start, end;
  // The switch is tested first, so with the display off the line is not looked at.
  if (!LineLengthShown() || !StraightLineEnds(line, start, end)) return nullptr;
  return CreateLineLengthLabel(line, start, end, nullptr, nullptr, kUndoAddText, view);
}

}  // namespace text
