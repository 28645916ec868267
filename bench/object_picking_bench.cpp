// Picking under a moving cursor: the level view's object selector over forty
// pickable objects of a crowded beach (twelve buildings and twenty-eight
// customers, overlapping on the sand), each with a pick animation whose
// opaque pixels take the clicks, while the cursor sweeps the view in small
// steps. One move is the position event the selector picks under, then its
// update (the rectangles refreshed from the renderers, the hover change
// announced): a move a frame, as the game gets them. The aim is 0.3 ms a move.
//
// The reference is a plain loop over the same forty rectangles that keeps the
// top-most one holding the point: the cost of the rectangle tests alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/Animation.hpp"
#include "animation/Object.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "corva/math/Rectangle2.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controls/ObjSelector.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "logic/Obj.hpp"
#include "ratio_reporter.hpp"

namespace {

namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using Rect = corva::math::Rectangle2<int>;

constexpr int view_width = 1024;
constexpr int view_height = 768;
constexpr int buildings = 12;
constexpr int customers = 28;
constexpr int building_layer = 900;
constexpr int customer_layer = 1000;

// A renderer that draws nothing and keeps its object's box, as the scene's
// renderers give their bounds to the selector.
class BoxRenderer : public gui::BasicRenderer {
 public:
  BoxRenderer(int layer, Rect box) : BasicRenderer(layer), box_(box) {}
  bool is_finished() const override { return false; }
  void draw(Kite::Graphics&) override {}
  void draw_under(Kite::Graphics&) override {}
  void update(float) override {}
  bool visible_when_paused() const override { return true; }
  Rect bounds() const override { return box_; }

 private:
  Rect box_;
};

// A figure of the size standing on its origin: a textured quad whose picture
// is opaque inside an ellipse only, so that a pick reads the animation's
// pixels and misses the corners.
std::shared_ptr<corva::kite::a3d::Animation> figure(int width, int height) {
  // The animation's y runs upwards: the view's -height is its +height.
  const std::string left = std::to_string(-width / 2), right = std::to_string(width / 2);
  const std::string top = std::to_string(height);
  const std::string description =
      "animation {\n  object {\n    render_mode 0\n    transformation {\n      position 0 0 1\n    }\n"
      "    mesh {\n      vertex " + left + " " + top + " 0 0 0 0\n      vertex " + right + " " + top +
      " 0 1 0 0\n      vertex " + left + " 0 0 0 1 0\n      vertex " + right +
      " 0 0 1 1 0\n      indices 0 1 2 2 1 3\n    }\n    material {\n      map {\n"
      "        texture figure.png\n      }\n    }\n  }\n}\n";
  std::shared_ptr<corva::kite::a3d::Animation> animation(
      std::move(a3dtool::build_animation(a3dtool::parse_description(description).front()).animation));
  auto picture = std::make_shared<Kite::MemoryImage>();
  picture->Create(width, height);
  std::uint32_t* bits = picture->GetBits();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
      bits[y * width + x] = dx * dx + dy * dy < 0.25 ? 0xFF806040u : 0u;
    }
  picture->NoteBitsChanged();
  animation->objects()[0]->material.map.set_image(picture);
  return animation;
}

struct Pickable {
  std::shared_ptr<logic::Obj> object;
  std::shared_ptr<BoxRenderer> renderer;
  int layer;
  Rect box;
};

// The beach: buildings in two rows across the sand, customers in between and
// over them, each standing on its position (the bottom middle of its box).
class CrowdedBeach {
 public:
  CrowdedBeach() {
    building_figure_ = figure(120, 120);
    customer_figure_ = figure(48, 96);
    for (int i = 0; i < buildings; ++i)
      add(110 + (i % 6) * 160, 330 + (i / 6) * 260, 120, 120, building_layer, building_figure_);
    for (int i = 0; i < customers; ++i)
      add(60 + (i % 7) * 140 + (i / 7) * 35, 250 + (i / 7) * 140, 48, 96, customer_layer, customer_figure_);
    // The scene's order: by layer, then lower on the screen is in front.
    selector_.set_draw_order(
        [](const gui::BasicRenderer& a, const gui::BasicRenderer& b) { return a.bounds().bottom < b.bounds().bottom; });
    selector_.update(0);
    // The cursor's path: rows across the view and back, a few pixels a move.
    for (int y = 200; y < view_height; y += 24)
      for (int x = 0; x < view_width; x += 7) path_.push_back({(y / 24) % 2 == 0 ? x : view_width - 1 - x, y});
  }

  // One move of the cursor, then the selector's update of that frame.
  void move(std::size_t step) {
    input_.set_cursor(path_[step % path_.size()]);
    corva::kite::PositionEvent event(input_, {7, 0});
    if (selector_.catch_event(event).get()) selector_.process_event(event);
    selector_.update(0.02f);
  }

  // The reference: the top-most of the rectangles holding the point.
  int top_most_at(std::size_t step) const {
    const corva::math::Point2<int> point = path_[step % path_.size()];
    int best = -1;
    for (int i = 0; i < static_cast<int>(things_.size()); ++i)
      if (things_[i].box.contains(point) && (best < 0 || things_[i].layer >= things_[best].layer)) best = i;
    return best;
  }

  std::size_t path_length() const { return path_.size(); }
  int hovers() const { return hovers_; }

 private:
  void add(int x, int y, int width, int height, int layer,
           const std::shared_ptr<corva::kite::a3d::Animation>& pick_animation) {
    const Rect box{x - width / 2, y - height, x + width / 2, y};
    Pickable thing{std::make_shared<logic::Obj>(), std::make_shared<BoxRenderer>(layer, box), layer, box};
    thing.object->set_position(static_cast<float>(x), static_cast<float>(y));
    gui::add_obj_renderer_property(thing.object, thing.renderer);
    const auto property = gui::add_obj_selector_property(thing.object, pick_animation, false);
    property->set_hover_callback([this](bool entered) { hovers_ += entered; });
    selector_.add(thing.object);
    things_.push_back(std::move(thing));
  }

  corva::kite::Control root_;
  gui::ObjSelector selector_{root_};
  corva::kite::Input input_;
  std::shared_ptr<corva::kite::a3d::Animation> building_figure_;
  std::shared_ptr<corva::kite::a3d::Animation> customer_figure_;
  std::vector<Pickable> things_;
  std::vector<corva::math::Point2<int>> path_;
  int hovers_ = 0;
};

CrowdedBeach& beach() {
  static CrowdedBeach instance;
  return instance;
}

void BM_SelectorMove(benchmark::State& state) {
  CrowdedBeach& level = beach();
  const int hovers_before = level.hovers();
  std::size_t step = 0;
  for (auto _ : state) level.move(step++);
  state.counters["hovers_entered"] = level.hovers() - hovers_before;
}

void BM_RectangleLoop(benchmark::State& state) {
  const CrowdedBeach& level = beach();
  std::size_t step = 0;
  for (auto _ : state) benchmark::DoNotOptimize(level.top_most_at(step++));
}

BENCHMARK(BM_SelectorMove)->Name("Ours/PickUnderMovingCursor")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_RectangleLoop)->Name("Plain/FortyRectangles")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  // The application fills the rasteriser's table when it starts; the picks draw through it.
  Kite::InitRasterTable();
  std::printf("%d buildings and %d customers, each with a pick animation; the cursor sweeps %zu points of the view, "
              "one move a frame (aim: 300 us a move)\n",
              buildings, customers, beach().path_length());
  return RunWithRatios(argc, argv,
                       {{"Ours/PickUnderMovingCursor/process_time", "Plain/FortyRectangles/process_time"}});
}
