// The upgrades screen's offers: which upgrades each tab shows, their
// buttons, the purchases and their effects, and the lists of offers seen.

#include <algorithm>
#include <set>

#include "core/A3dAnimationRender.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/Session.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "core/TutorialManager.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/kite/screens/particle_emitters.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controls/BuildingDecorToolbar.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/controls/DecorUpgradeButton.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/upgrades";
const std::string particles_id = "root/particles/building-bought";
constexpr std::size_t max_offers = UpgradesScreen::Impl::slot_count;

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::ranges::find(ids, id) != ids.end();
}

// Sorts cheapest first. The sort is stable, so upgrades of equal price keep the order they were
// gathered in (by kind for buildings, by group name for decors) and don't swap slots from one
// rebuild to the next.
template <class Upgrade>
void sort_by_price(std::vector<Upgrade>& upgrades) {
  std::stable_sort(upgrades.begin(), upgrades.end(),
                   [](const Upgrade& a, const Upgrade& b) { return a.price() < b.price(); });
}

// Of several upgrades, the one earliest in its kind's or group's list.
template <class Upgrade>
const Upgrade* first_by_index(const std::vector<const Upgrade*>& upgrades) {
  const auto first = std::min_element(upgrades.begin(), upgrades.end(),
                                      [](const Upgrade* a, const Upgrade* b) { return a->index() < b->index(); });
  // An empty list gives null, which collect_upgrades relies on to skip a kind with nothing to
  // offer. The result points into the caller's vector, so that vector must stay unchanged while it
  // is used.
  return first == upgrades.end() ? nullptr : *first;
}

// Cuts the list to one offer per slot by dropping its tail, so callers sort first: of seven sorted
// offers the last two go.
template <class Upgrade>
void keep_offers(std::vector<Upgrade>& out) {
  if (out.size() > max_offers) out.erase(out.begin() + static_cast<std::ptrdiff_t>(max_offers), out.end());
}

// Places a new offer button on its slot, sized and voiced by the skin node.
void place_offer(kite::BasicButton& button, const std::map<unsigned, math::Point2<int>>& slots, unsigned slot,
                 const std::string& node) {
  // A slot with no stored position puts its button at the origin instead of failing.
  const auto point = slots.find(slot);
  button.set_position(point == slots.end() ? math::Point2<int>{0, 0} : point->second);
  kite::Skin& skin = *kite::properties_skin();
  button.set_dimensions(skin.dimensions(node));
  // The sound is optional in the skin; without the attribute the button keeps the sound it already
  // has.
  if (skin.attribute_exist(node + "/sound-path", "path")) button.set_sound_path(skin.path(node + "/sound-path"));
}

// An offer's tooltip shows wherever the pointer rests on the offer, its
// price too: it leaves every offer's price readable under it.
void keep_prices_readable(const std::map<unsigned, std::shared_ptr<BuildingUpgradeButton>>& buttons) {
  // The callback is handed to tooltips and may outlive this call, so it holds weak pointers:
  // buttons dropped by clear_building_buttons are not kept alive by it and simply add no box.
  std::vector<std::weak_ptr<BuildingUpgradeButton>> offers;
  for (const auto& [slot, button] : buttons) offers.push_back(button);
  // The boxes are worked out each time the callback runs, so they follow where the price buttons
  // are at that moment.
  const auto prices = [offers](const math::Point2<int>&) {
    std::vector<math::Rectangle2<int>> boxes;
    for (const auto& offer : offers)
      if (const auto button = offer.lock()) boxes.push_back(screen_box(button->price_button()));
    return boxes;
  };
  // create_building_buttons puts the tooltip on the button itself for a building of one look and
  // on its toolbar for one of several, so both are tried and the one without a tooltip is passed
  // over. The tooltips must exist before this runs.
  for (const auto& [slot, button] : buttons) {
    kite::Control& picture = *button;
    kite::Control& looks = button->toolbar();
    for (kite::Control* owner : {&picture, &looks})
      if (const auto tooltip = owner->kite::Control::tooltip()) tooltip->set_clear_areas(prices);
  }
}

}  // namespace

