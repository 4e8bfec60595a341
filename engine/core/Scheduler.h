#pragma once

#include "engine/actions/ActionManager.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Calls per-frame updates and interval timers for nodes, then steps the actions. Owned by the
// Director. A target's callbacks run only while it is running and not paused (Node::isRunning,
// Node::isPaused), so pausing a node freezes them and they continue where they were on resume.
// Nothing is retained: a node unschedules everything when it is cleaned up or destroyed.
// Adds and removes are safe at any time, also from inside a callback; a callback scheduled during
// update() first runs on the next frame, a removed one never runs again.
class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Calls target->update(dt) every frame; lower priority first, ties in scheduling order.
  // Scheduling again changes the priority.
  void scheduleUpdate(Node* target, int priority);
  void unscheduleUpdate(Node* target);
  bool isUpdateScheduled(const Node* target) const;

  // Calls `callback` every `interval` seconds (0 = every frame), `repeat` + 1 times in all
  // (kRepeatForever: until unscheduled); the first call comes after `delay` seconds when delay > 0,
  // otherwise after one interval. Each call receives the time since the previous one (since
  // scheduling, for the first); at most one call per frame. Overshoot carries over, so a 0.25 s
  // timer on 0.1 s frames fires 4 times a second. The pair (target, key) names the timer;
  // scheduling it again replaces it.
  void schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                const std::string& key);
  void unschedule(const std::string& key, const Node* target);
  bool isScheduled(const std::string& key, const Node* target) const;
  // Removes the update and every timer of `target`.
  void unscheduleAllForTarget(const Node* target);
  void unscheduleAll();

  // Multiplies every dt handed out (updates, timers and actions); 1 by default.
  void setTimeScale(float scale) { _timeScale = scale; }
  float getTimeScale() const { return _timeScale; }

  ActionManager& getActionManager() { return _actionManager; }

  // One tick: 1. scheduled updates by priority, 2. interval timers, 3. the action manager.
  void update(float dt);

 private:
  struct UpdateEntry {
    Node* target = nullptr;
    int priority = 0;
    unsigned long order = 0;
    bool removed = false;
  };
  struct Timer {
    Node* target = nullptr;
    std::string key;
    Callback callback;
    float interval = 0;
    float delay = 0;
    unsigned repeat = 0;   // firings left after the next one
    float elapsed = 0;     // since the last firing (or since scheduling): the callback's dt
    float phase = 0;       // time towards the next firing; keeps a firing's overshoot
    bool delayDone = false;
    bool removed = false;
  };

  void sweep();
  void mergeAdded();
  void runUpdates(float dt);
  void runTimers(float dt);

  std::vector<UpdateEntry> _updates;
  std::vector<Timer> _timers;
  std::vector<UpdateEntry> _addedUpdates;
  std::vector<Timer> _addedTimers;
  bool _updating = false;
  unsigned long _nextOrder = 0;
  float _timeScale = 1;
  ActionManager _actionManager;
};

}  // namespace engine
