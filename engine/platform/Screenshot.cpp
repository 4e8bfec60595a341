/*
 * Reads the last frame back from the device and passes it to the PNG writer, logging whichever
 * step fails.
 */
#include "engine/platform/Screenshot.h"

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/RenderDevice.h"

namespace engine {

bool captureFrame(RenderDevice& device, Image& out) {
  if (!device.readPixels(out.rgba, out.width, out.height)) {
    logError("screenshot: the frame cannot be read back");
    return false;
  }
  return true;
}

bool saveScreenshotPng(RenderDevice& device, const std::string& path) {
  Image frame;
  // captureFrame() has already logged the reason, so no second line is written and no file is
  // touched.
  if (!captureFrame(device, frame)) return false;
  std::string error;
  if (!savePng(frame, path, error)) {
    logError("screenshot: cannot write \"%s\": %s", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
