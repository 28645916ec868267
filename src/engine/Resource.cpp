// Registration of device resources with their device object.
#include "engine/Resource.hpp"

#include "engine/D3DInterface.hpp"

namespace Kite {

Resource::Resource(D3DInterface* owner) { SetInterface(owner); }

Resource::~Resource() {
  if (mOwner != nullptr) mOwner->RemoveResource(this);
}

void Resource::SetInterface(D3DInterface* owner) {
  if (owner == mOwner) return;
  if (mOwner != nullptr) {
    ReleaseDeviceObjects();
    mOwner->RemoveResource(this);
  }
  mOwner = owner;
  mOwner->AddResource(this);
  OnAttach();
}

}  // namespace Kite
