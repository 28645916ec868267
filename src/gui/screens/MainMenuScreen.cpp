/*
 * Runs the main menu: it builds the menu's animations and buttons on activation, sees that a
 * player is logged in when shown, and turns button clicks into chains of screens and dialogues.
 * The screen's methods take the clicks and decide what to ask, while Impl owns the controls and
 * carries out the play flow. A dialogue's answer comes back through a handler that first pops the
 * dialogue and then goes on. The campaign and level screens come from factories shared by the
 * whole program, which are set from outside. When a level screen is attached, the heavy parts are
 * dropped, and the next activation builds them again.
 */
#include "gui/screens/MainMenuScreen.hpp"

#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "core/data_paths.hpp"
#include "core/player_name.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Timer.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/string_conversions.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/common/story_file_path.hpp"
#include "gui/controllers/MusicEngine.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "gui/screens/version_string.hpp"

namespace corva::tidewell::gui {

namespace {

corva::LogChannel channel("Main.MainMenu", corva::log_channel_info, 0);

// The menu's controls and animations have their skin nodes under this path, the play button for
// one at root/main/play-button.
const std::string skin_id = "root/main";
const std::string game_screen_skin_id = "root/game";

// Both start empty. Calling an empty std::function throws, so each use tests the factory first.
struct PlayScreenFactories {
  MainMenuScreen::ScreenFactory campaign;
  MainMenuScreen::ScreenFactory game;
};

// A static inside the function is built at the first call, so a setter may run before this file's
// own globals are initialised. The factories belong to no menu and stay set when one is destroyed.
PlayScreenFactories& play_screens() {
  static PlayScreenFactories factories;
  return factories;
}

// A fresh render of the animation named by the node's "path" in the common
// skin, kept out of the skin's cache: the menu drops it while a level runs.
std::unique_ptr<kite::a3d::AnimationRender> load_render(const std::string& node) {
  kite::Skin& skin = *kite::properties_skin();
  auto render = std::make_unique<kite::a3d::AnimationRender>();
  render->set_animation(skin.get_a3d_animation(core::data_path(skin.value(node, "path", "")), true));
  return render;
}

// The level screen is known by its skin path, so that the menu needs none of
// the level's classes.
bool is_game_screen(screens::Screen* screen) {
  // The cast gives null both for a null pointer and for a screen of another kind, so either counts
  // as not being the level.
  const auto* basic = dynamic_cast<kite::BasicScreen*>(screen);
  return basic != nullptr && basic->skin_path() == game_screen_skin_id;
}

// The least time by which the menu's clouds and title are advanced: about a thirtieth of a second,
// two frames of a display that shows 60 a second.
constexpr float kSceneryStep = 0.03f;

// The animations are null before the first build and after a level has taken the menu's memory, so
// a missing one is skipped.
void advance(kite::a3d::AnimationRender* render, float dt) {
  if (render != nullptr) render->update(dt);
}

void render(kite::a3d::AnimationRender* render, Kite::Graphics& g) {
  if (render != nullptr) render->render(g);
}

}  // namespace

// The click, finish and attach handlers capture this object's address or the screen's, so it stays
// in one place behind the screen's unique_ptr and is never copied or moved.
class MainMenuScreen::Impl {
 public:
  // Runs while the screen's impl_ is still unset, though its BasicScreen part is complete. The
  // control and the screen system can be used here, but a screen method that goes through impl_
  // cannot be called yet; the handlers are only stored.
  explicit Impl(MainMenuScreen& screen)
      : screen(screen),
        logoff(screen.control(), skin_id + "/logoff", ""),
        version(&screen.control(), skin_id + "/version", skin_id + "/version", kite::common_property_manager_id,
                kite::lang_property_manager_id),
        play_caption(screen.control(), skin_id + "/play-string"),
        options_caption(screen.control(), skin_id + "/options-string"),
        exit_caption(screen.control(), skin_id + "/exit-string") {
    version.spot().set_text(widen_string(version_string()));
    logoff.set_on_click([&screen] { screen.on_logoff(); });
    screen.screen_system().set_screen_attached_handler(
        [this](screens::Screen* attached) { on_screen_attached(attached); });
  }

