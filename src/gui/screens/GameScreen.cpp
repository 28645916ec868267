/*
 * Runs one campaign level from the making of its desktop to the storing of its end. calculate()
 * drives Impl::update(), which waits for the level's loads behind a loading screen, starts the
 * level, shows its task card and updates the desktop. The desktop reports back through handlers
 * that open cards or end the level. What play changes under an open profile transaction is
 * committed when the level is completed or lost, and rolled back when it is skipped, exited,
 * restarted or broken off by an error. Exceptions caught on the way lead to fail(), which removes
 * the screen and shows a notice.
 */
#include "gui/screens/GameScreen.hpp"

#include <exception>
#include <map>
#include <string>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelFinishSettings.hpp"
#include "core/LevelEndMarks.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "core/SpritesDescriptor.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Timer.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/pak_file.hpp"
#include "gui/controllers/AmbientAudioPlayer.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/desktop/GameDesktopCommon.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GamePauseScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "gui/screens/ScreenChangeLoadingScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/MissionBase.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.GameScreen", log_channel_info, 0);
LogChannel error_channel("Main.GameScreen", log_channel_error, 0);

const std::string skin_id = "root/game";
const std::string upgrades_screen_id = "upgrades-screen";
// The notice shown when a level cannot be made or played.
const std::string level_error_id = "root/level-error";
// The ambient document of the level in play is registered under this id.
const std::string ambient_manager_id = "audio-ambient";

// The table sits inside a function so that it is constructed at its first use, even if a factory
// is registered while another source file's globals are still being set up.
std::map<int, GameScreen::DesktopFactory>& desktop_factories() {
  static std::map<int, GameScreen::DesktopFactory> factories;
  return factories;
}

void register_default_desktop_factories() {
  GameScreen::set_desktop_factory(
      core::level_normal, [](kite::Control& parent, const std::shared_ptr<SessionControllerBase>& controller) {
        return std::make_shared<GameDesktop>(parent, controller);
      });
  GameScreen::set_desktop_factory(
      core::level_search, [](kite::Control& parent, const std::shared_ptr<SessionControllerBase>& controller) {
        return std::make_shared<GameDesktopSearching>(parent, controller);
      });
}

}  // namespace

// Owns the desktop and the ambient audio, and keeps the flags that tell update() which phase the
// level is in. The handlers it hands to the desktop and to most cards capture this, so they count
// on the Impl being alive when they run.
class GameScreen::Impl {
 public:
  Impl(GameScreen& owner, const std::shared_ptr<SessionControllerBase>& controller)
      : owner(owner), controller(controller), session(controller->session()) {
    if (desktop_factories().empty()) register_default_desktop_factories();
    // The screen is not on the stack yet: the player is told at its first frame.
    try {
      create_desktop();
    } catch (const std::exception& error) {
      pending_failure = error.what();
    }
  }

  // Destroying the screen in mid-level stops the level and undoes an open transaction, so that no
  // half-played state stays in the profile.
  ~Impl() {
    set_waiting_for_level(false);
    release_desktop();
    roll_back_level();
  }

  // --- the desktop -------------------------------------------------------

  void create_desktop() {
    const Timer timer;
    set_waiting_for_level(true);
    const core::LevelInfo& level = session.level_descriptor(session.current_beach_id(), session.current_level_id());
    // A kind without a factory, or a factory that returns null, leaves desktop null and ends in
    // the exception below. This relies on desktop being null on entry, as it is in the constructor
    // and after release_desktop().
    const auto factory = desktop_factories().find(level.kind());
    if (factory != desktop_factories().end()) desktop = factory->second(owner.control(), controller);
    if (!desktop) raise_runtime_error(CORVA_HERE, "Cannot create game desktop");
    // A restart comes through here too: with the flag still set, the new level's completion or
    // loss would be ignored.
    ended = false;
    desktop->set_position({0, 0});
    desktop->set_dimensions(owner.control().dimensions());
    bind_desktop_events();
    force_player_money(level);
    if (const auto& state = session.state_controller()) state->load_static_obstacles_map_image();
    statistics.reset(session);
    channel << "GameDesktop had created in: " << timer.elapsed_ms() << std::endl;
    // The first level is visible at once. A later one stays hidden, with black drawn in its place,
    // until its task card is first drawn.
    desktop->set_visible(session.is_first_level());
    load_ambient_audio();
  }

