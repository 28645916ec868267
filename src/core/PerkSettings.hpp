#pragma once

#include <string>
#include <utility>

#include "core/PerkKind.hpp"

namespace corva::tidewell::core {

// One perk as a beach offers it: the range of its effect (at perk value 0
// and at 1, in percent for most perks), its price and the number of steps
// in which it is bought. Copies are independent.
class PerkSettings {
 public:
  // Kind -1, everything else 0.
  PerkSettings();
  explicit PerkSettings(PerkKind kind);

  // Reads "page_size", "price" and "range" from the holder at the path. The
  // page size is at least 1 (the price is divided by it); a range without
  // two integers stays (0, 0).
  void load(const std::string& holder_path, const std::string& document_id);

  PerkKind kind() const { return kind_; }
  const std::pair<int, int>& range() const { return range_; }
  int price() const { return price_; }
  int page_size() const { return page_size_; }

 private:
  PerkKind kind_;
  std::pair<int, int> range_{0, 0};
  int price_ = 0;
  int page_size_ = 0;
};

}  // namespace corva::tidewell::core
