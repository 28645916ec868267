// Loading the whole sample game data (registering the documents and building
// every descriptor, as the session does at start) against expat parsing the
// same XML files. The content is read in place through a read-only registry,
// so nothing is written into the repository.
//
// Before the runs, one load is watched file by file: the program prints how
// often each file was opened for reading, and the reference parses exactly
// the files that the load read, each once.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../tests/gamedata/gamedata_test_support.hpp"
#include "../tests/gamedata/sample_game_data.hpp"
#include "engine/PakInterface.hpp"
#include "platform/file_system.hpp"
#include "ratio_reporter.hpp"

namespace {

namespace fs = std::filesystem;

// The process's archive interface, counting the files opened for reading
// while it is asked to.
class CountingPakInterface : public Kite::PakInterface {
 public:
  Kite::PakFileHandle* FOpen(const char* name, const char* mode) override {
    std::string key;
    if (counting && name && mode && mode[0] == 'r' && Kite::MakePakKey(name, &key)) {
      const auto [entry, added] = reads.emplace(key, Read{name, 0});
      ++entry->second.count;
    }
    return PakInterface::FOpen(name, mode);
  }

  struct Read {
    std::string name;  // as first asked for
    int count;
  };
  bool counting = false;
  std::map<std::string, Read> reads;  // by lookup key
};

CountingPakInterface* counter = nullptr;

void LoadOnce() {
  gamedata_test::ScopedRegistry registry;
  const gamedata_test::SampleGameData data(registry.get());
  benchmark::DoNotOptimize(data.beaches.size());
}

// The files of one load, each once; prints how often each was read.
std::vector<std::string> WatchOneLoad() {
  counter->counting = true;
  LoadOnce();
  counter->counting = false;
  std::vector<std::string> files;
  int reads = 0;
  int readAgain = 0;
  for (const auto& [key, read] : counter->reads) {
    files.push_back(read.name);
    reads += read.count;
    if (read.count > 1) {
      ++readAgain;
      std::printf("read %d times: %s\n", read.count, read.name.c_str());
    }
  }
  std::printf("files read: %zu, reads: %d, files read more than once: %d\n", files.size(), reads, readAgain);
  return files;
}

const std::vector<std::string>& LoadedFiles() {
  static const std::vector<std::string> files = WatchOneLoad();
  return files;
}

void GameDataLoad(benchmark::State& state) {
  for (auto _ : state) LoadOnce();
}

void ExpatSameFiles(benchmark::State& state) {
  std::vector<std::string> paths;
  for (const std::string& file : LoadedFiles()) paths.push_back(platform::disk_path(file.c_str()));
  std::vector<char> chunk(16384);
  for (auto _ : state) {
    long attributes = 0;
    for (const std::string& path : paths) {
      // The files declare windows-1251, which expat does not know; read as a
      // single-byte encoding they parse the same.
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
  // The counting interface takes the place of the one made at start.
  delete Kite::gPakInterface;
  Kite::gPakInterface = counter = new CountingPakInterface;
  LoadedFiles();
  return RunWithRatio(argc, argv, "GameDataLoad", "ExpatSameFiles");
}
