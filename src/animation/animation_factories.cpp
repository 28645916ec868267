/*
 * Ties the class names found in animation files to factories that build those classes. The
 * CORVA_TYPE_NAME lines give each class its own name, and AnimationFactories then holds one
 * factory for each accepted spelling, so a class with older spellings has several. The factories
 * are built when register_io_factories first runs, which a constant here causes during static
 * initialisation; later calls add nothing. clone_controller relies on the same registrations,
 * because it copies a controller by way of its class name.
 */
#include "animation/animation_factories.hpp"

#include "animation/Controller.hpp"
#include "animation/DiscreteInterpolator.hpp"
#include "animation/DiscreteTextureTransformationController.hpp"
#include "animation/DiscreteVisibilityController.hpp"
#include "animation/LinearInterpolator.hpp"
#include "animation/TextureAnimationController.hpp"
#include "animation/TextureSequence.hpp"
#include "animation/TextureSwitcher.hpp"
#include "animation/TextureTransformationController.hpp"
#include "animation/VisibilityController.hpp"
#include "animation/controller_clones.hpp"
#include "animation/method_controllers.hpp"
#include "corva/AbstractFactory.hpp"
#include "corva/Factory.hpp"

// The type names of the animation classes as animation files spell them:
// "class " or "struct " before every class type, commas without blanks between
// template arguments, one blank between two closing angle brackets, and a
// member function argument as "{public: void __thiscall Class::setter(Type),0}".
namespace corva::kite::a3d {

using LinearFloatTrack = g::LinearInterpolator<g::LinearKey<float>>;
using LinearVectorTrack = g::LinearInterpolator<g::LinearKey<math::Vector3<float>>>;
using LinearRotationTrack = g::LinearInterpolator<g::LinearKey<math::Quaternion<float>>>;
using LinearVisibilityTrack = g::LinearInterpolator<g::LinearFloatKey>;
using LinearColourTrack = g::LinearInterpolator<g::LinearKey<RgbaF>>;
using DiscreteVectorTrack = g::DiscreteInterpolator<g::DiscreteKey<math::Vector3<float>>>;
using DiscreteRotationTrack = g::DiscreteInterpolator<g::DiscreteKey<math::Quaternion<float>>>;
using DiscreteVisibilityTrack = g::DiscreteInterpolator<g::DiscreteFloatKey>;
using CameraTrack = g::DiscreteInterpolator<g::DiscreteKey<std::string>>;

}  // namespace corva::kite::a3d

// These strings are file format, not mere labels: a class may be renamed or moved in the code, but
// its string must stay as it is, character for character, or existing files no longer find their
// class.
CORVA_TYPE_NAME(corva::kite::a3d::Material, "class corva::kite::a3d::Material");
// The blank between the two closing brackets is part of the name.
CORVA_TYPE_NAME(corva::kite::a3d::LinearFloatTrack,
                "class corva::g::LinearInterpolator<struct corva::g::LinearKey<float> >");
CORVA_TYPE_NAME(corva::kite::a3d::MeshMorph, "class corva::kite::a3d::MeshMorph");
CORVA_TYPE_NAME(corva::kite::a3d::TextureTransformationController,
                "class corva::kite::a3d::TextureTransformationController");
CORVA_TYPE_NAME(corva::kite::a3d::TextureAnimationController, "class corva::kite::a3d::TextureAnimationController");
CORVA_TYPE_NAME(corva::kite::a3d::TextureSequence, "class corva::kite::a3d::TextureSequence");
CORVA_TYPE_NAME(corva::kite::a3d::TextureSwitcher, "class corva::kite::a3d::TextureSwitcher");
// Nested templates carry the class or struct word at each level: class for the interpolator,
// struct for the key, class for the vector.
CORVA_TYPE_NAME(corva::kite::a3d::LinearVectorTrack,
                "class corva::g::LinearInterpolator<struct corva::g::LinearKey<class corva::math::Vector3<float> > >");
CORVA_TYPE_NAME(corva::kite::a3d::LinearRotationTrack,
                "class corva::g::LinearInterpolator<struct corva::g::LinearKey<class corva::math::Quaternion<float> > >");
CORVA_TYPE_NAME(corva::kite::a3d::DiscreteTextureTransformationController,
                "class corva::kite::a3d::DiscreteTextureTransformationController");
CORVA_TYPE_NAME(corva::kite::a3d::DiscreteVectorTrack,
                "class corva::g::DiscreteInterpolator<struct corva::g::DiscreteKey<class corva::math::Vector3<float> > >");
CORVA_TYPE_NAME(
    corva::kite::a3d::DiscreteRotationTrack,
    "class corva::g::DiscreteInterpolator<struct corva::g::DiscreteKey<class corva::math::Quaternion<float> > >");
// LinearFloatKey is a type apart from LinearKey<float>, so this track needs a name of its own
// beside the one for LinearFloatTrack.
CORVA_TYPE_NAME(corva::kite::a3d::LinearVisibilityTrack,
                "class corva::g::LinearInterpolator<struct corva::g::LinearFloatKey>");
