#pragma once

#include "corva/io/BasicRegistry.hpp"

namespace corva::io {

// The tag format of streams with a header: a new name is int32 0, int32
// length and the name; a known one is its int32 tag id.
class Registry2 : public BasicRegistry {
 protected:
  bool write_factory(OStream& stream, std::string_view name) override;
  AbstractFactory* read_factory(IStream& stream, bool need_factory) override;
};

}  // namespace corva::io
