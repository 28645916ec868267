/*
 * Draws one mission task and runs its change from counting to done. The constructor reads the
 * pictures, font and sizes from the skin, and only then makes the holders of the text and the
 * complete icon, which need the slot's position and those sizes. After that set_text changes the
 * count, and set_complete hides it and starts the swelling icon, which update and draw carry on
 * frame by frame. A move of the slot rebuilds the two holders bound to its position, while those
 * of the background and the icon stay.
 */
#include "gui/controls/MissionTaskSlotControl.hpp"

#include <cmath>
#include <functional>
#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "engine/Image.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/AnyValuePropertyHolder.hpp"
#include "gui/controls/SwellingCompleteIcon.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "gui/renderers/BlinkingStringSpot.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/common/sound_cues.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string shared_path = "root/task-slot-control";
const std::string complete_cue = "mission-task-complete";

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
    complete_icon.set_picture(skin->node_image(shared_path + "/complete-icon"));
    complete_icon.set_position(skin->position(shared_path + "/complete-icon"));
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
    // Half the space left over goes before the text. With a box of 60 by 20 at (10, 5) and a count
    // of 30 by 12, the text starts at (25, 9); a count wider than the box gives a negative half
    // and sticks out evenly on both sides.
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
    // The returned point is dropped here, so what is read reaches the slot only through moved.
    holder->get_point("position", {0, 0}, properties::make_property_value_updater<const math::Point2<int>&>(moved));
    return holder;
  }

  // The editor shows the text and the complete icon relative to the slot, so
  // their holders follow it.
  void remake_moved_holders(const math::Point2<int>& origin) {
    // The old holders go before new ones are made for the same paths, so the slot does not hold
    // two for one path.
    moved_holders.clear();
    moved_holders.push_back(point_holder(slot_path + "/string", origin, text_box, kite::lang_property_manager_id,
                                         [this](const math::Point2<int>& corner) {
                                           // The corner is stored because place_text needs it
                                           // again whenever the text, and with it the size,
                                           // changes.
                                           text_corner = corner;
                                           place_text();
                                         }));
    moved_holders.push_back(point_holder(shared_path + "/complete-icon", origin, complete_icon.size(),
                                         kite::common_property_manager_id,
                                         [this](const math::Point2<int>& position) { complete_icon.set_position(position); }));
  }

  std::string slot_path;
  kite::ImageSpot background;
  kite::StaticImage icon;
  BlinkingStringSpot text;
  bool complete = false;
  SwellingCompleteIcon complete_icon;
  // Declared after the background and the icon that these holders act on, so the holders are
  // destroyed first.
  std::vector<std::shared_ptr<properties::PropertyHolder>> property_holders;
  std::vector<std::shared_ptr<properties::PropertyHolder>> moved_holders;
  math::Point2<int> text_corner;
  math::Dimensions2<int> text_box;
};

MissionTaskSlotControl::MissionTaskSlotControl(kite::Control& parent, const std::string& skin_path)
    : kite::BasicStatic(parent, std::string()), impl_(std::make_unique<Impl>(*this, skin_path)) {
  set_dimensions(kite::properties_skin()->dimensions(skin_path));
  // Needed even if the slot is never moved, since without it the text would have no corner from
  // the skin.
  impl_->remake_moved_holders(position());
}

MissionTaskSlotControl::~MissionTaskSlotControl() = default;

void MissionTaskSlotControl::set_icon(std::shared_ptr<Kite::Image> image) {
  impl_->icon.set_image(std::move(image));
  impl_->icon.set_dimensions(impl_->icon.image_dimensions());
}

void MissionTaskSlotControl::set_text(const std::wstring& text) {
  impl_->text.set_text(text);
  // A new text can have another size, so it has to be centred again.
  impl_->place_text();
}

void MissionTaskSlotControl::hide_background() { impl_->background.hide(); }

void MissionTaskSlotControl::set_complete() {
  // The guard keeps a repeated call for a finished task from restarting the swelling and replaying
  // the sound.
  if (impl_->complete) return;
  // No method here shows the text again, so completion is final for the slot.
  impl_->text.hide();
  impl_->complete = true;
  impl_->complete_icon.start();
  play_sound(complete_cue);
}

bool MissionTaskSlotControl::is_complete() const { return impl_->complete; }
bool MissionTaskSlotControl::is_pulsing() const { return impl_->complete_icon.is_swelling(); }
float MissionTaskSlotControl::pulse_scale() const { return impl_->complete_icon.scale(); }
const std::wstring& MissionTaskSlotControl::text() const { return impl_->text.text(); }
bool MissionTaskSlotControl::has_particles() const { return impl_->complete_icon.has_particles(); }

void MissionTaskSlotControl::on_update(float dt) {
  impl_->text.update(dt);
  impl_->complete_icon.update(dt);
}

void MissionTaskSlotControl::on_draw(Kite::Graphics& g) {
  // Drawn from back to front, so the complete icon lies over the background and the text. The task
  // icon is a control of its own, made with this slot as its parent, and is not drawn here.
  impl_->background.draw(&g);
  impl_->text.draw(&g);
  impl_->complete_icon.draw(g);
}

// The origin given to the holders is fixed when they are made, so a move needs new ones.
void MissionTaskSlotControl::on_moved() { impl_->remake_moved_holders(position()); }

}  // namespace corva::tidewell::gui
