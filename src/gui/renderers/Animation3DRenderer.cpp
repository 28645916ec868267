/*
 * Presents a single a3d render as a scene renderer, passing drawing, updating and the finished
 * test on to it. The render is shared with boxed_, so the bounds come from the same object that is
 * drawn. The sort point is the render's own position, rounded.
 */
#include "gui/renderers/Animation3DRenderer.hpp"

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "corva/kite/gui/Skin.hpp"

namespace corva::tidewell::gui {

// render_ is declared before boxed_ and so is built first, as boxed_ is made from it.
Animation3DRenderer::Animation3DRenderer(const std::string& path)
    : BasicRenderer(scene_layer), render_(std::make_shared<kite::a3d::AnimationRender>()),
      boxed_(render_) {
  kite::Skin* skin = kite::properties_skin();
  if (auto animation = skin ? skin->get_a3d_animation(path) : nullptr) {
    render_->set_animation(std::move(animation));
    render_->set_position(0.0f, 0.0f);
  }
}

Animation3DRenderer::~Animation3DRenderer() = default;

bool Animation3DRenderer::is_finished() const { return render_->is_finished(); }

void Animation3DRenderer::draw(Kite::Graphics& g) { render_->render(g); }

void Animation3DRenderer::update(float dt) { render_->update(dt); }

math::Point2<int> Animation3DRenderer::sort_point() const {
  const math::Point2<float> position = render_->position();
  return math::round_to_point2({position.x, position.y});
}

math::Rectangle2<int> Animation3DRenderer::bounds() const { return boxed_.truncated_out_box(); }

}  // namespace corva::tidewell::gui
