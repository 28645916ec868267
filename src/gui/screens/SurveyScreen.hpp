#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicScreen.hpp"

namespace corva::tidewell::gui {

// The survey invitation: one full-screen picture, shown for at most ten
// seconds; then, or at once on a click or the space bar, the screen calls
// its handler. The screen never removes itself: the handler's owner does.
class SurveyScreen : public BasicScreen {
 public:
  explicit SurveyScreen(ScreenSystem& system);
  ~SurveyScreen() override;

  void calculate() override;
  // The back action: the handler, when one is installed.
  void on_escape() override;
  void on_draw(Kite::Graphics& g) override;

  // Called when the survey screen is done (time out or any key).
  void set_on_close(std::function<void()> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<SurveyScreen> create_survey_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
