/*
 * Runs the campaign map: it builds the map's controls from the player's progress, animates them
 * and leads on to the upgrades, story, perks and game screens. Nothing is built until the player
 * has seen the story, so most control pointers may be null and are checked before use. Each
 * activation rebuilds the controls, then the beach pictures and replay buttons, then the
 * background; update also rebuilds when the story flag changes. Session and player hold the
 * lasting state, while this screen remembers only the story flag and the last known decor
 * experience.
 */
#include "gui/screens/CampaignScreen.hpp"

#include <cmath>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/Session.hpp"
#include "core/TutorialCloseEvent.hpp"
#include "core/TutorialManager.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/controllers/MusicEngine.hpp"
#include "gui/controls/CampaignLevelMarkersControl.hpp"
#include "gui/controls/CampaignProgressControl.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/LevelRequirementsControl.hpp"
#include "gui/controls/MoneyControl.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "gui/common/gui_utils.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

// The two paths below are built from this string at start-up, so it has to stay above them.
const std::string skin_id = "root/campaign";
const std::string beach_buttons_path = skin_id + "/beach-buttons/";
const std::string replay_positions_path = skin_id + "/replay-positions/";

using Holders = std::vector<std::shared_ptr<properties::PropertyHolder>>;

// The animation named by the node's "path" in the common skin, loaded
// without being kept in the skin's cache.
std::shared_ptr<kite::a3d::Animation> uncached_animation(const std::string& node) {
  // The skin is dereferenced unchecked, so it must be loaded before the screen is activated.
  kite::Skin& skin = *kite::properties_skin();
  return skin.get_a3d_animation(core::data_path(skin.value(node, "path", "")), true);
}

void advance(kite::a3d::AnimationRender* render, float dt) {
  // The background is null before the first build and after each deactivation.
  if (render != nullptr) render->update(dt);
}

void raise_close_event(core::Session& session, core::TutorialCloseEventId kind) {
  session.tutorial_manager().raise_close_event(core::TutorialCloseEvent{nullptr, kind});
}

}  // namespace

class CampaignScreen::Impl {
 public:
  explicit Impl(CampaignScreen& screen) : screen(screen), session(screen.session_controller().session()) {
    if (const auto player = campaign()) {
      // Taking the present state here keeps the first update from seeing a change, and makes only
      // experience gained after this moment count as new.
      campaign_started = player->is_story_shown();
      known_decor_experience = decor_experience(*player);
    }
  }

  // The campaign of the player logged in; every reader goes through here
  // and does nothing without one.
  std::shared_ptr<core::CampaignPlayer> campaign() const { return current_campaign_player(session); }

  int decor_experience(const core::CampaignPlayer& player) const {
    // Counts the current beach only, so the figure belongs to whichever beach the player is on.
    return player.decor_experience(player.current_beach());
  }

  kite::Control& root() const { return screen.control(); }
  ScreenSystem& system() const { return screen.screen_system(); }
  SessionControllerBase& controller() const { return screen.session_controller(); }

  // --- building ----------------------------------------------------------

  void create_controls() {
    release_controls();
    // Kept from one build to the next: it remembers the steps shown at the
    // last look, so that a step reached since then is revealed.
    if (!progress) progress = std::make_unique<CampaignProgressControl>(root(), session);
    // Optional by configuration: when switched off the pointer stays null, and the later refresh
    // is skipped.
    if (logic::config_keys::game_level_requirements_control_enabled.value()) create_requirements();
    markers = std::make_unique<CampaignLevelMarkersControl>(root(), session);
    money = std::make_unique<MoneyControl>(root(), session);
    menu_button = make_button("/menu", [this] { screen.back(); });
    play_button = make_button("/play", [this] { on_play(); });
    load_title();
    control_holders.push_back(
        create_control_position_holder(*money, skin_id + "/money-control", kite::common_property_manager_id));
    money->set_on_perks_clicked([this] { open_perks(); });
    markers->set_position({0, 0});
    // The markers cover the whole root control, and a click they report does the same as the play
    // button.
    markers->set_dimensions(root().dimensions());
    markers->set_on_click([this] { on_play(); });
  }

