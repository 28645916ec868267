// The hand-written documents of content/: every one reads to its end, the
// configuration holds the screen size, and the resource lists read and name
// files that the generator writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "corva/kite/ConfigDocument.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/XMLElement.hpp"
#include "engine/XMLParser.hpp"

namespace {

namespace fs = std::filesystem;

const std::string content_folder = CORAL_CONTENT_DIR;

TEST(ContentDocuments, EveryDocumentReadsToItsEnd) {
  int documents = 0;
  for (const auto& entry : fs::recursive_directory_iterator(content_folder)) {
    if (entry.path().extension() != ".xml") continue;
    Kite::XMLParser parser;
    ASSERT_TRUE(parser.Open(entry.path().string())) << entry.path();
    Kite::XMLElement element;
    while (parser.ReadElement(&element)) {
    }
    EXPECT_FALSE(parser.Failed()) << entry.path();
    ++documents;
  }
  EXPECT_GT(documents, 20);
}

// The default 800 x 600 would centre every screen of the game wrongly.
TEST(ContentDocuments, TheConfigurationFixesTheScreenAndTheFolders) {
  corva::kite::ConfigDocument config;
  ASSERT_TRUE(config.load(content_folder + "/config/Coralvane.cfg.xml"));
  EXPECT_EQ(config.get<int>("screen/@lx", 0), 1024);
  EXPECT_EQ(config.get<int>("screen/@ly", 0), 768);
  EXPECT_EQ(config.get<std::string>("path/@data_folder", ""), "Data");
  EXPECT_FLOAT_EQ(config.get<float>("app/@dt", 0.0f), 0.02f);
}

// Every image and image font of the resource lists is a file the generator
// writes, and every list reads without an error.
TEST(ContentDocuments, ResourceListsNameGeneratedFiles) {
  const fs::path generated = GENERATED_CONTENT_DIR;
  Kite::ResourceManager manager(nullptr);
  for (const char* list : {"/xml/resources.xml", "/xml-en/resources_en.xml"})
    EXPECT_TRUE(manager.ParseResourcesFile(content_folder + list)) << list << ": " << manager.GetErrorText();
  for (const char* group : {"Common", "Loading", "Options", "Players"})
    EXPECT_GT(manager.CountResources(group), 0) << group;
  for (const auto& [id, record] : manager.mImageMap)
    EXPECT_TRUE(fs::exists(generated / (record->mPath + ".png"))) << id << ": " << record->mPath;
  // A font is a system font or a generated descriptor.
  for (const auto& [id, record] : manager.mFontMap)
    EXPECT_TRUE(static_cast<const Kite::ResourceManager::FontRes&>(*record).mSysFont ||
                fs::exists(generated / record->mPath))
        << id << ": " << record->mPath;
}

}  // namespace
