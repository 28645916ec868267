/*
 * Runs the shop between levels, where buildings and decors are bought before play goes on.
 * on_shown calls reset, which picks a tab by what is on sale and fills it with buttons; update
 * applies a pending refresh, moves the controls on and handles queued hover events. on_start buys
 * the next level's required buildings or offers a replay, then start_level leads through an
 * optional story to the game screen. Two flags carry work between steps: reselect_pending asks for
 * a new choice of tab, refresh_pending for a rebuild on the next tick.
 */
#include "gui/screens/UpgradesScreen.hpp"

#include <algorithm>
#include <ostream>

#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "core/TutorialManager.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/controls/DecorUpgradeButton.hpp"
#include "gui/controls/ImageTextRadioButton.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/desktop/BuildingsViewCreator.hpp"
#include "gui/desktop/DecorsViewCreator.hpp"
#include "gui/desktop/SpritesViewCreator.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel error_channel("Main.UpgradesScreen", log_channel_error, 0);

const std::string skin_id = "root/upgrades";
const std::string screen_id = "upgrades-screen";
const std::string replay_question_id = "root/confirm-replay-level";

void set_sound_path_of(kite::BasicButton& button, const std::string& node) {
  // Without a node the button stays silent rather than asking for the data folder itself.
  kite::Skin& skin = *kite::properties_skin();
  if (skin.attribute_exist(node, "path")) button.set_sound_path(skin.path(node));
}

std::unique_ptr<kite::BasicRadioButton> make_tab(kite::Control& parent, const std::string& path) {
  auto tab = std::make_unique<ImageTextRadioButton>(parent, path, kite::lang_property_manager_id);
  // A tab whose skin node has no mask image is simply given none.
  if (auto mask = kite::properties_skin()->node_image(path + "/input-mask")) tab->set_input_mask(std::move(mask));
  return tab;
}

}  // namespace

// Hands a slot's edited "position" to the screen.
class SlotPositionUpdater : public properties::PropertyValueUpdaterBase {
 public:
  using Function = std::function<void(unsigned slot, const math::Point2<int>& point)>;

  explicit SlotPositionUpdater(unsigned slot) : slot_(slot) {}

  void set_function(Function function) { function_ = std::move(function); }

  // Text that does not parse as a point is ignored, so the slot keeps its last position. So is
  // anything that arrives before set_function.
  void update(const std::string& text) override {
    if (!function_) return;
    math::Point2<int> point;
    if (properties::parse_point2(text, point)) function_(slot_, point);
  }

 private:
  // Handed back with each point, so one function can serve all the slots.
  unsigned slot_;
  Function function_;
};

// The body wires up the controls that the initialiser list has built on the owner's control. The
// handlers hold a bare this, so the Impl must outlive whatever can still call them.
UpgradesScreen::Impl::Impl(UpgradesScreen& owner)
    : screen(owner),
      session(owner.session_controller().session()),
      scene_layer(owner.control()),
      start_button(owner.control(), skin_id + "/start", std::make_shared<AnimationLoaderByPath>(true),
                   kite::lang_property_manager_id),
      menu_button(owner.control(), skin_id + "/menu", std::make_shared<AnimationLoaderByPath>(true),
                  kite::lang_property_manager_id),
      money_display(owner.control(), session),
      refusal_line(skin_id + "/refusal"),
      appearing_effect(owner.control(), session) {
  scene_layer.set_position({0, 0});
  scene_layer.set_dimensions(owner.control().dimensions());
  scene_layer.set_draw_function([this](Kite::Graphics* g) { draw(*g); });
  const auto size = owner.control_dimensions();
  appearing_effect.set_position({0, 0});
  appearing_effect.set_dimensions({size.x, size.y});
  start_button.set_on_click([this] { on_start(); });
  menu_button.set_on_click([this] { screen.on_escape(); });
  set_sound_path_of(start_button, skin_id + "/start/sound-path");
  set_sound_path_of(menu_button, skin_id + "/menu/sound-path");
  kite::Skin& skin = *kite::properties_skin();
  frame.set_image(skin.node_image(skin_id + "/frame"));
  frame.set_position(skin.position(skin_id + "/frame"));
  frame.set_dimensions(frame.image_dimensions());
  buildings_tab = make_tab(owner.control(), skin_id + "/upgrade-button");
  decors_tab = make_tab(owner.control(), skin_id + "/decorate-button");
  tab_group.add(buildings_tab.get());
  tab_group.add(decors_tab.get());
  tab_group.set_on_change([this](int index) { on_tab_selected(index); });
  // Slot 2, for example, reads its position from the node "slot-2". The updater's function is
  // installed before get_point receives the updater, because an updater without one drops what it
  // is told.
  for (unsigned slot = 0; slot < slot_count; ++slot) {
    auto holder = std::make_shared<kite::KitePropertyHolder>(skin_id + "/slots/slot-" + std::to_string(slot),
                                                              kite::common_property_manager_id);
    auto updater = std::make_shared<SlotPositionUpdater>(slot);
    updater->set_function([this](unsigned index, const math::Point2<int>& point) { set_slot_position(index, point); });
    holder->get_point("position", {0, 0}, updater);
    holders.push_back(std::move(holder));
  }
  holders.push_back(
      create_control_position_holder(money_display, skin_id + "/money-control", kite::common_property_manager_id));
  money_display.set_on_perks_clicked([this] { open_perks(); });
  load_notice_image(new_buildings_notice, skin_id + "/new-buildings-background");
  load_notice_image(new_decors_notice, skin_id + "/new-decors-background");
  owner.control().add_child(new_decors_notice);
  owner.control().add_child(new_buildings_notice);
  owner.control().add_child(refusal_line);
}

