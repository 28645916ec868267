/*
 * Finds the object under the pointer and tells its selector property about hovers and presses.
 * Events only record what they hit, in a hover candidate and a pending press. `update` then does
 * the rest in a fixed order: it drops dead objects, moves the hit rectangles, picks again under a
 * resting pointer, delivers the press and announces the hover. Objects are held weakly, so each
 * step copes with one that has been destroyed in between.
 */
#include "gui/controls/ObjSelector.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "animation/Animation.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/screens/events.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "engine/Color.hpp"
#include "engine/Graphics.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::gui {

namespace {

using Rect = math::Rectangle2<int>;

// `rect` is the area tested for hits, while `bounds` keeps the renderer bounds it was last scaled
// from, so that a change of size can be noticed.
struct Entry {
  std::weak_ptr<logic::Obj> object;
  float scale;
  Rect rect;
  Rect bounds;
};

// `point` means something only while `object` is set; clearing a pick resets the object alone.
struct Pick {
  std::weak_ptr<logic::Obj> object;
  math::Point2<int> point;
};

// Empty and expired pointers both lock to null and so count as the same object: nothing.
bool same_object(const std::weak_ptr<logic::Obj>& a, const std::weak_ptr<logic::Obj>& b) {
  return a.lock() == b.lock();
}

// The renderer bounds scaled about their centre; halves and edges truncate
// toward zero.
Rect fit_rect(const Rect& bounds, float scale) {
  // Bounds of 10, 0, 21, 10 at scale 2 have the centre 15, 5 and the size 22 by 20, which gives 4,
  // -5, 26, 15.
  const float cx = static_cast<float>((bounds.left + bounds.right) / 2);
  const float cy = static_cast<float>((bounds.top + bounds.bottom) / 2);
  const float w = static_cast<float>(bounds.right - bounds.left) * scale;
  const float h = static_cast<float>(bounds.bottom - bounds.top) * scale;
  const float left = cx - w * 0.5f;
  const float top = cy - h * 0.5f;
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w), static_cast<int>(top + h)};
}

// Keeps the rectangle's size and centres it on the bounds.
Rect recentre(const Rect& rect, const Rect& bounds) {
  // Working in whole pixels keeps the size constant while an object moves. Scaling anew could
  // change it by a pixel, since truncation goes the other way below zero. A width of 5 centred on
  // 10 to 21 gives 15 - 2 = 13 to 18.
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int left = (bounds.left + bounds.right) / 2 - width / 2;
  const int top = (bounds.top + bounds.bottom) / 2 - height / 2;
  return {left, top, left + width, top + height};
}

bool same_size(const Rect& a, const Rect& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// Whether the pick animation is opaque under the point; no animation: yes.
bool pixel_hit(const logic::Obj& object, const ObjSelectorProperty& property, const math::Point2<int>& point) {
  const auto animation = property.animation().lock();
  if (!animation) return true;
  const math::Point2<int> origin = math::round_to_point2({object.position().x, object.position().y});
  int local_x = point.x - origin.x;
  // The animation is sampled unmirrored, so the point is mirrored instead: 10 pixels right of the
  // object's position is looked up at -10.
  if (property.is_mirrored()) local_x = -local_x;
  const math::Point2<float> local{static_cast<float>(local_x), static_cast<float>(point.y - origin.y)};
  // Passes when the top byte is not zero, so even a faint pixel counts: 0x01000000 is a hit and
  // 0x00FFFFFF is not.
  return animation->get_pixel(local, 0.0f, 1.0f) > 0xFFFFFFu;
}

}  // namespace

struct ObjSelector::Impl {
  std::vector<Entry> entries;
  // `hovered` is the object last announced, `hover_candidate` the result of the latest pick;
  // `announce_hover` brings the first in line with the second.
  Pick hovered;
  Pick hover_candidate;
  Pick pressed;
  // Where the pointer rests over the level; none while it is over a control
  // above it.
  std::optional<math::Point2<int>> pointer;
  DrawOrder draw_order;

  void remove_expired() {
    std::erase_if(entries, [](const Entry& e) { return e.object.expired(); });
  }

  // Whether the candidate lies above the best hit so far.
  bool above(const BasicRenderer& candidate, const BasicRenderer& best) const {
    if (candidate.layer() != best.layer()) return candidate.layer() > best.layer();
    // A candidate loses only when it is drawn before the best. Where the order puts neither first,
    // the later entry wins.
    return !draw_order || !draw_order(candidate, best);
  }

