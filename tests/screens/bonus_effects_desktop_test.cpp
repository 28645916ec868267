// The scene's effect of the customer bonus of the moment on a resort level's
// desktop, on the packed sample content: which effect is shown, the marks on
// the waiting customers' balloons, the payment bursts and the seller's trail.
#include <gtest/gtest.h>

#include <memory>

#include "animation/AnimationRender.hpp"
#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "engine/Widget.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/BonusesEffectsControl.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/DisableTrashBonusEffectView.hpp"
#include "gui/controls/FreezeMoodBonusEffectView.hpp"
#include "gui/controls/IncMoneyBonusEffectView.hpp"
#include "gui/controls/OrderBalloonsBonusEffectView.hpp"
#include "gui/controls/RiseMoodBonusEffectView.hpp"
#include "gui/controls/SellerSpeedBonusEffectView.hpp"
#include "logic/BonusBase.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Seller.hpp"
#include "screens/drawn_pixels.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/visitors.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace bonus = logic::bonus;

// Any bonus of a kind; the effects look at nothing else.
class KindBonus : public logic::BonusBase {
 public:
  using BonusBase::BonusBase;
  void apply(logic::BonusManager*) override {}
};

std::shared_ptr<logic::BonusBase> Bonus(bonus::BonusKind kind) { return std::make_shared<KindBonus>(kind); }

// A customer wanting one thing, with the balloon the desktop gives it.
std::shared_ptr<logic::Customer> WaitingCustomer() {
  auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  logic::CustomerRequestTags tags;
  tags.add_tag("cocktail");
  logic::CustomerOrder order(3);
  order.add_request(logic::CustomerRequest(tags));
  customer->set_order(order);
  gui::add_customer_common_property(customer)->set_order_control(
      std::make_shared<gui::CustomerOrderControl>(customer));
  return customer;
}

void ServeInFull(logic::Customer& customer) {
  for (auto& request : customer.order()) request.set_served();
}

// The pixels the balloon's overlay draws: the bonus's mark, if it wears one.
std::size_t MarkPixels(const logic::Customer& customer) {
  const auto balloon = gui::customer_common_property(customer)->order_control();
  return DrawnPixels(160, 160, [&](Kite::Graphics& g) {
           g.Translate(32, 32);
           for (Kite::Widget* child : balloon->widget().children)
             if (auto* overlay =
                     dynamic_cast<corva::kite::FakeDrawingControl*>(corva::kite::Control::control_of_widget(child)))
               overlay->on_draw(g);
         })
      .count();
}

class BonusEffectDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    arrivals.reset();
    GameDesktopFixture::TearDown();
  }

  void StartPlaying() {
    StartGame();
    StartLevel({"driftwood-cove", 0});
    arrivals = std::make_shared<Visitors>();
    desktop->add_listener(arrivals);
    ASSERT_TRUE(FramesUntil([&] { return desktop->game().is_started(); }, 5));
  }

  gui::BonusesEffectsControl& Effects() const { return desktop->bonus_effects(); }
  void Appear(const std::shared_ptr<logic::BonusBase>& bonus) {
    Effects().on_game_action(logic::make_game_action_bonus_appeared(bonus));
  }
  void Disappear(const std::shared_ptr<logic::BonusBase>& bonus) {
    Effects().on_game_action(logic::make_game_action_bonus_disappeared(bonus));
  }
  // The desktop's frame and the effects' own update, as the screen gives both.
  void EffectsFrame(float dt = 0.05f) {
    Frame(dt);
    Effects().on_update(dt);
  }
  template <class View>
  const View* Shown() const {
    return dynamic_cast<const View*>(Effects().view());
  }

  // The next customer to come, seated by a click.
  std::shared_ptr<logic::Customer> SeatNext() {
    const std::size_t seen = arrivals->customers.size();
    if (!FramesUntil([&] { return arrivals->customers.size() > seen; }, 120)) return nullptr;
    const auto customer = arrivals->customers.back();
    FramesUntil([] { return false; }, 2);
    gui::obj_selector_property(*customer)->select({0, 0});
    return customer;
  }

  std::shared_ptr<Visitors> arrivals;
};

