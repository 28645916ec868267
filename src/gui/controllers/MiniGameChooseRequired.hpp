#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "corva/math/Rectangle2.hpp"
#include "gui/controllers/MiniGameBase.hpp"

namespace corva::tidewell::gui {

// "choose-required": a task text and a board of pictures, the required ones
// among trash. A press on a required picture pays more the sooner it comes;
// a press on trash or on the background, or the end of the mission time,
// pays the least.
class MiniGameChooseRequired : public MiniGameBase {
 public:
  explicit MiniGameChooseRequired(const std::string& base_path);
  ~MiniGameChooseRequired() override;
  MiniGameChooseRequired(const MiniGameChooseRequired&) = delete;
  MiniGameChooseRequired& operator=(const MiniGameChooseRequired&) = delete;

  void update(float dt) override;
  void draw(Kite::Graphics* g) override;
  kite::EventCatch catch_event(kite::events::Event& event) override;
  kite::EventProcessed process_event(kite::events::Event& event) override;
  math::Dimensions2<int> size() const override;
  bool is_finished() const override;

  // The board, in the game's own coordinates: the required spots first,
  // then the trash spots; and the task text shown.
  std::vector<math::Rectangle2<int>> spot_rects() const;
  std::size_t required_count() const;
  const std::wstring& task_text() const;
  const std::wstring& mission_time_text() const;

 private:
  // Reports the result once and ends the game.
  void finish(float result);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
