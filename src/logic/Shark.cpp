/*
 * Holds the hit count and the dived flag that SharkBonus reads to decide when to ask for the dive
 * and when to end.
 */
#include "logic/Shark.hpp"

#include <algorithm>

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Shark", corva::log_channel_info, 0);

struct Shark::Impl {
  bool dived = false;
  int hits = 0;
  int max_hits;
};

Shark::Shark(int max_hits) : impl_(std::make_unique<Impl>(Impl{false, 0, max_hits})) {}
Shark::~Shark() = default;

// With a maximum of 3 the count goes 1, 2, 3 and stays at 3, so SharkBonus can test for equality.
void Shark::add_hit() { impl_->hits = std::min(impl_->hits + 1, impl_->max_hits); }

int Shark::hits() const { return impl_->hits; }
int Shark::max_hits() const { return impl_->max_hits; }

void Shark::set_dived() { impl_->dived = true; }
bool Shark::has_dived() const { return impl_->dived; }

}  // namespace corva::tidewell::logic
