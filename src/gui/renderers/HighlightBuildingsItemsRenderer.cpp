/*
 * Works out which items held by buildings are asked for in customers' orders and plays an
 * animation over their buttons. set_enabled() runs the search once: the first request of each
 * order goes into a set, the buildings' items are matched against it, and the selector manager
 * turns matches into button positions. on_draw() reads only that stored list. update() moves one
 * clock shared by the highlights, so they play in step.
 */
#include "gui/renderers/HighlightBuildingsItemsRenderer.hpp"

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "animation/Animation.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

namespace {

// An ordered item: its name and, for a shop's article, which article.
using Wanted = std::pair<std::string, std::string>;

// The first request of every order with something unserved, served or not.
std::set<Wanted> wanted_items(logic::Game& game) {
  std::vector<std::shared_ptr<logic::Customer>> customers;
  game.customer_router().visitors_with_orders(customers);
  // A set, so several customers asking for the same thing make one entry.
  std::set<Wanted> wanted;
  for (const std::shared_ptr<logic::Customer>& customer : customers) {
    const logic::CustomerRequest* first = customer->order().first_request();
    if (first == nullptr) continue;
    wanted.emplace(first->requirement().first_tag(), first->requirement().item_id());
  }
  return wanted;
}

// An order without an article takes any item of its name.
bool is_wanted(const std::set<Wanted>& wanted, const logic::Item& item) {
  return wanted.contains({item.name(), std::string()}) || wanted.contains({item.name(), item.id()});
}

using BuildingItem = std::pair<std::shared_ptr<logic::Building>, std::shared_ptr<logic::Item>>;

// Every item a building holds that some order asks for now, with its building.
std::vector<BuildingItem> wanted_building_items(logic::Game& game) {
  std::vector<BuildingItem> found;
  const std::set<Wanted> wanted = wanted_items(game);
  if (wanted.empty()) return found;
  // One entry per held item, not per order: two customers wanting the same item still give it a
  // single highlight.
  for (const std::shared_ptr<logic::Building>& building : game.buildings())
    for (const std::shared_ptr<logic::Item>& item : building->items())
      if (is_wanted(wanted, *item)) found.emplace_back(building, item);
  return found;
}

// Null without a skin or a path in the node; on_draw() then draws nothing, while the search still
// works.
std::shared_ptr<kite::a3d::Animation> load_animation(const std::string& node) {
  kite::Skin* skin = kite::properties_skin();
  if (skin == nullptr) return nullptr;
  const std::string file = skin->value(node, "path", "");
  return file.empty() ? nullptr : skin->get_a3d_animation(core::data_path(file));
}

}  // namespace

struct HighlightBuildingsItemsRenderer::Impl {
  BuildingItemsSelectorManager* selectors;
  logic::Game* game;
  bool enabled = false;
  std::vector<math::Point2<int>> positions;
  std::shared_ptr<kite::a3d::Animation> animation;
  float time = 0.0f;
  math::Vector2<int> offset;
  // Declared after offset so that it is destroyed first: the updater passed to it was given the
  // address of offset.
  std::unique_ptr<kite::KitePropertyHolder> holder;

  // An item whose button no selector shows gets no highlight.
  void collect_positions() {
    if (selectors == nullptr || game == nullptr) return;
    for (const auto& [building, item] : wanted_building_items(*game))
      if (const auto position = selectors->find_item_button_position(*building, *item)) positions.push_back(*position);
  }
};

HighlightBuildingsItemsRenderer::HighlightBuildingsItemsRenderer(kite::Control& parent,
                                                                 BuildingItemsSelectorManager* selectors,
                                                                 logic::Game* game)
    : BasicRenderer(overlay_layer), kite::BasicStatic(parent, ""), impl_(std::make_unique<Impl>()) {
  impl_->selectors = selectors;
  impl_->game = game;
  const std::string node = std::string(skin_path) + "/animation";
  impl_->animation = load_animation(node);
  impl_->holder = std::make_unique<kite::KitePropertyHolder>(node, kite::common_property_manager_id);
  impl_->offset = impl_->holder->get_vector("offset", {0, 0}, properties::make_value_updater(&impl_->offset));
  set_input_transparent(true);
}

HighlightBuildingsItemsRenderer::~HighlightBuildingsItemsRenderer() = default;

// Clearing comes first in both cases, so disabling leaves no positions behind and enabling twice
// replaces the list instead of doubling it.
void HighlightBuildingsItemsRenderer::set_enabled(bool enabled) {
  impl_->positions.clear();
  impl_->enabled = enabled;
  if (enabled) impl_->collect_positions();
}

bool HighlightBuildingsItemsRenderer::is_enabled() const { return impl_->enabled; }

const std::vector<math::Point2<int>>& HighlightBuildingsItemsRenderer::positions() const { return impl_->positions; }

// Asks the game directly, enabled or not, and ignores the buttons: it can be true while
// positions() is empty because no selector shows the item.
bool HighlightBuildingsItemsRenderer::finds_wanted_item() const {
  return impl_->game != nullptr && !wanted_building_items(*impl_->game).empty();
}

// Runs while disabled too and is not reset by set_enabled(), so the highlights may appear partway
// through the animation.
void HighlightBuildingsItemsRenderer::update(float dt) { impl_->time += dt; }

void HighlightBuildingsItemsRenderer::on_draw(Kite::Graphics& g) {
  if (!impl_->enabled || !impl_->animation) return;
  // The offset is added at each draw, so a changed one moves highlights already found: offset (5,
  // -10) and position (200, 150) draw at (205, 140).
  for (const math::Point2<int>& p : impl_->positions)
    impl_->animation->render_at(g, static_cast<float>(impl_->offset.x + p.x), static_cast<float>(impl_->offset.y + p.y),
                                impl_->time, 1.0f, Kite::Color(255, 255, 255, 255), -1);
}

}  // namespace corva::tidewell::gui
