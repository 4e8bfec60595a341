#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the Director shows: a node as large as the window, positioned by its lower-left
// corner, that scales and turns about its centre.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;

 protected:
  Scene() = default;
};

}  // namespace engine
