#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/StringSpot.hpp"

namespace corva::tidewell::gui {

// A counter's text that swells to 1.3 times its size and shrinks back once
// each time the text changes, staying centred on its box. The StringSpot base
// gives only position and visibility: the text, its image and the swell are
// this spot's own.
class BlinkingStringSpot : public kite::StringSpot {
 public:
  BlinkingStringSpot();
  ~BlinkingStringSpot() override;

  // A different text is rendered and starts a swell; the same text does nothing.
  void set_text(const std::wstring& text);
  const std::wstring& text() const;
  // Neither starts a swell.
  void set_font(Kite::Font* font);
  void set_color(const Kite::Color& color);
  // The size of the rendered text with its margins: (text width + 20, font height).
  math::Dimensions2<int> box_size() const;
  float scale() const;
  bool is_blinking() const;

  void on_draw(Kite::Graphics* g) override;
  // Advances the swell in steps of "app/@dt"; always true.
  bool on_update(float dt) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
