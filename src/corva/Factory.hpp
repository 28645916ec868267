#pragma once

#include <new>
#include <typeinfo>

#include "corva/AbstractFactory.hpp"
#include "corva/io/Object.hpp"
#include "corva/type_name.hpp"

namespace corva {

// The factory of a serialisable class T (derived from io::Object), registered
// under T's type name. Each such class has one static instance:
//
//   CORVA_TYPE_NAME(corva::tidewell::core::Profile, "class corva::tidewell::core::Profile");
//   static corva::Factory<corva::tidewell::core::Profile, 3> profile_factory;
//
// Its object pointers are io::Object pointers.
template <class T, int Kind = 3>
class Factory : public AbstractFactory {
 public:
  Factory() : AbstractFactory(type_name<T>()) { register_type_name(typeid(T), type_name<T>()); }
  // T's factory under a second name (another spelling of T that files may
  // carry); what is written for T stays its own type name.
  explicit Factory(const char* alias) : AbstractFactory(alias) {}

  void* allocate() override { return ::operator new(sizeof(T)); }

  void destroy(void* object) override { delete static_cast<io::Object*>(object); }

  void* create_obj() override { return static_cast<io::Object*>(new T()); }

  void* uninitialized_copy(void* memory, const void* source) override {
    const T& original = static_cast<const T&>(*static_cast<const io::Object*>(source));
    return static_cast<io::Object*>(::new (memory) T(original));
  }
};

}  // namespace corva
