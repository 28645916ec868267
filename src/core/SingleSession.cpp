/*
 * Builds the session's implementation around the profiles list and drops it again on destruction.
 */
#include "core/SingleSession.hpp"

#include "core/SingleSession_Impl_.hpp"

namespace corva::tidewell::core {

SingleSession::SingleSession(Profiles& profiles) { set_impl(std::make_unique<SingleSession_Impl_>(this, profiles)); }

SingleSession::~SingleSession() { reset_impl(); }

}  // namespace corva::tidewell::core
