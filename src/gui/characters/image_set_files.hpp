#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corva/Exception.hpp"
#include "gui/characters/SubjectAnimation.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"

namespace Kite {
class Image;
}

namespace corva::kite {
class Skin;
}

namespace corva::kite::a3d {
class Animation;
}

// What the character image sets share: the folding of directions onto those
// that have spots, the right-facing file behind a left-facing spot, and the
// records of what they load.
namespace corva::tidewell::gui {

// Each direction and the direction whose spot is shown for it.
using DirectionFolding = std::map<SubjectAnimationDirectionId, SubjectAnimationDirectionId>;

// A group of directions and the one they fold onto.
struct DirectionGroup {
  std::vector<SubjectAnimationDirectionId> directions;
  SubjectAnimationDirectionId folded;
};

DirectionFolding fold_groups(const std::vector<DirectionGroup>& groups);
DirectionFolding fold_all_onto(SubjectAnimationDirectionId folded);
DirectionFolding fold_none();

// The directions a folding shows, each once, in ascending id order.
std::vector<SubjectAnimationDirectionId> folded_directions(const DirectionFolding& folding);

// The right-facing direction whose file a left-facing one mirrors; any other
// direction is its own.
SubjectAnimationDirectionId file_direction(SubjectAnimationDirectionId direction);

// Folds the direction through the action's entry; an action without one
// leaves it as it is.
template <class Action>
void fold_direction(const std::map<Action, DirectionFolding>& table, Action action,
                    SubjectAnimationDirectionId& direction) {
  const auto entry = table.find(action);
  if (entry == table.end()) return;
  const auto folded = entry->second.find(direction);
  if (folded != entry->second.end()) direction = folded->second;
}

// The directions that have spots for the action; raises the message when the
// table has no entry for it.
template <class Action>
std::vector<SubjectAnimationDirectionId> spot_directions(const std::map<Action, DirectionFolding>& table, Action action,
                                                         const SourceLocation& location, const char* missing) {
  const auto entry = table.find(action);
  if (entry == table.end()) raise_runtime_error(location, missing);
  return folded_directions(entry->second);
}

// Whether the path names an ".a3d" animation (path + ".a3d" in the archives
// or on disk) rather than a picture.
bool has_animation3d_file(const std::string& path);

std::shared_ptr<SubjectAnimation> image_animation(std::shared_ptr<Kite::Image> image, bool mirrored);
std::shared_ptr<SubjectAnimation> animation3d_animation(std::shared_ptr<kite::a3d::Animation> animation,
                                                        bool mirrored);

// Works out the picture's frame table in the language skin's cache, so that
// the first frame drawn does not.
void prepare_animation_data(const Kite::Image& image);

// The language-independent skin; raises when it has not been created.
kite::Skin& required_properties_skin();

// Copies the first min(n, size) entries into out; answers how many.
template <class Entry>
std::int32_t copy_entries(const std::vector<Entry>& entries, Entry* out, std::int32_t n) {
  if (n <= 0) return 0;
  const auto copied = std::min(static_cast<std::size_t>(n), entries.size());
  std::copy_n(entries.begin(), copied, out);
  return static_cast<std::int32_t>(copied);
}

// "animation_id: <key>, file: <path>, mirrored: <0 or 1>".
std::string loaded_file_line(const std::string& spot_id, const std::string& path, bool mirrored);

}  // namespace corva::tidewell::gui
