#pragma once

#include <functional>
#include <memory>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

// The status bar of the campaign and upgrades screens: the player's money,
// the current beach's decor experience and the number of the level to play,
// each on its background, and a perks button. The texts change only in
// `update`; the control itself lets the mouse through to what lies below.
// Its skin is "root/money-control". Main thread only.
class MoneyControl : public kite::BasicStatic {
 public:
  MoneyControl(kite::Control& parent, core::Session& session);
  ~MoneyControl() override;

  void set_on_perks_clicked(std::function<void()> handler);
  // Reads the figures of the current profile's campaign (a profile without
  // one leaves the money and experience as they were) and advances the
  // button's animation by dt.
  void update(float dt);
  // After a level result: once the current level is passed, the level shown
  // is the beach's next level, until the next call.
  void update_next_level();

  const std::wstring& money_text() const;
  const std::wstring& experience_text() const;
  const std::wstring& level_text() const;
  kite::Control& perks_button() const;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
