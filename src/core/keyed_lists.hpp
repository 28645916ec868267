#pragma once

#include "corva/Exception.hpp"

// Lookups in the game data's maps of ordered lists (upgrades by building kind
// or by decor group).
namespace corva::tidewell::core {

// The list's entry at the index; raises a runtime error with `missing_key`
// when the map has no list for the key and with `missing_entry` when the
// index is not below the list's length.
template <class Map, class Key>
const auto& keyed_list_entry(const Map& lists, const Key& key, unsigned index, const SourceLocation& location,
                             const char* missing_key, const char* missing_entry) {
  const auto list = lists.find(key);
  if (list == lists.end()) {
    raise_runtime_error(location, missing_key);
  }
  if (index >= list->second.size()) {
    raise_runtime_error(location, missing_entry);
  }
  return list->second[index];
}

// The length of the key's list; 0 when the map has none.
template <class Map, class Key>
unsigned keyed_list_size(const Map& lists, const Key& key) {
  const auto list = lists.find(key);
  return list == lists.end() ? 0 : static_cast<unsigned>(list->second.size());
}

}  // namespace corva::tidewell::core
