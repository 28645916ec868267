/*
 * Stores the level's buildings in order and answers lookups by kind or by item. set() fills three
 * things together: the list, the count per kind and the combined items. clear() empties the first
 * two only, so the combined items can outlast the buildings they came from. The lookups by item
 * search the buildings' own items, not the combined ones.
 */
#include "logic/Buildings.hpp"

#include <algorithm>
#include <map>

#include "corva/LogChannel.hpp"
#include "logic/Building.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Buildings", corva::log_channel_info, 0);

struct Buildings::Impl {
  Game* game;
  std::vector<std::shared_ptr<Building>> buildings;
  // The number of buildings of each kind, which the interface asks for every
  // frame; a building's kind never changes.
  std::map<BuildingKind, int> counts;
  ItemSystem items;
};

Buildings::Buildings(Game* game) : impl(std::make_unique<Impl>()) { impl->game = game; }
Buildings::~Buildings() = default;

int Buildings::size() const { return static_cast<int>(impl->buildings.size()); }

const std::shared_ptr<Building>* Buildings::begin() const {
  return impl->buildings.empty() ? nullptr : impl->buildings.data();
}

// With no buildings this is null plus 0, which is null again, so a loop from begin() to end() runs
// zero times.
const std::shared_ptr<Building>* Buildings::end() const { return begin() + impl->buildings.size(); }

ItemSystem& Buildings::items() { return impl->items; }

void Buildings::set(const std::shared_ptr<Building>* buildings, int n) {
  // A negative n counts as 0 and leaves the list empty.
  impl->buildings.assign(buildings, buildings + std::max(n, 0));
  impl->counts.clear();
  for (const auto& building : impl->buildings) {
    impl->items.add_all(building->items());
    // A kind met for the first time starts at 0 in the map, so counts must be cleared before this
    // loop or old buildings would still be counted.
    ++impl->counts[building->kind()];
  }
}

void Buildings::clear() {
  impl->buildings.clear();
  impl->counts.clear();
}

std::vector<std::shared_ptr<Building>> Buildings::of_kind(BuildingKind kind) const {
  std::vector<std::shared_ptr<Building>> found;
  for (const auto& building : impl->buildings)
    if (building->kind() == kind) found.push_back(building);
  return found;
}

int Buildings::count_of_kind(BuildingKind kind) const {
  const auto found = impl->counts.find(kind);
  // Kinds without buildings have no entry; find() reports 0 for them without adding one.
  return found == impl->counts.end() ? 0 : found->second;
}

int Buildings::copy_of_kind(BuildingKind kind, std::shared_ptr<Building>* out, int n) const {
  const auto found = of_kind(kind);
  // With 3 buildings found, n = 5 copies 3 and n = 2 copies 2; a negative n copies none. `out`
  // needs room for the number copied.
  const int copied = std::min(n, static_cast<int>(found.size()));
  std::copy_n(found.begin(), std::max(copied, 0), out);
  return std::max(copied, 0);
}

std::shared_ptr<Building> Buildings::find_by_item_name(const std::string& name) const {
  for (const auto& building : impl->buildings)
    if (building->items().find(name)) return building;
  return nullptr;
}

std::shared_ptr<Building> Buildings::find_by_item(const std::shared_ptr<Item>& item) const {
  // Only the name is compared, so a building with a different item of the same name matches too.
  // The item must not be null.
  return find_by_item_name(item->name());
}

void Buildings::update(float) {}

}  // namespace corva::tidewell::logic
