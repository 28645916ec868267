#pragma once

// The packed game driven by the program's unattended run (AutomaticPlayRun)
// as the program's loop drives it: an update, then the run's step; frames
// drawn between levels, where the screens' fade-ins and the task card's
// first draw wait for one, and none while a level is played (a frame of
// the 3-D path costs tens of milliseconds).

#include <functional>
#include <memory>
#include <sstream>

#include "core/Session.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "main/AutomaticPlayRun.hpp"
#include "screens/both_paths_fixture.hpp"

namespace screens_test {

class EndToEndTest : public BothPathsTest {
 protected:
  static constexpr int updates_a_frame = 5;

  void SetUp() override {
    BothPathsTest::SetUp();
    corva::tidewell::AutomaticPlayRun::enable_automatic_player();
  }

  // A run of the mode whose lines go to `lines`.
  std::unique_ptr<corva::tidewell::AutomaticPlayRun> MakeRun(corva::tidewell::AutomaticPlayMode mode) {
    return std::make_unique<corva::tidewell::AutomaticPlayRun>(
        screens(), mode, [this](int x, int y) { Click(x, y); }, lines);
  }

  // Updates of 20 ms, each with the run's step and then `after_update`,
  // until the run is over or `after_update` answers true, at most `limit`
  // of them. False when the limit came first.
  bool Drive(corva::tidewell::AutomaticPlayRun& run, int limit, const std::function<bool()>& after_update) {
    for (int update = 0; update < limit; ++update) {
      app->UpdateAfter(20);
      const bool over = run.update();
      if (after_update() || over) return true;
      if (!InALevel() && update % updates_a_frame == 0) PresentFrame();
    }
    return false;
  }

  // The started level on top, or null.
  corva::tidewell::gui::GameScreen* InALevel() const {
    auto* level = top<corva::tidewell::gui::GameScreen>();
    return level != nullptr && level->is_level_started() ? level : nullptr;
  }

  corva::tidewell::core::Session& session() const { return screens().session_controller()->session(); }

  std::ostringstream lines;
};

}  // namespace screens_test
