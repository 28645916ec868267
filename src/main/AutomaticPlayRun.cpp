/*
 * Drives an unattended run of the game, one update call at a time, until update returns true. Each
 * call looks at the screens: a running level is fed to a tally and, on a search level, to a finder
 * that plays it; a result card turns the tally into one printed line; steps_ is updated last. The
 * tally and the finder live for one level and are made anew for the next. The mode decides when
 * the run is over: after the first level's result, at the campaign's end or after too many
 * failures in a row, or not at all when looping.
 */
#include "main/AutomaticPlayRun.hpp"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/Session.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/MissionBase.hpp"
#include "logic/game_config_keys.hpp"
#include "main/LevelTally.hpp"
#include "main/SearchLevelFinder.hpp"

namespace corva::tidewell {

namespace {

// Null when the top screen is of another type, so callers can test and use the result in one step.
template <class Screen>
Screen* on_top(const gui::ScreenSystem& screens) {
  return dynamic_cast<Screen*>(screens.top_screen());
}

// A card at a level's end may be covered at once by a notice about the
// saved files, which is left for whoever looks at the screen.
template <class Screen>
bool is_up(const gui::ScreenSystem& screens) {
  const auto& stack = screens.stack();
  return std::any_of(stack.begin(), stack.end(), [](auto* screen) { return dynamic_cast<Screen*>(screen) != nullptr; });
}

core::Session& session_of(const gui::ScreenSystem& screens) { return screens.session_controller()->session(); }

// Seconds to a tenth, as the level's line gives them.
std::string seconds(float value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << value;
  return text.str();
}

}  // namespace

// The empty value selects the first level; the word "first_level" itself is not accepted and gives
// nullopt, as does any other unknown name. Case matters.
std::optional<AutomaticPlayRun::Mode> AutomaticPlayRun::mode_named(const std::string& value) {
  if (value.empty()) return Mode::first_level;
  if (value == "campaign") return Mode::campaign;
  if (value == "loop") return Mode::loop;
  return std::nullopt;
}

void AutomaticPlayRun::enable_automatic_player(gui::PlayPace pace) {
  // Both keys are written to the document before the config objects are synced with it.
  kite::application_config().set<bool>("game/@user_emulator_enabled", true);
  kite::application_config().set<std::string>("game/@user_emulator_pace", gui::name_of(pace));
  logic::config_keys::game_user_emulator_enabled.sync();
  logic::config_keys::game_user_emulator_pace.sync();
}

// click is copied into click_ and then moved into steps_. Members are initialised in the order the
// class declares them, so click_ must be declared before steps_, or it would copy an emptied
// function.
AutomaticPlayRun::AutomaticPlayRun(gui::ScreenSystem& screens, Mode mode, Click click, std::ostream& out)
    : screens_(screens), mode_(mode), click_(click), out_(out), steps_(screens, std::move(click), player_name) {}

AutomaticPlayRun::~AutomaticPlayRun() = default;

bool AutomaticPlayRun::update() {
  if (over_) return true;
  // The first level's result card stays up for a screenshot, from when its
  // column has appeared.
  if (first_level_reported_) {
    const auto* card = on_top<gui::LevelCompleteScreen>(screens_);
    // A card that is still bringing in its column does not count. With no such card on top, as
    // after a failed level, every update counts, so the run still ends.
    if (card == nullptr || card->is_column_shown()) ++result_shown_for_;
    return over_ = result_shown_for_ >= result_shown_updates;
  }
  if (auto* level = on_top<gui::GameScreen>(screens_)) play_level(*level);
  // True on every update while the card is in the stack; the missing tally makes the repeated
  // calls return at once.
  if (is_up<gui::LevelCompleteScreen>(screens_)) report_level_end(true);
  if (is_up<gui::LevelFailedScreen>(screens_)) report_level_end(false);
  if (over_ || first_level_reported_) return over_;
  // The flag set at the last level's end waits for the main menu. Clearing it makes the line
  // appear once per campaign, and loop mode then simply plays on.
  if (campaign_complete_ && on_top<gui::MainMenuScreen>(screens_)) {
    out_ << "Automatic play: campaign complete" << std::endl;
    campaign_complete_ = false;
    if (mode_ == Mode::campaign) return over_ = true;
  }
  steps_.update();
  return false;
}

void AutomaticPlayRun::play_level(gui::GameScreen& level) {
  gui::GameDesktopCommon* desktop = level.desktop();
  const auto player = gui::current_campaign_player(session_of(screens_));
  if (!level.is_level_started() || !desktop || !player) return;
  // The first update of a started level makes the tally, with the player's money at that moment as
  // its starting point.
  if (!tally_) {
    tally_ = std::make_shared<LevelTally>(player->money());
    if (auto* resort = dynamic_cast<gui::GameDesktop*>(desktop)) resort->add_listener(tally_);
  }
  tally_->watch(*desktop->mission(), player->money());
  const auto* night = dynamic_cast<const gui::GameDesktopSearching*>(desktop);
  if (!night) return;
  // Made once per level and only for a search level, since other desktops have returned above.
  if (!finder_)
    finder_ = std::make_unique<SearchLevelFinder>(click_, SearchLevelFinder::Note{}, gui::configured_play_pace());
  finder_->play(*night);
}

void AutomaticPlayRun::report_level_end(bool complete) {
  // Without a tally there is no level to report: either this end has been reported already or no
  // started level was seen.
  if (!tally_) return;
  const core::Session& session = session_of(screens_);
  const auto& level = session.level_descriptor(session.current_beach_id(), session.current_level_id()).descriptor();
  out_ << "Automatic play of " << session.current_beach_id() << " " << session.current_level_id() << ": "
       << (complete ? "level complete" : "level failed") << ", money " << tally_->earned() << ", served "
       << tally_->served() << ", time " << seconds(tally_->elapsed()) << " of "
       << seconds(level ? level->common_settings().level_time() : 0.0f) << " s" << std::endl;
  // Dropping both marks the end as reported and lets the next level start with fresh ones.
  tally_.reset();
  finder_.reset();
  if (!complete) level_failed_ = true;
  if (mode_ == Mode::first_level) {
    first_level_reported_ = true;
    return;
  }
  // Must come after the printed line, so that the notice about giving up follows the level's own
  // result.
  count_attempt(complete);
  campaign_complete_ = complete && is_campaign_complete();
}

void AutomaticPlayRun::count_attempt(bool complete) {
  // Counts failures in a row: fail, fail, complete, fail gives 1, 2, 0, 1. Only campaign mode
  // gives up at the limit; loop mode keeps trying.
  failures_ = complete ? 0 : failures_ + 1;
  if (mode_ != Mode::campaign || failures_ < campaign_attempts) return;
  const core::Session& session = session_of(screens_);
  out_ << "Automatic play: " << session.current_beach_id() << " " << session.current_level_id() << " failed "
       << failures_ << " times, campaign not complete" << std::endl;
  over_ = true;
}

void AutomaticPlayRun::report_result_not_saved(const std::string& folder) {
  out_ << "Automatic play: the result could not be saved";
  if (!folder.empty()) out_ << " in " << folder;
  out_ << std::endl;
}

// Read as the level's end stored it, before the game starts a complete
// campaign over.
bool AutomaticPlayRun::is_campaign_complete() const {
  const core::Session& session = session_of(screens_);
  const auto player = gui::current_campaign_player(session);
  // Without beaches the loop below would find nothing incomplete and report a finished campaign.
  if (!player || session.beaches_size() == 0) return false;
  for (unsigned i = 0; i < session.beaches_size(); ++i)
    if (player->beach_state(session.beach_at(i)->id()) != core::beach_state_complete) return false;
  return true;
}

}  // namespace corva::tidewell
