// Base screens: their skin resources, the dark fill behind modal screens,
// appear and disappear effects, closing and the widget flags of inactive
// screens; with the effect control and the fill rectangle they are built of.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/ScreenEffect.hpp"
#include "corva/kite/screens/ScreenEffectControl.hpp"
#include "corva/kite/screens/StaticFillRect.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Journal = std::vector<std::string>;

// An effect that runs for a number of updates and journals its calls.
class CountedEffect : public ScreenEffect {
 public:
  // The journal is held by reference and has to outlive the effect. The number of updates is the
  // effect's whole length.
  CountedEffect(Journal& journal, int updates) : ScreenEffect(1), journal_(journal), left_(updates) {}
  void start() override { journal_.push_back("effect start"); }
  // Nothing refills the counter, not even start(), so an instance plays once.
  bool is_running() override { return left_ > 0; }
  // Counts calls and ignores the elapsed time, so a test controls the length exactly, whatever the
  // frame time.
  void update(float) override { --left_; }
  void on_finished() override { journal_.push_back("effect finished"); }

 private:
  Journal& journal_;
  int left_;
};

class EffectScreen : public JournalScreen {
 public:
  using JournalScreen::JournalScreen;
  // Returns whatever the test put in the pointer; null means no effect. The tests point it at
  // local objects, so the screen must not delete them.
  ScreenEffect* create_appear_effect() override { return appear; }
  ScreenEffect* create_disappear_effect() override { return disappear; }
  void on_appear_effect_finished() override { note("appear finished"); }
  void on_disappear_effect_finished() override { note("disappear finished"); }
  ScreenEffect* appear = nullptr;
  ScreenEffect* disappear = nullptr;
};

class Screens : public ToolkitTest {
 protected:
  // Hands over the entries and leaves the journal empty, so each call returns only what was heard
  // since the last one.
  Journal Take() { return std::exchange(journal, {}); }
  // One frame: the widgets are updated first, then the screen system does its work, so it sees an
  // effect that ended in the same frame.
  void Step() {
    manager().UpdateFrame();
    system->calculate();
  }
};

// The inner braces end each screen's life before the check, so the unload made by its destructor
// is already recorded.
TEST_F(Screens, SkinResourcesLiveWithANamedScreen) {
  { JournalScreen unnamed(*system, "U", journal); }
  EXPECT_TRUE(host.language.resource_calls.empty());
  { JournalScreen named(*system, "N", journal, "root/menu"); }
  EXPECT_EQ(host.language.resource_calls, (std::vector<std::string>{"load root/menu", "unload root/menu"}));
}

TEST_F(Screens, FillAlphaDependsOnTheModalScreensAttachedAtConstruction) {
  JournalScreen first(*system, "F", journal);
  EXPECT_FLOAT_EQ(first.fade_alpha(), 128 / 255.0f);
  system->push_modal_screen(first);
  system->calculate();
  JournalScreen second(*system, "S", journal);
  // The alpha is 128 divided by one more than the number of modal screens attached: 128, then 128
  // / 2 = 64, then 128 / 3 = 42 with the fraction dropped.
  EXPECT_FLOAT_EQ(second.fade_alpha(), 64 / 255.0f);
  system->push_modal_screen(second);
  system->calculate();
  JournalScreen third(*system, "T", journal);
  EXPECT_FLOAT_EQ(third.fade_alpha(), 42 / 255.0f);

  third.set_fade_alpha(0.5f);
  // The setter rounds to a whole step of 255: 0.5 × 255 = 127.5 becomes 128, so the value read
  // back is slightly above 0.5.
  EXPECT_FLOAT_EQ(third.fade_alpha(), 128 / 255.0f);
  third.set_fade_alpha(1.0f);
  EXPECT_FLOAT_EQ(third.fade_alpha(), 1.0f);
}

