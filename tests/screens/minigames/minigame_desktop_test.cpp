// The mini-game trigger of a level's desktop on the packed sample content:
// the seller fetching the first beach's drink meets its zone-click game when
// the roll allows it; the game's result prices that drink alone; games are
// updated each frame and dropped in the frame they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/Session.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controllers/MiniGameInstruction.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/MiniGameZoneClick.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemHolder.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/minigames/minigame_desktop_fixture.hpp"
#include "screens/minigames/minigame_test_content.hpp"
#include "support/GoldenPicture.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using Point = corva::math::Point2<int>;

const std::string drink = "mineral-water";

class MiniGameDesktopTest : public MiniGameDesktopFixture {
 protected:
  void StartFirstLevel(const std::string& probability) {
    Configure("game", "minigames_probability=\"" + probability + "\"");
    StartGame();
    StartLevel({"driftwood-cove", 0});
    FillTheScreen();
    Frame();
    cart = desktop->game().buildings().of_kind(logic::building_food).front();
  }

  void ClickDrink() { ClickItem(*cart, *cart->items().find(drink)); }

  // The player clicks the drink's button; the seller walks to the cart and
  // takes one (the oldest drink held makes room for it when the hands are
  // full).
  std::shared_ptr<logic::Item> TakeDrink() {
    const logic::ItemSystem& held = desktop->game().seller()->items();
    const std::vector<std::shared_ptr<logic::Item>> before(held.begin(), held.end());
    const auto taken = [&]() -> std::shared_ptr<logic::Item> {
      for (const std::shared_ptr<logic::Item>& item : held)
        if (std::find(before.begin(), before.end(), item) == before.end()) return item;
      return nullptr;
    };
    ClickDrink();
    for (int frame = 0; frame < 1500 && !taken(); ++frame) Frame(0.02f);
    EXPECT_NE(taken(), nullptr) << "fetched within 30 s";
    return taken();
  }

  gui::SubjectTrajectoryControllerBase& SellerTrajectory() const {
    return *gui::subject_trajectory_controller(*desktop->game().seller());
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

  std::shared_ptr<logic::Building> cart;
};

// With a probability of 1 every take rolls a game; with 0 none comes (the
// roll is above 0 unless the generator gives exactly 0). The cart's offset
// would put the game over the cart and the seller standing before it: it
// opens above them instead, the drinks on the cart still in sight.
TEST_F(MiniGameDesktopTest, ARollWithinTheProbabilityOffersTheDrinksGameBesideTheCart) {
  StartFirstLevel("1");
  ASSERT_TRUE(Games().empty());
  TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  const gui::MiniGameControl& game = *Games().front();
  EXPECT_NE(dynamic_cast<gui::MiniGameZoneClick*>(&game.game()), nullptr);
  auto* selectors = ChildrenOf<gui::BuildingItemsSelectorManager>(*desktop).front();
  const int drinks_top = selectors->absolute_position().y + selectors->find_item_button_position(drink)->y;
  EXPECT_LE(game.position().y + game.dimensions().height, drinks_top);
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

// A player new to the drinks game is told what to do over it until the game
// has been played once: a game pressed beside, or left, does not count.
TEST_F(MiniGameDesktopTest, TheGameSaysWhatToDoUntilThePlayerHasPlayedIt) {
  StartFirstLevel("1");
  TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  ASSERT_NE(Games().front()->instruction(), nullptr);
  EXPECT_EQ(Games().front()->instruction()->text(), L"Click when the arrow is on green!");
  PressAt({1000, 740});
  Frame();
  ASSERT_TRUE(Games().empty());

  TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  EXPECT_NE(Games().front()->instruction(), nullptr) << "a cancelled game was not played";
  PressAt(Middle(*Games().front()));
  Frame();

  TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  EXPECT_EQ(Games().front()->instruction(), nullptr) << "played once";
}

// The seller sent elsewhere while the game is open: the game closes with the
// neutral result, the drink's price untouched, rather than wait on screen.
TEST_F(MiniGameDesktopTest, TheGameClosesWithoutAResultWhenTheSellerWalksAway) {
  StartFirstLevel("1");
  for (const std::string zone : {"bad", "so-so", "good"})
    minigame_test::set_property("root/minigames/zone-click-drink/results", zone, "1.3");
  const auto held = TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  const logic::Seller& seller = *desktop->game().seller();
  const auto at_cart = seller.position();
  SellerTrajectory().move_to({500, 500}, nullptr);
  ASSERT_TRUE(FramesUntil([this] { return Games().empty(); }, 3));
  EXPECT_LT(std::hypot(seller.position().x - at_cart.x, seller.position().y - at_cart.y), 20.0f)
      << "closed as the seller set off";
  EXPECT_FLOAT_EQ(ResultOf(*held), 1.0f);
}

// A take on the way to somewhere else (the next walk already asked for)
// offers no game: it would close as it opened.
TEST_F(MiniGameDesktopTest, ATakeOnTheWayElsewhereOffersNoGame) {
  StartFirstLevel("1");
  ClickDrink();
  SellerTrajectory().move_to({500, 500}, nullptr);
  const logic::ItemSystem& held = desktop->game().seller()->items();
  ASSERT_TRUE(FramesUntil([&] { return held.find(drink) != nullptr; }, 30));
  Frame();
  EXPECT_TRUE(Games().empty());
}

// What the player sees: the level with the drink's game beside the cart,
// written to the test's folder for a look.
TEST_F(MiniGameDesktopTest, TheGameShowsOverTheLevel) {
  StartFirstLevel("1");
  TakeDrink();
  ASSERT_EQ(Games().size(), 1u);
  for (int frame = 0; frame < 15; ++frame) Frame();
  Kite::MemoryImage& picture = DrawLevel();
  // In the system's temporary folder, which outlives the test's own.
  const std::string file = (std::filesystem::temp_directory_path() / "coralvane-minigame-over-level.png").string();
  ASSERT_TRUE(test_support::WritePng(
      file, test_support::PictureFromArgb(picture.GetBits(), screen_size.width, screen_size.height)));
  std::cout << "the level with its mini-game: " << file << std::endl;
}

}  // namespace
}  // namespace screens_test
