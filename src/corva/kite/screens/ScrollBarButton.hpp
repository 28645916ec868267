#pragma once

#include <string>

#include "corva/kite/screens/skinned_widgets.hpp"
#include "engine/ButtonListener.hpp"
#include "engine/ScrollbuttonWidget.hpp"

namespace corva::kite {

class ScrollBar;

// An arrow button of a skinned scroll bar, drawn from its normal, hovered and
// pressed pictures (the engine's arrow when any is missing); a press scrolls
// the bar by one line.
class ScrollBarButton : public Kite::ScrollbuttonWidget {
 public:
  enum Type : int { type_up = 1, type_down = 2 };

  // Reads "<path>/normal", "/active" and "/selected" and joins the bar.
  ScrollBarButton(ScrollBar& bar, int type, const std::string& skin_path);

  void Draw(Kite::Graphics* g) override;
  void MouseEnter() override;
  void MouseLeave() override;
  using Kite::ScrollbuttonWidget::MouseDown;
  using Kite::ScrollbuttonWidget::MouseUp;
  void MouseDown(int x, int y, int button, int clickCount) override;
  void MouseUp(int x, int y, int button, int clickCount) override;

  Kite::Image* current_image() const { return images_.current(); }

 private:
  // Turns a press into a line of scrolling by the button's type.
  class BL : public Kite::ButtonListener {
   public:
    explicit BL(ScrollBarButton& owner) : owner_(owner) {}
    using Kite::ButtonListener::ButtonPressed;
    void ButtonPressed(int id) override;

   private:
    ScrollBarButton& owner_;
  };

  void show(Kite::Image* image);

  ScrollBar& bar_;
  ThreeStateImages images_;
  BL listener_{*this};
};

}  // namespace corva::kite
