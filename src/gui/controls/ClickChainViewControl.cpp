/*
 * Shows the click chain as a progress animation with a further animation at each stage. The
 * controller's level sets the time of the progress animation, while stage_changed() decides which
 * stage animations run on the clock in update(). The stages are created once, at construction, and
 * placed on named points of the progress animation. Without a controller the progress stays where
 * it is, but the stages still play.
 */
#include "gui/controls/ClickChainViewControl.hpp"

#include <map>
#include <string>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/controllers/ClickChainAnimationController.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string base_path = "root/game/click-chain-view-control";
const std::string progress_path = base_path + "/progress-animation";
const std::string stages_path = base_path + "/stage-changed-animations/stage-";

// An element without a path gives null and loads nothing; the drawing code therefore asks
// has_animation() first.
std::shared_ptr<kite::a3d::Animation> animation_of(const std::string& skin_path) {
  const std::string path = kite::properties_skin()->value(skin_path, "path", "");
  return path.empty() ? nullptr : AnimationLoaderByPath(false).load(path);
}

struct StageAnimation {
  std::shared_ptr<kite::a3d::AnimationRender> render = std::make_shared<kite::a3d::AnimationRender>();
  // Controls only whether time passes: a stage that is not playing is still drawn, at the time it
  // stands at.
  bool playing = false;
};

}  // namespace

struct ClickChainViewControl::Impl {
  std::shared_ptr<ClickChainAnimationController> controller;
  kite::a3d::AnimationRender progress;
  std::map<unsigned, std::shared_ptr<StageAnimation>> stages;

  Impl() {
    progress.set_animation(animation_of(progress_path));
    const math::Point2<int> at = kite::properties_skin()->position(progress_path);
    progress.set_position(static_cast<float>(at.x), static_cast<float>(at.y));
    // Must come last, since the stages are placed from the progress animation and its position.
    create_stage_animations();
  }

  // The point of the progress animation at time t, on the screen.
  math::Point2<float> progress_point(const std::string& name, float t) const {
    const math::Point2<float> origin = progress.position();
    // Without an animation there are no named points, so everything falls back to the origin.
    // Otherwise a point at (30, 5) with the origin at (100, 200) gives (130, 205).
    if (!progress.has_animation()) return origin;
    const math::Point2<float> point = progress.animation()->object_position(name, t);
    return {point.x + origin.x, point.y + origin.y};
  }

  // Numbered from 1 without a gap: the first missing stage ends them.
  void create_stage_animations() {
    const kite::KitePropertyManager* manager = kite::property_manager_by_id(kite::common_property_manager_id);
    if (manager == nullptr) return;
    for (unsigned n = 1;; ++n) {
      const std::string path = stages_path + std::to_string(n);
      if (manager->find_properties(path) == nullptr) return;
      auto stage = std::make_shared<StageAnimation>();
      stage->render->set_animation(animation_of(path));
      // Taken at time 0 and kept, so a stage does not move as the progress advances.
      const math::Point2<float> at = progress_point("Node_" + std::to_string(n), 0.0f);
      stage->render->set_position(at.x, at.y);
      stages.emplace(n, std::move(stage));
    }
  }

  StageAnimation* stage(unsigned n) const {
    const auto found = stages.find(n);
    return found == stages.end() ? nullptr : found->second.get();
  }
};

ClickChainViewControl::ClickChainViewControl() : impl_(std::make_unique<Impl>()) { set_input_transparent(true); }

ClickChainViewControl::~ClickChainViewControl() = default;

void ClickChainViewControl::set_controller(std::shared_ptr<ClickChainAnimationController> controller) {
  impl_->controller = std::move(controller);
}

// The progress follows the chain's level; it is never played by the clock.
void ClickChainViewControl::update(float dt) {
  // The level acts as a fraction of the play time: 0.5 of an animation of 4 seconds sets it to 2.
  if (impl_->controller) impl_->progress.set_time(impl_->controller->level() * impl_->progress.play_time());
  for (const auto& [n, stage] : impl_->stages) {
    if (stage->playing) stage->render->update(dt);
  }
}

// Touches one stage per call: a rise starts the new one, anything else stops and rewinds the old
// one. Going from 2 to 3 starts stage 3 and leaves 2 running; going back from 3 to 2 rewinds only
// stage 3. Stage 0 has no animation, so it is passed over.
void ClickChainViewControl::stage_changed(unsigned old_stage, unsigned new_stage) {
  if (new_stage > old_stage) {
    if (StageAnimation* stage = impl_->stage(new_stage)) stage->playing = true;
    return;
  }
  if (StageAnimation* stage = impl_->stage(old_stage)) {
    stage->render->set_time(0.0f);
    stage->playing = false;
  }
}

// Rewinds the stages alone; the progress takes its time from the controller at the next update.
void ClickChainViewControl::reset_stages() {
  for (const auto& [n, stage] : impl_->stages) {
    stage->render->set_time(0.0f);
    stage->playing = false;
  }
}

math::Point2<float> ClickChainViewControl::current_position() const {
  return impl_->progress_point("CurrentPosition", impl_->progress.time());
}

bool ClickChainViewControl::has_stage(unsigned stage) const { return impl_->stage(stage) != nullptr; }

bool ClickChainViewControl::is_stage_playing(unsigned stage) const {
  const StageAnimation* found = impl_->stage(stage);
  return found != nullptr && found->playing;
}

float ClickChainViewControl::stage_time(unsigned stage) const {
  const StageAnimation* found = impl_->stage(stage);
  return found == nullptr ? 0.0f : found->render->time();
}

float ClickChainViewControl::progress_time() const { return impl_->progress.time(); }

std::optional<math::Rectangle2<int>> ClickChainViewControl::gauge_box() const {
  // Starts empty and not as a zero box, which would stretch the union to the origin. The result
  // stays empty if nothing has an animation.
  std::optional<math::Rectangle2<int>> box;
  const auto add = [&box](const kite::a3d::AnimationRender& render) {
    if (!render.has_animation()) return;
    const math::Rectangle2<int> drawn = enclosing_pixels(render.out_box());
    box = box ? joined_box(*box, drawn) : drawn;
  };
  add(impl_->progress);
  for (const auto& [n, stage] : impl_->stages) add(*stage->render);
  // The shift comes once, after the union: boxes spanning 10 to 50 and 40 to 90 join to 10 to 90,
  // and a control at 100 reports 110 to 190.
  if (box) box = moved_box(*box, absolute_position());
  return box;
}

void ClickChainViewControl::on_draw(Kite::Graphics& g) {
  if (impl_->progress.has_animation()) impl_->progress.render(g);
  // Drawn after the progress, so the stages lie above it, a higher number over a lower one.
  for (const auto& [n, stage] : impl_->stages) {
    if (stage->render->has_animation()) stage->render->render(g);
  }
}

}  // namespace corva::tidewell::gui
