/*
 * Stands between the window and the engine's own window procedure. A message for a known
 * application goes to the engine first, unless it is a refused close, and then to
 * handle_after_engine, which rearms hover tracking, reacts to the developer keys and queues input
 * in App_Impl_. Demo input enters the same queue through queue_demo_input, while the window's
 * matching messages are held back. The remaining functions keep the window's position in the
 * registry and compute a centred rectangle without moving a window.
 */
#include "corva/kite/app_window_procedure.hpp"

#include <cstdio>
#include <string>

#include "corva/kite/App.hpp"
#include "corva/kite/App_Impl_.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/PropertyWnd.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/config_keys.hpp"
#include "platform/registry.hpp"

namespace corva::kite {

namespace {

using platform::LPARAM;
using platform::WPARAM;

constexpr const char* window_position_key = "Software\\Corvalen07\\CommonParam\\AppPos";
constexpr int VK_F9 = 0x78;
constexpr std::uint32_t first_application_message = 0x8000;

// Mouse buttons, movement and wheel; key and character messages; the mouse
// over the frame; everything the application defines.
bool is_queued_input(std::uint32_t message) {
  return (message >= platform::WM_MOUSEMOVE && message <= 0x20D) ||
         (message >= platform::WM_KEYDOWN && message <= 0x108) || message == platform::WM_NCMOUSEMOVE ||
         message >= first_application_message;
}

// The keys, characters and mouse messages that a demo records.
bool is_demo_input(std::uint32_t message) {
  // Narrower than is_queued_input: movement over the frame and application messages are not
  // covered, so they still reach the queue while a demo plays.
  return (message >= platform::WM_MOUSEMOVE && message <= platform::WM_MOUSEWHEEL) ||
         message == platform::WM_KEYDOWN || message == platform::WM_KEYUP || message == platform::WM_CHAR ||
         message == platform::WM_SYSKEYDOWN || message == platform::WM_SYSKEYUP;
}

// The game receives input only once its screen stack exists and while the
// visual editor does not take the mouse and the keys for itself.
bool screen_stack_listens(const App_Impl_& impl) {
  // A true result also proves that screen_system is not null, which the hover case below relies on
  // before it calls through the pointer.
  return impl.screen_system != nullptr && !visual_holders_editing_enabled();
}

// In Win32 a hover request ends once the hover or the leave has been reported, so it has to be
// made again before another hover can arrive.
void rearm_hover_tracking(platform::WindowHandle window) {
  platform::track_mouse_event(window, platform::TME_HOVER,
                              static_cast<std::uint32_t>(config_keys::app_mouse_hover_time.value()));
}

void save_property_managers() {
  if (KitePropertyManager* common = common_property_manager()) common->flush();
  if (KitePropertyManager* language = lang_property_manager()) language->flush();
}

// Opening leaves full screen first, then restores the stored position and shows the property
// window. Closing hides it, stores the position and flushes the property managers.
void toggle_property_window(App& app) {
  PropertyWnd* property_window = PropertyWnd::instance();
  // Without the library there is no window to make room for or to save.
  if (!property_window->is_available()) return;
  const bool save_position = config_keys::app_save_window_pos.value();
  if (property_window->is_visible()) {
    property_window->hide();
    // The position is stored before center_window runs, so the registry keeps the place the window
    // had while the property window was open.
    if (save_position) {
      save_window_position(app.mainWindow);
      app.impl().center_window();
    }
    save_property_managers();
    return;
  }
  if (!app.windowed) {
    app.ChangeScreenMode(true, true, false);
    // Records the outcome rather than the request: the flag follows what app.windowed says after
    // the mode change.
    app.impl().windowed_for_property_window = app.windowed;
  }
  if (save_position) restore_window_position(app.mainWindow);
  property_window->show();
}

void toggle_visual_editor() {
  KiteVisualHoldersManager* editor = KiteVisualHoldersManager::instance();
  if (editor == nullptr) return;
  if (editor->is_enabled())
    editor->disable();
  else
    editor->enable();
}

void handle_after_engine(App& app, platform::WindowHandle window, std::uint32_t message, WPARAM wparam,
                         LPARAM lparam) {
  App_Impl_& impl = app.impl();
  switch (message) {
    case platform::WM_MOUSEMOVE:
      // A real move restarts the hover time. During a demo queue_demo_input does this instead, so
      // the real pointer does not disturb the demo's hover.
      if (!app.playingDemo) rearm_hover_tracking(window);
      break;
    case platform::WM_MOUSELEAVE: rearm_hover_tracking(window); break;
    case platform::WM_MOUSEHOVER:
      // Goes straight to the stack instead of the queue. WM_MOUSEHOVER lies outside the ranges of
      // is_queued_input, so it is not delivered a second time.
      if (screen_stack_listens(impl))
        impl.screen_system->process_message(message, wparam, lparam);
      break;
    case platform::WM_KEYDOWN:
      if (wparam == VK_F9) toggle_property_window(app);
      // The top bit of the key state tells that Ctrl is down. 'H' is compared as a virtual key
      // code, so Shift and Caps Lock make no difference.
      if (wparam == 'H' && (platform::key_state(platform::VK_CONTROL) & 0x8000) != 0) toggle_visual_editor();
      break;
    default: break;
  }
  // While a demo plays, its own input stands in for the window's.
  if (screen_stack_listens(impl) && is_queued_input(message) && !(app.playingDemo && is_demo_input(message)))
    impl.input_queue.emplace_back(message, static_cast<std::uint32_t>(wparam), static_cast<std::uint32_t>(lparam));
}

// One side shrunk to the work area gives the other by the client area's
// proportions.
int proportional_side(int side, int frame, int client_side, int client_other, int frame_other, int unchanged) {
  if (client_side == 0) return unchanged;
  // Only the client part is scaled, and the multiplication comes before the division to keep
  // precision. A width cut to 1024 with a 6-pixel frame, a 1600 x 1200 client and a 32-pixel frame
  // height gives 1018 * 1200 / 1600 + 32 = 795.
  return (side - frame) * client_other / client_side + frame_other;
}

}  // namespace

void queue_demo_input(App& app, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  // Hover is measured from the demo's last move, as it was from the window's.
  if (message == platform::WM_MOUSEMOVE) rearm_hover_tracking(app.mainWindow);
  App_Impl_& impl = app.impl();
  // Demo input passes the same test as the window's: it is dropped, not kept for later, while the
  // stack does not listen.
  if (screen_stack_listens(impl))
    impl.input_queue.emplace_back(message, static_cast<std::uint32_t>(wparam), static_cast<std::uint32_t>(lparam));
}

platform::LRESULT app_window_procedure(platform::WindowHandle window, std::uint32_t message, WPARAM wparam,
                                       LPARAM lparam) {
  auto* base = static_cast<Kite::KiteAppBase*>(platform::window_user_data(window));
  auto* app = dynamic_cast<App*>(base);
  // Null user data stays null through both casts, so a window not yet tied to an application gets
  // the default procedure.
  if (app == nullptr || app->impl().previous_window_procedure == nullptr)
    return platform::default_window_procedure(window, message, wparam, lparam);
  // A nonzero wparam skips the question and lets the close through. A refused close ends here and
  // the engine does not see it.
  if (message == platform::WM_CLOSE && wparam == 0 && !app->on_close_request()) return 0;
  // The engine's result is what the caller receives; the handling after it cannot change it.
  const platform::LRESULT result = app->impl().previous_window_procedure(window, message, wparam, lparam);
  handle_after_engine(*app, window, message, wparam, lparam);
  return result;
}

void save_window_position(platform::WindowHandle window) {
  platform::ScreenRect rect;
  if (!platform::window_rect(window, rect)) return;
  const std::string text = std::to_string(rect.left) + "; " + std::to_string(rect.top);
  platform::RegistryKey key = nullptr;
  if (platform::reg_create_key(platform::RegistryRoot::current_user, window_position_key, key) !=
      platform::ERROR_SUCCESS)
    return;
  // The key's default value, with its terminating zero as the registry keeps texts.
  platform::reg_set_value(key, "", platform::REG_SZ, text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
  platform::reg_close_key(key);
}

void restore_window_position(platform::WindowHandle window) {
  platform::RegistryKey key = nullptr;
  if (platform::reg_open_key(platform::RegistryRoot::current_user, window_position_key, key) !=
      platform::ERROR_SUCCESS)
    return;
  char text[255] = {};
  // One byte less than the buffer is offered, and the buffer starts zeroed, so the text stays
  // terminated even if the stored value is not.
  std::uint32_t size = sizeof(text) - 1;
  std::uint32_t type = 0;
  const long result = platform::reg_query_value(key, "", type, text, size);
  // Closed before the result is judged, so the returns below leave no key open.
  platform::reg_close_key(key);
  int left = 0;
  int top = 0;
  char separator = 0;
  // For "120; 45" the scan reads 120, then the semicolon, and %d skips the blank before 45, which
  // makes three fields.
  if (result != platform::ERROR_SUCCESS || type != platform::REG_SZ ||
      std::sscanf(text, "%d%c%d", &left, &separator, &top) != 3)
    return;
  platform::ScreenRect rect;
  if (!platform::window_rect(window, rect)) return;
  platform::set_window_pos(window, left, top, rect.right - rect.left, rect.bottom - rect.top);
}

platform::ScreenRect centred_window_rect(const platform::ScreenRect& work_area, const platform::ScreenRect& window,
                                         const platform::ScreenRect& client) {
  const int area_width = work_area.right - work_area.left;
  const int area_height = work_area.bottom - work_area.top;
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  const int client_width = client.right - client.left;
  const int client_height = client.bottom - client.top;
  const int frame_width = width - client_width;
  const int frame_height = height - client_height;
  if (width > area_width) {
    width = area_width;
    height = proportional_side(width, frame_width, client_width, client_height, frame_height, height);
  }
  // Tests the height already scaled by the step above. In a 1024 x 768 area the 795 from the
  // example of proportional_side is cut to 768, and the width becomes 736 * 1600 / 1200 + 6 = 987.
  if (height > area_height) {
    height = area_height;
    width = proportional_side(height, frame_height, client_height, client_width, frame_width, width);
  }
  // The halves round down, so an odd spare pixel falls to the right or below: (1024 - 987) / 2 is
  // 18 on the left and leaves 19 on the right.
  const int left = work_area.left + (area_width - width) / 2;
  const int top = work_area.top + (area_height - height) / 2;
  return platform::ScreenRect{left, top, left + width, top + height};
}

}  // namespace corva::kite
