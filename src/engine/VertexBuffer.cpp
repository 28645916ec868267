// Vertex buffers made on first use and given up on device resets.
#include "engine/VertexBuffer.hpp"

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"

namespace Kite {

using namespace platform;

// The call is qualified because a destructor does not dispatch to classes derived from this one.
VertexBuffer::~VertexBuffer() { VertexBuffer::ReleaseDeviceObjects(); }

void VertexBuffer::Create(std::uint32_t length, std::uint32_t stride, std::uint32_t usage,
                          std::uint32_t vertexFormat, std::uint32_t pool) {
  mLength = length;
  mStride = stride;
  mUsage = usage;
  mVertexFormat = vertexFormat;
  mPool = pool;
  // An existing device buffer is not touched: the new values shape the next one that is made.
  mNextFreeVertex = 0;
}

void VertexBuffer::CreateDeviceObjects() {
  // Does nothing once a buffer exists, so Select and Lock can call it every time.
  if (mD3DResource != nullptr || mOwner == nullptr || mOwner->GetDevice() == nullptr) return;
  IDirect3DVertexBuffer8* buffer = nullptr;
  if (CheckD3DError(mOwner->GetDevice()->CreateVertexBuffer(mLength, mUsage, mVertexFormat, mPool, &buffer), ""))
    buffer = nullptr;
  mD3DResource = buffer;
}

void VertexBuffer::ReleaseDeviceObjects() {
  // Direct3D requires default-pool resources to be released before a device reset; managed ones
  // survive it.
  if (mD3DResource == nullptr || mPool != D3DPOOL_DEFAULT) return;
  // A buffer given up while locked is unlocked first; the runtime would
  // otherwise keep it busy.
  if (mLockCount > 0) {
    mD3DResource->Unlock();
    mLockCount = 0;
  }
  mD3DResource->Release();
  mD3DResource = nullptr;
}

void VertexBuffer::Select() {
  CreateDeviceObjects();
  mOwner->SetStreamSource(0, this, mStride);
}

void* VertexBuffer::Lock(std::uint32_t start, std::uint32_t count, std::uint32_t flags) {
  CreateDeviceObjects();
  if (mD3DResource == nullptr) return nullptr;
  std::uint8_t* data = nullptr;
  // Offsets are in bytes: start 10 and count 4 with a stride of 24 lock 96 bytes from byte 240. A
  // refused lock changes neither the lock count nor the next free vertex.
  if (CheckD3DError(mD3DResource->Lock(start * mStride, count * mStride, &data, flags), "")) return nullptr;
  ++mLockCount;
  if ((flags & (D3DLOCK_NOOVERWRITE | D3DLOCK_DISCARD)) != 0) mNextFreeVertex = start + count;
  return data;
}

void VertexBuffer::Unlock() {
  // After a release during a lock the count is 0, so the holder's late Unlock does nothing.
  if (mD3DResource == nullptr || mLockCount == 0) return;
  CheckD3DError(mD3DResource->Unlock(), "");
  --mLockCount;
}

}  // namespace Kite
