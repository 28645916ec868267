#pragma once

#include <memory>

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::gui {

// The change-screen waiting animation, loaded once when start-up loading is
// over and shared by every waiting screen for the rest of the run.
struct ChangerScreenContext {
  std::shared_ptr<kite::a3d::Animation> animation;  // empty when it could not be loaded
};

}  // namespace corva::tidewell::gui
