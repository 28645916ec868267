#pragma once

namespace corva::tidewell::logic {

class Game;
class Obj;

// The base of what game objects carry in their property maps. A property is
// shared: by its object's map and by whoever else holds it.
class ObjProperty {
 public:
  ObjProperty();
  ObjProperty(const ObjProperty&) = delete;
  ObjProperty& operator=(const ObjProperty&) = delete;
  virtual ~ObjProperty();

  // Called while the owner is in a game: when the property is set on it, and
  // when it is replaced or removed.
  virtual void on_attach(Game* game);
  virtual void on_detach(Game* game);
  virtual void update(float dt);

  // The object that holds the property; null until it is set on one.
  Obj* owner() const;
  void set_owner(Obj* owner);

 private:
  Obj* owner_ = nullptr;
};

}  // namespace corva::tidewell::logic
