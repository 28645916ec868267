#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/LogoFaderScreen.hpp"

namespace corva::tidewell::gui {

class ScreenSystem;

// The first screen of a run: the publisher's and then the developer's logo
// pictures, each faded in, held and faded out. The pictures are listed
// nowhere: they are found by name in the logo folder of the publisher and
// language, or in the logo folder itself. When every logo has been shown the
// screen pops itself and, once it has left the stack, calls its handler.
class LogoScreen : public kite::LogoFaderScreen {
 public:
  explicit LogoScreen(ScreenSystem& system);
  ~LogoScreen() override;

  void calculate() override;
  void on_after_detach() override;

  // Called after the screen has left the stack.
  void set_on_finished(std::function<void()> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<LogoScreen> create_logo_screen(ScreenSystem& system);

// The logo pictures in showing order: every name holding "publisher", then
// every name holding "developer" (which wins when a name holds both), each
// group sorted by path; from the language folder of the publisher, else
// from the logo folder itself.
std::vector<std::string> collect_logo_files();

}  // namespace corva::tidewell::gui
