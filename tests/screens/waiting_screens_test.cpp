// The screens that wait or play over the others: the change-screen waiting
// screen, the credits and the survey invitation.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/Animation.hpp"
#include "animation/animation_files.hpp"
#include "gui/screens/ChangerScreenContext.hpp"
#include "gui/screens/CreditsScreen.hpp"
#include "gui/screens/ScreenChangeLoadingScreen.hpp"
#include "gui/screens/SurveyScreen.hpp"
#include "platform/window_messages.hpp"
#include "screens/own_screen_fixture.hpp"
#include "screens/solid_pictures.hpp"

namespace {

using corva::tidewell::gui::ChangerScreenContext;
using corva::tidewell::gui::CreditsScreen;
using corva::tidewell::gui::ScreenChangeLoadingScreen;
using corva::tidewell::gui::SurveyScreen;
using screens_test::Content;

// An animation whose one object moves from its first key at 0 to its last at
// the given second: that is its play time.
std::unique_ptr<corva::kite::a3d::Animation> TimedAnimation(const std::string& seconds) {
  // The seconds go into the last key as text: "3" gives "key 3 10 0 0", so the object's x runs
  // from 0 to 10 in three seconds.
  const std::string text =
      "animation {\n  object {\n    name a\n    transformation {\n      position_track {\n"
      "        key 0 0 0 0\n        key " +
      seconds + " 10 0 0\n      }\n    }\n  }\n}\n";
  // The text describes one animation, so front() is that one; it is moved out of the build result,
  // which ends with this line.
  return std::move(a3dtool::build_animation(a3dtool::parse_description(text).front()).animation);
}

// Every tick is drawn: a screen's fade-in takes the mouse until it has been
// drawn to its end.
class WaitingScreensTest : public screens_test::OwnScreenTest {
 protected:
  // The extra elements are appended, so what a test has put into its content stays. The one tick
  // comes after the start, before a test shows its own screen.
  void Open(Content content = Content()) {
    content.language_properties +=
        "<credits position=\"0;0\" dimensions=\"1024;768\"/>"
        "<survey position=\"0;0\" dimensions=\"1024;768\"/>";
    content.resources +=
        "<Resources id=\"root/credits\">" + screens_test::font_resource("root/text-buttons/menu/font") + "</Resources>";
    StartWith(content);
    Tick();
  }

  // A tick is 20 milliseconds, so 50 of them make a second; the counts in the tests below are to
  // be read that way.
  void Ticks(int count) {
    for (int tick = 0; tick < count; ++tick) {
      app->UpdateAfter(20);
      DrawFrame();
    }
  }
  // Ticks until the condition holds, at most `most` of them; whether it held.
  bool TicksUntil(const std::function<bool()>& condition, int most) {
    // The condition is asked before each tick, so one that already holds costs no tick; the return
    // asks again to count the effect of the last one.
    for (int tick = 0; tick < most && !condition(); ++tick) Ticks(1);
    return condition();
  }
};

// ---- Change-screen waiting screen --------------------------------------------

TEST_F(WaitingScreensTest, WaitingScreensShareTheAnimationAndEachStartsItsOwnClock) {
  Open();
  auto context = std::make_shared<ChangerScreenContext>();
  context->animation = TimedAnimation("1");
  std::shared_ptr<ScreenChangeLoadingScreen> first =
      corva::tidewell::gui::create_screen_change_loading_screen(screens(), context);
  controller->show_modal(first);
  // Ten ticks give the first screen a lead of up to 0.2 s, well inside the one-second animation,
  // for the clocks to be compared later.
  Ticks(10);
  EXPECT_GT(first->time(), 0.0f);
  std::shared_ptr<ScreenChangeLoadingScreen> second =
      corva::tidewell::gui::create_screen_change_loading_screen(screens(), context);
  EXPECT_EQ(context->animation.use_count(), 3) << "one animation, shared by the context and both screens";
  EXPECT_EQ(second->time(), 0.0f);
  controller->show_modal(second);
  Ticks(1);
  EXPECT_GT(second->time(), 0.0f);
  EXPECT_LT(second->time(), first->time()) << "its own clock";
  EXPECT_NO_THROW(DrawFrame());
}

TEST_F(WaitingScreensTest, WithoutAContextTheWaitingScreenOnlyWaits) {
  Open();
  std::shared_ptr<ScreenChangeLoadingScreen> waiting =
      corva::tidewell::gui::create_screen_change_loading_screen(screens(), nullptr);
  controller->show_modal(waiting);
  Ticks(3);
  EXPECT_EQ(top<ScreenChangeLoadingScreen>(), waiting.get());
  EXPECT_NO_THROW(DrawFrame());
}

// ---- Credits -------------------------------------------------------------------

class CreditsTest : public WaitingScreensTest {
 protected:
  // Credits of three seconds, and the change-screen animation of the run.
  void StartCredits(const std::string& path = "credits/credits.a3d") {
    // The file holds a three-second animation under the default path. A test that passes another
    // path leaves it unused, as the properties then name a file that was not written.
    world.write("data/credits/credits.a3d", corva::kite::a3d::animation_file(*TimedAnimation("3")));
    Content content;
    content.common_properties = "<credits><background-animation path=\"" + path + "\"/></credits>";
    Open(content);
    auto context = std::make_shared<ChangerScreenContext>();
    context->animation = TimedAnimation("1");
    controller->set_change_screen_context(context);
  }

