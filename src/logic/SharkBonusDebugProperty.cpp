/*
 * Keeps one packed colour behind a pointer to Impl, written by the setter and read back unchanged.
 */
#include "logic/SharkBonusDebugProperty.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.SharkBonusDebugProperty", corva::log_channel_info, 0);

struct SharkBonusDebugProperty::Impl {
  // Until set_colour is called the colour is 0, whose alpha byte is 0 as well: fully transparent.
  std::uint32_t colour = 0;
};

SharkBonusDebugProperty::SharkBonusDebugProperty() : impl(std::make_unique<Impl>()) {}
SharkBonusDebugProperty::~SharkBonusDebugProperty() = default;

std::uint32_t SharkBonusDebugProperty::colour() const { return impl->colour; }
void SharkBonusDebugProperty::set_colour(std::uint32_t colour) { impl->colour = colour; }

}  // namespace corva::tidewell::logic
