/*
 * Loads up to three pictures as sprites and passes them to MenuItemSprite::initWithImages, which
 * does everything else.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// An empty name means the picture was left out on purpose, so no load is attempted for it.
Sprite* spriteOrNull(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
  auto* item = new MenuItemImage();
  return autoreleaseIfInit(
      item, item->initWithFiles(normalFile, selectedFile, disabledFile, std::move(callback)));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
  // Loaded before the others, so a missing normal picture ends the work early; a null selected or
  // disabled sprite is passed on as it is.
  Sprite* normal = spriteOrNull(normalFile);
  if (!normal) {
    log("MenuItemImage: no item without its normal picture \"%s\"", normalFile.c_str());
    return false;
  }
  return initWithImages(normal, spriteOrNull(selectedFile), spriteOrNull(disabledFile),
                        std::move(callback));
}

}  // namespace engine
