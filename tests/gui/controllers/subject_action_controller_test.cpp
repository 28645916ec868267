// Timed actions of any character: the hold, its end, the interruptible
// rule, removal, and finishes that start new actions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/controllers/SubjectActionController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/subject_test_doubles.hpp"
#include "logic/Subject.hpp"
#include "session/sample_session.hpp"

namespace {

using corva::tidewell::gui::add_subject_common_property;
using corva::tidewell::gui::SubjectActionController;
using corva::tidewell::gui::subject_common_property;
using corva::tidewell::logic::Subject;
using subject_test::RecordingAnimationController;

// A character with its property and a recording animation controller.
struct Character {
  Character() { add_subject_common_property(subject)->set_animation_controller(animation); }
  // The animation controller holds its character: the game breaks the cycle
  // by emptying the property map of an object it removes.
  ~Character() { subject->clear_properties(); }
  bool frozen() const { return subject_common_property(*subject)->is_frozen(); }

  std::shared_ptr<Subject> subject = std::make_shared<Subject>();
  std::shared_ptr<RecordingAnimationController> animation = std::make_shared<RecordingAnimationController>(subject);
};

// The "Freeze N" and "Unfreeze N" records of the log text, in order.
std::vector<std::string> hold_lines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream records(log);
  for (std::string line; std::getline(records, line);) {
    std::size_t at = line.find("Unfreeze ");
    if (at == std::string::npos) at = line.find("Freeze ");
    if (at != std::string::npos) lines.push_back(line.substr(at));
  }
  return lines;
}

class SubjectActionControllerTest : public ::testing::Test {
 protected:
  SubjectActionController controller{nullptr};
  Character character;
  int callbacks = 0;
  SubjectActionController::Callback count_callback() {
    return [this] { ++callbacks; };
  }
};

