/*
 * Opens and closes the chunk framing around a part's body. Writing goes down into the LIST and
 * then the data chunk, so a successful BeginPartBody must be paired with EndPartBody, which climbs
 * out of both; reading enters just the data chunk and leaves the climb out to the caller.
 */
#include "nativefile/partframe.h"

#include "document/propertystream.h"
#include "document/symbol.h"
#include "stream/tokens.h"

namespace nativefile {

int16_t BeginPartBody(stream::CDrawingStream& stream, FOURCC listType, FOURCC chunk,
                      uint32_t beginToken, const document::PropertyList& props) {
  uint32_t isList = 1, id = listType;
  if (stream.DescendChunk(isList, id) != 1) return 0;
  isList = 0;
  id = chunk;
  if (stream.DescendChunk(isList, id) != 1) return 0;
  return stream::WriteToken(stream, beginToken) && document::WritePropertySection(stream, props);
}

int16_t EndPartBody(stream::CDrawingStream& stream, uint32_t endToken) {
  return stream::WriteToken(stream, endToken) && stream.AscendChunk(-1) && stream.AscendChunk(-1);
}

PartEntry EnterPartBody(stream::CDrawingStream& stream, FOURCC chunk, uint32_t beginToken) {
  // Both go in as zero; DescendChunk reports through them the chunk it found, which is compared
  // below.
  uint32_t isList = 0, id = 0;
  const int16_t entered = stream.DescendChunk(isList, id);
  if (entered == 0) return PARTENTRY_FAILED;
  if (entered != 1) return PARTENTRY_WRONG_CHUNK;
  if (isList || id != chunk) {
    stream.AscendChunk(-1);
    return PARTENTRY_WRONG_CHUNK;
  }
  uint32_t token;
  if (!stream::ReadToken(stream, token) || token != beginToken) {
    stream.AscendChunk(-1);
    return PARTENTRY_FAILED;
  }
  return PARTENTRY_ENTERED;
}

}  // namespace nativefile
