#pragma once

// The attribute names that the skin's typed getters read.
namespace corva::kite::skin_attributes {

inline constexpr const char* color = "color";
inline constexpr const char* position = "position";
inline constexpr const char* dimensions = "dimensions";
inline constexpr const char* offset = "offset";
inline constexpr const char* path = "path";
inline constexpr const char* id = "id";
inline constexpr const char* psi = "psi";

}  // namespace corva::kite::skin_attributes
