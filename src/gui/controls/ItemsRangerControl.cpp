/*
 * Turns cursor moves and presses over a level into hover and click calls for the items lying
 * there. A move asks the ranger which item is under the cursor and updates the hovered item; a
 * press acts on that hovered item after checking that it is still there. Moves and presses
 * therefore share one state, and a press with nothing hovered is left unhandled.
 */
#include "gui/controls/ItemsRangerControl.hpp"

#include <utility>

#include "corva/kite/screens/events.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/LinearRanger.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

namespace {

// A hidden item (a taken one) holds the cursor no more.
bool is_hit(const std::shared_ptr<logic::Item>& item, const math::Point2<int>& point) {
  if (!item) return false;
  // An item without a visual property cannot be hit.
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*item);
  return visual && visual->is_visible() && visual->hit_test(point);
}

void set_highlighted(const logic::Item& item, bool highlighted) {
  if (const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(item))
    highlighted ? visual->hover() : visual->unhover();
}

}  // namespace

struct ItemsRangerControl::Impl {
  // The parameter has been moved from by the time the ranger is built, hence this->items. That
  // also requires the items field to stay declared before ranger, since members are built in
  // declaration order.
  Impl(ItemsRangerControl& owner, std::shared_ptr<logic::ItemSystem> items)
      : owner(owner), items(std::move(items)), ranger(*this->items) {}

  ItemsRangerControl& owner;
  std::shared_ptr<logic::ItemSystem> items;
  LinearRanger ranger;
  // Empty when no item is hovered; enter and leave_hovered are the places that change it.
  std::shared_ptr<logic::Item> hovered;
  ClickCallback on_click;
  HoverCallback on_hover;

  // The items lie in the coordinates of the control's parent, where the
  // control covers the level from (0, 0).
  math::Point2<int> level_point(const math::Point2<int>& cursor) const {
    // With the control at (0, 40) on the screen, a cursor at (200, 140) becomes the level point
    // (200, 100).
    const math::Point2<int> origin = owner.absolute_position();
    return {cursor.x - origin.x, cursor.y - origin.y};
  }

  bool on_cursor_moved(const math::Point2<int>& cursor) {
    if (!owner.hit_test(cursor)) return false;
    const math::Point2<int> point = level_point(cursor);
    const std::shared_ptr<logic::Item> item = ranger.pick(point);
    if (!item) {
      leave_hovered();
      return false;
    }
    // Where items overlap, the hovered one keeps the hover as long as it is visible and under the
    // cursor, even if the ranger picks another. Without the is_hit test the highlight could jump
    // between them.
    if (item != hovered && !is_hit(hovered, point)) enter(item);
    return true;
  }

  void enter(const std::shared_ptr<logic::Item>& item) {
    if (hovered) set_highlighted(*hovered, false);
    hovered = item;
    set_highlighted(*hovered, true);
    // Called last, so a handler that asks for hovered() already gets the new item.
    if (on_hover) on_hover(hovered, true);
  }

  void leave_hovered() {
    if (!hovered) return;
    // The local pointer keeps the item alive for the calls below, while hovered is already empty
    // when the handler runs.
    const std::shared_ptr<logic::Item> left = std::move(hovered);
    hovered.reset();
    set_highlighted(*left, false);
    if (on_hover) on_hover(left, false);
  }

  // The item hovered at the last move may have been taken or hidden since:
  // the press then goes to what lies under it now.
  bool on_pressed(const math::Point2<int>& cursor) {
    if (!owner.hit_test(cursor) || !hovered || !on_click) return false;
    // on_cursor_moved picks again and, if it finds an item, the click goes to the one then
    // hovered. If it finds none it clears the hover, and the press is not handled.
    if (!is_hit(hovered, level_point(cursor)) && !on_cursor_moved(cursor)) return false;
    // The handler may send the item away: keep it for the call.
    const std::shared_ptr<logic::Item> clicked = hovered;
    on_click(clicked);
    return true;
  }
};

ItemsRangerControl::ItemsRangerControl(kite::Control& parent, std::shared_ptr<logic::ItemSystem> items)
    : impl_(std::make_unique<Impl>(*this, std::move(items))) {
  // Joining the parent comes after impl_ is built, since event handling relies on it.
  parent.add_child(*this);
}

ItemsRangerControl::~ItemsRangerControl() = default;

void ItemsRangerControl::set_on_click(ClickCallback callback) { impl_->on_click = std::move(callback); }
void ItemsRangerControl::set_on_hover(HoverCallback callback) { impl_->on_hover = std::move(callback); }
void ItemsRangerControl::update(float dt) { (void)dt; }
const std::shared_ptr<logic::Item>& ItemsRangerControl::hovered() const { return impl_->hovered; }

kite::EventCatch ItemsRangerControl::do_catch_event(kite::events::Event& event) {
  // Releases are caught too, though do_process_event reports them as not processed.
  return dynamic_cast<kite::PositionEvent*>(&event) != nullptr ||
         dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr ||
         dynamic_cast<kite::SelectReleaseEvent*>(&event) != nullptr;
}

kite::EventProcessed ItemsRangerControl::do_process_event(kite::events::Event& event) {
  // An event already processed elsewhere changes neither the hover nor the click state.
  if (event.processed_by() != nullptr) return false;
  if (const auto* move = dynamic_cast<kite::PositionEvent*>(&event)) return impl_->on_cursor_moved(move->position());
  if (const auto* press = dynamic_cast<kite::SelectPressEvent*>(&event)) return impl_->on_pressed(press->position());
  return false;
}

}  // namespace corva::tidewell::gui
