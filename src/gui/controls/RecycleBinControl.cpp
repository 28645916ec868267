/*
 * Draws a push button into the scene through the renderer's draw instead of the widget tree.
 * on_draw does nothing unless drawing_offscreen is set, and state_picture sets it just long enough
 * for the button to paint itself into a kept image, one for each state, which draw then copies to
 * the control's position. While the throw-in animation plays, draw shows that instead. Skin edits
 * arrive through the property holder, and on_moved keeps the animation at its offset from the
 * control.
 */
#include "gui/controls/RecycleBinControl.hpp"

#include <array>
#include <stdexcept>
#include <vector>

#include "core/data_paths.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::tidewell::gui {

namespace {

kite::Skin& common_skin() {
  kite::Skin* skin = kite::properties_skin();
  if (!skin) throw std::runtime_error("Recycle bin needs the common skin");
  return *skin;
}

}  // namespace

struct RecycleBinControl::Impl {
  // The button's picture of one state, drawn once and kept: the scene draws
  // the bin every frame.
  struct StatePicture {
    const Kite::Image* source = nullptr;
    math::Dimensions2<int> size;
    std::unique_ptr<Kite::MemoryImage> picture;
  };

  RecycleBinControl& owner;
  // Declared before the animation, which is handed only the raw pointer, so the image is destroyed
  // after it.
  std::shared_ptr<Kite::MemoryImage> animation_image;
  kite::AnimationSpot animation;
  math::Vector2<int> base{0, 0};
  math::Point2<int> position{0, 0};
  math::Vector2<int> animation_offset{0, 0};
  bool drawing_offscreen = false;
  // Indexed by state_index(), which has to stay within 0 to 3.
  std::array<StatePicture, 4> state_pictures;
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> holders;

  explicit Impl(RecycleBinControl& bin) : owner(bin) {}

  void load_button(kite::Skin& skin, const std::string& button_path) {
    const std::shared_ptr<Kite::MemoryImage> normal = skin.node_image(button_path + "/normal");
    owner.set_normal_image(normal);
    owner.set_active_image(skin.node_image(button_path + "/active"));
    owner.set_selected_image(skin.node_image(button_path + "/selected"));
    // The bin takes the mouse over its whole rectangle, whatever mask the
    // button found, and keeps the ordinary cursor.
    owner.set_input_mask(nullptr);
    owner.use_no_hand_cursor();
    const std::string sound = skin.value(button_path + "/sound-path", "path", "");
    if (!sound.empty()) owner.set_sound_path(core::data_path(sound));
    if (normal) owner.set_dimensions({normal->GetWidth(), normal->GetHeight()});
  }

  void load_animation(kite::Skin& skin, const std::string& skin_path) {
    const float play_time = skin.float_variator(skin_path, "play_time");
    animation_image = skin.node_image(skin_path);
    animation.set_animation(animation_image.get());
    animation.set_play_time(play_time);
    // Without a loop the animation ends by itself, and draw goes back to the button's picture.
    animation.set_loop(false);
    animation.set_hidden_when_stopped(false);
    const math::Point2<int> frame = animation.box_size();
    animation.set_dimensions({frame.x, frame.y});
  }

  // Each value comes from the skin and follows later edits.
  void hold_properties(const std::string& skin_path) {
    auto holder = std::make_shared<kite::KitePropertyHolder>(skin_path, kite::common_property_manager_id);
    base = holder->get_vector("base", {0, 0},
                              properties::make_property_value_updater<const math::Vector2<int>&>(
                                  [this](const math::Vector2<int>& value) { base = value; }));
    animation_offset = holder->get_vector(
        "animation_offset", {0, 0},
        properties::make_property_value_updater<const math::Vector2<int>&>([this](const math::Vector2<int>& value) {
          animation_offset = value;
          place_animation();
        }));
    // Read after animation_offset, so that when the move places the animation through on_moved the
    // skin's offset is already known and not the initial {0, 0}.
    set_position(holder->get_point("position", {0, 0},
                                   properties::make_property_value_updater<const math::Point2<int>&>(
                                       [this](const math::Point2<int>& value) { set_position(value); })));
    holders.push_back(std::move(holder));
  }

