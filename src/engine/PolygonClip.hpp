#pragma once

#include "engine/D3DVertex.hpp"
#include "engine/VertexList.hpp"

namespace Kite {

// One Sutherland–Hodgman pass of a convex polygon against an axis-aligned
// plane, for both vertex layouts. Components: 0 x, 1 y, 2 z, 3 tu, 4 tv; any
// other index reads 0. The minimum plane keeps component >= value, the maximum
// plane keeps component < value, so chained passes keep the half-open
// rectangle [left, right) × [top, bottom). The output list is appended to,
// never emptied: a chain empties the list about to receive a pass.
void ClipPolygonMinPlane(int component, float value, const VertexList<_D3DTLVERTEX>& in,
                         VertexList<_D3DTLVERTEX>& out);
void ClipPolygonMaxPlane(int component, float value, const VertexList<_D3DTLVERTEX>& in,
                         VertexList<_D3DTLVERTEX>& out);
void ClipPolygonMinPlane(int component, float value, const VertexList<D3DLitVertex>& in,
                         VertexList<D3DLitVertex>& out);
void ClipPolygonMaxPlane(int component, float value, const VertexList<D3DLitVertex>& in,
                         VertexList<D3DLitVertex>& out);

// What the edge previous → current contributes to a pass.
void ClipEdgeMinPlane(int component, float value, const _D3DTLVERTEX& previous, const _D3DTLVERTEX& current,
                      VertexList<_D3DTLVERTEX>& out);
void ClipEdgeMaxPlane(int component, float value, const _D3DTLVERTEX& previous, const _D3DTLVERTEX& current,
                      VertexList<_D3DTLVERTEX>& out);
void ClipEdgeMinPlane(int component, float value, const D3DLitVertex& previous, const D3DLitVertex& current,
                      VertexList<D3DLitVertex>& out);
void ClipEdgeMaxPlane(int component, float value, const D3DLitVertex& previous, const D3DLitVertex& current,
                      VertexList<D3DLitVertex>& out);

float VertexComponent(const _D3DTLVERTEX& vertex, int component);
float VertexComponent(const D3DLitVertex& vertex, int component);

// The point at t along first → second: positions and the first texture pair
// interpolated, the colour per channel when the two differ; specular and the
// second texture pair stay the first vertex's.
_D3DTLVERTEX InterpolateVertex(const _D3DTLVERTEX& first, const _D3DTLVERTEX& second, float t);
D3DLitVertex InterpolateVertex(const D3DLitVertex& first, const D3DLitVertex& second, float t);

}  // namespace Kite
