#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "corva/io/Object.hpp"
#include "corva/math/Point2.hpp"
#include "corva/type_name.hpp"

namespace corva::tidewell::logic {

class Game;
class ObjProperty;

// "No position yet": both coordinates the smallest positive normalised float.
// The interface compares positions with it exactly.
inline constexpr corva::math::Point2<float> undefined_position{std::numeric_limits<float>::min(),
                                                               std::numeric_limits<float>::min()};

// Every thing that lives in a level: buildings, items, customers, staff, the
// shark, bonuses. It knows its game and its position and carries properties
// keyed by type name, on which the interface hangs its own per-object state.
// Game objects are never streamed.
class Obj : public corva::io::Object {
 public:
  Obj();
  // Copies the game and the position and shares the property objects; the
  // copy is a new object with an identity of its own.
  Obj(const Obj& other);
  // The same copy; the object keeps its own identity.
  Obj& operator=(const Obj& other);
  ~Obj() override;

  void save(corva::io::OStream& stream) const override;
  void load(corva::io::IStream& stream) override;

  virtual void update(float dt);
  virtual void on_attach();
  virtual void on_detach();

  Game* game() const;
  bool in_game() const;
  const corva::math::Point2<float>& position() const;
  void set_position(const corva::math::Point2<float>& position);
  void set_position(float x, float y);

  // Stores the game, then on_attach.
  void set_game(Game* game);
  // on_detach, then forgets the game.
  void detach();
  // The object's update, then each property's, in key order.
  void update_all(float dt);

  bool has_property(const std::string& type_name) const;
  // Empty when absent.
  std::shared_ptr<ObjProperty> property(const std::string& type_name) const;
  // Replaces a property of the same key (on_detach of the old one and
  // on_attach of the new one while the object is in a game) and makes this
  // object the property's owner.
  void set_property(const std::string& type_name, const std::shared_ptr<ObjProperty>& property);
  void remove_property(const std::string& type_name);
  // Empties the map without calling any hook.
  void clear_properties();

  // A number unique to this object for the life of the process (0 is never
  // used): the order of maps and sets keyed by game objects, so that no order
  // depends on where objects happen to lie in memory.
  std::uint64_t serial() const { return serial_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  // Beside the object rather than behind Impl: every lookup in a map keyed
  // by game objects compares it.
  std::uint64_t serial_;
};

// Orders pointers to game objects by identity; an empty pointer comes first.
struct ObjIdentityLess {
  template <class T>
  bool operator()(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const {
    return serial_of(a.get()) < serial_of(b.get());
  }
  template <class T>
  bool operator()(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) const {
    return (*this)(a.lock(), b.lock());
  }

 private:
  static std::uint64_t serial_of(const Obj* object) { return object ? object->serial() : 0; }
};

// Typed property access. A property class is keyed by its registered type
// name: CORVA_TYPE_NAME(corva::tidewell::logic::ItemNormalProperty,
// "class corva::tidewell::logic::ItemNormalProperty") beside its class.

// Makes a T from the arguments, sets it on the object and returns it.
template <class T, class... Args>
std::shared_ptr<T> add_property(Obj& object, Args&&... args) {
  auto made = std::make_shared<T>(std::forward<Args>(args)...);
  object.set_property(corva::type_name<T>(), made);
  return made;
}

template <class T, class U, class... Args>
std::shared_ptr<T> add_property(const std::shared_ptr<U>& object, Args&&... args) {
  return add_property<T>(static_cast<Obj&>(*object), std::forward<Args>(args)...);
}

// The object's T; empty when it has none.
template <class T>
std::shared_ptr<T> property(const Obj& object) {
  return std::static_pointer_cast<T>(object.property(corva::type_name<T>()));
}

template <class T, class U>
std::shared_ptr<T> property(const std::shared_ptr<U>& object) {
  return property<T>(static_cast<const Obj&>(*object));
}

}  // namespace corva::tidewell::logic
