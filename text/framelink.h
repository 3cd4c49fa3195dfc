// The frame link of a composed text record: its frame descriptor (the frame rectangle in the
// text symbol's coordinates and the frame's size) and the engine frame made for it in the
// layout's context, and the frame link block of the drawing stream (0x80000084, record 132,
// 0x80000085).
//
// Record 132 holds 86 bytes: the descriptor's 68 (two words, the handle field, the rectangle,
// two blocks of 16 bytes, width and height), the link's first word and the link's 16 bytes of
// text bounds. Nothing in it is taken for a pointer or a handle: the engine frame is made only
// through CreateCheckedTextFrame, from the width and height.
#pragma once

#include <cstdint>

#include "geometry/path.h"
#include "geometry/transform.h"
#include "text/textrecord.h"

namespace stream {
class CDrawingStream;
}
namespace textengine {
class CTextLayout;
}

namespace text {

enum : uint32_t {
  TOKEN_FRAME_LINK = 0x80000084,
  TOKEN_FRAME_LINK_END = 0x80000085,
  RECORD_FRAME_LINK = 132,
};
inline constexpr uint32_t kFrameLinkRecordBytes = 86;

// An empty link with a zeroed descriptor (null descriptor when memory runs out).
TextFrameLink& InitTextFrameLink(TextFrameLink& link);
// A link whose new engine frame encloses the path (under the transform, null for none) and
// flows into its outline. outFlag becomes 0, or 1 when the frame could not be made.
TextFrameLink& InitTextFrameLinkFromPath(textengine::CTextLayout* layout,
                                         const geometry::Path& path,
                                         const geometry::TransformRecord* transform,
                                         int16_t* outFlag, TextFrameLink& link);
// A copy of the source link (whose frame is in the source layout) with a frame of its own in
// the layout and a copy of the source frame's text and region. outFlag becomes 0, or 1 when
// the frame or its text could not be copied.
TextFrameLink& CopyTextFrameLink(textengine::CTextLayout* layout,
                                 textengine::CTextLayout* sourceLayout, const TextFrameLink& source,
                                 int16_t options, int16_t copyFlags, int16_t* outFlag,
                                 TextFrameLink& link);
// Frees the descriptor; the engine frame stays with its context (which frees it when it
// goes). 0.
int16_t FreeTextFrameLink(TextFrameLink& link);
// Deletes the link's engine frame, with its text, from the layout's context.
void DiscardLinkFrame(textengine::CTextLayout* layout, TextFrameLink& link);

// Width and height of the rectangle into the descriptor, and the engine frame of that size
// (made when the descriptor has none, else resized). False for a negative or too large size
// and when the engine refuses.
bool SetFrameSize(textengine::CTextLayout* layout, const geometry::BoundsL& rect,
                  FrameDescriptor& descriptor);
// The descriptor's rectangle from its place and size: the top-left corner stays where the frame
// was placed, right = left + width, bottom = top + height (saturating to 32 bits).
void UpdateFrameDescriptorRect(FrameDescriptor& descriptor);
// The descriptor's rectangle (zeros without one); out.
geometry::BoundsL* GetFrameRect(geometry::BoundsL* out, const TextFrameLink& link);
// The engine frame's vertical alignment, read back as 1, 3, 4 or 5, else 2 (2 without an
// engine frame).
int16_t GetFrameAlignment(const TextFrameLink& link);
// The engine frame (null when the link has none, or when the layout's context does not
// have it).
textengine::TextFrame* LinkFrame(textengine::CTextLayout* layout, const TextFrameLink& link);
// Whether text is left over behind the frame's last line (false without an engine frame).
bool FrameTextOverflows(textengine::CTextLayout* layout, const TextFrameLink& link);
// The frame flows into the outline of the path's pieces under the transform: the first piece
// starts the region, each further one is added to it. The descriptor takes the rectangle
// and size the region gives the frame. False at the first piece that fails.
bool SetFrameRegionFromPath(textengine::CTextLayout* layout, const geometry::Path& paths,
                            const geometry::TransformRecord* transform, int16_t option,
                            TextFrameLink& link);
// Each point list is taken out of the frame's region in turn (text flows around them);
// false at the first that fails.
bool SubtractPathsFromTextRegion(textengine::CTextLayout* layout, const geometry::PointList* lists,
                                 uint16_t count, TextRecord& record);

// After 0x80000084: the link up to and including 0x80000085; record 132 is taken when it
// holds 86 bytes (the rest skipped), a shorter one and every other token are skipped. False
// as soon as a read fails.
[[nodiscard]] bool ReadTextFrameLink(stream::CDrawingStream& stream, TextFrameLink& link);
// The 86 bytes of record 132 into the link (no engine frame).
void DecodeFrameLinkRecord(const uint8_t* bytes, TextFrameLink& link);
// The whole block: 0x80000084, record 132 when the link has a descriptor, 0x80000085.
[[nodiscard]] bool WriteTextFrameLink(stream::CDrawingStream& stream, const TextFrameLink& link);

}  // namespace text
