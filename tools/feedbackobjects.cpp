/*
 * Keeps two program-wide object sets in the run state, each built and torn down by its own pair of
 * functions. A construct call first destroys the set it replaces, so it can be repeated. The
 * getters return null before construction, after destruction and when the allocation failed.
 */
#include "tools/feedbackobjects.h"

#include <new>

#include "tools/runstate.h"

namespace tools {

namespace {

// What this file keeps for the run, in the program's state.
struct FeedbackObjectsKept : framework::CStatePart {
  std::unique_ptr<FeedbackObjects> feedback;
  std::unique_ptr<CursorModuleObjects> cursors;
};

FeedbackObjectsKept& Kept() {
  return RunState<FeedbackObjectsKept>(RunPart::kFeedbackObjects);
}

std::unique_ptr<FeedbackObjects>& Feedback() {
  return Kept().feedback;
}

std::unique_ptr<CursorModuleObjects>& Cursors() {
  return Kept().cursors;
}

}  // namespace

FeedbackObjects* GetFeedbackObjects() {
  return Feedback().get();
}
CursorModuleObjects* GetCursorModuleObjects() {
  return Cursors().get();
}

void ConstructFeedbackObjects() {
  DestroyFeedbackObjects();
  Feedback().reset(new (std::nothrow) FeedbackObjects);
  if (Feedback()) Feedback()->weightedLine = graphics::NewDefaultWeightedLine();
}

void DestroyFeedbackObjects() {
  // Moving the pointer out empties the kept slot first, so GetFeedbackObjects already returns null
  // while the members are torn down, and a second call finds nothing to do.
  std::unique_ptr<FeedbackObjects> objects = std::move(Feedback());
  if (!objects) return;
  objects->plainLine = graphics::CSolidLineFill();
  for (geometry::PointBuffer& buffer : objects->trackedPoints) {
    buffer.block.reset();
    // Both numbers drop with the block, so the buffer never claims room it no longer has.
    buffer.capacity = buffer.count = 0;
  }
  objects->weightedLine.reset();
}

void ConstructCursorModuleObjects() {
  DestroyCursorModuleObjects();
  Cursors().reset(new (std::nothrow) CursorModuleObjects);
  if (Cursors()) Cursors()->weightedLine = graphics::NewDefaultWeightedLine();
}

void DestroyCursorModuleObjects() {
  std::unique_ptr<CursorModuleObjects> objects = std::move(Cursors());
  if (!objects) return;
  for (graphics::CursorHolder& holder : objects->holders) graphics::DestroyCursorHandle(holder);
  objects->weightedLine.reset();
}

}  // namespace tools
