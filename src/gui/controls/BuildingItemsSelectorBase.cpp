/*
 * Turns a building's items into picture buttons and keeps each where its building and a tunable
 * offset put it. set_building() empties the selector and passes the items one by one to
 * add_button(), which composes the pictures, wires the click and creates a property holder for the
 * offset. The item_key() of the derived class links these parts: it names the picture, keys the
 * button map and lets a changed offset find its button. Clicks and offset changes carry weak
 * pointers, so they do not keep a building or an item alive.
 */
#include "gui/controls/BuildingItemsSelectorBase.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/PushButtonLook.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/AnyValuePropertyHolder.hpp"
#include "gui/characters/AnyValueUpdater.hpp"
#include "logic/Building.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_path = "root/game/building-items-selector";
const std::string pictures_folder = "Gui/BuildingItems/";
const std::string holders_prefix = "root/buildings-item-selector/";
const std::string offset_prefix = "offset-";
constexpr float pressed_scale = 0.95F;

using Picture = std::shared_ptr<Kite::MemoryImage>;

// Rounds to the nearest pixel, halves away from zero: 10.6 gives 11 and -10.5 gives -11, where a
// plain cast would give 10 and -10.
math::Point2<int> rounded(const math::Point2<float>& point) {
  return {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))};
}

// A missing skin counts as a missing picture, so the caller gets either a picture or an exception.
Picture load_item_picture(const std::string& name) {
  kite::Skin* skin = kite::properties_skin();
  Picture picture = skin ? skin->get_image(core::data_path(pictures_folder + name)) : nullptr;
  if (!picture)
    raise_runtime_error(CORVA_HERE, ("Cannot load image in building items selector for item: " + name).c_str());
  return picture;
}

Picture load_background() {
  kite::Skin* skin = kite::properties_skin();
  Picture background = skin ? skin->node_image(skin_path + "/button-background") : nullptr;
  if (!background) raise_runtime_error(CORVA_HERE, "Cannot load background image in building items selector");
  return background;
}

// The item under the background's rim, as large as the background.
Picture compose_active(Kite::MemoryImage& item, Kite::MemoryImage& background) {
  auto active = std::make_shared<Kite::MemoryImage>();
  active->Create(background.GetWidth(), background.GetHeight());
  Kite::Graphics g(active.get());
  g.DrawImage(&item, 0, 0);
  g.DrawImage(&background, 0, 0);
  return active;
}

// The picture's solid part, at least half opaque: a round button takes the
// presses there only, and the scene shows through its clear corners and its
// soft edge (a shark swimming by), where the clicks are the scene's. A
// picture with no solid part takes them on its whole box (none: no mask), so
// that no item is ever out of reach.
Picture solid_part(Kite::MemoryImage& picture) {
  const int width = picture.GetWidth(), height = picture.GetHeight();
  const std::uint32_t* pixels = picture.GetBits();
  std::vector<std::uint32_t> solid(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The top byte is the alpha: 0x80FF0000 counts as solid, 0x7FFF0000 does not. The mask holds
  // only opaque white and fully clear pixels.
  for (std::size_t i = 0; i < solid.size(); ++i) solid[i] = (pixels[i] >> 24) >= 0x80 ? 0xFFFFFFFFu : 0u;
  if (std::find(solid.begin(), solid.end(), 0xFFFFFFFFu) == solid.end()) return nullptr;
  auto mask = std::make_shared<Kite::MemoryImage>();
  mask->SetBits(solid.data(), width, height, false);
  return mask;
}

}  // namespace

struct BuildingItemsSelectorBase::Impl {
  using Button = std::shared_ptr<kite::ImagePushButton>;

  BuildingItemsSelectorBase& owner;
  kite::Control& manager;
  std::map<std::string, Button> buttons;
  std::vector<std::shared_ptr<AnyValuePropertyHolder>> holders;
  // The item pictures and the composed ones: the buttons only point at them.
  std::list<Picture> images;

  // The holders go first: no edit then reaches a button being dropped.
  void clear() {
    holders.clear();
    buttons.clear();
    images.clear();
  }

  void add_button(const std::shared_ptr<logic::Building>& building, const std::shared_ptr<logic::Item>& item,
                  int index) {
    const std::string key = owner.item_key(*item);
    // Another item of the same name is the same choice: its button would
    // hide under the first one and its offset would move it.
    if (buttons.contains(key)) return;
    // Made before anything is stored: when a picture is missing, the exception leaves no entry for
    // this key.
    const Button button = create_button(key);
    button->set_on_click([this, weak_building = std::weak_ptr<logic::Building>(building),
                          weak_item = std::weak_ptr<logic::Item>(item)] { on_item_clicked(weak_building, weak_item); });
    // Entered in the map before the offset is tied to it, because on_offset_changed() finds the
    // button there and ignores an unknown key.
    buttons.emplace(key, button);
    const math::Point2<int> origin = rounded(building->position());
    button->set_position(origin);
    hold_offset(building, key, index, origin, button->dimensions());
  }

