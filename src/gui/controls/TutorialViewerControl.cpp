#include "gui/controls/TutorialViewerControl.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/Widget.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialSubjects.hpp"

namespace corva::tidewell::gui {

namespace {

using Point = math::Point2<int>;
using Box = TutorialBalloon::Box;

// The grid on which a card's balloon looks for a free place.
constexpr int free_place_step = 8;

bool has_node(const std::string& name) {
  const kite::KitePropertyManager* manager = kite::property_manager_by_id(kite::common_property_manager_id);
  return manager != nullptr && manager->find_properties(name) != nullptr;
}

}  // namespace

struct TutorialViewerControl::Impl {
  kite::Control& owner;
  std::optional<Point> anchor;
  std::shared_ptr<const TutorialSubjects> subjects;
  TutorialBalloon balloon;
  std::string action_id;
  // What the tail points at, from the arrow's length off: the subject as
  // the balloon was shown, or the anchor; none points at `skin_point`.
  std::optional<Box> aimed;
  // The action's own place, where it has no subject.
  Point skin_point;
  // Where the balloon comes to rest.
  Point resting;
  // How it hangs from the tip, and how it was asked to (standing aside, it
  // hangs otherwise): the ways to hang are tried from that side first.
  TutorialBalloon::Hanging how;
  TutorialBalloon::Hanging asked;
  // Which of the subjects the screen tells it points at.
  std::size_t choice = 0;
  // It stands by its subject past the room.
  bool reaching = false;
  kite::a3d::AnimationRender restrict_animation;
  RestrictBox restrict_box;
  // Keep the box and its animation bound to their editable properties.
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> restrict_holders;

  // The balloon keeps to its room, which a card may let reach past the
  // card, and so past this control: the control does not clip it.
  Impl(kite::Control& viewer, std::optional<Point> anchor_point, std::shared_ptr<const TutorialSubjects> screen)
      : owner(viewer), anchor(anchor_point), subjects(std::move(screen)), balloon(viewer) {
    viewer.widget().clip = false;
  }

  // The subjects tell in screen coordinates.
  Box local(const Box& box) const {
    const Point origin = owner.absolute_position();
    return {box.left - origin.x, box.top - origin.y, box.right - origin.x, box.bottom - origin.y};
  }

  // The screen's room, or, while the balloon stands by its subject past
  // it, as far as it may reach.
  Box room() const {
    if (!subjects) return balloon.owner_room();
    return local(reaching && subjects->reach ? *subjects->reach : subjects->room_or(local_screen()));
  }
  Box local_screen() const { return {owner.absolute_position(), owner.dimensions()}; }

  std::vector<Box> targets() const {
    std::vector<Box> boxes = subjects ? subjects->current_targets() : std::vector<Box>{};
    for (Box& box : boxes) box = local(box);
    return boxes;
  }

  // What the screen says the hint may be about now; else the anchor.
  std::vector<Box> subjects_now() const {
    std::vector<Box> told = subjects ? subjects->subjects_of(action_id, nullptr) : std::vector<Box>{};
    for (Box& box : told) box = local(box);
    if (told.empty() && anchor) told.push_back(local(Box{*anchor, 1, 1}));
    return told;
  }

  // The one of them the balloon points at.
  std::optional<Box> subject_now() const {
    const std::vector<Box> now = subjects_now();
    if (now.empty()) return std::nullopt;
    return now[std::min(choice, now.size() - 1)];
  }

  using Hanging = TutorialBalloon::Hanging;

  // Where the tail's tip goes hanging so: off the subject, else at the
  // action's own place.
  Point tip_on(const Hanging& way) const {
    if (!aimed) return skin_point;
    return balloon.tip_on({*aimed, *aimed, *aimed}, (aimed->left + aimed->right) / 2, way, balloon.arrow_length());
  }

  // Where the balloon rests hanging so.
  Point place_on(const Hanging& way) const {
    return tip_on(way) + balloon.tail_vector_on(way.side.first, way.side.second);
  }

