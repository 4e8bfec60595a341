#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

// Something a Menu can press: it has a rectangle (its content size, hit-tested in world space), an
// enabled flag, a selected (pressed) state and a callback that receives the item as the sender.
// Items are positioned by their centre (anchor (0.5, 0.5)); the tag identifies them to a shared
// callback.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;

  // A callback that calls `method` on `target` (not retained: the target must outlive the item,
  // as a window outlives the buttons in it).
  template <class T>
  static Callback bind(T* target, void (T::*method)(Ref* sender)) {
    return [target, method](Ref* sender) { (target->*method)(sender); };
  }

  static MenuItem* create(Callback callback = nullptr);
  bool initWithCallback(Callback callback);

  void setCallback(Callback callback) { _callback = std::move(callback); }
  // Calls the callback with this item as the sender, if the item is enabled. The item stays alive
  // for the call even if the callback removes it (or its whole menu or scene).
  virtual void activate();
  // The finger went down on the item or came back over it / left it or lifted.
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return _selected; }

  // A disabled item shows its disabled look and never activates.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return _enabled; }

  // The item's rectangle in world space, which the menu tests touches against.
  Rect worldRect() const;

 protected:
  MenuItem() = default;

 private:
  Callback _callback;
  bool _selected = false;
  bool _enabled = true;
};

}  // namespace engine
