#include "gui/controls/contour_stars.hpp"

#include <algorithm>
#include <cmath>

#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "gui/renderers/ImageContours.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string star_path = "root/game-searching/disappearing-contour-effect";
// Above every scene renderer.
constexpr int star_layer = 10000;
// The alpha threshold of 100.
constexpr float outline_level = 0.0f;
constexpr float least_spacing = 1.0f;
// Far more than the settings ask for (about "item_disappearing_stars_max"),
// so that no setting can flood a frame with stars.
constexpr std::size_t most_stars = 1000;

std::shared_ptr<Kite::MemoryImage> star_strip() {
  kite::Skin& skin = *kite::properties_skin();
  std::shared_ptr<Kite::MemoryImage> image = skin.node_image(star_path);
  const int rows = skin.float_value(star_path, "n_rows");
  if (image) image->mNumRows = std::max(1, rows);
  return image;
}

}  // namespace

float contour_star_spacing(float total_length) {
  namespace keys = logic::config_keys;
  float spacing =
      std::max(total_length / keys::game_item_disappearing_stars_max.value(), keys::game_item_disappearing_stars_interval.value());
  // No most (0) leaves one star at the start of each outline.
  if (std::isinf(spacing)) spacing = total_length;
  return spacing >= least_spacing ? spacing : least_spacing;
}

std::vector<std::shared_ptr<AnimationSpotRenderer>> contour_stars(Kite::MemoryImage& picture,
                                                                  const math::Vector2<float>& offset) {
  const ImageContours contours(picture, outline_level);
  float total = 0.0f;
  for (int c = 0; c < contours.count(); ++c) total += contours.length(c);
  const float spacing = contour_star_spacing(total);
  const float play_time = logic::config_keys::game_item_disappearing_star_play_time.value();
  const std::shared_ptr<Kite::MemoryImage> star = star_strip();
  std::vector<std::shared_ptr<AnimationSpotRenderer>> stars;
  for (int c = 0; c < contours.count(); ++c) {
    const float length = contours.length(c);
    // Counted in whole steps, so that no length can keep the loop from ending.
    for (int k = 0; static_cast<float>(k) * spacing < length && stars.size() < most_stars; ++k) {
      const math::Vector2<float> point = contours.point_at(c, static_cast<float>(k) * spacing);
      auto renderer = std::make_shared<AnimationSpotRenderer>(
          star, math::Vector2<float>{point.x + offset.x, point.y + offset.y}, 0.0f, math::Vector2<float>{0, 0},
          math::Vector2<float>{0, 0}, 0.0f, play_time, false, star_layer, false, true);
      renderer->play();
      stars.push_back(std::move(renderer));
    }
  }
  return stars;
}

}  // namespace corva::tidewell::gui
