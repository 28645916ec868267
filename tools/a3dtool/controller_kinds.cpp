/*
 * Keeps one table that ties a controller kind to its word, a test for its class and a function
 * that makes it. The functions below are lookups in it: by kind for the word and for making, by
 * word when a description is read, and by class when a controller is described. A new kind needs a
 * row here as well as an enumerator.
 */
#include "controller_kinds.hpp"

#include <stdexcept>

#include "animation/DiscreteTextureTransformationController.hpp"
#include "animation/DiscreteVisibilityController.hpp"
#include "animation/TextureAnimationController.hpp"
#include "animation/TextureTransformationController.hpp"
#include "animation/VisibilityController.hpp"
#include "animation/method_controllers.hpp"

namespace a3dtool {

namespace {

using namespace corva::kite::a3d;
using corva::RefPtr;
using corva::g::Controller;

struct Kind {
  ControllerKind kind;
  const char* word;
  bool (*is)(const Controller&);
  Controller* (*make)();
};

// A dynamic_cast also accepts classes derived from T. kind_of takes the first row that matches, so
// a derived class would have to stand before its base in the table.
template <class T>
bool is_a(const Controller& controller) {
  return dynamic_cast<const T*>(&controller) != nullptr;
}

template <class T>
Controller* make() {
  return new T();
}

template <class T>
Kind kind(ControllerKind which, const char* word) {
  return Kind{which, word, &is_a<T>, &make<T>};
}

const Kind kinds[] = {
    kind<MaterialDiffuseColorController>(ControllerKind::material_color, "material_color"),
    kind<MaterialAlphaController>(ControllerKind::material_alpha, "material_alpha"),
    kind<FogColorController>(ControllerKind::fog_color, "fog_color"),
    kind<FogDensityController>(ControllerKind::fog_density, "fog_density"),
    kind<MorphTimeController>(ControllerKind::morph_time, "morph_time"),
    kind<CameraFovController>(ControllerKind::camera_fov, "camera_fov"),
    kind<VisibilityController>(ControllerKind::visibility, "visibility"),
    kind<DiscreteVisibilityController>(ControllerKind::discrete_visibility, "discrete_visibility"),
    kind<TextureAnimationController>(ControllerKind::texture_animation, "texture_animation"),
    kind<TextureTransformationController>(ControllerKind::texture_transformation, "texture_transformation"),
    kind<DiscreteTextureTransformationController>(ControllerKind::discrete_texture_transformation,
                                                  "discrete_texture_transformation"),
};

// Reached with a kind that has no row, the search throws, so kind_word and make_controller have no
// empty result to handle.
const Kind& entry(ControllerKind which) {
  for (const Kind& k : kinds)
    if (k.kind == which) return k;
  throw std::logic_error("a controller kind without entry");
}

}  // namespace

const char* kind_word(ControllerKind kind) { return entry(kind).word; }

// kind is written only on a match and keeps its old value when the result is false.
bool kind_named(const std::string& word, ControllerKind& kind) {
  for (const Kind& k : kinds) {
    if (word != k.word) continue;
    kind = k.kind;
    return true;
  }
  return false;
}

ControllerKind kind_of(const Controller& controller) {
  for (const Kind& k : kinds)
    if (k.is(controller)) return k.kind;
  throw std::logic_error("a controller of a class without description");
}

RefPtr<Controller> make_controller(ControllerKind kind) { return RefPtr<Controller>(entry(kind).make()); }

}  // namespace a3dtool
