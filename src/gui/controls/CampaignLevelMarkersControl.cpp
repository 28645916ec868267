/*
 * Builds a button for every campaign level of the beaches the player has opened or completed, then
 * keeps them animated. A rebuild() drops the old set and walks the beaches: the level's state
 * picks a marker state, that picks a creator from a table, and the skin supplies the picture and
 * the slot. The buttons are split into two lists, because update() advances the ordinary markers
 * on every call but a gold one only once its turn in the shine has come. There are no markers
 * before the first rebuild(), and a change in the player's progress shows only after another one.
 */
#include "gui/controls/CampaignLevelMarkersControl.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/campaign-level-markers";
// Must stay below skin_root: the strings are initialised in the order they are written, and this
// one is built from the other.
const std::string current_marker_path = skin_root + "/current-marker";

using MarkerCreator =
    std::function<std::shared_ptr<CustomAnimation3dButton>(kite::Control& owner, const std::string& path, float alpha)>;

// Turns a skin element into its animation through the element's "path" value. The result is never
// null, so the callers read its box without a check.
std::shared_ptr<kite::a3d::Animation> load_marker_animation(const std::string& path) {
  kite::Skin& skin = *kite::properties_skin();
  const std::string file = skin.value(path, "path", "");
  auto animation = skin.get_a3d_animation(core::data_path(file));
  if (!animation) raise<std::runtime_error>(CORVA_HERE, "Cannot load animation " + file);
  return animation;
}

// A button the size of the animation's box at time 0.
std::shared_ptr<CustomAnimation3dButton> make_marker_button(kite::Control& owner,
                                                            const std::shared_ptr<kite::a3d::Animation>& animation) {
  auto button = std::make_shared<CustomAnimation3dButton>(owner);
  // The sides are rounded to the nearest pixel: a box from 10.2 to 74.6 is 64.4 wide and gives a
  // button of 64.
  const auto box = animation->dimensions(0.0F);
  button->set_dimensions({static_cast<int>(std::lround(box.right - box.left)),
                          static_cast<int>(std::lround(box.bottom - box.top))});
  return button;
}

// The picture is set for the disabled state alone, since the button is disabled before it is
// handed out. The alpha is fixed here, so a new fade needs a new button.
std::shared_ptr<CustomAnimation3dButton> create_disabled_button(kite::Control& owner, const std::string& path,
                                                                float alpha) {
  const auto animation = load_marker_animation(path);
  auto button = make_marker_button(owner, animation);
  button->set_state_animation(kite::BasicButton::state_disabled, animation, 1.0F, alpha);
  button->disable();
  return button;
}

// A missing animation raises as it does for the disabled markers: a marker
// that cannot be seen must not be clickable.
std::shared_ptr<CustomAnimation3dButton> create_clickable_button(kite::Control& owner, const std::string& path,
                                                                 float /*alpha*/) {
  // One animation serves the three states and the hit test below, so the area that takes the
  // cursor has the same shape as the picture.
  const auto animation = load_marker_animation(path);
  auto button = make_marker_button(owner, animation);
  button->set_state_animation(kite::BasicButton::state_normal, animation, 1.0F, 1.0F);
  button->set_state_animation(kite::BasicButton::state_active, animation, 1.0F, 0.85F);
  button->set_state_animation(kite::BasicButton::state_selected, animation, 0.85F, 1.0F);
  kite::Skin& skin = *kite::properties_skin();
  // The sound is optional: a marker whose skin has no "sound-path" gets none set.
  if (skin.attribute_exist(path + "/sound-path", "path")) button->set_sound_path(skin.path(path + "/sound-path"));
  // The cursor is taken on the marker's drawn pixels only; the animation's
  // box starts at the button's corner.
  auto hit = std::make_shared<kite::a3d::AnimationRender>();
  hit->set_animation(animation);
  button->set_hit_animation(std::move(hit));
  return button;
}

// Maps each marker state to the function that builds its button. A new state needs an entry here
// as well as a name, or create_marker() raises for it. The map is built on the first call and
// shared by all later ones.
const std::map<CampaignMarkerState, MarkerCreator>& marker_creators() {
  static const std::map<CampaignMarkerState, MarkerCreator> creators{
      {CampaignMarkerState::complete, create_disabled_button},
      {CampaignMarkerState::complete_gold, create_disabled_button},
      {CampaignMarkerState::available, create_clickable_button},
      {CampaignMarkerState::not_available, create_disabled_button},
      {CampaignMarkerState::locked, create_clickable_button},
  };
  return creators;
}

bool has_gold_result(const core::CampaignPlayer& player, const std::string& beach_id, const std::string& level_id) {
  // The cast gives null both for a level without a result and for a result of another type; either
  // way the level counts as complete without gold.
  const auto result = std::dynamic_pointer_cast<core::CampaignLevelResult>(player.level_result(beach_id, level_id));
  return result && result->value() != 0;
}

