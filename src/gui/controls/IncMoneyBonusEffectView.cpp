#include "gui/controls/IncMoneyBonusEffectView.hpp"

#include "core/CampaignPlayer.hpp"
#include "gui/controls/current_campaign_player.hpp"

namespace corva::tidewell::gui {

IncMoneyBonusEffectView::IncMoneyBonusEffectView(logic::Game* game, core::Session* session)
    : ParticlesBonusEffectView(game, session, logic::bonus::bonus_inc_money),
      player(session ? current_campaign_player(*session) : nullptr),
      last_money(player ? player->money() : 0) {}

IncMoneyBonusEffectView::~IncMoneyBonusEffectView() = default;

void IncMoneyBonusEffectView::update(float dt) {
  if (player && player->money() != last_money) {
    last_money = player->money();
    start_burst();
  }
  ParticlesBonusEffectView::update(dt);
}

}  // namespace corva::tidewell::gui
