/*
 * Runs per-frame updates in priority order, then timers in list order, then steps the action
 * manager with the same scaled dt. While the two lists are walked, new entries wait in side lists
 * and removed ones are only flagged, so indexes and storage stay put. After the walk, flagged
 * entries are erased and the waiting ones merged. The actions step after that, so what they
 * schedule goes straight into the main lists.
 */
#include "engine/core/Scheduler.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

// Tested right before each call, so a node paused by an earlier callback is skipped in the same
// frame.
bool isActive(const Node* target) { return target->isRunning() && !target->isPaused(); }

template <class Entry>
void markRemoved(std::vector<Entry>& entries, const Node* target) {
  for (Entry& entry : entries) {
    if (entry.target == target) entry.removed = true;
  }
}

template <class Entry>
void eraseRemoved(std::vector<Entry>& entries) {
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }),
                entries.end());
}

}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority) {
  if (!target) return;
  // Drops the earlier entry first, so a node has at most one live update.
  unscheduleUpdate(target);
  UpdateEntry entry;
  entry.target = target;
  entry.priority = priority;
  entry.order = ++_nextOrder;
  if (_updating) {
    _addedUpdates.push_back(entry);
    return;
  }
  // upper_bound inserts after equal priorities: a new 0 in {0, 0, 5} lands at index 2, which keeps
  // ties in scheduling order.
  auto at = std::upper_bound(_updates.begin(), _updates.end(), entry,
                             [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
  _updates.insert(at, entry);
}

void Scheduler::unscheduleUpdate(Node* target) {
  markRemoved(_updates, target);
  markRemoved(_addedUpdates, target);
  sweep();
}

// Looks in both lists, so an update added during the current walk already counts, while a flagged
// one does not.
bool Scheduler::isUpdateScheduled(const Node* target) const {
  auto live = [target](const UpdateEntry& e) { return e.target == target && !e.removed; };
  return std::any_of(_updates.begin(), _updates.end(), live) ||
         std::any_of(_addedUpdates.begin(), _addedUpdates.end(), live);
}

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
  if (!target || !callback) return;
  unschedule(key, target);
  Timer timer;
  timer.target = target;
  timer.key = key;
  timer.callback = std::move(callback);
  timer.interval = std::max(0.0f, interval);
  // With interval 0.5, a delay of 2 fires at 2, 2.5, 3; a delay of 0 fires first at 0.5.
  timer.delay = delay > 0 ? delay : timer.interval;
  timer.repeat = repeat;
  (_updating ? _addedTimers : _timers).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
  // The side list is included so that a timer added during this walk can be cancelled before its
  // first run.
  for (std::vector<Timer>* list : {&_timers, &_addedTimers}) {
    for (Timer& timer : *list) {
      if (timer.target == target && timer.key == key) timer.removed = true;
    }
  }
  sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
  auto live = [&](const Timer& t) { return t.target == target && t.key == key && !t.removed; };
  return std::any_of(_timers.begin(), _timers.end(), live) ||
         std::any_of(_addedTimers.begin(), _addedTimers.end(), live);
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
  markRemoved(_updates, target);
  markRemoved(_addedUpdates, target);
  markRemoved(_timers, target);
  markRemoved(_addedTimers, target);
  sweep();
}

void Scheduler::unscheduleAll() {
  for (auto& e : _updates) e.removed = true;
  for (auto& e : _addedUpdates) e.removed = true;
  for (auto& t : _timers) t.removed = true;
  for (auto& t : _addedTimers) t.removed = true;
  sweep();
}

// Entries removed during update() are only flagged; the lists shrink once the walk is over.
void Scheduler::sweep() {
  // Erasing now would shift the entries being walked and could destroy a callback that is still
  // executing.
  if (_updating) return;
  eraseRemoved(_updates);
  eraseRemoved(_addedUpdates);
  eraseRemoved(_timers);
  eraseRemoved(_addedTimers);
}

void Scheduler::mergeAdded() {
  std::vector<UpdateEntry> updates;
  updates.swap(_addedUpdates);
  // Inserting in the order of scheduling keeps ties right here too. Timers have no priority, so
  // they are simply appended.
  for (const UpdateEntry& entry : updates) {
    auto at = std::upper_bound(_updates.begin(), _updates.end(), entry,
                               [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    _updates.insert(at, entry);
  }
  for (Timer& timer : _addedTimers) _timers.push_back(std::move(timer));
  _addedTimers.clear();
}

void Scheduler::update(float dt) {
  dt *= _timeScale;
  _updating = true;
  runUpdates(dt);
  runTimers(dt);
  // Must be cleared before sweep, which otherwise returns at once. Sweeping before merging also
  // discards additions that were removed again during the walk.
  _updating = false;
  sweep();
  mergeAdded();
  _actionManager.update(dt);
}

void Scheduler::runUpdates(float dt) {
  // Adds go to _addedUpdates while updating, so the vector keeps its size and storage here.
  for (std::size_t i = 0; i < _updates.size(); ++i) {
    // The removed flag is tested first because the target of a removed entry may already be
    // destroyed.
    if (_updates[i].removed || !isActive(_updates[i].target)) continue;
    // The node may lose its last owner inside its own update, so a reference is held until the
    // call returns.
    RefPtr<Node> keep(_updates[i].target);
    keep->update(dt);
  }
}

void Scheduler::runTimers(float dt) {
  for (std::size_t i = 0; i < _timers.size(); ++i) {
    Timer& timer = _timers[i];
    if (timer.removed || !isActive(timer.target)) continue;
    // Two clocks: elapsed becomes the callback's dt, phase decides when to fire. With interval
    // 0.25 and 0.1 frames, the first call comes at 0.3 with dt 0.3 and leaves phase 0.05; two
    // frames later phase reaches 0.25 and the next call gets dt 0.2. Neither clock advances while
    // the target is inactive.
    timer.elapsed += dt;
    timer.phase += dt;
    float due = timer.delayDone ? timer.interval : timer.delay;
    if (timer.phase + ActionInterval::kTimeEpsilon < due) continue;
    float elapsed = timer.elapsed;
    // A 0.35 frame on a 0.1 timer leaves 0.25, cut to 0.1, so the next frame fires again but no
    // longer backlog builds up. An interval of 0 always leaves phase 0.
    timer.elapsed = 0;
    // The overshoot counts towards the next firing, but never more than one interval of it.
    timer.phase = std::clamp(timer.phase - due, 0.0f, timer.interval);
    timer.delayDone = true;
    // Settled before the callback runs, so during its last call isScheduled is already false and
    // the callback may schedule the same key anew. A repeat of 2 gives three calls: 2 to 1, 1 to
    // 0, then removal.
    if (timer.repeat == 0) {
      timer.removed = true;
    } else if (timer.repeat != kRepeatForever) {
      --timer.repeat;
    }
    RefPtr<Node> keep(timer.target);
    // The entry stays in place while updating (replacing a key adds a new entry), so the callback
    // object outlives its own call.
    timer.callback(elapsed);
  }
}

}  // namespace engine
