#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicSpot.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Font;
}

namespace corva::kite {

// One line of text, rendered once into a cached image with a margin of 10
// pixels on each side and drawn from the cache; the spot's width crops it.
class StringSpot : public BasicSpot {
 public:
  StringSpot();
  ~StringSpot() override;

  void on_draw(Kite::Graphics* g) override;

  void set_text(const std::wstring& text);
  const std::wstring& text() const;
  void set_font(Kite::Font* font);
  Kite::Font* font() const;
  // Drops the cache in every case.
  void set_color(const Kite::Color& color);
  const Kite::Color& color() const;
  void set_rotation(float radians);
  // The left edge becomes the horizontal centre of the text; for good.
  void center_on_position();
  bool is_centered() const;
  math::Dimensions2<int> text_dimensions() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
