#include "gui/screens/ScreenResourceGroup.hpp"

#include <limits>
#include <utility>

#include "corva/kite/ResourceManager.hpp"

namespace corva::tidewell::gui {

namespace {

// A budget no update reaches: the whole group loads in one update.
constexpr int unlimited_budget = std::numeric_limits<int>::max();

}  // namespace

ScreenResourceGroup::ScreenResourceGroup(kite::ResourceManager& resources, const std::string& group,
                                         std::function<void()> on_loaded)
    : resources_(resources), group_(group), loader_(resources, group, std::move(on_loaded), unlimited_budget) {
  loader_.start();
}

ScreenResourceGroup::~ScreenResourceGroup() { resources_.UnloadGroup(group_); }

void ScreenResourceGroup::update(std::uint64_t milliseconds) { loader_.update(milliseconds); }

}  // namespace corva::tidewell::gui
