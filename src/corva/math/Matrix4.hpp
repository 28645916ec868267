#pragma once

#include "corva/math/Vector3.hpp"
#include "corva/math/Vector4.hpp"

namespace corva::math {

struct Matrix3;

// A 4 x 4 float matrix in row order, for row vectors multiplied on the left:
// rows 0 to 2 are the basis vectors, row 3 the translation; element (r, c)
// is at index 4r + c. In a product A × B the transformation A applies first.
struct Matrix4 {
  float m[16] = {};

  constexpr float operator[](int index) const { return m[index]; }
  constexpr float& operator[](int index) { return m[index]; }
  constexpr float at(int row, int column) const { return m[4 * row + column]; }
  constexpr void set(int row, int column, float value) { m[4 * row + column] = value; }

  static constexpr Matrix4 diagonal(float x, float y, float z, float w) {
    return Matrix4{{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, w}};
  }
  static constexpr Matrix4 identity() { return diagonal(1, 1, 1, 1); }
  // The viewport transform onto x, y, w, h with depths zmin to zmax; y is not
  // flipped.
  static Matrix4 viewport(float x, float y, float w, float h, float zmin, float zmax);
  // A × B into out; out may be either of them.
  static void multiply(const Matrix4& a, const Matrix4& b, Matrix4& out);

  // This × diagonal(x, y, z, w): column c multiplied by the c-th factor.
  Matrix4& scale(float x, float y, float z, float w);
  Matrix4& scale(const Vector4<int>& factors);
  // This × the translation by v.
  Matrix4& translate(const Vector3<float>& v);
  // This × n.
  Matrix4& multiply(const Matrix4& n);
  // Rows 0 to 2 replaced by R × those rows: the rotation R applied first.
  Matrix4& rotate3(const Matrix3& r);

  // (p, 1) × this, keeping x, y and z: no division by w.
  Vector3<float> transform_point(const Vector3<float>& p) const;
  // Inline: drawing transforms every vertex of every frame through it.
  Vector4<float> transform(const Vector4<float>& v) const {
    const auto column = [&](int c) { return v.x * at(0, c) + v.y * at(1, c) + v.z * at(2, c) + v.w * at(3, c); };
    return {column(0), column(1), column(2), column(3)};
  }

  // By LU decomposition with partial pivoting (each row scaled by its largest
  // element when the pivot is chosen); a zero pivot is replaced by 1e-20, so
  // a singular matrix gives huge elements but no failure.
  Matrix4 inverse() const;

  bool equals(const Matrix4& n) const;
};

inline Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 product;
  Matrix4::multiply(a, b, product);
  return product;
}

inline bool operator==(const Matrix4& a, const Matrix4& b) { return a.equals(b); }

}  // namespace corva::math