  // The button's box and mask come from the bare item picture, while the active picture has the
  // background's size, so a larger rim does not widen the area that takes clicks.
  Button create_button(const std::string& key) {
    auto button = std::make_shared<kite::ImagePushButton>(manager, "");
    const Picture item = load_item_picture(key);
    const Picture background = load_background();
    const Picture active = compose_active(*item, *background);
    const Picture pressed = kite::shrink_about_centre(*active, pressed_scale);
    images.insert(images.end(), {item, active, pressed});
    button->set_normal_image(item.get());
    button->set_active_image(active.get());
    button->set_selected_image(pressed.get());
    button->set_disabled_image(item.get());
    button->set_dimensions({item->GetWidth(), item->GetHeight()});
    button->set_input_mask(solid_part(*item));
    return button;
  }

  void hold_offset(const std::shared_ptr<logic::Building>& building, const std::string& key, int index,
                   const math::Point2<int>& origin, const math::Dimensions2<int>& size) {
    const std::string offset_name = offset_prefix + std::to_string(index);
    auto holder = std::make_shared<AnyValuePropertyHolder>(holders_prefix + building->name(), offset_name, origin,
                                                           size, kite::common_property_manager_id);
    auto updater = std::make_shared<AnyValueUpdater2Arg<std::string, std::weak_ptr<logic::Building>>>(
        key, building,
        [this](const std::string& name, const std::weak_ptr<logic::Building>& weak, const std::string& text) {
          on_offset_changed(name, weak, text);
        });
    holder->get_vector(offset_name, {0, 0}, updater);
    holders.push_back(std::move(holder));
  }

  // A text without two integers places the button at the building itself.
  void on_offset_changed(const std::string& key, const std::weak_ptr<logic::Building>& weak_building,
                         const std::string& text) {
    const auto found = buttons.find(key);
    const std::shared_ptr<logic::Building> building = weak_building.lock();
    if (found == buttons.end() || !building) return;
    // The position is read afresh at each change. A building at (100.4, 50.6) with offset (-20, 8)
    // puts its button at (80, 59).
    const math::Point2<int> origin = rounded(building->position());
    const math::Point2<int> offset = properties::to_point2(text);
    found->second->set_position({origin.x + offset.x, origin.y + offset.y});
  }

  // A copy: the callback may replace the selector's buttons.
  void on_item_clicked(const std::weak_ptr<logic::Building>& building, const std::weak_ptr<logic::Item>& item) const {
    const ItemSelectedCallback callback = owner.on_item_selected;
    if (callback) callback(building, item);
  }
};

// The braces follow the order of Impl's fields. The handlers that capture Impl's address are made
// later, once it has its final place on the heap.
BuildingItemsSelectorBase::BuildingItemsSelectorBase(kite::Control& manager)
    : impl_(std::make_unique<Impl>(Impl{*this, manager, {}, {}, {}})) {}

// Left to themselves the fields would go in reverse order, the images before the buttons that
// point at them; clear() keeps the needed order.
BuildingItemsSelectorBase::~BuildingItemsSelectorBase() { impl_->clear(); }

void BuildingItemsSelectorBase::update(float) {}
void BuildingItemsSelectorBase::draw(Kite::Graphics&) {}
bool BuildingItemsSelectorBase::is_finished() const { return false; }

void BuildingItemsSelectorBase::set_building(const std::shared_ptr<logic::Building>& building) {
  // The old buttons go even when the new building is null, which leaves the selector empty.
  clear();
  if (!building) return;
  int index = 0;
  // The index also counts items that get no button: for names A, A, B the buttons use offset-0 and
  // offset-2, so an offset belongs to a place in the item list.
  for (const std::shared_ptr<logic::Item>& item : building->items()) impl_->add_button(building, item, index++);
}

void BuildingItemsSelectorBase::clear() { impl_->clear(); }

// The name is compared with the stored keys, which are item_key() results and need not be item
// names.
math::Point2<int> BuildingItemsSelectorBase::item_button_position(const std::string& name) const {
  const auto found = impl_->buttons.find(name);
  if (found == impl_->buttons.end())
    raise_runtime_error(CORVA_HERE, "Attempt to take non-existent buildings item selection item's position");
  return found->second->position();
}

std::optional<math::Point2<int>> BuildingItemsSelectorBase::item_button_position(const logic::Item& item) const {
  // An item whose key was already taken gets the position of the first item's button.
  const auto found = impl_->buttons.find(item_key(item));
  if (found == impl_->buttons.end()) return std::nullopt;
  return found->second->position();
}

// Appends in key order and leaves the boxes already in the list. Positions are absolute here,
// unlike those of item_button_position().
void BuildingItemsSelectorBase::add_button_boxes(std::vector<math::Rectangle2<int>>& boxes) const {
  for (const auto& [name, button] : impl_->buttons)
    if (button->is_visible()) boxes.emplace_back(button->absolute_position(), button->dimensions());
}

}  // namespace corva::tidewell::gui
