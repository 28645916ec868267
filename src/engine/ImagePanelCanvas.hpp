#pragma once

#include <memory>
#include <string>

#include "engine/StatsOverlay.hpp"

namespace Kite {

class MemoryImage;
class SysFont;

// The overlay's panel as the application makes it: an in-memory image written
// with the system font and drawn into the screen image of the application's
// display, whichever path that display takes.
class ImagePanelCanvas : public PanelCanvas {
 public:
  explicit ImagePanelCanvas(KiteAppBase& app);
  ~ImagePanelCanvas() override;

  void Create(int width, int height) override;
  int Width() const override;
  int Height() const override;
  int Ascent() const override;
  int LineAdvance() const override;
  void FillBlack() override;
  void WriteWhite(const std::string& text, int x, int y) override;
  void FlagChanged() override;
  void DrawOnScreen(int x, int y) override;

 private:
  KiteAppBase& app;
  std::unique_ptr<SysFont> font;
  std::unique_ptr<MemoryImage> image;
};

}  // namespace Kite
