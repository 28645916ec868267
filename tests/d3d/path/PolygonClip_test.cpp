// One clipping pass of a polygon against an axis-aligned plane, in both vertex
// layouts, and the interpolation of the cut points.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/PolygonClip.hpp"

namespace {

using namespace Kite;

// Polygons are clipped against one minimum or maximum plane and the resulting vertex lists are
// compared by position and order. Small helpers build the vertices and lists, and the typed tests
// run the same checks on both vertex layouts. The clip functions append to the list they are
// given, so a caller that reuses a list must clear it first. Cut points come from
// InterpolateVertex, which is also checked on its own for the fields it blends and those it
// copies.
template <typename Vertex>
Vertex At(float x, float y, std::uint32_t colour = 0xFF102030u) {
  Vertex v;
  v.x = x;
  v.y = y;
  v.diffuse = colour;
  // Texture coordinates are a tenth of the position, so a cut at u = 0.5 must fall exactly where a
  // cut at x = 5 does.
  v.tu = x / 10.0f;
  v.tv = y / 10.0f;
  return v;
}

template <typename Vertex>
VertexList<Vertex> Polygon(std::initializer_list<std::pair<float, float>> points) {
  VertexList<Vertex> list;
  for (const auto& [x, y] : points) list.Append(At<Vertex>(x, y));
  return list;
}

template <typename Vertex>
std::vector<std::pair<float, float>> Positions(const VertexList<Vertex>& list) {
  std::vector<std::pair<float, float>> points;
  for (std::size_t i = 0; i < list.Count(); ++i) points.emplace_back(list[i].x, list[i].y);
  return points;
}

template <typename Vertex>
class PolygonClip : public testing::Test {};
using Layouts = testing::Types<_D3DTLVERTEX, D3DLitVertex>;
// Each typed test below is run once for either layout, so its body may use only fields that both
// of them have.
TYPED_TEST_SUITE(PolygonClip, Layouts);

TYPED_TEST(PolygonClip, CutsTheTriangleOnEitherSideInDrawingOrder) {
  using Points = std::vector<std::pair<float, float>>;
  const auto triangle = Polygon<TypeParam>({{0, 0}, {10, 0}, {0, 10}});
  struct Case {
    bool maxPlane;
    int component;
    float value;
    Points expected;
  };
  // Take the first row, which keeps x >= 5. The edge from (0,0) to (10,0) enters and gives the cut
  // (5,0), then (10,0) is kept, and the edge to (0,10) leaves at (5,5). The output therefore
  // starts with a cut point, not with an input vertex.
  const Case cases[] = {
      {false, 0, 5.0f, {{5, 0}, {10, 0}, {5, 5}}},
      {true, 0, 5.0f, {{0, 0}, {5, 0}, {5, 5}, {0, 10}}},
      {false, 0, -1.0f, {{0, 0}, {10, 0}, {0, 10}}},  // wholly inside: same vertices, same order
      {true, 1, 0.0f, {}},                            // wholly outside
      {false, 7, 0.0f, {{0, 0}, {10, 0}, {0, 10}}},   // unknown component reads 0: inside of x >= 0
      {false, 3, 0.5f, {{5, 0}, {10, 0}, {5, 5}}},    // texture u runs with x here
  };
  for (const auto& c : cases) {
    VertexList<TypeParam> out;
    if (c.maxPlane)
      ClipPolygonMaxPlane(c.component, c.value, triangle, out);
    else
      ClipPolygonMinPlane(c.component, c.value, triangle, out);
    EXPECT_EQ(Positions(out), c.expected) << c.maxPlane << " " << c.component << " " << c.value;
  }
}

TYPED_TEST(PolygonClip, FewerThanTwoVerticesGiveNothingAndOutputIsAppendedTo) {
  VertexList<TypeParam> out;
  ClipPolygonMinPlane(0, 0.0f, Polygon<TypeParam>({}), out);
  ClipPolygonMinPlane(0, 0.0f, Polygon<TypeParam>({{3, 3}}), out);
  EXPECT_EQ(out.Count(), 0u);
  out.Append(At<TypeParam>(99, 99));
  // Two vertices are enough to be processed, and they land behind the vertex already in the list.
  ClipPolygonMinPlane(0, 0.0f, Polygon<TypeParam>({{1, 1}, {2, 2}}), out);
  EXPECT_EQ(Positions(out), (std::vector<std::pair<float, float>>{{99, 99}, {1, 1}, {2, 2}}));
}

TYPED_TEST(PolygonClip, PlaneValuesAreHalfOpen) {
  // On the minimum plane a vertex is in; on the maximum plane it is out, and
  // an edge running onto it leaves a cut point equal to the vertex.
  VertexList<TypeParam> out;
  ClipPolygonMinPlane(0, 0.0f, Polygon<TypeParam>({{0, 0}, {4, 0}, {0, 4}}), out);
  EXPECT_EQ(out.Count(), 3u);
  out.Clear();
  ClipPolygonMaxPlane(0, 4.0f, Polygon<TypeParam>({{0, 0}, {4, 0}, {0, 4}}), out);
  // Corner (4,0) is itself out, but the edge running to it and the edge leaving it each produce a
  // cut there, so it appears twice.
  EXPECT_EQ(Positions(out), (std::vector<std::pair<float, float>>{{0, 0}, {4, 0}, {4, 0}, {0, 4}}));
}

TYPED_TEST(PolygonClip, CutPointsInterpolateColourPerChannelButNotTheSecondTexturePair) {
  TypeParam white = At<TypeParam>(0, 0, 0xFFFFFFFFu);
  TypeParam black = At<TypeParam>(10, 0, 0x00000000u);
  white.tu2 = 0.25f;
  white.tv2 = 0.75f;
  white.specular = 0x11111111u;
  black.tu2 = 1.0f;
  black.tv2 = 1.0f;
  const TypeParam half = InterpolateVertex(white, black, 0.5f);
  EXPECT_EQ(half.diffuse, 0x7F7F7F7Fu);  // 255 - 127.5, truncated
  EXPECT_FLOAT_EQ(half.x, 5.0f);
  EXPECT_FLOAT_EQ(half.tu, 0.5f);
  // The second texture pair and the specular colour are copied from the first argument, so the
  // order of the arguments matters even at the halfway point.
  EXPECT_EQ(half.tu2, 0.25f);
  EXPECT_EQ(half.tv2, 0.75f);
  EXPECT_EQ(half.specular, 0x11111111u);

  const TypeParam mixed = InterpolateVertex(At<TypeParam>(0, 0, 0x80FF0010u), At<TypeParam>(4, 0, 0x40000110u), 0.25f);
  // Blending the whole word at once would let a quarter of green's single step spill 0x40 into
  // blue; blending each channel alone truncates it to 0 and leaves blue at 0x10.
  EXPECT_EQ(mixed.diffuse, 0x70BF0010u);  // alpha 128 - 16, red 255 - 63.75, green 0.25, blue same
}

// This stands outside the typed suite because rhw is checked for the pre-transformed layout alone.
// Halfway from 1.0 to 0.5 is 0.75.
TEST(PolygonClipLayout, PreTransformedVerticesInterpolateRhw) {
  _D3DTLVERTEX a = At<_D3DTLVERTEX>(0, 0);
  _D3DTLVERTEX b = At<_D3DTLVERTEX>(8, 0);
  a.rhw = 1.0f;
  b.rhw = 0.5f;
  EXPECT_FLOAT_EQ(InterpolateVertex(a, b, 0.5f).rhw, 0.75f);
}

TEST(VertexListStorage, GrowsPastItsInlineRoomAndKeepsTheVertices) {
  VertexList<_D3DTLVERTEX> list;
  for (int i = 0; i < 250; ++i) list.Append(At<_D3DTLVERTEX>(static_cast<float>(i), 0));
  // Capacity grows in steps larger than the need, so 250 vertices sit in room for 400.
  EXPECT_EQ(list.Capacity(), 400u);
  for (int i = 0; i < 250; ++i) ASSERT_EQ(list[i].x, static_cast<float>(i));
  VertexList<_D3DTLVERTEX> copy;
  // The source has outgrown its inline room by now, so assignment must also make the empty
  // destination grow.
  copy = list;
  EXPECT_EQ(copy.Count(), 250u);
  EXPECT_EQ(copy[249].x, 249.0f);
}

}  // namespace
