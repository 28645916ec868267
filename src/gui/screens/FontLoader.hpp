#pragma once

#include <map>
#include <memory>
#include <string>

#include "corva/kite/screens/TextRenderControl.hpp"

namespace corva::tidewell::gui {

// The fonts that the phrases of a story name: image-font files in the fonts
// folder of the data, each loaded once per story. The names come from the
// story's phrase file, so a name may only reach a file inside that folder.
// A refused name or a font that does not load gives the fallback font, so
// that a bad phrase file costs the phrase its font, never the story.
class FontLoader : public kite::TextRenderControl::BaseFontLoader {
 public:
  explicit FontLoader(std::shared_ptr<Kite::Font> fallback = nullptr);

  std::shared_ptr<Kite::Font> load_font(const std::string& name) override;
  // The comic's default font, known only once the comic exists.
  void set_fallback_font(std::shared_ptr<Kite::Font> font);

 private:
  std::shared_ptr<Kite::Font> fallback_;
  // Only fonts that loaded are kept: a missing one is looked for again.
  std::map<std::string, std::shared_ptr<Kite::Font>> fonts_;
};

// Whether the name is a path inside a folder: relative, without a drive,
// without empty, "." or ".." components.
bool is_name_inside_folder(const std::string& name);

}  // namespace corva::tidewell::gui
