#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "corva/kite/screens/Control.hpp"

namespace corva::kite {
class Animation3dButtonProp;
class ScreenSystem;
class StringButton;
}  // namespace corva::kite
namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Item;
class MissionBase;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class HintControl;
class SearchingMissionViewBase;

// The panel of a search level: a background strip with the mission's item
// counters, the gold-time bar running over the level's time limit (its cue
// "gold-time-finished" sounds once), the hint button with its recharge, the
// menu and skip buttons. It plays the effect of a taken item: the counter is
// told, coins fly from the item to its counter (3-D display only) and a short
// animation plays at the item. Presses and moves over its background never
// reach the scene. It takes no decisions: the desktop binds the four
// handlers. Skin "root/game-searching/interface". Main thread only.
class InterfaceSearching : public kite::Control {
 public:
  // A skin without "finish_sound_time" of "/gold-time" raises the skin's error.
  InterfaceSearching(kite::Control& parent, core::Session& session, kite::ScreenSystem& screen_system);
  ~InterfaceSearching() override;

  // A button or hint whose handler is not bound does nothing.
  void set_menu_handler(std::function<void()> handler);
  void set_skip_handler(std::function<void()> handler);
  void set_hint_handler(std::function<void()> handler);
  void set_hint_charged_handler(std::function<void()> handler);

  // Makes the mission's panel view; a mission without one raises the mission
  // view creator's error.
  void set_mission(const std::shared_ptr<logic::MissionBase>& mission);
  void update(float dt);
  // After the mission has counted the item: tells the view, flies the coins
  // and plays the item-taken animation at the item's bottom right corner.
  void play_item_taken_effect(const std::shared_ptr<logic::Item>& item);

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;

  // The time of the gold-time animation drawn now; none before the mission,
  // on a level without a time limit, or once the limit has passed.
  std::optional<float> gold_time() const;
  bool finish_sound_played() const;
  // Coins of taken items still flying.
  int coins_in_flight() const;
  // Where the item-taken animation plays now.
  math::Point2<float> item_taken_position() const;

  HintControl& hint_control() const;
  kite::Animation3dButtonProp& menu_button() const;
  kite::StringButton& skip_button() const;
  // Empty until set_mission.
  std::shared_ptr<SearchingMissionViewBase> mission_view() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
