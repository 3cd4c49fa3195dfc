#include "graphics/currentattributes.h"

#include "foundation/alloc.h"
#include "graphics/stockattributes.h"

namespace graphics {

using foundation::CStateContext;
using foundation::CStateListener;

namespace {

// The line a change works on, taken out of the context and put back when the change is done
// (null stays null: a failed change leaves the context without a line).
class CHeldLine {
 public:
  explicit CHeldLine(CStateContext& context) : m_context(context) {
    if (const CLineFill* held = HeldLine(context)) m_line = CloneOf(*held);
    m_failed = HeldLine(context) && !m_line;
  }
  ~CHeldLine() { m_context.SetObject(std::move(m_line)); }
  CHeldLine(const CHeldLine&) = delete;
  CHeldLine& operator=(const CHeldLine&) = delete;

  std::unique_ptr<CLineFill>& Line() { return m_line; }
  // The copy of the held line could not be made: the context is left without a line.
  bool Failed() const { return m_failed; }

 private:
  CStateContext& m_context;
  std::unique_ptr<CLineFill> m_line;
  bool m_failed;
};

// The hints a change of a line records; applied to the context, or dropped where a merge
// works on a line of its own.
struct Hints {
  int16_t kind = 0;
  int16_t color = 0;
  int16_t style = 0;
  int16_t weight = 0;

