/*
 * Walks the tree depth first and feeds each node's x, y and child count into one running 32-bit
 * hash, a parent before its children.
 */
#include "engine/scene/SceneDigest.h"

#include "engine/scene/Node.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// Shifting takes the low byte first on every machine, so byte order does not affect the digest.
void mix(uint32_t& hash, uint32_t word) {
  for (int i = 0; i < 4; ++i) {
    hash ^= (word >> (8 * i)) & 0xffu;
    hash *= kFnvPrime;
  }
}

// +0.0f turns -0 into 0, which stand at the same spot.
uint32_t bitsOf(float value) {
  float normalised = value + 0.0f;
  uint32_t bits = 0;
  std::memcpy(&bits, &normalised, sizeof bits);
  return bits;
}

void mixTree(uint32_t& hash, const Node& node) {
  mix(hash, bitsOf(node.getPositionX()));
  mix(hash, bitsOf(node.getPositionY()));
  // Without the count, a chain of three nodes and a parent with two children could hash alike.
  mix(hash, static_cast<uint32_t>(node.getChildrenCount()));
  for (const RefPtr<Node>& child : node.getChildren()) mixTree(hash, *child);
}

}  // namespace

std::string positionDigest(const Node* root) {
  if (!root) return "none";
  uint32_t hash = kFnvOffset;
  mixTree(hash, *root);
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

}  // namespace engine
