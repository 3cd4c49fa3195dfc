// The current attributes: the line, line ends and interior fill that new symbols receive and
// that the attribute menus, the ribbon and the line and fill dialogs show and change. They
// live in the foundation's state contexts (CurrentLineContext, CurrentLineEndsHolder,
// CurrentFillContext); this is where their classes are known, so the changes that look into
// the attributes are here.
//
// The current line is changed piece by piece (kind, colours, paint, dash, weight) so that the
// parts the user did not touch survive. Each piecewise change records its hint on the
// context and leaves telling the listeners to FlushHints; ModifyObject merges a whole new
// line in under given hints and tells them at once.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/statecontext.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"

namespace graphics {

// One point in internal units: the weight a line gets when it becomes a weighted line.
inline constexpr int32_t kOnePointWeight = 352;

enum : int16_t {
  COLORHINT_FORE = 1,
  COLORHINT_BACK = 2,
  COLORHINT_PAINT = 4,
};

// The line a context holds, or null.
inline const CLineFill* HeldLine(const foundation::CStateContext& context) {
  return context.GetObjectAs<CLineFill>();
}
inline const CInteriorFill* HeldFill(const foundation::CStateContext& context) {
  return context.GetObjectAs<CInteriorFill>();
}

// Piecewise changes of the line a context holds (the current line by default). Each records
// its hint; FlushHints tells the listeners. When memory runs out while a new line is built
// the context is left holding no line and the kind hint is set, so that listeners see none.
void ConvertCurrentLine(uint16_t kind,
                        foundation::CStateContext& context = foundation::CurrentLineContext());
void SetCurrentLineStyle(int16_t styleIndex,
                         foundation::CStateContext& context = foundation::CurrentLineContext());
void SetCurrentLineWidth(int32_t width,
                         foundation::CStateContext& context = foundation::CurrentLineContext());
void SetCurrentLineHeight(int32_t height,
                          foundation::CStateContext& context = foundation::CurrentLineContext());
void SetCurrentLinePenAngle(int16_t angle,
                            foundation::CStateContext& context = foundation::CurrentLineContext());
// The style byte's fields: code A in bits 3 to 5 (the join), code B in bits 0 to 2 (the cap),
// the flag in bit 6 (the weight scales with the object).
void SetCurrentLineStyleCodeA(
    int16_t code, foundation::CStateContext& context = foundation::CurrentLineContext());
void SetCurrentLineStyleCodeB(
    int16_t code, foundation::CStateContext& context = foundation::CurrentLineContext());
void SetCurrentLineFlag(int16_t flag,
                        foundation::CStateContext& context = foundation::CurrentLineContext());
void SetCurrentLineForegroundColor(
    const ColorSpec& color, foundation::CStateContext& context = foundation::CurrentLineContext());
void SetCurrentLineBackgroundColor(
    const ColorSpec& color, foundation::CStateContext& context = foundation::CurrentLineContext());
// A solid fill on a hairline changes only its colour; any other fill (or any fill on another
// line) makes a weighted line painted with a copy of the fill. A null fill does nothing.
void ApplyFillToLine(const CInteriorFill* fill,
                     foundation::CStateContext& context = foundation::CurrentLineContext());

// Merges a new line into the context's line under the hints (the colour change gives the
// paint hint): with all four hints the new line replaces the old, otherwise only the aspects
// hinted are taken over. Tells the listeners once and clears the hints.
void ModifyObject(const CLineFill* line, const foundation::CStateListener* sender, int16_t kindHint,
                  int16_t colorChange, int16_t styleHint, int16_t weightHint,
                  foundation::CStateContext& context = foundation::CurrentLineContext());
// The merge step: a new line made from old with the aspects that the context's hints name
// taken from the context's line. Null when memory runs out (or nothing is left to hold).
[[nodiscard]] std::unique_ptr<CLineFill> MergeAttrChange(const CLineFill* old,
                                                         const foundation::CStateContext& context);

// Queries: the kind (-1 without a line); the dash style of a hairline or weighted line (0
// otherwise); the back colour, false for no line or an invisible one.
int32_t GetCurrentLineKind(
    const foundation::CStateContext& context = foundation::CurrentLineContext());
int16_t GetCurrentLineStyle(
    const foundation::CStateContext& context = foundation::CurrentLineContext());
bool GetCurrentLineBackgroundColor(
    ColorSpec& color, const foundation::CStateContext& context = foundation::CurrentLineContext());

// Gives the fill held by an attribute context a colour and tells the listeners: the first
// (fore) colour through SetContextFillColor, the second (back) through SetContextLineColor; the
// context's change mode records which (0 or 1). An invisible fill becomes a plain colour fill;
// a solid one becomes plain (rule 1). 0 when the context holds nothing or a fill that takes no
// colour (nobody is told then).
int16_t SetContextFillColor(const ColorSpec* color, const foundation::CStateListener* sender,
                            foundation::CStateContext& context);
int16_t SetContextLineColor(const ColorSpec* color, const foundation::CStateListener* sender,
                            foundation::CStateContext& context);

// The copies the ribbon's previews are drawn from.
struct AttributePreviewRecord {
  std::unique_ptr<CLineFill> line;
  std::unique_ptr<CLineEnds> lineEnds;
  std::unique_ptr<CInteriorFill> fill;
};
AttributePreviewRecord& GetAttributePreviewRecord();
// Each replaces one slot of the record by a clone of the object. A null line or fill is
// ignored; null line ends clear their slot. A clone that fails leaves the slot empty.
void CloneIntoSlot4(const CLineFill* line, AttributePreviewRecord& record);
void CloneIntoSlot8(const CLineEnds* lineEnds, AttributePreviewRecord& record);
void CloneIntoSlot12(const CInteriorFill* fill, AttributePreviewRecord& record);

// Gives each current attribute context that holds nothing a copy of the engine's default
// (the black hairline, no line ends, the black solid fill). Run at engine start-up.
void InitCurrentAttributes();

}  // namespace graphics
