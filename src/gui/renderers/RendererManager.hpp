#pragma once

#include <functional>
#include <memory>

namespace Kite {
class Graphics;
}

namespace corva::tidewell::gui {

class BasicRenderer;

// Keeps the renderers of a scene in the order they were added, advances them
// once per frame and draws them by layer. Scene-layer renderers are drawn one
// after another, each whole (under part, then main part); renderers sharing
// any other layer draw all their under parts before their main parts.
// Renderers added or cleared while the manager walks its list (from a
// renderer's update or drawing) take effect once the walk is over.
class RendererManager {
 public:
  // Whether a goes before (below) b among the scene-layer renderers. It must
  // be a strict weak order; equal renderers keep the order of addition.
  using DrawOrder = std::function<bool(const BasicRenderer& a, const BasicRenderer& b)>;

  RendererManager();
  ~RendererManager();
  RendererManager(const RendererManager&) = delete;
  RendererManager& operator=(const RendererManager&) = delete;

  // Raises on a null renderer. The same renderer may be added twice.
  void add_renderer(const std::shared_ptr<BasicRenderer>& renderer);
  // Advances every unfinished renderer; nothing while paused.
  void update(float dt);
  // Drops the finished renderers, then draws the others.
  void draw(Kite::Graphics& g);
  // Not counted: one resume ends any number of pauses. While paused only the
  // renderers visible when paused are drawn.
  void pause();
  void resume();
  bool is_paused() const;
  void clear();
  // Empty: scene-layer renderers are drawn in the order of addition.
  void set_draw_order(DrawOrder order);

  unsigned count() const;
  // Raises "Attempt to take non-existent renderer" for an index past the end.
  const std::shared_ptr<BasicRenderer>& renderer(unsigned index) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
