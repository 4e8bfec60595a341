#pragma once

#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Finding the game's buttons the way a player finds them: by what they do (their tag) and where
// they are on screen.
namespace ui_test {

// The first menu item tagged `tag` under `root`, depth first; null when there is none.
inline engine::MenuItem* findButton(engine::Node* root, int tag) {
  if (!root) return nullptr;
  for (const auto& child : root->getChildren()) {
    auto* item = dynamic_cast<engine::MenuItem*>(child.get());
    if (item && item->getTag() == tag) return item;
    if (engine::MenuItem* found = findButton(child, tag)) return found;
  }
  return nullptr;
}

// The centre of a node's content in screen points.
inline engine::Vec2 screenCentre(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The node's content rectangle in screen points (no rotation assumed).
inline engine::Rect screenRect(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
  const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
  return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace ui_test
