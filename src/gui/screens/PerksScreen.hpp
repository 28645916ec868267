#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class Control;
class ImageCheckButton;
class StaticString;
class StringPushButton;
}  // namespace corva::kite

namespace corva::tidewell::gui {

class PerkViewBase;

// The modal screen on which the player spends the current beach's
// experience on perks: one view per perk of the beach's perk settings, the
// experience left, and a box that, when checked, spends what is left on
// random perks as the player leaves. Leaving by "ok", Escape or "play" runs
// that adjustment, then the opener's handler (which pops the screen).
class PerksScreen : public BasicModalScreen {
 public:
  using Handler = std::function<void()>;

  explicit PerksScreen(ScreenSystem& system);
  ~PerksScreen() override;

  // Run by "ok" and Escape.
  void set_close_handler(Handler handler);
  // Run by "play".
  void set_play_handler(Handler handler);
  // The counters of the screen under the card (money, stars, day), which
  // the card's hints leave in view; the opener keeps them while the card
  // shows.
  void keep_in_view(const kite::Control& counters);

  // With experience left, the tutorial hears of the card half a second
  // later: "perks-screen-activated" when a slider's step is affordable,
  // "perks-screen-activated-switch" when only a switch is,
  // "perks-screen-activated-saving" when nothing is yet.
  void on_activated() override;
  void calculate() override;
  void on_draw(Kite::Graphics& g) override;
  void on_escape() override;

  kite::StringPushButton& ok_button() const;
  kite::StringPushButton& play_button() const;
  kite::StaticString& experience() const;
  kite::ImageCheckButton& auto_adjustment_box() const;
  // Why the last click on a perk bought nothing, for a few seconds.
  kite::StaticString& refusal_line() const;
  // In the order of the beach's perk settings.
  const std::vector<std::shared_ptr<PerkViewBase>>& perk_views() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
