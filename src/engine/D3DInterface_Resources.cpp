// The device resources of the Direct3D interface and its pool of dynamic
// vertex buffers.
#include <algorithm>

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Resource.hpp"
#include "engine/VertexBuffer.hpp"

namespace Kite {

using namespace platform;

namespace {

// Small requests are rounded up to this many vertices, so that one buffer can serve many draws.
constexpr std::uint32_t kMinPooledVertices = 1000;
constexpr std::uint32_t kPoolSlack = 500;  // bytes more for a buffer added to the pool
constexpr std::uint32_t kPooledUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

}  // namespace

// Keeps a bare pointer without owning it, so a resource must be removed before it is destroyed.
// RemoveResource drops every matching entry and ignores an unknown one.
void D3DInterface::AddResource(Resource* resource) { mResources.push_back(resource); }

void D3DInterface::RemoveResource(Resource* resource) {
  mResources.erase(std::remove(mResources.begin(), mResources.end(), resource), mResources.end());
}

bool D3DInterface::SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t stride) {
  return CheckD3DError(mDevice->SetStreamSource(stream, buffer->GetDeviceBuffer(), stride), "");
}

// Takes the first unlocked buffer of the same format; stride and usage are not compared. For 300
// vertices of 40 bytes, the count becomes 1000 and a new buffer gets 40500 bytes. The pool keeps
// ownership, and a later larger request may replace the buffer, so callers should not hold the
// pointer between draws.
VertexBuffer* D3DInterface::GetVertexBuffer(std::uint32_t vertexFormat, std::uint32_t stride, std::uint32_t count,
                                            std::uint32_t usage) {
  count = std::max(count, kMinPooledVertices);
  for (std::shared_ptr<VertexBuffer>& pooled : mVertexBuffers) {
    if (pooled->GetLockCount() != 0 || pooled->GetVertexFormat() != vertexFormat) continue;
    if (pooled->GetLength() < count * stride) {
      auto larger = std::make_shared<VertexBuffer>(this);
      larger->Create(count * stride, stride, usage | kPooledUsage, vertexFormat, D3DPOOL_DEFAULT);
      pooled = std::move(larger);
    }
    return pooled.get();
  }
  auto made = std::make_shared<VertexBuffer>(this);
  made->Create(count * stride + kPoolSlack, stride, usage | kPooledUsage, vertexFormat, D3DPOOL_DEFAULT);
  mVertexBuffers.push_back(made);
  return made.get();
}

}  // namespace Kite