  // The level's own ambient document, else its beach's; none is no error,
  // and neither is a document that does not read: the level plays without.
  void load_ambient_audio() {
    ambient.reset();
    kite::PropertyManagerRegistry* registry = kite::property_manager_registry();
    if (!registry) return;
    const std::string& beach = session.current_beach_id();
    const std::string& level = session.current_level_id();
    const std::string base = kite::config_keys::path_xml_folder.value() + "/AudioAmbient/audio-ambient-" + beach;
    // For beach "b" and level "l" the first file ends in "audio-ambient-b-l.xml" and the second in
    // "audio-ambient-b.xml".
    const std::pair<std::string, std::string> documents[] = {
        {base + "-" + level + ".xml", "root/levels/" + beach + "/" + level + "/audio-ambient/sound"},
        {base + ".xml", "root/beaches/" + beach + "/audio-ambient/sound"}};
    for (const auto& [file, list_path] : documents) {
      if (!Kite::PakFileExists(file.c_str())) continue;
      try {
        registry->load(ambient_manager_id, file);
        ambient = std::make_unique<AmbientAudioPlayer>(list_path, ambient_manager_id);
        ambient->load();
      } catch (const std::exception& error) {
        error_channel << "Cannot load ambient audio of " << file << ": " << error.what() << std::endl;
        ambient.reset();
      }
      // The first document that exists settles the search: if it does not load, the beach's
      // document is not tried in its place.
      return;
    }
  }

  void bind_desktop_events() {
    desktop->set_break_handler([this] { show_break_screen(); });
    desktop->set_pause_handler([this] { pause_game(); });
    desktop->set_level_complete_handler([this] { on_level_complete(); });
    desktop->set_level_failed_handler([this] { on_level_failed(); });
    // The desktop asks from within its own frame: it is replaced at the next one.
    desktop->set_restart_handler([this] { restart_due = true; });
    desktop->set_skip_handler([this] { confirm_skip_level(); });
  }

  // Works in the tuning mode alone. Money can only be added, so the old sum is taken off first:
  // with 300 in hand and 500 forced, -300 gives 0 and +500 gives 500. A forced value below 1
  // changes nothing.
  void force_player_money(const core::LevelInfo& level) {
    if (!kite::config_keys::debug_tunning_mode_enabled.value()) return;
    const int forced = level.descriptor()->common_settings().force_set_player_money();
    if (forced < 1) return;
    core::CampaignPlayer& player = campaign();
    player.add_money(-player.money());
    player.add_money(forced);
  }

  // A started level is stopped before its desktop goes, so that nothing
  // (the tutorial's view above all) keeps a hold on the destroyed desktop.
  void stop_desktop() {
    if (desktop && started) desktop->stop_level();
    started = false;
    // This runs even if the level was not started, so a second call repeats the mark but not
    // stop_level().
    session.profiles().level_marks().level_left();
  }

  void release_desktop() {
    stop_desktop();
    desktop.reset();
  }

  // --- one frame ---------------------------------------------------------

  void update() {
    // Frames that still arrive after a failure must do nothing, because the desktop has been
    // released.
    if (failed) return;
    if (!pending_failure.empty()) return fail(pending_failure);
    guarded([this] { update_level(); });
  }

  // The order of the checks matters. A due restart replaces the desktop before anything touches
  // it, and the level does not start until its loads are done and the loading screen has been
  // popped. The frame that starts a level sets task_due, so the task card opens at the following
  // update.
  void update_level() {
    if (restart_due) return restart_level();
    if (!loads_finished()) {
      if (!loading_shown) show_loading_screen();
      return;
    }
    if (loading_shown) {
      owner.screen_system().pop_screen();
      loading_shown = false;
      // The level starts at a later update, not in the one that asks for the pop.
      return;
    }
    if (task_due) show_task_screen();
    if (started) {
      pause_on_focus_loss();
      if (desktop) desktop->update();
      // The frame time is in milliseconds and the audio takes seconds: 20 ms becomes 0.02.
      if (ambient) ambient->update(static_cast<float>(owner.screen_system().frame_time_ms()) / 1000.0f);
    } else {
      start_level();
    }
    if (desktop) desktop->request_redraw();
  }

