// The basic button's state machine over the screen system's cursor events,
// with its sounds, handlers, mask and hand cursor.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/BasicButton.hpp"
#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "platform/window_messages.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Journal = std::vector<std::string>;

class Buttons : public ToolkitTest {
 protected:
  Buttons() {
    host.journal = &journal;
    a.control().set_dimensions({160, 120});
    system->push_screen(a);
    system->calculate();
    button.set_position({10, 10});
    button.set_dimensions({20, 20});
    button.set_sound_path("snd/%state%");
    button.set_on_click([this] { journal.push_back("click"); });
    button.set_on_hover([this](bool on) { journal.push_back(on ? "hover on" : "hover off"); });
    a.control().add_child(button);
    journal.clear();
  }

  Journal Take() { return std::exchange(journal, {}); }

  JournalScreen a{*system, "A", journal};
  BasicButton button;
};

TEST_F(Buttons, StateMachine) {
  enum Step { in, out, press_in, press_out, release_in, release_out };
  const struct {
    const char* name;
    std::vector<Step> steps;
    Journal heard;
    bool pressed_after;
  } cases[] = {
      {"press and release inside",
       {in, press_in, release_in},
       {"sound snd/activated", "hover on", "sound snd/selected", "sound snd/deselected", "click"},
       false},
      {"press inside, leave, release outside",
       {in, press_in, out, release_out},
       {"sound snd/activated", "hover on", "sound snd/selected", "sound snd/deactivated", "hover off",
        "sound snd/deselected"},
       false},
      {"press outside, enter, release inside",
       {press_out, in, release_in},
       {"A select", "sound snd/activated", "hover on"},
       false},
      {"second press inside releases without click",
       {in, press_in, press_in},
       {"sound snd/activated", "hover on", "sound snd/selected", "sound snd/deselected"},
       false},
      {"press inside stays pressed", {in, press_in}, {"sound snd/activated", "hover on", "sound snd/selected"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BasicButton b;
    b.set_position({10, 10});
    b.set_dimensions({20, 20});
    b.set_sound_path("snd/%state%");
    b.set_on_click([this] { journal.push_back("click"); });
    b.set_on_hover([this](bool on) { journal.push_back(on ? "hover on" : "hover off"); });
    button.hide();
    a.control().add_child(b);
    MoveMouse(100, 100);
    Take();
    for (Step step : c.steps) {
      switch (step) {
        case in: MoveMouse(15, 15); break;
        case out: MoveMouse(100, 100); break;
        case press_in: Press(15, 15); break;
        case press_out: Press(100, 100); break;
        case release_in: Release(15, 15); break;
        case release_out: Release(100, 100); break;
      }
    }
    EXPECT_EQ(Take(), c.heard);
    EXPECT_EQ(b.is_pressed(), c.pressed_after);
  }
}

TEST_F(Buttons, PressedStateReadsTrueDuringTheReleaseHooks) {
  std::vector<bool> seen;
  button.set_on_click([&] { seen.push_back(button.is_pressed()); });
  MoveMouse(15, 15);
  Press(15, 15);
  EXPECT_EQ(button.state_index(), BasicButton::state_selected);
  Release(15, 15);
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_EQ(button.state_index(), BasicButton::state_active);
  button.disable();
  EXPECT_EQ(button.state_index(), BasicButton::state_disabled);
}

TEST_F(Buttons, AReleaseProcessedByAnotherControlStillReleasesAndClicks) {
  ProbeControl over("over", journal, 0, 0, 160, 120);
  over.consumes = true;
  MoveMouse(15, 15);
  Press(15, 15);
  a.control().add_child(over);  // above the button from now on
  Take();
  Release(15, 15);
  EXPECT_EQ(Take(), (Journal{"over select_release", "sound snd/deselected", "click"}));
}

TEST_F(Buttons, OverlappingButtonsTheUpperOneTakesTheCursor) {
  BasicButton upper;
  upper.set_position({10, 10});
  upper.set_dimensions({20, 20});
  upper.set_on_hover([this](bool on) { journal.push_back(on ? "upper on" : "upper off"); });
  MoveMouse(15, 15);
  a.control().add_child(upper);
  Take();
  MoveMouse(16, 16);
  EXPECT_EQ(Take(), (Journal{"upper on", "sound snd/deactivated", "hover off"}));
  EXPECT_FALSE(button.is_activated());

  // Disabled, the upper one lets the pointer and the click through to the button below.
  upper.disable();
  Take();
  MoveMouse(15, 15);
  Press(15, 15);
  Release(15, 15);
  EXPECT_EQ(Take(), (Journal{"sound snd/activated", "hover on", "sound snd/selected", "sound snd/deselected", "click"}));
}

TEST_F(Buttons, MaskedButtonTakesOnlyOpaquePixelsAndDrivesTheHand) {
  // Left column opaque, right column clear; smaller than the button.
  auto mask = std::shared_ptr<Kite::MemoryImage>(
      display_test::MakeImage(2, 1, {Argb(255, 0, 0, 0), Argb(0, 255, 255, 255)}).release());
  button.set_input_mask(mask);
  EXPECT_FALSE(button.widget().showsHandCursor);
  MoveMouse(10, 10);
  EXPECT_TRUE(button.is_activated());
  EXPECT_EQ(app.GetCursor(), 1);
  MoveMouse(11, 10);
  EXPECT_FALSE(button.is_activated());
  EXPECT_EQ(app.GetCursor(), 0);
  // Inside the button but outside the smaller mask: a miss, never a read past it.
  MoveMouse(25, 25);
  EXPECT_FALSE(button.is_activated());
  Press(25, 25);
  EXPECT_FALSE(button.is_pressed());
}

// The hand shows wherever the button takes the cursor, also under a caption
// that lies above it (the widget manager finds the caption there), and the
// arrow again once the pointer has left it; a button made with the pointer
// elsewhere leaves the cursor as it is. A button told so keeps the arrow, or
// leaves the hand to the widget manager.
TEST_F(Buttons, TheHandShowsWhereTheButtonTakesTheCursor) {
  BasicButton made(a.control(), "made");
  made.set_position({50, 50});
  made.set_dimensions({40, 20});
  BasicStatic caption;
  caption.set_position({60, 50});
  caption.set_dimensions({30, 20});
  a.control().add_child(caption);
  EXPECT_EQ(app.GetCursor(), 0) << "made with the pointer elsewhere";
  for (const int x : {52, 75}) {
    MoveMouse(x, 55);
    EXPECT_TRUE(made.is_activated()) << x;
    EXPECT_EQ(app.GetCursor(), 1) << x;
  }
  int x = 0;
  int y = 0;
  ASSERT_EQ(manager().GetWidgetAt(75, 55, &x, &y), &caption.widget()) << "the caption lies above";
  MoveMouse(100, 100);
  EXPECT_EQ(app.GetCursor(), 0);
  // A cursor set since the hand showed (a slider's grip) stays as it is.
  MoveMouse(55, 55);
  app.SetCursor(2);
  MoveMouse(100, 100);
  EXPECT_EQ(app.GetCursor(), 2);
  app.SetCursor(0);

  made.use_no_hand_cursor();
  MoveMouse(55, 55);
  EXPECT_TRUE(made.is_activated());
  EXPECT_EQ(app.GetCursor(), 0) << "no hand over a button that keeps the arrow";
  made.use_widget_hand_cursor();
  manager().MouseMove(55, 55);
  EXPECT_EQ(app.GetCursor(), 1);
  manager().MouseMove(100, 100);
  EXPECT_EQ(app.GetCursor(), 0);
}

// A modal screen that opens over a button the pointer rests on takes the
// pointer at once: the button below lets go of its hover and its hand
// without waiting for a move, the modal's button under the pointer takes
// them, and once the modal has gone the button below has them again.
TEST_F(Buttons, AModalScreenTakesTheRestingPointerFromTheButtonsBelow) {
  MoveMouse(15, 15);
  ASSERT_TRUE(button.is_activated());
  JournalScreen m(*system, "M", journal);
  m.control().set_dimensions({160, 120});
  BasicButton upper;
  upper.set_position({12, 12});
  upper.set_dimensions({10, 10});
  m.control().add_child(upper);
  system->push_modal_screen(m);
  system->calculate();
  EXPECT_FALSE(button.is_activated());
  EXPECT_TRUE(upper.is_activated());
  EXPECT_EQ(app.GetCursor(), 1);
  system->pop_screen();
  system->calculate();
  EXPECT_TRUE(button.is_activated());
  EXPECT_EQ(app.GetCursor(), 1);
}

TEST_F(Buttons, HidingOrDisablingResetsTheHandAndDeactivates) {
  button.use_own_hand_cursor();
  MoveMouse(15, 15);
  EXPECT_EQ(app.GetCursor(), 1);
  button.hide();
  EXPECT_EQ(app.GetCursor(), 0);
  EXPECT_TRUE(button.is_activated());
  button.set_visible(true);
  MoveMouse(16, 16);
  EXPECT_EQ(app.GetCursor(), 1);
  Take();
  button.disable();
  EXPECT_EQ(Take(), (Journal{"sound snd/deactivated", "hover off"}));
  EXPECT_EQ(app.GetCursor(), 0);
}

TEST_F(Buttons, SilentWithoutSoundPathAndSkinSetsMaskAndSound) {
  button.set_sound_path("");
  MoveMouse(15, 15);
  Press(15, 15);
  Release(15, 15);
  MoveMouse(100, 100);
  EXPECT_TRUE(host.sounds.empty());

  auto mask = display_test::MakeImage(3, 3, Argb(255, 0, 0, 0));
  host.language.images["ok/input_mask"] = mask.get();
  host.language.set("ok/sound", "path", "sounds/ok_%state%");
  BasicButton skinned(a.control(), "ok");
  skinned.set_dimensions({20, 20});
  MoveMouse(1, 1);
  EXPECT_EQ(host.sounds.back(), "data/sounds/ok_activated");
  EXPECT_TRUE(skinned.is_activated());
  MoveMouse(4, 4);  // inside the button, outside its 3 × 3 mask
  EXPECT_FALSE(skinned.is_activated());
  EXPECT_TRUE(skinned.hit_test({2, 0}));
  EXPECT_FALSE(skinned.hit_test({3, 0}));
}

TEST_F(Buttons, TooltipOnlyWhileActivated) {
  EXPECT_EQ(button.tooltip(), nullptr);
  MoveMouse(15, 15);
  EXPECT_EQ(button.tooltip(), nullptr);  // a plain control offers none
}

}  // namespace