// The latest customer bonus's effect is shown; only its own end takes it
// away (an earlier bonus ending once replaced used to drop it too), and the
// shark's bonus is no customer bonus at all.
TEST_F(BonusEffectDesktopTest, OnlyTheEndOfTheBonusShownTakesItsEffectAway) {
  StartPlaying();
  const auto shark = Bonus(bonus::bonus_shark);
  const auto money = Bonus(bonus::bonus_inc_money);
  const auto speed = Bonus(bonus::bonus_seller_speed);
  Appear(shark);
  EXPECT_EQ(Effects().view(), nullptr);
  Appear(money);
  EXPECT_NE(Shown<gui::IncMoneyBonusEffectView>(), nullptr);
  Appear(speed);
  EXPECT_NE(Shown<gui::SellerSpeedBonusEffectView>(), nullptr) << "the second replaces the first";
  Disappear(money);
  Disappear(shark);
  EXPECT_NE(Shown<gui::SellerSpeedBonusEffectView>(), nullptr) << "another bonus ended";
  Disappear(speed);
  EXPECT_EQ(Effects().view(), nullptr);
}

// Each new order balloon is added over the desktop's children; the effects
// go back above it.
TEST_F(BonusEffectDesktopTest, EachNewOrderPutsTheEffectsBackOnTop) {
  StartPlaying();
  corva::kite::Control later(*desktop, "later");
  ASSERT_EQ(desktop->widget().children.back(), &later.widget());
  Effects().on_game_action(logic::make_game_action_customer_generate_order(WaitingCustomer()));
  EXPECT_EQ(desktop->widget().children.back(), &Effects().widget());
}

// The customers waiting when the bonus comes wear its mark (in place of an
// earlier bonus's), and so does one who orders while it lasts; one who walks off with his order unserved loses
// it at the next update, the other keeps it until the bonus ends.
TEST_F(BonusEffectDesktopTest, TheWaitingCustomersWearTheMarkUntilTheyLeaveOrItEnds) {
  StartPlaying();
  const auto seated = SeatNext();
  ASSERT_NE(seated, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return seated->order().unserved_count() > 0; }, 120));
  // A balloon the earlier effect marked keeps the later effect's mark.
  Appear(Bonus(bonus::bonus_rise_mood));
  const auto freeze = Bonus(bonus::bonus_freeze_mood);
  Appear(freeze);
  const auto* view = Shown<gui::FreezeMoodBonusEffectView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->decorates(seated)) << "waiting when the bonus came";
  const auto later = WaitingCustomer();
  gui::customer_common_property(*later)->order_control()->set_visible(true);
  Effects().on_game_action(logic::make_game_action_customer_generate_order(later));
  EXPECT_TRUE(view->decorates(later));
  EffectsFrame();
  EXPECT_GT(MarkPixels(*seated), 200u) << "the ring and the badge";

  seated->set_left();
  EffectsFrame();
  EXPECT_FALSE(view->decorates(seated)) << "gone from the beach";
  EXPECT_EQ(MarkPixels(*seated), 0u);
  EXPECT_TRUE(view->decorates(later));

  EXPECT_GT(MarkPixels(*later), 200u);
  Disappear(freeze);
  EXPECT_EQ(MarkPixels(*later), 0u) << "the mark goes with the bonus";
}

