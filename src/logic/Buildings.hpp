#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logic/BuildingKind.hpp"

namespace corva::tidewell::logic {

class Building;
class Game;
class Item;
class ItemSystem;

// The level's buildings in the order the level assembly gave them, with a
// combined view of all their items.
class Buildings {
 public:
  explicit Buildings(Game* game);
  Buildings(const Buildings&) = delete;
  Buildings& operator=(const Buildings&) = delete;
  ~Buildings();

  int size() const;
  // Null when there are no buildings.
  const std::shared_ptr<Building>* begin() const;
  const std::shared_ptr<Building>* end() const;
  ItemSystem& items();

  // Takes the n buildings and adds the items of each, in order, to the
  // combined items; the combined items are not emptied first.
  void set(const std::shared_ptr<Building>* buildings, int n);
  // Drops the buildings; the combined items stay.
  void clear();

  std::vector<std::shared_ptr<Building>> of_kind(BuildingKind kind) const;
  int count_of_kind(BuildingKind kind) const;
  // Copies the first min(n, count) buildings of the kind; returns how many.
  int copy_of_kind(BuildingKind kind, std::shared_ptr<Building>* out, int n) const;
  // The first building whose items hold an item of that name; empty when none.
  std::shared_ptr<Building> find_by_item_name(const std::string& name) const;
  std::shared_ptr<Building> find_by_item(const std::shared_ptr<Item>& item) const;

  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
