#pragma once

#include <memory>
#include <string>

#include "corva/kite/properties/PropertyManager.hpp"

namespace corva::kite {

namespace xml {
class Document;
}

// A property manager whose file is the properties XML: every element with
// attributes is a group named by the path of element names from the top
// (joined by "/"), its attributes are the group's properties. Elements whose
// names end in a full stop form numbered series: the n-th such element under
// one path is the group path + format_5_digits(n).
class KitePropertyManager : public properties::PropertyManager {
 public:
  KitePropertyManager() = default;
  // Saves the XML when modified and writable.
  ~KitePropertyManager() override;

  // A missing or unreadable file leaves the manager empty, without a message.
  void load(const char* path) override;
  // Replaces the file only once the new one is completely written, keeping the
  // previous one as path + ".bak"; a failure shows "Properties was not saved: "
  // with the path and leaves the file as it was.
  bool save(const char* path) override;

  // The XML of the manager's file as the last load read it, so that a lookup
  // of elements need not read the file again; null when the file was not
  // read, or when the manager has saved over it since.
  std::shared_ptr<const xml::Document> loaded_document() const;

 private:
  std::shared_ptr<const xml::Document> loaded_;
  std::string loaded_path_;
};

// The number zero-filled on the left to five characters; longer numbers whole.
std::string format_5_digits(int number);

}  // namespace corva::kite
