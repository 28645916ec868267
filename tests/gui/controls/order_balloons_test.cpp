// The order balloon over a customer, its link to the customer, the balloons
// over litter and the balloon of what the seller carries, over skins whose
// every picture is a 2 x 2 square.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "../characters/loader_fixture.hpp"
#include "core/game_data_documents.hpp"
#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/CustomerOrderTooltipControl.hpp"
#include "gui/controls/SubjectItemsTooltipControl.hpp"
#include "gui/renderers/CustomerOrderRendererLink.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/customers_fixture.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {
namespace {

// The rays of one kind may name a file that is not there.
std::string rays_nodes(const std::string& missing) {
  // Gives each item kind a rays node. The kind named by the argument points to none.png and the
  // others to rays.png; a name that matches no kind leaves all of them with rays.
  std::string nodes;
  // Running over the enum's count means that a newly added kind gets its node here without a
  // change to the skin text.
  for (int kind = 0; kind < logic::item_kind_count; ++kind) {
    const std::string name = logic::name_of(logic::ItemKind(kind));
    nodes += "<" + name + " path=\"" + (name == missing ? "none.png" : "rays.png") + "\"/>";
  }
  return nodes;
}

// The number of effects becomes the bar's number of stages, each with a picture named through
// %effect_n%. Zero is allowed and describes a bar without stages.
std::string bar_skin(const std::string& name, int effects) {
  return "<" + name + " position=\"18; 84\"><animation path=\"bar.a3d\"/><effect path=\"glint-%effect_n%.png\" n_effects=\"" +
         std::to_string(effects) + "\" fps=\"10\"/></" + name + ">";
}

// One skin for all the balloons here. The burst time is text because it goes straight into an
// attribute. The one-item and two-item looks have different backgrounds, link offsets and slot
// points, so a test can tell from the numbers which look was chosen.
std::string order_skin(const std::string& rays_missing = "", const std::string& burst_time = "0.3") {
  return "<game><customer-order-control dimensions=\"96; 96\"><balloon-layer path=\"balloon.png\"/>"
         "<effect path=\"burst.png\" play_time=\"" + burst_time + "\"/>" +
         bar_skin("waiting-time-progress", 3) + bar_skin("fear-time-progress", 1) + "<rays>" +
         rays_nodes(rays_missing) +
         "</rays></customer-order-control><items-balloon offset=\"-16; -92\"/></game>"
         "<subject-items-control><background-1 path=\"one.png\"><link offset=\"-30; -62\"/></background-1>"
         "<background-2 path=\"many.png\"><link offset=\"-75; -62\"/></background-2><slots>"
         "<for-items-1><slot-0 position=\"30; 25\"/></for-items-1>"
         "<for-items-2><slot-0 position=\"40; 25\"/><slot-1 position=\"110; 25\"/></for-items-2>"
         "</slots></subject-items-control>" +
         bar_skin("four-stages", 4) + bar_skin("no-stages", 0);
}

// Makes a customer of kind 0 whose order has a single request with a single tag. The item id, when
// given, names one exact article of that kind, such as souvenir_03.
std::shared_ptr<logic::Customer> customer_wanting(const std::string& tag, const std::string& item_id = "") {
  auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  // Patience changes in the tests are measured against these 10: taking away 7 gives a mood level
  // of 0.7.
  customer->set_waiting_time(10.0f);
  logic::CustomerRequestTags tags;
  tags.add_tag(tag);
  tags.set_item_id(item_id);
  logic::CustomerOrder order(3);
  order.add_request(logic::CustomerRequest(tags));
  customer->set_order(order);
  return customer;
}

// Goes through the requests by reference; marking copies would leave the customer's own order
// unserved.
void serve(logic::Customer& customer) {
  for (auto& request : customer.order()) request.set_served();
}

// Base of the link, litter and carried item tests as well. The animation file that the bars name
// is written here, before a test body makes its first balloon.
class OrderBalloonTest : public loader_test::LoaderTest {
 protected:
  OrderBalloonTest() : LoaderTest(order_skin()) { loader_test::write_animation_file("data/bar.a3d"); }

