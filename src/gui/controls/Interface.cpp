#include "gui/controls/Interface.hpp"

#include <cmath>
#include <initializer_list>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "animation/Animation.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Vector2.hpp"
#include "engine/Color.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Truncate.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/controls/ClickChainViewControl.hpp"
#include "gui/controls/MissionControlArranger.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/controls/MissionViewCreator.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/common/sound_cues.hpp"
#include "gui/common/text_params.hpp"
#include "logic/BonusKind.hpp"
#include "logic/CustomerBonusBase.hpp"
#include "logic/MissionBase.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_path = "root/game/interface";
const std::string bonus_slot_path = skin_path + "/bonus-slot";
const std::string bonus_icon_path = skin_path + "/bonus-icon";
const std::string progress_bar_path = skin_path + "/customer-bonus-progress-bar";
const std::string gold_time_path = skin_path + "/gold-time";
const std::string money_background_path = skin_path + "/money-background";
const std::string appearance_path = skin_path + "/appearance";
constexpr const char* gold_time_finished_cue = "gold-time-finished";

using Box = math::Rectangle2<int>;
using Element = Interface::Element;
using PointF = math::Point2<float>;
using VectorF = math::Vector2<float>;

PointF to_float(const kite::Control::Point& point) {
  return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

// Half away from zero, held in the int range whatever the skin's distances.
kite::Control::Point rounded(const PointF& point) {
  return {Kite::TruncateToInt(std::round(point.x)), Kite::TruncateToInt(std::round(point.y))};
}

// The unit vector from one point towards another; (0, 0) when they meet.
VectorF direction(const PointF& from, const PointF& to) {
  const VectorF d = VectorF::from_to(from, to);
  const float length = d.length();
  if (!(length > 0)) return {0, 0};
  return {d.x / length, d.y / length};
}

float dot(const VectorF& a, const VectorF& b) { return a.x * b.x + a.y * b.y; }

// One element sliding into place: it speeds up along the line to its target
// and stops exactly there once it reaches or passes it. A mover that could
// never get there (no speed towards the target and no acceleration to bring
// it back, or values that are not numbers) stops at its target at once
// instead of drifting off the screen for good.
struct AppearanceMover {
  std::shared_ptr<kite::Control> control;
  PointF position;
  PointF target;
  VectorF velocity;
  VectorF acceleration;
  bool finished = false;

  void step(float dt) {
    if (finished) return;
    const VectorF before = direction(position, target);
    if (!can_arrive(before)) {
      arrive();
      return;
    }
    velocity.x += acceleration.x * dt;
    velocity.y += acceleration.y * dt;
    position.x += velocity.x * dt;
    position.y += velocity.y * dt;
    const VectorF after = direction(position, target);
    if (after.x != before.x || after.y != before.y)
      arrive();
    else
      control->set_position(rounded(position));
  }

  bool can_arrive(const VectorF& towards) const {
    const float approach = dot(velocity, towards);
    const float pull = dot(acceleration, towards);
    if (towards.x == 0 && towards.y == 0) return false;
    return std::isfinite(approach) && std::isfinite(pull) && (approach > 0 || pull > 0);
  }

  void arrive() {
    position = target;
    control->set_position(rounded(target));
    finished = true;
  }
};

}  // namespace

struct Interface::Impl {
  Impl(Interface& panel, core::Session& game_session)
      : owner(panel),
        session(game_session),
        bonus_slot(panel),
        bonus_icon(panel),
        bonus_progress(panel, progress_bar_path),
        menu_button(std::make_shared<kite::Animation3dButtonProp>(panel, skin_path + "/menu",
                                                                  std::make_shared<AnimationLoaderByPath>(false),
                                                                  kite::lang_property_manager_id)),
        level_time(current_level_time(game_session)),
        finish_sound_time(kite::properties_skin()->float_variator(gold_time_path, "finish_sound_time")),
        money_background(std::make_shared<kite::StaticImage>(panel)),
        money_text(std::make_shared<kite::StaticString>(panel, skin_path + "/money")),
        gold_time_anchor(std::make_shared<kite::BasicStatic>(panel, std::string())),
        click_chain_view(std::make_shared<ClickChainViewControl>()),
        indent(kite::properties_skin()->float_variator(appearance_path, "indent")),
        speed(kite::properties_skin()->float_variator(appearance_path, "speed")),
        accel(kite::properties_skin()->float_variator(appearance_path, "accel")) {}

