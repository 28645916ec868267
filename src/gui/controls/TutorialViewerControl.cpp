#include "gui/controls/TutorialViewerControl.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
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
  // How it hangs from the tip.
  TutorialBalloon::Hanging how;
  // Which of the subjects the screen tells it points at.
  std::size_t choice = 0;
  kite::a3d::AnimationRender restrict_animation;
  RestrictBox restrict_box;
  // Keep the box and its animation bound to their editable properties.
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> restrict_holders;

  Impl(kite::Control& viewer, std::optional<Point> anchor_point, std::shared_ptr<const TutorialSubjects> screen)
      : owner(viewer), anchor(anchor_point), subjects(std::move(screen)), balloon(viewer) {}

  // The subjects tell in screen coordinates.
  Box local(const Box& box) const {
    const Point origin = owner.absolute_position();
    return {box.left - origin.x, box.top - origin.y, box.right - origin.x, box.bottom - origin.y};
  }

  Box room() const { return subjects ? local(subjects->room_or(local_screen())) : balloon.owner_room(); }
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
  std::vector<Box> essentials() const {
    std::vector<Box> boxes = subjects ? subjects->current_essentials() : std::vector<Box>{};
    for (Box& box : boxes) box = local(box);
    if (aimed) boxes.push_back(*aimed);
    return boxes;
  }

  // How the balloon rests in its room leaving them free, where it can.
  Hanging best_hanging() const {
    return balloon.best_hanging({balloon.hangs_below(), balloon.hangs_right()},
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

  // In its room; the balloon goes there at once.
  void rest_on(const Hanging& way) {
    how = way;
    balloon.hang(way.side.first, way.side.second);
    balloon.point_at(tip_on(way));
    balloon.keep_inside_room();
    if (const std::optional<Point> free = free_place()) balloon.move_to(*free);
    resting = balloon.balloon()->position();
  }

  // A balloon on a card that hides something essential however it hangs
  // stands at the place that hides nothing essential and least of the
  // rest, the nearest of those, its arrow still on the subject; none where
  // it hides nothing essential already, or where no place does. A card is
  // small: every place on a grid of its room is tried.
  std::optional<Point> free_place() const {
    if (!subjects || !subjects->may_stand_aside) return std::nullopt;
    const std::vector<Box> essential = essentials();
    const bool below = how.side.first;
    const Point at = balloon.balloon()->position();
    if (balloon.covered(at, below, essential) <= 0) return std::nullopt;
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
    if (subject && (!aimed || math::overlaps(Box(resting, balloon.balloon()->dimensions()), *subject)))
      return aim(subjects_now());
    if (balloon.lies_clear(resting, how.side.first, room(), targets())) return std::nullopt;
    const Hanging way = best_hanging();
    if (way == how) return std::nullopt;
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
  balloon.set_room(impl_->room());
  impl_->skin_point = kite::properties_skin()->position(path + "/balloon");
  impl_->rest_on(impl_->aim(impl_->subjects_now()));
  impl_->bind_restriction(path + "/restrict-input");
  balloon.start_fall();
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
