#pragma once

#include <climits>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace Kite {
class MemoryImage;
}

namespace corva::tidewell::core {
class ItemDescriptor;
}

namespace corva::tidewell::logic {
class Item;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// An item drawn as a plain picture (trash, building items, the items of a
// search level): its picture, whether it shows, whether the cursor is on it,
// and the pixel test that picks it. It reads its item's position, so it must
// be set on the item it describes.
class ItemVisualProperty : public logic::ObjProperty {
 public:
  // Loads folder + "/" + image_name through the language skin, cached unless
  // no_cache. Raises "Attempt to load non-existent item's image: " + the name
  // when there is no such picture.
  ItemVisualProperty(const std::string& folder, const std::string& image_name, bool no_cache, bool visible);
  ~ItemVisualProperty() override;

  const std::shared_ptr<Kite::MemoryImage>& image() const;
  const std::string& image_name() const;
  // The property's own picture, loaded again through the skin's cache; the
  // name is not used to choose another.
  std::shared_ptr<Kite::MemoryImage> image_for(const std::string& name) const;

  bool is_visible() const;
  void set_visible(bool visible);
  void hover();
  void unhover();
  bool is_hovered() const;

  // Where the item's picture lies: its position (rounded half away from
  // zero) and the picture's size; left and top inside, right and bottom not.
  math::Rectangle2<int> bounds() const;
  // Inside the bounds, on a pixel of alpha 100 or more.
  bool hit_test(const math::Point2<int>& point) const;
  // The drawing depth of picture items; all lie on one level.
  int depth() const { return INT_MIN; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// From "Gui/Items", cached, visible.
std::shared_ptr<ItemVisualProperty> add_item_visual_property(const std::shared_ptr<logic::Item>& item,
                                                             const std::string& image_name);
// The same, the item's own name as the image name.
std::shared_ptr<ItemVisualProperty> add_item_visual_property(const std::shared_ptr<logic::Item>& item);
// From "Gui/Items/Searching": the description's picture, loaded afresh, and
// its visibility.
std::shared_ptr<ItemVisualProperty> add_item_searching_visual_property(const std::shared_ptr<logic::Item>& item,
                                                                       const core::ItemDescriptor& description);
// Empty when the object has none.
std::shared_ptr<ItemVisualProperty> item_visual_property(const logic::Obj& object);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::ItemVisualProperty, "class corva::tidewell::gui::ItemVisualProperty");