  static float current_level_time(const core::Session& session) {
    const std::shared_ptr<core::LevelDescriptorBase> level = session.current_level();
    return level ? level->common_settings().level_time() : 0.0f;
  }

  void build() {
    kite::Skin& skin = *kite::properties_skin();
    set_up_menu_button(skin);
    place_image(bonus_slot, skin.node_image(bonus_slot_path), skin.position(bonus_slot_path));
    keep_position_holder(bonus_slot, bonus_slot_path);
    bonus_progress.set_position(skin.position(progress_bar_path));
    bonus_progress.set_dimensions(bonus_progress.animation_size());
    keep_position_holder(bonus_progress, progress_bar_path);
    load_gold_time_animation(skin);
    place_image(*money_background, skin.node_image(money_background_path), money_background->position());
    keep_position_holder(*money_background, money_background_path);
    money_text->center_text();
    gold_time_anchor->set_position(skin.position(gold_time_path));
    owner.add_child(*click_chain_view);
    click_chain_view->set_position({0, 0});
    click_chain_view->set_dimensions(owner.dimensions());
    for (const std::shared_ptr<kite::Control>& control :
         std::initializer_list<std::shared_ptr<kite::Control>>{money_background, money_text, menu_button})
      add_mover(control, {0, back_offset()});
    add_mover(gold_time_anchor, {back_offset(), 0});
    add_mover(click_chain_view, {Kite::TruncateToInt(indent), 0});
    hide_bonus();
  }

  // A round button takes only the presses on its picture: the mask is the
  // opaque pixels of "/menu/input_mask".
  void set_up_menu_button(kite::Skin& skin) {
    const std::string sound_node = skin_path + "/menu/sound-path";
    if (skin.attribute_exist(sound_node, "path")) menu_button->set_sound_path(skin.path(sound_node));
    const std::string mask_node = skin_path + "/menu/input_mask";
    if (skin.attribute_exist(mask_node, "path")) menu_button->set_input_mask(skin.node_image(mask_node));
    menu_button->set_on_click([this] {
      if (on_menu) on_menu();
    });
  }

  static void place_image(kite::StaticImage& image, const std::shared_ptr<Kite::MemoryImage>& picture,
                          const kite::Control::Point& position) {
    image.set_image(picture);
    image.set_position(position);
  }

  void keep_position_holder(kite::Control& control, const std::string& path) {
    position_holders.push_back(create_control_position_holder(control, path, kite::common_property_manager_id));
  }

  void load_gold_time_animation(kite::Skin& skin) {
    const std::string path = skin.value(gold_time_path, "path", "");
    if (!path.empty()) gold_time_animation = skin.get_a3d_animation(core::data_path(path));
  }

  // Minus the indent, truncated (and held in the int range) after negating,
  // so that no skin value can make the offset overflow.
  int back_offset() const { return Kite::TruncateToInt(-indent); }

  // The element starts at its present position moved by the offset and
  // slides back to where it is now. A slide that could never arrive (no
  // offset, or neither speed nor acceleration towards the target) is no
  // slide: the element stays at its place.
  void add_mover(const std::shared_ptr<kite::Control>& control, const math::Vector2<int>& offset) {
    const PointF target = to_float(control->position());
    const PointF start{target.x + static_cast<float>(offset.x), target.y + static_cast<float>(offset.y)};
    const VectorF u = direction(start, target);
    AppearanceMover mover{control, start, target, {u.x * speed, u.y * speed}, {u.x * accel, u.y * accel}};
    mover.finished = !mover.can_arrive(u);
    if (mover.finished) mover.position = target;
    movers.push_back(std::move(mover));
  }

  void set_mission(const std::shared_ptr<logic::MissionBase>& new_mission) {
    mission = new_mission;
    if (mission_view) drop_mission_view();
    if (mission) create_mission_view();
    for (AppearanceMover& mover : movers) mover.control->set_position(rounded(mover.position));
  }

