#include "tools/feedbackobjects.h"

#include <new>

namespace tools {

namespace {

std::unique_ptr<FeedbackObjects>& Feedback() {
  static std::unique_ptr<FeedbackObjects> objects;
  return objects;
}

std::unique_ptr<CursorModuleObjects>& Cursors() {
  static std::unique_ptr<CursorModuleObjects> objects;
  return objects;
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
  std::unique_ptr<FeedbackObjects> objects = std::move(Feedback());
  if (!objects) return;
  objects->plainLine = graphics::CSolidLineFill();
  for (geometry::PointBuffer& buffer : objects->trackedPoints) {
    buffer.block.reset();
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
