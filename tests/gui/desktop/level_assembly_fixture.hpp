#pragma once

// A logged-in player on the sample content (driftwood cove, level 1), with
// the image loader's pictures for any item, loadable (empty) animations for
// the buildings' looks, and a common skin that gives the souvenir and toy
// kinds their picture counts.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/Session.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "session/sample_session.hpp"

namespace desktop_test {

using ContentEdit = std::function<void(const std::string& folder)>;

inline const std::string item_picture_counts =
    "<game><buildings><souvenir n_images=\"12\"/><toy n_images=\"2\"/></buildings></game>";

class LevelAssemblyTest : public ::testing::Test {
 protected:
  explicit LevelAssemblyTest(const ContentEdit& edit = {}, const std::string& skin_body = item_picture_counts)
      : sample(edit), skins(sample.content_folder(), skin_body) {
    sample.log_in("Ann");
    write_building_animations();
  }

  corva::tidewell::core::Session& session() { return sample.session; }
  const std::string& beach() { return sample.session.current_beach_id(); }

 private:
  // Every look of every building of the catalogue.
  void write_building_animations() {
    const auto& catalogue = sample.session.buildings_descriptor();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      const auto& building = *catalogue.building(i);
      std::string file = building.animation_file();
      const auto variant = file.find("%animation_n%");
      for (int look = 0; look < building.n_animations(); ++look) {
        std::string look_file = file;
        if (variant != std::string::npos) look_file.replace(variant, 13, std::to_string(look));
        std::filesystem::create_directories(std::filesystem::path("data/" + look_file).parent_path());
        loader_test::write_animation_file("data/" + look_file);
      }
    }
  }

 protected:
  session_test::SampleSession sample;
  loader_test::PictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
};

}  // namespace desktop_test
