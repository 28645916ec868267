#include "gui/renderers/OpenLoungesReminderRenderer.hpp"

#include <string>
#include <utility>
#include <vector>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string holder_name = "root/game/open-lounges-reminder";
constexpr float check_interval = 1.0f;

}  // namespace

struct OpenLoungesReminderRenderer::Impl {
  explicit Impl(logic::Game& game_) : game(game_) {}

  logic::Game& game;
  std::function<void()> on_remind;
  float open_lounges_percent = 0.0f;
  float remind_time = 0.0f;
  float remaining = 0.0f;
  float check_timer = 0.0f;
  bool reminding = false;
  bool started = false;

  // With no lounges, or a percent of 0, this always holds.
  bool enough_lounges_free() {
    std::vector<std::shared_ptr<logic::Building>> free;
    game.customer_router().free_lounges(free);
    const float lounges = static_cast<float>(game.buildings().count_of_kind(logic::building_lounge));
    return static_cast<float>(free.size()) >= open_lounges_percent * lounges;
  }

  void check(float dt) {
    check_timer += dt;
    if (check_timer < check_interval) return;
    if (enough_lounges_free()) {
      reminding = true;
      remaining = remind_time;
    }
    check_timer = 0.0f;
  }

  // A wait that is not positive ends at once: the reminder comes at the
  // check that found the lounges free instead of never.
  void wait(float dt) {
    remaining -= dt;
    if (remaining > 0.0f) return;
    reminding = false;
    if (enough_lounges_free() && on_remind) on_remind();
  }
};

// The holder goes with the constructor: later edits of the values do not
// reach a reminder already made.
OpenLoungesReminderRenderer::OpenLoungesReminderRenderer(logic::Game& game)
    : BasicRenderer(overlay_layer), impl_(std::make_unique<Impl>(game)) {
  kite::KitePropertyHolder holder(holder_name, kite::common_property_manager_id);
  impl_->open_lounges_percent = holder.get_float("open_lounges_percent", 0.0f,
                                                 properties::make_value_updater(&impl_->open_lounges_percent));
  impl_->remind_time = holder.get_float("remind_time", 0.0f, properties::make_value_updater(&impl_->remind_time));
}

OpenLoungesReminderRenderer::~OpenLoungesReminderRenderer() = default;

void OpenLoungesReminderRenderer::set_on_remind(std::function<void()> on_remind) {
  impl_->on_remind = std::move(on_remind);
}

float OpenLoungesReminderRenderer::open_lounges_percent() const { return impl_->open_lounges_percent; }

float OpenLoungesReminderRenderer::remind_time() const { return impl_->remind_time; }

bool OpenLoungesReminderRenderer::is_reminding() const { return impl_->reminding; }

void OpenLoungesReminderRenderer::update(float dt) {
  if (!impl_->started) return;
  if (!impl_->reminding) {
    impl_->check(dt);
    if (!impl_->reminding) return;
  }
  impl_->wait(dt);
}

math::Rectangle2<int> OpenLoungesReminderRenderer::bounds() const { return {0, 0, 1024, 768}; }

// The reminder waits for the level's first customer who wants to leave.
void OpenLoungesReminderRenderer::on_game_action(const logic::GameAction& action) {
  if (action.kind() == logic::customer_wants_to_leave) impl_->started = true;
}

}  // namespace corva::tidewell::gui
