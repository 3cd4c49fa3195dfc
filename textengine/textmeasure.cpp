/*
 * Finds a render context to measure text with, and measures single characters and font metrics on
 * it. A context comes from the caller, else from the task, else from a temporary desktop context
 * that CMeasureContext owns until it is handed over. BeginTextMeasure and EndTextMeasure form a
 * pair around work on a layout. MeasureCharAdvance asks the font cache first and goes to the
 * device through MeasureWithFont, which swaps the font in and out under the measuring flag. The
 * counters are shared by the whole file.
 */
#include "textengine/textmeasure.h"

#include <cstring>

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "graphics/windowcontext.h"
#include "textengine/fontcache.h"
#include "textengine/textlayout.h"
#include "win/windows.h"

namespace textengine {

using graphics::CRenderContext;
using graphics::CWindowContext;
using graphics::FontRecord;

namespace {

uint32_t g_contextsCreated = 0;
uint32_t g_contextsAlive = 0;
uint32_t g_deviceMeasurements = 0;

CRenderContext* TaskSharedContext() {
  foundation::TaskRegistry* task = GetTextTaskContext();
  return task ? static_cast<CRenderContext*>(task->renderContext) : nullptr;
}

// The copy a context measures: what a drawing or the clipboard handed over, made safe.
FontRecord SafeCopy(const FontRecord& record) {
  // Cleaning a copy leaves the caller's record as it was.
  FontRecord copy;
  std::memcpy(static_cast<void*>(&copy), &record, sizeof copy);
  graphics::SanitizeFontRecord(copy);
  return copy;
}

}  // namespace

foundation::TaskRegistry* GetTextTaskContext() {
  return foundation::GetTaskRegistry();
}

std::unique_ptr<CWindowContext> CreateDesktopMeasureContext() {
  auto context = foundation::TryNew<CWindowContext>();
  if (!context) return nullptr;
  // A context that fails to initialise is freed here and enters neither counter.
  if (!context->InitForWindow(GetDesktopWindow())) return nullptr;
  ++g_contextsCreated;
  ++g_contextsAlive;
  return context;
}

// Temporary contexts must end here, since deleting one directly would leave the alive count too
// high.
void DestroyMeasureContext(CWindowContext* context) {
  if (!context) return;
  --g_contextsAlive;
  std::unique_ptr<CWindowContext> owned(context);
}

uint32_t MeasureContextsCreated() {
  return g_contextsCreated;
}
uint32_t MeasureContextsAlive() {
  return g_contextsAlive;
}

CMeasureContext::CMeasureContext() : CMeasureContext(nullptr) {}

CMeasureContext::CMeasureContext(CRenderContext* given) {
  m_context = given ? given : TaskSharedContext();
  if (m_context) return;
  m_created = true;
  m_temporary = CreateDesktopMeasureContext();
  m_context = m_temporary.get();
}

CMeasureContext::~CMeasureContext() {
  DestroyMeasureContext(m_temporary.release());
}

// Get() still returns the context afterwards, but the destructor then has nothing to destroy.
CWindowContext* CMeasureContext::ReleaseTemporary() {
  return m_temporary.release();
}

TextMeasureScope* BeginTextMeasure(CTextLayout* layout, TextMeasureScope* scope) {
  if (!scope) return scope;
  scope->borrowed = 0;
  scope->created = 0;
  scope->temporary = nullptr;
  scope->layout = layout;
  // A layout that already has a context keeps it, so in nested scopes only the outermost one lends
  // and clears.
  if (!layout || layout->RenderContext()) return scope;
  scope->borrowed = 1;
  CMeasureContext acquired;
  if (acquired.Created()) {
    scope->created = 1;
    scope->temporary = acquired.ReleaseTemporary();
  }
  // If no temporary context could be made, this stores null and the scope still counts as
  // borrowed.
  layout->SetRenderContext(acquired.Created() ? scope->temporary : acquired.Get());
  return scope;
}

void EndTextMeasure(TextMeasureScope* scope) {
  if (!scope || !scope->layout || !scope->borrowed) return;
  if (scope->created && scope->temporary) DestroyMeasureContext(scope->temporary);
  scope->temporary = nullptr;
  scope->layout->SetRenderContext(nullptr);
  // Clearing the mark makes a second call for the same scope do nothing.
  scope->borrowed = 0;
}

CMeasuringFlag::CMeasuringFlag(CRenderContext& context)
    : m_context(context), m_saved(context.GetFlags()) {
  m_context.SetFlags(uint16_t(m_saved | graphics::RCFLAG_TEXT_MEASURING));
}

CMeasuringFlag::~CMeasuringFlag() {
  // Only the measuring bit goes back to its saved state; other flags changed meanwhile stay, and
  // an outer scope's bit stays set.
  const uint16_t now = m_context.GetFlags();
  m_context.SetFlags(uint16_t((now & ~graphics::RCFLAG_TEXT_MEASURING) |
                              (m_saved & graphics::RCFLAG_TEXT_MEASURING)));
}

geometry::PointL MeasureCodeOnDevice(CRenderContext& context, uint16_t code) {
  ++g_deviceMeasurements;
  // Code 0x8140 gives the bytes 0x40, 0x81 and length 2; code 0x41 gives length 1.
  char bytes[2] = {char(code & 0xFF), char(code >> 8)};
  return context.MeasureText(bytes, code < 256 ? 1 : 2);
}

uint32_t DeviceMeasurements() {
  return g_deviceMeasurements;
}

geometry::PointL MeasureWithFont(CRenderContext& context, const FontRecord& record, uint16_t code) {
  const FontRecord copy = SafeCopy(record);
  if (copy.height == 0) return {0, 0};
  // Declared before the font changes, so the flag still holds while the saved font is put back.
  CMeasuringFlag flag(context);
  const FontRecord saved = context.Font();
  context.SetFont(copy);
  const geometry::PointL result = MeasureCodeOnDevice(context, code);
  context.SetFont(saved);
  return result;
}

graphics::FontMetrics MeasureFontMetrics(CRenderContext& context, const FontRecord& record) {
  const FontRecord copy = SafeCopy(record);
  if (copy.height == 0) return {};
  CMeasuringFlag flag(context);
  const FontRecord saved = context.Font();
  context.SetFont(copy);
  const graphics::FontMetrics m = GetFontMetricsFromContext(context);
  context.SetFont(saved);
  return m;
}

geometry::PointL* MeasureCharAdvance(geometry::PointL* result, uint16_t character,
                                     const FontRecord* font, CRenderContext* context) {
  if (!result) return result;
  *result = {0, 0};
  if (!font) return result;
  CMeasureContext acquired(context);
  CRenderContext* c = acquired.Get();
  if (!c) return result;
  if (FontCacheEntry* entry = FindFontCacheEntry(c, font)) {
    if (CharAdvanceEntry* e = GetCharAdvanceEntry(entry, character)) {
      // The first request for a character measures it and fills the cache slot; later ones skip
      // the device. Only x is tested for the unmeasured mark.
      if (e->advance.x == kUnmeasuredAdvance) e->advance = MeasureWithFont(*c, *font, character);
      *result = e->advance;
    }
    // With a cache entry but no slot for the character, the result stays zero.
    return result;
  }
  *result = MeasureWithFont(*c, *font, character);
  return result;
}

}  // namespace textengine
