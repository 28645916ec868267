// The upgrades screen's beach: its sprites, decors and buildings drawn in
// the level's layer and depth order, the previews of hovered offers, and
// the five slots the offers stand on.

#include <algorithm>

#include "core/CampaignPlayer.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/Session.hpp"
#include "core/SpriteDescriptor.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/controls/DecorUpgradeButton.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/desktop/BuildingsViewCreator.hpp"
#include "gui/desktop/DecorsViewCreator.hpp"
#include "gui/desktop/SpritesViewCreator.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "logic/Building.hpp"

namespace corva::tidewell::gui {

namespace {

// A hover that arrives while a question or the perks screen lies on top is dropped.
bool is_on_top(const UpgradesScreen& screen) { return screen.screen_system().top_screen() == &screen; }

// The position is the button's corner, so half its size is taken off the point: an 80 by 40 button
// centred on (200, 100) is put at (160, 80).
void centre_on(kite::Control& button, const math::Point2<int>& point) {
  const auto size = button.dimensions();
  button.set_position({point.x - size.width / 2, point.y - size.height / 2});
}

// The beach shown here draws copies of the session's decors: a decor hidden
// for a preview is hidden on this screen only, never in the level that the
// session's decors are drawn in next. The render is made before the copy,
// so that the copy shares it and the decor's animation goes on where it was.
std::shared_ptr<core::DecorDescriptor> scene_copy(core::DecorDescriptor& decor) {
  decor.animation();
  auto copy = std::make_shared<core::DecorDescriptor>();
  *copy = decor;
  return copy;
}

}  // namespace

// Builds the scene from nothing: sprites first, then decors, then buildings, and one sort at the
// end. Each creator hands its renderers to add_renderer through its callback, which is therefore
// set before create runs. The decor and building creators stay alive as members because hover
// previews later call create on them again, with the same callback.
void UpgradesScreen::Impl::rebuild_environment() {
  renderers.clear();
  draw_order.clear();
  scene_buildings.clear();
  bought_decors.clear();
  const std::string& beach = session.current_beach_id();
  // A list of the beach's own sprites: the session's shared one may carry
  // what the last level gave its runtime sprites (the night sky of a search
  // level), and this screen shows the beach by day.
  sprites_view_creator = std::make_unique<SpritesViewCreator>(beach, "root/beaches/" + beach + "/sprites",
                                                              core::SpriteSubstitutions());
  sprites_view_creator->set_renderer_callback([this](const auto& renderer) { add_renderer(renderer); });
  sprites_view_creator->create();
  decors_view_creator = std::make_unique<DecorsViewCreator>();
  decors_view_creator->set_renderer_callback([this](const auto& renderer) { add_renderer(renderer); });
  std::vector<std::shared_ptr<core::DecorDescriptor>> owned;
  session.bought_decors(beach, owned);
  for (const auto& decor : owned) bought_decors.push_back(scene_copy(*decor));
  // A beach without one owned decor counts as an error. It is raised before any building is made
  // and before the draw order is filled.
  if (bought_decors.empty())
    raise_runtime_error(CORVA_HERE, ("No one decors upgrade available on beach: " + beach).c_str());
  decors_view_creator->create(bought_decors.data(), static_cast<int>(bought_decors.size()));
  session.create_buildings(scene_buildings);
  buildings_view_creator = std::make_unique<BuildingsViewCreator>(session);
  buildings_view_creator->set_renderer_callback([this](const auto& renderer) { add_renderer(renderer); });
  // The creator is not called with an empty list, whose data() may be null.
  if (!scene_buildings.empty())
    buildings_view_creator->create(scene_buildings.data(), static_cast<int>(scene_buildings.size()), false);
  rebuild_draw_order();
}

// Null renderers are dropped here, so the loops over the list can dereference every entry. Being
// in the list gets a renderer updated but not drawn: for that, rebuild_draw_order has to run
// afterwards.
void UpgradesScreen::Impl::add_renderer(const std::shared_ptr<BasicRenderer>& renderer) {
  if (renderer) renderers.push_back(renderer);
}

// This list holds the renderers by shared pointer, while draw_order only refers to them weakly, so
// dropping one here does not leave a dangling draw entry.
void UpgradesScreen::Impl::remove_finished_renderers() {
  std::erase_if(renderers, [](const std::shared_ptr<BasicRenderer>& renderer) { return renderer->is_finished(); });
}

// Sorts twice: by depth to number the beach objects, then by layer to merge them with the fixed
// layers. If scene_layer were 100, objects at y 50, 80 and 120 would get layers 100, 101 and 102.
// A fixed layer meant to lie above the beach must therefore exceed scene_layer by more than the
// number of objects.
void UpgradesScreen::Impl::rebuild_draw_order() {
  remove_finished_renderers();
  // A smaller y is further back and comes first. The sort is stable, so objects with equal y keep
  // their order and do not swap places at each rebuild.
  std::stable_sort(renderers.begin(), renderers.end(), [](const auto& a, const auto& b) {
    return a->sort_point().y < b->sort_point().y;
  });
  draw_order.clear();
  draw_order.reserve(renderers.size());
  std::int32_t scene_counter = BasicRenderer::scene_layer;
  for (const auto& renderer : renderers) {
    const int layer = renderer->layer();
    // An unmanaged renderer gets no draw entry but stays in the list, so update_renderers still
    // steps it.
    if (layer == BasicRenderer::unmanaged_layer) continue;
    // Beach objects are drawn one after another in depth order, between
    // the renderers of lower and higher fixed layers.
    const std::int32_t entry_layer = layer == BasicRenderer::scene_layer ? scene_counter++ : layer;
    draw_order.push_back({entry_layer, renderer});
  }
  // Stability matters here too: renderers that share a fixed layer keep the depth order of the
  // first sort.
  std::stable_sort(draw_order.begin(), draw_order.end(),
                   [](const DrawEntry& a, const DrawEntry& b) { return a.layer < b.layer; });
}

// Finished renderers are passed over but not removed; they leave the list at the next rebuild of
// the draw order.
void UpgradesScreen::Impl::update_renderers(float seconds) {
  for (const auto& renderer : renderers)
    if (!renderer->is_finished()) renderer->update(seconds);
}

// Draws run by run, a run being neighbouring entries of one layer. Within a run every under part
// comes before any main part, so A and B of one layer give A under, B under, A, B. Beach objects
// have different layers, so the under part of a nearer one is drawn over the whole of the one
// behind it.
void UpgradesScreen::Impl::draw(Kite::Graphics& g) {
  for (auto run = draw_order.begin(); run != draw_order.end();) {
    const auto end = std::find_if(run, draw_order.end(), [&](const DrawEntry& e) { return e.layer != run->layer; });
    for (auto entry = run; entry != end; ++entry)
      if (const auto renderer = entry->renderer.lock()) renderer->draw_under(g);
    for (auto entry = run; entry != end; ++entry)
      if (const auto renderer = entry->renderer.lock()) renderer->draw(g);
    run = end;
  }
  // The frame and the particles come last and so lie over every layer.
  frame.draw(&g);
  particles.draw(&g);
}

// Returns null when no building of the scene has that name. Preview buildings are not searched.
std::shared_ptr<logic::Building> UpgradesScreen::Impl::find_scene_building(const std::string& id) const {
  const auto found = std::find_if(scene_buildings.begin(), scene_buildings.end(),
                                  [&](const auto& building) { return building->name() == id; });
  return found == scene_buildings.end() ? nullptr : *found;
}

// Changes the scene's own buildings only. Preview buildings are kept in a separate list, so hiding
// a kind leaves its preview in sight. A building without a common property is passed over.
void UpgradesScreen::Impl::set_building_kind_visible(bool visible, logic::BuildingKind kind) {
  for (const auto& building : scene_buildings) {
    if (building->kind() != kind) continue;
    if (const auto property = building_common_property(*building)) property->set_visible(visible);
  }
}

// Only the first decor of the group is changed, and a group with nothing owned on this beach is
// ignored.
void UpgradesScreen::Impl::set_decor_group_visible(bool visible, const std::string& group) {
  const auto found = std::find_if(bought_decors.begin(), bought_decors.end(),
                                  [&](const auto& decor) { return decor->group() == group; });
  if (found != bought_decors.end()) (*found)->set_visible(visible);
}

// Replaces the current preview with as many buildings as the session counts for the upgrade,
// numbered from 0: a count of 3 gives 0, 1 and 2. With a count of 0 the old preview is still gone,
// and the draw order is left as it was.
void UpgradesScreen::Impl::make_preview_buildings(const core::BuildingUpgrade& upgrade, bool with_look) {
  preview_buildings.clear();
  const unsigned count = session.building_count(session.current_beach_id(), session.current_level_id(), upgrade);
  for (unsigned number = 0; number < count; ++number) {
    auto building =
        std::make_shared<logic::Building>(upgrade.building_kind(), upgrade.building_id(), static_cast<int>(number));
    if (with_look) add_building_common_property(building, session)->update_animation();
    preview_buildings.push_back(std::move(building));
  }
  if (preview_buildings.empty()) return;
  buildings_view_creator->create(preview_buildings.data(), static_cast<int>(preview_buildings.size()), false);
  rebuild_draw_order();
}

// Enter and leave events of neighbouring offers may overlap. After enter A, enter B, leave A, the
// preview is B's: the leave shows A's own buildings again but keeps the preview, since the kinds
// differ. Leaving B then shows B's buildings and ends the preview.
void UpgradesScreen::Impl::on_building_hover(bool entered, const core::BuildingUpgrade& upgrade) {
  if (!is_on_top(screen)) return;
  if (!preview_buildings.empty()) {
    const logic::BuildingKind shown = preview_buildings.front()->kind();
    if (!entered) {
      set_building_kind_visible(true, upgrade.building_kind());
      if (shown == upgrade.building_kind()) preview_buildings.clear();
      return;
    }
    set_building_kind_visible(true, shown);
  } else if (!entered) {
    return;
  }
  make_preview_buildings(upgrade, false);
  // The owned buildings are hidden only when something stands in for them; an upgrade with no
  // buildings to preview leaves the beach as it is.
  if (!preview_buildings.empty()) set_building_kind_visible(false, preview_buildings.front()->kind());
}

// The preview writes the hovered look into the player's own data, so each hover has to be undone,
// either by the leave below or by restore_hovered_looks.
void UpgradesScreen::Impl::on_variant_hover(unsigned look, bool entered, const core::BuildingUpgrade& upgrade) {
  if (!is_on_top(screen)) return;
  const auto player = current_campaign_player(session);
  if (!player) return;
  const std::string& beach = session.current_beach_id();
  const std::string& id = upgrade.building_id();
  const auto hovered = static_cast<std::int32_t>(look);
  if (entered) {
    set_building_kind_visible(false, upgrade.building_kind());
    // The first look hovered remembers the building's own look for the leave.
    looks_before_hover.try_emplace(id, player->building_animation(beach, id));
    player->set_building_animation(beach, id, hovered);
    make_preview_buildings(upgrade, true);
    return;
  }
  // A leave that arrives after the next look was entered is ignored. With own look 0: enter 1
  // remembers 0, enter 2 keeps that 0, leave 1 finds look 2 set and returns, leave 2 puts 0 back.
  if (player->building_animation(beach, id) != hovered) return;
  set_building_kind_visible(true, upgrade.building_kind());
  preview_buildings.clear();
  const auto before = looks_before_hover.find(id);
  if (before == looks_before_hover.end()) return;
  player->set_building_animation(beach, id, before->second);
  looks_before_hover.erase(before);
}

// Undoes hovers that had no leave. The remembered looks are keyed by building id alone and go back
// to the current beach, so this has to run before the session moves to another beach.
void UpgradesScreen::Impl::restore_hovered_looks() {
  const auto player = current_campaign_player(session);
  for (const auto& [id, look] : looks_before_hover)
    if (player) player->set_building_animation(session.current_beach_id(), id, look);
  looks_before_hover.clear();
}

// The price badge previews the building in look 0.
void UpgradesScreen::Impl::on_price_badge_hover(bool entered, const core::BuildingUpgrade& upgrade) {
  on_variant_hover(0, entered, upgrade);
}

// Only records the event; the beach does not change until process_decor_hover is run for it.
void UpgradesScreen::Impl::queue_decor_hover(bool entered, const core::DecorUpgrade& upgrade) {
  decor_hover_events.push_back({entered, upgrade});
}

void UpgradesScreen::Impl::on_decor_badge_hover(bool entered, const core::DecorUpgrade& upgrade) {
  queue_decor_hover(entered, upgrade);
}

// A leave ends the preview only when it names the decor being previewed, so a late leave from one
// offer does not take down the preview of the next.
void UpgradesScreen::Impl::process_decor_hover(bool entered, const core::DecorUpgrade& upgrade) {
  if (!is_on_top(screen)) return;
  if (decor_preview) {
    if (!entered) {
      set_decor_group_visible(true, upgrade.group());
      if (decor_preview->id() == upgrade.decor_id()) decor_preview.reset();
      return;
    }
    // The old preview's group is shown again first, because the group is known only through
    // decor_preview, which is replaced below.
    set_decor_group_visible(true, decor_preview->group());
  } else if (!entered) {
    // The preview went with a rebuild: the beach already shows what is owned.
    return;
  }
  decor_preview = scene_copy(*session.decor_descriptor(upgrade.decor_id()));
  decors_view_creator->create(&decor_preview, 1);
  rebuild_draw_order();
  // The preview is not among bought_decors, so this hides the owned decor of the group and not the
  // preview that takes its place.
  set_decor_group_visible(false, decor_preview->group());
}

// The point is stored before placing, as place_slot_buttons reads it from there; buttons made for
// the slot later can be placed by the same call.
void UpgradesScreen::Impl::set_slot_position(unsigned slot, const math::Point2<int>& point) {
  slot_positions[slot] = point;
  place_slot_buttons(slot);
}

// A slot without buttons is fine. Centring uses a button's size at this moment, so a button that
// changes size has to be placed again.
void UpgradesScreen::Impl::place_slot_buttons(unsigned slot) {
  if (const auto building = building_buttons.find(slot); building != building_buttons.end())
    centre_on(*building->second, slot_positions[slot]);
  if (const auto decor = decor_buttons.find(slot); decor != decor_buttons.end())
    centre_on(*decor->second, slot_positions[slot]);
}

}  // namespace corva::tidewell::gui
