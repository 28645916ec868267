// Saving and loading records through binary object streams (tags, object
// headers, body sizes filled in by seeking back, factories) against fwrite and
// fread of exactly the same bytes, one field at a time. Opening, truncating
// and closing the files (where the file system does its own work, and each
// side hands it what it still buffers) are left out of the time on both sides.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corva/AbstractFile.hpp"
#include "corva/Factory.hpp"
#include "corva/io/IFStream.hpp"
#include "corva/io/OFStream.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

// Writes and reads the same 10,000 records in two ways, through object streams and through plain
// stdio. main first has check_same_bytes write both files and compare them, which also leaves
// stream.dat and raw.dat in the shared folder for the two read benchmarks. The write benchmarks
// replace those files with the same contents. write_with_fwrite and FreadSameBytes spell the
// layout out by hand, so a change to Record's fields must be made there too.
constexpr int record_count = 10000;
constexpr const char* record_name = "struct bench::Record";

struct Record : corva::io::Object {
  // Nothing in the body marks which field is which, so load must take them in the order save puts
  // them: id, value, then the name's length and characters.
  void save(corva::io::OStream& stream) const override { stream << id << value << name; }
  void load(corva::io::IStream& stream) override { stream >> id >> value >> name; }
  std::int32_t id = 0;
  float value = 0;
  std::string name;
};

}  // namespace

CORVA_TYPE_NAME(Record, "struct bench::Record");

namespace {

corva::Factory<Record, 3> record_factory;

struct Fixture {
  Fixture() {
    for (int index = 0; index < record_count; ++index) {
      Record record;
      record.id = index;
      record.value = static_cast<float>(index) * 0.5f;
      record.name = "record-" + std::to_string(index);
      records.push_back(record);
    }
  }

  test_support::TempFolder folder;
  std::vector<Record> records;
};

// Built on the first call, which main makes through check_same_bytes, so filling the records falls
// outside the timed loops.
Fixture& shared() {
  static Fixture fixture;
  return fixture;
}

std::unique_ptr<corva::io::OFStream> open_object_stream(const std::string& path) {
  return std::make_unique<corva::io::OFStream>(
      path.c_str(), corva::file_mode::out | corva::file_mode::trunc,
      corva::io::Stream::badbit | corva::io::Stream::failbit | corva::io::Stream::skipbit);
}

void write_with_object_stream(corva::io::OFStream& out) {
  for (const Record& record : shared().records) out.write_tagged_object(&record, record_name, true);
}

// Copies the int as it lies in memory, so the file has the host's byte order.
void put_int32(std::FILE* file, std::int32_t value) { std::fwrite(&value, 4, 1, file); }

// The same bytes: the stream header, then per record the object header, its
// tag (the name the first time, its id after), the body size and the body.
void write_with_fwrite(std::FILE* file) {
  // 17 characters without a terminating zero, then a 4-byte int: the 21 bytes that FreadSameBytes
  // takes as its header.
  std::fwrite("corva::io::Stream", 17, 1, file);
  put_int32(file, 2);
  bool first = true;
  for (const Record& record : shared().records) {
    put_int32(file, static_cast<std::int32_t>(0xFFFFFF01));
    put_int32(file, 1);
    put_int32(file, 0);
    // Record 0 takes 64 bytes: 12 of object header, 4 of tag, 4 of name length, 20 of name, 4 of
    // body size and a 20-byte body. Record 1 has no name after its tag and takes 40.
    if (first) {
      put_int32(file, 0);
      put_int32(file, static_cast<std::int32_t>(std::strlen(record_name)));
      std::fwrite(record_name, std::strlen(record_name), 1, file);
      first = false;
    } else {
      put_int32(file, 1);
    }
    // Worked out before the body is written, so no seeking back: 4 bytes each for id, value and
    // name length, plus the characters. "record-0" has 8 of them, giving 20.
    put_int32(file, static_cast<std::int32_t>(12 + record.name.size()));
    put_int32(file, record.id);
    std::fwrite(&record.value, 4, 1, file);
    put_int32(file, static_cast<std::int32_t>(record.name.size()));
    std::fwrite(record.name.data(), record.name.size(), 1, file);
  }
}

// Both writers must produce the same file, or the comparison means nothing.
void check_same_bytes() {
  const std::string stream_path = shared().folder.file("stream.dat");
  const std::string raw_path = shared().folder.file("raw.dat");
  // The temporary stream is destroyed at the end of this statement, so its file is complete before
  // read_file opens it.
  write_with_object_stream(*open_object_stream(stream_path));
  std::FILE* file = std::fopen(raw_path.c_str(), "wb");
  write_with_fwrite(file);
  std::fclose(file);
  if (test_support::read_file(stream_path) != test_support::read_file(raw_path)) {
    std::fprintf(stderr, "the two writers differ\n");
    std::abort();
  }
}

void ObjectStreamWrite(benchmark::State& state) {
  const std::string path = shared().folder.file("stream.dat");
  for (auto _ : state) {
    state.PauseTiming();
    auto out = open_object_stream(path);
    state.ResumeTiming();
    write_with_object_stream(*out);
    state.PauseTiming();
    out.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(ObjectStreamWrite);

void FwriteSameBytes(benchmark::State& state) {
  const std::string path = shared().folder.file("raw.dat");
  for (auto _ : state) {
    state.PauseTiming();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    state.ResumeTiming();
    write_with_fwrite(file);
    state.PauseTiming();
    std::fclose(file);
    state.ResumeTiming();
  }
}
BENCHMARK(FwriteSameBytes);

void ObjectStreamRead(benchmark::State& state) {
  for (auto _ : state) {
    corva::io::IFStream in(shared().folder.file("stream.dat").c_str(), 0, corva::io::Stream::badbit);
    for (int index = 0; index < record_count; ++index) {
      // The loaded object is owned here and freed after each turn, as the make_unique record is on
      // the fread side.
      std::unique_ptr<Record> record(in.load_object_as<Record>());
      benchmark::DoNotOptimize(record.get());
    }
    if (!in.good()) state.SkipWithError("object stream read failed");
  }
}
BENCHMARK(ObjectStreamRead);

std::int32_t get_int32(std::FILE* file) {
  std::int32_t value = 0;
  // A short read gives -1 and not 0, so a missing tag is not taken for the one that a name
  // follows.
  if (std::fread(&value, 4, 1, file) != 1) return -1;
  return value;
}

void FreadSameBytes(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* file = std::fopen(shared().folder.file("raw.dat").c_str(), "rb");
    char header[21];
    std::fread(header, sizeof header, 1, file);
    for (int index = 0; index < record_count; ++index) {
      get_int32(file);
      get_int32(file);
      get_int32(file);
      if (get_int32(file) == 0) {
        std::string name(static_cast<std::size_t>(get_int32(file)), '\0');
        std::fread(name.data(), name.size(), 1, file);
      }
      get_int32(file);
      auto record = std::make_unique<Record>();
      record->id = get_int32(file);
      std::fread(&record->value, 4, 1, file);
      // The string needs its full length before fread writes into its buffer.
      record->name.resize(static_cast<std::size_t>(get_int32(file)));
      std::fread(record->name.data(), record->name.size(), 1, file);
      benchmark::DoNotOptimize(record.get());
    }
    std::fclose(file);
  }
}
BENCHMARK(FreadSameBytes);

}  // namespace

int main(int argc, char** argv) {
  check_same_bytes();
  return RunWithRatios(argc, argv,
                       {{"ObjectStreamWrite", "FwriteSameBytes"}, {"ObjectStreamRead", "FreadSameBytes"}});
}