CORVA_TYPE_NAME(corva::kite::a3d::Map, "class corva::kite::a3d::Map");
// std::string appears as the full basic_string with its traits and allocator. The four closing
// brackets end the allocator, the string, the key and the interpolator, in that order. The literal
// is split after "struct ", whose trailing blank must stay.
CORVA_TYPE_NAME(corva::kite::a3d::CameraTrack,
                "class corva::g::DiscreteInterpolator<struct corva::g::DiscreteKey<class std::basic_string<char,struct "
                "std::char_traits<char>,class std::allocator<char> > > >");
CORVA_TYPE_NAME(corva::kite::a3d::Camera, "class corva::kite::a3d::Camera");
CORVA_TYPE_NAME(corva::kite::a3d::DiscreteVisibilityTrack,
                "class corva::g::DiscreteInterpolator<struct corva::g::DiscreteFloatKey>");
CORVA_TYPE_NAME(corva::kite::a3d::Fog, "class corva::kite::a3d::Fog");
// The setter is a template argument and so part of the name, with the value type appearing twice:
// once as an argument of its own and once as the setter's parameter. Both places must agree with
// the spelling in the file.
CORVA_TYPE_NAME(corva::kite::a3d::MaterialDiffuseColorController,
                "class corva::g::MethodLinearController<class corva::kite::a3d::Material,struct "
                "corva::kite::a3d::RgbaF,{public: void __thiscall "
                "corva::kite::a3d::Material::set_diffuse_color(struct corva::kite::a3d::RgbaF),0}>");
CORVA_TYPE_NAME(corva::kite::a3d::LinearColourTrack,
                "class corva::g::LinearInterpolator<struct corva::g::LinearKey<struct corva::kite::a3d::RgbaF> >");
CORVA_TYPE_NAME(corva::kite::a3d::FogColorController,
                "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,struct "
                "corva::kite::a3d::RgbaF,{public: void __thiscall "
                "corva::kite::a3d::Fog::set_color(struct corva::kite::a3d::RgbaF),0}>");
CORVA_TYPE_NAME(corva::kite::a3d::VisibilityController, "class corva::kite::a3d::VisibilityController");
CORVA_TYPE_NAME(corva::kite::a3d::DiscreteVisibilityController, "class corva::kite::a3d::DiscreteVisibilityController");
// The float controllers share one template and value type; the target class and the setter are
// what tell their names apart.
CORVA_TYPE_NAME(corva::kite::a3d::MorphTimeController,
                "class corva::g::MethodLinearController<class corva::kite::a3d::MeshMorph,float,{public: void "
                "__thiscall corva::kite::a3d::MeshMorph::set_morph_time(float),0}>");
CORVA_TYPE_NAME(corva::kite::a3d::MaterialAlphaController,
                "class corva::g::MethodLinearController<class corva::kite::a3d::Material,float,{public: void "
                "__thiscall corva::kite::a3d::Material::set_alpha(float),0}>");
CORVA_TYPE_NAME(corva::kite::a3d::FogDensityController,
                "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,float,{public: void "
                "__thiscall corva::kite::a3d::Fog::set_density(float),0}>");
CORVA_TYPE_NAME(corva::kite::a3d::CameraFovController,
                "class corva::g::MethodLinearController<class corva::kite::a3d::Camera,float,{public: void "
                "__thiscall corva::kite::a3d::Camera::set_fov(float),0}>");

