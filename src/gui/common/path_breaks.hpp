#pragma once

#include <functional>
#include <string>

namespace corva::tidewell::gui {

// The width of a text in pixels, as the font that shows it measures it.
using TextWidth = std::function<int(const std::wstring&)>;

// The text with line breaks put after the separators ("/", "\") of every
// word too wide for a line of the given width, so that a text spot wraps a
// long path where it divides instead of in the middle of a name. Lines are
// laid out as a text spot lays them out (at blanks, each as long as it fits);
// only the breaks inside such words are added. A part between separators that
// is itself too wide is left for the spot to cut.
std::wstring break_long_paths(const std::wstring& text, int width, const TextWidth& measure);

}  // namespace corva::tidewell::gui