  // What the player may click next, and the subject.
  std::vector<Box> keep_clear() const {
    std::vector<Box> boxes = targets();
    if (aimed) boxes.push_back(*aimed);
    return boxes;
  }

  // What it never hides while it can help it: the subject, and what the
  // screen says is essential.
  std::vector<Box> essentials() const { return essentials_with(aimed); }

  std::vector<Box> essentials_with(const std::optional<Box>& subject) const {
    std::vector<Box> boxes = subjects ? subjects->current_essentials() : std::vector<Box>{};
    for (Box& box : boxes) box = local(box);
    if (subject) boxes.push_back(*subject);
    return boxes;
  }

  // How the balloon rests in its room leaving them free, where it can.
  Hanging best_hanging() const {
    return balloon.best_hanging(asked.side,
                                [this](const Hanging& way) { return place_on(way); }, room(), keep_clear(),
                                {.aside = subjects && subjects->may_stand_aside}, essentials());
  }

  // The first of the subjects the balloon can point at resting clear of
  // what to click, else the first.
  Hanging aim(const std::vector<Box>& candidates) {
    for (choice = 0; choice < candidates.size(); ++choice) {
      aimed = candidates[choice];
      const Hanging way = best_hanging();
      if (balloon.lies_clear(place_on(way), way.side.first, room(), keep_clear())) return way;
    }
    choice = 0;
    aimed = candidates.empty() ? std::nullopt : std::optional<Box>(candidates.front());
    return best_hanging();
  }

  // In its room; the balloon goes there at once. On a card, where it hides
  // something essential however it hangs, it stands by one of its subjects
  // instead, or, failing that, anywhere free.
  void rest_on(const Hanging& way) {
    reach_past(false);
    asked = way;
    how = way;
    balloon.hang(way.side.first, way.side.second);
    balloon.point_at(tip_on(way));
    balloon.keep_inside_room();
    if (hides_essential()) stand_aside();
    resting = balloon.balloon()->position();
  }

  // By a subject in the room, else past it as far as it may reach, else
  // anywhere free in the room.
  void stand_aside() {
    if (const std::optional<Standing> standing = stand_by_subject()) return stand(*standing);
    if (subjects->reach) {
      reach_past(true);
      if (const std::optional<Standing> standing = stand_by_subject()) return stand(*standing);
      reach_past(false);
    }
    if (const std::optional<Point> free = free_place()) balloon.move_to(*free);
  }

  void reach_past(bool past) {
    reaching = past;
    balloon.set_room(room());
  }

  bool hides_essential() const {
    return subjects && subjects->may_stand_aside &&
           balloon.covered(balloon.balloon()->position(), how.side.first, essentials()) > 0;
  }

  // A place by one of the subjects: its tail's tip over (or under) it, the
  // arrow's length off its edge, so that the tail leads into the arrow; or
  // on its edge; or further off in line with the arrow.
  struct Standing {
    std::size_t choice = 0;
    Box subject;
    Hanging how;
    Point tip;
  };

  // The tips tried along a subject, and further off it, are this far apart.
  static constexpr int standing_step = 2;
  static constexpr int further_step = 8;
  // How many arrows' lengths off the subject a tail still leads to it.
  static constexpr int furthest_arrows = 3;

  // The gaps between the tail and the subject, the nearest first: the
  // arrow's length, none, then further off.
  std::vector<int> standing_gaps() const {
    const int arrow = balloon.arrow_length();
    std::vector<int> gaps{arrow, 0};
    for (int gap = arrow + further_step; gap <= furthest_arrows * arrow; gap += further_step) gaps.push_back(gap);
    return gaps;
  }

  // Each way to stand by the subject that far off it, the tip along it.
  std::vector<Standing> standings(std::size_t choice, const Box& subject, int gap) const {
    std::vector<Standing> found;
    for (const bool below : {true, false})
      for (const bool right : {true, false}) {
        const Hanging way{{below, right}, false, gap == 0};
        for (int x = subject.left; x < subject.right; x += standing_step)
          found.push_back({choice, subject, way, balloon.tip_on({subject, subject, subject}, x, way, gap)});
      }
    return found;
  }

