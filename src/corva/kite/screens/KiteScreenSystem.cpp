/*
 * Connects the screen stack to the engine: window messages become typed events for the controls,
 * and screens join or leave the widget manager as they are attached or detached. An event is first
 * offered to the visible, enabled controls from the top down, and those that want it then process
 * it in that order. Impl also runs the hover tooltip, finding its owner and a place clear of
 * reserved areas. Pending stack commands hold back event delivery, and the pointer is checked
 * again once they have run.
 */
#include "corva/kite/screens/KiteScreenSystem.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "corva/kite/App.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"
#include "platform/window_messages.hpp"

namespace corva::kite {

namespace {

using namespace platform;

constexpr std::uint32_t wm_ncmousemove = 0x00A0;
constexpr std::uint32_t wm_mousehover = 0x02A1;
// A tooltip below its point leaves this much room for the cursor's picture.
constexpr int cursor_height = 24;

// Bit 30 of a key message's lparam: the key was already down.
bool repeat_bit(std::intptr_t lparam) { return (static_cast<std::uint32_t>(lparam) >> 30 & 1) != 0; }

}  // namespace

// Holds the input, tooltip and modal state behind the public class. It asks the owner for pending
// commands before delivering, because a handler may queue a stack change.
class ScreenSystem::Impl {
 public:
  Impl(ScreenSystem& owner, Kite::WidgetManager* widget_manager, ResourceManager* resource_manager)
      : owner(owner), widget_manager(widget_manager), resource_manager(resource_manager) {}

  void handle_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    if (!owner.commands_empty()) {
      // Messages are dropped while a stack change waits, but a key released
      // meanwhile must not stay down for the screens that follow.
      if (message == WM_KEYUP || message == WM_SYSKEYUP) input.set_key(static_cast<int>(wparam), false);
      return;
    }
    // The low word is x and the high word y; the 16-bit signed cast keeps positions left of or
    // above the origin negative, so 0xFFFF reads as -1.
    int x = static_cast<std::int16_t>(lparam & 0xFFFF);
    int y = static_cast<std::int16_t>(lparam >> 16 & 0xFFFF);
    if (widget_manager != nullptr) widget_manager->RemapMouse(x, y);
    const int key = static_cast<int>(wparam);
    switch (message) {
      case wm_ncmousemove:
        cursor_moved({x, y});
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // The event goes out before the key is recorded, so a handler that reads the input during
        // a press still sees the state before it; a release likewise still reads as down.
        deliver<KeyPressEvent>(key, repeat_bit(lparam));
        input.set_key(key, true);
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        deliver<KeyReleaseEvent>(key);
        input.set_key(key, false);
        break;
      case WM_CHAR:
      case WM_SYSCHAR:
        deliver<CharEvent>(key, repeat_bit(lparam));
        break;
      case WM_MOUSEMOVE: {
        cursor_moved({x, y});
        // The old position is read before it is overwritten, as the event carries the movement:
        // from (10, 10) to (13, 8) it is (3, -2). The event's input already holds the new
        // position.
        const math::Point2<int> old = input.cursor();
        input.set_cursor({x, y});
        pointer_seen = true;
        deliver<PositionEvent>(math::Point2<int>(x - old.x, y - old.y));
        break;
      }
      case WM_LBUTTONDOWN:
        deliver<SelectPressEvent>();
        break;
      case WM_LBUTTONUP:
        deliver<SelectReleaseEvent>();
        break;
      case WM_LBUTTONDBLCLK:
        // Windows sends a double click in place of the second button-down, so the press is
        // delivered first to keep presses and releases paired. If that press queues a stack
        // command, dispatch drops the open event that follows.
        deliver<SelectPressEvent>();
        deliver<OpenEvent_>();
        break;
      case WM_RBUTTONDOWN:
        deliver<ContextPressEvent>();
        break;
      case WM_RBUTTONUP:
        deliver<ContextReleaseEvent>();
        break;
      case WM_RBUTTONDBLCLK:
        deliver<ContextPressEvent>();
        deliver<ContextOpenEvent>();
        break;
      case WM_MBUTTONDOWN:
        deliver<MiddlePressEvent>();
        break;
      case WM_MBUTTONUP:
        deliver<MiddleReleaseEvent>();
        break;
      case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word of wparam: 0xFF88 becomes -120.
        deliver<WheelEvent>(static_cast<int>(static_cast<std::int16_t>(wparam >> 16 & 0xFFFF)));
        break;
      case wm_mousehover:
        hovered({x, y});
        break;
      default:
        break;
    }
  }