  // A session without a state controller has nothing to wait for and counts as loaded.
  bool loads_finished() const {
    const auto& state = session.state_controller();
    return !state || state->is_ready();
  }

  void show_loading_screen() {
    controller->show_modal(
        create_screen_change_loading_screen(owner.screen_system(), controller->change_screen_context()));
    // While this is set a pop is still owed; update_level() or fail() carries it out.
    loading_shown = true;
  }

  // From the level's making to its start, through the change of screens and
  // the loading screen, frames are spaced out: the veil and the waiting
  // animation need few, and drawing more would take the processor from the
  // level's loads.
  void set_waiting_for_level(bool waiting) {
    // Callers may repeat a value freely: the application is told only when it changes.
    if (waiting == waiting_for_level) return;
    waiting_for_level = waiting;
    if (Kite::gAppBase != nullptr) Kite::gAppBase->SetWaitingForLoads(waiting);
  }

  void show_task_screen() {
    task_due = false;
    auto task = create_level_task_screen(owner.screen_system(), desktop->mission());
    task->set_close_handler([this] { on_task_closed(); });
    // The desktop is revealed when the card first draws, so the level does not show before its
    // task does. The check covers a desktop released in the meantime.
    task->set_first_draw_handler([this] {
      if (desktop) desktop->set_visible(true);
    });
    controller->show_modal(std::move(task));
  }

  void on_task_closed() {
    owner.screen_system().pop_screen();
    play_sound("seller-welcome");
  }

  void start_level() {
    // The focus as it is now: a window that never had the focus (no window
    // manager, a headless run) must not pause the level at its first frame.
    has_focus = !owner.screen_system().is_focus_lost();
    // A start that fails half-way is stopped like any other.
    started = true;
    // The loads are over, so the spacing of frames ends before play begins.
    set_waiting_for_level(false);
    session.profiles().level_marks().level_started();
    desktop->start_level();
    desktop->start_search_level();
    // The first level goes without a task card.
    task_due = !session.is_first_level();
    if (const auto& effect = owner.screen_system().change_effect()) effect->set_enabled(true);
  }

  // Acts on a change of focus, not on its absence: the frame that loses it pauses the level, and
  // later frames find focus equal to has_focus and return. With the setting off has_focus is not
  // followed either.
  void pause_on_focus_loss() {
    const bool focus = !owner.screen_system().is_focus_lost();
    if (focus == has_focus || !kite::config_keys::debug_pause_on_lost_focus.value()) return;
    has_focus = focus;
    // With another screen on top no notice is added, but the loss is recorded all the same, so
    // closing that screen does not bring up a late pause.
    if (!has_focus && owner.screen_system().top_screen() == &owner) pause_game();
  }

  // --- the end of a level ------------------------------------------------

  void on_level_complete() {
    if (ended) return;
    ended = true;
    // The commit must come before the rewards. Once the transaction is closed, the rollback of a
    // later restart or of the destructor finds nothing open and cannot take them back.
    commit_level();
    const std::shared_ptr<logic::MissionBase> mission = desktop->mission();
    // The statistics have to be finished before pay_rewards(), which reads the bonus and the
    // experience from them.
    statistics.finish(session, mission->elapsed_time());
    desktop->pause();
    pay_rewards();
    store_level_end(mission->is_stopped());
    show_results_screen();
  }

