/*
 * Writes small shortcut files into a temporary folder and checks which address is read back. The
 * first line starting with "URL=" wins, with or without a section header, and the key is
 * case-sensitive.
 */
#include <gtest/gtest.h>

#include "gui/screens/survey_address.hpp"
#include "support/TempFolder.hpp"

namespace {

TEST(SurveyAddress, TheFirstAddressLineOfTheShortcutCounts) {
  const struct {
    const char* content;
    const char* address;
  } cases[] = {
      {"[InternetShortcut]\r\nURL=https://example.org/survey\r\n", "https://example.org/survey"},
      {"URL=http://first\nURL=http://second\n", "http://first"},
      {"[InternetShortcut]\nurl=http://lower-case\n", ""},
      {"", ""},
  };
  test_support::TempFolder folder;
  for (const auto& c : cases) {
    test_support::write_file(folder.file("survey.url"), c.content);
    EXPECT_EQ(corva::tidewell::gui::read_survey_address(folder.file("survey.url")), c.address) << c.content;
  }
  // A file that does not exist reads like an empty one.
  EXPECT_EQ(corva::tidewell::gui::read_survey_address(folder.file("missing.url")), "");
}

}  // namespace
