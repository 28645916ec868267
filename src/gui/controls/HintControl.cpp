#include "gui/controls/HintControl.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "animation/Animation.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/screens/events.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

namespace {

// The button's states: normal, under the cursor, pressed, disabled.
constexpr unsigned state_normal = 0, state_activated = 1, state_pressed = 2, state_disabled = 3;
constexpr float activated_alpha = 0.85f;
constexpr float pressed_scale = 0.85f;

struct PlacedImage {
  std::shared_ptr<Kite::MemoryImage> image;
  math::Point2<int> position;
};

PlacedImage placed_image(kite::Skin& skin, const std::string& path) {
  return {skin.node_image(path), skin.position(path)};
}

std::shared_ptr<kite::a3d::Animation> state_animation(kite::Skin& skin, const std::string& path) {
  const std::string file = skin.value(path, "path", "");
  return file.empty() ? nullptr : skin.get_a3d_animation(core::data_path(file));
}

}  // namespace

struct HintControl::Impl {
  Impl(HintControl& control, const std::string& skin_path)
      : path(skin_path), button(std::make_shared<CustomAnimation3dButton>(control)) {
    kite::Skin& skin = *kite::properties_skin();
    background = placed_image(skin, path + "/background-image");
    progress_picture = placed_image(skin, path + "/progress-image");
    light = placed_image(skin, path + "/light-image");
    create_button(skin);
  }

  void create_button(kite::Skin& skin) {
    const std::string button_path = path + "/hint-button";
    const std::shared_ptr<kite::a3d::Animation> normal = state_animation(skin, button_path + "/normal");
    button->set_state_animation(state_normal, normal, 1.0f, 1.0f);
    button->set_state_animation(state_activated, normal, 1.0f, activated_alpha);
    button->set_state_animation(state_pressed, normal, pressed_scale, 1.0f);
    button->set_state_animation(state_disabled, state_animation(skin, button_path + "/disabled"), 1.0f, 1.0f);
    if (normal) {
      const math::Rectangle2<float> box = normal->dimensions(0.0f);
      button->set_dimensions({static_cast<int>(std::round(box.right - box.left)),
                              static_cast<int>(std::round(box.bottom - box.top))});
    }
    button->set_on_click([this] { use_hint(); });
    const std::string sound_node = button_path + "/sound-path";
    if (skin.attribute_exist(sound_node, "path")) button->set_sound_path(skin.path(sound_node));
    button_holder = create_control_position_holder(*button, button_path, kite::common_property_manager_id);
  }

  // The disabled button takes no clicks; a click that reaches it all the
  // same is refused while the hint recharges.
  void use_hint() {
    if (recharging) return;
    recharge_elapsed = 0.0f;
    recharging = true;
    button->disable();
    charged = false;
    if (on_hint) on_hint();
  }

  void update(float dt) {
    if (recharging) recharge(dt);
    button->advance_time(dt);
  }

  void recharge(float dt) {
    recharge_elapsed += dt;
    // Also ends a recharge of no time, or of a time that is not a number.
    if (!(recharge_time > recharge_elapsed)) {
      recharge_elapsed = recharge_time;
      recharging = false;
      button->set_enabled(true);
      charged = true;
      if (on_recharged) on_recharged();
    }
  }

  // A recharge of no time shows the progress full rather than divide by 0.
  float progress() const {
    if (!(recharge_time > 0.0f)) return 1.0f;
    return std::clamp(recharge_elapsed / recharge_time, 0.0f, 1.0f);
  }

  // Revealed from the bottom up.
  void draw_progress(Kite::Graphics& g) const {
    if (!progress_picture.image) return;
    const int width = progress_picture.image->GetWidth(), height = progress_picture.image->GetHeight();
    const float visible = static_cast<float>(height) * progress();
    const int top = static_cast<int>(static_cast<float>(height) - visible);
    g.DrawImage(progress_picture.image.get(), progress_picture.position.x, progress_picture.position.y + top,
                Kite::Rect(0, top, width, static_cast<int>(visible)));
  }

  static void draw(Kite::Graphics& g, const PlacedImage& placed) {
    if (placed.image) kite::draw_image(placed.image.get(), &g, placed.position.x, placed.position.y);
  }

  std::string path;
  std::function<void()> on_hint;
  std::function<void()> on_recharged;
  PlacedImage background;
  PlacedImage progress_picture;
  PlacedImage light;
  float recharge_time = 0.0f;
  float recharge_elapsed = 0.0f;
  bool recharging = false;
  bool charged = true;
  std::shared_ptr<CustomAnimation3dButton> button;
  std::shared_ptr<properties::PropertyHolder> button_holder;
};

HintControl::HintControl(kite::Control& parent, const std::string& skin_path)
    : kite::BasicStatic(parent, std::string()), impl_(std::make_unique<Impl>(*this, skin_path)) {}

HintControl::~HintControl() = default;

void HintControl::set_recharge_time(float seconds) {
  impl_->recharge_time = seconds;
  impl_->recharge_elapsed = seconds;
}

void HintControl::set_on_hint(std::function<void()> handler) { impl_->on_hint = std::move(handler); }
void HintControl::set_on_recharged(std::function<void()> handler) { impl_->on_recharged = std::move(handler); }
void HintControl::update(float dt) { impl_->update(dt); }
bool HintControl::is_charged() const { return impl_->charged; }
bool HintControl::is_recharging() const { return impl_->recharging; }
float HintControl::recharge_time() const { return impl_->recharge_time; }
float HintControl::recharge_elapsed() const { return impl_->recharge_elapsed; }
float HintControl::progress() const { return impl_->progress(); }
CustomAnimation3dButton& HintControl::button() const { return *impl_->button; }

kite::EventCatch HintControl::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::CursorEvent*>(&event) != nullptr;
}

// A press on the control's area is taken, so that it never reaches the scene.
kite::EventProcessed HintControl::do_process_event(kite::events::Event& event) {
  const auto* press = dynamic_cast<kite::SelectPressEvent*>(&event);
  if (press == nullptr) return false;
  const math::Rectangle2<int> area(absolute_position(), dimensions());
  return area.contains(press->position());
}

void HintControl::on_draw(Kite::Graphics& g) {
  Impl::draw(g, impl_->background);
  impl_->draw_progress(g);
  if (impl_->charged) Impl::draw(g, impl_->light);
}

}  // namespace corva::tidewell::gui