  // The whole name has to match, folders included, so the matched picture of an item is not taken
  // for the one under NotMatched.
  bool loaded(const std::string& name) const {
    const auto loads = app.loads();
    return std::find(loads.begin(), loads.end(), name) != loads.end();
  }

  // Shows the balloon and lets its burst play out.
  static void bring_up(CustomerOrderControl& balloon) {
    balloon.set_visible(true);
    // The burst takes 0.3 seconds in the skin: the first update leaves 0.1 of it and the second
    // uses that up.
    balloon.update(0.2f);
    balloon.update(0.2f);
  }

  kite::Input input;
};

TEST_F(OrderBalloonTest, ThePictureShowsOnlyOnceTheBurstHasPlayedEachTimeTheBalloonComesUp) {
  const auto customer = customer_wanting("ice-cream");
  CustomerOrderControl balloon(customer);
  EXPECT_FALSE(balloon.is_visible()) << "made hidden";
  // The second round shows the same balloon again after hide(), so the burst has to start over and
  // not remember that it has already played.
  for (int round = 0; round < 2; ++round) {
    balloon.set_visible(true);
    balloon.update(0.2f);
    EXPECT_FALSE(balloon.order_tooltip().is_visible()) << "round " << round;
    balloon.set_visible(true);  // already shown: the burst goes on
    // 0.2 + 0.11 is just over the 0.3 seconds. Had the repeated set_visible restarted the burst,
    // 0.19 would still be left and the picture would stay hidden.
    balloon.update(0.11f);
    EXPECT_TRUE(balloon.order_tooltip().is_visible()) << "round " << round;
    EXPECT_EQ(balloon.order_tooltip().image_dimensions(), (math::Dimensions2<int>{2, 2}));
    balloon.hide();
  }
}

TEST_F(OrderBalloonTest, PicturesNameTheKindOrTheVeryArticleMatchedOrNot) {
  const auto ice_cream = customer_wanting("ice-cream");
  CustomerOrderControl cone(ice_cream);
  // The balloon has not been shown, yet its first update already asks for the picture.
  cone.update(0.02f);
  EXPECT_TRUE(loaded("data/Gui/Items/NotMatched/ice-cream"));
  // Changing the match swaps the picture at once; no update runs before the check.
  cone.set_matched(true);
  EXPECT_TRUE(loaded("data/Gui/Items/ice-cream"));
  // With an item id the file is named after the article, souvenir_03, and not after the tag
  // souvenir.
  const auto souvenir = customer_wanting("souvenir", "souvenir_03");
  CustomerOrderControl shell(souvenir);
  shell.update(0.02f);
  EXPECT_TRUE(loaded("data/Gui/Items/NotMatched/souvenir_03"));
}

TEST_F(OrderBalloonTest, BadOrdersRaise) {
  // The customer's good order is replaced by one whose single request carries two tags, which no
  // one picture can show.
  auto two_tags = customer_wanting("juice");
  logic::CustomerRequestTags tags;
  tags.add_tag("juice");
  tags.add_tag("cocktail");
  logic::CustomerOrder order(3);
  order.add_request(logic::CustomerRequest(tags));
  two_tags->set_order(order);
  // Making the balloon succeeds even with a bad order; the error comes from the first update,
  // which looks for the picture.
  CustomerOrderControl balloon(two_tags);
  EXPECT_THROW(
      try { balloon.update(0.02f); } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid request tags for order by image");
        // Thrown on after the message is checked, so that EXPECT_THROW still sees the exception
        // and its type.
        throw;
      },
      std::runtime_error);
  EXPECT_THROW(CustomerOrderControl(customer_wanting("not-an-item")).update(0.02f), std::runtime_error);
}

