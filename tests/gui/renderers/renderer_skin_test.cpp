// Links whose looks come from the skin, with numbered files that the skin
// may list none of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "../characters/loader_fixture.hpp"
#include "core/game_data_documents.hpp"
#include "gui/renderers/SpriteRendererLink.hpp"
#include "logic/Subject.hpp"
#include "engine/Graphics.hpp"
#include "gui/renderers/BusyLoungeRendererLink.hpp"
#include "gui/renderers/CustomerBonusRendererLink.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "gui/renderers/CustomerUndressingRendererLink.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {
namespace {

// Looks for the part anywhere in the names loaded so far, so a test can give the end of a path
// without its folder.
bool loaded_a_name_with(const loader_test::PictureApp& app, const std::string& part) {
  const auto loads = app.loads();
  return std::any_of(loads.begin(), loads.end(), [&](const std::string& name) { return name.find(part) != std::string::npos; });
}

// Writes the same count into the busy-lounge images and the undressing animations, so one number
// sets how many looks both links can choose from. The placeholders in the paths stand for the
// number of the chosen look, which starts at 0.
class NumberedLooks : public loader_test::LoaderTest {
 protected:
  explicit NumberedLooks(int count)
      : LoaderTest("<game><busy-lounges-renderer><images n_images=\"" + std::to_string(count) +
                   "\" path=\"busy/mark%image_n%.png\"/></busy-lounges-renderer>"
                   "<undressing n_animations=\"" + std::to_string(count) +
                   "\" path=\"undressing/u%animation_n%.a3d\"/></game>") {}

  std::shared_ptr<logic::Building> cloakroom = std::make_shared<logic::Building>(logic::building_cloakroom, "cloakroom", 0);
  std::shared_ptr<logic::Customer> customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));

  // Announces that the fixture's customer visits the fixture's cloakroom, the event that starts
  // the undressing link.
  logic::GameAction visit() const {
    return {logic::customer_visit_building,
            std::make_shared<logic::GameActionCustomerVisitBuilding>(customer, cloakroom)};
  }
};

class NoNumberedLooks : public NumberedLooks {
 protected:
  NoNumberedLooks() : NumberedLooks(0) {}
};

class OneNumberedLook : public NumberedLooks {
 protected:
  OneNumberedLook() : NumberedLooks(1) {
    // With a count of 1 the chosen number can only be 0, so this is the one animation file needed.
    // It has to exist before a test builds the undressing link.
    loader_test::write_animation_file("data/undressing/u0.a3d");
  }
};

// A count of 0 once made the random number -1 and the file name "...-1".
TEST_F(NoNumberedLooks, ASkinListingNoLookGivesNoPictureAndNoAnimation) {
  // Both links are built while the skin lists no look, so the search for "-1" covers the picture
  // names and the animation names together.
  BusyLoungeRendererLink busy(cloakroom);
  CustomerUndressingRendererLink undressing(customer, 2.0f);
  EXPECT_FALSE(loaded_a_name_with(app, "-1"));
  undressing.on_game_action(visit());
  undressing.on_update(0.5f);
  // A negative time means that no animation is active. It must stay negative even after a visit
  // and an update, since there is no animation to play.
  EXPECT_LT(undressing.animation_time(), 0.0f) << "nothing to draw";
}

// The number is picked at random, but among one look it can only be 0, which makes the loaded name
// predictable.
TEST_F(OneNumberedLook, WithOneLookEveryLoungeTakesNumberZero) {
  BusyLoungeRendererLink busy(cloakroom);
  EXPECT_TRUE(loaded_a_name_with(app, "busy/mark0.png"));
}

// A cloakroom visit of no length divided by zero.
TEST_F(OneNumberedLook, AVisitOfNoLengthShowsTheEndOfTheUndressing) {
  // A length of 0 leaves no share of the visit to compute from the time passed. After the visit
  // starts, the time must still be a number and not negative, because a negative one would mean
  // inactive.
  CustomerUndressingRendererLink undressing(customer, 0.0f);
  EXPECT_LT(undressing.animation_time(), 0.0f) << "inactive before the visit";
  undressing.on_game_action(visit());
  undressing.on_update(0.5f);
  const float time = undressing.animation_time();
  EXPECT_FALSE(std::isnan(time));
  EXPECT_GE(time, 0.0f);
}

