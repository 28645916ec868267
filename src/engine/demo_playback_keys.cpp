#include "engine/demo_playback_keys.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/KiteAppBase.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/dialog_box.hpp"
#include "platform/registry.hpp"

namespace Kite {

namespace {

constexpr std::size_t maxStoredJumpText = 999;
constexpr std::size_t maxEnteredJumpText = 500;

void JumpBackFromEnd(KiteAppBase& app, int milliseconds) {
  app.demoJumpTarget = app.demoLength - milliseconds / app.frameTime;
}

}  // namespace

void HandleDemoPlaybackKey(KiteAppBase& app, int character) {
  switch (std::tolower(character)) {
    case '+': app.updateMultiplier *= 1.5; break;
    case '-': app.updateMultiplier /= 1.5; break;
    case '=': app.updateMultiplier = 1.0; break;
    case '0': app.demoJumpTarget = app.demoLength; break;
    case '4': JumpBackFromEnd(app, 120000); break;
    case '5': JumpBackFromEnd(app, 90000); break;
    case '6': JumpBackFromEnd(app, 60000); break;
    case '7': JumpBackFromEnd(app, 30000); break;
    case '8': JumpBackFromEnd(app, 10000); break;
    case '9': JumpBackFromEnd(app, 5000); break;
    case 'j': ShowDemoJumpDialog(app); break;
    case 'l': ShowDemoMarkerList(app); break;
    case 'm': app.demoFastForward = true; break;
    case 'n':
      app.demoJumpTarget = app.updateCount + 1;
      app.demoStepOnce = true;
      break;
    case 'p':
      app.paused = !app.paused;
      app.ResetFrameClock();
      break;
    case 's': ToggleDemoSound(app); break;
    default: break;
  }
}

void ToggleDemoSound(KiteAppBase& app) {
  if (app.GetMusicVolume() != 0) {
    app.demoMusicVolume = app.musicVolume;
    app.SetMusicVolume(0);
  } else {
    app.SetMusicVolume(app.demoMusicVolume);
  }
  if (app.GetSfxVolume() != 0) {
    app.demoSfxVolume = app.sfxVolume;
    app.SetSfxVolume(0);
  } else {
    app.SetSfxVolume(app.demoSfxVolume);
  }
}

void ShowDemoMarkerList(KiteAppBase& app) {
  platform::DialogBoxRequest request;
  request.caption = "Marker List";
  std::vector<std::int32_t> targets;
  for (const DemoMarker& marker : app.demoMarkers) {
    if (marker.updateCount <= app.updateCount) continue;
    const int seconds = (app.demoLength - marker.updateCount) * app.frameTime / 1000;
    request.items.push_back(FormatString("%s (%02d:%02d:%02d)", marker.name.c_str(), seconds / 3600,
                                         seconds / 60 % 60, seconds % 60));
    targets.push_back(marker.updateCount);
  }
  if (platform::run_dialog_box(request) && request.chosen >= 0 &&
      request.chosen < static_cast<int>(targets.size()) && targets[request.chosen] > app.updateCount)
    app.demoJumpTarget = targets[request.chosen];
  app.lastModeSwitchTick = platform::clock().tick_count();
}

void ShowDemoJumpDialog(KiteAppBase& app) {
  platform::DialogBoxRequest request;
  request.caption = "Jump To Time";
  std::uint8_t stored[maxStoredJumpText + 1] = {};
  std::uint32_t size = maxStoredJumpText;
  std::uint32_t type = 0;
  if (app.RegistryReadDirect("DemoJumpTime", type, stored, size, platform::RegistryRoot::current_user) &&
      type == platform::REG_SZ)
    request.text.assign(reinterpret_cast<const char*>(stored), strnlen(reinterpret_cast<const char*>(stored), size));
  if (platform::run_dialog_box(request)) {
    const std::string text = request.text.substr(0, maxEnteredJumpText);
    app.RegistryWriteDirect("DemoJumpTime", platform::REG_SZ, text.c_str(),
                            static_cast<std::uint32_t>(text.size() + 1));
    // h:m:s, m:s and plain seconds all fold into seconds.
    int total = 0;
    std::size_t start = 0;
    for (;;) {
      const std::size_t colon = text.find(':', start);
      total = total * 60 + std::atoi(text.substr(start, colon - start).c_str());
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
    app.demoJumpTarget = app.demoLength - (total + 1) * 1000 / app.frameTime;
  }
  app.lastModeSwitchTick = platform::clock().tick_count();
}

}  // namespace Kite
