#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::core {

struct ItemActionEntry;

// One item placed in a search level's scene, read from its node and bound to
// it, with the actions that finding it sets off (at most one of each kind,
// show_items first).
class ItemDescriptor {
 public:
  // Reads the item at once; a missing property takes its default. An action
  // node whose kind has no loader raises std::runtime_error.
  ItemDescriptor(const std::string& manager_id, const std::string& node_path);
  ~ItemDescriptor();
  ItemDescriptor(const ItemDescriptor&) = delete;
  ItemDescriptor& operator=(const ItemDescriptor&) = delete;

  const std::string& id() const;
  const std::string& image_file() const;
  const std::string& obstacle_file() const;
  const std::string& fit_item() const;
  const math::Point2<int>& position() const;
  bool is_active() const;
  bool visible() const;
  // The node the item was read from, and its property manager.
  const std::string& node_path() const;
  const std::string& manager_id() const;

  std::size_t n_actions() const;
  // Raises std::runtime_error when n is not below n_actions().
  const ItemActionEntry& action(std::size_t n) const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
