/*
 * Polls the live backend first, then lets the source, if one is set, append to the same list.
 */
#include "engine/platform/replay/InjectingBackend.h"

#include <utility>

namespace engine {

InjectingBackend::InjectingBackend(Backend& live, Source source) : _live(live), _source(std::move(source)) {}

void InjectingBackend::pollEvents(std::vector<InputEvent>& out) {
  _live.pollEvents(out);
  if (_source) _source(out);
}

}  // namespace engine
