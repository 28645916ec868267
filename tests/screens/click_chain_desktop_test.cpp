// The click chain on a resort level's desktop, on the packed sample content:
// served orders link it, its stage prices the items taken, the panel's
// view follows its stages, and a level whose settings switch it off shows
// no gauge.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "gui/controllers/ClickChainAnimationController.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controls/ClickChainViewControl.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;

// Driftwood cove's first level plays without the chain; the tests that
// serve there switch it on as the start of a level with the chain does.
const LevelId first_level{"driftwood-cove", 0};

class ClickChainDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    customer.reset();
    GameDesktopFixture::TearDown();
  }

  logic::CustomerRouter& router() const { return desktop->game().customer_router(); }
  gui::ClickChainAnimationController& chain() const { return desktop->click_chain_controller(); }

  // The first level with the chain on, its first customer seated by a
  // click, lying in its lounge with an order.
  void SeatACustomer() {
    StartGame();
    StartLevel(first_level);
    chain().set_enabled(true);
    ASSERT_TRUE(FramesUntil([&] { return router().waiting_line(&customer, 1) == 1; }, 120));
    FramesUntil([] { return false; }, 2);
    gui::obj_selector_property(*customer)->select({0, 0});
    ASSERT_TRUE(FramesUntil(
        [&] {
          const auto visited = router().visited_building(customer);
          return visited && visited->kind() == logic::building_lounge && customer->order().unserved_count() > 0;
        },
        120));
  }

  // Links added as the desktop adds them, played until the chain has risen.
  void Links(int n) {
    for (int i = 0; i < n; ++i) chain().add_step();
    FramesUntil([] { return false; }, 1);
  }

  // What the customer's taking the item paid.
  int PaidFor(const std::string& name) {
    const int before = campaign()->money();
    desktop->game().add_action(logic::make_game_action_customer_took_item(
        customer, router().visited_building(customer), std::make_shared<logic::Item>(name)));
    Frame(frame_time);
    return campaign()->money() - before;
  }

  static int PriceAtStage(int price, int stage) {
    const float k = corva::kite::properties_skin()->float_variator(
        "root/game/click-chain-bonus/stages/stage" + std::to_string(stage), "item_price_k");
    return static_cast<int>(static_cast<float>(price) * k);
  }

  std::shared_ptr<logic::Customer> customer;
};

TEST_F(ClickChainDesktopTest, AServedOrderLinksTheChain) {
  SeatACustomer();
  gui::customer_common_property(*customer)->order_control()->click();
  ASSERT_TRUE(FramesUntil([&] { return customer->order().unserved_count() == 0; }, 60)) << "served";
  EXPECT_EQ(chain().chain_length(), 1);
  EXPECT_TRUE(FramesUntil([&] { return chain().level() == 0.25f; }, 1)) << "one step of four";
}

// The stage reached prices the next item; a rejected item breaks the chain,
// rewinds the gauge's stars and prices by the first stage again.
TEST_F(ClickChainDesktopTest, TheStageReachedPricesItemsAndARejectionResetsIt) {
  SeatACustomer();
  const int price = session().item_price(std::make_shared<logic::Item>("cream"));
  const gui::ClickChainViewControl& view = desktop->click_chain_view();

  Links(2);
  ASSERT_EQ(chain().stage_position(), 1);
  EXPECT_TRUE(view.is_stage_playing(1)) << "the first star lights";
  EXPECT_EQ(PaidFor("cream"), PriceAtStage(price, 1));

  desktop->game().add_action(logic::make_game_action_customer_reject_item(customer));
  Frame(frame_time);
  EXPECT_EQ(chain().level(), 0.0f);
  EXPECT_FALSE(view.is_stage_playing(1)) << "the stars go out";
  EXPECT_EQ(view.stage_time(1), 0.0f);
  EXPECT_EQ(PaidFor("cream"), PriceAtStage(price, 0));
}

TEST_F(ClickChainDesktopTest, ALevelWithoutTheChainHidesTheGaugeAndIgnoresLinks) {
  StartGame();
  StartLevel(first_level);
  EXPECT_FALSE(desktop->click_chain_view().is_visible());
  Links(2);
  EXPECT_EQ(chain().chain_length(), 0);
  EXPECT_EQ(chain().level(), 0.0f);
}

}  // namespace
}  // namespace screens_test
