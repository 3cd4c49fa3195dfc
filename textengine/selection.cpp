#include "textengine/selection.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/byteorder.h"
#include "textengine/caretmove.h"
#include "textengine/coderuns.h"
#include "textengine/codewidth.h"
#include "textengine/compose.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/glyphrun.h"
#include "textengine/linefit.h"
#include "textengine/paralist.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace textengine {

namespace {

constexpr int64_t kPassWidth = 2808;
constexpr int64_t kPassHeight = 351;
constexpr int32_t kExternalUnshown = int32_t(0x80000001);

EngineRect LineRect(const TextLine& line) {
  return GetLineBounds(line);
}

int64_t CeilDiv(int64_t a, int64_t b) {
  return a <= 0 ? 0 : (a + b - 1) / b;
}

// The pass of the hit test in which the line's widened rectangle first contains the point.
int64_t PassReaching(const TextLine& line, int32_t x, int32_t y) {
  const EngineRect r = LineRect(line);
  const int64_t left = r.left;
  const int64_t right = left + r.width;
  const int64_t top = r.top;
  const int64_t bottom = top + r.height;
  const int64_t dx = std::max<int64_t>({left - x, int64_t(x) - right, 0});
  const int64_t dy = std::max<int64_t>({top - y, int64_t(y) - bottom, 0});
  return std::max(CeilDiv(dx, kPassWidth), CeilDiv(dy, kPassHeight));
}

void Rect(EngineContext* context, const HighlightCallback& cb, TextFrame* frame, uintptr_t owner,
          const EngineRect& r) {
  // Inverting nothing changes nothing: empty rectangles are not handed on.
  if (cb.fn && r.width > 0 && r.height > 0) cb.fn(cb.value, frame, owner, r, context->owner);
}

void WholeLine(EngineContext* context, TextLine* line, uintptr_t owner,
               const HighlightCallback& cb) {
  HighlightLineRange(context, line, nullptr, kLineLeftEnd, nullptr, kLineRightEnd, owner, cb);
}

bool Shown(const TextPosition& p) {
  return p.frame && p.line;
}

TextSelection Ordered(const TextSelection& s) {
  TextSelection o = s;
  if (!IsSelectionOrdered(&o)) std::swap(o.start, o.end);
  return o;
}

// The run entry in effect at the index, numbered from 1.
uint32_t RunNumberAt(const ContentNode* c, int32_t index) {
  if (!c->runs) return 0;
  const CodeRun* entry = FindCodeRun(c->runs, index);
  return entry && entry->start != kRunEndStart ? uint32_t(entry - c->runs) + 1 : 0;
}

const ContentNode* FirstParagraphOf(const ContentNode* c) {
  while (PreviousParagraph(c)) c = PreviousParagraph(c);
  return c;
}

// The chain head of the context whose text's first paragraph has the id.
ContentNode* FindTextById(const EngineContext* context, uint32_t id) {
  for (const TextFrame* f = context->frames; f; f = f->nextInContext)
    if (!f->header.prev && f->content && f->content->paragraphId == id) return f->content;
  return nullptr;
}

// Lays out a chain's one new paragraph; while composition is switched off the frame is
// only marked for it.
int16_t ComposeNewParagraph(EngineContext* context, TextFrame* frame, ContentNode* paragraph) {
  if (!context->composition) {
    frame->header.flags |= FRAMEFLAG_COMPOSE;
    return ENGINE_OK;
  }
  CompositionState state;
  TextFrame* current = frame;
  AttachFrameRegion(context, current, paragraph, &state);
  ComposeResult result;
  const int16_t r = ComposeParagraph(context, paragraph, &current, &state, &result, 1);
  DetachFrameRegion(context, current, &state);
  return r;
}

// Takes back a paragraph made for a caret: its lines (their areas to repaint) and itself.
void ForgetMadeParagraph(EngineContext* context, TextFrame* frame) {
  for (TextFrame* f = frame; f; f = NextFrameInChain(f)) FreeFrameLines(f, true);
  ReleaseChainContent(context, frame);
}

}  // namespace

void BeginHitPosition(TextFrame* frame, TextPosition* position, int32_t x) {
  if (!position) return;
  position->frame = frame;
  position->desiredX = x;
}

