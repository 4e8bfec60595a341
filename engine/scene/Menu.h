#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {

class MenuItem;

// A layer of menu items (its direct children that are MenuItems). It is a targeted touch handler
// that hears touches before ordinary handlers (priority kTouchPriority) and swallows what it claims:
//  - a touch that begins on an enabled item is claimed, if the item and every ancestor up to the
//    scene are visible (opacity does not matter); the topmost such item is selected;
//  - while the finger moves, the item under it is the selected one (none when it is over none);
//  - when the finger lifts, the item under it is unselected and activated; a cancelled touch only
//    unselects.
// A touch that begins elsewhere is not claimed and reaches the standard handlers (the aiming stick).
// One touch is tracked at a time. Callbacks may add or remove items, remove the menu, or replace the
// scene. The menu sits at (0, 0) by default and covers the window. Among menus of equal priority the
// one put on screen last hears first (see TouchDispatcher). Its opacity and colour pass on to its
// items (and from them to their images), so fading a menu fades its buttons.
class Menu : public Layer {
 public:
  static constexpr int kTouchPriority = -128;

  static Menu* create();
  // Null entries are skipped.
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  bool init() override;
  bool initWithItems(const std::vector<MenuItem*>& items);

  // A disabled menu claims no touches; a touch it already tracks is cancelled.
  void setEnabled(bool enabled);
  bool isEnabled() const { return _enabled; }
  // The item shown pressed right now, or null.
  MenuItem* getSelectedItem() const { return _selectedItem; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 protected:
  Menu() = default;
  // A touch the menu tracked will not end here; without this it would stay pressed and the menu
  // would wait for it forever.
  void onTouchUnregistered() override;

 private:
  MenuItem* itemAt(Vec2 worldPoint) const;
  void select(MenuItem* item);
  void stopTracking();

  bool _enabled = true;
  bool _tracking = false;
  int _touchId = 0;
  RefPtr<MenuItem> _selectedItem;
};

}  // namespace engine
