#pragma once

#include <memory>
#include <string>

#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/math/Vector2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::kite {
class Control;
class Tooltip;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// What the tutorial's viewer controls share: the framed balloon with the
// action's text, its spring-like fall into place and flight off, the arrow
// shown while it rests, and the particle trails running round the action's
// selection boxes. The look and the tuning come from "root/tutorial" of the
// properties skin, the action's own entries from "root/tutorial/actions/<id>".
// The balloon and the arrow become children of the owner control.
class TutorialBalloon {
 public:
  // The skin root of the tutorial's look.
  static const std::string skin_root;
  // The skin node of an action.
  static std::string action_path(const std::string& action_id);

  // Reads the motion's tuning and the arrow; a missing tuning value raises
  // the skin's error.
  explicit TutorialBalloon(kite::Control& owner);
  ~TutorialBalloon();
  TutorialBalloon(const TutorialBalloon&) = delete;
  TutorialBalloon& operator=(const TutorialBalloon&) = delete;

  // A new balloon with the action's text and flips, over the owner's other
  // children; not yet placed.
  void build(const std::string& action_path);
  bool has_balloon() const;
  // Places the balloon so that its tail tip lies on the point.
  void point_at(const math::Point2<int>& point);
  // Moves the placed balloon inside the owner's rectangle.
  void keep_inside_owner();
  // Whether the balloon placed at the point (its top-left corner) lies
  // wholly inside the room, in the owner's coordinates.
  bool fits(const math::Point2<int>& at, const math::Rectangle2<int>& room) const;
  // The owner's whole rectangle.
  math::Rectangle2<int> owner_room() const;
  // The side of its tail the balloon hangs on: below the point it points at
  // (else above) and right of it (else left). Place it again after a change.
  bool hangs_below() const;
  bool hangs_right() const;
  void hang(bool below, bool right);
  // From the point the balloon points at to the balloon's position.
  math::Vector2<int> tail_vector() const;
  // From where the balloon lies now to the place given, falling from above.
  void start_fall();
  // The trails of the action's boxes "selection-boxes/box.00001", ... up to
  // the first one missing or empty.
  void read_selection_boxes(const std::string& action_path);

  // The arrow (while resting), the particles and the trails.
  void advance_effects(float dt);
  // The fixed-step motion toward the target, then the arrival: a flight
  // that would never settle lands after a bounded time.
  void fly(float dt);
  // Towards the top edge, just out of sight, from where the balloon is.
  void start_closing();
  // Where the flight heads; a balloon flying off keeps heading up.
  void set_target(const math::Point2<int>& place);
  // Straight there, without motion; a resting arrow goes along.
  void move_to(const math::Point2<int>& point);

  bool arrived() const;
  // Closing: on its way off the screen.
  bool flying_off() const;
  bool closed() const;
  void set_closed();
  // In the owner's coordinates.
  bool hits_balloon(const math::Point2<int>& point) const;
  void draw_particles(Kite::Graphics& g);
  // The arrow is drawn over the whole owner.
  void resize(const math::Dimensions2<int>& dimensions);

  math::Vector2<float> position() const;
  math::Vector2<float> velocity() const;
  math::Vector2<float> target() const;
  const std::shared_ptr<kite::Tooltip>& balloon() const;
  int selection_box_count() const;
  int particle_emitter_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
