/*
 * Runs the panel of a searching level: menu, skip and hint buttons, the mission's view, a time bar
 * and the effects for a taken item. The public class forwards to Impl, which holds the controls
 * and the state. The bar and the coins need what set_mission stores, so neither shows before that
 * call. Taking an item starts coins and an animation, which update then moves on; the bar is not
 * advanced but worked out anew from the mission's elapsed time. Presses and moves on the
 * background strip are kept by the panel.
 */
#include "gui/desktop/InterfaceSearching.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/PerkModifiers.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Color.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/controls/MissionViewCreator.hpp"
#include "gui/controls/SearchingMissionViewBase.hpp"
#include "gui/renderers/CoinRenderer.hpp"
#include "gui/renderers/OwnRandomSequence.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Item.hpp"
#include "logic/MissionBase.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

// The paths below are built from root, so it has to stay first: globals of one source file are
// initialised in the order they are written.
const std::string root = "root/game-searching/interface";
const std::string gold_time_path = root + "/gold-time";
const std::string coins_path = root + "/item-taken-effect";
constexpr const char* gold_time_finished_cue = "gold-time-finished";
// Whatever the skin asks, one taken item never flies more coins than this.
constexpr int most_coins = 32;
// Where the item-taken animation waits until its first item.
constexpr float far_away = -2147483648.0f;

using PointF = CoinRenderer::Point;

float level_time_of(const core::Session& session) {
  const std::shared_ptr<core::LevelDescriptorBase> level = session.current_level();
  return level ? level->common_settings().level_time() : 0.0f;
}

std::shared_ptr<kite::a3d::Animation> skin_animation(kite::Skin& skin, const std::string& path) {
  const std::string file = skin.value(path, "path", "");
  return file.empty() ? nullptr : skin.get_a3d_animation(core::data_path(file));
}

}  // namespace

struct InterfaceSearching::Impl {
  Impl(InterfaceSearching& panel, core::Session& game_session, kite::ScreenSystem& screens)
      : owner(panel),
        session(game_session),
        screen_system(screens),
        menu_button(std::make_shared<kite::Animation3dButtonProp>(panel, root + "/menu",
                                                                  std::make_shared<AnimationLoaderByPath>(false),
                                                                  kite::lang_property_manager_id)),
        hint_control(std::make_shared<HintControl>(panel, root + "/hint-control")),
        skip_button(std::make_shared<kite::StringButton>(panel, root + "/skip", std::string())),
        level_time(level_time_of(game_session)),
        finish_sound_time(kite::properties_skin()->float_variator(gold_time_path, "finish_sound_time")) {
    kite::Skin& skin = *kite::properties_skin();
    // The lambdas read the handler at the click, so the panel's setters may store or replace it
    // after construction. They capture this, which holds because the Impl stays put behind a
    // unique_ptr.
    menu_button->set_on_click([this] { run(on_menu); });
    skip_button->set_on_click([this] { run(on_skip); });
    skip_button->set_label(kite::skin()->text(root + "/skip"));
    item_taken.set_animation(skin_animation(skin, root + "/item-taken-animation"));
    item_taken.set_position(far_away, far_away);
    hint_control->set_recharge_time(
        session.perk_modifiers().hint_recharge_time(logic::config_keys::game_hint_recharge_time.value()));
    // Bad coin settings fail here, at the level's start, not at the first find.
    CoinRenderer(owner, coins_path, {0, 0}, {0, 0}, coin_sequence);
    set_up_background(skin);
    set_up_hint_control(skin);
    gold_time_animation = skin_animation(skin, gold_time_path);
    gold_time_position = skin.position(gold_time_path);
  }

  static void run(const std::function<void()>& handler) {
    // Calling an empty std::function throws, so a button whose handler was never set does nothing
    // instead.
    if (handler) handler();
  }

  void set_up_background(kite::Skin& skin) {
    background.set_image(skin.node_image(root + "/background"));
    background.set_dimensions(background.image_dimensions());
    background.set_position(skin.position(root + "/background"));
  }

