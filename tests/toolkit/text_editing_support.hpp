#pragma once

// Fixtures of the tests of property-bound texts: language and common
// properties files, and the developer's in-place text editing switched on.

#include <string>

#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "support/TempFolder.hpp"

namespace toolkit_test {

// The language and the common properties files of the given XML bodies below
// "root", published for the object's life and never written back.
class PropertyFiles {
 public:
  explicit PropertyFiles(const std::string& language_body, const std::string& common_body = "");
  ~PropertyFiles();
  PropertyFiles(const PropertyFiles&) = delete;
  PropertyFiles& operator=(const PropertyFiles&) = delete;

  // Changes a stored value as the property editor does.
  void edit(const std::string& manager_id, const std::string& group, const std::string& name, const std::string& value);
  // The stored value, or "(none)".
  std::string value(const std::string& manager_id, const std::string& group, const std::string& name) const;

 private:
  test_support::TempFolder folder_;
  corva::kite::PropertyManagerRegistry registry_;
};

// The visual editor installed and "debug/@can_edit_text" set for the
// object's life.
class InPlaceTextEditing {
 public:
  InPlaceTextEditing();
  ~InPlaceTextEditing();
  InPlaceTextEditing(const InPlaceTextEditing&) = delete;
  InPlaceTextEditing& operator=(const InPlaceTextEditing&) = delete;

  corva::kite::KiteVisualHoldersManager editor;
};

}  // namespace toolkit_test
