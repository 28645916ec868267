/*
 * Fills a red square centred on the shark while its bonus forbids scaring, asking for that state
 * anew at each draw.
 */
#include "gui/renderers/SharkScareStateRendererLink.hpp"

#include "engine/Color.hpp"
#include "engine/Graphics.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {

SharkScareStateRendererLink::SharkScareStateRendererLink(const std::shared_ptr<logic::SharkBonus>& shark_bonus)
    : shark_bonus_(shark_bonus) {}

SharkScareStateRendererLink::~SharkScareStateRendererLink() = default;

void SharkScareStateRendererLink::on_draw(Kite::Graphics& g) {
  const auto bonus = shark_bonus_.lock();
  if (!bonus || bonus->scaring_allowed() || !bonus->shark()) return;
  const auto& position = bonus->shark()->position();
  g.SetColor(Kite::Color(255, 0, 0, 255));
  // Half the side is taken off each coordinate: a shark at (100, 60) gets the square from (80, 40)
  // to (120, 80).
  g.FillRect(static_cast<int>(position.x - 20.0f), static_cast<int>(position.y - 20.0f), 40, 40);
}

}  // namespace corva::tidewell::gui