  // The rewards, the level's result and the progress reach the saved
  // profiles together, before any card shows them: a program closed on the
  // card neither loses the pass nor can earn the rewards twice.
  void pay_rewards() {
    core::CampaignPlayer& player = campaign();
    const core::LevelFinishSettings& reward = level_settings().finish_settings();
    // The level's fixed reward and the earned bonus add up: 100 and 20 give the player 120.
    player.add_money(reward.inc_money());
    player.add_money(statistics.bonus_money);
    const std::string& beach = session.current_beach_id();
    player.add_decor_experience(beach, statistics.experience_earned());
    player.add_decor_experience(beach, statistics.expert_experience);
  }

  // Shared by a completed and a skipped level. The money reset comes after the rewards have been
  // paid and so clears them too; the save comes last, so that it takes in the progress, the money,
  // the result and the mark.
  void store_level_end(bool mission_stopped) {
    store_campaign_progress();
    if (level_settings().finish_settings().reset_money()) campaign().add_money(-campaign().money());
    store_level_result(mission_stopped);
    session.profiles().level_marks().level_ended();
    session.profiles().save();
  }

  void store_campaign_progress() {
    const auto index = static_cast<std::int32_t>(level_settings().finish_settings().campaign_progress_index());
    // An index of 0 leaves the stored progress as it is.
    if (index != 0) campaign().set_campaign_progress_index(session.current_beach_id(), index);
  }

  void store_level_result(bool mission_stopped) {
    core::CampaignPlayer& player = campaign();
    const std::string beach = session.current_beach_id();
    const std::string level = session.current_level_id();
    player.set_level_state(beach, level, core::level_state_passed);
    // A stopped mission, as after a skip, gets the plain completed result whatever its time was.
    const bool gold = !mission_stopped && statistics.is_gold_time();
    const auto result = gold ? core::level_result_gold_time : core::level_result_completed;
    player.set_level_result(beach, level, std::make_shared<core::CampaignLevelResult>(result));
    // While the beach has a next level its state stays as it is; the lines below are for its last
    // level.
    if (!session.next_level_id(beach, level).empty()) return;
    player.set_beach_state(beach, core::beach_state_complete);
    // With 3 beaches, finishing index 1 gives 2, which is below 3, and opens that beach. Finishing
    // index 2 gives 3 and opens nothing.
    const unsigned next_beach = session.beach_index(beach) + 1;
    if (next_beach < session.beaches_size())
      player.set_beach_state(session.beach_at(next_beach)->id(), core::beach_state_open);
  }

  void show_results_screen() {
    auto results =
        create_level_complete_screen(owner.screen_system(), statistics, desktop->mission());
    results->set_continue_handler([this] { on_results_closed(); });
    results->set_replay_handler([this] { confirm_restart(); });
    controller->show_modal(std::move(results));
    if (const auto& state = session.state_controller()) state->preload_level_finish_story();
  }

  // A lost level commits its changes but gets no reward, no passed state and no result. The card's
  // menu button leaves the level and its replay button makes it anew.
  void on_level_failed() {
    if (ended) return;
    ended = true;
    commit_level();
    desktop->pause();
    auto failed = create_level_failed_screen(owner.screen_system());
    failed->set_menu_handler([this] {
      owner.screen_system().pop_screen();
      leave_level();
    });
    failed->set_replay_handler([this] {
      owner.screen_system().pop_screen();
      // Making the desktop again can throw; guarded() turns that into fail() instead of letting it
      // escape from a button's handler.
      guarded([this] { restart_level(); });
    });
    controller->show_modal(std::move(failed));
    if (const auto& state = session.state_controller()) state->preload_level_finish_story();
  }

  void confirm_skip_level() {
    ask(level_question("root/confirm-skip-level"), [this](int answer) {
      owner.screen_system().pop_screen();
      if (answer == MessageBoxScreen::button_ok) on_skip_confirmed();
    });
  }

  // A skip passes the level without its gains: the changes of play are rolled back and
  // pay_rewards() is not called. The rollback must come before store_level_end(), or it could undo
  // the passed state as well.
  void on_skip_confirmed() {
    if (ended) return;
    ended = true;
    roll_back_level();
    desktop->pause();
    const std::shared_ptr<logic::MissionBase> mission = desktop->mission();
    mission->stop();
    store_level_end(true);
    show_results_screen();
  }

