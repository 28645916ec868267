/*
 * Adds one flag to Cleaner, which is built with the seller kind. The flag starts false and changes
 * only through set_held.
 */
#include "logic/Seller.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Seller", corva::log_channel_info, 0);

struct Seller::Impl {
  bool held = false;
};

Seller::Seller() : Cleaner(cleaner_seller), impl_(std::make_unique<Impl>()) {}
Seller::~Seller() = default;

bool Seller::is_held() const { return impl_->held; }
void Seller::set_held(bool held) { impl_->held = held; }

}  // namespace corva::tidewell::logic
