// The Direct3D buffer of a resource goes with it.
#include "engine/ResourceD3D.hpp"

namespace Kite {

ResourceD3D::~ResourceD3D() {
  if (mD3DResource != nullptr) {
    mD3DResource->Release();
    mD3DResource = nullptr;
  }
}

}  // namespace Kite
