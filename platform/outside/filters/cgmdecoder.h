// The decoder of the CGM filter's import: a binary CGM (ISO 8632-3) read element by element
// and handed to the program's record callback in the library's element layout. Direct colours
// become entries of a colour table the decoder keeps; VDC values are brought to 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/outside/translator.h"

namespace cgmfilter {

// Decodes the metafile's bytes into the callback: prepare, the elements, finish. 1 when the
// bytes began a metafile and were delivered (a damaged tail ends the picture there); 0 when
// they are no metafile, the program refused to prepare, or the progress answered 0 (stop).
int16_t DecodeCgm(const uint8_t* bytes, size_t size, const char* name, FilterRecordProc record,
                  int16_t (*progress)(int16_t percent));

}  // namespace cgmfilter
