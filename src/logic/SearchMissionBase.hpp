#pragma once

#include <memory>
#include <string>

#include "logic/MissionBase.hpp"

namespace corva::tidewell::logic {

class Item;

// The mission of a search level: the search interface reports every item the
// player finds, asks for hints and reads what is still hidden.
class SearchMissionBase : public MissionBase {
 public:
  using MissionBase::MissionBase;

  virtual void on_item_found(const std::shared_ptr<Item>& item) = 0;
  // An id that is still hidden, or the empty string.
  virtual std::string hint_item_id() = 0;
  virtual int remaining_count() const = 0;
  // Copies at most n of the hidden ids into ids; returns how many it copied.
  virtual int copy_remaining(std::string* ids, int n) const = 0;
  virtual bool contains_item_id(const std::string& id) const = 0;
};

}  // namespace corva::tidewell::logic
