// What every mini-game shares: the factory that picks the game of an item
// kind by its base path's "type", and the control that hosts a game on the
// level, hands it the presses on it and cancels it on a press elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controllers/MiniGameFactory.hpp"
#include "gui/controllers/MiniGameId.hpp"
#include "gui/controllers/MiniGameInstruction.hpp"
#include "gui/controllers/MiniGameZoneClick.hpp"
#include "logic/Item.hpp"
#include "screens/minigames/minigame_test_content.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;
namespace kite = corva::kite;
namespace logic = corva::tidewell::logic;
using Point = corva::math::Point2<int>;

class MiniGameFrameTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietly();
  }

  static std::string ErrorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }
};

// The drink of the first beach has the zone-click game; a kind without
// "minigame_base" has none; a "type" that names no kind is an error.
TEST_F(MiniGameFrameTest, TheFactoryMakesTheGameTheItemKindsBasePathNames) {
  gui::MiniGameFactory factory(session());
  EXPECT_NE(dynamic_cast<gui::MiniGameZoneClick*>(factory.create_minigame(logic::Item("mineral-water")).get()), nullptr);
  EXPECT_EQ(factory.create_minigame(logic::Item("cream")), nullptr);
  const std::string drink_game = "root/minigames/zone-click-drink";
  minigame_test::set_property(drink_game, "type", "zone click");
  EXPECT_EQ(ErrorOf([&] { factory.create_minigame(logic::Item("mineral-water")); }),
            "Attempt to take non-existent minigame id by name: 'zone click'");
  minigame_test::set_property(drink_game, "type", "");
  EXPECT_EQ(ErrorOf([&] { factory.create_minigame(logic::Item("mineral-water")); }),
            "Attempt to take non-existent minigame id by name: ''");
  EXPECT_EQ(ErrorOf([&] { factory.create_minigame(logic::Item("lemonade")); }),
            "Attempt to take non-existent item kind by item name: 'lemonade'");
}

TEST_F(MiniGameFrameTest, KindNamesMapToTheirIdsInTableOrder) {
  EXPECT_EQ(gui::minigame_id_type_of("zone-click"), gui::MiniGameId::zone_click);
  EXPECT_EQ(gui::minigame_id_type_of("choose-active"), gui::MiniGameId::choose_active);
  EXPECT_EQ(gui::minigame_id_type_of("choose-required"), gui::MiniGameId::choose_required);
}

// The test game hosted at (100, 50) of a screen-sized root.
class MiniGameControlTest : public MiniGameFrameTest {
 protected:
  void SetUp() override {
    MiniGameFrameTest::SetUp();
    content.zone_click_game();
    root.set_dimensions({1024, 768});
    auto game = std::make_shared<gui::MiniGameZoneClick>(minigame_test::base_path);
    game->set_result_callback([this](float result) { results.push_back(result); });
    zone_click = game.get();
    control = std::make_unique<gui::MiniGameControl>(game);
    root.add_child(*control);
    control->set_position({100, 50});
    control->update(0);
  }

  // The press at the point, as the screen system hands it to a catcher;
  // answers whether the control consumed it.
  template <class Press>
  bool PressAt(const Point& at, kite::Control* taken_by = nullptr) {
    input.set_cursor(at);
    Press press(input);
    press.set_processed_by(taken_by);
    EXPECT_TRUE(control->catch_event(press).get());
    return control->process_event(press).get();
  }

  minigame_test::ContentWriter content{world.folder.path()};
  kite::Control root;
  std::unique_ptr<gui::MiniGameControl> control;
  gui::MiniGameZoneClick* zone_click = nullptr;
  kite::Input input;
  std::vector<float> results;
};

TEST_F(MiniGameControlTest, TheControlTakesTheGamesSizeAndGivesItsPlaceToTheGame) {
  EXPECT_EQ(control->dimensions(), (corva::math::Dimensions2<int>{60, 30}));
  EXPECT_EQ(zone_click->position(), (Point{100, 50}));
  control->set_position({-5, 700});
  EXPECT_EQ(zone_click->position(), (Point{-5, 700}));
}

TEST_F(MiniGameControlTest, ALeftPressOnTheControlPlaysTheGame) {
  EXPECT_TRUE(PressAt<kite::SelectPressEvent>({159, 79}));
  EXPECT_EQ(results, std::vector<float>{0.8f});
  EXPECT_TRUE(control->is_finished());
  EXPECT_FALSE(control->is_cancelled());
  EXPECT_TRUE(control->was_pressed());
}

// Elsewhere a left press cancels the game and is left to the other
// controls; a right press there, and any press that another control has
// taken, leave the game alone.
TEST_F(MiniGameControlTest, PressesElsewhereOrAlreadyTakenNeverReachTheGame) {
  kite::Control other;
  EXPECT_FALSE(PressAt<kite::ContextPressEvent>({99, 50}));
  EXPECT_FALSE(PressAt<kite::SelectPressEvent>({120, 60}, &other));
  EXPECT_FALSE(PressAt<kite::SelectPressEvent>({10, 10}, &other));
  EXPECT_FALSE(control->is_finished());
  EXPECT_FALSE(zone_click->is_mask_shown());
  EXPECT_FALSE(PressAt<kite::SelectPressEvent>({160, 50}));
  EXPECT_TRUE(control->is_cancelled());
  EXPECT_TRUE(control->is_finished());
  EXPECT_FALSE(zone_click->is_finished());
  EXPECT_TRUE(results.empty()) << "a cancelled game reports nothing";
  EXPECT_FALSE(control->was_pressed());
}

// The line that says what to do stands over the game: the control's extent
// takes it in, and a press on it neither plays the game nor cancels it.
TEST_F(MiniGameControlTest, ThePlayersInstructionOverTheGameIsNoAnswerToIt) {
  corva::kite::skin()->load_resources("Common");
  control->show_instruction(std::make_unique<gui::MiniGameInstruction>(L"Click when the arrow is on green!"));
  const gui::MiniGameInstruction& line = *control->instruction();
  EXPECT_EQ(line.absolute_position().y + line.dimensions().height, 50 - 2) << "just over the game";
  const auto extent = control->extent();
  EXPECT_EQ(extent.top, -line.dimensions().height - 2);
  EXPECT_EQ(extent.bottom, 30);
  const Point on_line{line.absolute_position().x + line.dimensions().width / 2, line.absolute_position().y + 5};
  EXPECT_FALSE(PressAt<kite::SelectPressEvent>(on_line));
  EXPECT_FALSE(control->is_finished());
  EXPECT_TRUE(results.empty());

  control->set_instruction_below(true);
  EXPECT_EQ(line.absolute_position().y, 50 + 30 + 2) << "just under the game";
  EXPECT_EQ(control->extent().top, 0);
}

}  // namespace
}  // namespace screens_test