// Derives the look from the level's own state and the state of the level before it on the same
// beach. States passed, locked, locked give complete, available, not available: the first locked
// level after a passed one is already playable.
CampaignMarkerState marker_state_of(const core::CampaignPlayer& player, const std::string& beach_id,
                                    const std::string& level_id, core::LevelState previous) {
  switch (player.level_state(beach_id, level_id)) {
    case core::level_state_open:
      return CampaignMarkerState::available;
    case core::level_state_passed:
      return has_gold_result(player, beach_id, level_id) ? CampaignMarkerState::complete_gold
                                                         : CampaignMarkerState::complete;
    case core::level_state_locked:
      // The first level of a beach has -1 as its previous state, so if it is locked it is shown as
      // not available.
      return previous == core::level_state_passed ? CampaignMarkerState::available
                                                  : CampaignMarkerState::not_available;
    default:
      // No creator is registered for this value, so an unknown level state ends in the exception
      // of create_marker() and not in a wrong marker.
      return static_cast<CampaignMarkerState>(-1);
  }
}

bool is_current_state(CampaignMarkerState state) {
  return state == CampaignMarkerState::available || state == CampaignMarkerState::locked;
}

}  // namespace

class CampaignLevelMarkersControl::Impl {
 public:
  Impl(CampaignLevelMarkersControl& owner, core::Session& session)
      : owner(owner), session(session), current_marker_control(owner) {
    read_properties();
    kite::Skin& skin = *kite::properties_skin();
    current_animation.set_animation(skin.get_a3d_animation(core::data_path(skin.value(current_marker_path, "path", ""))));
    current_marker_control.set_position({0, 0});
    // The animation is drawn through a child control so that it can be put above the marker
    // buttons, which are children of the same owner.
    current_marker_control.set_draw_function([this](Kite::Graphics* g) { current_animation.render(*g); });
  }

  void read_properties() {
    kite::KitePropertyHolder holder(skin_root, kite::common_property_manager_id);
    // Read so that the property editor lists it; nothing here uses it.
    holder.value_text("alpha_range", "");
    // These values are read once, at construction; a rebuild() keeps them.
    alpha_step = holder.get_float("alpha_step", 0.0F);
    gold_update_delay = holder.get_float("complete_gold_update_delay", 0.0F);
    gold_start_delay = holder.get_float("complete_gold_start_delay", 0.0F);
    gold_reflect_time = holder.get_float("complete_gold_reflect_time", 0.0F);
  }

  // Resets the shine together with the lists: next_gold indexes gold_markers and current points
  // into a marker, so neither may outlive the set it was made for.
  void clear() {
    built.clear();
    markers.clear();
    gold_markers.clear();
    shining.clear();
    position_holders.clear();
    current = nullptr;
    next_gold = 0;
    shine_timer = 0.0F;
    restart_countdown = 0.0F;
  }

  void rebuild() {
    clear();
    const std::shared_ptr<core::CampaignPlayer> player = current_campaign_player(session);
    if (!player) return;
    for (unsigned b = 0; b < session.beaches_size(); ++b) {
      const std::string& beach_id = session.beach_at(b)->id();
      const core::BeachState state = player->beach_state(beach_id);
      if (state == core::beach_state_open || state == core::beach_state_complete) build_beach(*player, beach_id);
    }
    // Above all markers, over the whole control as it stands now.
    current_marker_control.set_dimensions(owner.dimensions());
    owner.add_child(current_marker_control);
    shining.reserve(gold_markers.size());
  }

  // Builds the markers of one beach in level order; the order matters, as the fade and the
  // previous state are carried from one level to the next.
  void build_beach(const core::CampaignPlayer& player, const std::string& beach_id) {
    float running_alpha = 1.0F;
    core::LevelState previous = static_cast<core::LevelState>(-1);
    std::shared_ptr<CustomAnimation3dButton> beach_current;
    for (unsigned i = 0; i < session.levels_size(beach_id); ++i) {
      const std::string& level_id = session.level(beach_id, i).level_id();
      const CampaignMarkerState state = marker_state_of(player, beach_id, level_id, previous);
      float alpha = 1.0F;
      if (state == CampaignMarkerState::not_available) {
        // The fade counts only the levels not yet reachable. With an alpha_step of 0.3 they get
        // 1.0, 0.7, 0.4, 0.1 and then 0, where the clamp stops it.
        alpha = std::clamp(running_alpha, 0.0F, 1.0F);
        running_alpha -= alpha_step;
      }
      auto marker = create_marker(state, alpha);
      // Comes before place_current_animation(), which reads the marker's position.
      position_holders.push_back(create_control_position_holder(
          *marker, skin_root + "/slots/" + beach_id + "/slot-" + std::to_string(i), kite::common_property_manager_id));
      built.push_back({state, alpha, marker});
      if (state == CampaignMarkerState::complete_gold) {
        gold_markers.push_back(marker);
      } else {
        markers.push_back(marker);
        if (is_current_state(state)) {
          beach_current = marker;
          // With several playable levels the last one wins, here within a beach and through
          // "current" across beaches.
          place_current_animation(*marker);
        }
      }
      // Keeps the level's own state, not the marker's: a locked level shown as available does not
      // make the next locked one available too.
      previous = player.level_state(beach_id, level_id);
    }
    // A beach without a playable level leaves the choice of an earlier beach in place.
    if (!beach_current) return;
    // Above the beach's other markers.
    owner.add_child(*beach_current);
    current = beach_current.get();
  }

