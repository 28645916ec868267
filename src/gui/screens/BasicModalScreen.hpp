#pragma once

#include <memory>
#include <string>

#include "gui/screens/BasicScreen.hpp"

namespace corva::tidewell::gui {

// The base of the game's modal cards and dialogs: a game screen with a
// caption text read from the skin path + "/caption".
class BasicModalScreen : public BasicScreen {
 public:
  BasicModalScreen(ScreenSystem& system, const std::string& skin_path);
  ~BasicModalScreen() override;

  void on_draw(Kite::Graphics& g) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