TEST_F(Screens, OnlyAModalScreenShowsItsFill) {
  JournalScreen plain(*system, "P", journal);
  JournalScreen modal(*system, "M", journal);
  system->push_screen(plain);
  system->push_modal_screen(modal);
  system->calculate();
  const auto fill_of = [&](JournalScreen& screen) -> StaticFillRect* {
    // The fill is the widget just below the screen's root.
    auto& widgets = manager().children;
    for (auto it = widgets.begin(); it != widgets.end(); ++it) {
      // Taking the previous widget relies on the root not being the first child. The cast gives
      // null when the widget below is something other than a fill.
      if (*it == &screen.control().widget()) return dynamic_cast<StaticFillRect*>(Control::control_of_widget(*std::prev(it)));
    }
    return nullptr;
  };
  ASSERT_NE(fill_of(plain), nullptr);
  ASSERT_NE(fill_of(modal), nullptr);
  // Even an explicit request to show the content leaves the fill of a non-modal screen hidden.
  plain.show_content(true);
  EXPECT_FALSE(fill_of(plain)->is_visible());
  EXPECT_TRUE(fill_of(modal)->is_visible());
  modal.hide_content();
  EXPECT_FALSE(fill_of(modal)->is_visible());
  EXPECT_FALSE(modal.control().is_visible());
  modal.show_content(true);

  // A popped screen takes its fill out of the tree.
  StaticFillRect* fill = fill_of(modal);
  system->pop_screen();
  system->calculate();
  EXPECT_FALSE(manager().HasWidget(&fill->widget()));
}

TEST_F(Screens, InactiveScreensLoseTheEngineFlagsOfTheirTree) {
  JournalScreen a(*system, "A", journal);
  JournalScreen b(*system, "B", journal);
  system->push_screen(a);
  system->calculate();
  // 63 is the six lowest bits. An active screen has them all in the add mask; once another screen
  // covers it they move to the remove mask, and the screen stays visible.
  EXPECT_EQ(a.control().widget().flagsModifier.add, 63);
  system->push_screen(b);
  system->calculate();
  EXPECT_EQ(a.control().widget().flagsModifier.remove, 63);
  EXPECT_EQ(a.control().widget().flagsModifier.add, 0);
  EXPECT_TRUE(a.control().is_visible());
}

TEST_F(Screens, AnEffectThatNeverRunsEndsAtTheScreensFirstStep) {
  // Overrides only the finish hook, so whether it runs is left to the base class.
  class Plain : public ScreenEffect {
   public:
    explicit Plain(Journal& journal) : ScreenEffect(0), journal_(journal) {}
    void on_finished() override { journal_.push_back("effect finished"); }

   private:
    Journal& journal_;
  } plain(journal);
  EffectScreen screen(*system, "S", journal);
  screen.appear = &plain;
  system->push_screen(screen);
  Take();
  // One calculate with no widget update is enough to end the effect and show the content.
  system->calculate();
  const Journal heard = Take();
  // Searches instead of comparing the whole journal, since the screen notes other hooks there as
  // well.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "effect finished"), heard.end());
  EXPECT_NE(std::find(heard.begin(), heard.end(), "S appear finished"), heard.end());
  EXPECT_FALSE(screen.is_effect_shown());
  EXPECT_TRUE(screen.control().is_visible());
  EXPECT_FALSE(plain.running());
}

TEST_F(Screens, AppearAndDisappearEffectsHideTheContentWhileTheyRun) {
  EffectScreen screen(*system, "S", journal);
  // The appear effect lasts two updates and the disappear effect one, so the three steps and the
  // two steps below are enough to use them up.
  CountedEffect appear(journal, 2);
  CountedEffect disappear(journal, 1);
  screen.appear = &appear;
  screen.disappear = &disappear;
  system->push_screen(screen);
  Step();
  EXPECT_FALSE(screen.control().is_visible());
  EXPECT_TRUE(appear.running());
  Step();
  Step();
  EXPECT_TRUE(screen.control().is_visible());
  // With a disappear effect the screen leaves the stack when the effect ends, even though close is
  // passed false.
  screen.close(false);
  EXPECT_FALSE(screen.control().is_visible());
  Step();
  Step();
  EXPECT_TRUE(system->stack_empty());
  const Journal hooks = Take();
  // Exact counts, so a hook called twice fails as well. The effect's own hook is heard twice, once
  // from each effect.
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "S appear finished"), 1);
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "S disappear finished"), 1);
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "effect finished"), 2);
}

