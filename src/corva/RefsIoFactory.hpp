#pragma once

#include "corva/AbstractFactory.hpp"
#include "corva/io/Object.hpp"

namespace corva {

// The factory through which a counted reference's control block is read, made
// on the spot for the object just read and never registered. The block a
// stream remembers is the object's own address, so that a later reference to
// the block can be checked against the object it goes with; the reference
// counts themselves live in the stream's BoostRegistry and are never read
// from the file.
template <class T>
class RefsIoFactory : public AbstractFactory {
 public:
  explicit RefsIoFactory(T* object) : AbstractFactory(std::string()), object_(object) {}

  void* allocate() override { return nullptr; }
  void destroy(void*) override {}
  void* create_obj() override { return static_cast<io::Object*>(object_); }
  void* uninitialized_copy(void*, const void*) override {
    throw_factory_exception("corva::Factory::uninitialized_copy(): The factory does not support this method.");
  }

 private:
  T* object_;
};

}  // namespace corva
