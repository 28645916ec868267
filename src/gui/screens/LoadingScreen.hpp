#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicScreen.hpp"

namespace corva::tidewell::gui {

// The start-up loading screen: while the resource group "Common" loads, a
// few resources per drawn frame, it shows a title, the percentage, a small
// progress animation travelling from a start point to a finish point, a
// logo and decorative water animations. When everything is loaded it pops
// itself and calls its handler.
class LoadingScreen : public BasicScreen {
 public:
  explicit LoadingScreen(ScreenSystem& system);
  ~LoadingScreen() override;

  // Loading begins when the screen is first shown.
  void on_shown() override;
  // Advances the animations and reports a failure of the last drawing.
  void calculate() override;
  // Draws, advances the loading by one budget and, once everything is
  // loaded, completes it: queues the screen's pop, then calls the handler.
  void on_draw(Kite::Graphics& g) override;
  // A handler that failed in the drawing is reported here, its pop having
  // taken the screen off the stack before its next tick.
  void on_after_detach() override;

  // Called after loading completes, once the screen has queued its own pop.
  void set_on_loaded(std::function<void()> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<LoadingScreen> create_loading_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