TEST_F(OrderBalloonTest, WarnsOnlyAbovePatienceSevenTenthsAndNotOnceServed) {
  const auto customer = customer_wanting("juice");
  CustomerOrderControl balloon(customer);
  bring_up(balloon);
  // Lands exactly on the limit, 7 of 10, where there is no warning yet. The next 0.1 brings the
  // level to 0.71 and starts it.
  customer->add_patience(-7.0f);
  ASSERT_EQ(customer->mood_level(), 0.7f);
  balloon.update(0.02f);
  EXPECT_FALSE(balloon.order_tooltip().is_warning_sound_playing());
  EXPECT_FALSE(balloon.order_tooltip().is_blinking());
  customer->add_patience(-0.1f);
  balloon.update(0.02f);
  EXPECT_TRUE(balloon.order_tooltip().is_warning_sound_playing());
  // Blinking flips with each step, so the test compares one step with the next and does not rely
  // on which state comes first.
  const bool blink = balloon.order_tooltip().is_blinking();
  balloon.update(0.02f);
  EXPECT_NE(balloon.order_tooltip().is_blinking(), blink) << "each fixed step toggles";
  serve(*customer);
  balloon.update(0.02f);
  EXPECT_FALSE(balloon.order_tooltip().is_warning_sound_playing());
  // Once the order is served the blink state must stand still. Which state it stops in does not
  // matter, so two updates are compared.
  const bool after = balloon.order_tooltip().is_blinking();
  balloon.update(0.02f);
  EXPECT_EQ(balloon.order_tooltip().is_blinking(), after);
}

TEST_F(OrderBalloonTest, GameOverSilencesTheWarningForGood) {
  const auto customer = customer_wanting("juice");
  CustomerOrderControl balloon(customer);
  customer->add_patience(-9.0f);
  // The balloon is still hidden here, and the sound starts all the same: the warning follows the
  // patience, not whether the balloon is shown.
  balloon.update(0.02f);
  ASSERT_TRUE(balloon.order_tooltip().is_warning_sound_playing());
  balloon.process_game_action(logic::make_game_action_mission_over());
  EXPECT_FALSE(balloon.order_tooltip().is_warning_sound_playing());
  // The mood level is still 0.9, well above the limit, so a later update would start the sound
  // again if the end of the game were not remembered.
  balloon.update(0.02f);
  EXPECT_FALSE(balloon.order_tooltip().is_warning_sound_playing());
}

// A customer already out of its game has no game to ask about a pause.
TEST_F(OrderBalloonTest, DrawingTheWarningOfACustomerOutOfTheGameAsksNoGame) {
  const auto customer = customer_wanting("juice");
  CustomerOrderControl balloon(customer);
  bring_up(balloon);
  customer->add_patience(-9.0f);
  balloon.update(0.02f);
  Kite::MemoryImage canvas;
  canvas.Create(96, 96);
  Kite::Graphics graphics(&canvas);
  // The customer was not added to any game, and the warning is active, so this draw takes the path
  // that would ask about a pause. It has to finish without one.
  balloon.draw_into(graphics, 0, 0);
  EXPECT_TRUE(balloon.order_tooltip().is_warning_sound_playing());
}

TEST_F(OrderBalloonTest, ARightPressAnywhereDeselectsAndGoesOn) {
  const auto customer = customer_wanting("juice");
  CustomerOrderControl balloon(customer);
  bring_up(balloon);
  int clicks = 0;
  balloon.set_on_click([&] { ++clicks; });
  // Selecting shrinks the picture to 0.85, which gives the right press below something visible to
  // undo.
  balloon.click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(balloon.is_selected());
  EXPECT_FLOAT_EQ(balloon.order_tooltip().scale(), 0.85f);
  kite::ContextPressEvent press(input);
  // Catching says the balloon wants to see the press although it did not aim at it; processing
  // then returns false so that the press travels on to other controls.
  EXPECT_TRUE(balloon.do_catch_event(press).get());
  EXPECT_FALSE(balloon.do_process_event(press).get());
  EXPECT_FALSE(balloon.is_selected());
  EXPECT_FLOAT_EQ(balloon.order_tooltip().scale(), 1.0f);
  // A left press is not caught this way. Otherwise the balloon would take an interest in presses
  // meant for others.
  kite::SelectPressEvent select(input);
  EXPECT_FALSE(balloon.do_catch_event(select).get());
}

