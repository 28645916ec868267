#pragma once

#include "corva/io/BasicRegistry.hpp"

namespace corva::io {

// The tag format of streams without a header: a new name is its non-zero
// int32 length and the name; a known one is int32 0 and its int32 tag id.
class Registry1 : public BasicRegistry {
 protected:
  bool write_factory(OStream& stream, std::string_view name) override;
  AbstractFactory* read_factory(IStream& stream, bool need_factory) override;
};

}  // namespace corva::io
