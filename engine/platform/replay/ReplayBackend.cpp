/*
 * Plays a replay's events through pollEvents() in place of the live input. Each poll drains the
 * live backend, filters what came, adds the replayed events that are due and moves the frame
 * counter on, so the counter matches the run only with one poll per frame. Delivery also keeps a
 * map of the fingers still down, which the end frame turns into cancellations.
 */
#include "engine/platform/replay/ReplayBackend.h"

#include <utility>

namespace engine {

ReplayBackend::ReplayBackend(Backend& live, Replay replay) : _live(live), _replay(std::move(replay)) {}

void ReplayBackend::pollEvents(std::vector<InputEvent>& out) {
  std::vector<InputEvent> live;
  _live.pollEvents(live);
  // With an end frame of 300, polls 0 to 299 replay; poll 300 lets live input through.
  bool replaying = _frame < _replay.endFrame;
  for (const InputEvent& event : live) {
    if (!replaying || !isReplayable(event.type)) out.push_back(event);
  }
  if (replaying) deliverReplayed(out);
  if (_frame == _replay.endFrame) releaseHeldTouches(out);
  ++_frame;
}

void ReplayBackend::deliverReplayed(std::vector<InputEvent>& out) {
  const std::vector<ReplayEvent>& events = _replay.events;
  for (; _nextEvent < events.size() && events[_nextEvent].frame <= _frame; ++_nextEvent) {
    trackTouch(events[_nextEvent].event);
    out.push_back(events[_nextEvent].event);
  }
}

void ReplayBackend::trackTouch(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::TouchBegan:
      _heldTouches[event.touchId] = event.location;
      break;
    case InputEvent::Type::TouchMoved:
      // Moving a finger that is not down must not add it, or the end would cancel a touch that
      // never began.
      if (auto held = _heldTouches.find(event.touchId); held != _heldTouches.end()) held->second = event.location;
      break;
    case InputEvent::Type::TouchEnded:
    case InputEvent::Type::TouchCancelled:
      _heldTouches.erase(event.touchId);
      break;
    case InputEvent::Type::WillEnterBackground:  // the Director cancels every touch then
      _heldTouches.clear();
      break;
    default:
      break;
  }
}

// A touch the replay never lifted would otherwise stay down under the live input for good.
void ReplayBackend::releaseHeldTouches(std::vector<InputEvent>& out) {
  for (const auto& [id, location] : _heldTouches) {
    InputEvent cancelled;
    cancelled.type = InputEvent::Type::TouchCancelled;
    cancelled.touchId = id;
    cancelled.location = location;
    out.push_back(cancelled);
  }
  _heldTouches.clear();
}

}  // namespace engine
