#pragma once

#include <array>
#include <string>

namespace corva::kite {
class PropertyManagerRegistry;
}

namespace corva::tidewell::core {

// The ids under which the game-data documents are registered with the
// property manager registry; every reader of one of them uses these. They
// are strings, not character pointers: a pointer would pick the holder
// constructor that takes a bool (common or language properties).
inline const std::string buildings_document_id = "buildings";
inline const std::string decors_document_id = "decors";
inline const std::string items_document_id = "items";
inline const std::string customer_special_actions_document_id = "customer-special-actions";
inline const std::string customer_orders_document_id = "customer-orders";
inline const std::string positions_navigator_document_id = "positions-navigator";

struct GameDataDocument {
  const std::string& id;
  const char* file;
};

// The six documents in the order they are registered.
inline const std::array<GameDataDocument, 6> game_data_documents{{
    {buildings_document_id, "xml/buildings.xml"},
    {decors_document_id, "xml/decors.xml"},
    {items_document_id, "xml/items.xml"},
    {customer_special_actions_document_id, "xml/customer-special-actions.xml"},
    {customer_orders_document_id, "xml/customer-orders.xml"},
    {positions_navigator_document_id, "xml/positions-navigator.xml"},
}};

// Registers the six documents with the registry, in the order above, each
// from its file. Must run before any game-data descriptor is built.
void register_xml_documents(kite::PropertyManagerRegistry& registry);

}  // namespace corva::tidewell::core