  core::Session& session() const { return screen.session_controller().session(); }
  SessionControllerBase& controller() const { return screen.session_controller(); }

  // The campaign of the player logged in; empty when there is none, so that
  // play never runs without a player.
  std::shared_ptr<core::CampaignPlayer> campaign() const { return current_campaign_player(session()); }

  // Runs at each activation, so it has to work on empty members the first time and after a level,
  // and on filled ones otherwise. Assigning a new render frees the one before it.
  void build() {
    // The old buttons go first: a new one takes over their skin paths.
    release_buttons();
    play_button = make_button("/play-button", [this] { screen.on_play(); });
    options_button = make_button("/options-button", [this] { screen.on_options(); });
    exit_button = make_button("/exit-button", [this] { screen.on_exit(); });
    // Again, so that the captions lie above the buttons.
    for (kite::StaticString* caption : {&play_caption, &options_caption, &exit_caption})
      screen.control().add_child(*caption);
    logoff_background = load_render(skin_id + "/logoff-background");
    logo = load_render(skin_id + "/logo-animation");
    // Only the logo is placed from the skin; the other two animations are left where they load.
    const auto logo_position = kite::skin()->position(skin_id + "/logo-animation");
    logo->set_position(static_cast<float>(logo_position.x), static_cast<float>(logo_position.y));
    background = load_render(skin_id + "/background-animation");
    // Starts the background loading of the game's images.
    const auto& loads = session().state_controller();
    // Without a state controller only the loading ahead is skipped: all that the menu shows has
    // been built by now.
    if (!loads) return;
    loads->activate();
    // With no profile stored, the menu is about to ask for a new player, whose first play opens
    // with a story, so that story is loaded ahead.
    if (session().profiles().empty()) loads->preload_first_level_story();
  }

  // The suffix picks both the button's node and its sound: "/play-button" gives
  // root/main/play-button, with the sound named at root/main/play-button/sound-path. The handler
  // is moved into the button and lives as long as it does.
  std::unique_ptr<kite::Animation3dButtonProp> make_button(const std::string& suffix, std::function<void()> on_click) {
    const std::string path = skin_id + suffix;
    auto button = std::make_unique<kite::Animation3dButtonProp>(
        screen.control(), path, std::make_shared<AnimationLoaderByPath>(true), kite::common_property_manager_id);
    // Without a node the button stays silent rather than asking for the data folder itself.
    kite::Skin& skin = *kite::properties_skin();
    if (skin.attribute_exist(path + "/sound-path", "path")) button->set_sound_path(skin.path(path + "/sound-path"));
    button->set_on_click(std::move(on_click));
    return button;
  }

  // Resetting an empty pointer does nothing, so this may run before the first build or twice in a
  // row.
  void release_buttons() {
    play_button.reset();
    options_button.reset();
    exit_button.reset();
  }

  // Takes the seconds since the last frame. The buttons and the log-off background are stepped
  // every frame, so that they answer the player smoothly.
  void update(float dt) {
    // The clouds and the title move less than a pixel a frame: stepping them a few times a second less
    // than the frames leaves the device frames in between that repeat the last and cost nothing.
    scenery_time += dt;
    // The whole time gathered is passed on, not the fixed step, so the animations keep their speed
    // at any frame rate. At 60 frames a second the first frame gathers 0.017 and waits; the second
    // reaches 0.033, advances both by 0.033 and starts again from zero.
    if (scenery_time >= kSceneryStep) {
      advance(background.get(), scenery_time);
      advance(logo.get(), scenery_time);
      scenery_time = 0.0f;
    }
    for (kite::Animation3dButtonProp* button : {play_button.get(), options_button.get(), exit_button.get()})
      if (button != nullptr) button->advance(dt);
    advance(logoff_background.get(), dt);
  }

  // Later calls paint over earlier ones, so the background has to come first. The buttons and
  // captions belong to the screen's control and are not drawn here.
  void draw(Kite::Graphics& g) {
    render(background.get(), g);
    render(logo.get(), g);
    render(logoff_background.get(), g);
    version.spot().draw(&g);
  }

