/*
 * Queues input events until the next poll takes them in one batch, in the order pushed.
 */
#include "FakeBackend.h"

namespace testing_support {

void FakeBackend::pollEvents(std::vector<engine::InputEvent>& out) {
  // Appended, so events already in out stay ahead of these.
  out.insert(out.end(), _queued.begin(), _queued.end());
  _queued.clear();
}

void FakeBackend::pushTouch(engine::InputEvent::Type type, int id, engine::Vec2 location) {
  engine::InputEvent event;
  event.type = type;
  event.touchId = id;
  event.location = location;
  push(event);
}

void FakeBackend::push(engine::InputEvent::Type type) {
  engine::InputEvent event;
  event.type = type;
  push(event);
}

}  // namespace testing_support
