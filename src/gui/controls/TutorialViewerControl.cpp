#include "gui/controls/TutorialViewerControl.hpp"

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

bool has_node(const std::string& name) {
  const kite::KitePropertyManager* manager = kite::property_manager_by_id(kite::common_property_manager_id);
  return manager != nullptr && manager->find_properties(name) != nullptr;
}

}  // namespace

struct TutorialViewerControl::Impl {
  std::optional<Point> anchor;
  std::shared_ptr<const TutorialSubjects> level;
  TutorialBalloon balloon;
  // Where the tail points: the anchor or the action's own place.
  Point point;
  // Where the balloon comes to rest.
  Point resting;
  kite::a3d::AnimationRender restrict_animation;
  Box restrict_box;
  // Keep the box and its animation bound to their editable properties.
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> restrict_holders;

  Impl(kite::Control& owner, std::optional<Point> anchor_point, std::shared_ptr<const TutorialSubjects> over_level)
      : anchor(anchor_point), level(std::move(over_level)), balloon(owner) {}

  TutorialBalloon::Box room() const { return level->room_or(balloon.owner_room()); }

  // Where the balloon rests on that side of its tail.
  Point place_on(bool below, bool right) const { return point + balloon.tail_vector_on(below, right); }

  // The side of its tail on which the balloon rests in the scene's room
  // leaving free what the player may click next, where one does.
  TutorialBalloon::Side best_side() const {
    return balloon.best_side({balloon.hangs_below(), balloon.hangs_right()},
                             [this](bool b, bool r) { return place_on(b, r); }, room(), level->current_targets());
  }

  // Off the screen's edges; over a level, in the scene's room. The balloon
  // goes there at once.
  void rest_on(const TutorialBalloon::Side& side) {
    balloon.hang(side.first, side.second);
    balloon.point_at(point);
    balloon.keep_inside(level ? room() : balloon.owner_room());
    resting = balloon.balloon()->position();
  }

  void place() {
    rest_on(level ? best_side() : TutorialBalloon::Side{balloon.hangs_below(), balloon.hangs_right()});
  }

  // Another side, when something to click has come up under the resting
  // place and another side leaves it free.
  std::optional<TutorialBalloon::Side> better_side() const {
    if (!level || balloon.flying_off() || balloon.lies_clear(resting, room(), level->current_targets()))
      return std::nullopt;
    const TutorialBalloon::Side side = best_side();
    if (side == TutorialBalloon::Side{balloon.hangs_below(), balloon.hangs_right()}) return std::nullopt;
    return side;
  }

  // A resting balloon moves there with its arrow; a falling one heads there
  // from where it is.
  void move_to(const TutorialBalloon::Side& side) {
    const Point at = balloon.balloon()->position();
    rest_on(side);
    if (balloon.arrived()) {
      balloon.move_to(resting);
      return;
    }
    balloon.move_to(at);
    balloon.set_target(resting);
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

TutorialViewerControl::TutorialViewerControl(std::shared_ptr<const TutorialSubjects> level)
    : impl_(std::make_unique<Impl>(*this, std::nullopt, std::move(level))) {}

TutorialViewerControl::TutorialViewerControl(const Point& anchor, std::shared_ptr<const TutorialSubjects> level)
    : impl_(std::make_unique<Impl>(*this, anchor, std::move(level))) {}

TutorialViewerControl::~TutorialViewerControl() = default;

void TutorialViewerControl::update(float dt) {
  TutorialBalloon& balloon = impl_->balloon;
  balloon.advance_effects(dt);
  impl_->restrict_animation.update(dt);
  if (const std::optional<TutorialBalloon::Side> side = impl_->better_side()) impl_->move_to(*side);
  balloon.fly(dt);
}

void TutorialViewerControl::show(const std::string& action_id) {
  const std::string path = TutorialBalloon::action_path(action_id);
  TutorialBalloon& balloon = impl_->balloon;
  impl_->restrict_holders.clear();
  balloon.build(path);
  impl_->point = impl_->anchor ? *impl_->anchor : kite::properties_skin()->position(path + "/balloon");
  impl_->place();
  impl_->bind_restriction(path + "/restrict-input");
  balloon.start_fall();
  balloon.read_selection_boxes(path);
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

TutorialViewerControl::Box TutorialViewerControl::restrict_box() const { return impl_->restrict_box; }

}  // namespace corva::tidewell::gui