  void create_mission_view() {
    mission_view = MissionViewCreator().create(mission_view_panel, &owner, &session, mission);
    mission_view->set_dimensions(owner.dimensions());
    MissionControlArranger(skin_path + "/mission-control-arranger", mission_view).arrange();
    add_mover(mission_view, {0, back_offset()});
  }

  void drop_mission_view() {
    std::erase_if(movers, [this](const AppearanceMover& mover) { return mover.control == mission_view; });
    mission_view->remove_from_parent();
    mission_view.reset();
  }

  void update(float dt) {
    menu_button->advance(dt);
    click_chain_view->update(dt);
    show_money();
    if (bonus) {
      bonus_progress.set_progress(bonus->progress());
      bonus_progress.update(dt);
    }
    if (mission_view) mission_view->refresh(dt);
    for (AppearanceMover& mover : movers) mover.step(dt);
    std::erase_if(movers, [](const AppearanceMover& mover) { return mover.finished; });
    note_gold_time_finishing();
  }

  // Without a campaign the last money shown stays.
  void show_money() {
    if (const std::shared_ptr<core::CampaignPlayer> player = current_campaign_player(session))
      money_text->set_text(std::to_wstring(player->money()));
  }

  // The cue sounds once, when the indicator reaches its finishing time,
  // also when a long frame carries the level past its limit.
  void note_gold_time_finishing() {
    if (finish_sound_played) return;
    const std::optional<float> time = indicator_time();
    if (!time || *time < finish_sound_time) return;
    finish_sound_played = true;
    play_sound(gold_time_finished_cue);
  }

  // The animation's time for the mission's elapsed time, past the limit
  // too. A level without a time limit has no indicator (and no division by 0).
  std::optional<float> indicator_time() const {
    if (!mission || !gold_time_animation || !(level_time > 0)) return std::nullopt;
    return gold_time_animation->play_time() * mission->elapsed_time() / level_time;
  }

  std::optional<float> gold_time() const {
    const std::optional<float> time = indicator_time();
    if (!time || mission->elapsed_time() > level_time) return std::nullopt;
    return time;
  }

  void show_bonus(const std::shared_ptr<logic::CustomerBonusBase>& new_bonus) {
    if (!new_bonus) {
      hide_bonus();
      return;
    }
    bonus = new_bonus;
    const std::string name = logic::bonus::name_of(bonus->kind());
    kite::Skin& skin = *kite::properties_skin();
    const std::string path = apply_text_params(skin.value(bonus_icon_path, "path", ""), {{bonus_kind_key, name}});
    place_image(bonus_icon, path.empty() ? nullptr : skin.get_image(core::data_path(path)),
                skin.position(bonus_icon_path));
    const std::string kind_position = bonus_icon_path + "/positions/" + name;
    if (skin.attribute_exist(kind_position, "position")) bonus_icon.set_position(skin.position(kind_position));
    create_tooltip(bonus_icon, kite::skin()->text(skin_path + "/bonuses/" + name));
    bonus_progress.set_progress(bonus->progress());
    set_bonus_visible(true);
  }

  void hide_bonus() {
    bonus.reset();
    set_bonus_visible(false);
  }

  void set_bonus_visible(bool visible) {
    bonus_icon.set_visible(visible);
    bonus_slot.set_visible(visible);
    bonus_progress.set_visible(visible);
  }

  // The text is drawn within its box, so the plate and the box hold the money.
  std::vector<Element> elements() const {
    std::vector<Element> shown;
    if (!owner.is_visible()) return shown;
    shown.push_back({"money", joined_box(screen_box(*money_background), screen_box(*money_text))});
    add_task_slots(shown);
    if (bonus_slot.is_visible())
      shown.push_back({"bonus", joined_box(joined_box(screen_box(bonus_slot), screen_box(bonus_icon)),
                                           screen_box(bonus_progress))});
    if (const std::optional<float> time = gold_time())
      shown.push_back({"gold time", moved_box(enclosing_pixels(gold_time_animation->dimensions(*time)),
                                              gold_time_anchor->absolute_position())});
    if (click_chain_view->is_visible())
      if (const std::optional<Box> gauge = click_chain_view->gauge_box()) shown.push_back({"click chain", *gauge});
    if (menu_button->is_visible()) shown.push_back({"menu", screen_box(*menu_button)});
    return shown;
  }

