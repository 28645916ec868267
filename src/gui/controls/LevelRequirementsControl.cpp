/*
 * Works out which buildings the level after the current one requires and draws each in its own
 * slot, with a button for buying them. Slots and skin pictures are read once, at construction,
 * while the list of buildings is rebuilt by each refresh. Every update advances the animations
 * attached to those buildings, and the draw pairs them with the slots by index. The
 * has_requirements flag ties the halves together: refresh sets it, drawing stops without it, and
 * the buy button's visibility follows it.
 */
#include "gui/controls/LevelRequirementsControl.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Session.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/AnyValueUpdater.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controls/box_fit.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "gui/common/gui_utils.hpp"
#include "logic/Building.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string base = "root/level-requirements";

// The cast drops the fraction toward zero, so an edge at -3.7 becomes -3 and one at 3.7 becomes 3.
math::Rectangle2<int> truncated(const math::Rectangle2<float>& box) {
  return {static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
          static_cast<int>(box.bottom)};
}

}  // namespace

struct LevelRequirementsControl::Impl {
  LevelRequirementsControl& owner;
  core::Session& session;
  kite::ImageSpot background;
  std::vector<std::shared_ptr<logic::Building>> buildings;
  std::vector<math::Point2<int>> slots;
  std::vector<std::shared_ptr<properties::PropertyHolder>> slot_holders;
  bool has_requirements = false;
  kite::TextSpotProp decor_description;
  kite::ImagePushButton buy_button;
  std::function<void()> on_buy;
  // The button's pictures, kept while it shows them.
  std::vector<std::shared_ptr<Kite::MemoryImage>> buy_images;

  Impl(LevelRequirementsControl& control, core::Session& game_session)
      : owner(control),
        session(game_session),
        decor_description(&control, base + "/decor-description", base + "/decor-description",
                          kite::common_property_manager_id, kite::lang_property_manager_id),
        buy_button(control, base + "/buy-button") {
    create_buy_button();
    kite::Skin& skin = *kite::properties_skin();
    background.set_image(skin.node_image(base + "/buildings-background"));
    background.set_dimensions(background.image_dimensions());
    background.set_position(skin.position(base + "/buildings-background"));
    load_slots();
  }

  void create_buy_button() {
    kite::Skin& skin = *kite::properties_skin();
    for (const char* look : {"/normal", "/active", "/selected"}) {
      buy_images.push_back(skin.node_image(base + "/buy-button" + look));
    }
    buy_button.set_normal_image(buy_images[0].get());
    buy_button.set_active_image(buy_images[1].get());
    buy_button.set_selected_image(buy_images[2].get());
    // The handler is looked up at the click, so it may be set after construction or left empty.
    buy_button.set_on_click([this] {
      if (on_buy) on_buy();
    });
    create_tooltip(buy_button, kite::skin()->text(base + "/buy-button"));
    buy_button.hide();
  }

  // Slot n is "slot.0000n"; the first number without properties ends them.
  void load_slots() {
    for (int n = 1;; ++n) {
      const std::string name = base + "/building-slots/slot." + kite::format_5_digits(n);
      if (!has_common_properties(name)) return;
      // The index and not a reference goes into the updater, because a later resize can move the
      // vector's storage. Number 3, for instance, is index 2 and grows slots to three entries.
      const auto index = static_cast<unsigned>(n - 1);
      slots.resize(index + 1);
      auto holder = std::make_shared<kite::KitePropertyHolder>(name, kite::common_property_manager_id);
      slots[index] = holder->get_point(
          "position", {0, 0},
          std::make_shared<AnyValueUpdater<unsigned>>(index, [this](const unsigned& slot, const std::string& text) {
            set_slot(slot, text);
          }));
      slot_holders.push_back(std::move(holder));
    }
  }

  void set_slot(unsigned slot, const std::string& text) {
    // Parsing goes into a temporary, so a text that is no point leaves the slot where it was.
    math::Point2<int> at;
    if (slot < slots.size() && properties::parse_point2(text, at)) slots[slot] = at;
  }

  // The old buildings go first, so an early return in add_next_level_buildings leaves an empty
  // list, which reads as no requirements.
  void refresh() {
    has_requirements = false;
    buildings.clear();
    add_next_level_buildings();
    has_requirements = !buildings.empty();
    // Also when the current level is the beach's last: a button left from an
    // earlier level must not offer to buy what no level needs.
    buy_button.set_visible(has_requirements);
  }

