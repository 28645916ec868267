#pragma once

// Fixtures of the skin tests: small skin, text and resource-list documents
// written by the tests into a folder of their own, an application whose image
// files are made by the test, and the common and language property managers
// the skins register their values with.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/engine_test_support.hpp"
#include "engine/ResourceManager.hpp"
#include "support/TempFolder.hpp"

namespace skin_test {

// Loads the images the test registered by file name, counting the loads; an
// image keeps its file name as the path it was loaded from.
class ImageFilesApp : public Kite::KiteAppBase {
 public:
  Kite::MemoryImage* GetImage(const std::string& fileName, bool commitBits) override;

  // A new image of the size for the name; rows and columns give its cel grid.
  void add_image(const std::string& name, int width, int height, int rows = 1, int columns = 1);

  std::map<std::string, std::function<Kite::MemoryImage*()>> images;
  std::map<std::string, int> loads;
};

class SkinTest : public ::testing::Test {
 protected:
  SkinTest();
  ~SkinTest() override;

  // Writes the text as the file of that name in the folder; returns its path.
  std::string write(const std::string& name, const std::string& text) const;
  // A skin document: the XML declaration and `root` as the whole document.
  std::string write_document(const std::string& name, const std::string& root) const;

  corva::kite::KitePropertyManager& common() const { return *corva::kite::common_property_manager(); }
  corva::kite::KitePropertyManager& lang() const { return *corva::kite::lang_property_manager(); }

  // A fresh archive interface: the application deletes the process's one.
  engine_test::ScopedPakInterface pak_interface;
  test_support::TempFolder folder;
  ImageFilesApp app;
  Kite::ResourceManager resources{&app};
  std::unique_ptr<corva::kite::PropertyManagerRegistry> registry;
};

}  // namespace skin_test
