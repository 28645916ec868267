// Every button of every screen of the packed game takes the pointer over its
// whole picture: the cards' pills, the main menu's animated buttons and the
// player's plate, the map's, the perks' and the level panels' buttons. For
// each button shown on the top screen, every pixel of what it draws (at least
// half opaque), and of the plate the main menu draws behind its log-off
// button, must lie in its hit area; and at the picture's far ends (left,
// right, top, bottom) the pointer, moved there as a player moves it, must
// light the button and show the hand, and a press there must reach it,
// whatever lies above it (the main menu's captions lie over its buttons). A button under a card that opens
// lets the pointer go at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/BasicButton.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "screens/both_paths_fixture.hpp"

namespace screens_test::button_hit_areas {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace kite = corva::kite;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kHand = 1;
const std::string cove = "driftwood-cove";

// A pixel of a picture counts when it is at least half opaque: a drop
// shadow's or an edge's faint fringe is no part of the shape a player aims at.
constexpr std::uint32_t kHalfOpaque = 128;
// An offer that is drawn faded (a building of several looks, chosen below
// it) is aimed at all the same.
constexpr std::uint32_t kFaded = 96;

// What a button shows on the screen, in screen coordinates.
class ButtonPicture {
 public:
  explicit ButtonPicture(std::uint32_t least_alpha = kHalfOpaque) : least_alpha_(least_alpha) {
    image_.Create(kWidth, kHeight);
    bits_ = image_.GetBits();
  }

  void add(kite::Control& control) {
    const kite::Control::Point at = control.absolute_position();
    Kite::Graphics g(&image_);
    control.draw_into(g, at.x, at.y);
  }
  void add(corva::kite::a3d::AnimationRender& render) {
    Kite::Graphics g(&image_);
    render.render(g);
  }

  bool at(int x, int y) const { return (bits_[y * kWidth + x] >> 24) >= least_alpha_; }

  // Every counted pixel, row by row.
  std::vector<kite::Control::Point> pixels() const {
    std::vector<kite::Control::Point> found;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (at(x, y)) found.push_back({x, y});
    return found;
  }

  // The picture's far ends: the first and last counted pixels of the middle
  // row and of the middle column of its bounds.
  std::vector<kite::Control::Point> ends(const std::vector<kite::Control::Point>& pixels) const {
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (const auto& p : pixels) {
      left = std::min(left, p.x), right = std::max(right, p.x);
      top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const int row = (top + bottom) / 2, column = (left + right) / 2;
    std::vector<kite::Control::Point> found;
    const auto first = [&](int x, int y, int dx, int dy) {
      for (; x >= 0 && y >= 0 && x < kWidth && y < kHeight; x += dx, y += dy)
        if (at(x, y)) return found.push_back({x, y});
    };
    first(left, row, 1, 0);
    first(right, row, -1, 0);
    first(column, top, 0, 1);
    first(column, bottom, 0, -1);
    return found;
  }

 private:
  std::uint32_t least_alpha_;
  Kite::MemoryImage image_;
  const std::uint32_t* bits_ = nullptr;
};

class ButtonHitAreas : public BothPathsTest {
 protected:
  core::Session& session() const { return screens().session_controller()->session(); }
  gui::SessionControllerBase& controller() const { return *screens().session_controller(); }
  kite::BasicScreen& top_screen() const { return dynamic_cast<kite::BasicScreen&>(*screens().top_screen()); }

  // The pointer moved there as a player moves it, and the update that
  // hands the move to the screens.
  void Point(int x, int y) {
    MoveMouse(x, y);
    app->UpdateAfter(20);
  }

  // Frames until the screen is the top screen and has faded in (a few frames
  // at the fixture's fader speed): it takes the pointer from then on.
  bool FramesUntilOnTop(const gui::BasicScreen& screen) {
    if (!FramesUntil([&] { return screens().top_screen() == &screen && !screen.is_effect_shown(); }, 200))
      return false;
    for (int i = 0; i < 4; ++i) Frame();
    return true;
  }

  // Shows the screen over the others until it takes the pointer, checks its
  // buttons and takes it off again.
  void CheckModal(const std::string& name, std::shared_ptr<gui::BasicScreen> screen) {
    controller().show_modal(screen);
    ASSERT_TRUE(FramesUntilOnTop(*screen)) << name;
    CheckTopScreen(name);
    screens().pop_screen();
    ASSERT_TRUE(FramesUntil([&] { return !screens().contains(*screen); }, 200)) << name;
  }

  // Every button shown on the top screen.
  void CheckTopScreen(const std::string& name) {
    std::vector<kite::BasicButton*> buttons;
    CollectShown(top_screen().control().widget(), buttons);
    ASSERT_FALSE(buttons.empty()) << name << " shows no button";
    for (kite::BasicButton* button : buttons) CheckButton(name, *button);
    Point(0, 0);
  }

