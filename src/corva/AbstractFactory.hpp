#pragma once

#include <string>

namespace corva {

namespace io {
class Object;
}

// The base of the factories that rebuild objects read from object streams.
// Constructing a factory registers it in the process-wide table under its type
// name; a later factory of the same name shadows it for as long as it lives,
// and destroying it gives the name back to its predecessor.
//
// What the object pointers point to is the kind of factory's own: the typed
// factories (corva/Factory.hpp) hand out and take `io::Object*`, the factory of
// counted-reference blocks the address of a reference count.
class AbstractFactory {
 public:
  // An empty name is not registered (factories made on the spot for one read).
  explicit AbstractFactory(std::string name);
  virtual ~AbstractFactory();

  AbstractFactory(const AbstractFactory&) = delete;
  AbstractFactory& operator=(const AbstractFactory&) = delete;

  // Raw memory for one object.
  virtual void* allocate() = 0;
  // Destroys and frees an object made by this factory.
  virtual void destroy(void* object) = 0;
  // A new default object.
  virtual void* create_obj() = 0;
  // Copy-constructs `source` into memory obtained from allocate().
  virtual void* uninitialized_copy(void* memory, const void* source) = 0;

  const std::string& name() const { return name_; }
  AbstractFactory* previous() const { return previous_; }

 private:
  std::string name_;
  AbstractFactory* previous_ = nullptr;
};

// The factory registered under `name`; names with long namespace words
// ("windows::", "graphics::", ...) are tried once more in their short forms.
AbstractFactory* find_factory(const std::string& name);

// Raises corva::FactoryExc for `name` through the raise hook.
[[noreturn]] void throw_factory_exception(const std::string& name);
[[noreturn]] void throw_factory_exception(const char* name);

// The registered type name of the object's actual class; an unregistered
// class raises corva::FactoryExc (no stream could read its objects back).
const char* registered_type_name(const io::Object& object);

// A copy of `source` made by the factory of its actual class (the animation
// library clones its controllers this way).
io::Object* clone_by_type_name(const io::Object& source);

}  // namespace corva
