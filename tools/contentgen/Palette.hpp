#pragma once

namespace contentgen {

// A colour with components from 0 to 1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;

  constexpr Rgba with_alpha(double alpha) const { return {r, g, b, alpha}; }
  // Part of the way towards another colour (0: this one, 1: the other).
  constexpr Rgba mix(const Rgba& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
  }
};

constexpr Rgba rgb(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0, 1.0}; }

// The one palette of the game's look: a warm beach at midday.
namespace palette {
constexpr Rgba sky_top = rgb(0x7F, 0xCF, 0xE8);
constexpr Rgba sky_bottom = rgb(0xD8, 0xF1, 0xF2);
constexpr Rgba sea_light = rgb(0x3F, 0xC6, 0xC0);
constexpr Rgba sea = rgb(0x1E, 0x9E, 0xA8);
constexpr Rgba sea_deep = rgb(0x13, 0x6B, 0x7E);
constexpr Rgba foam = rgb(0xF4, 0xFB, 0xF8);
constexpr Rgba sand_light = rgb(0xF8, 0xE6, 0xC0);
constexpr Rgba sand = rgb(0xEE, 0xCF, 0x96);
constexpr Rgba sand_dark = rgb(0xD9, 0xB0, 0x72);
constexpr Rgba coral = rgb(0xFF, 0x6F, 0x59);
constexpr Rgba coral_light = rgb(0xFF, 0x9E, 0x80);
constexpr Rgba coral_dark = rgb(0xD9, 0x4A, 0x3A);
constexpr Rgba sun = rgb(0xFF, 0xD1, 0x66);
constexpr Rgba palm = rgb(0x2E, 0x9C, 0x5A);
constexpr Rgba palm_dark = rgb(0x1F, 0x6E, 0x44);
constexpr Rgba wood = rgb(0xA8, 0x6B, 0x3C);
constexpr Rgba wood_dark = rgb(0x7A, 0x4A, 0x27);
constexpr Rgba navy = rgb(0x14, 0x21, 0x3D);
constexpr Rgba navy_light = rgb(0x2B, 0x3F, 0x66);
constexpr Rgba white = rgb(0xFF, 0xFF, 0xFF);
constexpr Rgba grey = rgb(0xA7, 0xA9, 0xAC);
constexpr Rgba shadow = {0.08, 0.13, 0.24, 0.25};
// The people of the beach: skin tones, hair, and the few bright colours of
// their swimsuits that the scenery does not use.
constexpr Rgba skin_light = rgb(0xF6, 0xD3, 0xB3);
constexpr Rgba skin_tan = rgb(0xE0, 0xA8, 0x7A);
constexpr Rgba skin_brown = rgb(0xB0, 0x74, 0x4C);
constexpr Rgba skin_dark = rgb(0x7A, 0x4B, 0x32);
constexpr Rgba hair_blond = rgb(0xF2, 0xC9, 0x4C);
constexpr Rgba hair_brown = rgb(0x6B, 0x3E, 0x22);
constexpr Rgba hair_black = rgb(0x2A, 0x22, 0x1E);
constexpr Rgba hair_grey = rgb(0xD6, 0xD6, 0xD2);
constexpr Rgba lilac = rgb(0x9B, 0x7B, 0xD4);
constexpr Rgba pink = rgb(0xFF, 0x8F, 0xB8);
}  // namespace palette

}  // namespace contentgen