  static void CollectShown(Kite::Widget& widget, std::vector<kite::BasicButton*>& buttons) {
    kite::Control* control = kite::Control::control_of_widget(&widget);
    if (control == nullptr || !control->is_visible()) return;
    if (auto* button = dynamic_cast<kite::BasicButton*>(control)) buttons.push_back(button);
    for (Kite::Widget* child : widget.children) CollectShown(*child, buttons);
  }

  void CheckButton(const std::string& screen_name, kite::BasicButton& button) {
    const std::string name = screen_name + " " + button.name() + " at " + std::to_string(button.absolute_position().x) +
                             ", " + std::to_string(button.absolute_position().y);
    ButtonPicture picture;
    picture.add(button);
    if (const auto plate = drawn_behind.find(button.name()); plate != drawn_behind.end()) picture.add(*plate->second);
    CheckPicture(name, button, picture);
  }

  // The button takes the pointer over every pixel of the picture.
  void CheckPicture(const std::string& name, kite::BasicButton& button, const ButtonPicture& picture) {
    const std::vector<kite::Control::Point> pixels = picture.pixels();
    if (pixels.empty()) return;  // nothing drawn: nothing to aim at
    ++checked;
    int missed = 0;
    std::optional<kite::Control::Point> first_missed;
    for (const auto& p : pixels)
      if (!button.hit_test(p)) {
        ++missed;
        if (!first_missed) first_missed = p;
      }
    if (missed > 0)
      faults << name << ": " << missed << " of " << pixels.size() << " pixels of its picture take no pointer, as ("
             << first_missed->x << ", " << first_missed->y << ")\n";
    if (!button.is_enabled()) return;
    for (const auto& end : picture.ends(pixels)) {
      Point(end.x, end.y);
      if (!button.is_activated()) faults << name << ": not lit with the pointer at (" << end.x << ", " << end.y << ")\n";
      if (button.shows_hand_cursor() && app->GetCursor() != kHand)
        faults << name << ": no hand with the pointer at (" << end.x << ", " << end.y << ")\n";
      if (!TakesThePress(button, end))
        faults << name << ": a press at (" << end.x << ", " << end.y << ") goes elsewhere\n";
    }
  }

  // A press there reaches the button; the pointer then leaves it before the
  // release, so that nothing is clicked.
  bool TakesThePress(kite::BasicButton& button, const kite::Control::Point& at) {
    app->Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::make_lparam(at.x, at.y));
    app->UpdateAfter(20);
    const bool pressed = button.is_pressed();
    Point(0, 0);
    app->Send(platform::WM_LBUTTONUP, 0, platform::make_lparam(0, 0));
    app->UpdateAfter(20);
    return pressed;
  }

  core::CampaignPlayer& player() const {
    return *session().current_profile()->find_property<core::CampaignPlayer>();
  }

  // A fresh player on the first beach, her story seen, with experience to
  // spend on perks.
  void ReadyTheCampaign() {
    ASSERT_TRUE(NameNewPlayer());
    player().set_story_shown();
    player().add_decor_experience(cove, 70);
    session().start_beach(cove);
    session().set_current_beach(cove);
  }

