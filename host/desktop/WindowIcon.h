#pragma once

#include <cstddef>

// The program's 64-pixel icon (host/desktop/linux/icons/64x64/gearfall.png) as PNG bytes, built
// into the program so the window has its icon wherever the data folder is.
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;