TEST_F(SubjectActionControllerTest, HoldsForTheDurationThenResetsTheActionAndCallsBack) {
  const session_test::LogTail log;
  character.animation->explicit_action = 4;
  controller.start_action_for(character.subject, 2, 1.0f, true, count_callback());
  EXPECT_TRUE(character.frozen());
  EXPECT_EQ(character.animation->explicit_action, 2);
  EXPECT_TRUE(controller.has_action(character.subject));

  controller.update(0.6f);
  EXPECT_TRUE(character.frozen());
  EXPECT_EQ(callbacks, 0);

  controller.update(0.6f);
  EXPECT_FALSE(character.frozen());
  // Reset, not set back to the 4 it had before.
  EXPECT_EQ(character.animation->explicit_action, -1);
  EXPECT_EQ(character.animation->resets, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(controller.has_action(character.subject));
  EXPECT_EQ(hold_lines(log.text()), (std::vector<std::string>{"Freeze 2", "Unfreeze -1"}));

  controller.update(5.0f);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(SubjectActionControllerTest, OnePlayLastsThePlayTimeInTheDirectionFacedNow) {
  character.animation->facing = 6;
  character.animation->play_times[{3, 6}] = 0.25f;
  controller.start_action(character.subject, 3, true, count_callback());
  controller.update(0.2f);
  EXPECT_EQ(callbacks, 0);
  controller.update(0.1f);
  EXPECT_EQ(callbacks, 1);
}

// A hold that cannot run out (an empty animation, a zero duration) ends at
// the next update instead of holding the character for good.
TEST_F(SubjectActionControllerTest, ADurationOfZeroOrLessEndsAtTheNextUpdate) {
  for (const float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Character held;
    int ended = 0;
    controller.start_action_for(held.subject, 1, duration, false, [&ended] { ++ended; });
    EXPECT_TRUE(held.frozen()) << duration;
    controller.update(0.0f);
    EXPECT_FALSE(held.frozen()) << duration;
    EXPECT_EQ(ended, 1) << duration;
  }
  character.animation->play_times[{1, 0}] = 0.0f;
  controller.start_action(character.subject, 1, true, count_callback());
  controller.update(0.01f);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(SubjectActionControllerTest, AHoldUntilStoppedEndsOnlyWhenARestartInterruptsIt) {
  const session_test::LogTail log;
  controller.start_action_for(character.subject, 2, SubjectActionController::hold_until_stopped, true,
                              count_callback());
  for (int i = 0; i < 100; ++i) controller.update(10.0f);
  EXPECT_TRUE(character.frozen());
  EXPECT_EQ(callbacks, 0);

  int second = 0;
  controller.start_action_for(character.subject, 3, 1.0f, true, [&second] { ++second; });
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(character.frozen());
  EXPECT_EQ(character.animation->explicit_action, 3);
  EXPECT_EQ(hold_lines(log.text()), (std::vector<std::string>{"Freeze 2", "Unfreeze -1", "Freeze 3"}));
}

TEST_F(SubjectActionControllerTest, ANonInterruptibleActionIgnoresNewStartsUntilItEnds) {
  controller.start_action_for(character.subject, 3, 1.0f, false, count_callback());
  EXPECT_FALSE(controller.is_interruptible(character.subject));
  int dropped = 0;
  controller.start_action_for(character.subject, 2, 5.0f, true, [&dropped] { ++dropped; });
  controller.start_action(character.subject, 2, true, [&dropped] { ++dropped; });
  EXPECT_EQ(character.animation->explicit_action, 3);

  controller.update(1.5f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(dropped, 0);
  controller.start_action_for(character.subject, 2, 1.0f, true, {});
  EXPECT_TRUE(controller.is_interruptible(character.subject));
  EXPECT_EQ(character.animation->explicit_action, 2);
}

TEST_F(SubjectActionControllerTest, RemovingEndsAnInterruptibleActionButAbandonsANonInterruptibleOne) {
  controller.start_action_for(character.subject, 2, 1.0f, true, count_callback());
  controller.remove_action(character.subject);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(character.frozen());
  EXPECT_FALSE(controller.has_action(character.subject));

  controller.start_action_for(character.subject, 3, 1.0f, false, count_callback());
  controller.remove_action(character.subject);
  EXPECT_FALSE(controller.has_action(character.subject));
  for (int i = 0; i < 3; ++i) controller.update(1.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(character.frozen());
  EXPECT_EQ(character.animation->explicit_action, 3);
}

// A finish that starts the next action of the same character (satisfied,
// then goodbye) keeps it, even when the ended action was not interruptible.
TEST_F(SubjectActionControllerTest, AnActionStartedByAFinishSurvivesTheCleanUp) {
  controller.start_action_for(character.subject, 1, 0.5f, false, [this] {
    controller.start_action_for(character.subject, 2, 1.0f, false, count_callback());
  });
  controller.update(0.6f);
  EXPECT_TRUE(controller.has_action(character.subject));
  EXPECT_TRUE(character.frozen());
  EXPECT_EQ(character.animation->explicit_action, 2);

  controller.update(1.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(character.frozen());
}

// A finish may remove another character's action while the table is walked;
// the removed action then neither runs nor finishes in that update.
TEST_F(SubjectActionControllerTest, AFinishMayChangeTheTableWhileItIsWalked) {
  Character other;
  Character late;
  controller.start_action_for(character.subject, 1, 0.5f, true, [&] {
    controller.remove_action(other.subject);
    controller.start_action_for(late.subject, 4, 0.5f, true, {});
  });
  int other_ended = 0;
  controller.start_action_for(other.subject, 2, 0.5f, false, [&other_ended] { ++other_ended; });
  controller.update(1.0f);
  EXPECT_EQ(other_ended, 0);
  EXPECT_FALSE(controller.has_action(other.subject));
  EXPECT_TRUE(controller.has_action(late.subject));
  EXPECT_TRUE(late.frozen());
}

TEST_F(SubjectActionControllerTest, CharactersEndingInOneUpdateAreAllForgotten) {
  Character other;
  controller.start_action_for(character.subject, 1, 0.5f, true, count_callback());
  controller.start_action_for(other.subject, 1, 0.4f, true, count_callback());
  controller.update(1.0f);
  EXPECT_EQ(callbacks, 2);
  EXPECT_FALSE(controller.has_action(character.subject));
  EXPECT_FALSE(controller.has_action(other.subject));
}

TEST_F(SubjectActionControllerTest, ACharacterWithoutAnimationIsHeldForItsDurationAlone) {
  const auto bare = std::make_shared<Subject>();
  add_subject_common_property(bare);
  controller.start_action_for(bare, 1, 0.5f, true, count_callback());
  EXPECT_TRUE(subject_common_property(*bare)->is_frozen());
  controller.update(1.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(subject_common_property(*bare)->is_frozen());
}

// The action of a character that is gone ends without its finish, and what
// its callback holds is let go.
TEST_F(SubjectActionControllerTest, TheActionOfAGoneCharacterIsForgottenWithoutItsFinish) {
  auto token = std::make_shared<int>(0);
  const std::weak_ptr<int> watched = token;
  {
    Character gone;
    controller.start_action_for(gone.subject, 1, 0.5f, true, [token, this] { ++callbacks; });
  }
  token.reset();
  controller.update(1.0f);
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(watched.expired());
}

}  // namespace