  // Adds nothing unless there is a campaign player, the current level is passed and another level
  // follows it on the beach.
  void add_next_level_buildings() {
    const auto campaign = current_campaign_player(session);
    if (!campaign) return;
    const std::string& beach = session.current_beach_id();
    const std::string& level = session.current_level_id();
    if (campaign->level_state(beach, level) != core::level_state_passed) return;
    const std::string next = session.next_level_id(beach, level);
    if (next.empty()) return;
    const auto& settings = session.level_descriptor(beach, next).descriptor()->common_settings();
    // The array is sized before the call that fills it. The order of the ids becomes the order of
    // buildings and so decides which slot each one gets.
    std::vector<std::string> ids(settings.required_buildings_size());
    settings.required_buildings(ids.data(), static_cast<unsigned>(ids.size()));
    for (const std::string& id : ids) add_building(id);
  }

  // Makes a building for display and attaches the common property that carries its animation;
  // update and draw find that property again through the building.
  void add_building(const std::string& id) {
    const auto descriptor = session.building_descriptor(id);
    auto building = std::make_shared<logic::Building>(descriptor->kind(), descriptor->id(), 0);
    const auto property = add_building_common_property(building, session);
    const auto size = kite::properties_skin()->dimensions(base + "/building-spot");
    const auto& bounds = property->bounds();
    const float fit = fit_factor(size.width, size.height, static_cast<float>(bounds.right - bounds.left),
                                 static_cast<float>(bounds.bottom - bounds.top));
    // The cap keeps a picture smaller than the spot at its own size: a factor of 0.5 shrinks it by
    // half, while 1.6 is cut to 1.
    property->animation()->set_scale(std::min(fit, 1.0F));
    property->animation()->set_color({255, 255, 255, 255});
    buildings.push_back(std::move(building));
  }

  void update(float dt) {
    for (const auto& building : buildings) {
      if (const auto property = building_common_property(*building)) property->animation()->update(dt);
    }
  }

  void draw(Kite::Graphics& g) {
    if (!has_requirements) return;
    background.draw(&g);
    decor_description.spot().draw(&g);
    // Buildings beyond the last slot are kept but not drawn: with five buildings and three slots,
    // the first three appear.
    const std::size_t shown = std::min(buildings.size(), slots.size());
    for (std::size_t i = 0; i < shown; ++i) {
      if (const auto property = building_common_property(*buildings[i])) draw_in_slot(g, *property->animation(), slots[i]);
    }
  }

  // The scaled box's centre on the slot point.
  static void draw_in_slot(Kite::Graphics& g, kite::a3d::AnimationRender& animation, const math::Point2<int>& slot) {
    // Measured at the origin, so the box gives only the animation's own offset and not the place
    // set in the previous frame.
    animation.set_position(0.0F, 0.0F);
    const auto box = truncated(animation.out_box());
    // Subtracting the left and top edges cancels an off-centre origin. For a slot at x 100 and a
    // box from -20 to 40, the position is 100 - 30 + 20 = 90, so the box covers 70 to 130 around
    // 100.
    animation.set_position(static_cast<float>(slot.x - (box.right - box.left) / 2 - box.left),
                           static_cast<float>(slot.y - (box.bottom - box.top) / 2 - box.top));
    animation.render(g);
  }
};

LevelRequirementsControl::LevelRequirementsControl(kite::Control& parent, core::Session& session)
    : BasicButton(parent, base), impl_(std::make_unique<Impl>(*this, session)) {}

LevelRequirementsControl::~LevelRequirementsControl() = default;

void LevelRequirementsControl::set_on_buy(std::function<void()> handler) { impl_->on_buy = std::move(handler); }

void LevelRequirementsControl::refresh() { impl_->refresh(); }

bool LevelRequirementsControl::has_requirements() const { return impl_->has_requirements; }

void LevelRequirementsControl::on_update(float dt) {
  BasicButton::on_update(dt);
  impl_->update(dt);
}

void LevelRequirementsControl::on_draw(Kite::Graphics& g) { impl_->draw(g); }

kite::ImagePushButton& LevelRequirementsControl::buy_button() const { return impl_->buy_button; }

// The reference is to the live list, so the next refresh empties and refills what the caller
// holds.
const std::vector<std::shared_ptr<logic::Building>>& LevelRequirementsControl::buildings() const {
  return impl_->buildings;
}

std::size_t LevelRequirementsControl::slot_count() const { return impl_->slots.size(); }

}  // namespace corva::tidewell::gui
