/*
 * Folds dimensions one at a time into a summary record supplied by the caller. Each call turns the
 * symbol into its attributes, then either fills the record, when its seen bit is clear, or
 * compares against it and sets mixed bits. Since all state between calls lives in the record, the
 * same one must be passed through the whole walk. The units variant follows the same scheme with a
 * single mixed word.
 */
#include "document/dimensiongather.h"

#include "document/dimension.h"
#include "document/dimensionunits.h"
#include "document/symbol.h"

namespace document {
namespace {

// Null, another symbol type and a failed cast all come back as null, so callers need one test to
// pass a symbol over.
const CDimensionWithText* AsDimension(const CSymbol* symbol) {
  if (!symbol || symbol->Type() != SYMTYPE_DIMENSION) return nullptr;
  return dynamic_cast<const CDimensionWithText*>(symbol);
}

// The attributes of one dimension as a record; a dimension without lines of its own has the
// defaults of new dimensions for them.
DimensionAttributes AttributesOf(const CDimensionWithText& dimension) {
  DimensionAttributes a;
  a.unit = DimensionUnit(dimension.TextFormat());
  // Taken from the unit, whose decimals DimensionUnit has already limited to 0 to 255, so it fits
  // the byte.
  a.precision = a.unit.decimals;
  a.prefix = dimension.TextFormat().prefix;
  a.suffix = dimension.TextFormat().suffix;
  a.orientation = dimension.TextOrientation();
  a.angle = dimension.TextAngle();
  a.hpos = dimension.TextHPos();
  a.vpos = dimension.TextVPos();
  if (dimension.ShowsText()) a.options |= DimensionAttributes::SHOW_TEXT;
  const auto* lines = dynamic_cast<const CDimensionSymbol*>(&dimension);
  a.gap = lines ? lines->Gap() : kDefaultDimGap;
  a.extension = lines ? lines->Extension() : kDefaultDimExtension;
  a.outsideArrowLength = lines ? lines->OutsideArrowLength() : kDefaultOutsideArrowLength;
  // A dimension without lines counts as showing extensions, yet as having no outside arrows in the
  // next line.
  if (!lines || lines->ShowsExtensions()) a.options |= DimensionAttributes::SHOW_EXTENSIONS;
  if (lines && lines->UsesOutsideArrows()) a.options |= DimensionAttributes::OUTSIDE_ARROWS;
  return a;
}

// Marks bit in mixed when the attribute differs and is not marked yet.
template <class T>
void Compare(uint8_t& mixed, uint8_t bit, const T& first, const T& other) {
  if (!(mixed & bit) && !(first == other)) mixed |= bit;
}

}  // namespace

int16_t GatherDimensionAttributes(const CSymbol* symbol, DimensionAttributes& record) {
  const CDimensionWithText* dimension = AsDimension(symbol);
  if (!dimension) return 1;
  DimensionAttributes seen = AttributesOf(*dimension);
  if (!(record.mixedA & DimensionAttributes::A_SUMMARISED)) {
    // The assignment below replaces the whole record, so the mixed bytes are carried over first;
    // otherwise the seen bit would be lost and the next dimension would be taken as the first.
    seen.mixedA = uint8_t(record.mixedA | DimensionAttributes::A_SUMMARISED);
    seen.mixedB = record.mixedB;
    record = std::move(seen);
    return 1;
  }
  using A = DimensionAttributes;
  uint8_t& a = record.mixedA;
  uint8_t& b = record.mixedB;
  if (!(a & A::A_UNIT) && !foundation::UnitDefsEqual(record.unit, seen.unit)) a |= A::A_UNIT;
  Compare(a, A::A_DECIMALS, record.precision, seen.precision);
  Compare(a, A::A_GAP, record.gap, seen.gap);
  Compare(a, A::A_EXTENSION, record.extension, seen.extension);
  // Each option is compared as its own truth value, so a difference in one does not mark the
  // others. With record options 0x06 and seen options 0x04, mixedA goes from 0x01 to 0x41 and
  // show-text stays unmarked.
  Compare(a, A::A_SHOW_EXTENSIONS, bool(record.options & A::SHOW_EXTENSIONS),
          bool(seen.options & A::SHOW_EXTENSIONS));
  Compare(a, A::A_SHOW_TEXT, bool(record.options & A::SHOW_TEXT),
          bool(seen.options & A::SHOW_TEXT));
  Compare(b, A::B_ORIENTATION, record.orientation, seen.orientation);
  Compare(b, A::B_ANGLE, record.angle, seen.angle);
  Compare(b, A::B_PREFIX, record.prefix, seen.prefix);
  Compare(b, A::B_SUFFIX, record.suffix, seen.suffix);
  Compare(b, A::B_HPOS, record.hpos, seen.hpos);
  Compare(b, A::B_VPOS, record.vpos, seen.vpos);
  Compare(b, A::B_OUTSIDE_ARROWS, bool(record.options & A::OUTSIDE_ARROWS),
          bool(seen.options & A::OUTSIDE_ARROWS));
  Compare(b, A::B_ARROW_LENGTH, record.outsideArrowLength, seen.outsideArrowLength);
  return 1;
}

int16_t GatherDimensionUnits(const CSymbol* symbol, DimensionUnitsRecord& record) {
  const CDimensionWithText* dimension = AsDimension(symbol);
  if (!dimension) return 1;
  const foundation::UnitDef unit = DimensionUnit(dimension->TextFormat());
  if (!(record.mixed & 0x01)) {
    record.unit = unit;
    record.precision = unit.decimals;
    record.mixed |= 0x01;
    return 1;
  }
  // Unit and precision are marked separately: if the units compare equal but the precisions are 2
  // and then 3, mixed goes from 0x01 to 0x05 and the record keeps 2.
  if (!(record.mixed & 0x02) && !foundation::UnitDefsEqual(record.unit, unit)) record.mixed |= 0x02;
  if (!(record.mixed & 0x04) && record.precision != unit.decimals) record.mixed |= 0x04;
  return 1;
}

}  // namespace document
