// The program-wide objects of the tool feedback module and of the tool cursor module: built
// by their start-up routines before the main window exists, destroyed by their exit routines
// when the program ends.
#pragma once

#include <memory>

#include "geometry/pointlist.h"
#include "graphics/linefill.h"
#include "graphics/marklist.h"

namespace tools {

// The tool feedback module's: the plain feedback line (blue, dash style 0), the two buffers of
// tracked points, which grow as the feedback needs (EnsurePointBufferCapacity), and the
// module's default weighted line.
struct FeedbackObjects {
  graphics::CSolidLineFill plainLine{graphics::MakeRgbColor(0, 0, 255), 0};
  geometry::PointBuffer trackedPoints[2];
  std::unique_ptr<graphics::CWideLineFill> weightedLine;
};

// The cursor module's: holders of cursors 1049, 1050 and 1057, each loaded on its first use,
// and the module's default weighted line.
struct CursorModuleObjects {
  graphics::CursorHolder holders[3] = {{0, 1049}, {0, 1050}, {0, 1057}};
  std::unique_ptr<graphics::CWideLineFill> weightedLine;
};

// The objects while they are built, else null.
FeedbackObjects* GetFeedbackObjects();
CursorModuleObjects* GetCursorModuleObjects();

void ConstructFeedbackObjects();
// The plain line, then the two buffers (a block only where one grew), then the weighted line.
void DestroyFeedbackObjects();
void ConstructCursorModuleObjects();
// Destroys the cursors that were loaded (a holder never used destroys nothing), then the
// weighted line.
void DestroyCursorModuleObjects();

}  // namespace tools
