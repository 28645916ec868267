#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/Control.hpp"
#include "corva/math/Dimensions2.hpp"

namespace corva::kite {
class ImagePushButton;
}

namespace corva::tidewell::gui {

// A strip of picture buttons beside a building upgrade button: one per look
// of the building. Its buttons are numbered from 1 under the toolbar's name
// and made for as long as the common property manager knows the next
// number's holder; the callbacks see them counted from 0. The strip only
// reports which button is pointed at or clicked. Its owner attaches it and
// sizes it to its background. Skin "root/building-decor-toolbar". Main
// thread only.
class BuildingDecorToolbar : public kite::Control {
 public:
  using ClickHandler = std::function<void(unsigned index)>;
  using HoverHandler = std::function<void(unsigned index, bool entered)>;

  // Raises "Cannot load toolbar" when a numbered button has no icon. With
  // the disabled look the icons show at half alpha and do not shrink when
  // pressed; they still report.
  BuildingDecorToolbar(const std::string& name, int slot, bool enabled_look);
  ~BuildingDecorToolbar() override;

  void set_on_click(ClickHandler handler);
  void set_on_hover(HoverHandler handler);
  math::Dimensions2<int> background_dimensions() const;

  unsigned button_count() const;
  // Null past the end.
  kite::ImagePushButton* button(unsigned index) const;

  void on_draw(Kite::Graphics& g) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
