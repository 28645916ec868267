#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corva/kite/screens/BasicStatic.hpp"
#include "gui/controls/BuildingItemsSelectorBase.hpp"

namespace corva::tidewell::gui {

// The control under which every selectable building's item buttons lie, one
// selector per building. Transparent to the mouse itself, so that presses
// reach the buttons and the level below. The selectors follow the buildings'
// serials, so which building answers for an item two of them offer does not
// depend on where they lie in memory.
class BuildingItemsSelectorManager : public kite::BasicStatic {
 public:
  using ItemSelectedCallback = BuildingItemsSelectorBase::ItemSelectedCallback;

  BuildingItemsSelectorManager();
  ~BuildingItemsSelectorManager() override;

  // For selectors made later; those that exist keep theirs.
  void set_on_item_selected(ItemSelectedCallback callback);
  // A souvenir or toy shop gets a selector keyed by its goods' pictures, any
  // other building one keyed by item names. A building added again keeps
  // its first selector.
  void add_building(const std::shared_ptr<logic::Building>& building);
  void update(float dt);
  void on_draw(Kite::Graphics& g) override;

  // The button of the first building (by serial) that offers an item of that
  // name or id (the id tells a shop's goods apart), relative to this
  // control. Raises "Attempt to take item position from the non-existent
  // buildings item selector: " + the name when no building offers it.
  math::Point2<int> item_button_position(const std::string& item) const;
  // The same, none when no selector shows such an item.
  std::optional<math::Point2<int>> find_item_button_position(const std::string& item) const;
  // The button of that very item in the selector of its building; none when
  // the building has no selector or the selector shows no such item.
  std::optional<math::Point2<int>> find_item_button_position(const logic::Building& building,
                                                             const logic::Item& item) const;
  // Where the shown buttons of every building lie on the screen.
  std::vector<math::Rectangle2<int>> button_boxes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
