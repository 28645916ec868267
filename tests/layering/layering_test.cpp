/*
 * Checks the project's own sources against their layer table, and checks the checker itself. The
 * Layering tests read real files, found through the two CORAL_ macros that the build must define.
 * The LayeringChecker tests use a table held in a string and a tree in a temporary folder, so they
 * do not depend on the state of the sources.
 */
#include "layering/include_rules.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TempFolder.hpp"

namespace {

using layering::Layer;
using test_support::TempFolder;
using test_support::write_file;

// Each line gets a line end, the last one too. The result serves both as a failure message and as
// one string to compare a whole report with.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<Layer> read_layers(const std::string& path) {
  std::ifstream text(path);
  // A function that returns a value cannot use the ASSERT macros, so a missing file is noted and
  // reading goes on. It gives an empty table, which the caller has to deal with.
  EXPECT_TRUE(text.is_open()) << "cannot read " << path;
  return layering::read_layer_table(text);
}

std::vector<Layer> project_layers() { return read_layers(std::string(CORAL_SOURCE_DIR) + "/tests/layering/layers.md"); }

TEST(Layering, TheSourcesKeepTheLayers) {
  const std::vector<Layer> layers = project_layers();
  // Calling front on an empty vector is undefined, and without layers every source would be
  // reported as a stray.
  ASSERT_FALSE(layers.empty());
  // The checker compares a layer's folder with exactly this text to decide where platform headers
  // are allowed.
  EXPECT_EQ(layers.front().folder, "src/platform/");
  const std::vector<std::string> problems = layering::check_includes(CORAL_SOURCE_DIR, layers);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The project's table only joins rows of the architecture's: the folders and
// their order stay the same. The architecture text lies beside the checkout,
// which a clean clone may lack.
TEST(Layering, TheLayersFollowTheArchitecture) {
  // An empty macro means that there is no such text, and the test is skipped instead of failing.
  if (std::string(CORAL_ARCHITECTURE_FILE).empty()) GTEST_SKIP() << "ARCHITECTURE.md is not beside the checkout";
  // Only the folders are compared. Joining rows changes the ranks, so whole layers would differ.
  EXPECT_EQ(layering::folders_in_order(project_layers()),
            layering::folders_in_order(read_layers(CORAL_ARCHITECTURE_FILE)));
}

// A table as the architecture writes it: a row may name two folders, rows
// outside src/ are passed over, and only the first table counts.
const char* const architecture_text =
    "# Decisions\n"
    "## 1. Layers\n"
    "\n"
    "| folder | namespace | what |\n"
    "|---|---|---|\n"
    "| `src/platform/` | `platform` | stand-ins |\n"
    "| `src/corva/` | `corva` | base library |\n"
    "| `src/engine/` | `Kite` | engine |\n"
    "| `src/engine/rasteriser/` | `Kite` | rasteriser |\n"
    "| `src/core/`, `src/logic/` | game | game data; level simulation |\n"
    "| `tools/` | | tools |\n"
    "\n"
    "One library per row.\n"
    "| `src/later/` | | not a layer |\n";

std::vector<Layer> example_layers() {
  std::istringstream text(architecture_text);
  return layering::read_layer_table(text);
}

TEST(LayeringChecker, ReadsTheFoldersOfTheTableInOrder) {
  const std::vector<Layer> layers = example_layers();
  std::vector<std::string> read;
  for (const Layer& layer : layers) read.push_back(layer.folder + " " + std::to_string(layer.rank));
  // core and logic come from one row and share rank 4. The heading, the dashes and the tools row
  // take no rank, and src/later/ comes after the table has ended.
  EXPECT_EQ(read, (std::vector<std::string>{"src/platform/ 0", "src/corva/ 1", "src/engine/ 2",
                                            "src/engine/rasteriser/ 3", "src/core/ 4", "src/logic/ 4"}));
}

// The checker itself, on a small tree: each file breaks at most one rule.
TEST(LayeringChecker, ReportsEveryIncludeAgainstTheLayersAndNothingElse) {
  TempFolder root;
  const auto source = [&root](const std::string& path, const std::string& text) { write_file(root.file(path), text); };
  source("src/platform/file.hpp", "#include <unistd.h>\n#include <string>\n");
  source("src/corva/good.cpp", "#include \"corva/good.hpp\"\n#include \"platform/file.hpp\"\n#include <vector>\n");
  source("src/corva/good.hpp", "#pragma once\n");
  source("src/corva/wrong_way.cpp", "#include \"corva/good.hpp\"\n\n#include \"engine/draw.hpp\"\n");
  // The blanks after the # must not hide the include.
  source("src/corva/posix.cpp", "#  include <sys/stat.h>\n");
  source("src/engine/draw.hpp", "#include \"engine/rasteriser/triangle.hpp\"\n");
  // Neither include is a problem: draw.hpp lies one layer below, and beside.hpp, which names no
  // folder, is found next to the file.
  source("src/engine/rasteriser/triangle.hpp", "#include \"engine/draw.hpp\"\n#include \"beside.hpp\"\n");
  source("src/engine/rasteriser/beside.hpp", "#include <SDL2/SDL.h>\n");
  // data.cpp and game.hpp reach into each other's folders. Both lie in one row, so neither include
  // may be reported. core/data.hpp is never written, yet its folder alone gives it a layer.
  source("src/core/data.cpp", "#include \"logic/game.hpp\"\n");
  source("src/logic/game.hpp", "#include \"core/data.hpp\"\n#include \"gui/screen.hpp\"\n");
  // The platform header in this file must not appear in the report, since a file without a layer
  // is named once and then left.
  source("src/stray/file.cpp", "#include <unistd.h>\n");

  // Comparing the whole text also fixes the order of the lines and fails on any problem too many.
  EXPECT_EQ(joined(layering::check_includes(root.path(), example_layers())),
            "src/corva/posix.cpp:1: includes <sys/stat.h>, a platform header, outside src/platform/\n"
            "src/corva/wrong_way.cpp:3: includes \"engine/draw.hpp\" of src/engine/, a layer above src/corva/\n"
            "src/engine/draw.hpp:1: includes \"engine/rasteriser/triangle.hpp\" of src/engine/rasteriser/, "
            "a layer above src/engine/\n"
            "src/engine/rasteriser/beside.hpp:1: includes <SDL2/SDL.h>, a platform header, outside src/platform/\n"
            "src/logic/game.hpp:2: includes \"gui/screen.hpp\", which lies in no layer\n"
            "src/stray/file.cpp: lies in no layer of the layer table\n");
}

TEST(LayeringChecker, TellsPlatformHeadersFromTheStandardLibrarys) {
  for (const char* header : {"unistd.h", "sys/mman.h", "dlfcn.h", "execinfo.h", "pthread.h", "SDL.h", "SDL2/SDL.h",
                             "netinet/in.h", "iconv.h"})
    EXPECT_TRUE(layering::is_platform_header(header)) << header;
  // The near misses matter here: "string" must not be taken for strings.h. Third-party headers
  // such as zlib.h count as allowed too.
  for (const char* header : {"cstdio", "string", "csignal", "stdio.h", "zlib.h", "boost/lexical_cast.hpp"})
    EXPECT_FALSE(layering::is_platform_header(header)) << header;
}

}  // namespace
