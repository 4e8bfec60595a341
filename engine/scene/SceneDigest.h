#pragma once

#include <string>

namespace engine {

class Node;

// A short fingerprint of where everything in a scene stands: FNV-1a over the position and the
// number of children of every node under `root` (root included), children in drawing order, as
// eight hex digits. Two runs that end with the same digest have the same tree with every node at
// the same spot, to the bit; comparing end states of long runs takes one string. Null: "none".
std::string positionDigest(const Node* root);

}  // namespace engine
