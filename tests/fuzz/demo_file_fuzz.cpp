// A demo file read from the input and, when it can be played, its command
// stream played by an application with nothing behind it, update after update;
// then the playback keys that jump back from its end, its marker list (the
// last marker chosen) and the jump dialog, each marker's name typed as a time.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/KiteAppBase.hpp"
#include "engine/PakInterface.hpp"
#include "engine/demo_file.hpp"
#include "engine/demo_playback_keys.hpp"
#include "fuzz_input.hpp"
#include "platform/dialog_box.hpp"

namespace {

// Playback never goes beyond this many updates, so that long fillers end.
constexpr int maxUpdates = 2000;

// The jump dialog keeps what was typed in the registry: in the private folder.
const bool headless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("XDG_CONFIG_HOME", fuzz_support::input_folder().path().c_str(), 1);
  return true;
}();

void use_jump_keys(Kite::KiteAppBase& app) {
  for (const char key : {'0', '4', '5', '6', '7', '8', '9'}) Kite::HandleDemoPlaybackKey(app, key);
  platform::set_dialog_box_hook([](platform::DialogBoxRequest& request) {
    request.chosen = static_cast<int>(request.items.size()) - 1;
    return true;
  });
  Kite::ShowDemoMarkerList(app);
  for (const Kite::DemoMarker& marker : app.demoMarkers) {
    platform::set_dialog_box_hook([&marker](platform::DialogBoxRequest& request) {
      request.text = marker.name;
      return true;
    });
    Kite::ShowDemoJumpDialog(app);
  }
  platform::set_dialog_box_hook(nullptr);
}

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
    app.demoMarkers = contents.markers;
    app.demoBuffer.WriteBytes(reinterpret_cast<const std::uint8_t*>(contents.commands.data()),
                              static_cast<int>(contents.commands.size()));
    for (int update = 0; update < maxUpdates && !app.shutdownRequested; ++update) {
      app.ProcessDemoCommands();
      app.DoUpdateFrames();
    }
    use_jump_keys(app);
  }
  // The application takes the process's archive interface with it.
  Kite::gPakInterface = new Kite::PakInterface;
  return 0;
}
