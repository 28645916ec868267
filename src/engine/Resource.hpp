#pragma once

namespace Kite {

class D3DInterface;

// An object whose device memory must be given up before a device reset and
// made again afterwards. It registers with its device object, which releases
// the device objects of every registered resource on a reset.
class Resource {
 public:
  explicit Resource(D3DInterface* owner);
  virtual ~Resource();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  virtual void CreateDeviceObjects() {}
  virtual void ReleaseDeviceObjects() {}
  // After registering with a device object.
  virtual void OnAttach() {}

  // Moves the resource to another device object; its device objects on the
  // old one are released first.
  void SetInterface(D3DInterface* owner);
  D3DInterface* GetInterface() const { return mOwner; }

 protected:
  D3DInterface* mOwner = nullptr;
};

}  // namespace Kite
