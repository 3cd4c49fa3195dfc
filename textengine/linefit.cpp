#include "textengine/linefit.h"

#include <algorithm>

#include "textengine/codewidth.h"
#include "textengine/compose.h"
#include "textengine/curveexpand.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/outlineregion.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textrun.h"
#include "textengine/vertical.h"

namespace textengine {

namespace {

bool IsRegionMode(uint16_t mode) {
  const uint16_t kind = mode & FRAME_KIND_BITS;
  return (kind == FRAME_SHAPE || kind == FRAME_REGION) && !(mode & FRAME_AUTO_SIZE);
}

// The smallest multiple of step that takes from up to at least to (step > 0).
int64_t StepsUpTo(int64_t from, int64_t to, int64_t step) {
  if (from >= to) return from;
  return from + (to - from + step - 1) / step * step;
}

void ClearWorkingRegion(CompositionState* state) {
  if (!state) return;
  FreeBandRegion(state->workingRegion);
  state->workingRegion = nullptr;
  state->searchRegion = nullptr;
}

// The region the frame composes into, or null when it cannot be made.
BandRegion* BuildWorkingRegion(EngineContext* context, TextFrame* frame) {
  const uint16_t kind = frame->mode & FRAME_KIND_BITS;
  context->regionInset = 0;
  BandRegion* region = nullptr;
  if (kind == FRAME_SHAPE) {
    // Stored frames come back without their outline: such a frame has no region to build.
    const auto* points = static_cast<const PathPoint*>(frame->region);
    if (!points) return nullptr;
    region = CreateBandRegion(kTextBandHeight);
    if (!region) return nullptr;
    const size_t size = EngineBlockSize(points) / sizeof(PathPoint);
    if (BuildRegionFromPath(region, points, size) != 0) {
      FreeBandRegion(region);
      return nullptr;
    }
  } else {
    const auto* source = static_cast<const BandRegion*>(frame->region);
    if (!source || source->bandHeight <= 0) return nullptr;
    region = CreateBandRegion(source->bandHeight);
    if (!region) return nullptr;
    if (CopyBandRegion(region, source) != 0) {
      FreeBandRegion(region);
      return nullptr;
    }
  }
  if (context->regionInset != 0 &&
      InsetBandRegion(region, context->regionInset, context->regionInset, true) != 0) {
    FreeBandRegion(region);
    return nullptr;
  }
  return region;
}

}  // namespace

int32_t CurrentLeading(const EngineContext* context) {
  return context ? GetRunLeading(context, context->currentRun) : 0;
}

int32_t GetStyleFontSize(const EngineContext* context, const CTextRun* style) {
  (void)context;
  if (!style || !style->m_font) return 0;
  return ClampEngineInt(std::abs(int64_t(style->m_font->height)));
}

EngineRect* FindBandSpan(EngineRect* out, const BandRegion* region, int32_t startY, int32_t startX,
                         int32_t step) {
  if (!out) return out;
  auto fail = [out] {
    out->width = 0;
    out->height = 0;
    return out;
  };
  if (!region || !region->bands || region->count == 0 || region->bandHeight <= 0) return fail();
  const int64_t h = region->bandHeight;
  const int64_t width = out->width;
  const int64_t height = out->height;
  // A negative leading would walk the search upwards forever: it steps by the band height.
  const int64_t s = step < 0 ? h : step;
  int64_t y = startY;
  int64_t x = startX;
  const int64_t top = region->extent.top;
  const int64_t regionLeft = int64_t(region->extent.left) - region->originX;
  if (y < top) {
    if (s != 0) {
      y = StepsUpTo(y, top, s);
      x = region->extent.left;
    } else {
      y = top;
    }
  }
  y -= region->originY;
  x -= region->originX;

  const Band* bands = region->bands;
  const size_t count = region->count;
  // Bands whose rows end at or above y can never take the rectangle; they are ordered by y.
  size_t p = size_t(
      std::partition_point(bands, bands + count, [&](const Band& b) { return b.y + h <= y; }) -
      bands);
  int64_t right = 0;
  // The last run of rows found too narrow for the width: [deadFrom, deadEnd).
  int64_t deadFrom = 0;
  int64_t deadEnd = 0;
  for (;;) {
    // The scan of bands for a row that holds y and a span that takes the width.
    if (p >= count) return fail();
    const Band& band = bands[p];
    if (band.y + h <= y) {
      ++p;
      continue;
    }
    if (band.y > y) {
      if (s == 0) return fail();
      y = StepsUpTo(y, band.y, s);
      x = regionLeft;
      continue;
    }
    if (std::max<int64_t>(band.left, x) + width > band.right) {
      ++p;
      continue;
    }
    x = std::max<int64_t>(x, band.left);
    right = band.right;
    // The rows below, down to the rectangle's bottom, must hold the span too.
    int64_t g = y + h;
    size_t q = p + 1;
    enum { kFound, kRestartHere, kGoOnAt, kStepDown, kFail } next = kFail;
    for (;;) {
      while (q < count && bands[q].y + h <= g) ++q;
      if (q >= count) {
        next = kFail;
        break;
      }
      if (bands[q].y > g) {
        // A gap in the shape: the scan goes on there, which steps y at once.
        p = q;
        next = kGoOnAt;
        break;
      }
      size_t r = q;
      while (r < count && bands[r].y <= g && bands[r].right <= x) ++r;
      if (r >= count || bands[r].y > g) {
        next = kStepDown;
        break;
      }
      // The band of this row that holds x + width: the first one right of x, or a later
      // one (spans of a row may overlap in regions that were not merged).
      size_t t = r;
      while (t < count && bands[t].y <= g &&
             std::max<int64_t>(bands[t].left, x) + width > bands[t].right)
        ++t;
      if (t >= count || bands[t].y > g) {
        next = kStepDown;
        break;
      }
      if (bands[t].left > x) {
        x = bands[t].left;
        // The rows above kept their spans for the larger x when each of them still takes
        // the width from there (right is the narrowest of them): walking them again would
        // find the same spans, so the walk goes on from this row. Otherwise it starts over.
        if (x >= right || x + width > right) {
          next = kRestartHere;
          break;
        }
      }
      right = std::min<int64_t>(right, bands[t].right);
      if (bands[t].y + h >= y + height) {
        next = kFound;
        break;
      }
      g += h;
      q = t + 1;
    }
    switch (next) {
      case kFound:
        out->left = ClampEngineInt(x + region->originX);
        out->top = ClampEngineInt(y + region->originY);
        out->width = ClampEngineInt(right - x);
        return out;
      case kRestartHere:
      case kGoOnAt:
        continue;
      case kStepDown: {
        if (s == 0) return fail();
        const int64_t failedAt = g;
        y += s;
        x = regionLeft;
        ++p;
        // A row no band of which is wide enough fails every rectangle that reaches it,
        // whatever its x. Once the rows from failedAt down to deadEnd are all such rows, and
        // that run is at least a band and a step tall, every later start above it has a row
        // in it and is too far down to end its rectangle before it: none of them can take the
        // rectangle, and wherever the search enters the run it leaves it at the same place.
        // So the search goes straight into the run instead of walking the rows below once
        // for every step, which is quadratic in the number of bands.
        if (failedAt < deadFrom || failedAt >= deadEnd) {
          deadFrom = failedAt;
          int64_t cover = failedAt;
          size_t i = q;
          while (i < count && bands[i].y <= cover &&
                 int64_t(bands[i].left) + width > bands[i].right) {
            cover = std::max<int64_t>(cover, bands[i].y + h);
            ++i;
          }
          deadEnd = i < count ? std::min<int64_t>(cover, bands[i].y) : cover;
        }
        if (deadEnd - failedAt >= std::max(h, s) && y + height >= failedAt + h)
          y = StepsUpTo(y, failedAt, s);
        continue;
      }
      case kFail:
        return fail();
    }
  }
}

int16_t FitNextLine(EngineContext* context, TextFrame* frame, LineFitRecord* fit, int16_t stop,
                    int16_t retry, CompositionState* state) {
  if (!context || !frame || !fit) return 0;
  if (fit->y == kNoPosition || stop == 1) return 0;
  context->minSpanWidth = 1;
  uint16_t mode = frame->mode;
  const bool regionMode = IsRegionMode(mode);
  const BandRegion* region = state ? state->searchRegion : nullptr;
  if (regionMode && !region) mode = FRAME_FIXED;
  fit->modeCopy = uint8_t(mode);
  const bool searching = regionMode && region;

  int32_t startTop = fit->topOffset;
  bool fromRightEdge = false;
  if (state) {
    if (retry && searching) {
      fit->y = state->savedY;
      startTop = state->savedTopOffset;
      state->rightEdge = state->savedRightEdge;
      fromRightEdge = true;
    } else if (!retry) {
      state->savedY = fit->y;
      state->savedRightEdge = state->rightEdge;
      state->savedTopOffset = fit->topOffset;
    }
  }

  const int32_t leftMargin = context->measuring.leftMargin;
  const int32_t fontSize = GetStyleFontSize(context, context->currentRun);
  const int64_t frameWidthLeft = int64_t(frame->width) - leftMargin;
  if (!searching) {
    fit->x = leftMargin;
    if (fit->y == kFrameTop) fit->y = fontSize;
    switch (mode & FRAME_AUTO_SIZE) {
      case FRAME_AUTO_SIZE:
        fit->availableWidth = kUnboundedWidth;
        return 1;
      case FRAME_AUTO_HEIGHT:
        fit->availableWidth = ClampEngineInt(frameWidthLeft);
        return frameWidthLeft > 0 ? 1 : 0;
      case FRAME_AUTO_WIDTH:
        fit->availableWidth = kUnboundedWidth;
        return fit->y <= frame->height ? 1 : 0;
      default:
        fit->availableWidth = ClampEngineInt(frameWidthLeft);
        return fit->y <= frame->height ? 1 : 0;
    }
  }

  // A shaped frame: the next span of the region that takes the line.
  const int64_t lineHeight = std::max<int64_t>(int64_t(fit->bottomOffset) - fit->topOffset, 0);
  EngineRect span;
  span.width = std::max(region->bandHeight, context->minSpanWidth);
  const bool first = fit->y == kFrameTop;
  int64_t searchY = 0;
  int64_t searchX = region->extent.left;
  if (first) {
    searchY = region->extent.top;
    searchX = state->rightEdge;
    span.height = ClampEngineInt(lineHeight + fontSize);
  } else {
    searchY = int64_t(fit->y) + startTop;
    if (fromRightEdge || fit->y == state->y) searchX = state->rightEdge;
    span.height = ClampEngineInt(lineHeight);
  }
  FindBandSpan(&span, region, ClampEngineInt(searchY), ClampEngineInt(searchX), fit->leading);
  if (span.width == 0) return 0;
  const int64_t y = first ? int64_t(span.top) + fontSize : int64_t(span.top) - fit->topOffset;
  if (y > GetRegionBoundsBottom(region)) return 0;
  const int64_t spanRight = int64_t(span.left) + span.width;
  fit->y = ClampEngineInt(y);
  fit->x = ClampEngineInt(int64_t(leftMargin) + span.left);
  fit->availableWidth = ClampEngineInt(spanRight - fit->x);
  state->rightEdge = ClampEngineInt(spanRight);
  state->y = fit->y;
  return 1;
}

int16_t AttachFrameRegion(EngineContext* context, TextFrame* frame, ContentNode* first,
                          CompositionState* state) {
  if (!context || !frame || !state) return ENGINE_OK;
  frame->header.flags |= FRAMEFLAG_WORK_REGION;
  context->composingFrame = frame;
  ClearWorkingRegion(state);
  state->y = kFrameTop;
  state->rightEdge = kNoPosition;
  if (ContentNode* previous = PreviousParagraph(first)) {
    TextLine* last = LastLineOfParagraph(previous);
    if (last && last->frame == frame) {
      TextFrame* at = frame;
      int32_t y = kFrameTop;
      (void)FindParagraphStart(context, first, context->currentRun, &at, &y, nullptr);
      state->y = y;
    }
  }
  (void)SnapshotFrameLines(context, frame);
  const uint16_t kind = frame->mode & FRAME_KIND_BITS;
  if (kind != FRAME_SHAPE && kind != FRAME_REGION) return ENGINE_OK;
  BandRegion* region = BuildWorkingRegion(context, frame);
  if (!region) {
    // The frame is composed as a fixed frame from now on.
    ReleaseFrameRegion(frame);
    return ENGINE_OK;
  }
  state->workingRegion = region;
  state->searchRegion = region;
  return ENGINE_OK;
}

int16_t DetachFrameRegion(EngineContext* context, TextFrame* frame, CompositionState* state) {
  if (!frame) return ENGINE_MISSING;
  frame->header.flags &= uint16_t(~FRAMEFLAG_WORK_REGION);
  if (context && context->composingFrame == frame) context->composingFrame = nullptr;
  const uint16_t mode = frame->mode;
  if (mode & FRAME_AUTO_SIZE) {
    EngineRect extent;
    if (GetFrameExtent(context, frame, &extent) == ENGINE_OK) {
      if (mode & FRAME_AUTO_HEIGHT)
        frame->height = ClampEngineInt(int64_t(extent.top) + extent.height);
      if (mode & FRAME_AUTO_WIDTH)
        frame->width = ClampEngineInt(int64_t(extent.left) + extent.width);
    }
    AlignFrameLines(context, frame);
  }
  (void)PlaceLinesVertically(context, frame);
  ClearWorkingRegion(state);
  return InvalidateChangedLines(context, frame);
}

TextLine* AlignLine(EngineContext* context, TextLine* line, int32_t width) {
  (void)context;
  if (!line) return nullptr;
  TextLine* next = NextLine(line);
  if (line->alignment == -1) return next;
  switch (line->alignment & LINEALIGN_MASK) {
    case LINEALIGN_CENTRE:
      line->x = ClampEngineInt((int64_t(width) - line->width) / 2);
      line->bounds.left = line->x;
      break;
    case LINEALIGN_RIGHT:
      line->x = ClampEngineInt(int64_t(width) - line->width);
      line->bounds.left = line->x;
      break;
    case LINEALIGN_JUSTIFY: {
      ContentNode* content = line->content;
      if (line->paragraphEnd || !content || !content->codes) break;
      if (line->start < 0 || line->end > content->codeCount || line->start > line->end) break;
      if (DistributeJustification(content->codes, line->start, line->end, width))
        MarkLine(line, NODEFLAG_REDRAW, 0);
      line->width = width;
      line->bounds.width = ClampEngineInt(int64_t(width) + line->bounds.height / 2);
      break;
    }
    default:
      break;
  }
  return next;
}

void AlignFrameLines(EngineContext* context, TextFrame* frame) {
  if (!frame) return;
  for (TextLine* line = frame->firstLine; line;) line = AlignLine(context, line, frame->width);
}

void TrimFrameLines(EngineContext* context, TextFrame* frame, ContentNode* content, TextLine* line,
                    int16_t retry, CompositionState* state) {
  if (!frame) return;
  if (line) {
    while (TextLine* after = NextLine(line)) {
      FreeLine(after);
      frame->header.flags |= NODEFLAG_REDRAW;
    }
    return;
  }
  TextLine* first = frame->firstLine;
  if (!first || (content && first->content != content)) return;
  if (retry && context) {
    if (first->lineStyle)
      (void)SelectRunForMeasuring(context, const_cast<CTextRun*>(first->lineStyle));
    LineFitRecord fit;
    fit.x = first->x;
    fit.y = first->y;
    fit.availableWidth = first->spanWidth;
    fit.lineWidth = first->width;
    fit.topOffset = ClampEngineInt(int64_t(first->top) - first->y);
    fit.bottomOffset = ClampEngineInt(int64_t(first->bottom) - first->y);
    fit.leading = CurrentLeading(context);
    if (FitNextLine(context, frame, &fit, 7, 0, state)) return;
  }
  if (frame->firstLine) {
    FreeFrameLines(frame, true);
    frame->header.flags |= NODEFLAG_REDRAW;
  }
}

ContentNode* FirstChangedParagraph(TextFrame* frame) {
  if (!frame) return nullptr;
  if (TextLine* first = frame->firstLine) {
    TextLine* last = GetFrameLastLine(frame);
    ContentNode* from = first->content;
    ContentNode* to = last ? last->content : from;
    for (ContentNode* p = from; p; p = NextParagraph(p)) {
      p->header.flags |= NODEFLAG_CHANGED;
      if (p == to) break;
    }
    return from;
  }
  ContentNode* found = nullptr;
  if (TextFrame* before = PrevFrameWithLines(frame)) {
    if (TextLine* last = GetFrameLastLine(before)) found = last->content;
  } else if (TextFrame* after = NextFrameWithLines(frame)) {
    found = after->firstLine->content;
  } else {
    found = FirstFrameOfChain(frame)->content;
  }
  if (found) found->header.flags |= NODEFLAG_CHANGED;
  return found;
}

int16_t SetLineLayout(TextLine* line, int32_t start, int32_t end, int32_t composerValue,
                      const LineBounds& bounds, int16_t lineNumber, int16_t moreFollows,
                      LineFitRecord* fit) {
  if (!line || !fit) return 0;
  const EngineRect box{bounds.left, bounds.top, bounds.width, bounds.height};
  const int16_t paragraphEnd = moreFollows ? 0 : 1;
  const int32_t top = ClampEngineInt(int64_t(fit->y) + fit->topOffset);
  const int32_t bottom = ClampEngineInt(int64_t(fit->y) + fit->bottomOffset);
  const bool changed = fit->x != line->x || fit->y != line->y || fit->lineWidth != line->width ||
                       fit->availableWidth != line->spanWidth ||
                       int64_t(end) - start != int64_t(line->end) - line->start ||
                       lineNumber != line->lineNumber || composerValue != line->composerValue ||
                       !(box == line->bounds) || paragraphEnd != line->paragraphEnd ||
                       fit->lineReference != line->lineStyle || top != line->top ||
                       bottom != line->bottom;
  line->start = start;
  line->end = end;
  fit->position = fit->lineWidth;
  if (!changed) return 0;
  line->x = fit->x;
  line->y = fit->y;
  line->width = fit->lineWidth;
  line->spanWidth = fit->availableWidth;
  line->lineNumber = lineNumber;
  line->composerValue = composerValue;
  line->bounds = box;
  line->top = top;
  line->bottom = bottom;
  line->offset = 0;
  line->paragraphEnd = paragraphEnd;
  line->lineStyle = fit->lineReference;
  line->alignment = (fit->modeCopy & FRAME_AUTO_WIDTH) ? int16_t(fit->alignment) : int16_t(-1);
  return 1;
}

}  // namespace textengine
