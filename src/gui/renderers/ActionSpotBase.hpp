#pragma once

#include "corva/kite/screens/BasicSpot.hpp"

namespace corva::tidewell::gui {

// A picture or a line of text that fades in over about a third of a second
// (alpha grows by 3 a second) and then stays. Its owner places, updates and
// draws it; a row of them is shown one after another by starting the next
// when the current one reports that it is fully shown.
class ActionSpotBase : public kite::BasicSpot {
 public:
  static constexpr float fade_speed = 3.0f;

  // True once the spot is drawn fully opaque.
  bool is_shown() const;
  float alpha() const;

  // Advances the fade; always true.
  bool on_update(float dt) override;

 protected:
  // Called when the fade advanced, with the new alpha.
  virtual void on_alpha_changed() {}

 private:
  float alpha_ = 0.0f;
};

}  // namespace corva::tidewell::gui
