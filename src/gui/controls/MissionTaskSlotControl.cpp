#include "gui/controls/MissionTaskSlotControl.hpp"

#include <cmath>
#include <functional>
#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/particle_emitters.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/Image.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/AnyValuePropertyHolder.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "gui/renderers/BlinkingStringSpot.hpp"
#include "gui/renderers/fixed_step.hpp"
#include "gui/screens/gui_utils.hpp"
#include "gui/screens/sound_cues.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string shared_path = "root/task-slot-control";
const std::string burst_path = "root/particles/mission-task-complete";
const std::string complete_cue = "mission-task-complete";
constexpr float pulse_start_speed = 2.0f;
constexpr float pulse_top = 1.3f;

}  // namespace

struct MissionTaskSlotControl::Impl {
  Impl(MissionTaskSlotControl& slot, const std::string& path) : slot_path(path), icon(slot) {
    make_background();
    make_complete_icon();
    make_icon();
    make_text();
  }

  // A slot of its own background properties keeps them, the others share one.
  void make_background() {
    const std::string own = slot_path + "/background";
    const std::string path = has_common_properties(own) ? own : shared_path + "/background";
    background.set_image(kite::properties_skin()->node_image(path));
    background.set_dimensions(background.image_dimensions());
    property_holders.push_back(
        create_spot_position_holder(background, {0, 0}, path, kite::common_property_manager_id));
  }

  void make_complete_icon() {
    kite::Skin* skin = kite::properties_skin();
    complete_image = skin->node_image(shared_path + "/complete-icon");
    complete_icon_position = skin->position(shared_path + "/complete-icon");
  }

  void make_icon() {
    const std::string path = slot_path + "/icon";
    icon.set_image(kite::properties_skin()->node_image(path));
    icon.set_dimensions(icon.image_dimensions());
    icon.set_position(kite::properties_skin()->position(path));
    property_holders.push_back(create_control_position_holder(icon, path, kite::common_property_manager_id));
  }

  void make_text() {
    kite::Skin* skin = kite::skin();
    const std::string path = slot_path + "/string";
    // A font whose resources are not loaded leaves the count undrawn, as a
    // static text's does, rather than failing the level.
    const std::string font_id = skin->value(path + "/font", "id", "");
    text.set_font(font_id.empty() ? nullptr : skin->find_font(font_id));
    text.set_color(skin->color(path));
    text_box = skin->dimensions(path);
    text.set_dimensions(text_box);
  }

  // The count centred in its box, whose corner the skin places.
  void place_text() {
    const math::Dimensions2<int> size = text.box_size();
    text.set_position({text_corner.x + (text_box.width - size.width) / 2,
                       text_corner.y + (text_box.height - size.height) / 2});
  }

  // A holder of a point of the skin, shown by the editor as a rectangle of
  // the size from the origin.
  static std::shared_ptr<properties::PropertyHolder> point_holder(const std::string& path,
                                                                  const math::Point2<int>& origin,
                                                                  const math::Dimensions2<int>& size,
                                                                  const std::string& manager_id,
                                                                  std::function<void(const math::Point2<int>&)> moved) {
    auto holder = std::make_shared<AnyValuePropertyHolder>(path, "position", origin, size, manager_id);
    holder->get_point("position", {0, 0}, properties::make_property_value_updater<const math::Point2<int>&>(moved));
    return holder;
  }

  math::Dimensions2<int> complete_size() const {
    if (!complete_image) return {0, 0};
    return {complete_image->GetWidth(), complete_image->GetHeight()};
  }

  // The editor shows the text and the complete icon relative to the slot, so
  // their holders follow it.
  void remake_moved_holders(const math::Point2<int>& origin) {
    moved_holders.clear();
    moved_holders.push_back(point_holder(slot_path + "/string", origin, text_box, kite::lang_property_manager_id,
                                         [this](const math::Point2<int>& corner) {
                                           text_corner = corner;
                                           place_text();
                                         }));
    moved_holders.push_back(point_holder(shared_path + "/complete-icon", origin, complete_size(),
                                         kite::common_property_manager_id,
                                         [this](const math::Point2<int>& position) { complete_icon_position = position; }));
  }

