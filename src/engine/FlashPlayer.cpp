/*
 * Keeps the installed maker in a function-local static, built on first use; an empty one yields no
 * player.
 */
#include "engine/FlashPlayer.hpp"

#include <utility>

namespace Kite {

namespace {

FlashPlayerMaker& Maker() {
  static FlashPlayerMaker maker;
  return maker;
}

}  // namespace

void SetFlashPlayerMaker(FlashPlayerMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<FlashPlayer> MakeFlashPlayer() { return Maker() ? Maker()() : nullptr; }

}  // namespace Kite