// Offers at most one upgrade per building kind, the one with the lowest index. Required buildings
// come before all others whatever they cost, and each part is sorted by price: a required one at
// 300 with others at 200 and 100 gives 300, 100, 200. Since the cut to five slots comes last, it
// falls on the dearest of the others first.
void UpgradesScreen::Impl::collect_upgrades(std::vector<core::BuildingUpgrade>& out) const {
  std::vector<core::BuildingUpgrade> available;
  session.available_building_upgrades(session.current_beach_id(), available);
  const std::vector<std::string> required = required_buildings();
  std::vector<core::BuildingUpgrade> required_offers;
  std::vector<core::BuildingUpgrade> other_offers;
  // Walks the kinds from the zero value up to building_kind_count, so the enumerators have to be
  // consecutive.
  for (auto kind = logic::BuildingKind{}; kind < logic::building_kind_count; increment_enum(kind)) {
    std::vector<const core::BuildingUpgrade*> of_kind;
    for (const core::BuildingUpgrade& upgrade : available)
      if (upgrade.building_kind() == kind) of_kind.push_back(&upgrade);
    const core::BuildingUpgrade* first = first_by_index(of_kind);
    if (!first) continue;
    (contains(required, first->building_id()) ? required_offers : other_offers).push_back(*first);
  }
  sort_by_price(required_offers);
  sort_by_price(other_offers);
  out.insert(out.end(), required_offers.begin(), required_offers.end());
  out.insert(out.end(), other_offers.begin(), other_offers.end());
  // The cut applies to the whole of out, including anything the caller had in it; the callers here
  // pass an empty vector.
  keep_offers(out);
}

// Works like collect_upgrades, but with one offer per decor group and no required ones to put
// first.
void UpgradesScreen::Impl::collect_decor_upgrades(std::vector<core::DecorUpgrade>& out) const {
  std::vector<core::DecorUpgrade> available;
  session.available_decor_upgrades(session.current_beach_id(), available);
  // The set removes duplicate groups and fixes their order by name, which is the order that decors
  // of equal price end up in.
  std::set<std::string> groups;
  for (const core::DecorUpgrade& upgrade : available) groups.insert(upgrade.group());
  std::vector<core::DecorUpgrade> offers;
  for (const std::string& group : groups) {
    std::vector<const core::DecorUpgrade*> of_group;
    for (const core::DecorUpgrade& upgrade : available)
      if (upgrade.group() == group) of_group.push_back(&upgrade);
    // Each group name was taken from an available upgrade, so of_group has at least one entry and
    // the pointer is not null.
    offers.push_back(*first_by_index(of_group));
  }
  sort_by_price(offers);
  out.insert(out.end(), offers.begin(), offers.end());
  keep_offers(out);
}

