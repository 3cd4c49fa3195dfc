// The decoder of the CGM filter's import: a binary CGM (ISO 8632-3) read element by element
// and handed to the program's record callback in the library's element layout. Direct colours
// become entries of a colour table the decoder keeps; VDC values are brought to 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/outside/translator.h"

namespace cgmfilter {

// The codes of the decoder's messages (FLTMESSAGEFORMAT gives their texts).
enum : int16_t {
  CGMMSG_LEFT_OUT = 1,      // warning (type 1): a drawing element that is not supported, once
                            // per element (values: its class and number)
  CGMMSG_CUT_SHORT = 2,     // warning (type 2): the metafile ends before its end element
  CGMMSG_NOT_METAFILE = 3,  // error (type 3): the bytes are not a binary metafile
};

// Decodes the metafile's bytes into the callback: prepare, the elements, finish. 1 when the
// bytes began a metafile and were delivered (a damaged tail ends the picture there); 0 when
// they are no metafile, the program refused to prepare, or the progress answered 0 (stop).
// The messages, when given, hear of what was left out, of a damaged tail and of bytes that
// are no metafile; an answer of 1 to a warning stops the decoding.
int16_t DecodeCgm(const uint8_t* bytes, size_t size, const char* name, FilterRecordProc record,
                  int16_t (*progress)(int16_t percent), FilterMessageProc message = nullptr);

}  // namespace cgmfilter
