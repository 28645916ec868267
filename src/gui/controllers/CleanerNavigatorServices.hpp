#pragma once

#include <functional>
#include <memory>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::core {
class PerkModifiers;
}

namespace corva::tidewell::logic {
class Subject;
}

namespace corva::tidewell::gui {

class PositionsNavigator;

// What a cleaner's navigator needs of the level it works on, and no more:
// the desktop fills it in; tests fill it with stand-ins.
struct CleanerNavigatorServices {
  using Arrival = std::function<void()>;
  using Move = std::function<void(const std::shared_ptr<logic::Subject>& subject, const math::Point2<float>& point,
                                  Arrival on_arrival)>;

  // Gives the character's walk a target and what to do on arrival.
  Move move_subject;
  // Where cleaners empty their hands: the recycle bin's ground point.
  std::function<math::Point2<int>()> recycle_bin_position;
  // The beach's cleaner parking positions; not owned.
  const PositionsNavigator* positions_navigator = nullptr;
  // The player's perks, which change the cleaners' speeds; not owned.
  const core::PerkModifiers* perk_modifiers = nullptr;
};

}  // namespace corva::tidewell::gui
