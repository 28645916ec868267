#pragma once

#include <functional>
#include <memory>

#include "corva/kite/screens/BasicButton.hpp"

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

// The picture button inside a customer's order balloon: the wanted item
// (drawn smaller while pressed), which takes the clicks and hovers, and
// warns while the customer's patience is nearly spent with a blinking
// picture and a looping warning sound.
class CustomerOrderTooltipControl : public kite::BasicButton {
 public:
  CustomerOrderTooltipControl();
  ~CustomerOrderTooltipControl() override;

  // Drops the picture; the next update builds the new one.
  void set_customer(const std::weak_ptr<logic::Customer>& customer);
  void set_on_rebuilt(std::function<void()> callback);
  // (0, 0) without a picture.
  math::Dimensions2<int> image_dimensions() const;
  // With a picture: drawn at 0.85 while pressed.
  void set_pressed(bool pressed);
  // The item pictures that match the seller's hands, or their faded forms;
  // takes effect at the next build.
  void set_matched(bool matched);
  // The picture of the order's first request; raises for a request without
  // exactly one tag.
  void build_image();
  void update(float dt);
  // Stops the warning sound and keeps it silent for good (the level is over).
  void mute_critical_sound();

  float scale() const;
  bool is_blinking() const;
  bool is_warning_sound_playing() const;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