int16_t HitTestFrame(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                     TextPosition* out, double* distance) {
  if (!context || !frame || !out || !FindTextFrame(context, frame) || !frame->firstLine) return 0;
  // The passes widen every rectangle alike, so the first pass that hits anything is the
  // smallest pass any line needs: found directly rather than pass by pass.
  int64_t pass = INT64_MAX;
  for (TextLine* l = frame->firstLine; l; l = NextLine(l))
    if (l->content) pass = std::min(pass, PassReaching(*l, x, y));
  if (pass == INT64_MAX) return 0;
  TextLine* last = GetFrameLastLine(frame);
  const EngineRect lastRect = LineRect(*last);
  if (pass > 0 && last->content && int64_t(y) > int64_t(lastRect.top) + lastRect.height) {
    // Below the text: the end of the frame's last line. Where the next frame continues the
    // paragraph, that is the line's end only when the caret can stand there (a hyphen, a word
    // broken at the line's end); otherwise the end index is the next line's, and the frame's
    // text ends before the last code, as a click right of the line finds.
    int32_t end = std::clamp(last->end, 0, std::max(last->content->codeCount, 0));
    int16_t atEnd = 1;
    TextLine* shows = nullptr;
    int32_t endX = 0;
    if (FindLineForIndex(context, last->content, end, &atEnd, &shows, &endX) && shows == last) {
      ShowPositionOnLine(out, last, end, endX);
      out->atLineEnd = atEnd;
    } else {
      end = std::max(end - 1, std::clamp(last->start, 0, end));
      ShowPositionOnLine(out, last, end, XOfIndexInLine(context, last, end));
      out->atLineEnd = 0;
    }
    const double dx = double(x) - out->x;
    const double dy = double(y) - (double(last->y) + last->offset);
    if (distance) *distance = dx * dx + dy * dy;
    return 1;
  }
  double best = 1e38;
  bool hit = false;
  for (TextLine* l = frame->firstLine; l; l = NextLine(l)) {
    if (!l->content || PassReaching(*l, x, y) > pass) continue;
    int32_t index = 0;
    int32_t px = 0;
    const double d = IndexAtXInLine(context, l, x, y, &index, &px);
    if (d >= best) continue;
    best = d;
    hit = true;
    ShowPositionOnLine(out, l, index, px);
    // Found at the end of a hyphenated line (the point right of its last code's middle), the
    // caret stays on that line, behind the hyphen.
    out->atLineEnd = index == l->end && LineEndsWithHyphen(l) ? 1 : 0;
  }
  if (distance) *distance = best;
  return hit ? 1 : 0;
}

