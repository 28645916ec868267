#include "gui/controllers/TutorialActionsController.hpp"

#include <string>

#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "core/TutorialPlayer.hpp"
#include "gui/controllers/TutorialRequests.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "logic/BonusBase.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/GameAction.hpp"
#include "logic/Shark.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string controller_path = "root/tutorial/controller";
const std::string customer_appeared_action = "walking-customer-appeared";
const std::string customer_with_bonus_action = "walking-customer-has-bonus";
const std::string disable_trash_action = "bonus-disable-trash-activated";

float skin_delay(const std::string& node) {
  return kite::properties_skin()->float_variator(controller_path + node, "delay");
}

// The hint of a bonus kind that shows up, null for the shark.
const char* bonus_action(logic::bonus::BonusKind kind) {
  switch (kind) {
    case logic::bonus::bonus_inc_money:
      return "bonus-inc-money-activated";
    case logic::bonus::bonus_seller_speed:
      return "bonus-seller-speed-activated";
    case logic::bonus::bonus_shark_dont_scare:
      return "bonus-shark-dont-scare-activated";
    case logic::bonus::bonus_rise_mood:
      return "bonus-rise-mood-activated";
    case logic::bonus::bonus_freeze_mood:
      return "bonus-freeze-mood-activated";
    case logic::bonus::bonus_disable_trash:
      return "bonus-disable-trash-activated";
    default:
      return nullptr;
  }
}

// A wait that runs out once. Whether it runs is kept apart from the time
// left, so that a wait of 0 (or less) runs out at the next update instead of
// never starting.
class Countdown {
 public:
  void start(float seconds) {
    running_ = true;
    left_ = seconds;
  }
  bool is_running() const { return running_; }
  // True in the update that uses up the time; NaN runs out at once.
  bool advance(float dt) {
    if (!running_) return false;
    left_ -= dt;
    if (left_ > 0) return false;
    running_ = false;
    return true;
  }

 private:
  bool running_ = false;
  float left_ = 0;
};

}  // namespace

struct TutorialActionsController::Impl {
  explicit Impl(core::Session& level_session) : session(level_session) {}

  core::Session& session;
  TutorialRequests requests{session};
  Countdown customer_delay;
  // The customer who started the wait: the hint follows it while it is in
  // the game.
  std::weak_ptr<logic::Customer> first_customer;
  Countdown bonus_customer_delay;
  bool bonus_customer_started = false;
  // The same for the customer with the bonus.
  std::weak_ptr<logic::Customer> bonus_customer;

  // Any guest, with a badge or not, brings the goal and the first lesson.
  // The badge's hint follows that lesson: a guest with a badge who comes
  // before it is done leaves the badge's hint to the next one.
  void on_customer_appeared(const std::shared_ptr<logic::Customer>& customer) {
    if (!customer_delay.is_running()) {
      customer_delay.start(skin_delay("/customer-appeared"));
      first_customer = customer;
    }
    if (!logic::property<logic::CustomerBonusProperty>(*customer) || bonus_customer_started ||
        !session.tutorial_manager().may_open(customer_with_bonus_action))
      return;
    bonus_customer_started = true;
    bonus_customer_delay.start(skin_delay("/customer-with-bonus-appeared"));
    bonus_customer = customer;
  }

  // The bonus's hint holds while the bonus runs.
  void on_bonus_appeared(const std::shared_ptr<logic::BonusBase>& bonus) {
    const char* action = bonus_action(bonus->kind());
    if (action == nullptr) return;
    requests.ask(action, [running = std::weak_ptr<logic::BonusBase>(bonus)] {
      const std::shared_ptr<logic::BonusBase> bonus = running.lock();
      return bonus && !bonus->is_finished();
    });
  }

  void on_shark_wants_to_dive(const logic::Shark& shark) {
    session.tutorial_manager().raise_shark_dived();
    const math::Point2<float>& at = shark.position();
    requests.ask_at("shark-dived", math::round_to_point2(math::Vector2<float>{at.x, at.y}));
  }

  // The hint follows the customer who brought it while that customer is in
  // the game (and goes once they are seated or gone). A customer gone before
  // it was asked for leaves it to the next one: it would point at nothing.
  bool ask_for(const std::string& action, std::weak_ptr<logic::Customer>& about) {
    const std::shared_ptr<logic::Customer> customer = about.lock();
    about.reset();
    if (!customer || !customer->in_game()) return false;
    requests.ask_for(action, customer);
    return true;
  }

  bool player_completed(const std::string& action_id) const {
    const auto profile = session.current_profile();
    const auto player = profile ? profile->find_property<core::TutorialPlayer>() : nullptr;
    return player && player->is_action_complete(action_id);
  }
};

TutorialActionsController::TutorialActionsController(core::Session& session)
    : impl_(std::make_unique<Impl>(session)) {}

TutorialActionsController::~TutorialActionsController() = default;

void TutorialActionsController::on_game_action(const logic::GameAction& action) {
  if (!action.payload()) return;
  switch (action.kind()) {
    case logic::customer_appeared:
      if (const auto& customer = action.data<logic::GameActionCustomerAppeared>().customer)
        impl_->on_customer_appeared(customer);
      break;
    case logic::bonus_appeared:
      if (const auto& bonus = action.data<logic::GameActionBonusAppeared>().bonus) impl_->on_bonus_appeared(bonus);
      break;
    case logic::shark_wants_to_dive:
      if (const auto& shark = action.data<logic::GameActionSharkWantsToDive>().shark)
        impl_->on_shark_wants_to_dive(*shark);
      break;
    default:
      break;
  }
}

bool TutorialActionsController::is_finished() { return false; }

void TutorialActionsController::update(float dt) {
  if (impl_->customer_delay.advance(dt)) impl_->ask_for(customer_appeared_action, impl_->first_customer);
  if (impl_->bonus_customer_delay.advance(dt) && !impl_->player_completed(disable_trash_action) &&
      !impl_->ask_for(customer_with_bonus_action, impl_->bonus_customer))
    impl_->bonus_customer_started = false;
  impl_->requests.update();
}

TutorialRequests& TutorialActionsController::requests() { return impl_->requests; }

}  // namespace corva::tidewell::gui
