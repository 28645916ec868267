/*
 * Moves an animation along with a customer it holds weakly. The update copies the customer's
 * position and advances the animation, and drawing renders the result as it stands; both stop once
 * the customer is gone. The animation is taken from the skin once, at construction.
 */
#include "gui/renderers/CustomerShadowRendererLink.hpp"

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "logic/Customer.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string animation_node = "root/game/customer-shadow/animation";

}  // namespace

CustomerShadowRendererLink::CustomerShadowRendererLink(const std::shared_ptr<logic::Customer>& customer)
    : customer_(customer), render_(std::make_unique<kite::a3d::AnimationRender>()) {
  kite::Skin* skin = kite::properties_skin();
  // Without a skin or a path the render is left with no animation, and the link otherwise works as
  // usual.
  if (skin && skin->attribute_exist(animation_node, "path"))
    render_->set_animation(skin->get_a3d_animation(skin->path(animation_node)));
}

CustomerShadowRendererLink::~CustomerShadowRendererLink() = default;

void CustomerShadowRendererLink::on_update(float dt) {
  const auto customer = customer_.lock();
  if (!customer) return;
  render_->set_position(customer->position().x, customer->position().y);
  render_->update(dt);
}

void CustomerShadowRendererLink::on_draw(Kite::Graphics& g) {
  if (!customer_.expired()) render_->render(g);
}

}  // namespace corva::tidewell::gui
