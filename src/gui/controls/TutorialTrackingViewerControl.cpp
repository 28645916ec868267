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
using Box = TutorialBalloon::Box;

}  // namespace

struct TutorialTrackingViewerControl::Impl {
  kite::Control& owner;
  std::weak_ptr<logic::Obj> object;
  std::shared_ptr<const TutorialSubjects> subjects;
  TutorialBalloon balloon;
  std::string action_id;
  math::Vector2<int> additional_offset;
  math::Vector2<int> tail_vector;
  // From the object's point to the tail's tip.
  math::Vector2<int> clearance;
  // How it hangs from the tip.
  TutorialBalloon::Hanging how;

  Impl(kite::Control& viewer, const std::shared_ptr<logic::Obj>& tracked,
       std::shared_ptr<const TutorialSubjects> level_subjects)
      : owner(viewer), object(tracked), subjects(std::move(level_subjects)), balloon(viewer) {}

  // The level tells in screen coordinates, objects stand in them.
  math::Vector2<int> origin() const {
    const Point at = owner.absolute_position();
    return {at.x, at.y};
  }
  Box local(const Box& box) const {
    const math::Vector2<int> o = origin();
    return {box.left - o.x, box.top - o.y, box.right - o.x, box.bottom - o.y};
  }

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
    const Point on_screen = math::round_to_point2(math::Vector2<float>{at.x, at.y}) + additional_offset;
    const math::Vector2<int> o = origin();
    return {on_screen.x - o.x, on_screen.y - o.y};
  }

  // The object with what belongs to it, or its point.
  Box object_box() const {
    if (subjects && subjects->box)
      if (const std::optional<Box> box = subjects->box(*tracked())) return local(*box);
    return {obj_position(), 1, 1};
  }

  // The object as drawn, where the level tells it.
  Box figure_box() const {
    if (subjects && subjects->figure)
      if (const std::optional<Box> box = subjects->figure(*tracked())) return local(*box);
    return object_box();
  }

  // Where the arrow points: what the level says the hint is about, else the
  // object.
  std::optional<Box> arrow_subject() const {
    if (!subjects || !subjects->subject) return object_box();
    const std::vector<Box> told = subjects->subject(action_id, tracked().get());
    return told.empty() ? std::nullopt : std::optional<Box>(local(told.front()));
  }

  // The tail's tip: the object's point, moved onto its figure's edge on the
  // side the balloon hangs, or off the edge of the object's box by the arrow
  // that stands between them, so that the balloon covers nothing of the
  // object and its tail ends on the figure or on the arrow.
  Point tail_tip() const { return obj_position() + clearance; }

  TutorialBalloon::Aim aim() const {
    const Box figure = figure_box();
    return {figure, arrow_subject().value_or(figure), object_box()};
  }

  // From the object's point to the tip hanging so.
  math::Vector2<int> box_edge(const TutorialBalloon::Hanging& way) const {
    const Point at = obj_position();
    const Point tip = balloon.tip_on(aim(), at.x, way, gap(way.side.first));
    return {tip.x - at.x, tip.y - at.y};
  }

  // Room for the arrow on that side of the box where the arrow can stand
  // there: where the subject's edge is the box's own (the order balloon
  // over a guest takes the arrow from above only).
  int gap(bool below) const {
    const std::optional<Box> subject = arrow_subject();
    if (!subject) return 0;
    const Box box = object_box();
    return (below ? subject->bottom >= box.bottom : subject->top <= box.top) ? balloon.arrow_length() : 0;
  }

  // The tip moves only where it must, so that the balloon does not shake
  // with the frames of a walking figure: off the box only ever further, and
  // across once it has left what it lies over; on the figure's edge, once
  // the edge has moved by more than the tail allows.
  void clear_box() {
    const math::Vector2<int> edge = box_edge(how);
    const TutorialBalloon::Aim now = aim();
    const Point at = obj_position();
    const int wanted_y = at.y + edge.y;
    const bool on_figure = now.figure.top <= wanted_y && wanted_y < now.figure.bottom;
    const Box& over = on_figure ? now.figure : now.arrow;
    const Point tip = tail_tip();
    if (on_figure) {
      if (!TutorialBalloon::rests_on_edge(tip, over, how.side.first)) clearance = edge;
      return;
    }
    clearance.y = how.side.first ? std::max(clearance.y, edge.y) : std::min(clearance.y, edge.y);
    if (tip.x < over.left || tip.x >= over.right) clearance.x = edge.x;
  }

  Box room() const {
    const Box whole = balloon.owner_room();
    return subjects && subjects->room ? local(*subjects->room) : whole;
  }

  std::vector<Box> targets() const {
    std::vector<Box> boxes = subjects ? subjects->current_targets() : std::vector<Box>{};
    for (Box& box : boxes) box = local(box);
    return boxes;
  }

  // What the balloon never hides while it can help it: what its arrow
  // points at (the order balloon to click), and what the level says is
  // essential.
  std::vector<Box> essentials() const {
    std::vector<Box> boxes = subjects ? subjects->current_essentials() : std::vector<Box>{};
    for (Box& box : boxes) box = local(box);
    if (const std::optional<Box> subject = arrow_subject()) boxes.push_back(*subject);
    return boxes;
  }

  // What its way in does not pass over where another way does not: what
  // to click, what it points at, and the object.
  std::vector<Box> keep_clear() const {
    std::vector<Box> boxes = targets();
    const std::vector<Box> essential = essentials();
    boxes.insert(boxes.end(), essential.begin(), essential.end());
    boxes.push_back(object_box());
    return boxes;
  }

  // Where the balloon lies with its tail on the object.
  Point balloon_place() const { return tail_tip() + tail_vector; }

  // Where it would lie hanging so.
  Point place_on(const TutorialBalloon::Hanging& way) const {
    return obj_position() + box_edge(way) + balloon.tail_vector_on(way.side.first, way.side.second);
  }

  TutorialBalloon::Hanging best_hanging(const TutorialBalloon::Side& side) const {
    return balloon.best_hanging(
        side, [this](const TutorialBalloon::Hanging& way) { return place_on(way); }, room(), targets(),
        {.close = true}, essentials());
  }

  void hang(const TutorialBalloon::Hanging& way) {
    how = way;
    balloon.hang(way.side.first, way.side.second);
    clearance = box_edge(way);
    balloon.point_at(tail_tip());
    tail_vector = balloon.tail_vector();
  }

  // Another way to hang where the balloon hides what to click: one that
  // lies clear, or hides less; any that lies in the room, once it does not.
  void hang_better() {
    const TutorialBalloon::Hanging way = best_hanging(how.side);
    const Point there = place_on(way);
    const std::vector<Box> boxes = targets();
    const std::vector<Box> essential = essentials();
    if (!balloon.fits(balloon_place(), room()) || balloon.lies_clear(there, way.side.first, room(), boxes) ||
        balloon.hidden(there, way.side.first, boxes, essential) <
            balloon.hidden(balloon_place(), how.side.first, boxes, essential))
      hang(way);
  }

  // Where the balloon should be now: its tail back under the object's point
  // with the arrow between once that is clear again; else where it is while
  // that lies in the room clear of the targets; else a better way, if there
  // is one.
  Point follow() {
    clear_box();
    if (balloon.flying_off()) return balloon_place();
    const std::vector<Box> boxes = targets();
    const auto plainly = [this](bool below, bool right) { return place_on({{below, right}}); };
    if (how.shifted || how.close)
      if (const auto side = balloon.clear_side(how.side, plainly, room(), boxes)) hang({*side});
    if (!balloon.lies_clear(balloon_place(), how.side.first, room(), boxes)) hang_better();
    return balloon_place();
  }
};

