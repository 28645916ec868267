/*
 * Connects the click chain controller with what the player sees and hears of it. The controller
 * reports a new stage, a broken chain and an added step; the handlers pass stages and resets to
 * the gauge on the panel, and a higher stage also brings a message, particles and a sound. The
 * controller is registered on its own, while connecting the gauge and applying the level's setting
 * need the panel to exist.
 */
#include <string>

#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/Session.hpp"
#include "gui/controllers/ClickChainAnimationController.hpp"
#include "gui/controls/ClickChainViewControl.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/ParticlesRenderer.hpp"
#include "gui/common/sound_cues.hpp"

namespace corva::tidewell::gui {

namespace {

// The stage number is appended directly to both paths: stage 2 shows the message at
// "root/game/messages/click-chain2".
const std::string stage_message = "root/game/messages/click-chain";
const std::string stage_particles = "root/particles/click-chain";

}  // namespace

ClickChainAnimationController& GameDesktop::click_chain_controller() const { return *impl_->click_chain_controller; }

const ClickChainViewControl& GameDesktop::click_chain_view() const { return impl_->interface->click_chain_view(); }

void GameDesktop::Impl_::register_click_chain() {
  add_listener(click_chain_controller);
  // The callbacks capture the desktop's implementation by its bare pointer, so they must not be
  // called after it is destroyed.
  click_chain_controller->set_stage_changed_callback(
      [this](int old_stage, int new_stage) { on_click_chain_stage(old_stage, new_stage); });
  click_chain_controller->set_chain_broken_callback([this] { on_click_chain_reset(); });
  click_chain_controller->set_step_added_callback([this] { on_click_chain_added(); });
}

void GameDesktop::Impl_::connect_click_chain_view() {
  interface->click_chain_view().set_controller(click_chain_controller);
}

// The level's common settings switch the chain and its gauge on or off together.
void GameDesktop::Impl_::apply_click_chain_setting() {
  // Without a current level the chain counts as enabled.
  const auto level = session.current_level();
  const bool enabled = !level || level->common_settings().click_chain_enabled();
  click_chain_controller->set_enabled(enabled);
  interface->click_chain_view().set_visible(enabled);
}

// Only a rise is celebrated; the view follows every change.
void GameDesktop::Impl_::on_click_chain_stage(int old_stage, int new_stage) {
  if (new_stage > old_stage) {
    const std::string stage = std::to_string(new_stage);
    show_message(stage_message + stage);
    // The particles are optional: without their renderer the message and the sound still come.
    if (particles_renderer) particles_renderer->emit_at_skin_position(stage_particles + stage);
    play_sound_set("click-chain");
  }
  // The gauge takes unsigned stages, so neither stage may be negative here: -1 would turn into a
  // huge number.
  interface->click_chain_view().stage_changed(static_cast<unsigned>(old_stage), static_cast<unsigned>(new_stage));
}

void GameDesktop::Impl_::on_click_chain_reset() { interface->click_chain_view().reset_stages(); }

}  // namespace corva::tidewell::gui