  void create_requirements() {
    requirements = std::make_unique<LevelRequirementsControl>(root(), session);
    requirements->set_on_buy([this] { open_upgrades(); });
    requirements->set_on_click([this] { open_upgrades(); });
  }

  // The old controls go first: the new ones take over their skin paths.
  void release_controls() {
    // The list is filled by push_back at each build, so without clearing it would pile up holders
    // of controls already replaced. The progress control is left out on purpose, since
    // create_controls keeps it.
    control_holders.clear();
    markers.reset();
    money.reset();
    requirements.reset();
    play_button.reset();
    menu_button.reset();
  }

  std::unique_ptr<kite::Animation3dButtonProp> make_button(const std::string& suffix, std::function<void()> on_click) {
    const std::string path = skin_id + suffix;
    auto button = std::make_unique<kite::Animation3dButtonProp>(
        root(), path, std::make_shared<AnimationLoaderByPath>(true), kite::lang_property_manager_id);
    kite::Skin& skin = *kite::properties_skin();
    // The sound is optional: a button whose node has no such attribute keeps its default.
    if (skin.attribute_exist(path + "/sound-path", "path")) button->set_sound_path(skin.path(path + "/sound-path"));
    button->set_on_click(std::move(on_click));
    return button;
  }

  void load_title() {
    title.set_animation(uncached_animation(skin_id + "/title"));
    // The position comes from kite::skin(), while the animation is loaded through the common skin.
    const auto at = kite::skin()->position(skin_id + "/title");
    title.set_position(static_cast<float>(at.x), static_cast<float>(at.y));
  }

  void create_beach_button(const std::string& beach_id) {
    const std::string path = beach_buttons_path + beach_id;
    kite::Skin& skin = *kite::skin();
    const auto animation =
        kite::properties_skin()->get_a3d_animation(core::data_path(skin.value(path, "path", "")));
    auto button = std::make_shared<CustomAnimation3dButton>(root());
    // Only a picture: a disabled button shows its animation and never reacts.
    button->set_state_animation(kite::BasicButton::state_disabled, animation, 1.0F, 1.0F);
    button->disable();
    button->set_position(skin.position(path));
    // With no animation the button is still created and placed, but gets no size.
    if (animation) {
      // The size is that of the animation at time 0, rounded to whole pixels: a box from 10.2 to
      // 110.6 is 100.4 wide and becomes 100.
      const auto box = animation->dimensions(0.0F);
      button->set_dimensions({static_cast<int>(std::lround(box.right - box.left)),
                              static_cast<int>(std::lround(box.bottom - box.top))});
    }
    button_holders.push_back(create_control_position_holder(*button, path, kite::lang_property_manager_id));
    beach_buttons.push_back(std::move(button));
  }

  void create_replay_button(const std::string& beach_id) {
    auto button = std::make_shared<kite::ImagePushButton>(root(), skin_id + "/replay");
    // The id is captured by value because the click comes long after this call has returned.
    button->set_on_click([this, beach_id] { confirm_replay(beach_id); });
    button_holders.push_back(
        create_control_position_holder(*button, replay_positions_path + beach_id, kite::common_property_manager_id));
    replay_buttons.push_back(std::move(button));
  }

