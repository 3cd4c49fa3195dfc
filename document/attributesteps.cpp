/*
 * Changes or tests the line fill, line ends and interior fill of symbols during a walk over a
 * selection. The three context steps share ApplyContextStep, which compares first, then makes the
 * symbol private, then calls the matching Apply function on the copy. A changed attribute is built
 * as a clone and handed to the symbol's setter, since the getters give const objects. Lack of
 * memory is reported through selection.outOfMemory while the walk goes on. The test steps change
 * nothing and use their return value to end the walk early.
 */
#include "document/attributesteps.h"

#include "document/metafilesymbol.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"

namespace document {

using graphics::CInteriorFill;
using graphics::CLineEnds;
using graphics::CLineFill;

namespace {

// The attribute's bits belong in the upper half of the setter's flags: 0x0300 becomes 0x03000000.
constexpr uint32_t Overrides(uint16_t bits) {
  return uint32_t{bits} << 16;
}

const CLineFill* ContextLineFill() {
  return foundation::CurrentLineContext().GetObjectAs<CLineFill>();
}
const CLineEnds* ContextLineEnds() {
  return foundation::CurrentLineEndsHolder().GetObjectAs<CLineEnds>();
}
const CInteriorFill* ContextInteriorFill() {
  return foundation::CurrentFillContext().GetObjectAs<CInteriorFill>();
}

void Repaint(CViewRecord* view, const CSymbol* symbol) {
  if (view && symbol) view->InvalidateChangedArea(symbol->GetBounds(WALK_BOUNDS), 0);
}

// Each child of a picture made private and handed to apply.
template <class F>
void ForEachPrivateChild(CSymbol& picture, F apply) {
  // The cast is valid only for a symbol of type SYMTYPE_METAFILE, which callers must have checked.
  // A child for which Mutable gives null is passed over.
  SymbolList& children = static_cast<CMetafileSymbol&>(picture).EditChildren();
  for (SymbolNode* n = children.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    if (CSymbol* child = n->data.Mutable()) apply(*child);
  }
}

// The shared frame of the three change steps.
template <class Get, class Apply>
int16_t ApplyContextStep(CSelection& selection, const CSymbol* symbol, CViewRecord* view,
                         const graphics::CAttribute* object, Get get, Apply apply) {
  // Each path returns 1, so one symbol never ends the walk. The comparison comes before
  // ReplaceCurrentSymbol so that a symbol with an equal attribute stays shared and is not
  // repainted.
  if (!object || !symbol) return 1;
  const graphics::CAttribute* own = get(*symbol);
  if (own && object->Equals(*own)) return 1;
  CSymbol* symbolCopy = ReplaceCurrentSymbol(selection);
  if (!symbolCopy) return 1;
  // The bounds are taken once before apply and once after, because a new line fill or line end can
  // change them: the first call covers the area being left, the second the area now taken.
  Repaint(view, symbolCopy);
  // A picture is exempt from the memory test that follows, since passing an attribute on to its
  // children ends with its own slot cleared on purpose.
  apply(*symbolCopy);
  // A symbol left without the attribute had no memory for its copy of it.
  if (symbolCopy->Type() != SYMTYPE_METAFILE && !get(*symbolCopy)) selection.outOfMemory = true;
  ReplaceCurrent(symbolCopy, selection);
  Repaint(view, symbolCopy);
  return 1;
}

}  // namespace

void ApplyLineFillToSymbol(CSymbol& symbol, const CSymbol* inPicture) {
  const CLineFill* context = ContextLineFill();
  if (!context) return;
  if (symbol.Type() == SYMTYPE_METAFILE) {
    // A picture with a line fill of its own lends it to its children as their base.
    const CSymbol* base = symbol.GetAttr1() ? &symbol : inPicture;
    ForEachPrivateChild(symbol, [&](CSymbol& child) { ApplyLineFillToSymbol(child, base); });
    // Null with no override bits empties the picture's own slot, so that only the children carry a
    // line fill.
    symbol.SetAttr1(nullptr, 0);
    return;
  }
  // The context's change hints (which aspects the user changed) come with the line fill
  // dialog; until then a change gives the whole line fill.
  symbol.SetAttr1(context, Overrides(0x0300));
}

void ApplyLineEndsToSymbol(CSymbol& symbol) {
  const CLineEnds* context = ContextLineEnds();
  if (!context) return;
  if (symbol.Type() == SYMTYPE_METAFILE) {
    ForEachPrivateChild(symbol, [](CSymbol& child) { ApplyLineEndsToSymbol(child); });
    // As with the line fill, the picture keeps no line ends of its own once its children have
    // them.
    symbol.SetAttr2(nullptr, 0);
    return;
  }
  symbol.SetAttr2(context, Overrides(0x0400));
}

void ApplyInteriorFillToSymbol(CSymbol& symbol, const CSymbol* inPicture) {
  foundation::CStateContext& state = foundation::CurrentFillContext();
  const CInteriorFill* context = state.GetObjectAs<CInteriorFill>();
  if (!context) return;
  if (symbol.Type() == SYMTYPE_METAFILE && symbol.GetChildCount() == 0) {
    const CSymbol* base = symbol.GetAttr3() ? &symbol : inPicture;
    ForEachPrivateChild(symbol, [&](CSymbol& child) { ApplyInteriorFillToSymbol(child, base); });
    symbol.SetAttr3(nullptr, 0);
    return;
  }
  // Inside a picture with a fill of its own, that fill is the base, not the child's.
  const CInteriorFill* own =
      inPicture && inPicture->GetAttr3() ? inPicture->GetAttr3() : symbol.GetAttr3();
  // The mode says how much of the context is taken: 0 the foreground colour alone, 1 the
  // background colour alone, anything else the whole fill. A symbol without a base fill also gets
  // the whole fill, as there is nothing to recolour.
  const int16_t mode = state.ChangeMode();
  std::unique_ptr<CInteriorFill> made;
  if (own && (mode == 0 || mode == 1)) {
    const graphics::ColorSpec* color =
        mode == 0 ? context->GetForeColor() : context->GetBackColor();
    // A fill of kind none has no look to keep, so a solid fill in the context's foreground colour
    // replaces it, in mode 1 too. If the context has no foreground colour, made stays null and the
    // symbol is left as it is.
    if (own->Kind() == graphics::FILLKIND_NONE) {
      if (context->GetForeColor()) {
        made = foundation::TryNew<graphics::CSolidFill>(*context->GetForeColor());
      }
    } else {
      // The clone keeps the kind and the other colour of the base fill. When the context lacks the
      // wanted colour, the clone is stored unchanged but the override bits are still taken.
      made = graphics::CloneOf(*own);
      if (made && color) {
        if (mode == 0) {
          made->SetForeColor(*color);
        } else {
          made->SetBackColor(*color);
        }
      }
    }
    // Without memory for the changed fill the symbol keeps its own.
    if (!made) return;
    // The setter must store a copy of its own, because made is destroyed on return.
    symbol.SetAttr3(made.get(), Overrides(0x3000));
    return;
  }
  symbol.SetAttr3(context, Overrides(0x3000));
}

int16_t ApplyLineFillStep(CSelection& selection, const CSymbol* symbol, CViewRecord* view) {
  // The getter and the apply function must name the same slot: the frame uses the getter both to
  // find an equal attribute and to notice one that could not be stored.
  return ApplyContextStep(
      selection, symbol, view, ContextLineFill(),
      [](const CSymbol& s) -> const graphics::CAttribute* { return s.GetAttr1(); },
      [](CSymbol& s) { ApplyLineFillToSymbol(s); });
}

int16_t ApplyLineEndsStep(CSelection& selection, const CSymbol* symbol, CViewRecord* view) {
  return ApplyContextStep(
      selection, symbol, view, ContextLineEnds(),
      [](const CSymbol& s) -> const graphics::CAttribute* { return s.GetAttr2(); },
      [](CSymbol& s) { ApplyLineEndsToSymbol(s); });
}

int16_t ApplyInteriorFillStep(CSelection& selection, const CSymbol* symbol, CViewRecord* view) {
  return ApplyContextStep(
      selection, symbol, view, ContextInteriorFill(),
      [](const CSymbol& s) -> const graphics::CAttribute* { return s.GetAttr3(); },
      [](CSymbol& s) { ApplyInteriorFillToSymbol(s); });
}

namespace {

// Relies on the numeric order of the commands: 5633 and 5634 need an interior fill, 5635 and 5636
// a line fill.
bool HasFillStatusAttribute(const CSymbol& symbol, uint16_t command) {
  return command <= FILLSTATUS_SKIP_OVERLAPS ? symbol.GetAttr3() != nullptr
                                             : symbol.GetAttr1() != nullptr;
}

// Each child gets the command whatever the result of the one before; the last result wins, and a
// picture without children gives 0.
int16_t ApplyToChildren(CSymbol& picture, uint16_t command) {
  int16_t result = 0;
  ForEachPrivateChild(picture, [&](CSymbol& child) { result = ApplyFillStatus(child, command); });
  return result;
}

}  // namespace

int16_t ApplyFillStatus(CSymbol& symbol, uint16_t command) {
  // A picture that has the attribute itself is handled below like any other symbol, and its
  // children are not visited.
  if (symbol.Type() == SYMTYPE_METAFILE && !HasFillStatusAttribute(symbol, command)) {
    return ApplyToChildren(symbol, command);
  }
  if (command == FILLSTATUS_FILL_OVERLAPS || command == FILLSTATUS_SKIP_OVERLAPS) {
    const CInteriorFill* fill = symbol.GetAttr3();
    if (!fill) return 0;
    std::unique_ptr<CInteriorFill> clone = graphics::CloneOf(*fill);
    if (!clone) return 0;
    clone->SetFillRule(command == FILLSTATUS_FILL_OVERLAPS ? graphics::FILLRULE_WINDING
                                                           : graphics::FILLRULE_ALTERNATE);
    symbol.SetAttr3(clone.get(), Overrides(0x3000));
    return 1;
  }
  const CLineFill* line = symbol.GetAttr1();
  if (!line) return 0;
  // Only a wide line has an order relative to the fill. Other kinds count as done, so that
  // FillStatusStep does not take them for a failed clone. The test also makes the cast below
  // valid.
  if (line->Kind() != graphics::LINEFILL_WIDE) return 1;
  std::unique_ptr<CLineFill> clone = graphics::CloneOf(*line);
  if (!clone) return 0;
  auto* wide = static_cast<graphics::CWideLineFill*>(clone.get());
  // Bit 0x80 alone holds the order: flags 0x03 become 0x83 for fill after line, and 0x83 goes back
  // to 0x03 for the other command.
  if (command == FILLSTATUS_FILL_AFTER_LINE) {
    wide->flags |= 0x80;
  } else {
    wide->flags &= 0x7F;
  }
  // The flags are 0, so this change claims no override bits, unlike the fill rule above.
  symbol.SetAttr1(clone.get(), 0);
  return 1;
}

int16_t FillStatusStep(CSelection& selection, const CSymbol*, const uint16_t* command) {
  if (!command) return 1;
  CSymbol* own = ReplaceCurrentSymbol(selection);
  if (!own) return 0;
  // A symbol without the attribute is passed over rather than ending the walk, so that every
  // selected symbol gets the command.
  const bool had = HasFillStatusAttribute(*own, *command);
  const int16_t result = ApplyFillStatus(*own, *command);
  // The attribute was there before the command, so a result of 0 or an empty slot afterwards means
  // that a clone or the stored copy failed. Pictures are left out because their result speaks for
  // the last child only.
  if (own->Type() != SYMTYPE_METAFILE && had &&
      (result == 0 || !HasFillStatusAttribute(*own, *command))) {
    selection.outOfMemory = true;
  }
  selection.changed = 0;
  return 1;
}

int16_t SupplyMissingFillsStep(CSelection& selection, const CSymbol* symbol, const CSymbol* model) {
  if (!symbol) return 1;
  CSymbol* own = nullptr;
  if (!symbol->GetAttr1()) {
    own = ReplaceCurrentSymbol(selection);
    if (own) {
      // The model's line fill comes first and the context's is the fallback; if neither exists,
      // line is null and a slot left empty is not counted as lack of memory.
      const CLineFill* line = model && model->GetAttr1() ? model->GetAttr1() : ContextLineFill();
      own->SetAttr1(line, 0);
      if (own->GetAttr1()) selection.changed = 0;
      if (line && !own->GetAttr1()) selection.outOfMemory = true;
    }
  }
  // The second test catches a private copy that came out without the fill its source has. A copy
  // made for the line fill is used again here, so the symbol is not replaced twice.
  if (!symbol->GetAttr3() || (own && !own->GetAttr3())) {
    if (!own) own = ReplaceCurrentSymbol(selection);
    if (!own) return 1;
    const CInteriorFill* fill =
        model && model->GetAttr3() ? model->GetAttr3() : ContextInteriorFill();
    own->SetAttr3(fill, 0);
    if (fill && !own->GetAttr3()) selection.outOfMemory = true;
  }
  return 1;
}

namespace {

bool ColourType(const CSymbol* symbol) {
  switch (GetSymbolType(symbol)) {
    case SYMTYPE_GROUP:
    case SYMTYPE_TEXT:
    case SYMTYPE_SCENE3D:
    case SYMTYPE_DIMENSION:
      return true;
    default:
      return false;
  }
}

// True only for the listed symbol types, and only when the fill is of a kind that paints.
bool InteriorColour(const CSymbol* symbol) {
  if (!ColourType(symbol)) return false;
  const CInteriorFill* fill = symbol->GetAttr3();
  return fill && fill->Kind() != graphics::FILLKIND_NONE;
}

bool LineColour(const CSymbol* symbol) {
  if (!ColourType(symbol)) return false;
  const CLineFill* line = symbol->GetAttr1();
  if (!line || line->Kind() == graphics::LINEFILL_NONE) return false;
  // A wide line is painted with an interior fill, so its colour depends on that fill's kind.
  // Without a paint of its own it is judged by the stock solid fill.
  if (line->Kind() != graphics::LINEFILL_WIDE) return true;
  const CInteriorFill* paint = static_cast<const graphics::CWideLineFill*>(line)->Paint();
  if (!paint) paint = graphics::StockSolidFill();
  return paint && paint->Kind() != graphics::FILLKIND_NONE;
}

// The return value is the reverse of the answer, because 0 ends the walk. If the second of three
// symbols passes, the calls give 1 and then 0, *passed ends as 1 and the third is not visited.
// With nothing to visit, *passed keeps the caller's value, so it should be set beforehand.
int16_t Report(bool passes, int16_t* passed) {
  if (passed) *passed = passes ? 1 : 0;
  return passes ? 0 : 1;
}

}  // namespace

int16_t HasInteriorColor(CSelection&, const CSymbol* symbol, int16_t* passed) {
  return Report(InteriorColour(symbol), passed);
}

int16_t HasLineColor(CSelection&, const CSymbol* symbol, int16_t* passed) {
  return Report(LineColour(symbol), passed);
}

int16_t HasAnyColor(CSelection&, const CSymbol* symbol, int16_t* passed) {
  return Report(InteriorColour(symbol) || LineColour(symbol), passed);
}

int16_t AcceptsTextAttributes(CSelection&, const CSymbol* symbol, int16_t* passed) {
  const uint16_t type = GetSymbolType(symbol);
  return Report(
      symbol && (type == SYMTYPE_TEXT || type == SYMTYPE_METAFILE || type == SYMTYPE_DIMENSION),
      passed);
}

}  // namespace document
