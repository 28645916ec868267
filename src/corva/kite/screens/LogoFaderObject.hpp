#pragma once

namespace Kite {
class Graphics;
}

namespace corva::kite {

class LogoFaderScreen;

// One logo of the logo fader: advanced while it is the shown logo and drawn
// with the screen's fade factor (0 hidden .. 1 fully shown).
class LogoFaderObject {
 public:
  virtual ~LogoFaderObject() = default;
  virtual void update(float dt) { (void)dt; }
  virtual void draw(Kite::Graphics& g, float factor) = 0;
  // Seconds at full factor; negative takes the screen's show time.
  virtual float show_time(const LogoFaderScreen& screen) const {
    (void)screen;
    return -1.0F;
  }
};

}  // namespace corva::kite
