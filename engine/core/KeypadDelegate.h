#pragma once

namespace engine {

// Receives the device's back key (Escape on desktop).
class KeypadDelegate {
 public:
  virtual ~KeypadDelegate() = default;
  virtual void onBackKey() {}
};

}  // namespace engine
