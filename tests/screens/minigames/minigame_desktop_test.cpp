// The mini-game trigger of a level's desktop on the packed sample content:
// the seller fetching the first beach's drink meets its zone-click game when
// the roll allows it; the game's result prices that drink alone; games are
// updated each frame and dropped in the frame they end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controllers/MiniGameZoneClick.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/click_button.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemHolder.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/minigames/minigame_test_content.hpp"
#include "support/GoldenPicture.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using Point = corva::math::Point2<int>;

const std::string drink = "mineral-water";

class MiniGameDesktopTest : public GameDesktopFixture {
 protected:
  void StartFirstLevel(const std::string& probability) {
    Configure("game", "minigames_probability=\"" + probability + "\"");
    StartGame();
    StartLevel({"driftwood-cove", 0});
    root.set_dimensions(screen_size);
    desktop->set_dimensions(screen_size);
    Frame();
    cart = desktop->game().buildings().of_kind(logic::building_food).front();
  }

  template <class T>
  std::vector<T*> ChildrenOf(const kite::Control& parent) const {
    std::vector<T*> found;
    for (Kite::Widget* widget : parent.widget().children)
      if (auto* child = dynamic_cast<T*>(kite::Control::control_of_widget(widget))) found.push_back(child);
    return found;
  }
  std::vector<gui::MiniGameControl*> Games() const { return ChildrenOf<gui::MiniGameControl>(*desktop); }

  // The player clicks the drink's button; the seller walks to the cart and
  // takes one.
  std::shared_ptr<logic::Item> TakeDrink() {
    auto* selectors = ChildrenOf<gui::BuildingItemsSelectorManager>(*desktop).front();
    const auto place = selectors->find_item_button_position(drink);
    for (auto* button : ChildrenOf<kite::ImagePushButton>(*selectors))
      if (place && button->position() == *place) controls_test::ClickButton(input, *button);
    const logic::ItemSystem& held = desktop->game().seller()->items();
    const std::size_t before = held.size();
    for (int frame = 0; frame < 1500 && held.size() == before; ++frame) Frame(0.02f);
    EXPECT_GT(held.size(), before) << "fetched within 30 s";
    return held.find(drink);
  }

  void PressAt(const Point& at) {
    input.set_cursor(at);
    kite::SelectPressEvent press(input);
    for (auto* game : Games())
      if (game->catch_event(press).get()) game->process_event(press);
  }
  static Point Middle(const gui::MiniGameControl& control) {
    return {control.absolute_position().x + control.dimensions().width / 2,
            control.absolute_position().y + control.dimensions().height / 2};
  }
  static float ResultOf(const logic::Item& item) {
    return logic::property<logic::ItemNormalProperty>(item)->minigame_result();
  }

  const kite::Control::Dimensions screen_size{1024, 768};
  kite::Input input;
  std::shared_ptr<logic::Building> cart;
};

// With a probability of 1 every take rolls a game, placed at the cart's
// position plus its descriptor's offset; with 0 none comes (the roll is
// above 0 unless the generator gives exactly 0).
TEST_F(MiniGameDesktopTest, ARollWithinTheProbabilityOffersTheDrinksGameBesideTheCart) {
  StartFirstLevel("1");
  ASSERT_TRUE(Games().empty());
  TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  const gui::MiniGameControl& game = *Games().front();
  EXPECT_NE(dynamic_cast<gui::MiniGameZoneClick*>(&game.game()), nullptr);
  const auto offset = session().building_descriptor(cart->name())->minigame_offset();
  EXPECT_EQ(game.position(), (Point{static_cast<int>(std::lround(cart->position().x + offset.x)),
                                    static_cast<int>(std::lround(cart->position().y + offset.y))}));
  EXPECT_EQ(game.game().position(), game.position());
}

TEST_F(MiniGameDesktopTest, ARollAboveTheProbabilityOffersNothing) {
  StartFirstLevel("0");
  TakeDrink();
  EXPECT_TRUE(Games().empty());
}