  void advance_pulse(float dt) {
    if (!pulsing) return;
    const float step = fixed_step();
    pulse_time += dt;
    while (pulsing && step <= pulse_time) {
      pulse_time -= step;
      pulse_scale += pulse_speed * step;
      if (pulse_scale >= pulse_top) pulse_speed = -pulse_speed;
      if (pulse_scale <= 1.0f) end_pulse();
    }
  }

  void end_pulse() {
    pulse_scale = 1.0f;
    pulsing = false;
    const math::Dimensions2<int> size = complete_size();
    kite::make_particle_emitter_at(
        particles, burst_path,
        {complete_icon_position.x + size.width / 2, complete_icon_position.y + size.height / 2});
  }

  // Scaled about the icon's centre.
  void draw_complete_icon(Kite::Graphics& g) const {
    if (!complete_image) return;
    const math::Dimensions2<int> size = complete_size();
    const int x = size.width / 2 + complete_icon_position.x -
                  static_cast<int>(static_cast<float>(size.width) * pulse_scale) / 2;
    const int y = size.height / 2 + complete_icon_position.y -
                  static_cast<int>(static_cast<float>(size.height) * pulse_scale) / 2;
    kite::draw_image_alpha_scaled(complete_image.get(), &g, x, y, 1.0f, pulse_scale, 0);
  }

  std::string slot_path;
  kite::ImageSpot background;
  kite::StaticImage icon;
  BlinkingStringSpot text;
  float pulse_scale = 1.0f;
  float pulse_speed = pulse_start_speed;
  bool complete = false;
  bool pulsing = false;
  kite::ParticleManager particles;
  std::vector<std::shared_ptr<properties::PropertyHolder>> property_holders;
  std::vector<std::shared_ptr<properties::PropertyHolder>> moved_holders;
  std::shared_ptr<Kite::MemoryImage> complete_image;
  math::Point2<int> complete_icon_position;
  float pulse_time = 0.0f;
  math::Point2<int> text_corner;
  math::Dimensions2<int> text_box;
};

MissionTaskSlotControl::MissionTaskSlotControl(kite::Control& parent, const std::string& skin_path)
    : kite::BasicStatic(parent, std::string()), impl_(std::make_unique<Impl>(*this, skin_path)) {
  set_dimensions(kite::properties_skin()->dimensions(skin_path));
  impl_->remake_moved_holders(position());
}

MissionTaskSlotControl::~MissionTaskSlotControl() = default;

void MissionTaskSlotControl::set_icon(std::shared_ptr<Kite::Image> image) {
  impl_->icon.set_image(std::move(image));
  impl_->icon.set_dimensions(impl_->icon.image_dimensions());
}

void MissionTaskSlotControl::set_text(const std::wstring& text) {
  impl_->text.set_text(text);
  impl_->place_text();
}

void MissionTaskSlotControl::hide_background() { impl_->background.hide(); }

void MissionTaskSlotControl::set_complete() {
  if (impl_->complete) return;
  impl_->text.hide();
  impl_->complete = true;
  impl_->pulse_speed = pulse_start_speed;
  impl_->pulsing = true;
  impl_->pulse_scale = 1.0f;
  play_sound(complete_cue);
}

bool MissionTaskSlotControl::is_complete() const { return impl_->complete; }
bool MissionTaskSlotControl::is_pulsing() const { return impl_->pulsing; }
float MissionTaskSlotControl::pulse_scale() const { return impl_->pulse_scale; }
const std::wstring& MissionTaskSlotControl::text() const { return impl_->text.text(); }
bool MissionTaskSlotControl::has_particles() const { return impl_->particles.has_emitters(); }

void MissionTaskSlotControl::on_update(float dt) {
  impl_->text.update(dt);
  impl_->particles.update(dt);
  impl_->advance_pulse(dt);
}

void MissionTaskSlotControl::on_draw(Kite::Graphics& g) {
  impl_->background.draw(&g);
  impl_->text.draw(&g);
  if (impl_->complete) impl_->draw_complete_icon(g);
  impl_->particles.draw(&g);
}

void MissionTaskSlotControl::on_moved() { impl_->remake_moved_holders(position()); }

}  // namespace corva::tidewell::gui