  // Whether something else the player may click lies between the tail's
  // tip and the subject: the tail would point at that.
  static bool crosses_other(const Standing& standing, const std::vector<Box>& others) {
    const Box& subject = standing.subject;
    const int x = standing.tip.x;
    const Box line = standing.how.side.first ? Box{x - 1, subject.bottom, x + 2, standing.tip.y}
                                             : Box{x - 1, standing.tip.y, x + 2, subject.top};
    if (line.bottom <= line.top) return false;
    return std::any_of(others.begin(), others.end(),
                       [&](const Box& other) { return !(other == subject) && math::overlaps(line, other); });
  }

  // What standing so hides of the others, by which subject, how near it,
  // how far off its middle: the less, the better. None where it leaves the
  // room, hides something essential or points at something else.
  using StandingCost = std::tuple<double, std::size_t, std::size_t, int>;
  std::optional<StandingCost> standing_cost(const Standing& standing, std::size_t nearness,
                                            const std::vector<Box>& essential, const std::vector<Box>& others) const {
    const bool below = standing.how.side.first;
    const Point at = standing.tip + balloon.tail_vector_on(below, standing.how.side.second);
    if (!balloon.fits(at, room()) || balloon.covered(at, below, essential) > 0 || crosses_other(standing, others))
      return std::nullopt;
    const int middle = (standing.subject.left + standing.subject.right) / 2;
    return StandingCost{balloon.covered(at, below, others), standing.choice, nearness,
                        std::abs(standing.tip.x - middle)};
  }

  // The place by one of the subjects that costs least; none where no place
  // leaves everything essential free. The ways are tried in one order
  // whatever the balloon hung on, so that it finds the same place again at
  // every update.
  std::optional<Standing> stand_by_subject() const {
    const std::vector<Box> candidates = subjects_now();
    const std::vector<Box> others = targets();
    const std::vector<int> gaps = standing_gaps();
    std::optional<Standing> best;
    StandingCost best_cost;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const std::vector<Box> essential = essentials_with(candidates[i]);
      for (std::size_t nearness = 0; nearness < gaps.size(); ++nearness)
        for (const Standing& standing : standings(i, candidates[i], gaps[nearness])) {
          const std::optional<StandingCost> cost = standing_cost(standing, nearness, essential, others);
          if (cost && (!best || *cost < best_cost)) {
            best = standing;
            best_cost = *cost;
          }
        }
    }
    return best;
  }

  void stand(const Standing& standing) {
    choice = standing.choice;
    aimed = standing.subject;
    how = standing.how;
    balloon.hang(how.side.first, how.side.second);
    balloon.point_at(standing.tip);
  }

  // Where it cannot stand by a subject, the place that hides nothing
  // essential and least of the rest, the nearest of those, its arrow still
  // on the subject though its tail is off it; none where no place hides
  // nothing essential. A card is small: every place on a grid of its room
  // is tried.
  std::optional<Point> free_place() const {
    const std::vector<Box> essential = essentials();
    const bool below = how.side.first;
    const Point at = balloon.balloon()->position();
    const std::vector<Box> others = targets();
    const Box inside = room();
    const math::Dimensions2<int> size = balloon.balloon()->dimensions();
    std::optional<Point> best;
    std::pair<double, int> best_cost;
    for (int y = inside.top; y + size.height <= inside.bottom; y += free_place_step)
      for (int x = inside.left; x + size.width <= inside.right; x += free_place_step) {
        const Point place{x, y};
        if (balloon.covered(place, below, essential) > 0) continue;
        const std::pair<double, int> cost{balloon.covered(place, below, others),
                                          std::abs(x - at.x) + std::abs(y - at.y)};
        if (!best || cost < best_cost) {
          best = place;
          best_cost = cost;
        }
      }
    return best;
  }

  // A figure's box sways with its legs as it walks: the balloon goes after
  // it only once it has moved further, so that the balloon does not shake.
  static constexpr int follow_slack = 6;

