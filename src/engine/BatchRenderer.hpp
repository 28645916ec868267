#pragma once

#include <cstdint>

#include "engine/D3DVertex.hpp"

namespace Kite {

class D3DInterface;
class VertexBuffer;

// Writes primitives straight into a dynamic vertex buffer of the device
// object's pool and draws each batch with one DrawPrimitive. Calling order:
// Begin, then per primitive Reserve (k) and k AddVertex, any number of Flush,
// End. Each lock reserves a whole capacity of vertices: with no-overwrite
// behind the previous range while it fits, else with discard from vertex 0.
template <typename Vertex>
class BatchRenderer {
 public:
  static constexpr std::uint32_t MaxCapacity = 65534;

  explicit BatchRenderer(std::uint32_t primitiveType) : mPrimitiveType(primitiveType) {}
  virtual ~BatchRenderer();
  BatchRenderer(const BatchRenderer&) = delete;
  BatchRenderer& operator=(const BatchRenderer&) = delete;

  void Begin(D3DInterface* owner, std::uint32_t triangleCount);
  // Makes room for count more vertices; true when that took a flush. Room
  // for more than one range holds comes from a larger pooled buffer.
  bool Reserve(std::uint32_t count);
  // The next vertex slot of the locked range; null when nothing is locked or
  // the range is full, and then the vertex must not be written.
  Vertex* AddVertex();
  void Flush();
  void End();

  void SetCapacity(std::uint32_t triangleCount);
  // Primitives in the pending vertices; raises for a type the batch cannot count.
  std::uint32_t GetPrimitiveCount() const;

  std::uint32_t GetCapacity() const { return mCapacity; }
  std::uint32_t GetStartVertex() const { return mStartVertex; }
  std::uint32_t GetPendingCount() const { return mPendingCount; }
  VertexBuffer* GetVertexBuffer() const { return mVertexBuffer; }
  bool IsBegun() const { return mBegun; }

 private:
  void Lock();
  void Unlock();
  void Draw();

  D3DInterface* mOwner = nullptr;
  std::uint16_t mCapacity = 0;
  std::uint16_t mStartVertex = 0;
  std::uint16_t mPendingCount = 0;
  std::uint32_t mPrimitiveType;
  bool mBegun = false;
  VertexBuffer* mVertexBuffer = nullptr;  // the pool's
  Vertex* mData = nullptr;
};

extern template class BatchRenderer<_D3DTLVERTEX>;

}  // namespace Kite
