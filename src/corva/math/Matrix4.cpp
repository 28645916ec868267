/*
 * Implements the matrix operations for row vectors. Those that change the matrix in place return
 * it, so that calls chain. The inverse copies the elements to a work array, factors that once with
 * decompose, then runs substitute for each unit column; the factors and the row order from the
 * first step must reach the second unchanged.
 */
#include "corva/math/Matrix4.hpp"

#include <cmath>
#include <utility>

#include "corva/math/Matrix3.hpp"

namespace corva::math {

namespace {

constexpr int size = 4;
// What a zero pivot becomes.
constexpr float tiny_pivot = 1e-20f;

using Rows = float[size][size];

// Crout's decomposition in place with implicit row scaling; order receives
// the row chosen at each step.
void decompose(Rows& a, int (&order)[size]) {
  float row_scale[size];
  for (int i = 0; i < size; ++i) {
    float largest = 0.0f;
    for (int j = 0; j < size; ++j) largest = std::fmax(largest, std::fabs(a[i][j]));
    // An all-zero row has no scale; its pivot turns tiny below.
    row_scale[i] = largest == 0.0f ? 1.0f : 1.0f / largest;
  }
  for (int j = 0; j < size; ++j) {
    // Entries above the diagonal: each subtracts products of factors already finished, so the rows
    // must go from top to bottom.
    for (int i = 0; i < j; ++i) {
      float sum = a[i][j];
      for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    float largest = 0.0f;
    int pivot_row = j;
    for (int i = j; i < size; ++i) {
      float sum = a[i][j];
      for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      const float merit = row_scale[i] * std::fabs(sum);
      // With >= a later row wins a tie, and a column of zeros still ends with a valid pivot row.
      if (merit >= largest) {
        largest = merit;
        pivot_row = i;
      }
    }
    if (pivot_row != j) {
      // Whole rows are swapped, with the multipliers already stored left of column j, so that they
      // stay in step with the recorded order.
      for (int k = 0; k < size; ++k) std::swap(a[pivot_row][k], a[j][k]);
      // Only the row moved down needs its scale again; row j takes no further part in the choice
      // of pivots.
      row_scale[pivot_row] = row_scale[j];
    }
    order[j] = pivot_row;
    if (a[j][j] == 0.0f) a[j][j] = tiny_pivot;
    const float reciprocal = 1.0f / a[j][j];
    // The multipliers are kept below the diagonal; the lower factor's own diagonal is 1 and is not
    // stored.
    for (int i = j + 1; i < size; ++i) a[i][j] *= reciprocal;
  }
}

// Solves for b in place against the decomposition.
void substitute(const Rows& a, const int (&order)[size], float (&b)[size]) {
  // Index of the first element that is not 0; products with the zeros before it are skipped. With
  // no rows swapped, unit column 2 sets it to 2, and only row 3 subtracts anything.
  int first_nonzero = -1;
  for (int i = 0; i < size; ++i) {
    const int row = order[i];
    // Repeats the row swaps of decompose in the same order, one at each step, while solving
    // downwards.
    float sum = b[row];
    b[row] = b[i];
    if (first_nonzero >= 0) {
      for (int j = first_nonzero; j < i; ++j) sum -= a[i][j] * b[j];
    } else if (sum != 0.0f) {
      first_nonzero = i;
    }
    b[i] = sum;
  }
  // Upwards from the last row, since each unknown needs those after it; decompose has left no zero
  // on the diagonal to divide by.
  for (int i = size - 1; i >= 0; --i) {
    float sum = b[i];
    for (int j = i + 1; j < size; ++j) sum -= a[i][j] * b[j];
    b[i] = sum / a[i][i];
  }
}

}  // namespace

// With x = 0 and w = 640, -1 lands on 0 and 1 on 640; depth 0 gives zmin and depth 1 gives zmax.
Matrix4 Matrix4::viewport(float x, float y, float w, float h, float zmin, float zmax) {
  Matrix4 matrix;
  matrix.set(0, 0, w / 2.0f);
  matrix.set(1, 1, h / 2.0f);
  matrix.set(2, 2, zmax - zmin);
  matrix.set(3, 0, x + w / 2.0f);
  matrix.set(3, 1, y + h / 2.0f);
  matrix.set(3, 2, zmin);
  matrix.set(3, 3, 1.0f);
  return matrix;
}

void Matrix4::multiply(const Matrix4& a, const Matrix4& b, Matrix4& out) {
  // Built aside, as writing straight to out would change a or b during the sums when they are the
  // same matrix; the one-argument multiply relies on this.
  Matrix4 product;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < size; ++k) sum += a.at(r, k) * b.at(k, c);
      product.set(r, c, sum);
    }
  out = product;
}

// Row 3 is scaled as well: an x translation of 10 with a factor of 2 becomes 20.
Matrix4& Matrix4::scale(float x, float y, float z, float w) {
  const float factors[size] = {x, y, z, w};
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) m[4 * r + c] *= factors[c];
  return *this;
}

Matrix4& Matrix4::scale(const Vector4<int>& factors) {
  return scale(static_cast<float>(factors.x), static_cast<float>(factors.y), static_cast<float>(factors.z),
               static_cast<float>(factors.w));
}

Matrix4& Matrix4::translate(const Vector3<float>& v) {
  for (int r = 0; r < size; ++r) {
    // Column 3 weights the offset: with a last column of (0, 0, 0, 1) only the translation row
    // changes.
    const float w = at(r, 3);
    m[4 * r] += v.x * w;
    m[4 * r + 1] += v.y * w;
    m[4 * r + 2] += v.z * w;
  }
  return *this;
}

Matrix4& Matrix4::multiply(const Matrix4& n) {
  multiply(*this, n, *this);
  return *this;
}

Matrix4& Matrix4::rotate3(const Matrix3& r) {
  // Each new row mixes all three old ones, so the sums read the unchanged matrix; row 3, the
  // translation, is carried over as it is.
  Matrix4 rotated = *this;
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < size; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += r.at(i, k) * at(k, c);
      rotated.set(i, c, sum);
    }
  *this = rotated;
  return *this;
}

Vector3<float> Matrix4::transform_point(const Vector3<float>& p) const {
  const Vector4<float> moved = transform(Vector4<float>(p));
  return {moved.x, moved.y, moved.z};
}

Matrix4 Matrix4::inverse() const {
  Rows lu;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) lu[r][c] = at(r, c);
  int order[size];
  decompose(lu, order);
  Matrix4 inverse;
  for (int c = 0; c < size; ++c) {
    float column[size] = {};
    column[c] = 1.0f;
    // Solving for unit column c gives column c of the inverse.
    substitute(lu, order, column);
    for (int r = 0; r < size; ++r) inverse.set(r, c, column[r]);
  }
  return inverse;
}

// Exact comparison without tolerance: 0 equals -0, and a matrix holding a NaN is not even equal to
// itself.
bool Matrix4::equals(const Matrix4& n) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != n.m[i]) return false;
  return true;
}

}  // namespace corva::math