  std::ostringstream faults;
  int checked = 0;
  // The pictures a screen draws behind a button, by the button's name.
  std::map<std::string, std::shared_ptr<corva::kite::a3d::AnimationRender>> drawn_behind;
};

TEST_P(ButtonHitAreas, EveryButtonOfEveryScreenTakesThePointerOverItsWholePicture) {
  // The first start's name card over the main menu.
  ASSERT_TRUE(FramesUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 400));
  ASSERT_TRUE(FramesUntilOnTop(*top<gui::NewPlayerScreen>()));
  CheckTopScreen("the first player's card");
  ASSERT_TRUE(NameNewPlayer());
  ASSERT_TRUE(FramesUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 100));
  ASSERT_TRUE(FramesUntilOnTop(*top<gui::MainMenuScreen>()));
  drawn_behind["root/main/logoff"] = kite::toolkit_properties_skin().node_a3d_animation("root/main/logoff-background");
  CheckTopScreen("the main menu");
  drawn_behind.clear();

  gui::ScreenSystem& system = screens();
  // The player's list; its "New player" opens the name card over it, which
  // takes the pointer from the button at once.
  auto players = gui::create_select_player_screen(system);
  CheckModal("the players' list", std::shared_ptr<gui::BasicScreen>(players.release()));
  {
    std::shared_ptr<gui::SelectPlayerScreen> list = gui::create_select_player_screen(system);
    controller().show_modal(list);
    ASSERT_TRUE(FramesUntilOnTop(*list));
    kite::StringPushButton& add = list->new_player_button();
    const kite::Control::Point at = add.absolute_position();
    Click(at.x + add.dimensions().width - 4, at.y + add.dimensions().height / 2);
    ASSERT_TRUE(FramesUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 200));
    ASSERT_TRUE(FramesUntilOnTop(*top<gui::NewPlayerScreen>()));
    EXPECT_FALSE(add.is_activated()) << "\"New player\" stays lit under the name card";
    CheckTopScreen("the name card");
    screens().pop_screen();
    screens().pop_screen();
    ASSERT_TRUE(FramesUntil([&] { return top<gui::MainMenuScreen>() != nullptr; }, 200));
  }
  CheckModal("the options", gui::create_options_screen(system));
  CheckModal("a question", gui::create_message_box_screen(system, "root/exit-confirmation",
                                                          gui::MessageBoxScreen::button_ok |
                                                              gui::MessageBoxScreen::button_cancel));
  CheckModal("a notice", gui::create_message_box_screen(system, "root/save-failed", gui::MessageBoxScreen::button_ok,
                                                        gui::MessageBoxScreen::notice_look));
  CheckModal("the saved game's question", gui::create_confirm_saved_game_screen(system));
  CheckModal("the break menu", gui::create_game_break_screen(system));
  CheckModal("the level's task", gui::create_level_task_screen(system, nullptr));
  gui::LevelStatistics gold;
  gold.time = 1;
  gold.gold_time = 2;
  CheckModal("the level's end", gui::create_level_complete_screen(system, gold, nullptr));
  gui::LevelStatistics late = gold;
  late.time = 3;
  CheckModal("the level's end without gold", gui::create_level_complete_screen(system, late, nullptr));
  CheckModal("the failed level", gui::create_level_failed_screen(system));

  player().set_story_shown();
  player().add_decor_experience(cove, 70);
  session().start_beach(cove);
  session().set_current_beach(cove);
  controller().change_screen(gui::create_campaign_screen(system));
  ASSERT_TRUE(FramesUntil([this] { return top<gui::CampaignScreen>() != nullptr; }, 200));
  PlayFor(500);
  CheckTopScreen("the campaign map");
  CheckModal("the perks", std::make_shared<gui::PerksScreen>(system));

  // A level's panel, with the seller's recycle bin and the cart's goods.
  gui::GameScreen* level = StartLevelOf(cove, 1);
  ASSERT_NE(level, nullptr);
  PlayFor(500);
  CheckTopScreen("a level");

  EXPECT_GE(checked, 40);
  EXPECT_EQ(faults.str(), "");
}

// The night level's panel: the menu button, the hint and the skip pill.
TEST_P(ButtonHitAreas, TheNightLevelsButtonsTakeThePointerOverTheirWholePictures) {
  ASSERT_NO_FATAL_FAILURE(ReadyTheCampaign());
  ASSERT_NE(StartLevelOf(cove, 2), nullptr);
  PlayFor(500);
  CheckTopScreen("the night level");
  EXPECT_GE(checked, 3);
  EXPECT_EQ(faults.str(), "");
}

// The upgrades offered after the third level, with money to buy them.
TEST_P(ButtonHitAreas, TheUpgradesButtonsTakeThePointerOverTheirWholePictures) {
  ASSERT_NO_FATAL_FAILURE(ReadyTheCampaign());
  for (unsigned i = 0; i < 3; ++i)
    player().set_level_state(cove, session().level(cove, i).level_id(), core::level_state_passed);
  player().add_money(5000);
  controller().change_screen(gui::UpgradesScreen::make(screens()));
  ASSERT_TRUE(FramesUntil([this] { return top<gui::UpgradesScreen>() != nullptr; }, 200));
  PlayFor(500);
  CheckTopScreen("the upgrades");
  EXPECT_GE(checked, 5);
  // Each offer as a whole, its picture, price plate and price, through
  // whichever of the picture and the plate is enabled: the other is not.
  for (const auto& [slot, offer] : top<gui::UpgradesScreen>()->impl().building_buttons) {
    ButtonPicture picture(kFaded);
    picture.add(*offer);
    picture.add(offer->price_button());
    picture.add(offer->price_text());
    kite::BasicButton& enabled_part =
        offer->is_enabled() ? static_cast<kite::BasicButton&>(*offer) : offer->price_button();
    CheckPicture("the offer of " + offer->upgrade_id(), enabled_part, picture);
  }
  EXPECT_EQ(faults.str(), "");
}

INSTANTIATE_TEST_SUITE_P(OnePath, ButtonHitAreas, ::testing::Values(Display::software), DisplayName);

}  // namespace screens_test::button_hit_areas
