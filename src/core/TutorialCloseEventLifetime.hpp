#pragma once

#include "core/TutorialCloseEventData.hpp"

namespace corva::tidewell::core {

// An action that closes on its own after "lifetime" seconds (or when the
// player closes its balloon).
class TutorialCloseEventLifetime : public TutorialCloseEventData {
 public:
  bool matches(const TutorialCloseEventData&) const override { return true; }
  // "lifetime"; an action without the attribute keeps 0 and never times out.
  bool load(kite::KitePropertyHolder& holder) override;
};

}  // namespace corva::tidewell::core
