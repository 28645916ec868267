/*
 * Compares, at intervals, the lounges the customer router reports free with those already known to
 * be free, and marks each newly freed one with an animation and a sound. The update runs this
 * comparison and advances the effects it started, dropping the finished ones, while draw paints
 * what is left. The list of lounges is taken once at construction, and the game is kept by
 * reference, so it must outlive the renderer.
 */
#include "gui/renderers/OpenLoungesRenderer.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/Graphics.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_node = "root/game/open-lounges";
const std::string appeared_cue = "open-lounge-appeared";
constexpr float check_interval = 0.5f;

using Lounge = std::shared_ptr<logic::Building>;

bool holds(const std::vector<Lounge>& lounges, const Lounge& lounge) {
  return std::find(lounges.begin(), lounges.end(), lounge) != lounges.end();
}

}  // namespace

struct OpenLoungesRenderer::Impl {
  logic::Game& game;
  std::vector<Lounge> lounges;
  // Starts as a copy of all the lounges, so one that is free from the start counts as no change.
  // It must stay declared after lounges, from which it is initialised.
  std::vector<Lounge> known_free;
  float check_timer = 0.0f;
  std::vector<std::shared_ptr<kite::a3d::AnimationRender>> effects;
  // Read once, so that a fault in the skin shows when the level starts.
  std::shared_ptr<kite::a3d::Animation> animation;
  math::Vector2<int> offset;

  explicit Impl(logic::Game& game_)
      : game(game_), lounges(game_.buildings().of_kind(logic::building_lounge)), known_free(lounges) {
    kite::Skin& skin = *kite::properties_skin();
    const std::string file = skin.value(skin_node + "/animation", "path", "");
    if (!file.empty()) animation = skin.get_a3d_animation(core::data_path(file));
    offset = skin.offset(skin_node + "/offset");
  }

  // A lounge found taken leaves known_free, and when a later check finds it free it comes back
  // with an effect. One taken and freed between two checks goes unnoticed.
  void check() {
    std::vector<Lounge> free;
    game.customer_router().free_lounges(free);
    for (const Lounge& lounge : lounges) {
      const bool is_free = holds(free, lounge);
      const bool known = holds(known_free, lounge);
      if (is_free && !known) {
        known_free.push_back(lounge);
        start_effect(*lounge);
        play_sound(appeared_cue);
      } else if (!is_free && known) {
        std::erase(known_free, lounge);
      }
    }
  }

  // Without an animation the lounge still gets its cue.
  void start_effect(const logic::Building& lounge) {
    if (!animation) return;
    auto effect = std::make_shared<kite::a3d::AnimationRender>();
    effect->set_animation(animation);
    effect->set_position(lounge.position().x + static_cast<float>(offset.x),
                         lounge.position().y + static_cast<float>(offset.y));
    effects.push_back(std::move(effect));
  }
};

OpenLoungesRenderer::OpenLoungesRenderer(logic::Game& game)
    : BasicRenderer(overlay_layer), impl_(std::make_unique<Impl>(game)) {}

OpenLoungesRenderer::~OpenLoungesRenderer() = default;

int OpenLoungesRenderer::effect_count() const { return static_cast<int>(impl_->effects.size()); }

// Each effect draws on its own copy of the state, leaving the caller's as it was.
void OpenLoungesRenderer::draw(Kite::Graphics& g) {
  for (const auto& effect : impl_->effects) {
    Kite::Graphics copy = g;
    effect->render(copy);
  }
}

void OpenLoungesRenderer::update(float dt) {
  impl_->check_timer += dt;
  if (impl_->check_timer >= check_interval) {
    impl_->check();
    // The excess is dropped, not carried over: with frames of 0.2 s the check comes at 0.6 s, and
    // a single 2 s frame still causes one check.
    impl_->check_timer = 0.0f;
  }
  for (const auto& effect : impl_->effects) effect->update(dt);
  std::erase_if(impl_->effects, [](const auto& effect) { return effect->is_finished(); });
}

math::Rectangle2<int> OpenLoungesRenderer::bounds() const { return {0, 0, 1024, 768}; }

}  // namespace corva::tidewell::gui