// Covers a screen that is destroyed without passing through on_escape.
UpgradesScreen::Impl::~Impl() { restore_hovered_looks(); }

// The notice takes its size from its picture and lets input through, so it cannot catch clicks
// meant for the controls under it. It starts hidden; on_tab_selected decides when it may show.
void UpgradesScreen::Impl::load_notice_image(kite::StaticImage& image, const std::string& path) {
  kite::Skin& skin = *kite::properties_skin();
  image.set_image(skin.node_image(path));
  image.set_position(skin.position(path));
  image.set_dimensions(image.image_dimensions());
  image.set_input_transparent(true);
  holders.push_back(create_control_position_holder(image, path, kite::common_property_manager_id));
  image.hide();
}

// The buildings the next level needs. The list is empty when there is no player, the current level
// is not passed, no level follows, or the next level has no descriptor.
std::vector<std::string> UpgradesScreen::Impl::required_buildings() const {
  const auto player = current_campaign_player(session);
  const std::string& beach = session.current_beach_id();
  const std::string& level = session.current_level_id();
  if (!player || player->level_state(beach, level) != core::level_state_passed) return {};
  const std::string next = session.next_level_id(beach, level);
  if (next.empty()) return {};
  const auto& descriptor = session.level_descriptor(beach, next).descriptor();
  if (!descriptor) return {};
  const core::LevelCommonSettings& settings = descriptor->common_settings();
  // Sized by the count first, then cut to the number written: room for 3 with 2 written leaves 2
  // ids.
  std::vector<std::string> ids(settings.required_buildings_size());
  ids.resize(settings.required_buildings(ids.data(), static_cast<unsigned>(ids.size())));
  return ids;
}

// The buttons are cleared here as well as in on_tab_selected, since with nothing on sale no tab is
// selected and the old buttons would stay.
void UpgradesScreen::Impl::reset() {
  rebuild_environment();
  clear_building_buttons();
  clear_decor_buttons();
  update_radio_buttons();
}

// Index 0 is the buildings tab, anything else is treated as the decors tab. The opened tab has its
// goods recorded as seen, while the notice can only be for the other tab, the one the player is
// not looking at.
void UpgradesScreen::Impl::on_tab_selected(int index) {
  rebuild_environment();
  clear_building_buttons();
  clear_decor_buttons();
  new_buildings_notice.hide();
  new_decors_notice.hide();
  if (index == 0) {
    create_building_buttons();
    record_buildings_seen();
    show_new_decors_notice();
    return;
  }
  create_decor_buttons();
  record_decors_seen();
  show_new_buildings_notice();
  session.tutorial_manager().raise_decors_upgrade_tab_selected();
  session.show_tutorial_action("upgrades-decors-tab-activated");
}

