/*
 * Converts colours between four separate ints and one packed 32-bit word.
 */
#include "engine/Color.hpp"

namespace Kite {

// Constant-initialised, so they exist before any static constructor draws.
constinit const Color Color::Black(0, 0, 0, 255);
constinit const Color Color::White(255, 255, 255, 255);

Color::Color(std::uint32_t argb)
    : red(static_cast<int>((argb >> 16) & 0xFF)),
      green(static_cast<int>((argb >> 8) & 0xFF)),
      blue(static_cast<int>(argb & 0xFF)),
      alpha(static_cast<int>(argb >> 24)) {}

std::uint32_t Color::ToARGB() const {
  // The casts come before the shifts because 255 << 24 does not fit in a signed int.
  return (static_cast<std::uint32_t>(alpha) << 24) | (static_cast<std::uint32_t>(red) << 16) |
         (static_cast<std::uint32_t>(green) << 8) | static_cast<std::uint32_t>(blue);
}

}  // namespace Kite
