// What the part bodies of the drawing file share: a part is a LIST of its list type holding
// one data chunk, whose tokens open with the part's begin token and its property section
// and close with its end token.
#pragma once

#include <cstdint>

#include "document/propertylist.h"
#include "stream/drawingstream.h"

namespace nativefile {

// Writing: creates the LIST and the data chunk, then writes the begin token and the part
// property section.
[[nodiscard]] int16_t BeginPartBody(stream::CDrawingStream& stream, FOURCC listType, FOURCC chunk,
                                    uint32_t beginToken, const document::PropertyList& props);
// Writing: the end token, then out of the data chunk and the LIST.
[[nodiscard]] int16_t EndPartBody(stream::CDrawingStream& stream, uint32_t endToken);

enum PartEntry : int16_t {
  PARTENTRY_FAILED = 0,       // the stream failed, or the begin token is wrong (left again)
  PARTENTRY_ENTERED = 1,      // in the data chunk, after the begin token
  PARTENTRY_WRONG_CHUNK = 2,  // the LIST holds no data chunk of the id (nothing entered)
};
// Reading, inside the part's LIST: enters the data chunk and reads the begin token.
[[nodiscard]] PartEntry EnterPartBody(stream::CDrawingStream& stream, FOURCC chunk,
                                      uint32_t beginToken);

}  // namespace nativefile
