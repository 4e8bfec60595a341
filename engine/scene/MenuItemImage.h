#pragma once

#include "engine/scene/MenuItemSprite.h"

#include <string>

namespace engine {

// A MenuItemSprite whose images are sprites of whole pictures, by file name.
class MenuItemImage : public MenuItemSprite {
 public:
  // Null, with a log line, when the normal picture cannot be loaded; an empty or unloadable
  // selected or disabled picture leaves that state without an image of its own.
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile = "", Callback callback = nullptr);
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               Callback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
  }
  bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                     const std::string& disabledFile, Callback callback);

 protected:
  MenuItemImage() = default;
};

}  // namespace engine