  // Without a player the button shows no name at all, not the raw "%name%".
  void show_logoff_label() {
    if (!session().has_current_profile()) {
      logoff.set_label(L"");
      return;
    }
    const std::wstring name = widen_string(core::shown_player_name(session().current_profile()->name()));
    logoff.set_label(kite::skin()->text_with_substitutions(skin_id + "/logoff/@label", {{L"%name%", name}}));
  }

  // A level needs the memory: the menu rebuilds all this when it comes back.
  void on_screen_attached(screens::Screen* attached) {
    // Other screens, such as the options or a question, leave the menu whole, so it can go on
    // being drawn beneath them.
    if (!is_game_screen(attached)) return;
    const Timer timer;
    background.reset();
    logo.reset();
    logoff_background.reset();
    release_buttons();
    channel << "Main menu unload: " << timer.elapsed_ms() << "ms" << std::endl;
  }

  // The question is popped before anything else, so that the next screen is put on the menu and
  // not on an answered question. Ok continues the saved game, new asks once more because progress
  // would be lost, and any other answer just returns to the menu.
  void on_confirm_saved_game(ConfirmSavedGameScreen::ButtonId id) {
    screen.screen_system().pop_screen();
    if (id == ConfirmSavedGameScreen::button_ok) return play();
    if (id != ConfirmSavedGameScreen::button_new) return;
    auto question = create_message_box_screen(screen.screen_system(), "root/new-game-confirmation",
                                              MessageBoxScreen::button_ok | MessageBoxScreen::button_cancel);
    question->set_result_handler([this](int value) { on_new_game_answer(value); });
    controller().show_modal(std::move(question));
  }

  // The player is looked up again, since the profile handed over for starting afresh must exist.
  // Play follows only after the profile has been renewed, so that it starts from the new state.
  void on_new_game_answer(int value) {
    screen.screen_system().pop_screen();
    if (value != MessageBoxScreen::button_ok || !campaign()) return;
    session().init_new_profile(session().current_profile());
    play();
  }

  // Once the story has been seen, play goes straight to the campaign screen. The first time, the
  // campaign screen is put on the stack before the story, so that the story covers it and the
  // level can later be opened above it.
  void play() {
    const std::shared_ptr<core::CampaignPlayer> player = campaign();
    if (!player) return;
    if (player->is_story_shown()) return push_campaign_screen();
    // The level screen switches the change effect on again at its first
    // update; without one the effect would stay off for good.
    const auto& effect = screen.screen_system().change_effect();
    if (session().is_first_level() && effect && play_screens().game) effect->set_enabled(false);
    session().set_current_beach(session().first_beach_id());
    auto story = create_story_screen(screen.screen_system(), start_story_of(session().current_level()));
    story->set_on_finish([this] { on_first_story_finished(); });
    push_campaign_screen();
    controller().change_screen(std::move(story));
    // Marked as the story starts, not as it ends, so a player who leaves halfway goes straight to
    // the campaign at the next play.
    player->set_story_shown();
  }

  void push_campaign_screen() {
    if (const ScreenFactory& factory = play_screens().campaign)
      controller().change_screen(factory(screen.screen_system()));
  }

  // The pop takes the story away and uncovers the campaign screen. The level then goes on top, so
  // that leaving the level leads back to the campaign and not to the menu.
  void on_first_story_finished() {
    screen.screen_system().pop_screen();
    if (const ScreenFactory& factory = play_screens().game) controller().change_screen(factory(screen.screen_system()));
  }

  // Without a current level the id is empty, which spares the caller a null check.
  static std::string start_story_of(const std::shared_ptr<core::LevelDescriptorBase>& level) {
    return level ? level->common_settings().start_level_story() : std::string();
  }

  // The list is gathered at the first preview and used again later. When no story can be shown,
  // play does nothing.
  void preview_stories() {
    if (preview_story_ids.empty()) collect_preview_stories();
    if (!preview_story_ids.empty()) show_preview_story(0);
  }

