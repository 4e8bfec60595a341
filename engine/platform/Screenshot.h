#pragma once

#include <string>

namespace engine {

class RenderDevice;
struct Image;

// Reads back the frame last drawn. False, with a log line, when the device cannot read back.
bool captureFrame(RenderDevice& device, Image& out);

// Saves the frame last drawn as a PNG file. False, with a log line, when it cannot be read back
// or written.
bool saveScreenshotPng(RenderDevice& device, const std::string& path);

}  // namespace engine
