// The thumbnail part of a drawing (kind 20): one small picture per page, in the chunk "thnl"
// of its LIST "ditn". Between 0x80000200 and 0x80000201: the part property section, record
// 512 (4 bytes, the entry count) and record 513 holding the first entry's picture as an
// image reference body. Only the first entry's picture is stored; the others are drawn when
// they are first asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/drawing.h"
#include "graphics/imageref.h"
#include "graphics/offscreencontext.h"
#include "win/mmsystem.h"

namespace nativefile {

inline constexpr FOURCC kThumbnailListType = mmioFOURCC('d', 'i', 't', 'n');
inline constexpr FOURCC kThumbnailChunk = mmioFOURCC('t', 'h', 'n', 'l');

enum : uint32_t {
  TOKEN_THUMBNAIL_PART = 0x80000200,
  TOKEN_THUMBNAIL_PART_END = 0x80000201,
  RECORD_THUMBNAIL_COUNT = 512,
  RECORD_THUMBNAIL_IMAGE = 513,
};
inline constexpr int32_t kThumbnailWidth = 100;
inline constexpr int32_t kThumbnailHeight = 75;

class CThumbnailPart : public document::CDocumentPart {
 public:
  CThumbnailPart() : CDocumentPart(document::PARTKIND_THUMBNAILS, 0) {}
  CThumbnailPart(const CThumbnailPart&) = default;

  // The stream's reader parameters choose the pictures: with the pointer set, the value it
  // points to is the first entry wanted and the parameter how many; the read then stops as
  // soon as that many were read. A data chunk of another id is passed over (true).
  int16_t Read(stream::CDrawingStream& stream) override;
  // The count and the first entry's picture, stored as a DIB image.
  int16_t Write(stream::CDrawingStream& stream) const override;
  [[nodiscard]] std::unique_ptr<document::CDocumentPart> Clone() const override;

  uint16_t Count() const { return static_cast<uint16_t>(m_entries.size()); }
  // Empties or adds entries (new ones hold no picture); false when memory runs out.
  [[nodiscard]] bool SetCount(uint16_t count);
  // Entry n's picture, or null when it has none or n is beyond the count.
  const graphics::ImageRef* Image(uint32_t n) const;
  // False for n beyond the count.
  bool SetImage(uint32_t n, graphics::ImageRef image);
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  void SetSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
  }

 private:
  std::vector<graphics::ImageRef> m_entries;
  int32_t m_width = kThumbnailWidth;
  int32_t m_height = kThumbnailHeight;
};

// The page drawn into a new off-screen context of the size (the default thumbnail size for
// sizes that are not positive): the default fill, then the paper fitted in with its aspect
// kept and centred, painted with the page's own interior fill (else the background page's,
// else the default fill when missing or invisible), the background page's layers and the
// page's layers. Null when the context cannot be made.
std::unique_ptr<graphics::COffscreenContext> RenderPageThumbnail(const document::CPage& page,
                                                                 const document::PageSetup& setup,
                                                                 int32_t width, int32_t height,
                                                                 const document::CPage* background);

// Entry n's picture; when it has none and the page exists, the page is drawn (under the
// wait cursor) into the entry first. Null when the page does not exist or cannot be drawn.
const graphics::ImageRef* GetPageThumbnail(CThumbnailPart& part, uint32_t pageIndex,
                                           const document::CPageListPart& pages,
                                           const document::CPage* background);

// Before a save: the drawing's first thumbnail part (made and appended when it has none)
// gets an entry per page, and the first page's picture is drawn again.
[[nodiscard]] bool UpdateThumbnails(document::CDrawing& drawing);

std::unique_ptr<document::CDocumentPart> MakeThumbnailPart(stream::CDrawingStream& stream,
                                                           uint32_t listType);

}  // namespace nativefile
