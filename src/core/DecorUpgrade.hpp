#pragma once

#include <string>

namespace corva::tidewell::core {

// One upgrade of a decor group on a beach: the decor it provides, its price
// and the experience it gives. Copies are independent.
class DecorUpgrade {
 public:
  // Reads the upgrade from the holder at the path; missing properties take
  // their defaults.
  DecorUpgrade(int index, const std::string& group, const std::string& holder_path, const std::string& document_id);

  // The place in the group's list, from 0.
  int index() const { return index_; }
  const std::string& group() const { return group_; }
  // The level from which the upgrade can be bought; empty for no condition.
  const std::string& available_from_level() const { return available_from_level_; }
  const std::string& decor_id() const { return decor_id_; }
  int price() const { return price_; }
  unsigned experience() const { return experience_; }

 private:
  int index_;
  std::string group_;
  std::string available_from_level_;
  std::string decor_id_;
  int price_ = 0;
  unsigned experience_ = 0;
};

}  // namespace corva::tidewell::core
