/*
 * Carries the program from its start to its exit code: the constructor reads the settings, Init
 * opens the window and builds what the game runs on, and UpdateApp then works once per update
 * until a stop signal or a finished automatic run asks for the shutdown. The command-line switches
 * only leave values in members, which Init turns into an automatic run, so they must be parsed
 * before it. The screen system is the shared centre: it is built on the player profiles, Init
 * fills it, and the handlers that may meet it missing test for it first. end_run combines the
 * run's result with the last save.
 */
#include "main/GameApp.hpp"

#include <charconv>
#include <optional>

#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "core/application_services.hpp"
#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/LogLevels.hpp"
#include "corva/paths.hpp"
#include "corva/string_conversions.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/ResourceManager.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/properties/PropertyViewHolder.hpp"
#include "corva/kite/properties/PropertyWndStyleHolder.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "corva/kite/utils/utils.hpp"
#include "corva/kite/xml/Document.hpp"
#include "engine/PakInterface.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "gui/characters/CustomerImages.hpp"
#include "gui/characters/Loader.hpp"
#include "gui/characters/SellerImages.hpp"
#include "gui/characters/SharkImages.hpp"
#include "gui/characters/StoryAnimations.hpp"
#include "gui/controllers/MusicEngine.hpp"
#include "gui/controllers/PlayPace.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/game_config_keys.hpp"
#include "main/AutomaticPlayRun.hpp"
#include "platform/ScaledClock.hpp"
#include "platform/message_box.hpp"
#include "platform/termination.hpp"
#include "platform/window.hpp"
#include "platform/window_messages.hpp"

