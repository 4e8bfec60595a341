#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace engine {

// A menu item shown by up to three nodes: the normal image (which may be a sprite running an
// animation forever), the selected image shown while the item is pressed, and the disabled image.
// A missing selected or disabled image leaves the normal image showing in that state; so does the
// normal image given again as the selected or disabled one.
//
// The images become the item's children with their lower-left corner at the item's origin; the
// item takes the normal image's content size. The item's opacity and colour pass on to its images,
// so an item at opacity 0 is invisible yet still pressable.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage = nullptr,
                                Callback callback = nullptr);
  static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Callback callback) {
    return create(normalImage, selectedImage, nullptr, std::move(callback));
  }
  bool initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage, Callback callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return _normalImage; }
  Node* getSelectedImage() const { return _selectedImage; }
  Node* getDisabledImage() const { return _disabledImage; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemSprite() = default;

 private:
  void replaceImage(RefPtr<Node>& slot, Node* image);
  void updateImagesVisibility();

  RefPtr<Node> _normalImage;
  RefPtr<Node> _selectedImage;
  RefPtr<Node> _disabledImage;
};

}  // namespace engine
