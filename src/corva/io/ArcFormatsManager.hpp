#pragma once

#include <memory>
#include <string>

namespace corva::io {

class FileBuf;

// The process-wide table of archive formats, made on first use. No archive
// format is registered in this system, so every name opens as a plain file on
// disk, read-only and binary.
class ArcFormatsManager {
 public:
  static ArcFormatsManager& instance();

  // A buffer over the named file, owned by the caller; null when it does not open.
  std::unique_ptr<FileBuf> open(const std::string& name);

 private:
  ArcFormatsManager() = default;
};

}  // namespace corva::io
