#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by Ref::autorelease() until the end of the frame, when the
// director drains it. There is one pool for the process.
class AutoreleasePool {
 public:
  static AutoreleasePool& current();

  void addObject(Ref* object);
  // Releases every object added so far; objects autoreleased while draining wait for the next drain.
  void drain();
  bool contains(const Ref* object) const;
  std::size_t size() const { return _objects.size(); }

 private:
  std::vector<Ref*> _objects;
  std::vector<Ref*> _draining;
};

}  // namespace engine
