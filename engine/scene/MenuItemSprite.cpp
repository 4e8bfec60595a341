/*
 * Shows one of three child nodes according to the item's enabled and pressed state. The image
 * setters go through replaceImage(), which keeps a slot and the child list in step, and every
 * change of image or state ends in updateImagesVisibility().
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       Callback callback) {
  auto* item = new MenuItemSprite();
  return autoreleaseIfInit(
      item, item->initWithImages(normalImage, selectedImage, disabledImage, std::move(callback)));
}

bool MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                    Callback callback) {
  if (!initWithCallback(std::move(callback))) return false;
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  setNormalImage(normalImage);
  setSelectedImage(selectedImage);
  setDisabledImage(disabledImage);
  return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
  if (slot == image) return;
  if (slot) removeChild(slot);
  slot = image;
  if (image) {
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    // An image moved over from another slot is still a child of this item, and adding it again
    // would only be refused with a log line.
    if (image->getParent() != this) addChild(image);
  }
  updateImagesVisibility();
}

// One node may serve several states (a picture that is both the normal and the pressed image); it
// lives in the normal slot, and the other slots stay empty, which shows the normal image.
void MenuItemSprite::setNormalImage(Node* image) {
  // Only the slot is emptied; the node stays a child. With A as normal and B as selected image,
  // setNormalImage(B) clears the selected slot, removes A and puts B in the normal slot, so B
  // shows in both states.
  if (image && image == _selectedImage) _selectedImage.reset();
  if (image && image == _disabledImage) _disabledImage.reset();
  replaceImage(_normalImage, image);
  if (image) setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(_selectedImage, image == _normalImage ? nullptr : image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(_disabledImage, image == _normalImage ? nullptr : image);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
  Node* shown = _normalImage;
  if (!isEnabled() && _disabledImage) shown = _disabledImage;
  // The pressed image needs an enabled item, so disabling an item in mid-press shows the disabled
  // or normal image.
  if (isEnabled() && isSelected() && _selectedImage) shown = _selectedImage;
  for (Node* image : {_normalImage.get(), _selectedImage.get(), _disabledImage.get()}) {
    if (image) image->setVisible(image == shown);
  }
}

}  // namespace engine
