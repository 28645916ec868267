// The text of the box that ends the game after an error.
#include <gtest/gtest.h>

#include <string>

#include "main/fatal_error_text.hpp"

namespace {

using corva::tidewell::fatal_error_text;

// The text is split at its first line end: what stands before it opens the box, what follows goes
// under Details with the error's type. Without a line end, or with nothing before it, the general
// line opens the box and the whole text is the detail. So "\nCannot load app.xml" keeps its line
// end, which shows as an empty line under the Details heading.
TEST(FatalErrorText, APlayerLineComesFirstThenTheDetailAndTheLog) {
  const std::string log = "/home/someone/Coralvane/coralvane.log";
  const struct {
    const char* what;
    std::string error;
    std::string expected;
  } cases[] = {
      {"an error that speaks to the player keeps its first line",
       "The game's files are damaged: packages/xml.pak. Please reinstall the game.\n"
       "An entry runs past the end of the archive: data/Gui/x.png",
       "The game's files are damaged: packages/xml.pak. Please reinstall the game.\n\n"
       "Details (std::runtime_error):\nAn entry runs past the end of the archive: data/Gui/x.png\n\n"
       "The log file: " + log},
      {"any other gets the general line",
       "Cannot load app.xml",
       "Coralvane met an error it cannot recover from and has to close. Please start it again; if this happens "
       "again, reinstall the game.\n\nDetails (std::runtime_error):\nCannot load app.xml\n\nThe log file: " + log},
      {"a text that begins with a line end has no player line",
       "\nCannot load app.xml",
       "Coralvane met an error it cannot recover from and has to close. Please start it again; if this happens "
       "again, reinstall the game.\n\nDetails (std::runtime_error):\n\nCannot load app.xml\n\nThe log file: " + log},
  };
  for (const auto& c : cases) {
    // Names the case in a failure's report, as all cases share the one comparison below.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fatal_error_text(c.error, "std::runtime_error", log), c.expected);
  }
  // An empty log path drops the blank line before the log as well, so the text ends with the
  // detail's last character and no line end.
  EXPECT_EQ(fatal_error_text("Cannot load app.xml", "std::runtime_error", ""),
            "Coralvane met an error it cannot recover from and has to close. Please start it again; if this "
            "happens again, reinstall the game.\n\nDetails (std::runtime_error):\nCannot load app.xml")
      << "no log yet: no line for it";
}

}  // namespace
