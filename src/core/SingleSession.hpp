#pragma once

#include "core/Session.hpp"

namespace corva::tidewell::core {

// The only concrete session: built by the interface's session controller at
// start-up with the profiles list, which it keeps (not owned).
class SingleSession : public Session {
 public:
  explicit SingleSession(Profiles& profiles);
  ~SingleSession() override;
};

}  // namespace corva::tidewell::core
