#include "gui/controls/TutorialTrackingViewerControl.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialSubjects.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::gui {

namespace {

using Point = math::Point2<int>;

}  // namespace

struct TutorialTrackingViewerControl::Impl {
  std::weak_ptr<logic::Obj> object;
  std::shared_ptr<const TutorialSubjects> subjects;
  TutorialBalloon balloon;
  math::Vector2<int> additional_offset;
  math::Vector2<int> tail_vector;
  // From the object's point to the tail's tip.
  math::Vector2<int> clearance;
  // Hanging beside the object's box rather than above or below it.
  bool beside = false;

  Impl(kite::Control& owner, const std::shared_ptr<logic::Obj>& tracked,
       std::shared_ptr<const TutorialSubjects> level_subjects)
      : object(tracked), subjects(std::move(level_subjects)), balloon(owner) {}

  std::shared_ptr<logic::Obj> tracked() const {
    std::shared_ptr<logic::Obj> tracked = object.lock();
    if (!tracked) {
      raise_runtime_error(SourceLocation{".\\Gui\\TutorialTrackingViewerControl", 0,
                                         "corva::tidewell::gui::TutorialTrackingViewerControl::Impl::obj_position"},
                          "Attempt to taka position for expired tutorial tracking object");
    }
    return tracked;
  }

  Point obj_position() const {
    const math::Point2<float>& at = tracked()->position();
    return math::round_to_point2(math::Vector2<float>{at.x, at.y}) + additional_offset;
  }

  std::optional<math::Rectangle2<int>> subject_box() const {
    if (!subjects || !subjects->box) return std::nullopt;
    return subjects->box(*tracked());
  }

  // The tail's tip: the object's point, moved off it onto the edge of the
  // object's box on the side the balloon hangs, so that the balloon covers
  // nothing of the object.
  Point tail_tip() const { return obj_position() + clearance; }

  // From the object's point to the tip on that side of its box: on its
  // bottom or top edge, or beside it level with its top (hanging below) or
  // its bottom (hanging above), the balloon's near edge on the box's side;
  // none without a box.
  math::Vector2<int> box_edge(bool below, bool right, bool aside) const {
    const std::optional<math::Rectangle2<int>> box = subject_box();
    if (!box) return {};
    const Point at = obj_position();
    if (!aside) return {0, (below ? box->bottom : box->top) - at.y};
    const int tail = balloon.tail_offset();
    return {(right ? box->right + tail : box->left - tail) - at.x, (below ? box->top : box->bottom) - at.y};
  }

  // The tip only ever moves one way along each axis, off the box where it
  // lies above, below or beside it, so that the balloon does not shake with
  // the frames of a walking figure.
  void clear_box() {
    const bool below = balloon.hangs_below();
    const bool right = balloon.hangs_right();
    const math::Vector2<int> edge = box_edge(below, right, beside);
    clearance.y = below != beside ? std::max(clearance.y, edge.y) : std::min(clearance.y, edge.y);
    if (beside) clearance.x = right ? std::max(clearance.x, edge.x) : std::min(clearance.x, edge.x);
  }

  TutorialBalloon::Box room() const {
    const TutorialBalloon::Box whole = balloon.owner_room();
    return subjects ? subjects->room_or(whole) : whole;
  }

  std::vector<TutorialBalloon::Box> targets() const {
    return subjects ? subjects->current_targets() : std::vector<TutorialBalloon::Box>{};
  }

  // Where the balloon lies with its tail on the object.
  Point balloon_place() const { return tail_tip() + tail_vector; }

  // Where it would lie on each side of its tail, its tip on the box's edge
  // or beside the box.
  TutorialBalloon::PlaceOnSide place_on(bool aside) const {
    return [this, aside](bool below, bool right) {
      return obj_position() + box_edge(below, right, aside) + balloon.tail_vector_on(below, right);
    };
  }

  // The first side of its tail, the given one first, on which the balloon
  // lies in the scene's room clear of what the player may click next, above
  // or below the object's box, else beside it; then the first above or below
  // that lies in the room; when none does, the given one.
  void hang_best(bool below, bool right) {
    const std::vector<TutorialBalloon::Box> boxes = targets();
    const TutorialBalloon::Side given{below, right};
    for (const bool aside : {false, true})
      if (const auto side = balloon.clear_side(given, place_on(aside), room(), boxes)) return hang(*side, aside);
    hang(balloon.side_in_room(given, place_on(false), room()).value_or(given), false);
  }

