#pragma once

#include <cstdint>

#include "engine/ResourceD3D.hpp"

namespace Kite {

// A device vertex buffer that survives device resets: its device buffer is
// made on first use (Select or Lock) and, in the default pool, given up when
// the device is reset, to be made again on the next use.
class VertexBuffer : public ResourceD3D {
 public:
  explicit VertexBuffer(D3DInterface* owner) : ResourceD3D(owner) {}
  ~VertexBuffer() override;

  // Sets what the device buffer will be; none is made yet.
  void Create(std::uint32_t length, std::uint32_t stride, std::uint32_t usage, std::uint32_t vertexFormat,
              std::uint32_t pool);
  void CreateDeviceObjects() override;
  void ReleaseDeviceObjects() override;
  // Makes the buffer stream 0 of the device.
  void Select();
  // The locked vertices start .. start + count; null when the device refused.
  // No-overwrite and discard locks move the next free vertex behind the range.
  void* Lock(std::uint32_t start, std::uint32_t count, std::uint32_t flags);
  void Unlock();

  std::uint32_t GetLength() const { return mLength; }
  std::uint32_t GetVertexFormat() const { return mVertexFormat; }
  std::uint32_t GetUsage() const { return mUsage; }
  std::uint32_t GetPool() const { return mPool; }
  std::uint32_t GetNextFreeVertex() const { return mNextFreeVertex; }
  int GetLockCount() const { return mLockCount; }
  platform::IDirect3DVertexBuffer8* GetDeviceBuffer() const { return mD3DResource; }

 private:
  std::uint32_t mNextFreeVertex = 0;
  std::uint32_t mUsage = 0;
  std::uint32_t mPool = 0;
  std::uint32_t mLength = 0;
  std::uint32_t mStride = 0;
  std::uint32_t mVertexFormat = 0;
  int mLockCount = 0;
};

}  // namespace Kite
