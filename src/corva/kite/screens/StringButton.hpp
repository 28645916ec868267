#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "corva/kite/screens/BasicButton.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Font;
class Image;
}  // namespace Kite

namespace corva::kite {

class KitePropertyHolder;
class LanguageTextEditing;
class TextSpot;

// The skinned text button. Its layout and look are properties of its skin
// path in the language properties ("dimensions", "align",
// "auto_resize_by_content", "back_image", "back_offset", "angle",
// "use_by_mask", "one_line", "one_line_margin"); fonts, colours, the pressed
// scale and the sound belong to the style group its "button_style" names,
// shared by every button of the style. The label comes from the language
// text document, is laid out by a text spot and rendered into one picture
// per state. A label kept on one line ("one_line") that is wider than the
// button less a margin at each side is drawn with its fonts scaled down, as
// far as 60 % of their size, and cut with "..." past that. With the visual
// editor running and "debug/@can_edit_text" set, the label can be edited in
// place.
class StringButton : public BasicButton {
 public:
  // An empty label path takes the label only from the skin path's "label".
  StringButton(Control& parent, const std::string& skin_path, const std::string& label_path);
  // Takes the caret out of the language document while editing.
  ~StringButton() override;

  bool hit_test(const Point& point) override;
  bool is_layout_editable() override { return true; }
  void on_draw(Kite::Graphics& g) override;
  void on_pressed() override;
  void on_released() override;
  void on_activated() override;
  void on_deactivated() override;

  // Renders the pictures again at once.
  void set_label(const std::wstring& label);
  // The label from the language text at the label path; nothing without one.
  void reload_label();
  // A null active or disabled font falls back to the normal font; without a
  // normal font there are no pictures.
  void set_normal_font(Kite::Font* font);
  void set_active_font(Kite::Font* font);
  void set_disabled_font(Kite::Font* font);

  // The picture of a state (BasicButton::StateIndex), rendering first when
  // the look changed; null without pictures.
  Kite::MemoryImage* picture(int state);
  Kite::MemoryImage* current_picture() const;
  TextSpot& text_spot() const;
  KitePropertyHolder& holder() const;
  // Null when the button has no style.
  KitePropertyHolder* style_holder() const;
  LanguageTextEditing& label_editing() const;

 private:
  struct Look;

  void read_properties(const std::string& style_name);
  void read_layout();
  void read_style();
  void bind_look_changing_text(const char* property, const std::string& default_text,
                               void (StringButton::*apply)(const std::string&));
  void set_align(const std::string& align);
  void set_back_image(const std::string& path);
  void ensure_pictures();
  void rebuild();
  void fit_one_line();
  Kite::Font* state_font(Kite::Font* style_font, std::size_t which) const;
  void render_pictures(int width, int height);
  std::unique_ptr<Kite::MemoryImage> render(Kite::Font* font, const Kite::Color& color, int width, int height);
  void show(int state);

  std::unique_ptr<Look> look_;
  std::unique_ptr<LanguageTextEditing> editing_;
  std::unique_ptr<KitePropertyHolder> holder_;
  std::shared_ptr<KitePropertyHolder> style_holder_;
};

}  // namespace corva::kite
