#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "gui/controllers/PlayPace.hpp"

namespace corva::tidewell::gui {

// The pace of a person playing: one action at most every action interval,
// each begun at least the reaction time after its chance opened (a person
// sees it, then reaches for it), and none while the seller still walks the
// errand the action before sent him on. The automatic players keep to it
// when asked, so that how they fare tells how a new player fares: a
// person acts every two seconds, a second after the chance; a beginner
// takes twice as long for both.
class PersonPace {
 public:
  // At a pace a person keeps: unpaced, which has none, is a person's.
  explicit PersonPace(PlayPace pace = PlayPace::person);

  float action_interval() const { return action_interval_; }
  float reaction_time() const { return reaction_time_; }

  // What a chance is about (a customer to seat, a find...) and which one
  // (its object's serial): the same chance open in consecutive looks keeps
  // the moment it opened.
  using Chance = std::pair<int, std::uint64_t>;

  void advance(float dt) { clock_ += dt; }
  float clock() const { return clock_; }

  // The chances open now: new ones open at this moment, those no longer
  // among them are forgotten (and open anew should they come back).
  void look(const std::vector<Chance>& open);
  // Open for at least the reaction time.
  bool has_reacted_to(const Chance& chance) const;

  // Whether an action may begin now: the interval since the last one has
  // passed and the seller is not on its errand. `seller_walks`: the seller
  // still has somewhere to go.
  bool may_act(bool seller_walks);
  // An action has begun; `sends_seller`: it sent the seller walking.
  void acted(bool sends_seller);

 private:
  float action_interval_;
  float reaction_time_;
  float clock_ = 0;
  // Before any action: the first may come as soon as a chance is seen to.
  float last_action_;
  bool errand_ = false;
  std::map<Chance, float> opened_;
};

}  // namespace corva::tidewell::gui
