// The renderers of the level scene, the links they host, and the links that
// follow one object each.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "../controllers/subject_test_doubles.hpp"
#include "core/DecorDescriptor.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "engine/Graphics.hpp"
#include "gui/renderers/BuildingRenderer.hpp"
#include "gui/renderers/BusyLoungeRendererLink.hpp"
#include "gui/renderers/CustomerBonusRendererLink.hpp"
#include "gui/renderers/CustomerMoodRendererLink.hpp"
#include "gui/renderers/CustomerShadowRendererLink.hpp"
#include "gui/renderers/CustomerUndressingRendererLink.hpp"
#include "gui/renderers/DecorRenderer.hpp"
#include "gui/renderers/RendererLink.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/renderers/SharkHitsRendererLink.hpp"
#include "gui/renderers/SubjectItemsTooltip.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Shark.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {
namespace {

using Calls = std::vector<std::string>;

// Only whether a game is set matters to the views; nothing reads it.
logic::Game* const some_game = reinterpret_cast<logic::Game*>(0x10);

// Stands in for a link hosted by a renderer and notes its updates and draws in the test's list,
// which it refers to but does not own.
class RecordingLink : public RendererLink {
 public:
  RecordingLink(std::string name, Calls& calls) : name_(std::move(name)), calls_(calls) {}
  void on_update(float) override { calls_.push_back(name_ + ".update"); }
  void on_draw(Kite::Graphics&) override { calls_.push_back(name_ + ".draw"); }

 private:
  std::string name_;
  Calls& calls_;
};

// Plays the subject's sprite. Its entries share the list with those of the links, so a test can
// see where the sprite falls between them.
class SpriteController : public subject_test::RecordingAnimationController {
 public:
  SpriteController(std::shared_ptr<logic::Subject> subject, Calls& calls)
      : RecordingAnimationController(std::move(subject)), calls_(calls) {}
  void update(float) override { calls_.push_back("sprite.update"); }
  void draw(Kite::Graphics&) override { calls_.push_back("sprite.draw"); }
  // A fixed rectangle with 3 as its right edge, which a test expects back from the renderer's
  // bounds() while this controller is alive.
  math::Rectangle2<int> current_rect() const override { return {1, 2, 3, 4}; }

 private:
  Calls& calls_;
};

// Gives tests direct access to the balloon and to the callback the renderer installs. It does not
// watch the item list itself, so a test has to call changed() to report a change.
class FakeTooltip : public SubjectItemsTooltip {
 public:
  kite::Control& control() override { return balloon; }
  void update(float) override {}
  // Both values are negative, so a balloon position that left out the link point would differ from
  // the expected one in x and in y.
  math::Point2<int> link() const override { return {-5, -7}; }
  void set_change_callback(std::function<void()> callback) override { changed = std::move(callback); }

  kite::Control balloon;
  std::function<void()> changed;
};

class SceneRenderersTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingLink> link(const std::string& name) { return std::make_shared<RecordingLink>(name, calls); }

  // Declared first and so destroyed last in the fixture; the links and controllers keep references
  // to it.
  Calls calls;
  kite::Control desktop;
  Kite::Graphics graphics{nullptr};
};

