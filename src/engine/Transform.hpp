#pragma once

namespace Kite {

struct Vector2 {
  float x = 0;
  float y = 0;
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;
};

// A 3x3 float matrix, row-major, acting on column vectors: the translation
// sits in m[0][2] and m[1][2]. Every modifying operation pre-multiplies, so
// operations apply to a point in the order they were called.
class Matrix3 {
 public:
  Matrix3() { LoadIdentity(); }
  // Identity when asked for; otherwise the contents are left unfilled, for
  // matrices that are about to be overwritten anyway.
  explicit Matrix3(bool identity) {
    if (identity) LoadIdentity();
  }

  void LoadIdentity();

  Matrix3 operator*(const Matrix3& b) const;
  // Affine use: the third row is not applied.
  Vector2 operator*(const Vector2& v) const;
  Vector3 operator*(const Vector3& v) const;

  void Translate(float tx, float ty);
  // With y growing downwards a positive angle turns points counter-clockwise
  // on the screen.
  void RotateRad(float angle);
  void Scale(float sx, float sy);

  float m[3][3];
};

// A 2-D transform that keeps simple requests (translate, scale or rotate) as
// separate pending values so that drawing can pick a cheaper blit, and turns
// into a plain matrix ("complex") only when the requests no longer fit that
// form. Once complex it stays so until Reset.
//
// While simple, a point p maps to  S p + post  (scaled),  R (p + pre) + post
// (rotated) or  p + pre + post  (translated only); scaled and rotated are never
// both set, and a pending scale implies a zero pre-translation.
class Transform {
 public:
  Transform() : matrix(false) { Reset(); }

  void Reset();
  void Translate(float tx, float ty);
  void RotateRad(float angle);
  void Scale(float sx, float sy);
  void MakeComplex();
  // Rebuilds the matrix from the pending values when they changed.
  void CalcMatrix();
  const Matrix3& GetMatrix() {
    CalcMatrix();
    return matrix;
  }

  Matrix3 matrix;
  bool dirty;
  bool complex;
  bool rotated;
  bool scaled;
  float preTransX, preTransY;
  float postTransX, postTransY;
  float scaleX, scaleY;
  float rotation;
};

}  // namespace Kite
