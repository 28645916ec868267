/*
 * Hooks the game's own work into the toolkit's screen stack. Attaching, detaching and ticking each
 * run the toolkit's step first; the first two then raise one shared tutorial event on the current
 * session, while the tick starts a newly set session controller, updates it and feeds the music
 * engine. The controller, its registry, the survey screen and the flags between them live in Impl,
 * which must exist before a controller can be set.
 */
#include "gui/screens/ScreenSystem.hpp"

#include <array>

#include "core/Session.hpp"
#include "core/TutorialCloseEvent.hpp"
#include "core/TutorialManager.hpp"
#include "core/data_paths.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/A3DCursorDrawer.hpp"
#include "corva/kite/App.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/controllers/MusicEngine.hpp"
#include "gui/screens/BasicScreen.hpp"
#include "gui/screens/SessionControllerRegistry.hpp"
#include "gui/screens/SingleSessionController.hpp"
#include "gui/screens/SurveyScreen.hpp"
#include "gui/screens/survey_address.hpp"
#include "platform/shell_open.hpp"

namespace corva::tidewell::gui {

static corva::LogChannel channel("Main.ScreenSystem", corva::log_channel_info, 0);

namespace {

constexpr std::array<const char*, 3> cursor_nodes = {"root/cursors/pointer", "root/cursors/hand",
                                                     "root/cursors/dragging"};

}  // namespace

class ScreenSystem::Impl {
 public:
  Impl(ScreenSystem& owner, core::Profiles& profiles, kite::App& application)
      : application(application), controllers(owner, profiles), music_engine("root/music-engine") {}

  // The tutorial manager is reached through the controller's session, so with no controller set
  // there is nobody to tell and the event is dropped.
  void raise_screen_changed() {
    if (session_controller) session_controller->session().tutorial_manager().raise_close_event(screen_changed);
  }

