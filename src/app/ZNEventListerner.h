#pragma once

#include "app/ZNEventDispatcher.h"

#include <string>
#include <vector>

// Mix-in of the objects that react to named events (the level, the HUD, the upgrade and
// rebuild-base windows). It remembers every dispatcher it is registered with and unregisters from
// all of them when it is destroyed, so receivers register once in their initialiser and never
// unregister by hand.
class ZNEventListerner {
 public:
  ZNEventListerner(const ZNEventListerner&) = delete;
  ZNEventListerner& operator=(const ZNEventListerner&) = delete;

  virtual ~ZNEventListerner();

  // The callback every registration passes; forwards to handleEvent().
  void onEvent(const std::string& name);
  // Called by the dispatcher when it accepts a registration.
  void addDispatcher(const std::string& name, ZNEventDispatcher* dispatcher);

  // Registers this listener for `name` with `dispatcher`, with onEvent() as the callback.
  void listenTo(ZNEventDispatcher* dispatcher, const std::string& name);

  // What the receiving class does on an event it registered for.
  virtual void handleEvent(const std::string& name) = 0;

 protected:
  ZNEventListerner() = default;

 private:
  struct DispatcherRecord {
    std::string name;
    ZNEventDispatcher* dispatcher;
  };

  std::vector<DispatcherRecord> _dispatchers;
};
