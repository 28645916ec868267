#pragma once

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::tidewell::gui {

// One thing of the level scene that a RendererManager advances and draws.
// The layer orders the drawing: lower layers lie below. Scene objects share
// scene_layer and are drawn one after another; overlay_layer lies above the
// scene; unmanaged_layer is never drawn by a manager (its owner draws it).
class BasicRenderer {
 public:
  static constexpr int scene_layer = 1000;
  static constexpr int overlay_layer = 10000;
  static constexpr int unmanaged_layer = -1;

  explicit BasicRenderer(int layer) : layer_(layer) {}
  virtual ~BasicRenderer() = default;
  BasicRenderer(const BasicRenderer&) = delete;
  BasicRenderer& operator=(const BasicRenderer&) = delete;

  // True once there is nothing more to show; the manager then drops it.
  virtual bool is_finished() const = 0;
  virtual void draw(Kite::Graphics& g) = 0;
  // What lies beneath the drawings of the renderers of the same layer.
  virtual void draw_under(Kite::Graphics& g) = 0;
  virtual void update(float dt) = 0;
  virtual bool visible_when_paused() const = 0;
  // The base point on the ground; INT_MAX in both coordinates means none.
  virtual math::Point2<int> sort_point() const;
  // The area covered, in scene pixels; what picking derives its rectangle from.
  virtual math::Rectangle2<int> bounds() const;

  int layer() const { return layer_; }
  // A special action lifts a character above the scene and back; the
  // manager and the picking read the layer anew every frame.
  void set_layer(int layer) { layer_ = layer; }

 private:
  int layer_;
};

}  // namespace corva::tidewell::gui