  // The target is cleared first, so a miss empties it: a press on bare ground also drops an
  // earlier press that was not delivered yet.
  bool pick(const math::Point2<int>& point, Pick& target) {
    remove_expired();
    target.object.reset();
    std::shared_ptr<BasicRenderer> best_renderer;
    std::shared_ptr<logic::Obj> best;
    for (const Entry& entry : entries) {
      const auto object = entry.object.lock();
      const auto renderer = object ? obj_renderer(*object).lock() : nullptr;
      // The rectangle test comes before the pixel test, so the animation is sampled only for
      // objects near the point.
      if (!renderer || !entry.rect.contains(point)) continue;
      // Every registered object should carry one; one that has none is skipped.
      const auto property = obj_selector_property(*object);
      if (!property || !property->is_selectable() || !pixel_hit(*object, *property, point)) continue;
      if (best_renderer && !above(*renderer, *best_renderer)) continue;
      best_renderer = renderer;
      best = object;
    }
    if (!best) return false;
    target.object = best;
    target.point = point;
    return true;
  }

  void refresh_rects() {
    for (Entry& entry : entries) {
      const auto object = entry.object.lock();
      const auto renderer = object ? obj_renderer(*object).lock() : nullptr;
      // Without a renderer the entry keeps its last rectangle, but `pick` skips it as well.
      if (!renderer) continue;
      const Rect bounds = renderer->bounds();
      if (!same_size(bounds, entry.bounds)) {
        entry.bounds = bounds;
        entry.rect = fit_rect(bounds, entry.scale);
      } else {
        entry.rect = recentre(entry.rect, bounds);
      }
    }
  }

  static std::shared_ptr<ObjSelectorProperty> property_of(const std::weak_ptr<logic::Obj>& object) {
    const auto locked = object.lock();
    return locked ? obj_selector_property(*locked) : nullptr;
  }

  void deliver_press() {
    const auto property = property_of(pressed.object);
    // Cleared before the call, so a press is delivered once and a new one recorded during `select`
    // is not wiped. A second press before the update replaces the first.
    pressed.object.reset();
    if (property) property->select(pressed.point);
  }

  void announce_hover() {
    if (same_object(hovered.object, hover_candidate.object)) return;
    // The old object is left before the new one is entered; one that has died gets no call.
    if (const auto property = property_of(hovered.object)) property->hover_leave();
    if (const auto property = property_of(hover_candidate.object)) property->hover_enter();
    hovered = hover_candidate;
  }
};

ObjSelector::ObjSelector(kite::Control& parent) : impl_(std::make_unique<Impl>()) { parent.add_child(*this); }

ObjSelector::~ObjSelector() = default;

void ObjSelector::add(std::weak_ptr<logic::Obj> object, float scale) {
  impl_->entries.push_back({std::move(object), scale, {}, {}});
}

// Objects move under a still pointer: what lies under it is picked anew, so
// that a hover (and its tooltip) ends when its object has walked on.
void ObjSelector::update(float) {
  // The rectangles must be current before the pick, or it would test where the objects stood one
  // update ago. The press goes to the object hit when the event came, even if that has since moved
  // away.
  impl_->remove_expired();
  impl_->refresh_rects();
  if (impl_->pointer) impl_->pick(*impl_->pointer, impl_->hover_candidate);
  impl_->deliver_press();
  impl_->announce_hover();
}

// Sends no `hover_leave`; the candidate stays, and that is why the next update enters it again.
void ObjSelector::reset_hover() { impl_->hovered.object.reset(); }

void ObjSelector::clear_pressed() { impl_->pressed.object.reset(); }

void ObjSelector::set_draw_order(DrawOrder order) { impl_->draw_order = std::move(order); }

kite::EventCatch ObjSelector::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::PositionEvent*>(&event) != nullptr ||
         dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr;
}

// A move that a control above took puts the pointer over that control: no
// object is under it then, or a tooltip of the object left would stay.
kite::EventProcessed ObjSelector::do_process_event(kite::events::Event& event) {
  if (const auto* move = dynamic_cast<kite::PositionEvent*>(&event)) {
    if (event.processed_by() == nullptr) {
      // Remembered even when nothing is hit, so an object that later walks under the pointer is
      // found by `update`.
      impl_->pointer = move->position();
      return impl_->pick(move->position(), impl_->hover_candidate);
    }
    impl_->pointer.reset();
    impl_->hover_candidate.object.reset();
    return false;
  }
  if (event.processed_by() != nullptr) return false;
  if (const auto* press = dynamic_cast<kite::SelectPressEvent*>(&event))
    return impl_->pick(press->position(), impl_->pressed);
  return false;
}

void ObjSelector::on_draw(Kite::Graphics& g) {
  // Debug aid: hit rectangles in red, the selector's own area in green.
  if (!kite::config_keys::debug_draw_obj_selector_bounds.value()) return;
  g.SetColor(Kite::Color(255, 0, 0, 255));
  for (const Entry& entry : impl_->entries)
    g.DrawRect(entry.rect.left, entry.rect.top, entry.rect.right - entry.rect.left, entry.rect.bottom - entry.rect.top);
  g.SetColor(Kite::Color(0, 255, 0, 255));
  g.DrawRect(0, 0, dimensions().width - 1, dimensions().height - 1);
}

}  // namespace corva::tidewell::gui