  void ApplyTo(CStateContext& context) const {
    if (kind) context.SetKindHint(kind);
    if (color) context.AddColorHint(color);
    if (style) context.SetStyleHint(style);
    if (weight) context.SetWeightHint(weight);
  }
};

// The default fill a weighted line without a paint of its own is painted with.
const CInteriorFill* PaintOf(const CWideLineFill& wide) {
  return wide.Paint() ? wide.Paint() : StockSolidFill();
}

// The colour a line has: a hairline's, or a weighted line's paint's fore colour; null for no
// line or an invisible one.
const ColorSpec* ColorOf(const CLineFill* line) {
  if (!line) return nullptr;
  if (line->Kind() == LINEFILL_SOLID) return line->GetForeColor();
  if (line->Kind() == LINEFILL_WIDE) {
    const CInteriorFill* paint = PaintOf(static_cast<const CWideLineFill&>(*line));
    return paint ? paint->GetForeColor() : nullptr;
  }
  return nullptr;
}

const ColorSpec* BackColorOf(const CLineFill* line) {
  if (!line) return nullptr;
  if (line->Kind() == LINEFILL_SOLID) return line->GetBackColor();
  if (line->Kind() == LINEFILL_WIDE) {
    const CInteriorFill* paint = PaintOf(static_cast<const CWideLineFill&>(*line));
    return paint ? paint->GetBackColor() : nullptr;
  }
  return nullptr;
}

int16_t DashOf(const CLineFill* line) {
  if (!line) return 0;
  if (line->Kind() == LINEFILL_SOLID) return static_cast<const CSolidLineFill&>(*line).DashStyle();
  if (line->Kind() == LINEFILL_WIDE) return static_cast<const CWideLineFill&>(*line).dashStyle;
  return 0;
}

std::unique_ptr<CLineFill> NewHairline(const ColorSpec& color, int16_t dash) {
  return foundation::TryNew<CSolidLineFill>(color, dash);
}

// A one-point weighted line; painted with a solid fill of the colour when there is one, else
// with the default fill.
std::unique_ptr<CLineFill> NewWeightedLine(const ColorSpec* color, int16_t dash, bool& failed) {
  std::unique_ptr<CWideLineFill> wide = foundation::TryNew<CWideLineFill>();
  failed = !wide;
  if (!wide) return nullptr;
  wide->widthX = kOnePointWeight;
  wide->widthY = kOnePointWeight;
  wide->dashStyle = dash;
  if (color) {
    std::unique_ptr<CInteriorFill> paint = foundation::TryNew<CSolidFill>(*color);
    if (!paint) {
      failed = true;
      return nullptr;
    }
    wide->SetPaint(std::move(paint));
  }
  return wide;
}

// Converts line to the kind; false when memory ran out (line is then null).
bool Convert(std::unique_ptr<CLineFill>& line, uint16_t kind, Hints& hints) {
  if (line && line->Kind() == kind) return true;
  std::unique_ptr<CLineFill> made;
  bool failed = false;
  switch (kind) {
    case LINEFILL_NONE:
      made = foundation::TryNew<CInvisibleLineFill>();
      failed = !made;
      break;
    case LINEFILL_WIDE:
      made =
          NewWeightedLine(ColorOf(line.get()),
                          line && line->Kind() == LINEFILL_SOLID ? DashOf(line.get()) : 0, failed);
      hints.weight = 1;
      break;
    case LINEFILL_SOLID: {
      const ColorSpec* color = ColorOf(line.get());
      made = NewHairline(color ? *color : ColorSpec{},
                         line && line->Kind() == LINEFILL_WIDE ? DashOf(line.get()) : 0);
      failed = !made;
      break;
    }
    default:
      return true;
  }
  hints.kind = 1;
  line = std::move(made);
  return !failed;
}

// A missing or invisible line becomes a black hairline first.
bool EnsureVisible(std::unique_ptr<CLineFill>& line, Hints& hints) {
  if (line && line->Kind() != LINEFILL_NONE) return true;
  line = NewHairline(ColorSpec{}, 0);
  hints.kind = 1;
  return line != nullptr;
}

bool SetStyle(std::unique_ptr<CLineFill>& line, int16_t style, Hints& hints) {
  if (!EnsureVisible(line, hints)) return false;
  if (line->Kind() == LINEFILL_SOLID) {
    static_cast<CSolidLineFill&>(*line).SetDashStyle(style);
  } else if (line->Kind() == LINEFILL_WIDE) {
    static_cast<CWideLineFill&>(*line).dashStyle = style;
  }
  hints.style = 1;
  return true;
}

// Gives the paint the colour by its kind; true when the paint took it.
bool GiveColor(CInteriorFill& paint, const ColorSpec& color, bool fore) {
  switch (paint.Kind()) {
    case FILLKIND_SOLID:
      // A solid paint has one colour, which is its fore colour.
      return fore && paint.SetForeColor(color);
    case FILLKIND_PATTERN:
    case FILLKIND_GRADIENT:
      return SetColorField(&color, &paint, fore ? ColorField::kFirst : ColorField::kSecond) != 0;
    case FILLKIND_IMAGE:
    case FILLKIND_SYMBOL:
      return (fore ? paint.SetForeColor(color) : paint.SetBackColor(color)) != 0;
    default:
      return false;
  }
}

bool SetColor(std::unique_ptr<CLineFill>& line, const ColorSpec& color, bool fore, Hints& hints) {
  if (!EnsureVisible(line, hints)) return false;
  const int16_t bit = fore ? COLORHINT_FORE : COLORHINT_BACK;
  if (line->Kind() == LINEFILL_SOLID) {
    if (fore) {
      line->SetForeColor(color);
    } else {
      line->SetBackColor(color);
    }
    hints.color |= bit;
    return true;
  }
  if (line->Kind() != LINEFILL_WIDE) return true;
  auto& wide = static_cast<CWideLineFill&>(*line);
  const CInteriorFill* paint = PaintOf(wide);
  if (!paint) return true;
  std::unique_ptr<CInteriorFill> clone = CloneOf(*paint);
  if (!clone) {
    line.reset();
    hints.kind = 1;
    return false;
  }
  if (GiveColor(*clone, color, fore)) {
    wide.SetPaint(std::move(clone));
    hints.color |= bit;
  }
  return true;
}

bool ApplyFill(std::unique_ptr<CLineFill>& line, const CInteriorFill& fill, Hints& hints) {
  hints.color |= COLORHINT_PAINT;
  if (line && line->Kind() == LINEFILL_SOLID && fill.Kind() == FILLKIND_SOLID) {
    line->SetForeColor(*fill.GetForeColor());
    return true;
  }
  if (!line || line->Kind() != LINEFILL_WIDE) {
    bool failed = false;
    std::unique_ptr<CLineFill> wide = NewWeightedLine(
        nullptr, line && line->Kind() == LINEFILL_SOLID ? DashOf(line.get()) : 0, failed);
    hints.kind = 1;
    hints.weight = 1;
    line = std::move(wide);
    if (failed) return false;
  }
  std::unique_ptr<CInteriorFill> paint = CloneOf(fill);
  if (!paint) {
    line.reset();
    hints.kind = 1;
    return false;
  }
  static_cast<CWideLineFill&>(*line).SetPaint(std::move(paint));
  return true;
}

// A weight field written into the weighted line (a line of another kind is made weighted
// first); a missing line is left alone.
template <class Write>
void ChangeWeight(CStateContext& context, Write write) {
  if (!HeldLine(context)) return;
  Hints hints;
  {
    CHeldLine held(context);
    std::unique_ptr<CLineFill>& line = held.Line();
    if (!held.Failed() && Convert(line, LINEFILL_WIDE, hints)) {
      write(static_cast<CWideLineFill&>(*line));
      hints.weight = 1;
    } else {
      line.reset();
      hints.kind = 1;
    }
  }
  hints.ApplyTo(context);
}

// Runs a change on the context's line and records its hints; a failure leaves no line.
template <class Change>
void ChangeLine(CStateContext& context, Change change) {
  Hints hints;
  {
    CHeldLine held(context);
    if (held.Failed() || !change(held.Line(), hints)) {
      held.Line().reset();
      hints.kind = 1;
    }
  }
  hints.ApplyTo(context);
}

uint8_t WithField(uint8_t flags, uint8_t mask, int shift, int16_t value) {
  return static_cast<uint8_t>((flags & ~mask) | ((static_cast<unsigned>(value) << shift) & mask));
}

}  // namespace

void ConvertCurrentLine(uint16_t kind, CStateContext& context) {
  if (kind != LINEFILL_SOLID && kind != LINEFILL_WIDE && kind != LINEFILL_NONE) return;
  const CLineFill* current = HeldLine(context);
  if (current && current->Kind() == kind) return;
  ChangeLine(context, [kind](std::unique_ptr<CLineFill>& line, Hints& hints) {
    return Convert(line, kind, hints);
  });
}

void SetCurrentLineStyle(int16_t styleIndex, CStateContext& context) {
  ChangeLine(context, [styleIndex](std::unique_ptr<CLineFill>& line, Hints& hints) {
    return SetStyle(line, styleIndex, hints);
  });
}

void SetCurrentLineWidth(int32_t width, CStateContext& context) {
  ChangeWeight(context, [width](CWideLineFill& wide) { wide.widthX = width; });
}

void SetCurrentLineHeight(int32_t height, CStateContext& context) {
  ChangeWeight(context, [height](CWideLineFill& wide) { wide.widthY = height; });
}

void SetCurrentLinePenAngle(int16_t angle, CStateContext& context) {
  ChangeWeight(context, [angle](CWideLineFill& wide) { wide.nibAngle = angle; });
}

void SetCurrentLineStyleCodeA(int16_t code, CStateContext& context) {
  ChangeWeight(context, [code](CWideLineFill& wide) {
    wide.flags = WithField(wide.flags, WIDEFLAG_JOIN_MASK, 3, code);
  });
}

void SetCurrentLineStyleCodeB(int16_t code, CStateContext& context) {
  ChangeWeight(context, [code](CWideLineFill& wide) {
    wide.flags = WithField(wide.flags, WIDEFLAG_CAP_MASK, 0, code);
  });
}

void SetCurrentLineFlag(int16_t flag, CStateContext& context) {
  ChangeWeight(context, [flag](CWideLineFill& wide) {
    wide.flags = WithField(wide.flags, WIDEFLAG_SCALE_WITH_OBJECT, 6, flag ? 1 : 0);
  });
}

void SetCurrentLineForegroundColor(const ColorSpec& color, CStateContext& context) {
  ChangeLine(context, [&color](std::unique_ptr<CLineFill>& line, Hints& hints) {
    return SetColor(line, color, true, hints);
  });
}

void SetCurrentLineBackgroundColor(const ColorSpec& color, CStateContext& context) {
  ChangeLine(context, [&color](std::unique_ptr<CLineFill>& line, Hints& hints) {
    return SetColor(line, color, false, hints);
  });
}

void ApplyFillToLine(const CInteriorFill* fill, CStateContext& context) {
  if (!fill) return;
  ChangeLine(context, [fill](std::unique_ptr<CLineFill>& line, Hints& hints) {
    return ApplyFill(line, *fill, hints);
  });
}

std::unique_ptr<CLineFill> MergeAttrChange(const CLineFill* old, const CStateContext& context) {
  const CLineFill* incoming = HeldLine(context);
  Hints ignored;
  std::unique_ptr<CLineFill> result;
  if (!incoming) {
    // Nothing to take aspects from: the old line stays as it was.
    return old ? CloneOf(*old) : nullptr;
  }
  if (!old || (context.KindHint() && old->Kind() != incoming->Kind())) {
    // A line of the new kind that keeps what the other hints do not replace.
    const ColorSpec* color = ColorOf(old);
    bool failed = false;
    switch (incoming->Kind()) {
      case LINEFILL_SOLID:
        result = NewHairline(color ? *color : ColorSpec{}, 0);
        break;
      case LINEFILL_WIDE:
        result =
            NewWeightedLine(color, old && old->Kind() == LINEFILL_SOLID ? DashOf(old) : 0, failed);
        if (!color && result) {
          const CInteriorFill* stock = StockSolidFill();
          std::unique_ptr<CInteriorFill> paint = stock ? CloneOf(*stock) : nullptr;
          if (stock && !paint) return nullptr;
          static_cast<CWideLineFill&>(*result).SetPaint(std::move(paint));
        }
        break;
      default:
        result = CloneOf(*incoming);
        break;
    }
    if (!result || failed) return nullptr;
  } else {
    result = CloneOf(*old);
    if (!result) return nullptr;
  }

  const int16_t colorHint = context.ColorHint();
  if (colorHint & COLORHINT_PAINT) {
    // The new line's paint: a weighted line's own (or the default), a solid fill in a
    // hairline's colour; an invisible line has none to give.
    std::unique_ptr<CInteriorFill> hairlinePaint;
    const CInteriorFill* paint = nullptr;
    if (incoming->Kind() == LINEFILL_WIDE) {
      paint = PaintOf(static_cast<const CWideLineFill&>(*incoming));
    } else if (incoming->Kind() == LINEFILL_SOLID) {
      hairlinePaint = foundation::TryNew<CSolidFill>(*incoming->GetForeColor());
      if (!hairlinePaint) return nullptr;
      paint = hairlinePaint.get();
    }
    if (paint && !ApplyFill(result, *paint, ignored)) return nullptr;
  } else {
    const ColorSpec* fore = ColorOf(incoming);
    if ((colorHint & COLORHINT_FORE) && fore && !SetColor(result, *fore, true, ignored)) {
      return nullptr;
    }
    const ColorSpec* back = BackColorOf(incoming);
    if ((colorHint & COLORHINT_BACK) && back && !SetColor(result, *back, false, ignored)) {
      return nullptr;
    }
  }
  if (context.StyleHint() && !SetStyle(result, DashOf(incoming), ignored)) return nullptr;
  if (context.WeightHint() && result->Kind() == LINEFILL_WIDE &&
      incoming->Kind() == LINEFILL_WIDE) {
    auto& to = static_cast<CWideLineFill&>(*result);
    const auto& from = static_cast<const CWideLineFill&>(*incoming);
    to.widthX = from.widthX;
    to.widthY = from.widthY;
    to.nibAngle = from.nibAngle;
    constexpr uint8_t kStyleFields =
        WIDEFLAG_CAP_MASK | WIDEFLAG_JOIN_MASK | WIDEFLAG_SCALE_WITH_OBJECT;
    to.flags = static_cast<uint8_t>((to.flags & ~kStyleFields) | (from.flags & kStyleFields));
  }
  return result;
}

void ModifyObject(const CLineFill* line, const CStateListener* sender, int16_t kindHint,
                  int16_t colorChange, int16_t styleHint, int16_t weightHint,
                  CStateContext& context) {
  // The old line is kept aside while the context holds the clone of the new one, which the
  // merge reads with the hints.
  std::unique_ptr<CLineFill> old;
  if (const CLineFill* held = HeldLine(context)) old = CloneOf(*held);
  const bool oldLost = HeldLine(context) && !old;
  context.SetObject(line ? CloneOf(*line) : nullptr);
  context.SetKindHint(kindHint);
  context.SetColorHint(colorChange ? COLORHINT_PAINT : 0);
  context.SetStyleHint(styleHint);
  context.SetWeightHint(weightHint);
  const bool all = kindHint && colorChange && styleHint && weightHint;
  if (!all && (!HeldLine(context) && line)) {
    // The clone of the new line failed: there is nothing to merge from.
    context.ClearObject();
  } else if (!all) {
    std::unique_ptr<CLineFill> merged = oldLost ? nullptr : MergeAttrChange(old.get(), context);
    context.SetObject(std::move(merged));
  }
  context.NotifyChange(sender);
  context.ClearHints();
}

int32_t GetCurrentLineKind(const CStateContext& context) {
  const CLineFill* line = HeldLine(context);
  return line ? line->Kind() : -1;
}

int16_t GetCurrentLineStyle(const CStateContext& context) {
  return DashOf(HeldLine(context));
}

bool GetCurrentLineBackgroundColor(ColorSpec& color, const CStateContext& context) {
  const CLineFill* line = HeldLine(context);
  if (!line || line->Kind() == LINEFILL_NONE) return false;
  const ColorSpec* back = BackColorOf(line);
  if (!back) return false;
  color = *back;
  return true;
}

namespace {

int16_t SetContextColor(const ColorSpec* color, const CStateListener* sender,
                        CStateContext& context, bool first) {
  CInteriorFill* held = context.MutableObjectAs<CInteriorFill>();
  if (!held || !color) return 0;
  context.SetChangeMode(first ? 0 : 1);
  switch (held->Kind()) {
    case FILLKIND_SOLID:
      // A plain colour: rule 1.
      held->SetFillRule(FILLRULE_ALTERNATE);
      held->SetForeColor(*color);
      break;
    case FILLKIND_PATTERN:
    case FILLKIND_GRADIENT:
      SetColorField(color, held, first ? ColorField::kFirst : ColorField::kSecond);
      break;
    case FILLKIND_SYMBOL:
    case FILLKIND_IMAGE:
      // Their own colour operations.
      if (first) {
        held->SetForeColor(*color);
      } else {
        held->SetBackColor(*color);
      }
      break;
    case FILLKIND_NONE: {
      std::unique_ptr<CSolidFill> plain =
          foundation::TryNew<CSolidFill>(*color, FILLRULE_ALTERNATE);
      // Without memory for the plain fill the invisible one stays, and nothing changed.
      if (!plain) return 0;
      context.SetObject(std::move(plain));
      break;
    }
    default:
      return 0;
  }
  context.NotifyChange(sender);
  return 1;
}

}  // namespace

int16_t SetContextFillColor(const ColorSpec* color, const CStateListener* sender,
                            CStateContext& context) {
  return SetContextColor(color, sender, context, true);
}

int16_t SetContextLineColor(const ColorSpec* color, const CStateListener* sender,
                            CStateContext& context) {
  return SetContextColor(color, sender, context, false);
}

AttributePreviewRecord& GetAttributePreviewRecord() {
  static AttributePreviewRecord record;
  return record;
}

void CloneIntoSlot4(const CLineFill* line, AttributePreviewRecord& record) {
  if (!line) return;
  record.line = CloneOf(*line);
}

void CloneIntoSlot8(const CLineEnds* lineEnds, AttributePreviewRecord& record) {
  record.lineEnds = lineEnds ? CloneOf(*lineEnds) : nullptr;
}

void CloneIntoSlot12(const CInteriorFill* fill, AttributePreviewRecord& record) {
  if (!fill) return;
  record.fill = CloneOf(*fill);
}

void InitCurrentAttributes() {
  CStateContext& line = foundation::CurrentLineContext();
  if (!line.GetObject() && StockBlackLine()) line.SetObject(CloneOf(*StockBlackLine()));
  CStateContext& ends = foundation::CurrentLineEndsHolder();
  if (!ends.GetObject() && StockNoLineEnds()) ends.SetObject(CloneOf(*StockNoLineEnds()));
  CStateContext& fill = foundation::CurrentFillContext();
  if (!fill.GetObject() && StockSolidFill()) fill.SetObject(CloneOf(*StockSolidFill()));
}

}  // namespace graphics
