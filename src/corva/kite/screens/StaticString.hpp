#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Font;
}

namespace corva::kite {

class StringSpot;

// One line of text through a string spot; the text keeps its measured size
// whatever the control's size.
class StaticString : public BasicStatic {
 public:
  StaticString();
  explicit StaticString(Control& parent);
  // Loads text, font and colour from the skin when the path is not empty.
  explicit StaticString(const std::string& skin_path);
  StaticString(Control& parent, const std::string& skin_path);
  ~StaticString() override;

  bool is_layout_editable() override { return true; }
  void on_draw(Kite::Graphics& g) override;
  void on_resizing(Dimensions& dimensions) override;

  void set_text(const std::wstring& text);
  void set_font(Kite::Font* font);
  void set_color(const Kite::Color& color);
  Kite::Font* font() const;
  Dimensions text_dimensions() const;
  // The text's centre at the middle of the control.
  void center_text();
  StringSpot& spot() const { return *spot_; }

 private:
  void load(const std::string& skin_path);

  std::unique_ptr<StringSpot> spot_;
};

}  // namespace corva::kite
