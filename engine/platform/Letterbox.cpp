/*
 * Computes the frame's place in the window once, then maps window points back through it.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(Size frame, Size window) : _frame(frame) {
  if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) return;
  // The tighter axis decides: a 960x640 frame in a 1920x1200 window gets min(2, 1.875) = 1.875, so
  // 1800x1200 with 60-pixel bars left and right.
  _scale = std::min(window.width / frame.width, window.height / frame.height);
  // Whole pixels, so the picture's edges stay sharp against the bars.
  const float width = std::round(frame.width * _scale);
  const float height = std::round(frame.height * _scale);
  _area = Rect(std::floor((window.width - width) / 2), std::floor((window.height - height) / 2), width, height);
}

Vec2 Letterbox::toFrame(Vec2 windowPixel) const {
  if (_scale <= 0) return Vec2();
  const float x = (windowPixel.x - _area.origin.x) * _frame.width / _area.size.width;
  const float y = (windowPixel.y - _area.origin.y) * _frame.height / _area.size.height;
  // Flips y, since the window counts down from the top.
  return Vec2(x, _frame.height - y);
}

}  // namespace engine
