#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(Node* target) const {
  auto it = _byTarget.find(target);
  return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
  if (!action || !target) return;
  if (action->isRunning()) {
    log("ActionManager: an action can run on one node at a time; make a new one for each run");
    return;
  }
  Element* element = find(target);
  if (!element) {
    _elements.push_back(std::make_unique<Element>());
    element = _elements.back().get();
    element->target = target;
    _byTarget[target] = element;
  }
  Slot slot;
  slot.action = action;
  slot.addedTick = _updating ? _tick : 0;
  element->slots.push_back(std::move(slot));
  action->startWithTarget(target);
}

// Empties the slot before stopping, so that nothing steps the action again even if stop() leads
// back into the manager; the local reference keeps the action alive until stop() returns.
void ActionManager::stopSlot(Slot& slot) {
  RefPtr<Action> action = std::move(slot.action);
  slot.action = nullptr;
  if (action && action->isRunning()) action->stop();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Element* element = find(action->getTarget());
  if (!element) return;
  for (Slot& slot : element->slots) {
    if (slot.action == action) {
      stopSlot(slot);
      break;
    }
  }
  sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (Slot& slot : element->slots) {
    if (slot.action && slot.action->getTag() == tag) {
      stopSlot(slot);
      break;
    }
  }
  sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (std::size_t i = 0; i < element->slots.size(); ++i) stopSlot(element->slots[i]);
  sweep();
}

void ActionManager::removeAllActions() {
  for (std::size_t e = 0; e < _elements.size(); ++e) {
    Element& element = *_elements[e];
    for (std::size_t i = 0; i < element.slots.size(); ++i) stopSlot(element.slots[i]);
  }
  sweep();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  Element* element = find(target);
  if (!element) return nullptr;
  for (const Slot& slot : element->slots) {
    if (slot.action && slot.action->getTag() == tag) return slot.action;
  }
  return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  Element* element = find(target);
  if (!element) return 0;
  return static_cast<int>(std::count_if(element->slots.begin(), element->slots.end(),
                                        [](const Slot& slot) { return slot.action != nullptr; }));
}

void ActionManager::update(float dt) {
  ++_tick;
  _updating = true;
  // Indices, not iterators: actions started meanwhile append elements and slots.
  for (std::size_t e = 0; e < _elements.size(); ++e) stepElement(*_elements[e], dt);
  _updating = false;
  sweep();
}

void ActionManager::stepElement(Element& element, float dt) {
  Node* target = element.target;
  for (std::size_t i = 0; i < element.slots.size(); ++i) {
    // A callback may pause the target or take it out of the scene: the rest then waits.
    if (!target->isRunning() || target->isPaused()) return;
    if (!element.slots[i].action || element.slots[i].addedTick == _tick) continue;
    RefPtr<Action> action = element.slots[i].action;
    action->step(dt);
    // The slot still holds the action unless it was stopped during its step.
    if (element.slots[i].action == action && action->isDone()) stopSlot(element.slots[i]);
  }
}

// Drops stopped slots and elements without actions. Targets are released only after the lists are
// consistent again, because a node that dies here may stop actions of other nodes.
void ActionManager::sweep() {
  if (_updating) return;
  std::vector<std::unique_ptr<Element>> dead;
  for (auto& element : _elements) {
    auto& slots = element->slots;
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }),
                slots.end());
    if (slots.empty()) {
      _byTarget.erase(element->target.get());
      dead.push_back(std::move(element));
    }
  }
  _elements.erase(std::remove(_elements.begin(), _elements.end(), nullptr), _elements.end());
}

}  // namespace engine