TEST_F(OrderBalloonTest, OnlyItsOwnCustomersActionsReachIt) {
  const auto customer = customer_wanting("juice");
  // Same kind and same wish as the first customer, so the balloon can tell the two apart by
  // identity alone.
  const auto other = customer_wanting("juice");
  CustomerOrderControl balloon(customer);
  bring_up(balloon);
  // Selected first, because a rejected item shows its effect by ending the selection.
  balloon.click();
  balloon.process_game_action(logic::make_game_action_customer_reject_item(other));
  balloon.process_game_action(logic::make_game_action_shark_select_customer(nullptr, other, 1.0f));
  EXPECT_TRUE(balloon.is_selected());
  EXPECT_FALSE(balloon.is_shark_targeted());
  balloon.process_game_action(logic::make_game_action_customer_reject_item(customer));
  EXPECT_FALSE(balloon.is_selected());
  EXPECT_TRUE(balloon.waiting_progress().is_visible());
  EXPECT_FALSE(balloon.fear_progress().is_visible());
  // The shark itself is null; the balloon needs the customer it picked. Being targeted disables
  // the picture and swaps the waiting bar for the fear bar, and the reset below undoes all of it.
  balloon.process_game_action(logic::make_game_action_shark_select_customer(nullptr, customer, 1.0f));
  EXPECT_TRUE(balloon.is_shark_targeted());
  EXPECT_FALSE(balloon.order_tooltip().is_enabled());
  EXPECT_FALSE(balloon.waiting_progress().is_visible());
  EXPECT_TRUE(balloon.fear_progress().is_visible());
  balloon.process_game_action(logic::make_game_action_shark_reset_customer(nullptr, customer));
  EXPECT_FALSE(balloon.is_shark_targeted());
  EXPECT_TRUE(balloon.order_tooltip().is_enabled());
  EXPECT_TRUE(balloon.waiting_progress().is_visible());
  EXPECT_FALSE(balloon.fear_progress().is_visible());
}

TEST_F(OrderBalloonTest, TheWaitingBarFollowsThePatienceOnceTheBalloonIsUp) {
  const auto customer = customer_wanting("juice");
  CustomerOrderControl balloon(customer);
  // Taken away before the balloon is shown: 4 of 10 is the 0.4 expected from the bar at the end.
  customer->add_patience(-4.0f);
  balloon.set_visible(true);
  balloon.update(0.2f);
  EXPECT_FALSE(balloon.waiting_progress().is_visible()) << "not before the burst is over";
  balloon.update(0.2f);
  EXPECT_TRUE(balloon.waiting_progress().is_visible());
  // One more update after the bar has appeared, so that it has taken over the patience before its
  // value is read.
  balloon.update(0.02f);
  EXPECT_FLOAT_EQ(balloon.waiting_progress().progress(), 0.4f);
}

TEST_F(OrderBalloonTest, BarStagesFollowTheProgressAndASkinWithoutStagesHasNone) {
  kite::BasicStatic owner;
  // With four stages the stage is the whole part of progress times four, capped at 3: 0.25 gives
  // 1, 0.99 gives 3, and 1.0 would give 4 but stays at 3. The closing 0.0 shows that the stage can
  // also go back.
  ProgressBarSpot bar(owner, "root/four-stages");
  const struct {
    float progress;
    int stage;
  } cases[] = {{0.1f, 0}, {0.25f, 1}, {0.99f, 3}, {1.0f, 3}, {1.5f, 3}, {0.0f, 0}};
  for (const auto& c : cases) {
    bar.set_progress(c.progress);
    bar.update(0.02f);
    EXPECT_EQ(bar.current_effect(), c.stage) << c.progress;
  }
  EXPECT_TRUE(loaded("data/glint-3.png"));
  ProgressBarSpot bare(owner, "root/no-stages");
  bare.set_progress(0.5f);
  bare.update(0.02f);
  // -1 means no stage. With zero effects there is no picture an index could name.
  EXPECT_EQ(bare.current_effect(), -1);
}

