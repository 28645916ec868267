// The upgrades screen over the packed game: the offers of each tab, what can
// be bought and the purchases with their money, profile, sound and greeting,
// the hover previews on the beach, and the ways on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "corva/enum_arithmetics.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controls/BuildingDecorToolbar.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/controls/DecorUpgradeButton.hpp"
#include "gui/cue_recorder.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "logic/Building.hpp"
#include "platform/window_messages.hpp"
#include "screens/upgrades_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

const std::string cove = "driftwood-cove";

class UpgradesScreenTest : public UpgradesScreenFixture {
 protected:
  std::vector<std::string> BuildingOffers() const {
    std::vector<std::string> ids;
    for (const auto& [slot, button] : impl().building_buttons) ids.push_back(button->upgrade_id());
    return ids;
  }
  std::vector<std::string> DecorOffers() const {
    std::vector<std::string> ids;
    for (const auto& [slot, button] : impl().decor_buttons) ids.push_back(button->upgrade_id());
    return ids;
  }
  gui::BuildingUpgradeButton& BuildingButton(const std::string& id) const {
    for (const auto& [slot, button] : impl().building_buttons)
      if (button->upgrade_id() == id) return *button;
    throw std::runtime_error("no offer of " + id);
  }
  gui::DecorUpgradeButton& DecorButton(const std::string& id) const {
    for (const auto& [slot, button] : impl().decor_buttons)
      if (button->upgrade_id() == id) return *button;
    throw std::runtime_error("no offer of " + id);
  }
  // A click's press and release in one go, without the update that follows.
  void ClickWithinTheTick(const corva::kite::Control& control) {
    const auto at = control.absolute_position();
    const auto size = control.dimensions();
    Click(at.x + size.width / 2, at.y + size.height / 2);
  }
  void HoverOver(const corva::kite::Control& control) {
    const auto at = control.absolute_position();
    const auto size = control.dimensions();
    MoveMouse(at.x + size.width / 2, at.y + size.height / 2);
  }
  void HoverAway() { MoveMouse(512, 400); }

  bool SceneBuildingsVisible(logic::BuildingKind kind) const {
    bool any = false;
    for (const auto& building : impl().scene_buildings) {
      if (building->kind() != kind) continue;
      any = true;
      if (!gui::building_common_property(*building)->is_visible()) return false;
    }
    return any;
  }
  static int Played(const gui_test::CueRecorder& cues, const std::string& file) {
    return static_cast<int>(std::count_if(cues.played.begin(), cues.played.end(), [&](const std::string& name) {
      return name.size() >= file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0;
    }));
  }
  bool Owns(const std::string& building_id) const { return player->is_building_upgrade_exists(cove, building_id); }

};

// After the third day of the cove the fourth needs the snack hut: it comes
// first, highlighted, and is the only offer that can be bought, however
// much money there is.
TEST_F(UpgradesScreenTest, TheNextDaysBuildingComesFirstAndAloneCanBeBought) {
  PassLevels(cove, 3);
  SetMoney(5000);
  Show();
  EXPECT_EQ(impl().tab_group.selected_index(), 0);
  // One offer per kind (the canopy sun beds wait behind the deck chairs),
  // the required one first, then by price.
  EXPECT_EQ(BuildingOffers(),
            (std::vector<std::string>{"snack-hut", "deck-chair", "changing-cabana", "climbing-frame", "dive-hut"}));
  EXPECT_TRUE(BuildingButton("snack-hut").proposal().is_visible());
  EXPECT_FALSE(BuildingButton("changing-cabana").proposal().is_visible());

  ClickOn(BuildingButton("changing-cabana"));
  EXPECT_EQ(player->money(), 5000) << "the cabana waits until the hut is bought";
  EXPECT_FALSE(Owns("changing-cabana"));
  ClickOn(BuildingButton("snack-hut"));
  EXPECT_TRUE(Owns("snack-hut"));
  Tick();
  const std::vector<std::string> after = BuildingOffers();
  EXPECT_EQ(std::find(after.begin(), after.end(), "snack-hut"), after.end());
}


