#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "corva/math/Rectangle2.hpp"

namespace corva::kite {
class Control;
}

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

// What a running level tells the balloons shown over it; empty while no
// level runs.
struct TutorialSubjects {
  using Box = math::Rectangle2<int>;

  // The object on the screen together with what belongs to it (a guest's
  // order balloon, the balloon over a piece of litter): a balloon pointing
  // at the object lies clear of it. Without it the balloon points at the
  // object's position.
  std::function<std::optional<Box>(const logic::Obj&)> box;
  // Whether the object is still what its hint is about: a guest still
  // waiting or waiting for an order, litter still lying. The hint of an
  // object that is not is taken back.
  std::function<bool(const logic::Obj&)> present;
  // The part of the screen left to the scene, below the level's panel: a
  // balloon over the level stays in it where it can. Without it, the whole
  // screen.
  std::optional<Box> room;
  // What the player may have to click next (the guests' order balloons, the
  // balloons over litter, the buildings' item buttons): a balloon over the
  // level hangs on a side of its tail that leaves them free where one does.
  std::function<std::vector<Box>()> targets;
  // The level's own control: a balloon shown on the screen that holds it
  // lies over the level, one shown on a card over it does not.
  const kite::Control* level = nullptr;

  // The room of a balloon over the level, or the whole given.
  Box room_or(const Box& whole) const { return room ? *room : whole; }
  std::vector<Box> current_targets() const { return targets ? targets() : std::vector<Box>{}; }
};

}  // namespace corva::tidewell::gui
