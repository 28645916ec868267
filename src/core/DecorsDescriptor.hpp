#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace corva::tidewell::core {

class DecorDescriptor;

// The decor catalogue: every decor of the "decors" document, kept by group
// (groups in ascending byte order, each group's decors in document order).
class DecorsDescriptor {
 public:
  DecorsDescriptor();
  ~DecorsDescriptor();
  DecorsDescriptor(const DecorsDescriptor&) = delete;
  DecorsDescriptor& operator=(const DecorsDescriptor&) = delete;

  // Reads the nodes "root/decors/decor." + 00001, 00002, ...; a gap in the
  // numbering ends the list. A decor without id or group raises
  // std::runtime_error. Answers true.
  bool load();

  // The first decor with that id, groups in order; raises std::runtime_error
  // when none has it.
  const std::shared_ptr<DecorDescriptor>& decor(const std::string& id) const;
  std::size_t n_groups() const;
  // Writes the first `capacity` group ids, in order, into consecutive strings
  // from `ids` and answers how many it wrote.
  std::size_t group_ids(std::string* ids, std::size_t capacity) const;
  // Drops every decor's render, so the next level makes them anew.
  void release_animations();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
