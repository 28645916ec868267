/*
 * Fills small text panels with performance figures, the mouse position or the remaining demo time,
 * and draws them in the bottom right corner. Prepare picks the panel by mode and refreshes its
 * text; Show puts the canvases on the screen. The statistics are rewritten about once a second and
 * the demo time at its own interval, so Show can draw the same text for many frames. Both modes
 * share one canvas.
 */
#include "engine/StatsOverlay.hpp"

#include "engine/SoundManager.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/memory_status.hpp"

namespace Kite {

namespace {

constexpr int soundIdCount = 512;
// The lines array in DrawStatsPanel must hold one entry more than this, for the frame rate at
// index 0.
constexpr int statsLines = 8;  // the lines below the frame rate
constexpr int edgeGap = 10;

}  // namespace

int PageFileUsageMB() { return static_cast<int>(platform::process_memory_bytes() >> 20); }

int PeakPageFileUsageMB() { return static_cast<int>(platform::process_peak_memory_bytes() >> 20); }

int AvailablePhysicalMB() { return static_cast<int>(platform::available_physical_bytes() / 1024 / 1024); }

int StatsOverlay::FrameRate(int frames, double elapsedMs) {
  if (elapsedMs <= 0) return 0;
  // Adding 0.5 before the cast does the rounding: 60 frames in 1008 ms are 59.52 per second and
  // give 60.
  return static_cast<int>(frames * 1000.0 / elapsedMs + 0.5);
}

void StatsOverlay::RestartCounters() {
  // Makes the next DrawStatsPanel draw at once, with rate 0, instead of waiting for a full second.
  restart = true;
  frameCounter = 0;
  frameTimer.Start();
  timerStarted = true;
}

PanelCanvas* StatsOverlay::Canvas(std::unique_ptr<PanelCanvas>& canvas, int width, int lines, int margin) {
  if (canvas == nullptr) {
    canvas = app.NewPanelCanvas();
    if (canvas == nullptr) return nullptr;
    // Made once, at the size of the panel drawn first.
    canvas->Create(width, lines * canvas->LineAdvance() + margin);
  }
  return canvas.get();
}

void StatsOverlay::Prepare() {
  if (app.statsOverlayMode == 0)
    DrawStatsPanel();
  else
    DrawMousePanel(app.widgetManager->lastMouseX, app.widgetManager->lastMouseY);
  if (app.playingDemo) DrawDemoTimePanel();
}

void StatsOverlay::DrawStatsPanel() {
  if (!timerStarted) RestartCounters();
  // Counted before the early return, since every call stands for one frame of the measured second.
  ++frameCounter;
  if (frameTimer.Elapsed() < 1000 && !restart) return;
  frameTimer.Stop();
  frameRate = restart ? 0 : FrameRate(frameCounter, frameTimer.Elapsed());
  restart = false;
  frameTimer.Start();
  frameCounter = 0;

  PanelCanvas* canvas = Canvas(panel, 150, statsLines, 32);
  if (canvas == nullptr) return;
  // Without a sound manager the panel shows 32 channels, all free.
  int all = 32;
  int free = 32;
  int playing = 0;
  int sounds = 0;
  if (app.soundManager != nullptr) {
    app.soundManager->GetChannelStats(all, free, playing);
    sounds = app.soundManager->GetNumSounds();
  }
  const DrawCounters& most = app.drawCountersMax;
  const std::string lines[] = {
      FormatString("FPS: %d", frameRate),
      FormatString("n_triangles: %d", most.triangles),
      FormatString("n_texles: %d", static_cast<int>(most.texels)),
      FormatString("n_pixels: %d", static_cast<int>(most.pixels)),
      FormatString("n_dp: %d", most.drawCalls),
      FormatString("c(a, p, f): %d, %d, %d", all, playing, free),
      FormatString("snds: %d/ %d", sounds, soundIdCount),
      FormatString("memory (MB): %d / peak: %d", PageFileUsageMB(), PeakPageFileUsageMB()),
      FormatString("mem free (MB): %d", AvailablePhysicalMB()),
  };
  canvas->FillBlack();
  const int ascent = canvas->Ascent();
  canvas->WriteWhite(lines[0], 2, ascent);
  // The extra 4 pixels set the counters apart from the frame rate line.
  for (int k = 1; k <= statsLines; ++k) canvas->WriteWhite(lines[k], 2, ascent + k * canvas->LineAdvance() + 4);
  canvas->FlagChanged();
}

void StatsOverlay::DrawMousePanel(int x, int y) {
  PanelCanvas* canvas = Canvas(panel, 50, 1, 4);
  if (canvas == nullptr) return;
  canvas->FillBlack();
  canvas->WriteWhite(FormatString("%d,%d", x, y), 2, canvas->Ascent());
  canvas->FlagChanged();
}

void StatsOverlay::DrawDemoTimePanel() {
  const std::uint32_t now = platform::clock().tick_count();
  // The unsigned difference stays right when the tick count wraps. A multiplier of 2 refreshes the
  // panel at most every 500 ms.
  if (now - demoTimeTick < 1000 / app.updateMultiplier) return;
  demoTimeTick = now;
  PanelCanvas* canvas = Canvas(demoTime, 50, 1, 4);
  if (canvas == nullptr) return;
  // Updates left times milliseconds per update: 6000 left at 10 ms are 60 seconds, written as
  // 00:01:00.
  const int seconds = (app.demoLength - app.updateCount) * app.frameTime / 1000;
  canvas->FillBlack();
  canvas->WriteWhite(FormatString("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60), 2,
                     canvas->Ascent());
  canvas->FlagChanged();
}

void StatsOverlay::Show() {
  // Without the main panel the demo time is not drawn either, as it is placed above that panel.
  if (panel == nullptr) return;
  const int panelY = app.logicalHeight - edgeGap - panel->Height();
  panel->DrawOnScreen(app.logicalWidth - edgeGap - panel->Width(), panelY);
  if (app.playingDemo && demoTime != nullptr)
    demoTime->DrawOnScreen(app.logicalWidth - edgeGap - demoTime->Width(), panelY - 15 - demoTime->Height());
}

}  // namespace Kite