  void hang(const TutorialBalloon::Side& side, bool aside) {
    balloon.hang(side.first, side.second);
    beside = aside;
    clearance = {};
    clear_box();
    balloon.point_at(tail_tip());
    tail_vector = balloon.tail_vector();
  }

  // Where the balloon should be now: back above or below the object once
  // one of those sides is clear again; else on its side while that lies in
  // the room clear of the targets; else on the best side.
  Point follow() {
    clear_box();
    if (balloon.flying_off()) return balloon_place();
    const TutorialBalloon::Side now{balloon.hangs_below(), balloon.hangs_right()};
    const std::vector<TutorialBalloon::Box> boxes = targets();
    if (beside)
      if (const auto side = balloon.clear_side(now, place_on(false), room(), boxes)) hang(*side, false);
    if (!balloon.lies_clear(balloon_place(), room(), boxes)) hang_best(now.first, now.second);
    return balloon_place();
  }
};

TutorialTrackingViewerControl::TutorialTrackingViewerControl(const std::shared_ptr<logic::Obj>& object,
                                                             std::shared_ptr<const TutorialSubjects> subjects)
    : impl_(std::make_unique<Impl>(*this, object, std::move(subjects))) {}

TutorialTrackingViewerControl::~TutorialTrackingViewerControl() = default;

// The balloon is not moved inside the control, it goes where the object is;
// but it hangs on the side of its tail that keeps it on the screen, chosen
// again while it follows the object: an object that comes in from the edge
// leaves room for it on one side only later. Falling, it heads for where the
// object is now.
void TutorialTrackingViewerControl::show(const std::string& action_id) {
  const std::string path = TutorialBalloon::action_path(action_id);
  TutorialBalloon& balloon = impl_->balloon;
  impl_->additional_offset = kite::properties_skin()->offset(path + "/additional-offset");
  balloon.build(path);
  impl_->hang_best(balloon.hangs_below(), balloon.hangs_right());
  balloon.start_fall();
  balloon.read_selection_boxes(path);
}

void TutorialTrackingViewerControl::update(float dt) {
  TutorialBalloon& balloon = impl_->balloon;
  balloon.advance_effects(dt);
  if (impl_->object.expired()) {
    balloon.set_closed();
    return;
  }
  if (!balloon.has_balloon()) return;
  const Point place = impl_->follow();
  if (balloon.arrived()) {
    balloon.move_to(place);
    return;
  }
  balloon.set_target(place);
  balloon.fly(dt);
}

void TutorialTrackingViewerControl::close() { impl_->balloon.start_closing(); }

bool TutorialTrackingViewerControl::is_closed() const { return impl_->balloon.closed(); }

bool TutorialTrackingViewerControl::subject_gone() const {
  const std::shared_ptr<logic::Obj> tracked = impl_->object.lock();
  if (!tracked) return true;
  const std::shared_ptr<const TutorialSubjects>& subjects = impl_->subjects;
  return subjects && subjects->present && !subjects->present(*tracked);
}

kite::EventCatch TutorialTrackingViewerControl::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr;
}

// The press goes on to the scene: the player may have aimed at what lies
// under the balloon.
kite::EventProcessed TutorialTrackingViewerControl::do_process_event(kite::events::Event& event) {
  const auto* press = dynamic_cast<kite::SelectPressEvent*>(&event);
  if (press == nullptr || event.processed_by() != nullptr) return false;
  if (impl_->balloon.hits_balloon(local_point(press->position()))) notify_close_clicked();
  return false;
}

void TutorialTrackingViewerControl::on_draw(Kite::Graphics& g) { impl_->balloon.draw_particles(g); }

void TutorialTrackingViewerControl::on_resized() { impl_->balloon.resize(dimensions()); }

const TutorialBalloon& TutorialTrackingViewerControl::balloon() const { return impl_->balloon; }

}  // namespace corva::tidewell::gui
