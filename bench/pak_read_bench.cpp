// Reading an archive entry through the pak-aware functions (unscrambling on the
// fly) against a plain memcpy from the same mapping, in 64 KB chunks as the
// engine's readers take them. Two entries: one that stays in the caches from
// run to run, and one far larger than the last-level cache, so that both
// sides wait for memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/PakInterface.hpp"
#include "pakbuild/PakBuilder.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr int chunkSize = 64 << 10;
constexpr int cachedEntrySize = 256 << 10;
// Twice the largest last-level cache that the machines we run on report.
constexpr int uncachedEntrySize = 1 << 30;

std::string EntryBytes(int size) {
  std::string data(static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i) data[static_cast<std::size_t>(i)] = static_cast<char>(i * 31);
  return data;
}

// One archive with the two entries, mounted for the whole run.
struct Fixture {
  Fixture() {
    std::vector<pakbuild::SourceFile> files;
    files.push_back({"cached.bin", EntryBytes(cachedEntrySize), 0});
    files.push_back({"uncached.bin", EntryBytes(uncachedEntrySize), 0});
    std::string archive = pakbuild::EncodeArchive(files);
    files.clear();
    test_support::write_file(folder.file("bench.pak"), archive);
    archive.clear();
    archive.shrink_to_fit();
    pak.AddPakFile(folder.file("bench.pak"));
  }

  test_support::TempFolder folder;  // outlives the mounted archive
  Kite::PakInterface pak;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

const char* EntryName(const benchmark::State& state) { return state.range(0) == 0 ? "cached.bin" : "uncached.bin"; }
int EntrySize(const benchmark::State& state) { return state.range(0) == 0 ? cachedEntrySize : uncachedEntrySize; }

void PakRead(benchmark::State& state) {
  Kite::PakInterface& pak = Shared().pak;
  std::vector<char> buffer(chunkSize);
  for (auto _ : state) {
    Kite::PakFileHandle* handle = pak.FOpen(EntryName(state), "rb");
    while (pak.FRead(buffer.data(), 1, chunkSize, handle) > 0) benchmark::DoNotOptimize(buffer.data());
    pak.FClose(handle);
  }
  state.SetBytesProcessed(state.iterations() * EntrySize(state));
}

void MemcpyFromMapping(benchmark::State& state) {
  Kite::PakInterface& pak = Shared().pak;
  Kite::PakFileHandle* handle = pak.FOpen(EntryName(state), "rb");
  const std::uint8_t* source = handle->record->collection->mapped + handle->record->start;
  const int size = EntrySize(state);
  std::vector<char> buffer(chunkSize);
  for (auto _ : state) {
    for (int offset = 0; offset < size; offset += chunkSize) {
      std::memcpy(buffer.data(), source + offset, chunkSize);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  pak.FClose(handle);
  state.SetBytesProcessed(state.iterations() * size);
}

// Argument 0: the entry that fits in the caches; 1: the one past them.
BENCHMARK(PakRead)->Arg(0)->Arg(1);
BENCHMARK(MemcpyFromMapping)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"PakRead/0", "MemcpyFromMapping/0"}, {"PakRead/1", "MemcpyFromMapping/1"}});
}
