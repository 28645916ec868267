#pragma once

#include <memory>
#include <string>

#include "gui/renderers/ActionSpotBase.hpp"

namespace corva::kite {
class StringSpot;
}

namespace corva::tidewell::gui {

// A line of text in the font, colour and text of a skin path (read through
// the language skin), fading in at the spot's position.
class TextActionSpot : public ActionSpotBase {
 public:
  // Raises the skin's error when the path lacks its font, colour or text.
  explicit TextActionSpot(const std::string& skin_path);
  ~TextActionSpot() override;

  // Replaces the text; the spot keeps its fade.
  void set_text(const std::wstring& text);
  const std::wstring& text() const;
  // The size of the text as drawn.
  math::Dimensions2<int> text_dimensions() const;

  void on_draw(Kite::Graphics* g) override;
  bool on_update(float dt) override;

 protected:
  void on_alpha_changed() override;

 private:
  std::unique_ptr<kite::StringSpot> text_;
};

}  // namespace corva::tidewell::gui