TEST_F(SceneRenderersTest, ASubjectIsDrawnAsUnderLinksSpriteOverLinksAndLinksInAControlTreeAreOnlyUpdated) {
  auto subject = std::make_shared<logic::Subject>();
  // A subject outside a game makes its renderer count as finished, and the manager drops finished
  // renderers, so the game must be set before the passes below.
  subject->set_game(some_game);
  auto controller = std::make_shared<SpriteController>(subject, calls);
  auto renderer = std::make_shared<SubjectRenderer>(desktop, subject, controller);
  auto parented = link("parented");
  // This link becomes a child of the desktop as well as a link of the renderer. The control tree
  // is then the one to draw it, and the renderer must leave it out or it would appear twice.
  desktop.add_child(*parented);
  // The second argument places the link: 0 under the sprite, 1 over it, and 2 is ignored. The over
  // link is added first on purpose, since the expected order must come from the place and not from
  // the order of addition.
  renderer->add_link(link("over"), 1);
  renderer->add_link(link("under"), 0);
  renderer->add_link(parented, 0);
  renderer->add_link(link("ignored"), 2);
  RendererManager manager;
  manager.add_renderer(renderer);
  manager.update(0.1f);
  manager.draw(graphics);
  EXPECT_EQ(calls, (Calls{"sprite.update", "under.update", "parented.update", "over.update", "under.draw",
                          "sprite.draw", "over.draw"}));
  // The renderer is updated directly from here on, without the manager, and the removed link no
  // longer gets its update.
  renderer->remove_link(parented);
  calls.clear();
  renderer->update(0.1f);
  EXPECT_EQ(calls, (Calls{"sprite.update", "under.update", "over.update"}));
}

TEST_F(SceneRenderersTest, ASubjectWhoseControllerIsGoneDrawsOnlyItsLinks) {
  auto subject = std::make_shared<logic::Subject>();
  subject->set_game(some_game);
  auto controller = std::make_shared<SpriteController>(subject, calls);
  SubjectRenderer renderer(desktop, subject, controller);
  renderer.add_link(link("over"), 1);
  EXPECT_EQ(renderer.bounds().right, 3);
  // This drops the last owner, so the renderer must hold its controller weakly. Afterwards the
  // sprite's calls are gone, the bounds are empty and the sort point falls to the smallest int,
  // while the links carry on.
  controller.reset();
  renderer.update(0.1f);
  renderer.draw(graphics);
  EXPECT_EQ(calls, (Calls{"over.update", "over.draw"}));
  EXPECT_EQ(renderer.sort_point(), (math::Point2<int>{INT_MIN, INT_MIN}));
  const auto bounds = renderer.bounds();
  EXPECT_EQ(bounds.right - bounds.left + bounds.bottom - bounds.top, 0);
}

// Two ways of ending are checked in turn: the subject still exists but has left the game, and then
// the subject itself is gone. In the second case is_finished() has no object left to ask. The
// empty controller shows that it plays no part in this.
TEST_F(SceneRenderersTest, ASubjectRendererFinishesWhenItsSubjectLeavesTheGameOrGoes) {
  auto subject = std::make_shared<logic::Subject>();
  subject->set_game(some_game);
  SubjectRenderer renderer(desktop, subject, {});
  EXPECT_FALSE(renderer.is_finished());
  subject->detach();
  EXPECT_TRUE(renderer.is_finished());
  subject.reset();
  EXPECT_TRUE(renderer.is_finished());
}

TEST_F(SceneRenderersTest, AnAttachedSubjectIsDrawnByTheControlTreeNotByTheManager) {
  auto subject = std::make_shared<logic::Subject>();
  subject->set_game(some_game);
  auto controller = std::make_shared<SpriteController>(subject, calls);
  SubjectRenderer renderer(desktop, subject, controller);
  // Once attached, draw(), which the manager calls, does nothing, and on_draw(), which the control
  // tree calls, paints the sprite. Otherwise an attached subject would be painted twice in a
  // frame.
  renderer.attach_to_parent();
  EXPECT_EQ(renderer.parent(), &desktop);
  renderer.draw(graphics);
  EXPECT_TRUE(calls.empty());
  renderer.on_draw(graphics);
  EXPECT_EQ(calls, (Calls{"sprite.draw"}));
}

