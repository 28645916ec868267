// Reading an archive entry through the pak-aware functions (unscrambling on the
// fly) against a plain memcpy from the same mapping, in chunks of 16 KB (as
// the XML parser reads) and of 64 KB. Two entries: one that stays in the
// caches from run to run, and one far larger than the last-level cache, so
// that both sides wait for memory.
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

// Argument 0 picks the entry (0: the one in the caches, 1: the one past
// them); argument 1 is the chunk size.
const char* EntryName(const benchmark::State& state) { return state.range(0) == 0 ? "cached.bin" : "uncached.bin"; }
int EntrySize(const benchmark::State& state) { return state.range(0) == 0 ? cachedEntrySize : uncachedEntrySize; }
int ChunkSize(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

void PakRead(benchmark::State& state) {
  Kite::PakInterface& pak = Shared().pak;
  const int chunkSize = ChunkSize(state);
  std::vector<char> buffer(static_cast<std::size_t>(chunkSize));
  // Opened once, as the reference finds its mapping once: the reads are timed.
  Kite::PakFileHandle* handle = pak.FOpen(EntryName(state), "rb");
  for (auto _ : state) {
    pak.FSeek(handle, 0, 0);
    while (pak.FRead(buffer.data(), 1, chunkSize, handle) > 0) benchmark::DoNotOptimize(buffer.data());
  }
  pak.FClose(handle);
  state.SetBytesProcessed(state.iterations() * EntrySize(state));
}

void MemcpyFromMapping(benchmark::State& state) {
  Kite::PakInterface& pak = Shared().pak;
  Kite::PakFileHandle* handle = pak.FOpen(EntryName(state), "rb");
  const std::uint8_t* source = handle->record->collection->mapped + handle->record->start;
  const int size = EntrySize(state);
  const int chunkSize = ChunkSize(state);
  std::vector<char> buffer(static_cast<std::size_t>(chunkSize));
  for (auto _ : state) {
    for (int offset = 0; offset < size; offset += chunkSize) {
      std::memcpy(buffer.data(), source + offset, static_cast<std::size_t>(chunkSize));
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  pak.FClose(handle);
  state.SetBytesProcessed(state.iterations() * size);
}

void Arguments(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgsProduct({{0, 1}, {16 << 10, 64 << 10}});
}
BENCHMARK(PakRead)->Apply(Arguments);
BENCHMARK(MemcpyFromMapping)->Apply(Arguments);

}  // namespace

int main(int argc, char** argv) {
  std::vector<RatioPair> ratios;
  for (const char* arguments : {"/0/16384", "/0/65536", "/1/16384", "/1/65536"})
    ratios.emplace_back(std::string("PakRead") + arguments, std::string("MemcpyFromMapping") + arguments);
  return RunWithRatios(argc, argv, ratios);
}
