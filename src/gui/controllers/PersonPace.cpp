#include "gui/controllers/PersonPace.hpp"

#include <algorithm>

namespace corva::tidewell::gui {

namespace {

// The clock is summed from frame steps, whose rounding drifts: moments a
// millisecond apart are the same moment to a person.
constexpr float same_moment = 0.001f;

// A person acts at most every two seconds, each time a second after the
// chance opened; a beginner, who reads every balloon first, half as fast.
constexpr float person_action_interval = 2.0f;
constexpr float person_reaction_time = 1.0f;
constexpr float beginner_slowness = 2.0f;

float slowness_of(PlayPace pace) { return pace == PlayPace::beginner ? beginner_slowness : 1.0f; }

}  // namespace

PersonPace::PersonPace(PlayPace pace)
    : action_interval_(person_action_interval * slowness_of(pace)),
      reaction_time_(person_reaction_time * slowness_of(pace)),
      last_action_(-action_interval_) {}

void PersonPace::look(const std::vector<Chance>& open) {
  std::erase_if(opened_, [&open](const auto& entry) { return std::ranges::find(open, entry.first) == open.end(); });
  for (const Chance& chance : open) opened_.try_emplace(chance, clock_);
}

bool PersonPace::has_reacted_to(const Chance& chance) const {
  const auto found = opened_.find(chance);
  return found != opened_.end() && clock_ - found->second >= reaction_time() - same_moment;
}

bool PersonPace::may_act(bool seller_walks) {
  errand_ = errand_ && seller_walks;
  return !errand_ && clock_ - last_action_ >= action_interval() - same_moment;
}

void PersonPace::acted(bool sends_seller) {
  last_action_ = clock_;
  errand_ = sends_seller;
}

}  // namespace corva::tidewell::gui