// A purchase takes the price at once, stores the building in the player's
// campaign and opens the next day; the next update rebuilds the offers and
// greets the new building with particles, its growing copy and the cue.
TEST_F(UpgradesScreenTest, ABuildingBoughtTakesItsPriceAndIsGreetedOnTheBeach) {
  PassLevels(cove, 3);
  SetMoney(1000);
  Show();
  gui_test::CueRecorder cues;
  ClickOn(BuildingButton("snack-hut"));
  EXPECT_EQ(player->money(), 200);
  EXPECT_TRUE(Owns("snack-hut"));
  EXPECT_EQ(session().current_level_id(), session().level(cove, 3).level_id()) << "the fourth day is open";
  EXPECT_EQ(Played(cues, "Sounds/Game/Upgrades/building-bought"), 1);
  ASSERT_NE(impl().find_scene_building("snack-hut"), nullptr) << "the beach shows the new hut";
  EXPECT_GT(impl().particles.emitter_count(), 0);
  EXPECT_EQ(impl().appearing_effect.effect_count(), 1u);
  EXPECT_TRUE(impl().bought_building_id.empty());
  RunFor(1500);
  EXPECT_EQ(impl().appearing_effect.effect_count(), 0u) << "the copy has faded";
}

// Buttons keep their handlers until the next update: clicks within one tick
// must not buy twice, nor buy on money that has gone since they were made.
TEST_F(UpgradesScreenTest, StaleButtonsCannotOverspend) {
  PassLevels(cove, 3);
  SetMoney(1000);
  Show();
  HoverOver(BuildingButton("snack-hut"));
  Tick();
  ClickWithinTheTick(BuildingButton("snack-hut"));
  ClickWithinTheTick(BuildingButton("snack-hut"));
  Tick();
  EXPECT_EQ(player->money(), 200) << "bought once";

  PassLevels(cove, 3);
  SetMoney(1000);
  Show();
  ClickWithinTheTick(BuildingButton("snack-hut").price_text());
  ClickWithinTheTick(BuildingButton("snack-hut"));
  Tick();
  EXPECT_EQ(player->money(), 200) << "the price, then the picture: bought once";

  PassLevels(cove, 3);
  SetMoney(1000);
  Show();
  SetMoney(500);
  ClickOn(BuildingButton("snack-hut"));
  EXPECT_FALSE(Owns("snack-hut")) << "the money is checked at the click";
  EXPECT_EQ(player->money(), 500);
}

TEST_F(UpgradesScreenTest, HoveringABuildingShowsItOnTheBeachInPlaceOfItsKindAndLeavingRestoresTheBeach) {
  PassLevels(cove, 3);
  Show();
  ASSERT_TRUE(SceneBuildingsVisible(logic::building_food)) << "the water cart";
  HoverOver(BuildingButton("snack-hut"));
  Tick();
  ASSERT_FALSE(impl().preview_buildings.empty());
  EXPECT_EQ(impl().preview_buildings.front()->name(), "snack-hut");
  EXPECT_FALSE(SceneBuildingsVisible(logic::building_food));
  const std::size_t with_preview = impl().renderers.size();
  HoverAway();
  Tick();
  Tick();
  EXPECT_TRUE(impl().preview_buildings.empty());
  EXPECT_TRUE(SceneBuildingsVisible(logic::building_food));
  EXPECT_LT(impl().renderers.size(), with_preview) << "the preview's views have gone";
}

// The deck chairs have two looks: hovering one shows it and stores it for
// the while; leaving gives the building its own look back (not -1 for a
// look it had); clicking it keeps it and buys.
TEST_F(UpgradesScreenTest, ALookIsShownWhileHoveredAndKeptWhenClicked) {
  PassLevels(cove, 1);
  SetMoney(5000);
  player->set_building_animation(cove, "deck-chair", 1);
  Show();
  gui::BuildingDecorToolbar& looks = BuildingButton("deck-chair").toolbar();
  ASSERT_EQ(looks.button_count(), 2u);
  EXPECT_FALSE(BuildingButton("deck-chair").is_enabled()) << "chosen on the toolbar";
  HoverOver(*looks.button(0));
  Tick();
  EXPECT_EQ(player->building_animation(cove, "deck-chair"), 0);
  ASSERT_FALSE(impl().preview_buildings.empty());
  EXPECT_FALSE(SceneBuildingsVisible(logic::building_lounge));
  HoverAway();
  Tick();
  EXPECT_EQ(player->building_animation(cove, "deck-chair"), 1) << "its own look again";
  EXPECT_TRUE(SceneBuildingsVisible(logic::building_lounge));

  HoverOver(*looks.button(0));
  Tick();
  Press(0x1B);
  EXPECT_EQ(player->building_animation(cove, "deck-chair"), 1) << "going back while a look is hovered";

  Show();
  player->set_building_animation(cove, "deck-chair", -1);
  ClickOn(*BuildingButton("deck-chair").toolbar().button(0));
  EXPECT_TRUE(Owns("deck-chair"));
  EXPECT_EQ(player->building_animation(cove, "deck-chair"), 0);
  EXPECT_EQ(player->money(), 4300);
}