namespace corva::kite::a3d {

namespace {

// Fixes the second template argument for every factory below, so that the members need to state
// just their class.
template <class T>
using Factory = corva::Factory<T, 3>;

// Every factory, in registration order: each class under its own name, then
// under the older spellings files may carry (RgbaF and the visibility
// controllers in corva::g, and member functions as 64-bit type information
// writes them). Destroyed in reverse order at exit.
struct AnimationFactories {
  // A factory declared without an argument registers under the class's own name from
  // CORVA_TYPE_NAME; one with a string registers the same class under that spelling. Members are
  // constructed in the order of their declaration, so moving one changes the registration order.
  Factory<Material> material;
  Factory<LinearFloatTrack> linear_float_track;
  Factory<MeshMorph> mesh_morph;
  Factory<TextureTransformationController> texture_transformation;
  Factory<TextureAnimationController> texture_animation_controller;
  Factory<TextureSequence> texture_sequence;
  Factory<TextureSwitcher> texture_switcher;
  Factory<LinearVectorTrack> linear_vector_track;
  Factory<LinearRotationTrack> linear_rotation_track;
  Factory<DiscreteTextureTransformationController> discrete_texture_transformation;
  Factory<DiscreteVectorTrack> discrete_vector_track;
  Factory<DiscreteRotationTrack> discrete_rotation_track;
  Factory<LinearVisibilityTrack> linear_visibility_track;
  Factory<Map> map;
  Factory<CameraTrack> camera_track;
  Factory<Camera> camera;
  Factory<DiscreteVisibilityTrack> discrete_visibility_track;
  Factory<Fog> fog;
  Factory<MaterialDiffuseColorController> material_diffuse_color;
  // RgbaF is in corva::g in both places where the name mentions it, while the setter keeps its
  // 32-bit form with __thiscall.
  Factory<MaterialDiffuseColorController> material_diffuse_color_g{
      "class corva::g::MethodLinearController<class corva::kite::a3d::Material,struct corva::g::RgbaF,{public: void "
      "__thiscall corva::kite::a3d::Material::set_diffuse_color(struct corva::g::RgbaF),0}>"};
  // The 64-bit form has __cdecl instead of __thiscall and adds __ptr64 after the parameter list.
  // It is paired with RgbaF in corva::kite::a3d; the 64-bit form with corva::g::RgbaF is not
  // registered, here or for the fog colour.
  Factory<MaterialDiffuseColorController> material_diffuse_color_64{
      "class corva::g::MethodLinearController<class corva::kite::a3d::Material,struct corva::kite::a3d::RgbaF,{public: "
      "void __cdecl corva::kite::a3d::Material::set_diffuse_color(struct corva::kite::a3d::RgbaF) __ptr64,0}>"};
  Factory<LinearColourTrack> linear_colour_track;
  // A track's name contains no member function, so the namespace of RgbaF is the one thing that
  // varies and no 64-bit spelling is needed.
  Factory<LinearColourTrack> linear_colour_track_g{
      "class corva::g::LinearInterpolator<struct corva::g::LinearKey<struct corva::g::RgbaF> >"};
  Factory<FogColorController> fog_color;
  Factory<FogColorController> fog_color_g{
      "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,struct corva::g::RgbaF,{public: void "
      "__thiscall corva::kite::a3d::Fog::set_color(struct corva::g::RgbaF),0}>"};
  Factory<FogColorController> fog_color_64{
      "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,struct corva::kite::a3d::RgbaF,{public: "
      "void __cdecl corva::kite::a3d::Fog::set_color(struct corva::kite::a3d::RgbaF) __ptr64,0}>"};
  Factory<VisibilityController> visibility;
  // Plain class names have no setter either, which leaves the move from corva::g as the single
  // older spelling.
  Factory<VisibilityController> visibility_g{"class corva::g::VisibilityController"};
  Factory<DiscreteVisibilityController> discrete_visibility;
  Factory<DiscreteVisibilityController> discrete_visibility_g{"class corva::g::DiscreteVisibilityController"};
  Factory<MorphTimeController> morph_time;
  // The value is a plain float, so RgbaF does not occur and the 64-bit setter is the one extra
  // spelling. The same holds for the alpha, density and field of view controllers below.
  Factory<MorphTimeController> morph_time_64{
      "class corva::g::MethodLinearController<class corva::kite::a3d::MeshMorph,float,{public: void __cdecl "
      "corva::kite::a3d::MeshMorph::set_morph_time(float) __ptr64,0}>"};
  Factory<MaterialAlphaController> material_alpha;
  Factory<MaterialAlphaController> material_alpha_64{
      "class corva::g::MethodLinearController<class corva::kite::a3d::Material,float,{public: void __cdecl "
      "corva::kite::a3d::Material::set_alpha(float) __ptr64,0}>"};
  Factory<FogDensityController> fog_density;
  Factory<FogDensityController> fog_density_64{
      "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,float,{public: void __cdecl "
      "corva::kite::a3d::Fog::set_density(float) __ptr64,0}>"};
  Factory<CameraFovController> camera_fov;
  Factory<CameraFovController> camera_fov_64{
      "class corva::g::MethodLinearController<class corva::kite::a3d::Camera,float,{public: void __cdecl "
      "corva::kite::a3d::Camera::set_fov(float) __ptr64,0}>"};
};

// Registered during static initialisation, before any animation is read.
const bool registered_at_start = (register_io_factories(), true);

}  // namespace

// A static local is built on the first call and kept until exit, so repeated calls are cheap and
// register nothing twice. It also works when another file's static initialisation calls it before
// registered_at_start has been set.
void register_io_factories() { static const AnimationFactories factories; }

}  // namespace corva::kite::a3d

namespace corva::g {

// The copy has the dynamic class of the argument, not the static type Controller, because the
// factory is found by the object's own type name. A new controller class can thus be cloned once
// it has a name and a factory here.
RefPtr<Controller> clone_controller(const Controller& controller) {
  // Comes before the lookup, so that cloning works even if it happens during static
  // initialisation.
  kite::a3d::register_io_factories();
  // The clone is handed back under a more general type and is cast to Controller before the
  // reference takes it; a result of another kind would give null.
  return RefPtr<Controller>(dynamic_cast<Controller*>(clone_by_type_name(controller)));
}

}  // namespace corva::g
