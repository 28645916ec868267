#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/BasicSpot.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Font;
}

namespace corva::kite {

// Multi-line text: breaks its text into lines that fit the spot's width,
// aligns and draws them, and can show the text gradually, the characters
// that are appearing drawn translucent. The escapes of the language texts
// (backslash-n, "&quot;", backslash-t) become their characters.
class TextSpot : public BasicSpot {
 public:
  struct Line {
    std::wstring text;
    math::Point2<int> offset;
  };

  enum Align : int { align_left = 0, align_center = 1, align_right = 2 };

  TextSpot();
  ~TextSpot() override;

  void on_draw(Kite::Graphics* g) override;
  // A new size needs a new layout.
  void on_resized() override;

  void set_text(const std::wstring& text);
  const std::wstring& text() const;
  void set_font(Kite::Font* font);
  Kite::Font* font() const;
  void set_color(const Kite::Color& color);
  const Kite::Color& color() const;
  // Lines: 0 left, 1 centre, 2 right; anything else is left.
  void set_align(int align);
  // The block inside the spot: horizontally only for left-aligned lines.
  void set_rect_alignment_hor(int align);
  void set_rect_alignment_ver(int align);
  void set_shown_chars(int count);
  void set_appearing_chars(int count, float alpha_factor);
  int shown_chars() const;
  int appearing_chars() const;
  float appearing_alpha_factor() const;
  // Of the first line (x) and of every line after a line break (x and y).
  void set_paragraph_offset(const math::Point2<int>& offset);
  void set_on_text_changed(std::function<void()> callback);
  // Sizes the spot to the laid-out block.
  void fit_to_text();
  int line_count();
  std::wstring line_text(int index);
  math::Point2<int> line_offset(int index);
  math::Dimensions2<int> extent();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
