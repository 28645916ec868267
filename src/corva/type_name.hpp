#pragma once

#include <typeinfo>

// Readable type names ("class corva::tidewell::core::Profile") as save files and
// property keys spell them. They come from an explicit registration per class,
// never from the compiler's own type names, which differ between compilers.
//
//   CORVA_TYPE_NAME(corva::tidewell::core::Profile, "class corva::tidewell::core::Profile");
//
// The macro is used at global scope, after the class is declared.

namespace corva {

// Specialised once per registered type; a type without one fails to compile
// wherever its name is needed.
template <class T>
struct TypeName;

template <class T>
constexpr const char* type_name() {
  return TypeName<T>::value;
}

// The registered name of a class known only at run time (the actual class of
// an object); null when the class was never registered.
const char* type_name_of(const std::type_info& type);

// Makes the name of a class known at run time; the factory of a serialisable
// class does this for its class (corva/Factory.hpp).
void register_type_name(const std::type_info& type, const char* name);

}  // namespace corva

#define CORVA_TYPE_NAME(Type, Name)               \
  template <>                                     \
  struct corva::TypeName<Type> {                  \
    static constexpr const char* value = Name;    \
  }