class BonusIconTest : public loader_test::LoaderTest {
 protected:
  // The path names the bonus kind twice, as folder and as file, so replacing just the first
  // occurrence would load a wrong name.
  BonusIconTest()
      : LoaderTest("<game><customer-bonus path=\"bonus/%bonus-kind%/%bonus-kind%.png\" offset=\"0 -30\"/></game>") {}

  // The next two helpers pair an action kind with the payload type that belongs to it, for any
  // customer the test passes in.
  static logic::GameAction appeared(const std::shared_ptr<logic::Customer>& customer) {
    return {logic::customer_appeared, std::make_shared<logic::GameActionCustomerAppeared>(customer)};
  }
  static logic::GameAction heads_for(const std::shared_ptr<logic::Customer>& customer,
                                     const std::shared_ptr<logic::Building>& building) {
    return {logic::customer_wants_to_building,
            std::make_shared<logic::GameActionCustomerWantsToBuilding>(customer, building)};
  }
};

TEST_F(BonusIconTest, ShownFromTheCustomersAppearanceUntilItHeadsForTheCloakroom) {
  auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  auto other = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  auto plain = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  // Two customers get the same bonus and the third gets none. That separates the two reasons for
  // staying hidden: no bonus at all, and an event about somebody else.
  logic::add_property<logic::CustomerBonusProperty>(*customer, logic::bonus::bonus_rise_mood, nullptr);
  logic::add_property<logic::CustomerBonusProperty>(*other, logic::bonus::bonus_rise_mood, nullptr);
  CustomerBonusRendererLink link(customer);
  CustomerBonusRendererLink without_bonus(plain);
  without_bonus.on_game_action(appeared(plain));
  EXPECT_FALSE(without_bonus.is_shown());
  link.on_game_action(appeared(other));
  EXPECT_FALSE(link.is_shown());
  link.on_game_action(appeared(customer));
  EXPECT_TRUE(link.is_shown());
  EXPECT_TRUE(loaded_a_name_with(app, "bonus/rise-mood/rise-mood.png")) << "every occurrence replaced";
  const auto lounge = std::make_shared<logic::Building>(logic::BuildingKind(1), "lounge", 0);
  const auto cloakroom = std::make_shared<logic::Building>(logic::building_cloakroom, "cloakroom", 0);
  // Heading for a building of another kind keeps the icon; heading for the cloakroom takes it
  // away.
  link.on_game_action(heads_for(customer, lounge));
  EXPECT_TRUE(link.is_shown());
  link.on_game_action(heads_for(customer, cloakroom));
  EXPECT_FALSE(link.is_shown());
}

class SpriteLinkTest : public loader_test::LoaderTest {
 protected:
  SpriteLinkTest() {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the registry loads it below. The left entry has an offset, the right one has
    // none, and "plain" has no direction at all.
    std::ofstream("sprites.xml") << "<root><ride><left path=\"ride/left.png\" offset=\"1; 2\"/>"
                                    "<right path=\"ride/right.png\"/></ride><plain/></root>";
    registry.get().load(core::customer_special_actions_document_id, "sprites.xml");
  }
};

TEST_F(SpriteLinkTest, OnlyTheDirectionsWithAPathGetASprite) {
  auto customer = std::make_shared<logic::Subject>();
  SpriteRendererLink ride(customer, "root/ride");
  EXPECT_FALSE(ride.is_empty());
  EXPECT_TRUE(loaded_a_name_with(app, "ride/left.png"));
  EXPECT_TRUE(loaded_a_name_with(app, "ride/right.png"));
  // An existing element without any direction gives an empty link, not an error.
  EXPECT_TRUE(SpriteRendererLink(customer, "root/plain").is_empty());
  Kite::Graphics graphics(nullptr);
  ride.on_update(0.1f);  // no trajectory controller: no direction, nothing to place
  ride.on_draw(graphics);
}

}  // namespace
}  // namespace corva::tidewell::gui
