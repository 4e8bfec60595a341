#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// A modal window of the level (pause, rebuild base, game over...), shown and closed through
// ZNWindowManager, which keeps the open windows as a stack and gives the top one focus.
//
// Layout shared by every window: the node's origin is the window's centre; the background picture
// lies centred on it and gives the window its content size; every other element is placed at an
// offset, in the window's own unscaled points, from the background's lower-left corner. The
// manager scales the whole window by the level scale when it shows it.
class ZNWindow : public engine::Node {
 public:
  // Kinds. A window is not shown on top of a window of the same kind, except KIND_ANY.
  static constexpr int KIND_ANY = 0;  // game over, achievements
  static constexpr int KIND_UPGRADE = 1;
  static constexpr int KIND_REBUILD_BASE = 2;
  static constexpr int KIND_PAUSE = 4;

  // Every window's initialiser calls this first.
  bool init() override;

  // Asks the manager to close this window.
  void close();

  virtual void onLooseFocus();
  virtual void onGetFocus();
  // The tutorial disables a window while it points at something in it.
  virtual void setDisabled(bool disabled);

  bool hasFocus() const { return _hasFocus; }
  bool isDisabled() const { return _disabled; }
  int windowKind() const { return _windowKind; }
  // Null until setBackground().
  engine::Sprite* background() const { return _background; }

 protected:
  explicit ZNWindow(int windowKind) : _windowKind(windowKind) {}

  // Puts the background picture in place and takes its size as the window's. A missing picture
  // leaves an empty background, so the window still opens (the engine logged the file).
  engine::Sprite* setBackground(const char* picture);
  // The point (dx, dy) from the background's lower-left corner, in the window's space.
  engine::Vec2 offset(float dx, float dy) const;
  // Adds `child` to the window at offset (dx, dy).
  void addAt(engine::Node* child, float dx, float dy);

 private:
  bool _hasFocus = false;
  bool _disabled = false;
  const int _windowKind;
  engine::RefPtr<engine::Sprite> _background;
};
