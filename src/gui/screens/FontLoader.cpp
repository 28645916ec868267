/*
 * Turns a font name into a shared font in three steps: a lookup among the fonts already loaded,
 * the check of the name, then the skin's loader. A failure in either of the last two is logged and
 * answered with the fallback font, which may be null.
 */
#include "gui/screens/FontLoader.hpp"

#include <ostream>
#include <utility>

#include "core/data_paths.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/ImageFont.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel error_channel("Main.StoryScreen", log_channel_error, 0);

const std::string fonts_folder = "Gui/Fonts/";

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool is_name_inside_folder(const std::string& name) {
  if (name.empty() || name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  // The <= lets a trailing separator yield one last empty part: for "a/" the second round starts
  // at 2, the size, and the name is refused. For "a/b" start ends at 4, past the size of 3, and
  // the name passes.
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !is_separator(name[end])) ++end;
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

FontLoader::FontLoader(std::shared_ptr<Kite::Font> fallback) : fallback_(std::move(fallback)) {}

void FontLoader::set_fallback_font(std::shared_ptr<Kite::Font> font) { fallback_ = std::move(font); }

std::shared_ptr<Kite::Font> FontLoader::load_font(const std::string& name) {
  const auto kept = fonts_.find(name);
  if (kept != fonts_.end()) return kept->second;
  if (!is_name_inside_folder(name)) {
    error_channel << "Font name outside the fonts folder refused: " << name << std::endl;
    return fallback_;
  }
  // Without a skin the font counts as missing.
  kite::Skin* skin = kite::skin();
  std::shared_ptr<Kite::Font> font = skin != nullptr ? skin->load_font_file(core::data_path(fonts_folder + name)) : nullptr;
  if (!font) {
    error_channel << "Attempt to load non-existent font " << name << std::endl;
    return fallback_;
  }
  fonts_.emplace(name, font);
  return font;
}

}  // namespace corva::tidewell::gui
