/*
 * Walks the fixed table of ids and files, so a new row is registered without touching this loop.
 */
#include "core/game_data_documents.hpp"

#include "corva/kite/PropertyManagerRegistry.hpp"

namespace corva::tidewell::core {

void register_xml_documents(kite::PropertyManagerRegistry& registry) {
  for (const GameDataDocument& document : game_data_documents) registry.load(document.id, document.file);
}

}  // namespace corva::tidewell::core
