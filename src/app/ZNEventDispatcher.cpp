#include "app/ZNEventDispatcher.h"

#include "app/ZNEventListerner.h"

#include <algorithm>

namespace {

bool sameRegistration(const ZNEventDispatcher::EventListenerInfo& a,
                      const ZNEventDispatcher::EventListenerInfo& b) {
  return a.listener == b.listener && a.name == b.name;
}

}  // namespace

void ZNEventDispatcher::addListener(const EventListenerInfo& info) {
  const auto found = std::find_if(_listeners.begin(), _listeners.end(),
                                  [&](const EventListenerInfo& e) { return sameRegistration(e, info); });
  if (found != _listeners.end()) return;
  _listeners.push_back(info);
  info.listener->addDispatcher(info.name, this);
}

void ZNEventDispatcher::removeListener(const EventListenerInfo& info) {
  const auto found = std::find_if(_listeners.begin(), _listeners.end(),
                                  [&](const EventListenerInfo& e) { return sameRegistration(e, info); });
  if (found != _listeners.end()) _listeners.erase(found);
}

void ZNEventDispatcher::dispatchEvent(const std::string& name) {
  // `name` may live inside the registry (a handler passing an entry's name on); keep our own copy,
  // and copy each entry before its call, since the handler may grow or shrink the vector.
  const std::string event = name;
  for (size_t i = 0; i < _listeners.size(); ++i) {
    if (_listeners[i].name != event) continue;
    ZNEventListerner* listener = _listeners[i].listener;
    const Callback callback = _listeners[i].callback;
    (listener->*callback)(event);
  }
}
