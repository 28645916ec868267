// The perk views over the sample campaign's first beach: what each view
// offers at every limit of the experience and of the perk's steps, the
// handlers it calls, and the slider's step animation.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/Animation.hpp"
#include "animation/animation_files.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/PerkSettings.hpp"
#include "core/PerksSettings.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/Control.hpp"
#include "gui/controls/Animation3dCheckButton.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/PerkButtonView.hpp"
#include "gui/controls/PerkSliderView.hpp"
#include "gui/controls/click_button.hpp"
#include "gui/controls/perk_steps.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "support/TempFolder.hpp"

namespace corva::tidewell::gui {
namespace {

// A width × height rectangle lasting the given seconds.
void write_rectangle(const std::string& file, int width, int height, float seconds = 1.0F) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  // Corners 0 and 1 lie on the top edge and 2 and 3 lie height below it, so the triangles 0 1 2
  // and 2 1 3 share the diagonal from 1 to 2. Both position keys hold the same point, so nothing
  // moves and the second key's time just gives the animation its length.
  const std::string description =
      "animation {\n object {\n  render_mode 0\n  mesh {\n   vertex 0 0 0 0 0 0\n   vertex " + w +
      " 0 0 1 0 0\n   vertex 0 -" + h + " 0 0 1 0\n   vertex " + w + " -" + h +
      " 0 1 1 0\n   indices 0 1 2 2 1 3\n  }\n  material {\n   map {\n    texture a.png\n   }\n  }\n"
      "  transformation {\n   position_track {\n    key 0 0 0 0\n    key " +
      std::to_string(seconds) + " 0 0 0\n   }\n  }\n }\n}\n";
  const auto built = a3dtool::build_animation(a3dtool::parse_description(description).front());
  // The skin names these files without a folder, while they are written under data/.
  test_support::write_file("data/" + file, kite::a3d::animation_file(*built.animation));
}

const std::string view_floats =
    " button_active_alpha=\"0.8\" button_normal_scale=\"1.0\" button_selected_scale=\"0.9\"";

// The check button's path is the one part that varies between the fixtures. It may hold
// %perk-kind% and %state%, or neither, in which case one file name stands for all states.
std::string perk_views_skin(const std::string& check_template) {
  return "<perk-button-view dimensions=\"120; 80\"" + view_floats +
         "><price/><price-button normal_path=\"price.a3d\" disabled_path=\"price-off.a3d\" position=\"60; 10\"/>"
         "<check-button path=\"" +
         check_template +
         "\" position=\"5; 5\"/></perk-button-view>"
         "<perk-slider-view dimensions=\"240; 80\"" +
         view_floats +
         "><price/><button-plus normal_path=\"plus.a3d\" disabled_path=\"plus-off.a3d\" position=\"200; 10\"/>"
         "<icon-button normal_path=\"icon-%perk-kind%.a3d\" disabled_path=\"icon-%perk-kind%-off.a3d\"/>"
         "<progress path=\"progress.a3d\" position=\"50; 20\"/></perk-slider-view>";
}

// The sample's first beach with its seller speed perk in twelve steps of 10.
void twelve_seller_speed_steps(const std::string& folder) {
  const std::string path = folder + "/xml/beaches/driftwood-cove.xml";
  std::string text = test_support::read_file(path);
  // The match ends after the price, so whatever attributes follow it in the element stay as they
  // are. With the new page size a step costs 120 / 12 = 10.
  const std::string old_perk = "<seller-speed page_size=\"4\" price=\"120\"";
  const auto at = text.find(old_perk);
  // A sample whose perk was reworded is reported here. Without this check, replace would be called
  // at npos and throw std::out_of_range.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, old_perk.size(), "<seller-speed page_size=\"12\" price=\"120\"");
  test_support::write_file(path, text);
}

// The sample's first beach with its waiting time perk priced below its four
// steps.
void waiting_time_priced_3(const std::string& folder) {
  const std::string path = folder + "/xml/beaches/driftwood-cove.xml";
  std::string text = test_support::read_file(path);
  const std::string old_perk = "<waiting-time page_size=\"4\" price=\"100\"";
  const auto at = text.find(old_perk);
  ASSERT_NE(at, std::string::npos);
  // The price of 3 is below the page size of 4, so a plain integer division would give a step cost
  // of 0.
  text.replace(at, old_perk.size(), "<waiting-time page_size=\"4\" price=\"3\"");
  test_support::write_file(path, text);
}

// Writes the animation files in its constructor, so they are in place before a test body makes its
// view. Experience and perk values are set through the campaign, while the views are given the
// session and a perk's settings.
class PerkViewTest : public desktop_test::LevelAssemblyTest {
 protected:
  explicit PerkViewTest(const std::string& check_template = "check-%perk-kind%-%state%.a3d",
                        const desktop_test::ContentEdit& edit = {})
      : LevelAssemblyTest(edit, perk_views_skin(check_template)) {
    kite::property_manager_registry()->load(kite::common_property_manager_id,
                                            sample.content_folder() + "/skin-properties.xml");
    parent.set_dimensions({800, 600});
    // The sizes differ between kinds of control, so a dimension expected in a test shows which
    // file the control took it from.
    write_rectangle("price.a3d", 40, 20);
    write_rectangle("price-off.a3d", 40, 20);
    write_rectangle("plus.a3d", 24, 24);
    write_rectangle("plus-off.a3d", 24, 24);
    // Two seconds long, so that one of the seller speed perk's four steps takes 2.0 / 4 = 0.5 s of
    // it, the figure the step animation test expects.
    write_rectangle("progress.a3d", 120, 16, 2.0F);
    // These are the two kinds the slider tests build; a slider test for another kind needs its
    // icon files added here.
    for (const char* kind : {"seller-speed", "waiting-time"}) {
      write_rectangle(std::string("icon-") + kind + ".a3d", 32, 32);
      write_rectangle(std::string("icon-") + kind + "-off.a3d", 32, 32);
    }
    // Check pictures exist for the shark damage perk alone. The test of a check button that cannot
    // be made relies on hint-recharge-time having none, so adding files for that kind would break
    // it.
    for (const char* state : {"normal-normal", "normal-disabled", "checked-normal", "checked-disabled"}) {
      write_rectangle(std::string("check-shark-damage-hits-") + state + ".a3d", 30, 30);
    }
  }

