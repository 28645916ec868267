#pragma once

#include <memory>
#include <string>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

// The named places of one beach that characters are walked to: the seller's
// default and idle positions, the customers' exits, shower and scared exit,
// the cleaners' parking, the start of each item's special action, and per
// building the offsets where waiting customers and the seller stand (added
// to the building's position by their users). All of it comes from the
// "positions-navigator" document; the special-action starts stay live while
// the property editor moves them.
class PositionsNavigator {
 public:
  using Position = math::Point2<int>;
  using Offset = math::Point2<float>;

  PositionsNavigator(core::Session& session, const std::string& beach_id);
  ~PositionsNavigator();
  PositionsNavigator(const PositionsNavigator&) = delete;
  PositionsNavigator& operator=(const PositionsNavigator&) = delete;

  // Reads the beach's places; a property missing inside a group reads (0, 0).
  void load();

  const Position& seller_default_position() const;
  const Position& customer_shower_position() const;
  const Position& customer_scared_exit_position() const;
  const Position& cleaning_robot_parking_position() const;
  const Position& cleaning_woman_parking_position() const;

  unsigned seller_idle_positions_count() const;
  // Raises "Attempt to take non-existent seller idle position".
  const Position& seller_idle_position(unsigned index) const;
  unsigned customer_exit_positions_count() const;
  // Raises "Attempt to take non-existent customer exit position".
  const Position& customer_exit_position(unsigned index) const;

  // The number of customer parking offsets of the building; 0 for a name
  // that is no building.
  unsigned positions_count(const std::string& building_name) const;
  // Raises "Attempt to take non-existent customer parking position".
  Offset customer_parking_offset(const std::string& building_name, unsigned index) const;
  // Raises "Attempt to take non-existent seller parking position".
  Offset seller_parking_offset(const std::string& building_name) const;

  // The start of the item kind's special action; a kind the beach does not
  // place starts at (0, 0). Asking changes nothing.
  const Position& special_action_start_position(const std::string& item_kind_name) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
