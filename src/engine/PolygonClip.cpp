// The single-plane clipping step that the 3-D path chains into rectangle and
// unit-square clips.
#include "engine/PolygonClip.hpp"

#include <cstdint>

namespace Kite {
namespace {

// Gives exactly a at t = 0; at t = 1 rounding may leave it slightly off b.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Mixes each 8-bit channel on its own, so no carry runs into its neighbour. Channels are signed
// ints because b - a may be negative.
std::uint32_t LerpColor(std::uint32_t first, std::uint32_t second, float t) {
  if (first == second) return first;  // one colour per polygon costs nothing
  std::uint32_t packed = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const int a = static_cast<int>((first >> shift) & 0xFF);
    const int b = static_cast<int>((second >> shift) & 0xFF);
    // The cast drops the fraction: from 255 to 0 at t = 0.5 gives 127.5, stored as 127.
    const int channel = static_cast<int>(static_cast<float>(a) + t * static_cast<float>(b - a));
    packed |= (static_cast<std::uint32_t>(channel) & 0xFF) << shift;
  }
  return packed;
}

// For an unknown index both ends of an edge read 0 and so fall on the same side, which means
// ClipEdge never divides by their zero difference.
template <typename Vertex>
float Component(const Vertex& vertex, int component) {
  switch (component) {
    case 0: return vertex.x;
    case 1: return vertex.y;
    case 2: return vertex.z;
    case 3: return vertex.tu;
    case 4: return vertex.tv;
    default: return 0.0f;
  }
}

// Starts from a copy of first, so a field not named here keeps first's value.
template <typename Vertex>
Vertex Interpolate(const Vertex& first, const Vertex& second, float t) {
  Vertex cut = first;
  cut.x = Lerp(first.x, second.x, t);
  cut.y = Lerp(first.y, second.y, t);
  cut.z = Lerp(first.z, second.z, t);
  cut.tu = Lerp(first.tu, second.tu, t);
  cut.tv = Lerp(first.tv, second.tv, t);
  // The test is made at compile time, so a layout without rhw can use the same template.
  if constexpr (requires { first.rhw; }) cut.rhw = Lerp(first.rhw, second.rhw, t);
  cut.diffuse = LerpColor(first.diffuse, second.diffuse, t);
  return cut;
}

// Inside means component >= value for the minimum plane, < value for the maximum.
template <bool MaxPlane, typename Vertex>
void ClipEdge(int component, float value, const Vertex& previous, const Vertex& current, VertexList<Vertex>& out) {
  // An entering edge gives the cut, then current; a leaving edge gives the cut alone; an edge
  // inside gives current; one outside gives nothing. Previous is never appended, as the edge
  // before it has done that.
  const float p = Component(previous, component);
  const float q = Component(current, component);
  const bool previousInside = MaxPlane ? p < value : p >= value;
  const bool currentInside = MaxPlane ? q < value : q >= value;
  // The ends lie on different sides, so q - p is not 0. With value 0, p = -2 and q = 6, t is 2 / 8
  // = 0.25. A cut lies on the plane itself, for the maximum plane too.
  if (previousInside != currentInside) out.Append(Interpolate(previous, current, (value - p) / (q - p)));
  if (currentInside) out.Append(current);
}

// The two lists must be distinct, since out grows while in is still being read.
template <bool MaxPlane, typename Vertex>
void ClipPolygon(int component, float value, const VertexList<Vertex>& in, VertexList<Vertex>& out) {
  const std::size_t count = in.Count();
  // Fewer than two vertices make no edge, and out stays as it was.
  if (count < 2) return;
  // The closing edge, last to first, goes first, so in[0] comes out ahead of the others and the
  // polygon's order is kept.
  ClipEdge<MaxPlane>(component, value, in[count - 1], in[0], out);
  for (std::size_t i = 1; i < count; ++i) ClipEdge<MaxPlane>(component, value, in[i - 1], in[i], out);
}

}  // namespace

// The public overloads fix the side of the plane as a template argument, so ClipEdge chooses its
// comparison at compile time.
void ClipPolygonMinPlane(int component, float value, const VertexList<_D3DTLVERTEX>& in,
                         VertexList<_D3DTLVERTEX>& out) {
  ClipPolygon<false>(component, value, in, out);
}
void ClipPolygonMaxPlane(int component, float value, const VertexList<_D3DTLVERTEX>& in,
                         VertexList<_D3DTLVERTEX>& out) {
  ClipPolygon<true>(component, value, in, out);
}
void ClipPolygonMinPlane(int component, float value, const VertexList<D3DLitVertex>& in,
                         VertexList<D3DLitVertex>& out) {
  ClipPolygon<false>(component, value, in, out);
}
void ClipPolygonMaxPlane(int component, float value, const VertexList<D3DLitVertex>& in,
                         VertexList<D3DLitVertex>& out) {
  ClipPolygon<true>(component, value, in, out);
}

// Handles one edge only: a caller walking a polygon this way has to pass the closing edge as well.
void ClipEdgeMinPlane(int component, float value, const _D3DTLVERTEX& previous, const _D3DTLVERTEX& current,
                      VertexList<_D3DTLVERTEX>& out) {
  ClipEdge<false>(component, value, previous, current, out);
}
void ClipEdgeMaxPlane(int component, float value, const _D3DTLVERTEX& previous, const _D3DTLVERTEX& current,
                      VertexList<_D3DTLVERTEX>& out) {
  ClipEdge<true>(component, value, previous, current, out);
}
void ClipEdgeMinPlane(int component, float value, const D3DLitVertex& previous, const D3DLitVertex& current,
                      VertexList<D3DLitVertex>& out) {
  ClipEdge<false>(component, value, previous, current, out);
}
void ClipEdgeMaxPlane(int component, float value, const D3DLitVertex& previous, const D3DLitVertex& current,
                      VertexList<D3DLitVertex>& out) {
  ClipEdge<true>(component, value, previous, current, out);
}

float VertexComponent(const _D3DTLVERTEX& vertex, int component) { return Component(vertex, component); }
float VertexComponent(const D3DLitVertex& vertex, int component) { return Component(vertex, component); }

// t is not clamped; a value outside 0 to 1 extrapolates.
_D3DTLVERTEX InterpolateVertex(const _D3DTLVERTEX& first, const _D3DTLVERTEX& second, float t) {
  return Interpolate(first, second, t);
}
D3DLitVertex InterpolateVertex(const D3DLitVertex& first, const D3DLitVertex& second, float t) {
  return Interpolate(first, second, t);
}

}  // namespace Kite
