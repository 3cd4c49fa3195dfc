/*
 * Sums up the fill settings of the selected symbols in one byte and sets the menu items from it.
 * The walk hands each symbol to ClassifyFillStatus, which adds bits and clears none, so the byte
 * has to start at 0. FillStatusItems then works from the byte alone, without the symbols, and
 * InitFillStatusMenu joins the two steps and passes the result to the menu.
 */
#include "document/fillstatus.h"

#include "document/attributesteps.h"
#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace document {

namespace {

constexpr uint8_t kBothRules = FILLSTATUS_HAS_FILL_OVERLAPS | FILLSTATUS_HAS_SKIP_OVERLAPS;
constexpr uint8_t kBothOrders = FILLSTATUS_HAS_FILL_BEFORE | FILLSTATUS_HAS_FILL_AFTER;
constexpr uint8_t kNeither = FILLSTATUS_NO_OVERLAP_SETTING | FILLSTATUS_NO_ORDER_SETTING;

bool HasAll(uint8_t flags, uint8_t bits) {
  return (flags & bits) == bits;
}

}  // namespace

bool IsFillStatusFillable(const CSymbol& symbol) {
  if (symbol.Type() == SYMTYPE_METAFILE) return true;
  if (symbol.Type() != SYMTYPE_GROUP) return false;
  // The cast relies on the type test above. A group symbol without a shape counts as not fillable.
  const CShape* shape = static_cast<const CGroupSymbol&>(symbol).Shape();
  if (!shape) return false;
  const int16_t kind = shape->ShapeType();
  return (kind == SHAPE_PATH || kind == SHAPE_COMPOUND) && IsShapeClosed(shape);
}

int16_t ClassifyFillStatus(const CSymbol* symbol, uint8_t* flags) {
  if (!flags) return 0;
  if (symbol) {
    // The overlap setting.
    if ((*flags & FILLSTATUS_NO_OVERLAP_SETTING) || !IsFillStatusFillable(*symbol)) {
      *flags |= FILLSTATUS_NO_OVERLAP_SETTING;
    } else if (!HasAll(*flags, kBothRules)) {
      // A symbol without a fill, or with some other fill rule, adds no bit, so both overlap items
      // can end up enabled and unchecked.
      if (const graphics::CInteriorFill* fill = symbol->GetAttr3()) {
        if (fill->FillRule() == graphics::FILLRULE_WINDING) {
          *flags |= FILLSTATUS_HAS_FILL_OVERLAPS;
        } else if (fill->FillRule() == graphics::FILLRULE_ALTERNATE) {
          *flags |= FILLSTATUS_HAS_SKIP_OVERLAPS;
        }
      }
    }
    // The order of fill and line.
    const graphics::CLineFill* line = symbol->GetAttr1();
    if ((*flags & FILLSTATUS_NO_ORDER_SETTING) || !line ||
        line->Kind() != graphics::LINEFILL_WIDE) {
      // A picture without a wide line leaves the order bits alone, so it does not grey the order
      // items for the rest of the selection.
      if (symbol->Type() != SYMTYPE_METAFILE) *flags |= FILLSTATUS_NO_ORDER_SETTING;
    } else if (!HasAll(*flags, kBothOrders)) {
      const auto* wide = static_cast<const graphics::CWideLineFill*>(line);
      *flags |= (wide->flags & 0x80) ? FILLSTATUS_HAS_FILL_AFTER : FILLSTATUS_HAS_FILL_BEFORE;
    }
  }
  // With both bits set (0x10 | 0x20 = 0x30) all four items will be greyed whatever the remaining
  // symbols hold, so the walk can end.
  return HasAll(*flags, kNeither) ? 0 : 1;
}

uint8_t CollectFillStatus(CSelection& selection) {
  uint8_t flags = 0;
  SelectionForEachReverse(
      [&](CSelection&, const CSymbol* symbol) { return ClassifyFillStatus(symbol, &flags); },
      selection);
  return flags;
}

// Flags 0x07, for example, hold both rules and fill-before: the rule bits are dropped, leaving
// 0x04, so the first two items are enabled and unchecked and the third is enabled and checked.
void FillStatusItems(bool anySelected, uint8_t flags, FillStatusItem out[4]) {
  out[0] = {FILLSTATUS_FILL_OVERLAPS, false, false};
  out[1] = {FILLSTATUS_SKIP_OVERLAPS, false, false};
  out[2] = {FILLSTATUS_FILL_BEFORE_LINE, false, false};
  out[3] = {FILLSTATUS_FILL_AFTER_LINE, false, false};
  if (!anySelected) return;
  if (!(flags & FILLSTATUS_NO_OVERLAP_SETTING)) {
    // A mixed selection checks neither rule.
    if (HasAll(flags, kBothRules)) flags &= uint8_t(~kBothRules);
    out[0] = {FILLSTATUS_FILL_OVERLAPS, true, (flags & FILLSTATUS_HAS_FILL_OVERLAPS) != 0};
    out[1] = {FILLSTATUS_SKIP_OVERLAPS, true, (flags & FILLSTATUS_HAS_SKIP_OVERLAPS) != 0};
  }
  if (!(flags & FILLSTATUS_NO_ORDER_SETTING)) {
    if (HasAll(flags, kBothOrders)) flags &= uint8_t(~kBothOrders);
    out[2] = {FILLSTATUS_FILL_BEFORE_LINE, true, (flags & FILLSTATUS_HAS_FILL_BEFORE) != 0};
    out[3] = {FILLSTATUS_FILL_AFTER_LINE, true, (flags & FILLSTATUS_HAS_FILL_AFTER) != 0};
  }
}

void InitFillStatusMenu(HMENU menu, CSelection* selection) {
  const bool any = selection && selection->count > 0;
  const uint8_t flags = any ? CollectFillStatus(*selection) : 0;
  FillStatusItem items[4];
  FillStatusItems(any, flags, items);
  for (const FillStatusItem& item : items) {
    EnableMenuItem(menu, item.command, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
    // Both states are set even when false, so that nothing stays from an earlier opening of the
    // menu.
    CheckMenuItem(menu, item.command, MF_BYCOMMAND | (item.checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

}  // namespace document
