#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/controls/CustomAnimation3dButton.hpp"

namespace corva::kite {
class Control;
class ImagePushButton;
class StaticString;
}  // namespace corva::kite

namespace corva::tidewell::core {
class DecorUpgrade;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::gui {

// The big animated button of one decor offer on the upgrades screen, with a
// price plate and a plate of the experience the decor gives. Its alpha,
// scale and text colours tell whether the player's money covers the price,
// as it was when the button was made. It holds no purchase logic: it
// reports through the callbacks its owner sets. Skin
// "root/upgrades/decors-buttons". Main thread only.
class DecorUpgradeButton : public CustomAnimation3dButton {
 public:
  using HoverHandler = std::function<void(bool entered)>;
  using ClickHandler = std::function<void()>;

  // The parent adopts the button, then its plates and texts. A missing
  // "button_disabled_alpha", "button_active_alpha" or "button_selected_scale"
  // raises the skin's error.
  DecorUpgradeButton(kite::Control& parent, core::Session& session, const core::DecorUpgrade& upgrade, int slot);
  ~DecorUpgradeButton() override;

  void set_on_price_hover(HoverHandler handler);
  void set_on_price_click(ClickHandler handler);
  void set_on_experience_hover(HoverHandler handler);
  void set_on_experience_click(ClickHandler handler);

  const std::string& upgrade_id() const;
  // The control adopts the price plate, the experience plate, the price text
  // and the experience text, in this order.
  void attach_parts(kite::Control& control);

  kite::ImagePushButton& price_button() const;
  kite::ImagePushButton& experience_button() const;
  kite::StaticString& price_text() const;
  kite::StaticString& experience_text() const;

  void on_draw(Kite::Graphics& g) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
