/*
 * Supplies hooks that do nothing, so a derived property overrides just those it needs, and keeps
 * the owner as a plain pointer that does not prolong its life.
 */
#include "logic/ObjProperty.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.ObjProperty", corva::log_channel_info, 0);

ObjProperty::ObjProperty() = default;
ObjProperty::~ObjProperty() = default;

void ObjProperty::on_attach(Game*) {}
void ObjProperty::on_detach(Game*) {}
void ObjProperty::update(float) {}

Obj* ObjProperty::owner() const { return owner_; }
void ObjProperty::set_owner(Obj* owner) { owner_ = owner; }

}  // namespace corva::tidewell::logic
