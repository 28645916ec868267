/*
 * Draws the layers behind the Impl's drawers: the sky only once the level has started, the
 * mission-over animation while its flag is set, the effects unconditionally.
 */
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"

namespace corva::tidewell::gui {

void GameDesktopSearching::Impl::draw_sky(Kite::Graphics& g) {
  if (!started) return;
  moon_render->render(g);
  top_render->render(g);
}

void GameDesktopSearching::Impl::draw_mission_over(Kite::Graphics& g) {
  if (mission_over) mission_over_render->render(g);
}

void GameDesktopSearching::Impl::draw_effects(Kite::Graphics& g) { effect_renderers.draw(g); }

}  // namespace corva::tidewell::gui
