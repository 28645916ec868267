// What the seller holds and what holds him, on a resort level's desktop on
// the packed sample content: after the sun cream he keeps only his own
// permanent items; while he rubs the cream in, a bar over him runs down and
// the clicks made meanwhile follow when it is out; a click that cannot be
// carried out shows why.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/Input.hpp"
#include "engine/Widget.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SellerActionsPlayer.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/SellerBusyBar.hpp"
#include "gui/controls/UserNavigatorRenderer.hpp"
#include "gui/controls/click_button.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;

// The items customers took and the offers they refused.
class Takings : public logic::GameActionListener {
 public:
  void on_game_action(const logic::GameAction& action) override {
    if (action.kind() == logic::customer_took_item && action.payload())
      taken.push_back(action.data<logic::GameActionCustomerTookItem>().item->name());
    if (action.kind() == logic::customer_reject_item) ++refused;
  }
  bool is_finished() override { return false; }

  std::vector<std::string> taken;
  int refused = 0;
};

class SellerHandsDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    customers.clear();
    GameDesktopFixture::TearDown();
  }

  // The first level of the cove on a screen-sized desktop, with the cart's
  // first drink to fetch.
  void StartServing() {
    StartGame();
    StartLevel({"driftwood-cove", 0});
    FillTheScreen();
    takings = std::make_shared<Takings>();
    desktop->add_listener(takings);
    drink = (*Cart().items().begin())->name();
  }

  logic::CustomerRouter& router() const { return desktop->game().customer_router(); }
  logic::Seller& seller() const { return *desktop->game().seller(); }
  logic::Building& Cart() const { return *desktop->game().buildings().of_kind(logic::building_food).front(); }

  // The next customer seated by a click, lying in its lounge and asking for
  // the item.
  std::shared_ptr<logic::Customer> CustomerAskingFor(const std::string& item) {
    std::shared_ptr<logic::Customer> customer;
    if (!FramesUntil([&] { return router().waiting_line(&customer, 1) == 1; }, 120)) return nullptr;
    FramesUntil([] { return false; }, 1);
    gui::obj_selector_property(*customer)->select({0, 0});
    const bool orders = FramesUntil(
        [&] {
          const auto visited = router().visited_building(customer);
          return visited && visited->kind() == logic::building_lounge && customer->order().unserved_count() > 0;
        },
        120);
    if (!orders) return nullptr;
    logic::CustomerRequestTags wanted;
    wanted.add_tag(item);
    logic::CustomerOrder order(3);
    order.add_request(logic::CustomerRequest(wanted));
    customer->set_order(order);
    Frame(frame_time);
    customers.push_back(customer);
    return customer;
  }

  static void ClickOrder(const logic::Customer& customer) {
    gui::customer_common_property(customer)->order_control()->click();
  }

  void ClickItemButton(const std::string& item) {
    gui::BuildingItemsSelectorManager* selectors = nullptr;
    for (Kite::Widget* widget : desktop->widget().children)
      if (auto* found = dynamic_cast<gui::BuildingItemsSelectorManager*>(kite::Control::control_of_widget(widget)))
        selectors = found;
    ASSERT_NE(selectors, nullptr);
    const auto place = selectors->find_item_button_position(item);
    ASSERT_TRUE(place);
    for (Kite::Widget* widget : selectors->widget().children) {
      auto* button = dynamic_cast<kite::ImagePushButton*>(kite::Control::control_of_widget(widget));
      if (button && button->position() == *place) return controls_test::ClickButtonMiddle(input, *button);
    }
    FAIL() << "no button of " << item;
  }

  // Neither a copy of what he handed over nor anything else: his three own
  // items, kept for every customer.
  bool HoldsOnlyHisOwnItems() const {
    return seller().items().size() == 3 && seller().items().count_retained() == 3;
  }

  // A customer leaves the free lounge after an order: litter lies on it.
  std::shared_ptr<logic::Item> LitterOnALounge() {
    for (const auto& lounge : desktop->game().buildings().of_kind(logic::building_lounge)) {
      if (router().occupant_of(lounge)) continue;
      lounge->clear_ready();
      const auto leaving = std::make_shared<logic::Customer>(logic::CustomerKind(0));
      leaving->scare();
      desktop->game().add_action(logic::make_game_action_customer_wants_to_leave(leaving, lounge, lounge, 1, 1));
      Frame(frame_time);
      const logic::ItemSystem& lying = *desktop->item_system();
      return lying.empty() ? nullptr : *lying.begin();
    }
    return nullptr;
  }

  const gui::ProgressBarSpot& BusyBar() const { return desktop->seller_busy_bar()->bar(); }

  std::shared_ptr<gui::UserNavigatorRenderer> Navigator() const {
    for (const auto& renderer : Renderers())
      if (const auto found = std::dynamic_pointer_cast<gui::UserNavigatorRenderer>(renderer)) return found;
    return nullptr;
  }

  bool BigMarkerShown() const {
    for (const auto& marker : Navigator()->shown_markers())
      if (marker.big) return true;
    return false;
  }

  std::shared_ptr<Takings> takings;
  std::vector<std::shared_ptr<logic::Customer>> customers;
  std::string drink;
  kite::Input input;
};

