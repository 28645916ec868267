/*
 * Tries the language path before the common one and returns the first that exists, so the list's
 * order sets the precedence.
 */
#include "gui/common/story_file_path.hpp"

#include "core/data_paths.hpp"
#include "engine/pak_file.hpp"

namespace corva::tidewell::gui {

std::string story_file_path(const std::string& story_id) {
  if (story_id.empty()) return {};
  for (const std::string& path : {core::lang_data_path(story_id), core::data_path(story_id)}) {
    if (Kite::PakFileExists(path.c_str())) return path;
  }
  return {};
}

}  // namespace corva::tidewell::gui