// A click anywhere on an offer that can be bought buys it: on its picture, on
// its price plate beside the price, or on the price, for a building of one
// look (whose plate is disabled) as for one of several (whose picture is);
// these buy the look the picture shows, the first.
TEST_F(UpgradesScreenTest, AClickAnywhereOnAnOfferBuysIt) {
  enum class Part { picture, plate, price };
  struct Case {
    const char* building;
    unsigned days_passed;
    Part part;
  };
  const Case cases[] = {{"snack-hut", 3, Part::picture},  {"snack-hut", 3, Part::plate},
                        {"snack-hut", 3, Part::price},    {"deck-chair", 1, Part::picture},
                        {"deck-chair", 1, Part::plate},   {"deck-chair", 1, Part::price}};
  int player_number = 0;
  for (const Case& c : cases) {
    const std::string name = std::string(c.building) + " by its " +
                             (c.part == Part::picture ? "picture" : c.part == Part::plate ? "plate" : "price");
    ASSERT_NO_FATAL_FAILURE(NewPlayer("Player " + std::to_string(++player_number)));
    PassLevels(cove, c.days_passed);
    SetMoney(5000);
    Show();
    gui::BuildingUpgradeButton& offer = BuildingButton(c.building);
    const auto plate = offer.price_button().absolute_position();
    const auto price = offer.price_text().absolute_position();
    const auto price_size = offer.price_text().dimensions();
    switch (c.part) {
      case Part::picture:
        ClickOn(offer);
        break;
      case Part::plate:  // between the plate's edge and the price
        ClickAt((plate.x + price.x) / 2, plate.y + offer.price_button().dimensions().height / 2);
        break;
      case Part::price:
        ClickAt(price.x + price_size.width / 2, price.y + price_size.height / 2);
        break;
    }
    EXPECT_TRUE(Owns(c.building)) << name;
    EXPECT_LT(player->money(), 5000) << name;
    if (std::string(c.building) == "deck-chair") {
      EXPECT_EQ(player->building_animation(cove, c.building), 0) << name;
    }
  }
}