TEST_F(SceneRenderersTest, TheItemsBalloonShowsWhileTheSubjectCarriesUnflaggedItemsAndFollowsIt) {
  auto seller = std::make_shared<logic::Subject>();
  seller->set_game(some_game);
  seller->set_position(100.4f, 50.6f);
  SubjectRenderer renderer(desktop, seller, {});
  FakeTooltip* tooltip = nullptr;
  // The renderer calls this factory at once, as the check on the pointer right after it requires.
  // Ownership goes to the renderer with the returned pointer; the raw one kept here is good only
  // while the renderer keeps the tooltip.
  renderer.create_items_tooltip([&](const std::shared_ptr<logic::Obj>& subject) {
    EXPECT_EQ(subject, seller);
    auto made = std::make_unique<FakeTooltip>();
    tooltip = made.get();
    return made;
  });
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(tooltip->balloon.parent(), &desktop);
  EXPECT_FALSE(tooltip->balloon.is_visible());
  renderer.set_items_tooltip_offset({10, 20});
  renderer.update(0.1f);
  // Position plus offset plus link point, rounded: 100.4 + 10 - 5 gives 105 and 50.6 + 20 - 7
  // gives 64. Cutting off the fraction would give 63 for y.
  EXPECT_EQ(tooltip->balloon.position(), (math::Point2<int>{105, 64}));

  // Enabling shows the balloon without looking at the items. The rule that an empty-handed subject
  // has no balloon is applied at the next reported change.
  renderer.set_items_tooltip_enabled(true);
  EXPECT_TRUE(tooltip->balloon.is_visible()) << "shown at once, even empty-handed";
  tooltip->changed();
  EXPECT_FALSE(tooltip->balloon.is_visible()) << "the next change of the list applies the rule";
  seller->items().add(std::make_shared<logic::Item>("juice"));
  tooltip->changed();
  EXPECT_TRUE(tooltip->balloon.is_visible());
  // The juice is still carried here, so the balloon is hidden because the tooltip is disabled and
  // not for lack of items.
  renderer.disable_items_tooltip();
  tooltip->changed();
  EXPECT_FALSE(tooltip->balloon.is_visible());
}

// A building whose interface property was never made used to be dereferenced.
TEST_F(SceneRenderersTest, ABuildingWithoutItsViewPropertyDrawsNothingButAdvancesItsLinks) {
  auto building = std::make_shared<logic::Building>(logic::building_cloakroom, "cloakroom", 0);
  // No view property has been added to the building. The renderer then skips drawing, its over
  // link included, but still updates that link, and it reports the largest int in both coordinates
  // as its sort point.
  BuildingRenderer renderer(building);
  renderer.add_link(link("over"), 1);
  renderer.update(0.1f);
  renderer.draw(graphics);
  EXPECT_EQ(calls, (Calls{"over.update"}));
  EXPECT_EQ(renderer.sort_point(), (math::Point2<int>{INT_MAX, INT_MAX}));
  EXPECT_FALSE(renderer.is_finished());
  // A missing view does not finish the renderer, but a missing building does. This reset must drop
  // the last owner, so the renderer may hold the building only weakly.
  building.reset();
  EXPECT_TRUE(renderer.is_finished());
}

TEST(DecorRendererTest, ADecorThatIsGoneFinishesAndDrawsNothing) {
  auto decor = std::make_shared<core::DecorDescriptor>();
  DecorRenderer renderer(decor);
  EXPECT_FALSE(renderer.is_finished());
  // After this the renderer outlives its descriptor, and the update and draw below must cope with
  // finding none.
  decor.reset();
  EXPECT_TRUE(renderer.is_finished());
  Kite::Graphics graphics(nullptr);
  renderer.update(0.1f);
  renderer.draw(graphics);
}