void UpgradesScreen::Impl::update_radio_buttons() {
  buildings_tab->set_visible(true);
  decors_tab->set_visible(true);
  std::vector<core::BuildingUpgrade> buildings;
  session.available_building_upgrades(session.current_beach_id(), buildings);
  if (buildings.empty()) {
    buildings_tab->hide();
    // The hidden tab may be the selected one, so the choice has to be made anew.
    reselect_pending = true;
  }
  std::vector<core::DecorUpgrade> decors;
  session.available_decor_upgrades(session.current_beach_id(), decors);
  if (!decors.empty()) {
    session.show_tutorial_action("upgrades-decor-available");
  } else {
    decors_tab->hide();
    reselect_pending = true;
  }
  const bool requires_buildings = !required_buildings().empty();
  // Normal play can reach a next level whose buildings are not for sale:
  // the player keeps the screen and can replay the level rather than lose
  // the game to an error.
  if (requires_buildings && buildings.empty())
    error_channel << "Required buildings are not available to upgrade" << std::endl;
  // With goods on both tabs and no request pending, the player's tab is kept and only refilled.
  if (!reselect_pending) return on_tab_selected(tab_group.selected_index());
  reselect_pending = false;
  // Once the last building is bought, for example, the buildings list is empty: tab 0 is hidden
  // and tab 1 is selected if any decor is left. With both lists empty neither tab is selected.
  buildings_tab->uncheck();
  decors_tab->uncheck();
  // The buildings tab comes first whenever it offers anything, so a next
  // level's required buildings are always in view.
  if (!buildings.empty()) return tab_group.select(0);
  if (!decors.empty()) tab_group.select(1);
}

void UpgradesScreen::Impl::update(float seconds) {
  // Done before the loops below because it replaces the buttons they run over. The tab is refilled
  // after update_radio_buttons has settled which one is selected.
  if (refresh_pending) {
    update_radio_buttons();
    on_tab_selected(tab_group.selected_index());
    refresh_pending = false;
    show_purchase_effects();
  }
  for (auto& [slot, button] : building_buttons) button->advance_time(seconds);
  for (auto& [slot, button] : decor_buttons) button->advance_time(seconds);
  start_button.advance(seconds);
  menu_button.advance(seconds);
  money_display.update(seconds);
  appearing_effect.update(seconds);
  refusal_line.advance(seconds);
  // The draw order is rebuilt only when the count shows that a renderer was removed.
  const std::size_t count = renderers.size();
  remove_finished_renderers();
  if (renderers.size() != count) rebuild_draw_order();
  update_renderers(seconds);
  if (decor_hover_events.empty()) return;
  std::vector<DecorHoverEvent> events;
  // Swapped out first, so an event queued during the processing waits for the next tick instead of
  // disturbing the loop.
  events.swap(decor_hover_events);
  // Leaves go before enters, each kind in order of arrival: enter B, leave A becomes leave A,
  // enter B, so the old hover ends before the new one begins.
  std::stable_sort(events.begin(), events.end(),
                   [](const DecorHoverEvent& a, const DecorHoverEvent& b) { return !a.entered && b.entered; });
  for (const DecorHoverEvent& event : events) process_decor_hover(event.entered, event.upgrade);
}

void UpgradesScreen::Impl::on_start() {
  const auto player = current_campaign_player(session);
  if (!player) return;
  const std::string& beach = session.current_beach_id();
  // A level not yet passed is simply played, with nothing bought. The purchases below matter only
  // once it is passed and another follows.
  if (player->level_state(beach, session.current_level_id()) != core::level_state_passed) return start_level();
  if (session.next_level_id(beach, session.current_level_id()).empty()) return;
  const std::vector<std::string> required = required_buildings();
  std::vector<core::BuildingUpgrade> available;
  if (!required.empty()) session.available_building_upgrades(beach, available);
  std::vector<core::BuildingUpgrade> purchases;
  std::int64_t total = 0;
  for (const core::BuildingUpgrade& upgrade : available) {
    // Only required buildings that are on sale count. If none is, the total stays 0 and the level
    // starts without a purchase.
    if (std::ranges::find(required, upgrade.building_id()) == required.end()) continue;
    purchases.push_back(upgrade);
    total += upgrade.price();
  }
  // All or nothing: with prices of 300 and 200, a player with 450 gets the replay question and
  // buys neither, while one with 500 buys both and is left with 0.
  if (player->money() < total) {
    auto question = create_message_box_screen(screen.screen_system(), replay_question_id,
                                              MessageBoxScreen::button_ok | MessageBoxScreen::button_cancel);
    question->set_result_handler([this](int answer) { on_replay_answer(answer); });
    screen.session_controller().show_modal(std::move(question));
    return;
  }
  for (const core::BuildingUpgrade& upgrade : purchases) {
    give_building_a_look(upgrade);
    session.buy_building_upgrade(beach, upgrade);
    player->add_money(-upgrade.price());
    // Called with zero elapsed time after each payment, ahead of the next tick.
    money_display.update(0);
  }
  // What is on sale has changed, so the tabs are rebuilt when this screen next updates.
  refresh_pending = true;
  start_level();
}

