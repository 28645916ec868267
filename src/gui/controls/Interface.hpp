#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corva/kite/screens/Control.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::kite {
class Animation3dButtonProp;
class BasicStatic;
class StaticImage;
class StaticString;
}  // namespace corva::kite
namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class CustomerBonusBase;
class MissionBase;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class ClickChainViewControl;
class MissionViewBase;
class ProgressBarSpot;

// The panel laid over a resort level: the player's money, the mission's task
// slots, the menu button, the gold-time indicator, the click-chain view and,
// while a customer bonus is active, the bonus slot with the bonus's icon,
// tooltip and time bar. Its skin is "root/game/interface". Once the mission
// is set, the main elements slide into place from an offset. It takes no
// decisions: the desktop shows it, feeds it bonuses and installs the menu
// handler. Main thread only.
class Interface : public kite::Control {
 public:
  // Built with the bonus slot hidden and every element at its place; a skin
  // without the required numbers ("indent", "speed", "accel" of
  // "/appearance", "finish_sound_time" of "/gold-time") raises the skin's
  // error. The gold-time cue sounds once when the indicator reaches
  // "finish_sound_time".
  Interface(kite::Control& parent, core::Session& session);
  ~Interface() override;

  // Makes the mission's view (none for no mission) and starts the slide-in.
  void set_mission(const std::shared_ptr<logic::MissionBase>& mission);
  void update(float dt);
  // A second bonus replaces the first; no bonus hides the slot.
  void show_bonus(const std::shared_ptr<logic::CustomerBonusBase>& bonus);
  void hide_bonus();
  // The bonus shown, or empty.
  std::shared_ptr<logic::CustomerBonusBase> bonus() const;
  // A click before one is installed does nothing.
  void set_menu_callback(std::function<void()> callback);
  ClickChainViewControl& click_chain_view() const;

  // Draws the gold-time indicator; the elements draw themselves.
  void on_draw(Kite::Graphics& g) override;

  // The time of the gold-time animation drawn now; none before the mission,
  // on a level without a time limit, or once the limit has passed.
  std::optional<float> gold_time() const;
  // Whether an element is still sliding into place.
  bool is_sliding_in() const;

  // One thing the panel shows, and the box it takes on the screen.
  struct Element {
    std::string name;
    math::Rectangle2<int> box;
  };
  // What the panel shows now: the money (its plate with the text, however
  // long), each task slot, the bonus (slot, icon and time bar) while one
  // lasts, the gold-time bar while it shows, the click chain's gauge while
  // shown, and the menu button. The balloons over the beach keep off them.
  std::vector<Element> elements() const;

  // The elements, for the desktop's checks and for tests.
  kite::StaticString& money_text() const;
  kite::StaticImage& money_background() const;
  kite::Animation3dButtonProp& menu_button() const;
  kite::BasicStatic& gold_time_anchor() const;
  kite::StaticImage& bonus_slot() const;
  kite::StaticImage& bonus_icon() const;
  ProgressBarSpot& bonus_progress() const;
  // Empty until set_mission.
  std::shared_ptr<MissionViewBase> mission_view() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
