#pragma once

#include <string>

#include "corva/RefPtr.hpp"

namespace corva::g {
class Controller;
}

namespace a3dtool {

// The controller classes that controller lists hold, by the words a
// description names them with.
enum class ControllerKind {
  material_color,
  material_alpha,
  fog_color,
  fog_density,
  morph_time,
  camera_fov,
  visibility,
  discrete_visibility,
  texture_animation,
  texture_transformation,
  discrete_texture_transformation,
};

const char* kind_word(ControllerKind kind);
// False for a word that names no kind.
bool kind_named(const std::string& word, ControllerKind& kind);
// The kind of a controller read from a file (every class with a factory has one).
ControllerKind kind_of(const corva::g::Controller& controller);
corva::RefPtr<corva::g::Controller> make_controller(ControllerKind kind);

}  // namespace a3dtool
