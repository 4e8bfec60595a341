/*
 * Tracks the touches that are down by id and sends each event to observers first, then targeted
 * handlers, then standard handlers unless the touch was swallowed. A began event is offered to
 * targeted handlers in priority order, and those that claim it are the only targeted ones to get
 * its later events. Callbacks may change the registrations: additions wait in side lists, removed
 * handlers are flagged and removed observers nulled, until the outermost endDispatch applies it
 * all. Every beginDispatch therefore needs its endDispatch.
 */
#include "engine/core/TouchDispatcher.h"

#include "engine/base/Log.h"
#include "engine/core/StandardTouchDelegate.h"
#include "engine/core/TargetedTouchDelegate.h"

#include <algorithm>

namespace engine {

namespace {

// Keeps a delegate that is also a Ref alive while it is called: it may remove itself from the
// scene (and so lose its last owner) inside its own callback.
template <class Delegate>
RefPtr<Ref> keepAlive(Delegate* delegate) {
  // For a delegate that is not a Ref the cast gives null and nothing is held, so its owner must
  // keep it alive during the call.
  return RefPtr<Ref>(dynamic_cast<Ref*>(delegate));
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
  if (!delegate) return;
  // Exactly one of targeted and standard is set; the send loops use the null one to tell the kinds
  // apart.
  Handler handler;
  handler.targeted = delegate;
  handler.priority = priority;
  handler.swallows = swallowsTouches;
  insertHandler(handler);
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
  if (!delegate) return;
  Handler handler;
  handler.standard = delegate;
  handler.priority = priority;
  insertHandler(handler);
}

// Registering a delegate again replaces its old registration (new priority / swallowing).
void TouchDispatcher::insertHandler(const Handler& handler) {
  // Registrations are matched by interface address, so an object implementing both delegate types
  // has two independent ones. Replacing a registration also drops the delegate's claims on touches
  // still down.
  removeHandler(handler.targeted ? static_cast<const void*>(handler.targeted) : handler.standard);
  Handler entry = handler;
  entry.order = ++_nextOrder;
  // Inserting now would shift the handlers a running loop is indexing.
  if (_dispatching > 0) {
    _addedHandlers.push_back(entry);
    return;
  }
  _handlers.insert(insertionPoint(entry.priority), entry);
}

// In front of the handlers of the same priority: the newest registration hears first.
std::vector<TouchDispatcher::Handler>::iterator TouchDispatcher::insertionPoint(int priority) {
  // lower_bound gives the first slot whose priority is not lower: in {0, 0, 5} a new 0 goes to
  // index 0 and a new 5 to index 2.
  return std::lower_bound(_handlers.begin(), _handlers.end(), priority,
                          [](const Handler& h, int p) { return h.priority < p; });
}

void TouchDispatcher::removeTargetedDelegate(TargetedTouchDelegate* delegate) { removeHandler(delegate); }

void TouchDispatcher::removeStandardDelegate(StandardTouchDelegate* delegate) { removeHandler(delegate); }

void TouchDispatcher::removeHandler(const void* delegate) {
  if (!delegate) return;
  auto matches = [delegate](const Handler& h) {
    return static_cast<const void*>(h.targeted) == delegate || static_cast<const void*>(h.standard) == delegate;
  };
  for (Handler& h : _handlers) {
    if (matches(h)) h.removed = true;
  }
  // Callbacks are never run from this list, so its entries can be erased at once, even during a
  // dispatch.
  _addedHandlers.erase(std::remove_if(_addedHandlers.begin(), _addedHandlers.end(), matches), _addedHandlers.end());
  // Without this, a delegate removed and registered again would go on receiving a touch claimed
  // under its old registration. The touch's swallowed flag stays set, so standard handlers do not
  // start hearing it midway.
  for (auto& entry : _touches) {
    auto& claimers = entry.second->claimers;
    claimers.erase(std::remove_if(claimers.begin(), claimers.end(),
                                  [delegate](TargetedTouchDelegate* c) { return static_cast<const void*>(c) == delegate; }),
                   claimers.end());
  }
  if (_dispatching == 0) {
    _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(), [](const Handler& h) { return h.removed; }),
                    _handlers.end());
  }
}

