#pragma once

#include <array>
#include <memory>
#include <string>

#include "corva/kite/screens/PushButtonLook.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Font;
}

namespace corva::kite {

// A push button whose label is rendered into one picture per state, with a
// font and colour per state; the pressed picture is the active one shrunk
// about its centre. Every setter renders the pictures again. A button may
// stand on a back picture of its own (a card's pill), drawn in every state
// with the label at its place on it: the button is then as large as the
// two together, so that it takes the cursor over the whole pill.
class StringPushButton : public StateChangeButton {
 public:
  // Position from the skin path, fonts, colours and scale from the style,
  // the label from the skin path and then from the label path. The back
  // picture is the image that "<skin path>/back-image" names ("path"), the
  // label's place on it the "position" of "<skin path>/label".
  StringPushButton(Control& parent, const std::string& skin_path, const std::string& style_path,
                   const std::string& label_path);
  ~StringPushButton() override;

  bool is_layout_editable() override { return true; }
  void on_draw(Kite::Graphics& g) override;

  void set_font(Kite::Font* font);
  // A null active or disabled font falls back to the normal font.
  void set_active_font(Kite::Font* font);
  void set_disabled_font(Kite::Font* font);
  void set_label(const std::wstring& label);
  void set_normal_color(const Kite::Color& color);
  void set_active_color(const Kite::Color& color);
  void set_disabled_color(const Kite::Color& color);
  void set_on_select_scale(float scale);

  // The picture of a state (BasicButton::StateIndex), null before a font is set.
  Kite::MemoryImage* picture(int state) const;
  Kite::MemoryImage* current_picture() const { return current_; }
  // Null without one.
  Kite::Image* back_image() const { return back_image_.get(); }
  // Where the label's picture lies on the button: (0, 0) without a back picture.
  Point label_position() const { return label_position_; }

 protected:
  void on_state_changed(ButtonChange change) override;

 private:
  void read_skin(const std::string& skin_path, const std::string& style_path, const std::string& label_path);
  void rebuild();
  Dimensions size_with_back(const Dimensions& label) const;
  std::unique_ptr<Kite::MemoryImage> render_label(Kite::Font* font, const Kite::Color& color, int width,
                                                  int height) const;

  std::array<std::unique_ptr<Kite::MemoryImage>, 4> pictures_;  // by state index
  Kite::MemoryImage* current_ = nullptr;
  std::shared_ptr<Kite::Image> back_image_;
  Point label_position_;
  Kite::Font* font_ = nullptr;
  Kite::Font* active_font_ = nullptr;
  Kite::Font* disabled_font_ = nullptr;
  Kite::Color normal_color_{0, 0, 0, 255};
  Kite::Color active_color_{0, 0, 0, 255};
  Kite::Color disabled_color_{0, 0, 0, 255};
  float on_select_scale_ = 0.95F;
  std::wstring label_;
};

}  // namespace corva::kite