  // Lists the stories in playing order, each level's start story before its finish story. A story
  // named by several levels is listed once for each of them.
  void collect_preview_stories() {
    for (unsigned b = 0; b < session().beaches_size(); ++b) {
      const std::string& beach_id = session().beach_at(b)->id();
      for (unsigned l = 0; l < session().levels_size(beach_id); ++l) {
        const auto& level = session().level(beach_id, l).descriptor();
        if (!level) continue;
        add_preview_story(level->common_settings().start_level_story());
        add_preview_story(level->common_settings().finish_level_story());
      }
    }
  }

  // A story without a file ends as soon as it is shown, and a preview of
  // only such stories would go round its list for ever without a frame.
  void add_preview_story(const std::string& id) {
    if (id.empty()) return;
    if (story_file_path(id).empty()) {
      channel << "Preview story " << id << " has no file: left out" << std::endl;
      return;
    }
    preview_story_ids.push_back(id);
    channel << "Preview story " << id << " added" << std::endl;
  }

  // Needs a filled list, as the remainder by zero is undefined; the caller checks this. Each
  // finished story is popped before the next is shown, so the stack does not grow. With three
  // stories, index 2 leads to (2 + 1) % 3 = 0 and the round begins again.
  void show_preview_story(std::size_t index) {
    auto story = create_story_screen(screen.screen_system(), preview_story_ids[index]);
    story->set_on_finish([this, index] {
      screen.screen_system().pop_screen();
      show_preview_story((index + 1) % preview_story_ids.size());
    });
    controller().change_screen(std::move(story));
  }

