#pragma once

#include "corva/kite/screens/BasicStatic.hpp"
#include "engine/Color.hpp"
#include "engine/Rect.hpp"

namespace corva::kite {

// A static that fills a rectangle with one colour; the rectangle is not
// limited to the control (the clip is cleared for it).
class StaticFillRect : public BasicStatic {
 public:
  explicit StaticFillRect(const std::string& skin_path) : BasicStatic(skin_path) {}
  explicit StaticFillRect(Control& parent) : BasicStatic(parent, "") {}
  StaticFillRect(Control& parent, const std::string& skin_path) : BasicStatic(parent, skin_path) {}

  void on_draw(Kite::Graphics& g) override;

  void set_color(const Kite::Color& color);
  const Kite::Color& color() const { return color_; }
  void set_rect(const Kite::Rect& rect);
  Dimensions rect_size() const { return {rect_.width, rect_.height}; }

 private:
  Kite::Color color_;
  Kite::Rect rect_;
};

}  // namespace corva::kite
