/*
 * Checks the value types behind drawing: colors, rectangles, 3 by 3 matrices and the transform
 * built on them. Matrix3 applies its operations at once, in call order. Transform keeps
 * translation, rotation and scale as pending fields while their order allows it, and GetMatrix
 * builds the matrix from them when dirty is set. An operation that does not fit sets complex,
 * after which the matrix is written directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"
#include "engine/Transform.hpp"

namespace {

using Kite::Color;
using Kite::DRect;
using Kite::Matrix3;
using Kite::Rect;
using Kite::Transform;
using Kite::Vector2;
using Kite::Vector3;

void expect_components(const Color& c, int r, int g, int b, int a) {
  EXPECT_EQ(c.red, r);
  EXPECT_EQ(c.green, g);
  EXPECT_EQ(c.blue, b);
  EXPECT_EQ(c.alpha, a);
}

TEST(Color, ConstructorsAndPackedForm) {
  expect_components(Color(), 0, 0, 0, 255);
  expect_components(Color(1, 2, 3), 1, 2, 3, 255);
  expect_components(Color(1, 2, 3, 4), 1, 2, 3, 4);
  // The packed form holds alpha, red, green and blue from the high byte down, so 0x80FF0000 is red
  // at alpha 128.
  expect_components(Color(0x80FF0000u), 255, 0, 0, 128);
  expect_components(Color(0x01020304u), 2, 3, 4, 1);
  expect_components(Color::Opaque(Color(9, 8, 7, 6)), 9, 8, 7, 255);
  EXPECT_EQ(Color(0x12, 0x34, 0x56, 0x78).ToARGB(), 0x78123456u);
  // Components are not masked: an overflowing red lands in the alpha byte.
  EXPECT_EQ(Color(256, 0, 0, 0).ToARGB(), 0x01000000u);
  expect_components(Color(300, -1, 0, 0), 300, -1, 0, 0);
}

TEST(Color, EqualityAndConstants) {
  EXPECT_EQ(Color::Black, Color(0, 0, 0, 255));
  EXPECT_EQ(Color::White, Color(255, 255, 255, 255));
  EXPECT_NE(Color::White, Color(255, 255, 255, 254));
  EXPECT_NE(Color(1, 2, 3, 4), Color(1, 2, 4, 4));
}

// Rectangles that touch give a zero extent at the shared edge, while a gap gives the all-zero
// rectangle. Each pair is tried both ways round, since the result must not depend on the receiver.
TEST(Rect, IntersectionKeepsZeroExtentsAndDropsGaps) {
  struct Case {
    Rect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},  // touching: zero width at the edge
      {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},   // apart
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},    // inside
      {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
      {{0, 0, 10, 10}, {0, 20, 10, 10}, {0, 0, 0, 0}},
      {{2147483600, 0, 2147483647, 1}, {2147483640, 0, 5, 1}, {2147483640, 0, 5, 1}},  // no overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.Intersection(c.b), c.expected);
    EXPECT_EQ(c.b.Intersection(c.a), c.expected);
  }
  EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
}

// An empty operand is passed over even if it has a position: 40, 40 with width 0 would otherwise
// stretch the result to the right and down.
TEST(Rect, UnionHoldsBothAndPassesOverAnEmptyOne) {
  struct Case {
    Rect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {20, 5, 5, 10}, {0, 0, 25, 15}},  // apart
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {0, 0, 10, 10}},    // inside
      {{-5, -5, 10, 10}, {0, 0, 10, 10}, {-5, -5, 15, 15}},
      {{0, 0, 10, 10}, {40, 40, 0, 5}, {0, 0, 10, 10}},  // empty: not taken in
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.Union(c.b), c.expected);
    EXPECT_EQ(c.b.Union(c.a), c.expected);
  }
}

TEST(Rect, ContainmentIsHalfOpen) {
  const Rect r(10, 20, 5, 5);
  EXPECT_TRUE(r.Contains(10, 20));
  EXPECT_TRUE(r.Contains(14, 24));
  EXPECT_FALSE(r.Contains(15, 20));
  EXPECT_FALSE(r.Contains(10, 25));
  EXPECT_FALSE(r.Contains(9, 20));
}

TEST(DRect, IntersectionInDoubles) {
  EXPECT_EQ(DRect(0.5, 0, 10, 10).Intersection(DRect(10.5, 0, 5, 5)), DRect(10.5, 0, 0, 5));
  EXPECT_EQ(DRect(0, 0, 10, 10).Intersection(DRect(10.25, 0, 5, 5)), DRect());
  EXPECT_EQ(DRect(0, 0, 10, 10).Intersection(DRect(2.5, 1.5, 20, 2)), DRect(2.5, 1.5, 7.5, 2));
}

// Takes nine values row by row; a shorter list would be read past its end.
void expect_matrix(const Matrix3& m, std::initializer_list<float> values) {
  auto v = values.begin();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j, ++v) EXPECT_NEAR(m.m[i][j], *v, 1e-6f) << "at " << i << "," << j;
}

// Scaling (1, 1) by (2, 3) gives (2, 3), and the shift then gives (7, 10). In the other order the
// shift gives (6, 8) first, and scaling makes (12, 24).
TEST(Matrix3, OperationsApplyInCallOrder) {
  Matrix3 m;
  expect_matrix(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  m.Scale(2, 3);
  m.Translate(5, 7);  // applied after the scale
  const Vector2 p = m * Vector2{1, 1};
  EXPECT_FLOAT_EQ(p.x, 7);
  EXPECT_FLOAT_EQ(p.y, 10);

  Matrix3 t;
  t.Translate(5, 7);
  t.Scale(2, 3);  // the translation is scaled too
  const Vector2 q = t * Vector2{1, 1};
  EXPECT_FLOAT_EQ(q.x, 12);
  EXPECT_FLOAT_EQ(q.y, 24);
}

TEST(Matrix3, RotationTurnsCounterClockwiseOnScreen) {
  Matrix3 r;
  r.RotateRad(static_cast<float>(M_PI / 2));
  // (1, 0) goes to (0, -1): up the screen when y grows downwards.
  const Vector2 p = r * Vector2{1, 0};
  EXPECT_NEAR(p.x, 0, 1e-6f);
  EXPECT_NEAR(p.y, -1, 1e-6f);
  // Exact equality ties this entry to a sine taken in double of the float angle and rounded to
  // float afterwards.
  EXPECT_EQ(r.m[0][1], static_cast<float>(std::sin(static_cast<double>(static_cast<float>(M_PI / 2)))));
}

TEST(Matrix3, ProductsAndVectors) {
  Matrix3 a;
  a.m[0][0] = 1, a.m[0][1] = 2, a.m[0][2] = 3;
  a.m[1][0] = 4, a.m[1][1] = 5, a.m[1][2] = 6;
  a.m[2][0] = 7, a.m[2][1] = 8, a.m[2][2] = 9;
  // The product must be complete before the operand is overwritten; its top left entry is 1*1 +
  // 2*4 + 3*7 = 30.
  a = a * a;  // may be assigned to an operand
  expect_matrix(a, {30, 36, 42, 66, 81, 96, 102, 126, 150});
  const Vector3 v = a * Vector3{1, 0, 1};
  EXPECT_FLOAT_EQ(v.x, 72);
  EXPECT_FLOAT_EQ(v.y, 162);
  EXPECT_FLOAT_EQ(v.z, 252);
  // The two-component product ignores the third row and needs no division.
  const Vector2 w = a * Vector2{1, 0};
  // The third column is added as a translation: 30*1 + 36*0 + 42 = 72.
  EXPECT_FLOAT_EQ(w.x, 72);
  EXPECT_FLOAT_EQ(w.y, 162);
}

Vector2 apply(Transform& t, float x, float y) { return t.GetMatrix() * Vector2{x, y}; }

TEST(Transform, FreshTransformIsSimpleIdentity) {
  Transform t;
  EXPECT_FALSE(t.complex);
  EXPECT_FALSE(t.rotated);
  EXPECT_FALSE(t.scaled);
  EXPECT_TRUE(t.dirty);
  expect_matrix(t.GetMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  EXPECT_FALSE(t.dirty);
}

// What counts is the accumulated scale, not the single factor: 2 * -0.5 = -1 stays simple, while a
// second mirror brings the product back to 1 and turns the transform complex.
TEST(Transform, HorizontalMirrorStaysSimpleOnlyOnce) {
  Transform t;
  t.Scale(-1, 1);
  EXPECT_FALSE(t.complex);
  EXPECT_EQ(t.scaleX, -1);
  EXPECT_EQ(t.scaleY, 1);
  t.Scale(-1, 1);  // the product is 1, not -1
  EXPECT_TRUE(t.complex);

  Transform u;
  u.Scale(2, 2);
  u.Scale(-0.5f, 1);
  EXPECT_FALSE(u.complex);
  EXPECT_EQ(u.scaleX, -1);
  EXPECT_EQ(u.scaleY, 2);

  Transform v;
  v.Scale(1, -1);  // a vertical mirror has no cheap blit
  EXPECT_TRUE(v.complex);
  EXPECT_FLOAT_EQ(apply(v, 3, 4).y, -4);
}

// A translation after a scale fits the pending fields as postTrans. A scale after a translation
// has to scale that translation too, so the transform turns complex.
TEST(Transform, TranslationBeforeOrAfterScale) {
  Transform pre;
  pre.Translate(5, 0);
  pre.Scale(2, 2);
  EXPECT_TRUE(pre.complex);
  EXPECT_FLOAT_EQ(apply(pre, 1, 1).x, 12);  // (1 + 5) * 2

  Transform post;
  post.Scale(2, 2);
  post.Translate(5, 0);
  EXPECT_FALSE(post.complex);
  EXPECT_EQ(post.postTransX, 5);
  EXPECT_EQ(post.preTransX, 0);
  const Vector2 p = apply(post, 1, 1);
  EXPECT_FLOAT_EQ(p.x, 7);
  EXPECT_FLOAT_EQ(p.y, 2);
}

// A translation before a rotation goes to preTrans and a later one to postTrans. The point (1, 0)
// moves to (2, 0), turns by pi to (-2, 0), and ends at (8, 20).
TEST(Transform, RotationPendingAndAfterScale) {
  Transform t;
  t.Translate(1, 0);
  t.RotateRad(static_cast<float>(M_PI / 2));
  t.RotateRad(static_cast<float>(M_PI / 2));  // rotations add up
  t.Translate(10, 20);                        // goes after the rotation
  EXPECT_FALSE(t.complex);
  EXPECT_TRUE(t.rotated);
  EXPECT_EQ(t.preTransX, 1);
  EXPECT_EQ(t.postTransX, 10);
  EXPECT_EQ(t.postTransY, 20);
  const Vector2 p = apply(t, 1, 0);  // R(pi) (2, 0) + (10, 20)
  EXPECT_NEAR(p.x, 8, 1e-5f);
  EXPECT_NEAR(p.y, 20, 1e-5f);

  Transform s;
  s.Scale(2, 2);
  s.RotateRad(static_cast<float>(M_PI / 2));
  EXPECT_TRUE(s.complex);
  const Vector2 q = apply(s, 1, 0);  // scaled first, then turned
  EXPECT_NEAR(q.x, 0, 1e-5f);
  EXPECT_NEAR(q.y, -2, 1e-5f);

  Transform r;
  r.RotateRad(0.5f);
  r.Scale(2, 2);  // a scale after a rotation cannot stay pending
  EXPECT_TRUE(r.complex);
}

// Once complex, the calls change the matrix itself, so dirty stays false: (1, 1) mirrors to (1,
// -1) and shifts to (4, 3). Reset goes back to pending fields and sets dirty.
TEST(Transform, ComplexModeWritesTheMatrixAndResetReturns) {
  Transform t;
  t.Scale(1, -1);
  t.Translate(3, 4);
  t.RotateRad(0);
  EXPECT_FALSE(t.dirty);
  const Vector2 p = apply(t, 1, 1);
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.y, 3);
  t.Reset();
  EXPECT_FALSE(t.complex);
  EXPECT_TRUE(t.dirty);
  EXPECT_EQ(t.scaleX, 1);
  EXPECT_EQ(t.scaleY, 1);
  EXPECT_EQ(t.preTransX, 0);
  expect_matrix(t.GetMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(Transform, GetMatrixRebuildsOnlyWhenChanged) {
  Transform t;
  t.Translate(2, 3);
  const Matrix3& first = t.GetMatrix();
  EXPECT_FALSE(t.dirty);
  // Scribble on the cached matrix: a second read without a change keeps it.
  t.matrix.m[2][2] = 42;
  EXPECT_EQ(&t.GetMatrix(), &first);
  EXPECT_EQ(t.GetMatrix().m[2][2], 42);
  // This change makes the next read rebuild the matrix, so the 42 becomes 1 again, and the shifts
  // add up to 2 + 1 = 3 and 3 + 1 = 4.
  t.Translate(1, 1);
  EXPECT_EQ(t.GetMatrix().m[2][2], 1);
  EXPECT_EQ(t.GetMatrix().m[0][2], 3);
  EXPECT_EQ(t.GetMatrix().m[1][2], 4);
}

}  // namespace