  kite::App& application;
  SessionControllerRegistry controllers;
  std::shared_ptr<SessionControllerBase> session_controller;
  // Raised by set_session_controller and consumed by the next update_change_effect. It is true
  // only while a controller is set, which is why the tick can call start() without a null check.
  bool start_pending = false;
  // Stays true once a controller has been started, even if another one replaces it later.
  bool controller_started = false;
  MusicEngine music_engine;
  bool focus = false;
  core::TutorialCloseEvent screen_changed;
  // Owned here because the stack is handed a plain reference. It is kept after the screen is
  // popped, and so also records that the survey has had its one showing.
  std::unique_ptr<SurveyScreen> survey_screen;
  ScreenAttachedHandler screen_attached;
};

ScreenSystem::ScreenSystem(Kite::WidgetManager* widget_manager, kite::ResourceManager* resource_manager,
                           core::Profiles& profiles, kite::App& application)
    : kite::ScreenSystem(widget_manager, resource_manager),
      impl_(std::make_unique<Impl>(*this, profiles, application)) {
  set_session_controller(impl_->controllers.create<SingleSessionController>());
}

// The order matters: the last event needs the controller's session, so it goes out before the
// controller is stopped and released. The attach handler is dropped next, then the survey screen,
// and the registry is cleared last.
ScreenSystem::~ScreenSystem() {
  impl_->raise_screen_changed();
  if (impl_->session_controller) impl_->session_controller->stop();
  impl_->session_controller.reset();
  impl_->screen_attached = nullptr;
  impl_->survey_screen.reset();
  impl_->controllers.clear();
}

// Only the game's own screens have a fader to restart; any other screen of the toolkit passes
// through untouched.
void ScreenSystem::on_push_requested(screens::Screen& screen) {
  if (auto* game_screen = dynamic_cast<BasicScreen*>(&screen)) game_screen->restart_fader();
}

void ScreenSystem::on_push_modal_requested(screens::Screen& screen) {
  if (auto* game_screen = dynamic_cast<BasicScreen*>(&screen)) game_screen->restart_fader_modal();
}

void ScreenSystem::attach_screen(screens::Screen& screen) {
  kite::ScreenSystem::attach_screen(screen);
  // Raised after the toolkit has attached the screen and before the handler runs, so the handler
  // comes after the tutorial has heard of the change.
  impl_->raise_screen_changed();
  if (impl_->screen_attached) impl_->screen_attached(&screen);
}

void ScreenSystem::detach_top_screen() {
  kite::ScreenSystem::detach_top_screen();
  impl_->raise_screen_changed();
  if (impl_->session_controller) impl_->session_controller->on_screen_detached();
}

void ScreenSystem::update_change_effect() {
  kite::ScreenSystem::update_change_effect();
  if (impl_->start_pending) {
    // Cleared before start() runs, so that a controller set from inside start() keeps its own
    // request and is started on the following tick.
    impl_->start_pending = false;
    impl_->controller_started = true;
    impl_->session_controller->start();
  }
  // A controller started just above also gets its first update in this same tick.
  if (impl_->session_controller) impl_->session_controller->update(frame_time_ms());
  impl_->music_engine.update(static_cast<float>(frame_time_ms()) / 1000.0f);
}

void ScreenSystem::set_session_controller(std::shared_ptr<SessionControllerBase> controller) {
  impl_->session_controller = std::move(controller);
  // Setting null cancels a start still pending and leaves the tick with only the music to run.
  impl_->start_pending = impl_->session_controller != nullptr;
}

const std::shared_ptr<SessionControllerBase>& ScreenSystem::session_controller() const {
  return impl_->session_controller;
}

bool ScreenSystem::controller_started() const { return impl_->controller_started; }
SessionControllerRegistry& ScreenSystem::controllers() { return impl_->controllers; }
std::uint64_t ScreenSystem::frame_time_ms() const { return impl_->application.frame_time_ms(); }
int ScreenSystem::screen_width() const { return impl_->application.logicalWidth; }
int ScreenSystem::screen_height() const { return impl_->application.logicalHeight; }
kite::App& ScreenSystem::application() const { return impl_->application; }
MusicEngine& ScreenSystem::music_engine() { return impl_->music_engine; }
void ScreenSystem::set_focus(bool focus) { impl_->focus = focus; }
// Focus counts as lost until set_focus(true) is first called, since the flag begins false.
bool ScreenSystem::is_focus_lost() const { return !impl_->focus; }

void ScreenSystem::set_screen_attached_handler(ScreenAttachedHandler handler) {
  impl_->screen_attached = std::move(handler);
}

void ScreenSystem::load_cursors() {
  kite::Skin& skin = *kite::properties_skin();
  // The index in cursor_nodes is the number the cursor is registered under: 0 pointer, 1 hand, 2
  // dragging. Reordering the array would swap the cursors.
  for (int number = 0; number < static_cast<int>(cursor_nodes.size()); ++number) {
    const std::string path = skin.value(cursor_nodes[number], "path", "");
    auto animation = skin.get_a3d_animation(core::data_path(path));
    // A cursor that cannot be drawn keeps the system's own.
    if (!animation) {
      channel << "No cursor animation for " << cursor_nodes[number] << ": \"" << path << "\"" << std::endl;
      continue;
    }
    impl_->application.SetCursorImage(number, std::make_shared<kite::A3DCursorDrawer>(std::move(animation)));
  }
  // The pointer is selected once the images are registered; the configuration then decides whether
  // custom cursors are used at all.
  set_cursor(0);
  impl_->application.EnableCustomCursors(kite::config_keys::screen_custom_cursors.value());
}

bool ScreenSystem::survey_shown() const { return impl_->survey_screen != nullptr; }

void ScreenSystem::open_survey() {
  // The shortcut beside the program names the page; only a web address is
  // handed to the desktop's opener, never a command or a local file.
  const std::string address = read_survey_address(impl_->application.executableFolder + "/survey.url");
  if (!platform::open_url(address)) channel << "The survey page cannot be opened: \"" << address << "\"" << std::endl;
}

bool ScreenSystem::show_survey() {
  // Answers false outside survey mode and after the first showing, so a caller can go on with what
  // it was doing.
  if (!kite::config_keys::app_survey_mode.value() || impl_->survey_screen) return false;
  pop_all_screens();
  impl_->survey_screen = create_survey_screen(*this);
  // Closing opens the page first and then pops the screen. A page that fails to open is only
  // logged, and the screen goes all the same.
  impl_->survey_screen->set_on_close([this] {
    open_survey();
    pop_screen();
  });
  push_screen(*impl_->survey_screen);
  return true;
}

}  // namespace corva::tidewell::gui
