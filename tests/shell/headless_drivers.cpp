#include <cstdlib>

namespace {

// The whole suite runs without a display or a sound device, whatever the
// machine has: SDL reads its drivers when it starts, after this.
const bool headless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

}  // namespace