// The mood, shadow and busy-lounge links used to answer "not finished" for
// good, so the desktop's listener list grew by one per customer.
TEST(RendererLinkListenersTest, EveryListenerLinkFinishesWhenItsObjectGoes) {
  kite::Control desktop;
  auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  auto lounge = std::make_shared<logic::Building>(logic::BuildingKind(1), "lounge", 0);
  auto shark = std::make_shared<logic::Shark>(10);
  // One link of each kind, tied to the customer, the lounge or the shark. They are held as plain
  // listeners because is_finished() is what tells the owner of such a list to let go of them.
  std::vector<std::shared_ptr<logic::GameActionListener>> listeners = {
      std::make_shared<CustomerBonusRendererLink>(customer),
      std::make_shared<CustomerMoodRendererLink>(desktop, customer),
      std::make_shared<CustomerShadowRendererLink>(customer),
      std::make_shared<CustomerUndressingRendererLink>(customer, 2.0f),
      std::make_shared<BusyLoungeRendererLink>(lounge),
      std::make_shared<SharkHitsRendererLink>("root/game/shark-hits/background", shark),
  };
  for (const auto& listener : listeners) EXPECT_FALSE(listener->is_finished());
  // These are the last owners outside the links. A link that kept a shared pointer to its object
  // would keep it alive and never finish.
  customer.reset();
  lounge.reset();
  shark.reset();
  for (std::size_t i = 0; i < listeners.size(); ++i) EXPECT_TRUE(listeners[i]->is_finished()) << "listener " << i;
}

TEST(BusyLoungeRendererLinkTest, FadesInAfterADepartureAndBackOnAVisitOfItsOwnLoungeOnly) {
  auto lounge = std::make_shared<logic::Building>(logic::BuildingKind(1), "lounge", 0);
  auto other = std::make_shared<logic::Building>(logic::BuildingKind(1), "lounge", 1);
  auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  BusyLoungeRendererLink link(lounge);
  // Picks the payload type that matches the kind, since leaving and visiting carry different
  // payloads. Any kind other than leaving is treated as a visit.
  auto action = [&](logic::GameActionKind kind, const std::shared_ptr<logic::Building>& building) {
    if (kind == logic::customer_left_building)
      return logic::GameAction(kind, std::make_shared<logic::GameActionCustomerLeftBuilding>(customer, building));
    return logic::GameAction(kind, std::make_shared<logic::GameActionCustomerVisitBuilding>(customer, building));
  };
  // A departure from another lounge of the same kind must leave the mark invisible, so the link
  // has to compare the building itself and not its kind.
  link.on_game_action(action(logic::customer_left_building, other));
  link.on_update(0.25f);
  EXPECT_EQ(link.alpha(), 0.0f);
  link.on_game_action(action(logic::customer_left_building, lounge));
  std::vector<float> alphas;
  for (int i = 0; i < 5; ++i) {
    link.on_update(0.25f);
    alphas.push_back(link.alpha());
  }
  // The mark gains 0.25 per quarter second, a full fade in one second, and stops at 1. Multiples
  // of a quarter are exact in a float, so comparing for equality works here.
  EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
  // The fade turns around from where it stands: 1.0 - 0.25 gives 0.75.
  link.on_game_action(action(logic::customer_visit_building, lounge));
  link.on_update(0.25f);
  EXPECT_EQ(link.alpha(), 0.75f);
}

TEST(SharkHitsRendererLinkTest, CirclesGrowWithTheShareOfHitsTaken) {
  kite::application_config().set<int>("game/@shark_max_n_circles", 4);
  kite::application_config().sync_values();
  // Hits times 4 circles divided by 10, rounded down: 2 hits give 0.8 and so 0 circles, 3 give 1.2
  // and so 1, and the fourth circle appears only at 10 hits.
  const int expected[] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4};
  auto shark = std::make_shared<logic::Shark>(10);
  SharkHitsRendererLink link("root/game/shark-hits/foreground", shark);
  for (int hits = 0; hits <= 10; ++hits) {
    // The check comes before the hit is added, so the index equals the number of hits already
    // taken. The hit added in the last round is never checked.
    EXPECT_EQ(link.circle_count(), expected[hits]) << hits << " hits";
    shark->add_hit();
  }
  // A shark that can take no hit once divided zero by zero.
  auto untouchable = std::make_shared<logic::Shark>(0);
  // Both the hits allowed and the circles shown are 0 here, even after a hit has been reported.
  untouchable->add_hit();
  EXPECT_EQ(SharkHitsRendererLink("root/game/shark-hits/foreground", untouchable).circle_count(), 0);
}

}  // namespace
}  // namespace corva::tidewell::gui