class OrderBalloonWithoutTrashRays : public loader_test::LoaderTest {
 protected:
  // Two things work together: the skin sends the rays of trash to none.png, and the application is
  // told that this file does not exist.
  OrderBalloonWithoutTrashRays() : LoaderTest(order_skin("trash")) { app.missing.insert("data/none.png"); }
};

// Read when the balloon is made: a skin without them fails at the level's
// start, not when the first litter appears.
TEST_F(OrderBalloonWithoutTrashRays, MissingRaysFailWhenTheBalloonIsMade) {
  try {
    // The order is for juice, whose rays exist. The error still comes, so the constructor loads
    // the rays of all kinds and not just those the order needs.
    CustomerOrderControl balloon(customer_wanting("juice"));
    FAIL() << "made without rays for trash";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Cannot load rays spot image for item: trash");
  }
}

class OrderBalloonWithoutBurst : public loader_test::LoaderTest {
 protected:
  // Same skin as the other tests but for a burst time of 0; the bars' animation is needed again
  // because this fixture does not derive from OrderBalloonTest.
  OrderBalloonWithoutBurst() : LoaderTest(order_skin("", "0")) { loader_test::write_animation_file("data/bar.a3d"); }
};

// A burst of no length once kept the picture hidden for good: its time left
// was never above zero, so its end never came.
TEST_F(OrderBalloonWithoutBurst, ThePictureShowsAtTheNextUpdate) {
  CustomerOrderControl balloon(customer_wanting("juice"));
  balloon.set_visible(true);
  // A single short step has to be enough, as there is no burst to wait for.
  balloon.update(0.02f);
  EXPECT_TRUE(balloon.order_tooltip().is_visible());
}

class OrderLinkTest : public OrderBalloonTest {
 protected:
  OrderLinkTest() {
    // The stream is a temporary, so it is closed and the file complete at the end of this
    // statement, before the registry loads it. The offsets are given for kind 0, the kind that
    // customer_wanting makes.
    std::ofstream("orders.xml") << "<root><game><customer-order><" << logic::name_of(logic::CustomerKind(0))
                                << " lie=\"24; -64\" stand=\"4; -128\"/></customer-order></game></root>";
    registry.get().load(core::customer_orders_document_id, "orders.xml");
  }

  // A fixture member, so it outlives the links and balloons that the test bodies attach to it.
  kite::BasicStatic desktop;
};

TEST_F(OrderLinkTest, ShownOverTheStandingCustomerWhileTheOrderWaitsAndHiddenWithItsSelection) {
  const auto customer = customer_wanting("juice");
  // The fractions check the rounding: 200.4 goes down to 200 and 300.6 up to 301.
  customer->set_position(200.4f, 300.6f);
  // Added before the link is made; from then on the link turns selecting the customer on and off
  // together with the balloon.
  const auto selector = add_obj_selector_property(customer);
  CustomerOrderRendererLink link(desktop, customer);
  const auto balloon = link.order_control();
  EXPECT_EQ(balloon->parent(), &desktop);
  EXPECT_FALSE(balloon->is_visible());
  link.on_update(0.02f);
  EXPECT_TRUE(balloon->is_visible());
  EXPECT_TRUE(selector->is_selectable());
  // Centred on (200, 301), moved by the standing offset; a customer in no
  // building stands.
  EXPECT_EQ(balloon->position(), (math::Point2<int>{200 - 48 + 4, 301 - 48 - 128}));
  // Serving changes nothing on screen by itself. The link notices it at its next update and hides
  // the balloon.
  serve(*customer);
  link.on_update(0.02f);
  EXPECT_FALSE(balloon->is_visible());
  EXPECT_FALSE(selector->is_selectable());
}

