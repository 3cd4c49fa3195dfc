#include "textengine/regionchain.h"

#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/framerecords.h"
#include "textengine/textframe.h"

namespace textengine {

int16_t BuildParagraphChain(EngineContext* context, ContentNode** first, CTextRun* run,
                            CCharacterSource& source) {
  if (!first) return ENGINE_INVALID;
  *first = CreateContentNode(context, run, nullptr, 0, 0);
  if (!*first) return ENGINE_NO_MEMORY;
  ContentNode* paragraph = *first;
  for (uint32_t number = 1;; ++number) {
    uint8_t last = 0;
    const int16_t built = BuildCodesFromCharacters(
        context, source, paragraph->codes, paragraph->codeCount, paragraph->codeCapacity,
        paragraph->runs, paragraph->runCount, paragraph->runCapacity, &last);
    if (built != ENGINE_OK) {
      FreeParagraphChain(context, *first);
      *first = nullptr;
      return built;
    }
    if (last != CODE_PARAGRAPH_END) return ENGINE_OK;
    ContentNode* next =
        CreateContentNode(context, run, paragraph, uint16_t(number), uint16_t(number >> 16));
    if (!next) return ENGINE_NO_MEMORY;
    paragraph = next;
  }
}

int16_t DescribeParagraphChain(EngineContext* context, CCharacterSink& sink,
                               const ContentNode* first) {
  for (const ContentNode* p = first; p; p = NextParagraph(p))
    if (const int16_t r = WriteCodesAsCharacters(context, p->codes, p->codeCount, p->runs, sink);
        r != ENGINE_OK)
      return r;
  return ENGINE_OK;
}

int16_t WriteEachParagraph(EngineContext* context, ContentNode* first, ParagraphWriteFn write,
                           uintptr_t user) {
  if (!write) return ENGINE_INVALID;
  for (ContentNode* p = first; p; p = NextParagraph(p))
    if (const int16_t r = write(context, p, user); r != ENGINE_OK) return r;
  return ENGINE_OK;
}

int16_t FreeParagraphChain(EngineContext* context, ContentNode* first) {
  while (first) {
    ContentNode* next = NextParagraph(first);
    FreeContentNode(context, first);
    first = next;
  }
  return ENGINE_OK;
}

EngineNodeHeader* FindNodeBackwards(EngineNodeHeader* p, EngineNodeHeader* a) {
  if (!p) return a;
  for (EngineNodeHeader* n = p; n; n = n->prev)
    if (n == a) return a;
  return p;
}

int16_t ChainContainsNode(const EngineNodeHeader* first, const EngineNodeHeader* node) {
  if (!node) return 0;
  for (const EngineNodeHeader* n = first; n; n = n->next)
    if (n == node) return 1;
  return 0;
}

int16_t SetChainFlags(EngineNodeHeader* first, uint16_t a, uint16_t b) {
  for (EngineNodeHeader* n = first; n; n = n->next) {
    n->flags |= a;
    n->state |= b;
  }
  return ENGINE_OK;
}

EngineNodeHeader* GetNthNode(EngineNodeHeader* first, int32_t n) {
  if (n < 0) return nullptr;
  EngineNodeHeader* node = first;
  for (; node && n > 0; --n) node = node->next;
  return node;
}

int16_t FindFrameById(const EngineContext* context, uintptr_t id, TextFrame** out) {
  if (out) *out = nullptr;
  if (!context) return ENGINE_NO_FRAME;
  for (TextFrame* f = context->frames; f; f = f->nextInContext)
    if (f->frameId == id) {
      if (out) *out = f;
      return ENGINE_OK;
    }
  return ENGINE_NO_FRAME;
}

int16_t SetContentOfFramesWithId(EngineContext* context, uintptr_t id, ContentNode* content) {
  if (!context) return ENGINE_OK;
  for (TextFrame* f = context->frames; f; f = f->nextInContext)
    if (f->frameId == id) SetChainContent(f, content);
  return ENGINE_OK;
}

}  // namespace textengine
