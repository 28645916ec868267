// Loading the whole sample game data (registering the documents and building
// every descriptor, as the session does at start) against expat parsing the
// same XML files. The content is read in place through a read-only registry,
// so nothing is written into the repository.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/gamedata/gamedata_test_support.hpp"
#include "../tests/gamedata/sample_game_data.hpp"
#include "ratio_reporter.hpp"

namespace {

namespace fs = std::filesystem;

// The XML files the load reads: the six game-data documents, the beaches and
// the levels, relative to the content folder.
std::vector<std::string> loaded_files() {
  std::vector<std::string> files;
  for (const char* document : {"buildings", "decors", "items", "customer-special-actions", "customer-orders",
                               "positions-navigator"})
    files.push_back(std::string("xml/") + document + ".xml");
  for (const char* folder : {"xml/beaches", "data/levels-xml"})
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
  return files;
}

void GameDataLoad(benchmark::State& state) {
  for (auto _ : state) {
    gamedata_test::ScopedRegistry registry;
    const gamedata_test::SampleGameData data(registry.get());
    benchmark::DoNotOptimize(data.beaches.size());
  }
}

void ExpatSameFiles(benchmark::State& state) {
  const std::vector<std::string> files = loaded_files();
  std::vector<char> chunk(16384);
  for (auto _ : state) {
    long attributes = 0;
    for (const std::string& path : files) {
      // The files declare windows-1251, which expat does not know; their text
      // is ASCII, so a single-byte encoding reads them the same.
      XML_Parser parser = XML_ParserCreate("ISO-8859-1");
      XML_SetUserData(parser, &attributes);
      XML_SetStartElementHandler(parser, [](void* data, const XML_Char*, const XML_Char** attributes) {
        for (; *attributes; attributes += 2) ++*static_cast<long*>(data);
      });
      std::FILE* file = std::fopen(path.c_str(), "rb");
      if (!file) state.SkipWithError("cannot open a content file");
      for (std::size_t n; file && (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;)
        if (XML_Parse(parser, chunk.data(), static_cast<int>(n), 0) == XML_STATUS_ERROR) state.SkipWithError("expat failed");
      XML_Parse(parser, nullptr, 0, 1);
      if (file) std::fclose(file);
      XML_ParserFree(parser);
    }
    benchmark::DoNotOptimize(attributes);
  }
}

BENCHMARK(GameDataLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpatSameFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The game reads every path relative to its own folder: the content tree.
  fs::current_path(gamedata_test::sample_content());
  return RunWithRatio(argc, argv, "GameDataLoad", "ExpatSameFiles");
}