  // Closes the card, then leaves the level at once or after its finish story. In the second case
  // finish_level() waits for the story's own end.
  void on_results_closed() {
    owner.screen_system().pop_screen();
    const std::string& story = level_settings().finish_level_story();
    if (story.empty()) return finish_level();
    auto screen = create_story_screen(owner.screen_system(), story);
    screen->set_on_finish([this] {
      owner.screen_system().pop_screen();
      finish_level();
    });
    std::string more;
    // A second story is optional: a missing or empty path leaves the first one to play alone.
    if (kite::properties_skin()->try_value(additional_story_node(), "path", more) && !more.empty())
      screen->set_next_story(more);
    controller->change_screen(std::move(screen));
  }

  // Beach "b" and level "l" give "root/game/additional-finished-stories/b-l".
  std::string additional_story_node() const {
    return skin_id + "/additional-finished-stories/" + session.current_beach_id() + "-" + session.current_level_id();
  }

  // Everything the level earned was stored when it ended; what is left is
  // to leave it, and to start the campaign over once every beach is done.
  void finish_level() {
    leave_level();
    pop_upgrades_screen();
    // store_level_result() has already marked the beach, so this sees the level that has just
    // ended.
    if (!is_campaign_complete()) return;
    channel << "Game is over, all beaches complete" << std::endl;
    // The state controller is shut down before the profile beneath it is made new.
    if (const auto& state = session.state_controller()) state->deactivate();
    session.init_new_profile(session.current_profile());
    session.set_current_beach(session.first_beach_id());
    // Starting over takes one screen more off the stack than an ordinary finish.
    owner.screen_system().pop_screen();
    if (kite::config_keys::app_survey_mode.value()) owner.screen_system().show_survey();
  }

  // Judged by the state of the last beach alone: with 4 beaches that is index 3. The test for 0
  // must come first, since 0 - 1 would wrap round to a huge unsigned index.
  bool is_campaign_complete() const {
    const unsigned beaches = session.beaches_size();
    return beaches != 0 &&
           campaign().beach_state(session.beach_at(beaches - 1)->id()) == core::beach_state_complete;
  }

  // Leaving from the break menu gives up the attempt: open changes are rolled back and the desktop
  // is destroyed, whereas leave_level() merely stops it and keeps the profile as it is.
  void exit_level() {
    roll_back_level();
    release_desktop();
    owner.screen_system().pop_screen();
    pop_upgrades_screen();
  }

  void leave_level() {
    stop_desktop();
    owner.screen_system().pop_screen();
  }

  // The pop takes whatever is on top, so the game screen has to be popped before this is called.
  void pop_upgrades_screen() {
    if (controller->has_screen(upgrades_screen_id)) owner.screen_system().pop_screen();
  }

  // Undoes the attempt, destroys the old desktop and makes a new one. With started false, the next
  // updates go through the loads, the start and the task card as on the first entry. Rewards of a
  // completed level stay, because their transaction is already closed.
  void restart_level() {
    restart_due = false;
    roll_back_level();
    release_desktop();
    create_desktop();
    started = false;
  }

  void confirm_restart() {
    ask(level_question("root/confirm-restart-level"), [this](int answer) {
      owner.screen_system().pop_screen();
      if (answer != MessageBoxScreen::button_ok) return;
      // The first pop removed the question, this one removes the results card beneath it. On
      // cancel that card stays up.
      owner.screen_system().pop_screen();
      guarded([this] { restart_level(); });
    });
  }

  // --- the cards over a playing level ------------------------------------

  void show_break_screen() {
    // A second request while the menu is already on top must not stack another one.
    if (dynamic_cast<GameBreakScreen*>(owner.screen_system().top_screen()) != nullptr) return;
    desktop->pause();
    auto menu = create_game_break_screen(owner.screen_system());
    menu->set_button_handler([this](GameBreakScreen::ButtonId id) { on_break_button(id); });
    controller->show_modal(std::move(menu));
  }

