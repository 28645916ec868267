#pragma once

#include "corva/type_name.hpp"
#include "gui/screens/SessionControllerBase.hpp"

namespace corva::tidewell::gui {

class LoaderController;

// The game's controller: it owns the single-player session with its
// background loader controller, and runs the start-up sequence: logo,
// loading (with the main thread raised to the highest priority), main menu.
class SingleSessionController : public SessionControllerBase {
 public:
  SingleSessionController(ScreenSystem& screen_system, core::Profiles& profiles);
  ~SingleSessionController() override;

  void start() override;
  LoaderController& loader_controller() const;

 protected:
  void on_update() override;

 private:
  class Impl;
  Impl& impl() const;
};

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::SingleSessionController, "class corva::tidewell::gui::SingleSessionController");
