#include "animation/ControlledObj.hpp"

#include "animation/Controller.hpp"
#include "animation/controller_clones.hpp"
#include "corva/AbstractFactory.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/stream/BoostRegistry.hpp"

namespace corva::g {

namespace {

// The smallest object reference: a bare null identity.
constexpr std::size_t smallest_reference = 4;

// One entry of a controller list. A new controller gets its shared reference
// here; a controller read before in this stream gets the one made for it
// then, so that a controller of several lists is owned once.
RefPtr<Controller> read_listed_controller(io::IStream& stream) {
  const std::size_t created_before = stream.objects_created();
  Controller* controller = stream.load_object_as<Controller>();
  if (!controller) return {};
  const io::Object* base = controller;
  io::stream::BoostRegistry& shared = stream.boost_registry();
  if (stream.objects_created() != created_before) {
    RefPtr<Controller> made(controller);
    shared.remember_counted(base, made);
    return made;
  }
  if (RefPtr<Controller> known = shared.shared_for<Controller>(base)) return known;
  stream.reject("Invalid controller reference: its controller is held as another type.");
  return {};
}

}  // namespace

ControlledObj::ControlledObj(const ControlledObj& other) : io::Object(other), ControlledObjMixin() {
  for (const RefPtr<Controller>& controller : other.controllers_)
    ControlledObjMixin::add_controller(controller ? clone_controller(*controller) : RefPtr<Controller>(), this);
}

void ControlledObj::save(io::OStream& stream) const { write_controllers(stream, controllers_); }

void ControlledObj::write_controllers(io::OStream& stream, const Controllers& controllers) {
  io::write_container_count(stream, controllers.size());
  for (const RefPtr<Controller>& controller : controllers) {
    const io::Object* base = controller.get();
    stream.write_tagged_object(base, base ? registered_type_name(*base) : nullptr, false);
  }
}

void ControlledObj::load(io::IStream& stream) {
  std::int32_t count = 0;
  if (!io::read_container_count(stream, smallest_reference, io::CountForm::plain, count)) return;
  for (std::int32_t index = 0; index < count && !stream.failed(); ++index)
    controllers_.push_back(read_listed_controller(stream));
}

std::size_t ControlledObj::add_controller(RefPtr<Controller> controller) {
  return ControlledObjMixin::add_controller(std::move(controller), this);
}

void ControlledObj::update(float time) { ControlledObjMixin::update(time, this); }

}  // namespace corva::g
