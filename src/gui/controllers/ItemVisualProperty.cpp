/*
 * Gives an item a picture and answers where that picture lies and whether a point hits it. The add
 * functions pick the folder and the cache mode and attach the property; its constructor loads the
 * picture at once, so a missing one shows up there and not at the first draw. The position is not
 * stored: bounds() reads it from the owner on each call, and hit_test() builds on bounds() before
 * it looks at a pixel. The visible and hovered flags are only kept here; neither of those two
 * consults them.
 */
#include "gui/controllers/ItemVisualProperty.hpp"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/ItemDescriptor.hpp"
#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* items_folder = "Gui/Items";
constexpr const char* searching_items_folder = "Gui/Items/Searching";
// Compared with an 8-bit alpha: 99 misses and 100 hits, so nearly transparent pixels let the point
// through.
constexpr std::uint32_t min_hit_alpha = 100;

std::shared_ptr<Kite::MemoryImage> load_image(const std::string& folder, const std::string& image_name,
                                              bool no_cache) {
  kite::Skin* skin = kite::skin();
  // With no skin the image stays null and ends in the same error as a picture that is not found.
  auto image = skin ? skin->get_image(core::data_path(folder + "/" + image_name), no_cache) : nullptr;
  if (!image) {
    corva::raise_runtime_error(CORVA_HERE, ("Attempt to load non-existent item's image: " + image_name).c_str());
  }
  return image;
}

}  // namespace

// The constructor fills this by position, so its list must follow the order of these fields.
struct ItemVisualProperty::Impl {
  std::string folder;
  std::shared_ptr<Kite::MemoryImage> image;
  bool hovered = false;
  std::string image_name;
  bool visible;
};

ItemVisualProperty::ItemVisualProperty(const std::string& folder, const std::string& image_name, bool no_cache,
                                       bool visible)
    : impl_(std::make_unique<Impl>(Impl{folder, load_image(folder, image_name, no_cache), false, image_name, visible})) {}

ItemVisualProperty::~ItemVisualProperty() = default;

const std::shared_ptr<Kite::MemoryImage>& ItemVisualProperty::image() const { return impl_->image; }
const std::string& ItemVisualProperty::image_name() const { return impl_->image_name; }

std::shared_ptr<Kite::MemoryImage> ItemVisualProperty::image_for(const std::string& /*name*/) const {
  // Asks for the cached picture even if the property was built with no_cache, so the result need
  // not be the object that image() returns.
  return load_image(impl_->folder, impl_->image_name, false);
}

bool ItemVisualProperty::is_visible() const { return impl_->visible; }
void ItemVisualProperty::set_visible(bool visible) { impl_->visible = visible; }
void ItemVisualProperty::hover() { impl_->hovered = true; }
void ItemVisualProperty::unhover() { impl_->hovered = false; }
bool ItemVisualProperty::is_hovered() const { return impl_->hovered; }

math::Rectangle2<int> ItemVisualProperty::bounds() const {
  const math::Point2<float> at = owner() ? owner()->position() : math::Point2<float>{};
  // The corner is rounded before the size is added, which keeps the box exactly as large as the
  // picture: x 10.5 and width 20 give left 11 and right 31.
  const int left = static_cast<int>(std::round(at.x));
  const int top = static_cast<int>(std::round(at.y));
  return {left, top, left + impl_->image->GetWidth(), top + impl_->image->GetHeight()};
}

bool ItemVisualProperty::hit_test(const math::Point2<int>& point) const {
  const math::Rectangle2<int> box = bounds();
  // Must come before the pixel is read, as it keeps the index below inside the picture.
  if (point.x < box.left || point.y < box.top || point.x >= box.right || point.y >= box.bottom) return false;
  // Pixels lie row by row: for a picture 20 wide at (11, 5), the point (14, 7) reads index 2 * 20
  // + 3 = 43.
  const std::uint32_t pixel = impl_->image->GetBits()[(point.y - box.top) * impl_->image->GetWidth() + point.x - box.left];
  return (pixel >> 24) >= min_hit_alpha;
}

std::shared_ptr<ItemVisualProperty> add_item_visual_property(const std::shared_ptr<logic::Item>& item,
                                                             const std::string& image_name) {
  return logic::add_property<ItemVisualProperty>(item, items_folder, image_name, false, true);
}

std::shared_ptr<ItemVisualProperty> add_item_visual_property(const std::shared_ptr<logic::Item>& item) {
  return add_item_visual_property(item, item->name());
}

std::shared_ptr<ItemVisualProperty> add_item_searching_visual_property(const std::shared_ptr<logic::Item>& item,
                                                                       const core::ItemDescriptor& description) {
  return logic::add_property<ItemVisualProperty>(item, searching_items_folder, description.image_file(), true,
                                                 description.visible());
}

std::shared_ptr<ItemVisualProperty> item_visual_property(const logic::Obj& object) {
  return logic::property<ItemVisualProperty>(object);
}

}  // namespace corva::tidewell::gui
