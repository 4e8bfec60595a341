#pragma once

#include "engine/base/Math.h"

namespace engine {

// How a frame of a fixed size is shown in a window of any size: scaled by one factor on both
// axes (so nothing is cropped or stretched) as large as fits, centred, with bars filling the rest.
// The game lays out a level for the frame it started with; keeping that frame when the window
// changes keeps the whole picture in view.
class Letterbox {
 public:
  // `window` is in the window's pixels. An empty frame or window shows nothing (scale 0).
  Letterbox(Size frame, Size window);

  // Where the frame lands, in window pixels (origin top-left, y down).
  const Rect& area() const { return _area; }
  float scale() const { return _scale; }

  // A point in window pixels (origin top-left, y down) as a point of the frame (origin
  // bottom-left, y up). Points on the bars map outside the frame, as a finger that slid off it.
  Vec2 toFrame(Vec2 windowPixel) const;

 private:
  Size _frame;
  Rect _area;
  float _scale = 0;
};

}  // namespace engine
