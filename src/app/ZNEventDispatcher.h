#pragma once

#include <string>
#include <vector>

class ZNEventListerner;

// Mix-in of the objects that announce changes of shared state by name (the profile, the base, the
// tutorial manager). Events carry only their name; a listener reads whatever it needs from the
// dispatcher afterwards.
//
// Lifetime: a dispatcher must outlive every listener registered with it; it tells no listener when
// it goes away. Listeners unregister themselves in their destructor, so nobody calls
// removeListener() by hand.
//
// Not deletable through this base (protected, non-virtual destructor): it is always a further base
// of a class that owns its own lifetime.
class ZNEventDispatcher {
 public:
  using Callback = void (ZNEventListerner::*)(const std::string& name);

  // One registration. `listener` is the listener sub-object of the receiving object; `callback` is
  // ZNEventListerner::onEvent for every registration the game makes.
  struct EventListenerInfo {
    std::string name;
    ZNEventListerner* listener;
    Callback callback;
  };

  ZNEventDispatcher(const ZNEventDispatcher&) = delete;
  ZNEventDispatcher& operator=(const ZNEventDispatcher&) = delete;

  // Appends the entry and records it in the listener, unless the same (name, listener) pair is
  // registered already; the callback is not compared, so the first registration wins.
  virtual void addListener(const EventListenerInfo& info);
  // Erases the first entry with the same name and listener, keeping the order of the rest.
  // Nothing happens when there is none. The listener's own record is left alone.
  virtual void removeListener(const EventListenerInfo& info);
  // Calls every entry registered for exactly `name` (byte comparison), in registration order.
  // Handlers may register, unregister and dispatch again: the walk goes by index over the live
  // registry, so an entry appended during the walk is reached in the same walk, and an entry
  // erased during the walk shifts the later ones down by one place.
  virtual void dispatchEvent(const std::string& name);

  // The registry, in registration order.
  const std::vector<EventListenerInfo>& listeners() const { return _listeners; }

 protected:
  ZNEventDispatcher() = default;
  ~ZNEventDispatcher() = default;

 private:
  std::vector<EventListenerInfo> _listeners;
};
