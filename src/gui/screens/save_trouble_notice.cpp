/*
 * Turns a recorded save trouble into a message box, at a moment when the player can read it. Each
 * call first checks the top screen and the command queue, then takes one notice, picks its
 * question by kind, fills in the file and player count, and shows the box. The text is logged as
 * well.
 */
#include "gui/screens/save_trouble_notice.hpp"

#include "core/Profiles.hpp"
#include "core/SaveTrouble.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/string_conversions.hpp"
#include "gui/common/text_params.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "platform/debugger.hpp"
#include "platform/system_message_box.hpp"

namespace corva::tidewell::gui {

namespace {

corva::LogChannel channel("Gui.SaveTrouble", corva::log_channel_info, 0);

template <class... Screens>
bool is_one_of(screens::Screen* screen) {
  // The fold stops at the first type that matches. A null screen matches none, so with no top
  // screen the player does not count as resting.
  return ((dynamic_cast<Screens*>(screen) != nullptr) || ...);
}

// The screens that leave only by the player's hand, the cards at a level's
// end among them: a game that ends on its result card has told the player.
bool player_is_resting(ScreenSystem& system) {
  if (!system.commands_empty()) return false;
  return is_one_of<MainMenuScreen, NewPlayerScreen, SelectPlayerScreen, CampaignScreen, UpgradesScreen,
                   LevelCompleteScreen, LevelFailedScreen, PerksScreen, GameBreakScreen>(system.top_screen());
}

// A save_failed notice leaves the switch and gets the last return, which also serves a value
// outside the enumeration.
const char* question_of(core::SaveTrouble::Kind kind) {
  switch (kind) {
    case core::SaveTrouble::Kind::players_kept_aside: return "root/players-kept-aside";
    case core::SaveTrouble::Kind::players_partly_kept_aside: return "root/players-partly-kept-aside";
    case core::SaveTrouble::Kind::players_left_in_place: return "root/players-left-in-place";
    case core::SaveTrouble::Kind::nowhere_to_save: return "root/nowhere-to-save";
    case core::SaveTrouble::Kind::last_level_unsaved: return "root/last-level-unsaved";
    case core::SaveTrouble::Kind::save_failed: break;
  }
  return "root/save-failed";
}

}  // namespace

void tell_save_trouble(SessionControllerBase& controller) {
  ScreenSystem& system = controller.screen_system();
  // Checked before take_notice, so that a notice is taken only when it can be shown at once. The
  // message box is not one of the resting screens, so further trouble waits until it is closed.
  if (!player_is_resting(system)) return;
  const auto notice = controller.profiles().trouble().take_notice();
  if (!notice) return;
  const char* question = question_of(notice->kind);
  channel << "The player is told " << question << std::endl;
  std::shared_ptr<MessageBoxScreen> box =
      create_message_box_screen(system, question, MessageBoxScreen::button_ok, MessageBoxScreen::notice_look);
  TextParams params;
  set_text_param(params, "%file%", notice->where);
  set_text_param_int(params, "%count%", static_cast<std::int32_t>(notice->read_players));
  box->set_text_params(params);
  // A run nobody watches tells its output what the notice says.
  const std::string words =
      apply_text_params(narrow_string(kite::skin()->text(std::string(question) + "/text")), params);
  channel << "The notice says: " << words << std::endl;
  // Where no system message box can be shown, the words go to the debug output too.
  if (!platform::can_show_system_message_box()) platform::output_debug_string((words + "\n").c_str());
  // Any result closes the box. The handler holds the screen system by reference, so the system
  // must outlive the box.
  box->set_result_handler([&system](int) { system.pop_screen(); });
  controller.show_modal(box);
}

}  // namespace corva::tidewell::gui
