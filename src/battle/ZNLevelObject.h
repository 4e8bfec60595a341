#pragma once

// Mix-in of every battle object that must stop when the game pauses (a window opens, the tutorial
// explains something). Objects register with the running level when they are constructed and
// unregister when they are destroyed; objects made while no level exists are not registered.
//
// Subclasses that are also engine nodes override pause()/resume() to freeze and restart their
// actions and timers (Node::pause(), Node::resume()) and call these defaults, which only keep the
// flag. Overriding both also settles which pause() a call on the subclass means.
class ZNLevelObject {
 public:
  ZNLevelObject();
  virtual ~ZNLevelObject();
  ZNLevelObject(const ZNLevelObject&) = delete;
  ZNLevelObject& operator=(const ZNLevelObject&) = delete;

  virtual void pause();
  virtual void resume();
  // The flag the defaults keep; named apart from engine::Node::isPaused, which subclasses also have.
  bool isLevelObjectPaused() const { return paused; }

 protected:
  bool paused = false;
};