  // Whether the subject has moved on from where the tail points: along, or
  // away from the balloon; towards it at all, as the arrow between them
  // needs all its room.
  bool walked_off(const Box& subject) const {
    const int along = (subject.left + subject.right) / 2 - (aimed->left + aimed->right) / 2;
    const int away = how.side.first ? aimed->bottom - subject.bottom : subject.top - aimed->top;
    return std::abs(along) > follow_slack || away < 0 || away > follow_slack;
  }

  // Another way to hang, when something to click has come up under the
  // resting place and another leaves it free, or when the subject shows
  // first, or moves under the balloon: the balloon points at it anew.
  std::optional<Hanging> better_hanging() {
    if (balloon.flying_off()) return std::nullopt;
    const std::optional<Box> subject = subject_now();
    if (subject && (!aimed || balloon.covered(resting, how.side.first, {*subject}) > 0))
      return aim(subjects_now());
    if (balloon.lies_clear(resting, how.side.first, room(), targets())) return std::nullopt;
    const Hanging way = best_hanging();
    if (way == asked) return std::nullopt;
    return way;
  }

  // A subject that walks on takes the balloon along, its tail still on it,
  // hanging as it did while that lies clear: at once where it rests, its
  // flight carried along while it falls.
  bool follow_subject() {
    if (balloon.flying_off() || !aimed) return false;
    const std::optional<Box> subject = subject_now();
    if (!subject || !walked_off(*subject)) return false;
    aimed = subject;
    move_to(balloon.lies_clear(place_on(how), how.side.first, room(), keep_clear()) ? how : best_hanging(), true);
    return true;
  }

  // A resting balloon moves there with its arrow; a falling one heads there
  // from where it is, or, carried, has its whole flight moved along.
  void move_to(const Hanging& way, bool carried = false) {
    const Point at = balloon.balloon()->position();
    rest_on(way);
    if (balloon.arrived()) {
      balloon.move_to(resting);
      return;
    }
    balloon.move_to(at);
    if (carried) {
      balloon.carry_to(resting);
    } else {
      balloon.set_target(resting);
    }
  }

  bool restricts() const {
    return restrict_box.right - restrict_box.left > 0 && restrict_box.bottom - restrict_box.top > 0;
  }
  bool inside_restriction(const Point& p) const {
    return restrict_box.left <= p.x && p.x < restrict_box.right && restrict_box.top <= p.y && p.y < restrict_box.bottom;
  }

  // A new position moves the box and keeps its size; new dimensions size it.
  void bind_restriction(const std::string& path) {
    restrict_box = {};
    if (!has_node(path)) return;
    auto holder = std::make_shared<kite::KitePropertyHolder>(path, kite::common_property_manager_id);
    holder->get_point("position", {0, 0},
                      properties::make_property_value_updater<const Point&>([this](const Point& at) {
                        restrict_box = {at.x, at.y, at.x + restrict_box.right - restrict_box.left,
                                        at.y + restrict_box.bottom - restrict_box.top};
                      }));
    holder->get_dimensions("dimensions", {0, 0},
                           properties::make_property_value_updater<const math::Dimensions2<int>&>(
                               [this](const math::Dimensions2<int>& size) {
                                 restrict_box.right = restrict_box.left + size.width;
                                 restrict_box.bottom = restrict_box.top + size.height;
                               }));
    restrict_holders.push_back(std::move(holder));
    bind_restriction_animation(path + "/animation");
  }

  void bind_restriction_animation(const std::string& path) {
    restrict_animation.set_animation(nullptr);
    if (!has_node(path)) return;
    kite::Skin& skin = *kite::properties_skin();
    const std::string file = skin.value(path, "path", "");
    if (file.empty()) return;
    restrict_animation.set_animation(skin.get_a3d_animation(core::data_path(file)));
    auto holder = std::make_shared<kite::KitePropertyHolder>(path, kite::common_property_manager_id);
    holder->get_point("position", {0, 0}, properties::make_property_value_updater<const Point&>([this](const Point& at) {
                        restrict_animation.set_position(static_cast<float>(at.x), static_cast<float>(at.y));
                      }));
    restrict_holders.push_back(std::move(holder));
  }

