#pragma once

// Frames drawn and presented as the main loop does, and the packed game
// started on the software display or on the 3-D path, as the test's
// parameter says, for tests that hold both paths to the same frames
// or the same play. Run each path in a process of its own (as ctest does):
// the user's settings of one start carry over to the next in a process.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "screens/support/screens_test_support.hpp"

namespace screens_test {

enum class Display { software, direct3d };

inline const char* NameOf(Display display) { return display == Display::software ? "Software" : "Direct3D"; }
inline void PrintTo(Display display, std::ostream* out) { *out << NameOf(display); }
inline std::string DisplayName(const ::testing::TestParamInfo<Display>& info) { return NameOf(info.param); }

// The game's frames as the main loop makes them: an update, then the frame
// drawn and presented.
class PresentedFramesTest : public GameTest {
 protected:
  // One update of the game's step, then the frame drawn and presented.
  void Frame() {
    app->UpdateAfter(20);
    PresentFrame();
  }
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }
};

class BothPathsTest : public PresentedFramesTest, public ::testing::WithParamInterface<Display> {
 protected:
  void SetUp() override {
    UsePackedGame();
    // A frame of the 3-D path costs a tenth of a second: the screens'
    // fade-ins end at their first drawn frame, and the change from the
    // loading screen to the menu plays no transition, so that each test
    // draws only the frames that lead to its pictures.
    Configure("screen", "show_logo=\"false\" fader_speed=\"1000\"");
    Configure("debug", "threads_enabled=\"false\"");
    ConfigureUser("screen", std::string("full_screen=\"false\" acceleration_3d=\"") +
                                (GetParam() == Display::direct3d ? "true" : "false") + "\"");
    Start();
    ASSERT_EQ(app->Is3DAccelerated(), GetParam() == Display::direct3d);
    ASSERT_NE(screens().change_effect(), nullptr) << "the packed game has its screen change";
    screens().change_effect()->set_enabled(false);
  }

  bool Software() const { return GetParam() == Display::software; }
};

}  // namespace screens_test