  // Keeps the skin's position for sort_point besides moving the control, whose own position draw
  // and bounds use.
  void set_position(const math::Point2<int>& value) {
    position = value;
    owner.kite::Control::set_position({value.x, value.y});
  }

  void place_animation() {
    const kite::Control::Point at = owner.kite::Control::position();
    animation.set_position({at.x + animation_offset.x, at.y + animation_offset.y});
  }

  // Returns the kept picture of the current state and paints it anew only when there is none yet
  // or the button's image or size has changed. If the size goes from 40x60 to 50x60, each state is
  // repainted the first time it is shown after that, not all four at once.
  Kite::MemoryImage& state_picture() {
    StatePicture& cached = state_pictures[static_cast<std::size_t>(owner.state_index())];
    const kite::Control::Dimensions size = owner.dimensions();
    if (!cached.picture || cached.source != owner.current_image() || cached.size != size) {
      cached.source = owner.current_image();
      cached.size = size;
      cached.picture = std::make_unique<Kite::MemoryImage>();
      cached.picture->Create(size.width, size.height);
      Kite::Graphics offscreen(cached.picture.get());
      // Without the flag on_draw does nothing and the picture would stay blank.
      drawing_offscreen = true;
      owner.on_draw(offscreen);
      drawing_offscreen = false;
    }
    return *cached.picture;
  }
};

RecycleBinControl::RecycleBinControl(kite::Control& parent, const std::string& skin_path)
    : kite::PropertiesImagePushButton(parent, ""),
      BasicRenderer(BasicRenderer::scene_layer),
      impl_(std::make_unique<Impl>(*this)) {
  // impl_ is set before the skin is read, because setting the position can lead to on_moved, which
  // uses it.
  kite::Skin& skin = common_skin();
  impl_->load_button(skin, skin_path + "/button");
  impl_->load_animation(skin, skin_path);
  impl_->hold_properties(skin_path);
  // Replaces the size that load_button took from the normal image.
  set_dimensions(skin.dimensions(skin_path));
}

// The holders go first so that no edit reaches a half-destroyed bin.
RecycleBinControl::~RecycleBinControl() { impl_->holders.clear(); }

void RecycleBinControl::play_animation() {
  // The rewind lets a second throw restart an animation that is still playing.
  impl_->animation.set_time(0.0f);
  impl_->animation.play();
}

bool RecycleBinControl::is_animation_playing() const { return impl_->animation.is_playing(); }

void RecycleBinControl::on_draw(Kite::Graphics& g) {
  if (impl_->drawing_offscreen) kite::PropertiesImagePushButton::on_draw(g);
}

void RecycleBinControl::on_moved() { impl_->place_animation(); }

bool RecycleBinControl::is_finished() const { return false; }

void RecycleBinControl::draw(Kite::Graphics& g) {
  if (impl_->animation.is_playing()) {
    impl_->animation.draw(&g);
    return;
  }
  const kite::Control::Point at = kite::Control::position();
  g.DrawImage(&impl_->state_picture(), at.x, at.y);
}

void RecycleBinControl::draw_under(Kite::Graphics&) {}

void RecycleBinControl::update(float dt) { impl_->animation.update(dt); }

bool RecycleBinControl::visible_when_paused() const { return true; }

// With the position at 300,200 and a base of 20,45 the bin is sorted by 320,245.
math::Point2<int> RecycleBinControl::sort_point() const {
  return {impl_->position.x + impl_->base.x, impl_->position.y + impl_->base.y};
}

// Covers the button only, not the animation: at 300,200 a size of 40x60 gives 300,200 to 340,260.
math::Rectangle2<int> RecycleBinControl::bounds() const {
  const kite::Control::Point at = kite::Control::position();
  const kite::Control::Dimensions size = dimensions();
  return {at.x, at.y, at.x + size.width, at.y + size.height};
}

}  // namespace corva::tidewell::gui
