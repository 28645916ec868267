#pragma once

#include <functional>
#include <optional>

#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

// What a running level tells the balloons that follow its objects; both are
// empty while no level runs.
struct TutorialSubjects {
  // The object on the screen together with what belongs to it (a guest's
  // order balloon, the balloon over a piece of litter): a balloon pointing
  // at the object lies clear of it. Without it the balloon points at the
  // object's position.
  std::function<std::optional<math::Rectangle2<int>>(const logic::Obj&)> box;
  // Whether the object is still what its hint is about: a guest still
  // waiting or waiting for an order, litter still lying. The hint of an
  // object that is not is taken back.
  std::function<bool(const logic::Obj&)> present;
  // The part of the screen left to the scene, below the level's panel: a
  // balloon that follows an object stays in it where it can. Without it, the
  // whole screen.
  std::optional<math::Rectangle2<int>> room;
};

}  // namespace corva::tidewell::gui
