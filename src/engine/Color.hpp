#pragma once

#include <cstdint>

namespace Kite {

// An engine colour. Components are kept as plain ints and never clamped, so
// arithmetic on them (tints, fades) behaves the same wherever it is done.
class Color {
 public:
  constexpr Color() = default;
  constexpr Color(int red, int green, int blue) : red(red), green(green), blue(blue) {}
  constexpr Color(int red, int green, int blue, int alpha) : red(red), green(green), blue(blue), alpha(alpha) {}
  // From a packed 0xAARRGGBB word.
  explicit Color(std::uint32_t argb);
  // The same colour made opaque.
  static Color Opaque(const Color& color) { return Color(color.red, color.green, color.blue); }

  // alpha << 24 | red << 16 | green << 8 | blue on the raw ints: a component
  // above 255 spills into the next one up.
  std::uint32_t ToARGB() const;

  bool operator==(const Color& other) const = default;

  static const Color Black;
  static const Color White;

  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  std::int32_t alpha = 255;
};

}  // namespace Kite
