// Log records written through a channel (level test, record lock, prefix,
// one write-out per record) against plain write(2) of the same lines.
#include "corva/LogChannel.hpp"
#include "corva/LogFileBuf.hpp"
#include "corva/LogStream.hpp"

#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// A fresh folder for the two files, removed at the end.
test_support::TempFolder& folder() {
  static test_support::TempFolder made;
  return made;
}

void LogRecords(benchmark::State& state) {
  corva::LogFileBuf buffer;
  corva::LogStream stream(&buffer, folder().file("records.log").c_str(), 18);
  corva::LogChannel channel(&stream, corva::log_channel_info, 0);
  int number = 0;
  for (auto _ : state) channel << "Main menu unload: " << ++number << "ms" << std::endl;
}
BENCHMARK(LogRecords);

void PlainWrite(benchmark::State& state) {
  const int fd = ::open(folder().file("plain.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int number = 0;
  char line[64];
  for (auto _ : state) {
    const int length = std::snprintf(line, sizeof line, "[] Main menu unload: %dms\n", ++number);
    benchmark::DoNotOptimize(::write(fd, line, static_cast<std::size_t>(length)));
  }
  ::close(fd);
}
BENCHMARK(PlainWrite);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "LogRecords", "PlainWrite"); }
