#pragma once

#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "gui/desktop/GameDesktopCommon.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Game;
class GameActionListener;
class ItemSystem;
}

namespace corva::tidewell::gui {

class BasicRenderer;
class BonusesEffectsControl;
class BuildingsParkingController;
class ClickChainAnimationController;
class ClickChainViewControl;
class CustomerActionController;
class ItemsBalloonController;
class LevelMaps;
class PositionsNavigator;
class RendererManager;
class SellerActionsPlayer;
class SellerBusyBar;
class SubjectActionController;

// The desktop of a normal (resort) level. Everything of the level lives in
// its Impl_: assembled when the desktop is made, started on the game
// screen's first frame after the background loads, driven frame by frame.
class GameDesktop : public GameDesktopCommon {
 public:
  GameDesktop(kite::Control& parent, const std::shared_ptr<SessionControllerBase>& session_controller);
  ~GameDesktop() override;

  void do_update(float dt) override;
  void activate() override;
  void deactivate() override;
  void start_search_level() override;
  void start_level() override;
  void stop_level() override;
  void pause() override;
  void resume() override;
  bool is_paused() const override;
  std::shared_ptr<logic::MissionBase> mission() const override;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;

  core::Session& session() const;
  logic::Game& game() const;
  PositionsNavigator& positions_navigator() const;
  RendererManager& renderer_manager() const;
  // The level's obstacle grid and walk-way maps.
  LevelMaps& level_maps() const;
  std::shared_ptr<logic::ItemSystem> item_system() const;
  bool is_started() const;

  // Read-only views of the level's action and parking controllers, for
  // checks that watch a level being played. The subject action controllers
  // are numbered from 0 to subject_action_controllers_count - 1.
  static constexpr unsigned subject_action_controllers_count = 3;
  const SubjectActionController& subject_action_controller(unsigned index) const;
  const CustomerActionController& customer_action_controller() const;
  const BuildingsParkingController& buildings_parking_controller() const;
  // The balloons over the trash on the beach, which take the clicks on it.
  const ItemsBalloonController& items_balloon_controller() const;
  // The seller's timed actions (his welcome, serving, creaming, cleaning).
  const SellerActionsPlayer& seller_actions() const;
  // The bar over the seller while one of them holds him a while; null
  // before the level has its seller.
  const SellerBusyBar* seller_busy_bar() const;
  // The level's click chain and the panel's view of it.
  ClickChainAnimationController& click_chain_controller() const;
  const ClickChainViewControl& click_chain_view() const;
  // The scene's effect of the customer bonus of the moment.
  BonusesEffectsControl& bonus_effects() const;

  // The listener hears every game action from the next one dispatched on,
  // after the desktop's own reaction, until it reports itself finished.
  void add_listener(const std::shared_ptr<logic::GameActionListener>& listener);
  // Pays the amount, times the money bonus of the moment, to the player and
  // the mission; nothing below 1.
  void add_money(int amount, const math::Point2<int>& point);
  // The renderer is updated and drawn with the scene from the next frame on.
  void add_renderer(const std::shared_ptr<BasicRenderer>& renderer);
  // Blocks the obstacle cells under the picture placed with its top-left
  // corner at the position (mirrored when asked).
  void add_obstacle(const std::string& image_path, bool mirrored, const math::Point2<int>& position);

  struct Impl_;

 private:
  std::unique_ptr<Impl_> impl_;
};

}  // namespace corva::tidewell::gui