// The question is popped first, so that the level opens directly above this screen. Any answer but
// ok just returns to the shop.
void UpgradesScreen::Impl::on_replay_answer(int answer) {
  screen.screen_system().pop_screen();
  if (answer == MessageBoxScreen::button_ok) start_level();
}

// This screen stays on the stack beneath the story, whose finish handler calls back into it.
void UpgradesScreen::Impl::start_level() {
  const auto level = session.current_level();
  const std::string story = level ? level->common_settings().start_level_story() : std::string();
  // A missing level counts as one without a story and goes straight to the game.
  if (story.empty()) return open_game();
  const auto& effect = screen.screen_system().change_effect();
  // Switched off before the first level's story is pushed, and not switched back on here.
  if (session.is_first_level() && effect) effect->set_enabled(false);
  auto story_screen = create_story_screen(screen.screen_system(), story);
  story_screen->set_on_finish([this] { close_story_and_open_game(); });
  screen.session_controller().change_screen(std::move(story_screen));
  // Asked for as the story starts, so that loading need not wait for its end; open_game asks again
  // afterwards.
  if (const auto& loads = session.state_controller()) loads->reload_customers_if_needed();
}

void UpgradesScreen::Impl::open_game() {
  if (const auto& loads = session.state_controller()) loads->reload_customers_if_needed();
  screen.session_controller().change_screen(create_game_screen(screen.screen_system()));
  // Both roads into the game pass here, so the save follows the purchases of on_start with or
  // without a story.
  session.profiles().save();
}

void UpgradesScreen::Impl::close_story_and_open_game() {
  // The story goes before the game comes, or it would still lie beneath the game and turn up again
  // on the way back.
  screen.screen_system().pop_screen();
  open_game();
}

// Both handlers pop the perks screen. Play then runs on_start, with the same purchase checks as
// the start button.
void UpgradesScreen::Impl::open_perks() {
  auto perks = std::make_shared<PerksScreen>(screen.screen_system());
  perks->keep_in_view(money_display);
  perks->set_close_handler([this] { screen.screen_system().pop_screen(); });
  perks->set_play_handler([this] { close_perks_and_start(); });
  screen.session_controller().show_modal(std::move(perks));
}

void UpgradesScreen::Impl::close_perks_and_start() {
  screen.screen_system().pop_screen();
  on_start();
}

UpgradesScreen::UpgradesScreen(ScreenSystem& system) : BasicScreen(system, skin_id, screen_id) {
  // Made in the body, when the base is complete: the Impl's constructor already uses the owner's
  // control and session controller.
  impl_ = std::make_unique<Impl>(*this);
}

// Freed while the base's control, on which the Impl's controls were built, still exists.
UpgradesScreen::~UpgradesScreen() { impl_.reset(); }

std::unique_ptr<UpgradesScreen> UpgradesScreen::make(ScreenSystem& system) {
  return std::make_unique<UpgradesScreen>(system);
}

void UpgradesScreen::on_activated() {
  BasicScreen::on_activated();
  core::Session& session = impl_->session;
  session.show_tutorial_action("upgrades-activated");
}

void UpgradesScreen::on_shown() {
  BasicScreen::on_shown();
  // Everything is rebuilt on showing, so what a level played in the meantime has changed appears
  // in the tabs. The money display is brought up to date after them.
  impl_->reset();
  impl_->money_display.update_next_level();
  impl_->money_display.update(0);
}

void UpgradesScreen::calculate() {
  BasicScreen::calculate();
  const float seconds = static_cast<float>(screen_system().frame_time_ms()) / 1000.0f;
  impl_->update(seconds);
  impl_->particles.update(seconds);
}

// A fresh attach chooses the tab anew, while a later showing without one keeps the player's tab if
// both still have goods.
void UpgradesScreen::on_after_attach() { impl_->reselect_pending = true; }

void UpgradesScreen::on_escape() {
  // The menu button comes this way too. Looks are restored first, while this screen is still on
  // the stack.
  impl_->restore_hovered_looks();
  screen_system().pop_screen();
}

}  // namespace corva::tidewell::gui
