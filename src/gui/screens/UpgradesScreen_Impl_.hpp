#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/DecorUpgrade.hpp"
#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/BasicRadioButton.hpp"
#include "corva/kite/screens/BasicRadioGroup.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/math/Point2.hpp"
#include "gui/common/RefusalLine.hpp"
#include "gui/controls/MoneyControl.hpp"
#include "gui/renderers/DecorAppearingRenderer.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "logic/BuildingKind.hpp"

namespace Kite {
class Graphics;
}

namespace corva::properties {
class PropertyHolder;
}

namespace corva::tidewell::core {
class DecorDescriptor;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::logic {
class Building;
}

namespace corva::tidewell::gui {

class BasicRenderer;
class BuildingUpgradeButton;
class BuildingsViewCreator;
class DecorUpgradeButton;
class DecorsViewCreator;
class SpritesViewCreator;

// The upgrades screen's state and operations, spread over three units: the
// screen, its tabs and ways on (UpgradesScreen.cpp), the offers and
// purchases (UpgradesScreen_Offers.cpp) and the beach scene with its
// previews and slots (UpgradesScreen_Scene.cpp).
class UpgradesScreen::Impl {
 public:
  static constexpr unsigned slot_count = 5;

  struct DrawEntry {
    std::int32_t layer;
    std::weak_ptr<BasicRenderer> renderer;
  };

  struct DecorHoverEvent {
    bool entered;
    core::DecorUpgrade upgrade;
  };

  explicit Impl(UpgradesScreen& owner);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // ---- The screen, its tabs and ways on ----
  void reset();
  void on_tab_selected(int index);
  void update_radio_buttons();
  void update(float seconds);
  void on_start();
  void start_level();
  void open_game();
  void close_story_and_open_game();
  void on_replay_answer(int answer);
  void open_perks();
  void close_perks_and_start();
  void load_notice_image(kite::StaticImage& image, const std::string& path);
  // The buildings the level after the current one needs, once the current
  // level is passed; empty otherwise.
  std::vector<std::string> required_buildings() const;

  // ---- Offers and purchases ----
  void collect_upgrades(std::vector<core::BuildingUpgrade>& out) const;
  void collect_decor_upgrades(std::vector<core::DecorUpgrade>& out) const;
  void create_building_buttons();
  void create_decor_buttons();
  void clear_building_buttons();
  void clear_decor_buttons();
  void record_buildings_seen();
  void record_decors_seen();
  void show_new_buildings_notice();
  void show_new_decors_notice();
  void on_building_clicked(const core::BuildingUpgrade& upgrade);
  void on_variant_clicked(unsigned variant, const core::BuildingUpgrade& upgrade);
  void on_price_badge_clicked(const core::BuildingUpgrade& upgrade);
  void on_decor_clicked(const core::DecorUpgrade& upgrade);
  void on_decor_badge_clicked(const core::DecorUpgrade& upgrade);
  void buy_building(const core::BuildingUpgrade& upgrade);
  void buy_decor(const core::DecorUpgrade& upgrade);
  // A building of several looks bought without a chosen look gets look 0,
  // so that it never asks for the file of look -1.
  void give_building_a_look(const core::BuildingUpgrade& upgrade);
  // Whether a click on an offer may buy: no purchase since the offers were
  // made (their buttons are stale until the next update) and money enough.
  bool can_buy(int price) const;
  // A click that buys nothing says why, for a few seconds, in the line by
  // the money: the text at the skin path under the screen's.
  void refuse_purchase(const std::string& reason);
  void refuse_building(const core::BuildingUpgrade& upgrade);
  void show_purchase_effects();

  // ---- The beach scene, previews and slots ----
  void rebuild_environment();
  void add_renderer(const std::shared_ptr<BasicRenderer>& renderer);
  void remove_finished_renderers();
  void rebuild_draw_order();
  void update_renderers(float seconds);
  void draw(Kite::Graphics& g);
  std::shared_ptr<logic::Building> find_scene_building(const std::string& id) const;
  void set_building_kind_visible(bool visible, logic::BuildingKind kind);
  void set_decor_group_visible(bool visible, const std::string& group);
  // The hovered upgrade's buildings, in the player's stored look when asked.
  void make_preview_buildings(const core::BuildingUpgrade& upgrade, bool with_look);
  void on_building_hover(bool entered, const core::BuildingUpgrade& upgrade);
  void on_variant_hover(unsigned look, bool entered, const core::BuildingUpgrade& upgrade);
  void on_price_badge_hover(bool entered, const core::BuildingUpgrade& upgrade);
  // A look hovered when its button goes (a rebuild, Escape) was never chosen:
  // the buildings get their own looks back.
  void restore_hovered_looks();
  void queue_decor_hover(bool entered, const core::DecorUpgrade& upgrade);
  void on_decor_badge_hover(bool entered, const core::DecorUpgrade& upgrade);
  void process_decor_hover(bool entered, const core::DecorUpgrade& upgrade);
  void set_slot_position(unsigned slot, const math::Point2<int>& point);
  void place_slot_buttons(unsigned slot);

  UpgradesScreen& screen;
  core::Session& session;
  // The beach is drawn by this first child of the root control, beneath
  // every control of the screen.
  kite::FakeDrawingControl scene_layer;
  kite::Animation3dButtonProp start_button;
  kite::Animation3dButtonProp menu_button;
  std::unique_ptr<SpritesViewCreator> sprites_view_creator;
  std::unique_ptr<BuildingsViewCreator> buildings_view_creator;
  std::unique_ptr<DecorsViewCreator> decors_view_creator;
  std::vector<std::shared_ptr<BasicRenderer>> renderers;
  kite::ImageSpot frame;
  std::vector<DrawEntry> draw_order;
  std::vector<std::shared_ptr<logic::Building>> scene_buildings;
  std::vector<std::shared_ptr<logic::Building>> preview_buildings;
  std::vector<std::shared_ptr<core::DecorDescriptor>> bought_decors;
  std::shared_ptr<core::DecorDescriptor> decor_preview;
  std::map<unsigned, std::shared_ptr<BuildingUpgradeButton>> building_buttons;
  std::map<unsigned, std::shared_ptr<DecorUpgradeButton>> decor_buttons;
  std::vector<std::shared_ptr<properties::PropertyHolder>> holders;
  std::map<unsigned, math::Point2<int>> slot_positions;
  bool refresh_pending = false;
  bool reselect_pending = false;
  std::string bought_building_id;
  std::string bought_decor_id;
  MoneyControl money_display;
  std::unique_ptr<kite::BasicRadioButton> buildings_tab;
  std::unique_ptr<kite::BasicRadioButton> decors_tab;
  kite::BasicRadioGroup tab_group;
  kite::ParticleManager particles;
  kite::StaticImage new_decors_notice;
  kite::StaticImage new_buildings_notice;
  RefusalLine refusal_line;
  std::vector<DecorHoverEvent> decor_hover_events;
  DecorAppearingRenderer appearing_effect;
  // The look each building id had before a look on its toolbar was hovered,
  // given back when the hover ends without a purchase.
  std::map<std::string, int> looks_before_hover;
};

}  // namespace corva::tidewell::gui