// The result prices the drink the seller holds; the cart's own drink, which
// the copies taken from it share their properties with, keeps 1 for the
// next take. The game is gone after the frame in which it ended.
TEST_F(MiniGameDesktopTest, TheResultPricesTheHeldDrinkAloneAndTheGameGoesInThatFrame) {
  StartFirstLevel("1");
  // Every zone pays 1.3, wherever the arrow stands at the press.
  for (const std::string zone : {"bad", "so-so", "good"})
    minigame_test::set_property("root/minigames/zone-click-drink/results", zone, "1.3");
  const auto held = TakeDrink();
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(Games().size(), 1u);
  PressAt(Middle(*Games().front()));
  ASSERT_EQ(Games().size(), 1u) << "until the frame's sweep";
  Frame();
  EXPECT_TRUE(Games().empty());
  EXPECT_FLOAT_EQ(ResultOf(*held), 1.3f);
  EXPECT_FLOAT_EQ(ResultOf(*cart->items().find(drink)), 1.0f);
}

// A press beside the game cancels it: no result, gone after the frame.
TEST_F(MiniGameDesktopTest, APressBesideTheGameCancelsItWithoutAResult) {
  StartFirstLevel("1");
  const auto held = TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  const gui::MiniGameControl& game = *Games().front();
  PressAt({game.absolute_position().x - 5, game.absolute_position().y});
  Frame();
  EXPECT_TRUE(Games().empty());
  EXPECT_FLOAT_EQ(ResultOf(*held), 1.0f);
}

// The drink given away before the game reports: the result goes nowhere.
TEST_F(MiniGameDesktopTest, AResultForADrinkNoLongerHeldIsDropped) {
  StartFirstLevel("1");
  std::weak_ptr<logic::Item> held = TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  {
    logic::ItemHolder elsewhere;
    ASSERT_TRUE(desktop->game().move_item_to(held.lock(), elsewhere));
  }
  ASSERT_TRUE(held.expired());
  PressAt(Middle(*Games().front()));
  Frame();
  EXPECT_TRUE(Games().empty());
}

// Two takes, two games, each updated every frame; one ending leaves the other.
TEST_F(MiniGameDesktopTest, SeveralGamesRunTogetherUntilEachEnds) {
  StartFirstLevel("1");
  TakeDrink();
  TakeDrink();
  ASSERT_EQ(Games().size(), 2u);
  auto& first = dynamic_cast<gui::MiniGameZoneClick&>(Games()[0]->game());
  auto& second = dynamic_cast<gui::MiniGameZoneClick&>(Games()[1]->game());
  const Point first_at = first.arrow_point(), second_at = second.arrow_point();
  Frame(0.1f);
  EXPECT_NE(first.arrow_point(), first_at);
  EXPECT_NE(second.arrow_point(), second_at);
  kite::SelectPressEvent press(input);
  input.set_cursor(Middle(*Games()[1]));
  Games()[1]->process_event(press);
  Frame();
  ASSERT_EQ(Games().size(), 1u);
  EXPECT_EQ(&Games()[0]->game(), &first);
}

// What the player sees: the level with the drink's game beside the cart,
// written to the test's folder for a look.
TEST_F(MiniGameDesktopTest, TheGameShowsOverTheLevel) {
  StartFirstLevel("1");
  TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  for (int frame = 0; frame < 15; ++frame) Frame();
  // Drawn as the screen draws its widgets, the level's root among them.
  app->widgetManager->AddWidget(&root.widget());
  Kite::MemoryImage& picture = DrawFrame();
  app->widgetManager->RemoveWidget(&root.widget());
  // In the system's temporary folder, which outlives the test's own.
  const std::string file = (std::filesystem::temp_directory_path() / "coralvane-minigame-over-level.png").string();
  ASSERT_TRUE(test_support::WritePng(
      file, test_support::PictureFromArgb(picture.GetBits(), screen_size.width, screen_size.height)));
  std::cout << "the level with its mini-game: " << file << std::endl;
}

}  // namespace
}  // namespace screens_test
