#include <algorithm>
#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/renderers/ParticlesRenderer.hpp"
#include "gui/screens/ScreenSystem.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string money_message = "root/game/messages/inc-money";
const std::string item_taken_particles = "root/particles/item-taken";
const std::string click_chain_particles = "root/particles/click-chain";

}  // namespace

// A level started again on the same desktop leaves none of the last one's
// effects drawn.
void GameDesktop::Impl_::create_particles_renderer() {
  if (particles_renderer) particles_renderer->remove_from_parent();
  particles_renderer = std::make_shared<ParticlesRenderer>(desktop, screen_system);
  particles_renderer->set_position({0, 0});
  particles_renderer->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
  add_renderer(particles_renderer);
  // The level's effects are read now, so that a fault in them stops the
  // level before it starts rather than in the middle of it.
  particles_renderer->prepare(item_taken_particles);
  kite::Skin& skin = *kite::properties_skin();
  for (int stage = 1; skin.attribute_exist(click_chain_particles + std::to_string(stage), "psi"); ++stage)
    particles_renderer->prepare(click_chain_particles + std::to_string(stage));
}

void GameDesktop::Impl_::create_text_renderer() {
  if (text_renderer) text_renderer->remove_from_parent();
  text_renderer = std::make_shared<MovableTextRenderer>(desktop);
  text_renderer->attach_to_parent();
  text_renderer->set_position({0, 0});
  text_renderer->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
  // The hints' balloons are drawn over the level: a message under one would
  // have a tail cut into its words.
  text_renderer->keep_clear_of([this] { return hint_balloon_boxes(); }, [this] { return scene_room(); });
  add_renderer(text_renderer);
}

// Both renderers come with the level's start; a call before it shows nothing.
// Once the mission is over the beach's end has the stage: no message comes.
void GameDesktop::Impl_::show_message(const std::string& path) {
  if (text_renderer && !mission_over) text_renderer->show_message(path);
}

void GameDesktop::Impl_::show_text(const std::string& path, const std::wstring& text,
                                   const math::Point2<int>& start, const math::Point2<int>& end) {
  if (text_renderer && !mission_over) text_renderer->show_text(path, text, start, end);
}

void GameDesktop::Impl_::start_particles(const std::string& path, const math::Point2<int>& position) {
  if (particles_renderer) particles_renderer->emit(path, position);
}

// The payment floats up by the offset, but never higher than the skin's "lowest_top" of the message
// (0: anywhere): a guest near the top of the beach would send it over the panel's goal.
void GameDesktop::Impl_::show_money_message(const math::Point2<int>& point, int paid,
                                            const math::Vector2<int>& offset) {
  const std::wstring text =
      kite::skin()->text_with_substitutions(money_message, {{L"%money%", std::to_wstring(paid)}});
  const int highest = kite::properties_skin()->float_value_or(money_message, "lowest_top", 0);
  show_text(money_message, text, point, {point.x + offset.x, std::max(point.y + offset.y, highest)});
}

}  // namespace corva::tidewell::gui