TutorialTrackingViewerControl::TutorialTrackingViewerControl(const std::shared_ptr<logic::Obj>& object,
                                                             std::shared_ptr<const TutorialSubjects> subjects)
    : impl_(std::make_unique<Impl>(*this, object, std::move(subjects))) {}

TutorialTrackingViewerControl::~TutorialTrackingViewerControl() = default;

// The balloon goes where the object is, hanging on the side of its tail that
// keeps it in its room, chosen again while it follows the object: an object
// that comes in from the edge leaves room for it on one side only later.
// Where no side does, it is held in its room however far that takes its tail
// off the object. Falling, it heads for where the object is now.
void TutorialTrackingViewerControl::show(const std::string& action_id) {
  const std::string path = TutorialBalloon::action_path(action_id);
  TutorialBalloon& balloon = impl_->balloon;
  impl_->action_id = action_id;
  impl_->additional_offset = kite::properties_skin()->offset(path + "/additional-offset");
  balloon.build(path);
  balloon.set_room(impl_->room());
  impl_->hang(impl_->best_hanging({balloon.hangs_below(), balloon.hangs_right()}));
  balloon.keep_inside_room();
  balloon.start_fall(impl_->keep_clear(), false);
  balloon.read_selection_boxes(path);
  balloon.aim_arrow(impl_->arrow_subject(), impl_->object_box());
}

void TutorialTrackingViewerControl::update(float dt) {
  TutorialBalloon& balloon = impl_->balloon;
  balloon.advance_effects(dt);
  if (impl_->object.expired()) {
    balloon.set_closed();
    return;
  }
  if (!balloon.has_balloon()) return;
  balloon.set_room(impl_->room());
  balloon.aim_arrow(impl_->arrow_subject(), impl_->object_box());
  const Point place = impl_->follow();
  if (balloon.arrived()) {
    balloon.move_to(place);
    return;
  }
  balloon.follow_across(place);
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

std::shared_ptr<logic::Obj> TutorialTrackingViewerControl::object() const { return impl_->object.lock(); }

}  // namespace corva::tidewell::gui
