/*
 * Plays growing, fading copies of animation renders. Adding a render makes a copy of it; each
 * update turns the frame time into whole fixed steps, changes scale and alpha by them, lays the
 * copy back on its source and drops finished effects. An effect shares ownership of its source, so
 * the source lives at least as long as the effect. Copies are drawn in the order they were added.
 */
#include "gui/renderers/DecorAppearingRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <list>

#include "animation/AnimationRender.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/Color.hpp"
#include "gui/renderers/fixed_step.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/decor-appearing-renderer";
constexpr float default_scale_speed = 1.5f;
constexpr float default_alpha_speed = 0.9f;
// An effect that does not fade (a fading speed of 0 or less) ends all the
// same: the copy has grown long enough by then.
constexpr float longest_effect = 10.0f;
// More steps than any effect lives (an endless frame time would count for ever).
constexpr float max_steps = 1e6f;

// Without a skin the default applies, so effects still grow and fade.
float skin_float(const char* name, float default_value) {
  kite::Skin* skin = kite::properties_skin();
  return skin ? skin->float_variator_or(skin_id, name, default_value) : default_value;
}

}  // namespace

class DecorAppearingRenderer::Impl {
 public:
  // One copy being played. It reads the speeds when created, so a running effect keeps those it
  // began with.
  struct Effect {
    explicit Effect(const std::shared_ptr<kite::a3d::AnimationRender>& from)
        : source(from), copy(std::make_shared<kite::a3d::AnimationRender>()) {
      copy->set_animation(source->animation());
      const auto position = source->position();
      copy->set_position(position.x, position.y);
      copy->set_mirrored(source->mirrored());
      copy->set_time(source->time());
    }

    void advance(float dt, float step) {
      // The source dictates the time, so that both show the same moment of the animation.
      copy->set_time(source->time());
      accumulator += dt;
      // Counted at once rather than subtracted step by step, whose rounding
      // would lose a step (0.5 s makes 25 steps of 0.02 s, not 24 and a rest).
      const float steps = std::min(std::floor(accumulator / step + 1e-4f), max_steps);
      // The rest waits for the next update: 0.05 s in steps of 0.02 s takes 2 steps and keeps 0.01
      // s. The small allowance in the count can take a step slightly early, hence the floor at
      // zero.
      accumulator = std::max(accumulator - steps * step, 0.0f);
      for (float taken = 0; taken < steps && !finished; ++taken) {
        lifetime += step;
        scale += scale_speed * step;
        alpha -= alpha_speed * step;
        // At the default speeds alpha reaches 0 after about 1.1 s, when the scale is about 1 + 1.5
        // * 1.1 = 2.65.
        finished = alpha <= 0.0f || lifetime >= longest_effect;
      }
      // The last step can take alpha below 0, and a negative speed can take it above 1; the colour
      // below needs 0 to 1.
      alpha = std::clamp(alpha, 0.0f, 1.0f);
      Kite::Color color = copy->color();
      color.alpha = static_cast<int>(alpha * 255.0f + 0.5f);
      copy->set_color(color);
      copy->set_scale(scale);
      // Must follow set_scale, as it measures the copy's box.
      recentre();
      copy->update(dt);
    }

    // Lays the copy's box centre on the source's.
    void recentre() {
      const auto mine = copy->out_box();
      const auto theirs = source->out_box();
      // The difference of the left edges and half that of the widths give the distance between the
      // centres. A copy from 90 to 130 over a source from 95 to 115 gives 5 - 10 = -5, which moves
      // its centre from 110 to 105.
      const float dx = -(mine.left - theirs.left) - ((mine.right - mine.left) - (theirs.right - theirs.left)) / 2.0f;
      const float dy = -(mine.top - theirs.top) - ((mine.bottom - mine.top) - (theirs.bottom - theirs.top)) / 2.0f;
      const auto position = copy->position();
      copy->set_position(position.x + dx, position.y + dy);
    }

    std::shared_ptr<kite::a3d::AnimationRender> source;
    std::shared_ptr<kite::a3d::AnimationRender> copy;
    float scale = 1.0f;
    float alpha = 1.0f;
    float accumulator = 0.0f;
    float scale_speed = skin_float("scale_speed", default_scale_speed);
    float alpha_speed = skin_float("alpha_speed", default_alpha_speed);
    float lifetime = 0.0f;
    bool finished = false;
  };

  std::list<Effect> effects;
};

DecorAppearingRenderer::DecorAppearingRenderer(kite::Control& parent, core::Session&)
    : kite::BasicStatic(parent, ""), impl_(std::make_unique<Impl>()) {
  set_input_transparent(true);
}

DecorAppearingRenderer::~DecorAppearingRenderer() = default;

void DecorAppearingRenderer::add(const std::shared_ptr<kite::a3d::AnimationRender>& source) {
  if (source) impl_->effects.emplace_back(source);
}

void DecorAppearingRenderer::update(float dt) {
  const float step = fixed_step();
  for (Impl::Effect& effect : impl_->effects) effect.advance(dt, step);
  // Done before the next draw, so a finished effect is not drawn again.
  impl_->effects.remove_if([](const Impl::Effect& effect) { return effect.finished; });
}

unsigned DecorAppearingRenderer::effect_count() const { return static_cast<unsigned>(impl_->effects.size()); }

const kite::a3d::AnimationRender* DecorAppearingRenderer::effect_copy(unsigned index) const {
  if (index >= impl_->effects.size()) return nullptr;
  // A list has no random access, so this walks index steps. The pointer is borrowed and must not
  // be kept past an update, which may drop the effect.
  return std::next(impl_->effects.begin(), index)->copy.get();
}

void DecorAppearingRenderer::on_draw(Kite::Graphics& g) {
  for (Impl::Effect& effect : impl_->effects) effect.copy->render(g);
}

}  // namespace corva::tidewell::gui
