#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gui/controls/PerkViewBase.hpp"

namespace corva::kite {
class BasicButton;
}

namespace corva::tidewell::gui {

class CustomAnimation3dButton;

// The view of a perk bought in several steps: a progress animation whose
// time shows the steps bought, advancing one step per purchase, a plus
// button, the perk's icon (which buys too), the price of one step and a
// tooltip. A purchase calls the screen's increase handler; steps are never
// sold back here. Reads "root/perk-slider-view".
class PerkSliderView : public PerkViewBase {
 public:
  PerkSliderView(core::Session& session, const core::PerkSettings& perk_settings);
  ~PerkSliderView() override;

  // Kept for the screen; the slider never calls it.
  void set_on_decrease(std::function<void()> handler);
  void set_on_increase(std::function<void()> handler);
  void update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

  // The plus, the icon and the level bar.
  std::vector<kite::Control*> purchase_buttons() const override;
  const kite::StaticString& price_label() const override;
  bool is_full() const override;

  CustomAnimation3dButton& plus_button() const;
  CustomAnimation3dButton& icon_button() const;
  kite::BasicButton& progress_area() const;
  std::wstring price_text() const;
  // The steps bought, those of this visit included.
  int level() const;
  bool is_animating() const;
  float progress_time() const;
  float progress_play_time() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
