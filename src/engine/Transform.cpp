/*
 * Matrix3 composes each new operation on the left of what it holds, and Transform puts off
 * building one while requests fit its pending values. Its operations either update those values
 * and set dirty, or go straight into the matrix once complex is set. CalcMatrix turns the pending
 * values into the matrix, so code that reads the matrix field directly must call it first.
 */
#include "engine/Transform.hpp"

#include <cmath>

namespace Kite {

void Matrix3::LoadIdentity() {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
}

Matrix3 Matrix3::operator*(const Matrix3& b) const {
  // The product goes into a separate matrix, so the operands stay intact while read and callers
  // can assign it back to one of them.
  Matrix3 r(false);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
  return r;
}

Vector2 Matrix3::operator*(const Vector2& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2], m[1][0] * v.x + m[1][1] * v.y + m[1][2]};
}

Vector3 Matrix3::operator*(const Vector3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

void Matrix3::Translate(float tx, float ty) {
  Matrix3 t;
  t.m[0][2] = tx;
  t.m[1][2] = ty;
  *this = t * *this;
}

void Matrix3::RotateRad(float angle) {
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  Matrix3 r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  *this = r * *this;
}

void Matrix3::Scale(float sx, float sy) {
  Matrix3 s;
  s.m[0][0] = sx;
  s.m[1][1] = sy;
  *this = s * *this;
}

void Transform::Reset() {
  dirty = true;
  complex = false;
  rotated = false;
  scaled = false;
  preTransX = preTransY = 0;
  postTransX = postTransY = 0;
  scaleX = scaleY = 1;
  rotation = 0;
}

void Transform::Translate(float tx, float ty) {
  if (complex) {
    matrix.Translate(tx, ty);
    return;
  }
  dirty = true;
  // A move after a scale must not itself be scaled: scaling by 2 and then moving by 10 takes x = 3
  // to 16, where a pre-translation would give 26.
  if (rotated || scaled) {
    postTransX += tx;
    postTransY += ty;
  } else {
    preTransX += tx;
    preTransY += ty;
  }
}

void Transform::RotateRad(float angle) {
  if (!complex && !scaled) {
    dirty = true;
    rotated = true;
    rotation += angle;
    return;
  }
  MakeComplex();
  matrix.RotateRad(angle);
}

void Transform::Scale(float sx, float sy) {
  // A pending scale can only hold a pure axis scale, or a horizontal mirror
  // that the blitters draw directly.
  const bool mirrorOnly = sx * scaleX == -1.0f;
  if (!complex && !rotated && preTransX == 0 && preTransY == 0 && (sx >= 0 || mirrorOnly) && sy >= 0) {
    dirty = true;
    scaled = true;
    scaleX *= sx;
    scaleY *= sy;
    return;
  }
  MakeComplex();
  matrix.Scale(sx, sy);
}

void Transform::MakeComplex() {
  if (complex) return;
  complex = true;
  CalcMatrix();
}

void Transform::CalcMatrix() {
  // While complex, no operation but Reset sets dirty, so this return protects the accumulated
  // matrix from being rebuilt out of old pending values.
  if (!dirty) return;
  dirty = false;
  matrix.LoadIdentity();
  matrix.m[0][2] = preTransX;
  matrix.m[1][2] = preTransY;
  // Writing the diagonal directly leaves the pre-translation unscaled, which is why Scale goes
  // complex when one is pending.
  if (scaled) {
    matrix.m[0][0] = scaleX;
    matrix.m[1][1] = scaleY;
  } else if (rotated) {
    // Pre-multiplying turns the pre-translation as well: after a move by (10, 0) and a quarter
    // turn the origin lands at about (0, -10).
    matrix.RotateRad(rotation);
  }
  if (postTransX != 0 || postTransY != 0) matrix.Translate(postTransX, postTransY);
}

}  // namespace Kite
