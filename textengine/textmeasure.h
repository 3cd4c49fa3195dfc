// Measuring needs a render context whose device context can select fonts, but a text is often
// measured with no window at hand (loading a drawing, building a text symbol, serving a
// client of the rendering library). The engine then uses the task's shared render context,
// or, when the task has none, a temporary one on the desktop window for the length of one
// operation. A measuring scope lends a layout such a context.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/taskregistry.h"
#include "geometry/bounds.h"
#include "graphics/fontlist.h"
#include "graphics/fontrecord.h"

namespace graphics {
class CRenderContext;
class CWindowContext;
}  // namespace graphics

namespace textengine {

class CTextLayout;

// The current task's registry record (the last task asked is remembered); null without one.
foundation::TaskRegistry* GetTextTaskContext();

// A render context to measure with: the task's shared one, or a temporary desktop context
// that ends with this object. Null only when the temporary one cannot be made.
class CMeasureContext {
 public:
  CMeasureContext();
  // Uses the given context when there is one, else acquires as above.
  explicit CMeasureContext(graphics::CRenderContext* given);
  ~CMeasureContext();
  CMeasureContext(const CMeasureContext&) = delete;
  CMeasureContext& operator=(const CMeasureContext&) = delete;

  graphics::CRenderContext* Get() const { return m_context; }
  bool Created() const { return m_created; }
  // Hands the temporary context over (the caller destroys it with DestroyMeasureContext).
  graphics::CWindowContext* ReleaseTemporary();

 private:
  graphics::CRenderContext* m_context = nullptr;
  std::unique_ptr<graphics::CWindowContext> m_temporary;
  bool m_created = false;
};

// A temporary context on the desktop window; null when it cannot be made.
std::unique_ptr<graphics::CWindowContext> CreateDesktopMeasureContext();
void DestroyMeasureContext(graphics::CWindowContext* context);
// Temporary contexts made so far and alive now (for the tests' accounts).
uint32_t MeasureContextsCreated();
uint32_t MeasureContextsAlive();

// The record of one measuring scope, on the caller's stack.
struct TextMeasureScope {
  // 1 when the layout had no context at the start (the scope set one and clears it).
  int16_t borrowed = 0;
  // 1 when the scope made a temporary context.
  int16_t created = 0;
  CTextLayout* layout = nullptr;
  graphics::CWindowContext* temporary = nullptr;
};

TextMeasureScope* BeginTextMeasure(CTextLayout* layout, TextMeasureScope* scope);
void EndTextMeasure(TextMeasureScope* scope);

// A scope for a block.
class CTextMeasureScope {
 public:
  explicit CTextMeasureScope(CTextLayout* layout) { BeginTextMeasure(layout, &m_scope); }
  ~CTextMeasureScope() { EndTextMeasure(&m_scope); }
  CTextMeasureScope(const CTextMeasureScope&) = delete;
  CTextMeasureScope& operator=(const CTextMeasureScope&) = delete;
  const TextMeasureScope& Record() const { return m_scope; }

 private:
  TextMeasureScope m_scope;
};

// The advance of one character (x and y) in the font through the metrics cache: zeros for a
// null font; the context acquired when none is given.
geometry::PointL* MeasureCharAdvance(geometry::PointL* result, uint16_t character,
                                     const graphics::FontRecord* font,
                                     graphics::CRenderContext* context);

// Measures one character on the device in the context's current font: a code below 256 as
// one byte, else as two bytes, low byte first. Counted for the tests' accounts.
geometry::PointL MeasureCodeOnDevice(graphics::CRenderContext& context, uint16_t code);
uint32_t DeviceMeasurements();
// A record measured in the context: a copy made safe (face terminated, sizes clamped) becomes
// the context's font for the call, with the measuring flag set; the context's font and flags
// are put back. A record of height 0 measures zeros.
geometry::PointL MeasureWithFont(graphics::CRenderContext& context,
                                 const graphics::FontRecord& record, uint16_t code);
graphics::FontMetrics MeasureFontMetrics(graphics::CRenderContext& context,
                                         const graphics::FontRecord& record);

// Sets the context's text measuring flag for a scope and puts it back as it was.
class CMeasuringFlag {
 public:
  explicit CMeasuringFlag(graphics::CRenderContext& context);
  ~CMeasuringFlag();
  CMeasuringFlag(const CMeasuringFlag&) = delete;
  CMeasuringFlag& operator=(const CMeasuringFlag&) = delete;

 private:
  graphics::CRenderContext& m_context;
  uint16_t m_saved;
};

}  // namespace textengine
