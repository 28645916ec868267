/*
 * Stores a flag and a minigame result for an item, in a private record created with the property.
 */
#include "logic/ItemNormalProperty.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.ItemNormalProperty", corva::log_channel_info, 0);

struct ItemNormalProperty::Impl {
  bool retained = false;
  // Reads as 1 until a result is set.
  float minigame_result = 1.0f;
};

ItemNormalProperty::ItemNormalProperty() : impl(std::make_unique<Impl>()) {}
ItemNormalProperty::~ItemNormalProperty() = default;

bool ItemNormalProperty::retained() const { return impl->retained; }
void ItemNormalProperty::set_retained(bool retained) { impl->retained = retained; }
float ItemNormalProperty::minigame_result() const { return impl->minigame_result; }
// Takes the value as it is, without limiting its range.
void ItemNormalProperty::set_minigame_result(float result) { impl->minigame_result = result; }

}  // namespace corva::tidewell::logic
