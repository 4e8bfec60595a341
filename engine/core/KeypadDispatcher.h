#pragma once

#include <vector>

namespace engine {

class KeypadDelegate;

// Hands the back key to every registered delegate, in registration order. Layers of the running
// scene register while they are entered and have the key enabled. Delegates may be added or removed
// from inside the callback.
class KeypadDispatcher {
 public:
  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  void dispatchBackKey();
  std::size_t delegateCount() const;

 private:
  std::vector<KeypadDelegate*> _delegates;  // null slots are removed ones, swept after dispatch
  int _dispatching = 0;
};

}  // namespace engine
