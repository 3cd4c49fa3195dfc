// A text run as an object of the drawing stream: the record a composed text's node streams
// name the run by. The run's formats and attributes go into its object; the node streams
// store only the identifier.
#pragma once

#include <cstdint>

namespace stream {
class CDrawingStream;
}

namespace textengine {

class CTextRun;

inline constexpr uint32_t TOKEN_RUN_OBJECT = 0x8000008A;
inline constexpr uint32_t TOKEN_RUN_OBJECT_END = 0x8000008B;
// The kind of the engine's default objects that are runs.
inline constexpr int16_t kRunObjectKind = 5;

// For kind 5 and a run: 0x8000008A, the identifier, the run's paragraph and character
// formats, the symbol it holds, its attributes (line fill, interior fill, line style,
// font), the box behind its characters alone in a second attribute list when it has one,
// 0x8000008B; a write that fails is left in the stream's error. Any other kind, or
// no run, writes nothing. Answers the identifier, under which node streams refer to the
// run.
uint32_t WriteEngineDefaultObject(stream::CDrawingStream& stream, int16_t kind, const CTextRun* run,
                                  uint32_t identifier);

}  // namespace textengine
