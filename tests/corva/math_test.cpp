/*
 * Checks the points, vectors, rectangles and matrices of the math library against results worked
 * out by hand. Points are treated as rows: they are multiplied from the left, the translation
 * stands in the last row, and in a product the left matrix applies first. Integer and exactly
 * representable results are compared for equality, while those that pass through trigonometry or
 * division get a small tolerance.
 */
#include "corva/math/Matrix3.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/math/Vector2.hpp"
#include "corva/math/view_matrices.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using corva::math::Dimensions2;
using corva::math::Matrix4;
using corva::math::Point2;
using corva::math::Rectangle2;
using corva::math::Vector2;
using corva::math::Vector3;

TEST(MathPrimitives, PointAndVectorArithmetic) {
  Point2<int> p(1, 2);
  p += Point2<int>(10, 20);
  EXPECT_EQ(p, Point2<int>(11, 22));
  EXPECT_EQ(p + Vector2<int>(-1, 3), Point2<int>(10, 25));
  EXPECT_EQ(-Vector2<int>(4, -5), Vector2<int>(-4, 5));
  EXPECT_EQ(Vector2<float>(0.5f, 1.0f) + Vector2<float>(0.25f, -2.0f), Vector2<float>(0.75f, -1.0f));
  EXPECT_TRUE(Point2<int>(1, 2) != Point2<int>(1, 3));
  EXPECT_FALSE(Point2<int>(1, 2) != Point2<int>(1, 2));
  EXPECT_EQ(corva::math::to_point2f(Point2<int>(-3, 7)), Point2<float>(-3.0f, 7.0f));
  // The offset is (3, 4), whose length is exactly 5, so the comparison needs no tolerance.
  EXPECT_EQ(Vector2<float>::from_to(Point2<float>(1, 1), Point2<float>(4, 5)).length(), 5.0f);
}

// The negative halves are the telling cases: -0.5 must give -1 and -2.5 must give -3, where adding
// a half and rounding down would give 0 and -2.
TEST(MathPrimitives, RoundingGoesHalfAwayFromZero) {
  EXPECT_EQ(corva::math::round_to_point2(Vector2<float>(-0.5f, 0.49f)), Point2<int>(-1, 0));
  EXPECT_EQ(corva::math::round_to_point2(Vector2<float>(-2.5f, 2.5f)), Point2<int>(-3, 3));
}

TEST(MathPrimitives, RectanglesExcludeRightAndBottom) {
  // The stored right and bottom are 10 + 5 = 15 and 20 + 5 = 25. They lie just outside, so (14,
  // 24) is the last point within.
  const Rectangle2<int> r(Point2<int>(10, 20), Dimensions2<int>(5, 5));
  EXPECT_EQ(r, Rectangle2<int>(10, 20, 15, 25));
  EXPECT_EQ(r.dimensions(), Dimensions2<int>(5, 5));
  EXPECT_TRUE(r.contains(Point2<int>(14, 24)));
  EXPECT_TRUE(r.contains(Point2<int>(10, 20)));
  EXPECT_FALSE(r.contains(Point2<int>(15, 20)));
  EXPECT_FALSE(r.contains(Point2<int>(10, 25)));
  EXPECT_EQ(corva::math::box_size(Rectangle2<float>(-1.0f, 2.0f, 3.0f, 2.5f)), Dimensions2<float>(4.0f, 0.5f));
}

// A phrase file's position and size are any int: their sums once overflowed.
TEST(MathPrimitives, IntegerRectanglesHoldSumsAndSizesAtTheIntRange) {
  constexpr int most = INT32_MAX, least = INT32_MIN;
  // Both sums leave the int range and are held at its ends: most - 1 + 5 becomes most, and least +
  // 1 - 5 becomes least.
  const Rectangle2<int> far(Point2<int>(most - 1, least + 1), Dimensions2<int>(5, -5));
  EXPECT_EQ(far, Rectangle2<int>(most - 1, least + 1, most, least));
  // The true width, most - least, is about twice what an int can hold, so the size is held at
  // most.
  EXPECT_EQ(Rectangle2<int>(least, 0, most, 0).dimensions(), Dimensions2<int>(most, 0));
  // Here 1 is subtracted from least, which stays at least, and 0 - least is one more than most,
  // which becomes most.
  EXPECT_EQ(Rectangle2<int>(1, least, least, 0).dimensions(), Dimensions2<int>(least, most));
  Rectangle2<int> resized(-10, 10, 0, 0);
  // The left and top edges stay put, and only the far edges are recomputed and held within the
  // range.
  resized.set_dimensions(Dimensions2<int>(least, most));
  EXPECT_EQ(resized, Rectangle2<int>(-10, 10, least, most));
}

