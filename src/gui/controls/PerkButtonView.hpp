#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gui/controls/PerkViewBase.hpp"

namespace corva::tidewell::gui {

class Animation3dCheckButton;
class CustomAnimation3dButton;

// The view of an on/off perk: a check button (checked means bought), a
// price button that toggles it too, the price and a tooltip. Every change
// of the check button reaches the screen's handler: true buys the perk
// whole at the price shown, false refunds it. A perk already full when the
// view is made is shown checked and cannot be refunded. Reads
// "root/perk-button-view".
class PerkButtonView : public PerkViewBase {
 public:
  PerkButtonView(core::Session& session, const core::PerkSettings& perk_settings);
  ~PerkButtonView() override;

  void set_on_perk_toggled(std::function<void(bool)> handler);
  void update(float dt) override;

  // The switch and the buy button.
  std::vector<kite::Control*> purchase_buttons() const override;
  const kite::StaticString& price_label() const override;
  // On: bought, this visit or before.
  bool is_full() const override;

  Animation3dCheckButton& check_button() const;
  CustomAnimation3dButton& price_button() const;
  std::wstring price_text() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
