/*
 * Runs the start-up as a chain of callbacks: start shows the logo or goes straight to loading, the
 * logo's end starts the loading, and the loading's end opens the main menu. The Impl owns the
 * session and the background loader, and lends the session to the base controller through its
 * pointer. The logo is held here instead of in the base's list.
 */
#include "gui/screens/SingleSessionController.hpp"

#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "core/SingleSession.hpp"
#include "core/data_paths.hpp"
#include "gui/characters/LoaderController.hpp"
#include "gui/screens/ChangerScreenContext.hpp"
#include "gui/screens/LoadingScreen.hpp"
#include "gui/screens/LogoScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase_Impl_.hpp"
#include "platform/thread.hpp"

namespace corva::tidewell::gui {

class SingleSessionController::Impl : public SessionControllerBase_Impl_ {
 public:
  Impl(ScreenSystem& screen_system, core::Profiles& profiles)
      : SessionControllerBase_Impl_(screen_system, profiles), single_session(profiles) {
    session = &single_session;
  }

  void start_loading() {
    // Only marked here: this can run inside the logo's own finish handler, and destroying the logo
    // now would destroy its caller. The next on_update frees it; without a logo that reset does
    // nothing.
    release_held_screen = true;
    raise_priority();
    std::shared_ptr<LoadingScreen> loading = create_loading_screen(screen_system);
    loading->set_on_loaded([this] { on_loading_complete(); });
    owner->change_screen(loading);
  }

  void raise_priority() {
    saved_priority = platform::current_thread_priority();
    // Best effort: without the privilege the thread keeps its priority.
    platform::set_current_thread_priority(platform::THREAD_PRIORITY_HIGHEST);
  }

  void on_loading_complete() {
    platform::set_current_thread_priority(saved_priority);
    screen_system.load_cursors();
    auto context = std::make_shared<ChangerScreenContext>();
    kite::Skin& skin = *kite::properties_skin();
    context->animation =
        skin.get_a3d_animation(core::data_path(skin.value("root/change-screen-loading/animation", "path", "")));
    // Set before the push, so the menu finds the shared animation in place.
    owner->set_change_screen_context(std::move(context));
    owner->change_screen(create_main_menu_screen(screen_system));
  }

  // Null until the controller's constructor body sets it; start_loading needs it.
  SingleSessionController* owner = nullptr;
  core::SingleSession single_session;
  std::shared_ptr<LoaderController> loader_controller;
  int saved_priority = platform::THREAD_PRIORITY_NORMAL;
  std::unique_ptr<kite::BasicScreen> held_screen;
  bool release_held_screen = false;
};

SingleSessionController::SingleSessionController(ScreenSystem& screen_system, core::Profiles& profiles)
    : SessionControllerBase(std::make_unique<Impl>(screen_system, profiles)) {
  impl().owner = this;
  impl().loader_controller = std::make_shared<LoaderController>(impl().single_session);
  impl().single_session.set_state_controller(impl().loader_controller);
}

// Members are destroyed in reverse order, the loader before the session, so the session is parted
// from the loader first.
SingleSessionController::~SingleSessionController() { impl().single_session.reset_state_controller(); }

// The cast holds because the constructor hands the base an Impl.
SingleSessionController::Impl& SingleSessionController::impl() const { return static_cast<Impl&>(base_impl()); }

LoaderController& SingleSessionController::loader_controller() const { return *impl().loader_controller; }

void SingleSessionController::start() {
  if (!kite::config_keys::screen_show_logo.value()) {
    impl().start_loading();
    return;
  }
  std::unique_ptr<LogoScreen> logo = create_logo_screen(screen_system());
  logo->set_on_finished([this] { impl().start_loading(); });
  // The logo is pushed past the controller's list: nothing ever asks for it.
  screen_system().push_screen(*logo);
  // Moving the pointer does not move the logo, so the reference just pushed stays valid.
  impl().held_screen = std::move(logo);
}

void SingleSessionController::on_update() {
  if (!impl().release_held_screen) return;
  impl().held_screen.reset();
  impl().release_held_screen = false;
}

}  // namespace corva::tidewell::gui
