// One game-data document per input, read by the descriptors that read it when
// the session loads the game data, through the same public entries. The first
// byte chooses the document: the building, decor or item catalogue, a level
// (as the only level of a beach's folder), a beach with its sprites (as the
// only beach of the beaches folder), or the tutorial actions of the common
// properties. A whole session is not loaded: it reaches too little depth per
// second under the sanitizers.
#include <cstdint>
#include <exception>
#include <string>

#include "core/BeachesDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/DecorsDescriptor.hpp"
#include "core/ItemsDescriptor.hpp"
#include "core/Levels.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/SpritesDescriptor.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/TutorialManager.hpp"
#include "core/game_data_documents.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

namespace core = corva::tidewell::core;

const std::string beach_id = "driftwood-cove";

// The registry the descriptors read from, published for the process and read
// only, so that nothing read is written back.
corva::kite::PropertyManagerRegistry& registry() {
  static corva::kite::PropertyManagerRegistry* published = [] {
    auto* made = new corva::kite::PropertyManagerRegistry;
    made->make_read_only();
    corva::kite::set_property_manager_registry(made);
    corva::kite::application_config().set<std::string>("beaches/@dir", fuzz_support::input_folder().file("beaches"));
    corva::kite::application_config().sync_values();
    return made;
  }();
  return *published;
}

template <class Catalogue>
void load_catalogue(const std::string& document_id, const std::string& path) {
  registry().load(document_id, path);
  Catalogue().load();
}

void load_level() {
  core::Levels().load(fuzz_support::input_folder().file("levels"));
}

void load_beach() {
  core::BeachesDescriptor(nullptr).load();
  core::SpritesDescriptor(beach_id, "root/beaches/" + beach_id + "/sprites", {}).load();
}

void load_tutorial_actions(const std::string& path) {
  registry().load(corva::kite::common_property_manager_id, path);
  // Loading reads no player: no session is needed.
  core::TutorialManager(static_cast<core::Session*>(nullptr)).load();
}

void load_document(std::uint8_t kind, const std::string& text) {
  const auto file = [&](const std::string& name) {
    const std::string path = fuzz_support::input_folder().file(name);
    test_support::write_file(path, text);
    return path;
  };
  switch (kind % 6) {
    case 0: return load_catalogue<core::BuildingsDescriptor>(core::buildings_document_id, file("buildings.xml"));
    case 1: return load_catalogue<core::DecorsDescriptor>(core::decors_document_id, file("decors.xml"));
    case 2: return load_catalogue<core::ItemsDescriptor>(core::items_document_id, file("items.xml"));
    case 3: file("levels/" + beach_id + "/level-01.xml"); return load_level();
    case 4: file("beaches/" + beach_id + ".xml"); return load_beach();
    default: return load_tutorial_actions(file("properties.xml"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  registry();
  try {
    load_document(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const std::exception&) {
    // The descriptors raise their own failures on documents they refuse.
  }
  return 0;
}
