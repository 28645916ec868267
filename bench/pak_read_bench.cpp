// Reading an archive entry through the pak-aware functions (unscrambling on the
// fly) against a plain memcpy from the same mapping.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/PakInterface.hpp"
#include "pakbuild/PakBuilder.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr int entrySize = 32 << 20;
constexpr int chunkSize = 64 << 10;

// One archive with one large entry, mounted for the whole run.
struct Fixture {
  Fixture() {
    std::string data(entrySize, '\0');
    for (int i = 0; i < entrySize; ++i) data[i] = static_cast<char>(i * 31);
    test_support::write_file(folder.file("bench.pak"), pakbuild::EncodeArchive({{"big.bin", data, 0}}));
    pak.AddPakFile(folder.file("bench.pak"));
  }

  test_support::TempFolder folder;  // outlives the mounted archive
  Kite::PakInterface pak;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void PakRead(benchmark::State& state) {
  Kite::PakInterface& pak = Shared().pak;
  std::vector<char> buffer(chunkSize);
  for (auto _ : state) {
    Kite::PakFileHandle* handle = pak.FOpen("big.bin", "rb");
    while (pak.FRead(buffer.data(), 1, chunkSize, handle) > 0) benchmark::DoNotOptimize(buffer.data());
    pak.FClose(handle);
  }
  state.SetBytesProcessed(state.iterations() * entrySize);
}

void MemcpyFromMapping(benchmark::State& state) {
  Kite::PakInterface& pak = Shared().pak;
  Kite::PakFileHandle* handle = pak.FOpen("big.bin", "rb");
  const std::uint8_t* source = handle->record->collection->mapped + handle->record->start;
  std::vector<char> buffer(chunkSize);
  for (auto _ : state) {
    for (int offset = 0; offset < entrySize; offset += chunkSize) {
      std::memcpy(buffer.data(), source + offset, chunkSize);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  pak.FClose(handle);
  state.SetBytesProcessed(state.iterations() * entrySize);
}

BENCHMARK(PakRead);
BENCHMARK(MemcpyFromMapping);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "PakRead", "MemcpyFromMapping"); }
