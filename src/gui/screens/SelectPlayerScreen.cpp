/*
 * Lets the player pick, add or remove a profile and makes the chosen one the session's current
 * profile. The list box is built only when the "Players" resource group has loaded, so until then
 * the list is null and the code that can run earlier checks for it. Lines and profiles share one
 * index, so the list is refilled after a removal. Questions and the new player card open as modal
 * screens whose handlers pop them before acting on the answer.
 */
#include "gui/screens/SelectPlayerScreen.hpp"

#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "core/player_name.hpp"
#include "corva/kite/screens/ListBox.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "engine/ScrollbarWidget.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/ScreenResourceGroup.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/select-player";
const std::string button_style = "root/text-buttons/menu";
const std::string remove_question = "root/confirm-remove-player";
// The message box's ok and cancel buttons.
constexpr int ok_cancel_buttons = MessageBoxScreen::button_ok | MessageBoxScreen::button_cancel;

}  // namespace

class SelectPlayerScreen::Impl {
 public:
  explicit Impl(SelectPlayerScreen& screen)
      : screen(screen),
        ok(screen.control(), skin_id + "/ok", button_style, skin_id + "/ok"),
        new_player(screen.control(), skin_id + "/new-player", button_style, skin_id + "/new-player"),
        remove_player(screen.control(), skin_id + "/remove-player", button_style, skin_id + "/remove-player"),
        resources(*screen.screen_system().resource_manager(), "Players", [this] { build_list(); }) {
    ok.set_on_click([&screen] { screen.on_enter(); });
    new_player.set_on_click([this] { open_new_player(); });
    remove_player.set_on_click([this] { ask_remove(); });
  }

  // Controller, profiles and session are looked up on every use instead of being stored, so the
  // handlers work with whatever the screen's controller holds at that moment.
  SessionControllerBase& controller() const { return screen.session_controller(); }
  core::Profiles& profiles() const { return controller().profiles(); }
  core::Session& session() const { return controller().session(); }

  // Completion action of the resource group, run from calculate through resources.update().
  void build_list() {
    list = std::make_unique<kite::ListBox>(screen.control().widget(), skin_id + "/list-box");
    list->set_on_double_click([this](int line) { log_in(line); });
    fill_list();
  }

  void fill_list() {
    list->clear();
    list->set_focus();
    // Lines are added in profile order with none skipped, which keeps line i equal to profile i;
    // sorting or filtering here would make log-in and removal hit the wrong player.
    for (std::size_t i = 0; i < profiles().size(); ++i) list->add_line(shown_name(i));
    select_last_logged();
  }

  std::string shown_name(std::size_t index) const {
    return core::shown_player_name(profiles().profile_at(index)->name());
  }

  // The lines are the profiles in list order, so a profile's index is its line.
  void select_last_logged() {
    const std::size_t last = profiles().index_of(session().last_logged_profile());
    if (last < profiles().size()) {
      const int line = static_cast<int>(last);
      list->set_selection(line);
      if (list->scrollbar != nullptr) list->scrollbar->SetValue(line);
    } else if (!profiles().empty()) {
      list->set_selection(0);
    }
  }

  // The negative check comes before the cast, which would turn -1 into a huge index. Choosing the
  // player already logged in still resets the session's profile and sets it again.
  void log_in(int line) {
    if (line < 0) return;
    const std::shared_ptr<core::Profile> profile = profiles().profile_at(static_cast<std::size_t>(line));
    if (!profile) return;
    screen.screen_system().pop_screen();
    session().reset_current_profile();
    session().set_current_profile(profile);
  }

  void ask_remove() {
    const int line = list ? list->selection() : -1;
    if (line < 0) return;
    std::shared_ptr<MessageBoxScreen> question =
        create_message_box_screen(screen.screen_system(), remove_question, ok_cancel_buttons);
    TextParams params;
    question->set_text_params(
        set_text_param(params, "%name%", question->one_line(shown_name(static_cast<std::size_t>(line)))));
    // The box is popped for either answer. On ok, remove_selected reads the selection afresh
    // instead of using the line the question was asked about.
    question->set_result_handler([this](int answer) {
      screen.screen_system().pop_screen();
      if (answer == MessageBoxScreen::button_ok) remove_selected();
    });
    controller().show_modal(question);
  }

  // Removing the logged-in player also logs it out: it must not go on being
  // played (and never saved) outside the list. The removal is saved at once.
  void remove_selected() {
    const int line = list ? list->selection() : -1;
    if (line < 0) return;
    const auto index = static_cast<std::size_t>(line);
    // Compared before remove_at, because afterwards the index names another profile: with A, B and
    // C, removing index 1 leaves C at 1.
    if (session().current_profile() == profiles().profile_at(index)) session().reset_current_profile();
    profiles().remove_at(index);
    profiles().save();
    fill_list();
  }

  void open_new_player() {
    std::shared_ptr<NewPlayerScreen> card = create_new_player_screen(screen.screen_system(), true);
    card->set_name_handler([this](const std::string& name) { on_new_player_name(name); });
    controller().show_modal(card);
  }

  // An empty name closes just the card and returns to the list. Otherwise the first pop takes the
  // card and the second this screen, with the new player logged in between them.
  void on_new_player_name(const std::string& name) {
    screen.screen_system().pop_screen();
    if (name.empty()) return;
    profiles().add(std::make_shared<core::Profile>(name));
    // Looked up by name after the add, so the session gets the profile the list holds under that
    // name.
    session().set_current_profile(profiles().find(name));
    screen.screen_system().pop_screen();
  }

  // Needs a built list, which calculate checks. Polling it every tick keeps ok and remove in step
  // with the selection however it changed, including after a removal empties the list.
  void enable_by_selection() {
    const bool selected = list->selection() != -1;
    ok.set_enabled(selected);
    remove_player.set_enabled(selected);
  }

  SelectPlayerScreen& screen;
  kite::StringPushButton ok;
  kite::StringPushButton new_player;
  kite::StringPushButton remove_player;
  std::unique_ptr<kite::ListBox> list;
  // Declared after list, so the pointer is already constructed when this member begins the load
  // whose completion fills it.
  ScreenResourceGroup resources;
};

SelectPlayerScreen::SelectPlayerScreen(ScreenSystem& system)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {}

SelectPlayerScreen::~SelectPlayerScreen() = default;

void SelectPlayerScreen::calculate() {
  BasicModalScreen::calculate();
  // Runs before the resources update, so in the tick that builds the list the two buttons are not
  // yet adjusted; the next tick does it.
  if (impl_->list) impl_->enable_by_selection();
  impl_->resources.update(screen_system().frame_time_ms());
}

// Also the action of the ok button. Without a list or a selection it does nothing and the screen
// stays.
void SelectPlayerScreen::on_enter() {
  if (impl_->list && impl_->list->selection() != -1) impl_->log_in(impl_->list->selection());
}

// Leaves the session's current profile as it was.
void SelectPlayerScreen::on_escape() { screen_system().pop_screen(); }

// Null until the resource group has loaded.
kite::ListBox* SelectPlayerScreen::list() const { return impl_->list.get(); }
kite::StringPushButton& SelectPlayerScreen::ok_button() const { return impl_->ok; }
kite::StringPushButton& SelectPlayerScreen::new_player_button() const { return impl_->new_player; }
kite::StringPushButton& SelectPlayerScreen::remove_player_button() const { return impl_->remove_player; }

std::unique_ptr<SelectPlayerScreen> create_select_player_screen(ScreenSystem& system) {
  return std::make_unique<SelectPlayerScreen>(system);
}

}  // namespace corva::tidewell::gui
