#pragma once

#include <memory>

#include "gui/screens/BasicScreen.hpp"

namespace corva::tidewell::gui {

struct ChangerScreenContext;

// The small waiting screen shown modally while something heavy loads during
// a change of screens. It only plays the shared change-screen animation, on
// a clock of its own, over the screens below; whoever showed it pops it
// when the work is done.
class ScreenChangeLoadingScreen : public BasicScreen {
 public:
  // Without a context the screen draws nothing and only waits.
  ScreenChangeLoadingScreen(ScreenSystem& system, const std::shared_ptr<ChangerScreenContext>& context);
  ~ScreenChangeLoadingScreen() override;

  void calculate() override;
  void on_draw(Kite::Graphics& g) override;

  // Seconds since the screen began to tick.
  float time() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<ScreenChangeLoadingScreen> create_screen_change_loading_screen(
    ScreenSystem& system, const std::shared_ptr<ChangerScreenContext>& context);

}  // namespace corva::tidewell::gui