  // Pushes new credits and runs until the waiting screen has gone.
  std::shared_ptr<CreditsScreen> OpenCredits() {
    std::shared_ptr<CreditsScreen> credits = corva::tidewell::gui::create_credits_screen(screens(), false);
    controller->change_screen(credits);
    // The two waits keep their order: first the waiting screen must be seen on top, then it must
    // give way to the credits, each within 0.4 s. EXPECT is used because gtest's ASSERT macros
    // need a function that returns void.
    EXPECT_TRUE(TicksUntil([this] { return top<ScreenChangeLoadingScreen>() != nullptr; }, 20))
        << "the waiting screen covers the credits while they load";
    // The pointer is compared, not just the type, because a test may open several credits one
    // after another.
    EXPECT_TRUE(TicksUntil([&] { return top<CreditsScreen>() == credits.get(); }, 20));
    return credits;
  }

  // This asks the whole stack and not the top, since credits covered by the waiting screen are not
  // on top either, yet still open. The shared pointer keeps the object valid after it has left the
  // stack.
  bool Closed(const std::shared_ptr<CreditsScreen>& credits) { return !screens().contains(*credits); }
};

TEST_F(CreditsTest, WithoutInputTheCreditsCloseWhenTheAnimationHasPlayedOnce) {
  StartCredits();
  const std::shared_ptr<CreditsScreen> credits = OpenCredits();
  // 100 ticks are 2 s; even with the 40 ticks at most that OpenCredits takes (0.8 s), this stays
  // below the three seconds. The next 100 ticks lead past them.
  Ticks(100);
  EXPECT_EQ(top<CreditsScreen>(), credits.get()) << "still playing";
  EXPECT_TRUE(TicksUntil([&] { return Closed(credits); }, 100)) << "the animation lasts three seconds";
}

TEST_F(CreditsTest, AClickTheSpaceBarOrEscapeEndTheCreditsOtherKeysDoNot) {
  StartCredits();
  const auto click = [this] { Click(500, 400); };
  const auto space = [this] { Key(platform::VK_SPACE); };
  const auto escape = [this] { Key(platform::VK_ESCAPE); };
  // Each way of ending closes its credits, so every round opens new ones.
  for (const std::function<void()>& end : std::vector<std::function<void()>>{click, space, escape}) {
    const std::shared_ptr<CreditsScreen> credits = OpenCredits();
    // 15 ticks (0.3 s) let the fade-in end first, as until then it would take the click.
    Ticks(15);
    Key(platform::VK_RETURN);
    Ticks(2);
    ASSERT_EQ(top<CreditsScreen>(), credits.get()) << "Enter goes on to others";
    end();
    // The limit of 3 ticks ties the closing to the input: a round lasts 60 ticks at most, 1.2 s,
    // so the three-second animation cannot have ended by itself.
    EXPECT_TRUE(TicksUntil([&] { return Closed(credits); }, 3));
  }
}

TEST_F(CreditsTest, CreditsWhoseAnimationDoesNotLoadCloseRightAfterTheWaitingScreen) {
  StartCredits("credits/missing.a3d");
  // OpenCredits is not used here: it expects to find the credits on top after the waiting screen,
  // and these may already have closed by then.
  const std::shared_ptr<CreditsScreen> credits = corva::tidewell::gui::create_credits_screen(screens(), false);
  controller->change_screen(credits);
  EXPECT_TRUE(TicksUntil([this] { return top<ScreenChangeLoadingScreen>() != nullptr; }, 20));
  EXPECT_TRUE(TicksUntil([&] { return Closed(credits); }, 20));
}

// ---- Survey ----------------------------------------------------------------------

class SurveyTest : public WaitingScreensTest {
 protected:
  void StartSurvey() {
    Open();
    survey = corva::tidewell::gui::create_survey_screen(screens());
    // The stack gets a reference only; the fixture's unique_ptr stays the owner, which is why the
    // survey is a member and not a local of this method.
    screens().push_screen(*survey);
  }

