#pragma once

#include <memory>

#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::kite {

// A light drawable element that is not a widget: a rectangle in the
// coordinates of its owner's drawing context, a visible flag and a drawing
// routine. Its owner moves, updates and draws it; it takes no input.
class BasicSpot {
 public:
  BasicSpot();
  BasicSpot(const BasicSpot&) = delete;
  BasicSpot& operator=(const BasicSpot&) = delete;
  virtual ~BasicSpot();

  virtual void on_draw(Kite::Graphics* g) { (void)g; }
  // True when something changed.
  virtual bool on_update(float dt) { return (void)dt, false; }
  virtual void on_moved() {}
  virtual void on_resized() {}

  void set_visible(bool visible);
  void hide() { set_visible(false); }
  bool is_visible() const;
  // Calls on_moved also when the position does not change.
  void set_position(const math::Point2<int>& position);
  math::Point2<int> position() const;
  void set_dimensions(const math::Dimensions2<int>& dimensions);
  math::Dimensions2<int> dimensions() const;
  void set_rect(const math::Rectangle2<int>& rect);
  const math::Rectangle2<int>& rect() const;
  // Draws only while visible.
  void draw(Kite::Graphics* g);
  bool update(float dt) { return on_update(dt); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