namespace corva::tidewell {

static corva::LogChannel channel("GameApp", corva::log_channel_info, 0);

namespace {

constexpr const char* company_name = "Corvalen07";
constexpr const char* product_name = "Coralvane";
constexpr const char* change_effect_file = "data/Gui/Effects/ChangeScreenEffect/animation.a3d";

// Answers false while there is no pak interface, so a caller treats content it cannot reach as
// absent.
bool content_file_exists(const std::string& path) {
  return Kite::gPakInterface != nullptr && Kite::gPakInterface->FileExists(path.c_str());
}

// Takes off one separator at most: "data-en/" becomes "data-en", and an empty path stays empty.
std::string without_trailing_separator(std::string folder) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

GameApp::GameApp() : settings_(std::make_unique<kite::xml::Document>()) {
  // A start without a display says what the game needs and how its
  // automatic player plays without one.
  SetString("APP_REQUIRES_DIRECTX", L"Coralvane needs a display to show its window");
  SetString("NO_DISPLAY_ADVICE",
            L"To let the automatic player play the first level without a display, start it under a virtual X "
            L"server: xvfb-run -a ./coralvane -autoplay");
  companyName = company_name;
  productName = product_name;
  // All the settings read below come from this document, so a failed load ends the construction
  // here.
  if (!settings_->load("app.xml"))
    raise_runtime_error(CORVA_HERE, "The game's files are missing: app.xml. Please reinstall the game.\nCannot load app.xml");
  productVersion = kite::product_version();
  // Widens character by character, which is right only while the product name is plain ASCII.
  windowTitle = std::wstring(productName.begin(), productName.end());
  registryKey = std::string(company_name) + "\\" + product_name;
  waitForVSync = false;
  want3D = true;
  read_app_settings();
  channel << "Product version: " << productVersion << std::endl;
  channel << "Build version: " << kite::build_version() << std::endl;
  channel << "Revision: " << kite::revision_stamp() << std::endl;
  kite::set_path_postfix(std::string(company_name) + "/" + product_name + "/" + core::publisher_folder());
  set_config_name(product_name);
  // The layer loads both property files while it initialises.
  set_common_properties_file(core::properties_xml_path());
  set_language_properties_file(core::lang_properties_xml_path());
}

// The order is written out because the parts lean on each other; leaving it to the members' own
// destruction would not place the singletons and skins, which are no members, between the screen
// system and the profiles.
GameApp::~GameApp() {
  // Before the session the customers' set reads.
  gui::SharkImages::destroy();
  gui::SellerImages::destroy();
  gui::CustomerImages::destroy();
  screen_system_.reset();
  // The sound manager goes with the application: no instance of it may be
  // left playing for the next application of the process to touch.
  kite::release_all_sounds();
  gui::Loader::destroy();
  gui::StoryAnimations::destroy();
  kite::destroy_skin();
  kite::destroy_properties_skin();
  settings_.reset();
  // Last, since the screen system was built on a reference to these profiles.
  profiles_.reset();
}

// Each attribute is optional: one that is missing leaves its setting as it was.
void GameApp::read_app_settings() {
  std::wstring value;
  // Three outcomes: "false" lowers the levels to -2147483647, any other value raises them to the
  // largest int, and no attribute leaves them alone.
  if (settings_->get_attribute("root/app", "log_enabled", value)) {
    if (value == L"false")
      corva::lower_log_levels(corva::log_mask_all, static_cast<int>(0x80000001u));
    else
      corva::raise_log_levels(corva::log_mask_all, 0x7FFFFFFF);
  }
  if (settings_->get_attribute("root/app", "property_manager_selector_enabled", value) && value == L"false") {
    if (auto* registry = kite::property_manager_registry()) registry->make_read_only();
  }
  // Only the exact text "true" switches this on; any other value present switches it off.
  if (settings_->get_attribute("root/app", "need_save_profile", value)) need_save_profile_ = value == L"true";
}

// The steps build on each other: configuration, window, data folders, skins, services, then the
// game data and the images, and last the automatic run, which needs the finished screen system.
void GameApp::Init() {
  logicalWidth = 1024;
  logicalHeight = 768;
  // The window opens in the mode the player chose, so that the display is
  // made once rather than made and then remade by the mode change below.
  load_config_documents();
  windowed = !kite::config_keys::screen_full_screen.value();
  // From here on the screen system is used without a test, so create_screen_system must have been
  // called by the time this returns.
  App::Init();
  unfixedUpdates = kite::config_keys::app_unfixed_frames.value();
  // Written to the user configuration before the next line reads it back, so that a machine
  // without 3D gets false whatever was stored.
  if (!Is3DAvailable()) kite::user_config().set<bool>("screen/@acceleration_3d", false);
  const bool use_3d = kite::user_config().get<bool>("screen/@acceleration_3d", false);
  ChangeScreenMode(!kite::config_keys::screen_full_screen.value(), use_3d, false);

  const std::string data_folder = kite::config_keys::path_data_folder.value();
  // The language's folder stands beside the common one: "data" with the language "en" gives
  // "data-en".
  const std::string lang_data_folder = data_folder + "-" + core::language_code();
  core::set_data_folder(data_folder);
  core::set_lang_data_folder(lang_data_folder);
  kite::set_resource_local_root(without_trailing_separator(lang_data_folder));
  set_up_skins();
  // The game data's sprites, decors and sounds load through the skins.
  core::install_application_services();

  gui::Loader::create();
  install_change_effect();
  kite::set_sound_volume(kite::config_keys::sound_volume.value());
  kite::set_music_volume(kite::config_keys::music_volume.value());
  Kite::InitRasterTable();
  // Replaces the product name the constructor put in the title; the text comes from the skin, so
  // the skins must exist by now.
  windowTitle = kite::skin()->text("root/application-title");
  platform::set_window_text(mainWindow, windowTitle);
  if (kite::config_keys::debug_tunning_mode_enabled.value()) {
    properties::create_property_view_holder();
    properties::create_property_wnd_style_holder();
  }
  // Must come before the customers' images, which are created from this session.
  screen_system_->session_controller()->session().load_game_data();
  gui::StoryAnimations::create();
  gui::CustomerImages::create(screen_system_->session_controller()->session());
  gui::SellerImages::create();
  gui::SharkImages::create();
  screen_system_->music_engine().load_playlists();
  // The two lambdas capture nothing, so the factories hold no pointer to this application.
  gui::MainMenuScreen::set_game_screen_factory(
      [](gui::ScreenSystem& system) { return gui::create_game_screen(system); });
  gui::MainMenuScreen::set_campaign_screen_factory(
      [](gui::ScreenSystem& system) { return gui::create_campaign_screen(system); });
  // Empty both without "-autoplay" and after a refused value; no run is made in either case.
  if (automatic_play_mode_) {
    AutomaticPlayRun::enable_automatic_player(automatic_play_pace_);
    automatic_play_ = std::make_unique<AutomaticPlayRun>(*screen_system_, *automatic_play_mode_,
                                                         [this](int x, int y) { click_at(x, y); });
  }
}

// Each create call is handed only the resource manager; the paths, the language and the screen
// size reach the layer through the setters, which is why they come first.
void GameApp::set_up_skins() {
  kite::set_skin_properties_path(core::lang_properties_xml_path());
  kite::set_data_root(kite::config_keys::path_data_folder.value());
  kite::set_skin_language(core::language_code());
  kite::set_text_document_path(core::lang_strings_xml_path());
  kite::set_resources_path(core::resources_xml_path());
  kite::set_language_resources_path(core::lang_resources_xml_path());
  kite::set_screen_size(logic::config_keys::screen_lx.value(), logic::config_keys::screen_ly.value());
  kite::create_skin(&resource_manager());
  kite::set_common_properties_path(core::properties_xml_path());
  kite::create_properties_skin(&resource_manager());
}

// The effect is optional: without its file none is installed, and code that asks for the change
// effect has to expect null.
void GameApp::install_change_effect() {
  if (!content_file_exists(change_effect_file)) return;
  auto effect = std::make_shared<kite::ChangeScreenEffect>(*screen_system_, change_effect_file);
  effect->set_color(Kite::Color(0, 0, 0, 255), false);
  screen_system_->set_change_effect(std::move(effect));
}

void GameApp::GotFocus() {
  if (screen_system_) screen_system_->set_focus(true);
}

void GameApp::LostFocus() {
  if (screen_system_) screen_system_->set_focus(false);
}

// The application updates first, so that the automatic run acts on the state this update produced.
// The answer is true even when the end was asked for: the shutdown goes through RequestShutdown.
bool GameApp::UpdateApp() {
  App::UpdateApp();
  if (platform::termination_requested()) RequestShutdown();
  if (automatic_play_ && automatic_play_->update()) RequestShutdown();
  return true;
}

namespace {

// "-time_scale=N" (1 to 100): the program's clock runs N times faster than
// real time, so that the unattended runs of the tests (a campaign killed and
// restarted, a long soak) play in minutes. The clock stays to the end of the
// process: the engine's threads read it until they stop.
constexpr std::uint32_t max_time_scale = 100;
std::unique_ptr<platform::ScaledClock> scaled_clock;

// Takes the value only when the whole of it is a number in range: "10" passes, while "", "10x",
// "-5", "0" and "101" are refused. A refused value leaves the clock as it was.
bool speed_up_time(const std::string& value) {
  std::uint32_t factor = 0;
  const char* end = value.data() + value.size();
  const auto read = std::from_chars(value.data(), end, factor);
  if (read.ec != std::errc() || read.ptr != end || factor < 1 || factor > max_time_scale) return false;
  // Ends the former clock before the next is made, so that two never exist at once when the switch
  // is given twice; assigning alone would build the new one first.
  scaled_clock.reset();
  scaled_clock = std::make_unique<platform::ScaledClock>(factor);
  channel << "Time runs " << factor << " times faster than real time" << std::endl;
  return true;
}

// The switches of the automatic player's pace.
std::optional<gui::PlayPace> pace_switched_by(const std::string& name) {
  if (name == "-autoplay_pace") return gui::PlayPace::person;
  if (name == "-autoplay_slow") return gui::PlayPace::beginner;
  return std::nullopt;
}

}  // namespace

void GameApp::ParseCommandLine(const std::string& name, const std::string& value) {
  if (name == "-time_scale") {
    if (!speed_up_time(value))
      RefuseCommandLineParameter(name, value, "a number from 1 to " + std::to_string(max_time_scale));
    return;
  }
  // A pace alone starts no run; it waits for "-autoplay", in either order. Its value is ignored,
  // and the last pace given counts.
  if (const std::optional<gui::PlayPace> pace = pace_switched_by(name)) {
    automatic_play_pace_ = *pace;
    return;
  }
  if (name != "-autoplay") return App::ParseCommandLine(name, value);
  // Set before the value is examined, so that IsUnattendedRun already answers true when a bad
  // value is refused.
  automatic_play_asked_ = true;
  automatic_play_mode_ = AutomaticPlayRun::mode_named(value);
  if (!automatic_play_mode_) RefuseCommandLineParameter(name, value, "no value, campaign or loop");
}

bool GameApp::IsUnattendedRun() { return automatic_play_asked_ || App::IsUnattendedRun(); }

// With an automatic run: saved and every level complete gives 0, a failed level gives 1 whether or
// not the save worked, and a failed save alone gives 2.
int GameApp::end_run() {
  const int played = automatic_play_ && !automatic_play_->succeeded() ? 1 : 0;
  // Without profiles there is nothing to save, and the run's result stands alone.
  if (!profiles_ || profiles_->save()) return played;
  const std::string folder(corva::split_path(profiles_->path()).folder);
  channel << "The game ends with the progress not saved" << std::endl;
  if (automatic_play_) {
    automatic_play_->report_result_not_saved(folder);
    return played != 0 ? played : 2;
  }
  // A player without a folder of their own was told so at the start.
  if (!platform::termination_requested() && !folder.empty()) tell_progress_not_saved(folder);
  // Without an automatic run this is 0, even though the save failed.
  return played;
}

// Takes its text from the skin, so it must be called before the destructor destroys it.
void GameApp::tell_progress_not_saved(const std::string& folder) {
  const std::wstring text = kite::skin()->text_with_substitutions(
      "root/progress-not-saved/text", {{L"%file%", corva::widen_string(folder)}});
  platform::message_box(mainWindow, corva::narrow_string(text).c_str(), productName.c_str(),
                        platform::MB_OK | platform::MB_ICONWARNING | platform::MB_SETFOREGROUND);
}

// Sends the move first, so that the pointer is at the point before the button goes down.
// MK_LBUTTON goes with the press alone, as the button is no longer held at the release.
void GameApp::click_at(int x, int y) {
  const auto point = platform::make_lparam(x, y);
  platform::send_message(mainWindow, platform::WM_MOUSEMOVE, 0, point);
  platform::send_message(mainWindow, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, point);
  platform::send_message(mainWindow, platform::WM_LBUTTONUP, 0, point);
}

// The stack is also empty before the session starts, hence the test of the controller; a queued
// command may still bring up a screen, hence the test of the commands.
bool GameApp::is_finished() {
  return screen_system_ && screen_system_->controller_started() && screen_system_->stack_empty() &&
         screen_system_->commands_empty();
}

kite::ScreenSystem* GameApp::create_screen_system() {
  // Made first, because the screen system takes the profiles by reference.
  profiles_ = std::make_unique<core::Profiles>(kite::product_path(logic::config_keys::saves_profiles.value()));
  screen_system_ = std::make_unique<gui::ScreenSystem>(widgetManager.get(), &resource_manager(), *profiles_, *this);
  // Hands out a plain pointer; the application keeps the ownership.
  return screen_system_.get();
}

// True lets the program close. The first request may bring up the survey instead and answers
// false; a second, with the survey showing, opens it and answers true. When no survey comes up,
// the first request closes.
bool GameApp::on_close_request() {
  if (!screen_system_) return true;
  if (screen_system_->survey_shown()) {
    screen_system_->open_survey();
    return true;
  }
  return !screen_system_->show_survey();
}

}  // namespace corva::tidewell
