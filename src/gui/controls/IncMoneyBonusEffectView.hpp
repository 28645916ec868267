#pragma once

#include <memory>

#include "gui/controls/ParticlesBonusEffectView.hpp"

namespace corva::tidewell::core {
class CampaignPlayer;
}

namespace corva::tidewell::gui {

// A burst of "root/game/bonuses-effects/inc-money" each time the player's
// money changes while the bonus lasts (a payment, in practice). Without a
// current campaign there is no money to watch and nothing bursts.
class IncMoneyBonusEffectView : public ParticlesBonusEffectView {
 public:
  IncMoneyBonusEffectView(logic::Game* game, core::Session* session);
  ~IncMoneyBonusEffectView() override;

  void update(float dt) override;

 private:
  std::shared_ptr<core::CampaignPlayer> player;
  int last_money = 0;
};

}  // namespace corva::tidewell::gui
