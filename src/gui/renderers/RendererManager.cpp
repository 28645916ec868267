/*
 * Owns the list of renderers and walks it to update and draw them. Drawing drops the finished
 * ones, collects the visible ones into a pass of layer and pointer, sorts it by layer and draws it
 * in runs of equal layer. Both walks hold a Walk guard, during which additions and clears are only
 * noted; they are applied when the outermost guard ends.
 */
#include "gui/renderers/RendererManager.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "corva/Exception.hpp"
#include "engine/Graphics.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::gui {

namespace {

// A renderer collected for one drawing pass with the layer it is drawn at.
// The manager's list keeps it alive: the list does not change during a walk.
struct LayeredRenderer {
  int layer;
  BasicRenderer* renderer;
};

}  // namespace

struct RendererManager::Impl {
  std::vector<std::shared_ptr<BasicRenderer>> renderers;
  bool paused = false;
  DrawOrder draw_order;

  // Changes asked for while the list is walked, applied after the walk.
  int walk_depth = 0;
  bool clear_pending = false;
  std::vector<std::shared_ptr<BasicRenderer>> pending;

  // Refilled by each draw, and its plain pointers hold only until that walk ends.
  std::vector<LayeredRenderer> pass;
  // Indices in pass of the scene-layer entries, which order_scene rearranges among themselves.
  std::vector<std::size_t> scene_slots;

  // Marks the list as walked for its lifetime; the last walker applies the
  // changes asked for meanwhile.
  class Walk {
   public:
    explicit Walk(Impl& impl) : impl_(impl) { ++impl_.walk_depth; }
    ~Walk() {
      if (--impl_.walk_depth == 0) impl_.apply_pending();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    Impl& impl_;
  };

  void apply_pending() {
    // Clearing comes first, so that renderers added after the clear request survive it.
    if (clear_pending) renderers.clear();
    clear_pending = false;
    renderers.insert(renderers.end(), pending.begin(), pending.end());
    pending.clear();
  }

  void drop_finished() {
    std::erase_if(renderers, [](const std::shared_ptr<BasicRenderer>& r) { return r->is_finished(); });
  }

  void collect_pass() {
    pass.clear();
    pass.reserve(renderers.size());
    scene_slots.clear();
    // Each scene renderer gets a number of its own, so three of them take scene_layer, scene_layer
    // + 1 and scene_layer + 2. That makes each a separate run in draw_pass, drawn whole before the
    // next.
    int scene_number = BasicRenderer::scene_layer;
    for (const auto& renderer : renderers) {
      if (paused && !renderer->visible_when_paused()) continue;
      const int layer = renderer->layer();
      if (layer == BasicRenderer::unmanaged_layer) continue;
      if (layer == BasicRenderer::scene_layer) {
        scene_slots.push_back(pass.size());
        pass.push_back({scene_number++, renderer.get()});
      } else {
        pass.push_back({layer, renderer.get()});
      }
    }
    if (draw_order) order_scene();
  }

  // Numbers the scene renderers by the draw order instead of the list order;
  // every other entry keeps its place in the pass.
  void order_scene() {
    std::vector<BasicRenderer*> scene;
    scene.reserve(scene_slots.size());
    for (const std::size_t slot : scene_slots) scene.push_back(pass[slot].renderer);
    std::stable_sort(scene.begin(), scene.end(),
                     [this](const BasicRenderer* a, const BasicRenderer* b) { return draw_order(*a, *b); });
    // Only the pointers move; the ascending layer numbers stay in their slots, so the sorted order
    // becomes the drawing order.
    for (std::size_t i = 0; i < scene_slots.size(); ++i) pass[scene_slots[i]].renderer = scene[i];
  }

  void draw_pass(Kite::Graphics& g) {
    // A stable sort keeps renderers of one layer in the order they were added.
    std::stable_sort(pass.begin(), pass.end(),
                     [](const LayeredRenderer& a, const LayeredRenderer& b) { return a.layer < b.layer; });
    for (auto run = pass.begin(); run != pass.end();) {
      const auto run_end = std::find_if(run, pass.end(), [&](const LayeredRenderer& e) { return e.layer != run->layer; });
      for (auto it = run; it != run_end; ++it) it->renderer->draw_under(g);
      for (auto it = run; it != run_end; ++it) it->renderer->draw(g);
      run = run_end;
    }
  }
};

RendererManager::RendererManager() : impl_(std::make_unique<Impl>()) {}

RendererManager::~RendererManager() = default;

void RendererManager::add_renderer(const std::shared_ptr<BasicRenderer>& renderer) {
  if (!renderer) raise_runtime_error(CORVA_HERE, "Attempt to add null renderer");
  if (impl_->walk_depth > 0)
    impl_->pending.push_back(renderer);
  else
    impl_->renderers.push_back(renderer);
}

void RendererManager::update(float dt) {
  // Checked once, before the walk: a pause asked for by a renderer's update takes effect from the
  // next call.
  if (impl_->paused) return;
  Impl::Walk walk(*impl_);
  for (const auto& renderer : impl_->renderers)
    if (!renderer->is_finished()) renderer->update(dt);
}

void RendererManager::draw(Kite::Graphics& g) {
  g.PushState();
  {
    Impl::Walk walk(*impl_);
    // Must come before collecting, since removing a renderer later could leave its pointer
    // dangling in the pass.
    impl_->drop_finished();
    impl_->collect_pass();
    impl_->draw_pass(g);
  }
  g.PopState();
}

void RendererManager::pause() { impl_->paused = true; }

void RendererManager::resume() { impl_->paused = false; }

bool RendererManager::is_paused() const { return impl_->paused; }

void RendererManager::clear() {
  if (impl_->walk_depth == 0) {
    impl_->renderers.clear();
    return;
  }
  impl_->clear_pending = true;
  // Forgets the additions noted so far: during a walk, adding A, clearing and adding B leaves only
  // B. The current walk still finishes with the old list.
  impl_->pending.clear();
}

void RendererManager::set_draw_order(DrawOrder order) { impl_->draw_order = std::move(order); }

// Leaves out additions still waiting for a walk to end, and includes finished renderers until the
// next draw drops them.
unsigned RendererManager::count() const { return static_cast<unsigned>(impl_->renderers.size()); }

const std::shared_ptr<BasicRenderer>& RendererManager::renderer(unsigned index) const {
  if (index >= impl_->renderers.size()) raise_runtime_error(CORVA_HERE, "Attempt to take non-existent renderer");
  // The reference points into the list, so it must not be kept across additions, clears or draws.
  return impl_->renderers[index];
}

}  // namespace corva::tidewell::gui
