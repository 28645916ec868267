#pragma once

#include <memory>

#include "gui/desktop/GameDesktopCommon.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Game;
class ItemSystem;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The desktop of a search level: a scene of the current beach in which the
// player finds the items the level's mission asks for, against the level's
// time, with a hint that recharges; on a night level the scene lies in the
// dark and the seller lights it with a torch as he walks. Everything of the
// level lives in its Impl, spread over units named after their topic.
class GameDesktopSearching : public GameDesktopCommon {
 public:
  GameDesktopSearching(kite::Control& parent, const std::shared_ptr<SessionControllerBase>& session_controller);
  ~GameDesktopSearching() override;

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
  // Every item of the scene.
  const std::shared_ptr<logic::ItemSystem>& items() const;
  bool is_started() const;
  bool is_night() const;

  // Public so that the level's units can define its members; its fields
  // are in GameDesktopSearching_Impl_.hpp.
  struct Impl;
  Impl& impl() const;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
