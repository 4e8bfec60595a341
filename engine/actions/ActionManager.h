#pragma once

#include "engine/base/RefPtr.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node. Owned by the Director and stepped by the Scheduler after the
// scheduled updates. Retains each running action and, while it has actions, its target.
// A target's actions advance only while the target is running (in the running scene) and not
// paused. Actions added while the manager is stepping get their first step on the next frame.
// Every list here tolerates adds and removes (even of the action being stepped) during update().
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts `action` on `target`. An action already running somewhere is refused with a log line.
  void addAction(Action* action, Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, Node* target) const;
  int numberOfRunningActionsInTarget(Node* target) const;

  void update(float dt);

 private:
  struct Slot {
    RefPtr<Action> action;   // null once stopped; swept when no walk is in progress
    unsigned long addedTick = 0;
  };
  struct Element {
    RefPtr<Node> target;
    std::vector<Slot> slots;
  };

  Element* find(Node* target) const;
  void stepElement(Element& element, float dt);
  void stopSlot(Slot& slot);
  void sweep();

  std::vector<std::unique_ptr<Element>> _elements;
  std::unordered_map<Node*, Element*> _byTarget;
  bool _updating = false;
  unsigned long _tick = 0;   // counts update() calls; marks actions added during one
};

}  // namespace engine
