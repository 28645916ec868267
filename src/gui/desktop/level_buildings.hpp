#pragma once

#include <map>
#include <memory>

#include "logic/BuildingKind.hpp"
#include "logic/CleanerKind.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::logic {
class Building;
class Cleaner;
class ItemSystem;
class Seller;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// Who cleans the level: a cleaning robot whenever the player owns the robot
// upgrade on the current beach (carrying "game/@cleaning_robot_items_capacity"
// items as the player's perk makes it); otherwise as the level says, the
// seller or a cleaning woman ("game/@cleaning_woman_items_capacity" items).
// A robot level without the robot upgrade has no cleaner: empty.
std::shared_ptr<logic::Cleaner> level_cleaner(const core::Session& session, logic::CleanerKind level_cleaner_kind,
                                              const std::shared_ptr<logic::Seller>& seller);

// How many item pictures each building kind whose customers choose among
// items (souvenir, toy) has: "n_images" of "root/game/buildings/" + the
// kind's name in the common skin, which raises when it is missing.
using ItemImageCounts = std::map<logic::BuildingKind, int>;
ItemImageCounts item_image_counts();

// The items the building sells, appended to `items`. A souvenir or toy
// building offers as many items as its current upgrade says (no more than
// its kind has pictures), each its kind's first item with one of the
// pictures, "souvenir_00", "souvenir_01"..., in shuffled order. Any other
// building sells one item of each item id it serves. Raises
// "ItemSelectorUpgradeCustomData does not exist for building upgrade" when
// the souvenir or toy upgrade has no item count.
void create_building_items(const core::Session& session, const logic::Building& building,
                           const ItemImageCounts& image_counts, logic::ItemSystem& items);

}  // namespace corva::tidewell::gui