// Compares element by element, so a failure names the position. Elements 12 to 14 are the
// translation.
void expect_matrix(const Matrix4& actual, const Matrix4& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "element " << i;
}

// The result has length 1 whatever the length of the input. A zero vector has no direction and
// gives zero back, not a division by zero.
TEST(MathPrimitives, PerpendicularCoversEveryAxisAndZero) {
  EXPECT_EQ(corva::math::perpendicular(Vector3<float>(0, 2, 0)), Vector3<float>(1, 0, 0));
  EXPECT_EQ(corva::math::perpendicular(Vector3<float>(0, 0, 3)), Vector3<float>(0, 1, 0));
  EXPECT_EQ(corva::math::perpendicular(Vector3<float>(0, 0, 0)), Vector3<float>(0, 0, 0));
}

TEST(MathPrimitives, LookAtMovesTheEyeToTheOrigin) {
  // From (0, 0, -5) towards the origin, y up: the identity basis, z moved by 5.
  expect_matrix(corva::math::look_at(Vector3<float>(0, 0, -5), Vector3<float>(0, 0, 0), Vector3<float>(0, 1, 0)),
                Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}});
  // An up vector along the view direction is replaced by its perpendicular (0, 1, 0).
  expect_matrix(corva::math::look_at_direction(Vector3<float>(0, 0, 0), Vector3<float>(0, 0, 2), Vector3<float>(0, 0, 1)),
                Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}});
}

TEST(MathPrimitives, ProjectionMatrices) {
  // Half of this angle has a tangent of 1, so the x scale is 1 and the y scale is the last
  // argument, 0.75. Depth uses 11 / (11 - 1) = 1.1 and -1.1, which takes z = 1 to 0 and, after
  // division by w, z = 11 to 1.
  const float half_pi = 1.5707964f;
  expect_matrix(corva::math::perspective_matrix(1.0f, 11.0f, half_pi, 0.75f),
                Matrix4{{1, 0, 0, 0, 0, 0.75f, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0}});
  // Depth is scaled by 1 / (5 - 1) = 0.25 and moved by -0.25, so z = 1 gives 0 and z = 5 gives 1,
  // with w left at 1.
  expect_matrix(corva::math::ortho_matrix(1.0f, 5.0f, 1024.0f, 768.0f),
                Matrix4{{2.0f / 1024, 0, 0, 0, 0, 2.0f / 768, 0, 0, 0, 0, 0.25f, 0, 0, 0, -0.25f, 1}});
}

TEST(MathPrimitives, TransformPointAddsTheTranslationRowWithoutDividing) {
  Matrix4 m = Matrix4::identity();
  // The last element set makes w = 3 * 5 + 1 = 16. A division by w would change the result, so the
  // plain sums 11, 22 and 33 show that there is none.
  m.set(3, 0, 10), m.set(3, 1, 20), m.set(3, 2, 30), m.set(2, 3, 5);
  EXPECT_EQ(m.transform_point(Vector3<float>(1, 2, 3)), Vector3<float>(11, 22, 33));
}

TEST(MathPrimitives, ProductsScaleTranslateAndViewport) {
  Matrix4 m = Matrix4::diagonal(2, 3, 4, 1);
  m.translate(Vector3<float>(1, 1, 1));
  // The translation comes after the existing scale: (2, 3, 4) + (1, 1, 1).
  EXPECT_EQ(m.transform_point(Vector3<float>(1, 1, 1)), Vector3<float>(3, 4, 5));
  // The new scale also applies to the translation already there, so y becomes (3 + 1) * 2 = 8.
  m.scale(1, 2, 1, 1);
  EXPECT_EQ(m.transform_point(Vector3<float>(1, 1, 1)), Vector3<float>(3, 8, 5));
  // A applies first in A × B.
  const Matrix4 product = Matrix4::diagonal(2, 2, 2, 1) * Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1}};
  // Doubling first and then moving gives 1 * 2 + 5 = 7; the other order would give 12.
  EXPECT_EQ(product.transform_point(Vector3<float>(1, 0, 0)), Vector3<float>(7, 0, 0));
  // The scales are half the width and height, and the offsets are the centre: 10 + 50 = 60 and 20
  // + 25 = 45. So x = -1 lands on 10 and x = 1 on 110.
  expect_matrix(Matrix4::viewport(10, 20, 100, 50, 0, 1),
                Matrix4{{50, 0, 0, 0, 0, 25, 0, 0, 0, 0, 1, 0, 60, 45, 0, 1}});
}

