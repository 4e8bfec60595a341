#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchObserver.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class StandardTouchDelegate;
class TargetedTouchDelegate;

// Routes touches to handlers. Order of one event:
//  1. every observer (sprite touch tracking) sees it;
//  2. targeted handlers, by priority (lower first; among equal priorities the latest registration
//     first, so a menu put on screen over another, such as a window's button over a panel's or a
//     highlighted copy over the original, hears the finger first): on began each is asked in turn;
//     a handler that returns true claims the touch, and if it swallows, nobody after it sees the
//     touch at all; moved/ended/cancelled go to the handlers that claimed the touch;
//  3. standard handlers, by priority, get every touch that no handler swallowed.
// Handlers and observers may be added or removed at any time, also from inside a callback; a removed
// one gets no further calls, an added one starts with the next event. Delegates are not retained,
// except that a delegate which is also a Ref is kept alive while it is being called.
// Odd input (moved/ended for an unknown id, began for an id already down) is logged and handled
// safely: unknown ids are ignored, a repeated began cancels the old touch first.
class TouchDispatcher {
 public:
  TouchDispatcher();
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
  void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
  void removeTargetedDelegate(TargetedTouchDelegate* delegate);
  void removeStandardDelegate(StandardTouchDelegate* delegate);
  void addObserver(TouchObserver* observer);
  void removeObserver(TouchObserver* observer);

  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  void touchCancelled(int id, Vec2 location);
  // Cancels every touch that is down (the scene changes, the app goes to the background).
  void cancelAllTouches();

  // Touches currently down.
  std::size_t activeTouchCount() const { return _touches.size(); }

 private:
  struct Handler {
    TargetedTouchDelegate* targeted = nullptr;
    StandardTouchDelegate* standard = nullptr;
    int priority = 0;
    unsigned long order = 0;
    bool swallows = false;
    bool removed = false;
  };
  struct TouchState {
    RefPtr<Touch> touch;
    std::vector<TargetedTouchDelegate*> claimers;
    bool swallowed = false;
    bool finished = false;  // ended or cancelled (perhaps from inside a callback)
  };
  using StatePtr = std::shared_ptr<TouchState>;

  void finishTouch(int id, Vec2 location, TouchObserver::Phase phase);
  void notifyObservers(Touch* touch, TouchObserver::Phase phase);
  void offerToTargeted(const StatePtr& state);
  void sendToClaimers(const StatePtr& state, TouchObserver::Phase phase);
  void sendToStandard(const StatePtr& state, TouchObserver::Phase phase);
  bool isLive(const void* delegate) const;
  void insertHandler(const Handler& handler);
  std::vector<Handler>::iterator insertionPoint(int priority);
  void removeHandler(const void* delegate);
  void beginDispatch() { ++_dispatching; }
  void endDispatch();

  std::vector<Handler> _handlers;          // by priority, then latest registration first
  std::vector<Handler> _addedHandlers;     // registered during a dispatch
  std::vector<TouchObserver*> _observers;  // null slots are removed ones
  std::vector<TouchObserver*> _addedObservers;
  std::map<int, StatePtr> _touches;
  int _dispatching = 0;
  unsigned long _nextOrder = 0;
};

}  // namespace engine
