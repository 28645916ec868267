/*
 * Turns keys typed during a demo playback into changes of the application's playback state. Jumps
 * are not made here: a key or dialog only sets demoJumpTarget, which is an update number. Times
 * are counted back from the demo's end, and UpdateBeforeEnd converts them from milliseconds to
 * updates. Both dialogs store the current tick in lastModeSwitchTick once they have closed,
 * whether or not anything was chosen.
 */
#include "engine/demo_playback_keys.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/KiteAppBase.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/dialog_box.hpp"
#include "platform/registry.hpp"

namespace Kite {

namespace {

constexpr std::size_t maxStoredJumpText = 999;
constexpr std::size_t maxEnteredJumpText = 500;

// A demo's length and marks, and the time typed in the jump dialog, are any
// int: what is worked out from them is held at the int range.
std::int32_t ClampedToInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The update milliseconds before the end of the demo.
std::int32_t UpdateBeforeEnd(const KiteAppBase& app, std::int64_t milliseconds) {
  // With a demoLength of 30000 and a frameTime of 10, 120000 milliseconds are 12000 updates, so
  // the target is update 18000.
  return ClampedToInt(app.demoLength - milliseconds / app.frameTime);
}

void JumpBackFromEnd(KiteAppBase& app, int milliseconds) { app.demoJumpTarget = UpdateBeforeEnd(app, milliseconds); }

// "h:m:s", "m:s" and plain seconds all fold into seconds; each part reads as
// atoi reads it.
std::int64_t SecondsOf(const std::string& text) {
  constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
  std::int64_t total = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    const std::int64_t part = std::strtoll(text.substr(start, colon - start).c_str(), nullptr, 10);
    // Each colon multiplies what came before by 60, so "1:02:03" goes 1, 62, 3723; an empty part
    // counts as 0. Part and total are both held at the int range in each round, so the 64-bit sum
    // cannot overflow however many colons there are.
    total = std::clamp(total * 60 + std::clamp(part, -most, most), -most, most);
    if (colon == std::string::npos) return total;
    start = colon + 1;
  }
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
  // Music and effects are tested separately, so one can be silenced while the other is given back.
  // Each volume is saved before it is set to 0, for the next call to restore.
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
  // Runs parallel to request.items: both grow only for markers still ahead, so the chosen row is
  // an index into targets, not into demoMarkers.
  std::vector<std::int32_t> targets;
  for (const DemoMarker& marker : app.demoMarkers) {
    if (marker.updateCount <= app.updateCount) continue;
    // The time from the marker to the demo's end: with a demoLength of 10000, a marker at 4000 and
    // a frameTime of 10, it is 60 seconds, shown as 00:01:00.
    const int seconds = ClampedToInt((std::int64_t{app.demoLength} - marker.updateCount) * app.frameTime / 1000);
    request.items.push_back(FormatString("%s (%02d:%02d:%02d)", marker.name.c_str(), seconds / 3600,
                                         seconds / 60 % 60, seconds % 60));
    targets.push_back(marker.updateCount);
  }
  // The target is compared with the update count again after the dialog, so a marker that is no
  // longer ahead is not jumped to.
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
    // With the extra second, "1:30" goes 91 seconds back. The marker list drops fractions of a
    // second, so a marker shown as 00:01:30 is less than 91 seconds from the end and the jump
    // lands at or before it.
    app.demoJumpTarget = UpdateBeforeEnd(app, (SecondsOf(text) + 1) * 1000);
  }
  app.lastModeSwitchTick = platform::clock().tick_count();
}

}  // namespace Kite