  void rebuild_beach_buttons() {
    beach_buttons.clear();
    beach_buttons.reserve(session.beaches_size());
    replay_buttons.clear();
    // All three lists are emptied before the campaign is looked up, so without a player no old
    // buttons remain.
    button_holders.clear();
    const auto player = campaign();
    if (!player) return;
    const bool replay_enabled = logic::config_keys::game_beach_replay_enabled.value();
    std::string first_open;
    // For beaches that are complete, open and open, this makes three pictures and, with replay
    // enabled, one replay button, and first_open is the second beach. A beach in any other state
    // gets no picture.
    for (unsigned b = 0; b < session.beaches_size(); ++b) {
      const std::string& beach_id = session.beach_at(b)->id();
      const core::BeachState state = player->beach_state(beach_id);
      if (state == core::beach_state_open || state == core::beach_state_complete) create_beach_button(beach_id);
      if (state == core::beach_state_complete && replay_enabled) create_replay_button(beach_id);
      if (state == core::beach_state_open && first_open.empty()) first_open = beach_id;
    }
    // Chosen before the markers and requirements refresh, so that the session already has its
    // current beach by then. The markers must exist here, which is why rebuild calls
    // create_controls first.
    choose_current_beach(*player, first_open);
    markers->rebuild();
    // In front of the beach pictures just made.
    root().add_child(*markers);
    if (requirements) show_requirements();
    // An update with zero time brings the money control up to date without moving its animation
    // on.
    money->update(0.0F);
  }

  // In front of the markers, and only with something to show.
  void show_requirements() {
    requirements->refresh();
    requirements->set_visible(requirements->has_requirements());
    // Added after the markers, because the later child lies in front.
    root().add_child(*requirements);
  }

  // The stored beach while it is open, else the first open one. With no
  // beach open at all the stored beach stays: the session has no level to
  // make current for an empty beach.
  void choose_current_beach(const core::CampaignPlayer& player, const std::string& first_open) {
    const std::string current = player.current_beach();
    // If the stored beach has just been completed and a later one is open, the later one becomes
    // current.
    if (player.beach_state(current) == core::beach_state_open)
      session.set_current_beach(current);
    else if (!first_open.empty())
      session.set_current_beach(first_open);
  }

  void rebuild() {
    // Before the story has been shown this leaves everything unbuilt; update calls it again once
    // the flag turns.
    if (!campaign_started) return;
    create_controls();
    rebuild_beach_buttons();
    if (is_first_beach_complete()) session.show_tutorial_action("first-beach-complete");
    progress->refresh();
    session.show_tutorial_action("campaign-activated");
    // Made anew at each rebuild, since on_deactivated drops the animation while another screen is
    // in front.
    background = std::make_shared<kite::a3d::AnimationRender>();
    background->set_animation(uncached_animation(skin_id + "/background-animation"));
  }

  bool is_first_beach_complete() const {
    const auto player = campaign();
    // The size test comes before beach_at(0), which needs at least one beach.
    return player && session.beaches_size() != 0 &&
           player->beach_state(session.beach_at(0)->id()) == core::beach_state_complete;
  }

  // --- the screen's life -------------------------------------------------

  void on_activated() {
    rebuild();
    // The money control is still null if rebuild stopped early because the story has not been
    // shown.
    if (money) money->update_next_level();
    system().music_engine().play_playlist("campaign");
    open_perks_when_experience_grew();
  }

  // Decor bought while the player was away (on the upgrades screen) is
  // experience to spend: the perks open by themselves once the beach's
  // first level is passed.
  void open_perks_when_experience_grew() {
    const auto player = campaign();
    if (!player || session.beaches_size() == 0) return;
    const int experience = decor_experience(*player);
    if (experience == known_decor_experience) return;
    const std::string& beach = player->current_beach();
    // The size test guards level 0 of a beach that has no levels.
    if (session.levels_size(beach) == 0 ||
        player->level_state(beach, session.level(beach, 0).level_id()) != core::level_state_passed)
      return;
    // Stored before the perks open, so that coming back does not open them again: with 10 known
    // and 14 now they open once, and the next activation compares 14 with 14.
    known_decor_experience = experience;
    open_perks();
  }

  void on_deactivated() {
    background.reset();
    // The total at leaving is the mark against which the next activation measures growth.
    if (const auto player = campaign()) known_decor_experience = decor_experience(*player);
  }