  void set_up_hint_control(kite::Skin& skin) {
    const std::string path = root + "/hint-control";
    hint_control->set_on_hint([this] { run(on_hint); });
    hint_control->set_on_recharged([this] { run(on_hint_charged); });
    hint_control->set_position(skin.position(path));
    hint_control->set_dimensions(skin.dimensions(path));
    holders.push_back(create_control_position_holder(*hint_control, path, kite::common_property_manager_id));
  }

  void set_mission(const std::shared_ptr<logic::MissionBase>& new_mission) {
    mission = new_mission;
    std::shared_ptr<MissionViewBase> view = MissionViewCreator().create(mission_view_panel, &owner, &session, mission);
    // The null test after the cast covers both a view of another type and no view.
    mission_view = std::dynamic_pointer_cast<SearchingMissionViewBase>(view);
    // Only a search mission's view can count the items taken.
    if (!mission_view) raise_runtime_error(CORVA_HERE, "Attempt to create mission view by non-existent mission kind");
    bind_mission_view_layout();
  }

  // The editor moves and sizes the view.
  void bind_mission_view_layout() {
    auto holder = std::make_shared<kite::KitePropertyHolder>(root + "/mission", kite::common_property_manager_id);
    const std::shared_ptr<MissionViewBase> view = mission_view;
    // The value returned now places the view, and the updater is there for later changes. The
    // lambda shares ownership, so the view lives at least as long as the updater.
    view->set_position(holder->get_point("position", {0, 0},
                                         properties::make_property_value_updater<const math::Point2<int>&>(
                                             [view](const math::Point2<int>& point) { view->set_position(point); })));
    view->set_dimensions(holder->get_dimensions(
        "dimensions", {0, 0},
        properties::make_property_value_updater<const math::Dimensions2<int>&>(
            [view](const math::Dimensions2<int>& size) { view->set_dimensions(size); })));
    holders.push_back(std::move(holder));
  }

  void update(float dt) {
    menu_button->advance(dt);
    // Clean-up waits for a later frame: the arrival callback only raises the flag, since clearing
    // the list from inside a coin's update would destroy that coin while it runs and break the
    // loop below.
    if (coins_finished) {
      for (const std::shared_ptr<CoinRenderer>& coin : coins) coin->remove_from_parent();
      coins.clear();
      coins_finished = false;
    }
    for (const std::shared_ptr<CoinRenderer>& coin : coins) coin->update(dt);
    item_taken.update(dt);
    hint_control->update(dt);
    note_gold_time_finishing();
  }

  // The animation's time for the mission's elapsed time, past the limit too;
  // none without a time limit (no division by 0) or an animation.
  std::optional<float> indicator_time() const {
    if (!mission || !gold_time_animation || !(level_time > 0)) return std::nullopt;
    // An animation of 10 seconds in a level of 120 stands at 2.5 after 30 seconds and at 15 after
    // 180.
    return gold_time_animation->play_time() * (mission->elapsed_time() / level_time);
  }

  std::optional<float> gold_time() const {
    const std::optional<float> time = indicator_time();
    // At exactly the limit the bar still shows its last moment; past it there is none. The mission
    // can be read here because a time exists only when a mission does.
    if (!time || mission->elapsed_time() > level_time) return std::nullopt;
    return time;
  }

  // Once per level, at the first frame the bar reaches its finishing time,
  // never when the level ended before.
  void note_gold_time_finishing() {
    if (finish_sound_played) return;
    const std::optional<float> time = gold_time();
    // finish_sound_time is on the animation's scale, not the level's: with an animation of 10
    // seconds, a level of 120 and a value of 9, the cue plays once 108 seconds have passed. A
    // frame that jumps from before that point to past the limit plays nothing.
    if (!time || *time < finish_sound_time) return;
    finish_sound_played = true;
    play_sound(gold_time_finished_cue);
  }

