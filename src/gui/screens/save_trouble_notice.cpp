#include "gui/screens/save_trouble_notice.hpp"

#include "core/Profiles.hpp"
#include "core/SaveTrouble.hpp"
#include "corva/LogChannel.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/UpgradesScreen.hpp"

namespace corva::tidewell::gui {

namespace {

corva::LogChannel channel("Gui.SaveTrouble", corva::log_channel_info, 0);

bool player_is_resting(ScreenSystem& system) {
  if (!system.commands_empty()) return false;
  screens::Screen* top = system.top_screen();
  return dynamic_cast<MainMenuScreen*>(top) != nullptr || dynamic_cast<NewPlayerScreen*>(top) != nullptr ||
         dynamic_cast<SelectPlayerScreen*>(top) != nullptr || dynamic_cast<CampaignScreen*>(top) != nullptr ||
         dynamic_cast<UpgradesScreen*>(top) != nullptr;
}

const char* question_of(core::SaveTrouble::Kind kind) {
  switch (kind) {
    case core::SaveTrouble::Kind::players_kept_aside: return "root/players-kept-aside";
    case core::SaveTrouble::Kind::players_partly_kept_aside: return "root/players-partly-kept-aside";
    case core::SaveTrouble::Kind::players_left_in_place: return "root/players-left-in-place";
    case core::SaveTrouble::Kind::save_failed: break;
  }
  return "root/save-failed";
}

}  // namespace

void tell_save_trouble(SessionControllerBase& controller) {
  ScreenSystem& system = controller.screen_system();
  if (!player_is_resting(system)) return;
  const auto notice = controller.profiles().trouble().take_notice();
  if (!notice) return;
  const char* question = question_of(notice->kind);
  channel << "The player is told " << question << std::endl;
  std::shared_ptr<MessageBoxScreen> box =
      create_message_box_screen(system, question, MessageBoxScreen::button_ok, MessageBoxScreen::notice_look);
  TextParams params;
  set_text_param(params, "%file%", notice->where);
  box->set_text_params(set_text_param_int(params, "%count%", static_cast<std::int32_t>(notice->unread_players)));
  box->set_result_handler([&system](int) { system.pop_screen(); });
  controller.show_modal(box);
}

}  // namespace corva::tidewell::gui
