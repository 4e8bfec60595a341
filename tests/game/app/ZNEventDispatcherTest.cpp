/*
 * Registers listeners that write each call into one shared journal, dispatches events, and
 * compares the journal with the expected calls in their order. The registry is a flat list of
 * entries of name, listener and callback, which a dispatch walks by position while handlers may
 * add entries, erase them or dispatch again. A listener that is destroyed takes its own entries
 * out of the dispatchers it joined. The tests therefore let listeners die before their
 * dispatchers, and a dispatcher local to a test is declared ahead of its listeners.
 */
#include "app/ZNEventDispatcher.h"
#include "app/ZNEventListerner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TestDispatcher final : public ZNEventDispatcher {};

// Writes "tag:event" into a shared journal and then runs an optional hook, so a test can make a
// handler change the registry or dispatch again.
class JournalListener final : public ZNEventListerner {
 public:
  // The journal is held by reference and has to outlive the listener.
  JournalListener(std::string tag, std::vector<std::string>& journal)
      : _tag(std::move(tag)), _journal(journal) {}

  // The entry is written before the hook runs, so whatever a nested dispatch writes comes after
  // the call that caused it.
  void handleEvent(const std::string& name) override {
    _journal.push_back(_tag + ":" + name);
    if (onHandle) onHandle(name);
  }

  // Writes a different text from handleEvent(), so the journal shows which of the two callbacks
  // ran.
  void otherCallback(const std::string& name) { _journal.push_back(_tag + " other:" + name); }

  std::function<void(const std::string&)> onHandle;

 private:
  std::string _tag;
  std::vector<std::string>& _journal;
};

class ZNEventDispatcherTest : public testing::Test {
 protected:
  std::unique_ptr<JournalListener> makeListener(const std::string& tag) {
    return std::make_unique<JournalListener>(tag, journal);
  }

  std::vector<std::string> journal;
  TestDispatcher dispatcher;
};

TEST_F(ZNEventDispatcherTest, CallsListenersOfExactlyThatNameInRegistrationOrder) {
  auto hud = makeListener("hud");
  auto window = makeListener("window");
  auto level = makeListener("level");
  window->listenTo(&dispatcher, "money_change");
  level->listenTo(&dispatcher, "hp_changed");
  hud->listenTo(&dispatcher, "money_change");

  // Only the first of these four finds listeners. Names match exactly, so another case or a
  // trailing space is another event, and an event without listeners passes silently.
  dispatcher.dispatchEvent("money_change");
  dispatcher.dispatchEvent("Money_change");
  dispatcher.dispatchEvent("money_change ");
  dispatcher.dispatchEvent("nobody_listens");

  EXPECT_EQ(journal, (std::vector<std::string>{"window:money_change", "hud:money_change"}));
}

TEST_F(ZNEventDispatcherTest, SecondRegistrationOfTheSamePairIsIgnoredWhateverItsCallback) {
  auto hud = makeListener("hud");
  hud->listenTo(&dispatcher, "money_change");
  // The name and the listener identify an entry; the callback does not count, so this neither adds
  // a second entry nor replaces the first one's callback. The cast turns a JournalListener member
  // into the base's callback type, which holds only because hud really is a JournalListener.
  dispatcher.addListener({"money_change", hud.get(),
                          static_cast<ZNEventDispatcher::Callback>(&JournalListener::otherCallback)});
  hud->listenTo(&dispatcher, "money_change");
  hud->listenTo(&dispatcher, "bases_change");

  ASSERT_EQ(dispatcher.listeners().size(), 2u);
  dispatcher.dispatchEvent("money_change");
  EXPECT_EQ(journal, std::vector<std::string>{"hud:money_change"});

  // Its entries under both names go at once.
  hud.reset();
  EXPECT_TRUE(dispatcher.listeners().empty());
}

TEST_F(ZNEventDispatcherTest, DestroyedListenerLeavesEveryDispatcherItWasRegisteredWith) {
  // Declared before the listeners, so it still exists when they unregister.
  TestDispatcher base;
  auto level = makeListener("level");
  auto hud = makeListener("hud");
  level->listenTo(&dispatcher, "money_change");
  hud->listenTo(&dispatcher, "money_change");
  level->listenTo(&base, "hp_changed");
  level->listenTo(&dispatcher, "shields_change");

  level.reset();

  ASSERT_EQ(dispatcher.listeners().size(), 1u);
  EXPECT_EQ(dispatcher.listeners()[0].listener, hud.get());
  EXPECT_TRUE(base.listeners().empty());
  // An entry left behind would make these calls reach a destroyed listener.
  dispatcher.dispatchEvent("money_change");
  base.dispatchEvent("hp_changed");
  EXPECT_EQ(journal, std::vector<std::string>{"hud:money_change"});
}

