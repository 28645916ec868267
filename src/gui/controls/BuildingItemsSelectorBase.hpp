#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::kite {
class Control;
}

namespace corva::tidewell::logic {
class Building;
class Item;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The picture buttons of one building's items, children of the selectors'
// manager control: a click tells which item of which building the player
// picked. Each button stands at the building's position moved by a tunable
// offset, "root/buildings-item-selector/<building name>" "offset-<index>".
// The concrete selectors differ in the name under which an item's button is
// kept and drawn.
class BuildingItemsSelectorBase {
 public:
  using ItemSelectedCallback =
      std::function<void(const std::weak_ptr<logic::Building>& building, const std::weak_ptr<logic::Item>& item)>;

  explicit BuildingItemsSelectorBase(kite::Control& manager);
  BuildingItemsSelectorBase(const BuildingItemsSelectorBase&) = delete;
  BuildingItemsSelectorBase& operator=(const BuildingItemsSelectorBase&) = delete;
  virtual ~BuildingItemsSelectorBase();

  // The buttons draw themselves as the manager's children.
  virtual void update(float dt);
  virtual void draw(Kite::Graphics& g);
  virtual bool is_finished() const;

  // Clears, then makes one button per item name of the building's item
  // system, in its order. A later item whose name is taken gets no button of
  // its own (it would be the same choice). Raises "Cannot load image in
  // building items selector for item: " + the picture name, or "Cannot load
  // background image in building items selector", when a picture is missing.
  void set_building(const std::shared_ptr<logic::Building>& building);
  void clear();

  // The button of that name, relative to the manager; raises "Attempt to
  // take non-existent buildings item selection item's position" when there
  // is none.
  math::Point2<int> item_button_position(const std::string& name) const;
  // The button that shows the item; none when no button does.
  std::optional<math::Point2<int>> item_button_position(const logic::Item& item) const;
  // Adds where its shown buttons lie on the screen.
  void add_button_boxes(std::vector<math::Rectangle2<int>>& boxes) const;

  // Empty: a click does nothing.
  ItemSelectedCallback on_item_selected;

 protected:
  // The name under which the item's button is kept, which is also its
  // picture's name under "Gui/BuildingItems/".
  virtual std::string item_key(const logic::Item& item) const = 0;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