  void place_current_animation(const CustomAnimation3dButton& marker) {
    const auto offset = kite::properties_skin()->offset(current_marker_path);
    const auto at = marker.position();
    current_animation.set_position(static_cast<float>(at.x + offset.x), static_cast<float>(at.y + offset.y));
  }

  std::shared_ptr<CustomAnimation3dButton> create_marker(CampaignMarkerState state, float alpha) {
    const auto creator = marker_creators().find(state);
    if (creator == marker_creators().end())
      raise_runtime_error(CORVA_HERE, "Attempt to create non-existent campaign marker creator");
    auto marker = creator->second(owner, skin_root + "/markers/" + name_of(state), alpha);
    // The handler is looked up at the click, so set_on_click() also works for markers that are
    // already built.
    marker->set_on_click([this] {
      if (on_click) on_click();
    });
    return marker;
  }

  void update(float dt) {
    // Runs before the markers advance: a gold marker that joins now moves in this same update, and
    // after a restart the emptied list leaves the gold markers at their start.
    update_gold_shine(dt);
    for (const auto& marker : markers) marker->advance_time(dt);
    for (const auto& marker : shining) marker->advance_time(dt);
    current_animation.update(dt);
  }

  // Lets the gold markers join one by one, then rewinds them all after a pause. With three
  // markers, an update delay of 0.5, a reflect time of 1 and a start delay of 2, they join at
  // about 0.5, 1.0 and 1.5; the rewind comes at about 4.5 and the first joins again at about 5.0.
  void update_gold_shine(float dt) {
    if (shining.size() < gold_markers.size()) {
      shine_timer += dt;
      if (shine_timer >= gold_update_delay) start_next_shine();
    }
    if (restart_countdown > 0.0F) {
      restart_countdown -= dt;
      if (restart_countdown <= 0.0F) restart_shine();
    }
  }

  void start_next_shine() {
    // Time beyond the delay is dropped, so one update starts at most one marker, however long it
    // was.
    shine_timer = 0.0F;
    // The index is valid because the caller comes here only while fewer markers shine than exist;
    // with no gold markers it never does.
    shining.push_back(gold_markers[next_gold]);
    if (++next_gold < gold_markers.size()) return;
    next_gold = 0;
    // Set only when the last marker has joined. If both times are 0 the countdown never starts,
    // and the markers run on without a rewind.
    restart_countdown = gold_reflect_time + gold_start_delay;
  }

  void restart_shine() {
    for (const auto& marker : gold_markers) marker->reset_time();
    shining.clear();
  }

  CampaignLevelMarkersControl& owner;
  core::Session& session;
  std::function<void()> on_click;
  std::vector<Marker> built;
  std::vector<std::shared_ptr<CustomAnimation3dButton>> markers;
  std::vector<std::shared_ptr<CustomAnimation3dButton>> gold_markers;
  // The gold markers whose turn has come, in the order of gold_markers; only these are advanced.
  std::vector<std::shared_ptr<CustomAnimation3dButton>> shining;
  std::size_t next_gold = 0;
  float alpha_step = 0.0F;
  float gold_update_delay = 0.0F;
  float gold_start_delay = 0.0F;
  float gold_reflect_time = 0.0F;
  float shine_timer = 0.0F;
  float restart_countdown = 0.0F;
  kite::a3d::AnimationRender current_animation;
  // Not owned: it points to a button that the markers list keeps alive until clear().
  const CustomAnimation3dButton* current = nullptr;
  std::vector<std::shared_ptr<properties::PropertyHolder>> position_holders;
  // Declared after current_animation, which its draw function uses, so that it is destroyed first.
  kite::FakeDrawingControl current_marker_control;
};

CampaignLevelMarkersControl::CampaignLevelMarkersControl(kite::Control& parent, core::Session& session)
    : kite::BasicStatic(parent, std::string()) {
  set_input_transparent(true);
  impl_ = std::make_unique<Impl>(*this, session);
}

CampaignLevelMarkersControl::~CampaignLevelMarkersControl() = default;

void CampaignLevelMarkersControl::rebuild() { impl_->rebuild(); }

void CampaignLevelMarkersControl::update(float dt) { impl_->update(dt); }

void CampaignLevelMarkersControl::set_on_click(std::function<void()> handler) { impl_->on_click = std::move(handler); }

const std::vector<CampaignLevelMarkersControl::Marker>& CampaignLevelMarkersControl::built_markers() const {
  return impl_->built;
}

std::size_t CampaignLevelMarkersControl::shining_count() const { return impl_->shining.size(); }

const CustomAnimation3dButton* CampaignLevelMarkersControl::current_marker() const { return impl_->current; }

const kite::a3d::AnimationRender& CampaignLevelMarkersControl::current_marker_animation() const {
  return impl_->current_animation;
}

}  // namespace corva::tidewell::gui
