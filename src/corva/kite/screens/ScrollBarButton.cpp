/*
 * Swaps the arrow's picture on mouse events and turns a press into one line of scrolling. The
 * constructor reads the pictures and adds the button to the bar; presses come back through the
 * nested listener, which calls the bar.
 */
#include "corva/kite/screens/ScrollBarButton.hpp"

#include "corva/kite/screens/ScrollBar.hpp"
#include "engine/Graphics.hpp"

namespace corva::kite {

ScrollBarButton::ScrollBarButton(ScrollBar& bar, int type, const std::string& skin_path)
    : Kite::ScrollbuttonWidget(type, &listener_, type), bar_(bar) {
  images_.read(skin_path + "/normal", skin_path + "/active", skin_path + "/selected");
  bar.AddWidget(this);
}

// The id is ignored, as the owner's type already gives the direction. The bar's scroll calls do
// nothing while it is attached to no list.
void ScrollBarButton::BL::ButtonPressed(int) {
  // Types 3 and 4 are the horizontal arrows.
  switch (owner_.type) {
    case 2:
    case 4: owner_.bar_.scroll_down(); break;
    case 1:
    case 3: owner_.bar_.scroll_up(); break;
    default: break;
  }
}

void ScrollBarButton::show(Kite::Image* image) {
  if (images_.show(image)) MarkDirty();
}

void ScrollBarButton::Draw(Kite::Graphics* g) {
  // With no current picture the engine draws its own arrow.
  if (images_.current() != nullptr)
    g->DrawImage(images_.current(), 0, 0);
  else
    Kite::ScrollbuttonWidget::Draw(g);
}

void ScrollBarButton::MouseEnter() {
  Kite::ScrollbuttonWidget::MouseEnter();
  show(images_.active());
}

void ScrollBarButton::MouseLeave() {
  Kite::ScrollbuttonWidget::MouseLeave();
  show(images_.normal());
}

void ScrollBarButton::MouseDown(int x, int y, int button, int clickCount) {
  show(images_.selected());
  Kite::ScrollbuttonWidget::MouseDown(x, y, button, clickCount);
}

void ScrollBarButton::MouseUp(int x, int y, int button, int clickCount) {
  Kite::ScrollbuttonWidget::MouseUp(x, y, button, clickCount);
  show(images_.active());
}

}  // namespace corva::kite
