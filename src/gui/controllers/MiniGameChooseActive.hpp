#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "corva/math/Rectangle2.hpp"
#include "gui/controllers/MiniGameBase.hpp"

namespace corva::tidewell::gui {

// "choose-active": a board of identical trigger spots of which one at a time
// shows its active picture; the active role jumps to another spot every
// period. A press on the active spot pays more the sooner it comes; any other
// press on the game, or the end of the mission time, pays the least.
class MiniGameChooseActive : public MiniGameBase {
 public:
  explicit MiniGameChooseActive(const std::string& base_path);
  ~MiniGameChooseActive() override;
  MiniGameChooseActive(const MiniGameChooseActive&) = delete;
  MiniGameChooseActive& operator=(const MiniGameChooseActive&) = delete;

  void update(float dt) override;
  void draw(Kite::Graphics* g) override;
  kite::EventCatch catch_event(kite::events::Event& event) override;
  kite::EventProcessed process_event(kite::events::Event& event) override;
  math::Dimensions2<int> size() const override;
  bool is_finished() const override;

  // The board as it stands, for the owner's checks: the rectangle of the
  // spot that is active now, in the game's own coordinates, and the number
  // of spots.
  math::Rectangle2<int> active_spot_rect() const;
  std::size_t spot_count() const;
  const std::wstring& mission_time_text() const;

 private:
  // Reports the result once and ends the game.
  void finish(float result);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
