/*
 * Keeps the mouse pointer in step with what lies under it. set_cursor loads an animation through
 * the skin and gives it to the application as the custom cursor's image, while activate,
 * reset_cursor and pointer moves only choose which cursor number the screen system shows. Moves
 * are watched and passed on, so the control takes none of them from the scene.
 */
#include "gui/desktop/ItemCursorControl.hpp"

#include <utility>

#include "corva/kite/A3DCursorDrawer.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/KiteAppBase.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"

namespace corva::tidewell::gui {

namespace {

// Without an application object the call does nothing. A null drawer clears the image, as the
// destructor does.
void set_custom_cursor_image(std::shared_ptr<Kite::BaseCursorDrawer> drawer) {
  if (Kite::gAppBase != nullptr) Kite::gAppBase->SetCursorImage(ItemCursorControl::custom_cursor, std::move(drawer));
}

}  // namespace

struct ItemCursorControl::Impl {
  Impl(std::string root, kite::ScreenSystem& screen_system) : root(std::move(root)), screen_system(screen_system) {}

  std::string root;
  kite::ScreenSystem& screen_system;
  std::string cursor_name;
  // The side chosen by the last switch a move made. activate and reset_cursor leave it alone, so
  // it can differ from the cursor now shown.
  bool custom_shown = true;

  // Cursor animations are loaded afresh, kept out of the skin's cache, as
  // the held items change during a level.
  std::shared_ptr<kite::a3d::Animation> load(const std::string& name) const {
    const std::string path = kite::properties_skin()->value(root + "/cursors/" + name, "path", "");
    if (path.empty()) return nullptr;
    return AnimationLoaderByPath(true).load(path);
  }

  void show(int cursor) {
    if (screen_system.cursor() != cursor) screen_system.set_cursor(cursor);
  }
};

ItemCursorControl::ItemCursorControl(const std::string& skin_path, kite::ScreenSystem& screen_system)
    : BasicStatic(skin_path), impl_(std::make_unique<Impl>(skin_path, screen_system)) {
  set_input_transparent(false);
}

ItemCursorControl::~ItemCursorControl() { set_custom_cursor_image(nullptr); }

void ItemCursorControl::set_cursor(const std::string& name) {
  if (name == impl_->cursor_name) return;
  std::shared_ptr<kite::a3d::Animation> animation = impl_->load(name);
  if (!animation) return;
  set_custom_cursor_image(std::make_shared<kite::A3DCursorDrawer>(std::move(animation)));
  // Stored only after a successful load, so a failed one keeps the old name together with the old
  // image.
  impl_->cursor_name = name;
}

const std::string& ItemCursorControl::cursor_name() const { return impl_->cursor_name; }

void ItemCursorControl::activate() { impl_->show(custom_cursor); }

void ItemCursorControl::reset_cursor() { impl_->show(standard_cursor); }

kite::EventCatch ItemCursorControl::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::PositionEvent*>(&event) != nullptr;
}

kite::EventProcessed ItemCursorControl::do_process_event(kite::events::Event& event) {
  const auto* move = dynamic_cast<kite::PositionEvent*>(&event);
  if (move == nullptr) return false;
  const Point origin = absolute_position();
  const Dimensions size = dimensions();
  const Point point = move->position();
  // The right and bottom edges are outside: with origin.x 100 and a width of 50, x 149 is inside
  // and x 150 is not.
  const bool inside = point.x >= origin.x && point.x < origin.x + size.width && point.y >= origin.y &&
                      point.y < origin.y + size.height;
  if (!inside) return false;
  // A non-null processed_by means another control took the move, so the test tells something only
  // after the others have had the event.
  const bool caught = event.processed_by() != nullptr;
  if (caught && impl_->custom_shown) {
    impl_->custom_shown = false;
    // Only the custom cursor is replaced; any other cursor number set meanwhile stays.
    if (impl_->screen_system.cursor() == custom_cursor) impl_->screen_system.set_cursor(standard_cursor);
  } else if (!caught && !impl_->custom_shown) {
    impl_->custom_shown = true;
    impl_->screen_system.set_cursor(custom_cursor);
  }
  return false;
}

}  // namespace corva::tidewell::gui
