/*
 * Reads and writes a drawing part that holds one image and a 16-bit item index as a token group in
 * its own chunk. Reading turns the image into a form made for the present screen, or keeps it as
 * read when that fails. Writing goes the other way, bringing whatever kind is held back to a DIB,
 * so that the stored form does not depend on the screen.
 */
#include "nativefile/multimediapart.h"

#include "document/propertystream.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "graphics/bitmapref.h"
#include "graphics/rendercontext.h"
#include "imaging/devicebitmap.h"
#include "imaging/imagerefs.h"
#include "imaging/packeddib.h"
#include "nativefile/partframe.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"
#include "win/user.h"

namespace nativefile {

namespace {

// Depth is bits times planes, so 4 planes of 1 bit count as 4. Without a screen DC the answer is
// 0, which sends Read to the screen bitmap branch.
int ScreenBitsPerPixel() {
  imaging::CScreenDC screen;
  return screen.Get() ? GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES)
                      : 0;
}

}  // namespace

int16_t CNamedChunkObject::Read(stream::CDrawingStream& stream) {
  if (EnterPartBody(stream, kMultimediaChunk, TOKEN_ITEM_PART) != PARTENTRY_ENTERED) return 0;
  const int16_t result =
      stream::ReadGroup(stream, TOKEN_ITEM_PART_END, [&](uint32_t token) -> int16_t {
        if (token == stream::TOKEN_PART_PROPERTIES)
          return document::ReadPropertySection(stream, Props());
        if (token == TOKEN_ITEM) {
          uint16_t index;
          if (!stream::ReadU16(stream, index)) return 0;
          m_index = int16_t(index);
          return 1;
        }
        if (token == stream::TVAL_IMAGEREF) {
          graphics::ImageRef image;
          if (!stream::ReadTypedValue(stream, token, image)) return 0;
          // An empty image reference is no error; the part keeps the image it had.
          if (!image.image) return 1;
          // Palette screens show frames; an image the screen cannot take is kept as read.
          const bool converted = ScreenBitsPerPixel() == 8
                                     ? imaging::StoreFrameImageRef(image, m_image)
                                     : MakeScreenBitmapImage(*this, image) != 0;
          if (!converted) m_image = std::move(image);
          return 1;
        }
        return -1;
      });
  // Runs after a failed group too, so that the chunk entered above is left either way.
  stream.AscendChunk(-1);
  return result;
}

int16_t CNamedChunkObject::Write(stream::CDrawingStream& stream) const {
  if (!m_image.image) return 1;
  // DIB images are written as they are; other kinds through a DIB of their pixels.
  const graphics::ImageRef stored =
      m_image.kind == graphics::IMAGEKIND_DIB
          ? m_image
          : imaging::NewDibImageRef(imaging::ImageRefToDibImage(m_image));
  // A failed conversion is reported on the stream as lack of memory, before any token of the part
  // is written.
  if (!stored.image) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  return BeginPartBody(stream, kMultimediaListType, kMultimediaChunk, TOKEN_ITEM_PART, Props()) &&
         stream::WriteToken(stream, TOKEN_ITEM) && stream::WriteU16(stream, uint16_t(m_index)) &&
         stream::WriteTypedValue(stream, stream::TVAL_IMAGEREF, stored) &&
         EndPartBody(stream, TOKEN_ITEM_PART_END);
}

std::unique_ptr<document::CDocumentPart> CNamedChunkObject::Clone() const {
  return foundation::TryNew<CNamedChunkObject>(*this);
}

void ResetNamedChunkWords(CNamedChunkObject& part) {
  part.SetWord(0, 0);
  part.SetWord(1, 0);
}

int16_t MakeScreenBitmapImage(CNamedChunkObject& part, const graphics::ImageRef& image) {
  graphics::ImageRef made;
  if (!imaging::SetScreenImage(made, image)) return 0;
  part.SetImage(std::move(made));
  return 1;
}

std::unique_ptr<document::CDocumentPart> NewNamedChunkObject(stream::CDrawingStream&, uint32_t) {
  return foundation::TryNew<CNamedChunkObject>();
}

}  // namespace nativefile
