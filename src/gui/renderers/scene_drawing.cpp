/*
 * Helpers shared by the scene's renderers: a layout aid, access to the running animation and its
 * box, and the choice of a numbered file. They keep no state between calls, and a missing instance
 * or skin gives an empty result.
 */
#include "gui/renderers/scene_drawing.hpp"

#include "animation/AnimationRender.hpp"
#include "core/A3dAnimationRender.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/math/random.hpp"
#include "corva/replace_all.hpp"
#include "engine/Color.hpp"
#include "engine/Graphics.hpp"

namespace corva::tidewell::gui {

void draw_anchor_cross(Kite::Graphics& g, const math::Point2<int>& sort_point, const math::Rectangle2<int>& bounds) {
  if (!kite::visual_holders_editing_enabled()) return;
  g.PushState();
  g.SetColor(Kite::Color(0, 255, 0));
  g.DrawLine(sort_point.x, bounds.top, sort_point.x, bounds.bottom);
  g.DrawLine(bounds.left, sort_point.y, bounds.right, sort_point.y);
  g.PopState();
}

kite::a3d::AnimationRender* playing_instance(const std::shared_ptr<core::AnimationRender>& render) {
  // The cast gives null both for a null render and for one of another kind, so one test covers the
  // two. The result is a raw pointer that owns nothing.
  const auto* a3d = dynamic_cast<const core::A3dAnimationRender*>(render.get());
  return a3d && a3d->has_animation() ? a3d->instance().get() : nullptr;
}

math::Rectangle2<int> local_box(const std::shared_ptr<core::AnimationRender>& render) {
  const kite::a3d::AnimationRender* instance = playing_instance(render);
  if (!instance) return {};
  const math::Rectangle2<float> box = instance->out_box();
  const math::Point2<float> origin = instance->position();
  // With a box from 130 to 190 across and an origin at 100, the local box runs from 30 to 90. The
  // casts drop the fraction toward zero.
  return {static_cast<int>(box.left - origin.x), static_cast<int>(box.top - origin.y),
          static_cast<int>(box.right - origin.x), static_cast<int>(box.bottom - origin.y)};
}

std::optional<NumberedPath> random_numbered_path(const std::string& node, const std::string& count_name,
                                                 const std::string& parameter) {
  kite::Skin* skin = kite::properties_skin();
  if (!skin) return std::nullopt;
  const int count = skin->float_value_or(node, count_name, 0);
  if (count < 1) return std::nullopt;
  // A count of 3 gives 0, 1 or 2. The same number goes into the path and the result, so a caller
  // can match other data to the chosen file.
  const int number = math::random_int(0, count - 1);
  std::string path = skin->value(node, "path", "");
  replace_all(path, parameter, std::to_string(number));
  return NumberedPath{core::data_path(path), number};
}

}  // namespace corva::tidewell::gui
