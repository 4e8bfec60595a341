#pragma once

#include <string>

// The window's size and fullscreen state, kept between runs in a small text file beside the
// player's profile ("window.txt"):
//   width 1280
//   height 720
//   fullscreen 0
// It is not part of the profile: losing it costs nothing but the window's size.
struct WindowState {
  static constexpr const char* kFileName = "window.txt";

  int width = 1280;
  int height = 720;
  bool fullscreen = false;

  // Reads the file. A missing file, or a line that does not hold a sensible value (a size from 1
  // to 16384, fullscreen 0 or 1), leaves that value as it was; the rest is still read. False only
  // when the file is missing or unreadable.
  bool load(const std::string& path);
  // Replaces the file durably; false, with a warning, when it cannot be written.
  bool save(const std::string& path) const;
};