// A building's name shows wherever the pointer rests on its offer (on the
// looks of a building of several), its price included, but never over a
// price.
TEST_F(UpgradesScreenTest, AnOffersTooltipLeavesThePricesReadable) {
  PassLevels(cove, 3);
  SetMoney(5000);
  Show();
  std::vector<corva::math::Rectangle2<int>> prices;
  for (const auto& [slot, offer] : impl().building_buttons) prices.push_back(gui::screen_box(offer->price_button()));
  gui::BuildingUpgradeButton& hut = BuildingButton("snack-hut");
  gui::BuildingUpgradeButton& chairs = BuildingButton("deck-chair");
  const std::vector<const corva::kite::Control*> parts = {&hut, &hut.price_text(), &hut.price_button(),
                                                          chairs.toolbar().button(0)};
  for (const corva::kite::Control* part : parts) {
    const corva::math::Rectangle2<int> box = gui::screen_box(*part);
    const corva::math::Point2<int> at{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    MoveMouse(at.x, at.y);
    Tick();
    app->Send(0x02A1, 0, platform::make_lparam(at.x, at.y));  // the pointer rests
    Tick();
    Kite::Widget* popup = app->widgetManager->popupWidget;
    ASSERT_NE(popup, nullptr) << "a name shows at " << at.x << ", " << at.y;
    const auto tooltip = gui::screen_box(*corva::kite::Control::control_of_widget(popup));
    for (const auto& price : prices)
      EXPECT_FALSE(corva::math::overlaps(tooltip, price)) << "with the pointer at " << at.x << ", " << at.y;
    HoverAway();
    Tick();
  }
}

// A hover that arrives while a question lies on top is dropped.
TEST_F(UpgradesScreenTest, AHoverUnderAModalScreenChangesNothing) {
  PassLevels(cove, 3);
  Show();
  std::vector<core::BuildingUpgrade> buildings;
  session().available_building_upgrades(cove, buildings);
  const auto hut = std::find_if(buildings.begin(), buildings.end(),
                                [](const core::BuildingUpgrade& u) { return u.building_id() == "snack-hut"; });
  ASSERT_NE(hut, buildings.end());
  std::vector<core::DecorUpgrade> decors;
  session().available_decor_upgrades(cove, decors);
  ASSERT_FALSE(decors.empty());
  ShowModal(gui::create_message_box_screen(screens(), "root/confirm-replay-level", gui::MessageBoxScreen::button_ok));
  impl().on_building_hover(true, *hut);
  impl().on_variant_hover(0, true, *hut);
  impl().process_decor_hover(true, decors.front());
  EXPECT_TRUE(impl().preview_buildings.empty());
  EXPECT_EQ(impl().decor_preview, nullptr);
  EXPECT_TRUE(SceneBuildingsVisible(logic::building_food));
}

// The decor tab offers one decor per group, cheapest first; moving from one
// offer straight onto another within a tick ends the first preview before
// the second is shown; a purchase greets the decor.
TEST_F(UpgradesScreenTest, DecorOffersPreviewOneAtATimeAndAPurchaseAppearsWithItsEffect) {
  PassLevels(cove, 1);
  SetMoney(1000);
  Show();
  ClickOn(*impl().decors_tab);
  ASSERT_EQ(impl().tab_group.selected_index(), 1);
  EXPECT_EQ(DecorOffers(), (std::vector<std::string>{"cove-flower-bed", "cove-palm-pair"})) << "by price";
  HoverOver(DecorButton("cove-palm-pair"));
  Tick();
  ASSERT_NE(impl().decor_preview, nullptr);
  EXPECT_EQ(impl().decor_preview->id(), "cove-palm-pair");
  HoverOver(DecorButton("cove-flower-bed"));
  Tick();
  ASSERT_NE(impl().decor_preview, nullptr);
  EXPECT_EQ(impl().decor_preview->id(), "cove-flower-bed");
  const auto hidden = std::count_if(impl().bought_decors.begin(), impl().bought_decors.end(),
                                    [](const auto& decor) { return !decor->visible(); });
  EXPECT_EQ(hidden, 1) << "only the flowers give way to the preview";
  EXPECT_TRUE(session().decor_descriptor("cove-flower-pots")->visible()) << "on this screen only, not in the level";

  gui_test::CueRecorder cues;
  ClickOn(DecorButton("cove-flower-bed"));
  EXPECT_EQ(player->money(), 650);
  EXPECT_EQ(player->decor_upgrade(cove, "cove-flowers"), 1);
  EXPECT_EQ(Played(cues, "Sounds/Game/Upgrades/decor-bought"), 1);
  EXPECT_EQ(impl().appearing_effect.effect_count(), 1u);
  EXPECT_GT(impl().particles.emitter_count(), 0);
  EXPECT_EQ(DecorOffers(), (std::vector<std::string>{"cove-palm-pair"}));
}

TEST_F(UpgradesScreenTest, StartPlaysTheCurrentLevelAndEscapeGoesBack) {
  PassLevels(cove, 1);
  Show();
  Press(0x1B);
  EXPECT_TRUE(RunUntil([this] { return !screens().contains(*screen); }, 1000));

  Show();
  ClickOn(impl().start_button);
  EXPECT_TRUE(RunUntil([this] { return top<gui::GameScreen>() != nullptr; }, 2000));
  EXPECT_TRUE(controller->has_screen("upgrades-screen")) << "it stays beneath the level";
}

// The fifth day needs the deck chairs: with money enough, start buys them
// and plays the day; bought this way they get the first look, never none.
TEST_F(UpgradesScreenTest, StartBuysTheNextDaysBuildingsWithALook) {
  PassLevels(cove, 4);
  player->add_building_upgrade(cove, [&] {
    std::vector<core::BuildingUpgrade> all;
    session().available_building_upgrades(cove, all);
    return *std::find_if(all.begin(), all.end(), [](const auto& u) { return u.building_id() == "snack-hut"; });
  }());
  SetMoney(700);
  Show();
  // Six kinds on offer: five slots, the required deck chairs first, the
  // dearest (the dive hut) left out.
  EXPECT_EQ(BuildingOffers(), (std::vector<std::string>{"deck-chair", "changing-cabana", "climbing-frame",
                                                         "curio-kiosk", "lookout-tower"}));
  EXPECT_EQ(player->building_animation(cove, "deck-chair"), -1);
  ClickOn(impl().start_button);
  EXPECT_TRUE(Owns("deck-chair"));
  EXPECT_EQ(player->money(), 0);
  EXPECT_EQ(player->building_animation(cove, "deck-chair"), 0);
  EXPECT_TRUE(RunUntil([this] { return top<gui::GameScreen>() != nullptr; }, 2000));
}

TEST_F(UpgradesScreenTest, WithoutMoneyForTheNextDaysBuildingsStartAsksToReplay) {
  PassLevels(cove, 3);
  SetMoney(100);
  Show();
  ClickOn(impl().start_button);
  EXPECT_TRUE(RunUntil([this] { return top<gui::MessageBoxScreen>() != nullptr; }, 500));
  EXPECT_FALSE(Owns("snack-hut"));
  EXPECT_EQ(player->money(), 100);
}


// An offer whose price the money just covers shows and acts as buyable;
// one a coin dearer is faded and takes no click.
TEST_F(UpgradesScreenTest, MoneyThatJustCoversThePriceMakesAnOfferBuyable) {
  PassLevels(cove, 1);
  SetMoney(800);
  Show();
  EXPECT_FLOAT_EQ(BuildingButton("snack-hut").state_animation(0)->alpha, 1.0f);
  ClickOn(*impl().decors_tab);
  EXPECT_FLOAT_EQ(DecorButton("cove-palm-pair").state_animation(0)->alpha, 1.0f);
  SetMoney(449);
  ClickOn(*impl().buildings_tab);
  ClickOn(*impl().decors_tab);
  EXPECT_FLOAT_EQ(DecorButton("cove-palm-pair").state_animation(0)->alpha, 0.45f) << "the skin's disabled alpha";
  ClickOn(DecorButton("cove-palm-pair"));
  EXPECT_EQ(player->money(), 449);
}

// A click on an offer that cannot be bought says why in the line by the
// money, for a few seconds, and buys nothing; a purchase says nothing.
TEST_F(UpgradesScreenTest, AnOfferThatCannotBeBoughtSaysWhyWhenClicked) {
  struct Case {
    int money;
    bool decors;
    std::string offer;
    std::wstring said;
  };
  const std::wstring too_dear = L"Not enough money for that yet!";
  for (const Case& c : {Case{500, false, "snack-hut", too_dear},
                        Case{5000, false, "changing-cabana", L"Buy the marked one first!"},
                        Case{449, true, "cove-palm-pair", too_dear}, Case{5000, false, "snack-hut", L""},
                        Case{5000, true, "cove-palm-pair", L""}}) {
    SCOPED_TRACE(c.offer + " with " + std::to_string(c.money));
    PassLevels(cove, 3);
    SetMoney(c.money);
    Show();
    if (c.decors) ClickOn(*impl().decors_tab);
    const int before = player->money();
    ClickOn(c.decors ? static_cast<const corva::kite::Control&>(DecorButton(c.offer))
                     : static_cast<const corva::kite::Control&>(BuildingButton(c.offer)));
    EXPECT_EQ(impl().refusal_line.spot().text(), c.said);
    EXPECT_EQ(player->money() == before, !c.said.empty()) << "bought nothing";
    RunFor(3100);
    EXPECT_EQ(impl().refusal_line.spot().text(), L"") << "gone after a few seconds";
  }
}

// What the line said no longer holds once something is bought.
TEST_F(UpgradesScreenTest, APurchaseTakesTheRefusalLineAway) {
  PassLevels(cove, 3);
  SetMoney(449);
  Show();
  ClickOn(*impl().decors_tab);
  ClickOn(DecorButton("cove-palm-pair"));
  ASSERT_EQ(impl().refusal_line.spot().text(), L"Not enough money for that yet!");
  SetMoney(5000);
  ClickOn(DecorButton("cove-palm-pair"));
  EXPECT_LT(player->money(), 5000) << "bought";
  EXPECT_EQ(impl().refusal_line.spot().text(), L"");
}

// Normal play can reach a next day that needs a building no upgrade offers
// (here the cove's fifth day wants the deck chairs, but the canopy sun beds
// that come after them are already owned, as is the last upgrade of every
// kind): the screen must not fail the game; it offers the decors and start
// asks to replay.
TEST_F(UpgradesScreenTest, ANextDayWhoseBuildingIsNotOfferedDoesNotFailTheScreen) {
  PassLevels(cove, 4);
  const core::BuildingsUpgrades& upgrades = session().beach(cove)->buildings_upgrades();
  for (auto kind = logic::BuildingKind{}; kind < logic::building_kind_count; corva::increment_enum(kind))
    if (upgrades.count(kind) > 0)
      player->add_building_upgrade(cove, upgrades.building_upgrade(kind, upgrades.count(kind) - 1));
  session().set_current_beach(cove);
  ASSERT_EQ(player->level_state(cove, session().current_level_id()), core::level_state_passed);
  std::vector<core::BuildingUpgrade> buildings;
  session().available_building_upgrades(cove, buildings);
  ASSERT_TRUE(buildings.empty());
  SetMoney(5000);
  Show();
  EXPECT_TRUE(BuildingOffers().empty());
  EXPECT_FALSE(impl().buildings_tab->is_visible());
  EXPECT_EQ(impl().tab_group.selected_index(), 1) << "the decors";
  EXPECT_FALSE(DecorOffers().empty());
}

}  // namespace
}  // namespace screens_test
