#pragma once

namespace corva::io {

class OStream;
class IStream;

// The base of the objects that object streams write and read through
// pointers. `save` writes the object's own fields, `load` reads them back into
// an object made by the factory of its class.
class Object {
 public:
  virtual void save(OStream& stream) const = 0;
  virtual void load(IStream& stream) = 0;
  virtual ~Object() = default;
};

}  // namespace corva::io
