// The rides' content: every extra picture the rides' document names is a
// generated frame strip, and every ride's start cue names a generated sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/XMLElement.hpp"
#include "engine/XMLParser.hpp"
#include "gui/controllers/CustomerActionController.hpp"
#include "logic/ItemKind.hpp"

namespace {

namespace fs = std::filesystem;

const std::string content_folder = CORAL_CONTENT_DIR;
const fs::path generated_data = fs::path(GENERATED_CONTENT_DIR) / "data";

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The "path" attribute of every element below the node path of the document
// whose own path contains `below`.
std::vector<std::string> paths_in(const std::string& document, const std::wstring& below) {
  std::vector<std::string> paths;
  Kite::XMLParser parser;
  EXPECT_TRUE(parser.Open(content_folder + document)) << document;
  Kite::XMLElement element;
  while (parser.ReadElement(&element)) {
    if (element.kind != Kite::XMLElement::Start || element.path.find(below) == std::wstring::npos) continue;
    if (const auto path = element.attributes.find(L"path"); path != element.attributes.end())
      paths.push_back(narrow(path->second));
  }
  return paths;
}

TEST(SpecialActionsContent, EveryRidePictureIsAGeneratedFrameStrip) {
  const auto pictures = paths_in("/xml/customer-special-actions.xml", L"additional-sprites");
  EXPECT_GT(pictures.size(), 30u);
  for (const std::string& picture : pictures) {
    EXPECT_TRUE(fs::exists(generated_data / (picture + ".png"))) << picture;
    EXPECT_TRUE(fs::exists(generated_data / (picture + "_anim.dat"))) << picture;
  }
}

TEST(SpecialActionsContent, EveryRideStartsWithAGeneratedCue) {
  const auto cues = paths_in("/xml/properties.xml", L"sounds/customer-special-actions");
  int rides = 0;
  for (int kind = 0; kind < corva::tidewell::logic::item_kind_count; ++kind)
    rides += corva::tidewell::gui::special_action_of_item(
                 corva::tidewell::logic::name_of(static_cast<corva::tidewell::logic::ItemKind>(kind))) >= 0;
  EXPECT_EQ(static_cast<int>(cues.size()), rides);
  for (const std::string& cue : cues) EXPECT_TRUE(fs::exists(generated_data / (cue + ".wav"))) << cue;
}

}  // namespace