// The cream served, the seller keeps his own three items and nothing else.
// Rubbing it in holds him with a bar over him that runs down; a drink and
// another customer's order clicked meanwhile wait for it, then he fetches
// the drink and hands it over: nothing is refused.
TEST_F(SellerHandsDesktopTest, AfterTheCreamTheClicksMadeWhileHeRubsItInFollow) {
  StartServing();
  const auto creamed = CustomerAskingFor("cream");
  const auto thirsty = CustomerAskingFor(drink);
  ASSERT_NE(thirsty, nullptr);
  EXPECT_FALSE(BusyBar().is_visible());

  ClickOrder(*creamed);
  ASSERT_TRUE(FramesUntil([&] { return !takings->taken.empty(); }, 20)) << "the cream is taken";
  EXPECT_EQ(takings->taken, std::vector<std::string>{"cream"});
  Frame(frame_time);
  EXPECT_TRUE(HoldsOnlyHisOwnItems());
  ASSERT_TRUE(seller().is_held()) << "he rubs the cream in";
  EXPECT_TRUE(BusyBar().is_visible());
  const float at_start = BusyBar().progress();

  ClickItemButton(drink);
  ClickOrder(*thirsty);
  FramesUntil([] { return false; }, 2);
  EXPECT_TRUE(seller().is_held());
  EXPECT_TRUE(BusyBar().is_visible());
  EXPECT_GT(BusyBar().progress(), at_start) << "the bar runs down";

  ASSERT_TRUE(FramesUntil([&] { return !seller().is_held(); }, 15));
  Frame(frame_time);
  EXPECT_FALSE(BusyBar().is_visible()) << "gone when he goes on";
  ASSERT_TRUE(FramesUntil([&] { return takings->taken.size() == 2; }, 30)) << "the drink is handed over";
  EXPECT_EQ(takings->taken.back(), drink);
  EXPECT_EQ(takings->refused, 0);
  FramesUntil([&] { return !seller().is_held(); }, 5);
  EXPECT_TRUE(HoldsOnlyHisOwnItems());
}

// A click that the seller cannot carry out shows why. With his hands full
// of litter, the litter on a lounge and a drink he walks to are left where
// they are, and the big marker stands over the bin each time; with his
// hands free again, an order he has nothing for is refused and the big
// marker stands over the button of what it asks for.
TEST_F(SellerHandsDesktopTest, AClickHeCannotCarryOutShowsWhy) {
  StartServing();
  const auto thirsty = CustomerAskingFor(drink);
  ASSERT_NE(thirsty, nullptr);
  std::vector<std::shared_ptr<logic::Item>> litter;
  while (static_cast<int>(seller().items().size()) < seller().items().capacity()) {
    litter.push_back(std::make_shared<logic::Item>("trash"));
    logic::add_property<logic::ItemNormalProperty>(litter.back());
    seller().items().add(litter.back());
  }
  const std::shared_ptr<logic::Item> lying = LitterOnALounge();
  ASSERT_NE(lying, nullptr);
  ASSERT_FALSE(BigMarkerShown());
  desktop->items_balloon_controller().balloon_of(lying)->click();
  EXPECT_TRUE(FramesUntil([&] { return BigMarkerShown(); }, 20)) << "over the bin, for the litter";
  const gui::UserNavigatorRenderer::ShownMarker at_bin = Navigator()->shown_markers().back();
  EXPECT_EQ(desktop->item_system()->size(), 1u) << "the litter still lies";

  // The guide is rebuilt when his hands change.
  seller().items().remove(litter.back());
  seller().items().add(litter.back());
  Frame(frame_time);
  ASSERT_FALSE(BigMarkerShown());
  ClickItemButton(drink);
  EXPECT_TRUE(FramesUntil([&] { return BigMarkerShown(); }, 20)) << "over the bin, for the drink";
  EXPECT_EQ(Navigator()->shown_markers().back().point, at_bin.point);
  EXPECT_EQ(seller().items().find(drink), nullptr);

  for (const auto& item : litter) seller().items().remove(item);
  Frame(frame_time);
  ASSERT_FALSE(BigMarkerShown());
  ClickOrder(*thirsty);
  EXPECT_TRUE(FramesUntil([&] { return takings->refused > 0; }, 20));
  Frame(frame_time);
  ASSERT_TRUE(BigMarkerShown()) << "over the drink's button";
  EXPECT_NE(Navigator()->shown_markers().back().point, at_bin.point);
  EXPECT_EQ(takings->refused, 1);
}

}  // namespace
}  // namespace screens_test
