// A frame of the scene's renderer manager (update, then the drawing pass with
// empty drawings) over 5,000 renderers of mixed layers, 1 % of which finish
// every frame and are replaced, against a bare hand-written loop doing the
// same work: a vector of shared renderers, virtual calls, a stable sort of
// (layer, renderer) pairs and the runs of equal layer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/Graphics.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "ratio_reporter.hpp"

namespace {

using corva::tidewell::gui::BasicRenderer;
using corva::tidewell::gui::RendererManager;

constexpr int renderer_count = 5000;
constexpr int finishing_per_frame = renderer_count / 100;

class EmptyRenderer : public BasicRenderer {
 public:
  explicit EmptyRenderer(int layer) : BasicRenderer(layer) {}
  bool is_finished() const override { return finished; }
  void draw(Kite::Graphics&) override { benchmark::ClobberMemory(); }
  void draw_under(Kite::Graphics&) override { benchmark::ClobberMemory(); }
  void update(float dt) override { time += dt; }
  bool visible_when_paused() const override { return true; }

  bool finished = false;
  float time = 0;
};

// Mostly scene objects, some overlays, a few ordinary and unmanaged layers.
int layer_of(std::mt19937& random) {
  const int roll = static_cast<int>(random() % 100);
  if (roll < 70) return BasicRenderer::scene_layer;
  if (roll < 90) return BasicRenderer::overlay_layer;
  if (roll < 97) return 500 + static_cast<int>(random() % 4);
  return BasicRenderer::unmanaged_layer;
}

// The same renderers and the same finishing ones, frame after frame, for
// both sides.
class Scene {
 public:
  Scene() : random_(1) {}
  std::shared_ptr<EmptyRenderer> make() { return std::make_shared<EmptyRenderer>(layer_of(random_)); }
  // Marks 1 % finished and returns as many new renderers.
  std::vector<std::shared_ptr<EmptyRenderer>> churn(const std::vector<std::shared_ptr<EmptyRenderer>>& alive) {
    for (int i = 0; i < finishing_per_frame; ++i) alive[random_() % alive.size()]->finished = true;
    std::vector<std::shared_ptr<EmptyRenderer>> fresh;
    for (int i = 0; i < finishing_per_frame; ++i) fresh.push_back(make());
    return fresh;
  }

 private:
  std::mt19937 random_;
};

void BM_RendererManager(benchmark::State& state) {
  Scene scene;
  RendererManager manager;
  std::vector<std::shared_ptr<EmptyRenderer>> alive;
  for (int i = 0; i < renderer_count; ++i) {
    alive.push_back(scene.make());
    manager.add_renderer(alive.back());
  }
  Kite::Graphics g(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& r : scene.churn(alive)) {
      alive.push_back(r);
      manager.add_renderer(r);
    }
    std::erase_if(alive, [](const auto& r) { return r->finished; });
    state.ResumeTiming();
    manager.update(0.02f);
    manager.draw(g);
  }
}

void BM_HandWrittenLoop(benchmark::State& state) {
  Scene scene;
  std::vector<std::shared_ptr<BasicRenderer>> list;
  std::vector<std::shared_ptr<EmptyRenderer>> alive;
  for (int i = 0; i < renderer_count; ++i) {
    alive.push_back(scene.make());
    list.push_back(alive.back());
  }
  Kite::Graphics g(nullptr);
  std::vector<std::pair<int, BasicRenderer*>> pass;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& r : scene.churn(alive)) {
      alive.push_back(r);
      list.push_back(r);
    }
    std::erase_if(alive, [](const auto& r) { return r->finished; });
    state.ResumeTiming();
    for (const auto& r : list)
      if (!r->is_finished()) r->update(0.02f);
    std::erase_if(list, [](const auto& r) { return r->is_finished(); });
    pass.clear();
    pass.reserve(list.size());
    int n = BasicRenderer::scene_layer;
    for (const auto& r : list) {
      if (r->layer() == BasicRenderer::unmanaged_layer) continue;
      pass.emplace_back(r->layer() == BasicRenderer::scene_layer ? n++ : r->layer(), r.get());
    }
    std::stable_sort(pass.begin(), pass.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < pass.size();) {
      std::size_t end = i;
      while (end < pass.size() && pass[end].first == pass[i].first) ++end;
      for (std::size_t k = i; k < end; ++k) pass[k].second->draw_under(g);
      for (std::size_t k = i; k < end; ++k) pass[k].second->draw(g);
      i = end;
    }
  }
}

BENCHMARK(BM_RendererManager);
BENCHMARK(BM_HandWrittenLoop);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "BM_RendererManager", "BM_HandWrittenLoop"); }
