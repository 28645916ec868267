#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/controls/CustomAnimation3dButton.hpp"

namespace corva::kite {
class Control;
class ImagePushButton;
class StaticImage;
class StaticString;
}  // namespace corva::kite

namespace corva::tidewell::core {
class BuildingUpgrade;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::gui {

class BuildingDecorToolbar;

// The big animated button of one building offer on the upgrades screen,
// with its price plate, a highlight for the offers the next level needs,
// and, for a building of several looks, a toolbar of the looks. Its alpha
// and scale tell whether the player can buy it now. It holds no purchase
// logic: it reports through the callbacks its owner sets, and its owner
// sets its position, size, click handler and sounds and advances its
// clock. Skin "root/upgrades/buildings-buttons". Main thread only.
class BuildingUpgradeButton : public CustomAnimation3dButton {
 public:
  using VariantHoverHandler = std::function<void(unsigned index, bool entered)>;
  using VariantClickHandler = std::function<void(unsigned index)>;
  using HoverHandler = std::function<void(bool entered)>;
  using ClickHandler = std::function<void()>;

  // The parent adopts the button, the toolbar (several looks only), the
  // price plate, the highlight and the price text. The skin's errors pass
  // through: a missing "button_disabled_alpha", "button_active_alpha" or
  // "button_selected_scale", a toolbar button without an icon.
  BuildingUpgradeButton(kite::Control& parent, core::Session& session, const core::BuildingUpgrade& upgrade,
                        int slot, bool available);
  ~BuildingUpgradeButton() override;

  void set_on_variant_hover(VariantHoverHandler handler);
  void set_on_variant_click(VariantClickHandler handler);
  void set_on_price_hover(HoverHandler handler);
  void set_on_price_click(ClickHandler handler);

  const std::string& upgrade_id() const;
  BuildingDecorToolbar& toolbar() const;
  void show_proposal(bool show);
  // The control adopts the price plate, the highlight and the price text, in
  // this order, so that they lie above what it already holds.
  void attach_parts(kite::Control& control);

  kite::ImagePushButton& price_button() const;
  kite::StaticString& price_text() const;
  kite::StaticImage& proposal() const;

  void on_draw(Kite::Graphics& g) override;
  // The whole offer: the picture, the price plate and the price.
  bool hit_test(const Point& point) override;

 private:
  // The picture alone.
  bool takes_pointer(const Point& point);

  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