// Compares addresses without dereferencing, so it may be asked about a delegate already deleted. A
// handler registered during the current dispatch does not count as live yet.
bool TouchDispatcher::isLive(const void* delegate) const {
  return std::any_of(_handlers.begin(), _handlers.end(), [delegate](const Handler& h) {
    return !h.removed && (static_cast<const void*>(h.targeted) == delegate ||
                          static_cast<const void*>(h.standard) == delegate);
  });
}

void TouchDispatcher::addObserver(TouchObserver* observer) {
  if (!observer) return;
  removeObserver(observer);
  (_dispatching > 0 ? _addedObservers : _observers).push_back(observer);
}

void TouchDispatcher::removeObserver(TouchObserver* observer) {
  // Nulling keeps the other observers at their indexes while notifyObservers walks the list.
  std::replace(_observers.begin(), _observers.end(), observer, static_cast<TouchObserver*>(nullptr));
  _addedObservers.erase(std::remove(_addedObservers.begin(), _addedObservers.end(), observer), _addedObservers.end());
  if (_dispatching == 0) _observers.erase(std::remove(_observers.begin(), _observers.end(), nullptr), _observers.end());
}

void TouchDispatcher::endDispatch() {
  // In a nested dispatch an outer loop is still walking the lists, so only the last one out may
  // change them.
  if (--_dispatching > 0) return;
  _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(), [](const Handler& h) { return h.removed; }),
                  _handlers.end());
  std::vector<Handler> added;
  added.swap(_addedHandlers);
  // Inserted one by one in registration order, so among equal priorities the latest still ends up
  // in front.
  for (const Handler& h : added) _handlers.insert(insertionPoint(h.priority), h);
  _observers.erase(std::remove(_observers.begin(), _observers.end(), nullptr), _observers.end());
  _observers.insert(_observers.end(), _addedObservers.begin(), _addedObservers.end());
  _addedObservers.clear();
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
  auto existing = _touches.find(id);
  if (existing != _touches.end()) {
    log("TouchDispatcher: touch %d began while already down; cancelling the old one", id);
    finishTouch(id, existing->second->touch->getLocation(), TouchObserver::Phase::Cancelled);
  }
  auto state = std::make_shared<TouchState>();
  state->touch = Touch::create(id, location);
  // Stored before any callback runs, so a callback can already end or cancel this touch by its id.
  _touches[id] = state;
  beginDispatch();
  notifyObservers(state->touch, TouchObserver::Phase::Began);
  offerToTargeted(state);
  sendToStandard(state, TouchObserver::Phase::Began);
  endDispatch();
}

// Moves and ends of ids that are not down are ignored (a mouse moving with no button held).
void TouchDispatcher::touchMoved(int id, Vec2 location) {
  auto it = _touches.find(id);
  if (it == _touches.end()) return;
  // This copy keeps the state alive if a callback finishes the touch and so erases the map entry.
  StatePtr state = it->second;
  state->touch->moveTo(location);
  beginDispatch();
  notifyObservers(state->touch, TouchObserver::Phase::Moved);
  sendToClaimers(state, TouchObserver::Phase::Moved);
  sendToStandard(state, TouchObserver::Phase::Moved);
  endDispatch();
}

void TouchDispatcher::touchEnded(int id, Vec2 location) { finishTouch(id, location, TouchObserver::Phase::Ended); }