  void recheck_pointer() {
    // A move of zero makes controls look at the resting pointer again. Before the first mouse move
    // there is no real position to test, so nothing is sent.
    if (pointer_seen) deliver<PositionEvent>(math::Point2<int>(0, 0));
  }

  template <class E, class... Args>
  void deliver(Args&&... args) {
    E event(input, std::forward<Args>(args)...);
    dispatch(event);
  }

  // Works in two passes, collecting the catchers and then letting them process, so that changes to
  // the tree during processing do not disturb the walk.
  void dispatch(events::Event& event) {
    if (!owner.commands_empty()) return;
    struct Reset {
      Impl& impl;
      // The destructor empties the shared list on each way out, including an exception, so the
      // next event starts with no old catchers.
      ~Reset() {
        impl.catchers.clear();
      }
    } reset{*this};
    for_each_root_control([&](Control& root) {
      collect(root, event);
      return false;
    });
    event.set_processed_by(nullptr);
    for (const VitalityRef<Control>& catcher : catchers) {
      Control* control = catcher.get();
      // A control destroyed by an earlier catcher's handling yields null here and is passed over.
      if (control == nullptr) continue;
      // Processing does not stop at the first control that acts: later catchers still get the
      // event and can read processed_by, which keeps the first one.
      if (control->process_event(event).get() && event.processed_by() == nullptr) event.set_processed_by(control);
    }
  }

  // Children first, topmost first; a disabled or hidden control hides its subtree.
  void collect(Control& control, events::Event& event) {
    if (!control.is_enabled() || !control.is_visible()) return;
    for_each_child_control(control, [&](Control& child) {
      collect(child, event);
      return false;
    });
    // Added after its children, so a parent processes the event later than they do.
    if (control.catch_event(event).get()) catchers.emplace_back(control);
  }

  // Visits the controls among the widget manager's children, topmost first,
  // until the visitor answers true.
  template <class Visit>
  void for_each_root_control(Visit visit) {
    if (widget_manager == nullptr) return;
    visit_controls(widget_manager->children, visit);
  }

  template <class Visit>
  static void for_each_child_control(Control& control, Visit visit) {
    visit_controls(control.widget().children, visit);
  }