// Freeze-mood and the shark's harmlessness follow new orders, rise-mood does
// not; a customer served in full loses the mark; a customer the level lets
// go is not kept alive by the effect.
TEST_F(BonusEffectDesktopTest, NewOrdersJoinTheFreezeButNotTheRiseAndNobodyIsKeptAlive) {
  StartPlaying();
  Appear(Bonus(bonus::bonus_rise_mood));
  const auto ignored = WaitingCustomer();
  Effects().on_game_action(logic::make_game_action_customer_generate_order(ignored));
  ASSERT_NE(Shown<gui::RiseMoodBonusEffectView>(), nullptr);
  EXPECT_FALSE(Shown<gui::RiseMoodBonusEffectView>()->decorates(ignored));

  Appear(Bonus(bonus::bonus_freeze_mood));
  const auto* view = Shown<gui::FreezeMoodBonusEffectView>();
  ASSERT_NE(view, nullptr);
  auto served = WaitingCustomer();
  auto dropped = WaitingCustomer();
  for (const auto& customer : {served, dropped})
    Effects().on_game_action(logic::make_game_action_customer_generate_order(customer));
  EXPECT_EQ(view->decorated_count(), 2);
  ServeInFull(*served);
  EffectsFrame();
  EXPECT_FALSE(view->decorates(served));
  EXPECT_TRUE(view->decorates(dropped));

  const std::weak_ptr<logic::Customer> watched = dropped;
  dropped.reset();
  EXPECT_TRUE(watched.expired()) << "the effect holds customers weakly";
  EffectsFrame();
  EXPECT_EQ(view->decorated_count(), 0);
}

// A payment while the money bonus lasts bursts once, a frame without one
// not at all, and the burst ends and frees its emitter; the trash bonus
// bursts once as it comes. Without a campaign there is nothing to watch.
TEST_F(BonusEffectDesktopTest, APaymentBurstsOnceAndEachBurstEnds) {
  StartPlaying();
  Appear(Bonus(bonus::bonus_inc_money));
  const auto* money = Shown<gui::IncMoneyBonusEffectView>();
  ASSERT_NE(money, nullptr);
  EffectsFrame(0.02f);
  EXPECT_EQ(money->particles().emitter_count(), 0);
  campaign()->add_money(25);
  EffectsFrame(0.02f);
  EXPECT_EQ(money->particles().emitter_count(), 1);
  EffectsFrame(0.02f);
  EXPECT_EQ(money->particles().emitter_count(), 1) << "no second burst without a change";
  for (int i = 0; i < 100; ++i) Effects().on_update(0.05f);
  EXPECT_EQ(money->particles().emitter_count(), 0) << "the burst ended";

  Appear(Bonus(bonus::bonus_disable_trash));
  const auto* trash = Shown<gui::DisableTrashBonusEffectView>();
  ASSERT_NE(trash, nullptr);
  EXPECT_EQ(trash->particles().emitter_count(), 1);
  for (int i = 0; i < 100; ++i) Effects().on_update(0.05f);
  EXPECT_EQ(trash->particles().emitter_count(), 0);

  gui::IncMoneyBonusEffectView no_campaign(&desktop->game(), nullptr);
  no_campaign.update(0.02f);
  EXPECT_EQ(no_campaign.particles().emitter_count(), 0);
}

// The trail shows only while the seller walks, in his direction, at his feet.
TEST_F(BonusEffectDesktopTest, TheTrailFollowsTheWalkingSeller) {
  StartPlaying();
  Appear(Bonus(bonus::bonus_seller_speed));
  const auto* view = Shown<gui::SellerSpeedBonusEffectView>();
  ASSERT_NE(view, nullptr);
  const auto seller = desktop->game().seller();
  const auto walk = gui::subject_trajectory_controller(*seller);
  ASSERT_NE(walk, nullptr);
  ASSERT_FALSE(walk->is_moving());
  EffectsFrame();
  EXPECT_EQ(view->shown(), nullptr) << "standing still";

  const auto at = seller->position();
  walk->move_to({static_cast<int>(at.x) - 200, static_cast<int>(at.y)}, {});
  ASSERT_TRUE(FramesUntil([&] { return walk->is_moving(); }, 2));
  EffectsFrame();
  const auto direction = static_cast<gui::SubjectAnimationDirectionId>(walk->direction());
  ASSERT_NE(view->shown(), nullptr);
  EXPECT_EQ(view->shown(), &view->animation_of(direction));
  EXPECT_EQ(view->shown()->position().x, seller->position().x);
  EXPECT_EQ(view->shown()->position().y, seller->position().y);
  EXPECT_TRUE(view->animation_of(gui::direction_right).mirrored());
  EXPECT_FALSE(view->animation_of(gui::direction_left).mirrored());
}

}  // namespace
}  // namespace screens_test