int16_t QueryTextPositionByKind(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                                uint8_t kind, TextSelection** out) {
  if (out) *out = nullptr;
  if (!context || !FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (!frame->content) return ENGINE_OK;
  TextSelection s;
  if (kind == HIT_WHOLE_TEXT) {
    ContentNode* first = frame->content;
    ContentNode* last = first;
    while (NextParagraph(last)) last = NextParagraph(last);
    InitPosition(&s.start, POSITION_START, 1);
    InitPosition(&s.end, POSITION_END, 1);
    s.start.content = first;
    s.end.content = last;
    s.end.index = last->codeCount;
    HandOutSelection(context, out, s);
    RevalidateSelection(context);
    return ENGINE_OK;
  }
  TextPosition p;
  BeginHitPosition(frame, &p, x);
  double distance = 0;
  if (!HitTestFrame(context, frame, x, y, &p, &distance)) return ENGINE_NOT_FOUND;
  s.start = s.end = p;
  ContentNode* c = p.content;
  switch (kind) {
    case HIT_WORD:
      WordBounds(c->codes, std::clamp(p.index, 0, c->codeCount), &s.start.index, &s.end.index);
      break;
    case HIT_PARAGRAPH:
      s.start.index = 0;
      s.end.index = c->codeCount;
      break;
    case HIT_LINE:
      s.start.index = p.line->start;
      s.end.index = p.line->end;
      s.start.atLineEnd = 0;
      s.end.atLineEnd = LineEndsWithHyphen(p.line);
      break;
    default:
      break;
  }
  if (kind == HIT_WORD || kind == HIT_PARAGRAPH || kind == HIT_LINE) {
    if (kind != HIT_LINE) s.start.atLineEnd = s.end.atLineEnd = 0;
    UpdatePosition(context, &s.start);
    UpdatePosition(context, &s.end);
  }
  HandOutSelection(context, out, s);
  return ENGINE_OK;
}

int16_t SelectAtPoint(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                      const HighlightCallback& callback, TextSelection** out) {
  if (out) *out = nullptr;
  if (!context || !FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  context->dragX = x;
  context->dragY = y;
  TextPosition p;
  BeginHitPosition(frame, &p, x);
  double distance = 0;
  if (!HitTestFrame(context, frame, x, y, &p, &distance)) return ENGINE_NOTHING;
  context->drag.tag = kSelectionTag;
  context->drag.start = context->drag.end = p;
  context->previousDrag = context->drag;
  HighlightSelection(context, context->drag, callback);
  HandOutSelection(context, out, context->drag);
  return ENGINE_OK;
}

int16_t ExtendSelectionToPoint(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                               const HighlightCallback& callback, TextSelection** out) {
  if (out) *out = nullptr;
  if (!context || !FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  // Points are the frame's own: the same numbers in another frame of the chain are another
  // place.
  if (x == context->dragX && y == context->dragY && frame == context->drag.end.frame) {
    HandOutSelection(context, out, context->drag);
    return ENGINE_OK;
  }
  // Compared, never read: the drag's paragraph may belong to a text released since.
  if (!frame->content || !InContentChain(frame->content, context->drag.start.content))
    return ENGINE_MISSING;
  TextPosition p;
  BeginHitPosition(frame, &p, x);
  double distance = 0;
  if (!HitTestFrame(context, frame, x, y, &p, &distance)) return ENGINE_NOTHING;
  context->dragX = x;
  context->dragY = y;
  context->previousDrag = context->drag;
  context->drag.end = p;
  UpdateSelectionHighlight(context, context->drag, context->previousDrag, callback);
  HandOutSelection(context, out, context->drag);
  return ENGINE_OK;
}

int16_t GetDragSelection(EngineContext* context, TextFrame* frame, TextSelection** out) {
  if (out) *out = nullptr;
  if (!context || !FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (!frame->content) return ENGINE_OK;
  HandOutSelection(context, out, context->drag);
  return ENGINE_OK;
}

int16_t SelectInEmptyFrame(EngineContext* context, TextFrame* frame, CTextRun* style,
                           TextSelection** out, int32_t x, int32_t y) {
  if (out) *out = nullptr;
  if (!context || !FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  if (frame->header.prev) return ENGINE_MISSING;
  bool made = false;
  if (!frame->content) {
    if (!style) return ENGINE_INVALID;
    ContentNode* paragraph = CreateContentNode(context, style, nullptr, 0, 0);
    if (!paragraph) return ENGINE_NO_MEMORY;
    SetChainContent(frame, paragraph);
    made = true;
    if (ComposeNewParagraph(context, frame, paragraph) != ENGINE_OK) {
      ForgetMadeParagraph(context, frame);
      return ENGINE_NO_MEMORY;
    }
  }
  TextPosition p;
  BeginHitPosition(frame, &p, x);
  double distance = 0;
  if (!HitTestFrame(context, frame, x, y, &p, &distance)) {
    if (made) ForgetMadeParagraph(context, frame);
    return ENGINE_NOTHING;
  }
  MakeSelection(context, out, p, p);
  return ENGINE_OK;
}

int16_t SelectWholeParagraph(EngineContext* context, TextSelection** out, ContentNode* paragraph) {
  if (out) *out = nullptr;
  if (!context || !IsContextParagraph(context, paragraph)) return ENGINE_BAD_HANDLE;
  TextSelection s;
  s.start.content = s.end.content = paragraph;
  s.start.index = 0;
  s.end.index = paragraph->codeCount;
  UpdatePosition(context, &s.start);
  UpdatePosition(context, &s.end);
  HandOutSelection(context, out, s);
  return ENGINE_OK;
}

void EncodeExternalPosition(const ExternalPosition& p, uint8_t out[kExternalPositionSize]) {
  using foundation::PutLe16;
  using foundation::PutLe32;
  uint8_t* o = out;
  auto put32 = [&o](uint32_t v) {
    PutLe32(o, v);
    o += 4;
  };
  put32(p.text);
  put32(p.frameId);
  put32(uint32_t(p.paragraphNumber));
  put32(uint32_t(p.index));
  PutLe16(o, uint16_t(p.atLineEnd));
  PutLe16(o + 2, p.codeBefore);
  o[4] = p.codeKind;
  o += 5;
  for (uint32_t v : {uint32_t(p.codeWidth), p.style, uint32_t(p.x), uint32_t(p.desiredX), p.font,
                     uint32_t(p.fontHeight), uint32_t(p.lineY), uint32_t(p.lineWidth),
                     uint32_t(p.composerValue), uint32_t(p.spaceWidth)})
    put32(v);
}

ExternalPosition DecodeExternalPosition(const uint8_t in[kExternalPositionSize]) {
  using foundation::Le16;
  using foundation::Le32;
  ExternalPosition p;
  const uint8_t* i = in;
  auto get32 = [&i]() {
    const uint32_t v = Le32(i);
    i += 4;
    return v;
  };
  p.text = get32();
  p.frameId = get32();
  p.paragraphNumber = int32_t(get32());
  p.index = int32_t(get32());
  p.atLineEnd = int16_t(Le16(i));
  p.codeBefore = Le16(i + 2);
  p.codeKind = i[4];
  i += 5;
  p.codeWidth = int32_t(get32());
  p.style = get32();
  p.x = int32_t(get32());
  p.desiredX = int32_t(get32());
  p.font = get32();
  p.fontHeight = int32_t(get32());
  p.lineY = int32_t(get32());
  p.lineWidth = int32_t(get32());
  p.composerValue = int32_t(get32());
  p.spaceWidth = int32_t(get32());
  return p;
}

int16_t PositionToExternal(EngineContext* context, const TextPosition& position,
                           uint8_t out[kExternalPositionSize]) {
  if (!out) return ENGINE_INVALID;
  std::memset(out, 0, kExternalPositionSize);
  TextPosition p = position;
  if (!context || !p.content || CheckPosition(context, &p) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  const ContentNode* c = p.content;
  ExternalPosition e;
  e.text = FirstParagraphOf(c)->paragraphId;
  e.frameId = p.frame ? uint32_t(p.frame->frameId) : 0;
  e.paragraphNumber = c->paragraphNumber;
  e.index = p.index;
  e.atLineEnd = p.atLineEnd;
  CodeInfo info;
  GetCodeInfoAt(context, c, p.index, info);
  e.codeBefore = info.code;
  e.codeKind = info.kind;
  e.codeWidth = info.width;
  e.style = info.style ? (p.index <= 0 ? 1 : RunNumberAt(c, p.index)) : 0;
  e.spaceWidth = info.spaceWidth;
  const CTextRun* style = info.style;
  const bool shown = p.line != nullptr;
  e.x = shown ? p.x : kExternalUnshown;
  e.desiredX = shown ? p.desiredX : kExternalUnshown;
  if (style && style->m_font) {
    e.font = e.style;
    e.fontHeight = style->m_font->height;
  }
  e.lineY = shown ? ClampEngineInt(int64_t(p.line->y) + p.line->offset) : kExternalUnshown;
  e.lineWidth = shown ? p.line->width : kExternalUnshown;
  e.composerValue = shown ? p.line->composerValue : kExternalUnshown;
  EncodeExternalPosition(e, out);
  return ENGINE_OK;
}

int16_t PositionFromExternal(EngineContext* context, const uint8_t in[kExternalPositionSize],
                             TextPosition* out) {
  if (!context || !in || !out) return ENGINE_INVALID;
  const ExternalPosition e = DecodeExternalPosition(in);
  ContentNode* c = FindTextById(context, e.text);
  if (!c) return ENGINE_BAD_HANDLE;
  while (c && c->paragraphNumber != e.paragraphNumber) c = NextParagraph(c);
  if (!c || e.index < 0 || e.index > c->codeCount) return ENGINE_NOT_FOUND;
  TextPosition p;
  p.content = c;
  p.index = e.index;
  p.atLineEnd = e.atLineEnd == 1 ? 1 : 0;
  if (UpdatePosition(context, &p) != ENGINE_OK) return ENGINE_NOT_FOUND;
  *out = p;
  return ENGINE_OK;
}

int16_t SelectionToExternal(EngineContext* context, const TextSelection& selection,
                            uint8_t start[kExternalPositionSize],
                            uint8_t end[kExternalPositionSize]) {
  if (!start || !end) return ENGINE_INVALID;
  std::memset(start, 0, kExternalPositionSize);
  std::memset(end, 0, kExternalPositionSize);
  if (selection.tag != kSelectionTag) return ENGINE_BAD_HANDLE;
  uint8_t a[kExternalPositionSize];
  uint8_t b[kExternalPositionSize];
  if (PositionToExternal(context, selection.start, a) != ENGINE_OK ||
      PositionToExternal(context, selection.end, b) != ENGINE_OK)
    return ENGINE_BAD_HANDLE;
  std::memcpy(start, a, kExternalPositionSize);
  std::memcpy(end, b, kExternalPositionSize);
  return ENGINE_OK;
}

int16_t SelectionFromExternal(EngineContext* context, TextSelection* selection,
                              const uint8_t start[kExternalPositionSize],
                              const uint8_t end[kExternalPositionSize]) {
  if (!selection) return ENGINE_INVALID;
  TextSelection s;
  if (const int16_t r = PositionFromExternal(context, start, &s.start); r != ENGINE_OK) return r;
  if (const int16_t r = PositionFromExternal(context, end, &s.end); r != ENGINE_OK) return r;
  *selection = s;
  return ENGINE_OK;
}

int16_t MakeSelectionFromExternal(EngineContext* context,
                                  const uint8_t start[kExternalPositionSize],
                                  const uint8_t end[kExternalPositionSize], TextSelection** out) {
  if (out) *out = nullptr;
  TextSelection s;
  if (const int16_t r = SelectionFromExternal(context, &s, start, end); r != ENGINE_OK) return r;
  s.start.desiredX = DecodeExternalPosition(start).desiredX;
  s.end.desiredX = DecodeExternalPosition(end).desiredX;
  HandOutSelection(context, out, s);
  return ENGINE_OK;
}

void HighlightLineRange(EngineContext* context, TextLine* line, const TextPosition* start,
                        int32_t x1, const TextPosition* end, int32_t x2, uintptr_t ownerReference,
                        const HighlightCallback& callback) {
  if (!context || !line) return;
  if (context->spanHighlighter) {
    context->spanHighlighter(context, line, start, end, ownerReference);
    return;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (x1 == x2 && (x1 == kLineLeftEnd || x1 == kLineRightEnd)) return;
  const int64_t lineLeft = line->x;
  const int64_t lineRight = lineLeft + line->width;
  if (x1 != x2 && (x2 <= lineLeft || x1 >= lineRight)) return;
  int64_t left = lineLeft;
  int64_t right = lineRight;
  if (x1 != kLineLeftEnd) left = x1;
  if (x2 <= left)
    right = left;
  else if (x2 < right)
    right = x2;
  const int64_t top = int64_t(line->top) + line->offset;
  const EngineRect r{ClampEngineInt(left), ClampEngineInt(top), ClampEngineInt(right - left),
                     ClampEngineInt(int64_t(line->bottom) - line->top)};
  Rect(context, callback, line->frame, ownerReference, r);
}

void HighlightRangeInFrame(EngineContext* context, const TextPosition& start,
                           const TextPosition& end, const HighlightCallback& callback) {
  if (!start.line || !end.line) return;
  const uintptr_t owner = start.ownerReference;
  HighlightLineRange(context, start.line, &start, start.x, nullptr, kLineRightEnd, owner, callback);
  TextLine* l = NextLine(start.line);
  for (; l && l != end.line; l = NextLine(l)) WholeLine(context, l, owner, callback);
  if (l == end.line)
    HighlightLineRange(context, end.line, nullptr, kLineLeftEnd, &end, end.x, owner, callback);
}

int16_t HighlightSelection(EngineContext* context, const TextSelection& selection,
                           const HighlightCallback& callback) {
  if (!context) return ENGINE_INVALID;
  TextSelection s = Ordered(selection);
  if (CheckSelection(context, &s) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  if (!Shown(s.start) || !Shown(s.end)) return ENGINE_OK;
  const TextPosition& a = s.start;
  const TextPosition& b = s.end;
  if (a.line == b.line) {
    HighlightLineRange(context, a.line, &a, a.x, &b, b.x, a.ownerReference, callback);
  } else if (a.frame == b.frame) {
    HighlightRangeInFrame(context, a, b, callback);
  } else {
    HighlightLineRange(context, a.line, &a, a.x, nullptr, kLineRightEnd, a.ownerReference,
                       callback);
    for (TextLine* l = NextLine(a.line); l; l = NextLine(l))
      WholeLine(context, l, a.ownerReference, callback);
    TextFrame* f = NextFrameInChain(a.frame);
    for (; f && f != b.frame; f = NextFrameInChain(f))
      for (TextLine* l = f->firstLine; l; l = NextLine(l))
        WholeLine(context, l, f->frameId + kOwnerReferenceOffset, callback);
    if (f == b.frame) {
      TextLine* l = b.frame->firstLine;
      for (; l && l != b.line; l = NextLine(l)) WholeLine(context, l, b.ownerReference, callback);
      if (l == b.line)
        HighlightLineRange(context, b.line, nullptr, kLineLeftEnd, &b, b.x, b.ownerReference,
                           callback);
    }
  }
  return ENGINE_OK;
}

int16_t HighlightCaret(EngineContext* context, const TextSelection& selection,
                       const HighlightCallback& callback) {
  if (!context) return ENGINE_INVALID;
  TextSelection s = selection;
  if (CheckSelection(context, &s) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  const TextPosition& a = s.start;
  const TextPosition& b = s.end;
  const bool caret = a.frame == b.frame && a.content == b.content && a.index == b.index;
  if (!caret || !Shown(a) || !callback.fn) return ENGINE_OK;
  const TextLine* line = a.line;
  const EngineRect r{a.x, ClampEngineInt(int64_t(line->top) + line->offset), 0,
                     ClampEngineInt(int64_t(line->bottom) - line->top)};
  if (r.height > 0) callback.fn(callback.value, line->frame, a.ownerReference, r, context->owner);
  return ENGINE_OK;
}

int16_t UpdateSelectionHighlight(EngineContext* context, const TextSelection& now,
                                 const TextSelection& old, const HighlightCallback& callback) {
  if (!context) return ENGINE_INVALID;
  TextSelection n = now;
  TextSelection o = old;
  if (CheckSelection(context, &n) != ENGINE_OK || CheckSelection(context, &o) != ENGINE_OK)
    return ENGINE_BAD_HANDLE;
  if (SelectionsEqual(&n, &o)) return ENGINE_OK;
  const TextSelection on = Ordered(o);
  const TextSelection nn = Ordered(n);
  if (!Shown(on.start) || !Shown(on.end) || !Shown(nn.start) || !Shown(nn.end) ||
      on.start.line == on.end.line || nn.end.line == on.start.line ||
      nn.start.line == on.end.line) {
    // The moving end reached the anchor's line, or the old selection lay on one line: all
    // of it is removed and the new one drawn.
    HighlightSelection(context, o, callback);
    HighlightSelection(context, n, callback);
    return ENGINE_OK;
  }
  TextPosition e1 = o.end;
  TextPosition e2 = n.end;
  const bool forward = IsSelectionOrdered(&o);
  const uintptr_t owner1 = e1.ownerReference;
  const uintptr_t owner2 = e2.ownerReference;
  TextSelection between;
  if (forward) {
    HighlightLineRange(context, e1.line, nullptr, kLineLeftEnd, &e1, e1.x, owner1, callback);
    e1.x = kLineLeftEnd;
    between.start = e1;
    between.end = e2;
    if (ComparePositions(&between) != 1) {
      HighlightSelection(context, between, callback);
    } else {
      const int32_t x2 = e2.x;
      between.end.x = kLineLeftEnd;
      HighlightSelection(context, between, callback);
      HighlightLineRange(context, e2.line, nullptr, kLineLeftEnd, &e2, x2, owner2, callback);
    }
  } else {
    HighlightLineRange(context, e1.line, &e1, e1.x, nullptr, kLineRightEnd, owner1, callback);
    e1.x = kLineRightEnd;
    between.start = e1;
    between.end = e2;
    if (ComparePositions(&between) != 3) {
      HighlightSelection(context, between, callback);
    } else {
      const int32_t x2 = e2.x;
      between.end.x = kLineRightEnd;
      HighlightSelection(context, between, callback);
      HighlightLineRange(context, e2.line, &e2, x2, nullptr, kLineRightEnd, owner2, callback);
    }
  }
  return ENGINE_OK;
}

}  // namespace textengine