  template <class Visit>
  static void visit_controls(const Kite::WidgetContainer::WidgetList& widgets, Visit& visit) {
    // A copy: a visitor may change the tree.
    const std::vector<Kite::Widget*> snapshot(widgets.begin(), widgets.end());
    // Later widgets in the list lie on top, hence the reverse walk; widgets that are not controls
    // are skipped.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
      Control* control = Control::control_of_widget(*it);
      if (control != nullptr && visit(*control)) return;
    }
  }

  void cursor_moved(const math::Point2<int>& point) {
    // A tooltip stays while the pointer is over it, as judged by its own hit test, and goes as
    // soon as the pointer moves off.
    if (tooltip && !tooltip->hit_test(point)) dismiss_tooltip();
  }

  void hovered(const math::Point2<int>& point) {
    // No popup in the manager means that the tooltip was already taken down elsewhere, so it is
    // just forgotten, without on_dismissed or another removal.
    if (tooltip && (widget_manager == nullptr || widget_manager->popupWidget == nullptr)) tooltip.reset();
    if (tooltip && tooltip->hit_test(point)) return;
    std::shared_ptr<Tooltip> found = find_tooltip(point);
    if (found) {
      show_tooltip(std::move(found), point);
    } else if (tooltip) {
      dismiss_tooltip();
    }
  }

  void dismiss_tooltip() {
    // Needs a tooltip to be set, which the callers check. The local pointer keeps it alive until
    // its widget has left the manager, while the member is already empty when on_dismissed runs.
    std::shared_ptr<Tooltip> dismissed = std::move(tooltip);
    tooltip.reset();
    dismissed->on_dismissed();
    if (widget_manager != nullptr) widget_manager->RemovePopupCommandWidget();
  }

  // Only the top screen and what lies above it are searched.
  std::shared_ptr<Tooltip> find_tooltip(const math::Point2<int>& point) {
    std::shared_ptr<Tooltip> found;
    for_each_root_control([&](Control& root) {
      found = search_tooltip(root, point);
      // A screen's root control ends the search even when it has no tooltip, so a covered screen
      // never shows one through the screen above it.
      return found != nullptr || dynamic_cast<ScreenControl*>(&root) != nullptr;
    });
    return found;
  }

  static std::shared_ptr<Tooltip> search_tooltip(Control& control, const math::Point2<int>& point) {
    // A point outside a parent rules out its children too, even one that reaches beyond the
    // parent's bounds.
    if (!control.is_enabled() || !control.is_visible() || !control.hit_test(point)) return nullptr;
    std::shared_ptr<Tooltip> found;
    for_each_child_control(control, [&](Control& child) {
      found = search_tooltip(child, point);
      return found != nullptr;
    });
    // The deepest control with a tooltip wins; a parent's own tooltip serves the parts where no
    // child has one.
    return found ? found : control.tooltip();
  }

  void show_tooltip(std::shared_ptr<Tooltip> shown, const math::Point2<int>& point) {
    const std::optional<Control::Point> place = tooltip_place(*shown, point);
    if (!place) {
      // With no acceptable place the old tooltip goes as well, rather than staying beside
      // something it does not describe.
      if (tooltip) dismiss_tooltip();
      return;
    }
    tooltip = std::move(shown);
    tooltip_point = point;
    if (widget_manager != nullptr) {
      widget_manager->RemovePopupCommandWidget();
      widget_manager->SetPopupCommandWidget(&tooltip->widget());
    }
    tooltip->set_position(*place);
  }

  // Centred on the point and above it, else below the cursor, kept on the
  // screen; moved to the nearest place that leaves clear what the tooltip
  // itself keeps readable; none where both ways would cover a free area or
  // find no such place.
  std::optional<Control::Point> tooltip_place(const Tooltip& shown, const math::Point2<int>& point) const {
    const Control::Dimensions size = shown.dimensions();
    const int app_width = Kite::gAppBase != nullptr ? Kite::gAppBase->logicalWidth : 0;
    // Centres on the point, then pushes back inside: a width of 100 at x 30 gives -20, moved to 0;
    // at x 780 in an 800 wide application it gives 730, moved to 700.
    int x = point.x - size.width / 2;
    if (x < 0) x = 0;
    if (x + size.width > app_width) x = app_width - size.width;
    const Control::Point offset = shown.hover_offset();
    const std::vector<math::Rectangle2<int>> own_areas = shown.clear_areas(point);
    std::optional<Control::Point> nearest;
    int nearest_cost = 0;
    // For a point at y 200 and a height of 40, the tries are 162, whose bottom edge at 202
    // overlaps the point by 2, and 224, below the cursor.
    for (int y : {point.y - (size.height - 2), point.y + cursor_height}) {
      if (y < 0) y = 0;
      // The offset is taken off here, so the areas, the costs and the final position are compared
      // in terms of the tooltip's own position, not its centred place.
      const Control::Point wanted{x - offset.x, y - offset.y};
      const std::optional<Control::Point> at = nearest_clear(wanted, size, own_areas);
      if (!at || !leaves_free(*at, size)) continue;
      const int cost = move_cost(wanted, *at);
      // Each cost counts from that try's own wanted place. The strict comparison lets the place
      // above win a tie, as when both are clear and cost 0.
      if (!nearest || cost < nearest_cost) {
        nearest = at;
        nearest_cost = cost;
      }
    }
    return nearest;
  }

  // A move up or down counts four times: a tooltip beside its point reads
  // better than one over the rows of other things above or below it.
  static int move_cost(const Control::Point& from, const Control::Point& to) {
    // Moving 30 sideways costs 30, while moving 10 down costs 40, so the sideways place is taken.
    return std::abs(to.x - from.x) + 4 * std::abs(to.y - from.y);
  }

  // The wanted place when it covers none of the areas; else the nearest
  // place on the screen that covers none, its edges against theirs; none
  // when there is no such place.
  static std::optional<Control::Point> nearest_clear(const Control::Point& wanted, const Control::Dimensions& size,
                                                     const std::vector<math::Rectangle2<int>>& areas) {
    const auto clear = [&](const Control::Point& at) {
      const math::Rectangle2<int> placed(at, size);
      return std::none_of(areas.begin(), areas.end(),
                          [&placed](const math::Rectangle2<int>& area) { return math::overlaps(placed, area); });
    };
    // A clear wanted place is returned as it is, without the screen check that the other
    // candidates have to pass.
    if (clear(wanted)) return wanted;
    // Candidates pair each x with each y, wanted ones included, so a move can follow one axis.
    // Wanting (100, 50) at 40 by 20 against an area from (90, 40) to (130, 80) gives xs 100, 50,
    // 130 and ys 50, 20, 80; (130, 50) wins at cost 30. This relies on math::overlaps not counting
    // edges that merely touch.
    std::vector<int> xs{wanted.x};
    std::vector<int> ys{wanted.y};
    for (const math::Rectangle2<int>& area : areas) {
      xs.insert(xs.end(), {area.left - size.width, area.right});
      ys.insert(ys.end(), {area.top - size.height, area.bottom});
    }
    std::optional<Control::Point> nearest;
    for (const int x : xs) {
      for (const int y : ys) {
        const Control::Point at{x, y};
        // The overlap test over the areas comes last, for candidates that are on the screen and
        // cheaper than the best so far; on equal cost the earlier one stays.
        if (!on_screen(at, size) || (nearest && move_cost(wanted, at) >= move_cost(wanted, *nearest)) || !clear(at))
          continue;
        nearest = at;
      }
    }
    return nearest;
  }

  static bool on_screen(const Control::Point& at, const Control::Dimensions& size) {
    // Without an application there are no bounds to test against, so nearest_clear can then return
    // the wanted place or nothing.
    if (Kite::gAppBase == nullptr) return false;
    return at.x >= 0 && at.y >= 0 && at.x + size.width <= Kite::gAppBase->logicalWidth &&
           at.y + size.height <= Kite::gAppBase->logicalHeight;
  }

  bool leaves_free(const Control::Point& at, const Control::Dimensions& size) const {
    const math::Rectangle2<int> placed(at, size);
    return std::none_of(tooltip_free_areas.begin(), tooltip_free_areas.end(),
                        [&placed](const math::Rectangle2<int>& area) { return math::overlaps(placed, area); });
  }

  void keep_tooltip_off_free_areas() {
    if (!tooltip || leaves_free(tooltip->position(), tooltip->dimensions())) return;
    // Places the same tooltip anew around the point where it was first shown, not around its
    // present position; if no place is left, show_tooltip dismisses it.
    show_tooltip(tooltip, tooltip_point);
  }

  int modal_count() const { return static_cast<int>(modal_screens.size()); }

  ScreenSystem& owner;
  Kite::WidgetManager* widget_manager;
  ResourceManager* resource_manager;
  Input input;
  // Set by the first mouse move and never cleared; until then the cursor in the input is not a
  // real position.
  bool pointer_seen = false;
  // Filled and emptied within one dispatch; the references let a control die before its turn.
  std::vector<VitalityRef<Control>> catchers;
  // The screens attached by a modal push and not yet detached: their number
  // is the modal count, which so stays right when one is destroyed while
  // stacked and its blank entry is popped later.
  std::vector<const screens::Screen*> modal_screens;
  std::shared_ptr<Tooltip> tooltip;
  // Where the pointer rested when the tooltip was shown.
  math::Point2<int> tooltip_point;
  std::vector<math::Rectangle2<int>> tooltip_free_areas;
  std::shared_ptr<ChangeScreenEffect> change_effect;
};