  const core::PerkSettings& perk(core::PerkKind kind) {
    return session().beach(beach())->perks_settings().perk_settings(kind);
  }
  void set_experience(int amount) {
    auto campaign = sample.campaign();
    // The campaign takes a change rather than a total, so the difference is added: going from 90
    // to 0 adds -90. A view that already exists is updated afterwards, before its buttons are
    // checked.
    campaign->add_decor_experience(beach(), amount - campaign->decor_experience(beach()));
  }
  void set_value(core::PerkKind kind, float value) { sample.campaign()->set_perk_value(beach(), kind, value); }

  kite::Control parent;
  kite::Input input;
};

// --- the on/off view -----------------------------------------------------------

TEST_F(PerkViewTest, AButtonViewBuysAndRefundsByEitherButtonAndShowsTheWholePrice) {
  // Exactly the whole price, the lowest amount at which the perk can be bought.
  set_experience(90);
  PerkButtonView view(session(), perk(core::perk_shark_damage_hits));
  parent.add_child(view);
  std::vector<bool> toggles;
  view.set_on_perk_toggled([&](bool bought) { toggles.push_back(bought); });
  EXPECT_EQ(view.price_text(), L"90");
  EXPECT_EQ(view.dimensions(), (math::Dimensions2<int>{120, 80}));
  EXPECT_EQ(view.check_button().dimensions(), (math::Dimensions2<int>{30, 30}));
  EXPECT_EQ(view.price_button().position(), (math::Point2<int>{60, 10}));
  EXPECT_TRUE(view.check_button().is_enabled());

  controls_test::ClickButton(input, view.check_button());
  EXPECT_TRUE(view.check_button().is_checked());
  // The click goes to the other button on purpose: both share one bought state, so the price
  // button undoes what the check button did and the handler gets false.
  controls_test::ClickButton(input, view.price_button());
  EXPECT_FALSE(view.check_button().is_checked());
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

TEST_F(PerkViewTest, AButtonViewTakesClicksFromTheStepCostOnOrWhileBought) {
  // One below the price of 90, so together with the next amount it pins the limit from both sides.
  set_experience(89);
  PerkButtonView view(session(), perk(core::perk_shark_damage_hits));
  EXPECT_FALSE(view.check_button().is_enabled());
  EXPECT_FALSE(view.price_button().is_enabled());
  set_experience(90);
  view.update(0.02F);
  EXPECT_TRUE(view.check_button().is_enabled());
  EXPECT_TRUE(view.price_button().is_enabled());
  // Marks the perk as bought without a click. With the experience then at 0, the bought state is
  // all that can keep the button enabled.
  view.check_button().set_checked(true);
  set_experience(0);  // the screen spent it
  view.update(0.02F);
  EXPECT_TRUE(view.check_button().is_enabled()) << "a perk bought in this visit can be refunded";
}

// A perk full before the screen opened could be refunded through its price
// button, which stayed enabled: both buttons are off for good.
TEST_F(PerkViewTest, AFullPerkIsShownBoughtAndNeitherButtonRefundsIt) {
  // The value is set before the view is made, which is what separates this case from a perk bought
  // while the view is open.
  set_value(core::perk_shark_damage_hits, 1.0F);
  set_experience(5000);
  PerkButtonView view(session(), perk(core::perk_shark_damage_hits));
  std::vector<bool> toggles;
  view.set_on_perk_toggled([&](bool bought) { toggles.push_back(bought); });
  EXPECT_TRUE(view.check_button().is_checked());
  EXPECT_FALSE(view.check_button().is_enabled());
  EXPECT_FALSE(view.price_button().is_enabled());
  // The experience falls below the price and rises above it again, so an update that looked at the
  // experience alone would enable the buttons here.
  set_experience(10);
  view.update(0.02F);
  set_experience(6000);
  view.update(0.02F);
  EXPECT_FALSE(view.check_button().is_enabled());
  EXPECT_FALSE(view.price_button().is_enabled());
  EXPECT_TRUE(toggles.empty());
}

TEST_F(PerkViewTest, ACheckButtonWithoutItsNormalAnimationCannotBeMade) {
  try {
    // The constructor has to throw. If it returns, FAIL ends the test, and an exception of another
    // type is not caught here and fails it too.
    PerkButtonView view(session(), perk(core::perk_hint_recharge_time));
    FAIL() << "made without animations";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot create perk check button for perk kind hint-recharge-time"),
              std::string::npos)
        << error.what();
  }
}

class PerkViewOneCheckFileTest : public PerkViewTest {
 protected:
  PerkViewOneCheckFileTest() : PerkViewTest("check-one.a3d") { write_rectangle("check-one.a3d", 30, 30); }
};

TEST_F(PerkViewOneCheckFileTest, ATemplateWithoutTheStateServesEveryState) {
  PerkButtonView view(session(), perk(core::perk_shark_damage_hits));
  const auto normal = view.check_button().drawn_animation();
  // Two null pointers would compare equal below, so the animation must be shown to exist first.
  ASSERT_NE(normal, nullptr);
  view.check_button().set_checked(true);
  EXPECT_EQ(view.check_button().drawn_animation(), normal);
  view.check_button().disable();
  EXPECT_EQ(view.check_button().drawn_animation(), normal);
}

// --- the slider -----------------------------------------------------------------

TEST_F(PerkViewTest, ASliderOffersAStepFromItsCostOnAndShowsTheStepPrice) {
  // Seller speed: price 120 in 4 steps of 30.
  set_experience(29);
  PerkSliderView view(session(), perk(core::perk_seller_speed));
  parent.add_child(view);
  EXPECT_EQ(view.price_text(), L"30");
  EXPECT_EQ(view.progress_area().position(), (math::Point2<int>{50, 20}));
  EXPECT_EQ(view.progress_area().dimensions(), (math::Dimensions2<int>{120, 16}));
  // Kept from the state in which the step cannot be paid, to be compared by pointer once the
  // experience reaches 30.
  const auto disabled_icon = view.icon_button().state_animation(0)->animation;
  for (const kite::Control* control :
       {static_cast<const kite::Control*>(&view.plus_button()), static_cast<const kite::Control*>(&view.icon_button()),
        static_cast<const kite::Control*>(&view.progress_area())}) {
    EXPECT_FALSE(control->is_enabled());
  }
  set_experience(30);
  // No time passes, so this update does nothing but let the view take in the new experience.
  view.update(0.0F);
  EXPECT_TRUE(view.plus_button().is_enabled());
  EXPECT_TRUE(view.icon_button().is_enabled());
  EXPECT_TRUE(view.progress_area().is_enabled());
  EXPECT_NE(view.icon_button().state_animation(0)->animation, disabled_icon) << "the icon's enabled look";
}

TEST_F(PerkViewTest, ClicksDuringAStepAnimationBuyOneStepWhichEndsOnItsTime) {
  set_experience(5000);
  PerkSliderView view(session(), perk(core::perk_seller_speed));
  parent.add_child(view);
  int increases = 0;
  view.set_on_increase([&] { ++increases; });
  controls_test::ClickButton(input, view.plus_button());
  // The icon buys as well, but the step started by the plus is still playing, so this click must
  // not count.
  controls_test::ClickButton(input, view.icon_button());
  EXPECT_EQ(increases, 1);
  // The level rises at the click itself, while the progress is still on its way there.
  EXPECT_EQ(view.level(), 1);
  EXPECT_TRUE(view.is_animating());
  view.update(0.1F);  // twice as fast: 0.2 of the 0.5 s step
  EXPECT_FLOAT_EQ(view.progress_time(), 0.2F);
  // At double speed this adds 0.4 to the 0.2 already played, which would reach 0.6, so the
  // progress has to be held at the step's end of 0.5.
  view.update(0.2F);
  EXPECT_FALSE(view.is_animating());
  EXPECT_FLOAT_EQ(view.progress_time(), 0.5F) << "stopped on the step, not past it";
  controls_test::ClickButton(input, view.progress_area());
  EXPECT_EQ(increases, 2);
}

TEST_F(PerkViewTest, AFullSliderStaysClosedWhateverTheExperience) {
  set_value(core::perk_seller_speed, 1.0F);
  set_experience(100000);
  PerkSliderView view(session(), perk(core::perk_seller_speed));
  EXPECT_EQ(view.level(), 4);
  EXPECT_FLOAT_EQ(view.progress_time(), view.progress_play_time());
  EXPECT_FALSE(view.plus_button().is_enabled());
  int increases = 0;
  view.set_on_increase([&] { ++increases; });
  // The progress area is a third place to click, so it must be closed along with the plus.
  controls_test::ClickButton(input, view.progress_area());
  EXPECT_EQ(increases, 0);
}

class PerkViewTwelveStepsTest : public PerkViewTest {
 protected:
  PerkViewTwelveStepsTest() : PerkViewTest("check-%perk-kind%-%state%.a3d", twelve_seller_speed_steps) {}
};

// Twelve float sums of 1/12 give 0.99999988: counted by truncation that was
// eleven steps, the plus stayed open at full value and the next purchase
// spent experience for nothing.
TEST_F(PerkViewTwelveStepsTest, TwelveSummedStepsAreAFullPerk) {
  float summed = 0.0F;
  for (int step = 0; step < 12; ++step) summed += 1.0F / 12.0F;
  // Checks that the sum really falls short of 1 on this platform; otherwise the expectations below
  // would hold without testing the rounding.
  ASSERT_LT(summed, 1.0F);
  set_value(core::perk_seller_speed, summed);
  set_experience(100000);
  PerkSliderView view(session(), perk(core::perk_seller_speed));
  EXPECT_EQ(view.price_text(), L"10");
  EXPECT_EQ(view.level(), 12);
  EXPECT_FALSE(view.plus_button().is_enabled());
  EXPECT_FLOAT_EQ(view.progress_time(), view.progress_play_time());
}

TEST_F(PerkViewTwelveStepsTest, TwelvePurchasesEndExactlyAtTheEnd) {
  set_experience(100000);
  PerkSliderView view(session(), perk(core::perk_seller_speed));
  parent.add_child(view);
  for (int step = 1; step <= 12; ++step) {
    SCOPED_TRACE(step);
    // A click during a step's animation is ignored, so each step is played out before the next
    // click. A step is about 0.167 s long and an update moves 0.1, so the second update ends it.
    controls_test::ClickButton(input, view.plus_button());
    while (view.is_animating()) view.update(0.05F);
    EXPECT_EQ(view.level(), step);
  }
  // Compared exactly, not with a float tolerance: twelve steps of 2 / 12 s must not leave the
  // progress a rounding error away from its end.
  EXPECT_EQ(view.progress_time(), view.progress_play_time());
  EXPECT_FALSE(view.plus_button().is_enabled());
}

class PerkViewCheapStepsTest : public PerkViewTest {
 protected:
  PerkViewCheapStepsTest() : PerkViewTest("check-%perk-kind%-%state%.a3d", waiting_time_priced_3) {}
};

// 3 / 4 is 0 in integers: every step of a priced perk was free.
TEST_F(PerkViewCheapStepsTest, APricedPerkWithMoreStepsThanItsPriceCostsOneAStep) {
  const auto& waiting = perk(core::perk_waiting_time);
  EXPECT_EQ(perk_step_cost(waiting), 1);
  // With a step cost of 0, an experience of 0 would be enough to pay, so this amount tells a free
  // step from one that costs 1.
  set_experience(0);
  PerkSliderView view(session(), waiting);
  EXPECT_EQ(view.price_text(), L"1");
  EXPECT_FALSE(view.plus_button().is_enabled()) << "nothing to pay with";
}

}  // namespace
}  // namespace corva::tidewell::gui
