/*
 * Adapts a render of the animation library to the interface the game data uses, forwarding each
 * call to the shared instance.
 */
#include "core/A3dAnimationRender.hpp"

#include "animation/AnimationRender.hpp"

namespace corva::tidewell::core {

// A null pointer becomes a default-constructed render, so the methods dereference render_
// unchecked.
A3dAnimationRender::A3dAnimationRender(std::shared_ptr<kite::a3d::AnimationRender> render)
    : render_(render ? std::move(render) : std::make_shared<kite::a3d::AnimationRender>()) {}

bool A3dAnimationRender::has_animation() const { return render_->has_animation(); }

void A3dAnimationRender::set_mirrored(bool mirrored) { render_->set_mirrored(mirrored); }

math::Rectangle2<float> A3dAnimationRender::out_box() const { return render_->out_box(); }

}  // namespace corva::tidewell::core
