/*
 * Keeps two pictures of an umbrella, open and closed, standing on one point of a building and
 * shows one of them at a time. Game actions only switch which picture is visible, while update
 * moves both, so a switch needs no new placing. The building is held weakly: once it is gone,
 * placing and drawing stop and the renderer reports itself finished.
 */
#include "gui/renderers/UmbrellaRenderer.hpp"

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "logic/Building.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::gui {

namespace {

// One look of the umbrella: its image, and the point of the image that
// stands on the building's umbrella point (the origin when the skin has no
// readable "base").
struct Look {
  kite::ImageSpot spot;
  math::Point2<int> base;

  explicit Look(const std::string& node) {
    // Without the common skin the look keeps no image and no base of its own, and the constructor
    // still succeeds.
    kite::Skin* skin = kite::properties_skin();
    if (!skin) return;
    const auto image = skin->node_image(node);
    spot.set_image(image);
    if (image) spot.set_dimensions({image->GetWidth(), image->GetHeight()});
    base = properties::to_point2(skin->value(node, "base", ""));
  }

  // With base (20, 50) and position (300, 200) the image's corner goes to (280, 150), which puts
  // its base point exactly on the position.
  void place(const math::Point2<int>& position) { spot.set_position({position.x - base.x, position.y - base.y}); }
};

}  // namespace

struct UmbrellaRenderer::Impl {
  std::weak_ptr<logic::Building> building;
  math::Point2<int> position;
  Look open;
  Look closed;

  Impl(const std::shared_ptr<logic::Building>& building, const std::string& path)
      : building(building), open(path + "/open"), closed(path + "/close") {}

  void set_open(bool is_open) {
    open.spot.set_visible(is_open);
    closed.spot.set_visible(!is_open);
  }

  // The null check on other matters: an expired building locks to null, and two nulls would
  // otherwise compare as the same building.
  bool is_mine(const std::shared_ptr<logic::Building>& other) const { return other && other == building.lock(); }
};

UmbrellaRenderer::UmbrellaRenderer(const std::shared_ptr<logic::Building>& building, const std::string& path)
    : BasicRenderer(scene_layer), impl_(std::make_unique<Impl>(building, path)) {
  // Sets both visibility flags before anything is drawn, then the update with zero time gives both
  // pictures a place.
  impl_->set_open(false);
  update(0.0f);
}

UmbrellaRenderer::~UmbrellaRenderer() = default;

// There is no separate flag for the state: the visibility of the open picture is the state.
bool UmbrellaRenderer::is_open() const { return impl_->open.spot.is_visible(); }

bool UmbrellaRenderer::is_finished() const { return impl_->building.expired(); }

void UmbrellaRenderer::draw(Kite::Graphics& g) {
  const auto building = impl_->building.lock();
  const auto property = building ? building_common_property(*building) : nullptr;
  if (!property || !property->is_visible()) return;
  // Both pictures get the call, since set_open leaves just one of them visible.
  impl_->open.spot.draw(&g);
  impl_->closed.spot.draw(&g);
}

// A building without its view property has no umbrella point; the umbrella
// then stands on the building's position.
void UmbrellaRenderer::update(float) {
  const auto building = impl_->building.lock();
  if (!building) return;
  // Rounding comes before the offset is added: 100.6 becomes 101, and an offset of 5 then gives
  // 106.
  impl_->position = math::round_to_point2({building->position().x, building->position().y});
  if (const auto property = building_common_property(*building)) {
    impl_->position.x += property->umbrella_offset().x;
    impl_->position.y += property->umbrella_offset().y;
  }
  impl_->open.place(impl_->position);
  impl_->closed.place(impl_->position);
}

math::Point2<int> UmbrellaRenderer::sort_point() const { return impl_->position; }

void UmbrellaRenderer::on_game_action(const logic::GameAction& action) {
  if (action.kind() == logic::customer_took_item) {
    const auto& data = action.data<logic::GameActionCustomerTookItem>();
    if (!impl_->is_mine(data.building) || !data.item) return;
    // Compared by name: other items' names need not be kind names at all.
    if (data.item->name() == logic::name_of(logic::item_umbrella_open)) impl_->set_open(true);
    // An item with neither name leaves the umbrella as it is.
    if (data.item->name() == logic::name_of(logic::item_umbrella_close)) impl_->set_open(false);
  } else if (action.kind() == logic::customer_wants_to_leave) {
    if (impl_->is_mine(action.data<logic::GameActionCustomerWantsToLeave>().building)) impl_->set_open(false);
  }
}

}  // namespace corva::tidewell::gui
