#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Rect.hpp"
#include "platform/cursor.hpp"

namespace Kite {

class ControlSite;
class FlashSink;
class Graphics;

// The cursor a player set while it handled the last mouse message.
struct FlashCursor {
  bool isArrow = true;                     // the standard arrow
  platform::CursorHandle handle = nullptr;  // otherwise this one, or none
};

// A movie player hosted without a window by a FlashWidget: the widget hands it
// its container side and its event sink, feeds it mouse messages in window
// coordinates and asks it to draw into the widget's image. No player runtime
// exists on this platform, so the production build makes none (see
// MakeFlashPlayer); tests install a scripted one.
class FlashPlayer {
 public:
  virtual ~FlashPlayer() = default;

  // Null detaches the site.
  virtual void SetClientSite(ControlSite* site) = 0;
  // Connects the sink to the player's events; false when it refuses.
  virtual bool Advise(FlashSink* sink) = 0;
  virtual void Unadvise() = 0;
  virtual void SetWindowMode(const std::string& mode) = 0;
  virtual void SetMovie(const std::string& path) = 0;
  // False when playback cannot start.
  virtual bool Play() = 0;
  virtual void StopPlay() = 0;
  virtual bool IsPlaying() = 0;
  virtual void SetObjectRects(const Rect& position, const Rect& clip) = 0;
  virtual void OnWindowMessage(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
  virtual FlashCursor CurrentCursor() = 0;
  // Draws the movie within bounds; g is clipped to the area to redraw.
  virtual void Draw(Graphics* g, const Rect& bounds) = 0;
  // Closed without saving before the player is destroyed.
  virtual void Close() = 0;
};

using FlashPlayerMaker = std::function<std::unique_ptr<FlashPlayer>()>;

// Until a maker is installed there is no player: Flash widgets show only
// their background and report every movie as unplayable.
void SetFlashPlayerMaker(FlashPlayerMaker maker);
std::unique_ptr<FlashPlayer> MakeFlashPlayer();

}  // namespace Kite
