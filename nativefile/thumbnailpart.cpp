/*
 * Keeps page pictures as a part of a drawing and reads, writes and draws them. Entries are indexed
 * by page, and an entry without an image means that no picture is held yet. UpdateThumbnails sizes
 * the part to the page list, empties entry 0 and has GetPageThumbnail draw it again through
 * RenderPageThumbnail. Write then stores the entry count and at most the first picture, converted
 * to a DIB, while Read accepts further picture records and can be limited to a range of them.
 */
#include "nativefile/thumbnailpart.h"

#include <algorithm>
#include <vector>

#include "document/propertystream.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "foundation/bytestream.h"
#include "foundation/waitcursor.h"
#include "graphics/bitmapref.h"
#include "graphics/stockattributes.h"
#include "imaging/imagerefs.h"
#include "imaging/packeddib.h"
#include "nativefile/partframe.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "win/user.h"

namespace nativefile {

namespace {

bool Visible(const graphics::CInteriorFill* fill) {
  return fill && fill->Kind() != graphics::FILLKIND_NONE;
}

// The picture as it is stored: a DIB image.
graphics::ImageRef StoredFormOf(const graphics::ImageRef& image) {
  // A DIB is passed on as it is; other kinds are converted. The result can lack an image, which
  // Write checks for.
  if (image.kind == graphics::IMAGEKIND_DIB && image.image) return image;
  return imaging::NewDibImageRef(imaging::ImageRefToDibImage(image));
}

}  // namespace

// Shrinking drops the entries at the end and needs no new memory; growing can fail, and the caller
// must check for false.
bool CThumbnailPart::SetCount(uint16_t count) {
  if (count < m_entries.size()) {
    m_entries.resize(count);
    return true;
  }
  return foundation::TryResize(m_entries, count);
}

// Null means either an index past the end or an entry still empty. The pointer leads into the
// vector, so a later SetCount can leave it dangling.
const graphics::ImageRef* CThumbnailPart::Image(uint32_t n) const {
  if (n >= m_entries.size() || !m_entries[n].image) return nullptr;
  return &m_entries[n];
}

// Does not grow the part, so SetCount has to come first. Passing an empty ImageRef clears the
// entry.
bool CThumbnailPart::SetImage(uint32_t n, graphics::ImageRef image) {
  if (n >= m_entries.size()) return false;
  m_entries[n] = std::move(image);
  return true;
}

// A chunk of another type is not an error and gives 1 with nothing read; failing to enter the part
// gives 0.
int16_t CThumbnailPart::Read(stream::CDrawingStream& stream) {
  const PartEntry entry = EnterPartBody(stream, kThumbnailChunk, TOKEN_THUMBNAIL_PART);
  if (entry == PARTENTRY_WRONG_CHUNK) return 1;
  if (entry != PARTENTRY_ENTERED) return 0;
  const uint32_t* first = stream.ReaderParameterPointer();
  // The reader parameter, when there is one, names the first picture wanted and how many. With
  // first 2 and count 1, records 0 and 1 are read but not kept, record 2 goes to entry 2, and the
  // loop stops. Without a parameter, every picture that has an entry is wanted.
  const uint32_t firstWanted = first ? *first : 0;
  const uint32_t wanted = first ? stream.ReaderParameter() : UINT32_MAX;
  uint32_t records = 0, taken = 0;
  int16_t result = 1;
  for (;;) {
    if (first && taken >= wanted) break;
    uint32_t token;
    if (!stream::ReadToken(stream, token)) {
      result = 0;
      break;
    }
    if (token == TOKEN_THUMBNAIL_PART_END) break;
    if (token == stream::TOKEN_PART_PROPERTIES) {
      result = document::ReadPropertySection(stream, Props());
    } else if (token == RECORD_THUMBNAIL_COUNT) {
      uint32_t count = 0;
      // Set only when the record's contents are really handed over, so that otherwise the entries
      // are not resized to 0.
      bool counted = false;
      result = stream::ReadFixedRecord(stream, 4, [&](foundation::ByteReader& in) {
        count = in.ReadU32();
        counted = true;
      });
      // Capped before narrowing to 16 bits: 70000 becomes 65535, where a bare cast would give
      // 4464.
      if (result && counted && !SetCount(uint16_t(std::min<uint32_t>(count, 0xFFFF)))) {
        stream.SetError(stream::STREAMERR_MEMORY);
        result = 0;
      }
    } else if (token == RECORD_THUMBNAIL_IMAGE) {
      uint32_t length;
      std::vector<uint8_t> bytes;
      // The whole record is taken off the stream before decoding, so a picture that cannot be
      // decoded leaves its entry alone and the next token is still found.
      result = stream::ReadU32(stream, length) && stream::ReadByteString(stream, length, bytes);
      // Counts each picture record, kept or not, because its position is the page index. Pictures
      // that arrive before the count find no entries and are dropped.
      const uint32_t index = records++;
      if (result && index < m_entries.size() && index >= firstWanted) {
        foundation::ByteReader in(bytes);
        graphics::ImageRef image;
        // What the record holds past the picture is passed over with it.
        if (graphics::ReadImageRefBody(in, image)) m_entries[index] = std::move(image);
        ++taken;
      }
    } else {
      stream::SkipToEndToken(stream, token);
    }
    if (!result) break;
  }
  // Reached from each way out of the loop, so the chunk is left after an error or an early stop
  // too.
  stream.AscendChunk(-1);
  return result;
}

int16_t CThumbnailPart::Write(stream::CDrawingStream& stream) const {
  if (!BeginPartBody(stream, kThumbnailListType, kThumbnailChunk, TOKEN_THUMBNAIL_PART, Props()))
    return 0;
  foundation::ByteWriter count;
  // The count covers all entries although only entry 0 is stored. A part of three pages reads back
  // as three entries with the last two empty.
  count.WriteU32(Count());
  if (!stream::WriteRecord(stream, RECORD_THUMBNAIL_COUNT, count)) return 0;
  if (const graphics::ImageRef* image = Image(0)) {
    const graphics::ImageRef stored = StoredFormOf(*image);
    // A picture that could not be converted is left out, and the part is still written.
    if (stored.image) {
      foundation::ByteWriter body;
      if (!graphics::WriteImageRefBody(body, stored) ||
          !stream::WriteRecord(stream, RECORD_THUMBNAIL_IMAGE, body)) {
        return 0;
      }
    }
  }
  return EndPartBody(stream, TOKEN_THUMBNAIL_PART_END);
}

std::unique_ptr<document::CDocumentPart> CThumbnailPart::Clone() const {
  return foundation::TryNew<CThumbnailPart>(*this);
}

std::unique_ptr<graphics::COffscreenContext> RenderPageThumbnail(
    const document::CPage& page, const document::PageSetup& setup, int32_t width, int32_t height,
    const document::CPage* background) {
  // One bad dimension replaces both, which keeps the default proportions.
  if (width <= 0 || height <= 0) {
    width = kThumbnailWidth;
    height = kThumbnailHeight;
  }
  imaging::CScreenDC screen;
  graphics::CRenderContext reference;
  if (!screen.Get() || !reference.InitFromDC(screen.Get())) return nullptr;
  std::unique_ptr<graphics::COffscreenContext> ctx =
      foundation::TryNew<graphics::COffscreenContext>();
  if (!ctx || !ctx->InitOffscreen(reference, width, height)) return nullptr;
  ctx->SetViewToDevice(geometry::kIdentityMatrix);
  ctx->SetWorldToView(geometry::kIdentityMatrix);
  // Both transforms are still identity, so this whitens the whole bitmap, including the margins
  // that the scaled paper leaves free.
  ctx->FillRectangle({0, 0, width, height}, graphics::StockWhiteFill());
  const int32_t paperWidth = setup.width > 0 ? setup.width : document::kDefaultPageWidth;
  const int32_t paperHeight = setup.height > 0 ? setup.height : document::kDefaultPageHeight;
  // Wider than the thumbnail in proportion: the width decides the scale.
  const bool byWidth = double(paperWidth) * height > double(paperHeight) * width;
  // Paper of 8000 by 6000 on 100 by 100 is bound by width: the scale is 0.0125, the paper becomes
  // 100 by 75, and dy = 12.5 centres it. The comparison above is done in double because the
  // products could overflow 32 bits.
  const double scale = byWidth ? double(width) / paperWidth : double(height) / paperHeight;
  const double dx = (width - paperWidth * scale) / 2;
  const double dy = (height - paperHeight * scale) / 2;
  ctx->SetWorldToView({scale, 0, 0, scale, dx, dy});
  const graphics::CInteriorFill* fill = page.GetAttr3();
  // The page's own fill wins, then the background page's, then white.
  if (!Visible(fill)) fill = background ? background->GetAttr3() : nullptr;
  if (!Visible(fill)) fill = graphics::StockWhiteFill();
  ctx->FillRectangle({0, 0, paperWidth, paperHeight}, fill);
  // The background goes first so that the page's own symbols lie on top of it.
  if (background && background->LayerCount() > 0) (void)background->Enumerate(*ctx, 0);
  (void)page.Enumerate(*ctx, 0);
  return ctx;
}

const graphics::ImageRef* GetPageThumbnail(CThumbnailPart& part, uint32_t pageIndex,
                                           const document::CPageListPart& pages,
                                           const document::CPage* background) {
  // A held picture is returned without checking whether the page has changed; to get a new one,
  // the caller must empty the entry first.
  if (const graphics::ImageRef* image = part.Image(pageIndex)) return image;
  const document::CPage* page = pages.PageAt(pageIndex);
  if (!page || pageIndex > 0xFFFF) return nullptr;
  if (pageIndex >= part.Count() && !part.SetCount(uint16_t(pageIndex + 1))) return nullptr;
  foundation::BeginWaitCursor();
  std::unique_ptr<graphics::COffscreenContext> ctx =
      RenderPageThumbnail(*page, page->Setup(), part.Width(), part.Height(), background);
  // The bitmap outlives the context, which is released on the next line, so from here on this
  // function has to pass the handle on or delete it.
  HBITMAP bitmap = ctx ? ctx->ResizeOffscreen(false) : 0;
  ctx.reset();
  foundation::EndWaitCursor();
  if (!bitmap) return nullptr;
  std::unique_ptr<graphics::BitmapRef> wrapper = foundation::TryNew<graphics::BitmapRef>();
  if (!wrapper) {
    DeleteObject(bitmap);
    return nullptr;
  }
  graphics::InitBitmapRef(bitmap, 1, *wrapper);
  part.SetImage(pageIndex, graphics::ImageRef(graphics::IMAGEKIND_GDIBITMAP, std::move(wrapper)));
  return part.Image(pageIndex);
}

// Returns false when the part cannot be created, appended or resized. Only entry 0 is drawn again;
// pictures held for other pages stay as they are.
bool UpdateThumbnails(document::CDrawing& drawing) {
  CThumbnailPart* part = nullptr;
  for (const auto& p : drawing.Parts()) {
    if (p && p->Kind() == document::PARTKIND_THUMBNAILS) {
      // A part can carry this kind and still be of another class; the cast then gives null and the
      // search goes on.
      part = dynamic_cast<CThumbnailPart*>(p.get());
      if (part) break;
    }
  }
  if (!part) {
    std::unique_ptr<CThumbnailPart> made = foundation::TryNew<CThumbnailPart>();
    if (!made) return false;
    // The plain pointer is taken before ownership moves to the drawing, and it stays good because
    // the object itself does not move.
    part = made.get();
    if (!drawing.AppendPart(std::move(made))) return false;
  }
  const document::CPageListPart* pages = document::FindPageList(drawing, document::PAGELIST_PAGES);
  const uint32_t count = pages ? std::min<uint32_t>(pages->PageCount(), 0xFFFF) : 0;
  if (!part->SetCount(uint16_t(count))) return false;
  if (count == 0) return true;
  // Without this, GetPageThumbnail would find the old picture and return it instead of drawing the
  // page as it is now.
  part->SetImage(0, graphics::ImageRef());
  const document::CPageListPart* master =
      document::FindPageList(drawing, document::PAGELIST_MASTER);
  const document::CPage* background = master ? master->PageAt(0) : nullptr;
  // A picture that cannot be drawn leaves the entry empty; the drawing saves without it.
  (void)GetPageThumbnail(*part, 0, *pages, background);
  return true;
}

// Gives an empty part and uses neither argument; the contents come from a later Read.
std::unique_ptr<document::CDocumentPart> MakeThumbnailPart(stream::CDrawingStream&, uint32_t) {
  return foundation::TryNew<CThumbnailPart>();
}

}  // namespace nativefile