  void update(float dt) {
    const auto player = campaign();
    // Catches the story being shown while this screen stays active, when no new activation would
    // trigger the build.
    if (player && player->is_story_shown() != campaign_started) {
      campaign_started = player->is_story_shown();
      rebuild();
    }
    advance(background.get(), dt);
    title.update(dt);
    // The list holds raw pointers taken afresh each frame, and both are null before the first
    // build.
    for (kite::Animation3dButtonProp* button : {menu_button.get(), play_button.get()})
      if (button != nullptr) button->advance(dt);
    if (progress) progress->update(dt);
    if (money) money->update(dt);
    for (const auto& button : beach_buttons) button->advance_time(dt);
    if (markers) markers->update(dt);
  }

  void draw(Kite::Graphics& g) {
    // Only the background and title are painted here; the other parts are controls attached to the
    // root.
    if (background) background->render(g);
    title.render(g);
  }

  // --- the ways on ---------------------------------------------------------

  void on_play() {
    if (!campaign()) return;
    raise_close_event(session, core::close_event_campaign_play_button_selected);
    // Upgrades come first, then the level's story, then the game. While something can be bought,
    // play leads to the upgrades screen and never reaches the story from here.
    if (has_upgrades_to_buy()) return open_upgrades();
    const auto level = session.current_level();
    const std::string story = level ? level->common_settings().start_level_story() : std::string();
    if (story.empty()) return open_game();
    if (session.is_first_level()) {
      // The effect is switched off before the story screen is shown, and nothing in this class
      // switches it on again. It may be null.
      if (const auto& effect = system().change_effect()) effect->set_enabled(false);
    }
    auto screen_of_story = create_story_screen(system(), story);
    screen_of_story->set_on_finish([this] { close_story_and_open_game(); });
    controller().change_screen(std::move(screen_of_story));
  }

  // The player passes through the upgrades screen before every level for
  // which something can be bought.
  bool has_upgrades_to_buy() const {
    const std::string& beach = session.current_beach_id();
    // Buildings are asked first, and the decor query is made only when they have nothing to offer.
    std::vector<core::BuildingUpgrade> buildings;
    session.available_building_upgrades(beach, buildings);
    if (!buildings.empty()) return true;
    std::vector<core::DecorUpgrade> decors;
    session.available_decor_upgrades(beach, decors);
    return !decors.empty();
  }

  void open_upgrades() {
    raise_close_event(session, core::close_event_upgrades_screen_open);
    controller().change_screen(UpgradesScreen::make(system()));
  }

  void open_game() { controller().change_screen(create_game_screen(system())); }

  void close_story_and_open_game() {
    // The story is popped before the game screen is requested, so it does not stay beneath the
    // game.
    system().pop_screen();
    open_game();
  }

  void open_perks() {
    if (!campaign()) return;
    auto perks = std::make_shared<PerksScreen>(system());
    // Hands the money control to the perks screen; it exists only after a build.
    if (money) perks->keep_in_view(*money);
    // Both handlers are set before the screen is shown, so it has them from its first moment on
    // the stack.
    perks->set_close_handler([this] { close_modal(); });
    perks->set_play_handler([this] { close_perks_and_play(); });
    controller().show_modal(perks);
    raise_close_event(session, core::close_event_perks_button_selected);
  }

  void close_modal() { system().pop_screen(); }

  void close_perks_and_play() {
    system().pop_screen();
    // Goes through the same checks as the play button, so leaving the perks this way may still
    // lead to the upgrades screen.
    on_play();
  }

  void confirm_replay(const std::string& beach_id) {
    auto question = create_message_box_screen(system(), "root/confirm-replay-beach",
                                              MessageBoxScreen::button_ok | MessageBoxScreen::button_cancel);
    question->set_result_handler([this, beach_id](int answer) { on_replay_answer(answer, beach_id); });
    controller().show_modal(std::move(question));
  }