void UpgradesScreen::Impl::create_building_buttons() {
  std::vector<core::BuildingUpgrade> offers;
  collect_upgrades(offers);
  const std::vector<std::string> required = required_buildings();
  const auto player = current_campaign_player(session);
  // Without a player the money counts as 0, so an offer with a price above 0 gets the refusing
  // handlers.
  const int money = player ? player->money() : 0;
  kite::ScreenControl& root = screen.control();
  // Relies on collect_upgrades putting required offers first: once one has been met, the later
  // offers that are not required can't be bought, even with money enough. With 500 in hand, a
  // required building at 300 is for sale and another at 100 is not.
  bool any_required = false;
  unsigned slot = 0;
  for (const core::BuildingUpgrade& upgrade : offers) {
    const auto descriptor = session.building_descriptor(upgrade.building_id());
    const bool is_required = contains(required, upgrade.building_id());
    // Settled once, when the button is made, and decides which handlers it gets. The buying
    // handlers still check can_buy at each click, because a purchase makes this answer stale.
    const bool buyable = money >= upgrade.price() && (!any_required || is_required);
    auto button =
        std::make_shared<BuildingUpgradeButton>(root, session, upgrade, static_cast<int>(slot), buyable);
    if (is_required) {
      any_required = true;
      button->show_proposal(true);
    }
    const std::wstring label = kite::skin()->text(skin_id + "/" + upgrade.building_id() + "/@label");
    // A building with fewer than two looks is bought by clicking its picture. One with several is
    // bought through a look on the toolbar or the price badge, and the picture button is disabled.
    if (descriptor->n_animations() < 2) {
      if (buyable) {
        // The handlers capture the upgrade by value, since the offers vector is gone when this
        // method returns.
        button->set_on_click([this, upgrade] { on_building_clicked(upgrade); });
      } else {
        button->set_on_click([this, upgrade] { refuse_building(upgrade); });
      }
      // Hovering is wired up whether or not the offer can be bought, so the player can preview a
      // building that is still too dear.
      button->set_on_hover([this, upgrade](bool entered) { on_building_hover(entered, upgrade); });
      create_tooltip(*button, label);
    } else {
      button->set_on_variant_hover(
          [this, upgrade](unsigned look, bool entered) { on_variant_hover(look, entered, upgrade); });
      button->set_on_price_hover([this, upgrade](bool entered) { on_price_badge_hover(entered, upgrade); });
      if (buyable) {
        button->set_on_variant_click([this, upgrade](unsigned look) { on_variant_clicked(look, upgrade); });
        button->set_on_price_click([this, upgrade] { on_price_badge_clicked(upgrade); });
      } else {
        button->set_on_variant_click([this, upgrade](unsigned) { refuse_building(upgrade); });
        button->set_on_price_click([this, upgrade] { refuse_building(upgrade); });
      }
      button->disable();
      create_tooltip(button->toolbar(), label);
    }
    place_offer(*button, slot_positions, slot, skin_id + "/building-button");
    building_buttons[slot++] = std::move(button);
  }
  // The parts are attached in a second pass, when all the buttons exist and have their positions
  // and sizes.
  for (auto& [index, button] : building_buttons) button->attach_parts(root);
  keep_prices_readable(building_buttons);
}

// Unlike the building offers, decors get the same handlers whatever the player's money;
// on_decor_clicked decides at the click whether to buy or refuse.
void UpgradesScreen::Impl::create_decor_buttons() {
  std::vector<core::DecorUpgrade> offers;
  collect_decor_upgrades(offers);
  kite::ScreenControl& root = screen.control();
  unsigned slot = 0;
  for (const core::DecorUpgrade& upgrade : offers) {
    auto button = std::make_shared<DecorUpgradeButton>(root, session, upgrade, static_cast<int>(slot));
    button->set_on_click([this, upgrade] { on_decor_clicked(upgrade); });
    // Decor hovers are queued rather than handled at once, which is why clear_decor_buttons has to
    // empty the queue as well.
    button->set_on_hover([this, upgrade](bool entered) { queue_decor_hover(entered, upgrade); });
    // The price and experience badges share one hover handler and one click path, so they act for
    // the same offer as the picture.
    const auto badge_hover = [this, upgrade](bool entered) { on_decor_badge_hover(entered, upgrade); };
    button->set_on_price_hover(badge_hover);
    button->set_on_experience_hover(badge_hover);
    button->set_on_price_click([this, upgrade] { on_decor_badge_clicked(upgrade); });
    button->set_on_experience_click([this, upgrade] { on_decor_badge_clicked(upgrade); });
    place_offer(*button, slot_positions, slot, skin_id + "/decor-button");
    decor_buttons[slot++] = std::move(button);
  }
  for (auto& [index, button] : decor_buttons) button->attach_parts(root);
}

// Looks that were only hovered are given back first. A look that was bought survives this, because
// on_variant_clicked has already removed its entry from looks_before_hover.
void UpgradesScreen::Impl::clear_building_buttons() {
  restore_hovered_looks();
  preview_buildings.clear();
  building_buttons.clear();
}

void UpgradesScreen::Impl::clear_decor_buttons() {
  decor_preview.reset();
  decor_buttons.clear();
  // Hovers queued by the buttons that have gone: a purchase's rebuild would
  // otherwise preview the decor just bought over itself.
  decor_hover_events.clear();
}