TEST_F(OrderLinkTest, ACustomerAtItsLoungeLiesUnderItsBalloon) {
  customers_test::TestLevel level;
  const auto lounge = std::make_shared<logic::Building>(logic::building_lounge, "lounge", 0);
  // The lounge has to be in the level before the game starts with it, and the customer in the game
  // before the router can send it there.
  level.buildings.push_back(lounge);
  logic::Game game;
  game.start(level);
  const auto customer = customer_wanting("juice");
  game.add_object(customer);
  customer->set_position(200.0f, 300.0f);
  game.customer_router().visit_building(customer, lounge);
  // Guards the position check: if the visit had not taken hold, the customer would count as
  // standing and the other offset would apply.
  ASSERT_EQ(game.customer_router().visited_building(customer), lounge);
  CustomerOrderRendererLink link(desktop, customer);
  link.on_update(0.02f);
  // Half the balloon's 96 is 48, so lying gives 200 - 48 + 24 = 176 and 300 - 48 - 64 = 188.
  EXPECT_EQ(link.order_control()->position(), (math::Point2<int>{200 - 48 + 24, 300 - 48 - 64}));
}

TEST_F(OrderLinkTest, HoverBringsTheBalloonAboveTheOthers) {
  const auto first = customer_wanting("juice");
  const auto second = customer_wanting("juice");
  CustomerOrderRendererLink under(desktop, first);
  CustomerOrderRendererLink over(desktop, second);
  // The last child is the one on top. The second link was made later, so its balloon starts above
  // the first one's.
  ASSERT_EQ(desktop.widget().children.back(), &over.order_control()->widget());
  under.order_control()->hover();
  EXPECT_EQ(desktop.widget().children.back(), &under.order_control()->widget());
}

TEST_F(OrderLinkTest, AClickAfterTheCustomerLeftPassesAnExpiredCustomer) {
  auto customer = customer_wanting("juice");
  CustomerOrderRendererLink link(desktop, customer);
  int clicks = 0;
  bool expired = false;
  link.set_on_order_click([&](const std::weak_ptr<logic::Customer>& clicked) {
    ++clicks;
    expired = clicked.expired();
  });
  link.on_update(0.02f);
  EXPECT_FALSE(link.is_finished());
  // This was the one owning pointer, so the customer is destroyed here. It shows that neither the
  // link nor its balloon keeps the customer alive, and is_finished() turns true without an update.
  customer.reset();
  EXPECT_TRUE(link.is_finished());
  // The click still reaches the callback. The weak pointer lets the receiver find out for itself
  // that there is nobody left to serve.
  link.order_control()->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(expired);
  link.on_update(0.02f);  // the balloon keeps its last state
  EXPECT_TRUE(link.order_control()->is_visible());
}

class LitterBalloonsTest : public OrderBalloonTest {
 protected:
  // Places the piece before adding it, so the controller finds it in its final position at the
  // next update. Nothing gets a balloon until that update runs.
  std::shared_ptr<logic::Item> drop(float x, float y) {
    auto item = std::make_shared<logic::Item>("trash");
    item->set_position(x, y);
    litter->add(item);
    return item;
  }

  kite::BasicStatic desktop;
  std::shared_ptr<logic::ItemSystem> litter = std::make_shared<logic::ItemSystem>();
};

TEST_F(LitterBalloonsTest, EachPieceGetsAMirroredBalloonAboveItUntilCleaned) {
  ItemsBalloonController balloons(desktop, litter);
  const auto can = drop(100.5f, 200.2f);
  const auto bottle = drop(300.0f, 220.0f);
  balloons.update(0.02f);
  EXPECT_EQ(balloons.balloon_count(), 2);
  const auto over_can = balloons.balloon_of(can);
  ASSERT_TRUE(over_can);
  EXPECT_EQ(over_can->parent(), &desktop);
  EXPECT_TRUE(over_can->is_visible());
  // The position is rounded and then moved by the skin's offset of (-16, -92): 100.5 becomes 101,
  // which gives (85, 108).
  EXPECT_EQ(over_can->position(), (math::Point2<int>{101 - 16, 200 - 92}));
  EXPECT_TRUE(loaded("data/Gui/Items/NotMatched/trash"));
  EXPECT_EQ(over_can->waiting_progress().parent(), nullptr) << "litter does not wait";
  // The removed piece is still held by the test, so its balloon has to go because the piece left
  // the item system, not because it expired.
  litter->remove(can);
  balloons.update(0.02f);
  EXPECT_EQ(balloons.balloon_count(), 1);
  EXPECT_FALSE(balloons.balloon_of(can));
}

