#pragma once

#include <string>

namespace corva::tidewell::gui {

// Where the story of the id (a path relative to the data folders) lies: the
// language data folder's file when it exists in the mounted archives or on
// disk, else the data folder's, else empty (also for an empty id).
std::string story_file_path(const std::string& story_id);

}  // namespace corva::tidewell::gui
