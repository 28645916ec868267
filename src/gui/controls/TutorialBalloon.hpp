#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
// that bobs on the action's subject while the balloon rests, and the
// particle trails running round the action's selection boxes. The look and
// the tuning come from "root/tutorial" of the properties skin, the action's
// own entries from "root/tutorial/actions/<id>". The balloon and the arrow
// become children of the owner control.
//
// The balloon keeps to its room (the owner's rectangle unless set) at every
// moment: it falls from the room's top, never swings past its edges, and
// flies off up to its top, where it is gone; where its way from the top
// would pass over what must stay in view (what it points at, a bar to
// watch), it comes in from the bottom or a side instead, and goes off the
// same way.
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
  using Box = math::Rectangle2<int>;
  // A side of the balloon's tail: below the point (else above), right of it
  // (else left).
  using Side = std::pair<bool, bool>;
  // Where the balloon would lie, its top-left corner, hanging on that side.
  using PlaceOnSide = std::function<math::Point2<int>(bool below, bool right)>;

  // Places the balloon so that its tail tip lies on the point.
  void point_at(const math::Point2<int>& point);
  // Moves the placed balloon inside the room.
  void keep_inside_room();
  // Whether the balloon placed at the point (its top-left corner) lies
  // wholly inside the room, in the owner's coordinates.
  bool fits(const math::Point2<int>& at, const Box& room) const;
  // Whether it lies wholly inside the room and hides none of the boxes,
  // hanging below its tail's tip (else above).
  bool lies_clear(const math::Point2<int>& at, bool below, const Box& room, const std::vector<Box>& boxes) const;
  // The first side of the four, the given one first, then its other
  // horizontal side, then the other vertical one, on which the balloon
  // lies in the room clear of the boxes; none when it lies so on none.
  std::optional<Side> clear_side(const Side& given, const PlaceOnSide& place_on, const Box& room,
                                 const std::vector<Box>& boxes) const;
  // What a balloon points at: the figure its tail ends on where no arrow
  // stands between them, what the arrow points at (the figure, or what
  // belongs to it: a guest's order balloon), and the whole it keeps clear
  // of (the figure with what belongs to it).
  struct Aim {
    Box figure;
    Box arrow;
    Box whole;
  };
  // How the balloon hangs from its tail's tip: on a side of it; with the
  // tip under the subject's point or, shifted, by the side of the subject
  // the balloon reaches away from (so that it lies further that way); and
  // with the arrow between tail and subject or, close, the tail on the
  // figure itself (the arrow then stands on the other side, if anywhere).
  // Aside, it stands beside the subject instead, its tail level with the
  // subject's edge, off it.
  struct Hanging {
    Side side;
    bool shifted = false;
    bool close = false;
    bool aside = false;
    bool operator==(const Hanging&) const = default;
  };
  // Where the tail's tip goes for the balloon hanging so and pointing at
  // the aim: where an arrow stands on that side (the gap is its length) and
  // the balloon does not hang close, that far off the whole's edge, over
  // what the arrow points at, so that the tail leads into the arrow; else
  // on the figure's edge, over the figure, where nothing of the whole lies
  // beyond it, or on the whole's edge. Along the edge, under the point x,
  // or shifted; held in the balloon's room. Aside, beside the whole level
  // with its top (hanging below) or its bottom (hanging above), the
  // balloon's near edge a little off it.
  math::Point2<int> tip_on(const Aim& aim, int x, const Hanging& how, int gap) const;
  // Whether a tip on the figure's edge (its bottom, hanging below) still
  // rests there, as far in as the tail reaches, give or take the frames'
  // slack.
  static bool rests_on_edge(const math::Point2<int>& tip, const Box& figure, bool below);
  // Where the balloon would lie, its top-left corner, hanging so.
  using PlaceHanging = std::function<math::Point2<int>(const Hanging& how)>;
  // The ways a balloon may hang beyond its tail under its point and
  // shifted: close (where its arrow may go: a figure on the beach), aside
  // (where its tail may end off its subject: a card crowded with buttons).
  struct Reach {
    bool close = false;
    bool aside = false;
  };
  // The first way, the given side first, in which the balloon lies in the
  // room clear of the boxes: its tail under its point, then shifted, then,
  // as the reach allows, each of those close, then aside; failing that, the
  // way that lies in the room covering least of the essential boxes (what
  // it points at, what it asks for), then least of them all; failing that,
  // the given side.
  Hanging best_hanging(const Side& given, const PlaceHanging& place_on, const Box& room, const std::vector<Box>& boxes,
                       const Reach& reach, const std::vector<Box>& essentials = {}) const;
  // How much of the boxes the balloon placed there hides, each box by the
  // share of it hidden.
  double covered(const math::Point2<int>& at, bool below, const std::vector<Box>& boxes) const;
  // How much it hides of the essential boxes, then of all the boxes: the
  // less, the better, the essential ones first.
  using Hidden = std::pair<double, double>;
  Hidden hidden(const math::Point2<int>& at, bool below, const std::vector<Box>& boxes,
                const std::vector<Box>& essentials) const;
  // The owner's whole rectangle.
  Box owner_room() const;
  // The part of the owner the balloon keeps to, in the owner's coordinates;
  // the owner's whole rectangle until set.
  void set_room(const Box& room);
  // The side of its tail the balloon hangs on: below the point it points at
  // (else above) and right of it (else left). Place it again after a change.
  bool hangs_below() const;
  bool hangs_right() const;
  void hang(bool below, bool right);
  // From the point the balloon points at to the balloon's position.
  math::Vector2<int> tail_vector() const;
  // The same for the balloon hanging on that side.
  math::Vector2<int> tail_vector_on(bool below, bool right) const;
  // From the edge of its room whose way to the place given passes over
  // least of what must stay in view (the top, where it passes over
  // nothing): the top, the bottom, or, where it may come across, a side.
  void start_fall(const std::vector<Box>& keep_clear = {}, bool across = false);
  // The trails of the action's boxes "selection-boxes/box.00001", ... up to
  // the first one missing or empty.
  void read_selection_boxes(const std::string& action_path);

  // The arrow (while resting), the particles and the trails.
  void advance_effects(float dt);
  // The fixed-step motion toward the target, then the arrival: a flight
  // that would never settle lands after a bounded time.
  void fly(float dt);
  // Off to the edge of its room it came from, from where the balloon is.
  void start_closing();
  // Where the flight heads; a balloon flying off keeps heading up.
  void set_target(const math::Point2<int>& place);
  // The same, the balloon going across there at once: it falls or flies
  // off straight above or below a moving object.
  void follow_across(const math::Point2<int>& place);
  // The same, the whole flight carried along by as much: it lands on a
  // subject that walks on as it would on one standing still.
  void carry_to(const math::Point2<int>& place);
  // Straight there, kept in its room, without motion; a resting arrow goes
  // along.
  void move_to(const math::Point2<int>& point);

  // The room the arrow takes between the balloon's tail and the subject,
  // its bobbing included: a balloon with a subject points at the subject's
  // edge from this far off, the arrow between them. 0 without an arrow.
  int arrow_length() const;
  // The rectangle the arrow points at (in the owner's coordinates) and the
  // box of the whole object it belongs to, which the arrow keeps off (the
  // subject itself when none). No subject: the subject needs nothing now,
  // and the arrow goes.
  void aim_arrow(const std::optional<Box>& subject, const std::optional<Box>& object_box = std::nullopt);
  // Where the arrow's tip rests while the arrow shows; none otherwise. The
  // arrow stands above the subject pointing down or below it pointing up,
  // on the balloon's side where it lies in the room clear of the balloon;
  // where neither side does, it does not show.
  std::optional<math::Point2<int>> arrow_tip() const;
  // What the arrow rests on while it shows, in the owner's coordinates.
  std::optional<Box> arrow_subject() const;

  bool arrived() const;
  // Closing: on its way off the screen.
  bool flying_off() const;
  bool closed() const;
  void set_closed();
  // In the owner's coordinates.
  bool hits_balloon(const math::Point2<int>& point) const;
  // The balloon where it lies now, in the owner's coordinates.
  Box balloon_box() const;
  // The same less the end of its tail, which may reach onto what it points
  // at: what of the balloon hides what lies under it.
  Box body_box() const;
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
