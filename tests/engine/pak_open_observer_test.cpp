#include "engine/pak_open_observer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pak_file.hpp"
#include "engine_test_support.hpp"

namespace {

std::vector<std::string> opened;
void Note(const char* name) { opened.emplace_back(name); }

// The observer hears every name asked for reading, found or not, and none
// asked for writing; once taken away it hears nothing.
TEST(PakOpenObserverTest, HearsTheNamesOpenedForReadingUntilTakenAway) {
  engine_test::CurrentFolder folder;
  engine_test::ScopedPakInterface pak;
  test_support::write_file("present.txt", "x");
  opened.clear();
  Kite::SetPakOpenObserver(&Note);
  for (const char* mode : {"rb", "r", "wb"}) {
    if (Kite::PakFileHandle* file = Kite::PakFOpen("present.txt", mode)) Kite::PakFClose(file);
  }
  EXPECT_EQ(Kite::PakFOpen("missing.txt", "rb"), nullptr);
  Kite::SetPakOpenObserver(nullptr);
  if (Kite::PakFileHandle* file = Kite::PakFOpen("present.txt", "rb")) Kite::PakFClose(file);
  EXPECT_EQ(opened, (std::vector<std::string>{"present.txt", "present.txt", "missing.txt"}));
}

}  // namespace
