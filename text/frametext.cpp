#include "text/frametext.h"

#include <algorithm>

#include "document/rectshape.h"
#include "foundation/alloc.h"
#include "geometry/path.h"
#include "text/framelink.h"
#include "text/pathsettings.h"
#include "textengine/changelist.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/frameops.h"
#include "textengine/framerecords.h"
#include "textengine/glyphrun.h"
#include "textengine/layoutobject.h"
#include "textengine/paralist.h"
#include "textengine/selection.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textposition.h"

namespace text {

using geometry::BoundsL;
using geometry::PointL;
using textengine::ContentNode;
using textengine::CTextLayout;
using textengine::EngineContext;
using textengine::FrameChange;
using textengine::TextFrame;

namespace {

// The smallest text size: what a font of no size grows by.
constexpr int32_t kSmallestTextSize = 705;
// The height a new frame starts with before the text grows it.
constexpr int32_t kNewFrameHeight = 100;

EngineContext* ContextOf(CTextLayout* layout) {
  return layout ? layout->Context() : nullptr;
}

int32_t TextSize(const TextRecord& record) {
  const int32_t size = record.font ? record.font->height : 0;
  return size > 0 ? size : kSmallestTextSize;
}

ContentNode* FrameContent(CTextLayout* layout, TextFrame* frame) {
  ContentNode* content = nullptr;
  if (!frame ||
      textengine::GetFrameContent(ContextOf(layout), frame, &content) != textengine::ENGINE_OK)
    return nullptr;
  return content;
}

void DropPathText(TextRecord& record) {
  FreePathText(record);
}

// The frame's text realigned: every run of every paragraph takes the justification.
int16_t AlignChainRuns(EngineContext* context, ContentNode* content, int16_t justification) {
  int16_t result = textengine::ENGINE_OK;
  for (ContentNode* p = content; p; p = textengine::NextParagraph(p)) {
    const int16_t r = textengine::AlignParagraphRuns(context, p, justification);
    if (r != textengine::ENGINE_OK) result = r;
  }
  return result;
}

// Aligns the engine frame in its rectangle and composes it again, as the frame's mode allows:
// with keepRegion a frame shaped by a region keeps it.
int16_t AlignEngineFrame(CTextLayout* layout, TextFrameLink& link, int16_t alignment,
                         bool keepRegion) {
  EngineContext* context = ContextOf(layout);
  TextFrame* frame = LinkFrame(layout, link);
  if (!frame) return textengine::ENGINE_MISSING;
  FrameChange* changes = nullptr;
  const uint16_t kind = frame->mode & textengine::FRAME_KIND_BITS;
  int16_t r = textengine::ENGINE_OK;
  if (!keepRegion && (kind == textengine::FRAME_SHAPE || kind == textengine::FRAME_REGION))
    r = textengine::ClearFrameRegion(context, frame, &changes);
  if (r == textengine::ENGINE_OK)
    r = textengine::SetFrameVerticalAlignment(context, frame, EngineFrameAlignment(alignment));
  if (r == textengine::ENGINE_OK)
    r = textengine::ResizeCheckedTextFrame(context, frame, &changes, link.descriptor->width,
                                           link.descriptor->height);
  if (r == textengine::ENGINE_OK) r = textengine::RecomposeFrame(context, frame, &changes);
  return r;
}

}  // namespace

BoundsL PlaceTextFrame(PointL anchor, int32_t width, int32_t height, int16_t justification,
                       int16_t alignment) {
  const int64_t x = anchor.x;
  const int64_t y = anchor.y;
  const int64_t w = width;
  const int64_t h = height;
  int64_t left = x;
  int64_t right = x + w;
  if (justification == textengine::ALIGN_CENTRE) {
    left = x - w / 2;
    right = x + w / 2;
  } else if (justification == textengine::ALIGN_RIGHT_2 ||
             justification == textengine::ALIGN_RIGHT) {
    left = x - w;
    right = x;
  }
  int64_t top = y;
  int64_t bottom = y + h;
  if (alignment == VALIGN_MIDDLE) {
    top = y - h / 2;
    bottom = y + h / 2;
  } else if (alignment == VALIGN_BOTTOM) {
    top = y - h;
    bottom = y;
  }
  return BoundsL{geometry::ClampToLong(left), geometry::ClampToLong(top),
                 geometry::ClampToLong(right), geometry::ClampToLong(bottom)};
}

int16_t EngineFrameAlignment(int16_t alignment) {
  switch (alignment) {
    case VALIGN_MIDDLE:
    case VALIGN_BOTTOM:
      return alignment;
    case VALIGN_JUSTIFY:
    case VALIGN_JUSTIFY_FRAME:
      return VALIGN_JUSTIFY_FRAME;
    default:
      return VALIGN_TOP;
  }
}

bool GetShapeOutline(const document::CShape& shape, geometry::Path& path) {
  geometry::FreePath(path);
  return shape.AppendToPath(path, 0, 0, 1) != 0 && path.count() > 0;
}

int16_t ComposeTextInFrame(CTextLayout* layout, PointL anchor, int16_t justification,
                           int16_t alignment, int16_t option, int32_t height, TextRecord& record) {
  textengine::CTextMeasureScope scope(layout);
  EngineContext* context = ContextOf(layout);
  record.anchor = anchor;
  TextFrameLink* link = record.frameLink.get();
  TextFrame* frame = link ? LinkFrame(layout, *link) : nullptr;
  ContentNode* content = FrameContent(layout, frame);
  int32_t codes = 0;
  if (content) textengine::CountChainCodes(content, &codes);

  int64_t h = height;
  if (h <= 0) {
    const int16_t paragraphs = frame ? CountTextParagraphs(layout, record) : 0;
    h = (paragraphs > 0 ? int64_t(paragraphs) + 5 : 4) * TextSize(record);
  }
  const BoundsL rect =
      PlaceTextFrame(anchor, record.frameWidth, int32_t(std::min<int64_t>(h, INT32_MAX)),
                     justification, alignment);
  geometry::CopyTransform(geometry::IdentityTransformRecord(), record.textTransform);
  // A frame ends path text.
  if (record.pathText) DropPathText(record);

  textengine::SavedSelection saved;
  bool recorded = false;
  if (layout && layout->m_selection && content)
    recorded = textengine::SaveTextSelection(layout, frame, saved) != 0;
  int16_t result = textengine::ENGINE_OK;
  if (codes != 0) result = AlignChainRuns(context, content, justification);
  record.flowShape.Release();
  if (layout) layout->m_selection = nullptr;
  if (record.paragraph) record.paragraph->alignment = justification;

  document::CRectShape shape(rect, 0);
  geometry::Path path;
  if (result == textengine::ENGINE_OK) {
    if (!link || !frame)
      result = textengine::ENGINE_MISSING;
    else if (!GetShapeOutline(shape, path) ||
             !SetFrameRegionFromPath(layout, path, nullptr, option, *link))
      result = textengine::ENGINE_NO_MEMORY;
  }
  if (result == textengine::ENGINE_OK) result = AlignEngineFrame(layout, *link, alignment, false);
  record.alignment = alignment;
  record.justification = justification;
  if (recorded && result == textengine::ENGINE_OK)
    textengine::RestoreTextSelection(layout, saved);
  else if (layout)
    layout->m_selection = nullptr;
  if (height == 0 && result == textengine::ENGINE_OK) GrowFrameToFitText(layout, record);
  return result;
}

void GrowFrameToFitText(CTextLayout* layout, TextRecord& record) {
  if (record.plain || !record.frameLink) return;
  TextFrameLink& link = *record.frameLink;
  const int64_t step = int64_t(TextSize(record)) * 10;
  int64_t placed = PlacedCodes(LinkFrame(layout, link));
  while (IsFrameText(&record) && FrameTextOverflows(layout, link)) {
    BoundsL rect;
    GetFrameRect(&rect, link);
    const int16_t alignment = GetFrameAlignment(link);
    int64_t top = rect.top;
    int64_t bottom = rect.bottom;
    if (alignment == VALIGN_MIDDLE) {
      top -= step / 2;
      bottom += step / 2;
    } else if (alignment == VALIGN_BOTTOM) {
      top -= step;
    } else {
      bottom += step;
    }
    // Text that no height can hold (a frame narrower than its margins) stops growing here.
    if (bottom - top > kTallestGrownFrame) break;
    if (ComposeTextInFrame(layout, record.anchor, GetTextJustification(record), alignment, 0,
                           int32_t(bottom - top), record) != textengine::ENGINE_OK)
      break;
    const int64_t now = PlacedCodes(LinkFrame(layout, link));
    if (now <= placed) break;
    placed = now;
  }
}

void ApplyTextAlignment(CTextLayout* layout, int16_t alignment, TextRecord& record) {
  record.alignment = alignment;
  if (record.plain || !record.frameLink) return;
  if (IsFrameText(&record)) {
    ComposeTextInFrame(layout, record.anchor, GetTextJustification(record), alignment, 0, 0,
                       record);
    return;
  }
  textengine::CTextMeasureScope scope(layout);
  EngineContext* context = ContextOf(layout);
  TextFrame* frame = LinkFrame(layout, *record.frameLink);
  if (!frame) return;
  textengine::SavedSelection saved;
  textengine::SaveTextSelection(layout, frame, saved);
  FrameChange* changes = nullptr;
  int16_t automatic = 0;
  if (textengine::IsFrameAutoHeight(context, frame, &automatic) == textengine::ENGINE_OK &&
      automatic)
    textengine::SetFrameAutoHeight(context, frame, false, &changes);
  if (textengine::IsFrameAutoWidth(context, frame, &automatic) == textengine::ENGINE_OK &&
      automatic)
    textengine::SetFrameAutoWidth(context, frame, false, &changes);
  // Text in a shape keeps the region of its shape: only its frame is aligned again.
  AlignEngineFrame(layout, *record.frameLink, alignment, true);
  textengine::RestoreTextSelection(layout, saved);
}

void ApplyTextJustification(CTextLayout* layout, int16_t justification, TextRecord& record) {
  record.justification = justification;
  if (record.plain || !record.frameLink) return;
  if (record.paragraph) record.paragraph->alignment = justification;
  if (IsFrameText(&record)) {
    // The justification places the frame too.
    ComposeTextInFrame(layout, record.anchor, justification, GetFrameAlignment(*record.frameLink),
                       0, 0, record);
    return;
  }
  textengine::CTextMeasureScope scope(layout);
  TextFrame* frame = LinkFrame(layout, *record.frameLink);
  if (!frame) return;
  AlignChainRuns(ContextOf(layout), FrameContent(layout, frame), justification);
  FrameChange* changes = nullptr;
  textengine::RecomposeFrame(ContextOf(layout), frame, &changes);
}

int16_t CountTextParagraphs(CTextLayout* layout, TextRecord& record) {
  if (record.plain || !record.frameLink) return 1;
  EngineContext* context = ContextOf(layout);
  TextFrame* frame = LinkFrame(layout, *record.frameLink);
  if (!frame) return 1;
  textengine::CTextMeasureScope scope(layout);
  ContentNode* content = FrameContent(layout, frame);
  textengine::SavedSelection saved;
  const bool recorded =
      layout->m_selection && content && textengine::SaveTextSelection(layout, frame, saved) != 0;
  const BoundsL& rect = record.frameLink->descriptor->rect;
  const int32_t x = geometry::ClampToLong(int64_t(layout->m_referencePoint.x) - rect.left);
  const int32_t y = geometry::ClampToLong(int64_t(layout->m_referencePoint.y) - rect.top);
  textengine::TextSelection* selection = nullptr;
  if (textengine::QueryTextPosition(context, frame, x, y, textengine::HIT_WHOLE_TEXT, &selection) ==
      textengine::ENGINE_OK)
    layout->m_selection = selection;
  int32_t number = 0;
  if (layout->m_selection) {
    uint8_t start[textengine::kExternalPositionSize];
    uint8_t end[textengine::kExternalPositionSize];
    if (textengine::SelectionToExternal(context, *layout->m_selection, start, end) ==
        textengine::ENGINE_OK)
      number = textengine::DecodeExternalPosition(end).paragraphNumber;
  }
  if (recorded)
    textengine::RestoreTextSelection(layout, saved);
  else
    layout->m_selection = nullptr;
  return int16_t(std::clamp<int32_t>(number, 0, INT16_MAX - 1) + 1);
}

bool CreateTextFrameAt(CTextLayout* layout, PointL point, TextRecord& record) {
  const BoundsL rect{point.x, point.y, geometry::ClampToLong(int64_t(point.x) + record.frameWidth),
                     geometry::ClampToLong(int64_t(point.y) + kNewFrameHeight)};
  document::CRectShape shape(rect, 0);
  geometry::Path path;
  if (!GetShapeOutline(shape, path)) return false;
  if (record.frameLink) {
    DiscardLinkFrame(layout, *record.frameLink);
    FreeTextFrameLink(*record.frameLink);
  } else {
    record.frameLink = foundation::TryNew<TextFrameLink>();
    if (!record.frameLink) return false;
  }
  int16_t failed = 0;
  InitTextFrameLinkFromPath(layout, path, nullptr, &failed, *record.frameLink);
  if (!record.runs) record.runs = foundation::TryNew<textengine::CTextRunList>();
  if (layout) layout->m_runList = record.runs.get();
  record.plain = 0;
  if (failed) return false;
  ComposeTextInFrame(layout, PointL{rect.left, rect.top}, kDefaultJustification, kDefaultAlignment,
                     0, 0, record);
  return true;
}

bool SetTextFlowShape(TextRecord& record, int16_t option, const document::CShape* shape,
                      CTextLayout* layout) {
  if (!shape) {
    if (record.pathText) DropPathText(record);
    if (!record.flowShape) return true;
    geometry::Path outline;
    if (GetShapeOutline(*record.flowShape, outline) && outline.piece(0) &&
        outline.piece(0)->points.count > 0) {
      ComposeTextInFrame(
          layout, outline.piece(0)->points[0], GetTextJustification(record),
          record.frameLink ? GetFrameAlignment(*record.frameLink) : kDefaultAlignment, option, 0,
          record);
    }
    return true;
  }
  record.flowShape.Share(shape);
  // Text set along a path takes its shape's outline when it is attached to the path again.
  if (record.pathText || !record.frameLink) return true;
  textengine::CTextMeasureScope scope(layout);
  geometry::Path outline;
  if (!GetShapeOutline(*shape, outline) ||
      !SetFrameRegionFromPath(layout, outline, &record.textTransform, option, *record.frameLink))
    return false;
  TextFrame* frame = LinkFrame(layout, *record.frameLink);
  FrameChange* changes = nullptr;
  return frame &&
         textengine::RecomposeFrame(ContextOf(layout), frame, &changes) == textengine::ENGINE_OK;
}

int64_t PlacedCodes(const TextFrame* frame) {
  int64_t placed = 0;
  for (const textengine::TextLine* line = frame ? frame->firstLine : nullptr; line;
       line = textengine::NextLine(line))
    placed += std::max<int64_t>(0, int64_t(line->end) - line->start);
  return placed;
}

}  // namespace text
