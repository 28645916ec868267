#pragma once

namespace Kite {

class KiteAppBase;

// The keys of a demo playback (typed characters): speed, jumps, pause, sound
// and the two dialogs.
void HandleDemoPlaybackKey(KiteAppBase& app, int character);
// Silences a playback's music and effects, or gives them back.
void ToggleDemoSound(KiteAppBase& app);
// The markers still ahead; a chosen one becomes the jump target.
void ShowDemoMarkerList(KiteAppBase& app);
// A time counted back from the demo's end ("h:m:s", "m:s" or seconds) becomes
// the jump target; the last text entered is kept in the registry.
void ShowDemoJumpDialog(KiteAppBase& app);

}  // namespace Kite
