#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "corva/math/Rectangle2.hpp"

namespace corva::kite {
class Control;
}

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

// What a screen (a running level, a card) tells the balloons shown over it,
// in screen coordinates; empty while it does not show.
struct TutorialSubjects {
  using Box = math::Rectangle2<int>;

  // The object on the screen together with what belongs to it (a guest's
  // order balloon, the balloon over a piece of litter): a balloon pointing
  // at the object lies clear of it. Without it the balloon points at the
  // object's position.
  std::function<std::optional<Box>(const logic::Obj&)> box;
  // The object as drawn, without what belongs to it: the balloon's tail ends
  // on it (or on the arrow that does). Without it, the box above.
  std::function<std::optional<Box>(const logic::Obj&)> figure;
  // Whether the object is still what its hint is about: a guest still
  // waiting or waiting for an order, litter still lying. The hint of an
  // object that is not is taken back.
  std::function<bool(const logic::Obj&)> present;
  // What the hint of that action points its arrow at now (the money for the
  // money's hint, the order balloon for a hint about an order, the object
  // the hint follows, when given): nothing when it needs nothing now, so
  // that no arrow stays; where any of several would do (the plus of any
  // perk the stars buy), each, the first preferred. Asked at every update.
  std::function<std::vector<Box>(const std::string& action_id, const logic::Obj* object)> subject;
  // The part of the screen left to the balloons (over a level, the scene
  // below its panel). Without it, the whole of the screen the balloon shows
  // on.
  std::optional<Box> room;
  // Where a balloon that stands aside may reach past the room, to stand by
  // what it points at (round a card crowded with buttons, the whole
  // screen). Without it, the room.
  std::optional<Box> reach;
  // What the player may have to click next, or must keep seeing (the
  // guests' order balloons, the seller, the panel's counters): a balloon
  // hangs on a side of its tail that leaves them free where one does.
  std::function<std::vector<Box>()> targets;
  // Those of them a balloon there never hides while any way to hang leaves
  // them free (a card's OK and Play, the prices, its results): it rather
  // hides any other. What a balloon points at is always among them.
  std::function<std::vector<Box>()> essentials;
  // A balloon at a fixed place that hides something essential however it
  // hangs may stand aside: by what it points at, its tail on it or leading
  // into its arrow from further off, past its room where the reach lets it;
  // failing that, anywhere free, its tail off it. A card crowded with
  // buttons, where covering one would be worse. Over the level the tail
  // always ends on what it points at.
  bool may_stand_aside = false;
  // What speaks to the player there now and must stay in sight whole (a
  // running mini-game with its line): a hint that opens meanwhile waits out
  // of sight until it has done; one shown before keeps clear of it, or waits
  // out of sight while it cannot.
  std::function<std::vector<Box>()> speaking;
  // The control they belong to (the level's own control, a card's root): a
  // balloon shown on the screen that holds it lies over it, one shown on a
  // card over it does not.
  const kite::Control* owner = nullptr;

  // The room of a balloon over the screen, or the whole given.
  Box room_or(const Box& whole) const { return room ? *room : whole; }
  std::vector<Box> current_targets() const { return targets ? targets() : std::vector<Box>{}; }
  std::vector<Box> current_essentials() const { return essentials ? essentials() : std::vector<Box>{}; }
  std::vector<Box> speaking_now() const { return speaking ? speaking() : std::vector<Box>{}; }
  std::vector<Box> subjects_of(const std::string& action_id, const logic::Obj* object) const {
    return subject ? subject(action_id, object) : std::vector<Box>{};
  }
  // The one subject there is, or none.
  static std::vector<Box> one(const std::optional<Box>& box) {
    return box ? std::vector<Box>{*box} : std::vector<Box>{};
  }
  // Told by a card crowded with buttons: its balloons may stand aside, by
  // what they point at, on the whole screen round it, where the card lets
  // them show.
  void crowded_card(kite::Control& card, const Box& screen);
};

}  // namespace corva::tidewell::gui
