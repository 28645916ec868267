#pragma once

#include <memory>
#include <string>

#include "corva/kite/xml/Node.hpp"

// Lookups in the registered game-data documents that read nothing and create
// nothing, for readers whose lists end at the first missing entry.
namespace corva::tidewell::core {

// Whether the document registered under the id has a holder (a property
// group) at the path; false when no document has the id.
bool has_holder(const std::string& document_id, const std::string& path);

// The element at the path in the file of the document registered under the
// id, as the document's last load read the file (parsed afresh when it has
// saved since); empty when the document, its file or the element is missing.
// The element is shared with the document and read only.
std::shared_ptr<const kite::xml::Node> document_element(const std::string& document_id, const std::string& path);

}  // namespace corva::tidewell::core
