// Presenting a 1024 × 768 frame in a window: the DirectDraw display copies its
// draw surface to the primary and the window shows the primary (SDL's dummy
// video driver, so the upload and SDL's own copy are measured, not a monitor's
// wait), against memcpy of the frame's bytes once, the least a present can do.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "headless_window.hpp"
#include "ratio_reporter.hpp"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void BM_Present(benchmark::State& state) {
  HeadlessWindow headless("PresentBench", L"Present", kWidth, kHeight);
  Kite::DDInterface display(headless.app.get());
  if (headless.window == nullptr || display.Init(headless.window, true) != Kite::DDInterface::RESULT_OK) {
    state.SkipWithError("no display");
  } else {
    Kite::Graphics g(display.GetScreenImage());
    g.SetColor(Kite::Color(0xFF336699));
    g.FillRect(0, 0, kWidth, kHeight);
    for (auto _ : state) benchmark::DoNotOptimize(display.Redraw(nullptr));
  }
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(kWidth) * kHeight, 0xFF336699);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Present)->Name("Ours/Present")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Name("Memcpy/Present")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "Ours/Present", "Memcpy/Present"); }
