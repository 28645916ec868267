#pragma once

#include "core/BeachesDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/DecorsDescriptor.hpp"
#include "core/ItemsDescriptor.hpp"
#include "core/Levels.hpp"
#include "core/game_data_documents.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "logic/game_config_keys.hpp"

namespace gamedata_test {

// The game data loaded as the session loads it at start, from the current
// folder: the six documents registered, then buildings, decors, items, the
// levels catalogue and the beaches, in this order. Every configuration value
// takes its default, as with a fresh configuration file (the application
// syncs them before the game data; other tests may have set keys).
struct SampleGameData {
  explicit SampleGameData(corva::kite::PropertyManagerRegistry& registry) {
    for (corva::kite::ConfigDocument* config : {&corva::kite::application_config(), &corva::kite::user_config()}) {
      config->sections.clear();
      config->sync_values();
    }
    corva::tidewell::core::register_xml_documents(registry);
    buildings.load();
    decors.load();
    items.load();
    levels.load(corva::tidewell::logic::config_keys::levels_dir.value());
    beaches.load();
  }

  corva::tidewell::core::BuildingsDescriptor buildings;
  corva::tidewell::core::DecorsDescriptor decors;
  corva::tidewell::core::ItemsDescriptor items;
  corva::tidewell::core::Levels levels;
  corva::tidewell::core::BeachesDescriptor beaches{nullptr};
};

}  // namespace gamedata_test
