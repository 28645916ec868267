/*
 * Builds and reads the maps that send a direction to the direction shown for it, and wraps loaded
 * pictures and 3D animations in SubjectAnimation records. The functions keep no state of their
 * own. A folding made here is what fold_direction looks a direction up in, and what
 * folded_directions reduces to the directions that need spots.
 */
#include "gui/characters/image_set_files.hpp"

#include <set>

#include "corva/kite/gui/Skin.hpp"
#include "engine/Image.hpp"
#include "engine/pak_file.hpp"

namespace corva::tidewell::gui {

DirectionFolding fold_groups(const std::vector<DirectionGroup>& groups) {
  DirectionFolding folding;
  for (const DirectionGroup& group : groups) {
    // A direction listed in two groups takes the later group's target. One listed in none gets no
    // entry, so fold_direction leaves it unchanged and folded_directions does not count it.
    for (const SubjectAnimationDirectionId direction : group.directions) folding[direction] = group.folded;
  }
  return folding;
}

DirectionFolding fold_all_onto(SubjectAnimationDirectionId folded) {
  DirectionFolding folding;
  // Relies on the direction ids running from 0 to direction_count - 1 without gaps.
  for (int direction = 0; direction < direction_count; ++direction) {
    folding[static_cast<SubjectAnimationDirectionId>(direction)] = folded;
  }
  return folding;
}

DirectionFolding fold_none() {
  DirectionFolding folding;
  for (int direction = 0; direction < direction_count; ++direction) {
    const auto id = static_cast<SubjectAnimationDirectionId>(direction);
    folding[id] = id;
  }
  return folding;
}

std::vector<SubjectAnimationDirectionId> folded_directions(const DirectionFolding& folding) {
  // The set drops repeats and sorts: a folding of every direction onto direction_right gives a
  // list of one.
  std::set<SubjectAnimationDirectionId> shown;
  for (const auto& [direction, folded] : folding) shown.insert(folded);
  return {shown.begin(), shown.end()};
}

SubjectAnimationDirectionId file_direction(SubjectAnimationDirectionId direction) {
  switch (direction) {
    case direction_left:
      return direction_right;
    case direction_up_left:
      return direction_up_right;
    case direction_down_left:
      return direction_down_right;
    default:
      return direction;
  }
}

bool has_animation3d_file(const std::string& path) { return Kite::PakFileExists((path + ".a3d").c_str()); }

std::shared_ptr<SubjectAnimation> image_animation(std::shared_ptr<Kite::Image> image, bool mirrored) {
  auto data = std::make_shared<SubjectAnimationImageData>();
  data->image = std::move(image);
  data->mirrored = mirrored;
  auto animation = std::make_shared<SubjectAnimation>();
  // The kind tells which record data points to, so the two must change together.
  animation->kind = SubjectAnimation::image_kind;
  animation->data = std::move(data);
  return animation;
}

std::shared_ptr<SubjectAnimation> animation3d_animation(std::shared_ptr<kite::a3d::Animation> animation3d,
                                                        bool mirrored) {
  auto data = std::make_shared<SubjectAnimation3dData>();
  data->animation = std::move(animation3d);
  data->mirrored = mirrored;
  auto animation = std::make_shared<SubjectAnimation>();
  animation->kind = SubjectAnimation::animation3d_kind;
  animation->data = std::move(data);
  return animation;
}

void prepare_animation_data(const Kite::Image& image) {
  // Called for the entry it leaves in the skin's cache; the result is dropped. Without a language
  // skin nothing is prepared.
  if (kite::Skin* skin = kite::skin()) skin->animation_data(image);
}

kite::Skin& required_properties_skin() {
  kite::Skin* skin = kite::properties_skin();
  if (skin == nullptr) raise_runtime_error(CORVA_HERE, "The properties skin has not been created");
  return *skin;
}

std::string loaded_file_line(const std::string& spot_id, const std::string& path, bool mirrored) {
  return "animation_id: " + spot_id + ", file: " + path + ", mirrored: " + (mirrored ? "1" : "0");
}

}  // namespace corva::tidewell::gui
