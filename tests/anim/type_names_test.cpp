/*
 * Checks the link between class names stored in animation files and the classes they create. A
 * table pairs each name with its expected type and says whether it is the name written back or
 * only another accepted spelling. One test creates an object from each entry through the factory
 * found by name, and another swaps spellings inside a whole file and reads it. The last one covers
 * two factories under one name. The factories live in a registry shared by the whole process, so
 * they must be registered before a lookup.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "anim/anim_test_support.hpp"
#include "anim/sample_descriptions.hpp"
#include "animation/DiscreteInterpolator.hpp"
#include "animation/DiscreteTextureTransformationController.hpp"
#include "animation/DiscreteVisibilityController.hpp"
#include "animation/LinearInterpolator.hpp"
#include "animation/Object.hpp"
#include "animation/TextureAnimationController.hpp"
#include "animation/TextureSequence.hpp"
#include "animation/TextureSwitcher.hpp"
#include "animation/TextureTransformationController.hpp"
#include "animation/VisibilityController.hpp"
#include "animation/animation_factories.hpp"
#include "animation/animation_files.hpp"
#include "animation/method_controllers.hpp"
#include "corva/AbstractFactory.hpp"
#include "corva/Factory.hpp"
#include "corva/io/Object.hpp"

namespace {

using namespace corva::kite::a3d;
namespace g = corva::g;

// One row of the table: a name as a file spells it, and the class that must come out of it.
// Several rows may share a type, but only one of them can be its main name, because an object
// reports a single name and the main rows are compared with it.
struct Registration {
  const char* name;
  // A type_info cannot be copied, but it lives until the program ends, so a reference to it stays
  // valid in a table of static lifetime.
  const std::type_info& type;
  // True for a spelling that is accepted when reading but not expected back when the class is
  // asked for its name.
  bool alias;
};

// The type is given as a template argument, since nothing in the name's text ties it to a C++
// class; a wrong pairing shows up only when the test compares the created object's type.
template <class T>
Registration main_name(const char* name) {
  return {name, typeid(T), false};
}

// Takes the same type as the main row it stands beside. For example, "class
// corva::g::VisibilityController" must create the same class as "class
// corva::kite::a3d::VisibilityController".
template <class T>
Registration alias(const char* name) {
  return {name, typeid(T), true};
}

// The 38 names, written out as files carry them.
const Registration registrations[] = {
    main_name<Material>("class corva::kite::a3d::Material"),
    main_name<g::LinearInterpolator<g::LinearKey<float>>>(
        "class corva::g::LinearInterpolator<struct corva::g::LinearKey<float> >"),
    main_name<MeshMorph>("class corva::kite::a3d::MeshMorph"),
    main_name<TextureTransformationController>("class corva::kite::a3d::TextureTransformationController"),
    main_name<TextureAnimationController>("class corva::kite::a3d::TextureAnimationController"),
    main_name<TextureSequence>("class corva::kite::a3d::TextureSequence"),
    main_name<TextureSwitcher>("class corva::kite::a3d::TextureSwitcher"),
    main_name<g::LinearInterpolator<g::LinearKey<corva::math::Vector3<float>>>>(
        "class corva::g::LinearInterpolator<struct corva::g::LinearKey<class corva::math::Vector3<float> > >"),
    main_name<g::LinearInterpolator<g::LinearKey<corva::math::Quaternion<float>>>>(
        "class corva::g::LinearInterpolator<struct corva::g::LinearKey<class corva::math::Quaternion<float> > >"),
    main_name<DiscreteTextureTransformationController>("class corva::kite::a3d::DiscreteTextureTransformationController"),
    main_name<g::DiscreteInterpolator<g::DiscreteKey<corva::math::Vector3<float>>>>(
        "class corva::g::DiscreteInterpolator<struct corva::g::DiscreteKey<class corva::math::Vector3<float> > >"),
    main_name<g::DiscreteInterpolator<g::DiscreteKey<corva::math::Quaternion<float>>>>(
        "class corva::g::DiscreteInterpolator<struct corva::g::DiscreteKey<class corva::math::Quaternion<float> > >"),
    main_name<g::LinearInterpolator<g::LinearFloatKey>>("class corva::g::LinearInterpolator<struct corva::g::LinearFloatKey>"),
    main_name<Map>("class corva::kite::a3d::Map"),
    main_name<g::DiscreteInterpolator<g::DiscreteKey<std::string>>>(
        "class corva::g::DiscreteInterpolator<struct corva::g::DiscreteKey<class std::basic_string<char,struct "
        "std::char_traits<char>,class std::allocator<char> > > >"),
    main_name<Camera>("class corva::kite::a3d::Camera"),
    main_name<g::DiscreteInterpolator<g::DiscreteFloatKey>>(
        "class corva::g::DiscreteInterpolator<struct corva::g::DiscreteFloatKey>"),
    main_name<Fog>("class corva::kite::a3d::Fog"),
    main_name<MaterialDiffuseColorController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Material,struct corva::kite::a3d::RgbaF,"
        "{public: void __thiscall corva::kite::a3d::Material::set_diffuse_color(struct corva::kite::a3d::RgbaF),0}>"),
    alias<MaterialDiffuseColorController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Material,struct corva::g::RgbaF,"
        "{public: void __thiscall corva::kite::a3d::Material::set_diffuse_color(struct corva::g::RgbaF),0}>"),
    alias<MaterialDiffuseColorController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Material,struct corva::kite::a3d::RgbaF,"
        "{public: void __cdecl corva::kite::a3d::Material::set_diffuse_color(struct corva::kite::a3d::RgbaF) "
        "__ptr64,0}>"),
    main_name<g::LinearInterpolator<g::LinearKey<RgbaF>>>(
        "class corva::g::LinearInterpolator<struct corva::g::LinearKey<struct corva::kite::a3d::RgbaF> >"),
    alias<g::LinearInterpolator<g::LinearKey<RgbaF>>>(
        "class corva::g::LinearInterpolator<struct corva::g::LinearKey<struct corva::g::RgbaF> >"),
    main_name<FogColorController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,struct corva::kite::a3d::RgbaF,"
        "{public: void __thiscall corva::kite::a3d::Fog::set_color(struct corva::kite::a3d::RgbaF),0}>"),
    alias<FogColorController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,struct corva::g::RgbaF,"
        "{public: void __thiscall corva::kite::a3d::Fog::set_color(struct corva::g::RgbaF),0}>"),
    alias<FogColorController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,struct corva::kite::a3d::RgbaF,"
        "{public: void __cdecl corva::kite::a3d::Fog::set_color(struct corva::kite::a3d::RgbaF) __ptr64,0}>"),
    main_name<VisibilityController>("class corva::kite::a3d::VisibilityController"),
    alias<VisibilityController>("class corva::g::VisibilityController"),
    main_name<DiscreteVisibilityController>("class corva::kite::a3d::DiscreteVisibilityController"),
    alias<DiscreteVisibilityController>("class corva::g::DiscreteVisibilityController"),
    main_name<MorphTimeController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::MeshMorph,float,"
        "{public: void __thiscall corva::kite::a3d::MeshMorph::set_morph_time(float),0}>"),
    alias<MorphTimeController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::MeshMorph,float,"
        "{public: void __cdecl corva::kite::a3d::MeshMorph::set_morph_time(float) __ptr64,0}>"),
    main_name<MaterialAlphaController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Material,float,"
        "{public: void __thiscall corva::kite::a3d::Material::set_alpha(float),0}>"),
    alias<MaterialAlphaController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Material,float,"
        "{public: void __cdecl corva::kite::a3d::Material::set_alpha(float) __ptr64,0}>"),
    main_name<FogDensityController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,float,"
        "{public: void __thiscall corva::kite::a3d::Fog::set_density(float),0}>"),
    alias<FogDensityController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,float,"
        "{public: void __cdecl corva::kite::a3d::Fog::set_density(float) __ptr64,0}>"),
    main_name<CameraFovController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Camera,float,"
        "{public: void __thiscall corva::kite::a3d::Camera::set_fov(float),0}>"),
    alias<CameraFovController>(
        "class corva::g::MethodLinearController<class corva::kite::a3d::Camera,float,"
        "{public: void __cdecl corva::kite::a3d::Camera::set_fov(float) __ptr64,0}>"),
};

TEST(TypeNames, EveryNameMakesItsClassAndEveryClassWritesItsOwnName) {
  // Lookups go by name in the registry, so this has to come before the loop.
  register_io_factories();
  // 27 main names and 11 aliases make 38. A row added or dropped must change this number too, so
  // that the table cannot shrink unnoticed.
  EXPECT_EQ(std::size(registrations), 38u);
  for (const Registration& registration : registrations) {
    corva::AbstractFactory* factory = corva::find_factory(registration.name);
    // Stops the test at the first unknown name, because the factory is dereferenced on the next
    // line; the name is printed to tell which row failed.
    ASSERT_NE(factory, nullptr) << registration.name;
    // The cast is not checked at run time, so it relies on each factory in the table creating
    // something derived from corva::io::Object. The pointer owns the new object and deletes it at
    // the end of each turn.
    const std::unique_ptr<corva::io::Object> made(static_cast<corva::io::Object*>(factory->create_obj()));
    const corva::io::Object& object = *made;
    // Applied to a reference to a polymorphic object, typeid gives the class that was really
    // created, not corva::io::Object.
    EXPECT_EQ(typeid(object), registration.type) << registration.name;
    // An alias creates an object that reports its main name, so comparing it with the alias would
    // fail.
    if (!registration.alias) {
      EXPECT_STREQ(corva::registered_type_name(*made), registration.name);
    }
  }
}

TEST(TypeNames, FilesNamingTheOlderSpellingsReadTheSameClasses) {
  const auto described = anim_test::described(anim_test::every_part);
  // The file is written with the main names, so the older spellings have to be put in afterwards.
  std::string file = animation_file(*described.animation);
  file = anim_test::renamed(file, "class corva::kite::a3d::VisibilityController", "class corva::g::VisibilityController");
  // The two spellings name the same method and differ in its calling convention: __thiscall
  // belongs to 32-bit x86 and __ptr64 marks a 64-bit pointer. Both have to lead to one class.
  file = anim_test::renamed(file,
                 "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,struct corva::kite::a3d::RgbaF,"
                 "{public: void __thiscall corva::kite::a3d::Fog::set_color(struct corva::kite::a3d::RgbaF),0}>",
                 "class corva::g::MethodLinearController<class corva::kite::a3d::Fog,struct corva::kite::a3d::RgbaF,"
                 "{public: void __cdecl corva::kite::a3d::Fog::set_color(struct corva::kite::a3d::RgbaF) __ptr64,0}>");
  const auto read = anim_test::read_animation(file);
  // The cast gives null for any other class, so this proves the type and not merely that some
  // controller was read. It counts on the description placing this controller first on the first
  // object.
  EXPECT_NE(dynamic_cast<const VisibilityController*>(read->objects()[0]->controllers()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<const FogColorController*>(read->fog().controllers()[0].get()), nullptr);
  // Comparing the whole description shows that the renaming left the rest of the file readable,
  // with the same contents.
  EXPECT_EQ(anim_test::description_of(*read), anim_test::every_part);
}

TEST(TypeNames, AShadowingFactoryServesItsNameUntilItGoes) {
  // Registers for itself, since a test filter may run this test alone. In a full run the call is a
  // repeated one, and lookups must still work after it.
  register_io_factories();
  const char* const name = "class corva::kite::a3d::TextureSequence";
  // Kept from before the shadowing, to compare with once the second factory is gone.
  corva::AbstractFactory* original = corva::find_factory(name);
  {
    // Construction alone puts the factory under the name, and leaving the block takes it out
    // again, so its lifetime decides how long it serves.
    corva::Factory<TextureSequence, 3> shadow(name);
    // The factory registered last wins, although the earlier one is still there.
    EXPECT_EQ(corva::find_factory(name), &shadow);
  }
  // The earlier factory must be hidden and not replaced: the same object has to be found again,
  // not just one that creates the same class.
  EXPECT_EQ(corva::find_factory(name), original);
}

}  // namespace
