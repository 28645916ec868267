// The player's guide markers over a real logic game: which customers, fetch
// places, trash, recycle bin and sharks get a marker, when markers turn big,
// and what the navigator lets go of.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../characters/loader_fixture.hpp"
#include "../controllers/desktop_listener_fixture.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/UserNavigatorRenderer.hpp"
#include "logic/BonusBase.hpp"
#include "logic/CleaningRobot.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/ItemKind.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace {

namespace logic = corva::tidewell::logic;
namespace gui = corva::tidewell::gui;
using gui::UserNavigatorRenderer;
using Point = corva::math::Point2<float>;

constexpr const char* offsets_group = "root/game/user-navigator-renderer/offsets";

// The order balloon's looks (every picture the application makes up) and
// the navigator's markers with offsets that tell every kind of place apart.
std::string navigator_skin() {
  std::string rays;
  for (int kind = 0; kind < logic::item_kind_count; ++kind)
    rays += "<" + logic::name_of(logic::ItemKind(kind)) + " path=\"rays.png\"/>";
  const auto bar = [](const std::string& name) {
    return "<" + name + " position=\"18; 84\"><animation path=\"bar.a3d\"/>"
           "<effect path=\"glint-%effect_n%.png\" n_effects=\"1\" fps=\"10\"/></" + name + ">";
  };
  return "<game><customer-order-control dimensions=\"96; 96\"><balloon-layer path=\"balloon.png\"/>"
         "<effect path=\"burst.png\" play_time=\"0.3\"/>" + bar("waiting-time-progress") + bar("fear-time-progress") +
         "<rays>" + rays + "</rays></customer-order-control>"
         "<user-navigator-renderer><marker path=\"marker.a3d\"/><marker-big path=\"big.a3d\"/>"
         "<offsets customer-order-offset=\"1; -50\" recycle-bin-offset=\"32; -4\" trash-offset=\"2; -20\""
         " active-building-item-offset=\"3; -26\" shark-offset=\"4; -40\"/></user-navigator-renderer></game>";
}

struct Expected {
  Point point;
  bool big;
};

void ExpectMarkers(const std::vector<Expected>& shown, const std::vector<Expected>& expected) {
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_FLOAT_EQ(shown[i].point.x, expected[i].point.x) << "marker " << i;
    EXPECT_FLOAT_EQ(shown[i].point.y, expected[i].point.y) << "marker " << i;
    EXPECT_EQ(shown[i].big, expected[i].big) << "marker " << i;
  }
}

// The application, its skins and data folders, made before the level and
// gone after it: the level's balloons hold the application's pictures.
struct LoaderWorld {
  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  loader_test::PictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins{folder.path(), navigator_skin()};
};

