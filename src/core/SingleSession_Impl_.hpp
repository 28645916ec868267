#pragma once

#include "core/Session_Impl_.hpp"

namespace corva::tidewell::core {

// The implementation of the only concrete session; it adds nothing.
class SingleSession_Impl_ : public Session_Impl_ {
 public:
  using Session_Impl_::Session_Impl_;
  ~SingleSession_Impl_() override = default;
};

}  // namespace corva::tidewell::core
