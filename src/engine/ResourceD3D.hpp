#pragma once

#include "engine/Resource.hpp"
#include "platform/direct3d.hpp"

namespace Kite {

// A resource that holds one Direct3D buffer, released with the resource
// whatever its pool.
class ResourceD3D : public Resource {
 public:
  explicit ResourceD3D(D3DInterface* owner) : Resource(owner) {}
  ~ResourceD3D() override;

 protected:
  platform::IDirect3DVertexBuffer8* mD3DResource = nullptr;
};

}  // namespace Kite