bool UpgradesScreen::Impl::can_buy(int price) const {
  const auto player = current_campaign_player(session);
  // A price equal to the money is enough, and without a player nothing can be bought.
  return !refresh_pending && player && player->money() >= price;
}

// The offers about to be rebuilt after a purchase take no click and say nothing.
void UpgradesScreen::Impl::refuse_purchase(const std::string& reason) {
  // The reason starts with a slash and is appended to the screen's skin path, so
  // "/not-enough-money" becomes "root/upgrades/not-enough-money".
  if (!refresh_pending) refusal_line.show(skin_id + reason);
}

// An offer is not for sale while the money falls short of its price, or while
// the next day's building, offered first, is still to buy.
void UpgradesScreen::Impl::refuse_building(const core::BuildingUpgrade& upgrade) {
  // Only offers that were not buyable when made get here. If the money does cover the price, what
  // holds the offer back is the required building: with 500 in hand and a price of 100, the answer
  // is "/required-first".
  refuse_purchase(can_buy(upgrade.price()) ? "/required-first" : "/not-enough-money");
}

void UpgradesScreen::Impl::on_building_clicked(const core::BuildingUpgrade& upgrade) {
  if (!can_buy(upgrade.price())) return refuse_purchase("/not-enough-money");
  session.tutorial_manager().raise_upgrade_selected();
  buy_building(upgrade);
}

void UpgradesScreen::Impl::on_variant_clicked(unsigned variant, const core::BuildingUpgrade& upgrade) {
  // Checked before anything is stored, so that a refused click leaves the building's look as it
  // was.
  if (!can_buy(upgrade.price())) return refuse_purchase("/not-enough-money");
  // The hovered look becomes the building's for good.
  looks_before_hover.erase(upgrade.building_id());
  // The look is stored before the purchase, so give_building_a_look finds one already set and
  // leaves it alone.
  if (const auto player = current_campaign_player(session))
    player->set_building_animation(session.current_beach_id(), upgrade.building_id(),
                                   static_cast<std::int32_t>(variant));
  on_building_clicked(upgrade);
}

void UpgradesScreen::Impl::on_price_badge_clicked(const core::BuildingUpgrade& upgrade) {
  on_variant_clicked(0, upgrade);
}

void UpgradesScreen::Impl::on_decor_clicked(const core::DecorUpgrade& upgrade) {
  if (!can_buy(upgrade.price())) return refuse_purchase("/not-enough-money");
  session.tutorial_manager().raise_upgrade_selected();
  buy_decor(upgrade);
}

void UpgradesScreen::Impl::on_decor_badge_clicked(const core::DecorUpgrade& upgrade) { on_decor_clicked(upgrade); }

// A negative stored look means none has been chosen. A look of 0 or above is kept, so buying a
// further upgrade does not reset it here.
void UpgradesScreen::Impl::give_building_a_look(const core::BuildingUpgrade& upgrade) {
  const auto player = current_campaign_player(session);
  if (!player || session.building_descriptor(upgrade.building_id())->n_animations() < 2) return;
  const std::string& beach = session.current_beach_id();
  if (player->building_animation(beach, upgrade.building_id()) < 0)
    player->set_building_animation(beach, upgrade.building_id(), 0);
}

// Does not check the money itself; callers must have passed can_buy first. The look is settled
// before the session records the purchase.
void UpgradesScreen::Impl::buy_building(const core::BuildingUpgrade& upgrade) {
  give_building_a_look(upgrade);
  session.buy_building_upgrade(session.current_beach_id(), upgrade);
  if (const auto player = current_campaign_player(session)) player->add_money(-upgrade.price());
  money_display.update(0);
  refusal_line.clear();
  // The rebuild is put off, not done here: upgrade refers to the copy held by the clicked button's
  // handler, which clearing the buttons would destroy while it is in use. Until the rebuild, the
  // flag makes can_buy refuse, so a second click can't buy the same offer twice.
  refresh_pending = true;
  // Remembered for show_purchase_effects, which needs the building to be in the scene.
  bought_building_id = upgrade.building_id();
  play_sound("building-bought");
  // Only a building purchase reloads the customers; buy_decor does not. The controller may be
  // absent.
  if (const auto& loads = session.state_controller()) loads->force_customers_reload();
}

