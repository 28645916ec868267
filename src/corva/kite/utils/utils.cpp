/*
 * Splits file paths, draws random floats, fits one size into another and hands out version texts,
 * all as free functions. The path helpers share one search for the last separator, so folder and
 * file name joined again give the original path. Both fitting functions take their factor from one
 * helper, then centre the item.
 */
#include "corva/kite/utils/utils.hpp"

#include <algorithm>
#include <cmath>

#include "platform/crt_random.hpp"

namespace corva::kite {

namespace {

// The build writes the revision into this field of the program file, so it
// stays a fixed-size array in the program's data.
char revision_field[32] = "corvalen07_revision____________";

std::size_t file_name_start(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? 0 : separator + 1;
}

// The factor that fits the item into the box; none for an empty item.
bool fit_factor(float box_width, float box_height, float item_width, float item_height, float& factor) {
  factor = std::min(box_width / item_width, box_height / item_height);
  return std::isfinite(factor);
}

}  // namespace

std::string path_folder(const std::string& path) { return path.substr(0, file_name_start(path)); }

std::string path_file_name(const std::string& path) { return path.substr(file_name_start(path)); }

std::string path_base_name(const std::string& path) {
  const std::string name = path_file_name(path);
  // The folder is cut off first, so a dot in a folder name does not count; a name without a dot
  // stays whole.
  return name.substr(0, name.rfind('.'));
}

float random_between(float a, float b) {
  if (b <= a) return a;
  // The remainder runs from 0 to 100: a draw of 150 between 2 and 4 leaves 49 and gives 2.98.
  return a + (b - a) * (static_cast<float>(platform::crt_rand() % 101) / 100.0f);
}

void fit_size(const math::Dimensions2<int>& box, math::Dimensions2<int>& item, math::Vector2<int>& offset) {
  float factor = 0;
  if (fit_factor(static_cast<float>(box.width), static_cast<float>(box.height), static_cast<float>(item.width),
                 static_cast<float>(item.height), factor)) {
    // Adding 0.5 makes the cast round: a 30 by 20 item in a 100 by 50 box gets factor 2.5, becomes
    // 75 by 50 and is offset by (12, 0).
    item.width = static_cast<int>(factor * static_cast<float>(item.width) + 0.5f);
    item.height = static_cast<int>(factor * static_cast<float>(item.height) + 0.5f);
  }
  offset = {(box.width - item.width) / 2, (box.height - item.height) / 2};
}

void fit_size_f(const math::Dimensions2<float>& box, math::Dimensions2<float>& item, math::Vector2<float>& offset) {
  float factor = 0;
  if (fit_factor(box.width, box.height, item.width, item.height, factor)) {
    item.width *= factor;
    item.height *= factor;
  }
  offset = {(box.width - item.width) / 2, (box.height - item.height) / 2};
}

const char* product_version() { return "1.0.0.20"; }

const char* build_version() { return "1228"; }

const char* revision_stamp() { return revision_field; }

}  // namespace corva::kite
