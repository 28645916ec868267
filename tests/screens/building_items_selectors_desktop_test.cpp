// The picture buttons of the buildings' items on a level's desktop, on the
// packed sample content: one row over each clickable building, and a click
// on one sends the seller to fetch that item.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/Input.hpp"
#include "engine/Widget.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/click_button.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using Point = corva::math::Point2<int>;

class BuildingItemsSelectorsDesktopTest : public GameDesktopFixture {
 protected:
  gui::BuildingItemsSelectorManager* Selectors() const {
    for (Kite::Widget* widget : desktop->widget().children)
      if (auto* manager = dynamic_cast<gui::BuildingItemsSelectorManager*>(kite::Control::control_of_widget(widget)))
        return manager;
    return nullptr;
  }

  kite::ImagePushButton* ButtonAt(const Point& position) const {
    for (Kite::Widget* widget : Selectors()->widget().children) {
      auto* button = dynamic_cast<kite::ImagePushButton*>(kite::Control::control_of_widget(widget));
      if (button && button->position() == position) return button;
    }
    return nullptr;
  }

  std::shared_ptr<logic::Building> OnlyBuildingOfKind(logic::BuildingKind kind) const {
    const auto found = desktop->game().buildings().of_kind(kind);
    return found.size() == 1 ? found.front() : nullptr;
  }

  // The bare root and the desktop take the screen's size, as on the game
  // screen: a press reaches a button only inside all its ancestors.
  void StartLevelOnScreen(const LevelId& level) {
    StartGame();
    StartLevel(level);
    FillTheScreen();
  }

  kite::Input input;
};

// The food cart of the first level shows its two drinks in a row above it,
// where the common properties place them; each answers for its item.
TEST_F(BuildingItemsSelectorsDesktopTest, TheFoodCartShowsItsItemsInARowAboveIt) {
  StartLevelOnScreen({"driftwood-cove", 0});
  gui::BuildingItemsSelectorManager* selectors = Selectors();
  ASSERT_NE(selectors, nullptr);
  EXPECT_EQ(selectors->dimensions(), screen_size);
  EXPECT_EQ(selectors->widget().children.size(), 2u) << "only the food cart can be clicked on this level";
  const auto cart = OnlyBuildingOfKind(logic::building_food);
  ASSERT_NE(cart, nullptr);
  const Point foot{static_cast<int>(cart->position().x), static_cast<int>(cart->position().y)};
  std::vector<int> lefts;
  for (const auto& item : cart->items()) {
    const auto place = selectors->find_item_button_position(item->name());
    ASSERT_TRUE(place) << item->name();
    kite::ImagePushButton* button = ButtonAt(*place);
    ASSERT_NE(button, nullptr);
    EXPECT_LE(place->y + button->dimensions().height, foot.y - 100) << "above the cart's picture";
    lefts.push_back(place->x);
  }
  ASSERT_EQ(lefts.size(), 2u);
  EXPECT_EQ(lefts[1] - lefts[0], 44) << "side by side";
  EXPECT_EQ(selectors->find_item_button_position("cocktail"), std::nullopt) << "not sold here";
}

// A click on a drink's round button sends the seller to the cart; he comes
// back with the drink. A click on the button's clear corner is the beach's:
// it sends nobody.
TEST_F(BuildingItemsSelectorsDesktopTest, AClickOnAnItemSendsTheSellerToFetchIt) {
  StartLevelOnScreen({"driftwood-cove", 0});
  Frame();
  const auto cart = OnlyBuildingOfKind(logic::building_food);
  ASSERT_NE(cart, nullptr);
  const std::string drink = (*cart->items().begin())->name();
  kite::ImagePushButton* button = ButtonAt(*Selectors()->find_item_button_position(drink));
  ASSERT_NE(button, nullptr);
  const logic::Seller& seller = *desktop->game().seller();
  ASSERT_EQ(seller.items().find(drink), nullptr);
  controls_test::ClickButton(input, *button, {1, 1});
  Frame();
  EXPECT_TRUE(gui::subject_trajectory_controller(seller)->targets_empty()) << "a click on the clear corner";
  controls_test::ClickButtonMiddle(input, *button);
  for (int frame = 0; frame < 1500 && !seller.items().find(drink); ++frame) Frame(0.02f);
  EXPECT_NE(seller.items().find(drink), nullptr) << "fetched within 30 s";
  EXPECT_NE(cart->items().find(drink), nullptr) << "the cart keeps selling it";
}

// The toy barrow's goods share one name: each has a button of its picture,
// found by the good's id.
TEST_F(BuildingItemsSelectorsDesktopTest, EachGoodOfTheToyBarrowHasItsOwnButton) {
  StartGame();
  StartLevel({"lantern-bay", 1});
  const auto barrow = OnlyBuildingOfKind(logic::building_toy);
  ASSERT_NE(barrow, nullptr);
  ASSERT_GT(barrow->items().size(), 1u);
  std::vector<Point> places;
  for (const auto& good : barrow->items()) {
    EXPECT_EQ(gui::item_visual_property(*good)->image_name(), good->id());
    const auto place = Selectors()->find_item_button_position(good->id());
    ASSERT_TRUE(place) << good->id();
    EXPECT_NE(ButtonAt(*place), nullptr);
    places.push_back(*place);
  }
  for (std::size_t i = 1; i < places.size(); ++i) EXPECT_NE(places[i], places[i - 1]);
  EXPECT_EQ(Selectors()->find_item_button_position("toy"), places.front()) << "by name: the first good";
}

}  // namespace
}  // namespace screens_test