  std::unique_ptr<SurveyScreen> survey;
};

TEST_F(SurveyTest, WithoutInputTheHandlerIsCalledOnceWhenTenSecondsHavePassed) {
  StartSurvey();
  int calls = 0;
  survey->set_on_close([&] { ++calls; });
  // 495 ticks are 9.9 s, just short of the ten; the 20 ticks allowed next reach 10.3 s.
  Ticks(495);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(TicksUntil([&] { return calls == 1; }, 20)) << "once ten seconds of ticks have passed";
  // Two more seconds would show a timer that went on firing at every tick once its time was up.
  Ticks(100);
  EXPECT_EQ(calls, 1) << "the timer fires once and stays idle";
  EXPECT_EQ(top<SurveyScreen>(), survey.get()) << "the screen never removes itself";
}

TEST_F(SurveyTest, AClickOrTheSpaceBarCallTheHandlerAtOnceAndTheTimerStillFires) {
  StartSurvey();
  int calls = 0;
  survey->set_on_close([&] { ++calls; });
  Ticks(20);  // the fade-in has ended
  Click(10, 10);
  EXPECT_TRUE(TicksUntil([&] { return calls == 1; }, 3));
  // The handler is not used up by the click: the space bar calls it a second time, and the Enter
  // key after it leaves the count at 2.
  Key(platform::VK_SPACE);
  EXPECT_TRUE(TicksUntil([&] { return calls == 2; }, 3));
  Key(platform::VK_RETURN);
  Ticks(3);
  EXPECT_EQ(calls, 2);
  // 520 ticks are 10.4 s, enough for the full ten seconds even when counted from here.
  EXPECT_TRUE(TicksUntil([&] { return calls == 3; }, 520)) << "the timer still fires";
}

TEST_F(SurveyTest, WithoutAHandlerNothingHappensAndThePictureIsDrawnWhenThereIsOne) {
  // The picture is written before the survey is created, so that the file is there when the screen
  // looks for it.
  screens_test::WriteSolidPng(world.file("survey.png"), 16, 16, 0xFF0000);
  StartSurvey();
  Ticks(20);
  Click(10, 10);
  // 510 ticks are 10.2 s, so the timer runs out as well as the click, both with no handler set.
  Ticks(510);
  EXPECT_EQ(top<SurveyScreen>(), survey.get());
  // The picture covers 16 by 16 pixels from the corner: (5, 5) lies inside it and is red, (20, 20)
  // lies outside and stays black.
  EXPECT_TRUE(screens_test::NearRgb(screens_test::RgbAt(*frame, 5, 5), 0xFF0000));
  EXPECT_EQ(screens_test::RgbAt(*frame, 20, 20), 0u);
}

}  // namespace