  void play_item_taken_effect(const std::shared_ptr<logic::Item>& item) {
    if (!item) return;
    if (mission_view) mission_view->on_item_taken(item->name());
    if (screen_system.is_3d()) fly_coins(*item);
    const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*item);
    const math::Rectangle2<int> box = visual ? visual->bounds() : math::Rectangle2<int>{};
    // The animation goes to the bottom right corner of the item's picture, or to the item's
    // position, cut to whole pixels, when it has no picture.
    const math::Point2<int> corner = visual ? math::Point2<int>{box.right, box.bottom}
                                            : math::Point2<int>{static_cast<int>(item->position().x),
                                                                static_cast<int>(item->position().y)};
    const math::Point2<int> origin = owner.position();
    // The corner is turned into the panel's own coordinates: with the panel at (0, 500) a corner
    // at (420, 360) becomes (420, -140).
    item_taken.set_position(static_cast<float>(corner.x - origin.x), static_cast<float>(corner.y - origin.y));
    // There is one such animation for the panel, so an item taken while it still plays moves it
    // and starts it over.
    item_taken.set_time(0.0f);
  }

  // To the counter of the item's task; an item no task counts has none.
  void fly_coins(const logic::Item& item) {
    if (!mission_view) return;
    const std::optional<math::Rectangle2<int>> slot = mission_view->item_toolbar_bounds(item.name());
    if (!slot) return;
    const math::Point2<int> view = mission_view->position();
    // The slot is measured inside the view and the coins inside the panel, so the view's position
    // is added. Edges at 10 and 51 give 30 in whole numbers, and with the view at 200 the target
    // is 230.
    const PointF target{static_cast<float>((slot->left + slot->right) / 2 + view.x),
                        static_cast<float>((slot->top + slot->bottom) / 2 + view.y)};
    const math::Point2<int> origin = owner.position();
    const PointF start{item.position().x - static_cast<float>(origin.x), item.position().y - static_cast<float>(origin.y)};
    // A setting of 50 gives 32 coins and a negative one gives none; with none no callback is set,
    // and coins_finished keeps its value.
    const int count = std::clamp(kite::properties_skin()->float_value(coins_path, "max_coins"), 0, most_coins);
    for (int k = 0; k < count; ++k) {
      auto coin = std::make_shared<CoinRenderer>(owner, coins_path, start, target, coin_sequence);
      // Each coin is a control as large as the panel, so start and target, given in the panel's
      // coordinates, hold inside it.
      coin->set_position({0, 0});
      coin->set_dimensions(owner.dimensions());
      // The effect's coins go together, after the last one lands.
      if (k == count - 1) coin->set_arrival_callback([this] { coins_finished = true; });
      coins.push_back(std::move(coin));
    }
  }

  bool in_background(const math::Point2<int>& point) const {
    // The point is compared in absolute coordinates: a panel at (0, 600) with a background at (0,
    // 20), 800 by 100 in size, covers x from 0 to 800 and y from 620 to 720.
    const math::Point2<int> panel = owner.absolute_position(), spot = background.position();
    const math::Rectangle2<int> area({panel.x + spot.x, panel.y + spot.y}, background.dimensions());
    return area.contains(point);
  }

  void draw(Kite::Graphics& g) {
    background.draw(&g);
    if (const std::optional<float> time = gold_time())
      gold_time_animation->render_at(g, math::Point2<float>{static_cast<float>(gold_time_position.x),
                                                            static_cast<float>(gold_time_position.y)},
                                     *time, 1.0f, Kite::Color(255, 255, 255, 255), -1);
    if (item_taken.has_animation() && !item_taken.is_finished()) item_taken.render(g);
  }

  InterfaceSearching& owner;
  core::Session& session;
  kite::ScreenSystem& screen_system;
  std::shared_ptr<logic::MissionBase> mission;
  std::function<void()> on_menu;
  std::function<void()> on_skip;
  std::function<void()> on_hint;
  std::function<void()> on_hint_charged;
  kite::ImageSpot background;
  std::shared_ptr<SearchingMissionViewBase> mission_view;
  std::shared_ptr<kite::Animation3dButtonProp> menu_button;
  std::vector<std::shared_ptr<properties::PropertyHolder>> holders;
  std::shared_ptr<HintControl> hint_control;
  std::shared_ptr<kite::StringButton> skip_button;
  std::shared_ptr<kite::a3d::Animation> gold_time_animation;
  // Read once at construction; 0 or less means no limit and no bar.
  float level_time;
  math::Point2<int> gold_time_position;
  float finish_sound_time;
  bool finish_sound_played = false;
  std::vector<std::shared_ptr<CoinRenderer>> coins;
  bool coins_finished = false;
  // Shared by the coins of this panel. Its initialiser runs before the constructor's body, which
  // already needs it for the trial coin.
  std::shared_ptr<OwnRandomSequence> coin_sequence = std::make_shared<OwnRandomSequence>();
  kite::a3d::AnimationRender item_taken;
};

