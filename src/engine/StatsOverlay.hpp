#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/MillisecondTimer.hpp"

namespace Kite {

class KiteAppBase;

// A panel of the developer overlay: an opaque, volatile display image with
// the overlay's font ("Tahoma", 8 points), filled black and written in white.
class PanelCanvas {
 public:
  virtual ~PanelCanvas() = default;
  virtual void Create(int width, int height) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Ascent() const = 0;
  virtual int LineAdvance() const = 0;
  virtual void FillBlack() = 0;
  // Writes the text in white with its baseline at y.
  virtual void WriteWhite(const std::string& text, int x, int y) = 0;
  virtual void FlagChanged() = 0;
  // Draws the panel into the display's screen image.
  virtual void DrawOnScreen(int x, int y) = 0;
};

// The developer overlay in the bottom-right corner: frame rate and counters
// (mode 0) or the mouse position (mode 1), and the time left in a played demo.
class StatsOverlay {
 public:
  explicit StatsOverlay(KiteAppBase& app) : app(app) {}

  // The F3 key: the frame rate starts again from 0.
  void RestartCounters();
  // Fills the panels of this frame (every DrawDirtyStuff while the overlay is on).
  void Prepare();
  // Draws the panels into the screen image of a presented frame.
  void Show();

  void DrawStatsPanel();
  void DrawMousePanel(int x, int y);
  void DrawDemoTimePanel();

  // Frames per second over the elapsed milliseconds, rounded half up.
  static int FrameRate(int frames, double elapsedMs);

 private:
  // The canvas of a panel, made at its first use: width by so many lines of
  // the font and a margin.
  PanelCanvas* Canvas(std::unique_ptr<PanelCanvas>& canvas, int width, int lines, int margin);

  KiteAppBase& app;
  std::unique_ptr<PanelCanvas> panel;
  std::unique_ptr<PanelCanvas> demoTime;
  int frameCounter = 0;
  MillisecondTimer frameTimer;
  bool timerStarted = false;
  int frameRate = 0;
  bool restart = false;
  std::uint32_t demoTimeTick = 0;
};

// The process's memory figures in MiB, 0 when the system does not say.
int PageFileUsageMB();
int PeakPageFileUsageMB();
int AvailablePhysicalMB();

}  // namespace Kite
