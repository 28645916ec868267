#include "gui/controls/TutorialTrackingViewerControl.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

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
  // From the object's point down (or up, when negative) to the tail's tip.
  int clearance = 0;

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
  Point tail_tip() const { return obj_position() + math::Vector2<int>{0, clearance}; }

  // The tip only ever moves further off the point, so that the balloon does
  // not shake with the frames of a walking figure.
  void clear_box() {
    const std::optional<math::Rectangle2<int>> box = subject_box();
    if (!box) return;
    const int y = obj_position().y;
    clearance = balloon.hangs_below() ? std::max(clearance, box->bottom - y) : std::min(clearance, box->top - y);
  }

  bool fits(const Point& place) const {
    const bool level_room = subjects && subjects->room;
    return balloon.fits(place, level_room ? *subjects->room : balloon.owner_room());
  }

  // Where the balloon lies with its tail on the object.
  Point balloon_place() const { return tail_tip() + tail_vector; }

  // The first side of its tail, the given one first, on which the balloon
  // lies wholly in the scene's room; when none does, the given one.
  void hang_on_screen(bool below, bool right) {
    const std::array<std::pair<bool, bool>, 4> sides = {
        {{below, right}, {below, !right}, {!below, right}, {!below, !right}}};
    for (const auto& [down, rightwards] : sides) {
      hang(down, rightwards);
      if (fits(balloon_place())) return;
    }
    hang(below, right);
  }

  void hang(bool below, bool right) {
    balloon.hang(below, right);
    clearance = 0;
    clear_box();
    balloon.point_at(tail_tip());
    tail_vector = balloon.tail_vector();
  }

  // Where the balloon should be now, on a side of its tail that fits.
  Point follow() {
    clear_box();
    if (!balloon.flying_off() && !fits(balloon_place())) hang_on_screen(balloon.hangs_below(), balloon.hangs_right());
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
  impl_->hang_on_screen(balloon.hangs_below(), balloon.hangs_right());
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