// The Control base is built before impl_, so the Impl can already pass the panel as parent to its
// buttons; on destruction impl_ goes first, while the base still exists.
InterfaceSearching::InterfaceSearching(kite::Control& parent, core::Session& session, kite::ScreenSystem& screen_system)
    : kite::Control(parent, root, kite::lang_property_manager_id),
      impl_(std::make_unique<Impl>(*this, session, screen_system)) {}

// Defined here because the unique_ptr can delete the Impl only where its type is complete.
InterfaceSearching::~InterfaceSearching() = default;

void InterfaceSearching::set_menu_handler(std::function<void()> handler) { impl_->on_menu = std::move(handler); }
void InterfaceSearching::set_skip_handler(std::function<void()> handler) { impl_->on_skip = std::move(handler); }
void InterfaceSearching::set_hint_handler(std::function<void()> handler) { impl_->on_hint = std::move(handler); }
void InterfaceSearching::set_hint_charged_handler(std::function<void()> handler) {
  impl_->on_hint_charged = std::move(handler);
}

void InterfaceSearching::set_mission(const std::shared_ptr<logic::MissionBase>& mission) {
  impl_->set_mission(mission);
}

void InterfaceSearching::update(float dt) { impl_->update(dt); }

void InterfaceSearching::play_item_taken_effect(const std::shared_ptr<logic::Item>& item) {
  impl_->play_item_taken_effect(item);
}

kite::EventCatch InterfaceSearching::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::CursorEvent*>(&event) != nullptr;
}

// Presses and moves over the strip stay on the panel, never reaching the scene.
kite::EventProcessed InterfaceSearching::do_process_event(kite::events::Event& event) {
  const auto* cursor = dynamic_cast<kite::CursorEvent*>(&event);
  const bool press_or_move =
      dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr || dynamic_cast<kite::PositionEvent*>(&event) != nullptr;
  // The cursor is read only after press_or_move holds, which relies on both event types being
  // cursor events; otherwise the pointer would be null. Other cursor events are reported as not
  // processed wherever they fall.
  return press_or_move && impl_->in_background(cursor->position());
}

void InterfaceSearching::on_draw(Kite::Graphics& g) { impl_->draw(g); }

std::optional<float> InterfaceSearching::gold_time() const { return impl_->gold_time(); }
bool InterfaceSearching::finish_sound_played() const { return impl_->finish_sound_played; }
// Landed coins still count until update clears them.
int InterfaceSearching::coins_in_flight() const { return static_cast<int>(impl_->coins.size()); }
// Gives far_away in both coordinates until the first item is taken.
math::Point2<float> InterfaceSearching::item_taken_position() const { return impl_->item_taken.position(); }
HintControl& InterfaceSearching::hint_control() const { return *impl_->hint_control; }
kite::Animation3dButtonProp& InterfaceSearching::menu_button() const { return *impl_->menu_button; }
kite::StringButton& InterfaceSearching::skip_button() const { return *impl_->skip_button; }
std::shared_ptr<SearchingMissionViewBase> InterfaceSearching::mission_view() const { return impl_->mission_view; }

}  // namespace corva::tidewell::gui
