#include "core/PerkSettings.hpp"

#include <algorithm>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/property_text.hpp"

namespace corva::tidewell::core {

PerkSettings::PerkSettings() : kind_(static_cast<PerkKind>(-1)) {}

PerkSettings::PerkSettings(PerkKind kind) : kind_(kind) {}

void PerkSettings::load(const std::string& holder_path, const std::string& document_id) {
  kite::KitePropertyHolder holder(holder_path, document_id);
  // The perks screen sells a perk in page_size steps, each costing
  // price / page_size and adding 1 / page_size to the player's perk value:
  // no perk has fewer than one step.
  page_size_ = std::max(1, holder.get_int("page_size", 0));
  price_ = holder.get_int("price", 0);
  math::Point2<int> range(range_.first, range_.second);
  properties::parse_point2(holder.value_text("range", ""), range);
  range_ = {range.x, range.y};
}

}  // namespace corva::tidewell::core