  // The menu is popped before anything else opens, so a question or the options replace it. A
  // refused question therefore resumes the level instead of going back to the menu.
  void on_break_button(GameBreakScreen::ButtonId id) {
    owner.screen_system().pop_screen();
    switch (id) {
      case GameBreakScreen::button_exit:
        return ask(level_question("root/game-break-confirmation"), [this](int answer) {
          owner.screen_system().pop_screen();
          if (answer == MessageBoxScreen::button_ok) return exit_level();
          resume_desktop();
        });
      case GameBreakScreen::button_continue:
        return resume_desktop();
      case GameBreakScreen::button_options: {
        auto options = create_options_screen(owner.screen_system());
        options->set_close_handler([this] {
          owner.screen_system().pop_screen();
          resume_desktop();
        });
        return controller->show_modal(std::move(options));
      }
      case GameBreakScreen::button_restart:
        return ask(level_question("root/confirm-restart-level"), [this](int answer) {
          owner.screen_system().pop_screen();
          if (answer == MessageBoxScreen::button_ok) return guarded([this] { restart_level(); });
          resume_desktop();
        });
    }
  }

  void pause_game() {
    desktop->pause();
    auto notice = create_game_pause_screen(owner.screen_system());
    // The notice pops itself, so this handler must not pop again; it would take the screen
    // beneath.
    notice->set_close_handler([this] { resume_desktop(); });
    controller->show_modal(std::move(notice));
  }

  // Cards can call this when the desktop is already gone, in which case there is nothing to
  // resume.
  void resume_desktop() {
    if (desktop) desktop->resume();
  }

  // --- questions and failures --------------------------------------------

  std::shared_ptr<MessageBoxScreen> level_question(const std::string& question_id) const {
    return create_message_box_screen(owner.screen_system(), question_id,
                                     MessageBoxScreen::button_ok | MessageBoxScreen::button_cancel);
  }

  // The handler is set before the question is shown. The handlers passed in here begin by popping
  // the question themselves.
  void ask(const std::shared_ptr<MessageBoxScreen>& question, MessageBoxScreen::ResultHandler handler) {
    question->set_result_handler(std::move(handler));
    controller->show_modal(question);
  }

  // Runs a step and turns a std::exception into the end of the level through fail(). Anything
  // thrown that is not derived from it passes through.
  template <class Step>
  void guarded(const Step& step) {
    try {
      step();
    } catch (const std::exception& error) {
      fail(error.what());
    }
  }

  // The level cannot go on: it ends as if the player had left it, without
  // anything it changed, and the player is told.
  void fail(const std::string& reason) {
    // Set first, so that update() leaves the level alone from here on.
    failed = true;
    pending_failure.clear();
    error_channel << "Cannot play the level " << session.current_beach_id() << "/" << session.current_level_id()
                  << ": " << reason << std::endl;
    roll_back_level();
    try {
      release_desktop();
    } catch (const std::exception& error) {
      error_channel << "Cannot stop the level: " << error.what() << std::endl;
      // If stopping the level threw, release_desktop() did not reach its reset, so the desktop is
      // dropped here.
      desktop.reset();
    }
    // The loading screen lies above the game screen and has to go first, or the next pop would
    // take it instead.
    if (loading_shown) owner.screen_system().pop_screen();
    loading_shown = false;
    set_waiting_for_level(false);
    owner.screen_system().pop_screen();
    auto notice = create_message_box_screen(owner.screen_system(), level_error_id, MessageBoxScreen::button_ok,
                                            MessageBoxScreen::notice_look);
    // The game screen is gone by the time the player answers.
    notice->set_result_handler([&system = owner.screen_system()](int) { system.pop_screen(); });
    controller->show_modal(std::move(notice));
  }

  // --- the campaign ------------------------------------------------------

  core::CampaignPlayer& campaign() const {
    return *session.current_profile()->find_property<core::CampaignPlayer>();
  }

  // Looked up anew at each call by the session's current beach and level, so it must be read
  // before those ids change.
  const core::LevelCommonSettings& level_settings() const {
    return session.level_descriptor(session.current_beach_id(), session.current_level_id())
        .descriptor()
        ->common_settings();
  }

