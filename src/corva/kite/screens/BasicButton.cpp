/*
 * Turns cursor events into hover, press and click, and keeps the hand cursor in step.
 * do_process_event sorts events by type: positions switch activated, a press sets pressed, and a
 * release ends it and may call on_click. All of them use hit_test, which a mask can narrow to the
 * visible pixels. The overridable on_ methods play the state's sound, and the hover ones also call
 * the hover handler. State changes on disabling and hiding take down the hand as well, since it is
 * set on the whole application.
 */
#include "corva/kite/screens/BasicButton.hpp"

#include <cstdint>

#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/events.hpp"
#include "corva/replace_all.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"

namespace corva::kite {

namespace {

constexpr int arrow_cursor = 0;
constexpr int hand_cursor = 1;

// Without an application object the cursor reads as an arrow, its set count as 0, and setting it
// does nothing.
int application_cursor() { return Kite::gAppBase != nullptr ? Kite::gAppBase->GetCursor() : arrow_cursor; }

void set_application_cursor(int cursor) {
  if (Kite::gAppBase != nullptr) Kite::gAppBase->SetCursor(cursor);
}

std::uint32_t cursor_set_count() { return Kite::gAppBase != nullptr ? Kite::gAppBase->GetCursorSetCount() : 0; }

}  // namespace

struct BasicButton::State {
  std::function<void()> on_click;
  std::function<void(bool)> on_hover;
  // Kept apart from activated: a button pressed and then left stays pressed until the release.
  bool pressed = false;
  bool activated = false;
  std::shared_ptr<Kite::MemoryImage> input_mask;
  std::string sound_path;
  // Whether this button manages the hand itself; hand_shown says whether its hand is up now.
  bool own_hand_cursor = false;
  bool hand_shown = false;
  // The cursor's set count once the hand showed: when the cursor has been
  // set since (a button above took the hand, a slider shows its grip, a list
  // its hand), leaving puts no arrow over what was set.
  std::uint32_t hand_set_count = 0;
  bool cursor_inside = false;
};

BasicButton::BasicButton() : state_(std::make_unique<State>()) { use_own_hand_cursor(); }

BasicButton::BasicButton(Control& parent, const std::string& skin_path)
    : Control(parent, skin_path), state_(std::make_unique<State>()) {
  ToolkitSkin& skin = toolkit_skin();
  if (Kite::Image* mask = skin.find_image(skin_path + "/input_mask")) {
    // The mask is drawn into a memory image because hit_test reads single pixels from it.
    auto copy = std::make_shared<Kite::MemoryImage>();
    copy->Create(mask->GetWidth(), mask->GetHeight());
    Kite::Graphics g(copy.get());
    g.DrawImage(mask, 0, 0);
    state_->input_mask = std::move(copy);
  }
  if (skin.attribute_exist(skin_path + "/sound", "path")) state_->sound_path = skin.path(skin_path + "/sound");
  use_own_hand_cursor();
}

// A button destroyed under the cursor gets no further position event, so it gives up its hand
// here.
BasicButton::~BasicButton() { reset_own_hand_cursor(); }

bool BasicButton::hit_test(const Point& point) {
  if (!Control::hit_test(point)) return false;
  if (!state_->input_mask) return true;
  const Point origin = absolute_position();
  const int x = point.x - origin.x;
  const int y = point.y - origin.y;
  // A mask smaller than the control takes no cursor outside itself.
  Kite::MemoryImage& mask = *state_->input_mask;
  if (x >= mask.GetWidth() || y >= mask.GetHeight()) return false;
  // Any alpha above 0 takes the cursor, even a nearly clear edge pixel.
  return mask.get_pixel(x, y).alpha != 0;
}

std::shared_ptr<Tooltip> BasicButton::tooltip() { return state_->activated ? Control::tooltip() : nullptr; }

EventCatch BasicButton::do_catch_event(events::Event& event) {
  // Takes cursor events wherever they fall, since a button must also see the cursor leave and a
  // release outside it.
  return dynamic_cast<kite::CursorEvent*>(&event) != nullptr;
}

EventProcessed BasicButton::do_process_event(events::Event& event) {
  auto* cursor_event = dynamic_cast<kite::CursorEvent*>(&event);
  if (cursor_event == nullptr) return false;
  const Point point = cursor_event->position();
  if (dynamic_cast<PositionEvent*>(&event) != nullptr) return process_position(event, point);
  if (dynamic_cast<SelectPressEvent*>(&event) != nullptr) return process_press(event, point);
  if (dynamic_cast<SelectReleaseEvent*>(&event) != nullptr) return process_release(point);
  return false;
}

EventProcessed BasicButton::process_position(events::Event& event, const Point& point) {
  const bool hit = hit_test(point);
  bool consumed = false;
  // A position already handled by another control counts as leaving, even when it lies over this
  // button.
  if (hit && event.processed_by() == nullptr) {
    if (!state_->activated) {
      state_->cursor_inside = true;
      state_->activated = true;
      on_activated();
    }
    consumed = true;
  } else if (state_->activated) {
    state_->cursor_inside = false;
    state_->activated = false;
    on_deactivated();
  }
  if (state_->own_hand_cursor) {
    if (event.processed_by() != nullptr || !hit) {
      reset_own_hand_cursor();
    } else {
      // Set anew on coming over, so that a button below that had the hand
      // sees it set since.
      if (!state_->hand_shown || application_cursor() != hand_cursor) set_application_cursor(hand_cursor);
      state_->hand_shown = true;
      // Read after the hand was set, so that the count includes this button's own change.
      state_->hand_set_count = cursor_set_count();
    }
  }
  return consumed;
}

EventProcessed BasicButton::process_press(events::Event& event, const Point& point) {
  if (event.processed_by() != nullptr || !hit_test(point)) return false;
  state_->cursor_inside = true;
  // A second press with no release between them ends the first one and calls on_released instead
  // of on_pressed.
  state_->pressed = !state_->pressed;
  if (state_->pressed) {
    on_pressed();
  } else {
    on_released();
  }
  return true;
}

EventProcessed BasicButton::process_release(const Point& point) {
  if (!state_->pressed) return false;
  // Runs for a release anywhere, but the click needs the cursor still over the button. pressed is
  // cleared last, so during both calls an enabled button's state_index is still state_selected.
  on_released();
  if (hit_test(point) && state_->on_click) state_->on_click();
  state_->pressed = false;
  return true;
}

void BasicButton::on_visibility_changed() {
  Control::on_visibility_changed();
  if (!is_visible() && state_->own_hand_cursor) reset_own_hand_cursor();
}

void BasicButton::on_enabled_changed() {
  Control::on_enabled_changed();
  if (is_enabled()) return;
  // Leaving is announced here so that a handler told true on hover is also told false.
  if (state_->activated) {
    state_->cursor_inside = false;
    state_->activated = false;
    on_deactivated();
  }
  if (state_->own_hand_cursor) reset_own_hand_cursor();
}

void BasicButton::on_pressed() { play_state_sound("selected"); }
void BasicButton::on_released() { play_state_sound("deselected"); }

void BasicButton::on_activated() {
  play_state_sound("activated");
  if (state_->on_hover) state_->on_hover(true);
}

void BasicButton::on_deactivated() {
  play_state_sound("deactivated");
  if (state_->on_hover) state_->on_hover(false);
}

void BasicButton::set_on_click(std::function<void()> handler) { state_->on_click = std::move(handler); }
void BasicButton::set_on_hover(std::function<void(bool)> handler) { state_->on_hover = std::move(handler); }

void BasicButton::set_input_mask(std::shared_ptr<Kite::MemoryImage> mask) { state_->input_mask = std::move(mask); }

void BasicButton::set_sound_path(const std::string& path) { state_->sound_path = path; }

void BasicButton::use_own_hand_cursor() {
  set_hand_cursor(false);
  state_->own_hand_cursor = true;
}

void BasicButton::use_widget_hand_cursor() {
  // Done before own_hand_cursor is switched off, because process_position no longer takes down the
  // hand after that.
  reset_own_hand_cursor();
  set_hand_cursor(true);
  state_->own_hand_cursor = false;
}

void BasicButton::use_no_hand_cursor() {
  reset_own_hand_cursor();
  set_hand_cursor(false);
  state_->own_hand_cursor = false;
}

bool BasicButton::shows_hand_cursor() const { return state_->own_hand_cursor || widget().showsHandCursor; }

int BasicButton::state_index() const {
  // The order sets the precedence: a disabled button shows as disabled even while pressed, and a
  // pressed one as selected even when the cursor has left.
  if (!is_enabled()) return state_disabled;
  if (state_->pressed) return state_selected;
  return state_->activated ? state_active : state_normal;
}

bool BasicButton::is_pressed() const { return state_->pressed; }
bool BasicButton::is_activated() const { return state_->activated; }
bool BasicButton::is_cursor_inside() const { return state_->cursor_inside; }

void BasicButton::play_state_sound(const char* word) {
  if (state_->sound_path.empty()) return;
  std::string name = state_->sound_path;
  // With the path "click_%state%", a press plays "click_selected" and coming over plays
  // "click_activated".
  replace_all(name, "%state%", word);
  toolkit_host().play_sound(name, false, true);
}

void BasicButton::reset_own_hand_cursor() {
  if (!state_->hand_shown) return;
  state_->hand_shown = false;
  // If the count was 7 when the hand was shown and is 8 now, someone else has set the cursor
  // since, and it is left alone.
  if (cursor_set_count() == state_->hand_set_count) set_application_cursor(arrow_cursor);
}

}  // namespace corva::kite
