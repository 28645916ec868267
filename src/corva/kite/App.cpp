/*
 * Runs the application on top of the engine's base class: it loads the configuration, hooks the
 * main window's procedure, drives the frame tick and takes everything down in order. Most state
 * lives in impl_, which the overrides share with the tick and the window procedure's bookkeeping.
 * Init reads the configuration name and property file names, so they have to be set before it. The
 * destructor saves the user configuration and releases impl_ last.
 */
#include "corva/kite/App.hpp"

#include "corva/LogChannel.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/App_Impl_.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/PropertyWnd.hpp"
#include "corva/kite/ResourceManager.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/app_window_procedure.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/utils/utils.hpp"
#include "engine/Dialog.hpp"
#include "engine/WidgetManager.hpp"
#include "platform/direct_draw_screen.hpp"
#include "platform/process.hpp"
#include "platform/thread.hpp"

namespace corva::kite {

namespace {

// Without focus for this long, every update sleeps a little.
constexpr std::uint64_t inactivity_before_sleep_ms = 5000;
constexpr std::uint32_t inactive_sleep_ms = 10;

struct ConfigFileNames {
  std::string application;
  std::string user;
  std::string user_fallback;
};

// Made once per process, by the first Init, and then reused.
const ConfigFileNames& config_file_names(const App& app, const std::string& name) {
  // The first call fixes the names for the process; a different name or executable folder passed
  // later changes nothing.
  static const ConfigFileNames names = [&] {
    ConfigFileNames made;
    const std::string& folder = app.executableFolder;
    const std::string config_folder = folder.empty() ? std::string() : folder + "/config/";
    // With folder "/opt/game" and name "shop" this gives "/opt/game/config/shop.cfg.xml"; without
    // a folder the name is not used.
    made.application = folder.empty() ? "_corva.cfg.xml" : config_folder + name + ".cfg.xml";
    std::string user_name = name;
    // An unnamed configuration takes the executable's base name for its user file, and "config"
    // when that is empty too.
    if (user_name.empty()) user_name = path_base_name(platform::executable_path());
    if (user_name.empty()) user_name = "config";
    made.user = product_path("config/" + user_name + "_user.cfg.xml");
    made.user_fallback = config_folder + name + "_user.cfg.xml";
    return made;
  }();
  return names;
}

// "screen/@present": any other word leaves the choice to the machine.
platform::PresentPath wished_present_path() {
  const std::string wish = config_keys::screen_present.value();
  if (wish == "window_surface") return platform::PresentPath::window_surface;
  if (wish == "renderer") return platform::PresentPath::renderer;
  return platform::PresentPath::automatic;
}

}  // namespace

App::App() : impl_(std::make_unique<App_Impl_>(*this)) {
  auto manager = std::make_unique<ResourceManager>(this);
  // The typed pointer is taken before ownership moves to the base's resourceManager; it does not
  // own the manager.
  impl_->resource_manager = manager.get();
  resourceManager = std::move(manager);
}

App::~App() {
  // The game has let its screen system go before this destructor runs.
  impl_->screen_system = nullptr;
  // Visibility has to be asked before the property window's instance is destroyed below.
  if (config_keys::app_save_window_pos.value() && PropertyWnd::instance()->is_visible())
    save_window_position(mainWindow);
  PropertyWnd::destroy_instance();
  // The earlier procedure is put back while impl_ still holds it, and only on a window that still
  // exists.
  if (platform::is_window(mainWindow) && impl_->previous_window_procedure != nullptr)
    platform::set_window_procedure(mainWindow, impl_->previous_window_procedure);
  if (widgetManager != nullptr) {
    // The engine's dialogs are the engine's to delete, after this.
    for (Kite::Dialog* dialog : dialogList) widgetManager->RemoveWidget(dialog);
    widgetManager->RemoveAllWidgets(true, true);
  }
  const std::string& user_file = config_file_names(*this, impl_->configuration_name).user;
  // An App destroyed before its configuration was loaded must not write over the user's file.
  if (impl_->configuration_loaded && !user_file.empty()) user_config().save(user_file);
  impl_.reset();
}

bool App::DoUpdateFrames() {
  // The tick comes first, so the engine's frame work in the same call runs after it.
  impl_->tick();
  return Kite::KiteAppBase::DoUpdateFrames();
}

void App::MakeWindow() {
  Kite::KiteAppBase::MakeWindow();
  const platform::WindowProcedure previous = platform::set_window_procedure(mainWindow, app_window_procedure);
  // A remade window comes with the engine's procedure again; one that kept
  // ours must not make it its own predecessor.
  if (previous != nullptr && previous != app_window_procedure) impl_->previous_window_procedure = previous;
  // Hover and leave tracking belongs to one window, so it is requested again for each window made.
  platform::track_mouse_event(mainWindow, platform::TME_HOVER | platform::TME_LEAVE, platform::HOVER_DEFAULT);
  if (windowed) impl_->center_window();
}

void App::ChangeScreenMode(bool wantWindowed, bool want3D, bool force) {
  Kite::KiteAppBase::ChangeScreenMode(wantWindowed, want3D, force);
  // An explicit mode change ends the property window's temporary hold; from here
  // full_screen_choice follows windowed alone.
  impl_->windowed_for_property_window = false;
}

// A window shown only for the property window's sake still counts as full screen: windowed and the
// flag both true give true.
bool App::full_screen_choice() const { return !windowed || impl_->windowed_for_property_window; }

void App::Init() {
  // The documents come first because the step settings and the present path are read from them,
  // and the present path has to be wished for before the engine's Init.
  load_config_documents();
  impl_->read_step_settings();
  platform::set_present_path_wish(wished_present_path());
  Kite::KiteAppBase::Init();
  // Created only after the engine's own Init has returned.
  impl_->screen_system = create_screen_system();
  // With the setting off the manager is given null, so no editor is installed.
  KiteVisualHoldersManager::set_instance(
      config_keys::app_use_visual_property_holders.value() ? &impl_->visual_holders_editor : nullptr);
  impl_->property_managers.load(common_property_manager_id, impl_->common_properties_file);
  impl_->property_managers.load(lang_property_manager_id, impl_->language_properties_file);
  impl_->connect_engine_services();
}

void App::MainLoop() { Kite::KiteAppBase::MainLoop(); }

bool App::UpdateApp() {
  ProfileScope scope("App::UpdateApp()");
  {
    ProfileScope base_scope("Base_::UpdateApp()");
    Kite::KiteAppBase::UpdateApp();
  }
  // The timer runs only while the application lacks focus. Losing focus restarts it from 0, so
  // separate absences do not add up, and regaining focus pauses it.
  Timer& timer = impl_->inactivity_timer;
  if (!active && timer.is_paused()) {
    timer.set_elapsed(0);
    timer.resume();
  } else if (active && !timer.is_paused()) {
    timer.pause();
  }
  // At exactly 5000 ms nothing happens yet; from 5001 ms each update gives up 10 ms until focus
  // returns.
  if (!active && timer.milliseconds() > inactivity_before_sleep_ms) {
    ProfileScope sleep_scope("sleep");
    platform::sleep_ms(inactive_sleep_ms);
  }
  return true;
}

void App::OnDemoInput(std::uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam) {
  // Demo input is queued here and not handled within this call.
  queue_demo_input(*this, message, wparam, lparam);
}

bool App::on_close_request() { return true; }

ScreenSystem* App::screen_system() const { return impl_->screen_system; }

ResourceManager& App::resource_manager() { return *impl_->resource_manager; }

// Takes effect only before the file names are first made, normally by Init; after that the process
// keeps the names it has.
void App::set_config_name(const std::string& name) { impl_->configuration_name = name; }

void App::set_common_properties_file(const std::string& file) { impl_->common_properties_file = file; }

void App::set_language_properties_file(const std::string& file) { impl_->language_properties_file = file; }

std::uint64_t App::frame_time_ms() const { return impl_->current_step; }

// The step in seconds: 16 ms gives 0.016.
float App::frame_time() const { return static_cast<float>(impl_->current_step) / 1000.0f; }

float App::fps() const { return impl_->fps_counter.frames_per_second(); }

// The rate of the slowest frame counted: a longest frame of 0.05 seconds gives 20.
float App::min_fps() const { return 1.0f / impl_->fps_counter.longest_frame_seconds(); }

void App::load_config_documents() {
  if (impl_->configuration_loaded) return;
  // Set before the work, so a repeated Init, or a call made while the documents load, does not
  // load them again.
  impl_->configuration_loaded = true;
  const ConfigFileNames& names = config_file_names(*this, impl_->configuration_name);
  sync_application_config(names.application);
  // The user document gets two names, the product path's file and a fallback in the application's
  // config folder; the destructor saves only to the first.
  sync_user_config(names.user, names.user_fallback);
}

}  // namespace corva::kite