// Follows the same steps as buy_building, with the same precondition on money and the same delayed
// rebuild, but has no look to settle.
void UpgradesScreen::Impl::buy_decor(const core::DecorUpgrade& upgrade) {
  session.buy_decor_upgrade(session.current_beach_id(), upgrade.group(), upgrade);
  if (const auto player = current_campaign_player(session)) player->add_money(-upgrade.price());
  money_display.update(0);
  refusal_line.clear();
  refresh_pending = true;
  bought_decor_id = upgrade.decor_id();
  play_sound("decor-bought");
}

// Has to run after the beach has been rebuilt, because a new building is looked up in
// scene_buildings. Each id is cleared once handled, so an effect plays once per purchase, and with
// no purchase waiting nothing happens.
void UpgradesScreen::Impl::show_purchase_effects() {
  if (!bought_building_id.empty()) {
    if (const auto building = find_scene_building(bought_building_id)) {
      if (const auto property = building_common_property(*building))
        kite::make_particle_emitter_at(particles, particles_id, property->position());
    }
    // The particles come from one building, but each scene building of that name gets its own
    // growing copy.
    for (const auto& scene_building : scene_buildings) {
      if (scene_building->name() != bought_building_id) continue;
      if (const auto property = building_common_property(*scene_building)) appearing_effect.add(property->animation());
    }
    bought_building_id.clear();
  }
  if (!bought_decor_id.empty()) {
    const auto& decor = session.decor_descriptor(bought_decor_id);
    kite::make_particle_emitter_at(particles, particles_id, decor->position_ref());
    // Only a decor drawn by an A3dAnimationRender gets the growing copy; any other kind gets the
    // particles alone.
    if (const auto render = std::dynamic_pointer_cast<core::A3dAnimationRender>(decor->animation()))
      appearing_effect.add(render->instance());
    bought_decor_id.clear();
  }
}

void UpgradesScreen::Impl::record_buildings_seen() {
  const auto player = current_campaign_player(session);
  if (!player) return;
  // Goes by the buttons on show, so an upgrade cut off by the five slots is not recorded as seen.
  for (const auto& [slot, button] : building_buttons) player->add_seen_building_upgrade(button->upgrade_id());
}

void UpgradesScreen::Impl::record_decors_seen() {
  const auto player = current_campaign_player(session);
  if (!player) return;
  for (const auto& [slot, button] : decor_buttons) player->add_seen_decor_upgrade(button->upgrade_id());
}

void UpgradesScreen::Impl::show_new_decors_notice() {
  const auto player = current_campaign_player(session);
  std::vector<core::DecorUpgrade> offers;
  // The offers are gathered afresh instead of read from the buttons, so this also works while the
  // decor tab has none.
  collect_decor_upgrades(offers);
  // Without a player every offer counts as new.
  const bool any_new = std::any_of(offers.begin(), offers.end(), [&](const core::DecorUpgrade& upgrade) {
    return !player || !player->is_decor_upgrade_seen(upgrade.decor_id());
  });
  // This only ever turns the notice on; with nothing new it leaves the notice as it was.
  if (any_new) new_decors_notice.set_visible(true);
}

void UpgradesScreen::Impl::show_new_buildings_notice() {
  const auto player = current_campaign_player(session);
  std::vector<core::BuildingUpgrade> offers;
  collect_upgrades(offers);
  const bool any_new = std::any_of(offers.begin(), offers.end(), [&](const core::BuildingUpgrade& upgrade) {
    return !player || !player->is_building_upgrade_seen(upgrade.building_id());
  });
  if (any_new) new_buildings_notice.set_visible(true);
}

}  // namespace corva::tidewell::gui
