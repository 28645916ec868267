/*
 * Draws one straight line per frame between the rounded positions of a customer and its shark. The
 * customer is held only weakly, so the line vanishes by itself once the customer is gone or has no
 * shark.
 */
#include "gui/renderers/SharkDebugRendererLink.hpp"

#include "engine/Color.hpp"
#include "engine/Graphics.hpp"
#include "logic/Customer.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/SharkBonusDebugProperty.hpp"

namespace corva::tidewell::gui {

SharkDebugRendererLink::SharkDebugRendererLink(const std::shared_ptr<logic::Customer>& customer)
    : customer_(customer) {}

SharkDebugRendererLink::~SharkDebugRendererLink() = default;

void SharkDebugRendererLink::on_draw(Kite::Graphics& g) {
  const auto customer = customer_.lock();
  // Both shark() steps are tested because the target position below is read through them
  // unchecked.
  if (!customer || !customer->shark() || !customer->shark()->shark()) return;
  const auto debug = logic::property<logic::SharkBonusDebugProperty>(*customer);
  // Without the debug property the colour value is 0, and the line is still drawn.
  g.SetColor(Kite::Color(debug ? debug->colour() : 0u));
  const auto from = math::round_to_point2({customer->position().x, customer->position().y});
  const auto& target = customer->shark()->shark()->position();
  const auto to = math::round_to_point2({target.x, target.y});
  g.DrawLine(from.x, from.y, to.x, to.y);
}

}  // namespace corva::tidewell::gui
