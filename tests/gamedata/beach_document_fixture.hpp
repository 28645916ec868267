#pragma once

#include <algorithm>
#include <string>

#include "corva/kite/ConfigDocument.hpp"
#include "gamedata/level_document_fixture.hpp"
#include "logic/game_config_keys.hpp"
#include "support/TempFolder.hpp"

namespace gamedata_test {

// The XML text with every "'" made a '"': fixtures write attribute values in
// single quotes, which the parser does not take.
inline std::string xml(std::string text) {
  std::replace(text.begin(), text.end(), '\'', '"');
  return text;
}

// The registry and folder of the level documents' fixture, holding beach
// documents as well.
class BeachDocumentTest : public LevelDocumentTest {
 protected:
  // The whole text of a beach document whose element "root/beaches/<element>"
  // holds `body`.
  static std::string beach_text(const std::string& element, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n\n<root><beaches><" + element + ">" + body + "</" +
           element + "></beaches></root>\n";
  }

  // Writes the beach document (single quotes allowed, see xml) into a file of
  // its own and registers it under the beach id.
  void add_beach_document(const std::string& beach_id, const std::string& body) {
    const std::string path = folder.file("documents/" + beach_id + "-" + std::to_string(++documents) + ".xml");
    test_support::write_file(path, beach_text(beach_id, xml(body)));
    registry->load(beach_id, path);
  }

  // The section of a beach written by add_beach_document.
  static std::string section(const std::string& beach_id, const std::string& name) {
    return "root/beaches/" + beach_id + "/" + name;
  }
};

// Points the configuration key "beaches/@dir" at a folder while it lives.
class ScopedBeachesFolder {
 public:
  explicit ScopedBeachesFolder(const std::string& folder) : previous_(beaches_dir().value()) { set(folder); }
  ~ScopedBeachesFolder() { set(previous_); }
  ScopedBeachesFolder(const ScopedBeachesFolder&) = delete;
  ScopedBeachesFolder& operator=(const ScopedBeachesFolder&) = delete;

 private:
  static const corva::kite::ConfigValueReadOnly<std::string>& beaches_dir() {
    return corva::tidewell::logic::config_keys::beaches_dir;
  }
  static void set(const std::string& folder) {
    corva::kite::application_config().set<std::string>("beaches/@dir", folder);
    corva::kite::application_config().sync_values();
  }

  std::string previous_;
};

}  // namespace gamedata_test
