#include "text/framelink.h"

#include <cstring>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/bytestream.h"
#include "geometry/flatten.h"
#include "geometry/matrix.h"
#include "geometry/pathops.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "textengine/bandregion.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/frameops.h"
#include "textengine/framerecords.h"
#include "textengine/layoutobject.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"

namespace text {

using geometry::BoundsL;
using textengine::CTextLayout;
using textengine::EngineContext;
using textengine::TextFrame;

namespace {

EngineContext* ContextOf(CTextLayout* layout) {
  return layout ? layout->Context() : nullptr;
}

uintptr_t FrameIdOf(const FrameDescriptor& descriptor) {
  return reinterpret_cast<uintptr_t>(&descriptor);
}

// The frame when the layout's context has it: a descriptor may outlive its frame.
TextFrame* KnownFrame(CTextLayout* layout, const FrameDescriptor* descriptor) {
  if (!descriptor || !descriptor->frame) return nullptr;
  return textengine::FindTextFrame(ContextOf(layout), descriptor->frame);
}

// The flattened points of one piece under the transform, in the text symbol's coordinates.
bool PiecePoints(const geometry::PathPiece& piece, const geometry::TransformRecord* transform,
                 geometry::PointList& points) {
  if (!geometry::AppendFlattenedPathPiece(points, piece)) return false;
  if (transform && points.count)
    geometry::TransformPoints(points.points, points.count, transform->matrix);
  return points.count > 0;
}

// The size of a rectangle, refused when it is negative or does not fit 32 bits.
bool RectSize(const BoundsL& rect, int32_t& width, int32_t& height) {
  const int64_t w = int64_t(rect.right) - rect.left;
  const int64_t h = int64_t(rect.bottom) - rect.top;
  if (w < 0 || h < 0 || w > INT32_MAX || h > INT32_MAX) return false;
  width = int32_t(w);
  height = int32_t(h);
  return true;
}

}  // namespace

TextFrameLink& InitTextFrameLink(TextFrameLink& link) {
  link.measuring = 0;
  link.word = 0;
  link.textBounds = BoundsL{0, 0, 0, 0};
  link.descriptor = foundation::TryNew<FrameDescriptor>();
  return link;
}

TextFrameLink& InitTextFrameLinkFromPath(CTextLayout* layout, const geometry::Path& path,
                                         const geometry::TransformRecord* transform,
                                         int16_t* outFlag, TextFrameLink& link) {
  BoundsL bounds = geometry::kEmptyBounds;
  for (uint16_t i = 0; i < path.count(); ++i) {
    geometry::PointList points;
    if (path.piece(i) && PiecePoints(*path.piece(i), transform, points)) {
      geometry::ExtendBoundsByPoints(bounds, points.points, points.count);
    }
  }
  if (outFlag) *outFlag = 0;
  InitTextFrameLink(link);
  bool made = link.descriptor && !geometry::IsRectEmptyL(bounds) &&
              SetFrameSize(layout, bounds, *link.descriptor);
  if (made) link.descriptor->rect = bounds;
  if (made) SetFrameRegionFromPath(layout, path, transform, 0, link);
  if (!made && outFlag) *outFlag = 1;
  return link;
}

TextFrameLink& CopyTextFrameLink(CTextLayout* layout, CTextLayout* sourceLayout,
                                 const TextFrameLink& source, int16_t /*options*/,
                                 int16_t /*copyFlags*/, int16_t* outFlag, TextFrameLink& link) {
  link.measuring = 0;
  link.word = 0;
  link.textBounds = BoundsL{0, 0, 0, 0};
  link.descriptor.reset();
  bool copied = false;
  if (source.descriptor) {
    link.descriptor = foundation::TryNew<FrameDescriptor>(*source.descriptor);
    if (link.descriptor) {
      link.descriptor->frame = nullptr;
      TextFrame* from = KnownFrame(sourceLayout, source.descriptor.get());
      if (from) {
        // The region goes with a frame shaped by one; a frame flowing into its rectangle
        // gets the rectangle again when it is placed.
        const textengine::BandRegion* region =
            (from->mode & textengine::FRAME_KIND_BITS) == textengine::FRAME_REGION
                ? static_cast<const textengine::BandRegion*>(from->region)
                : nullptr;
        TextFrame* made = nullptr;
        copied = textengine::MoveFrameToLayout(sourceLayout, from, layout, region,
                                               FrameIdOf(*link.descriptor), &made) != 0;
        link.descriptor->frame = made;
      } else {
        copied = SetFrameSize(layout, link.descriptor->rect, *link.descriptor);
      }
    }
  }
  if (outFlag) *outFlag = copied ? 0 : 1;
  return link;
}

int16_t FreeTextFrameLink(TextFrameLink& link) {
  link.descriptor.reset();
  return 0;
}

void DiscardLinkFrame(CTextLayout* layout, TextFrameLink& link) {
  TextFrame* frame = KnownFrame(layout, link.descriptor.get());
  if (frame) {
    textengine::FrameChange* changes = nullptr;
    textengine::DeleteFrameWithTextAt(ContextOf(layout), frame, &changes);
  }
  if (link.descriptor) link.descriptor->frame = nullptr;
}

bool SetFrameSize(CTextLayout* layout, const BoundsL& rect, FrameDescriptor& descriptor) {
  int32_t width = 0;
  int32_t height = 0;
  if (!RectSize(rect, width, height)) return false;
  EngineContext* context = ContextOf(layout);
  if (!context) return false;
  descriptor.width = width;
  descriptor.height = height;
  if (TextFrame* frame = KnownFrame(layout, &descriptor)) {
    textengine::FrameChange* changes = nullptr;
    return textengine::ResizeCheckedTextFrame(context, frame, &changes, width, height) ==
           textengine::ENGINE_OK;
  }
  TextFrame* frame = nullptr;
  if (textengine::CreateCheckedTextFrame(context, FrameIdOf(descriptor), &frame, width, height) !=
      textengine::ENGINE_OK)
    return false;
  descriptor.frame = frame;
  return true;
}

void UpdateFrameDescriptorRect(FrameDescriptor& descriptor) {
  descriptor.rect.right = geometry::ClampToLong(int64_t(descriptor.rect.left) + descriptor.width);
  descriptor.rect.bottom = geometry::ClampToLong(int64_t(descriptor.rect.top) + descriptor.height);
}

BoundsL* GetFrameRect(BoundsL* out, const TextFrameLink& link) {
  if (!out) return nullptr;
  *out = link.descriptor ? link.descriptor->rect : BoundsL{0, 0, 0, 0};
  return out;
}

int16_t GetFrameAlignment(const TextFrameLink& link) {
  const TextFrame* frame = link.descriptor ? link.descriptor->frame : nullptr;
  if (!frame) return kDefaultAlignment;
  switch (frame->verticalAlignment) {
    case VALIGN_MIDDLE:
    case VALIGN_BOTTOM:
    case VALIGN_JUSTIFY:
    case VALIGN_JUSTIFY_FRAME:
      return int16_t(frame->verticalAlignment);
    default:
      return kDefaultAlignment;
  }
}

TextFrame* LinkFrame(CTextLayout* layout, const TextFrameLink& link) {
  return KnownFrame(layout, link.descriptor.get());
}

bool FrameTextOverflows(CTextLayout* layout, const TextFrameLink& link) {
  const TextFrame* frame = KnownFrame(layout, link.descriptor.get());
  return frame && textengine::TextContinues(frame) != 0;
}

bool SetFrameRegionFromPath(CTextLayout* layout, const geometry::Path& paths,
                            const geometry::TransformRecord* transform, int16_t option,
                            TextFrameLink& link) {
  FrameDescriptor* descriptor = link.descriptor.get();
  TextFrame* frame = KnownFrame(layout, descriptor);
  if (!frame) return false;
  bool first = true;
  for (uint16_t i = 0; i < paths.count(); ++i) {
    const geometry::PathPiece* piece = paths.piece(i);
    geometry::PointList points;
    if (!piece || !PiecePoints(*piece, transform, points)) continue;
    int16_t ok;
    if (first) {
      ok = textengine::FlowTextIntoShapeOutline(layout, frame, points.points, points.count,
                                                geometry::IsClosedPiece(*piece), &descriptor->rect,
                                                option != 0);
    } else {
      ok = textengine::UniteTextRegionWithPath(layout, frame, points.points, points.count,
                                               descriptor->rect);
    }
    if (!ok) return false;
    first = false;
  }
  if (first) return false;
  descriptor->width = frame->width;
  descriptor->height = frame->height;
  return true;
}

bool SubtractPathsFromTextRegion(CTextLayout* layout, const geometry::PointList* lists,
                                 uint16_t count, TextRecord& record) {
  if (!record.frameLink || !record.frameLink->descriptor) return false;
  TextFrame* frame = KnownFrame(layout, record.frameLink->descriptor.get());
  if (!frame) return false;
  for (uint16_t i = 0; i < count; ++i) {
    if (!textengine::SubtractPathFromTextRegion(layout, frame, lists[i].points, lists[i].count,
                                                record.frameLink->descriptor->rect))
      return false;
  }
  return true;
}

void DecodeFrameLinkRecord(const uint8_t* bytes, TextFrameLink& link) {
  if (!link.descriptor) return;
  FrameDescriptor& d = *link.descriptor;
  const uint8_t* p = bytes;
  d.word0 = int32_t(foundation::Le32(p));
  d.word1 = int32_t(foundation::Le32(p + 4));
  d.storedHandle = foundation::Le32(p + 8);
  d.rect.left = int32_t(foundation::Le32(p + 12));
  d.rect.top = int32_t(foundation::Le32(p + 16));
  d.rect.right = int32_t(foundation::Le32(p + 20));
  d.rect.bottom = int32_t(foundation::Le32(p + 24));
  std::memcpy(d.block1.data(), p + 28, 16);
  std::memcpy(d.block2.data(), p + 44, 16);
  d.width = int32_t(foundation::Le32(p + 60));
  d.height = int32_t(foundation::Le32(p + 64));
  d.frame = nullptr;
  // A link read is not being measured, whatever its first word was when it was written.
  link.measuring = 0;
  link.textBounds.left = int32_t(foundation::Le32(p + 70));
  link.textBounds.top = int32_t(foundation::Le32(p + 74));
  link.textBounds.right = int32_t(foundation::Le32(p + 78));
  link.textBounds.bottom = int32_t(foundation::Le32(p + 82));
}

bool ReadTextFrameLink(stream::CDrawingStream& stream, TextFrameLink& link) {
  if (!link.descriptor) InitTextFrameLink(link);
  return stream::ReadGroup(stream, TOKEN_FRAME_LINK_END, [&](uint32_t token) -> int16_t {
           if (token != RECORD_FRAME_LINK) return -1;
           uint32_t length;
           if (!stream::ReadU32(stream, length)) return 0;
           if (length < kFrameLinkRecordBytes || !link.descriptor) return stream.Skip(length);
           uint8_t bytes[kFrameLinkRecordBytes];
           if (!stream.Read(bytes, kFrameLinkRecordBytes)) return 0;
           DecodeFrameLinkRecord(bytes, link);
           return stream::SkipRecordRest(stream, length, kFrameLinkRecordBytes);
         }) != 0;
}

bool WriteTextFrameLink(stream::CDrawingStream& stream, const TextFrameLink& link) {
  if (!stream::WriteToken(stream, TOKEN_FRAME_LINK)) return false;
  if (const FrameDescriptor* d = link.descriptor.get()) {
    foundation::ByteWriter out;
    out.WriteI32(d->word0);
    out.WriteI32(d->word1);
    out.WriteU32(d->storedHandle);
    stream::WriteRect(out, d->rect);
    out.WriteBytes(d->block1.data(), 16);
    out.WriteBytes(d->block2.data(), 16);
    out.WriteI32(d->width);
    out.WriteI32(d->height);
    out.WriteI16(link.measuring);
    stream::WriteRect(out, link.textBounds);
    if (!stream::WriteRecord(stream, RECORD_FRAME_LINK, out)) return false;
  }
  return stream::WriteToken(stream, TOKEN_FRAME_LINK_END) != 0;
}

}  // namespace text