ScreenSystem::ScreenSystem(Kite::WidgetManager* widget_manager, ResourceManager* resource_manager)
    : impl_(std::make_unique<Impl>(*this, widget_manager, resource_manager)) {}

ScreenSystem::~ScreenSystem() {
  // Must come before impl_ is reset, because detaching a screen uses the widget manager, the
  // effect and the modal list held there.
  release_screens();
  impl_.reset();
}

void ScreenSystem::on_stack_changed() {
  if (impl_->change_effect) impl_->change_effect->on_stack_changed();
}

namespace {

void add_root(Kite::WidgetManager* manager, BasicScreen& screen) {
  if (manager != nullptr) manager->AddWidget(&screen.control().widget());
}

}  // namespace

void ScreenSystem::attach_screen(screens::Screen& screen) {
  auto* basic = dynamic_cast<BasicScreen*>(&screen);
  // Screens of another kind have no root control to add, so they get neither a widget nor the
  // attach hooks.
  if (basic == nullptr) return;
  basic->on_before_attach();
  add_root(impl_->widget_manager, *basic);
  basic->on_after_attach();
}

void ScreenSystem::attach_modal_screen(screens::Screen& screen) {
  auto* basic = dynamic_cast<BasicScreen*>(&screen);
  if (basic == nullptr) return;
  basic->on_before_attach();
  add_root(impl_->widget_manager, *basic);
  // Recorded before on_after_attach, so that hook already finds this screen in the modal count,
  // while on_before_attach does not.
  impl_->modal_screens.push_back(basic);
  basic->on_after_attach();
}

