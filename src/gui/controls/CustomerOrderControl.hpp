#pragma once

#include <functional>
#include <memory>

#include "corva/kite/screens/Control.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::logic {
class Customer;
class GameAction;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class CustomerOrderTooltipControl;
class ProgressBarSpot;

// The order balloon over a customer: the balloon, the wanted item as a
// picture button, rays behind the item while the order is selected, a short
// appearance effect each time the balloon comes up, a bar of the customer's
// waiting, and while the shark has chosen the customer the shark's target
// mark with a bar of the fright in place of the waiting bar. It never changes the game:
// clicks and hovers only reach its owner's handlers. Created hidden.
class CustomerOrderControl : public kite::Control {
 public:
  // Where its owner's balloon goes when wanted at a box (in the parent's
  // coordinates): the box's top-left corner, or a place clear of what the
  // balloon must not cover.
  using PlaceFinder = std::function<Point(const CustomerOrderControl& balloon, const math::Rectangle2<int>& wanted)>;

  explicit CustomerOrderControl(const std::shared_ptr<logic::Customer>& customer);
  ~CustomerOrderControl() override;

  // The balloon's size as the skin gives it; owners size the control to it.
  static math::Dimensions2<int> skin_dimensions();

  // Called by the owner every frame, shown or not.
  void update(float dt);
  void process_game_action(const logic::GameAction& action);

  void set_on_click(std::function<void()> handler);
  void set_on_hover(std::function<void(bool)> handler);
  void set_overlay_drawer(std::function<void(Kite::Graphics*)> drawer);
  void clear_overlay_drawer();

  // Takes the waiting bar out for good (balloons of things that do not wait).
  void hide_waiting_progress();
  // The balloon is drawn mirrored left to right.
  void set_mirrored(bool mirrored);
  bool is_mirrored() const;
  // Turns the balloon's tail (at its lower left, or its lower right when
  // mirrored) towards x, in the parent's coordinates: to the right when x
  // lies right of the balloon's middle, else to the left.
  void turn_tail_towards(int x);
  // Switches the picture between its matched and faded forms at once.
  void set_matched(bool matched);
  void deselect();
  // As a click on the picture (the player clicked the customer itself).
  void click();
  // As the cursor entering the picture.
  void hover();

  bool is_selected() const;
  bool is_shark_targeted() const;
  const CustomerOrderTooltipControl& order_tooltip() const;
  const ProgressBarSpot& waiting_progress() const;
  const ProgressBarSpot& fear_progress() const;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;
  void on_visibility_changed() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