// Counting alone kept the cleaned piece's balloon and gave the new one none.
TEST_F(LitterBalloonsTest, APieceCleanedAndAnotherDroppedInOneFrameSwapBalloons) {
  ItemsBalloonController balloons(desktop, litter);
  const auto old_piece = drop(10.0f, 10.0f);
  balloons.update(0.02f);
  // Both changes happen before the next update, so the number of pieces is 1 each time the
  // controller looks. It has to compare the pieces themselves.
  litter->remove(old_piece);
  const auto new_piece = drop(50.0f, 50.0f);
  balloons.update(0.02f);
  EXPECT_FALSE(balloons.balloon_of(old_piece));
  EXPECT_TRUE(balloons.balloon_of(new_piece));
}

TEST_F(LitterBalloonsTest, ClicksPassThePieceOrNothingOnceItIsGone) {
  ItemsBalloonController balloons(desktop, litter);
  // Stores whether a piece came with the click, not the piece: holding it here would keep it alive
  // and spoil the second half of the test.
  std::vector<bool> clicked;
  balloons.set_click_callback([&](const std::shared_ptr<logic::Item>& item) { clicked.push_back(item != nullptr); });
  auto piece = drop(10.0f, 10.0f);
  balloons.update(0.02f);
  // Kept by the test, so the balloon can still be clicked after its piece is gone.
  const auto balloon = balloons.balloon_of(piece);
  balloon->click();
  EXPECT_TRUE(balloon->is_selected());
  balloons.show_refused(piece);
  EXPECT_FALSE(balloon->is_selected());
  litter->remove(piece);
  // Drops the last pointer the test holds after the item system let go of the piece. No update
  // follows, so the balloon is clicked before the controller could clear it away.
  piece.reset();
  balloon->click();
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_TRUE(clicked[0]);
  EXPECT_FALSE(clicked[1]);
}

TEST_F(LitterBalloonsTest, NoBalloonsWhileTheRobotCleans) {
  ItemsBalloonController balloons(desktop, litter);
  // Switched off before the first update, so the piece dropped next must not bring up a balloon at
  // all.
  balloons.disable();
  drop(10.0f, 10.0f);
  balloons.update(0.02f);
  EXPECT_EQ(balloons.balloon_count(), 0);
}

class CarriedItemsTest : public OrderBalloonTest {
 protected:
  // Gives the item its visual property before handing it over, so a balloon that looks at the
  // seller finds the item already shown or hidden.
  std::shared_ptr<logic::Item> carry(const std::string& name, bool visible = true) {
    auto item = std::make_shared<logic::Item>(name);
    add_item_visual_property(item)->set_visible(visible);
    seller->items().add(item);
    return item;
  }

  std::shared_ptr<logic::Subject> seller = std::make_shared<logic::Subject>();
  int changes = 0;
};

// The first look compared the item count with the change count: with one
// item both were 1 and the picture was never built.
TEST_F(CarriedItemsTest, OneItemCarriedFromTheStartIsShownOnTheOneItemLook) {
  carry("juice");
  // Made after the item was taken, so there is no later change to react to; the first update has
  // to build the picture by itself.
  SubjectItemsTooltipControl balloon(seller, "root/game/seller/items-balloon");
  balloon.set_on_items_changed([&] { ++changes; });
  balloon.update(0.02f);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(balloon.picture_boxes().size(), 1u);
  // The slot point (30, 25) is the middle of a 2 x 2 picture, so the box reaches one pixel to each
  // side.
  EXPECT_EQ(balloon.picture_boxes()[0], (math::Rectangle2<int>{29, 24, 31, 26})) << "centred on its slot";
  EXPECT_EQ(balloon.link(), (math::Point2<int>{-30, -62}));
  balloon.update(0.02f);
  EXPECT_EQ(changes, 1) << "nothing changed";
}