TEST_F(Screens, DeactivatingEndsARunningAppearEffect) {
  EffectScreen screen(*system, "S", journal);
  JournalScreen next(*system, "N", journal);
  // A hundred updates cannot run out here, so only the deactivation can end the effect.
  CountedEffect appear(journal, 100);
  screen.appear = &appear;
  system->push_screen(screen);
  system->calculate();
  Take();
  system->push_screen(next);
  system->calculate();
  const Journal heard = Take();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "effect finished"), heard.end());
  // The effect hears that it finished, but the screen's own hook is not called when the effect is
  // cut short.
  EXPECT_EQ(std::find(heard.begin(), heard.end(), "S appear finished"), heard.end());
  EXPECT_FALSE(screen.is_effect_shown());
}

TEST_F(Screens, CloseWithoutEffectPopsOnlyWhenAsked) {
  JournalScreen screen(*system, "S", journal);
  system->push_screen(screen);
  system->calculate();
  // Without an effect, false queues nothing and the screen stays. True queues the pop, which the
  // next calculate carries out.
  screen.close(false);
  EXPECT_TRUE(system->commands_empty());
  screen.close(true);
  system->calculate();
  EXPECT_TRUE(system->stack_empty());
}

TEST_F(Screens, TheEffectControlConsumesEverythingEvenWithoutAnEffect) {
  ScreenEffectControl control;
  Input input;
  KeyPressEvent key(input, 65, false);
  EXPECT_TRUE(control.catch_event(key).get());
  EXPECT_TRUE(control.process_event(key).get());
  // Updating and drawing have no result to check; they pass by getting through without an effect
  // to call.
  control.on_update(0.1f);
  Kite::Graphics g(screen.get());
  control.on_draw(g);
}

TEST_F(Screens, FillRectangleIgnoresTheControlsClipAndAZeroAlpha) {
  StaticFillRect fill("");
  fill.set_rect(Kite::Rect(0, 0, 4, 4));
  // The control is smaller than its rectangle, so a fill clipped to the control would miss the
  // pixel at (3, 3).
  fill.set_dimensions({2, 2});
  fill.set_color(Kite::Color(0, 0, 255, 255));
  manager().AddWidget(&fill.widget());
  DrawScreen();
  EXPECT_EQ(display_test::PixelAt(*screen, 3, 3), Argb(255, 0, 0, 255));
  EXPECT_EQ(fill.rect_size(), Control::Dimensions(4, 4));
  fill.set_rect(Kite::Rect(0, 0, 6, 6));
  fill.set_color(Kite::Color(255, 0, 0, 0));
  DrawScreen();
  // (5, 5) lies outside the first 4 × 4 fill, so red could come only from this one, whose alpha of
  // 0 must leave the pixel black.
  EXPECT_EQ(display_test::PixelAt(*screen, 5, 5), Argb(255, 0, 0, 0));
}

TEST_F(Screens, ShowingAScreenResetsTheCursorAndCentresAModalRoot) {
  JournalScreen modal(*system, "M", journal);
  modal.control().set_dimensions({40, 20});
  // Set to another cursor first, so that the 0 below proves a reset.
  app.SetCursor(1);
  system->push_modal_screen(modal);
  system->calculate();
  EXPECT_EQ(app.GetCursor(), 0);
  // A 40 × 20 root at (60, 50) has its centre at (80, 60), the middle of a 160 × 120 area.
  EXPECT_EQ(modal.control().position(), Control::Point(60, 50));
  EXPECT_TRUE(modal.control().is_centered());
}

TEST_F(Screens, InputTransparencyMovesTheMouseFlag) {
  JournalScreen screen(*system, "S", journal);
  screen.set_input_transparent(true);
  // The bit 0x10 is in one of the two masks at a time: setting it in one has to clear it in the
  // other. The checks mask it out so that the other flags do not matter.
  EXPECT_EQ(screen.control().widget().flagsModifier.remove & 0x10, 0x10);
  EXPECT_EQ(screen.control().widget().flagsModifier.add & 0x10, 0);
  screen.set_input_transparent(false);
  EXPECT_EQ(screen.control().widget().flagsModifier.remove & 0x10, 0);
  EXPECT_EQ(screen.control().widget().flagsModifier.add & 0x10, 0x10);
}

}  // namespace
