#include "engine/platform/replay/RecordingBackend.h"

#include <ostream>

namespace engine {

namespace {

int wholePixels(float side) { return static_cast<int>(side + 0.5f); }

}  // namespace

RecordingBackend::RecordingBackend(Backend& recorded, std::ostream& out, long seed)
    : _recorded(recorded),
      _out(out),
      _writer(out, seed, wholePixels(recorded.frameSize().width), wholePixels(recorded.frameSize().height)) {}

// Flushed every frame that had events, so a run that crashes leaves its input up to the crash.
void RecordingBackend::pollEvents(std::vector<InputEvent>& out) {
  size_t first = out.size();
  _recorded.pollEvents(out);
  for (size_t i = first; i < out.size(); ++i) _writer.write(_frame, out[i]);
  if (out.size() > first) _out.flush();
  ++_frame;
}

void RecordingBackend::finish() {
  _writer.finish(_frame);
  _out.flush();
}

}  // namespace engine