  void draw_restriction(Kite::Graphics& g) {
    if (restrict_animation.has_animation()) restrict_animation.render(g);
    if (!kite::config_keys::debug_draw_tutorial_restricted_input_box.value() || !restricts()) return;
    g.SetColor(Kite::Color(255, 0, 0));
    g.DrawRect(restrict_box.left, restrict_box.top, restrict_box.right - restrict_box.left - 1,
               restrict_box.bottom - restrict_box.top - 1);
  }
};

TutorialViewerControl::TutorialViewerControl(std::shared_ptr<const TutorialSubjects> subjects)
    : impl_(std::make_unique<Impl>(*this, std::nullopt, std::move(subjects))) {}

TutorialViewerControl::TutorialViewerControl(const Point& anchor, std::shared_ptr<const TutorialSubjects> subjects)
    : impl_(std::make_unique<Impl>(*this, anchor, std::move(subjects))) {}

TutorialViewerControl::~TutorialViewerControl() = default;

void TutorialViewerControl::update(float dt) {
  TutorialBalloon& balloon = impl_->balloon;
  balloon.advance_effects(dt);
  impl_->restrict_animation.update(dt);
  if (!balloon.has_balloon()) return;
  balloon.set_room(impl_->room());
  if (!impl_->follow_subject()) {
    if (const std::optional<TutorialBalloon::Hanging> how = impl_->better_hanging()) impl_->move_to(*how);
  }
  balloon.aim_arrow(impl_->subject_now());
  balloon.fly(dt);
}

// The anchor and the subject are points of the screen: the control is on its
// screen before it shows.
void TutorialViewerControl::show(const std::string& action_id) {
  const std::string path = TutorialBalloon::action_path(action_id);
  TutorialBalloon& balloon = impl_->balloon;
  impl_->restrict_holders.clear();
  impl_->action_id = action_id;
  balloon.build(path);
  impl_->asked = {{balloon.hangs_below(), balloon.hangs_right()}};
  balloon.set_room(impl_->room());
  impl_->skin_point = kite::properties_skin()->position(path + "/balloon");
  impl_->rest_on(impl_->aim(impl_->subjects_now()));
  impl_->bind_restriction(path + "/restrict-input");
  balloon.start_fall(impl_->keep_clear(), true);
  balloon.read_selection_boxes(path);
  balloon.aim_arrow(impl_->aimed);
}

// What the hint asked for is over: the mouse is free while the balloon flies off.
void TutorialViewerControl::close() {
  impl_->balloon.start_closing();
  impl_->restrict_holders.clear();
  impl_->restrict_box = {};
}

bool TutorialViewerControl::is_closed() const { return impl_->balloon.closed(); }

kite::EventCatch TutorialViewerControl::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::CursorEvent*>(&event) != nullptr;
}

// A press on the balloon goes on to the scene like any other, unless the
// restriction swallows it.
kite::EventProcessed TutorialViewerControl::do_process_event(kite::events::Event& event) {
  const auto* cursor = dynamic_cast<kite::CursorEvent*>(&event);
  if (cursor == nullptr) return false;
  const Point at = local_point(cursor->position());
  const bool swallowed = impl_->restricts() && !impl_->inside_restriction(at);
  const bool press = dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr;
  if (press && event.processed_by() == nullptr && impl_->balloon.hits_balloon(at)) notify_close_clicked();
  return swallowed;
}

void TutorialViewerControl::on_draw(Kite::Graphics& g) {
  impl_->balloon.draw_particles(g);
  impl_->draw_restriction(g);
}

void TutorialViewerControl::on_resized() { impl_->balloon.resize(dimensions()); }

const TutorialBalloon& TutorialViewerControl::balloon() const { return impl_->balloon; }

TutorialViewerControl::RestrictBox TutorialViewerControl::restrict_box() const { return impl_->restrict_box; }

}  // namespace corva::tidewell::gui
