#pragma once

#include <memory>
#include <string>

#include "gui/renderers/RendererLink.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Shark;
}

namespace corva::tidewell::gui {

// The circles that count the player's hits on the shark, one more for each
// share of its hits, the last when it has taken them all. One instance lies
// behind the shark, one in front. They stop drawing once the shark dives.
class SharkHitsRendererLink : public RendererLink, public logic::GameActionListener {
 public:
  // root: the skin node of the circle's animation and of its live "offset"
  // and "distance" (pixels between two circles).
  SharkHitsRendererLink(const std::string& root, const std::shared_ptr<logic::Shark>& shark);
  ~SharkHitsRendererLink() override;

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override;
  void on_update(float) override {}
  void on_draw(Kite::Graphics& g) override;

  // How many circles show for the shark's hits now.
  int circle_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// How many of the equal steps of "game/@shark_max_n_circles" the shark's hits
// have filled: one more for each share of its hit limit, all of them at the
// limit. A shark that can take no hit fills none.
int shark_hit_steps(const logic::Shark& shark);

}  // namespace corva::tidewell::gui