  MainMenuScreen& screen;
  // Null until the first build and while a level holds the memory; the same goes for the other
  // renders and the three animated buttons.
  std::unique_ptr<kite::a3d::AnimationRender> background;
  std::unique_ptr<kite::a3d::AnimationRender> logo;
  // Time the clouds and the title have yet to be advanced by.
  float scenery_time = 0.0f;
  // Unlike the three animated buttons, this one is made once and kept while a level runs, so its
  // handler is set only in the constructor.
  kite::StringButton logoff;
  std::unique_ptr<kite::Animation3dButtonProp> play_button;
  std::unique_ptr<kite::Animation3dButtonProp> options_button;
  std::unique_ptr<kite::Animation3dButtonProp> exit_button;
  kite::TextSpotProp version;
  std::unique_ptr<kite::a3d::AnimationRender> logoff_background;
  kite::StaticString play_caption;
  kite::StaticString options_caption;
  kite::StaticString exit_caption;
  std::vector<std::string> preview_story_ids;
};

void MainMenuScreen::set_campaign_screen_factory(ScreenFactory factory) {
  play_screens().campaign = std::move(factory);
}

void MainMenuScreen::set_game_screen_factory(ScreenFactory factory) { play_screens().game = std::move(factory); }

MainMenuScreen::MainMenuScreen(ScreenSystem& system)
    : BasicScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {
  TutorialViewerController::install(system);
}

// The handler holds the address of Impl, which is destroyed right after this body. Left in place,
// it would run on freed memory at the next screen attached.
MainMenuScreen::~MainMenuScreen() { screen_system().set_screen_attached_handler(nullptr); }

void MainMenuScreen::on_activated() {
  BasicScreen::on_activated();
  impl_->build();
  screen_system().music_engine().play_playlist("main-menu");
}

void MainMenuScreen::on_shown() {
  BasicScreen::on_shown();
  // Comes before the label, which reads the current profile. When this can only open a card,
  // nobody is logged in yet and the label stays empty.
  ensure_profile();
  impl_->show_logoff_label();
  // Restarts the control's own background animation at each showing; it is not the render that
  // Impl keeps, and there may be none.
  if (const auto& background = control().background_animation()) background->set_time(0.0f);
}

void MainMenuScreen::calculate() {
  BasicScreen::calculate();
  impl_->update(static_cast<float>(screen_system().frame_time_ms()) / 1000.0f);
}

void MainMenuScreen::on_draw(Kite::Graphics& g) { impl_->draw(g); }

// Tries the cheapest way first: a player already logged in, then the one who played last. The new
// player card comes up only when no profile exists, and the selection when the last player's
// profile is no longer found.
void MainMenuScreen::ensure_profile() {
  core::Session& session = impl_->session();
  if (session.has_current_profile()) return;
  if (session.profiles().empty()) {
    auto new_player = create_new_player_screen(screen_system(), false);
    new_player->set_name_handler([this](const std::string& name) { on_new_player_name(name); });
    session_controller().show_modal(std::move(new_player));
    return;
  }
  if (const auto last = session.profiles().find(session.last_logged_profile())) {
    session.set_current_profile(last);
    return;
  }
  session_controller().show_modal(create_select_player_screen(screen_system()));
}

void MainMenuScreen::on_new_player_name(const std::string& typed) {
  core::Profiles& profiles = impl_->session().profiles();
  // The name is cleaned before it is tested, so that blanks around a known name do not make it
  // pass as a new one.
  const std::string name = core::shown_player_name(typed);
  if (name.empty() || profiles.contains_shown(name)) {
    channel << "New player name refused: \"" << typed << "\"" << std::endl;
    return;
  }
  screen_system().pop_screen();
  profiles.add(std::make_shared<core::Profile>(name));
  // The profile must be in the list before this search, which then gives the session the list's
  // own entry.
  impl_->session().set_current_profile(profiles.find(name));
}

// The preview mode is tested first because it needs no player. Otherwise the question about the
// saved game comes up only when the first level is passed; before that there is nothing worth
// keeping and play starts at once.
void MainMenuScreen::on_play() {
  if (kite::config_keys::debug_story_preview_mode.value()) return impl_->preview_stories();
  const std::shared_ptr<core::CampaignPlayer> player = impl_->campaign();
  core::Session& session = impl_->session();
  if (!player || session.beaches_size() == 0) {
    channel << "Play needs a player and a beach" << std::endl;
    return;
  }
  const std::string& beach_id = session.first_beach_id();
  // The count is tested first, so that level 0 is not asked for on a beach without levels.
  const bool passed = session.levels_size(beach_id) != 0 &&
                      player->level_state(beach_id, session.level(beach_id, 0).level_id()) == core::level_state_passed;
  if (!passed) return impl_->play();
  auto question = create_confirm_saved_game_screen(screen_system());
  question->set_result_handler([this](ConfirmSavedGameScreen::ButtonId id) { impl_->on_confirm_saved_game(id); });
  session_controller().show_modal(std::move(question));
}

void MainMenuScreen::on_options() {
  auto options = create_options_screen(screen_system());
  options->set_close_handler([this] { screen_system().pop_screen(); });
  session_controller().show_modal(std::move(options));
}

void MainMenuScreen::on_exit() {
  auto question = create_message_box_screen(screen_system(), "root/exit-confirmation",
                                            MessageBoxScreen::button_ok | MessageBoxScreen::button_cancel);
  question->set_result_handler([this](int value) { on_exit_answer(value); });
  session_controller().show_modal(std::move(question));
}

// The first pop removes the question whatever the answer. After ok a second pop removes the menu
// itself, unless the survey is shown instead, which leaves the menu on the stack.
void MainMenuScreen::on_exit_answer(int value) {
  screen_system().pop_screen();
  if (value != MessageBoxScreen::button_ok) return;
  if (kite::config_keys::app_survey_mode.value()) {
    screen_system().show_survey();
    return;
  }
  // With the menu gone the stack is empty and the application ends.
  screen_system().pop_screen();
}

const kite::StringButton& MainMenuScreen::logoff_button() const { return impl_->logoff; }

// Logs nobody out by itself: the current player stays until the selection screen changes it.
void MainMenuScreen::on_logoff() { session_controller().show_modal(create_select_player_screen(screen_system())); }

std::unique_ptr<MainMenuScreen> create_main_menu_screen(ScreenSystem& system) {
  return std::make_unique<MainMenuScreen>(system);
}

}  // namespace corva::tidewell::gui