TEST(MathPrimitives, RotationsTurnXTowardsYAboutZ) {
  using corva::math::Matrix3;
  const Matrix3 quarter = Matrix3::rotation(Vector3<float>(0, 0, 1), 1.5707964f);
  Matrix4 m = Matrix4::identity();
  m.rotate3(quarter);
  const Vector3<float> turned = m.transform_point(Vector3<float>(1, 0, 0));
  // The float angle is only close to a quarter turn, so x comes out near 0 and not exactly 0.
  EXPECT_NEAR(turned.x, 0, 1e-6f);
  EXPECT_NEAR(turned.y, 1, 1e-6f);
  // The rotation vector's length is its angle.
  const Matrix3 by_vector = Matrix3::rotation(Vector3<float>(0, 0, 1.5707964f));
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(by_vector.m[i], quarter.m[i]);
  // A zero axis or vector is no rotation, whatever the angle.
  for (const Matrix3& none : {Matrix3::rotation(Vector3<float>(), 2.0f), Matrix3::rotation(Vector3<float>())})
    for (int i = 0; i < 9; ++i) EXPECT_EQ(none.m[i], Matrix3::identity().m[i]);
}

TEST(MathPrimitives, InverseUndoesAMatrixAndSurvivesASingularOne) {
  Matrix4 m{{0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0, 3, -1, 2, 1}};
  expect_matrix(m * m.inverse(), Matrix4::identity());
  // The second row is twice the first and the third is zero, so no inverse exists. The check asks
  // only that no element is NaN and leaves the values open.
  const Matrix4 singular{{1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
  const Matrix4 inverse = singular.inverse();
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(std::isnan(inverse[i])) << i;
}

TEST(MathPrimitives, FloatRectanglesGrowToTakeInPoints) {
  Rectangle2<float> box(0, 0, 0, 0);
  // Each call returns the box, which allows the chain. The box starts at the origin, and each
  // point moves only the edges it lies beyond.
  box.extend(Point2<float>(3, -2)).extend(Point2<float>(-1, 5));
  EXPECT_EQ(box, Rectangle2<float>(-1, -2, 3, 5));
  // A point that was just taken in may still lie outside: 3 became the right edge, and the right
  // and bottom edges are excluded.
  EXPECT_FALSE(box.contains(Point2<float>(3, 0)));
  EXPECT_FALSE(box.contains(Point2<float>(0, 5)));
  EXPECT_TRUE(box.contains(Point2<float>(-1, -2)));
}

TEST(MathPrimitives, RectanglesOverlapOnlyWhereTheyShareAnArea) {
  using Box = Rectangle2<int>;
  EXPECT_TRUE(corva::math::overlaps(Box(0, 0, 10, 10), Box(9, 9, 20, 20)));
  EXPECT_FALSE(corva::math::overlaps(Box(0, 0, 10, 10), Box(10, 0, 20, 10))) << "touching sides";
  EXPECT_FALSE(corva::math::overlaps(Box(0, 0, 10, 10), Box(0, 10, 10, 20))) << "touching top and bottom";
  // The empty box lies between the other's sides, so comparing edges alone would report an
  // overlap; its zero width has to be considered too.
  EXPECT_FALSE(corva::math::overlaps(Box(0, 0, 0, 10), Box(-5, 0, 5, 10))) << "a box of no width covers nothing";
  EXPECT_TRUE(corva::math::lies_within(Box(0, 0, 10, 10), Box(0, 0, 10, 10)));
  EXPECT_FALSE(corva::math::lies_within(Box(0, 0, 11, 10), Box(0, 0, 10, 10)));
  // The shared part runs from 6 to 10 and from 8 to 10, which is 4 * 2 = 8.
  EXPECT_EQ(corva::math::overlap_area(Box(0, 0, 10, 10), Box(6, 8, 20, 20)), 8.0);
  EXPECT_EQ(corva::math::overlap_area(Box(0, 0, 10, 10), Box(10, 0, 20, 10)), 0.0) << "touching sides";
  EXPECT_EQ(corva::math::overlap_area(Box(0, 0, 10, 10), Box(20, 20, 30, 30)), 0.0) << "apart";
}

}  // namespace
