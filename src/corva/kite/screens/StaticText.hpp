#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Font;
}

namespace corva::kite {

class TextSpot;

// Multi-line text through a text spot, with an optional gradual appearance
// that its owner drives with update_appearance.
class StaticText : public BasicStatic {
 public:
  StaticText();
  explicit StaticText(Control& parent);
  // Loads size, text, font and colour from the skin when the path is not empty.
  explicit StaticText(const std::string& skin_path);
  StaticText(Control& parent, const std::string& skin_path);
  ~StaticText() override;

  void on_draw(Kite::Graphics& g) override;
  void on_resizing(Dimensions& dimensions) override;

  // Restarts the appearance.
  void set_text(const std::wstring& text);
  void set_font(Kite::Font* font);
  void set_color(const Kite::Color& color);
  const std::wstring& text() const;
  TextSpot& spot() const;
  void fit_to_text();

  // Characters per step shown every step_time seconds; a step time of 0
  // shows the whole text at once.
  void set_appearance(int chars_per_step, float step_time);
  void restart_appearance();
  void update_appearance(float dt);
  bool is_complete() const;
  int shown_count() const;
  void show_all();

 private:
  struct Appearing;
  void load(const std::string& skin_path);

  std::unique_ptr<Appearing> text_;
};

}  // namespace corva::kite
