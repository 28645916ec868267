#pragma once

#include <memory>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

// Greets a newly bought decor or building on the upgrades screen: a copy of
// its render drawn over it, growing and fading in fixed steps until it is
// gone. The object's own render is left untouched and is followed every
// update. A control that lets the mouse through, not a scene renderer: its
// owner adds renders and advances it. Skin "root/decor-appearing-renderer"
// ("scale_speed", "alpha_speed"). Main thread only.
class DecorAppearingRenderer : public kite::BasicStatic {
 public:
  DecorAppearingRenderer(kite::Control& parent, core::Session& session);
  ~DecorAppearingRenderer() override;

  // A null render is ignored.
  void add(const std::shared_ptr<kite::a3d::AnimationRender>& source);
  // Advances every effect, then drops those that have faded out.
  void update(float dt);
  unsigned effect_count() const;
  // The growing copy of the effect at the index, in order of addition;
  // null past the end.
  const kite::a3d::AnimationRender* effect_copy(unsigned index) const;

  void on_draw(Kite::Graphics& g) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
