#include "textengine/layoutobject.h"

#include "foundation/upcalls.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"

namespace textengine {

namespace {

int16_t g_layoutsExist = 0;

}  // namespace

void CALLBACK CheckTextTimer(HWND window, UINT /*message*/, UINT id, DWORD /*time*/) {
  foundation::GetUpcalls().checkTextTimer(window, id);
}

int16_t TextLayoutsExist() {
  return g_layoutsExist;
}

CTextLayout::CTextLayout()
    : m_typingTimer(&CheckTextTimer), m_hyphenationSession(GetHyphenationSession()) {
  g_layoutsExist = 1;
}

CTextLayout::CTextLayout(document::CTextBlock* owner) : CTextLayout() {
  m_owner = owner;
  m_editedBlock = owner;
  if (!owner) return;
  m_context = std::make_unique<EngineContext>();
  // A part that could not be made leaves the context with composition switched off; it is
  // still torn down with the layout.
  InitEngineContext(m_context.get(), this);
}

CTextLayout::~CTextLayout() {
  m_destroyed = 1;
  if (m_context) {
    DestroyEngineContext(m_context.get());
    m_context.reset();
  }
}

int32_t GetTextLineCount(CTextLayout* layout, const TextFrame* frame, bool pathText) {
  if (!layout || !frame || pathText) return 1;
  CTextMeasureScope scope(layout);
  return int32_t(CountFrameLines(frame));
}

int16_t SetLayoutWord(int16_t value, CTextLayout* layout) {
  if (layout) layout->m_layoutWord = value;
  return value;
}

int16_t CreateCheckedTextFrame(EngineContext* context, uintptr_t frameId, TextFrame** out,
                               int32_t width, int32_t height) {
  if (width < 0 || height < 0) return ENGINE_INVALID;
  return CreateTextFrame(context, frameId, out, width, height);
}

int16_t SetFrameVerticalAlignment(EngineContext* context, TextFrame* frame, int32_t value) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (frame->verticalAlignment != value) {
    frame->verticalAlignment = value;
    frame->header.flags |= FRAMEFLAG_VALIGN_CHANGED;
  }
  return ENGINE_OK;
}

int16_t IsBreakCodeLine(const TextLine* line) {
  if (!line || !line->content || !line->content->codes) return 0;
  if (line->end <= line->start || line->start < 0 || line->start >= line->content->codeCount)
    return 0;
  return CodeOf(line->content->codes[line->start]) == CODE_MARKER ? 1 : 0;
}

int16_t IsFrameAutoHeight(const EngineContext* context, const TextFrame* frame, int16_t* out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (out) *out = (frame->mode & FRAME_AUTO_HEIGHT) ? 1 : 0;
  return ENGINE_OK;
}

int16_t IsFrameAutoWidth(const EngineContext* context, const TextFrame* frame, int16_t* out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (out) *out = (frame->mode & FRAME_AUTO_WIDTH) ? 1 : 0;
  return ENGINE_OK;
}

}  // namespace textengine
