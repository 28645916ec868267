/*
 * Looks up elements of registered property documents by document id and path; an unregistered id
 * gives false or an empty pointer, not an error.
 */
#include "core/document_holders.hpp"

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/xml/Document.hpp"

namespace corva::tidewell::core {

bool has_holder(const std::string& document_id, const std::string& path) {
  const kite::KitePropertyManager* document = kite::property_manager_by_id(document_id);
  return document != nullptr && document->find_properties(path) != nullptr;
}

std::shared_ptr<const kite::xml::Node> document_element(const std::string& document_id, const std::string& path) {
  const kite::KitePropertyManager* document = kite::property_manager_by_id(document_id);
  if (document == nullptr) {
    return {};
  }
  // The document already in memory is preferred; without one, the file is opened anew on every
  // call, which makes repeated lookups costlier.
  if (const auto loaded = document->loaded_document()) {
    return loaded->find_node(path);
  }
  const kite::xml::Document file(document->file_name());
  return file.find_node(path);
}

}  // namespace corva::tidewell::core
