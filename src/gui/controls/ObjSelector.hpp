#pragma once

#include <functional>
#include <memory>

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

class BasicRenderer;

// Turns the cursor over the level view into hover and select calls on the
// objects registered with it. An object is under the cursor when the point
// lies in a rectangle derived from its renderer's bounds and, when its
// selector property has a pick animation, on an opaque pixel of it. Of
// several hits the highest renderer layer wins, then the one drawn on top.
// A press is delivered at the next update, as are hover changes; an object
// that walks out from under a still pointer, or under it, changes the hover
// at the next update too. A press another control took is not the
// selector's; a move it took ends the hover, the pointer being over that
// control.
class ObjSelector : public kite::Control {
 public:
  // Whether renderer a is drawn before (below) renderer b of the same layer:
  // the scene's draw order. Without one, the object registered last is on top.
  using DrawOrder = std::function<bool(const BasicRenderer& a, const BasicRenderer& b)>;

  explicit ObjSelector(kite::Control& parent);
  ~ObjSelector() override;

  // The rectangle is the renderer's bounds scaled about their centre; it is
  // computed by the next update, so a new object cannot be hit before.
  void add(std::weak_ptr<logic::Obj> object, float scale = 1.0f);
  void update(float dt);
  // The object under the cursor is entered again at the next update.
  void reset_hover();
  // Drops a press not yet delivered.
  void clear_pressed();
  void set_draw_order(DrawOrder order);

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
