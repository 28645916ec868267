#pragma once

namespace corva::math {

// A 4 x 4 float matrix in row order, for row vectors multiplied on the left:
// rows 0 to 2 are the basis vectors, row 3 the translation; element (r, c)
// is at index 4r + c.
struct Matrix4 {
  float m[16] = {};

  constexpr float operator[](int index) const { return m[index]; }
  constexpr float& operator[](int index) { return m[index]; }
  constexpr float at(int row, int column) const { return m[4 * row + column]; }
  constexpr void set(int row, int column, float value) { m[4 * row + column] = value; }
};

}  // namespace corva::math
