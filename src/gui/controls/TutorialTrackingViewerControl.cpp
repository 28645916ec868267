#include "gui/controls/TutorialTrackingViewerControl.hpp"

#include "corva/Exception.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::gui {

namespace {

using Point = math::Point2<int>;

}  // namespace

struct TutorialTrackingViewerControl::Impl {
  std::weak_ptr<logic::Obj> object;
  TutorialBalloon balloon;
  math::Vector2<int> additional_offset;
  math::Vector2<int> tail_vector;

  Impl(kite::Control& owner, const std::shared_ptr<logic::Obj>& tracked) : object(tracked), balloon(owner) {}

  Point obj_position() const {
    const std::shared_ptr<logic::Obj> tracked = object.lock();
    if (!tracked) {
      raise_runtime_error(SourceLocation{".\\Gui\\TutorialTrackingViewerControl", 0,
                                         "corva::tidewell::gui::TutorialTrackingViewerControl::Impl::obj_position"},
                          "Attempt to taka position for expired tutorial tracking object");
    }
    const math::Point2<float>& at = tracked->position();
    return math::round_to_point2(math::Vector2<float>{at.x, at.y}) + additional_offset;
  }

  // Where the balloon lies with its tail on the object.
  Point balloon_place() const { return obj_position() + tail_vector; }
};

TutorialTrackingViewerControl::TutorialTrackingViewerControl(const std::shared_ptr<logic::Obj>& object)
    : impl_(std::make_unique<Impl>(*this, object)) {}

TutorialTrackingViewerControl::~TutorialTrackingViewerControl() = default;

namespace {

// Hangs the balloon on the side of its tail that keeps it on the screen when
// the side it has would not; when neither fits, the side it had.
void hang_on_screen(TutorialBalloon& balloon, const math::Point2<int>& tail_tip) {
  balloon.point_at(tail_tip);
  if (!balloon.sticks_out_sideways()) return;
  balloon.flip_sideways();
  balloon.point_at(tail_tip);
  if (!balloon.sticks_out_sideways()) return;
  balloon.flip_sideways();
  balloon.point_at(tail_tip);
}

}  // namespace

// The balloon is not moved inside the control, it goes where the object is;
// but it hangs on the side of its tail that keeps it on the screen, chosen
// again while it follows the object: an object that comes in from the edge
// leaves room for it on one side only later.
void TutorialTrackingViewerControl::show(const std::string& action_id) {
  const std::string path = TutorialBalloon::action_path(action_id);
  TutorialBalloon& balloon = impl_->balloon;
  impl_->additional_offset = kite::properties_skin()->offset(path + "/additional-offset");
  balloon.build(path);
  hang_on_screen(balloon, impl_->obj_position());
  impl_->tail_vector = balloon.tail_vector();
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
  if (balloon.arrived()) {
    balloon.move_to(impl_->balloon_place());
    if (balloon.sticks_out_sideways()) {
      hang_on_screen(balloon, impl_->obj_position());
      impl_->tail_vector = balloon.tail_vector();
      balloon.move_to(impl_->balloon_place());
    }
    return;
  }
  balloon.set_target_x(static_cast<float>(impl_->balloon_place().x));
  balloon.fly(dt);
}

void TutorialTrackingViewerControl::close() { impl_->balloon.start_closing(); }

bool TutorialTrackingViewerControl::is_closed() const { return impl_->balloon.closed(); }

kite::EventCatch TutorialTrackingViewerControl::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr;
}

kite::EventProcessed TutorialTrackingViewerControl::do_process_event(kite::events::Event& event) {
  const auto* press = dynamic_cast<kite::SelectPressEvent*>(&event);
  if (press == nullptr || event.processed_by() != nullptr) return false;
  const Point at = local_point(press->position());
  if (!impl_->balloon.hits_balloon(at)) return false;
  // Nothing of this control may be touched once the close has run.
  notify_close_clicked();
  return true;
}

void TutorialTrackingViewerControl::on_draw(Kite::Graphics& g) { impl_->balloon.draw_particles(g); }

void TutorialTrackingViewerControl::on_resized() { impl_->balloon.resize(dimensions()); }

const TutorialBalloon& TutorialTrackingViewerControl::balloon() const { return impl_->balloon; }

}  // namespace corva::tidewell::gui
