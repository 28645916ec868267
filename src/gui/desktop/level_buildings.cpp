/*
 * Decides who cleans a level and which items a building sells. item_image_counts reads the picture
 * counts from the skin, and create_building_items takes them to limit the choice in souvenir and
 * toy buildings; other buildings get their items straight from the descriptor's ids. The upgrades
 * of the current beach bear on both the cleaner and the number of items on offer.
 */
#include "gui/desktop/level_buildings.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/ItemSelectorUpgradeCustomData.hpp"
#include "core/PerkModifiers.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/math/random.hpp"
#include "gui/characters/image_set_files.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Building.hpp"
#include "logic/CleaningRobot.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel error_channel("Main.SimpleGameCreatorBuildings", log_channel_error, 0);

const std::string buildings_path = "root/game/buildings";
// Shared by item_image_counts, which fills its map from these kinds, and by create_building_items,
// which looks them up there. Adding a kind here changes both together.
constexpr logic::BuildingKind item_selector_kinds[] = {logic::building_souvenir, logic::building_toy};

bool owns_robot(const core::Session& session) {
  const auto campaign = session.current_profile()->find_property<core::CampaignPlayer>();
  // The profile must hold a CampaignPlayer. An upgrade value of -1 means that the robot is not
  // owned.
  return campaign->building_upgrade(session.current_beach_id(), logic::building_robot) != -1;
}

std::shared_ptr<logic::Cleaner> cleaning_robot(const core::Session& session) {
  auto robot = std::make_shared<logic::CleaningRobot>();
  const float slots = static_cast<float>(logic::config_keys::game_cleaning_robot_items_capacity.value());
  // The perk works on floats and the cast drops the fraction: 4.6 slots let the robot carry 4
  // items.
  robot->set_capacity(static_cast<int>(session.perk_modifiers().cleaner_robot_slots(slots)));
  return robot;
}

std::shared_ptr<logic::Cleaner> cleaning_woman() {
  auto woman = std::make_shared<logic::CleaningWoman>();
  woman->set_capacity(logic::config_keys::game_cleaning_woman_items_capacity.value());
  return woman;
}

bool chooses_among_items(logic::BuildingKind kind) {
  return std::find(std::begin(item_selector_kinds), std::end(item_selector_kinds), kind) !=
         std::end(item_selector_kinds);
}

// The kind's picture names, "toy_00", "toy_01"..., in shuffled order.
std::vector<std::string> shuffled_item_images(logic::BuildingKind kind, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char number[16];
    // Pads to two digits, so 7 gives "_07" and 12 gives "_12"; a longer number keeps all its
    // digits and still fits in the 16 bytes.
    std::snprintf(number, sizeof number, "_%02d", i);
    names.push_back(logic::name_of(kind) + number);
  }
  // The whole list is shuffled, so a caller that takes names from the front gets a random choice
  // without repeats.
  math::random_shuffle(names.begin(), names.end());
  return names;
}

int offered_items_count(const core::Session& session, logic::BuildingKind kind) {
  // Null both when the upgrade carries no custom data and when the data is of another type.
  const auto data = std::dynamic_pointer_cast<core::ItemSelectorUpgradeCustomData>(
      session.building_upgrade(session.current_beach_id(), kind).custom_data());
  if (!data) raise_runtime_error(CORVA_HERE, "ItemSelectorUpgradeCustomData does not exist for building upgrade");
  return static_cast<int>(data->n_items());
}

// The name and the picture are separate because offered items share one name and differ in
// picture, while the items of other buildings use their id for both.
std::shared_ptr<logic::Item> new_item(const std::string& name, const std::string& image_name) {
  auto item = std::make_shared<logic::Item>(name);
  add_item_visual_property(item, image_name);
  logic::add_property<logic::ItemNormalProperty>(item);
  return item;
}

void add_offered_items(const core::Session& session, const logic::Building& building,
                       const core::BuildingDescriptor& descriptor, int n_images, logic::ItemSystem& items) {
  const std::vector<std::string> images = shuffled_item_images(building.kind(), n_images);
  const int wanted = offered_items_count(session, building.kind());
  if (wanted > n_images) {
    // Each item needs a picture of its own.
    error_channel << "Building " << building.name() << " offers " << wanted << " items but there are only "
                  << n_images << " pictures: " << n_images << " items made" << std::endl;
  }
  // With 5 items wanted and 3 pictures, 3 items are made; the shortage is logged and the level
  // goes on.
  const int count = std::min(wanted, n_images);
  for (int i = 0; i < count; ++i) {
    const std::string& image = images[static_cast<std::size_t>(i)];
    // Reads the first item id, so the descriptor must have one whenever anything is offered.
    auto item = new_item(descriptor.item_id(0), image);
    // The picture tells the offered items apart.
    item->set_id(image);
    items.add(item);
  }
}

}  // namespace

std::shared_ptr<logic::Cleaner> level_cleaner(const core::Session& session, logic::CleanerKind level_cleaner_kind,
                                              const std::shared_ptr<logic::Seller>& seller) {
  if (owns_robot(session)) return cleaning_robot(session);
  switch (level_cleaner_kind) {
    case logic::cleaner_seller:
      // Hands back the same object that was passed in, so seller and cleaner are then one.
      return seller;
    case logic::cleaner_woman:
      return cleaning_woman();
    default:
      return nullptr;
  }
}

ItemImageCounts item_image_counts() {
  kite::Skin& skin = required_properties_skin();
  ItemImageCounts counts;
  for (const logic::BuildingKind kind : item_selector_kinds) {
    counts[kind] = skin.float_value(buildings_path + "/" + logic::name_of(kind), "n_images");
  }
  return counts;
}

void create_building_items(const core::Session& session, const logic::Building& building,
                           const ItemImageCounts& image_counts, logic::ItemSystem& items) {
  const auto descriptor = session.building_descriptor(building.name());
  if (chooses_among_items(building.kind())) {
    // at() throws std::out_of_range for a kind the map lacks, so pass a map made by
    // item_image_counts.
    add_offered_items(session, building, *descriptor, image_counts.at(building.kind()), items);
    return;
  }
  for (std::size_t i = 0; i < descriptor->n_items(); ++i) {
    items.add(new_item(descriptor->item_id(i), descriptor->item_id(i)));
  }
}

}  // namespace corva::tidewell::gui