TEST_F(ZNEventDispatcherTest, RemovingWhatIsNotRegisteredChangesNothing) {
  auto hud = makeListener("hud");
  auto stranger = makeListener("stranger");
  hud->listenTo(&dispatcher, "money_change");

  // Each request gets one half of the pair right: the name with a wrong listener, then the
  // listener with a wrong name. Neither may touch hud's entry.
  dispatcher.removeListener({"money_change", stranger.get(), &ZNEventListerner::onEvent});
  dispatcher.removeListener({"bases_change", hud.get(), &ZNEventListerner::onEvent});

  ASSERT_EQ(dispatcher.listeners().size(), 1u);
  dispatcher.dispatchEvent("money_change");
  EXPECT_EQ(journal, std::vector<std::string>{"hud:money_change"});
}

TEST_F(ZNEventDispatcherTest, ListenerAddedByAHandlerIsCalledInTheSameDispatch) {
  auto first = makeListener("first");
  auto late = makeListener("late");
  auto other = makeListener("other");
  first->listenTo(&dispatcher, "money_change");
  // The walk checks the list's end anew at each step, so the entry appended for late is still
  // reached. The one for other is passed over because its name differs.
  first->onHandle = [&](const std::string&) {
    other->listenTo(&dispatcher, "bases_change");
    late->listenTo(&dispatcher, "money_change");
  };

  dispatcher.dispatchEvent("money_change");

  EXPECT_EQ(journal, (std::vector<std::string>{"first:money_change", "late:money_change"}));
}

// A handler that destroys another listener erases its entry mid-walk: the later entries move down
// one place, so erasing an entry behind the walk makes it step over the next one.
TEST_F(ZNEventDispatcherTest, EntryErasedDuringTheWalkShiftsTheLaterOnesDown) {
  struct Case {
    // The two indices differ in each case, so no handler destroys the listener it is running in.
    int handlerIndex;  // whose handler destroys
    int victimIndex;   // whom it destroys
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {0, 1, {"a:e", "c:e"}},  // ahead of the walk: simply not called
      {1, 0, {"a:e", "b:e"}},  // behind the walk: c shifts into the visited slot and is skipped
  };
  for (const Case& c : cases) {
    journal.clear();
    TestDispatcher local;
    std::vector<std::unique_ptr<JournalListener>> listeners;
    for (const char* tag : {"a", "b", "c"}) {
      listeners.push_back(makeListener(tag));
      listeners.back()->listenTo(&local, "e");
    }
    // The victim's index is copied into the hook, while the list of listeners is used by reference
    // so that the reset acts on the real one.
    listeners[c.handlerIndex]->onHandle = [&, victim = c.victimIndex](const std::string&) {
      listeners[victim].reset();
    };

    // In the second case b runs at position 1 and erases a, so b moves to 0 and c to 1. The walk
    // goes on to position 2, which is now the end, and c is not called.
    local.dispatchEvent("e");

    EXPECT_EQ(journal, c.expected) << "handler " << c.handlerIndex << " destroys " << c.victimIndex;
    EXPECT_EQ(local.listeners().size(), 2u);
  }
}

TEST_F(ZNEventDispatcherTest, HandlersMayDispatchAgainWhileADispatchRuns) {
  auto hud = makeListener("hud");
  auto level = makeListener("level");
  hud->listenTo(&dispatcher, "money_change");
  level->listenTo(&dispatcher, "money_change");
  hud->listenTo(&dispatcher, "bases_change");
  int nested = 0;
  hud->onHandle = [&](const std::string& name) {
    // The counter lets only the first "money_change" dispatch again; without it the handler would
    // recurse without end. A "bases_change" returns before the counter is touched.
    if (name != "money_change" || nested++ > 0) return;
    dispatcher.dispatchEvent("bases_change");
    dispatcher.dispatchEvent("money_change");
  };

  dispatcher.dispatchEvent("money_change");

  // An inner dispatch runs to its end before the outer one goes on, so level is called by the
  // inner "money_change" first and by the outer one afterwards.
  EXPECT_EQ(journal, (std::vector<std::string>{"hud:money_change", "hud:bases_change",
                                               "hud:money_change", "level:money_change",
                                               "level:money_change"}));
}

TEST_F(ZNEventDispatcherTest, HandlerGetsTheNameEvenWhenItPassesAnEntrysOwnName) {
  auto relay = makeListener("relay");
  auto crowd = makeListener("crowd");
  relay->listenTo(&dispatcher, "start");
  relay->onHandle = [&](const std::string& name) {
    if (name != "start") return;
    // Twenty more entries make the list grow and move its strings. The walk still needs the name
    // to compare with these entries, so a dispatch that relied on the caller's reference would
    // read freed memory.
    for (int i = 0; i < 20; ++i) crowd->listenTo(&dispatcher, "crowd" + std::to_string(i));
  };

  // The name handed in lives inside the registry, which the handler makes reallocate.
  dispatcher.dispatchEvent(dispatcher.listeners()[0].name);

  EXPECT_EQ(journal, std::vector<std::string>{"relay:start"});
  // The relay's entry and the twenty added ones.
  EXPECT_EQ(dispatcher.listeners().size(), 21u);
}

}  // namespace
