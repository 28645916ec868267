// The vertex batch of the 3-D path's triangle lists.
#include "engine/BatchRenderer.hpp"

#include "corva/Exception.hpp"
#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/VertexBuffer.hpp"

namespace Kite {

using namespace platform;

namespace {

// Declared without a body, so each vertex type used needs its own specialisation.
template <typename Vertex>
constexpr std::uint32_t VertexFormatOf();
template <>
constexpr std::uint32_t VertexFormatOf<_D3DTLVERTEX>() {
  return D3DFVF_TLVERTEX;
}

}  // namespace

template <typename Vertex>
BatchRenderer<Vertex>::~BatchRenderer() {
  // Ending an open batch still draws its pending vertices, so the owner must outlive the batch.
  if (mBegun) End();
}

template <typename Vertex>
void BatchRenderer<Vertex>::SetCapacity(std::uint32_t triangleCount) {
  const std::uint32_t vertices = triangleCount * 3;
  // 100 triangles need 300 vertices; a request beyond the maximum falls back to 60000, a whole
  // 20000 triangles.
  mCapacity = static_cast<std::uint16_t>(vertices <= MaxCapacity ? vertices : 60000);
}

template <typename Vertex>
void BatchRenderer<Vertex>::Begin(D3DInterface* owner, std::uint32_t triangleCount) {
  if (mBegun) return;
  mOwner = owner;
  SetCapacity(triangleCount);
  mVertexBuffer = owner->GetVertexBuffer(VertexFormatOf<Vertex>(), sizeof(Vertex), mCapacity, 0);
  owner->GetDevice()->SetVertexShader(VertexFormatOf<Vertex>());
  mVertexBuffer->Select();
  mStartVertex = 0;
  Lock();
  // Set last, so that if a step above throws, the destructor does not try to end a half-opened
  // batch.
  mBegun = true;
}

template <typename Vertex>
void BatchRenderer<Vertex>::Lock() {
  constexpr std::uint32_t stride = sizeof(Vertex);
  if (static_cast<std::uint64_t>(mCapacity) * stride > mVertexBuffer->GetLength()) {
    // Reserve raised the capacity past what this buffer holds from vertex 0:
    // take a pooled buffer that holds it rather than lock past the end.
    mVertexBuffer = mOwner->GetVertexBuffer(VertexFormatOf<Vertex>(), stride, mCapacity, 0);
    mVertexBuffer->Select();
  }
  const std::uint32_t next = mVertexBuffer->GetNextFreeVertex() + 1;
  void* data = nullptr;
  // Appends while the whole capacity fits behind the used vertices: with next 300 and capacity
  // 300, the buffer must hold 600. NOOVERWRITE promises to leave earlier vertices alone, so the
  // device may still be drawing them. Otherwise the batch wraps to vertex 0 and DISCARD asks for
  // fresh contents. The 65535 limit keeps the start vertex within 16 bits.
  if (static_cast<std::uint64_t>(next + mCapacity) * stride <= mVertexBuffer->GetLength() &&
      mCapacity + next < 65535u) {
    mStartVertex = static_cast<std::uint16_t>(next);
    data = mVertexBuffer->Lock(next, mCapacity, D3DLOCK_NOOVERWRITE);
  } else {
    mStartVertex = 0;
    data = mVertexBuffer->Lock(0, mCapacity, D3DLOCK_DISCARD);
  }
  mData = static_cast<Vertex*>(data);
  mPendingCount = 0;
}

template <typename Vertex>
void BatchRenderer<Vertex>::Unlock() {
  if (mData != nullptr) mVertexBuffer->Unlock();
  mData = nullptr;
}

template <typename Vertex>
bool BatchRenderer<Vertex>::Reserve(std::uint32_t count) {
  if (mPendingCount + count <= mCapacity) return false;
  // Grows for a single large request: capacity 300 and count 450 give 450. Flush draws from the
  // old buffer before Lock may replace it.
  if (mCapacity < count) mCapacity = static_cast<std::uint16_t>(count <= MaxCapacity ? count : MaxCapacity);
  Flush();
  return true;
}

template <typename Vertex>
Vertex* BatchRenderer<Vertex>::AddVertex() {
  // Callers must check for null, which means that the batch is full or not locked.
  if (mData == nullptr || mPendingCount >= mCapacity) return nullptr;
  return mData + mPendingCount++;
}

template <typename Vertex>
void BatchRenderer<Vertex>::Flush() {
  // The buffer must be unlocked before drawing. The pending count survives Unlock and is reset by
  // Lock.
  Unlock();
  if (mPendingCount > 0) Draw();
  Lock();
}

template <typename Vertex>
void BatchRenderer<Vertex>::End() {
  Unlock();
  if (mPendingCount > 0) Draw();
  // Reset here because End, unlike Flush, does not lock again.
  mPendingCount = 0;
  mBegun = false;
}

template <typename Vertex>
void BatchRenderer<Vertex>::Draw() {
  CheckD3DError(mOwner->GetDevice()->DrawPrimitive(mPrimitiveType, mStartVertex, GetPrimitiveCount()), "");
}

template <typename Vertex>
std::uint32_t BatchRenderer<Vertex>::GetPrimitiveCount() const {
  switch (mPrimitiveType) {
    case D3DPT_LINELIST: return mPendingCount / 2u;
    // Division drops an incomplete primitive: 7 vertices make 2 triangles.
    case D3DPT_TRIANGLELIST: return mPendingCount / 3u;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return mPendingCount >= 2 ? mPendingCount - 2u : 0u;
    default: corva::raise_exception(CORVA_HERE, "UNREACHABLE POINT REACHED");
  }
}

// The member bodies are in this source file, so another vertex type needs an instantiation here as
// well.
template class BatchRenderer<_D3DTLVERTEX>;

}  // namespace Kite
