#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "corva/math/Vector2.hpp"
#include "logic/BuildingKind.hpp"

namespace corva::tidewell::core {

// One building of the catalogue, read from its node of the "buildings"
// document. Every value stays bound to the node, so the property editor
// changes a loaded record in place.
class BuildingDescriptor {
 public:
  // Reads the record at once; a missing property takes its default.
  BuildingDescriptor(logic::BuildingKind kind, const std::string& node_path);
  ~BuildingDescriptor();
  BuildingDescriptor(const BuildingDescriptor&) = delete;
  BuildingDescriptor& operator=(const BuildingDescriptor&) = delete;

  const std::string& id() const;
  logic::BuildingKind kind() const;
  // The record's node: "root/buildings/" + kind name + "." + its number.
  const std::string& path() const;
  const std::string& animation_file() const;
  const std::string& obstacle_file() const;
  const math::Vector2<int>& umbrella_offset() const;
  const math::Vector2<int>& goodbye_offset() const;
  const math::Vector2<int>& minigame_offset() const;
  const math::Vector2<int>& user_navigator_offset() const;
  int n_animations() const;
  float item_price_k() const;
  bool mirrored() const;

  // The ids of the items the building serves, in the order of "items".
  std::size_t n_items() const;
  // Raises std::runtime_error when n is not below n_items().
  const std::string& item_id(std::size_t n) const;
  bool has_item(const std::string& item_id) const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