class UserNavigatorRendererTest : private LoaderWorld, public listener_test::DesktopListenerTest {
 protected:
  UserNavigatorRendererTest() {
    loader_test::write_animation_file("data/bar.a3d");
    loader_test::write_animation_file("data/marker.a3d");
    loader_test::write_animation_file("data/big.a3d");
    registry.get().load(corva::kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
  }

  // The navigator of a started level, hearing the level's actions.
  UserNavigatorRenderer& navigator() {
    if (!navigator_) {
      start_level();
      UserNavigatorRenderer::Places places;
      places.desktop_items = lying;
      places.recycle_bin = [] { return std::optional<UserNavigatorRenderer::Point>({400, 500}); };
      places.item_button = [this](const std::string& item) -> std::optional<UserNavigatorRenderer::Point> {
        const auto found = buttons.find(item);
        if (found == buttons.end()) return std::nullopt;
        return found->second;
      };
      places.litter_balloon = [this](const std::shared_ptr<logic::Item>& litter) -> const corva::kite::Control* {
        const auto found = litter_balloons.find(litter);
        return found == litter_balloons.end() ? nullptr : found->second.get();
      };
      places.hint_arrow_subjects = [this] { return hinted; };
      navigator_ = std::make_shared<UserNavigatorRenderer>(desktop, game, places);
      listen(navigator_);
    }
    return *navigator_;
  }

  // A customer in the building, ordering the item, with its balloon whose
  // middle is at (x + 48, y + 48).
  std::shared_ptr<logic::Customer> ordering(const std::shared_ptr<logic::Building>& building,
                                            const std::string& item, int x, int y, const std::string& id = {}) {
    const auto customer = add_customer();
    customer->order() = customers_test::order_for(item, id);
    game.customer_router().visit_building(customer, building);
    const auto balloon = std::make_shared<gui::CustomerOrderControl>(customer);
    balloon->set_position({x, y});
    balloon->set_dimensions({96, 96});
    gui::add_customer_common_property(customer)->set_order_control(balloon);
    return customer;
  }

  // Litter on the sand at (100, 200), marked from the next update on.
  std::shared_ptr<logic::Item> LitterLying() {
    navigator();
    auto litter = customers_test::make_item("trash");
    litter->set_position(100, 200);
    lying->add(litter);
    navigator().update(0.02f);
    ExpectMarkers(markers(), {{{102, 180}, false}});
    return litter;
  }

  void carry(const std::string& name, bool permanent = false) {
    game.seller()->items().add(customers_test::make_item(name, permanent));
  }

  std::vector<Expected> markers() {
    std::vector<Expected> out;
    for (const auto& marker : navigator().shown_markers()) out.push_back({marker.point, marker.big});
    return out;
  }

  static void edit_offset(const std::string& name, const std::string& text) {
    corva::kite::common_property_manager()->find_properties(offsets_group)->find_property(name)->set_value(text);
  }

  corva::kite::Control desktop;
  std::map<std::shared_ptr<logic::Item>, std::shared_ptr<corva::kite::Control>> litter_balloons;
  std::vector<corva::math::Rectangle2<int>> hinted;
  std::shared_ptr<logic::ItemSystem> lying = std::make_shared<logic::ItemSystem>();
  std::map<std::string, UserNavigatorRenderer::Point> buttons{
      {"juice", {100, 600}}, {"sandwich", {150, 600}}, {"souvenir_02", {200, 600}}};
  std::shared_ptr<logic::Building> stand = add_building(logic::building_food, "water-cart", {"juice", "sandwich"});
  std::shared_ptr<logic::Building> lounge = add_building(logic::building_lounge, "towel-mat", {"cream"});

 private:
  std::shared_ptr<UserNavigatorRenderer> navigator_;
};

// Serving goes before fetching, each customer gets one marker at most, an
// order kind one fetch marker, and lounges are no fetch places; the customer
// the shark holds gets no serving marker but still a fetch marker.
TEST_F(UserNavigatorRendererTest, ServingAndFetchMarkersGoOnePerCustomerAndOrderKind) {
  navigator();
  carry("juice");
  const auto served_next = ordering(stand, "juice", 0, 0);
  ordering(stand, "sandwich", 100, 0);
  ordering(stand, "sandwich", 200, 0);
  const auto held = ordering(stand, "juice", 300, 0);
  held->set_shark(std::make_shared<logic::SharkBonus>());
  ordering(lounge, "cream", 400, 0);
  deliver(logic::make_game_action_customer_generate_order(served_next));

  ExpectMarkers(markers(), {
                               {{48 + 1, 48 - 50}, false},  // serve the juice
                               {{100 + 3, 600 - 26}, false},  // fetch juice for the customer the shark holds
                               {{150 + 3, 600 - 26}, false},  // fetch sandwiches, once
                           });
}

// The picture variant of a shop's article is what the seller must carry and
// what the item button is asked for.
TEST_F(UserNavigatorRendererTest, ArticlesOfShopsAreMatchedByTheirVariant) {
  const auto shop = add_building(logic::building_souvenir, "shell-shop", {"souvenir"});
  navigator();
  carry("souvenir");
  const auto customer = ordering(shop, "souvenir", 0, 0, "souvenir_02");
  deliver(logic::make_game_action_customer_generate_order(customer));
  {
    SCOPED_TRACE("another article: fetch this one");
    ExpectMarkers(markers(), {{{200 + 3, 600 - 26}, false}});
  }

  auto article = customers_test::make_item("souvenir");
  article->set_id("souvenir_02");
  game.seller()->items().add(article);
  navigator().update(0.02f);
  ExpectMarkers(markers(), {{{48 + 1, 48 - 50}, false}});
}

// Trash the seller carries marks the bin from the next update on; trash on
// the sand is marked unless the robot cleans the beach.
TEST_F(UserNavigatorRendererTest, TrashAndTheRecycleBin) {
  LitterLying();

  carry("trash");
  navigator().update(0.02f);
  ExpectMarkers(markers(), {{{102, 180}, false}, {{432, 496}, false}});

  game.set_cleaner(std::make_shared<logic::CleaningRobot>());
  deliver(logic::make_game_action_customer_generate_order(add_customer()));
  ExpectMarkers(markers(), {{{432, 496}, false}});
}

// Litter's marker stands above its balloon, as an order's does, not inside
// it over its picture; a balloon shown later takes the marker along.
TEST_F(UserNavigatorRendererTest, TheMarkerOfLitterStandsAboveItsBalloon) {
  const auto litter = LitterLying();

  auto balloon = std::make_shared<corva::kite::Control>();
  desktop.add_child(*balloon);
  balloon->set_position({60, 100});
  balloon->set_dimensions({80, 80});
  litter_balloons[litter] = balloon;
  navigator().update(0.02f);
  ExpectMarkers(markers(), {{{100 + 1, 140 - 50}, false}});
  balloon->remove_from_parent();
}

// Where a tutorial arrow points at what a marker marks, from above or from
// below, the marker is not drawn: one arrow says it. It comes back when the
// hint's arrow goes.
TEST_F(UserNavigatorRendererTest, AMarkerOverWhatATutorialArrowPointsAtIsNotDrawn) {
  navigator();
  carry("trash");
  navigator().update(0.02f);
  ASSERT_EQ(markers().size(), 1u);  // the bin's, at (432, 496)
  const auto drawn = [this] { return navigator().shown_markers().front().drawn; };
  EXPECT_TRUE(drawn());
  hinted = {{400, 500, 464, 564}};
  EXPECT_FALSE(drawn()) << "the hint points at the bin";
  hinted = {{440, 500, 478, 538}};
  EXPECT_TRUE(drawn()) << "the hint points at something beside it";
  hinted = {{400, 400, 464, 430}};
  EXPECT_TRUE(drawn()) << "the hint points at something above it";
  hinted.clear();
  EXPECT_TRUE(drawn());
}

// A refused item: with hands full of trash the bin gets the big marker;
// with nothing but permanent items the order's fetch marker turns big.
TEST_F(UserNavigatorRendererTest, ARefusedItemMakesTheMarkerThatInsistsBig) {
  navigator();
  carry("cream", true);
  const auto customer = ordering(stand, "juice", 0, 0);
  deliver(logic::make_game_action_customer_generate_order(customer));
  deliver(logic::make_game_action_customer_reject_item(customer));
  ExpectMarkers(markers(), {{{103, 574}, true}});

  carry("trash");
  navigator().update(0.02f);
  deliver(logic::make_game_action_customer_reject_item(customer));
  ExpectMarkers(markers(), {{{103, 574}, false}, {{432, 496}, true}});
}

TEST_F(UserNavigatorRendererTest, TheHintOverTheBinNeedsHandsFullOfTrashOrEmpty) {
  navigator();
  carry("cream", true);
  navigator().show_recycle_bin_hint();
  {
    SCOPED_TRACE("nothing but permanent items");
    ExpectMarkers(markers(), {{{432, 496}, true}});
  }

  carry("juice");
  navigator().update(0.02f);
  navigator().show_recycle_bin_hint();
  EXPECT_TRUE(markers().empty());
}

TEST_F(UserNavigatorRendererTest, TheGameOverDropsEveryMarkerUntilTheNextRebuild) {
  navigator();
  carry("trash");
  navigator().update(0.02f);
  ASSERT_EQ(markers().size(), 1u);
  deliver(logic::make_game_action_mission_over());
  EXPECT_TRUE(markers().empty());
  navigator().update(0.02f);
  EXPECT_TRUE(markers().empty()) << "nothing changed";
  deliver(logic::make_game_action_customer_generate_order(add_customer()));
  EXPECT_EQ(markers().size(), 1u);
}

// The shark is marked once it can be clicked, the marker follows it, and it
// goes when the shark dives.
TEST_F(UserNavigatorRendererTest, TheSharkIsMarkedOnceItCanBeClickedAndUntilItDives) {
  navigator();
  const auto bonus = std::make_shared<logic::SharkBonus>();
  game.attach(bonus);
  const std::shared_ptr<logic::Shark> shark = bonus->shark();
  ASSERT_NE(shark, nullptr);
  shark->set_position(300, 100);
  deliver(logic::make_game_action_bonus_appeared(bonus));
  navigator().update(0.02f);
  EXPECT_TRUE(markers().empty()) << "not clickable yet";

  gui::add_obj_selector_property(shark);
  navigator().update(0.02f);
  shark->set_position(320, 110);
  navigator().update(0.02f);
  ExpectMarkers(markers(), {{{324, 70}, false}});

  deliver(logic::make_game_action_shark_wants_to_dive(shark));
  EXPECT_TRUE(markers().empty());
}

// A shark bonus that ends before its shark could be clicked is not kept
// alive by the queue of sharks waiting for their marker.
TEST_F(UserNavigatorRendererTest, AnEndedSharkBonusIsNotKeptWaitingForItsMarker) {
  navigator();
  auto bonus = std::make_shared<logic::SharkBonus>();
  game.attach(bonus);
  const std::weak_ptr<logic::SharkBonus> weak = bonus;
  deliver(logic::make_game_action_bonus_appeared(bonus));
  navigator().update(0.02f);
  deliver(logic::make_game_action_bonus_disappeared(bonus));
  game.detach(bonus);
  bonus.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_NO_THROW(navigator().update(0.02f));
  EXPECT_TRUE(markers().empty());
}

// A customer without its views (no balloon) is skipped, not read through.
TEST_F(UserNavigatorRendererTest, ACustomerWithoutViewsGetsNoServingMarker) {
  navigator();
  carry("juice");
  const auto bare = add_customer();
  bare->order() = customers_test::order_for("juice");
  game.customer_router().visit_building(bare, stand);
  EXPECT_NO_THROW(deliver(logic::make_game_action_customer_generate_order(bare)));
  EXPECT_TRUE(markers().empty());
}

// An offset edited in the property editor moves the markers made afterwards;
// the shark's marker moves at the next update.
TEST_F(UserNavigatorRendererTest, EditedOffsetsApplyToLaterMarkers) {
  navigator();
  carry("trash");
  navigator().update(0.02f);
  edit_offset("recycle-bin-offset", "0; 0");
  {
    SCOPED_TRACE("made before the edit");
    ExpectMarkers(markers(), {{{432, 496}, false}});
  }
  deliver(logic::make_game_action_customer_generate_order(add_customer()));
  ExpectMarkers(markers(), {{{400, 500}, false}});

  const auto bonus = std::make_shared<logic::SharkBonus>();
  game.attach(bonus);
  bonus->shark()->set_position(300, 100);
  gui::add_obj_selector_property(bonus->shark());
  deliver(logic::make_game_action_bonus_appeared(bonus));
  navigator().update(0.02f);
  edit_offset("shark-offset", "0; 0");
  navigator().update(0.02f);
  EXPECT_FLOAT_EQ(markers().front().point.y, 100.0f);
}

}  // namespace
