// The screen-change effect: which stack changes it holds back, its stages
// over the old and new screens, and what it restores afterwards. The
// animation file is missing here, so every forward part is over at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "support/LogTail.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using Journal = std::vector<std::string>;

class ChangeEffects : public ToolkitTest {
 protected:
  ChangeEffects() {
    effect = std::make_shared<ChangeScreenEffect>(*system, "data/Gui/Effects/ChangeScreenEffect/missing.a3d");
    system->set_change_effect(effect);
  }
  ~ChangeEffects() override { system->set_change_effect(nullptr); }

  Journal Take() { return std::exchange(journal, {}); }
  // The stages of the effect, one calculate after another, until it rests.
  std::vector<int> Stages() {
    std::vector<int> stages;
    for (int i = 0; i < 10; ++i) {
      system->calculate();
      stages.push_back(effect->stage());
      if (effect->stage() == 0) break;
    }
    return stages;
  }

  std::shared_ptr<ChangeScreenEffect> effect;
  JournalScreen a{*system, "A", journal};
  JournalScreen b{*system, "B", journal};
  JournalScreen m{*system, "M", journal};
};

TEST_F(ChangeEffects, OnlyChangesThatReplaceAScreenOverAnotherRunATransition) {
  system->push_screen(a);
  EXPECT_FALSE(effect->is_about_to_start());
  EXPECT_EQ(Stages(), std::vector<int>{0});  // the first push onto an empty stack
  system->push_modal_screen(m);
  EXPECT_EQ(Stages(), std::vector<int>{0});
  system->pop_screen();
  EXPECT_EQ(Stages(), std::vector<int>{0});  // the modal screen leaves at once
  system->push_screen(b);
  EXPECT_TRUE(effect->is_about_to_start());
  EXPECT_EQ(system->top_screen(), &a);
  EXPECT_EQ(Stages(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(system->top_screen(), &b);
  system->pop_all_screens();  // the stack becomes empty: no transition
  EXPECT_EQ(Stages(), std::vector<int>{0});
  EXPECT_TRUE(system->stack_empty());
}

TEST_F(ChangeEffects, TheStackWaitsSuspendedAndTheScreensSeeHiddenAndShown) {
  system->push_screen(a);
  system->calculate();
  system->calculate();
  Take();
  system->push_screen(b);
  Take();
  system->calculate();  // the forward part starts over the old screen
  EXPECT_EQ(effect->stage(), 1);
  EXPECT_EQ(Take(), Journal{"A hidden"});
  EXPECT_FLOAT_EQ(effect->progress(), 1.0f);  // an animation without length is over
  system->calculate();
  EXPECT_EQ(effect->stage(), 2);
  EXPECT_EQ(system->top_screen(), &a);
  EXPECT_EQ(Take(), Journal{});
  system->calculate();  // the push runs; the new top is hidden until the end
  EXPECT_EQ(effect->stage(), 3);
  EXPECT_EQ(Take(), (Journal{"A deactivated", "B shown", "B activated", "B hidden"}));
  system->calculate();
  EXPECT_EQ(effect->stage(), 0);
  EXPECT_EQ(Take(), (Journal{"B shown", "B calculate"}));
}

TEST_F(ChangeEffects, TheEffectControlRidesOnTheTopScreensRootWhileRunning) {
  a.control().set_position({7, 9});
  system->push_screen(a);
  system->calculate();
  system->push_screen(b);
  system->calculate();
  system->calculate();
  ASSERT_EQ(effect->stage(), 2);
  const auto& children = a.control().widget().children;
  ASSERT_EQ(children.size(), 1u);
  Control* carried = Control::control_of_widget(children.front());
  EXPECT_EQ(carried->position(), Control::Point(-7, -9));
  // The new top screen carries it through the backward part.
  system->calculate();
  EXPECT_TRUE(a.control().widget().children.empty());
  EXPECT_EQ(carried->parent(), &b.control());
  system->calculate();
  EXPECT_EQ(carried->parent(), nullptr);
}

TEST_F(ChangeEffects, DisabledOrUnanimatedEffects) {
  system->push_screen(a);
  system->calculate();
  effect->set_enabled(false);
  system->push_screen(b);
  EXPECT_EQ(Stages(), std::vector<int>{0});
  EXPECT_EQ(system->top_screen(), &b);

  effect->set_enabled(true);
  effect->set_animated(false, true);
  int completions = 0;
  effect->set_before_complete_callback([&] { ++completions; });
  system->push_screen(a);
  EXPECT_EQ(Stages(), (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(completions, 1);
}

TEST_F(ChangeEffects, SwitchedOffMidwayTheTransitionEndsAndTheNextScreenShows) {
  for (int running_stage : {1, 2, 3}) {
    system->pop_all_screens();
    system->calculate();
    system->push_screen(a);
    system->calculate();
    system->push_screen(b);
    for (int i = 0; i < 10 && effect->stage() != running_stage; ++i) system->calculate();
    ASSERT_EQ(effect->stage(), running_stage);
    effect->set_enabled(false);
    EXPECT_FALSE(effect->is_running()) << running_stage;
    system->calculate();
    system->calculate();
    EXPECT_EQ(system->top_screen(), &b) << running_stage;
    Take();
    system->calculate();
    EXPECT_EQ(Take(), Journal{"B calculate"}) << "the screens run again after stage " << running_stage;
    effect->set_enabled(true);
  }
}

TEST_F(ChangeEffects, EachStageIsALineOfTheLogOfItsOwn) {
  system->push_screen(a);
  system->calculate();
  const test_support::LogTail tail;
  system->push_screen(b);
  Stages();
  const std::string logged = tail.text();
  for (const char* stage : {"before_change_effect_start()", "before_change_effect_complete()",
                            "after_change_effect_start()", "after_change_effect_completed"}) {
    EXPECT_NE(logged.find(std::string("ChangeScreenEffect::Impl::") + stage + "\n"), std::string::npos)
        << stage << " in:\n" << logged;
  }
}

TEST_F(ChangeEffects, AColourForThisTimeOnlyIsRestoredAtTheEnd) {
  system->push_screen(a);
  system->calculate();
  effect->set_color(Kite::Color(0, 0, 0, 255), false);
  effect->set_color(Kite::Color(10, 20, 30, 255), true);
  system->push_screen(b);
  EXPECT_EQ(Stages(), (std::vector<int>{1, 2, 3, 0}));
  // Restored to black: a second change restores nothing further.
  effect->set_color(Kite::Color(1, 1, 1, 255), true);
  system->push_screen(a);
  EXPECT_EQ(Stages(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(effect->progress(), 0.0f);
}

}  // namespace
