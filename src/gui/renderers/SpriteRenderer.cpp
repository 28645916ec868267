/*
 * Places and plays the animation of a scene sprite that it does not own. Each method locks the
 * weak pointer for itself, so the sprite may vanish between two calls; draw and update then do
 * nothing and is_finished turns true. The sprite's position says where the animation is drawn, its
 * base position where it sorts.
 */
#include "gui/renderers/SpriteRenderer.hpp"

#include "animation/AnimationRender.hpp"
#include "core/AnimationRender.hpp"
#include "core/SpriteDescriptor.hpp"
#include "gui/renderers/scene_drawing.hpp"

namespace corva::tidewell::gui {

SpriteRenderer::SpriteRenderer(const std::shared_ptr<core::SpriteDescriptor>& sprite)
    : BasicRenderer(scene_layer), sprite_(sprite) {}

SpriteRenderer::~SpriteRenderer() = default;

bool SpriteRenderer::is_finished() const {
  const auto sprite = sprite_.lock();
  return !sprite || sprite->is_removed();
}

void SpriteRenderer::draw(Kite::Graphics& g) {
  const auto sprite = sprite_.lock();
  if (!sprite) return;
  // The position is passed on at each draw, so a moved sprite needs no notice. With no playing
  // instance only the anchor cross is drawn.
  if (auto* animation = playing_instance(sprite->animation())) {
    const math::Point2<int> position = sprite->position();
    animation->set_position(static_cast<float>(position.x), static_cast<float>(position.y));
    animation->render(g);
  }
  draw_anchor_cross(g, sort_point(), bounds());
}

void SpriteRenderer::update(float dt) {
  const auto sprite = sprite_.lock();
  if (!sprite) return;
  if (auto* animation = playing_instance(sprite->animation())) animation->update(dt);
}

math::Point2<int> SpriteRenderer::sort_point() const {
  const auto sprite = sprite_.lock();
  return sprite ? sprite->base_position() : BasicRenderer::sort_point();
}

math::Rectangle2<int> SpriteRenderer::bounds() const {
  const auto sprite = sprite_.lock();
  return sprite ? sprite->animation_box() : math::Rectangle2<int>{};
}

}  // namespace corva::tidewell::gui