void ScreenSystem::detach_top_screen() {
  auto* screen = dynamic_cast<BasicScreen*>(top_screen());
  // The effect hears of the screen while its control is still in the widget manager, before the
  // removal below.
  if (impl_->change_effect && screen != nullptr) impl_->change_effect->on_screen_detached(*screen);
  if (screen == nullptr) return;
  if (impl_->widget_manager != nullptr) impl_->widget_manager->RemoveWidget(&screen->control().widget());
  screen->on_detached();
  // Does nothing for a screen that was not pushed as modal. For a modal one, on_detached still
  // finds it in the count and on_after_detach no longer does.
  std::erase(impl_->modal_screens, screen);
  screen->on_after_detach();
}

// The effect moves on by the application's update step, the time the step
// stands for: the engine's frame is shorter than a step (the game steps every
// 20 ms over 10 ms frames), and by it a transition took twice its length.
void ScreenSystem::update_change_effect() {
  if (!impl_->change_effect) return;
  const auto* application = dynamic_cast<const App*>(Kite::gAppBase);
  // A step of 20 ms moves the effect on by 0.02 seconds; without an App the step is 0 and the
  // effect stands still.
  const std::uint64_t step_ms = application != nullptr ? application->frame_time_ms() : 0;
  impl_->change_effect->update(static_cast<float>(static_cast<double>(step_ms) / 1000.0));
}

bool ScreenSystem::can_change_stack() { return !impl_->change_effect || impl_->change_effect->can_change_stack(); }

// A stack change can put other controls under a pointer that has not moved, and no mouse message
// would tell them.
void ScreenSystem::on_commands_executed() { recheck_pointer(); }

void ScreenSystem::recheck_pointer() { impl_->recheck_pointer(); }

void ScreenSystem::process_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  impl_->handle_message(message, wparam, lparam);
  // Runs for each message, including those that handle_message dropped, and gets the parameters as
  // they came, without the mouse remapping.
  on_message(message, wparam, lparam);
}

Kite::WidgetManager* ScreenSystem::widget_manager() const { return impl_->widget_manager; }
ResourceManager* ScreenSystem::resource_manager() const { return impl_->resource_manager; }
int ScreenSystem::modal_count() const { return impl_->modal_count(); }
const Input& ScreenSystem::input() const { return impl_->input; }
const std::shared_ptr<ChangeScreenEffect>& ScreenSystem::change_effect() const { return impl_->change_effect; }
void ScreenSystem::set_change_effect(std::shared_ptr<ChangeScreenEffect> effect) {
  impl_->change_effect = std::move(effect);
}

int ScreenSystem::cursor() const { return Kite::gAppBase != nullptr ? Kite::gAppBase->GetCursor() : 0; }

void ScreenSystem::set_cursor(int cursor) {
  // Skips the engine call when that cursor is already set.
  if (Kite::gAppBase != nullptr && cursor != this->cursor()) Kite::gAppBase->SetCursor(cursor);
}

void ScreenSystem::set_screen_mode(bool windowed, bool use_3d) {
  // A mode change is requested just when one of the two settings differs, so repeating the current
  // mode costs nothing.
  if (Kite::gAppBase == nullptr || (windowed == is_windowed() && use_3d == is_3d())) return;
  Kite::gAppBase->ChangeScreenMode(windowed, use_3d, false);
}

// Without an application the answers are windowed and not 3D.
bool ScreenSystem::is_windowed() const { return Kite::gAppBase == nullptr || Kite::gAppBase->windowed; }
bool ScreenSystem::is_3d() const { return Kite::gAppBase != nullptr && Kite::gAppBase->Is3DAccelerated(); }

void ScreenSystem::set_custom_cursors(bool custom) {
  if (Kite::gAppBase != nullptr) Kite::gAppBase->EnableCustomCursors(custom);
}

void ScreenSystem::set_tooltip_free_areas(std::vector<math::Rectangle2<int>> areas) {
  impl_->tooltip_free_areas = std::move(areas);
  // The new areas have to be stored first, since the check on the tooltip already on show reads
  // them.
  impl_->keep_tooltip_off_free_areas();
}

const std::vector<math::Rectangle2<int>>& ScreenSystem::tooltip_free_areas() const {
  return impl_->tooltip_free_areas;
}

// Compares addresses alone and calls nothing on the screen; one that was not attached as modal
// changes nothing.
void ScreenSystem::forget_attached_screen(BasicScreen& screen) { std::erase(impl_->modal_screens, &screen); }

}  // namespace corva::kite
