/*
 * Shows progress as a moment of an animation, with one of several looping effects placed on a node
 * of it. The constructor reads the animation and builds the effects as hidden children, keyed by
 * the progress at which each one ends. Setting the progress only stores it; update then switches
 * the visible effect and moves it to the node, and on_draw renders the animation at the same
 * moment. Both do nothing without an animation, and progress is not clamped here.
 */
#include "gui/renderers/ProgressBarSpot.hpp"

#include <iterator>
#include <map>
#include <vector>

#include "animation/Animation.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "corva/kite/screens/StaticAnimation.hpp"
#include "engine/Color.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::tidewell::gui {

namespace {

const char* const effect_number_key = "%effect_n%";
const char* const node_name = "Node_01";

// Replaces the first occurrence only: "glow_%effect_n%" with number 2 gives "glow_2". A path
// without the key comes back unchanged, so all the effects would then use the same picture.
std::string with_effect_number(std::string path, int number) {
  const auto at = path.find(effect_number_key);
  if (at != std::string::npos) path.replace(at, std::string(effect_number_key).size(), std::to_string(number));
  return path;
}

}  // namespace

struct ProgressBarSpot::Impl {
  using Effects = std::map<float, std::shared_ptr<kite::StaticAnimation>>;

  std::string path;
  float progress = 0.0f;
  std::shared_ptr<kite::a3d::Animation> animation;
  // Keeps the pictures alive for the effects, which are given raw pointers to them. Declared
  // before effects, it is destroyed after them.
  std::vector<std::shared_ptr<Kite::MemoryImage>> effect_images;
  Effects effects;
  // A skin with no effect leaves the bar without one rather than pointing
  // nowhere.
  Effects::iterator current = effects.end();

  // Needs an animation; the callers check for one first.
  float time() const { return animation->play_time() * progress; }

  // Keys are upper ends, and a progress equal to a key belongs to the next effect. With four
  // effects the keys are 0.25, 0.5, 0.75 and 1: progress 0.5 finds 0.75, effect 2, while 1 finds
  // nothing above it and falls back to the last, effect 3. The map must not be empty.
  Effects::iterator chosen() {
    const auto above = effects.upper_bound(progress);
    return above == effects.end() ? std::prev(effects.end()) : above;
  }

  std::shared_ptr<kite::StaticAnimation> make_effect(kite::Skin& skin, int number, float fps) {
    const std::string effect_path = path + "/effect";
    auto image = skin.get_image(with_effect_number(skin.path(effect_path), number));
    effect_images.push_back(image);
    auto effect = std::make_shared<kite::StaticAnimation>();
    effect->set_animation(image.get());
    effect->set_loop(true);
    const int frames = effect->spot()->frames_count();
    // The time of one loop: 12 frames at 24 fps last 0.5 s. A rate that is not positive gives 0
    // instead of a division by zero.
    effect->set_play_time(fps > 0.0f ? static_cast<float>(frames) / fps : 0.0f);
    effect->play();
    const auto frame = effect->spot()->box_size();
    effect->set_dimensions({frame.x, frame.y});
    effect->hide();
    return effect;
  }

  void build_effects(ProgressBarSpot& bar, kite::Skin& skin) {
    const std::string effect_path = path + "/effect";
    // The fraction is cut off, so 2.9 gives two effects and 0.9 gives none.
    const int count = skin.float_value(effect_path, "n_effects");
    if (count < 1) return;
    const float fps = skin.float_variator(effect_path, "fps");
    const float step = 1.0f / static_cast<float>(count);
    float threshold = 0.0f;
    for (int number = 0; number < count; ++number) {
      threshold += step;
      auto effect = make_effect(skin, number, fps);
      bar.add_child(*effect);
      effects.emplace(threshold, std::move(effect));
    }
    current = effects.begin();
    current->second->set_visible(true);
  }
};

ProgressBarSpot::ProgressBarSpot(kite::Control& parent, const std::string& skin_path)
    : kite::BasicStatic(parent, ""), impl_(std::make_unique<Impl>()) {
  impl_->path = skin_path;
  kite::Skin* skin = kite::properties_skin();
  if (skin) {
    const std::string file = skin->value(skin_path + "/animation", "path", "");
    if (!file.empty()) impl_->animation = skin->get_a3d_animation(core::data_path(file));
    impl_->build_effects(*this, *skin);
  }
  set_input_transparent(true);
}

ProgressBarSpot::~ProgressBarSpot() = default;

void ProgressBarSpot::set_progress(float progress) { impl_->progress = progress; }
float ProgressBarSpot::progress() const { return impl_->progress; }

math::Dimensions2<int> ProgressBarSpot::animation_size() const {
  if (!impl_->animation) return {};
  const auto box = impl_->animation->dimensions(0.0f);
  return {static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top)};
}

int ProgressBarSpot::current_effect() const {
  if (impl_->current == impl_->effects.end()) return -1;
  return static_cast<int>(std::distance(impl_->effects.begin(), impl_->current));
}

void ProgressBarSpot::update(float dt) {
  if (!impl_->animation || impl_->effects.empty()) return;
  const auto chosen = impl_->chosen();
  if (chosen != impl_->current) {
    impl_->current->second->hide();
    impl_->current = chosen;
    impl_->current->second->set_visible(true);
  }
  const auto point = impl_->animation->object_position(node_name, impl_->time());
  const auto node = math::round_to_point2({point.x, point.y});
  const auto size = animation_size();
  kite::StaticAnimation& effect = *impl_->current->second;
  const auto effect_size = effect.dimensions();
  // The node's position is taken from the animation's centre, so half the size is added, and half
  // the effect's size is subtracted to centre it: node x 40, width 200 and effect width 20 give
  // 130.
  effect.set_position({node.x + size.width / 2 - effect_size.width / 2, node.y + size.height / 2 - effect_size.height / 2});
  effect.update(dt);
}

void ProgressBarSpot::on_draw(Kite::Graphics& g) {
  if (!impl_->animation) return;
  // The same halves as in update, so that the effect stays on its node.
  const auto size = animation_size();
  impl_->animation->render_at(g, static_cast<float>(size.width / 2), static_cast<float>(size.height / 2), impl_->time(),
                              1.0f, Kite::Color(255, 255, 255, 255), 0);
}

}  // namespace corva::tidewell::gui