  void add_task_slots(std::vector<Element>& shown) const {
    if (!mission_view || !mission_view->is_visible()) return;
    for (int i = 0; i < mission_view->task_slots_count(); ++i)
      if (const std::shared_ptr<kite::Control> slot = mission_view->task_slot(i); slot && slot->is_visible())
        shown.push_back({"task slot " + std::to_string(i + 1), screen_box(*slot)});
  }

  void draw(Kite::Graphics& g) const {
    const std::optional<float> time = gold_time();
    if (!time) return;
    gold_time_animation->render_at(g, to_float(gold_time_anchor->position()), *time, 1.0f,
                                   Kite::Color(255, 255, 255, 255), -1);
  }

  inline static const std::string bonus_kind_key = "%bonus-kind%";

  Interface& owner;
  core::Session& session;
  std::shared_ptr<logic::MissionBase> mission;
  std::function<void()> on_menu;
  kite::StaticImage bonus_slot;
  kite::StaticImage bonus_icon;
  ProgressBarSpot bonus_progress;
  std::shared_ptr<kite::Animation3dButtonProp> menu_button;
  float level_time;
  float finish_sound_time;
  bool finish_sound_played = false;
  std::shared_ptr<kite::StaticImage> money_background;
  std::shared_ptr<kite::StaticString> money_text;
  std::shared_ptr<kite::BasicStatic> gold_time_anchor;
  std::shared_ptr<ClickChainViewControl> click_chain_view;
  std::shared_ptr<MissionViewBase> mission_view;
  std::vector<std::shared_ptr<properties::PropertyHolder>> position_holders;
  std::shared_ptr<logic::CustomerBonusBase> bonus;
  std::shared_ptr<kite::a3d::Animation> gold_time_animation;
  float indent;
  float speed;
  float accel;
  std::list<AppearanceMover> movers;
};

Interface::Interface(kite::Control& parent, core::Session& session)
    : kite::Control(parent, skin_path, kite::lang_property_manager_id),
      impl_(std::make_unique<Impl>(*this, session)) {
  impl_->build();
}

Interface::~Interface() = default;

void Interface::set_mission(const std::shared_ptr<logic::MissionBase>& mission) { impl_->set_mission(mission); }
void Interface::update(float dt) { impl_->update(dt); }
void Interface::show_bonus(const std::shared_ptr<logic::CustomerBonusBase>& bonus) { impl_->show_bonus(bonus); }
void Interface::hide_bonus() { impl_->hide_bonus(); }
std::shared_ptr<logic::CustomerBonusBase> Interface::bonus() const { return impl_->bonus; }
void Interface::set_menu_callback(std::function<void()> callback) { impl_->on_menu = std::move(callback); }
ClickChainViewControl& Interface::click_chain_view() const { return *impl_->click_chain_view; }
void Interface::on_draw(Kite::Graphics& g) { impl_->draw(g); }
std::optional<float> Interface::gold_time() const { return impl_->gold_time(); }
bool Interface::is_sliding_in() const { return !impl_->movers.empty(); }
std::vector<Interface::Element> Interface::elements() const { return impl_->elements(); }
kite::StaticString& Interface::money_text() const { return *impl_->money_text; }
kite::StaticImage& Interface::money_background() const { return *impl_->money_background; }
kite::Animation3dButtonProp& Interface::menu_button() const { return *impl_->menu_button; }
kite::BasicStatic& Interface::gold_time_anchor() const { return *impl_->gold_time_anchor; }
kite::StaticImage& Interface::bonus_slot() const { return impl_->bonus_slot; }
kite::StaticImage& Interface::bonus_icon() const { return impl_->bonus_icon; }
ProgressBarSpot& Interface::bonus_progress() const { return impl_->bonus_progress; }
std::shared_ptr<MissionViewBase> Interface::mission_view() const { return impl_->mission_view; }

}  // namespace corva::tidewell::gui
