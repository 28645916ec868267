// One typical 640 × 480 frame drawn and presented through the 3-D path (the
// Direct3D interface on the Direct3D stand-in, which rasterises in software)
// against the same frame through the software DirectDraw display: a
// background, opaque, translucent and additive sprites, a rotated and a
// stretched image, a few lines, then the present.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "headless_window.hpp"
#include "ratio_reporter.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::unique_ptr<Kite::MemoryImage> Sprite(Kite::KiteAppBase& app, int size, std::uint32_t a, std::uint32_t b) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) pixels.push_back(((x / 8 + y / 8) % 2) != 0 ? a : b);
  auto image = std::make_unique<Kite::MemoryImage>(&app);
  image->SetBits(pixels.data(), size, size, true);
  return image;
}

void DrawFrame(Kite::Image* screen, Kite::MemoryImage& opaque, Kite::MemoryImage& translucent) {
  Kite::Graphics g(screen);
  g.SetColor(Kite::Color(20, 60, 90));
  g.FillRect(0, 0, kWidth, kHeight);
  for (int i = 0; i < 20; ++i) g.DrawImage(&opaque, 20 + (i % 10) * 60, 20 + (i / 10) * 70);
  for (int i = 0; i < 10; ++i) g.DrawImage(&translucent, 30 + i * 60, 180);
  g.SetDrawMode(1);
  for (int i = 0; i < 5; ++i) g.DrawImage(&translucent, 60 + i * 110, 250);
  g.SetDrawMode(0);
  g.DrawImageRotated(&opaque, 100, 340, 0.4, 24, 24, nullptr);
  g.DrawImage(&opaque, Kite::Rect(300, 320, 150, 120), Kite::Rect(0, 0, 48, 48));
  g.SetColor(Kite::Color(255, 255, 255, 160));
  g.FillRect(480, 320, 120, 100);
  for (int i = 0; i < 10; ++i) g.DrawLine(10, 450 + i * 2, 630, 440 + i * 3);
}

void BM_Frame(benchmark::State& state, bool threeD) {
  HeadlessWindow headless("D3DBench", L"Frame", kWidth, kHeight);
  Kite::KiteAppBase& app = *headless.app;
  auto opaque = Sprite(app, 48, 0xFF2060A0u, 0xFFE0C040u);
  auto translucent = Sprite(app, 40, 0x80FF2020u, 0x4020FF20u);
  app.displayInterface = std::make_unique<Kite::DDInterface>(&app);
  Kite::DDInterface& display = *app.displayInterface;
  display.mIs3D = threeD;
  if (headless.window == nullptr || display.Init(headless.window, true) != Kite::DDInterface::RESULT_OK) {
    state.SkipWithError("no display");
  } else {
    for (auto _ : state) {
      DrawFrame(display.GetScreenImage(), *opaque, *translucent);
      benchmark::DoNotOptimize(display.Redraw(nullptr));
    }
  }
  opaque.reset();
  translucent.reset();
  app.displayInterface.reset();
}

BENCHMARK_CAPTURE(BM_Frame, direct3d, true)->Name("Ours/Frame3D")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software, false)->Name("Software/Frame")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "Ours/Frame3D", "Software/Frame"); }