TEST_F(CarriedItemsTest, AHiddenItemGivesItsSlotToTheNext) {
  // Hidden items still count when the look is chosen: two are carried, so the two-item background
  // and slots are used. The one visible picture then takes slot 0 at x = 40, which puts its left
  // edge at 39.
  carry("juice", false);
  carry("cocktail");
  SubjectItemsTooltipControl balloon(seller, "");
  balloon.update(0.02f);
  ASSERT_EQ(balloon.picture_boxes().size(), 1u);
  EXPECT_EQ(balloon.picture_boxes()[0].left, 39) << "slot 0 of the two-item set";
  EXPECT_EQ(balloon.link(), (math::Point2<int>{-75, -62}));
}

TEST_F(CarriedItemsTest, ExchangingOneItemForAnotherRebuilds) {
  const auto juice = carry("juice");
  SubjectItemsTooltipControl balloon(seller, "");
  balloon.set_on_items_changed([&] { ++changes; });
  balloon.update(0.02f);
  // The count is 1 before and after the exchange, so the balloon must notice that the item is a
  // different one.
  seller->items().remove(juice);
  carry("cocktail");
  balloon.update(0.02f);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(loaded("data/Gui/Items/cocktail"));
}

// Litter is drawn from its file; an item without a visual property has no
// picture and is left out rather than read through an empty property.
TEST_F(CarriedItemsTest, TrashByItsFileAndItemsWithoutLooksLeftOut) {
  // Both are added directly and not through carry(), so neither has a visual property. Trash does
  // not need one, which leaves one picture of the two.
  seller->items().add(std::make_shared<logic::Item>("trash"));
  seller->items().add(std::make_shared<logic::Item>("juice"));
  SubjectItemsTooltipControl balloon(seller, "");
  balloon.update(0.02f);
  EXPECT_TRUE(loaded("data/Gui/Items/trash"));
  EXPECT_EQ(balloon.picture_boxes().size(), 1u);
}

TEST_F(CarriedItemsTest, TheSubjectRendererShowsAndPlacesItByItsTail) {
  kite::BasicStatic desktop;
  seller->set_position(300.0f, 400.0f);
  SubjectRenderer renderer(desktop, seller, {});
  renderer.set_items_tooltip_offset({0, -100});
  renderer.create_items_tooltip([](const std::shared_ptr<logic::Obj>& subject) {
    return std::make_unique<SubjectItemsTooltipControl>(subject, "root/game/seller/items-balloon");
  });
  // The first update finds empty hands. The balloon has to come up at the later update, once
  // something is carried.
  renderer.update(0.02f);
  carry("juice");
  renderer.update(0.02f);
  // Checked for emptiness first, since back() of an empty list is undefined; a missing balloon
  // then ends in the assertion below.
  const kite::Control* balloon = desktop.widget().children.empty()
                                     ? nullptr
                                     : kite::Control::control_of_widget(desktop.widget().children.back());
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->is_visible());
  // The subject's point, the renderer's offset and the one-item link offset add up to (270, 238).
  EXPECT_EQ(balloon->position(), (math::Point2<int>{300 - 30, 400 - 100 - 62}));
}

TEST_F(CarriedItemsTest, NothingOnceTheCarrierIsGone) {
  carry("juice");
  SubjectItemsTooltipControl balloon(seller, "");
  balloon.set_on_items_changed([&] { ++changes; });
  // The fixture's pointer is the owning one, so this destroys the seller and the item with it. The
  // balloon must take that as nothing to show and report no change.
  seller.reset();
  balloon.update(0.02f);
  EXPECT_EQ(changes, 0);
  Kite::MemoryImage canvas;
  canvas.Create(8, 8);
  Kite::Graphics graphics(&canvas);
  // Drawing without a carrier has to return normally; reaching the end of the test is the check.
  balloon.on_draw(graphics);
}

}  // namespace
}  // namespace corva::tidewell::gui
