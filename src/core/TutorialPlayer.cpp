#include "core/TutorialPlayer.hpp"

#include <algorithm>

#include "corva/io/containers.hpp"

namespace corva::tidewell::core {

TutorialPlayer::~TutorialPlayer() = default;

bool TutorialPlayer::is_action_complete(const std::string& action_id) const {
  return std::find(completed_actions_.begin(), completed_actions_.end(), action_id) != completed_actions_.end();
}

void TutorialPlayer::complete_action(const std::string& action_id) {
  if (!is_action_complete(action_id)) completed_actions_.push_back(action_id);
}

void TutorialPlayer::save(corva::io::OStream& stream) const {
  stream << record_version << completed_actions_ << customer_wanted_to_leave_;
}

void TutorialPlayer::load(corva::io::IStream& stream) {
  std::int32_t version = -1;
  stream >> version;
  // An unknown version reads nothing more: the object stream then finds the
  // body unread and fails the load.
  if (version < 0 || version > record_version) return;
  stream >> completed_actions_;
  if (version >= 1) stream >> customer_wanted_to_leave_;
}

}  // namespace corva::tidewell::core