  // Does nothing when no transaction is open, so an end reached without one is harmless.
  void commit_level() {
    const auto profile = session.current_profile();
    if (profile && profile->is_transaction_opened()) profile->commit_transaction();
  }

  // The destructor calls this too, perhaps with no current profile, hence the question to the
  // session before the profile is fetched.
  void roll_back_level() {
    const auto profile = session.has_current_profile() ? session.current_profile() : nullptr;
    if (profile && profile->is_transaction_opened()) profile->rollback_transaction();
  }

  // The developer editor may move the beach's building places and sprites
  // while the level is on screen.
  void set_positions_editable(bool editable) {
    if (!session.has_current_profile()) return;
    const std::string& beach = session.current_beach_id();
    session.beach(beach)->set_building_positions_resizable(editable);
    // A beach may have no sprites descriptor; its building places are switched all the same.
    if (const auto sprites = session.sprites_descriptor(beach)) sprites->set_editable(editable);
  }

  GameScreen& owner;
  const std::shared_ptr<SessionControllerBase>& controller;
  core::Session& session;
  // Null when the level could not be made and after release_desktop(); a restart puts a new object
  // here.
  std::shared_ptr<GameDesktopCommon> desktop;
  std::unique_ptr<AmbientAudioPlayer> ambient;
  bool started = false;
  // The focus as last seen by pause_on_focus_loss(), not necessarily as it is now.
  bool has_focus = true;
  bool task_due = false;
  bool loading_shown = false;
  bool waiting_for_level = false;
  // The level has ended (complete, failed or skipped): its end is stored once.
  bool ended = false;
  bool restart_due = false;
  // Why the level could not be made, until the screen's first frame tells the player.
  std::string pending_failure;
  // Once set it stays set: a failed screen is not used again.
  bool failed = false;
  LevelStatistics statistics;
};

// An empty factory removes the entry, after which a level of that kind cannot be made and ends in
// the error notice. A new factory takes effect when the next desktop is created.
void GameScreen::set_desktop_factory(int level_kind, DesktopFactory factory) {
  if (factory)
    desktop_factories()[level_kind] = std::move(factory);
  else
    desktop_factories().erase(level_kind);
}

GameScreen::GameScreen(ScreenSystem& system)
    : BasicScreen(system, skin_id), impl_(std::make_unique<Impl>(*this, system.session_controller())) {}

GameScreen::~GameScreen() = default;

// Undoes on_hidden(): a paused level resumes and is activated. The desktop may be null here when
// its making failed in the constructor, so the player can still be told at the first frame.
void GameScreen::on_shown() {
  BasicScreen::on_shown();
  if (GameDesktopCommon* level = desktop()) {
    if (level->is_paused()) level->resume();
    level->activate();
  }
  impl_->guarded([this] { impl_->set_positions_editable(true); });
}

void GameScreen::on_hidden() {
  BasicScreen::on_hidden();
  if (GameDesktopCommon* level = desktop()) {
    level->pause();
    level->deactivate();
  }
  // The beach lookups may throw, and guarded() ends the level in that case.
  impl_->guarded([this] { impl_->set_positions_editable(false); });
}

void GameScreen::calculate() {
  BasicScreen::calculate();
  impl_->update();
}

// Paints black while a desktop exists but is still hidden, which is the time before the task
// card's first drawing.
void GameScreen::on_draw(Kite::Graphics& g) {
  if (desktop() == nullptr || desktop()->is_visible()) return;
  const auto size = control().dimensions();
  g.SetColor(Kite::Color(0, 0, 0, 255));
  g.FillRect(0, 0, size.width - 1, size.height - 1);
}

// The pointer stays owned by the Impl and is replaced by a restart, so callers should fetch it
// anew rather than keep it.
GameDesktopCommon* GameScreen::desktop() const { return impl_->desktop.get(); }

const LevelStatistics& GameScreen::statistics() const { return impl_->statistics; }

bool GameScreen::is_level_started() const { return impl_->started; }

std::unique_ptr<GameScreen> create_game_screen(ScreenSystem& system) { return std::make_unique<GameScreen>(system); }

}  // namespace corva::tidewell::gui
