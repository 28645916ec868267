/*
 * Fills one rectangle with one colour; since the fill can reach past the control, both setters
 * mark the whole widget dirty rather than the control alone.
 */
#include "corva/kite/screens/StaticFillRect.hpp"

#include "engine/Graphics.hpp"
#include "engine/Widget.hpp"

namespace corva::kite {

void StaticFillRect::on_draw(Kite::Graphics& g) {
  g.SetDrawMode(0);
  g.SetColor(color_);
  g.ClearClipRect();
  g.FillRect(rect_);
}

void StaticFillRect::set_color(const Kite::Color& color) {
  color_ = color;
  widget().MarkAllDirty();
}

void StaticFillRect::set_rect(const Kite::Rect& rect) {
  rect_ = rect;
  set_dimensions({rect.width, rect.height});
  widget().MarkAllDirty();
}

}  // namespace corva::kite