  void on_replay_answer(int answer, const std::string& beach_id) {
    // The question closes on either answer; only then is it decided whether the beach starts
    // again.
    system().pop_screen();
    if (answer != MessageBoxScreen::button_ok || !campaign()) return;
    session.start_beach(beach_id);
    // Starting a beach changes the progress the map is built from, so all controls and beach
    // pictures are made anew.
    rebuild();
  }

  CampaignScreen& screen;
  // A plain reference: the session has to outlive the screen.
  core::Session& session;
  // Destroyed from the bottom up: the markers, money and buttons first.
  std::shared_ptr<kite::a3d::AnimationRender> background;
  std::unique_ptr<CampaignProgressControl> progress;
  // Held by value, unlike the background, so update and draw can use it without a null check even
  // before load_title has run.
  kite::a3d::AnimationRender title;
  std::vector<std::shared_ptr<CustomAnimation3dButton>> beach_buttons;
  Holders button_holders;
  Holders control_holders;
  std::vector<std::shared_ptr<kite::ImagePushButton>> replay_buttons;
  std::unique_ptr<kite::Animation3dButtonProp> menu_button;
  std::unique_ptr<kite::Animation3dButtonProp> play_button;
  std::unique_ptr<LevelRequirementsControl> requirements;
  std::unique_ptr<MoneyControl> money;
  std::unique_ptr<CampaignLevelMarkersControl> markers;
  bool campaign_started = false;
  int known_decor_experience = 0;
};

CampaignScreen::CampaignScreen(ScreenSystem& system)
    : BasicScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {}

CampaignScreen::~CampaignScreen() = default;

void CampaignScreen::on_activated() {
  // The base class goes first, so the screen is active by the time its controls are built and the
  // perks may open on top.
  BasicScreen::on_activated();
  impl_->on_activated();
}

void CampaignScreen::on_deactivated() {
  BasicScreen::on_deactivated();
  impl_->on_deactivated();
}

void CampaignScreen::calculate() {
  BasicScreen::calculate();
  // The system counts in milliseconds and the controls in seconds: a frame of 16 ms becomes 0.016.
  impl_->update(static_cast<float>(screen_system().frame_time_ms()) / 1000.0f);
}

void CampaignScreen::on_draw(Kite::Graphics& g) { impl_->draw(g); }

void CampaignScreen::on_escape() { back(); }

// The menu button and the escape key both end here.
void CampaignScreen::back() { screen_system().pop_screen(); }

void CampaignScreen::on_play() { impl_->on_play(); }

void CampaignScreen::open_perks() { impl_->open_perks(); }

void CampaignScreen::confirm_replay(const std::string& beach_id) { impl_->confirm_replay(beach_id); }

// These accessors return null until the first build, and a later rebuild replaces every control
// except progress, so a caller should not keep the pointers.
CampaignLevelMarkersControl* CampaignScreen::markers() const { return impl_->markers.get(); }
CampaignProgressControl* CampaignScreen::progress() const { return impl_->progress.get(); }
MoneyControl* CampaignScreen::money() const { return impl_->money.get(); }
LevelRequirementsControl* CampaignScreen::requirements() const { return impl_->requirements.get(); }
kite::Control* CampaignScreen::play_button() const { return impl_->play_button.get(); }
kite::Control* CampaignScreen::menu_button() const { return impl_->menu_button.get(); }
std::size_t CampaignScreen::beach_button_count() const { return impl_->beach_buttons.size(); }
// The index counts the buttons made, not the session's beaches, since beaches that are neither
// open nor complete have none. An index past the end throws std::out_of_range.
kite::Control& CampaignScreen::beach_button(std::size_t index) const { return *impl_->beach_buttons.at(index); }
std::size_t CampaignScreen::replay_button_count() const { return impl_->replay_buttons.size(); }
kite::Control& CampaignScreen::replay_button(std::size_t index) const { return *impl_->replay_buttons.at(index); }

std::unique_ptr<CampaignScreen> create_campaign_screen(ScreenSystem& system) {
  return std::make_unique<CampaignScreen>(system);
}

}  // namespace corva::tidewell::gui
