#pragma once

#include "animation/Camera.hpp"
#include "animation/Fog.hpp"
#include "animation/Material.hpp"
#include "animation/MeshMorph.hpp"
#include "animation/MethodLinearController.hpp"

// The six method controllers of animation files: each drives one setter of
// the part that owns it.
namespace corva::kite::a3d {

using MaterialDiffuseColorController = g::MethodLinearController<Material, RgbaF, &Material::set_diffuse_color>;
using MaterialAlphaController = g::MethodLinearController<Material, float, &Material::set_alpha>;
using FogColorController = g::MethodLinearController<Fog, RgbaF, &Fog::set_color>;
using FogDensityController = g::MethodLinearController<Fog, float, &Fog::set_density>;
using MorphTimeController = g::MethodLinearController<MeshMorph, float, &MeshMorph::set_morph_time>;
using CameraFovController = g::MethodLinearController<Camera, float, &Camera::set_fov>;

}  // namespace corva::kite::a3d
