// A demo file read from the input and, when it can be played, its command
// stream played by an application with nothing behind it, update after update.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/KiteAppBase.hpp"
#include "engine/PakInterface.hpp"
#include "engine/demo_file.hpp"

namespace {

// Playback never goes beyond this many updates, so that long fillers end.
constexpr int maxUpdates = 2000;

const bool headless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)headless;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Kite::DemoFileContents contents;
  std::string error;
  if (!Kite::ReadDemoFile(bytes, "fuzz", contents, error)) return 0;
  {
    Kite::KiteAppBase app;
    app.playingDemo = true;
    app.demoLength = contents.length;
    app.demoBuffer.WriteBytes(reinterpret_cast<const std::uint8_t*>(contents.commands.data()),
                              static_cast<int>(contents.commands.size()));
    for (int update = 0; update < maxUpdates && !app.shutdownRequested; ++update) {
      app.ProcessDemoCommands();
      app.DoUpdateFrames();
    }
  }
  // The application takes the process's archive interface with it.
  Kite::gPakInterface = new Kite::PakInterface;
  return 0;
}
