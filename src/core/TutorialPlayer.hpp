#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ProfileProperty.hpp"
#include "corva/type_name.hpp"

namespace corva::tidewell::core {

// The tutorial progress of one player profile: the tutorial actions completed,
// in order, and whether a customer has ever wanted to leave during one of the
// player's levels. Both only grow.
class TutorialPlayer : public ProfileProperty {
 public:
  // The record version written; versions 0 to it are read.
  static constexpr std::int32_t record_version = 1;

  TutorialPlayer() = default;
  ~TutorialPlayer() override;

  bool is_action_complete(const std::string& action_id) const;
  // Records the action once; a second call changes nothing.
  void complete_action(const std::string& action_id);

  bool customer_wanted_to_leave() const { return customer_wanted_to_leave_; }
  void set_customer_wanted_to_leave() { customer_wanted_to_leave_ = true; }

  // The tutorial record, version record_version.
  void save(corva::io::OStream& stream) const override;
  // Reads a record of version 0 or 1; another version reads nothing more.
  void load(corva::io::IStream& stream) override;

 private:
  std::vector<std::string> completed_actions_;
  bool customer_wanted_to_leave_ = false;
};

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::TutorialPlayer, "class corva::tidewell::core::TutorialPlayer");
