/*
 * Walks a list of raw delegate pointers by index when the back key arrives. Removing a delegate
 * first nulls its slot, and null slots are erased only while no dispatch runs, so callbacks can
 * change the list without shifting entries under the loop.
 */
#include "engine/core/KeypadDispatcher.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/KeypadDelegate.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
  if (!delegate || std::find(_delegates.begin(), _delegates.end(), delegate) != _delegates.end()) return;
  _delegates.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
  std::replace(_delegates.begin(), _delegates.end(), delegate, static_cast<KeypadDelegate*>(nullptr));
  if (_dispatching == 0) _delegates.erase(std::remove(_delegates.begin(), _delegates.end(), nullptr), _delegates.end());
}

std::size_t KeypadDispatcher::delegateCount() const {
  return static_cast<std::size_t>(std::count_if(_delegates.begin(), _delegates.end(),
                                                [](const KeypadDelegate* d) { return d != nullptr; }));
}

// Delegates added during the dispatch hear the next key press, not this one.
void KeypadDispatcher::dispatchBackKey() {
  ++_dispatching;
  // A callback's push_back may reallocate the vector, so the loop uses indexes, not iterators.
  std::size_t count = _delegates.size();
  for (std::size_t i = 0; i < count; ++i) {
    KeypadDelegate* delegate = _delegates[i];
    if (!delegate) continue;
    // Holds a delegate that is also a Ref through its own callback, which may drop its last owner.
    RefPtr<Ref> keep(dynamic_cast<Ref*>(delegate));
    delegate->onBackKey();
  }
  // A nested dispatch leaves null slots alone because the outer loop is still indexing.
  if (--_dispatching == 0) {
    _delegates.erase(std::remove(_delegates.begin(), _delegates.end(), nullptr), _delegates.end());
  }
}

}  // namespace engine
