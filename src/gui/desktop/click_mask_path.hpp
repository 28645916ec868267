#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::gui {

// The file of a building's click mask: "-mask" put in front of the
// extension of its animation's file (the last dot of the file name; dots in
// folder names do not count), or at the end of a name without one. Folder
// and separators stay as they are, whatever the path's length.
std::string click_mask_path(std::string_view animation_path);

}  // namespace corva::tidewell::gui