void TouchDispatcher::touchCancelled(int id, Vec2 location) {
  finishTouch(id, location, TouchObserver::Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
  // finishTouch erases map entries and runs callbacks that may finish other touches, so ids and
  // locations are copied first. An id already gone by its turn is ignored.
  std::vector<std::pair<int, Vec2>> down;
  for (const auto& entry : _touches) down.emplace_back(entry.first, entry.second->touch->getLocation());
  for (const auto& touch : down) finishTouch(touch.first, touch.second, TouchObserver::Phase::Cancelled);
}

void TouchDispatcher::finishTouch(int id, Vec2 location, TouchObserver::Phase phase) {
  auto it = _touches.find(id);
  if (it == _touches.end()) return;
  StatePtr state = it->second;
  // Erased before the callbacks, so a second finish of the same id does nothing and the id can
  // begin again from inside one.
  _touches.erase(it);
  // Tells an outer began or moved dispatch of the same touch, still on the stack, that the touch
  // is over.
  state->finished = true;
  state->touch->moveTo(location);
  beginDispatch();
  notifyObservers(state->touch, phase);
  sendToClaimers(state, phase);
  sendToStandard(state, phase);
  endDispatch();
}

void TouchDispatcher::notifyObservers(Touch* touch, TouchObserver::Phase phase) {
  for (std::size_t i = 0; i < _observers.size(); ++i) {
    if (_observers[i]) _observers[i]->observeTouch(touch, phase);
  }
}

void TouchDispatcher::offerToTargeted(const StatePtr& state) {
  for (std::size_t i = 0; i < _handlers.size(); ++i) {
    if (_handlers[i].removed || !_handlers[i].targeted) continue;
    TargetedTouchDelegate* delegate = _handlers[i].targeted;
    bool swallows = _handlers[i].swallows;
    RefPtr<Ref> keep = keepAlive(delegate);
    bool claimed = delegate->onTouchBegan(state->touch);
    // Cancelled from inside the callback: the claim came too late to matter.
    if (state->finished) return;
    // A delegate that removed itself while answering gets no claim, even if it returned true.
    if (!claimed || !isLive(delegate)) continue;
    state->claimers.push_back(delegate);
    // If a handler at priority 0 claims without swallowing and one at 1 claims and swallows, both
    // become claimers, and a handler at 2 is never offered the touch.
    if (swallows) {
      state->swallowed = true;
      return;
    }
  }
}

void TouchDispatcher::sendToClaimers(const StatePtr& state, TouchObserver::Phase phase) {
  // Walks a copy because a callback that removes a handler erases from state->claimers.
  std::vector<TargetedTouchDelegate*> claimers = state->claimers;
  for (TargetedTouchDelegate* delegate : claimers) {
    // A claimer removed by an earlier callback (and perhaps deleted with it) hears nothing more.
    // Removal drops claims only of touches still down, not of the one finishing now, so the
    // handler list has the last word.
    if (!isLive(delegate) ||
        std::find(state->claimers.begin(), state->claimers.end(), delegate) == state->claimers.end()) {
      continue;
    }
    RefPtr<Ref> keep = keepAlive(delegate);
    switch (phase) {
      case TouchObserver::Phase::Moved: delegate->onTouchMoved(state->touch); break;
      case TouchObserver::Phase::Ended: delegate->onTouchEnded(state->touch); break;
      case TouchObserver::Phase::Cancelled: delegate->onTouchCancelled(state->touch); break;
      case TouchObserver::Phase::Began: break;
    }
  }
}

void TouchDispatcher::sendToStandard(const StatePtr& state, TouchObserver::Phase phase) {
  // Set only when a swallowing handler claims the touch; from then on standard handlers get none
  // of its events, the final one included.
  if (state->swallowed) return;
  std::vector<Touch*> touches{state->touch.get()};
  for (std::size_t i = 0; i < _handlers.size(); ++i) {
    if (_handlers[i].removed || !_handlers[i].standard) continue;
    // A touch cancelled from inside a began/moved callback gets no further began/moved calls.
    if (state->finished && (phase == TouchObserver::Phase::Began || phase == TouchObserver::Phase::Moved)) return;
    StandardTouchDelegate* delegate = _handlers[i].standard;
    RefPtr<Ref> keep = keepAlive(delegate);
    switch (phase) {
      case TouchObserver::Phase::Began: delegate->onTouchesBegan(touches); break;
      case TouchObserver::Phase::Moved: delegate->onTouchesMoved(touches); break;
      case TouchObserver::Phase::Ended: delegate->onTouchesEnded(touches); break;
      case TouchObserver::Phase::Cancelled: delegate->onTouchesCancelled(touches); break;
    }
  }
}

}  // namespace engine
