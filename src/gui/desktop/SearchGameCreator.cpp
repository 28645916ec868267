/*
 * Puts the seller and the mission of the current search level into a game setup. on_create first
 * fetches the level from the desktop's session, then lends the setup to the two create steps
 * through a pointer it clears on leaving. The level itself is kept, so it can still be asked for
 * afterwards.
 */
#include "gui/desktop/SearchGameCreator.hpp"

#include "core/LevelCommonSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/SearchLevelSettings.hpp"
#include "corva/LogChannel.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "gui/desktop/current_level.hpp"
#include "logic/GameSetup.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

[[maybe_unused]] LogChannel channel("Main.SearchGameCreator", log_channel_info, 0);

constexpr int seller_items_capacity = 5;

}  // namespace

struct SearchGameCreator::Impl {
  explicit Impl(GameDesktopSearching& owner) : desktop(owner) {}

  GameDesktopSearching& desktop;
  // Only while on_create runs.
  logic::GameSetup* setup = nullptr;
  // Null until the first on_create, then replaced by each later one.
  std::shared_ptr<core::SearchLevelDescriptor> level;
};

SearchGameCreator::SearchGameCreator(GameDesktopSearching& desktop) : impl_(std::make_unique<Impl>(desktop)) {}

SearchGameCreator::~SearchGameCreator() = default;

void SearchGameCreator::on_create(logic::GameSetup& setup) {
  // Must come before create_mission, which reads the level's settings.
  impl_->level = current_search_level(impl_->desktop.session());
  impl_->setup = &setup;
  // Holds a reference to the pointer itself, so its destructor clears the member even when a
  // create step throws, and no pointer to the caller's setup is left behind.
  struct Release {
    logic::GameSetup*& setup;
    ~Release() { setup = nullptr; }
  } release{impl_->setup};
  create_seller();
  create_mission();
}

const std::shared_ptr<core::SearchLevelDescriptor>& SearchGameCreator::level() const { return impl_->level; }

void SearchGameCreator::create_seller() {
  const auto seller = std::make_shared<logic::Seller>();
  seller->set_capacity(seller_items_capacity);
  impl_->setup->set_seller(seller);
}

// The mission runs out at the level's time: without the limit a search
// level could never be lost.
void SearchGameCreator::create_mission() {
  const std::shared_ptr<logic::MissionBase> mission = impl_->level->settings().create_mission();
  mission->set_time_limit(impl_->level->common_settings().level_time());
  impl_->setup->set_mission(mission);
}

}  // namespace corva::tidewell::gui
