/*
 * Blends two animated pictures by their alpha, following the zone under the arrow. zone_changed
 * records the zones left and entered and restarts the fade's clock on entry to the so-so zone.
 * update picks the direction of the fade from that pair, sets the alphas and then advances both
 * animations.
 */
#include "gui/controllers/MiniGameZoneClickAlphaRenderer.hpp"

#include <algorithm>

#include "animation/AnimationRender.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "gui/controllers/MiniGameZoneClickId.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr int bad = static_cast<int>(MiniGameZoneClickId::bad);
constexpr int so_so = static_cast<int>(MiniGameZoneClickId::so_so);
constexpr int good = static_cast<int>(MiniGameZoneClickId::good);

// Takes an alpha from 0 to 1 and drops the fraction after scaling: 0.5 becomes 127.
void set_alpha(kite::a3d::AnimationRender& render, float alpha) {
  render.set_color(Kite::Color(255, 255, 255, static_cast<int>(alpha * 255.0f)));
}

}  // namespace

struct MiniGameZoneClickAlphaRenderer::Impl {
  std::shared_ptr<kite::a3d::AnimationRender> bad_render;
  std::shared_ptr<kite::a3d::AnimationRender> good_render;
  // Seconds spent on the current fade, held at the interval once it is reached.
  float elapsed = 0.0f;
  float interval = 1.0f;
  int current_zone = -1;
  int previous_zone = -1;
  Holders holders;

  // The share of the cross-fade done. An interval of 0 or less fades at
  // once rather than dividing by it.
  float fade_share() const { return interval > 0.0f ? std::min(elapsed / interval, 1.0f) : 1.0f; }

  // The alphas are set before the time is added, so a fade's first step shows its starting state.
  // With an interval of 2 and steps of 0.5 the shares run 0, 0.25, 0.5, 0.75, 1.
  void fade(kite::a3d::AnimationRender& from, kite::a3d::AnimationRender& to, float dt) {
    const float share = fade_share();
    set_alpha(from, 1.0f - share);
    set_alpha(to, share);
    // The inner max keeps the cap at 0 for a negative interval, so elapsed cannot fall below zero
    // through it.
    elapsed = std::min(elapsed + dt, std::max(interval, 0.0f));
  }
};

MiniGameZoneClickAlphaRenderer::MiniGameZoneClickAlphaRenderer(const std::string& path)
    : impl_(std::make_unique<Impl>()) {
  auto holder = std::make_shared<kite::KitePropertyHolder>(path, kite::common_property_manager_id);
  // The updater captures the Impl, not the renderer: the Impl stays at one address on the heap and
  // owns the holder.
  holder->get_float("so_so_time_interval", 1.0f, properties::make_property_value_updater<float>(
                                                     [impl = impl_.get()](float seconds) { impl->interval = seconds; }));
  impl_->holders.push_back(std::move(holder));
  impl_->bad_render = load_render(path + "/spot-bad", impl_->holders);
  impl_->good_render = load_render(path + "/spot-good", impl_->holders);
  // Until a zone is announced, the good picture stays hidden.
  set_alpha(*impl_->good_render, 0.0f);
}

MiniGameZoneClickAlphaRenderer::~MiniGameZoneClickAlphaRenderer() = default;

void MiniGameZoneClickAlphaRenderer::update(float dt) {
  Impl& impl = *impl_;
  // The zone left decides the direction. Entering the so-so zone from none (-1) matches no branch,
  // and the alphas stay as they are.
  if (impl.current_zone == so_so && impl.previous_zone == bad) {
    impl.fade(*impl.bad_render, *impl.good_render, dt);
  } else if (impl.current_zone == so_so && impl.previous_zone == good) {
    impl.fade(*impl.good_render, *impl.bad_render, dt);
  } else if (impl.current_zone == good) {
    set_alpha(*impl.good_render, 1.0f);
  } else if (impl.current_zone == bad) {
    set_alpha(*impl.bad_render, 1.0f);
  }
  impl.bad_render->update(dt);
  impl.good_render->update(dt);
}

void MiniGameZoneClickAlphaRenderer::draw(Kite::Graphics* g) {
  // The good picture lies over the bad one whichever way the fade runs.
  impl_->bad_render->render(*g);
  impl_->good_render->render(*g);
}

void MiniGameZoneClickAlphaRenderer::zone_changed(int previous, int current) {
  impl_->previous_zone = previous;
  impl_->current_zone = current;
  if (current == bad) set_alpha(*impl_->bad_render, 1.0f);
  if (current == good) set_alpha(*impl_->good_render, 1.0f);
  if (current == so_so) impl_->elapsed = 0.0f;
}

int MiniGameZoneClickAlphaRenderer::bad_alpha() const { return impl_->bad_render->color().alpha; }

int MiniGameZoneClickAlphaRenderer::good_alpha() const { return impl_->good_render->color().alpha; }

}  // namespace corva::tidewell::gui
